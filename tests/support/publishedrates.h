#pragma once
// The day's rates published for one test without a dashboard behind them, as
// windows read them from core; withdrawn again when the test ends.
#include <QString>
#include <optional>

#include "core/dayrates.h"

namespace testrates {

class PublishedDayRates {
public:
    PublishedDayRates(const QString& usd, const QString& euro) { core::publishDayRates(core::DayRates{usd, euro}); }
    ~PublishedDayRates() { core::publishDayRates(std::nullopt); }
    PublishedDayRates(const PublishedDayRates&) = delete;
    PublishedDayRates& operator=(const PublishedDayRates&) = delete;
};

}  // namespace testrates
