/*
 * Keeps a workbook's style sheet as an XML tree and derives new cell formats from it. Cells refer
 * to a format by its position in cellXfs, and a format refers to its font, fill and border by
 * their positions in their own lists, so entries are only ever appended here and an existing
 * number keeps its meaning. load() comes first and makes sure the needed lists exist; each
 * with...() function then goes through deriveXf(), which changes a copy and has addUnique() reuse
 * or append it, and returns the resulting format number. The index_ map shared by these calls
 * remembers the text of known entries. describe() and isDateFormat() read the same tree back, and
 * save() brings the counts up to date and writes it out.
 */
#include "platform/excel/book_p.h"

#include "platform/apperror.h"

#include <QRegularExpression>

#include <sstream>

namespace excel::detail {

namespace {

// load() parses this when the book brings no style sheet. Format 0 points at position 0 of every
// list, so the first entries are the look of an unformatted cell.
const char* const DefaultStyles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="1"><font><sz val="10"/><name val="Arial"/><family val="2"/><charset val="162"/></font></fonts>
<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
<dxfs count="0"/>
<tableStyles count="0" defaultTableStyle="TableStyleMedium2" defaultPivotStyle="PivotStyleLight16"/>
</styleSheet>
)";

// The formats every spreadsheet program knows by number.
const std::map<int, QString>& builtinFormats() {
    static const std::map<int, QString> m = {
        {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"},
        {10, "0.00%"}, {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/??"}, {14, "mm-dd-yy"},
        {15, "d-mmm-yy"}, {16, "d-mmm"}, {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"},
        {20, "h:mm"}, {21, "h:mm:ss"}, {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"},
        {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"}, {49, "@"}};
    return m;
}

// The node's XML text without indentation, used as its identity: two entries count as equal only
// when this text matches, attribute order included.
QByteArray serialise(const pugi::xml_node& node) {
    std::ostringstream os;
    node.print(os, "", pugi::format_raw);
    return QByteArray::fromStdString(os.str());
}

// Element order inside <font>, <border> and <xf> as the schema wants it.
const std::vector<std::string> FontOrder = {"b", "i", "strike", "condense", "extend", "outline", "shadow",
                                            "u", "vertAlign", "sz", "color", "name", "family", "charset",
                                            "scheme"};
const std::vector<std::string> BorderOrder = {"left", "start", "right", "end", "top", "bottom", "diagonal",
                                              "vertical", "horizontal"};
const std::vector<std::string> StyleSheetOrder = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs",
                                                  "cellXfs", "cellStyles", "dxfs", "tableStyles", "colors",
                                                  "extLst"};

// Returns the existing child, or creates it before the first sibling that comes later in `order`.
// A sibling whose name is not in `order` gets the position past the end, so a listed name goes in
// front of it. For instance, "sz" added to a font holding b, color and name lands between b and
// color.
pugi::xml_node childInOrder(pugi::xml_node parent, const char* name, const std::vector<std::string>& order) {
    if (auto c = parent.child(name)) return c;
    const auto pos = std::find(order.begin(), order.end(), name) - order.begin();
    for (auto c : parent.children()) {
        const auto p = std::find(order.begin(), order.end(), c.name()) - order.begin();
        if (p > pos) return parent.insert_child_before(name, c);
    }
    return parent.append_child(name);
}

// The name written for a border style. None gives an empty text, so withBorder() leaves the
// attribute out for it instead of calling this.
const char* borderName(BorderStyle s) {
    switch (s) {
    case BorderStyle::Thin: return "thin";
    case BorderStyle::Medium: return "medium";
    case BorderStyle::Thick: return "thick";
    case BorderStyle::Double: return "double";
    case BorderStyle::Dashed: return "dashed";
    case BorderStyle::Dotted: return "dotted";
    case BorderStyle::Hair: return "hair";
    case BorderStyle::None: break;
    }
    return "";
}

// Folds the file's border names into the fewer styles of BorderStyle: "mediumDashDot" becomes
// Medium, and a name not listed here becomes Thin, so the edge still counts as drawn. The finer
// name is lost only in the description; the XML keeps it until withBorder() replaces that edge.
BorderStyle borderStyle(const QString& s) {
    if (s.isEmpty() || s == "none") return BorderStyle::None;
    if (s == "medium" || s == "mediumDashed" || s == "mediumDashDot" || s == "mediumDashDotDot" ||
        s == "slantDashDot")
        return BorderStyle::Medium;
    if (s == "thick") return BorderStyle::Thick;
    if (s == "double") return BorderStyle::Double;
    if (s == "dashed" || s == "dashDot" || s == "dashDotDot") return BorderStyle::Dashed;
    if (s == "dotted") return BorderStyle::Dotted;
    if (s == "hair") return BorderStyle::Hair;
    return BorderStyle::Thin;
}

// A switch such as <b/> is on by its mere presence; only val="0" or val="false" turns it off, and
// a missing element means off.
bool boolChild(const pugi::xml_node& font, const char* name) {
    auto c = font.child(name);
    if (!c) return false;
    auto v = c.attribute("val");
    return !v || (QString::fromUtf8(v.value()) != "0" && QString::fromUtf8(v.value()) != "false");
}

}  // namespace

// Replaces the whole style sheet, so format numbers obtained before this call no longer apply.
// Empty input starts from DefaultStyles; input that does not parse or has no styleSheet root
// throws err::TemplateUnreadable.
void Styles::load(const QByteArray& xml) {
    const QByteArray source = xml.isEmpty() ? QByteArray(DefaultStyles) : xml;
    if (!doc_.load_buffer(source.constData(), size_t(source.size())))
        throw AppError(err::TemplateUnreadable, QStringLiteral("Çalışma kitabının biçimleri okunamadı."));
    auto root = doc_.child("styleSheet");
    if (!root) throw AppError(err::TemplateUnreadable, QStringLiteral("Çalışma kitabının biçimleri okunamadı."));
    // Every list this layer derives from must exist with at least its default entry.
    for (const char* name : {"fonts", "fills", "borders", "cellXfs"}) {
        auto l = childInOrder(root, name, StyleSheetOrder);
        if (!l.first_child()) {
            if (std::string(name) == "fonts") {
                auto f = l.append_child("font");
                f.append_child("sz").append_attribute("val") = "10";
                f.append_child("name").append_attribute("val") = "Arial";
            } else if (std::string(name) == "fills") {
                // Spreadsheet programs reserve the first two fills for none and gray125, so both
                // are written; a fill added later then starts at position 2.
                l.append_child("fill").append_child("patternFill").append_attribute("patternType") = "none";
                l.append_child("fill").append_child("patternFill").append_attribute("patternType") = "gray125";
            } else if (std::string(name) == "borders") {
                auto b = l.append_child("border");
                for (const char* e : {"left", "right", "top", "bottom", "diagonal"}) b.append_child(e);
            } else {
                auto x = l.append_child("xf");
                for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"}) x.append_attribute(a) = "0";
            }
        }
    }
    // The remembered positions belong to the previous tree; kept, they would make addUnique()
    // return numbers of entries that are not in this one.
    index_.clear();
}

QByteArray Styles::save() {
    for (auto l : doc_.child("styleSheet").children()) {
        // addUnique() and numberFormatId() append without touching the counts, so they are
        // corrected here in one go. A list that has no count attribute stays without one.
        if (l.attribute("count")) l.attribute("count") = uint(std::distance(l.children().begin(), l.children().end()));
    }
    std::ostringstream os;
    doc_.save(os, "", pugi::format_raw);
    return QByteArray::fromStdString(os.str());
}

// Creates the list at its place in the schema order when it is missing, so it may change the tree;
// the const readers look the child up directly instead.
pugi::xml_node Styles::list(const char* name) {
    return childInOrder(doc_.child("styleSheet"), name, StyleSheetOrder);
}

// The number of cell formats; valid format numbers run from 0 to one less than this.
int Styles::count() const {
    auto l = doc_.child("styleSheet").child("cellXfs");
    return int(std::distance(l.children("xf").begin(), l.children("xf").end()));
}

// Walks to the format at position `xf`. A negative number or one past the end gives the first
// format: with 5 formats, 12 yields format 0.
pugi::xml_node Styles::xfNode(int xf) const {
    auto l = doc_.child("styleSheet").child("cellXfs");
    int i = 0;
    for (auto x : l.children("xf")) {
        if (i++ == xf) return x;
    }
    return l.first_child();
}

// The workbook's own definitions are searched first, so they win over a built-in format of the
// same number. A number known to neither gives "General".
QString Styles::numberFormatCode(int id) const {
    for (auto f : doc_.child("styleSheet").child("numFmts").children("numFmt")) {
        if (f.attribute("numFmtId").as_int() == id) return QString::fromUtf8(f.attribute("formatCode").value());
    }
    const auto& b = builtinFormats();
    const auto it = b.find(id);
    return it != b.end() ? it->second : QStringLiteral("General");
}

// The reverse of numberFormatCode(): a built-in code gives its fixed number, a code the workbook
// already defines gives the number found there, and anything else is added as a new definition.
int Styles::numberFormatId(const QString& code) {
    for (const auto& [id, c] : builtinFormats()) {
        if (c == code) return id;
    }
    auto numFmts = list("numFmts");
    // Custom formats are numbered from 164, which isDateFormat() relies on. The new number goes
    // past the highest in use: with 164 and 170 present, the next is 171.
    int next = 164;
    for (auto f : numFmts.children("numFmt")) {
        const int id = f.attribute("numFmtId").as_int();
        if (QString::fromUtf8(f.attribute("formatCode").value()) == code) return id;
        next = std::max(next, id + 1);
    }
    auto f = numFmts.append_child("numFmt");
    f.append_attribute("numFmtId") = next;
    f.append_attribute("formatCode") = code.toUtf8().constData();
    // Only puts the attribute there; save() fills in the real count, and would skip the list
    // without it.
    if (!numFmts.attribute("count")) numFmts.append_attribute("count") = 0;
    return next;
}

// Returns the position of an entry with the same text as `candidate`, appending a copy when there
// is none. An entry edited, removed or inserted in the list by other means would leave the index
// wrong.
int Styles::addUnique(const char* listName, const pugi::xml_node& candidate) {
    auto l = list(listName);
    auto& idx = index_[QString::fromUtf8(listName)];
    // The index of a list is built on its first use after load(), from the entries already in the
    // file.
    if (idx.isEmpty()) {
        int i = 0;
        for (auto c : l.children()) idx.insert(serialise(c), i++);
    }
    const QByteArray key = serialise(candidate);
    if (auto it = idx.find(key); it != idx.end()) return it.value();
    // The number of entries before the append is the position of the new one: after 5 entries it
    // gets 5.
    const int n = int(std::distance(l.children().begin(), l.children().end()));
    l.append_copy(candidate);
    idx.insert(key, n);
    return n;
}

// A copy of cell format `xf` whose `part` (font, fill, border; nullptr for the
// xf itself) was changed by `change`; an identical format is reused.
int Styles::deriveXf(int xf, const char* part, const char* idAttr, const char* applyAttr,
                     const std::function<void(pugi::xml_node)>& change) {
    // The copies live in a document of their own, so `change` never touches an entry that other
    // cells use. On the default book, withBold(0, true) makes a bold copy of font 0 as font 1,
    // then a copy of format 0 with fontId 1 as format 1; the same call again finds both and
    // returns 1.
    pugi::xml_document scratch;
    auto x = scratch.append_copy(xfNode(xf));
    if (part) {
        const std::string listName = std::string(part) + "s";
        const int id = x.attribute(idAttr).as_int();
        auto partList = list(listName.c_str());
        pugi::xml_node source;
        int i = 0;
        for (auto c : partList.children()) {
            if (i++ == id) { source = c; break; }
        }
        // A part number outside the list falls back to the first entry, which load() guarantees
        // for fonts, fills and borders.
        if (!source) source = partList.first_child();
        auto copy = scratch.append_copy(source);
        change(copy);
        const int newId = addUnique(listName.c_str(), copy);
        // pugixml silently ignores an assignment to an attribute that does not exist, so it is
        // created first; the same holds for the other attributes set this way.
        if (!x.attribute(idAttr)) x.append_attribute(idAttr);
        x.attribute(idAttr) = newId;
    } else {
        change(x);
    }
    // The apply flag tells the spreadsheet program to use the cell format's own setting for this
    // part rather than that of its named style.
    if (applyAttr) {
        if (!x.attribute(applyAttr)) x.append_attribute(applyAttr);
        x.attribute(applyAttr) = "1";
    }
    return addUnique("cellXfs", x);
}

// The number is settled before deriving, since an unknown code first adds a definition to numFmts.
// The xf itself carries it, so no part list is involved.
int Styles::withNumberFormat(int xf, const QString& code) {
    const int id = numberFormatId(code);
    return deriveXf(xf, nullptr, nullptr, "applyNumberFormat", [id](pugi::xml_node x) {
        if (!x.attribute("numFmtId")) x.append_attribute("numFmtId");
        x.attribute("numFmtId") = id;
    });
}

int Styles::withBold(int xf, bool on) {
    return deriveXf(xf, "font", "fontId", "applyFont", [on](pugi::xml_node f) {
        // Removing first also drops a <b val="0"/>, which childInOrder() would otherwise return as
        // it is and leave the font not bold.
        f.remove_child("b");
        if (on) childInOrder(f, "b", FontOrder);
    });
}

int Styles::withItalic(int xf, bool on) {
    return deriveXf(xf, "font", "fontId", "applyFont", [on](pugi::xml_node f) {
        f.remove_child("i");
        if (on) childInOrder(f, "i", FontOrder);
    });
}

// An empty name or a size of 0 or less leaves that property of the font as it was.
int Styles::withFont(int xf, const QString& name, double size) {
    return deriveXf(xf, "font", "fontId", "applyFont", [&](pugi::xml_node f) {
        if (!name.isEmpty()) {
            auto n = childInOrder(f, "name", FontOrder);
            if (!n.attribute("val")) n.append_attribute("val");
            n.attribute("val") = name.toUtf8().constData();
            f.remove_child("scheme");  // a theme font scheme would override the name
        }
        if (size > 0) {
            auto s = childInOrder(f, "sz", FontOrder);
            if (!s.attribute("val")) s.append_attribute("val");
            s.attribute("val") = numberText(size).toUtf8().constData();
        }
    });
}

int Styles::withHAlign(int xf, HAlign align) {
    return deriveXf(xf, nullptr, nullptr, "applyAlignment", [align](pugi::xml_node x) {
        // The schema wants alignment ahead of the other children of xf, hence the prepend.
        auto a = x.child("alignment") ? x.child("alignment") : x.prepend_child("alignment");
        a.remove_attribute("horizontal");
        // General has no value of its own here: the attribute is simply left out.
        const char* v = align == HAlign::Left ? "left" : align == HAlign::Center ? "center"
                      : align == HAlign::Right ? "right" : nullptr;
        if (v) a.append_attribute("horizontal") = v;
        // An alignment element that still holds something else, such as wrapText, stays; an empty
        // one is dropped.
        if (!a.first_attribute()) x.remove_child(a);
    });
}

// Works like withHAlign() on the same alignment element, so a horizontal setting survives turning
// the wrap on or off.
int Styles::withWrap(int xf, bool on) {
    return deriveXf(xf, nullptr, nullptr, "applyAlignment", [on](pugi::xml_node x) {
        auto a = x.child("alignment") ? x.child("alignment") : x.prepend_child("alignment");
        a.remove_attribute("wrapText");
        if (on) a.append_attribute("wrapText") = "1";
        if (!a.first_attribute()) x.remove_child(a);
    });
}

// `edges` combines the edge bits; edges not named in it keep their line. BorderStyle::None clears
// the named ones, leaving their elements empty.
int Styles::withBorder(int xf, int edges, BorderStyle style) {
    return deriveXf(xf, "border", "borderId", "applyBorder", [edges, style](pugi::xml_node b) {
        const std::pair<int, const char*> names[] = {{Left, "left"}, {Right, "right"}, {Top, "top"}, {Bottom, "bottom"}};
        for (const auto& [bit, name] : names) {
            if (!(edges & bit)) continue;
            auto e = childInOrder(b, name, BorderOrder);
            while (e.first_child()) e.remove_child(e.first_child());
            // With the old children and style gone, the edge is written afresh, so no earlier
            // colour remains beside the new one.
            e.remove_attribute("style");
            if (style != BorderStyle::None) {
                e.append_attribute("style") = borderName(style);
                e.append_child("color").append_attribute("indexed") = "64";
            }
        }
    });
}

// The previous fill goes entirely, a gradient included. An invalid colour means no fill.
int Styles::withFill(int xf, const QColor& colour) {
    return deriveXf(xf, "fill", "fillId", "applyFill", [&colour](pugi::xml_node f) {
        while (f.first_child()) f.remove_child(f.first_child());
        auto p = f.append_child("patternFill");
        if (!colour.isValid()) {
            p.append_attribute("patternType") = "none";
            return;
        }
        p.append_attribute("patternType") = "solid";
        // The file wants eight hex digits with the opacity first. The mask drops the colour's own
        // alpha, and the padding keeps leading zeros: pure green of 128 is 0x008000 and becomes
        // "FF008000", not "FF8000".
        const QString argb = QStringLiteral("FF%1").arg(colour.rgb() & 0xFFFFFF, 6, 16, QChar('0')).toUpper();
        p.append_child("fgColor").append_attribute("rgb") = argb.toUtf8().constData();
        p.append_child("bgColor").append_attribute("indexed") = "64";
    });
}

// Reads a format back into plain values without changing the tree. An unknown `xf` describes the
// first format, as xfNode() gives it.
CellFormat Styles::describe(int xf) const {
    CellFormat f;
    const auto x = xfNode(xf);
    const auto root = doc_.child("styleSheet");
    // Unlike deriveXf(), a position outside the list gives a null node here, and the matching
    // fields of the result keep their defaults.
    auto nth = [](pugi::xml_node l, int i) {
        for (auto c : l.children()) {
            if (i-- == 0) return c;
        }
        return pugi::xml_node();
    };
    f.numberFormat = numberFormatCode(x.attribute("numFmtId").as_int());
    if (auto font = nth(root.child("fonts"), x.attribute("fontId").as_int())) {
        f.bold = boolChild(font, "b");
        f.italic = boolChild(font, "i");
        f.fontName = QString::fromUtf8(font.child("name").attribute("val").value());
        f.fontSize = numberValue(font.child("sz").attribute("val"));
    }
    if (auto a = x.child("alignment")) {
        const QString h = QString::fromUtf8(a.attribute("horizontal").value());
        // "centerContinuous" is reported as Center; values without a counterpart, such as
        // "justify", as General.
        f.hAlign = h == "left" ? HAlign::Left : h == "center" || h == "centerContinuous" ? HAlign::Center
                 : h == "right" ? HAlign::Right : HAlign::General;
        f.wrap = a.attribute("wrapText").as_bool();
    }
    if (auto b = nth(root.child("borders"), x.attribute("borderId").as_int())) {
        f.left = borderStyle(QString::fromUtf8(b.child("left").attribute("style").value()));
        f.right = borderStyle(QString::fromUtf8(b.child("right").attribute("style").value()));
        f.top = borderStyle(QString::fromUtf8(b.child("top").attribute("style").value()));
        f.bottom = borderStyle(QString::fromUtf8(b.child("bottom").attribute("style").value()));
    }
    if (auto fill = nth(root.child("fills"), x.attribute("fillId").as_int())) {
        auto p = fill.child("patternFill");
        // Only solid fills are reported, since in those fgColor is the colour the cell shows.
        if (QString::fromUtf8(p.attribute("patternType").value()) == "solid") {
            const QString rgb = QString::fromUtf8(p.child("fgColor").attribute("rgb").value());
            // Drops the two opacity digits, so "FF008000" is read as #008000. A colour given by
            // theme or palette index has no rgb text and is reported as black.
            f.fill = rgb.size() == 8 ? QColor(QChar('#') + rgb.mid(2)) : QColor(Qt::black);
        }
    }
    return f;
}

// Tells whether a number in this format is to be read as a date or time. Built-in formats are
// decided by number alone, custom ones by the letters of their code.
bool Styles::isDateFormat(int xf) const {
    const int id = xfNode(xf).attribute("numFmtId").as_int();
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    if (id < 164) return false;
    QString code = numberFormatCode(id);
    // Quoted text, escaped characters, "_x" (a space as wide as x), "*x" (x
    // repeated to fill the cell) and [colour], [$-locale] or [h] sections hold no
    // date letters of their own: "#,##0.00 _T_L" is an amount.
    static const QRegularExpression noise(QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.|\\[[^\\]]*\\]"));
    // "#,##0;[Red]-#,##0" becomes "#,##0;-#,##0", and the d of Red no longer makes it a date;
    // "[$-41F]d mmmm yyyy" keeps "d mmmm yyyy" and is one.
    code.remove(noise);
    if (code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0) return false;
    static const QRegularExpression dateLetters(QStringLiteral("[dDmMyYhHsS]"));
    return dateLetters.match(code).hasMatch();
}

}  // namespace excel::detail
