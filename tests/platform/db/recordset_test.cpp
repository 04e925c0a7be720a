// Recordsets: reading, and writing rows back through a one-table query.
#include "dbfixture.h"

namespace {

class RecordsetTest : public DbTest {
protected:
    void SetUp() override {
        c_ = &makeDb("a.mdb", R"(
            CREATE TABLE Kayit (Kayit_No INTEGER PRIMARY KEY, Tarih DATE, Evrak_No TEXT COLLATE NOCASE,
                                Tutar REAL DEFAULT 0, Sil INTEGER DEFAULT 0);
            CREATE TABLE Cari_H (Kayit_No INTEGER, Aciklama TEXT COLLATE NOCASE);
            INSERT INTO Kayit (Kayit_No, Tarih, Evrak_No, Tutar) VALUES
                (1, '2008-03-01', 'K1', 10), (2, '2008-03-02', 'K2', 20), (3, '2008-03-03', 'K3', 30);
            INSERT INTO Cari_H VALUES (1, 'bir'), (2, 'iki');
        )");
    }
    db::Connection& c() { return *c_; }
    // Every row as "No:Evrak_No:Tutar:Sil", read afresh.
    QStringList rows() {
        QStringList out;
        db::Recordset rs(c(), "SELECT * FROM Kayit ORDER BY Kayit_No");
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(rs["Kayit_No"].toString(), rs["Evrak_No"].toString(), rs["Tutar"].toString(),
                            rs["Sil"].toString());
        return out;
    }

private:
    db::Connection* c_ = nullptr;
};

TEST_F(RecordsetTest, ReadsRowsAndFieldsByName) {
    db::Recordset rs(db::connectionString(path("a.mdb")), "select kayit_no, EVRAK_NO from kayit where Tutar > ? order by 1",
                     {15});
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs["Evrak_No"].toString(), "K2");
    EXPECT_EQ(rs[0].toInt(), 2);
    EXPECT_EQ(errorOf([&] { rs["Yok"]; }), err::ItemNotFound);
    rs.MoveLast();
    EXPECT_EQ(rs["evrak_no"].toString(), "K3");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorOf([&] { rs["Evrak_No"]; }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), err::NoCurrentRecord);

    db::Recordset none(c(), "SELECT * FROM Kayit WHERE Kayit_No = 99");
    EXPECT_TRUE(none.Eof());
    EXPECT_TRUE(none.Bof());
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { none.MoveLast(); }), err::NoCurrentRecord);
}

TEST_F(RecordsetTest, EditChangesExactlyTheCurrentRow) {
    db::Recordset rs(c(), "SELECT * FROM Kayit WHERE Tutar >= 10 ORDER BY Kayit_No DESC");
    rs.MoveNext();   // Kayit_No 2
    rs.Edit();
    rs.set("Evrak_No", "K2-düz");
    EXPECT_EQ(rs["Evrak_No"].toString(), "K2-düz");   // the pending value shows before Update
    rs.Update();
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "2:K2-düz:20:0", "3:K3:30:0"}));

    // Assigning without Edit starts editing; moving on saves the row.
    rs.set("Tutar", 25.5);
    rs.MoveNext();
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "2:K2-düz:25.5:0", "3:K3:30:0"}));

    // CancelUpdate drops the change.
    rs.set("Sil", 1);
    rs.CancelUpdate();
    rs.MovePrevious();
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "2:K2-düz:25.5:0", "3:K3:30:0"}));
}

