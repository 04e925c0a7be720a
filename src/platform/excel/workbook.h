#pragma once
// An xlsx workbook read into memory, changed cell by cell and saved under a new
// name: the part of spreadsheet automation that the outputs use. Cells are
// addressed as "B7" or as {row, column}, both 1-based; ranges as "A4:S4", "5:7"
// (whole rows) or "G:G" (whole columns).
//
// Failures: a missing file is err::FileNotFound, a file that is no readable
// workbook err::TemplateUnreadable, a rejected address err::CellAddressRejected,
// a sheet that does not exist err::SubscriptOutOfRange, a failed save
// err::PathFileAccess.
#include "platform/excel/cellref.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace excel {

namespace detail {
struct Book;
struct SheetData;
}

enum class HAlign { General, Left, Center, Right };
enum class BorderStyle { None, Thin, Medium, Thick, Double, Dashed, Dotted, Hair };
enum class Orientation { Default, Portrait, Landscape };

// How a cell is formatted, as read back.
struct CellFormat {
    QString numberFormat = QStringLiteral("General");
    bool bold = false;
    bool italic = false;
    QString fontName;
    double fontSize = 0;
    HAlign hAlign = HAlign::General;
    bool wrap = false;
    BorderStyle left = BorderStyle::None, right = BorderStyle::None;
    BorderStyle top = BorderStyle::None, bottom = BorderStyle::None;
    QColor fill;  // invalid when the cell has no fill
};

// A handle on one worksheet; valid while its workbook lives.
class Sheet {
public:
    QString name() const;
    int index() const { return index_; }  // 1-based

    // Values. A date is stored as the spreadsheet's day number and gets the
    // short date format unless the cell already shows dates.
    void setText(const CellAddress& cell, const QString& text);
    void setNumber(const CellAddress& cell, double number);
    void setDate(const CellAddress& cell, const QDate& date);
    void setDateTime(const CellAddress& cell, const QDateTime& dateTime);
    void setBool(const CellAddress& cell, bool value);
    // QString, QDate, QDateTime, bool or a number; an invalid or null variant empties the cell.
    void setValue(const CellAddress& cell, const QVariant& value);
    // Written as given ("=SUM(G6:G9)", the "=" optional) without a cached
    // result; the spreadsheet program calculates it when it opens the file.
    void setFormula(const CellAddress& cell, const QString& formula);
    void clearContents(const RangeAddress& range);  // values and formulas; formats stay

    // QString, double, QDate (QDateTime with a time) for numbers shown as dates,
    // bool; invalid for an empty cell or a formula (which has no result here).
    QVariant value(const CellAddress& cell) const;
    // The value as text: numbers plainly ("1234.5"), dates as dd.MM.yyyy.
    QString text(const CellAddress& cell) const;
    QString formula(const CellAddress& cell) const;  // "=..." or empty
    int lastRow() const;     // 0 for an empty sheet
    int lastColumn() const;

    // Formats of every cell of the range; whole rows and columns are formatted
    // as rows and columns, not cell by cell.
    void setNumberFormat(const RangeAddress& range, const QString& format);
    void setBold(const RangeAddress& range, bool bold = true);
    void setItalic(const RangeAddress& range, bool italic = true);
    void setFont(const RangeAddress& range, const QString& name, double size);  // empty name / 0 size: keep
    void setHAlign(const RangeAddress& range, HAlign align);
    void setWrap(const RangeAddress& range, bool wrap = true);
    void setBorders(const RangeAddress& range, BorderStyle style);  // all edges of every cell
    void setOutline(const RangeAddress& range, BorderStyle style);  // the outer edge of the range
    void setFill(const RangeAddress& range, const QColor& colour);  // invalid colour: no fill
    CellFormat format(const CellAddress& cell) const;

    void setColumnWidth(int column, double characters);
    double columnWidth(int column) const;  // -1: the sheet's default
    void setRowHeight(int row, double points);
    double rowHeight(int row) const;       // -1: the sheet's default

    void merge(const RangeAddress& range);    // keeps the upper-left value only
    void unmerge(const RangeAddress& range);  // every merged area that meets the range
    QList<RangeAddress> merges() const;

    // Copies whole rows first..last with values, formulas (relative references
    // moved), formats, merges and heights over the rows from `destination` on,
    // which are replaced entirely; the ranges may overlap.
    void copyRows(int first, int last, int destination);
    // Shift the cells, merges, widths or heights, and the references of every
    // formula of the book that point into this sheet. Inserted rows take the
    // formats of the row above.
    void insertRows(int row, int count = 1);
    void deleteRows(int row, int count = 1);
    void deleteColumns(int column, int count = 1);

    void setOrientation(Orientation orientation);
    Orientation orientation() const;
    // Printed one page wide: the columns are scaled down to the paper's width
    // instead of running on to further pages; the rows run on as they need.
    void setFitToPageWidth(bool on = true);
    bool fitsToPageWidth() const;

private:
    friend class Workbook;
    Sheet(detail::Book* book, int index) : book_(book), index_(index) {}
    detail::SheetData& data() const;
    detail::Book* book_;
    int index_;
};

class Workbook {
public:
    Workbook();  // a new book with one empty sheet "Sayfa1"
    static Workbook open(const QString& path);
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    int sheetCount() const;
    Sheet sheet(int index) const;  // 1-based, as the spreadsheet counts
    Sheet sheet(const QString& name) const;
    Sheet addSheet(const QString& name);
    void renameSheet(int index, const QString& name);

    // Writes the book to `path` (an existing file is replaced only when the
    // whole book was written); the file it was opened from is not touched.
    void save(const QString& path) const;
    QString sourcePath() const;

private:
    explicit Workbook(std::unique_ptr<detail::Book> book);
    std::unique_ptr<detail::Book> book_;
};

}  // namespace excel
