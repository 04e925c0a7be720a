#pragma once
// Independent readers for workbooks written by our layer: Python's openpyxl
// dumps cells, formulas, merges and formats as JSON, and LibreOffice headless
// converts a workbook to CSV. Neither shares code with the layer under test.
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace xlsxcheck {

// A python3 that has openpyxl, empty when there is none.
QString python();

// What openpyxl reads from one workbook.
struct Dump {
    QString error;        // empty when the workbook was read
    QJsonObject root;     // {"sheets": [{"name", "cells", "merges", "widths", "heights", "orientation"}]}

    bool ok() const { return error.isEmpty(); }
    QJsonObject sheet(int index) const;  // 1-based
    // "s:text", "n:1234.5", "d:2024-01-31T00:00:00", "f:=SUM(A1:A3)", "b:true"; empty for no value.
    QString cell(int sheet, const QString& address) const;
    bool bold(int sheet, const QString& address) const;
    QString numberFormat(int sheet, const QString& address) const;
    QStringList merges(int sheet) const;  // sorted, "A1:C1"
    double width(int sheet, const QString& column) const;  // -1 when not set
    double height(int sheet, int row) const;               // -1 when not set
    QString orientation(int sheet) const;
};

Dump dump(const QString& xlsxPath);

// LibreOffice's program, empty when it is not installed.
QString office();

// Converts every workbook headless (one LibreOffice run, a private profile) to
// UTF-8 CSV of its first sheet in `outDir`; returns the exit status and fills
// `log` with LibreOffice's output.
int convertToCsv(const QStringList& workbooks, const QString& outDir, QString* log = nullptr);
// The lines of a CSV file that convertToCsv wrote, cells split at commas
// outside quotes.
QList<QStringList> readCsv(const QString& path);

}  // namespace xlsxcheck
