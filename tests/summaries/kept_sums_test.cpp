// The kept sums as each line adds to them: a trip's row after lines written in
// and out of its order, with ties, missing and unreadable values; the cover
// summary's sums of a day and country near the largest amounts after a line
// is corrected; and a file whose sums the earlier triggers kept, opened by
// this program, with its rows as its lines give them.
#include <QFile>
#include <QSqlDriver>
#include <random>
#include <sqlite3.h>

#include "platform/db/db.h"
#include "shipment/store_lines.h"
#include "summarydata.h"

namespace {

// The cover summary's sums and the same grouped from the lines under live
// dated headers, the amounts added as whole millionths (a sum past 64 bits
// fails the read instead of rounding).
const QString kKeptCountrySums = QStringLiteral(
    "SELECT Tarih, Bos_Yeri, quote(Mesafe), Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro "
    "FROM Ulke_Toplam_Yd ORDER BY 1, 2");
const QString kCountrySumsOfLines = QStringLiteral(
    "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, quote(MAX(h.MESAFE)), COUNT(*), "
    "COUNT(h.MiktarKG), IFNULL(SUM(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)), 0), "
    "COUNT(h.Tutar_Ytl), IFNULL(SUM(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)), 0), "
    "COUNT(h.Tutar_Usd), IFNULL(SUM(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)), 0) "
    "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
    "WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL "
    "GROUP BY 1, 2 ORDER BY 1, 2");
const QString kKeptTripRows = QStringLiteral("SELECT * FROM Sefer_Ozet_Yd ORDER BY Sefer_No");

// The schema step that made the kept sums.
constexpr int kStepOfTheSums = 62;

class KeptSums : public SummaryData {
protected:
    QStringList rows(const QString& sql) { return rows(c(), sql); }
    static QStringList rows(db::Connection& on, const QString& sql) {
        QStringList out;
        on.each(sql, {}, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << (r[i].isNull() ? QStringLiteral("Null") : r.text(i));
            out << cells.join(u'|');
        });
        return out;
    }
    static ::testing::AssertionResult same(const QStringList& kept, const QStringList& lines) {
        if (kept == lines) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "kept [" << kept.join(" ; ").toStdString() << "]\nlines ["
                                             << lines.join(" ; ").toStdString() << "]";
    }
    ::testing::AssertionResult tripsAreTheLines() {
        if (auto r = same(rows(kKeptTripRows), rows(kTripsFromLines)); !r) return r;
        return same(rows(kMonthSums), rows(kMonthSumsFromTrips));
    }
    ::testing::AssertionResult sumsAreTheLines() { return same(rows(kKeptCountrySums), rows(kCountrySumsOfLines)); }
};

