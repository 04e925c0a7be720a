// The summary table read from the sums the file keeps per month: on a company
// of trips over the year (a month's last moment and the next month's first,
// groupage trips, one of them into a single-goods row described "Grupaj", a
// code written with a space, another vehicle and type, a cancelled header, a
// removed line, a deleted trip), every month and the year show the rows of
// the read of every trip's lines, and are read from the sums; a range or a
// trip the sums cannot stand for is read from the trips and shows the same;
// a file from before the sums gets them filled and shows what it showed.
#include <QFile>
#include <QSqlDriver>
#include <sqlite3.h>

#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
#include "summaries/aggregation.h"
#include "summaries/store_keptsums.h"
#include "summarydata.h"

namespace monthsums {

using summaries::SummaryTable;
using summaries::store::SummaryFilter;

const QString kCents = QStringLiteral("##,###0.00");

class MonthSums : public SummaryData {
protected:
    struct Read {
        QString rows;
        bool months = false;
    };
    Read run(const SummaryFilter& f, bool addDistances, bool fromLines, const QString& pattern = kCents) {
        SummaryTable t({.month = f.from.month(), .addDistances = addDistances, .localPattern = pattern,
                        .usdPattern = pattern, .fromLines = fromLines});
        QString failure;
        try {
            t.run(c(), f);
        } catch (const AppError& e) {
            failure = QStringLiteral("failed %1: %2").arg(e.number).arg(e.text);
        }
        return {(rowsOf(t.rows()) << failure).join(u'\n'), t.readMonths()};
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
    // Every month of 2009 and the year, own vehicles and others', every type
    // and type 3, distances added and not: the sums give the lines' rows.
    // `fromMonths` unset: whichever way each range is read.
    ::testing::AssertionResult everyRangeAgrees(std::optional<bool> fromMonths = true) {
        std::vector<SummaryFilter> filters;
        for (int m = 1; m <= 12; ++m) {
            const QDate first(2009, m, 1);
            filters.push_back({first, first.addMonths(1).addDays(-1), true, std::nullopt});
        }
        filters.push_back({QDate(2009, 1, 1), QDate(2009, 12, 31), true, std::nullopt});
        filters.push_back({QDate(2009, 1, 1), QDate(2009, 12, 31), false, std::nullopt});
        filters.push_back({QDate(2009, 1, 1), QDate(2009, 12, 31), true, 3});
        filters.push_back({QDate(2009, 3, 1), QDate(2009, 4, 30), true, std::nullopt});
        for (const SummaryFilter& f : filters)
            for (bool add : {true, false}) {
                const Read months = run(f, add, false), lines = run(f, add, true);
                if (months.rows != lines.rows || (fromMonths && months.months != *fromMonths))
                    return ::testing::AssertionFailure()
                           << f.from.toString(Qt::ISODate).toStdString() << " to " << f.to.toString(Qt::ISODate).toStdString()
                           << " own " << f.ownVehicles << " add " << add << " read from the months " << months.months
                           << "\nmonths:\n" << months.rows.toStdString() << "\nlines:\n" << lines.rows.toStdString();
            }
        const QStringList kept = rows(kMonthSums), fromTrips = rows(kMonthSumsFromTrips);
        if (kept != fromTrips)
            return ::testing::AssertionFailure() << "month sums [" << kept.join(" ; ").toStdString()
                                                 << "]\nfrom the trips [" << fromTrips.join(" ; ").toStdString() << "]";
        return keptCountsAgree();
    }
    // The trips and distance counts each sums row keeps, against its trips.
    ::testing::AssertionResult keptCountsAgree() {
        const std::pair<const char*, const char*> kept[] = {
            {"SELECT Ay, Anahtar, Sefer_No FROM Sefer_Ay_Uye ORDER BY 1, 2, 3",
             "SELECT Ay, Anahtar, Sefer_No FROM Sefer_Ay_Pay ORDER BY 1, 2, 3"},
            {"SELECT Ay, Anahtar, Mesafe, Sefer FROM Sefer_Ay_Mesafe ORDER BY 1, 2, 3",
             "SELECT Ay, Anahtar, Mesafe, COUNT(*) FROM Sefer_Ay_Pay WHERE Mesafe IS NOT NULL "
             "GROUP BY Ay, Anahtar, Mesafe ORDER BY 1, 2, 3"}};
        for (const auto& [table, trips] : kept)
            if (rows(QLatin1String(table)) != rows(QLatin1String(trips)))
                return ::testing::AssertionFailure() << table << "\n[" << rows(QLatin1String(table)).join(" ; ").toStdString()
                                                     << "]\nfrom the trips [" << rows(QLatin1String(trips)).join(" ; ").toStdString()
                                                     << "]";
        return ::testing::AssertionSuccess();
    }
    // The year's trips: what each later case writes and takes away.
    std::vector<qint64> writeYear() {
        std::vector<Line> lines;
        for (int m = 1; m <= 12; ++m)
            for (int n = 0; n < 3; ++n) {
                const qint64 trip = m * 10 + n;
                Line l{.sefer = trip, .goods = n == 2 ? QStringLiteral("200") : QStringLiteral("100"),
                       .mesafe = double(900 + 100 * n + m), .kg = double(1000 + 7 * m), .ytl = 100.25 + m,
                       .usd = 0.1, .bos = m % 2 ? QStringLiteral("49") : QStringLiteral("33"),
                       .type = n == 1 ? 3 : 1, .date = QDate(2009, m, 1 + (5 * n + m) % 28),
                       .vehicle = m % 4 == 0 && n == 0 ? 2 : 1};
                lines.push_back(l);
                // A second line of the trip: shorter, its amounts adding a tenth and a fifth.
                l.mesafe -= 50;
                l.kg = 500;
                l.ytl = 0.2;
                l.usd = 0.2;
                l.bosIlce = QString();
                lines.push_back(l);
            }
        // The last moment of March and the first of April, as the shipment store writes times.
        lines.push_back({.sefer = 301, .mesafe = 700, .date = QDate(2009, 3, 31)});
        lines.push_back({.sefer = 401, .mesafe = 700, .date = QDate(2009, 4, 1)});
        // Groupage: into the single-goods row of goods "300" ("Grupaj"), and a route of its own.
        lines.push_back({.sefer = 501, .goods = "300", .mesafe = 1100, .date = QDate(2009, 5, 3)});
        lines.push_back({.sefer = 502, .mesafe = 1100, .grupaj = 1, .date = QDate(2009, 5, 9)});
        lines.push_back({.sefer = 502, .goods = "200", .mesafe = 600, .grupaj = 1, .date = QDate(2009, 5, 9)});
        lines.push_back({.sefer = 503, .mesafe = 1300, .bos = "33", .grupaj = 1, .date = QDate(2009, 6, 9)});
        // The same route with the loading country written with a space: one row, the first trip's text.
        lines.push_back({.sefer = 601, .mesafe = 1250, .yuk = "0052 ", .date = QDate(2009, 6, 20)});
        return write(lines);
    }
};

TEST_F(MonthSums, EveryMonthAndTheYearShowTheRowsOfTheLines) {
    const std::vector<qint64> numbers = writeYear();
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2009-03-31 23:59:59' WHERE Sefer_No = 301"));
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2009-04-01 00:00:00' WHERE Sefer_No = 401"));
    ASSERT_TRUE(everyRangeAgrees()) << "as written";

    // A cancelled header (the table reads the lines whatever their header), a
    // line removed from its trip, a trip deleted, a trip moved to another month.
    ASSERT_TRUE(core::CancelPosting(c(), numbers[4]));
    ASSERT_TRUE(everyRangeAgrees()) << "a header cancelled";
    shipment::store::removeLoadLine(c(), numbers[7], std::nullopt, false);
    ASSERT_TRUE(everyRangeAgrees()) << "a line removed";
    shipment::store::deleteShipment(c(), 50);
    ASSERT_TRUE(everyRangeAgrees()) << "the first trip of May deleted";
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2009-08-02' WHERE Sefer_No = 71"));
    ASSERT_TRUE(everyRangeAgrees()) << "a trip moved from July to August";
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET MESAFE = 100 WHERE Sefer_No = 62"));
    ASSERT_TRUE(everyRangeAgrees()) << "the longest trip of a row shortened";
    c().execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Sefer_No = 20"));
    ASSERT_TRUE(everyRangeAgrees()) << "a trip's lines deleted by plain SQL";
    // What no save leaves, gone before the tear-down holds the file's documents
    // to their postings: the line under the cancelled header, headers without lines.
    c().execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No = ?"), {numbers[4]});
    c().execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No NOT IN (SELECT Kayit_No FROM Sefer_H_Yd)"));
    EXPECT_TRUE(everyRangeAgrees()) << "the lines' headers removed";
}

// What the sums cannot stand for is read trip by trip, and shows the same:
// each case alone on the year's trips, then taken back.
TEST_F(MonthSums, WhatTheSumsCannotStandForIsReadFromTheTrips) {
    writeYear();
    const struct {
        const char* what;
        const char* spoil;
        const char* mend;
    } cases[] = {
        {"an amount below the hundredth", "UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.005 WHERE Kayit_No = %1",
         "UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.2 WHERE Kayit_No = %1"},
        {"a weight with a fraction", "UPDATE Sefer_H_Yd SET MiktarKG = 500.5 WHERE Kayit_No = %1",
         "UPDATE Sefer_H_Yd SET MiktarKG = 500 WHERE Kayit_No = %1"},
        {"a distance with a fraction", "UPDATE Sefer_H_Yd SET MESAFE = 2000.5 WHERE Kayit_No = %1",
         "UPDATE Sefer_H_Yd SET MESAFE = 2000 WHERE Kayit_No = %1"},
        {"a missing weight", "UPDATE Sefer_H_Yd SET MiktarKG = NULL WHERE Sefer_No = 31",
         "UPDATE Sefer_H_Yd SET MiktarKG = 500 WHERE Sefer_No = 31"},
        {"a missing amount on the second trip of a row", "UPDATE Sefer_H_Yd SET Tutar_Usd = NULL WHERE Sefer_No = 30",
         "UPDATE Sefer_H_Yd SET Tutar_Usd = 0.2 WHERE Sefer_No = 30"},
        {"route goods without a definition", "UPDATE Sefer_H_Yd SET Mal_Kodu = '999' WHERE Sefer_No = 22",
         "UPDATE Sefer_H_Yd SET Mal_Kodu = '200' WHERE Sefer_No = 22"},
        {"a trip whose lines differ", "UPDATE Sefer_H_Yd SET tarih = '2009-09-02' WHERE Kayit_No = (SELECT MIN(Kayit_No) "
                                      "FROM Sefer_H_Yd WHERE Sefer_No = 91)",
         "UPDATE Sefer_H_Yd SET tarih = (SELECT MAX(tarih) FROM Sefer_H_Yd WHERE Sefer_No = 91) WHERE Sefer_No = 91"},
        {"a date that is no date", "UPDATE Sefer_H_Yd SET tarih = '2009-10-00' WHERE Sefer_No = 101",
         "UPDATE Sefer_H_Yd SET tarih = '2009-10-05' WHERE Sefer_No = 101"},
    };
    ASSERT_TRUE(everyRangeAgrees());
    const SummaryFilter year{QDate(2009, 1, 1), QDate(2009, 12, 31), true, std::nullopt};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // %1: the second line of trip 31.
        const QString lastOf31 = QStringLiteral("(SELECT MAX(Kayit_No) FROM Sefer_H_Yd WHERE Sefer_No = 31)");
        c().execute(QString::fromLatin1(k.spoil).replace(QStringLiteral("%1"), lastOf31));
        EXPECT_TRUE(everyRangeAgrees(std::nullopt));
        EXPECT_FALSE(run(year, true, false).months);
        c().execute(QString::fromLatin1(k.mend).replace(QStringLiteral("%1"), lastOf31));
        EXPECT_TRUE(everyRangeAgrees());
    }
    // A range that is not whole months, and amount patterns the sums do not round as the table does.
    const SummaryFilter part{QDate(2009, 3, 2), QDate(2009, 4, 30), true, std::nullopt};
    EXPECT_FALSE(run(part, true, false).months);
    EXPECT_EQ(run(part, true, false).rows, run(part, true, true).rows);
    for (const QString& pattern : {QStringLiteral("##,###0"), QStringLiteral("##,###0.0"), QString()}) {
        EXPECT_FALSE(run(year, true, false, pattern).months) << pattern.toStdString();
        EXPECT_EQ(run(year, true, false, pattern).rows, run(year, true, true, pattern).rows) << pattern.toStdString();
    }
    EXPECT_TRUE(run(year, true, false, QStringLiteral("##,###0.000")).months);
}

// A file from before the sums (at the step before, without the table, its
// triggers and index), opened by the program: the sums are filled from the
// kept trips and the year shows what it showed, read from them.
TEST_F(MonthSums, AFileFromBeforeTheSumsShowsTheSameYear) {
    writeYear();
    const SummaryFilter year{QDate(2009, 1, 1), QDate(2009, 12, 31), true, std::nullopt};
    const QString before = run(year, true, true).rows;
    const QString path = c().path();
    const int newest = c().schemaVersion();
    db::Connection::close(path);
    {
        const auto old = db::Connection::openAsIs(path);
        for (const char* t : {"Sefer_Ay_Uye", "Sefer_Ay_Mesafe"})
            old->execute(QStringLiteral("DROP TABLE ") + QLatin1String(t));
        for (const char* t : {"Sefer_Ozet_Yd_Ay_Insert", "Sefer_Ozet_Yd_Ay_Delete", "Sefer_Ozet_Yd_Ay_Update_Out",
                              "Sefer_Ozet_Yd_Ay_Update_In", "Sefer_Ay_Degisim_Insert"})
            old->execute(QStringLiteral("DROP TRIGGER ") + QLatin1String(t));
        for (const char* v : {"Sefer_Ay_Degisim", "Sefer_Ay_Hesap", "Sefer_Ay_Pay"})
            old->execute(QStringLiteral("DROP VIEW ") + QLatin1String(v));
        old->execute(QStringLiteral("DROP TABLE Sefer_Ay_Yd"));
        old->execute(QStringLiteral("DROP INDEX Sefer_Ozet_Yd_Arac"));
        old->execute(QStringLiteral("PRAGMA user_version = 64"));
    }
    EXPECT_EQ(c().schemaVersion(), newest);
    EXPECT_TRUE(everyRangeAgrees());
    const Read after = run(year, true, false);
    EXPECT_TRUE(after.months);
    EXPECT_EQ(after.rows, before);
    EXPECT_GT(rows(kMonthSums).size(), 12);
}

// A trip whose route line moves at every line (each new line longer, to
// another country and goods: a multi-drop trip entered nearest first) leaves
// its sums row and enters another at every line, taking the row's largest
// distance and first trip with it; lines then taken away one by one from the
// longest bring it back through every row. Beside it other trips of the
// vehicle and month, some with the same distances.
TEST_F(MonthSums, ATripWhoseRouteMovesAtEveryLineKeepsItsRowsExact) {
    writeYear();
    std::vector<Line> others;
    for (int n = 0; n < 6; ++n)
        others.push_back({.sefer = 700 + n, .goods = n % 2 ? QStringLiteral("100") : QStringLiteral("200"),
                          .mesafe = double(1500 + 100 * (n % 3)), .bos = n % 3 ? QStringLiteral("33") : QStringLiteral("49"),
                          .date = QDate(2009, 7, 3 + n)});
    write(others);
    ASSERT_TRUE(everyRangeAgrees());
    std::vector<qint64> mine;
    for (int i = 0; i < 8; ++i) {
        const Line l{.sefer = 699, .goods = i % 2 ? QStringLiteral("200") : QStringLiteral("100"),
                     .mesafe = double(1400 + 50 * i), .bos = i % 3 == 0 ? QStringLiteral("49") : QStringLiteral("33"),
                     .date = QDate(2009, 7, 2)};
        mine.push_back(write({l}).front());
        ASSERT_TRUE(everyRangeAgrees()) << "line " << i;
    }
    for (int i = 7; i >= 1; --i) {
        shipment::store::removeLoadLine(c(), mine[size_t(i)], std::nullopt, false);
        ASSERT_TRUE(everyRangeAgrees()) << "line " << i << " removed";
    }
    shipment::store::deleteShipment(c(), 699);
    EXPECT_TRUE(everyRangeAgrees()) << "the trip deleted";
}

// A file at the step before the kept counts, holding trips, opened by the
// program: the counts are filled from its trips, and the sums stay exact as
// trips move afterwards.
TEST_F(MonthSums, AFileFromBeforeTheKeptCountsGetsThemFromItsTrips) {
    writeYear();
    const QString path = c().path();
    const int newest = c().schemaVersion();
    ASSERT_GE(newest, 66) << "the kept counts come with step 66";
    db::Connection::close(path);
    {
        const auto old = db::Connection::openAsIs(path);
        old->execute(QStringLiteral("DROP TRIGGER Sefer_Ay_Degisim_Insert"));
        old->execute(QStringLiteral("DROP TABLE Sefer_Ay_Uye"));
        old->execute(QStringLiteral("DROP TABLE Sefer_Ay_Mesafe"));
        // The step before as it stands (it runs again: its sums filled afresh).
        QFile step(QStringLiteral(DRAVONIK_SCHEMA_DIR "/company/0065-trip-sums-by-month.sql"));
        ASSERT_TRUE(step.open(QIODevice::ReadOnly));
        sqlite3* h = *static_cast<sqlite3* const*>(old->sql().driver()->handle().constData());
        ASSERT_EQ(sqlite3_exec(h, step.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(h);
        old->execute(QStringLiteral("PRAGMA user_version = 65"));
        // Written at that step: a trip that changes its row.
        old->execute(QStringLiteral("UPDATE Sefer_H_Yd SET MESAFE = 5000, Bos_Yeri = '33' WHERE Sefer_No = 71"));
    }
    EXPECT_EQ(c().schemaVersion(), newest);
    EXPECT_TRUE(everyRangeAgrees()) << "upgraded";
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET MESAFE = 100 WHERE Sefer_No = 71"));
    EXPECT_TRUE(everyRangeAgrees()) << "its longest trip shortened after the upgrade";
    shipment::store::deleteShipment(c(), 70);
    EXPECT_TRUE(everyRangeAgrees()) << "its first trip deleted after the upgrade";
}

// Month sums written wrong behind the triggers' back (as a tool that replaces
// rows leaves them): the repair's rebuild writes them again from the trips.
TEST_F(MonthSums, TheRepairRebuildsWrongMonthSums) {
    writeYear();
    const SummaryFilter year{QDate(2009, 1, 1), QDate(2009, 12, 31), true, std::nullopt};
    const QString lines = run(year, true, true).rows;
    c().execute(QStringLiteral("UPDATE Sefer_Ay_Yd SET Ytl_Kurus = Ytl_Kurus + 1, Ilk = Ilk + 1 WHERE Ay = '2009-05'"));
    ASSERT_NE(run(year, true, false).rows, lines);
    const summaries::store::KeptSumsRepair r = summaries::store::rebuildKeptSums(c());
    EXPECT_EQ(r.mended.size(), 1);
    EXPECT_TRUE(r.mended.join(u' ').contains(QStringLiteral("Sefer_Ay_Yd"))) << r.mended.join(u' ').toStdString();
    EXPECT_TRUE(everyRangeAgrees());
    // The counts the rows keep, likewise.
    c().execute(QStringLiteral("DELETE FROM Sefer_Ay_Uye WHERE Ay = '2009-06'"));
    c().execute(QStringLiteral("UPDATE Sefer_Ay_Mesafe SET Sefer = Sefer + 2 WHERE Ay = '2009-07'"));
    ASSERT_FALSE(keptCountsAgree());
    const summaries::store::KeptSumsRepair counts = summaries::store::rebuildKeptSums(c());
    EXPECT_EQ(counts.mended.size(), 2) << counts.mended.join(u' ').toStdString();
    EXPECT_TRUE(everyRangeAgrees());
}

}  // namespace monthsums
