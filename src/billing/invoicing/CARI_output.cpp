// CARI's outputs: the invoice print ("Fatura Yazdır") into the currency's
// template through the "FATURA" layout, and the shipment-detail letter
// ("Detay Ekstre"). Both read the window as it stands and the few rows they
// need first, fill the book in memory and hand it over only when it is whole;
// neither writes to the window or the database.
#include "billing/invoicing/CARI.h"

#include "billing/invoicing/invoiceprint.h"
#include "billing/invoicing/store_lines.h"
#include "company/store.h"
#include "company/store_invoicing.h"
#include "company/templates.h"
#include "core/context.h"
#include "core/money.h"
#include "core/places.h"
#include "core/words.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"

namespace {

namespace col = billing::invoicing::store::col;

// The template opened; a missing or unreadable file is fetched again and the
// user is asked to try once more (nullopt). Any other failure goes on up.
std::optional<excel::Workbook> openTemplate(const QString& name) {
    try {
        return excel::Workbook::open(templatePath(name));
    } catch (const AppError& e) {
        if (e.number != err::FileNotFound && e.number != err::TemplateUnreadable) throw;
    }
    ui::msgBox(DownloadTemplate(name)
                   ? QStringLiteral("Şablon Dosya bulunamadı ve dosya Güncellendi. Lütfen Çıktıyı Tekrar Deneyin.")
                   : QStringLiteral("Şablon Dosya bulunamadı ve Güncelleme denemesi başarısız oldu."));
    return std::nullopt;
}

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace

void CARI::printInvoice() {
    if (TxtFtr->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Önce Fatura Seçiniz"));
        return;
    }
    const auto currency = core::currencyOf(CmbPr->text());
    if (!currency) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        CmbPr->setFocus();
        return;
    }
    const std::pair<ui::TextBox*, ui::TextBox*> netVat[] = {
        {TxtTplm, TxtKdv}, {TxtTplmUsd, TxtKdvUsd}, {TxtTplmEuro, TxtKdvEuro}};
    ui::TextBox* const grossBoxes[] = {TxtgTplm, TxtgTplmUsd, TxtgTplmEuro};
    const int k = int(*currency);

    // Everything the book needs, read before it is opened.
    db::Connection& c = core::companyDb();
    billing::invoicing::InvoicePrint print;
    // The card the account box names (held or alone under its title), never the first of several.
    const auto held = cardOfTitle(CmbHsp->text());
    print.card = held ? accounts::store::liveCardById(c, *held) : std::nullopt;
    print.account = CmbHsp->text();
    if (print.card) print.city = core::cityNameByCode(c, print.card->Sehir);
    print.date = DtFtr->value();
    print.currency = CmbPr->text();
    print.net = netVat[k].first->text();
    print.vat = netVat[k].second->text();
    print.gross = grossBoxes[k]->text();
    print.service = Cmbİcr->text();
    print.plate = GRID1->Rows() > 1 ? GRID1->TextMatrix(1, col::Plaka) : QString();
    const QList<company::store::LayoutRow> rows = company::store::layoutRows(c, QStringLiteral("FATURA"));

    auto book = openTemplate(billing::invoicing::invoiceTemplateOf(print.currency));
    if (!book) return;
    excel::Sheet sheet = book->sheet(1);
    billing::invoicing::writeInvoiceLayout(sheet, rows, print);
    excel::showToUser(*book, QStringLiteral("Fatura"));
}

void CARI::detailLetter() {
    const QString name = QStringLiteral("SevkDtyYD.xls");
    db::Connection& c = core::companyDb();
    const auto held = cardOfTitle(CmbHsp->text());
    const auto card = held ? accounts::store::liveCardById(c, *held) : std::nullopt;
    if (!card) {
        ui::msgBox(QStringLiteral("İlgili Hesap Bulunamadı"));
        return;
    }
    const auto firm = company::store::readCompany(c);
    if (!firm) throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı yok."));

    auto book = openTemplate(name);
    if (!book) return;
    excel::Sheet sheet = book->sheet(1);
    const bool numbered = !TxtFtr->text().isEmpty();
    sheet.setText("A3", CmbHsp->text() + QStringLiteral(" SEVKİYAT ŞEFLİĞİ'NE"));
    sheet.setText("A6", QStringLiteral("   Firmamızca ") + dayText(DtBas->value()) + QStringLiteral(" ile ") +
                            dayText(DtBit->value()) +
                            QStringLiteral(" tarihleri arasında çeşitli güzergahlara yapılan sevkiyatlarla ilgili "
                                           "olarak ") +
                            (numbered ? dayText(DtFtr->value()) : QString()));
    const QString sentence = QStringLiteral("No'lu fatura düzenlenmiş, sevkiyat detayları da aşağıdaki listede "
                                            "gösterilmiştir. Bilgi ve Gereğini rica ederiz.");
    sheet.setText("A7", numbered ? QStringLiteral("tarihli ") + TxtFtr->text() + QStringLiteral("   ") + sentence
                                 : QStringLiteral("tarihli") + QString(25, u' ') + sentence);
    sheet.setText("D4", card->Sehir);
    sheet.setText("A1", firm->SIRKETAD);

    // From the lines on, a step that fails is passed over and the letter goes on.
    int r = 10;
    for (int i = 1; i < GRID1->Rows(); ++i) {
        if (!isMarked(i)) continue;
        ui::ignoreErrors([&] { sheet.copyRows(r, r, r + 1); });
        ui::ignoreErrors([&] { sheet.setNumber(excel::CellAddress(r, 1), i); });
        for (int g = col::SeferNo; g <= col::Birim; ++g)
            ui::ignoreErrors([&] { sheet.setText(excel::CellAddress(r, g + 2), GRID1->TextMatrix(i, g)); });
        for (int g : {int(col::Fiyat), int(col::TutarYtl)})
            ui::ignoreErrors([&] { sheet.setNumber(excel::CellAddress(r, g + 2), core::shownNumber(GRID1->TextMatrix(i, g))); });
        ++r;
    }
    const std::pair<const char*, ui::TextBox*> totals[] = {
        {"TOPLAM", TxtTplm}, {"KDV", TxtKdv}, {"GENEL TOPLAM", TxtgTplm}};
    for (int t = 0; t < 3; ++t) {
        const int row = r + 1 + t;
        ui::ignoreErrors([&] { sheet.setText(excel::CellAddress(row, 12), QString::fromUtf8(totals[t].first)); });
        ui::ignoreErrors([&] {
            const QString shown = totals[t].second->text();
            if (const auto v = text::parseNumber(shown.trimmed()))
                sheet.setNumber(excel::CellAddress(row, 14), *v);
            else
                sheet.setText(excel::CellAddress(row, 14), shown);
        });
    }
    ui::ignoreErrors([&] { sheet.unmerge(excel::RangeAddress(QStringLiteral("%1:%1").arg(GRID1->Rows() + 3))); });
    excel::showToUser(*book, QStringLiteral("Sevkiyat Detayı"));
}
