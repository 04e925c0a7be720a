// The statement's two workbooks: "Ekstre" (the grid and the totals) and "Tur
// Raporu" (the grid cut into tours with a block under each, then the vehicle
// summary). Both read the window as it stands and change nothing in it. Every
// text is read and every database read ends before the template is opened, so
// a text that is no date or number stops the output before anything is
// written, and the book is saved (and opened for the user) only when complete.
#include <QDate>
#include <QString>
#include <vector>

#include "company/templates.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "shipmentreports/SEVKEKSTRE.h"
#include "shipmentreports/store_statement.h"

namespace {

// Grid columns the outputs read.
namespace statementcol {
enum : int { Plate = 0, Number = 1, Date = 2, Kind = 3, Text = 4, Account = 5, Quantity = 6, Income = 8, Expense = 9,
             Tour = 10 };
}

// A grid row as both outputs write it, every text already read.
struct StatementOutputRow {
    QString plate, tour, kind, text, account, quantity;
    QDate date;
    double income = 0, expense = 0;
};

double statementOutputNumber(const QString& s) { return core::shownNumber(s); }

QDate statementOutputDate(const QString& s) {
    const auto d = text::parseDate(s.trimmed());
    if (!d) throw AppError(err::TypeMismatch, QStringLiteral("Tarih okunamadı: ") + s);
    return *d;
}

// Every data row of the grid in its order; throws at the first text that is
// no date or number.
std::vector<StatementOutputRow> statementOutputRows(const ui::FlexGrid* g) {
    std::vector<StatementOutputRow> rows;
    for (int r = 1; r < g->Rows(); ++r) {
        StatementOutputRow o;
        o.plate = g->TextMatrix(r, statementcol::Plate);
        o.tour = g->TextMatrix(r, statementcol::Tour);
        o.kind = g->TextMatrix(r, statementcol::Kind);
        o.text = g->TextMatrix(r, statementcol::Text);
        o.account = g->TextMatrix(r, statementcol::Account);
        o.quantity = g->TextMatrix(r, statementcol::Quantity);
        o.date = statementOutputDate(g->TextMatrix(r, statementcol::Date));
        o.income = statementOutputNumber(g->TextMatrix(r, statementcol::Income));
        o.expense = statementOutputNumber(g->TextMatrix(r, statementcol::Expense));
        rows.push_back(o);
    }
    return rows;
}

// "Kayıt Bulunamadı." when the first row has no shipment number: the empty statement.
bool statementIsEmpty(const ui::FlexGrid* g) {
    if (g->Rows() < 2 || g->TextMatrix(1, statementcol::Number).isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return true;
    }
    return false;
}

int statementOutputDecimals() {
    const int d = core::decimalsOfPattern(core::formats().LocalAmountFormat);
    return d < 0 ? 2 : d;
}

excel::CellAddress statementCell(char column, int row) { return excel::CellAddress(row, column - 'A' + 1); }

// The five rows under a tour's last data row r.
void writeStatementTourBlock(excel::Sheet& s, int r, double income, double expense, bool last) {
    s.setText(statementCell('B', r + 1), QStringLiteral("GİDİŞ KM."));
    s.setText(statementCell('B', r + 2), QStringLiteral("DÖNÜŞ KM."));
    s.setText(statementCell('B', r + 3), QStringLiteral("YAPILAN KM."));
    s.setText(statementCell('B', r + 4), last ? QStringLiteral("YAKIT") : QStringLiteral("MOTORİN"));
    s.setText(statementCell('B', r + 5), QStringLiteral("YAKIT %"));
    if (!last) {
        s.setNumber(statementCell('C', r + 1), 0);
        s.setNumber(statementCell('C', r + 2), 0);
        s.setNumber(statementCell('C', r + 4), 0);
    }
    // The blanks inside the formulas are as the report has always written them.
    s.setFormula(statementCell('C', r + 3), QStringLiteral("=C%1- C%2").arg(r + 2).arg(r + 1));
    s.setFormula(statementCell('C', r + 5), QStringLiteral("=(C%1/ C%2)*100").arg(r + 4).arg(r + 3));
    s.setText(statementCell('F', r + 1), QStringLiteral("GELİR TOP."));
    s.setNumber(statementCell('G', r + 1), income);
    s.setText(statementCell('F', r + 2), QStringLiteral("GİDER TOP."));
    s.setNumber(statementCell('H', r + 2), expense);
    s.setText(statementCell('F', r + 3), QStringLiteral("NET KAZANÇ"));
    s.setNumber(statementCell('G', r + 3), income - expense);
    s.merge(excel::RangeAddress(statementCell('A', r + 1), statementCell('A', r + 5)));
    s.merge(excel::RangeAddress(statementCell('D', r + 1), statementCell('E', r + 5)));
    s.setText(statementCell('A', r + 1), QStringLiteral("TUR SONU"));
}

}  // namespace

