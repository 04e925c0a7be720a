/*
 * Shows income, expense and profit per vehicle for a date range and writes the shown figures to an
 * Excel template. FILTRELE makes the database views, streams vehicle rows into GRID1, works out
 * profits and totals from the cell texts, then streams expense types into GRID3. It records the
 * range and domestic flag of that fill in filledFrom, filledTo and filledDomestic. The drill-down
 * into GRID2 and the workbook title read these fields and not the pickers, so a picker changed
 * later does not mix two periods. A fill that ends early has to leave grids, totals and these
 * fields agreeing with each other.
 */
#include "expenses/lists/GELIRGIDER.h"

#include <algorithm>

#include <QStringList>
#include <vector>

#include "company/templates.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "expenses/lists/store_incomeexpense.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"
#include "core/clock.h"

namespace {

namespace ies = expenses::lists::store;

// GRID1's columns.
namespace incomecol {
// Count is the number of columns, not a column. The order here has to match the cells FILTRELE
// adds and the captions in GRD1DZN.
enum : int { Plate = 0, Income = 1, Expense = 2, Profit = 3, Count = 4 };
}

// The texts made here are read back with core::shownNumber, so later sums work on the amounts as
// shown.
QString incomeExpenseAmount(double v) { return text::formatValue(v, core::formats().LocalAmountFormat); }

// A negative count from the pattern falls back to two decimals.
int incomeExpenseDecimals() {
    const int d = core::decimalsOfPattern(core::formats().LocalAmountFormat);
    return d < 0 ? 2 : d;
}

// The blank row an empty grid is padded with: every cell of row 1 empty. A
// row with an empty plate or type name but an amount is a row like any other.
bool incomeExpensePadded(const ui::FlexGrid* g) {
    // A grid with the header alone counts as empty too.
    if (g->Rows() < 2) return true;
    // With two or more data rows it cannot be the padding, so cells are examined only when there
    // is exactly one.
    if (g->Rows() > 2) return false;
    for (int col = 0; col < g->Cols(); ++col)
        if (!g->TextMatrix(1, col).isEmpty()) return false;
    return true;
}

// Replaces the data rows with the stream's; none: the header and one blank row.
// False when the read was ended early (Esc, a newer fill, the window closed):
// the grid keeps what it showed and the caller goes no further.
bool fillIncomeExpenseGrid(ui::FlexGrid* g, int cols, const ui::FlexGrid::RowStream& stream) {
    g->setCols(cols);
    if (!g->fill(stream)) return false;
    // Clearing may take the captions along, so the callers lay out the columns again after a fill.
    if (g->Rows() < 2) {
        g->Clear();
        g->setRows(2);
    }
    return true;
}

// GRID2 and GRID3 both show a type name and an amount, so they share one layout.
void layTypeGrid(ui::FlexGrid* g) {
    g->setColumns({{QStringLiteral("Masraf Bilgisi"), 5000, ui::align::LeftCenter},
                   {QStringLiteral("Tutar"), 1200, ui::align::Numbers}});
    g->setColAlignmentFixed(0, ui::align::LeftCenter);
    g->setColAlignmentFixed(1, ui::align::CenterTop);
}

// Takes one capital letter and turns it into a column number counted from 1: 'A' gives 1 and 'D'
// gives 3 + 1 = 4. The row passes through unchanged.
excel::CellAddress incomeExpenseCell(char column, int row) { return excel::CellAddress(row, column - 'A' + 1); }

}  // namespace

