#pragma once
// One document row of the driver and vehicle cards: the document's number (a
// text box, or for a visa its country combo), its expiry-date picker and, under
// the picker, a locked box reading "TANIMSIZ". The picker is shown exactly while
// the number holds more than blanks, and only a shown picker's date is the
// document's date: a hidden one means the document has none.
//
// A number box applies the rule on every change of its text, typed or written
// by the program (the row sets its Change handler). A combo applies it where
// its window says, through apply().
#include <QDate>
#include <optional>

namespace ui {
class ComboBox;
class DatePicker;
class TextBox;
}

namespace fleet {

class DocumentRow {
public:
    DocumentRow(ui::TextBox* number, ui::DatePicker* picker, ui::TextBox* undefinedBox);
    DocumentRow(ui::ComboBox* country, ui::DatePicker* picker, ui::TextBox* undefinedBox);

    // The visibility rule, applied now.
    void apply();
    void hide();
    bool shown() const;
    // The document's date: the picker's while it is shown, none otherwise.
    std::optional<QDate> date() const;
    // The picker's date from a stored one; a stored Null shows `whenNull`.
    void setDate(const std::optional<QDate>& stored, const QDate& whenNull);

    ui::DatePicker* picker() const { return picker_; }

private:
    QString numberText() const;

    ui::TextBox* number_ = nullptr;
    ui::ComboBox* country_ = nullptr;
    ui::DatePicker* picker_;
};

// Makes a box the locked, centred "TANIMSIZ" that shows while its picker is hidden.
void makeUndefinedBox(ui::TextBox* box);

}  // namespace fleet
