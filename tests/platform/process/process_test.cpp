/*
 * Runs the program lookup, the detached start and the waited-for run against real child processes.
 * Shell scripts written into a temporary folder take the place of installed programs, so what
 * reaches a child (its working folder, its arguments) can be compared with what was passed in. A
 * lookup answers a miss with an empty string, while starting or running a missing program ends in
 * an application error, whose code and text are checked through failureOf.
 */
#include "platform/process/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/platform/apperrors.h"
#include <sys/stat.h>

namespace {

using testerrors::failureOf;

class Process : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The file is closed before it is handed out, because Linux can refuse to execute a file that
    // is still open for writing. Without the execute bit it is a file that exists but cannot be
    // run.
    QString script(const QString& name, const QByteArray& body, bool executable = true) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(Process, FindProgramLooksInTheGivenFoldersThenOnPath) {
    // No folders are given, so sh can only come from PATH.
    const QString sh = process::findProgram("sh");
    EXPECT_TRUE(QFileInfo(sh).isAbsolute()) << sh.toStdString();

    const QString tool = script("KuvelYedek.exe", "exit 0");
    EXPECT_EQ(process::findProgram("KuvelYedek.exe", {dir.path()}), tool);
    // The same name without the folder list is not found: the folders of the call before are not
    // remembered.
    EXPECT_EQ(process::findProgram("KuvelYedek.exe"), QString());

    // The program's own folder comes before PATH.
    const QString ownEnv = script("env", "exit 0");
    EXPECT_EQ(process::findProgram("env", {dir.path()}), ownEnv);

    // The last three rows are full paths, which are checked like bare names and not just handed
    // back. Folders usually carry execute bits too, so that bit alone does not make a program.
    const QString notExecutable = script("notes.sh", "exit 0", false);
    const struct {
        const char* why;
        QString name;
    } missing[] = {
        {"no such program", "no-such-program-dravonik"},
        {"empty name", ""},
        {"not executable", notExecutable},
        {"a folder", dir.path()},
        {"missing path", dir.filePath("Kuvel_Erisim.exe")},
    };
    for (const auto& m : missing)
        EXPECT_EQ(process::findProgram(m.name, {dir.path()}), QString()) << m.why;
}

TEST_F(Process, StartDetachedReportsAMissingProgramByName) {
    const QString text = failureOf([] { process::startDetached("KuvelYedek.exe"); }, err::ExternalProgramMissing);
    EXPECT_TRUE(text.contains("KuvelYedek.exe")) << text.toStdString();

    const QString notExecutable = script("Kuvel_Erisim.exe", "exit 0", false);
    // The file exists here, yet it counts as missing because it cannot be executed.
    failureOf([&] { process::startDetached(notExecutable); }, err::ExternalProgramMissing);

    // sh can be found; the other error code comes from the working folder, which was never
    // created.
    failureOf([&] { process::startDetached("sh", {}, dir.filePath("gone")); }, err::PathFileAccess);
}

TEST_F(Process, StartDetachedRunsTheProgramInItsFolderWithItsArguments) {
    // The child writes into a named pipe; opening its reading end waits until
    // the child has opened the other, so no polling is needed.
    const QString pipe = dir.filePath("pipe");
    // The pipe must exist before the start, or the child's redirection would create a plain file
    // and the reader would have nothing to wait on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QDir(dir.path()).mkdir("work");
    // The blank inside the first argument shows that arguments arrive whole and are not split.
    const QString tool = script("KuvelYedek.exe", "printf '%s|%s' \"$PWD\" \"$1\" > \"$2\"");

    process::startDetached("KuvelYedek.exe", {"bir arg", pipe}, dir.filePath("work"), {dir.path()});

    QFile reader(pipe);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(reader.readAll());
    // The temporary folder may lie behind a symbolic link, so the resolved path is compared.
    EXPECT_EQ(said, QFileInfo(dir.filePath("work")).canonicalFilePath() + "|bir arg");
}

TEST_F(Process, RunReturnsExitCodeAndBothOutputs) {
    QDir(dir.path()).mkdir("out");
    // One child supplies all three results: its folder on standard output, a word on standard
    // error and the exit code 3.
    const process::Result r =
        process::run("sh", {"-c", "pwd; echo 'uyarı' >&2; exit 3"}, 30000, dir.filePath("out"));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(QString::fromUtf8(r.output).trimmed(), QFileInfo(dir.filePath("out")).canonicalFilePath());
    EXPECT_EQ(QString::fromUtf8(r.errorOutput), QString::fromUtf8("uyarı\n"));
    EXPECT_FALSE(r.ok());

    EXPECT_TRUE(process::run("true", {}, 30000).ok());
}

TEST_F(Process, RunStopsAProgramThatDoesNotEnd) {
    // The limit of 200 milliseconds ends long before the 60 seconds of sleep; -1 then takes the
    // place of an exit code.
    const process::Result r = process::run("sleep", {"60"}, 200);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_FALSE(r.ok());
}

TEST_F(Process, RunReportsAMissingProgramByName) {
    const QString text =
        failureOf([] { process::run("soffice-not-installed", {"--headless"}, 1000); }, err::ExternalProgramMissing);
    EXPECT_TRUE(text.contains("soffice-not-installed")) << text.toStdString();
}

} // namespace
