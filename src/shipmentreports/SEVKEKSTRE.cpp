#include "shipmentreports/SEVKEKSTRE.h"

#include <QFont>
#include <QStringList>

#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "masterdata/accounts/store.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"
#include "shipmentreports/store_statement.h"

namespace {

constexpr int kStatementColumns = 11;
constexpr int kStatementIncomeCol = 8, kStatementExpenseCol = 9, kStatementTourCol = 10;

// The list's columns: caption, width, cell alignment, caption alignment.
struct StatementColumn {
    const char* caption;
    int width;
    int cells;
    int caption_alignment;
};
constexpr StatementColumn kStatementLayout[kStatementColumns] = {
    {"Plaka No.", 1200, ui::align::CenterTop, ui::align::CenterTop},
    {"Sef.No.", 0, ui::align::CenterTop, ui::align::CenterTop},
    {"Tarih", 1200, ui::align::CenterTop, ui::align::CenterTop},
    {"İşlem", 1000, ui::align::LeftCenter, ui::align::LeftCenter},
    {"İzahat", 1500, ui::align::LeftCenter, ui::align::LeftCenter},
    {"Hesap Adı", 1500, ui::align::LeftCenter, ui::align::LeftCenter},
    {"Miktar", 1200, ui::align::Numbers, ui::align::CenterTop},
    {"B.Fiyat", 1200, ui::align::Numbers, ui::align::CenterTop},
    {"Gelir", 1200, ui::align::Numbers, ui::align::CenterTop},
    {"Gider", 1200, ui::align::Numbers, ui::align::CenterTop},
    {"Tur", 1200, ui::align::CenterTop, ui::align::CenterTop},
};

QString statementAmountText(double v) { return text::formatValue(v, core::formats().LocalAmountFormat); }

// A total box or an amount cell read back as the window wrote it.
double statementNumberOf(const QString& s) { return core::shownNumber(s); }

// A tour number as the box shows it: the number, decimal comma, no grouping.
QString statementTourText(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

int statementAmountDecimals() {
    const int d = core::decimalsOfPattern(core::formats().LocalAmountFormat);
    return d < 0 ? 2 : d;
}

}  // namespace

SEVKEKSTRE::SEVKEKSTRE() : Form(QStringLiteral("SEVKEKSTRE"))
{
    setCaption(QStringLiteral("Sevkiyat Ekstresi"));
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(15090, 9780);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    setFont(bold);
    ui::place(this, {
        {BtnFltr, "BtnFltr", QStringLiteral("Göster"), 240, 120, 1455, 375},
        {Command3, "Command3", QStringLiteral("Ekstre"), 1800, 120, 1455, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Tur Raporu"), 3360, 120, 1455, 375},
        {Command1, "Command1", QStringLiteral("Çıkış"), 4920, 120, 1455, 375},
        {Label1, "Label1", QStringLiteral("Araç "), 240, 780, 1000, 255},
        {CmbPlk, "CmbPlk", QString(), 1320, 720, 2895, 360},
        {Label2, "Label2", QStringLiteral("Cari"), 240, 1260, 1000, 255},
        {CmbGon, "CmbGon", QString(), 1320, 1200, 2895, 360},
        {Label3, "Label3", QStringLiteral("Baş.Tarihi"), 4440, 780, 1335, 255},
        {DTBas, "DTBas", QString(), 5880, 720, 1575, 360},
        {Label4, "Label4", QStringLiteral("Bit.Tarihi"), 4440, 1260, 1335, 255},
        {DTBit, "DTBit", QString(), 5880, 1200, 1575, 360},
        {Label5, "Label5", QStringLiteral("Tur No."), 7560, 1260, 975, 255},
        {TxtTur, "TxtTur", QStringLiteral("1"), 8640, 1200, 855, 375},
        {StyleButon2, "StyleButon2", QStringLiteral("Sırala"), 9600, 1200, 975, 375},
        {GRID1, "GRID1", QString(), 120, 1680, 14655, 5655},
        {Label6, "Label6", QStringLiteral("Gelirler Toplamı"), 9480, 7620, 2415, 255},
        {TxtGel, "TxtGel", QString(), 12000, 7560, 1695, 375},
        {Label7, "Label7", QStringLiteral("Giderler Toplamı"), 9480, 8100, 2415, 255},
        {TxtGid, "TxtGid", QString(), 12000, 8040, 1695, 375},
        {Label8, "Label8", QStringLiteral("Kar / Zarar Durumu"), 9480, 8580, 2415, 255},
        {TxtTtr, "TxtTtr", QString(), 12000, 8520, 1695, 375},
    });
    for (ui::Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (ui::TextBox* t : {TxtTur, TxtGel, TxtGid, TxtTtr}) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (ui::TextBox* t : {TxtGel, TxtGid, TxtTtr}) t->setLocked(true);
    CmbPlk->setSorted(true);
    CmbGon->setSorted(true);
    GRID1->setFlexSelectionMode(1);
    // Nothing it does is stored: no writing controls, read-only rights open it alike.
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true, .wheelPaging = true});

    BtnFltr->onClick = [this] { FILTRELE(); };
    Command3->onClick = [this] { Command3Click(); };
    StyleButon1->onClick = [this] { StyleButon1Click(); };
    Command1->onClick = [this] { unload(); };
    DTBas->onLostFocus = [this] { rebuildViews(); };
    DTBit->onLostFocus = [this] { rebuildViews(); };
    GRID1->onMouseDown = [this](int button, int, int, int) { gridMouseDown(button); };
    TxtTur->onLostFocus = [this] { tourNumberLeft(); };
    StyleButon2->onClick = [this] { sortByTour(); };
}

void SEVKEKSTRE::onLoad()
{
    db::Connection& c = core::companyDb();
    const QDate today = ui::WorkDate();
    DTBas->setValue(QDate(today.year(), today.month(), 1));
    DTBit->setValue(QDate(today.year(), today.month(), today.daysInMonth()));
    QStringList plates;
    fleet::store::eachLivePlate(c, [&](const QString& p) { plates << p; });
    CmbPlk->addItems(plates);
    QStringList titles;
    accounts::store::eachCardTitle(c, [&](const QString& t) { titles << t; });
    CmbGon->addItems(titles);
    rebuildViews();
    // On screen before it reads: the first rows show while the rest come.
    showWindow();
    FILTRELE();
}

void SEVKEKSTRE::onUnload(bool&)
{
    ui::ignoreErrors([] { shipmentreports::store::dropStatementViews(core::companyDb()); });
}

void SEVKEKSTRE::rebuildViews()
{
    shipmentreports::store::rebuildStatementViews(core::companyDb(), DTBas->value(), DTBit->value());
}

void SEVKEKSTRE::FILTRELE()
{
    const shipmentreports::store::StatementFilter filter{CmbPlk->text(), CmbGon->text()};
    GRD1DZN();
    // The amounts are summed and the empty ones given the zero text as the
    // rows come, while the read lets the events through: a pass over a year's
    // rows after it would freeze the window. A read ended early (Esc, a newer
    // one) leaves the totals alone.
    Totals totals;
    if (!GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
            shipmentreports::store::eachStatementLine(
                core::companyDb(), filter, [&](shipmentreports::store::StatementLine& l) {
                    totals.take(l.Gelir, l.Gider);
                    add(std::move(l.Plaka), std::move(l.Sefer_No), std::move(l.Tarih), std::move(l.Islem),
                        std::move(l.Izahat), std::move(l.Hesap), std::move(l.Miktar), std::move(l.BFiyat),
                        std::move(l.Gelir), std::move(l.Gider), std::move(l.Tur));
                });
        }))
        return;
    if (GRID1->Rows() < 2) {
        // The one empty row shows zero amounts.
        GRID1->setRows(2);
        GRID1->setTextMatrix(1, kStatementIncomeCol, totals.zero);
        GRID1->setTextMatrix(1, kStatementExpenseCol, totals.zero);
    }
    // The grid's free width, and what columns have beyond their caption and
    // cells, go to the columns whose cells are cut (the route, an account).
    ui::fitColumnsToCells(GRID1);
    HESAPLA(totals);
}

