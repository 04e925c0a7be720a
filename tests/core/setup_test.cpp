// The setup of a program folder: what it makes, the first administrator, and
// that a second run changes nothing.
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/platform/files.h"

#include "core/setup.h"
#include "platform/db/db.h"
#include "support/programfolder.h"

namespace {

// The entries under a folder with the sizes of the files (a folder's own time
// changes when something inside it comes and goes).
QStringList listing(const QString& dir) {
    QStringList out;
    // Hidden and System widen the listing so that leftovers show up too. On Unix, System also
    // brings in links whose target is gone, such as a link to a database that has since been
    // removed.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // Paths are relative to the folder listed, so a result can be compared with a written-out
        // list: a folder reads "eski/", a file "eski/not.txt 7".
        out << QDir(dir).relativeFilePath(fi.filePath()) + (fi.isDir() ? QString("/") : " " + QString::number(fi.size()));
    }
    // The iterator promises no order, so the list is sorted before it is compared.
    out.sort();
    return out;
}

TEST(SetupTest, MakesAProgramFolderWithItsDatabasesAndFolders) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("DravonikYD");
    // The folder does not exist yet inside the temporary one, so the run has to make it and report
    // it as created.
    const core::SetupResult r = core::setupProgramFolder(dir, DRAVONIK_SCHEMA_DIR);
    EXPECT_TRUE(r.created);
    EXPECT_EQ(r.done.size(), 6);
    for (const char* folder : {"MUHASEBE", "images", "Sablon", "schema/config", "schema/company"})
        EXPECT_TRUE(QFileInfo(dir + "/" + folder).isDir()) << folder;
    EXPECT_TRUE(QFileInfo::exists(dir + "/schema/config/0001-config.sql"));

    db::Connection& config = db::Connection::open(dir + "/config.mdb");
    EXPECT_GE(config.schemaVersion(), 1);
    for (const char* table : {"USERS", "SECRET", "SRKTUSERS", "Hata_Kod", "FORMLAR", "ILKOD", "config"})
        EXPECT_TRUE(config.tables().contains(table)) << table;

    // The row count is asserted, not just expected, because the field reads below need a current
    // row.
    db::Recordset admin(config, "SELECT * FROM USERS WHERE USERAD = ?", {"ADMIN"});
    ASSERT_EQ(admin.RecordCount(), 1);
    EXPECT_EQ(admin["USERCODE"].toString(), "001");
    EXPECT_EQ(admin["ADISOYADI"].toString(), "SİSTEM YÖNETİCİSİ");
    EXPECT_EQ(admin["Password"].toString(), "admin");
    EXPECT_EQ(admin["ADM"].toInt(), 1);
    EXPECT_EQ(admin["AKTIVE"].toInt(), 1);
    EXPECT_EQ(admin["LOCK"].toInt(), 1);
    EXPECT_EQ(admin["CONNECTED"].toInt(), 0);
    // Only rows with both OKUMA and YAZMA at 1 are counted, so a row lacking either brings the
    // count below 35.
    EXPECT_EQ(config.scalar("SELECT count(*) FROM SECRET WHERE USERCODE = '001' AND OKUMA = 1 AND YAZMA = 1")
                  .toInt(),
              35);
    EXPECT_EQ(config.scalar("SELECT count(*) FROM SRKTUSERS").toInt(), 0);
    EXPECT_EQ(config.scalar("SELECT Crc FROM config").toInt(), 0);
    EXPECT_EQ(config.scalar("SELECT count(*) FROM ILKOD").toInt(), 81);
    // These names carry letters outside ASCII (ğ, ı, Ü), so a schema script read in the wrong
    // encoding would bring the count below 3.
    EXPECT_EQ(config.scalar("SELECT count(*) FROM ILKOD WHERE il IN ('istanbul', 'ığdır', 'DÜZCE')").toInt(), 3);

    db::Connection& company = db::Connection::open(dir + "/Cari_Hesap.mdb");
    EXPECT_GE(company.schemaVersion(), 1);
    EXPECT_TRUE(company.tables().contains("Kayit"));
    // The databases lie in the temporary folder, so they are closed before it is removed at the
    // end of the test. The references config and company must not be used after this.
    db::Connection::closeAll();
}

