// The summary table reads a trip whose lines agree on the pass, date, vehicle
// and transport type from the row the file keeps of it, the others from their
// lines: on seeded companies of both kinds of trips (ties of the largest
// distance, goods without a definition, missing weights and amounts, amounts
// that round at the half), and after every kind of write to the lines, it
// gives the rows and the failures of the read of every trip's lines, and the
// kept rows are what the lines give.
#include <random>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "summaries/aggregation.h"
#include "summarydata.h"

namespace {

using summaries::SummaryTable;
using summaries::store::SummaryFilter;

const QString kMoney = QStringLiteral("##,###0.00");

class TripSums : public SummaryData {
protected:
    // The rows (and the failure, if any) of one way of reading.
    QString run(const SummaryFilter& f, bool addDistances, bool fromLines) {
        SummaryTable t({.month = f.from.month(), .addDistances = addDistances, .localPattern = kMoney,
                        .usdPattern = kMoney, .fromLines = fromLines});
        QString failure;
        try {
            t.run(c(), f);
        } catch (const AppError& e) {
            failure = QStringLiteral("failed %1: %2").arg(e.number).arg(e.text);
        }
        return (rowsOf(t.rows()) << failure).join(u'\n');
    }
    ::testing::AssertionResult bothWaysAgree() {
        const SummaryFilter filters[] = {{QDate(2009, 3, 1), QDate(2009, 3, 31), true, std::nullopt},
                                         {QDate(2009, 3, 10), QDate(2009, 3, 10), true, std::nullopt},
                                         {QDate(2009, 1, 1), QDate(2009, 12, 31), false, std::nullopt},
                                         {QDate(2009, 1, 1), QDate(2009, 12, 31), true, 3}};
        for (const SummaryFilter& f : filters)
            for (bool add : {true, false}) {
                const QString kept = run(f, add, false), lines = run(f, add, true);
                if (kept != lines)
                    return ::testing::AssertionFailure() << f.from.toString(Qt::ISODate).toStdString() << " own "
                                                         << f.ownVehicles << " add " << add << "\nkept:\n"
                                                         << kept.toStdString() << "\nlines:\n"
                                                         << lines.toStdString();
            }
        const QStringList kept = rows(QStringLiteral("SELECT * FROM Sefer_Ozet_Yd ORDER BY Sefer_No")),
                          lines = rows(kTripsFromLines);
        if (kept != lines)
            return ::testing::AssertionFailure() << "kept rows [" << kept.join(" ; ").toStdString() << "]\nlines ["
                                                 << lines.join(" ; ").toStdString() << "]";
        const QStringList months = rows(kMonthSums), fromTrips = rows(kMonthSumsFromTrips);
        if (months != fromTrips)
            return ::testing::AssertionFailure() << "month sums [" << months.join(" ; ").toStdString()
                                                 << "]\nfrom the trips [" << fromTrips.join(" ; ").toStdString() << "]";
        return ::testing::AssertionSuccess();
    }
    QStringList rows(const QString& sql) {
        QStringList out;
        c().each(sql, {}, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << (r[i].isNull() ? QStringLiteral("Null") : r.text(i));
            out << cells.join(u'|');
        });
        return out;
    }
};