void SEVKEKSTRE::Command3Click()
{
    const QString name = QStringLiteral("SevkEkstreYi.xls");
    EnsureTemplate(name);
    if (statementIsEmpty(GRID1)) return;
    const std::vector<StatementOutputRow> rows = statementOutputRows(GRID1);
    const double income = statementOutputNumber(TxtGel->text());
    const double expense = statementOutputNumber(TxtGid->text());
    const double net = statementOutputNumber(TxtTtr->text());

    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet s = book.sheet(1);
    int r = 5;
    for (const StatementOutputRow& o : rows) {
        ++r;
        s.setText(statementCell('A', r), o.plate);
        s.setDate(statementCell('B', r), o.date);
        s.setText(statementCell('C', r), o.kind);
        s.setText(statementCell('D', r), o.text);
        s.setText(statementCell('E', r), o.account);
        s.setText(statementCell('F', r), o.quantity);
        s.setNumber(statementCell('G', r), o.income);
        s.setNumber(statementCell('H', r), o.expense);
    }
    const int n = int(rows.size());
    s.setText(statementCell('G', n + 7), QStringLiteral("GELİRLER TOPLAM"));
    s.setNumber(statementCell('H', n + 7), income);
    s.setText(statementCell('G', n + 8), QStringLiteral("GİDERLER TOPLAM"));
    s.setNumber(statementCell('H', n + 8), expense);
    s.setText(statementCell('G', n + 9), QStringLiteral("NET TOPLAM"));
    s.setNumber(statementCell('H', n + 9), net);
    excel::showToUser(book, QStringLiteral("Sevkiyat Ekstresi"));
}

void SEVKEKSTRE::StyleButon1Click()
{
    const QString name = QStringLiteral("TurRprYi.xls");
    EnsureTemplate(name);
    if (statementIsEmpty(GRID1)) return;
    const std::vector<StatementOutputRow> rows = statementOutputRows(GRID1);
    const double net = statementOutputNumber(TxtTtr->text());
    const QString plate = CmbPlk->text().trimmed();
    std::vector<shipmentreports::store::SummaryLine> summary;
    shipmentreports::store::eachVehicleSummaryLine(
        core::companyDb(), plate, DTBas->value(), DTBit->value(),
        [&](const shipmentreports::store::SummaryLine& l) { summary.push_back(l); });

    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet s = book.sheet(1);
    s.setText(statementCell('B', 3), plate);
    const int decimals = statementOutputDecimals();
    int base = 5, r = base;
    core::MoneySum income(decimals), expense(decimals);
    for (int i = 1; i <= int(rows.size()); ++i) {
        const StatementOutputRow& o = rows[std::size_t(i - 1)];
        r = base + i;
        s.setText(statementCell('A', r), o.tour);
        s.setDate(statementCell('B', r), o.date);
        s.setText(statementCell('C', r), o.kind);
        s.setText(statementCell('D', r), o.text);
        s.setText(statementCell('E', r), o.account);
        s.setText(statementCell('F', r), o.quantity);
        s.setNumber(statementCell('G', r), o.income);
        s.setNumber(statementCell('H', r), o.expense);
        income.add(o.income);
        expense.add(o.expense);
        // A tour ends where the next row's tour text differs (two empty texts are one tour).
        if (i < int(rows.size()) && o.tour != rows[std::size_t(i)].tour) {
            writeStatementTourBlock(s, r, income.value(), expense.value(), false);
            income = core::MoneySum(decimals);
            expense = core::MoneySum(decimals);
            base += 5;
        }
    }
    writeStatementTourBlock(s, r, income.value(), expense.value(), true);
    r += 5 + 2;
    for (const shipmentreports::store::SummaryLine& l : summary) {
        s.setText(statementCell('F', r), l.revenue ? QStringLiteral("SEVKİYAT GELİRLERİ") : l.name);
        s.setNumber(statementCell('H', r), l.amount);
        ++r;
    }
    s.setText(statementCell('F', r), QStringLiteral("NET KAZANÇ"));
    s.setNumber(statementCell('H', r), net);
    excel::showToUser(book, QStringLiteral("Tur Raporu"));
}
