#pragma once
// The length check the document windows run before a save: a box (combo boxes
// above all, which stop no typing and take any pasted text) whose text, without
// control characters, is longer than its column is refused naming its field,
// with the focus put on it, before the store is asked.
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace documents {

struct FieldLength {
    QWidget* box;     // a text, memo or combo box
    QString label;    // the field's caption, as the window shows it
    int size;         // the characters its column takes
    bool multiLine = false;
    bool trimmed = true;   // the store keeps the text trimmed
};

// The text a box holds, whatever its kind.
QString boxText(const QWidget* box);

// True when every box fits its column; otherwise shows "<label> En Fazla N
// Karakter Olabilir." for the first that does not, focuses it and returns false.
bool fieldsFit(std::initializer_list<FieldLength> fields);

}  // namespace documents