TEST_F(RecordsetTest, DeleteRemovesExactlyTheCurrentRow) {
    db::Recordset rs(c(), "SELECT Kayit_No, Evrak_No FROM Kayit ORDER BY Kayit_No");
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs["Evrak_No"]; }), err::NoCurrentRecord);
    rs.MoveNext();   // to the row after the deleted one, not past it
    EXPECT_EQ(rs["Kayit_No"].toInt(), 3);
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "3:K3:30:0"}));

    // The usual loop deletes every row it visits.
    db::Recordset all(c(), "SELECT * FROM Kayit");
    while (!all.Eof()) {
        all.Delete();
        all.MoveNext();
    }
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(RecordsetTest, AddNewWritesTheSetFieldsAndShowsTheDefaults) {
    db::Recordset rs(c(), "SELECT * FROM Kayit WHERE Sil = 0");
    rs.AddNew();
    rs.set("Kayit_No", 10);
    rs.set("Evrak_No", "K10");
    rs.set("Tarih", QDate(2008, 3, 5));
    EXPECT_TRUE(db::isEmpty(rs["Tutar"]));   // never assigned
    rs.Update();
    // The new row is current and shows the column defaults.
    EXPECT_EQ(rs["Kayit_No"].toInt(), 10);
    EXPECT_EQ(rs["Tarih"].toString(), "2008-03-05");
    EXPECT_EQ(rs["Tutar"].toDouble(), 0.0);
    EXPECT_EQ(rs["Sil"].toInt(), 0);
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "2:K2:20:0", "3:K3:30:0", "10:K10:0:0"}));

    // Without a key the engine numbers the row; a field set to Empty writes NULL.
    rs.AddNew();
    rs.set("Evrak_No", QVariant());
    rs.Update();
    EXPECT_EQ(rs["Kayit_No"].toInt(), 11);
    EXPECT_TRUE(db::isNull(rs["Evrak_No"]));

    // A failing insert adds nothing and leaves the recordset usable.
    rs.AddNew();
    rs.set("Kayit_No", 1);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::DuplicateKey);
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs["Kayit_No"].toInt(), 11);
}

TEST_F(RecordsetTest, ValuesBecomeTheColumnsKind) {
    db::Recordset rs(c(), "SELECT * FROM Kayit WHERE Kayit_No = 1");
    rs.set("Tutar", "1.234,50");       // Turkish number text into a number column
    rs.set("Tarih", "05.03.2008");     // date text into a date column
    rs.set("Evrak_No", 120.0);         // a whole number into a text column
    rs.set("Sil", true);
    rs.Update();
    EXPECT_EQ(c().scalar("SELECT typeof(Tutar) || ':' || Tutar FROM Kayit WHERE Kayit_No = 1").toString(),
              "real:1234.5");
    EXPECT_EQ(c().scalar("SELECT Tarih FROM Kayit WHERE Kayit_No = 1").toString(), "2008-03-05");
    EXPECT_EQ(c().scalar("SELECT Evrak_No FROM Kayit WHERE Kayit_No = 1").toString(), "120");
    EXPECT_EQ(c().scalar("SELECT Sil FROM Kayit WHERE Kayit_No = 1").toInt(), 1);

    rs.set("Tutar", "on iki");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::TypeMismatch);
    rs.set("Tarih", "31.02.2008");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::TypeMismatch);
    EXPECT_EQ(c().scalar("SELECT Tarih FROM Kayit WHERE Kayit_No = 1").toString(), "2008-03-05");
}

