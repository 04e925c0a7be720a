/*
 * Passes values between windows through two function-local statics, the published rate texts and
 * the registered refresh function, while stored selling rates are read straight from the Kurlar
 * table, past both.
 */
#include "core/dayrates.h"

#include "core/context.h"
#include "platform/db/db.h"

namespace core {

namespace {

std::optional<DayRates>& published() {
    static std::optional<DayRates> rates;
    return rates;
}

std::function<void()>& refresher() {
    static std::function<void()> refresh;
    return refresh;
}

}  // namespace

void refreshDayRates() {
    // Calling an empty std::function throws, so the stored one is tested first.
    if (refresher()) refresher()();
}

void setDayRatesRefresher(std::function<void()> refresh) { refresher() = std::move(refresh); }

std::optional<DayRates> dayRates() { return published(); }

void publishDayRates(std::optional<DayRates> rates) { published() = std::move(rates); }

std::optional<double> storedSellingRate(const QString& currencyCode, const QDate& day) {
    return storedSellingRate(companyDb(), currencyCode, day);
}

std::optional<double> storedSellingRate(db::Connection& c, const QString& currencyCode, const QDate& day) {
    const QVariant v = c.scalar(
        QStringLiteral("SELECT D_Satis FROM Kurlar WHERE Tarih = ? AND Doviz_Kodu = ? ORDER BY ID LIMIT 1"),
        {day, currencyCode});
    if (db::isEmpty(v) || db::isNull(v)) return std::nullopt;
    return v.toDouble();
}

}  // namespace core
