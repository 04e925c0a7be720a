// Company creation, rename and retirement as one unit across the company file
// and config.mdb; what a killed creation leaves is cleared at the next start.
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include "company/saveunit.h"
#include "company/store_files.h"
#include "platform/db/observers.h"
#include "support/failureinjection.h"
#include "support/windows/windowtest.h"
#include "../support/platform/files.h"

namespace {

class CompanyUnits : public WindowTest {
protected:
    CompanyUnits() { logIn({.company = QString()}); }
    QString muhasebe() const { return folder.filePath(QStringLiteral("MUHASEBE")); }
    QStringList files() const { return QDir(muhasebe()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList accessRows()
    {
        QStringList rows;
        db::Recordset rs(folder.config(), QStringLiteral("SELECT USERCODE || ':' || SIRKETCODE AS R FROM SRKTUSERS "
                                                          "ORDER BY 1"));
        for (; !rs.Eof(); rs.MoveNext())
            rows << rs[QStringLiteral("R")].toString();
        return rows;
    }
    static void writeName(db::Connection& c) { c.execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD='Yeni Ad'")); }
};

}  // namespace

TEST_F(CompanyUnits, CreationWritesFileRowsAndAccessTogether)
{
    const QString path = company::createCompany(QStringLiteral("ABC"), QStringLiteral("001"), writeName);
    EXPECT_EQ(path, folder.companyPath(QStringLiteral("ABC")));
    EXPECT_EQ(files(), QStringList{QStringLiteral("ABC.MDB")});
    EXPECT_EQ(accessRows(), QStringList{QStringLiteral("001:ABC")});
    EXPECT_EQ(folder.company(QStringLiteral("ABC")).scalar(QStringLiteral("SELECT SIRKETAD FROM SIRKET")).toString(),
              QStringLiteral("Yeni Ad"));
    // Not open to other users of the machine, whatever the umask.
    EXPECT_FALSE(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther));

    // Rows of an earlier company of that code whose file is gone give no one the new company.
    folder.config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES ('007', 'XYZ')"));
    company::createCompany(QStringLiteral("XYZ"), QStringLiteral("001"), writeName);
    EXPECT_EQ(accessRows(), (QStringList{QStringLiteral("001:ABC"), QStringLiteral("001:XYZ")}));
}

// Whichever step fails, the folder and config.mdb are as before: no file, no
// scratch, no access row; a rename or retirement keeps file and rows together.
TEST_F(CompanyUnits, AFailureAnywhereLeavesTheCompaniesAsTheyWere)
{
    company::createCompany(QStringLiteral("ABC"), QStringLiteral("001"), writeName);
    db::Connection::closeAll();
    const QStringList filesBefore = files();
    const QStringList rowsBefore = accessRows();

    // Writing the new file's rows fails.
    EXPECT_THROW(company::createCompany(QStringLiteral("NEW"), QStringLiteral("001"),
                                        [](db::Connection& c) { c.execute(QStringLiteral("UPDATE YOK SET A=1")); }),
                 AppError);
    EXPECT_EQ(files(), filesBefore);
    EXPECT_EQ(accessRows(), rowsBefore);

    // The commit of config.mdb fails after every statement and the file step ran.
    const FailingCommits failing(folder.config(), {"SRKTUSERS"});
    using Step = std::function<void()>;
    const struct { const char* what; Step step; } cases[] = {
        {"creation", [] { company::createCompany(QStringLiteral("NEW"), QStringLiteral("001"), writeName); }},
        {"rename", [] { company::renameCompany(QStringLiteral("ABC"), QStringLiteral("DEF")); }},
        {"letter-case rename", [] { company::renameCompany(QStringLiteral("ABC"), QStringLiteral("abc")); }},
        {"retirement", [] { company::retireCompany(QStringLiteral("ABC")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.step();
            ADD_FAILURE() << "the commit did not fail";
        } catch (const AppError& e) {
            EXPECT_NE(e.number, 0);
        }
        EXPECT_EQ(files(), filesBefore);
        EXPECT_EQ(accessRows(), rowsBefore);
    }
}

// The order that a program killed at any moment survives: a creation commits
// its access row before its file takes the name (a kill between leaves no
// company without its row); a retirement commits the removal of its rows
// before the file is renamed (a kill between leaves the company without rows,
// which the administrator's next login offers to mend, never a retired file
// whose rows stayed).
TEST_F(CompanyUnits, RowsAreCommittedBeforeTheFileMoves)
{
    struct AtCommit : db::WriteObserver {
        QString config, watched;
        QList<bool> exists;
        void committed(const QString& path) override
        {
            if (QFileInfo(path) == QFileInfo(config)) exists << QFileInfo::exists(watched);
        }
    } watch;
    watch.config = folder.configPath();
    watch.watched = QDir(muhasebe()).filePath(QStringLiteral("ABC.MDB"));
    db::addWriteObserver(&watch);
    company::createCompany(QStringLiteral("ABC"), QStringLiteral("001"), writeName);
    const QList<bool> atCreation = watch.exists;
    watch.exists.clear();
    company::retireCompany(QStringLiteral("ABC"));
    const QList<bool> atRetirement = watch.exists;
    db::removeWriteObserver(&watch);
    EXPECT_EQ(atCreation, QList<bool>{false});
    EXPECT_EQ(atRetirement, QList<bool>{true});
    EXPECT_EQ(files(), QStringList{QStringLiteral("ABC.SIL")});
    EXPECT_TRUE(accessRows().isEmpty());
}

TEST_F(CompanyUnits, RenameAndRetirementMoveFileAndAccessRowsTogether)
{
    company::createCompany(QStringLiteral("ABC"), QStringLiteral("001"), writeName);
    folder.config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES ('002', 'ABC')"));
    company::renameCompany(QStringLiteral("ABC"), QStringLiteral("DEF"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("DEF.MDB")});
    EXPECT_EQ(accessRows(), (QStringList{QStringLiteral("001:DEF"), QStringLiteral("002:DEF")}));
    EXPECT_EQ(folder.company(QStringLiteral("DEF")).scalar(QStringLiteral("SELECT SIRKETCODE FROM SIRKET")).toString(),
              QStringLiteral("DEF"));
    EXPECT_FALSE(QFileInfo::exists(folder.companyPath(QStringLiteral("DEF")) + QStringLiteral(".moved")));
    company::renameCompany(QStringLiteral("DEF"), QStringLiteral("def"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("def.MDB")});
    company::retireCompany(QStringLiteral("def"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("def.SIL")});
    EXPECT_TRUE(accessRows().isEmpty());
}

// What a creation or a letter-case rename killed half-way left: only leftovers
// older than the given age go (younger ones may be another workstation's save
// under way); a file caught between its two names gets its name back.
TEST_F(CompanyUnits, TheStartClearsLeftoversOfKilledSaves)
{
    company::createCompany(QStringLiteral("ABC"), QStringLiteral("001"), writeName);
    db::Connection::closeAll();
    const QDir dir(muhasebe());
    for (const char* name : {"NEW.MDB.yeni-123-abc", "NEW.MDB.yeni-123-abc-journal"})
        ASSERT_TRUE(QFile::copy(folder.emptyCompanyPath(), dir.filePath(QString::fromLatin1(name))));
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("ABC.MDB")), dir.filePath(QStringLiteral("abc.MDB.rename"))));