void SEVKEKSTRE::GRD1DZN()
{
    GRID1->setCols(kStatementColumns);
    for (int col = 0; col < kStatementColumns; ++col) {
        const StatementColumn& k = kStatementLayout[col];
        GRID1->setTextMatrix(0, col, QString::fromUtf8(k.caption));
        GRID1->setColWidth(col, k.width);
        GRID1->setColAlignment(col, k.cells);
        GRID1->setColAlignmentFixed(col, k.caption_alignment);
    }
}

SEVKEKSTRE::Totals::Totals()
    : income(statementAmountDecimals()), expense(statementAmountDecimals()), zero(statementAmountText(0)) {}

void SEVKEKSTRE::Totals::take(QString& incomeCell, QString& expenseCell)
{
    // An amount that is no number ends the summing: the cells after it keep
    // their texts, and the totals are not shown.
    if (failure) return;
    try {
        // Every line's other half is the zero text: it adds nothing, so it is not read.
        for (auto [cell, sum] : {std::pair{&incomeCell, &income}, std::pair{&expenseCell, &expense}}) {
            if (cell->isEmpty()) *cell = zero;
            else if (*cell != zero) sum->add(statementNumberOf(*cell));
        }
    } catch (const AppError& e) {
        failure = e;
    }
}

void SEVKEKSTRE::HESAPLA(const Totals& t)
{
    if (t.failure) throw *t.failure;
    TxtGel->setText(statementAmountText(t.income.value()));
    TxtGid->setText(statementAmountText(t.expense.value()));
    const double net = statementNumberOf(TxtGel->text()) - statementNumberOf(TxtGid->text());
    TxtTtr->setText(statementAmountText(net));
}

void SEVKEKSTRE::gridMouseDown(int button)
{
    // A mouse press never reports: a tour number that is no number does nothing.
    ui::ignoreErrors([&] {
        const double tour = statementNumberOf(TxtTur->text());
        if (button == ui::button::Left) {
            // The row under the pointer: the one the press selects.
            const int row = GRID1->MouseRow();
            if (row >= 1 && row < GRID1->Rows()) {
                GRID1->setRow(row);
                GRID1->setTextMatrix(row, kStatementTourCol, statementTourText(tour));
            }
        } else {
            TxtTur->setText(statementTourText(tour + 1));
        }
    });
}

void SEVKEKSTRE::tourNumberLeft()
{
    const auto n = text::parseNumber(TxtTur->text().trimmed());
    if (!n) {
        ui::msgBox(QStringLiteral("Lütfen Sayısal Değer Giriniz."));
        TxtTur->setText(QStringLiteral("1"));
        return;
    }
    TxtTur->setText(statementTourText(*n));
}

void SEVKEKSTRE::sortByTour()
{
    // The toolkit's sort is stable and reads an empty tour as 0: untoured lines
    // come first in their order.
    GRID1->setCol(kStatementTourCol);
    GRID1->Sort(ui::sortby::NumericAscending);
}
