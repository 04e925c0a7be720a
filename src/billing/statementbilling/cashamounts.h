#pragma once
// The cash window's amount arithmetic, run when an amount box or the rate box
// is left: the box left is rewritten in its pattern and the others follow the
// currency. Without widgets, so a test can run it as a table.
#include <QString>
#include <functional>

#include "core/money.h"

namespace billing::statementbilling {

enum class CashBox { Ytl, Usd, Euro, Rate };

// The texts of TxtYtl, TxtUsd, TxtEuro and TxtKur.
struct CashAmounts {
    QString ytl, usd, euro, rate;
    bool operator==(const CashAmounts&) const = default;
};

struct CashPatterns {
    // The company's pattern of a currency as the selectors read it afresh
    // (SelectAmountFormat and its siblings, which also set CurrentFormat).
    std::function<QString(core::Currency)> select;
    // The patterns loaded at login (LocalAmountFormat, ...).
    QString local, usd, euro;
    // The dashboard's USD rate (MAIN.TxtDvz1Kur).
    QString dashboardUsdRate;
};

// Rewrites the texts for a box left under the currency text (compared
// exactly; any other text rewrites the box left only). A failure (no number,
// a zero rate) stops the step where it is and writes "0" into the box left,
// or into the USD box when the rate was left.
void cashAmountStep(CashBox left, const QString& currency, CashAmounts& t, const CashPatterns& p);

}  // namespace billing::statementbilling
