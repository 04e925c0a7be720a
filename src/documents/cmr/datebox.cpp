/*
 * Maps an optional date onto a date box and back, with the box's minimum date read as none, so a
 * stored date at or below that minimum also shows and reads back as none.
 */
#include "documents/cmr/datebox.h"

#include "platform/forms/basics.h"
#include "platform/forms/controls.h"

namespace documents {

void showDate(ui::DatePicker* box, const std::optional<QDate>& stored)
{
    // The least date shows as this text: a blank box.
    box->setSpecialValueText(QStringLiteral(" "));
    box->setValue(stored && stored->isValid() && *stored > box->minimumDate() ? *stored : box->minimumDate());
}

std::optional<QDate> dateShown(const ui::DatePicker* box)
{
    const QDate d = box->value();
    if (!d.isValid() || d <= box->minimumDate()) return std::nullopt;
    return d;
}

QString dateText(const ui::DatePicker* box)
{
    const std::optional<QDate> d = dateShown(box);
    // None gives a null QString, which also counts as empty.
    return d ? d->toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void keepForNew(ui::DatePicker* box)
{
    if (!dateShown(box)) box->setValue(ui::WorkDate());
}

}  // namespace documents
