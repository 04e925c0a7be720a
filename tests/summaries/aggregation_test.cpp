// The summary table's rows computed without a window, from fixture trips: the
// row keys, the two passes, the route line, the place names, the distance
// rule, the filters, the number texts and the failures of single trips.
#include "summaries/aggregation.h"

#include <QVariant>

#include "platform/apperror.h"
#include "summarydata.h"

namespace {

using summaries::SummaryTable;
using summaries::store::SummaryFilter;

// Used for both currencies. The expected rows show what it yields here: 1234.5 becomes "1.234,50"
// and zero becomes "0,00", so grouping is by point and decimals by comma, the reverse of the
// pattern's own signs.
const QString kMoney = QStringLiteral("##,###0.00");

// One set of stored trip lines and the rows the table must make of them. Lines with the same sefer
// belong to one trip, so two such lines count as one trip with both weights added.
struct Case {
    const char* name;
    std::vector<Line> lines;
    // One text per row, its cells joined by a bar: month, transport type, goods code, goods text,
    // loading country and place, unloading country and place, trips, tons, distance, YTL, USD. The
    // order of the texts is the order of the rows.
    QStringList expected;
    bool addDistances = true;
    // March 2009, own vehicles, no transport type chosen. The third value picks vehicle 1 when
    // true and vehicle 2 when false; in the cases below vehicle 3 is counted under neither.
    SummaryFilter filter = {QDate(2009, 3, 1), QDate(2009, 3, 31), true, std::nullopt};
};

class Aggregation : public SummaryData {
protected:
    QVariant pageCache() { return c().scalar(QStringLiteral("PRAGMA cache_size")); }
    // Builds a new table per call, so no rows carry over from an earlier case.
    std::vector<QStringList> run(const SummaryFilter& f, bool addDistances = true) {
        // The month shown comes from the start of the range alone. A range from 15 January to 20
        // February therefore gives 1 in its February rows too.
        SummaryTable t({.month = f.from.month(), .addDistances = addDistances, .localPattern = kMoney,
                        .usdPattern = kMoney});
        const QVariant cache = pageCache();
        t.run(c(), f);
        // The read keeps few pages, and leaves the connection's cache as it found it.
        EXPECT_EQ(pageCache(), cache);
        return t.rows();
    }
};

// Single-goods trips are taken in a first pass and groupage trips in a second, which is why a
// groupage trip numbered 1 still lands below the goods rows. The rounding case depends on each
// amount being rounded as it enters the row: three times 0.004 stays 0,00, while a plain sum of
// 0.012 would show 0,01. Likewise its USD cell is 1.234,50 and not 1.234,51.
TEST_F(Aggregation, TripsFallIntoOneRowPerGoodsAndRoute) {
    const std::vector<Case> cases = {
        {"no trip", {}, {}},
        {"only groupage trips start at the first row",
         {{.sefer = 1, .grupaj = 1}, {.sefer = 2, .goods = "200", .bos = "33", .bosIlce = "PARİS", .grupaj = 1}},
         {"3|1||Grupaj|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
          "3|1||Grupaj|0052|İSTANBUL|33|PARİS|1|1|1000|100,00|50,00"}},
        {"types 1 and 7 of the same goods and route share a row showing the first type",
         {{.sefer = 1, .type = 1}, {.sefer = 2, .type = 7}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|2|2|2000|200,00|100,00"}},
        {"other goods on the same route make a second row, in trip order",
         {{.sefer = 1, .goods = "200"}, {.sefer = 2, .goods = "100"}},
         {"3|1|200|MAKİNE|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
          "3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"}},
        {"groupage trips of different goods share one row without a code",
         {{.sefer = 1, .goods = "100", .grupaj = 1}, {.sefer = 2, .goods = "200", .type = 2, .grupaj = 1}},
         {"3|1||Grupaj|0052|İSTANBUL|49|KÖLN|2|2|2000|200,00|100,00"}},
        {"a groupage row comes after every single-goods row",
         {{.sefer = 1, .grupaj = 1}, {.sefer = 2}, {.sefer = 3, .goods = "200"}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
          "3|1|200|MAKİNE|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
          "3|1||Grupaj|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"}},
        {"the line of the largest distance gives the route, goods and type; sums cover every line",
         {{.sefer = 1, .mesafe = 300}, {.sefer = 1, .goods = "200", .mesafe = 1500, .bos = "33", .bosIlce = "PARİS", .type = 3}},
         {"3|3|200|MAKİNE|0052|İSTANBUL|33|PARİS|1|2|1500|200,00|100,00"}},
        {"among lines of the largest distance the first one written counts",
         {{.sefer = 1, .goods = "200", .mesafe = 800}, {.sefer = 1, .goods = "100", .mesafe = 800}},
         {"3|1|200|MAKİNE|0052|İSTANBUL|49|KÖLN|1|2|800|200,00|100,00"}},
        {"a single-goods trip described as Grupaj also takes groupage trips of its route",
         {{.sefer = 1, .goods = "300"}, {.sefer = 2, .grupaj = 1}},
         {"3|1|300|Grupaj|0052|İSTANBUL|49|KÖLN|2|2|2000|200,00|100,00"}},
        {"a fractional distance is matched as a number",
         {{.sefer = 1, .mesafe = 1234.5}, {.sefer = 1, .goods = "200", .mesafe = 1234.25}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|2|1234,5|200,00|100,00"}},
        {"a city written in two letter cases makes two rows",
         {{.sefer = 1, .bosIlce = "KÖLN"}, {.sefer = 2, .bosIlce = "Köln"}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
          "3|1|100|TEKSTİL|0052|İSTANBUL|49|Köln|1|1|1000|100,00|50,00"}},
        {"blanks around a city do not part two trips",
         {{.sefer = 1, .bosIlce = "KÖLN"}, {.sefer = 2, .bosIlce = " KÖLN "}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|2|2|2000|200,00|100,00"}},
        {"an empty loading city is the loading country's name",
         {{.sefer = 1, .yukIlce = ""}}, {"3|1|100|TEKSTİL|0052|TÜRKİYE|49|KÖLN|1|1|1000|100,00|50,00"}},
        {"a country Plk_Kod does not hold gives an empty place, and such trips merge",
         {{.sefer = 1, .yuk = "77", .yukIlce = ""}, {.sefer = 2, .yuk = "77", .yukIlce = ""}},
         {"3|1|100|TEKSTİL|77||49|KÖLN|2|2|2000|200,00|100,00"}},
        {"weights in tons as plain numbers, amounts rounded after every merge",
         {{.sefer = 1, .kg = 500, .ytl = 0.004, .usd = 0.004}, {.sefer = 2, .kg = 750, .ytl = 0.004, .usd = 0.004},
          {.sefer = 3, .kg = 0, .ytl = 0.004, .usd = 1234.5}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|3|1,25|3000|0,00|1.234,50"}},
        {"a range over two months shows the first month in every row",
         {{.sefer = 1, .date = QDate(2009, 1, 20)}, {.sefer = 2, .goods = "200", .date = QDate(2009, 2, 10)}},
         {"1|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
          "1|1|200|MAKİNE|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"},
         true, {QDate(2009, 1, 15), QDate(2009, 2, 20), true, std::nullopt}},
        {"both ends of the range are included",
         {{.sefer = 1, .date = QDate(2009, 2, 28)}, {.sefer = 2, .date = QDate(2009, 3, 1)},
          {.sefer = 3, .date = QDate(2009, 3, 31)}, {.sefer = 4, .date = QDate(2009, 4, 1)}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|2|2|2000|200,00|100,00"}},
        {"own vehicles only",
         {{.sefer = 1, .vehicle = 1}, {.sefer = 2, .vehicle = 2}, {.sefer = 3, .vehicle = 3}},
         {"3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"}},
        {"the other vehicles only",
         {{.sefer = 1, .kg = 2000, .vehicle = 1}, {.sefer = 2, .grupaj = 1, .vehicle = 2}, {.sefer = 3, .vehicle = 3}},
         {"3|1||Grupaj|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"},
         true, {QDate(2009, 3, 1), QDate(2009, 3, 31), false, std::nullopt}},
        {"one transport type",
         {{.sefer = 1, .type = 3}, {.sefer = 2, .type = 1}, {.sefer = 3, .type = 3, .grupaj = 1}},
         {"3|3|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
          "3|3||Grupaj|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"},
         true, {QDate(2009, 3, 1), QDate(2009, 3, 31), true, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases reuse the same trip numbers, so lines left from the case before would be added
        // into this one's trips.
        clearTrips();
        write(k.lines);
        // Compares whole lists, so a missing row, an extra row or a changed order fails as well as
        // a wrong cell.
        EXPECT_EQ(rowsOf(run(k.filter, k.addDistances)), k.expected);
    }
}

// Two goods codes described "Grupaj" make two single-goods rows of one route;
// a groupage trip of that route joins the first of them, not the last.
TEST_F(Aggregation, AGroupageTripJoinsTheFirstSingleGoodsRowDescribedGrupaj) {
    // Goods 300 already carries this description in the fixture; the second code makes the
    // description alone ambiguous.
    c().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('301', 'Grupaj')"));
    // Trips 1 and 2 open the rows for 300 and 301 in the first pass. Trip 3 then adds its 500 kg
    // to the row for 300, giving 2 trips and 1,5 tons, and the row for 301 keeps 1 and 1.
    write({{.sefer = 1, .goods = "300"}, {.sefer = 2, .goods = "301"}, {.sefer = 3, .kg = 500, .grupaj = 1}});
    EXPECT_EQ(rowsOf(run({QDate(2009, 3, 1), QDate(2009, 3, 31), true, std::nullopt})),
              QStringList({"3|1|300|Grupaj|0052|İSTANBUL|49|KÖLN|2|1,5|2000|200,00|100,00",
                           "3|1|301|Grupaj|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"}));
}

// Ticked, a row's distance is the sum of its trips' largest distances;
// unticked, the largest of them, whatever their order and in both passes.
TEST_F(Aggregation, DistancesAreAddedOrTheLargestKept) {
    const SummaryFilter march{QDate(2009, 3, 1), QDate(2009, 3, 31), true, std::nullopt};
    // Groupage 0 sends the trips through the first pass and 1 through the second, so the distance
    // rule is checked in both.
    for (int grupaj : {0, 1})
        for (const std::vector<double>& distances : {std::vector<double>{1200, 1500}, {1500, 1200}, {1500, 1200, 300.5}}) {
            SCOPED_TRACE(testing::Message() << "groupage " << grupaj << ", first " << distances.front());
            clearTrips();
            std::vector<Line> lines;
            double sum = 0;
            for (size_t i = 0; i < distances.size(); ++i) {
                // Every distance gets its own trip number. Under one number they would be lines of
                // a single trip, and only the largest would count even when distances are added.
                lines.push_back({.sefer = qint64(i + 1), .mesafe = distances[i], .grupaj = grupaj});
                sum += distances[i];
            }
            write(lines);
            // Cell 10 is the distance. The sum goes through the table's own number text because
            // the cell is text with a decimal comma, as with 1500 + 1200 + 300.5.
            EXPECT_EQ(run(march, true).at(0).at(10), SummaryTable::plainNumber(sum));
            // 1500 is the largest value in all three lists, first in two of them and last in the
            // other, so keeping merely the first or the last distance would fail.
            EXPECT_EQ(run(march, false).at(0).at(10), QStringLiteral("1500"));
        }
}

// A trip the table cannot take ends the run with the rows so far kept.
TEST_F(Aggregation, ATripThatCannotBeTakenEndsTheRunWithTheRowsSoFar) {
    const SummaryFilter march{QDate(2009, 3, 1), QDate(2009, 3, 31), true, std::nullopt};
    struct Failure {
        const char* name;
        Line line;
        // Run after the lines are written and limited to trip 5, so trips 1 and 9 stay complete.
        const char* nulls;   // an UPDATE of the failing trip's line, or nullptr
        int number;
    };
    // The first four trips fail in the first pass, the groupage one in the second. The case
    // without a transport type uses goods 200 because with trip 1's goods it would join that row
    // and open no new one.
    const std::vector<Failure> failures = {
        {"route line without goods", {.sefer = 5, .goods = "999"}, nullptr, err::NoCurrentRecord},
        {"no distance on any line", {.sefer = 5}, "UPDATE Sefer_H_Yd SET MESAFE = NULL WHERE Sefer_No = 5",
         err::InvalidUseOfNull},
        {"no weight on any line", {.sefer = 5}, "UPDATE Sefer_H_Yd SET MiktarKG = NULL WHERE Sefer_No = 5",
         err::InvalidUseOfNull},
        {"a new row without a transport type", {.sefer = 5, .goods = "200"},
         "UPDATE Sefer_H_Yd SET Tasima_Tur = NULL WHERE Sefer_No = 5", err::InvalidUseOfNull},
        {"a groupage trip without an amount", {.sefer = 5, .grupaj = 1},
         "UPDATE Sefer_H_Yd SET Tutar_Usd = NULL WHERE Sefer_No = 5", err::InvalidUseOfNull},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        clearTrips();
        // Trip 1 makes a row first; trip 9, after the failing one, is never reached.
        write({{.sefer = 1}, f.line, {.sefer = 9, .goods = "200", .grupaj = 1}});
        if (f.nulls) c().execute(QString::fromUtf8(f.nulls));
        // Built here and not through run(), since the rows and the pass count must still be
        // readable after the exception.
        SummaryTable t({.month = 3, .addDistances = true, .localPattern = kMoney, .usdPattern = kMoney});
        const QVariant cache = pageCache();
        try {
            t.run(c(), march);
            // Records the failure without leaving the test, so the checks below still run.
            ADD_FAILURE() << "no failure";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, f.number);
        }
        // The cache setting must be restored on the way out through an exception too.
        EXPECT_EQ(pageCache(), cache);
        // A groupage failure comes after the first pass and keeps the groupage rows before it.
        ASSERT_GE(int(t.rows().size()), 1);
        // Trip 1's row must be untouched. The trips lacking a distance or a weight share its goods
        // and route, so a half-done merge would show here as a second trip or a changed sum.
        EXPECT_EQ(t.rows().front().join(u'|'), QStringLiteral("3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00"));
        // Equals the groupage flag: 0 when the first pass was cut short, 1 when it finished and
        // the second was cut short.
        EXPECT_EQ(t.passesDone(), f.line.grupaj);
    }
}

}  // namespace
