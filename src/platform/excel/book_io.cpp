// Reading a workbook package into the in-memory form and writing it back.
#include "platform/excel/book_p.h"

#include "platform/apperror.h"
#include "platform/excel/formularefs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace excel::detail {

namespace {

// Relationship types are matched by their tail, because the part before it differs between the two
// variants of the format (transitional and strict). The leading slash belongs to the match:
// "/worksheet" cannot take a type that ends in "/chartsheet". New relationships are written as
// RelTypeBase plus the tail.
const char* const RelOfficeDocument = "/officeDocument";
const char* const RelWorksheet = "/worksheet";
const char* const RelStyles = "/styles";
const char* const RelSharedStrings = "/sharedStrings";
const char* const RelCalcChain = "/calcChain";
const char* const SpreadsheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const RelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const WorksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char* const SharedStringsType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

// The one way out for a package that cannot be read. It never returns, so callers go on after it
// without a check of their own, as the part lookup in Book::load does when it dereferences its
// iterator.
[[noreturn]] void unreadable(const QString& why) {
    throw AppError(err::TemplateUnreadable, QStringLiteral("Çalışma kitabı açılamadı: %1").arg(why));
}

QString str(const pugi::char_t* s) { return QString::fromUtf8(s); }

// The flag parse_ws_pcdata_single keeps white space that is the sole content of an element, so a
// cell text of one blank, <t> </t>, survives, while the indentation between elements is still
// dropped. The XML declaration is not kept in the tree; pugixml writes one again on saving.
void parse(pugi::xml_document& doc, const QByteArray& xml, const QString& part) {
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single))
        unreadable(part);
}

// Raw format adds no indentation or line breaks. Added white space could become part of the text
// of mixed content.
QByteArray toBytes(const pugi::xml_document& doc) {
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw);
    return QByteArray::fromStdString(os.str());
}

bool endsWith(const pugi::char_t* s, const char* tail) { return str(s).endsWith(QString::fromUtf8(tail)); }

// A relationship's target as a package path, relative to the folder of `fromPart`.
QString resolve(const QString& fromPart, const QString& target) {
    // A leading slash means the target counts from the package root; the keys of `parts` carry no
    // such slash. For "xl/workbook.xml", both "/xl/styles.xml" and "styles.xml" give
    // "xl/styles.xml", and cleanPath folds "../" steps.
    if (target.startsWith('/')) return target.mid(1);
    const QString dir = fromPart.contains('/') ? fromPart.section('/', 0, -2) + '/' : QString();
    return QDir::cleanPath(dir + target);
}

// "xl/" for "xl/workbook.xml", empty for a part at the root.
QString folderOf(const QString& part) {
    return part.contains('/') ? part.section('/', 0, -2) + '/' : QString();
}

// A path of the package relative to the folder of `fromPart`, as relationships name it.
QString relativeTo(const QString& fromPart, const QString& path) {
    const QString dir = folderOf(fromPart);
    // The reverse of resolve: "xl/worksheets/sheet1.xml" seen from "xl/workbook.xml" becomes
    // "worksheets/sheet1.xml". A path outside that folder, or any path when the part lies at the
    // root, is written from the package root with a slash in front.
    return !dir.isEmpty() && path.startsWith(dir) ? path.mid(dir.size()) : '/' + path;
}

// The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels".
QString relsPathOf(const QString& part) {
    const QString dir = part.contains('/') ? part.section('/', 0, -2) + '/' : QString();
    return dir + "_rels/" + part.section('/', -1) + ".rels";
}

// The prefix of the relationships namespace is the producing program's choice, so any prefix is
// accepted. The colon keeps "sheetId" from matching. Without such an attribute the result is
// empty, its value is an empty text, and load finds no worksheet under it.
pugi::xml_attribute relIdAttribute(const pugi::xml_node& sheet) {
    for (auto a : sheet.attributes()) {
        if (str(a.name()).endsWith(":id")) return a;
    }
    return {};
}

// Text of <t> elements below `si`, runs joined; phonetic runs left out.
QString siText(const pugi::xml_node& si) {
    QString s;
    for (auto n : si.children()) {
        if (str(n.name()) == "t") s += str(n.text().get());
        else if (str(n.name()) == "r") s += str(n.child("t").text().get());
    }
    return s;
}

