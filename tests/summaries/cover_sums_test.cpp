// The sums the file keeps for the cover summary (per header date and
// unloading country): after every kind of write (the shipment store, the
// ledger's cancel and removal, headers redated, renumbered or written after
// their line, plain SQL; another SQLite tool's writes still go through) they hold what a grouped read
// of the load lines gives, and the summary read from them gives the rows of
// the lines; a file from before the sums gets them filled when it is opened.
#include <QSqlError>
#include <random>

#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
#include "summaries/store.h"
#include "summarydata.h"
#include "support/othertool.h"

namespace {

// The kept sums and the same grouped from the lines under live dated headers.
const QString kKept = QStringLiteral(
    "SELECT Tarih, Bos_Yeri, quote(Mesafe), Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro "
    "FROM Ulke_Toplam_Yd ORDER BY 1, 2");
const QString kFromLines = QStringLiteral(
    "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, quote(MAX(h.MESAFE)), COUNT(*), "
    "COUNT(h.MiktarKG), CAST(TOTAL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)) AS INTEGER), "
    "COUNT(h.Tutar_Ytl), CAST(TOTAL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)) AS INTEGER), "
    "COUNT(h.Tutar_Usd), CAST(TOTAL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)) AS INTEGER) "
    "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
    "WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL "
    "GROUP BY 1, 2 ORDER BY 1, 2");

// The number of the schema step before the one that made the sums.
constexpr int kBeforeSums = 61;

// The summary table's kept trips.
const QString kTrips = QStringLiteral("SELECT * FROM Sefer_Ozet_Yd ORDER BY Sefer_No");

// The cover summary's rows computed from the lines themselves: sums in
// millionths, the largest distance to one place.
const QString kSummaryFromLines = QStringLiteral(
    "SELECT p.Plaka_Kod, p.il, COUNT(h.Bos_Yeri), IFNULL(CAST(ROUND(SUM(h.MiktarKG) * 1000000) AS INTEGER), ''), "
    "CASE WHEN MAX(h.MESAFE) IS NULL THEN '' ELSE printf('%.1f', MAX(h.MESAFE)) END, "
    "IFNULL(CAST(ROUND(SUM(h.Tutar_Ytl) * 1000000) AS INTEGER), ''), "
    "IFNULL(CAST(ROUND(SUM(h.Tutar_Usd) * 1000000) AS INTEGER), '') "
    "FROM Sefer_H_Yd h JOIN Plk_Kod p ON p.Plaka_Kod = h.Bos_Yeri JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
    "WHERE k.Tarih >= ? AND k.Tarih < ? AND k.Sil = 0 AND p.Plaka_Kod <> '0052' "
    "GROUP BY p.Plaka_Kod ORDER BY p.Plaka_Kod");

class CoverSums : public SummaryData {
protected:
    CoverSums() { testshipments::addPlace(c(), QStringLiteral("İ1"), QStringLiteral("İRLANDA"), 0); }

