// The income/expense sums the ledger's triggers keep: after any sequence of
// writes (the posting functions, the shipment store, plain SQL and another
// SQLite tool; headers cancelled, restored and removed, money lines written
// before and after their expense row) they hold what a grouped read of the
// rows themselves gives; and a file from before the sums gets them filled from
// its rows when the program opens it.
#include "expenses/lists/incomeexpense_fixture.h"

#include <QDir>
#include <QSqlError>
#include <random>

#include "core/ledger.h"
#include "expenses/lists/store_incomeexpense.h"
#include "shipment/store_costs.h"
#include "support/ledger.h"
#include "support/othertool.h"

namespace incomeexpensetest {
namespace {

namespace store = expenses::lists::store;

// The sums of one set and the same grouped from the rows, as text lines:
// vehicle | day [| type] | rows [| money lines] | amounts | sum to the cent.
// Groups hold only rows with a vehicle and a day and a live header; an
// expense row's money lines are joined as the table's read joins them.
QString keptIncomeSql(const char* set) {
    return QStringLiteral("SELECT Arac_No, tarih, Satir, Tutarli, printf('%.2f', Tutar_Mikro / 1000000.0) "
                          "FROM Gelir_Toplam_%1 ORDER BY 1, 2").arg(QLatin1String(set));
}
QString directIncomeSql(const char* set) {
    return QStringLiteral("SELECT s.Arac_No, s.tarih, COUNT(*), COUNT(s.Tutar_Ytl), printf('%.2f', TOTAL(s.Tutar_Ytl)) "
                          "FROM Sefer_H_%1 s JOIN Kayit k ON k.Kayit_No = s.Kayit_No "
                          "WHERE k.Sil = 0 AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL "
                          "GROUP BY 1, 2 ORDER BY 1, 2").arg(QLatin1String(set));
}
QString keptExpenseSql(const char* set) {
    return QStringLiteral("SELECT Arac_No, tarih, quote(Masraf_Kod), Satir, Cari_Satir, Tutarli, "
                          "printf('%.2f', Tutar_Mikro / 1000000.0) FROM Gider_Toplam_%1 ORDER BY 1, 2, 3")
        .arg(QLatin1String(set));
}
QString directExpenseSql(const char* set) {
    return QStringLiteral("SELECT m.Arac_No, m.tarih, quote(IFNULL(m.Masraf_Kod, X'')), COUNT(DISTINCT m.Kayit_No), "
                          "COUNT(c.Kayit_No), COUNT(c.Tutar_Ytl), printf('%.2f', TOTAL(c.Tutar_Ytl)) "
                          "FROM Masraf_H_%1 m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                          "LEFT JOIN Cari_H c ON c.Kayit_No = m.Kayit_No "
                          "WHERE k.Sil = 0 AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL "
                          "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3").arg(QLatin1String(set));
}

class IncomeExpenseSums : public IncomeExpenseTest {
protected:
    // Whether the kept sums of both sets are the grouped rows; the first
    // difference is reported with `when`.
    ::testing::AssertionResult sumsAreTheRows() {
        for (const char* set : {"Yd", "Yi"}) {
            const QStringList keptIn = rowsOf(keptIncomeSql(set)), rowsIn = rowsOf(directIncomeSql(set));
            if (keptIn != rowsIn)
                return ::testing::AssertionFailure() << set << " income kept [" << keptIn.join(" ; ").toStdString()
                                                     << "] rows [" << rowsIn.join(" ; ").toStdString() << "]";
            const QStringList keptOut = rowsOf(keptExpenseSql(set)), rowsOut = rowsOf(directExpenseSql(set));
            if (keptOut != rowsOut)
                return ::testing::AssertionFailure() << set << " expense kept [" << keptOut.join(" ; ").toStdString()
                                                     << "] rows [" << rowsOut.join(" ; ").toStdString() << "]";
        }
        return ::testing::AssertionSuccess();
    }