// "_x000D_" escapes of the format back to characters.
QString unescapeText(const QString& s) {
    if (!s.contains("_x")) return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // An escape is exactly seven characters, so i + 6 must still lie inside the text. With the
        // loop's own step, i += 6 moves past all seven. What comes out is not looked at again:
        // "_x005F_x000D_" gives the literal text "_x000D_", not a carriage return.
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            bool ok = false;
            const int code = s.mid(i + 2, 4).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// XML 1.0 cannot carry most control characters, not even as character references, so they are
// written in the format's own escape. Tab, line feed and carriage return are allowed and stay as
// they are.
QString escapeText(const QString& s) {
    QString out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        // Character 0x0B becomes "_x000b_", then "_X000B_" by toUpper, and at last "_x000B_": the
        // digits are to be capitals, the x small.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') out += QStringLiteral("_x%1_").arg(u, 4, 16, QChar('0')).toUpper().replace("_X", "_x");
        else out += ch;
    }
    return out;
}

// Serial day number of an ISO date-time text (cells of type "d").
double serialOf(const QString& iso) {
    const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
    if (!dt.isValid()) return 0;
    // With this base the numbers agree with Excel's from 1 March 1900 on, since Excel counts a 29
    // February 1900 that never was. Noon of 1 January 2024 gives 45292.5: whole days before the
    // point, the part of the day after it.
    const QDate base(1899, 12, 30);
    return double(base.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// The schema fixes the order of a worksheet's children, and Excel may refuse or repair a file that
// breaks it. insertInOrder compares positions in this list, so a name put in the wrong place here
// puts elements in the wrong place in the file.
const std::vector<std::string> WorksheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
    "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations",
    "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks",
    "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing",
    "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts",
    "extLst"};

const std::vector<std::string> WorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
    "functionGroups", "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews",
    "pivotCaches", "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects",
    "extLst"};

// The new element goes before the first child whose place in `order` is later. With sheetViews (2)
// and pageMargins (20) present, cols (4) lands between them. A child not in the list counts as
// later than every listed one, so listed elements stay ahead of it. A name that is itself not
// listed is appended at the end. An element of the same name is not looked for; callers that want
// only one check first.
pugi::xml_node insertInOrder(pugi::xml_node parent, const char* name, const std::vector<std::string>& order) {
    const auto pos = std::find(order.begin(), order.end(), name) - order.begin();
    for (auto c : parent.children()) {
        const auto p = std::find(order.begin(), order.end(), c.name()) - order.begin();
        if (p > pos) return parent.insert_child_before(name, c);
    }
    return parent.append_child(name);
}

// One entry of the shared string table. richXml holds the whole <si> element when the text has
// formatted runs and is empty otherwise; writing tells the two kinds apart by that.
struct SharedString {
    QString text;
    QByteArray richXml;
};

// Shared formulas are spelled out cell by cell. The first cell of a group carries the text and is
// remembered with its position; later ones carry only the group number and get that text shifted.
// With "A2*2" first met in B2, the cell B5 is three rows down and gets "A5*2". Since writeCell
// knows only plain and array formulas, the sharing is gone once the book is written.
void readFormula(const pugi::xml_node& f, CellData& cell, int row, int col,
                 std::map<int, std::tuple<QString, int, int>>& sharedMasters) {
    const QString type = str(f.attribute("t").value());
    const QString text = str(f.text().get());
    if (type == "shared") {
        const int si = f.attribute("si").as_int();
        if (!text.isEmpty()) {
            // The master has to come before its followers in the sheet. A follower whose group is
            // unknown keeps an empty formula, and readSheet then takes its cached value as an
            // ordinary one.
            sharedMasters[si] = {text, row, col};
            cell.formula = text;
        } else if (auto it = sharedMasters.find(si); it != sharedMasters.end()) {
            const auto& [master, mr, mc] = it->second;
            cell.formula = rewriteFormulaRefs(master, [&](FormulaRef& r) {
                return translateRef(r, row - mr, col - mc);
            });
        }
    } else {
        cell.formula = text;
        // The range belongs to the formula: writeCell needs it to mark the cell as an array
        // formula again.
        if (type == "array") cell.arrayRef = str(f.attribute("ref").value());
    }
}

