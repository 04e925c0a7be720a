/*
 * Resolves program names and starts them through QProcess, and tunes the C allocator. Both ways of
 * starting first turn the name into an absolute path through one shared lookup that throws when
 * nothing runnable is found, so QProcess is not handed a bare name. A detached start then returns
 * at once, while a waited run gathers both output streams and the way the program ended into one
 * result.
 */
#include "platform/process/process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <malloc.h>

namespace process {

void keepFreedMemory() {
    // Setting either threshold also turns off glibc's own adjustment of them, so both stay at
    // these values.
    constexpr int kept = 64 * 1024 * 1024;
    constexpr int fromHeap = 16 * 1024 * 1024;
    ::mallopt(M_TRIM_THRESHOLD, kept);
    ::mallopt(M_MMAP_THRESHOLD, fromHeap);
}

namespace {

bool isRunnable(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

QString located(const QString& program, const QStringList& firstFolders) {
    const QString path = findProgram(program, firstFolders);
    if (path.isEmpty())
        throw AppError(err::ExternalProgramMissing,
                       QStringLiteral("'%1' programı bulunamadı ya da çalıştırılabilir değil.").arg(program));
    return path;
}

[[noreturn]] void cannotStart(const QString& program, const QString& why) {
    throw AppError(err::PathFileAccess, QStringLiteral("'%1' programı başlatılamadı (%2).").arg(program, why));
}

} // namespace

QString findProgram(const QString& name, const QStringList& firstFolders) {
    if (name.trimmed().isEmpty())
        return {};
    // A path is checked only where it points, with no fallback to firstFolders or PATH.
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo info(name);
        return isRunnable(info) ? info.absoluteFilePath() : QString();
    }
    for (const QString& folder : firstFolders) {
        const QFileInfo info(QDir(folder).filePath(name));
        if (isRunnable(info))
            return info.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(name);
}

void startDetached(const QString& program, const QStringList& args, const QString& workingDir,
                   const QStringList& firstFolders) {
    const QString path = located(program, firstFolders);
    // Checked beforehand so that the error names the missing folder.
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir())
        cannotStart(program, QStringLiteral("çalışma klasörü yok: %1").arg(workingDir));
    QProcess starter;
    starter.setProgram(path);
    starter.setArguments(args);
    starter.setWorkingDirectory(workingDir);
    // Nothing of ours is tied to the tool: it must not read our input.
    starter.setStandardInputFile(QProcess::nullDevice());
    if (!starter.startDetached())
        cannotStart(program, starter.errorString());
}

Result run(const QString& program, const QStringList& args, int timeoutMs, const QString& workingDir) {
    const QString path = located(program, {});
    QProcess p;
    p.setProgram(path);
    p.setArguments(args);
    p.setWorkingDirectory(workingDir);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted())
        cannotStart(program, p.errorString());

    Result r;
    if (!p.waitForFinished(timeoutMs)) {
        r.timedOut = true;
        p.kill();
        // Lets the killed program end, so that what it wrote before can still be read below.
        p.waitForFinished();
    }
    r.output = p.readAllStandardOutput();
    r.errorOutput = p.readAllStandardError();
    // A kill also shows as CrashExit, so the time-out is ruled out first: a run killed at its
    // limit gives timedOut true, crashed false and exitCode -1.
    r.crashed = !r.timedOut && p.exitStatus() == QProcess::CrashExit;
    r.exitCode = r.timedOut || r.crashed ? -1 : p.exitCode();
    return r;
}

} // namespace process
