// The three reads of a pass's load lines agree line for line: the trips whose
// lines differ, and one trip asked for alone, give exactly the lines (and the
// flags) the read of every trip of the filter gives them, each line once.
#include <map>
#include <set>

#include "platform/db/db.h"
#include "summaries/store.h"
#include "summarydata.h"

namespace {

using summaries::store::SummaryFilter;
using summaries::store::TripLine;

QString describe(const TripLine& l) {
    const auto n = [](const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("Null"); };
    const auto t = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("Null"); };
    return QStringList{QString::number(l.Sefer_No), l.Qualifies ? QStringLiteral("q") : QStringLiteral("-"),
                       l.InRange ? QStringLiteral("r") : QStringLiteral("-"), n(l.Mesafe), n(l.MiktarKG),
                       n(l.Tutar_Ytl), n(l.Tutar_Usd), t(l.Mal_Kodu),
                       l.Tasima_Tur ? QString::number(*l.Tasima_Tur) : QStringLiteral("Null"), t(l.Yuk_Yeri),
                       t(l.Bos_Yeri), l.Yuk_ilce, l.Bos_ilce}
        .join(u'|');
}

class TripLineReads : public SummaryData {};

TEST_F(TripLineReads, MixedTripsAndOneTripReadTheLinesOfTheWholeRead) {
    write({{.sefer = 1, .mesafe = 900},
           {.sefer = 1, .mesafe = 1200, .kg = 3},
           // Mixed: a line a month later, another on another's vehicle.
           {.sefer = 2, .mesafe = 500},
           {.sefer = 2, .mesafe = 700, .date = QDate(2009, 4, 10)},
           {.sefer = 3, .type = 3},
           {.sefer = 3, .type = 3, .vehicle = 2},
           // Mixed across the passes: a groupage line beside a single-goods one.
           {.sefer = 4, .goods = QStringLiteral("300"), .grupaj = 1},
           {.sefer = 4, .mesafe = 1500},
           {.sefer = 5, .goods = QStringLiteral("300"), .grupaj = 1},
           // Two days of May: outside March, inside the year.
           {.sefer = 6, .date = QDate(2009, 5, 2)},
           {.sefer = 6, .date = QDate(2009, 5, 3)}});
    std::set<qint64> mixed;
    c().each(QStringLiteral("SELECT Sefer_No FROM Sefer_Ozet_Yd WHERE Tekduze = 0"), {},
             [&](const db::Row& r) { mixed.insert(r.integer(0)); });
    ASSERT_EQ(mixed, (std::set<qint64>{2, 3, 4, 6}));

    const SummaryFilter filters[] = {{QDate(2009, 3, 1), QDate(2009, 3, 31), true, std::nullopt},
                                     {QDate(2009, 3, 1), QDate(2009, 4, 30), true, std::nullopt},
                                     {QDate(2009, 1, 1), QDate(2009, 12, 31), true, 3},
                                     {QDate(2009, 1, 1), QDate(2009, 12, 31), false, std::nullopt}};
    for (const SummaryFilter& f : filters)
        for (bool groupage : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1..%2 own %3 type %4 groupage %5")
                             .arg(f.from.toString(Qt::ISODate), f.to.toString(Qt::ISODate))
                             .arg(f.ownVehicles)
                             .arg(f.transportType.value_or(0))
                             .arg(groupage)
                             .toStdString());
            std::map<qint64, QStringList> whole;
            QStringList wholeInOrder;
            summaries::store::eachTripLine(c(), f, groupage, [&](const TripLine& l) {
                whole[l.Sefer_No] << describe(l);
                wholeInOrder << describe(l);
            });
            // A trip's lines come together, every one of them.
            QStringList grouped;
            for (const auto& [trip, lines] : whole) {
                grouped += lines;
                EXPECT_EQ(lines.size(), c().scalar(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ?"),
                                                   {trip}).toLongLong())
                    << "trip " << trip;
            }
            EXPECT_EQ(wholeInOrder, grouped);

            QStringList mixedRead, mixedOfWhole;
            summaries::store::eachMixedTripLine(c(), f, groupage, [&](const TripLine& l) { mixedRead << describe(l); });
            for (const auto& [trip, lines] : whole)
                if (mixed.count(trip)) mixedOfWhole += lines;
            EXPECT_EQ(mixedRead, mixedOfWhole);

            for (const auto& [trip, lines] : whole) {
                QStringList alone;
                summaries::store::eachLineOfTrip(c(), f, groupage, trip, [&](const TripLine& l) { alone << describe(l); });
                EXPECT_EQ(alone, lines) << "trip " << trip;
            }
        }
}

}  // namespace
