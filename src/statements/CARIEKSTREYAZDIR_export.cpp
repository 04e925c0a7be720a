// "Gönder": the statement as the statement window shows it into the template
// "Cekstreyty.xls" (Yatay) or "Cekstredky.xls" (Dikey). The lines go from row
// 9 with a running balance per currency, the carry-over above them in row 8,
// a separator and the general balances below, then the columns the user did
// not choose are taken out. Up to the line rows a failure stops the export and
// is reported; from then on a failing step is passed over and the rest goes on.
// The export reads the window only: no statement or transaction is open while
// the template is fetched or the book is written and opened.
#include "statements/CARIEKSTREYAZDIR.h"

#include <array>

#include "company/templates.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/form.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"
#include "statements/CARIEKSTRE.h"

namespace st = statements::store;

namespace {

constexpr int kFirstLineRow = 9;
constexpr int kHeaderRow = 7;

// A removal of the table: the option that keeps the column, then the header
// searched in row 7 and the columns tried, in order (none: column G itself).
struct Removal {
    ui::CheckBox* keep;
    QString header;
    QList<int> columns;
};

int columnOf(char letter) { return letter - 'A' + 1; }

// The columns of the running balances, YTL, USD and EURO.
const std::array<int, 3> kStatementBalanceCols{columnOf('K'), columnOf('L'), columnOf('M')};

// The grid's data rows, every line as many cells as the statement has columns.
QList<QStringList> statementGridLines(ui::FlexGrid* grid) {
    QList<QStringList> lines;
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int col = 0; col < st::col::Count; ++col)
            cells << (col < grid->Cols() ? grid->TextMatrix(r, col) : QString());
        lines << cells;
    }
    return lines;
}

// The fixed cells: the title, the period and the carry-over, which the first
// line's balances start from. A failure here stops the export.
void writeStatementHead(excel::Sheet& sheet, const QString& title, const QDate& start, const QDate& end,
                        const st::StatementBalances& balances) {
    sheet.setDate("A8", start);
    sheet.setText("D8", QStringLiteral("Önceki Dönem Bakiyesi"));
    for (const char* cell : {"F8", "G8", "H8"}) sheet.setText(cell, QStringLiteral("---"));
    for (int cur = 0; cur < 3; ++cur) {
        sheet.setNumber(excel::CellAddress(8, kStatementBalanceCols[cur]), balances.carryOver[cur]);
        sheet.setNumber(excel::CellAddress(kFirstLineRow, kStatementBalanceCols[cur]), balances.carryOver[cur]);
    }
    sheet.setDate("B4", start);
    sheet.setDate("B5", end);
    sheet.setText("B2", title);
}

double statementNumber(const QString& cell) {
    const auto n = text::parseNumber(cell.trimmed());
    if (!n) throw AppError(err::TypeMismatch, QStringLiteral("Sayı değil: %1").arg(cell));
    return *n;
}

// One grid line into its sheet row, each cell a step passed over when it fails;
// the balances are carried into the next row unless it is the last line.
void writeStatementLine(excel::Sheet& sheet, const QStringList& cells, int row, bool last) {
    const auto step = [](const std::function<void()>& fn) { ui::ignoreErrors(fn); };
    const QStringList codes{QStringLiteral("YTL"), QStringLiteral("USD"), QStringLiteral("EURO")};
    const std::array<int, 3> amountCols{st::col::TutarYtl, st::col::TutarUsd, st::col::TutarEuro};
    const auto at = [row](char letter) { return excel::CellAddress(row, columnOf(letter)); };
    step([&] {
        const auto date = text::parseDate(cells[st::col::Tarih].trimmed());
        if (!date) throw AppError(err::TypeMismatch, QStringLiteral("Tarih değil"));
        sheet.setDate(at('A'), *date);
    });
    step([&] { sheet.setText(at('B'), cells[st::col::EvrakNo]); });
    step([&] { sheet.setText(at('C'), cells[st::col::EvrakTuru]); });
    step([&] { sheet.setText(at('D'), cells[st::col::Aciklama]); });
    step([&] { sheet.setText(at('E'), cells[st::col::BA]); });
    step([&] { sheet.setNumber(at('F'), statementNumber(cells[st::col::TutarYtl])); });
    step([&] { sheet.setNumber(at('G'), statementNumber(cells[st::col::TutarUsd])); });
    step([&] { sheet.setNumber(at('H'), statementNumber(cells[st::col::TutarEuro])); });
    step([&] { sheet.setText(at('I'), cells[st::col::ParaBirimi]); });
    step([&] { sheet.setText(at('J'), cells[st::col::Kur]); });
    // The running balance of the line's currency moves by its amount.
    step([&] {
        const int cur = codes.indexOf(cells[st::col::ParaBirimi]);
        const QString mark = cells[st::col::BA];
        if (cur < 0 || (mark != u"+" && mark != u"-")) return;
        const double amount = statementNumber(cells[amountCols[cur]]);
        const double above = sheet.value(excel::CellAddress(row - 1, kStatementBalanceCols[cur])).toDouble();
        sheet.setNumber(excel::CellAddress(row, kStatementBalanceCols[cur]),
                        mark == u"+" ? above + amount : above - amount);
    });
    // The balances start the next line from where this one ends.
    if (!last)
        for (int col : kStatementBalanceCols)
            step([&] { sheet.setValue(excel::CellAddress(row + 1, col), sheet.value(excel::CellAddress(row, col))); });
}

