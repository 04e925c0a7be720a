// The program folder's databases are not open to other users of the machine,
// whatever the umask the program was started with; the group keeps access.
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/process/process.h"

TEST(FileModes, DatabasesOfANewProgramFolderAreClosedToOthers) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("Dravonik");
    // The usual desktop umask would leave every file readable by all.
    const mode_t old = ::umask(022);
    const process::Result r =
        process::run(QStringLiteral(DRAVONIK_EXECUTABLE), {QStringLiteral("--setup"), dir}, 120000);
    ::umask(old);
    ASSERT_TRUE(r.ok()) << r.exitCode << ": " << r.errorOutput.toStdString();
    for (const char* name : {"config.mdb", "Cari_Hesap.mdb", "MUHASEBE"}) {
        const QFile::Permissions p = QFileInfo(dir + "/" + name).permissions();
        EXPECT_FALSE(p & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)) << name;
        EXPECT_TRUE(p & QFileDevice::ReadGroup) << name;
        EXPECT_TRUE(p & QFileDevice::ReadOwner && p & QFileDevice::WriteOwner) << name;
    }
}