    company::repairCompanyLeftovers(3600);   // all of them younger than an hour
    EXPECT_EQ(files(), (QStringList{QStringLiteral("NEW.MDB.yeni-123-abc"), QStringLiteral("NEW.MDB.yeni-123-abc-journal"),
                                    QStringLiteral("abc.MDB.rename")}));
    company::repairCompanyLeftovers(0);
    EXPECT_EQ(files(), QStringList{QStringLiteral("abc.MDB")});
    EXPECT_TRUE(company::companiesWithoutAccess().isEmpty());   // the rows compare without regard to case

    // A company file without any access row is named; the login offers it.
    ASSERT_TRUE(QFile::copy(folder.emptyCompanyPath(), dir.filePath(QStringLiteral("LOST.MDB"))));
    EXPECT_EQ(company::companiesWithoutAccess(), QStringList{QStringLiteral("LOST")});
}

// A rename killed after its file moved: the next start moves the access rows
// and the file's own code after the file. One killed before the move changes nothing.
// Scratch copies of photos and pictures left by a save killed half-way go at
// the start once they are a few minutes old; the photos themselves stay.
TEST_F(CompanyUnits, TheStartRemovesOldScratchCopiesOfPhotos)
{
    const QString images = folder.filePath(QStringLiteral("images"));
    QDir().mkpath(images);
    // Ten minutes old by the folder's clock, or just written.
    const auto make = [&](const QString& name, bool aged) {
        testfiles::writeAged(QDir(images).filePath(name), "x", aged ? 600 : 0);
    };
    make(QStringLiteral(".Ali Veli.Jpg.yeni-123-0badc0de"), true);
    make(QStringLiteral(".Ali Veli.Jpg.eski-123-00c0ffee"), true);
    make(QStringLiteral(".stok-resmi.yeni-77-12345678"), true);
    make(QStringLiteral(".Can.Jpg.yeni-99-abcdef01"), false);   // another workstation's save in progress
    make(QStringLiteral("Ali Veli.Jpg"), true);
    make(QStringLiteral(".gizli"), true);
    company::removeImageLeftovers(images);
    EXPECT_EQ(QDir(images).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".Can.Jpg.yeni-99-abcdef01"), QStringLiteral(".gizli"),
                           QStringLiteral("Ali Veli.Jpg")}));
}

