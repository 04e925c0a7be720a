#pragma once
// A number box of the account card: on leaving, it asks its currency's pattern
// afresh (the company's decimals may have been changed meanwhile), then reads
// and rewrites its text as every number field does. Text that is no number is
// said with the card's message and the box is emptied; an empty box stays empty.
#include <QString>
#include <functional>

#include "platform/forms/controls.h"

namespace accounts {

class AmountField : public ui::NumberField {
public:
    explicit AmountField(QWidget* parent);
    // The format procedure of the box's currency (core::SelectAmountFormat, ...).
    void setPatternSource(std::function<QString()> source) { source_ = std::move(source); }

protected:
    void lostFocusStep() override;

private:
    std::function<QString()> source_;
};

}  // namespace accounts
