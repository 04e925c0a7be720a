// "DravonikYD --setup DIR" run as an installer runs it: a new program folder
// with everything the program needs, and a second run on it that changes nothing.
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/platform/files.h"

#include "platform/fileversion/fileversion.h"
#include "platform/process/process.h"

namespace {

// Setup runs as a separate process on a folder under a temporary directory, and is judged by its
// exit status, its printed text and the files it leaves. The second half builds on the first: the
// finished folder is damaged on purpose, and snapshots on either side of the rerun are compared.
constexpr int SetupTimeoutMs = 120000;

process::Result runSetup(const QString& dir) {
    return process::run(QStringLiteral(DRAVONIK_EXECUTABLE), {QStringLiteral("--setup"), dir}, SetupTimeoutMs);
}

}  // namespace

TEST(SetupCommand, MakesAProgramFolderThenLeavesItAlone) {
    QTemporaryDir tmp;
    // Only the path is formed here; setup has to create the folder itself.
    const QString dir = tmp.filePath("Dravonik");

    const process::Result first = runSetup(dir);
    ASSERT_TRUE(first.ok()) << first.exitCode << ": " << first.errorOutput.toStdString();
    const QString said = QString::fromUtf8(first.output);
    EXPECT_TRUE(said.contains("Program klasörü hazırlandı")) << said.toStdString();
    // QDir::System also lists broken symbolic links, which would otherwise drop out unnoticed.
    QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    entries.sort();
    // The whole list is compared, so an extra entry fails as a missing one does. Sorting goes by
    // character code: "Sablon" comes before "config.mdb".
    EXPECT_EQ(entries, QStringList({"Cari_Hesap.mdb", "DravonikYD.Exe", "LOGO.BMP", "MUHASEBE", "Sablon", "config.mdb", "images",
                                    "onlineupdate.Exe", "schema", "update"}));
    for (const char* folder : {"MUHASEBE", "Sablon", "images", "schema/config", "schema/company", "update"})
        EXPECT_TRUE(QFileInfo(dir + "/" + folder).isDir()) << folder;
    EXPECT_TRUE(QFileInfo(dir + "/update/islem.txt").isFile());
    EXPECT_EQ(fileversion::read(dir + "/onlineupdate.Exe"), "1.0.0.4");
    EXPECT_FALSE(QImage(dir + "/LOGO.BMP").isNull()) << "the company window's default picture";
    EXPECT_FALSE(fileversion::read(dir + "/DravonikYD.Exe").isEmpty()) << "the program itself, with its version stamp";

    // A second run leaves the folder as it is, even where parts are missing, and says so.
    ASSERT_TRUE(QFile::remove(dir + "/onlineupdate.Exe"));
    ASSERT_TRUE(QDir(dir + "/update").removeRecursively());
    // Taken after the removals, so a rerun that put the missing parts back would differ from it.
    const QStringList before = testfiles::snapshot(dir);
    const process::Result second = runSetup(dir);
    ASSERT_TRUE(second.ok()) << second.exitCode << ": " << second.errorOutput.toStdString();
    EXPECT_TRUE(QString::fromUtf8(second.output).contains("hiçbir şey değiştirilmedi")) << second.output.toStdString();
    EXPECT_EQ(QString::fromUtf8(second.output).count('\n'), 1) << second.output.toStdString();
    EXPECT_EQ(testfiles::snapshot(dir), before);
}
