// The counts the company file keeps so that a write reads one row instead of
// a company's history: the distances of each day and country (the cover
// summary's largest distance after a line leaves) and the batches of live
// purchases (the next batch number). Each is held, after every kind of write
// another tool or the program makes, to what its lines give; and a file made
// before the counts (its triggers those of the step before) gets them filled
// when this program opens it.
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlQuery>
#include <cmath>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "../support/companyfixture.h"
#include "core/ledger.h"
#include "platform/db/db.h"

// Named: the folder builds as one unit, and its ledger tests have helpers of these names.
namespace keptcounts {

QStringList rowsOf(db::Connection& c, const QString& sql) {
    QStringList out;
    c.each(sql, {}, [&](const db::Row& r) {
        QStringList cells;
        for (int i = 0; i < r.fieldCount(); ++i) cells << (r[i].isNull() ? QStringLiteral("Null") : r.text(i));
        out << cells.join(u'|');
    });
    return out;
}

::testing::AssertionResult same(const QStringList& kept, const QStringList& lines) {
    if (kept == lines) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "kept [" << kept.join(" ; ").toStdString() << "]\nlines ["
                                         << lines.join(" ; ").toStdString() << "]";
}

// The day and country sums with their largest distance, kept and from the lines.
::testing::AssertionResult distancesAreTheLines(db::Connection& c) {
    const auto kept = rowsOf(c, QStringLiteral("SELECT Tarih, Bos_Yeri, quote(Mesafe), Satir FROM Ulke_Toplam_Yd "
                                               "ORDER BY 1, 2"));
    const auto lines = rowsOf(c, QStringLiteral(
        "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, quote(MAX(h.MESAFE)), COUNT(*) FROM Sefer_H_Yd h "
        "JOIN Kayit k ON k.Kayit_No = h.Kayit_No WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL "
        "GROUP BY 1, 2 ORDER BY 1, 2"));
    const auto counted = rowsOf(c, QStringLiteral("SELECT Tarih, Bos_Yeri, quote(Mesafe), Satir FROM Ulke_Mesafe_Yd "
                                                  "ORDER BY 1, 2, Mesafe"));
    const auto countedLines = rowsOf(c, QStringLiteral(
        "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, quote(h.MESAFE), COUNT(*) FROM Sefer_H_Yd h "
        "JOIN Kayit k ON k.Kayit_No = h.Kayit_No WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL "
        "AND h.MESAFE IS NOT NULL GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE ORDER BY 1, 2, h.MESAFE"));
    if (auto r = same(kept, lines); !r) return r;
    if (auto r = same(counted, countedLines); !r) return r;
    // The summary table's month sums, kept and grouped from the kept trips,
    // and the trips and distance counts each sums row keeps.
    if (auto r = same(rowsOf(c, QStringLiteral("SELECT * FROM Sefer_Ay_Yd ORDER BY Ay, Anahtar")),
                      rowsOf(c, QStringLiteral("SELECT * FROM Sefer_Ay_Hesap ORDER BY Ay, Anahtar")));
        !r)
        return r;
    if (auto r = same(rowsOf(c, QStringLiteral("SELECT * FROM Sefer_Ay_Uye ORDER BY 1, 2, 3")),
                      rowsOf(c, QStringLiteral("SELECT Ay, Anahtar, Sefer_No FROM Sefer_Ay_Pay ORDER BY 1, 2, 3")));
        !r)
        return r;
    return same(rowsOf(c, QStringLiteral("SELECT Ay, Anahtar, Mesafe, Sefer FROM Sefer_Ay_Mesafe "
                                         "ORDER BY 1, 2, Mesafe")),
                rowsOf(c, QStringLiteral("SELECT Ay, Anahtar, Mesafe, COUNT(*) FROM Sefer_Ay_Pay "
                                         "WHERE Mesafe IS NOT NULL GROUP BY Ay, Anahtar, Mesafe ORDER BY 1, 2, Mesafe")));
}

// The rule as it reads from every goods line of a live purchase.
qint64 batchByFullRead(db::Connection& c) {
    const QVariant last = c.scalar(QStringLiteral(
        "SELECT MAX(CAST(S.Lot_No AS REAL)) FROM Stok_H S JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
        "WHERE K.Sil = 0 AND K.Evrak_Kodu = 2 AND S.Lot_No IS NOT NULL"));
    return db::isNull(last) || db::isEmpty(last) ? 1 : qint64(std::floor(last.toDouble())) + 1;
}

::testing::AssertionResult batchesAreTheLines(db::Connection& c) {
    const auto kept = rowsOf(c, QStringLiteral("SELECT quote(Lot_No), Satir FROM Alis_Lot ORDER BY Lot_No"));
    const auto lines = rowsOf(c, QStringLiteral(
        "SELECT quote(S.Lot_No), COUNT(*) FROM Stok_H S JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
        "WHERE K.Sil = 0 AND K.Evrak_Kodu = 2 AND typeof(S.Lot_No) IN ('integer', 'real') "
        "GROUP BY S.Lot_No ORDER BY S.Lot_No"));
    if (auto r = same(kept, lines); !r) return r;
    if (core::nextBatchNumber(c) != batchByFullRead(c))
        return ::testing::AssertionFailure() << "next batch " << core::nextBatchNumber(c) << ", by the lines "
                                             << batchByFullRead(c);
    return ::testing::AssertionSuccess();
}

struct Writes {
    db::Connection& c;
    QRandomGenerator random;
    int one(int n) { return int(random.bounded(n)); }
    qint64 someHeader() { return 1 + one(60); }
    QVariant someDistance() {
        const int k = one(12);
        return k == 0 ? QVariant() : k == 1 ? QVariant(QStringLiteral("yok")) : QVariant(double(500 * (1 + one(4))));
    }
    QVariant someBatch() {
        const int k = one(10);
        return k == 0 ? QVariant() : k == 1 ? QVariant(QStringLiteral("%1A").arg(one(20))) : k == 2 ? QVariant(one(20) + 0.5)
                                                                                         : QVariant(qint64(one(20)));
    }
    // One write of any kind, said in words for the failure's trace.
    QString any() {
        const qint64 k = someHeader();
        const QString day = QStringLiteral("2009-03-1%1").arg(one(3));
        switch (one(14)) {
        case 0:
            c.execute(QStringLiteral("INSERT OR IGNORE INTO Kayit (Kayit_No, Tarih, Evrak_Kodu, Sil) VALUES (?, ?, ?, ?)"),
                      {k, day, one(3) == 0 ? 16 : 2, one(5) == 0 ? 1 : 0});
            return QStringLiteral("header %1 written").arg(k);
        case 1:
            c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 - Sil WHERE Kayit_No = ?"), {k});
            return QStringLiteral("header %1 cancelled or restored").arg(k);
        case 2:
            c.execute(QStringLiteral("UPDATE Kayit SET Tarih = ? WHERE Kayit_No = ?"), {day, k});
            return QStringLiteral("header %1 redated").arg(k);
        case 3:
            c.execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No = ?"), {k});
            return QStringLiteral("header %1 removed").arg(k);
        case 4:
            c.execute(QStringLiteral("UPDATE OR IGNORE Kayit SET Kayit_No = ? WHERE Kayit_No = ?"), {someHeader(), k});
            return QStringLiteral("header %1 renumbered").arg(k);
        case 5:
            c.execute(QStringLiteral("UPDATE Kayit SET Evrak_Kodu = CASE Evrak_Kodu WHEN 2 THEN 16 ELSE 2 END "
                                     "WHERE Kayit_No = ?"), {k});
            return QStringLiteral("header %1 retyped").arg(k);
        case 6:
        case 7:
            c.execute(QStringLiteral("INSERT OR IGNORE INTO Sefer_H_Yd (Kayit_No, Sefer_No, tarih, Bos_Yeri, MESAFE, "
                                     "Tutar_Ytl) VALUES (?, ?, '2009-03-10', ?, ?, 10)"),
                      {k, 1 + one(4), one(2) ? QStringLiteral("49") : QStringLiteral("33"), someDistance()});
            return QStringLiteral("load line %1 written").arg(k);
        case 8:
            c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET MESAFE = ? WHERE Kayit_No = ?"), {someDistance(), k});
            return QStringLiteral("load line %1's distance changed").arg(k);
        case 9:
            c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No = ?"), {k});
            return QStringLiteral("load line %1 removed").arg(k);
        case 10:
            c.execute(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu) VALUES (?, ?, '0007')"),
                      {k, someBatch()});
            return QStringLiteral("goods line of %1 written").arg(k);
        case 11:
            c.execute(QStringLiteral("UPDATE Stok_H SET Lot_No = ? WHERE ID = (SELECT MIN(ID) FROM Stok_H WHERE Kayit_No = ?)"),
                      {someBatch(), k});
            return QStringLiteral("goods line of %1 given another batch").arg(k);
        case 12:
            c.execute(QStringLiteral("UPDATE Stok_H SET Kayit_No = ? WHERE ID = (SELECT MIN(ID) FROM Stok_H WHERE Kayit_No = ?)"),
                      {someHeader(), k});
            return QStringLiteral("goods line of %1 moved to another header").arg(k);
        default:
            c.execute(QStringLiteral("DELETE FROM Stok_H WHERE ID = (SELECT MAX(ID) FROM Stok_H WHERE Kayit_No = ?)"), {k});
            return QStringLiteral("goods line of %1 removed").arg(k);
        }
    }
};

