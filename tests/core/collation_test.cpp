// The Turkish collation under a name of its own (TURKCE): a file made by an
// older build is upgraded on open with every row kept, a new file and an
// upgraded one end the same, and a SQLite tool without our collation reads the
// files but cannot write an indexed text column.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/setup.h"
#include "platform/db/db.h"
#include "support/othertool.h"
#include "support/programfolder.h"

namespace {

// The schema folder as it stood before the collation's step (every step below
// the given number).
QString stepsBelow(const QTemporaryDir& dir, const QString& kind, int number) {
    const QString target = dir.filePath(kind);
    QDir().mkpath(target);
    const QDir source(QStringLiteral(DRAVONIK_SCHEMA_DIR) + "/" + kind);
    for (const QString& f : source.entryList({"*.sql"}, QDir::Files))
        if (f.left(4).toInt() < number) QFile::copy(source.filePath(f), target + "/" + f);
    return target;
}

QStringList schemaText(db::Connection& c) {
    QStringList out;
    c.each("SELECT type || ' ' || name || ': ' || IFNULL(sql, '') FROM sqlite_master ORDER BY type, name", {},
           [&](const db::Row& r) { out << r.text(0); });
    return out;
}

int lastStep(const QString& kind) {
    int last = 0;
    for (const QString& f : QDir(QStringLiteral(DRAVONIK_SCHEMA_DIR) + "/" + kind).entryList({"*.sql"}, QDir::Files))
        last = std::max(last, f.left(4).toInt());
    return last;
}

class CollationTest : public ::testing::Test {
protected:
    TestProgramFolder folder;
    QTemporaryDir steps;
};

}  // namespace

TEST_F(CollationTest, AnOlderCompanyFileIsUpgradedWithItsRowsAndEndsAsANewOne) {
    const QString path = folder.companyPath("ESKI");
    {
        db::Connection& old = db::Connection::create(path, stepsBelow(steps, "company", 37));
        ASSERT_LT(old.schemaVersion(), 37);
        for (const char* code : {"İZMİR", "ırmak", "Çorum", "şile", "ANKARA"})
            old.execute("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES (?, 'yük')", {QString::fromUtf8(code)});
        old.execute("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('0052', 'KIRIKKALE İLÇE', '9934')");
        ASSERT_TRUE(old.scalar("SELECT group_concat(sql) FROM sqlite_master").toString().contains("COLLATE NOCASE"));
        db::Connection::close(path);
    }
    db::Connection& c = folder.company("ESKI");
    EXPECT_EQ(c.schemaVersion(), lastStep("company"));
    EXPECT_FALSE(c.scalar("SELECT group_concat(sql) FROM sqlite_master").toString().contains("NOCASE"));
    EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Mal_Tanim_Yd").toInt(), 5);
    // Found by their Turkish-equal keys, through the index.
    for (const char* key : {"izmir", "IRMAK", "ÇORUM", "ŞİLE", "ankara"})
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?", {QString::fromUtf8(key)}).toInt(), 1)
            << key;
    EXPECT_EQ(c.scalar("SELECT Plaka_Kod FROM Plk_Kod_Yi WHERE il = 'kırıkkale ilçe'").toString(), "9934");
    // The unique index still holds by the Turkish rules; "IZMIR" is another code.
    try {
        c.execute("INSERT INTO Mal_Tanim_Yd (Mal_Kodu) VALUES ('izmir')");
        ADD_FAILURE() << "a Turkish-equal code was stored twice";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::DuplicateKey);
    }
    EXPECT_EQ(c.execute("INSERT INTO Mal_Tanim_Yd (Mal_Kodu) VALUES ('IZMIR')"), 1);

    // The same schema as a file made new today.
    db::Connection& fresh = db::Connection::open(folder.emptyCompanyPath());
    EXPECT_EQ(schemaText(c), schemaText(fresh));
}

TEST_F(CollationTest, AnOlderConfigFileIsUpgradedWithItsUsersAndGetsTheErrorText) {
    const QString path = folder.filePath("eski/config.mdb");
    QDir().mkpath(folder.filePath("eski"));
    {
        db::Connection& old = db::Connection::create(path, stepsBelow(steps, "config", 3));
        old.execute("INSERT INTO USERS (USERCODE, USERAD) VALUES ('901', 'ılgaz')");
        db::Connection::close(path);
    }
    db::Connection& c = db::Connection::open(path);
    EXPECT_EQ(c.schemaVersion(), lastStep("config"));
    EXPECT_EQ(c.scalar("SELECT USERCODE FROM USERS WHERE USERAD = 'ILGAZ'").toString(), "901");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Hata_Kod WHERE Kod = '11'").toInt(), 1);
    EXPECT_EQ(schemaText(c), schemaText(folder.config()));
}

// Another tool: Qt's own SQLite driver, which knows no TURKCE.
TEST_F(CollationTest, AnotherToolReadsButCannotWriteAnIndexedTextColumn) {
    folder.createCompany("TEST");
    folder.company("TEST").execute("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Birim) VALUES ('İZMİR', 'a', 'KG')");
    db::Connection::closeAll();
    othertool::use(folder.companyPath("TEST"), [](QSqlQuery& q) {
        ASSERT_TRUE(q.exec("SELECT Mal_Kodu, Mal_Bilgisi FROM Mal_Tanim_Yd")) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("İZMİR"));
        // A column no index holds may be written.
        EXPECT_TRUE(q.exec("UPDATE Mal_Tanim_Yd SET Birim = 'TON'")) << q.lastError().text().toStdString();
        // Refused loudly: the index's order is ours only.
        for (const char* write : {"INSERT INTO Mal_Tanim_Yd (Mal_Kodu) VALUES ('izmir')",
                                  "UPDATE Mal_Tanim_Yd SET Mal_Kodu = 'X'"}) {
            EXPECT_FALSE(q.exec(write)) << write;
            EXPECT_TRUE(q.lastError().text().contains("TURKCE")) << q.lastError().text().toStdString();
        }
    });
    db::Connection& c = folder.company("TEST");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Mal_Tanim_Yd WHERE Mal_Kodu = 'izmir'").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT Birim FROM Mal_Tanim_Yd").toString(), "TON");
    EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
}