// Lines written by SQL as other writers leave them: mostly after the trip's
// last line, some before it; the same or another date and vehicle; ties of
// the largest distance, distances that come only later, missing values and a
// text where a number belongs; with removals, moves and changed amounts in
// between. The trips' rows are those of their lines after every write.
TEST_F(KeptSums, TripRowsAreTheirLinesWhateverOrderTheLinesComeIn) {
    std::mt19937 pick(20090312);
    const auto one = [&](int n) { return int(pick() % unsigned(n)); };
    const auto maybe = [&](const QVariant& v, int inN) { return one(inN) == 0 ? db::Null() : v; };
    const double distances[] = {800, 1200, 1500};
    const double amounts[] = {100.25, 0.1, 0.2, 0.005, 0.015, 1999.99, 1.0 / 3};
    qint64 next = 1000;
    std::vector<qint64> written;
    for (int step = 0; step < 400; ++step) {
        const int what = one(20);
        QString did;
        if (what < 14 || written.empty()) {
            // After the last line, or now and then below the trip's lines.
            const qint64 no = one(6) == 0 ? 1 + one(999) : ++next;
            const QVariant mesafe = one(60) == 0 ? QVariant(QStringLiteral("yok")) : maybe(distances[one(3)], 5);
            c().execute(QStringLiteral("INSERT OR IGNORE INTO Sefer_H_Yd (Kayit_No, Sefer_No, Grupaj, tarih, Arac_No, "
                                       "Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Bos_ilce, MESAFE, MiktarKG, Tutar_Ytl, "
                                       "Tutar_Usd) VALUES (?, ?, 0, ?, ?, 1, ?, '0052', '49', ?, ?, ?, ?, ?)"),
                        {no, 1 + one(20), one(30) == 0 ? "2009-03-11" : "2009-03-10", one(30) == 0 ? 2 : 1,
                         one(2) ? "100" : "200", QStringLiteral("ŞEHİR %1").arg(step), mesafe,
                         maybe(100 * (1 + one(9)), 6), maybe(amounts[one(7)], 6), maybe(amounts[one(7)], 6)});
            written.push_back(no);
            did = QStringLiteral("line %1 written").arg(no);
        } else {
            const qint64 no = written[size_t(one(int(written.size())))];
            const struct {
                const char* what;
                const char* sql;
            } writes[] = {
                {"removed", "DELETE FROM Sefer_H_Yd WHERE Kayit_No = ?"},
                {"moved to another trip", "UPDATE Sefer_H_Yd SET Sefer_No = 1 + Sefer_No % 20 WHERE Kayit_No = ?"},
                {"amount changed", "UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.7 WHERE Kayit_No = ?"},
                {"distance shortened", "UPDATE Sefer_H_Yd SET MESAFE = 500 WHERE Kayit_No = ?"},
                {"distance lengthened", "UPDATE Sefer_H_Yd SET MESAFE = 1500 WHERE Kayit_No = ?"},
                {"date changed", "UPDATE Sefer_H_Yd SET tarih = '2009-03-10' WHERE Kayit_No = ?"},
            };
            const auto& w = writes[size_t(what - 14)];
            c().execute(QString::fromLatin1(w.sql), {no});
            did = QStringLiteral("line %1 %2").arg(no).arg(QLatin1String(w.what));
        }
        ASSERT_TRUE(tripsAreTheLines()) << "step " << step << ": " << did.toStdString();
    }
    // The seed reached both kinds of trips.
    EXPECT_FALSE(rows(QStringLiteral("SELECT 1 FROM Sefer_Ozet_Yd WHERE Tekduze = 1")).isEmpty());
    EXPECT_FALSE(rows(QStringLiteral("SELECT 1 FROM Sefer_Ozet_Yd WHERE Tekduze = 0")).isEmpty());
    // The lines stood without the revenue postings a shipment gives them: gone
    // before the tear-down holds the file's documents to their postings.
    c().execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
}

// A day and country whose lines together come near the largest sum the kept
// whole millionths hold, each line within the largest amount the program
// accepts: a line corrected upwards, then down to a small amount, leaves the
// sums of the lines (a sum that held the old and the new value at once would
// pass 64 bits and lose its exactness for good).
TEST_F(KeptSums, ALineCorrectedNearTheLargestAmountsLeavesExactSums) {
    const double largest = 99999999999.99;
    std::vector<Line> lines(92, Line{.sefer = 1, .kg = 1000, .ytl = largest, .usd = 1});
    lines.back().ytl = 50000000000.0;
    const qint64 corrected = write(lines).back();
    ASSERT_TRUE(sumsAreTheLines());
    for (const double ytl : {largest, 25.0}) {
        auto l = shipment::store::loadLine(c(), corrected);
        ASSERT_TRUE(l.has_value());
        l->Tutar_Ytl = ytl;
        shipment::store::saveLoadLine(c(), *l);
        EXPECT_TRUE(sumsAreTheLines()) << ytl;
    }
    EXPECT_TRUE(tripsAreTheLines());
}

