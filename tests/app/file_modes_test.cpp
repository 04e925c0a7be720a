// The program folder's files are not open to other users of the machine,
// whatever the umask the program was started with; the group reads and writes
// every one of them, so an office can share the folder through a group.
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/process/process.h"

TEST(FileModes, ANewProgramFolderIsTheGroupsAndClosedToOthers) {
    // The usual desktop umask would leave every file readable by all; a strict
    // one would shut the group out.
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("Dravonik");
        const mode_t old = ::umask(mask);
        const process::Result r =
            process::run(QStringLiteral(DRAVONIK_EXECUTABLE), {QStringLiteral("--setup"), dir}, 120000);
        ::umask(old);
        ASSERT_TRUE(r.ok()) << r.exitCode << ": " << r.errorOutput.toStdString();
        QStringList entries{dir};
        for (QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            entries << it.next();
        EXPECT_GT(entries.size(), 10);
        for (const QString& path : entries) {
            SCOPED_TRACE(path.toStdString());
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            if (S_ISLNK(st.st_mode)) continue;   // the program's link: its target's mode counts
            EXPECT_EQ(st.st_mode & S_IRWXO, 0u);
            EXPECT_EQ(st.st_mode & (S_IRUSR | S_IWUSR), mode_t(S_IRUSR | S_IWUSR));
            EXPECT_EQ(st.st_mode & (S_IRGRP | S_IWGRP), mode_t(S_IRGRP | S_IWGRP));
            // A folder passes its group on to what anyone makes in it.
            if (S_ISDIR(st.st_mode)) {
                EXPECT_EQ(st.st_mode & (S_IXGRP | S_ISGID), mode_t(S_IXGRP | S_ISGID));
            }
        }
    }
}
