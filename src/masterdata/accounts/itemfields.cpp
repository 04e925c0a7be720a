#include "masterdata/accounts/itemfields.h"

#include "platform/apperror.h"
#include "platform/text/format.h"

namespace accounts {

ItemNumberField::ItemNumberField(QWidget* parent) : ui::NumberField(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectOnFocus(false);
}

void ItemNumberField::formatText()
{
    const QString pattern = patternNow();
    const QString t = text();
    if (t.isEmpty()) {
        setText(QStringLiteral("0"));
        return;
    }
    // Format of a text: number text takes the pattern, other text is left as it is.
    setText(text::format(QVariant(t), pattern));
}

void ItemNumberField::lostFocusStep()
{
    switch (rule_) {
    case Rule::Formatted:
        formatText();
        return;
    case Rule::Checked:
        setPattern(patternNow());
        ui::NumberField::lostFocusStep();
        return;
    case Rule::Quiet:
        break;
    }
    // Every failure of the quiet rule ends in "0".
    try {
        const auto n = text::parseNumber(text().trimmed());
        if (!n) {
            setText(QStringLiteral("0"));
            return;
        }
        setPattern(patternNow());
        setNumber(*n);
    } catch (const AppError&) {
        setText(QStringLiteral("0"));
    }
}

}  // namespace accounts
