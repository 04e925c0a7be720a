#include "masterdata/accounts/amountfield.h"

namespace accounts {

AmountField::AmountField(QWidget* parent) : ui::NumberField(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInvalidMessage(QStringLiteral("Lütfen Sayısal Değer Giriniz"));
    setEmptyValue(QString());
}

void AmountField::lostFocusStep()
{
    // An empty box needs no pattern, and asks the database nothing.
    if (source_ && !text().trimmed().isEmpty()) setPattern(source_());
    ui::NumberField::lostFocusStep();
}

}  // namespace accounts
