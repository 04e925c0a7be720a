// The summary table's read finds the trips of its pass in the range from the
// index that holds every column it filters on, without the lines' rows, with
// or without a transport type: from the date index alone it would read every
// line of the range from the table.
#include <gtest/gtest.h>

#include "summaries/store.h"
#include "platform/db/db.h"
#include "summarydata.h"

namespace {

class TripReadPlan : public SummaryData {};

TEST_F(TripReadPlan, TheTripsOfThePassComeFromTheCoveringIndex) {
    std::vector<Line> lines;
    for (int s = 1; s <= 40; ++s) lines.push_back({.sefer = s, .grupaj = s % 5 == 0 ? 1 : 0, .date = QDate(2009, 3, 1).addDays(s % 60)});
    write(lines);
    c().execute(QStringLiteral("ANALYZE"));
    for (const std::optional<int> type : {std::optional<int>(), std::optional<int>(3)})
        for (bool groupage : {false, true}) {
            const summaries::store::SummaryFilter f{QDate(2009, 3, 1), QDate(2009, 3, 31), true, type};
            QVariantList params;
            const QString sql = summaries::store::tripLinesSql(f, groupage, params);
            QStringList plan;
            c().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params,
                     [&](const db::Row& r) { plan << r.text(3); });
            const QString text = plan.join(u'\n');
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(text.contains(QStringLiteral("SEARCH x USING COVERING INDEX Sefer_H_Yd_Trip_Filter")));
        }
}

}  // namespace

// A range holding most of the file's trips reads the kept rows in trip order
// as they lie, without sorting them first (a sort holds back the first row
// until the whole year is read); a small range takes them by the filter's index.
class KeptTripPlan : public SummaryData {};

TEST_F(KeptTripPlan, ALargeRangeWalksTheTableAndASmallOneTheIndex) {
    std::vector<Line> lines;
    for (int s = 1; s <= 60; ++s) lines.push_back({.sefer = s, .date = QDate(2009, 1, 1).addDays(s * 5)});
    write(lines);
    c().execute(QStringLiteral("ANALYZE"));
    const summaries::store::SummaryFilter year{QDate(2009, 1, 1), QDate(2009, 12, 31), true, std::nullopt};
    for (bool inTripOrder : {true, false}) {
        QVariantList params;
        const QString sql = summaries::store::keptTripsSql(year, false, params, inTripOrder);
        QStringList plan;
        c().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params, [&](const db::Row& r) { plan << r.text(3); });
        const QString text = plan.join(u'\n');
        SCOPED_TRACE(text.toStdString());
        if (inTripOrder) {
            EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE")));
            EXPECT_TRUE(text.contains(QStringLiteral("SCAN t")));
        } else {
            EXPECT_TRUE(text.contains(QStringLiteral("Sefer_Ozet_Yd_Filter (Tekduze=? AND Grupaj=? AND tarih>? AND tarih<?)")));
        }
    }
}
