#pragma once
// The summary tables' reads. They join the load lines of shipments with goods,
// vehicles, places and ledger headers and write nothing of those tables.
// Every typed value reaches SQL bound; date ranges include both ends whatever
// time a stored date carries.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace summaries::store {

// ---- the summary table (icmal) -------------------------------------------------------

// Which trips a summary takes: a date range (shipment date), the company's own
// vehicles (Sirket_Araci 1) or the others (0), and one transport type or all.
struct SummaryFilter {
    QDate from, to;
    bool ownVehicles = true;
    std::optional<int> transportType;
};

// One load line of a trip that qualifies, with what the aggregation needs of it.
// Nulls stay apart from zeros: the aggregation decides what a missing value breaks.
struct TripLine {
    qint64 Sefer_No = 0;
    bool Qualifies = false;   // the line meets the whole filter (as every line of its trip does, as a rule)
    bool InRange = false;     // its date lies in the range
    std::optional<double> Mesafe, MiktarKG, Tutar_Ytl, Tutar_Usd;
    std::optional<QString> Mal_Kodu;
    std::optional<qint64> Tasima_Tur;
    std::optional<QString> Yuk_Yeri, Bos_Yeri;
    QString Yuk_ilce, Bos_ilce;   // empty also when Null
};

// Every line of the trips that have a line of the pass (Grupaj 0 or 1) in the
// filter, by ascending trip number and, within a trip, in the order the lines
// were written (Kayit_No).
void eachTripLine(db::Connection& c, const SummaryFilter& f, bool groupage,
                  const std::function<void(const TripLine&)>& onLine);

// eachTripLine's statement and its parameters (for a look at its plan);
// `mixedOnly` keeps to the trips whose kept row is not uniform (below).
QString tripLinesSql(const SummaryFilter& f, bool groupage, QVariantList& params, bool mixedOnly = false);

// The lines of the pass's trips whose lines differ in what the filter asks
// (their kept row's Tekduze is 0), as eachTripLine gives them.
void eachMixedTripLine(db::Connection& c, const SummaryFilter& f, bool groupage,
                       const std::function<void(const TripLine&)>& onLine);
// Every line of one trip, flagged against the pass's filter, in the order written.
void eachLineOfTrip(db::Connection& c, const SummaryFilter& f, bool groupage, qint64 seferNo,
                    const std::function<void(const TripLine&)>& onLine);

// A trip as the file keeps it (Sefer_Ozet_Yd, schema step 0062) when its lines
// agree on the pass, date, vehicle and transport type: the largest distance,
// how many lines have it and the first of them (the route line, whose texts
// come with it), and the sums of its lines (nullopt when no line has a value).
struct TripSums {
    qint64 Sefer_No = 0;
    std::optional<double> Mesafe;
    qint64 Esit = 0;
    std::optional<double> MiktarKG, Tutar_Ytl, Tutar_Usd;
    TripLine route;   // the first line of the largest distance
};
// The uniform trips of the pass that meet the filter, by ascending trip number.
void eachKeptTrip(db::Connection& c, const SummaryFilter& f, bool groupage,
                  const std::function<void(const TripSums&)>& onTrip);
QString keptTripsSql(const SummaryFilter& f, bool groupage, QVariantList& params, bool inTripOrder);

// The uniform trips of one month, vehicle, transport type and route line
// (goods code and places as stored) summed (Sefer_Ay_Yd, schema step 0065):
// how many, the first trip's number, how many are not whole (`broken`: a
// Null, a fraction of a km or kg, an amount below the hundredth, a date that
// is no date; such a trip adds nothing to the sums), and the sums of the
// whole ones: distances in km, weights in kg, amounts in hundredths.
struct MonthSums {
    qint64 firstTrip = 0, trips = 0, broken = 0;
    std::optional<qint64> Tasima_Tur;
    std::optional<QString> Mal_Kodu, Yuk_Yeri, Bos_Yeri;
    QString Yuk_ilce, Bos_ilce;   // empty also when Null
    qint64 distance = 0, kg = 0, ytlCents = 0, usdCents = 0;
    std::optional<double> largestDistance;
};
// The sums rows of the pass that meet the filter, the range taken as the
// whole months from `f.from`'s to `f.to`'s (the caller checks that it is).
void eachMonthSums(db::Connection& c, const SummaryFilter& f, bool groupage,
                   const std::function<void(const MonthSums&)>& onSums);
// Whether a kept trip is dated with a text that is no date: its month is
// unknown, so no range can be read from the sums.
bool undatedMonthSums(db::Connection& c);
// Whether a trip whose lines differ (read from its lines) has a line in the filter.
bool anyMixedTrip(db::Connection& c, const SummaryFilter& f, bool groupage);

// The goods of a code as a load line joins them (Turkish letter rules): nullopt
// when no Mal_Tanim_Yd row has the code, else its description (nullopt inside
// when Null).
std::optional<std::optional<QString>> goodsDescription(db::Connection& c, const QString& code);
// The name of a country code, its first Plk_Kod row's; empty when there is no
// row or its name is Null.
QString countryName(db::Connection& c, const QString& code);

// ---- the cover summary by destination country ------------------------------------------

// One unloading country: its load lines under live ledger headers dated in
// the range. Sums are nullopt when every line's value is Null.
struct CountryTotals {
    QString Bos_Yeri;
    QString il;
    qint64 lines = 0;
    std::optional<double> kg, largestDistance, Tutar_Ytl, Tutar_Usd;
};

// The home country, which the cover summary never lists.
inline constexpr const char* HomeCountry = "0052";

// Per unloading country with a Plk_Kod row, the home country left out, by
// country code (as the country row spells it); filtered on the ledger
// header's date (both ends included) and on the country's name when `country`
// is not empty. Read from the sums the file keeps per header date and
// country, not from the load lines: weights and amounts are exact to the
// millionth.
void eachCountryTotals(db::Connection& c, const QDate& from, const QDate& to, const QString& country,
                       const std::function<void(const CountryTotals&)>& onCountry);

// eachCountryTotals's statement and its parameters (for a look at its plan).
QString countryTotalsSql(const QDate& from, const QDate& to, const QString& country, QVariantList& params);

}  // namespace summaries::store