// The place calls come first because they supply the controls the later lines use; Frame2 and
// Frames1 have to exist before they can hold controls of their own.
GELIRGIDER::GELIRGIDER() : Form(QStringLiteral("GELIRGIDER"))
{
    setCaption(QStringLiteral("Gelir Gider Tablosu"));
    setBorderStyle(ui::BorderStyle::None);
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(14940, 9795);
    ui::place(this, {
        {StyleButon1, "StyleButon1", QStringLiteral("Göster"), 120, 50, 1335, 375},
        {Command5, "Command5", QStringLiteral("Excel"), 1560, 50, 1335, 375},
        {Command1, "Command1", QStringLiteral("Çıkış"), 3000, 50, 1335, 375},
        {Label10, "Label10", QStringLiteral("Araç "), 120, 720, 735, 255},
        {CmbPlk, "CmbPlk", QString(), 840, 600, 2895, 360},
        {Label1, "Label1", QStringLiteral("Baş.Tarihi"), 3960, 720, 1095, 255},
        {DtBas, "DtBas", QString(), 5040, 600, 1455, 360},
        {Label2, "Label2", QStringLiteral("Bit.Tarihi"), 6720, 720, 975, 255},
        {DtBit, "DtBit", QString(), 7800, 600, 1455, 360},
        {Frame2, "Frame2", QString(), 10080, 120, 4215, 855},
        {Frames1, "Frames1", QString(), 120, 1080, 14175, 8655},
    });
    ui::place(Frame2, {
        {Option1, "Option1", QStringLiteral("Şirket Araçları"), 240, 120, 1695, 255},
        {Option2, "Option2", QStringLiteral("Diğer Araçlar"), 2040, 120, 1695, 255},
        {ChYI, "ChYI", QStringLiteral("Yurtiçi Dahil"), 240, 480, 2535, 255},
    });
    ui::place(Frames1, {
        {GRID1, "GRID1", QString(), 120, 240, 6855, 4740},
        {GRID3, "GRID3", QString(), 7080, 240, 6855, 4740},
        {GRID2, "GRID2", QString(), 120, 5280, 6855, 3180},
        {Label5, "Label5", QStringLiteral("GELİRLER TOPLAMI"), 9600, 6960, 1935, 255},
        {TxtGel, "TxtGel", QString(), 11880, 6840, 1695, 375},
        {Label4, "Label4", QStringLiteral("GİDERLER TOPLAMI"), 9600, 7440, 1935, 255},
        {TxtGid, "TxtGid", QString(), 11880, 7320, 1695, 375},
        {Label3, "Label3", QStringLiteral("KAR ZARAR DURUMU"), 9600, 7920, 2055, 255},
        {TxtTtr, "TxtTtr", QString(), 11880, 7800, 1695, 375},
    });
    // The totals are read back as numbers for the net result and the workbook, so they are locked
    // against typing.
    for (ui::TextBox* t : {TxtGel, TxtGid, TxtTtr}) {
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setLocked(true);
    }
    // The first fill, run at the load, therefore lists the company's own vehicles.
    Option1->setValue(true);
    for (ui::FlexGrid* g : {GRID1, GRID2, GRID3}) {
        g->setFlexSelectionMode(1);
        // A header and one blank row, the shape incomeExpensePadded takes for an empty grid.
        g->setRows(2);
    }
    GRD1DZN();
    GRD2DZN();
    GRD3DZN();
    // Nothing it does is stored: no writing controls, read-only rights open it alike.
    declare({.needs = core::companyOpen, .left = 0, .top = 0, .sendsBackdropBack = true, .wheelPaging = true});

    StyleButon1->onClick = [this] { FILTRELE(); };
    Command5->onClick = [this] { Command5Click(); };
    Command1->onClick = [this] { unload(); };
    // Leaving a picker remakes the views only; the grids and the filled range stay until the next
    // fill.
    DtBas->onLostFocus = [this] { VWHZR(); };
    DtBit->onLostFocus = [this] { VWHZR(); };
    ChYI->onClick = [this] {
        // Ticking makes the domestic pair of views alone. Unticking makes nothing, and either way
        // the grids wait for the next fill.
        if (ChYI->value() == 1) ies::makeIncomeExpenseViews(core::companyDb(), true, DtBas->value(), DtBit->value());
    };
    GRID1->onClick = [this] { drillDown(); };
    // After the key: the row a moving key went to is the row shown.
    GRID1->onKeyUp = [this](int&, int) { drillDown(); };
}

// The month's length is taken from the work date itself, so leap years come out right: a work date
// of 10 February 2024 gives 1 and 29 February 2024.
std::pair<QDate, QDate> GELIRGIDER::defaultRange(const QString& workingYear, const QDate& today)
{
    const QDate day = ui::workDate(workingYear, today);
    const QDate first(day.year(), day.month(), 1);
    return {first, QDate(day.year(), day.month(), day.daysInMonth())};
}