// Headers written, cancelled, restored, redated, renumbered, retyped and
// removed, before and after their lines; load lines with ties, missing and
// text distances; goods lines with numeric, decimal, text and missing batches,
// moved between headers. After every write the counts are those of the lines,
// the day's largest distance that of its lines, and the next batch the one the
// full read gives.
TEST(KeptCounts, TheCountsAreTheirLinesAfterEveryKindOfWrite) {
    CompanyFixture company;
    db::Connection& c = company.db();
    Writes w{c, QRandomGenerator(20090310)};
    for (int step = 0; step < 1500; ++step) {
        const QString did = w.any();
        ASSERT_TRUE(distancesAreTheLines(c)) << "step " << step << ": " << did.toStdString();
        ASSERT_TRUE(batchesAreTheLines(c)) << "step " << step << ": " << did.toStdString();
    }
    // The seed reached the cases that matter: a day whose largest distance
    // several lines share, and purchases whose batches are numbers.
    EXPECT_FALSE(rowsOf(c, QStringLiteral("SELECT 1 FROM Ulke_Mesafe_Yd WHERE Satir > 1")).isEmpty());
    EXPECT_FALSE(rowsOf(c, QStringLiteral("SELECT 1 FROM Alis_Lot")).isEmpty());
}

// A file as the build before the counts leaves it (the steps up to the one
// before, with lines, cancelled headers and purchases written under their
// triggers), opened by this program: the counts are filled from the lines and
// kept from there on.
TEST(KeptCounts, AFileMadeBeforeTheCountsGetsThemWhenOpened) {
    CompanyFixture company;
    const QString path = company.path();
    const int newest = company.db().schemaVersion();
    db::Connection::close(path);
    {
        const auto old = db::Connection::openAsIs(path);
        for (const char* name : {"Stok_H_Lot_Insert", "Stok_H_Lot_Delete", "Stok_H_Lot_Update", "Kayit_Lot_Insert",
                                 "Kayit_Lot_Delete", "Kayit_Lot_Update"})
            old->execute(QStringLiteral("DROP TRIGGER ") + QLatin1String(name));
        old->execute(QStringLiteral("DROP TABLE Alis_Lot"));
        old->execute(QStringLiteral("DROP TABLE Ulke_Mesafe_Yd"));
        // The step before, as it stands: its own triggers again.
        QFile step(QStringLiteral(DRAVONIK_SCHEMA_DIR "/company/0063-kept-sums-by-line.sql"));
        ASSERT_TRUE(step.open(QIODevice::ReadOnly));
        sqlite3* raw = *static_cast<sqlite3* const*>(old->sql().driver()->handle().data());
        ASSERT_EQ(sqlite3_exec(raw, step.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        old->execute(QStringLiteral("PRAGMA user_version = 63"));
        Writes w{*old, QRandomGenerator(63)};
        for (int step = 0; step < 400; ++step) w.any();
        ASSERT_EQ(old->scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'Alis_Lot'")).toInt(), 0);
    }
    // Opened as the program opens a company file: brought up to date first.
    // (The pattern names this test's own folder, so no other file is touched.)
    const QFileInfo file(path);
    db::registerSchema(file.dir().dirName() + QLatin1Char('/') + file.fileName(),
                       QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
    db::Connection::close(path);
    db::Connection& c = company.db();
    EXPECT_EQ(c.schemaVersion(), newest);
    EXPECT_TRUE(distancesAreTheLines(c));
    EXPECT_TRUE(batchesAreTheLines(c));
    Writes w{c, QRandomGenerator(64)};
    for (int step = 0; step < 200; ++step) {
        const QString did = w.any();
        ASSERT_TRUE(distancesAreTheLines(c)) << "step " << step << ": " << did.toStdString();
        ASSERT_TRUE(batchesAreTheLines(c)) << "step " << step << ": " << did.toStdString();
    }
}

}  // namespace keptcounts