    // A header through the posting functions, with a money line of `amount` when given.
    qint64 posted(const QDate& day, std::optional<double> amount) {
        core::Posting p;
        p.date = day;
        p.debit = {740, "01", "001"};
        p.credit = {100, "01", "001"};
        p.documentType = 22;
        p.documentNumber = QStringLiteral("D1");
        p.transactionType = 36;
        p.amountLocal = amount.value_or(0);
        // Seeded past the door: a money line of 0 is one of the writes the sums follow.
        return amount ? testledger::seededMoneyLine(db(), p) : core::post(db(), p, core::Kind::Header);
    }
    void rewritten(qint64 entry, const QDate& day, double amount) {
        core::Posting p;
        p.date = day;
        p.debit = {740, "01", "001"};
        p.credit = {100, "01", "001"};
        p.documentType = 22;
        p.documentNumber = QStringLiteral("D1");
        p.transactionType = 36;
        p.amountLocal = amount;
        testledger::reseededMoneyLine(db(), entry, p);
    }
    // An international expense row as the shipment save writes it.
    void savedExpense(qint64 entry, const QDate& day, int type, qint64 vehicle) {
        shipment::store::Expense x;
        x.Kayit_No = entry;
        x.Sefer_No = 1;
        x.tarih = day;
        x.Evrak_No = QStringLiteral("D1");
        x.Masraf_Kod = type;
        x.Arac_No = vehicle;
        shipment::store::saveExpense(db(), x);
    }
    // Everything the test wrote goes: the sums go with it.
    void removeEverything() {
        for (const char* table : {"Sefer_H_Yd", "Sefer_H_Yi", "Masraf_H_Yd", "Masraf_H_Yi", "Cari_H", "Kayit"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
};

// A long mixed sequence of writes, checked after every one. The choices are
// drawn from a fixed seed, so a failure names a step that repeats.
TEST_F(IncomeExpenseSums, KeptSumsAreTheRowsAfterEveryKindOfWrite) {
    std::mt19937 pick(20090710);
    const auto one = [&](int n) { return int(pick() % unsigned(n)); };
    const QDate days[] = {kFrom, kDay, kTo};
    const qint64 vehicles[] = {Own1, Own2, Other1, 0};
    const std::optional<double> amounts[] = {125.40, 0.10, 0.20, 1999.99, -35.25, std::nullopt};
    const int types[] = {Mazot, Otoyol, UnknownType};
    const char* sets[] = {"Yd", "Yi"};
    QList<qint64> entries;   // every header number written so far
    const auto anyEntry = [&] { return entries.isEmpty() ? qint64(1) : entries[one(int(entries.size()))]; };

    for (int step = 0; step < 600; ++step) {
        const QDate day = days[one(3)];
        const qint64 vehicle = vehicles[one(4)];
        const std::optional<double> amount = amounts[one(6)];
        const QString set = QLatin1String(sets[one(2)]);
        const int what = one(16);
        std::string done;
        switch (what) {
        case 0:   // an international expense: posting with its money line, then the row
        case 1: {
            const qint64 e = posted(day, amount);
            entries << e;
            savedExpense(e, day, types[one(3)], vehicle);
            done = "expense posted, then its row";
            break;
        }
        case 2: {   // a domestic expense row first, its money line afterwards
            const qint64 e = posted(day, std::nullopt);
            entries << e;
            db().execute(QStringLiteral("INSERT INTO Masraf_H_Yi (Kayit_No, tarih, Masraf_Kod, Arac_No) VALUES (?, ?, ?, ?)"),
                         {e, day, types[one(3)] == UnknownType ? QVariant() : QVariant(DomYakit), vehicle});
            if (amount)
                db().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl) VALUES (?, 'YTL', ?)"),
                             {e, *amount});
            done = "domestic row, then its money line";
            break;
        }
        case 3: {   // a load line of either set under a new header
            const qint64 e = posted(day, std::nullopt);
            entries << e;
            db().execute(QStringLiteral("INSERT INTO Sefer_H_%1 (Kayit_No, Sefer_No, tarih, Arac_No, Tutar_Ytl) "
                                        "VALUES (?, 1, ?, ?, ?)").arg(set),
                         {e, day, vehicle, amount ? QVariant(*amount) : QVariant()});
            done = "load line";
            break;
        }
        case 4:
            core::CancelPosting(db(), anyEntry());
            done = "header cancelled";
            break;
        case 5:
            db().execute(QStringLiteral("UPDATE Kayit SET Sil = 0 WHERE Kayit_No = ?"), {anyEntry()});
            done = "header restored";
            break;
        case 6: {   // a posting with a money line rewritten (a gone header comes back under a new number)
            const qint64 e = anyEntry();
            if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = ?"), {e}).toInt() != 1) break;
            rewritten(e, day, amount.value_or(7.5));
            entries << db().scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Kayit")).toLongLong();
            done = "posting rewritten";
            break;
        }
        case 7:
            core::RemovePosting(db(), anyEntry());
            done = "header removed, its rows kept";
            break;
        case 8:
            core::RemovePostingWithMoneyLine(db(), anyEntry());
            done = "header and money line removed";
            break;
        case 9:
            db().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl) VALUES (?, 'YTL', ?)"),
                         {anyEntry(), amount ? QVariant(*amount) : QVariant()});
            done = "another money line";
            break;
        case 10:
            db().execute(QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = ? WHERE ID = (SELECT MAX(ID) FROM Cari_H "
                                        "WHERE Kayit_No = ?)"),
                         {amount ? QVariant(*amount) : QVariant(), anyEntry()});
            done = "money line's amount changed";
            break;
        case 11:
            db().execute(QStringLiteral("UPDATE Cari_H SET Kayit_No = ? WHERE ID = (SELECT MIN(ID) FROM Cari_H "
                                        "WHERE Kayit_No = ?)"),
                         {anyEntry(), anyEntry()});
            done = "money line moved to another header";
            break;
        case 12:
            db().execute(QStringLiteral("UPDATE Masraf_H_%1 SET Arac_No = ?, tarih = ?, Masraf_Kod = ? WHERE Kayit_No = ?")
                             .arg(set),
                         {vehicle, day, types[one(3)], anyEntry()});
            db().execute(QStringLiteral("UPDATE Sefer_H_%1 SET Arac_No = ?, tarih = ?, Tutar_Ytl = ? WHERE Kayit_No = ?")
                             .arg(set),
                         {vehicle, one(5) == 0 ? QVariant() : QVariant(day), amount ? QVariant(*amount) : QVariant(),
                          anyEntry()});
            done = "rows' vehicle, day, type, amount changed";
            break;
        case 13: {
            const qint64 to = anyEntry();
            for (const QString& table : {QStringLiteral("Masraf_H_"), QStringLiteral("Sefer_H_")})
                if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2 WHERE Kayit_No = ?").arg(table, set), {to})
                        .toInt() == 0)
                    db().execute(QStringLiteral("UPDATE %1%2 SET Kayit_No = ? WHERE Kayit_No = ?").arg(table, set),
                                 {to, anyEntry()});
            done = "row moved to another header";
            break;
        }
        case 14:
            db().execute(QStringLiteral("DELETE FROM Masraf_H_%1 WHERE Kayit_No = ?").arg(set), {anyEntry()});
            db().execute(QStringLiteral("DELETE FROM Sefer_H_%1 WHERE Kayit_No = ?").arg(set), {anyEntry()});
            done = "rows deleted";
            break;
        case 15:
            db().execute(QStringLiteral("DELETE FROM Cari_H WHERE ID = (SELECT MAX(ID) FROM Cari_H WHERE Kayit_No = ?)"),
                         {anyEntry()});
            done = "money line deleted";
            break;
        }
        ASSERT_TRUE(sumsAreTheRows()) << "step " << step << ": " << done;
    }
    removeEverything();
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM Gelir_Toplam_Yd") + rowsOf("SELECT COUNT(*) FROM Gelir_Toplam_Yi") +
                  rowsOf("SELECT COUNT(*) FROM Gider_Toplam_Yd") + rowsOf("SELECT COUNT(*) FROM Gider_Toplam_Yi"),
              (QStringList{"0", "0", "0", "0"}));
}

