/*
 * Stores no has-a-date flag: apply() and hide() set the picker's visibility, and date() reads the
 * answer back from it.
 */
#include "masterdata/fleet/documentrow.h"

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"

namespace fleet {

DocumentRow::DocumentRow(ui::TextBox* number, ui::DatePicker* picker, ui::TextBox* undefinedBox)
    : number_(number), picker_(picker) {
    makeUndefinedBox(undefinedBox);
    // Captures this, so the row must stay at its address for as long as the box can change.
    number_->onChange = [this] { apply(); };
}

DocumentRow::DocumentRow(ui::ComboBox* country, ui::DatePicker* picker, ui::TextBox* undefinedBox)
    : country_(country), picker_(picker) {
    makeUndefinedBox(undefinedBox);
}

// Each constructor sets one of the two pointers; the other stays null.
QString DocumentRow::numberText() const { return number_ ? number_->text() : country_->text(); }

void DocumentRow::apply() { picker_->setVisible(!numberText().trimmed().isEmpty()); }

void DocumentRow::hide() { picker_->setVisible(false); }

// Unlike isVisible(), isHidden() stays false for a shown picker whose window is not yet open.
bool DocumentRow::shown() const { return !picker_->isHidden(); }

std::optional<QDate> DocumentRow::date() const {
    if (!shown()) return std::nullopt;
    return picker_->value();
}

void DocumentRow::setDate(const std::optional<QDate>& stored, const QDate& whenNull) {
    // Leaves visibility alone, so a hidden picker given whenNull still yields no date.
    picker_->setValue(stored && stored->isValid() ? *stored : whenNull);
}

void makeUndefinedBox(ui::TextBox* box) {
    box->setText(QStringLiteral("TANIMSIZ"));
    box->setLocked(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::NoFocus);
}

}  // namespace fleet
