/*
 * Turns the readable text of a workbook template into a Workbook held in memory.
 * buildFromSourceFile reads the file and hands its text to buildFromSource, which goes line by
 * line: tokens cuts the line into words, the first word picks the command, and the others go to
 * the Sheet being filled. A style line becomes a list of StyleStep functions, kept by name and run
 * later on the ranges that ask for it, so a style must be defined above its first use. The helpers
 * report bad input as LineError, which knows nothing of its place; buildFromSource adds the origin
 * and line number and throws AppError.
 */
#include "platform/excel/templatesource.h"

#include "platform/apperror.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <functional>

namespace excel {

namespace {

// Thrown by the helpers in this namespace and caught inside buildFromSource, so it does not reach
// callers.
struct LineError {
    QString message;
};

// Splits a line into words; a quoted word keeps its blanks and escapes.
QStringList tokens(const QString& line) {
    QStringList out;
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        if (line[i].isSpace()) { ++i; continue; }
        // A # opens a comment only where a word would start; inside a word or quotes it is an
        // ordinary character, so format="#,##0.00" comes through whole.
        if (line[i] == '#') break;
        QString word;
        // Quotes may open in the middle of a word, and the word runs on after they close:
        // font="Arial Narrow" becomes the one word font=Arial Narrow. An empty pair of quotes
        // gives an empty word, which still counts.
        while (i < n && !line[i].isSpace()) {
            if (line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"') {
                    if (line[i] == '\\' && i + 1 < n) {
                        const QChar e = line[++i];
                        // Only n has a special meaning after a backslash; any other character
                        // stands for itself, which covers the quote and the backslash.
                        word += e == 'n' ? QChar('\n') : e;
                    } else {
                        word += line[i];
                    }
                    ++i;
                }
                if (i >= n) throw LineError{QStringLiteral("kapanmayan tırnak")};
                ++i;
            } else {
                word += line[i++];
            }
        }
        out << word;
    }
    return out;
}

BorderStyle borderOf(const QString& s) {
    static const QMap<QString, BorderStyle> m = {
        {"none", BorderStyle::None}, {"thin", BorderStyle::Thin}, {"medium", BorderStyle::Medium},
        {"thick", BorderStyle::Thick}, {"double", BorderStyle::Double}, {"dashed", BorderStyle::Dashed},
        {"dotted", BorderStyle::Dotted}, {"hair", BorderStyle::Hair}};
    if (!m.contains(s)) throw LineError{QStringLiteral("bilinmeyen çizgi: %1").arg(s)};
    return m.value(s);
}

using StyleStep = std::function<void(Sheet&, const RangeAddress&)>;

// Checks one attribute and returns the function that will apply it. Parsed values are captured by
// copy, since the step runs after attr is gone, and a value refused here is reported at the style
// line rather than where the style is used.
StyleStep styleStep(const QString& attr) {
    const int eq = attr.indexOf('=');
    const QString key = eq < 0 ? attr : attr.left(eq);
    const QString val = eq < 0 ? QString() : attr.mid(eq + 1);
    if (key == "bold") return [](Sheet& s, const RangeAddress& r) { s.setBold(r); };
    if (key == "italic") return [](Sheet& s, const RangeAddress& r) { s.setItalic(r); };
    if (key == "wrap") return [](Sheet& s, const RangeAddress& r) { s.setWrap(r); };
    if (key == "size") {
        bool ok = false;
        const double size = val.toDouble(&ok);
        if (!ok || size <= 0) throw LineError{QStringLiteral("geçersiz yazı boyu: %1").arg(val)};
        return [size](Sheet& s, const RangeAddress& r) { s.setFont(r, QString(), size); };
    }
    if (key == "font") return [val](Sheet& s, const RangeAddress& r) { s.setFont(r, val, 0); };
    if (key == "format") return [val](Sheet& s, const RangeAddress& r) { s.setNumberFormat(r, val); };
    if (key == "align") {
        static const QMap<QString, HAlign> m = {{"general", HAlign::General}, {"left", HAlign::Left},
                                                {"center", HAlign::Center}, {"right", HAlign::Right}};
        if (!m.contains(val)) throw LineError{QStringLiteral("bilinmeyen hizalama: %1").arg(val)};
        const HAlign a = m.value(val);
        return [a](Sheet& s, const RangeAddress& r) { s.setHAlign(r, a); };
    }
    if (key == "border") {
        const BorderStyle b = borderOf(val);
        return [b](Sheet& s, const RangeAddress& r) { s.setBorders(r, b); };
    }
    if (key == "fill") {
        const QColor c(QChar('#') + val);
        // QColor also accepts other lengths after the #, such as three digits, so the length test
        // holds the value to RRGGBB: D9D9D9 passes, FFF does not.
        if (!c.isValid() || val.size() != 6) throw LineError{QStringLiteral("geçersiz renk: %1").arg(val)};
        return [c](Sheet& s, const RangeAddress& r) { s.setFill(r, c); };
    }
    throw LineError{QStringLiteral("bilinmeyen biçim: %1").arg(attr)};
}

