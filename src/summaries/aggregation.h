#pragma once
// The summary table's rows (icmal): a date range's trips reduced to one row
// per goods and route, single-goods trips first, then groupage trips per route
// under "Grupaj". Each row is 13 texts as the window's grid shows them and the
// workbook prints them; no widget is involved, so tests and benchmarks run it
// on a connection alone.
//
// Row keys are exact, case-sensitive comparisons of trimmed texts (the goods
// code as stored): goods code and the four place values for a single-goods
// trip, "Grupaj" and the four place values for a groupage trip. Neither the
// transport type nor the month is part of a key; a row shows its first trip's.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "summaries/store.h"

namespace db { class Connection; }

namespace summaries {

inline constexpr int SummaryColumns = 13;

struct SummarySettings {
    int month = 1;                // column 0 of every row: the month of the range's first day
    bool addDistances = true;     // ticked: a row's distance is the sum of its trips'; else their largest
    QString localPattern;         // amount patterns of columns 11 (YTL) and 12 (USD)
    QString usdPattern;
    // Every trip read from its lines, none from the rows the file keeps per
    // trip (the same rows either way; tests and the benchmark compare them).
    bool fromLines = false;
};

class SummaryTable {
public:
    explicit SummaryTable(SummarySettings settings);

    // Both passes over the store's read. A failure (a trip without a distance,
    // a route line without goods, a missing weight or amount, a Null written
    // into a new row) throws AppError; rows() then holds the rows built so far.
    // `afterLine`, when given, runs after each line read (a window lets its
    // events through there; what it throws ends the run).
    void run(db::Connection& c, const store::SummaryFilter& filter, const std::function<void()>& afterLine = {});

    // Passes finished (the window lays its grid out after each).
    int passesDone() const { return passesDone_; }

    // Whether the last run read the sums the file keeps per month instead of
    // the trips (a range of whole months whose trips allow it).
    bool readMonths() const { return readMonths_; }

    // The rows' texts (the number columns rendered on the way out).
    const std::vector<QStringList>& rows() const;

    // Column 8 to 10's text of a number: plain, decimal comma, no grouping.
    static QString plainNumber(double value);

private:
    // One pass fed line by line: lines of one trip together, trips in order.
    void beginPass(bool groupage);
    void addLine(const store::TripLine& line);
    void endPass();
    // The goods and country names by the code as stored, each read once a run.
    const std::optional<std::optional<QString>>& goods(const QString& code);
    QString place(const QString& city, const QString& countryCode);

    // The weight is added in kg and shown in tonnes: divided once, its sum
    // is the same whichever way its trips were added.
    struct Totals {
        double trips = 0, kg = 0, distance = 0;
        std::optional<double> ytl, usd;
    };
    void finishTrip();
    void singleGoodsTrip();
    void groupageTrip();
    // A uniform trip from the row the file keeps of it.
    void addKeptTrip(const store::TripSums& trip);
    // Both passes from the sums kept per month; false (nothing done) when the
    // range or a trip in it needs the trips read one by one.
    bool runMonths(const std::function<void()>& afterLine);
    struct MonthGroup;
    bool monthSumsAreExact();
    bool groupMonthSums(bool groupage, const std::function<void()>& afterLine, std::vector<MonthGroup>& groups);
    void addMonthGroups(bool groupage, const std::vector<MonthGroup>& groups);
    // A trip's row merged, once its distance, sums and route line are known.
    void mergeSingle(double distance, const std::optional<double>& kg, Totals t, const store::TripLine& route,
                     const std::optional<QString>& description);
    void mergeGroupage(double distance, const store::TripLine& route, bool inRange, const std::optional<double>& kg,
                       const std::optional<double>& ytl, const std::optional<double>& usd);
    store::SummaryFilter filter_;
    // Rounded to an amount pattern's decimals (as core::roundToPattern), the
    // decimals counted once.
    double roundLocal(double v) const;
    double roundUsd(double v) const;

    SummarySettings settings_;
    bool groupage_ = false;
    bool inPass_ = false;
    int passesDone_ = 0;
    bool readMonths_ = false;
    std::vector<store::TripLine> trip_;   // the lines of the trip being read
    int localDecimals_ = -1, usdDecimals_ = -1;
    mutable std::vector<QStringList> rows_;
    std::vector<Totals> totals_;
    mutable size_t rendered_ = 0;   // rows before this one show their numbers
    mutable std::vector<int> changed_;   // rendered rows merged into since
    QHash<QString, int> singleRows_, groupageRows_;
    db::Connection* c_ = nullptr;
    QHash<QString, std::optional<std::optional<QString>>> goods_;
    QHash<QString, QString> countries_;
};

}  // namespace summaries