// Moves columns, rows, cells and merges out of the XML tree into the maps of SheetData. Whatever
// else the worksheet holds stays in s.doc and is written back from there, so elements this code
// knows nothing about outlive a load and a save.
void readSheet(SheetData& s, const std::vector<SharedString>& sst) {
    auto ws = s.doc.child("worksheet");
    if (!ws) unreadable(s.partPath);
    for (auto col : ws.child("cols").children("col")) {
        ColSpan c;
        c.min = std::max(1, col.attribute("min").as_int(1));
        // A missing max means a span of one column. Spans are cut to the sheet's limits, and one
        // that ends before it starts is dropped below.
        c.max = std::min(MaxColumns, col.attribute("max").as_int(c.min));
        if (col.attribute("width")) c.width = numberValue(col.attribute("width"), c.width);
        if (col.attribute("style")) c.style = col.attribute("style").as_int();
        c.hidden = col.attribute("hidden").as_bool();
        c.customWidth = col.attribute("customWidth").as_bool();
        if (c.max >= c.min) s.cols.push_back(c);
    }
    // Group numbers of shared formulas count within one sheet, so the table starts empty for each.
    std::map<int, std::tuple<QString, int, int>> sharedMasters;
    int rowNo = 0;
    for (auto row : ws.child("sheetData").children("row")) {
        // The row number is optional in the format: a row without one follows the row before it,
        // the first being row 1. A number that cannot be read comes out as 0 and is refused by the
        // range check.
        rowNo = row.attribute("r") ? row.attribute("r").as_int() : rowNo + 1;
        if (rowNo < 1 || rowNo > MaxRows) unreadable(s.partPath);
        RowData rd;
        if (row.attribute("ht")) rd.height = numberValue(row.attribute("ht"), rd.height);
        rd.customHeight = row.attribute("customHeight").as_bool();
        // A row's style counts only together with customFormat; saveSheet writes the two together
        // for the same reason.
        if (row.attribute("customFormat").as_bool() && row.attribute("s")) rd.style = row.attribute("s").as_int();
        rd.hidden = row.attribute("hidden").as_bool();
        if (!rd.isDefault()) s.rows[rowNo] = rd;
        int colNo = 0;
        for (auto c : row.children("c")) {
            // Cells may leave out their address like rows do. After a cell in C, an unaddressed
            // one is D. The CellAddress constructor may throw on a bad address; load turns that
            // into an unreadable workbook.
            if (auto r = c.attribute("r")) {
                const CellAddress a{str(r.value())};
                colNo = a.column;
            } else {
                ++colNo;
            }
            CellData cell;
            cell.style = c.attribute("s").as_int();
            const QString t = str(c.attribute("t").value());
            const QString v = str(c.child("v").text().get());
            if (auto f = c.child("f")) readFormula(f, cell, rowNo, colNo, sharedMasters);
            // The order of these branches matters. Shared and inline strings are taken first; then
            // any cell with a formula stops at the empty branch, so that a stale result is not
            // kept as a value. Only cells without a formula reach the types below.
            if (t == "s") {
                const int i = v.toInt();
                // An index outside the table leaves the cell without a text, and the load goes on.
                // The table's texts were unescaped when it was read, so they are not unescaped a
                // second time here.
                if (i >= 0 && i < int(sst.size())) {
                    cell.type = CellData::Text;
                    cell.text = sst[size_t(i)].text;
                    cell.richXml = sst[size_t(i)].richXml;
                }
            } else if (t == "inlineStr") {
                cell.type = CellData::Text;
                cell.text = unescapeText(siText(c.child("is")));
            } else if (!cell.formula.isEmpty()) {
                // A cached formula result is dropped: the book is recalculated on opening.
            } else if (t == "b") {
                cell.type = CellData::Bool;
                cell.number = v.toInt() != 0;
            } else if (t == "e") {
                cell.type = CellData::Error;
                cell.text = v;
            } else if (t == "str") {
                cell.type = CellData::Text;
                cell.text = unescapeText(v);
            } else if (t == "d") {
                cell.type = v.isEmpty() ? CellData::Empty : CellData::Number;
                cell.number = serialOf(v);
            } else if (!v.isEmpty()) {
                cell.type = CellData::Number;
                cell.number = v.toDouble();
            }
            if (!cell.isBlank()) s.cells[rowNo][colNo] = cell;
        }
    }
    for (auto m : ws.child("mergeCells").children("mergeCell")) {
        const RangeAddress r(str(m.attribute("ref").value()));
        if (!r.isSingleCell()) s.merges.push_back(r);
    }
    // These four now live in SheetData, and saveSheet builds them anew. Left in the tree, they
    // would stand there a second time after saving.
    for (const char* name : {"dimension", "cols", "sheetData", "mergeCells"}) ws.remove_child(name);
}

