#pragma once
// The central bank's daily rates bulletin ("kurlar/today.xml"): the root element
// Tarih_Date with the bulletin's date, one Currency element per currency (its
// code in the attribute Kod) with the child elements Unit, ForexBuying and
// ForexSelling, whose texts use a decimal point whatever the reader's locale.
#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

namespace shell {

// The price of one unit of a currency in YTL, as the bank buys and sells it.
struct BankRate {
    double buying = 0;
    double selling = 0;
};

struct RateBulletin {
    // The day the bank published it: on weekends and holidays the last business day's.
    QDate date;
    // By the bulletin's code ("USD", "EUR", "JPY"...): buying and selling divided by
    // the unit. A currency whose unit or rate is empty or no number is left out.
    QHash<QString, BankRate> rates;
};

// Reads the bulletin's text as fetched. Anything that is not a complete,
// well-formed bulletin (broken XML, a cut-off transfer, another root element)
// gives nullopt, so no rate of a damaged bulletin is ever taken.
std::optional<RateBulletin> readRateBulletin(const QString& xml);

}  // namespace shell
