#pragma once
// The day's rates as the dashboard shows them, for every window that starts
// from them: the dashboard publishes its two rate boxes' texts whenever one
// changes and withdraws them when it goes; the company's stored selling rates
// are read here too. Windows ask here instead of reaching into the dashboard.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace core {

// The rate boxes' texts as shown ("38,5000"), not parsed: a window copies
// them as they stand and checks them when it posts.
struct DayRates {
    QString usd;
    QString euro;
};

// What the dashboard shows now; nullopt while no dashboard is loaded.
std::optional<DayRates> dayRates();
// The dashboard's side: its boxes' texts, or nullopt when it unloads.
void publishDayRates(std::optional<DayRates> rates);

// Fetches the day's rates into the dashboard again, as the login does after
// opening a company; the shell registers how. Nothing while none is registered.
void refreshDayRates();
void setDayRatesRefresher(std::function<void()> refresh);

// The pattern rate boxes show a rate in.
inline const QString RatePattern = QStringLiteral("###,##0.0000");

// The selling rate (D_Satis) stored in the company's Kurlar for a currency
// code ("USD", "EURO") and a day, the first row; nullopt without one.
std::optional<double> storedSellingRate(const QString& currencyCode, const QDate& day);
std::optional<double> storedSellingRate(db::Connection& c, const QString& currencyCode, const QDate& day);

}  // namespace core