    QStringList rows(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        c().each(sql, params, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
            out << cells.join(u'|');
        });
        return out;
    }
    ::testing::AssertionResult sumsAreTheLines() {
        const QStringList kept = rows(kKept), lines = rows(kFromLines);
        if (kept == lines) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "kept [" << kept.join(" ; ").toStdString() << "]\nlines ["
                                             << lines.join(" ; ").toStdString() << "]";
    }
    // The store's read for the range as kSummaryFromLines gives it.
    QStringList summary(const QDate& from, const QDate& to) {
        QStringList out;
        const auto micros = [](const std::optional<double>& v) {
            return v ? QString::number(qRound64(*v * 1e6)) : QString();
        };
        summaries::store::eachCountryTotals(c(), from, to, {}, [&](const summaries::store::CountryTotals& t) {
            out << QStringList{t.Bos_Yeri, t.il, QString::number(t.lines), micros(t.kg),
                               t.largestDistance ? QString::number(*t.largestDistance, 'f', 1) : QString(),
                               micros(t.Tutar_Ytl), micros(t.Tutar_Usd)}
                       .join(u'|');
        });
        return out;
    }
    QStringList summaryFromLines(const QDate& from, const QDate& to) {
        return rows(kSummaryFromLines, {from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)});
    }
    qint64 line(const QString& bos, double mesafe, double kg, double ytl, const QDate& day, qint64 sefer) {
        shipment::store::LoadLine l;
        l.Sefer_No = sefer;
        l.tarih = day;
        l.Mal_Kodu = QStringLiteral("100");
        l.MiktarKG = kg;
        l.Tutar_Ytl = ytl;
        l.Tutar_Usd = ytl / 2;
        l.Yuk_Yeri = QStringLiteral("0052");
        l.Bos_Yeri = bos;
        l.MESAFE = mesafe;
        l.Arac_No = 1;
        l.Tasima_Tur = 1;
        l.islem_Dvz = QStringLiteral("YTL");
        return testshipments::writeLoadLine(c(), l);
    }
};

// A long mixed sequence of writers, the sums and the trips' rows checked after each. The choices
// come from a fixed seed, so a failure names a step that repeats.
TEST_F(CoverSums, KeptSumsAreTheLinesAfterEveryKindOfWrite) {
    std::mt19937 pick(20090301);
    const auto one = [&](int n) { return int(pick() % unsigned(n)); };
    const QString countries[] = {"49", "33", "i1", "İ1", "0052", "77"};
    const QDate days[] = {QDate(2009, 3, 1), QDate(2009, 3, 2), QDate(2009, 12, 31)};
    const double distances[] = {1200, 1500, 800};
    const double amounts[] = {100.25, 0.1, 0.2, 1999.99, -35.25, 0};
    QList<qint64> entries;
    const auto any = [&] { return entries.isEmpty() ? qint64(1) : entries[one(int(entries.size()))]; };
    const auto nullable = [&](double v) { return one(5) == 0 ? db::Null() : QVariant(v); };

    struct Writer {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Writer> writers = {
        {"a line through the shipment store",
         [&] {
             entries << line(countries[one(6)], distances[one(3)], 100 * (1 + one(30)), amounts[one(6)], days[one(3)],
                             1 + one(5));
         }},
        {"a line re-saved in place with other values",
         [&] {
             auto l = shipment::store::loadLine(c(), any());
             if (!l) return;
             l->Bos_Yeri = countries[one(6)];
             l->MESAFE = distances[one(3)];
             l->MiktarKG = 1000.5;
             l->Tutar_Ytl = amounts[one(6)];
             shipment::store::saveLoadLine(c(), *l);
         }},
        {"weights and amounts set to Null or a value",
         [&] {
             c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET MiktarKG = ?, Tutar_Ytl = ?, Tutar_Usd = ?, MESAFE = ? "
                                        "WHERE Kayit_No = ?"),
                         {nullable(250), nullable(amounts[one(6)]), nullable(0.3), nullable(distances[one(3)]), any()});
         }},
        {"a line's country to Null or another letter case",
         [&] {
             c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Bos_Yeri = ? WHERE Kayit_No = ?"),
                         {one(4) == 0 ? db::Null() : QVariant(countries[2 + one(2)]), any()});
         }},
        {"header cancelled", [&] { core::CancelPosting(c(), any()); }},
        {"header restored", [&] { c().execute(QStringLiteral("UPDATE Kayit SET Sil = 0 WHERE Kayit_No = ?"), {any()}); }},
        {"header redated or undated",
         [&] {
             c().execute(QStringLiteral("UPDATE Kayit SET Tarih = ? WHERE Kayit_No = ?"),
                         {one(6) == 0 ? db::Null() : QVariant(days[one(3)].toString(Qt::ISODate) + " 10:00:00"), any()});
         }},
        {"header removed, its line kept", [&] { core::RemovePosting(c(), any()); }},
        {"a header written for a line without one",
         [&] {
             const qint64 no = any();
             c().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Sil) SELECT ?, ?, 0 "
                                        "WHERE NOT EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = ?)"),
                         {no, days[one(3)].toString(Qt::ISODate), no});
         }},
        {"header renumbered",
         [&] {
             const qint64 to = 1000 + one(2000);
             c().execute(QStringLiteral("UPDATE OR IGNORE Kayit SET Kayit_No = ? WHERE Kayit_No = ?"), {to, any()});
             entries << to;
         }},
        {"line renumbered",
         [&] {
             const qint64 to = any();
             if (shipment::store::loadLine(c(), to)) return;
             shipment::store::renumberLoadLine(c(), any(), to);
         }},
        {"line removed with its header",
         [&] {
             const qint64 no = any();
             if (shipment::store::loadLine(c(), no)) shipment::store::removeLoadLine(c(), no, std::nullopt, false);
         }},
        {"shipment deleted", [&] { shipment::store::deleteShipment(c(), 1 + one(5)); }},
        {"lines deleted by plain SQL",
         [&] { c().execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Sefer_No = ?"), {1 + one(5)}); }},
    };
    for (int step = 0; step < 400; ++step) {
        const Writer& w = writers[size_t(one(int(writers.size())))];
        try {
            w.write();
        } catch (const AppError&) {
            // A writer that refuses (a shipment line without its header) wrote nothing.
        }
        ASSERT_TRUE(sumsAreTheLines()) << "step " << step << ": " << w.what;
        ASSERT_EQ(rows(kTrips), rows(kTripsFromLines)) << "step " << step << ": " << w.what;
        ASSERT_EQ(rows(kMonthSums), rows(kMonthSumsFromTrips)) << "step " << step << ": " << w.what;
    }
    EXPECT_EQ(summary(QDate(2009, 1, 1), QDate(2009, 12, 31)), summaryFromLines(QDate(2009, 1, 1), QDate(2009, 12, 31)));
    EXPECT_EQ(summary(QDate(2009, 3, 2), QDate(2009, 3, 2)), summaryFromLines(QDate(2009, 3, 2), QDate(2009, 3, 2)));
    clearTrips();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Ulke_Toplam_Yd")), QStringList{"0"});
}