// Writes one cell and, for a text, gives it a number in the shared string table. That number is
// the text's position in sstOrder, so entries may only be appended there. The list holds pointers
// into the sheets' cells; the cells must stay where they are until saveSharedStrings has run.
void writeCell(pugi::xml_node row, int r, int c, const CellData& cell, std::vector<const CellData*>& sstOrder,
               QHash<QString, int>& plainIndex, QHash<QByteArray, int>& richIndex) {
    auto x = row.append_child("c");
    x.append_attribute("r") = cellName(r, c).toUtf8().constData();
    if (cell.style) x.append_attribute("s") = cell.style;
    // A formula goes out without a value and whatever its type says. Book::save sets
    // fullCalcOnLoad, so the results are worked out when the book is opened.
    if (!cell.formula.isEmpty()) {
        auto f = x.append_child("f");
        if (!cell.arrayRef.isEmpty()) {
            f.append_attribute("t") = "array";
            f.append_attribute("ref") = cell.arrayRef.toUtf8().constData();
        }
        f.text().set(cell.formula.toUtf8().constData());
        return;
    }
    switch (cell.type) {
    case CellData::Empty:
        break;
    case CellData::Number:
        x.append_child("v").text().set(numberText(cell.number).toUtf8().constData());
        break;
    case CellData::Bool:
        x.append_attribute("t") = "b";
        x.append_child("v").text().set(cell.number != 0 ? "1" : "0");
        break;
    case CellData::Error:
        x.append_attribute("t") = "e";
        x.append_child("v").text().set(cell.text.toUtf8().constData());
        break;
    case CellData::Text: {
        int idx;
        // Formatted and plain texts are looked up apart but numbered in one row. Plain "A", then a
        // formatted "A", then plain "A" again give 0, 1 and 0: equal words with different
        // formatting keep their own entries.
        if (!cell.richXml.isEmpty()) {
            auto it = richIndex.find(cell.richXml);
            if (it == richIndex.end()) {
                it = richIndex.insert(cell.richXml, int(sstOrder.size()));
                sstOrder.push_back(&cell);
            }
            idx = it.value();
        } else {
            auto it = plainIndex.find(cell.text);
            if (it == plainIndex.end()) {
                it = plainIndex.insert(cell.text, int(sstOrder.size()));
                sstOrder.push_back(&cell);
            }
            idx = it.value();
        }
        x.append_attribute("t") = "s";
        x.append_child("v").text().set(QByteArray::number(idx).constData());
        break;
    }
    }
}

