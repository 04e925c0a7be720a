#pragma once
// The number boxes of the item card. Each applies its rule when it is left:
//   Quiet      the text read as a number and written back in the box's pattern
//              (the plain number without one: no grouping, decimal comma, no
//              trailing zeros); empty text or text that is no number becomes "0",
//              and nothing is said;
//   Checked    the same, but text that is no number (and, with
//              setMessageWhenEmpty, empty text) is said with the box's message
//              and becomes its empty value;
//   Formatted  the text formatted as it stands: text that reads as a number
//              takes the pattern, any other text stays as typed; empty becomes "0".
// A box with a pattern source asks it afresh each time (the company's decimals
// may have changed, and a price follows its currency box).
#include <QString>
#include <functional>

#include "platform/forms/controls.h"

namespace accounts {

class ItemNumberField : public ui::NumberField {
public:
    enum class Rule { Quiet, Checked, Formatted };

    explicit ItemNumberField(QWidget* parent);
    void setRule(Rule rule) { rule_ = rule; }
    Rule rule() const { return rule_; }
    void setPatternSource(std::function<QString()> source) { source_ = std::move(source); }
    // The Formatted rule applied now, whatever the box's own rule (a currency chosen).
    void formatText();

protected:
    void lostFocusStep() override;

private:
    QString patternNow() const { return source_ ? source_() : QString(); }

    Rule rule_ = Rule::Quiet;
    std::function<QString()> source_;
};

}  // namespace accounts