// Seeded companies of trips, some uniform, some not; then writes to their
// lines, both ways compared after each.
TEST_F(TripSums, KeptTripsGiveTheRowsOfTheirLines) {
    std::mt19937 pick(20090310);
    const auto one = [&](int n) { return int(pick() % unsigned(n)); };
    const QString goods[] = {"100", "200", "300", "999"};   // 999 has no definition
    const double distances[] = {800, 1200, 1500};
    const double amounts[] = {100.25, 0.005, 0.015, 1999.99, 0.1, 0.2};
    const QString countries[] = {"49", "33"};
    for (int company = 0; company < 6; ++company) {
        SCOPED_TRACE(company);
        clearTrips();
        std::vector<Line> lines;
        for (int trip = 1; trip <= 25; ++trip) {
            const bool uniform = one(3) != 0;
            Line base{.sefer = trip, .type = 1 + one(3) * 2, .grupaj = one(4) == 0 ? 1 : 0,
                      .date = QDate(2009, 3, 1 + one(20)), .vehicle = 1 + one(2)};
            for (int n = 1 + one(4); n > 0; --n) {
                Line l = base;
                l.goods = goods[one(company == 0 ? 3 : 4)];
                l.mesafe = distances[one(3)];
                l.kg = 100 * (1 + one(20));
                l.ytl = amounts[one(6)];
                l.usd = amounts[one(6)];
                l.bos = countries[one(2)];
                l.bosIlce = one(3) == 0 ? QString() : QStringLiteral("ŞEHİR %1").arg(one(3));
                if (!uniform) {
                    if (one(2)) l.type = 1 + one(3) * 2;
                    if (one(2)) l.date = l.date.addDays(one(3));
                }
                lines.push_back(l);
            }
        }
        const std::vector<qint64> numbers = write(lines);
        if (company % 2 == 1) {
            // Missing values written by SQL, as another program leaves them.
            c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET MiktarKG = NULL WHERE Kayit_No = ?"), {numbers[3]});
            c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Usd = NULL WHERE Kayit_No % 7 = 0"));
            c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET MESAFE = NULL WHERE Kayit_No % 11 = 0"));
        }
        ASSERT_TRUE(bothWaysAgree()) << "as written";

        const auto any = [&] { return numbers[size_t(one(int(numbers.size())))]; };
        const struct {
            const char* what;
            QString sql;
        } writes[] = {
            {"a distance changed", QStringLiteral("UPDATE Sefer_H_Yd SET MESAFE = 1500 WHERE Kayit_No = ?")},
            {"a line moved to another trip", QStringLiteral("UPDATE Sefer_H_Yd SET Sefer_No = Sefer_No + 1 WHERE Kayit_No = ?")},
            {"a line's date changed", QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2009-03-25' WHERE Kayit_No = ?")},
            {"a line's type changed", QStringLiteral("UPDATE Sefer_H_Yd SET Tasima_Tur = 3 WHERE Kayit_No = ?")},
            {"a line's pass changed", QStringLiteral("UPDATE Sefer_H_Yd SET Grupaj = 1 - Grupaj WHERE Kayit_No = ?")},
            {"an amount changed", QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.025 WHERE Kayit_No = ?")},
            {"a line's goods changed", QStringLiteral("UPDATE Sefer_H_Yd SET Mal_Kodu = '999' WHERE Kayit_No = ?")},
            {"a line renumbered", QStringLiteral("UPDATE Sefer_H_Yd SET Kayit_No = Kayit_No + 10000 WHERE Kayit_No = ?")},
            {"a line removed", QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No = ?")},
        };
        for (const auto& w : writes) {
            c().execute(w.sql, {any()});
            ASSERT_TRUE(bothWaysAgree()) << w.what;
        }
    }
}

// A trip whose first line of the largest distance has goods without a
// definition takes the next line of that distance (read from its lines); one
// without another such line fails as its lines do.
TEST_F(TripSums, AnUndefinedRouteGoodsFallsBackToTheLines) {
    write({{.sefer = 1, .goods = "999", .mesafe = 1500}, {.sefer = 1, .goods = "200", .mesafe = 1500},
           {.sefer = 2, .goods = "100", .mesafe = 900}});
    const SummaryFilter f{QDate(2009, 3, 1), QDate(2009, 3, 31), true, std::nullopt};
    EXPECT_EQ(run(f, true, false), run(f, true, true));
    EXPECT_TRUE(run(f, true, false).startsWith(QStringLiteral("3|1|200|MAKİNE")));
    write({{.sefer = 3, .goods = "999", .mesafe = 1500}, {.sefer = 3, .goods = "200", .mesafe = 1000}});
    EXPECT_EQ(run(f, true, false), run(f, true, true));
    EXPECT_TRUE(run(f, true, false).contains(QStringLiteral("failed 3021")));
}

}  // namespace