QByteArray saveSheet(SheetData& s, std::vector<const CellData*>& sstOrder, QHash<QString, int>& plainIndex,
                     QHash<QByteArray, int>& richIndex) {
    pugi::xml_document doc;
    // The parts are built in a copy. s.doc stays without them, as readSheet left it; otherwise a
    // second save would add a second sheetData.
    doc.reset(s.doc);
    auto ws = doc.child("worksheet");

    // Rows and columns count from 1, so 0 stands for "none yet". The rows come in rising order:
    // the first filled one is the top, the last the bottom. Cells in B3 and D7 give B3:D7; a sheet
    // without cells gives A1.
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    for (const auto& [r, cells] : s.cells) {
        if (cells.empty()) continue;
        if (!minR) minR = r;
        maxR = r;
        minC = minC ? std::min(minC, cells.begin()->first) : cells.begin()->first;
        maxC = std::max(maxC, cells.rbegin()->first);
    }
    auto dim = insertInOrder(ws, "dimension", WorksheetOrder);
    dim.append_attribute("ref") = (minR ? RangeAddress(CellAddress(minR, minC), CellAddress(maxR, maxC)).name()
                                        : QStringLiteral("A1")).toUtf8().constData();

    if (!s.cols.empty()) {
        auto cols = insertInOrder(ws, "cols", WorksheetOrder);
        auto sorted = s.cols;
        // The format wants column spans in rising order, while s.cols may hold them in another.
        // The copy is sorted, so saving does not change the sheet.
        std::sort(sorted.begin(), sorted.end(), [](const ColSpan& a, const ColSpan& b) { return a.min < b.min; });
        for (const auto& c : sorted) {
            auto x = cols.append_child("col");
            x.append_attribute("min") = c.min;
            x.append_attribute("max") = c.max;
            // Excel wants a width on every column span; 8.43 is its default.
            x.append_attribute("width") = numberText(c.width >= 0 ? c.width : 8.43).toUtf8().constData();
            if (c.style >= 0) x.append_attribute("style") = c.style;
            if (c.hidden) x.append_attribute("hidden") = "1";
            if (c.customWidth || c.width >= 0) x.append_attribute("customWidth") = "1";
        }
    }

    auto data = insertInOrder(ws, "sheetData", WorksheetOrder);
    // Row properties and cells are kept in two maps, walked side by side like a merge of sorted
    // lists. With properties for rows 2 and 5 and cells in rows 2 and 3, the steps are 2 (both), 3
    // and 5.
    auto rowIt = s.rows.begin();
    auto cellIt = s.cells.begin();
    while (rowIt != s.rows.end() || cellIt != s.cells.end()) {
        // An exhausted map counts as MaxRows + 1, past any real row, so the other one decides.
        const int r = std::min(rowIt != s.rows.end() ? rowIt->first : MaxRows + 1,
                               cellIt != s.cells.end() ? cellIt->first : MaxRows + 1);
        const RowData* rd = rowIt != s.rows.end() && rowIt->first == r ? &rowIt->second : nullptr;
        const RowCells* rc = cellIt != s.cells.end() && cellIt->first == r ? &cellIt->second : nullptr;
        if ((rd && !rd->isDefault()) || (rc && !rc->empty())) {
            auto row = data.append_child("row");
            row.append_attribute("r") = r;
            if (rd && rd->style >= 0) {
                row.append_attribute("s") = rd->style;
                row.append_attribute("customFormat") = "1";
            }
            if (rd && rd->height >= 0) {
                row.append_attribute("ht") = numberText(rd->height).toUtf8().constData();
                if (rd->customHeight) row.append_attribute("customHeight") = "1";
            }
            if (rd && rd->hidden) row.append_attribute("hidden") = "1";
            if (rc) {
                for (const auto& [c, cell] : *rc) writeCell(row, r, c, cell, sstOrder, plainIndex, richIndex);
            }
        }
        // Only the map that had this row moves on, also when nothing was written for it. Without
        // the step for empty rows the loop would not end.
        if (rd) ++rowIt;
        if (rc) ++cellIt;
    }

    if (!s.merges.empty()) {
        auto mc = insertInOrder(ws, "mergeCells", WorksheetOrder);
        mc.append_attribute("count") = uint(s.merges.size());
        for (const auto& m : s.merges) mc.append_child("mergeCell").append_attribute("ref") = m.name().toUtf8().constData();
    }
    return toBytes(doc);
}

// Each entry of `order` must give exactly one <si>, in the same order, since the cells written
// before refer to it by position. `references` is the number of cells that use the table;
// uniqueCount is the number of entries.
QByteArray saveSharedStrings(const std::vector<const CellData*>& order, int references) {
    pugi::xml_document doc;
    doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    doc.first_child().append_attribute("encoding") = "UTF-8";
    doc.first_child().append_attribute("standalone") = "yes";
    auto sst = doc.append_child("sst");
    sst.append_attribute("xmlns") = SpreadsheetNs;
    sst.append_attribute("count") = references;
    sst.append_attribute("uniqueCount") = uint(order.size());
    for (const CellData* c : order) {
        // Formatted text is copied back as the XML it was read as. If that does not parse, the
        // entry is not skipped but written as plain text below; a missing one would shift the
        // numbers of all after it.
        if (!c->richXml.isEmpty()) {
            pugi::xml_document frag;
            if (frag.load_buffer(c->richXml.constData(), size_t(c->richXml.size()),
                                 pugi::parse_default | pugi::parse_ws_pcdata_single)) {
                sst.append_copy(frag.first_child());
                continue;
            }
        }
        auto t = sst.append_child("si").append_child("t");
        const QString text = escapeText(c->text);
        // Without xml:space a reader may drop white space at the ends of the text.
        if (text != text.trimmed() || text.contains('\n')) t.append_attribute("xml:space") = "preserve";
        t.text().set(text.toUtf8().constData());
    }
    return toBytes(doc);
}

}  // namespace

// pugixml's as_double() and operator=(double) go through strtod/printf, which
// take a comma for the point once the desktop's locale is in force.
double numberValue(const pugi::xml_attribute& a, double fallback) {
    const char* first = a.value();
    const char* last = first + std::strlen(first);
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\n' || last[-1] == '\r')) --last;
    // from_chars does not accept a leading plus sign, though XML Schema numbers may have one.
    if (first < last && *first == '+') ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    // The number must fill the whole text and be finite. "12,75" stops at the comma and gives the
    // fallback, not 12; an empty or missing attribute gives the fallback too.
    return ec == std::errc() && end == last && std::isfinite(v) ? v : fallback;
}