// R rows in the grid: row R + 8 stays empty, the separator in R + 9, the
// general balances in R + 10. Each step is passed over when it fails.
void writeStatementFoot(excel::Sheet& sheet, int rows, const st::StatementBalances& balances) {
    const auto step = [](const std::function<void()>& fn) { ui::ignoreErrors(fn); };
    step([&] { sheet.setText(excel::CellAddress(rows + 9, columnOf('N')), QString(157, u'-')); });
    step([&] { sheet.setText(excel::CellAddress(rows + 9, columnOf('E')), QStringLiteral(" ")); });
    for (int cur = 0; cur < 3; ++cur)
        step([&] { sheet.setNumber(excel::CellAddress(rows + 10, kStatementBalanceCols[cur]), balances.total[cur]); });
}

// Each removal shifts the columns right of it; a header that is nowhere
// takes no column at all. A failing removal is passed over.
void removeStatementColumns(excel::Sheet& sheet, const QList<Removal>& toRemove) {
    for (const Removal& r : toRemove) {
        ui::ignoreErrors([&] {
            if (r.header.isEmpty()) return sheet.deleteColumns(columnOf('G'));
            for (int col : r.columns)
                if (sheet.text(excel::CellAddress(kHeaderRow, col)) == r.header) return sheet.deleteColumns(col);
        });
    }
}

}  // namespace

void CARIEKSTREYAZDIR::exportStatement()
{
    CARIEKSTRE* statement = ui::forms().find<CARIEKSTRE>();
    if (!statement || !statement->isVisible()) return;

    // Everything the book needs, read from the window before anything else.
    const bool landscape = Opyty->value();
    const QString title = statement->TxtHspAd->text();
    const QDate start = statement->DtBas->value();
    const QDate end = statement->DtBit->value();
    const st::StatementBalances balances = statement->Balances;
    const int rows = statement->GRID1->Rows();
    const QList<QStringList> lines = statementGridLines(statement->GRID1);
    const std::array<Removal, 5> removals{{
        {OpUsd, QString(), {}},
        {OpEuro, QStringLiteral("TUTAR EURO"), {columnOf('G'), columnOf('H')}},
        {OpYtlKum, QStringLiteral("YTL BAKİYE"), {columnOf('I'), columnOf('J'), columnOf('K')}},
        {OpUsdKum, QStringLiteral("USD BAKİYE"), {columnOf('I'), columnOf('J'), columnOf('K'), columnOf('L')}},
        {OpEuKum, QStringLiteral("EURO BAKİYE"),
         {columnOf('I'), columnOf('J'), columnOf('K'), columnOf('L'), columnOf('M')}},
    }};
    QList<Removal> toRemove;
    for (const Removal& r : removals)
        if (r.keep->value() != 1) toRemove << r;

    const QString name = landscape ? QStringLiteral("Cekstreyty.xls") : QStringLiteral("Cekstredky.xls");
    EnsureTemplate(name);
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet sheet = book.sheet(1);
    writeStatementHead(sheet, title, start, end, balances);
    // From here on a failing step is passed over.
    for (int i = 0; i < lines.size(); ++i)
        writeStatementLine(sheet, lines[i], kFirstLineRow + i, i + 1 == lines.size());
    writeStatementFoot(sheet, rows, balances);
    removeStatementColumns(sheet, toRemove);
    excel::showToUser(book, QStringLiteral("Cari Ekstre"));
}
