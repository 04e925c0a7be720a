#pragma once
// A document's date box over a stored date that may be none (a record an
// earlier build or another tool left without it): a date not stored shows an
// empty box and stays not stored, at the save and on paper, until the clerk
// types or picks one. The box's least date stands for "none"; a new document
// fills its boxes with the working day as before.
#include <QDate>
#include <QString>
#include <optional>

namespace ui { class DatePicker; }

namespace documents {

// Shows the stored date, or an empty box for none.
void showDate(ui::DatePicker* box, const std::optional<QDate>& stored);
// The date the box holds (a whole date being typed counts), none for an empty box.
std::optional<QDate> dateShown(const ui::DatePicker* box);
// The date as printed: "dd.MM.yyyy", "" for none.
QString dateText(const ui::DatePicker* box);
// A new document's date after "Yeni": the date shown stays for the next
// document; an empty box (the record shown had none) takes the working day,
// as the window's opening gives a new document.
void keepForNew(ui::DatePicker* box);

}  // namespace documents