// "A", "B:F" -> first and last column; "3", "3:5" -> first and last row.
std::pair<int, int> span(const QString& s, bool columns) {
    const QStringList parts = s.split(':');
    if (parts.size() > 2) throw LineError{QStringLiteral("geçersiz aralık: %1").arg(s)};
    auto one = [&](const QString& p) {
        bool ok = false;
        const int v = columns ? columnNumber(p) : p.toInt(&ok);
        // A column is bad when columnNumber gives 0; a row must be a whole number from 1 to
        // MaxRows.
        if ((columns && v == 0) || (!columns && (!ok || v < 1 || v > MaxRows)))
            throw LineError{QStringLiteral("geçersiz aralık: %1").arg(s)};
        return v;
    };
    const int a = one(parts[0]);
    const int b = parts.size() == 2 ? one(parts[1]) : a;
    // Sorting the ends makes F:B mean the same as B:F, {2, 6}, so the callers can loop upwards
    // from first to last. A lone 3 gives {3, 3}.
    return {std::min(a, b), std::max(a, b)};
}

double numberOf(const QString& s) {
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok) throw LineError{QStringLiteral("geçersiz sayı: %1").arg(s)};
    return v;
}

}  // namespace

// Any error ends the build before book is returned, so a caller gets the complete workbook or
// none.
Workbook buildFromSource(const QString& source, const QString& origin) {
    Workbook book;
    // A new Workbook already holds one sheet, so commands above the first sheet line land there.
    Sheet sheet = book.sheet(1);
    bool firstSheetNamed = false;
    QMap<QString, QList<StyleStep>> styles;
    const QStringList lines = source.split('\n');
    for (int no = 0; no < lines.size(); ++no) {
        try {
            const QStringList t = tokens(lines[no]);
            if (t.isEmpty()) continue;
            const QString cmd = t[0];
            auto need = [&](int n) {
                if (t.size() < n) throw LineError{QStringLiteral("eksik bilgi")};
            };
            // Runs the named styles in written order, so where two set the same property the later
            // one wins. With no names left it does nothing, as a value may stand without a style.
            auto applyStyles = [&](const RangeAddress& r, int from) {
                for (int i = from; i < t.size(); ++i) {
                    if (!styles.contains(t[i])) throw LineError{QStringLiteral("tanımsız biçim: %1").arg(t[i])};
                    for (const auto& step : styles[t[i]]) step(sheet, r);
                }
            };
            if (cmd == "sheet") {
                need(2);
                // The first sheet line names the sheet that is already there; later ones add a
                // sheet and make it the target of the commands that follow.
                if (!firstSheetNamed) {
                    book.renameSheet(1, t[1]);
                    firstSheetNamed = true;
                } else {
                    sheet = book.addSheet(t[1]);
                }
            } else if (cmd == "orientation") {
                need(2);
                if (t[1] != "landscape" && t[1] != "portrait") throw LineError{QStringLiteral("yön: landscape ya da portrait")};
                sheet.setOrientation(t[1] == "landscape" ? Orientation::Landscape : Orientation::Portrait);
            } else if (cmd == "width") {
                need(3);
                const auto [a, b] = span(t[1], true);
                for (int c = a; c <= b; ++c) sheet.setColumnWidth(c, numberOf(t[2]));
            } else if (cmd == "height") {
                need(3);
                const auto [a, b] = span(t[1], false);
                for (int r = a; r <= b; ++r) sheet.setRowHeight(r, numberOf(t[2]));
            } else if (cmd == "style") {
                need(3);
                QList<StyleStep> steps;
                for (int i = 2; i < t.size(); ++i) steps << styleStep(t[i]);
                // Stored only after all its steps were accepted. A repeated name replaces the
                // earlier list for the lines below, while cells already formatted stay as they
                // are.
                styles[t[1]] = steps;
            } else if (cmd == "text" || cmd == "number" || cmd == "date" || cmd == "formula") {
                need(3);
                const CellAddress cell(t[1]);
                if (cmd == "text") {
                    sheet.setText(cell, t[2]);
                } else if (cmd == "number") {
                    sheet.setNumber(cell, numberOf(t[2]));
                } else if (cmd == "date") {
                    const QDate d = QDate::fromString(t[2], Qt::ISODate);
                    if (!d.isValid()) throw LineError{QStringLiteral("geçersiz tarih: %1").arg(t[2])};
                    applyStyles(cell, 3);  // a style's date format must be there before the value
                    // setDate keeps a date format it finds on the cell and puts its own in place
                    // of any other.
                    sheet.setDate(cell, d);
                    // Skips the shared applyStyles below, which would run the same steps a second
                    // time.
                    continue;
                } else {
                    sheet.setFormula(cell, t[2]);
                }
                applyStyles(cell, 3);
            } else if (cmd == "format") {
                need(3);
                applyStyles(RangeAddress(t[1]), 2);
            } else if (cmd == "outline") {
                need(3);
                sheet.setOutline(RangeAddress(t[1]), borderOf(t[2]));
            } else if (cmd == "merge") {
                need(2);
                sheet.merge(RangeAddress(t[1]));
            } else {
                throw LineError{QStringLiteral("bilinmeyen komut: %1").arg(cmd)};
            }
        } catch (const LineError& e) {
            throw AppError(err::TemplateUnreadable, QStringLiteral("%1 satır %2: %3").arg(origin).arg(no + 1).arg(e.message));
        } catch (const AppError& e) {
            // Errors from the sheet and address calls are wrapped the same way; their text is
            // kept, but their own code gives way to TemplateUnreadable.
            throw AppError(err::TemplateUnreadable, QStringLiteral("%1 satır %2: %3").arg(origin).arg(no + 1).arg(e.text));
        }
    }
    return book;
}

// The path doubles as the origin in error messages, and the bytes are read as UTF-8.
Workbook buildFromSourceFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("Şablon kaynağı bulunamadı: %1").arg(path));
    return buildFromSource(QString::fromUtf8(f.readAll()), path);
}

}  // namespace excel