void GELIRGIDER::onLoad()
{
    // The pickers are set before VWHZR and FILTRELE run, since both take their range from them.
    const auto [from, to] = defaultRange(core::session().WorkingYear, core::today());
    DtBas->setValue(from);
    DtBit->setValue(to);
    QStringList plates;
    fleet::store::eachLivePlate(core::companyDb(), [&](const QString& p) { plates << p; });
    CmbPlk->addItems(plates);
    VWHZR();
    FILTRELE();
}

void GELIRGIDER::onUnload(bool&)
{
    // A failing drop is ignored, so it does not keep the window from closing.
    ui::ignoreErrors([] { ies::dropIncomeExpenseViews(core::companyDb()); });
}

// No vehicle kind is passed here, whereas FILTRELE makes the same views narrowed to the chosen
// kind.
void GELIRGIDER::VWHZR()
{
    db::Connection& c = core::companyDb();
    ies::makeIncomeExpenseViews(c, false, DtBas->value(), DtBit->value());
    if (ChYI->value() == 1) ies::makeIncomeExpenseViews(c, true, DtBas->value(), DtBit->value());
}

// Works in stages: views, GRID1, totals, GRID3, then the layouts. An early end in GRID1 returns
// with nothing to undo; one in GRID3 has to put GRID1, the totals and the filled range back.
void GELIRGIDER::FILTRELE()
{
    db::Connection& c = core::companyDb();
    // Dates and filter are read once, so both reads use the same values even if a control changes
    // while rows stream in. Option1 alone decides the kind; with Option2 chosen it is false.
    const QDate from = DtBas->value(), to = DtBit->value();
    const ies::IncomeExpenseFilter filter{Option1->value(), CmbPlk->text(), ChYI->value() == 1};
    // The views for the range of this fill (a picker changed without being
    // left has not made them yet), summing the listed kind's vehicles alone.
    ies::makeIncomeExpenseViews(c, false, from, to, filter.companyVehicles);
    if (filter.domestic) ies::makeIncomeExpenseViews(c, true, from, to, filter.companyVehicles);

    // What the window shows now: an Esc during the expense-type read puts it
    // back, so that the tables, the totals and "Excel" keep one period whole.
    QList<QStringList> shownRows;
    // The header is copied too, so an index in shownRows equals the grid row it came from.
    for (int row = 0; row < GRID1->Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < GRID1->Cols(); ++col) cells << GRID1->TextMatrix(row, col);
        shownRows << cells;
    }
    const QStringList shownTotals{TxtGel->text(), TxtGid->text(), TxtTtr->text()};
    const QDate shownFrom = filledFrom, shownTo = filledTo;
    const bool shownDomestic = filledDomestic;

    int vehicles = 0;
    const bool whole = fillIncomeExpenseGrid(GRID1, incomecol::Count, [&](const ui::FlexGrid::RowSink& add) {
        // Reset inside the stream, so that a repeated run would count from zero.
        vehicles = 0;
        ies::eachVehicleRow(c, filter, [&](ies::VehicleRow& r) {
            ++vehicles;
            // The texts can be moved out because eachVehicleRow assigns all three again for the
            // next row. Profit stays empty until the loop below.
            add(std::move(r.Plaka), std::move(r.income), std::move(r.expense), QString());
        });
    });
    // Ended early: the totals and the other grids stay those of the rows shown.
    if (!whole) return;
    // GRID1 now holds the new rows, so the range the drill-down uses moves along with them.
    filledFrom = from;
    filledTo = to;
    filledDomestic = filter.domestic;

    // Every row counts, an empty plate too; only the blank row of an empty table does not.
    core::MoneySum income(incomeExpenseDecimals()), expense(incomeExpenseDecimals());
    // With no vehicle the padding row gets no zeros; it has to stay blank for incomeExpensePadded
    // to recognise it.
    if (vehicles > 0) {
        const QString zero = incomeExpenseAmount(0);
        for (int row = 1; row < GRID1->Rows(); ++row) {
            for (int col : {incomecol::Income, incomecol::Expense})
                if (GRID1->TextMatrix(row, col).isEmpty()) GRID1->setTextMatrix(row, col, zero);
            // Amounts come from the cell texts, so totals agree with the visible figures. With two
            // decimals, two incomes of 10.004 show as 10.00 and total 20.00, not the 20.01 their
            // exact sum would round to.
            const double in = core::shownNumber(GRID1->TextMatrix(row, incomecol::Income));
            const double out = core::shownNumber(GRID1->TextMatrix(row, incomecol::Expense));
            GRID1->setTextMatrix(row, incomecol::Profit, incomeExpenseAmount(in - out));
            income.add(in);
            expense.add(out);
        }
    }
    TxtGel->setText(incomeExpenseAmount(income.value()));
    TxtGid->setText(incomeExpenseAmount(expense.value()));
    // The net is the difference of the two shown totals: 1500.00 and 1200.50 give 299.50, and it
    // is negative when expenses are higher.
    TxtTtr->setText(incomeExpenseAmount(core::shownNumber(TxtGel->text()) - core::shownNumber(TxtGid->text())));

    // An early end leaves GRID3 with its former rows, so the branch below has nothing to restore
    // there.
    const bool types = fillIncomeExpenseGrid(GRID3, 2, [&](const ui::FlexGrid::RowSink& add) {
        ies::eachExpenseTypeRow(c, filter, from, to, [&](ies::TypeRow& r) {
            add(std::move(r.Masraf_Tanim), std::move(r.amount));
        });
    });
    if (!types) {
        GRID1->Clear();
        GRID1->setCols(incomecol::Count);
        // The size includes the header: five vehicles give six rows. The minimum of two keeps the
        // blank row.
        GRID1->setRows(std::max<int>(2, int(shownRows.size())));
        // Row 0 is skipped, as GRD1DZN below writes the captions.
        for (int row = 1; row < shownRows.size(); ++row)
            for (int col = 0; col < shownRows[row].size() && col < incomecol::Count; ++col)
                GRID1->setTextMatrix(row, col, shownRows[row][col]);
        TxtGel->setText(shownTotals[0]);
        TxtGid->setText(shownTotals[1]);
        TxtTtr->setText(shownTotals[2]);
        filledFrom = shownFrom;
        filledTo = shownTo;
        filledDomestic = shownDomestic;
        GRD1DZN();
        return;
    }
    GRD1DZN();
    // The breakdown belonged to a plate picked from the former rows, so it is emptied until a row
    // is picked again.
    GRID2->Clear();
    GRD2DZN();
    GRD3DZN();
}

