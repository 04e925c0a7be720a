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