// The shortest form that reads back as the same number. 15 digits do for 0.1, written "0.1"; the
// sum 0.1 + 0.2 would become "0.3", a different double, so it is written with 17 digits as
// 0.30000000000000004. QString::number does not follow the desktop's locale.
QString numberText(double v) {
    QString s = QString::number(v, 'g', 15);
    if (s.toDouble() != v) s = QString::number(v, 'g', 17);
    return s;
}

// Follows the package from its root: the root relationships name the workbook, the workbook's
// relationships name sheets, styles and shared strings. Shared strings are read before the sheets,
// whose cells point into them. `parts` keeps every part as it came, and save starts from it. With
// requireSheet false a book without worksheets is accepted, as newBookParts makes one.
void Book::load(std::map<QString, QByteArray> packageParts, const QString& source, bool requireSheet) {
    parts = std::move(packageParts);
    sourcePath = source;
    auto part = [this](const QString& name) -> const QByteArray& {
        const auto it = parts.find(name);
        if (it == parts.end()) unreadable(name);
        return it->second;
    };
    parse(contentTypes, part("[Content_Types].xml"), "[Content_Types].xml");
    pugi::xml_document rootRels;
    parse(rootRels, part("_rels/.rels"), "_rels/.rels");
    for (auto r : rootRels.child("Relationships").children("Relationship")) {
        if (endsWith(r.attribute("Type").value(), RelOfficeDocument))
            workbookPath = resolve(QString(), str(r.attribute("Target").value()));
    }
    if (workbookPath.isEmpty()) unreadable("_rels/.rels");
    parse(workbook, part(workbookPath), workbookPath);
    const QString relsPath = relsPathOf(workbookPath);
    parse(workbookRels, part(relsPath), relsPath);

    // Sheets are found in two steps: the relationships give an id and a path, the workbook's sheet
    // list gives name, id and order. The order of `sheets` is therefore that of the workbook, not
    // of the relationships.
    std::map<QString, QString> worksheetById;
    for (auto r : workbookRels.child("Relationships").children("Relationship")) {
        const QString target = resolve(workbookPath, str(r.attribute("Target").value()));
        const auto type = r.attribute("Type").value();
        if (endsWith(type, RelWorksheet)) worksheetById[str(r.attribute("Id").value())] = target;
        else if (endsWith(type, RelStyles)) stylesPath = target;
        else if (endsWith(type, RelSharedStrings)) sharedStringsPath = target;
    }

    std::vector<SharedString> sst;
    if (!sharedStringsPath.isEmpty() && parts.count(sharedStringsPath)) {
        pugi::xml_document doc;
        parse(doc, parts[sharedStringsPath], sharedStringsPath);
        for (auto si : doc.child("sst").children("si")) {
            SharedString s;
            s.text = unescapeText(siText(si));
            // Only a text with formatted runs keeps its XML. The whole <si> is kept, so the fonts
            // and colours of its runs come back on saving; the plain text beside it serves for
            // reading.
            if (si.child("r")) {
                std::ostringstream os;
                si.print(os, "", pugi::format_raw);
                s.richXml = QByteArray::fromStdString(os.str());
            }
            sst.push_back(s);
        }
    }
    styles.load(!stylesPath.isEmpty() && parts.count(stylesPath) ? parts[stylesPath] : QByteArray());
    if (stylesPath.isEmpty()) stylesPath = folderOf(workbookPath) + "styles.xml";

    if (!workbook.child("workbook")) unreadable(workbookPath);
    for (auto sh : workbook.child("workbook").child("sheets").children("sheet")) {
        const auto it = worksheetById.find(str(relIdAttribute(sh).value()));
        if (it == worksheetById.end()) continue;  // a chart sheet: kept, but not a worksheet
        auto s = std::make_unique<SheetData>();
        s->name = str(sh.attribute("name").value());
        s->partPath = it->second;
        parse(s->doc, part(s->partPath), s->partPath);
        try {
            readSheet(*s, sst);
        } catch (const AppError& e) {  // a bad address inside the file is a broken workbook
            unreadable(s->partPath + ": " + e.text);
        }
        sheets.push_back(std::move(s));
    }
    if (sheets.empty() && requireSheet) unreadable(QStringLiteral("çalışma sayfası yok"));
}

