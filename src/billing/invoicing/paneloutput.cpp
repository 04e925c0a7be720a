/*
 * Produces the statement panel's two workbooks, the invoice and the dispatch letter. Both read the
 * database first, then open a template, fill its first sheet and show the book as the last step,
 * so a throw before that shows nothing. The invoice is placed by the stored layout, while the
 * letter uses fixed cells and grows by one row for each marked line. A missing number or account
 * comes back as a PanelOutput value; an unknown currency or a missing company record is thrown.
 */
#include "billing/invoicing/paneloutput.h"

#include <functional>

#include "billing/invoicing/invoiceprint.h"
#include "company/store_invoicing.h"
#include "company/templates.h"
#include "core/money.h"
#include "core/places.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/text/format.h"

namespace billing::invoicing {

namespace {

// An invalid date gives an empty text, so the sentence then has a gap instead of a date.
QString letterDay(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

excel::Workbook openPanelTemplate(const QString& name) {
    EnsureTemplate(name);
    return excel::Workbook::open(templatePath(name));
}

}  // namespace

QString panelOutputMessage(PanelOutput o) {
    switch (o) {
    case PanelOutput::NeedsNumber: return QStringLiteral("Lütfen Önce Fatura Seçiniz");
    case PanelOutput::NoAccount: return QStringLiteral("İlgili Hesap Bulunamadı");
    case PanelOutput::Shown: break;
    }
    return {};
}

PanelOutput printPanelInvoice(db::Connection& c, const PanelInvoice& in) {
    if (in.number.isEmpty()) return PanelOutput::NeedsNumber;
    const auto currency = core::currencyOf(in.currency);
    if (!currency) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz para birimi: \"%1\"").arg(in.currency));
    // The enum's value doubles as the index into the total boxes, so its order must match theirs:
    // YTL 0, USD 1, EURO 2.
    const int k = int(*currency);

    InvoicePrint print;
    // The statement's own card, not the first one carrying its title.
    print.card = accounts::store::liveCardById(c, in.accountId);
    // Needed for the error text: a missing card is not refused here, and stops the print only if
    // the layout has an active card field.
    print.account = in.accountId;
    // A card without a known city prints an empty city.
    if (print.card) print.city = core::cityNameByCode(c, print.card->Sehir);
    print.cityRequired = false;
    print.date = in.date;
    print.currency = in.currency;
    print.net = in.net[k];
    print.vat = in.vat[k];
    print.gross = in.gross[k];
    print.service = in.service;
    // Read before the template is opened, so a failing query leaves no workbook open.
    const QList<company::store::LayoutRow> rows = company::store::layoutRows(c, QStringLiteral("FATURA"));

    excel::Workbook book = openPanelTemplate(invoiceTemplateOf(in.currency));
    excel::Sheet sheet = book.sheet(1);
    writeInvoiceLayout(sheet, rows, print);
    excel::showToUser(book, QStringLiteral("Fatura"));
    return PanelOutput::Shown;
}

// The comparison is case-sensitive: " Sevkiyat " matches, "sevkiyat" does not.
bool letterTakesInternationalList(const QString& modeText) {
    return modeText.trimmed() == QLatin1String("Sevkiyat");
}

PanelOutput writePanelLetter(db::Connection& c, const PanelLetter& in) {
    const auto card = accounts::store::liveCardById(c, in.accountId);
    if (!card) return PanelOutput::NoAccount;
    const auto firm = company::store::readCompany(c);
    if (!firm) throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı yok."));

    excel::Workbook book = openPanelTemplate(QStringLiteral("SevkDty.xls"));
    excel::Sheet sheet = book.sheet(1);
    // Without a number the letter is still written: A6 leaves out the invoice date and A7 holds 25
    // blanks where the number would stand.
    const bool numbered = !in.number.isEmpty();
    sheet.setText("A1", firm->SIRKETAD);
    sheet.setText("A3", in.accountTitle);
    // The sentence runs on from A6 into A7, so the two texts must be changed together.
    sheet.setText("D4", card->Sehir);
    sheet.setText("A6", QStringLiteral("   Firmamızca ") + letterDay(in.from) + QStringLiteral(" ile ") +
                            letterDay(in.to) +
                            QStringLiteral(" tarihleri arasında çeşitli güzergahlara yapılan sevkiyatlarla ilgili "
                                           "olarak ") +
                            (numbered ? letterDay(in.date) : QString()));
    const QString sentence = QStringLiteral("No'lu fatura düzenlenmiş, sevkiyat detayları da aşağıdaki listede "
                                            "gösterilmiştir. Bilgi ve Gereğini rica ederiz.");
    sheet.setText("A7", numbered ? QStringLiteral("tarihli ") + in.number + QStringLiteral("   ") + sentence
                                 : QStringLiteral("tarihli") + QString(25, u' ') + sentence);

    // Each line first copies the prototype row onto the row below, so the next
    // line finds a fresh one; the last copy stays empty above the totals.
    // From the lines on, a step that fails is passed over: a price or amount
    // that is no number keeps the prototype's cell, and the letter goes on.
    const auto passOver = [](const std::function<void()>& step) {
        // Each cell is a step of its own, so one failure costs only that cell. Only AppError is
        // passed over; any other exception still ends the letter.
        try {
            step();
        } catch (const AppError&) {
        }
    };
    // With three marked lines, rows 10 to 12 are filled, r ends at 13 on the spare copy, and the
    // totals take rows 14 to 16.
    int r = 10;
    for (const auto& [index, cells] : in.marked) {
        // Must come before the cells are filled, or the next row would start with this line's
        // values.
        passOver([&] { sheet.copyRows(r, r, r + 1); });
        passOver([&] { sheet.setNumber(excel::CellAddress(r, 1), index); });
        // Column 1 holds the list index, so cell g goes to column g + 2: texts 0 to 10 fill
        // columns 2 to 12, and the numbers 11 and 12 fill columns 13 and 14.
        for (int g = 0; g <= 10; ++g) passOver([&] { sheet.setText(excel::CellAddress(r, g + 2), cells.value(g)); });
        for (int g : {11, 12})
            passOver([&] { sheet.setNumber(excel::CellAddress(r, g + 2), core::shownNumber(cells.value(g))); });
        ++r;
    }
    const std::pair<const char*, QString> totals[] = {
        {"TOPLAM", in.net}, {"KDV", in.vat}, {"GENEL TOPLAM", in.gross}};
    for (int t = 0; t < 3; ++t) {
        const int row = r + 1 + t;
        passOver([&] { sheet.setText(excel::CellAddress(row, 12), QString::fromUtf8(totals[t].first)); });
        passOver([&] {
            // A total that does not parse is written as the text shown, so it is not lost as a
            // line's price would be.
            if (const auto v = text::parseNumber(totals[t].second.trimmed()))
                sheet.setNumber(excel::CellAddress(row, 14), *v);
            else
                sheet.setText(excel::CellAddress(row, 14), totals[t].second);
        });
    }
    excel::showToUser(book, QStringLiteral("Sevkiyat Detayı"));
    return PanelOutput::Shown;
}

}  // namespace billing::invoicing