// A file whose sums the earlier triggers kept (the step that made them, and
// lines written under its triggers: mixed trips among them), opened by this
// program: its kept rows are what its lines give, and stay so as lines are
// added, corrected and removed.
TEST_F(KeptSums, AFileKeptByTheEarlierTriggersUpgrades) {
    const QString path = c().path();
    const int newest = c().schemaVersion();
    db::Connection::close(path);
    {
        const auto old = db::Connection::openAsIs(path);
        // Back to the file as the step left it: its triggers, no later views.
        for (const char* name : {"Sefer_H_Yd_Country_Insert", "Sefer_H_Yd_Country_Delete", "Sefer_H_Yd_Country_Update",
                                 "Kayit_Country_Insert", "Kayit_Country_Delete", "Kayit_Country_Update",
                                 "Sefer_H_Yd_Trip_Insert", "Sefer_H_Yd_Trip_Delete",
                                 "Sefer_H_Yd_Trip_Update"})
            old->execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + QLatin1String(name));
        for (const QString& view : rows(*old, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'view' AND "
                                                              "(sql LIKE '%Sefer_H_Yd%' OR sql LIKE '%Ulke_Toplam%')")))
            old->execute(QStringLiteral("DROP VIEW IF EXISTS ") + view);
        QFile step(QStringLiteral(DRAVONIK_SCHEMA_DIR "/company/0062-cover-summary-sums.sql"));
        ASSERT_TRUE(step.open(QIODevice::ReadOnly));
        sqlite3* raw = *static_cast<sqlite3* const*>(old->sql().driver()->handle().data());
        ASSERT_EQ(sqlite3_exec(raw, step.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        old->execute(QStringLiteral("PRAGMA user_version = %1").arg(kStepOfTheSums));

        // Lines under the earlier triggers: a uniform trip, a mixed one (another
        // date on its second line, a tie of the longest distance), a cancelled header.
        const char* kLine = "INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Grupaj, tarih, Arac_No, Tasima_Tur, Mal_Kodu, "
                            "Yuk_Yeri, Bos_Yeri, MESAFE, MiktarKG, Tutar_Ytl, Tutar_Usd) "
                            "VALUES (?, ?, 0, ?, 1, 1, '100', '0052', ?, ?, ?, ?, ?)";
        const struct {
            qint64 no, sefer;
            const char* day;
            const char* bos;
            double mesafe, kg, ytl;
        } lines[] = {{1, 1, "2009-03-10", "49", 1200, 1000, 100.25},   {2, 1, "2009-03-10", "49", 1500, 500, 0.1},
                     {3, 1, "2009-03-10", "33", 1500, 700, 0.2},      {4, 2, "2009-03-10", "49", 800, 250, 1999.99},
                     {5, 2, "2009-03-12", "49", 900, 250, 0.005},     {6, 2, "2009-03-10", "33", 900, 300, 0.015},
                     {7, 3, "2009-03-11", "49", 1000, 100, 35.5}};
        for (const auto& l : lines) {
            old->execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Sil) VALUES (?, ?, ?)"),
                         {l.no, QString::fromLatin1(l.day), l.no == 6 ? 1 : 0});
            old->execute(QString::fromLatin1(kLine), {l.no, l.sefer, QString::fromLatin1(l.day), QString::fromLatin1(l.bos),
                                                      l.mesafe, l.kg, l.ytl, l.ytl / 2});
        }
        ASSERT_EQ(rows(*old, QStringLiteral("SELECT count(*) FROM Sefer_Ozet_Yd WHERE Tekduze = 0")), QStringList{"1"});
    }
    EXPECT_EQ(c().schemaVersion(), newest);
    EXPECT_TRUE(tripsAreTheLines());
    EXPECT_TRUE(sumsAreTheLines());
    // The upgraded rows go on by what each write adds and takes away.
    write({{.sefer = 1, .mesafe = 1500, .ytl = 10}, {.sefer = 2, .mesafe = 2000, .ytl = 20}});
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 5, MESAFE = 600 WHERE Kayit_No = 2"));
    c().execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No = 5"));
    EXPECT_TRUE(tripsAreTheLines());
    EXPECT_TRUE(sumsAreTheLines());
    // The line under the cancelled header is one no save leaves: gone before the
    // tear-down holds the file's documents to their postings.
    c().execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No = 6"));
}

}  // namespace
