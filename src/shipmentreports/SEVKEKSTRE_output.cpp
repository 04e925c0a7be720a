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
enum StatementOutputCol { PlateCol = 0, NumberCol = 1, DateCol = 2, KindCol = 3, TextCol = 4, AccountCol = 5,
                          QuantityCol = 6, IncomeCol = 8, ExpenseCol = 9, TourCol = 10 };

// A grid row as both outputs write it, every text already read.
struct StatementOutputRow {
    QString plate, tour, kind, text, account, quantity;
    QDate date;
    double income = 0, expense = 0;
};

double outputNumber(const QString& s) {
    const auto n = text::parseNumber(s.trimmed());
    if (!n) throw AppError(err::TypeMismatch, QStringLiteral("Sayı okunamadı: ") + s);
    return *n;
}

QDate outputDate(const QString& s) {
    const auto d = text::parseDate(s.trimmed());
    if (!d) throw AppError(err::TypeMismatch, QStringLiteral("Tarih okunamadı: ") + s);
    return *d;
}

// Every data row of the grid in its order; throws at the first text that is
// no date or number.
std::vector<StatementOutputRow> outputRowsOf(const ui::FlexGrid* g) {
    std::vector<StatementOutputRow> rows;
    for (int r = 1; r < g->Rows(); ++r) {
        StatementOutputRow o;
        o.plate = g->TextMatrix(r, PlateCol);
        o.tour = g->TextMatrix(r, TourCol);
        o.kind = g->TextMatrix(r, KindCol);
        o.text = g->TextMatrix(r, TextCol);
        o.account = g->TextMatrix(r, AccountCol);
        o.quantity = g->TextMatrix(r, QuantityCol);
        o.date = outputDate(g->TextMatrix(r, DateCol));
        o.income = outputNumber(g->TextMatrix(r, IncomeCol));
        o.expense = outputNumber(g->TextMatrix(r, ExpenseCol));
        rows.push_back(o);
    }
    return rows;
}

// "Kayıt Bulunamadı." when the first row has no shipment number: the empty statement.
bool statementIsEmpty(const ui::FlexGrid* g) {
    if (g->Rows() < 2 || g->TextMatrix(1, NumberCol).isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return true;
    }
    return false;
}

int outputDecimals() {
    const int d = core::decimalsOfPattern(core::formats().LocalAmountFormat);
    return d < 0 ? 2 : d;
}

excel::CellAddress at(char column, int row) { return excel::CellAddress(row, column - 'A' + 1); }

// The five rows under a tour's last data row r.
void writeTourBlock(excel::Sheet& s, int r, double income, double expense, bool last) {
    s.setText(at('B', r + 1), QStringLiteral("GİDİŞ KM."));
    s.setText(at('B', r + 2), QStringLiteral("DÖNÜŞ KM."));
    s.setText(at('B', r + 3), QStringLiteral("YAPILAN KM."));
    s.setText(at('B', r + 4), last ? QStringLiteral("YAKIT") : QStringLiteral("MOTORİN"));
    s.setText(at('B', r + 5), QStringLiteral("YAKIT %"));
    if (!last) {
        s.setNumber(at('C', r + 1), 0);
        s.setNumber(at('C', r + 2), 0);
        s.setNumber(at('C', r + 4), 0);
    }
    // The blanks inside the formulas are as the report has always written them.
    s.setFormula(at('C', r + 3), QStringLiteral("=C%1- C%2").arg(r + 2).arg(r + 1));
    s.setFormula(at('C', r + 5), QStringLiteral("=(C%1/ C%2)*100").arg(r + 4).arg(r + 3));
    s.setText(at('F', r + 1), QStringLiteral("GELİR TOP."));
    s.setNumber(at('G', r + 1), income);
    s.setText(at('F', r + 2), QStringLiteral("GİDER TOP."));
    s.setNumber(at('H', r + 2), expense);
    s.setText(at('F', r + 3), QStringLiteral("NET KAZANÇ"));
    s.setNumber(at('G', r + 3), income - expense);
    s.merge(excel::RangeAddress(at('A', r + 1), at('A', r + 5)));
    s.merge(excel::RangeAddress(at('D', r + 1), at('E', r + 5)));
    s.setText(at('A', r + 1), QStringLiteral("TUR SONU"));
}

}  // namespace