// Amounts that do not add up exactly as doubles, written and taken away
// again, leave exact zeros; a country whose lines have no amount sums to Null.
TEST_F(CoverSums, AmountsTakenAwayAgainLeaveExactZeros) {
    const QDate day(2009, 3, 1);
    const qint64 a = line("49", 1000, 0.1, 0.1, day, 1), b = line("49", 1000, 0.2, 0.2, day, 1);
    line("49", 1000, -0.3, -0.3, day, 1);
    line("33", 900, 10, 10, day, 2);
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = NULL, Tutar_Usd = NULL WHERE Bos_Yeri = '33'"));
    core::CancelPosting(c(), a);
    c().execute(QStringLiteral("UPDATE Kayit SET Sil = 0 WHERE Kayit_No = ?"), {a});
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.7 WHERE Kayit_No = ?"), {b});
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.2 WHERE Kayit_No = ?"), {b});
    EXPECT_EQ(rows(QStringLiteral("SELECT Bos_Yeri, Kg_Mikro, Ytl_Mikro FROM Ulke_Toplam_Yd ORDER BY 1")),
              (QStringList{"33|10000000|0", "49|0|0"}));
    std::vector<summaries::store::CountryTotals> read;
    summaries::store::eachCountryTotals(c(), day, day, {}, [&](const summaries::store::CountryTotals& t) {
        read.push_back(t);
    });
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FALSE(read[0].Tutar_Ytl.has_value());   // 33: no amounts
    EXPECT_EQ(read[1].Tutar_Ytl, std::optional<double>(0.0));
    EXPECT_EQ(read[1].kg, std::optional<double>(0.0));
    EXPECT_EQ(read[1].lines, 3);
}

