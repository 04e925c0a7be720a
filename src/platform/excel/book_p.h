#pragma once
// The in-memory form of a workbook, shared by the files of this layer only.
// Cells, rows, columns and merges of a sheet are kept as data; everything else
// of the worksheet XML (views, margins, drawings...) stays in its DOM and is
// written back as it came.
#include "platform/excel/formularefs.h"
#include "platform/excel/workbook.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace excel::detail {

struct CellData {
    enum Type { Empty, Number, Text, Bool, Error } type = Empty;
    double number = 0;
    QString text;          // Text and Error
    QByteArray richXml;    // the shared-string body when the text came with formatted runs
    QString formula;       // without "="
    QString arrayRef;      // an array formula's range
    int style = 0;
    bool isBlank() const { return type == Empty && formula.isEmpty() && style == 0; }
};

struct RowData {
    double height = -1;
    bool customHeight = false;
    int style = -1;  // -1: the row has no format of its own
    bool hidden = false;
    bool isDefault() const { return height < 0 && style < 0 && !hidden; }
};

struct ColSpan {
    int min = 1, max = 1;
    double width = -1;
    int style = -1;
    bool hidden = false;
    bool customWidth = false;
};

using RowCells = std::map<int, CellData>;

struct SheetData {
    QString name;
    QString partPath;  // "xl/worksheets/sheet1.xml"
    pugi::xml_document doc;  // the worksheet without dimension, cols, sheetData, mergeCells
    std::map<int, RowCells> cells;
    std::map<int, RowData> rows;
    std::vector<ColSpan> cols;
    std::vector<RangeAddress> merges;

    CellData* find(int row, int column);
    const CellData* find(int row, int column) const;
    CellData& at(int row, int column);
};

// The cell formats of styles.xml; new combinations are appended once and reused.
class Styles {
public:
    void load(const QByteArray& xml);  // empty: the default styles of a new book
    QByteArray save();

    CellFormat describe(int xf) const;
    bool isDateFormat(int xf) const;
    int count() const;

    int withNumberFormat(int xf, const QString& code);
    int withBold(int xf, bool on);
    int withItalic(int xf, bool on);
    int withFont(int xf, const QString& name, double size);
    int withHAlign(int xf, HAlign align);
    int withWrap(int xf, bool on);
    enum Edge { Left = 1, Right = 2, Top = 4, Bottom = 8, AllEdges = 15 };
    int withBorder(int xf, int edges, BorderStyle style);
    int withFill(int xf, const QColor& colour);

private:
    pugi::xml_node list(const char* name);
    int numberFormatId(const QString& code);
    QString numberFormatCode(int id) const;
    int addUnique(const char* listName, const pugi::xml_node& candidate);
    int deriveXf(int xf, const char* part, const char* idAttr, const char* applyAttr,
                 const std::function<void(pugi::xml_node)>& change);
    pugi::xml_node xfNode(int xf) const;

    pugi::xml_document doc_;
    std::map<QString, QHash<QByteArray, int>> index_;  // list name -> serialised child -> index
};

struct Book {
    QString sourcePath;
    std::map<QString, QByteArray> parts;  // every part of the package as read
    QString workbookPath;                 // "xl/workbook.xml"
    QString stylesPath;
    QString sharedStringsPath;
    pugi::xml_document workbook;
    pugi::xml_document workbookRels;
    pugi::xml_document contentTypes;
    Styles styles;
    std::vector<std::unique_ptr<SheetData>> sheets;

    // `requireSheet` false only for the package of a new book, which gets its sheet next.
    void load(std::map<QString, QByteArray> parts, const QString& source, bool requireSheet = true);
    std::map<QString, QByteArray> save();
    SheetData& addSheet(const QString& name);
    // Rewrites the references of every formula and defined name of the book
    // that point into `target`.
    void rewriteRefsTo(const SheetData& target, const std::function<bool(FormulaRef&)>& fn);
};

// Decimal numbers of the package XML ("9.140625"), read and written with a
// point whatever the process locale says.
double numberValue(const pugi::xml_attribute& a, double fallback = 0);
QString numberText(double v);

// The child `name` of a worksheet root, made in its schema place when missing.
pugi::xml_node worksheetChild(pugi::xml_node worksheet, const char* name);

// The package of a new, empty workbook.
std::map<QString, QByteArray> newBookParts();

}  // namespace excel::detail