// Starts from all loaded parts and replaces those the book manages, so drawings, themes and the
// like pass through unchanged. Order matters: saving the sheets fills the string table, so the
// strings come after them; the workbook, its relationships and the content types are turned into
// bytes last, when all changes to them are made.
std::map<QString, QByteArray> Book::save() {
    std::map<QString, QByteArray> out = parts;
    auto types = contentTypes.child("Types");
    auto rels = workbookRels.child("Relationships");
    auto removeOverride = [&](const QString& path) {
        for (auto o : types.children("Override")) {
            // Content types name parts with a leading slash; paths in this code have none.
            if (str(o.attribute("PartName").value()) == '/' + path) {
                types.remove_child(o);
                break;
            }
        }
    };
    // Adds the entry only when the part has none, so a type that came with the file is left alone.
    auto ensureOverride = [&](const QString& path, const char* type) {
        for (auto o : types.children("Override")) {
            if (str(o.attribute("PartName").value()) == '/' + path) return;
        }
        auto o = types.append_child("Override");
        o.append_attribute("PartName") = ('/' + path).toUtf8().constData();
        o.append_attribute("ContentType") = type;
    };
    // One more than the highest number in use, not the first gap: with rId1 and rId7 the next is
    // rId8. Ids of another shape are passed by, as they cannot collide with this one.
    auto nextRelId = [&]() {
        int n = 1;
        for (auto r : rels.children("Relationship")) {
            const QString id = str(r.attribute("Id").value());
            if (id.startsWith("rId")) n = std::max(n, id.mid(3).toInt() + 1);
        }
        return QStringLiteral("rId%1").arg(n);
    };

    // A calculation chain names formula cells; it would be stale after our changes.
    for (auto r = rels.first_child(); r;) {
        // The next node is taken first: once r is removed, it can no longer lead to its sibling.
        auto next = r.next_sibling();
        if (endsWith(r.attribute("Type").value(), RelCalcChain)) {
            const QString target = resolve(workbookPath, str(r.attribute("Target").value()));
            out.erase(target);
            removeOverride(target);
            rels.remove_child(r);
        }
        r = next;
    }

    auto wb = workbook.child("workbook");
    auto calc = wb.child("calcPr") ? wb.child("calcPr") : insertInOrder(wb, "calcPr", WorkbookOrder);
    // An existing value, "0" perhaps, must be overwritten. Formula cells are saved without
    // results, so a program that did not recalculate on opening would show them empty.
    if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad") = "1";

    std::vector<const CellData*> sstOrder;
    QHash<QString, int> plainIndex;
    QHash<QByteArray, int> richIndex;
    int references = 0;
    for (auto& s : sheets) {
        out[s->partPath] = saveSheet(*s, sstOrder, plainIndex, richIndex);
        ensureOverride(s->partPath, WorksheetType);
        for (const auto& [r, cells] : s->cells) {
            // The same condition under which writeCell refers to the string table: a text cell
            // with a formula writes only its formula and does not count.
            for (const auto& [c, cell] : cells) references += cell.type == CellData::Text && cell.formula.isEmpty();
        }
    }

    // Books that came without a string table need one now, because texts are always written
    // through it. The new path is kept in the book.
    if (sharedStringsPath.isEmpty()) {
        sharedStringsPath = folderOf(workbookPath) + "sharedStrings.xml";
        auto r = rels.append_child("Relationship");
        r.append_attribute("Id") = nextRelId().toUtf8().constData();
        r.append_attribute("Type") = (QString(RelTypeBase) + RelSharedStrings).toUtf8().constData();
        r.append_attribute("Target") = relativeTo(workbookPath, sharedStringsPath).toUtf8().constData();
    }
    ensureOverride(sharedStringsPath, SharedStringsType);
    out[sharedStringsPath] = saveSharedStrings(sstOrder, references);
    out[stylesPath] = styles.save();
    out[workbookPath] = toBytes(workbook);
    out[relsPathOf(workbookPath)] = toBytes(workbookRels);
    out["[Content_Types].xml"] = toBytes(contentTypes);
    return out;
}