// Amounts that do not add up exactly as doubles, written and taken away
// again: the table shows 0,00, never -0,00, and a vehicle whose rows have no
// amount shows nothing.
TEST_F(IncomeExpenseSums, AmountsTakenAwayAgainLeaveExactZeros) {
    const qint64 a = loadLine(Own1, 0.10), b = loadLine(Own1, 0.20);
    loadLine(Own1, -0.30);
    const qint64 c = expense(Own1, Mazot, 0.10), d = expense(Own1, Mazot, 0.20);
    expense(Own1, Mazot, -0.30);
    expense(Own2, Mazot, std::nullopt);
    core::CancelPosting(db(), a);
    core::CancelPosting(db(), c);
    db().execute(QStringLiteral("UPDATE Kayit SET Sil = 0 WHERE Kayit_No IN (?, ?)"), {a, c});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.7 WHERE Kayit_No = ?"), {b});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 0.2 WHERE Kayit_No = ?"), {b});
    db().execute(QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 0.7 WHERE Kayit_No = ?"), {d});
    db().execute(QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 0.2 WHERE Kayit_No = ?"), {d});
    EXPECT_EQ(rowsOf("SELECT Tutar_Mikro FROM Gelir_Toplam_Yd") + rowsOf("SELECT Tutar_Mikro FROM Gider_Toplam_Yd"),
              (QStringList{"0", "0", "0"}));
    store::makeIncomeExpenseViews(core::companyDb(), false, kFrom, kTo);
    QStringList shown;
    store::eachVehicleRow(core::companyDb(), {.plate = "34 GG 0"}, [&](store::VehicleRow& r) {
        shown << QStringList{r.Plaka, r.income, r.expense}.join(u'|');
    });
    EXPECT_EQ(shown, (QStringList{"34 GG 01|0,00|0,00", "34 GG 02||", "34 GG 03||", "34 GG 05||"}));
}

// Another SQLite tool, without the program's functions and collations, writes
// the rows it can write (tables without Turkish-ordered indexes): the
// triggers it runs keep the sums as well.
TEST_F(IncomeExpenseSums, AnotherToolsWritesKeepTheSums) {
    const qint64 kept = expense(Own1, Mazot, 40);
    const qint64 line = domesticLine(DomOwn, 70);
    const qint64 fresh = header(kDay, true);
    const QString path = db().path();
    db::Connection::close(path);
    othertool::use(path, [&](QSqlQuery& q) {
        for (const QString& sql :
             {QStringLiteral("INSERT INTO Masraf_H_Yi (Kayit_No, tarih, Masraf_Kod, Arac_No) VALUES (%1, '2009-07-10', 1, 2)")
                  .arg(fresh),
              QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                             "VALUES (%1, 'YTL', 55.5, 0, 0)").arg(fresh),
              QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 45 WHERE Kayit_No = %1").arg(kept),
              QStringLiteral("UPDATE Masraf_H_Yd SET Arac_No = %1 WHERE Kayit_No = %2").arg(Own2).arg(kept),
              QStringLiteral("UPDATE Sefer_H_Yi SET Tutar_Ytl = 80 WHERE Kayit_No = %1").arg(line)})
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    });
    EXPECT_EQ(rowsOf(keptExpenseSql("Yd")), QStringList{"32|2009-07-10|1|1|1|1|45.00"});
    EXPECT_EQ(rowsOf(keptExpenseSql("Yi")), QStringList{"2|2009-07-10|1|1|1|1|55.50"});
    EXPECT_EQ(rowsOf(keptIncomeSql("Yi")), QStringList{"2|2009-07-10|1|1|80.00"});
    EXPECT_TRUE(sumsAreTheRows());
}