void SEVKEKSTRE::Command3Click()
{
    const QString name = QStringLiteral("SevkEkstreYi.xls");
    EnsureTemplate(name);
    if (statementIsEmpty(GRID1)) return;
    const std::vector<StatementOutputRow> rows = outputRowsOf(GRID1);
    const double income = outputNumber(TxtGel->text());
    const double expense = outputNumber(TxtGid->text());
    const double net = outputNumber(TxtTtr->text());

    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet s = book.sheet(1);
    int r = 5;
    for (const StatementOutputRow& o : rows) {
        ++r;
        s.setText(at('A', r), o.plate);
        s.setDate(at('B', r), o.date);
        s.setText(at('C', r), o.kind);
        s.setText(at('D', r), o.text);
        s.setText(at('E', r), o.account);
        s.setText(at('F', r), o.quantity);
        s.setNumber(at('G', r), o.income);
        s.setNumber(at('H', r), o.expense);
    }
    const int n = int(rows.size());
    s.setText(at('G', n + 7), QStringLiteral("GELİRLER TOPLAM"));
    s.setNumber(at('H', n + 7), income);
    s.setText(at('G', n + 8), QStringLiteral("GİDERLER TOPLAM"));
    s.setNumber(at('H', n + 8), expense);
    s.setText(at('G', n + 9), QStringLiteral("NET TOPLAM"));
    s.setNumber(at('H', n + 9), net);
    excel::showToUser(book, QStringLiteral("Sevkiyat Ekstresi"));
}

void SEVKEKSTRE::StyleButon1Click()
{
    const QString name = QStringLiteral("TurRprYi.xls");
    EnsureTemplate(name);
    if (statementIsEmpty(GRID1)) return;
    const std::vector<StatementOutputRow> rows = outputRowsOf(GRID1);
    const double net = outputNumber(TxtTtr->text());
    const QString plate = CmbPlk->text().trimmed();
    std::vector<shipmentreports::store::SummaryLine> summary;
    shipmentreports::store::eachVehicleSummaryLine(
        core::companyDb(), plate, DTBas->value(), DTBit->value(),
        [&](const shipmentreports::store::SummaryLine& l) { summary.push_back(l); });

    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet s = book.sheet(1);
    s.setText(at('B', 3), plate);
    const int decimals = outputDecimals();
    int base = 5, r = base;
    core::MoneySum income(decimals), expense(decimals);
    for (int i = 1; i <= int(rows.size()); ++i) {
        const StatementOutputRow& o = rows[std::size_t(i - 1)];
        r = base + i;
        s.setText(at('A', r), o.tour);
        s.setDate(at('B', r), o.date);
        s.setText(at('C', r), o.kind);
        s.setText(at('D', r), o.text);
        s.setText(at('E', r), o.account);
        s.setText(at('F', r), o.quantity);
        s.setNumber(at('G', r), o.income);
        s.setNumber(at('H', r), o.expense);
        income.add(o.income);
        expense.add(o.expense);
        // A tour ends where the next row's tour text differs (two empty texts are one tour).
        if (i < int(rows.size()) && o.tour != rows[std::size_t(i)].tour) {
            writeTourBlock(s, r, income.value(), expense.value(), false);
            income = core::MoneySum(decimals);
            expense = core::MoneySum(decimals);
            base += 5;
        }
    }
    writeTourBlock(s, r, income.value(), expense.value(), true);
    r += 5 + 2;
    for (const shipmentreports::store::SummaryLine& l : summary) {
        s.setText(at('F', r), l.revenue ? QStringLiteral("SEVKİYAT GELİRLERİ") : l.name);
        s.setNumber(at('H', r), l.amount);
        ++r;
    }
    s.setText(at('F', r), QStringLiteral("NET KAZANÇ"));
    s.setNumber(at('H', r), net);
    excel::showToUser(book, QStringLiteral("Tur Raporu"));
}