TEST_F(CompanyUnits, TheStartFinishesARenameKilledHalfWay)
{
    company::createCompany(QStringLiteral("ABC"), QStringLiteral("001"), writeName);
    company::createCompany(QStringLiteral("XYZ"), QStringLiteral("001"), writeName);
    db::Connection::closeAll();
    const QDir dir(muhasebe());
    const auto note = [&](const char* name, const char* oldCode) {
        testfiles::write(dir.filePath(QString::fromLatin1(name)), oldCode);
    };
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("ABC.MDB")), dir.filePath(QStringLiteral("DEF.MDB"))));
    note("DEF.MDB.moved", "ABC");
    note("QQQ.MDB.moved", "XYZ");   // killed before its move

    company::repairCompanyLeftovers(3600);   // another workstation's rename may be under way
    EXPECT_EQ(accessRows(), (QStringList{QStringLiteral("001:ABC"), QStringLiteral("001:XYZ")}));
    company::repairCompanyLeftovers(0);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("DEF.MDB"), QStringLiteral("XYZ.MDB")}));
    EXPECT_EQ(accessRows(), (QStringList{QStringLiteral("001:DEF"), QStringLiteral("001:XYZ")}));
    EXPECT_EQ(folder.company(QStringLiteral("DEF")).scalar(QStringLiteral("SELECT SIRKETCODE FROM SIRKET")).toString(),
              QStringLiteral("DEF"));
}

// The order later saves use: file steps undone in reverse when the commit fails,
// failure cleanups run; after a commit the after-commit steps run.
TEST_F(CompanyUnits, ASaveUnitUndoesItsFileStepsWhenTheCommitFails)
{
    const FailingCommits failing(folder.config(), {"SRKTUSERS"});
    QStringList done;
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        done.clear();
        company::SaveUnit unit;
        unit.fileStep([&] { done << QStringLiteral("a"); }, [&] { done << QStringLiteral("-a"); });
        unit.fileStep([&] { done << QStringLiteral("b"); }, [&] { done << QStringLiteral("-b"); });
        unit.onFailure([&] { done << QStringLiteral("cleanup"); });
        unit.afterCommit([&] { done << QStringLiteral("after"); });
        const auto sql = [&] {
            done << QStringLiteral("sql");
            folder.config().execute(fails ? QStringLiteral("INSERT INTO SRKTUSERS (USERCODE) VALUES ('009')")
                                           : QStringLiteral("INSERT INTO FORMLAR (FORMADI) VALUES ('X')"));
        };
        if (fails) {
            EXPECT_THROW(unit.run(folder.config(), sql), AppError);
            EXPECT_EQ(done, (QStringList{"sql", "a", "b", "-b", "-a", "cleanup"}));
        } else {
            unit.run(folder.config(), sql);
            EXPECT_EQ(done, (QStringList{"sql", "a", "b", "after"}));
        }
    }
}