// Another SQLite tool, without the program's collations, cannot write the
// columns the sums follow (Turkish-ordered indexes cover them), but the
// triggers need no collation: the writes it can make to the load lines still
// go through, and leave the sums as they were.
TEST_F(CoverSums, AnotherToolsWritesStillGoThrough) {
    const qint64 a = line("49", 1000, 500, 100, QDate(2009, 3, 1), 1);
    const QStringList before = rows(kKept);
    const QString path = c().path();
    db::Connection::close(path);
    othertool::use(path, [&](QSqlQuery& q) {
        const QString sql = QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Euro = 75, Sefer_No = 9 WHERE Kayit_No = %1").arg(a);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT Sefer_No, Tutar_Euro FROM Sefer_H_Yd")), QStringList{"9|75"});
    EXPECT_EQ(rows(kKept), before);
    EXPECT_TRUE(sumsAreTheLines());
}

// A file from before the sums (no tables, no triggers, at the step before)
// and one that took the step already and runs it again: opened by the
// program, both hold the cover summary's sums and the summary table's trips
// of their lines, and new lines count.
TEST_F(CoverSums, AFileFromBeforeTheSumsGetsThemFilledFromItsLines) {
    line("49", 1000, 500, 100.25, QDate(2009, 3, 1), 1);
    line("49", 1200, 500, 10, QDate(2009, 3, 1), 1);
    line("i1", 800, 700, 200, QDate(2009, 3, 2), 2);
    const qint64 gone = line("33", 800, 700, 200, QDate(2009, 3, 2), 3);
    core::CancelPosting(c(), gone);
    const QStringList before = rows(kKept), trips = rows(kTrips);
    ASSERT_EQ(before.size(), 2);
    ASSERT_EQ(trips.size(), 3);
    ASSERT_EQ(trips, rows(kTripsFromLines));
    const struct {
        const char* what;
        bool withoutSums;
    } cases[] = {{"took the step already", false}, {"from before the sums", true}};
    const QString path = c().path();
    const int newest = c().schemaVersion();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        db::Connection::close(path);
        {
            const auto old = db::Connection::openAsIs(path);
            if (k.withoutSums) {
                for (const char* t : {"Sefer_H_Yd_Country_Insert", "Sefer_H_Yd_Country_Delete", "Sefer_H_Yd_Country_Update",
                                      "Kayit_Country_Insert", "Kayit_Country_Delete", "Kayit_Country_Update",
                                      "Sefer_H_Yd_Trip_Insert", "Sefer_H_Yd_Trip_Delete",
                                      "Sefer_H_Yd_Trip_Update"})
                    old->execute(QStringLiteral("DROP TRIGGER ") + QLatin1String(t));
                old->execute(QStringLiteral("DROP TABLE Ulke_Toplam_Yd"));
                old->execute(QStringLiteral("DROP TABLE Sefer_Ozet_Yd"));
            }
            // The step before the one that made the sums, or the newest step's.
            old->execute(QStringLiteral("PRAGMA user_version = %1").arg(k.withoutSums ? kBeforeSums : newest - 1));
        }
        EXPECT_EQ(c().schemaVersion(), newest);
        EXPECT_EQ(rows(kKept), before);
        EXPECT_EQ(rows(kTrips), trips);
        EXPECT_EQ(rows(kMonthSums), rows(kMonthSumsFromTrips));
        EXPECT_FALSE(rows(kMonthSums).isEmpty());
    }
    line("33", 800, 1, 1, QDate(2009, 3, 3), 4);
    EXPECT_TRUE(sumsAreTheLines());
    EXPECT_EQ(summary(QDate(2009, 1, 1), QDate(2009, 12, 31)), summaryFromLines(QDate(2009, 1, 1), QDate(2009, 12, 31)));
}

}  // namespace
