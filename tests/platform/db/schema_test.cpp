// Numbered schema steps, the upgrade on open, and compaction.
#include <QFileInfo>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <thread>

#include "dbfixture.h"

namespace {

// Semicolons stand in the comment and inside 'Kasa; merkez', so a step cut at every semicolon
// would break here. The text is read back whole after the upgrade.
const char* kStep1 = R"(
-- accounts; a comment with a ; in it
CREATE TABLE Hesap (Kod TEXT COLLATE NOCASE PRIMARY KEY, Ad TEXT COLLATE NOCASE);
INSERT INTO Hesap VALUES ('001', 'Kasa; merkez');
)";
// Not repeatable: a second run would fail on the column that already exists. The default gives
// rows written before this step a Doviz value.
const char* kStep2 = R"(
ALTER TABLE Hesap ADD COLUMN Doviz TEXT COLLATE NOCASE DEFAULT 'YTL';
CREATE TABLE Kurlar (Tarih DATE, Doviz_Kodu TEXT COLLATE NOCASE, D_Satis REAL);
INSERT INTO Kurlar VALUES ('2008-03-05', 'USD', 1.1875);  /* shipped row */
)";

class SchemaTest : public DbTest {
protected:
    // A file at step 1 holding one shipped row and one row of its own.
    void makeOldFile() {
        // Creating runs the one step in the folder, so the file starts at version 1 with row 001.
        // Row 002 comes from no step, so finding it later proves that the file's own data was
        // kept.
        db::Connection& c = db::Connection::create(path("old.mdb"), writeStep("v1", "0001-hesap.sql", kStep1));
        EXPECT_EQ(c.schemaVersion(), 1);
        c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('002', 'Banka')");
        // Closed so that the open made by each test, after any schema is registered, is the one
        // that meets the file at step 1.
        db::Connection::close(path("old.mdb"));
    }
};

TEST_F(SchemaTest, OpeningAnOlderFileAppliesTheMissingStepsAndKeepsItsRows) {
    makeOldFile();
    writeStep("v2", "0001-hesap.sql", kStep1);
    writeStep("v2", "0002-kurlar.sql", kStep2);
    // A file that is not a numbered step must be passed over; run as SQL, this text would fail the
    // open.
    writeStep("v2", "README.txt", "not a step");
    // Registered in capitals but opened as old.mdb, so the match has to ignore case.
    db::registerSchema("OLD.MDB", path("v2"));

    db::Connection& c = db::Connection::open(path("old.mdb"));
    EXPECT_EQ(c.schemaVersion(), 2);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 2);
    // Row 002 is older than the Doviz column. In SQL, joining NULL gives NULL, so "Banka/YTL"
    // appears only if the default reached the old row.
    EXPECT_EQ(c.scalar("SELECT Ad || '/' || Doviz FROM Hesap WHERE Kod = '002'").toString(), "Banka/YTL");
    EXPECT_EQ(c.scalar("SELECT Ad FROM Hesap WHERE Kod = '001'").toString(), "Kasa; merkez");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Kurlar").toInt(), 1);

    // Opening again applies nothing twice.
    db::Connection::close(path("old.mdb"));
    EXPECT_EQ(db::Connection::open(path("old.mdb")).scalar("SELECT count(*) FROM Kurlar").toInt(), 1);
}

TEST_F(SchemaTest, AFailingStepLeavesTheFileAtItsOldVersion) {
    makeOldFile();
    writeStep("bad", "0001-hesap.sql", kStep1);
    writeStep("bad", "0002-kurlar.sql", kStep2);
    // The first statement succeeds and the second fails, so there is work to undo within step 3 as
    // well as the completed step 2.
    writeStep("bad", "0003-broken.sql", "CREATE TABLE Yeni (a TEXT);\nINSERT INTO Yok VALUES (1);\n");
    db::registerSchema("old.mdb", path("bad"));
    EXPECT_EQ(errorOf([&] { db::Connection::open(path("old.mdb")); }), err::TableNotFound);

    // With the bad folder still registered, this open would try the same steps and throw again;
    // without it the file can be looked at as it was left.
    db::clearSchemaRegistry();
    db::Connection& c = db::Connection::open(path("old.mdb"));
    EXPECT_EQ(c.schemaVersion(), 1);
    // Neither Kurlar from step 2 nor Yeni from step 3 remains: the pending steps succeed or fail
    // together, and the version stays at 1 rather than stopping at 2.
    EXPECT_EQ(c.tables(), (QStringList{"Hesap"}));
    EXPECT_EQ(c.columns("Hesap"), (QStringList{"Kod", "Ad"}));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 2);
}

TEST_F(SchemaTest, RegistryPatternsMatchNamesAndPathTails) {
    db::registerSchema("config.mdb", "/s/config");
    db::registerSchema("Cari_Hesap.mdb", "/s/company");
    // A pattern with a folder is compared with the end of the path, so it matches
    // /p/MUHASEBE/ABC.MDB; a bare name is compared with the file name alone.
    db::registerSchema("MUHASEBE/*.MDB", "/s/company");
    EXPECT_EQ(db::schemaFolderFor("/p/CONFIG.MDB"), "/s/config");
    EXPECT_EQ(db::schemaFolderFor("/p/MUHASEBE/ABC.MDB"), "/s/company");
    EXPECT_EQ(db::schemaFolderFor("/p/muhasebe/abc.mdb"), "/s/company");
    EXPECT_EQ(db::schemaFolderFor("/p/Cari_Hesap.mdb"), "/s/company");
    EXPECT_EQ(db::schemaFolderFor("/p/Temp.mdb"), "");
    EXPECT_EQ(db::schemaFolderFor("/p/MUHASEBE/ABC.SIL"), "");
}