void GELIRGIDER::GRD1DZN()
{
    // The captions follow the order of incomecol.
    GRID1->setColumns({{QStringLiteral("Plaka No."), 1500, ui::align::CenterTop},
                       {QStringLiteral("Gelirler"), 1200, ui::align::Numbers},
                       {QStringLiteral("Giderler"), 1200, ui::align::Numbers},
                       {QStringLiteral("Kar/Zarar"), 1200, ui::align::Numbers}});
    for (int col = 0; col < incomecol::Count; ++col) GRID1->setColAlignmentFixed(col, ui::align::CenterTop);
}

void GELIRGIDER::GRD2DZN() { layTypeGrid(GRID2); }

void GELIRGIDER::GRD3DZN() { layTypeGrid(GRID3); }

void GELIRGIDER::drillDown()
{
    const int row = GRID1->Row();
    // A row outside the data gives an empty plate, for which the store reads nothing, and GRID2
    // ends up with its blank row.
    const QString plate = row >= 1 && row < GRID1->Rows() ? GRID1->TextMatrix(row, incomecol::Plate).trimmed() : QString();
    if (!fillIncomeExpenseGrid(GRID2, 2, [&](const ui::FlexGrid::RowSink& add) {
            // The range and set are those of the last fill, so the breakdown covers the same
            // period as the row clicked.
            ies::eachPlateExpenseTypeRow(core::companyDb(), plate, filledDomestic, filledFrom, filledTo,
                                         [&](ies::TypeRow& r) { add(std::move(r.Masraf_Tanim), std::move(r.amount)); });
        }))
        return;
    GRD2DZN();
}