TEST_F(RecordsetTest, OnlyPlainOneTableQueriesAreWritable) {
    const struct { const char* sql; bool writable; } cases[] = {
        {"SELECT * FROM Kayit", true},
        {"SELECT K.* FROM Kayit AS K WHERE K.Sil = 0 ORDER BY K.Tarih", true},
        {"select Evrak_No from Kayit k where Evrak_No <> 'a JOIN b, c' -- GROUP BY", true},
        {"SELECT * FROM Kayit WHERE Kayit_No IN (SELECT Kayit_No FROM Cari_H GROUP BY Kayit_No)", true},
        // Table names in other letter case, as SQLite finds them (I and i are one letter there).
        {"SELECT * FROM KAYIT", true},
        {"select aciklama from CARI_H c", true},
        {"SELECT * FROM Kayit INNER JOIN Cari_H ON Kayit.Kayit_No = Cari_H.Kayit_No", false},
        {"SELECT * FROM Kayit, Cari_H", false},
        {"SELECT DISTINCT Evrak_No FROM Kayit", false},
        {"SELECT Sil, count(*) FROM Kayit GROUP BY Sil", false},
        {"SELECT max(Kayit_No) FROM Kayit", false},
        {"SELECT Evrak_No FROM Kayit UNION SELECT Aciklama FROM Cari_H", false},
    };
    for (const auto& k : cases) {
        db::Recordset rs(c(), k.sql);
        EXPECT_EQ(rs.isWritable(), k.writable) << k.sql;
        EXPECT_GT(rs.RecordCount(), 0) << k.sql;
        EXPECT_FALSE(rs.fieldName(0).startsWith("__")) << k.sql;
        if (!k.writable) {
            EXPECT_EQ(errorOf([&] { rs.AddNew(); }), err::InvalidProcedureCall) << k.sql;
        }
    }

    c().execute("CREATE TEMP VIEW v AS SELECT * FROM Kayit");
    db::Recordset view(c(), "SELECT * FROM v");
    EXPECT_FALSE(view.isWritable());
    EXPECT_EQ(view.RecordCount(), 3);

    // Through an alias, the edit still lands on the right row.
    db::Recordset aliased(c(), "SELECT K.* FROM Kayit AS K WHERE K.Kayit_No = 3");
    aliased.set("Evrak_No", "K3x");
    aliased.Update();
    EXPECT_EQ(aliased["Evrak_No"].toString(), "K3x");
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "2:K2:20:0", "3:K3x:30:0"}));

    // Named in capitals, the table is written like any other.
    db::Recordset upper(c(), "SELECT * FROM KAYIT WHERE Kayit_No = 2");
    upper.set("EVRAK_NO", "K2x");
    upper.Update();
    db::Recordset lines(c(), "SELECT * FROM CARI_H");
    lines.AddNew();
    lines.set("Kayit_No", 3);
    lines.set("ACIKLAMA", "üç");
    lines.Update();
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "2:K2x:20:0", "3:K3x:30:0"}));
    EXPECT_EQ(c().scalar("SELECT Aciklama FROM Cari_H WHERE Kayit_No = 3").toString(), QStringLiteral("üç"));
}

TEST_F(RecordsetTest, AStatementOpenedAsARecordsetRuns) {
    db::Recordset rs(c(), "UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?", {2});
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rows(), (QStringList{"1:K1:10:0", "2:K2:20:1", "3:K3:30:0"}));
}

TEST_F(RecordsetTest, ARowDeletedByAnotherWorkstationIsReported) {
    db::Recordset rs(c(), "SELECT * FROM Kayit ORDER BY Kayit_No");
    auto other = db::Connection::openSeparate(path("a.mdb"));
    other->execute("DELETE FROM Kayit WHERE Kayit_No = 1");
    rs.set("Evrak_No", "yeni");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::NoCurrentRecord);
    EXPECT_EQ(rows(), (QStringList{"2:K2:20:0", "3:K3:30:0"}));
}

// A connection keeps what it learnt of a table's columns until the schema
// changes: a column another connection adds is written, as its declared kind, by
// the next recordset.
TEST_F(RecordsetTest, ColumnsAreLearntAgainAfterASchemaChange) {
    {
        db::Recordset rs(c(), "SELECT * FROM Cari_H");
        rs.AddNew();
        rs.set("Kayit_No", 3);
        rs.Update();
    }
    db::Connection::openSeparate(path("a.mdb"))->execute("ALTER TABLE Cari_H ADD COLUMN Tutar REAL");
    db::Recordset rs(c(), "SELECT * FROM Cari_H WHERE Kayit_No = 3");
    rs.set("Tutar", QStringLiteral("1.234,5"));
    rs.Update();
    EXPECT_EQ(c().scalar("SELECT typeof(Tutar) || ':' || Tutar FROM Cari_H WHERE Kayit_No = 3").toString(),
              "real:1234.5");
    EXPECT_DOUBLE_EQ(rs["Tutar"].toDouble(), 1234.5);
}

}  // namespace
