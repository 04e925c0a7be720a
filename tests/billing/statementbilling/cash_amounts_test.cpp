// The cash window's amount step as a table: the box left, the currency and the
// four texts before give the four texts after; failures write "0".
#include <gtest/gtest.h>

#include "billing/statementbilling/cashamounts.h"

namespace billing::statementbilling {
// A failed comparison prints the four texts (found beside CashAmounts).
void PrintTo(const CashAmounts& a, std::ostream* os) {
    *os << a.ytl.toStdString() << " | " << a.usd.toStdString() << " | " << a.euro.toStdString() << " | "
        << a.rate.toStdString();
}
}  // namespace billing::statementbilling

namespace {

using billing::statementbilling::CashAmounts;
using billing::statementbilling::CashBox;

TEST(CashAmountStep, FollowsTheCurrencyAndEndsFailuresInZero) {
    const QString two = QStringLiteral("##,###0.00");
    QStringList selected;
    billing::statementbilling::CashPatterns p;
    // Records each currency the step asks a pattern for, so the last check can see the choice
    // itself. The lambda holds selected and two by reference, so both must outlive p.
    p.select = [&](core::Currency c) {
        selected << core::currencyText(c);
        return two;
    };
    // With one pattern everywhere, the expected texts in the table cannot show which pattern was
    // used; only the recorded selection can.
    p.local = p.usd = p.euro = two;
    // Differs from the rate 3 in the row that leaves the USD box under EURO. There 10 USD gives
    // 15,00 YTL (10 x 1,5), where the rate box would have given 30,00.
    p.dashboardUsdRate = QStringLiteral("1,5000");
    struct Case {
        const char* name;
        CashBox left;
        QString currency;
        // Both are written in the order YTL, USD, EURO, rate.
        CashAmounts before, after;
    };
    // With YTL left under USD, 150 / 1,5 gives 100,00, and the EURO box goes to 0,00. A rate of 0
    // cannot divide, so the YTL box becomes a bare "0" and the other three texts stay as they
    // were.
    const QList<Case> cases = {
        {"YTL left, YTL", CashBox::Ytl, "YTL", {"1234,5", "9", "9", "0"}, {"1.234,50", "0,00", "0,00", "0"}},
        {"YTL left, USD", CashBox::Ytl, "USD", {"150", "", "9", "1,5"}, {"150,00", "100,00", "0,00", "1,5"}},
        {"YTL left, EURO", CashBox::Ytl, "EURO", {"100", "9", "", "2"}, {"100,00", "0,00", "50,00", "2"}},
        {"YTL left, USD, rate 0", CashBox::Ytl, "USD", {"150", "7,00", "0,00", "0,00"}, {"0", "7,00", "0,00", "0,00"}},
        {"YTL left empty", CashBox::Ytl, "YTL", {"  ", "1", "1", "0"}, {"0,00", "0,00", "0,00", "0"}},
        {"YTL left no number", CashBox::Ytl, "YTL", {"abc", "1", "1", "0"}, {"0", "1", "1", "0"}},
        {"USD left, USD", CashBox::Usd, "USD", {"", "100", "5", "1,5"}, {"150,00", "100,00", "0,00", "1,5"}},
        {"USD left, YTL", CashBox::Usd, "YTL", {"", "10", "5", "2"}, {"20,00", "10,00", "0,00", "2"}},
        {"USD left, EURO: by the dashboard's USD rate", CashBox::Usd, "EURO", {"", "10", "5", "3"},
         {"15,00", "10,00", "5,00", "3"}},
        {"EURO left, EURO", CashBox::Euro, "EURO", {"", "4", "10", "2"}, {"20,00", "0,00", "10,00", "2"}},
        {"EURO left, USD: the USD box counts", CashBox::Euro, "USD", {"", "4", "10", "2"}, {"8,00", "4", "0,00", "2"}},
        {"EURO left no number", CashBox::Euro, "EURO", {"1", "1", "x", "2"}, {"1", "1", "0", "2"}},
        {"rate left, YTL", CashBox::Rate, "YTL", {"12", "", "3", "5"}, {"12,00", "0,00", "0,00", "5"}},
        {"rate left, USD", CashBox::Rate, "USD", {"", "10", "3", "1,5"}, {"15,00", "10,00", "0,00", "1,5"}},
        {"rate left, EURO", CashBox::Rate, "EURO", {"", "10", "3", "2"}, {"6,00", "0,00", "3,00", "2"}},
        {"rate no number, USD", CashBox::Rate, "USD", {"1", "10", "3", "abc"}, {"1", "0", "3,00", "abc"}},
        {"other currency: the box only", CashBox::Ytl, "TL", {"5", "1", "1", "0"}, {"5,00", "1", "1", "0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The step rewrites the texts in place, so it works on a copy of the row.
        CashAmounts t = k.before;
        billing::statementbilling::cashAmountStep(k.left, k.currency, t, p);
        // All four texts are compared, so a box the step should leave alone is checked too, down
        // to an unformatted "1".
        EXPECT_EQ(t, k.after);
    }
    // The rate box selects the USD pattern although it formats with the loaded ones.
    selected.clear();
    CashAmounts t{"1", "1", "1", "1"};
    billing::statementbilling::cashAmountStep(CashBox::Rate, QStringLiteral("YTL"), t, p);
    // One entry exactly: the currency passed is YTL, yet USD is asked for, and only once.
    EXPECT_EQ(selected, QStringList({"USD"}));
}

}  // namespace
