/*
 * Shows the customers of the company database in a grid and copies that grid into an Excel
 * template. FILTRELE runs when the window loads and again on "Göster"; it sizes and heads the
 * columns through GRD1DZN, then adds one row per customer. BtnYzdrClick reads the grid alone, so
 * its sheet holds the customers as of the last refill, not later changes. An empty list is kept as
 * one blank row, which the export recognises by its empty first cell.
 */
#include "masterdata/accounts/MUSTERILIST.h"

#include "company/templates.h"
#include "core/context.h"
#include "masterdata/accounts/store.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"

namespace {

// The column order is shared too: add() in FILTRELE, the table in GRD1DZN and the template's
// columns must agree, as the export copies by position.
constexpr int kCustomerColumns = 12;
// The first sheet row of the list; rows 1 to 6 are the template's heading.
constexpr int kFirstSheetRow = 7;

}  // namespace

MUSTERILIST::MUSTERILIST() : Form(QStringLiteral("MUSTERILIST"))
{
    setCaption(QStringLiteral("Müşteri Listesi"));
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(12990, 8355);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 600, 12630, 7200},
        {BtnYzdr, "BtnYzdr", QStringLiteral("Excel"), 120, 120, 1095, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Göster"), 1320, 120, 1095, 375},
        {BtnCik, "BtnCik", QStringLiteral("Çıkış"), 2520, 120, 1095, 375},
    });
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true, .wheelPaging = true});
    BtnYzdr->onClick = [this] { BtnYzdrClick(); };
    StyleButon1->onClick = [this] { FILTRELE(); };
    BtnCik->onClick = [this] { unload(); };
}

void MUSTERILIST::FILTRELE()
{
    GRID1->setCols(kCustomerColumns);
    GRD1DZN();
    GRID1->fill([](const ui::FlexGrid::RowSink& add) {
        accounts::store::eachCustomer(core::companyDb(), [&](const accounts::store::Customer& k) {
            add(k.MID2, k.TAMUNVAN, k.Vergi_D, k.Vergi_No, k.Adres, k.Sehir, k.Ilce, k.Tel1, k.Tel2, k.Fax, k.email, k.Web);
        });
    });
    // Rows() counts the heading, so 1 means that no customer came.
    if (GRID1->Rows() == 1) GRID1->setRows(2);
}

void MUSTERILIST::GRD1DZN()
{
    static const struct {
        const char* heading;
        int width;   // 0: the grid's default width
        int alignment;
    } columns[kCustomerColumns] = {
        {"Kodu", 1000, ui::align::CenterTop},     {"Tam Ünvanı", 2000, ui::align::LeftCenter},
        {"V.Dairesi", 0, ui::align::LeftCenter},  {"V.No.", 1500, ui::align::CenterTop},
        {"Adres", 1500, ui::align::LeftCenter},   {"Şehir", 1500, ui::align::LeftCenter},
        {"İlçe", 1500, ui::align::LeftCenter},    {"1.Tel", 1200, ui::align::CenterTop},
        {"2.Tel", 1200, ui::align::CenterTop},    {"Fax No.", 1200, ui::align::CenterTop},
        {"E-Mail", 1200, ui::align::LeftCenter},  {"Web", 1500, ui::align::LeftCenter},
    };
    GRID1->setCols(kCustomerColumns);
    for (int col = 0; col < kCustomerColumns; ++col) {
        GRID1->setTextMatrix(0, col, QString::fromUtf8(columns[col].heading));
        if (columns[col].width > 0) GRID1->setColWidth(col, columns[col].width);
        GRID1->setColAlignment(col, columns[col].alignment);
    }
}

void MUSTERILIST::BtnYzdrClick()
{
    const QString name = QStringLiteral("MstrLstYD.xls");
    EnsureTemplate(name);
    // After FILTRELE an empty list still has two rows, so the row count alone would not catch it.
    if (GRID1->Rows() < 2 || GRID1->TextMatrix(1, 0).isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet sheet = book.sheet(1);
    // Grid row 0, the heading, is skipped: grid row 1 goes to sheet row 1 - 1 + 7 = 7, and grid
    // column 0 to sheet column 1.
    for (int row = 1; row < GRID1->Rows(); ++row)
        for (int col = 0; col < kCustomerColumns; ++col)
            sheet.setText(excel::CellAddress(row - 1 + kFirstSheetRow, col + 1), GRID1->TextMatrix(row, col));
    excel::showToUser(book, QStringLiteral("Müşteri Listesi"));
}
