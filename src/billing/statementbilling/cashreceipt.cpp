/*
 * Fills the receipt template with the company's details, the date and, for a collection or a
 * payment, a heading, a sentence and an amount, then shows the book. The database reads and their
 * checks come before the workbook is opened, so a missing record or an unreadable amount throws
 * with no half-filled book. The code of the transaction type decides the wording and whether the
 * credit or the debit side is named.
 */
#include "billing/statementbilling/cashreceipt.h"

#include "company/store.h"
#include "company/templates.h"
#include "core/money.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/words.h"
#include "masterdata/accounts/store.h"
#include "masterdata/accounts/store_titles.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/text/format.h"

namespace billing::statementbilling {

namespace {

const QString kReceiptTemplate = QStringLiteral("Tahsilat.xls");
constexpr int kCollection = 19, kPayment = 20;

}  // namespace

QString showCashReceipt(db::Connection& c, const CashReceipt& r) {
    EnsureTemplate(kReceiptTemplate);

    // ---- every read first: the book is filled from memory ----
    const auto firm = company::store::readCompany(c);
    if (!firm) throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı bulunamadı."));
    // A line joined from a Null column is empty as a whole.
    const auto joined = [&](const QStringList& columns, const QString& text) {
        // One Null column empties the whole row even if the other has a value: with Fax Null, the
        // phone number is not printed either.
        for (const QString& col : columns)
            if (firm->nulls.contains(col)) return QString();
        return text;
    };
    // The type must exist, but it need not be one of the two codes: any other type gets only the
    // company rows and the date.
    const auto type = core::transactionTypeNamed(c, r.type.trimmed());
    if (!type) throw AppError(err::NoCurrentRecord, QStringLiteral("İşlem türü bulunamadı: %1").arg(r.type));
    const bool collection = type->code == kCollection, payment = type->code == kPayment;
    QString heading, sentence, amountLine;
    if (collection || payment) {
        const QString& name = collection ? r.credit : r.debit;
        // Two levels of optional: the outer is empty when no card was found, the inner when the
        // card's full title is Null. The search by title runs when the side holds no card or the
        // held one yields nothing.
        auto fullTitle = r.card ? accounts::store::liveFullTitleOfAccount(c, *r.card) : std::nullopt;
        if (!fullTitle) fullTitle = accounts::store::fullTitleOfTitle(c, name);
        if (!fullTitle) throw AppError(err::NoCurrentRecord, QStringLiteral("Cari hesap bulunamadı: %1").arg(name));
        heading = collection ? QStringLiteral("TAHSİLAT MAKBUZU") : QStringLiteral("TEDİYE MAKBUZU");
        // A Null full title makes the whole opening clause Null: the cell starts empty.
        if (*fullTitle)
            sentence = QStringLiteral("  Sayın ") + **fullTitle + (collection ? QStringLiteral(" den ") : QStringLiteral(" e ")) +
                       r.description + QStringLiteral(" mahsuben ");
        const auto currency = core::currencyOf(r.currency);
        // A text that names no currency matches none of these and leaves the pointer null: the
        // sentence then carries no amount and A7 is not written.
        const QString* box = currency == core::Currency::YTL   ? &r.local
                             : currency == core::Currency::USD  ? &r.usd
                             : currency == core::Currency::EURO ? &r.euro
                                                                : nullptr;
        if (box) {
            const auto amount = text::parseNumber(box->trimmed());
            if (!amount) throw AppError(err::TypeMismatch, QStringLiteral("Tutar sayı değil: \"%1\"").arg(*box));
            // The last branch can only be EURO, as the box is set for the three known currencies
            // alone.
            const QString pattern = r.currency == u"YTL"   ? core::SelectAmountFormat(c)
                                    : r.currency == u"USD" ? core::SelectCurrency1AmountFormat(c)
                                                           : core::SelectCurrency2AmountFormat(c);
            sentence += QStringLiteral(" ") + core::AmountInWords(*amount, r.currency);
            amountLine = text::formatNumber(core::roundToPattern(*amount, pattern), pattern) + QStringLiteral(" ") + r.currency;
        }
        // Added even when the opening clause is Null or there is no amount, so A10 has text for
        // both types.
        sentence += collection ? QStringLiteral("  alınmıştır.") : QStringLiteral(" ödenmiştir.");
    }

    // ---- the book ----
    excel::Workbook book = excel::Workbook::open(templatePath(kReceiptTemplate));
    excel::Sheet sheet = book.sheet(1);
    // The order here is the row order in column A: the first entry goes to A1, the fifth to A5.
    // The loop's count must match the number of entries.
    const QString lines[] = {
        joined({"SIRKETAD"}, firm->SIRKETAD),
        joined({"Adres", "il"}, firm->Adres + QStringLiteral(" ") + firm->il),
        joined({"Tel1", "Fax"}, QStringLiteral("Tel : ") + firm->Tel1 + QStringLiteral(" Fax : ") + firm->Fax),
        joined({"Web", "email"}, QStringLiteral("Web : ") + firm->Web + QStringLiteral(" E-mail : ") + firm->email),
        joined({"VD", "VN"}, firm->VD + QStringLiteral(" / ") + firm->VN),
    };
    for (int i = 0; i < 5; ++i) {
        const excel::CellAddress cell(i + 1, 1);
        // The company name may simply be blank; the other rows carry fixed text such as " / " and
        // are empty only through a Null. Clearing keeps the template's own text in that cell from
        // being printed.
        if (lines[i].isEmpty()) sheet.clearContents(excel::RangeAddress(cell, cell));
        else sheet.setText(cell, lines[i]);
    }
    sheet.setDate("I2", r.date);
    if (collection || payment) {
        sheet.setText("A6", heading);
        sheet.setText("A10", sentence);
        if (!amountLine.isEmpty()) sheet.setText("A7", amountLine);
    }
    return excel::showToUser(book, QStringLiteral("Tahsilat"));
}

}  // namespace billing::statementbilling