TEST(SetupTest, EveryErrorNumberHasItsText) {
    TestProgramFolder folder;
    // The numbers of the error list, read from the header the layers use.
    QFile header(QStringLiteral(DRAVONIK_SOURCE_DIR "/src/platform/apperror.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    // The pattern takes the digits and an optional minus sign, and it depends on the header
    // writing each constant in exactly this form and spacing.
    const QRegularExpression number(QStringLiteral("constexpr int \\w+ = (-?\\d+);"));
    int checked = 0;
    for (auto it = number.globalMatch(QString::fromUtf8(header.readAll())); it.hasNext(); ++checked) {
        const QString kod = it.next().captured(1);
        EXPECT_FALSE(folder.config().scalar("SELECT Hata FROM Hata_Kod WHERE Kod = ?", {kod}).toString().isEmpty())
            << kod.toStdString();
    }
    // Without this floor, a header written in another form would match nothing, and the test would
    // pass having checked no number.
    EXPECT_GT(checked, 20);
}

TEST(SetupTest, ASecondRunLeavesTheFolderUntouched) {
    TestProgramFolder folder;
    // The row stands for data entered after the setup: a second run that built the database afresh
    // would lose it.
    folder.config().execute("INSERT INTO FORMLAR (FORMADI) VALUES ('DENEME')");
    // Closed first, so that the snapshot is taken of files at rest and no open connection changes
    // them between the two snapshots.
    db::Connection::closeAll();
    const QStringList before = testfiles::snapshot(folder.path());

    const core::SetupResult r = core::setupProgramFolder(folder.path(), DRAVONIK_SCHEMA_DIR);
    EXPECT_FALSE(r.created);
    EXPECT_TRUE(r.done.isEmpty());
    EXPECT_TRUE(r.message.contains("hiçbir şey değiştirilmedi")) << r.message.toStdString();
    EXPECT_EQ(testfiles::snapshot(folder.path()), before);
    // Read only after the snapshots are compared, since this opens the database again.
    EXPECT_EQ(folder.config().scalar("SELECT count(*) FROM FORMLAR").toInt(), 1);
}

TEST(SetupTest, AFailedSetupRemovesWhatItMade) {
    QTemporaryDir tmp;
    QTemporaryDir schema;
    QDir(schema.path()).mkpath("config");
    QDir(schema.path()).mkpath("company");
    // The only schema step in this folder is a statement SQLite cannot parse, so the setup cannot
    // finish.
    QFile step(schema.filePath("company/0001-broken.sql"));
    ASSERT_TRUE(step.open(QIODevice::WriteOnly));
    step.write("CREATE TABLE (;");
    // Closing flushes the buffered text to disk before the setup reads the file.
    step.close();
    const QString dir = tmp.filePath("yeni");
    EXPECT_THROW(core::setupProgramFolder(dir, schema.path()), AppError);
    EXPECT_FALSE(QFileInfo::exists(dir));
}

// The steps of other subsystems run after the core's, only on a new folder, and
// their lines join the report.
TEST(SetupTest, ExtraStepsRunOnlyOnANewFolder) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("DravonikYD");
    QStringList ran;
    const std::vector<core::SetupExtraStep> steps = {
        [&](const QString& folder) {
            ran << folder;
            EXPECT_TRUE(QFileInfo::exists(folder + "/config.mdb")) << "after the core's steps";
            QFile f(folder + "/program.Exe");
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            return QStringList{"program.Exe oluşturuldu"};
        },
    };
    const core::SetupResult r = core::setupProgramFolder(dir, DRAVONIK_SCHEMA_DIR, steps);
    EXPECT_TRUE(r.created);
    // One entry means the step ran once, and it was given the same folder that the result reports.
    EXPECT_EQ(ran, QStringList{r.folder});
    // The six lines of the core's own steps, as on a setup without extra steps, plus the one this
    // step returns.
    EXPECT_EQ(r.done.size(), 7);
    EXPECT_EQ(r.done.last(), "program.Exe oluşturuldu");
    db::Connection::closeAll();

    // With the file gone, a step run again by mistake would put it back and show up in the
    // snapshot, not only in ran.
    ASSERT_TRUE(QFile::remove(dir + "/program.Exe"));
    const QStringList before = testfiles::snapshot(dir);
    const core::SetupResult again = core::setupProgramFolder(dir, DRAVONIK_SCHEMA_DIR, steps);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(ran.size(), 1) << "not run on a program folder";
    EXPECT_TRUE(again.done.isEmpty());
    EXPECT_EQ(testfiles::snapshot(dir), before);
}

// A failing extra step takes back everything the run made, its own files and
// those of the steps before it included; what was there before stays.
TEST(SetupTest, AFailingExtraStepLeavesNothingOfTheRun) {
    const auto failing = [](const QString& folder) -> QStringList {
        QDir(folder).mkpath("update/templates");
        QFile f(folder + "/update/islem.txt");
        f.open(QIODevice::WriteOnly);
        f.close();
        QFile::link(folder + "/config.mdb", folder + "/DravonikYD.Exe");
        // On the new folder there is no eski, so this open fails and makes nothing. On the
        // existing one it puts a new file beside an old one, so the clean-up cannot simply keep or
        // remove eski whole.
        QFile keep(folder + "/eski/yeni.txt");
        keep.open(QIODevice::WriteOnly);
        throw AppError(err::PathFileAccess, "Kopyalanamadı");
    };
    // The first step succeeds, so the failure comes when the core's steps and one extra step are
    // already done.
    const std::vector<core::SetupExtraStep> steps = {[](const QString&) { return QStringList{"bir"}; }, failing};

    // A new folder goes altogether.
    QTemporaryDir tmp;
    const QString fresh = tmp.filePath("yeni");
    EXPECT_THROW(core::setupProgramFolder(fresh, DRAVONIK_SCHEMA_DIR, steps), AppError);
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // A folder that was there keeps exactly what it held.
    const QString existing = tmp.filePath("var");
    ASSERT_TRUE(QDir().mkpath(existing + "/eski"));
    {
        // The inner block closes the file, so its bytes are on disk before the setup runs.
        QFile f(existing + "/eski/not.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kalsın");
    }
    EXPECT_THROW(core::setupProgramFolder(existing, DRAVONIK_SCHEMA_DIR, steps), AppError);
    // The size is 7 for the six letters of "kalsın", because ı takes two bytes in UTF-8.
    EXPECT_EQ(listing(existing), QStringList({"eski/", "eski/not.txt 7"}));
}

TEST(SetupTest, CompaniesAreCopiesOfTheEmptyCompanyDatabase) {
    TestProgramFolder folder;
    const QString path = folder.createCompany("ABC");
    EXPECT_EQ(path, folder.path() + "/MUHASEBE/ABC.MDB");
    EXPECT_TRUE(folder.company("ABC").tables().contains("Kayit"));
    // The path must come back unchanged out of the connection string made for the company.
    EXPECT_EQ(db::dataSource(folder.companyConnectionString("ABC")), path);
}

// The load lines' index steps were renumbered above 0054: a file that took
// them under their earlier numbers (0050 to 0052, then 0053 and 0054) and a
// file upgraded to 0053 while they stood below it, without them, both open and
// end up to date, each index there once.
TEST(SetupTest, FilesFromBeforeTheRenumberedStepsOpenUpToDate) {
    const QStringList renumbered = {"Sefer_H_Yd_Sefer_No_tarih", "Sefer_H_Yd_tarih_Sefer_No",
                                    "Sefer_H_Yd_Country_Sums", "Sefer_H_Yd_Trip_Filter"};
    const QStringList ofStep54 = {"Sefer_H_Yd_Income", "Sefer_H_Yi_Income", "Masraf_H_Yd_Expense",
                                  "Masraf_H_Yi_Expense", "Cari_H_Kayit_No_Ytl"};
    // At version 54 with nothing missing, the renumbered steps meet indexes that are already there
    // and must not fail on them. At 53 all nine are dropped, so the upgrade has to make them.
    const struct {
        const char* what;
        int version;
        QStringList missing;
    } cases[] = {
        {"took them as 0050 to 0052", 54, {}},
        {"upgraded to 0053 without them", 53, renumbered + ofStep54},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestProgramFolder folder;
        const QString path = folder.createCompany("ABC");
        // Taken from a company just made, so the test still holds when further steps are added.
        const int newest = folder.company("ABC").schemaVersion();
        db::Connection::close(path);
        {
            // The file is aged by hand here: indexes dropped and the version set back. The block
            // then ends this connection before the file is opened the usual way.
            const auto old = db::Connection::openAsIs(path);
            for (const QString& index : k.missing) old->execute(QStringLiteral("DROP INDEX ") + index);
            old->execute(QStringLiteral("PRAGMA user_version = %1").arg(k.version));
        }
        // This open has to bring the file from its lowered version up to the newest.
        db::Connection& c = folder.company("ABC");
        EXPECT_EQ(c.schemaVersion(), newest);
        for (const QString& index : renumbered + ofStep54)
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                               {index})
                          .toInt(),
                      1)
                << index.toStdString();
        db::Connection::close(path);
    }
}

}  // namespace