// A file from before the sums, with rows of both sets (cancelled headers,
// expenses without money line or type, a row without vehicle), opened by the
// program: the step fills the sums from the rows, and the tables show them.
TEST_F(IncomeExpenseSums, AFileFromBeforeTheSumsGetsThemFilledFromItsRows) {
    loadLine(Own1, 1000);
    loadLine(Own1, 9000, kDay, false);
    loadLine(Own2, 250, kTo);
    expense(Own1, Mazot, 300);
    expense(Own1, Mazot, 800, kDay, false);
    expense(Own1, Otoyol, std::nullopt);
    expense(0, Mazot, 40);
    const qint64 twoLines = expense(Own2, Lastik, 10);   // each line joined as the read joins them
    db().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'YTL', 5, 0, 0)"), {twoLines});
    domesticLine(DomOwn, 70);
    domesticExpense(DomOwn, DomYakit, 20);
    db().execute(QStringLiteral("UPDATE Masraf_H_Yi SET Masraf_Kod = NULL"));
    const QStringList before[] = {rowsOf(keptIncomeSql("Yd")), rowsOf(keptIncomeSql("Yi")),
                                  rowsOf(keptExpenseSql("Yd")), rowsOf(keptExpenseSql("Yi"))};
    ASSERT_FALSE(before[2].isEmpty());

    // The file as the build before the sums left it (no sums, no triggers, at
    // 0060), and a file that took the step under another number and runs it again.
    const struct {
        const char* what;
        bool withoutSums;
    } cases[] = {{"took the step already", false}, {"from before the sums", true}};
    const QString path = db().path();
    const int newest = db().schemaVersion();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        db::Connection::close(path);
        {
            const auto old = db::Connection::openAsIs(path);
            if (k.withoutSums) {
                QStringList triggers;
                old->each(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"), {},
                          [&](const db::Row& r) { triggers << r.text(0); });
                ASSERT_FALSE(triggers.isEmpty());
                for (const QString& t : triggers) old->execute(QStringLiteral("DROP TRIGGER ") + t);
                for (const char* t : {"Gelir_Toplam_Yd", "Gelir_Toplam_Yi", "Gider_Toplam_Yd", "Gider_Toplam_Yi"})
                    old->execute(QStringLiteral("DROP TABLE ") + QLatin1String(t));
            }
            old->execute(QStringLiteral("PRAGMA user_version = 60"));
        }
        EXPECT_EQ(db().schemaVersion(), newest);
        const QStringList after[] = {rowsOf(keptIncomeSql("Yd")), rowsOf(keptIncomeSql("Yi")),
                                     rowsOf(keptExpenseSql("Yd")), rowsOf(keptExpenseSql("Yi"))};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
        EXPECT_TRUE(sumsAreTheRows());
    }
    // And the triggers are back: a new row counts.
    expense(Own1, Mazot, 1);
    EXPECT_TRUE(sumsAreTheRows());
    removeEverything();   // the header with two money lines breaks the ledger's rules
}

}  // namespace
}  // namespace incomeexpensetest