// Enters the sheet in the workbook's relationships and sheet list and gives it a small tree of its
// own. Its content type and its bytes come only with save. The reference stays good while further
// sheets are added, since the list holds pointers.
SheetData& Book::addSheet(const QString& name) {
    auto rels = workbookRels.child("Relationships");
    int n = 1;
    QString path;
    do {
        // The path must be free among the loaded parts and also among sheets added since, which
        // are not in `parts`. If sheet1.xml and sheet2.xml are taken, the new one is sheet3.xml.
        path = folderOf(workbookPath) + QStringLiteral("worksheets/sheet%1.xml").arg(n++);
    } while (parts.count(path) || std::any_of(sheets.begin(), sheets.end(), [&](const auto& s) { return s->partPath == path; }));
    int relNo = 1;
    for (auto r : rels.children("Relationship")) {
        const QString id = str(r.attribute("Id").value());
        if (id.startsWith("rId")) relNo = std::max(relNo, id.mid(3).toInt() + 1);
    }
    const QString relId = QStringLiteral("rId%1").arg(relNo);
    auto r = rels.append_child("Relationship");
    r.append_attribute("Id") = relId.toUtf8().constData();
    r.append_attribute("Type") = (QString(RelTypeBase) + RelWorksheet).toUtf8().constData();
    r.append_attribute("Target") = relativeTo(workbookPath, path).toUtf8().constData();

    auto wb = workbook.child("workbook");
    auto sheetsNode = wb.child("sheets") ? wb.child("sheets") : insertInOrder(wb, "sheets", WorkbookOrder);
    int sheetId = 1;
    // sheetId is a numbering of its own, apart from the relationship id and the sheet's position;
    // it must be unique in the workbook, hence one above the highest.
    for (auto sh : sheetsNode.children("sheet")) sheetId = std::max(sheetId, sh.attribute("sheetId").as_int() + 1);
    auto sh = sheetsNode.append_child("sheet");
    sh.append_attribute("name") = name.toUtf8().constData();
    sh.append_attribute("sheetId") = sheetId;
    sh.append_attribute("r:id") = relId.toUtf8().constData();
    // The r:id just written needs its prefix declared; a workbook that used another prefix for
    // this namespace may lack it.
    if (!wb.attribute("xmlns:r")) wb.append_attribute("xmlns:r") = RelNs;

    auto s = std::make_unique<SheetData>();
    s->name = name;
    s->partPath = path;
    auto ws = s->doc.append_child("worksheet");
    ws.append_attribute("xmlns") = SpreadsheetNs;
    ws.append_attribute("xmlns:r") = RelNs;
    auto margins = ws.append_child("pageMargins");
    for (auto [a, v] : {std::pair{"left", "0.7"}, {"right", "0.7"}, {"top", "0.75"}, {"bottom", "0.75"},
                        {"header", "0.3"}, {"footer", "0.3"}})
        margins.append_attribute(a) = v;
    sheets.push_back(std::move(s));
    return *sheets.back();
}

// Runs fn over every reference to `target`, in the formulas of all sheets and in the defined
// names. References to other sheets do not reach fn and are answered with true, unchanged.
void Book::rewriteRefsTo(const SheetData& target, const std::function<bool(FormulaRef&)>& fn) {
    for (auto& s : sheets) {
        const bool own = s.get() == &target;
        auto onlyTarget = [&](FormulaRef& r) {
            // A reference without a sheet name means the sheet its formula stands in: A1 hits only
            // within the target itself, while a reference that names the target hits from any
            // sheet.
            const bool hits = r.sheet.isEmpty() ? own : r.sheet == target.name;
            return hits ? fn(r) : true;
        };
        for (auto& [row, cells] : s->cells) {
            for (auto& [col, cell] : cells) {
                if (!cell.formula.isEmpty()) cell.formula = rewriteFormulaRefs(cell.formula, onlyTarget);
            }
        }
    }
    // Defined names (print areas among them) always name their sheet.
    for (auto dn : workbook.child("workbook").child("definedNames").children("definedName")) {
        const QString f = str(dn.text().get());
        // A name has no sheet of its own here, so a reference without one is left alone.
        const QString g = rewriteFormulaRefs(f, [&](FormulaRef& r) { return r.sheet == target.name ? fn(r) : true; });
        if (g != f) dn.text().set(g.toUtf8().constData());
    }
}

// Gives the child, made at its proper place if missing, so callers need not know the order of the
// elements.
pugi::xml_node worksheetChild(pugi::xml_node worksheet, const char* name) {
    if (auto c = worksheet.child(name)) return c;
    return insertInOrder(worksheet, name, WorksheetOrder);
}

// The least package load can read. It has no worksheet, so it must be loaded with requireSheet
// false and given one by addSheet. The styles part is named in the types and relationships but not
// supplied: load hands an empty array to styles.load, and save writes the part.
std::map<QString, QByteArray> newBookParts() {
    std::map<QString, QByteArray> p;
    p["[Content_Types].xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)";
    p["_rels/.rels"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    p["xl/workbook.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView/></bookViews><sheets/><calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>)";
    p["xl/_rels/workbook.xml.rels"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
    return p;
}

}  // namespace excel::detail
