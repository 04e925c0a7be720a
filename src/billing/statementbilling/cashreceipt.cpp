#include "billing/statementbilling/cashreceipt.h"

#include "company/store.h"
#include "company/templates.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/words.h"
#include "masterdata/accounts/store_cash.h"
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
    const auto type = core::transactionTypeNamed(c, r.type.trimmed());
    if (!type) throw AppError(err::NoCurrentRecord, QStringLiteral("İşlem türü bulunamadı: %1").arg(r.type));
    const bool collection = type->code == kCollection, payment = type->code == kPayment;
    QString heading, sentence, amountLine;
    if (collection || payment) {
        const QString& name = collection ? r.credit : r.debit;
        const auto fullTitle = accounts::store::fullTitleOfTitle(c, name);
        if (!fullTitle) throw AppError(err::NoCurrentRecord, QStringLiteral("Cari hesap bulunamadı: %1").arg(name));
        heading = collection ? QStringLiteral("TAHSİLAT MAKBUZU") : QStringLiteral("TEDİYE MAKBUZU");
        // A Null full title makes the whole opening clause Null: the cell starts empty.
        if (*fullTitle)
            sentence = QStringLiteral("  Sayın ") + **fullTitle + (collection ? QStringLiteral(" den ") : QStringLiteral(" e ")) +
                       r.description + QStringLiteral(" mahsuben ");
        const QString* box = r.currency == u"YTL" ? &r.local : r.currency == u"USD" ? &r.usd
                             : r.currency == u"EURO"                             ? &r.euro
                                                                                 : nullptr;
        if (box) {
            const auto amount = text::parseNumber(box->trimmed());
            if (!amount) throw AppError(err::TypeMismatch, QStringLiteral("Tutar sayı değil: \"%1\"").arg(*box));
            const QString pattern = r.currency == u"YTL"   ? core::SelectAmountFormat(c)
                                    : r.currency == u"USD" ? core::SelectCurrency1AmountFormat(c)
                                                           : core::SelectCurrency2AmountFormat(c);
            sentence += QStringLiteral(" ") + core::AmountInWords(*amount, r.currency);
            amountLine = text::formatNumber(core::roundToPattern(*amount, pattern), pattern) + QStringLiteral(" ") + r.currency;
        }
        sentence += collection ? QStringLiteral("  alınmıştır.") : QStringLiteral(" ödenmiştir.");
    }

    // ---- the book ----
    excel::Workbook book = excel::Workbook::open(templatePath(kReceiptTemplate));
    excel::Sheet sheet = book.sheet(1);
    sheet.setText("A1", firm->SIRKETAD);
    sheet.setText("A2", firm->Adres + QStringLiteral(" ") + firm->il);
    sheet.setText("A3", QStringLiteral("Tel : ") + firm->Tel1 + QStringLiteral(" Fax : ") + firm->Fax);
    sheet.setText("A4", QStringLiteral("Web : ") + firm->Web + QStringLiteral(" E-mail : ") + firm->email);
    sheet.setText("A5", firm->VD + QStringLiteral(" / ") + firm->VN);
    sheet.setDate("I2", r.date);
    if (collection || payment) {
        sheet.setText("A6", heading);
        sheet.setText("A10", sentence);
        if (!amountLine.isEmpty()) sheet.setText("A7", amountLine);
    }
    return excel::showToUser(book, QStringLiteral("Tahsilat"));
}

}  // namespace billing::statementbilling