void GELIRGIDER::Command5Click()
{
    const QString name = QStringLiteral("KarZrrYi.xls");
    EnsureTemplate(name);
    // GRID1 alone decides whether there is anything to write; an empty GRID3 only leaves the type
    // lines out.
    if (incomeExpensePadded(GRID1)) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    // Every text is read before the template is opened: a text that is no
    // number stops the output before anything is written.
    struct VehicleLine {
        QString plate;
        double income, expense, profit;
    };
    struct TypeLine {
        QString name;
        double amount;
    };
    std::vector<VehicleLine> vehicles;
    for (int r = 1; r < GRID1->Rows(); ++r)
        vehicles.push_back({GRID1->TextMatrix(r, incomecol::Plate),
                            core::shownNumber(GRID1->TextMatrix(r, incomecol::Income)),
                            core::shownNumber(GRID1->TextMatrix(r, incomecol::Expense)),
                            core::shownNumber(GRID1->TextMatrix(r, incomecol::Profit))});
    std::vector<TypeLine> types;
    // The padding row is passed over, so its blank amount is not read as a number.
    if (!incomeExpensePadded(GRID3))
        for (int r = 1; r < GRID3->Rows(); ++r)
            types.push_back({GRID3->TextMatrix(r, 0), core::shownNumber(GRID3->TextMatrix(r, 1))});
    // Taken from the boxes and not summed anew, so the workbook repeats the totals on screen.
    const double totalIncome = core::shownNumber(TxtGel->text());
    const double totalExpense = core::shownNumber(TxtGid->text());
    const double net = core::shownNumber(TxtTtr->text());
    const QString title = text::displayDate(filledFrom) + QStringLiteral(" - ") + text::displayDate(filledTo) +
                          QStringLiteral(" TARİHLERİ ARASI GELİR-GİDER TABLOSU");

    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet s = book.sheet(1);
    s.setText(incomeExpenseCell('A', 1), title);
    // Raised before each write, so the first vehicle lands on row 4.
    int row = 3;
    for (const VehicleLine& v : vehicles) {
        ++row;
        s.setText(incomeExpenseCell('A', row), v.plate);
        s.setNumber(incomeExpenseCell('B', row), v.income);
        s.setNumber(incomeExpenseCell('C', row), v.expense);
        s.setNumber(incomeExpenseCell('D', row), v.profit);
    }
    // Everything below is placed relative to this row. Five vehicles fill rows 4 to 8, so the
    // totals stand on rows 11 to 13, the type headings on 16 and the first type on 18.
    const int last = row;   // R: the sheet row of the last vehicle
    const auto bold = [&](const excel::CellAddress& a) { s.setBold(excel::RangeAddress(a, a)); };
    const QString labels[] = {QStringLiteral("GELİRLER TOPLAMI"), QStringLiteral("GİDERLER TOPLAMI"),
                              QStringLiteral("NET TOPLAM")};
    const double totals[] = {totalIncome, totalExpense, net};
    for (int i = 0; i < 3; ++i) {
        s.setText(incomeExpenseCell('A', last + 3 + i), labels[i]);
        s.setNumber(incomeExpenseCell('D', last + 3 + i), totals[i]);
        bold(incomeExpenseCell('A', last + 3 + i));
        bold(incomeExpenseCell('D', last + 3 + i));
    }
    s.setText(incomeExpenseCell('A', last + 8), QStringLiteral("MASRAF BİLGİSİ"));
    s.setText(incomeExpenseCell('B', last + 8), QStringLiteral("TUTARI"));
    bold(incomeExpenseCell('A', last + 8));
    bold(incomeExpenseCell('B', last + 8));
    s.setHAlign(excel::RangeAddress(incomeExpenseCell('A', last + 8), incomeExpenseCell('A', last + 8)),
                excel::HAlign::General);
    s.setHAlign(excel::RangeAddress(incomeExpenseCell('B', last + 8), incomeExpenseCell('B', last + 8)),
                excel::HAlign::Center);
    // Also raised before each write, which leaves one row free under the headings.
    row = last + 9;
    for (const TypeLine& t : types) {
        ++row;
        s.setText(incomeExpenseCell('A', row), t.name);
        s.setNumber(incomeExpenseCell('B', row), t.amount);
    }
    excel::showToUser(book, QStringLiteral("Gelir Gider Tablosu"));
}
