/*
 * Strips and measures typed text and range-checks percentages, refusing bad input with nullopt
 * instead of truncating or clamping it.
 */
#include "platform/text/input.h"

#include "platform/text/format.h"

namespace text {

QString withoutControls(const QString& s, bool multiLine) {
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        if (ch.category() == QChar::Other_Control &&
            !(multiLine && (ch == u'\n' || ch == u'\r' || ch == u'\t')))
            continue;
        out.append(ch);
    }
    return out;
}

std::optional<QString> forColumn(const QString& typed, int size, bool multiLine) {
    QString t = withoutControls(typed, multiLine);
    // Counts UTF-16 units after stripping, so an emoji outside the BMP takes two.
    if (t.size() > size) return std::nullopt;
    return t;
}

std::optional<double> percentage(const QString& typed) {
    const std::optional<double> n = parseNumber(typed.trimmed());
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!n || !(*n >= 0 && *n <= 100)) return std::nullopt;
    return n;
}

}  // namespace text
