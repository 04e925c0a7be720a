#pragma once
// What a typed text may hold when it is stored: no control characters, and no
// more characters than its column takes. Every save of a code, name, plate or
// list text goes through here, so that a NUL pasted into a box or ten thousand
// characters set into a combo never reach a row.
#include <QString>
#include <optional>

namespace text {

// s without control characters (C0, DEL, C1 and the other format controls of
// category Cc). A multi-line text (notes, addresses) keeps its line breaks and
// tabs.
QString withoutControls(const QString& s, bool multiLine = false);

// The size of a text column whose schema declares none: every such column
// takes this many characters at most.
constexpr int UndeclaredColumnSize = 255;

// The text to store for a column of at most `size` characters: without control
// characters; nullopt when it is still longer than the column (the window
// refuses it with its message and puts the focus on the box).
std::optional<QString> forColumn(const QString& typed, int size, bool multiLine = false);

// A rate in percent (VAT, discount, premium): a number from 0 to 100 typed in
// Turkish ("18", "2,5"); nullopt for anything else, empty text included.
std::optional<double> percentage(const QString& typed);

}  // namespace text
