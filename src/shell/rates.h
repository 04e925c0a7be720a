#pragma once
// The day's exchange rates: fetched from the central bank (its daily rates page,
// else its XML bulletin) or typed on the dashboard, stored per day and currency in Kurlar, and shown in
// the dashboard's boxes TxtDvz1Kur (USD) and TxtDvz2Kur (EURO), which every
// window that handles money starts from (published through core/dayrates.h).
#include <QDate>
#include <QString>
#include <optional>

#include "platform/net/net.h"
#include "shell/ratebulletin.h"

// True when both rate boxes held a rate above 0 at the last CheckRatesEntered.
inline bool RatesValid = false;

// Fetches today's page, and the bank's bulletin for a currency the page gives no
// plausible rate of; stores the plausible rates of today (see plausibleRate),
// shows today's stored rates and falls back to the newest earlier ones. Never
// shows a message: a currency the bank gave no rate of is named in the main
// window's status bar until a later refresh gets it. Without an open company it
// changes nothing.
void RefreshExchangeRates();
// Today's stored selling rates into the boxes, then the newest earlier rate
// above 0 for a box that holds none. Ignores every failure.
void LoadStoredRates();
// Sets RatesValid; says "Lütfen Kur Bilgilerinizi Kontrol Ediniz." when a box
// holds no rate above 0.
void CheckRatesEntered();

namespace shell {

// Where the rates are fetched from: a base URL ending in '/', to which
// "kurlar/today.html?" (the page) or "kurlar/today.xml" (the bulletin) is added.
// Tests point it at a loopback server.
void setRatesBaseUrl(const QString& baseUrl);
QString ratesPageUrl();
QString ratesBulletinUrl();

// The limits of one refresh's transfers to the bank. Each fetch keeps to the
// idle time and the size; deadlineMs is one deadline for the whole refresh,
// shared by the page and the bulletin (the bulletin gets what the page left),
// since the login waits for it; a fetch is not begun with less than a quarter
// of a second left. Tests shorten them.
void setBankLimits(const net::Limits& limits);

// The buying and selling rate of one currency as the page shows it, or nullopt
// when the name is missing or a column is not a number.
std::optional<BankRate> readPageRate(const QString& page, const QString& currencyName);

// Whether a rate read from the page may be stored, against the newest selling
// rate above 0 stored for the currency in the last ten days (0 when there is
// none: then any rate above 0 is accepted).
bool plausibleRate(double rate, double lastStored);

// The newest stored selling rate above 0 of a currency, dated before `before`
// and on or after `since` when they are valid, or 0.
double lastStoredRate(const QString& currencyCode, const QDate& before = {}, const QDate& since = {});

// Stores today's selling rates typed into the boxes ("Kurları Kaydet"). Both
// boxes are read first, so a box that is no number writes no row at all.
void SaveTypedRates();

}  // namespace shell
