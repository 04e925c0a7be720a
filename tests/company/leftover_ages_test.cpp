// The start's repair of killed company creations and renames ages what it
// finds by the folder's own clock: whatever this workstation's clock says, a
// leftover just made in the folder is another workstation's save in progress
// and stays; one older than the age by the folder's clock goes.
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "company/store_files.h"
#include "core/clock.h"
#include "support/windows/windowtest.h"
#include "../support/platform/files.h"

namespace {

class LeftoverAges : public WindowTest {
protected:
    LeftoverAges() { logIn({.company = QString()}); }
    QString muhasebe() const { return folder.filePath(QStringLiteral("MUHASEBE")); }
    QStringList files() const { return QDir(muhasebe()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // A leftover whose modification time is `secondsAgo` before the file system's now.
    void leftover(const QString& name, int secondsAgo)
    {
        testfiles::writeAged(QDir(muhasebe()).filePath(name), "x", secondsAgo);
    }
};

}  // namespace

TEST_F(LeftoverAges, TheFoldersClockDecidesWhatIsOldWhateverThisWorkstationsClockSays)
{
    struct Case {
        const char* name;
        qint64 workstationAheadSeconds;   // of the process's clock against the machine's
    };
    const Case cases[] = {
        {"clocks agree", 0},
        {"ten minutes ahead", 10 * 60},
        {"a day behind", -24 * 60 * 60},
        {"years ahead", 3LL * 365 * 24 * 60 * 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const QString& f : files())
            QFile::remove(QDir(muhasebe()).filePath(f));
        leftover(QStringLiteral("NEW.MDB.yeni-123-abc"), 0);          // another workstation's creation under way
        leftover(QStringLiteral("OLD.MDB.yeni-77-def"), 10 * 60);     // a creation killed ten minutes ago
        leftover(QStringLiteral(".saat-Ab12Cd"), 10 * 60);            // a killed start's clock probe
        leftover(QStringLiteral("QQQ.MDB.moved"), 0);                 // another workstation's rename under way
        {
            const core::ClockAt workstation(QDateTime::currentDateTime().addSecs(k.workstationAheadSeconds));
            company::repairCompanyLeftovers(5 * 60);
        }
        EXPECT_EQ(files(), (QStringList{QStringLiteral("NEW.MDB.yeni-123-abc"), QStringLiteral("QQQ.MDB.moved")}));
    }
}