TEST_F(SchemaTest, CreateRefusesAnExistingFileAndRemovesAFailedOne) {
    makeOldFile();
    EXPECT_EQ(errorOf([&] { db::Connection::create(path("old.mdb"), path("v1")); }), err::FileAlreadyExists);
    // Clean-up after a failed create may remove only a file that the call itself made, never one
    // that was there before.
    EXPECT_TRUE(QFileInfo::exists(path("old.mdb")));
    writeStep("broken", "0001-x.sql", "CREATE TABLE (;");
    EXPECT_EQ(errorOf([&] { db::Connection::create(path("new.mdb"), path("broken")); }), err::SyntaxError);
    EXPECT_FALSE(QFileInfo::exists(path("new.mdb")));
}

TEST_F(SchemaTest, CompactionKeepsTheRowsAndReplacesTheFile) {
    makeOldFile();
    db::Connection& c = db::Connection::open(path("old.mdb"));
    // About 100,000 characters are written and then deleted. SQLite normally keeps freed pages in
    // the file, so it shrinks only when compacted.
    for (int i = 0; i < 200; ++i)
        c.execute("INSERT INTO Hesap (Kod, Ad) VALUES (?, ?)", {QString("x%1").arg(i), QString(500, 'a')});
    c.execute("DELETE FROM Hesap WHERE Kod LIKE 'x%'");
    const qint64 before = QFileInfo(path("old.mdb")).size();

    db::compact(path("old.mdb"), path("Temp.mdb"));
    EXPECT_FALSE(QFileInfo::exists(path("Temp.mdb")));
    EXPECT_LT(QFileInfo(path("old.mdb")).size(), before);
    // The kept connection reopens on the compacted file.
    EXPECT_EQ(db::Connection::open(path("old.mdb")).scalar("SELECT group_concat(Kod) FROM Hesap").toString(),
              "001,002");
    // The reference taken before compaction still works, and the step number has been carried into
    // the new file.
    EXPECT_EQ(c.schemaVersion(), 1);

    EXPECT_EQ(errorOf([&] { db::compact(path("yok.mdb"), path("Temp.mdb")); }), err::DatabaseFileNotFound);
    // SQLite by default creates a missing file when opening it, so a failed compaction must not
    // leave an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(path("yok.mdb")));
}

TEST_F(SchemaTest, AFailedCompactionLeavesTheOriginal) {
    makeOldFile();
    const qint64 size = QFileInfo(path("old.mdb")).size();
    // The scratch cannot be written: its folder does not exist.
    EXPECT_NE(errorOf([&] { db::compact(path("old.mdb"), path("yok/Temp.mdb")); }), 0);
    EXPECT_EQ(QFileInfo(path("old.mdb")).size(), size);
    EXPECT_EQ(db::Connection::open(path("old.mdb")).scalar("SELECT count(*) FROM Hesap").toInt(), 2);
}

// With progress given (a window showing it), the copy is put on the disk off
// the caller's thread, which goes on breathing meanwhile; a failure there
// still leaves the original as it was and takes the copy away.
TEST_F(SchemaTest, TheCopyIsPutOnTheDiskWhileTheCallerBreathes) {
    makeOldFile();
    // The caller's breaths, counted under the lock the syncing thread waits on.
    std::mutex breathing;
    std::condition_variable breathed;
    int breaths = 0;
    bool breathedWhileSyncing = false, syncedAside = false, fail = false;
    const std::thread::id caller = std::this_thread::get_id();
    // The hook holds references to this test's locals. Being declared after them, this guard is
    // destroyed first and unhooks even when the test leaves early.
    struct HookRemoved {
        ~HookRemoved() { db::setCompactHook({}); }
    } removed;
    db::setCompactHook([&](db::CompactStep step, const QString&) {
        if (step != db::CompactStep::Syncing) return;
        syncedAside = std::this_thread::get_id() != caller;
        // Waits for the caller's next breath (bounded, so that a caller that
        // does not breathe fails the test rather than hanging it).
        std::unique_lock lock(breathing);
        // Read under the lock, so no breath can slip in between the reading and the wait: if it is
        // 3 here, only a later change to 4 ends the wait.
        const int before = breaths;
        // On the caller's own thread the wait is skipped, since the caller could not breathe while
        // blocked in it.
        breathedWhileSyncing = syncedAside && breathed.wait_for(lock, std::chrono::seconds(10),
                                                                [&] { return breaths != before; });
        // Thrown on the syncing thread, yet the caller of compact must receive it with the same
        // error number.
        if (fail) throw AppError(err::PathFileAccess, "disk full");
    });
    const auto progress = [&](db::CompactStage, double) {
        {
            const std::lock_guard lock(breathing);
            ++breaths;
        }
        // Notified after the lock is released, so the woken thread can take it at once.
        breathed.notify_all();
    };
    db::compact(path("old.mdb"), path("Temp.mdb"), progress);
    EXPECT_TRUE(syncedAside);
    EXPECT_TRUE(breathedWhileSyncing);
    EXPECT_FALSE(QFileInfo::exists(path("Temp.mdb")));

    // Changed only between two compactions, when no hook is running, so it needs no lock.
    fail = true;
    const qint64 size = QFileInfo(path("old.mdb")).size();
    EXPECT_EQ(errorOf([&] { db::compact(path("old.mdb"), path("Temp.mdb"), progress); }), err::PathFileAccess);
    EXPECT_FALSE(QFileInfo::exists(path("Temp.mdb")));
    EXPECT_EQ(QFileInfo(path("old.mdb")).size(), size);
    EXPECT_EQ(db::Connection::open(path("old.mdb")).scalar("SELECT count(*) FROM Hesap").toInt(), 2);
}

}  // namespace
