// The program started as ./run starts it: its own main, in the program folder
// "--setup" made as its working folder, with a home of its own (registry
// store, error log) and nothing prepared inside its process. It is watched
// through its files: what it leaves in the program folder and in its home.
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "shell/halfwritten.h"
#include "support/platform/childprocess.h"

namespace {

class RealProgram {
public:
    RealProgram() {
        const process::Result made =
            process::run(QStringLiteral(DRAVONIK_EXECUTABLE), {QStringLiteral("--setup"), folder}, 120000);
        EXPECT_TRUE(made.ok()) << made.exitCode << ": " << made.errorOutput.toStdString();
    }
    ~RealProgram() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(-1);
        }
        db::Connection::closeAll();
    }

    // Started in the program folder, on the offscreen platform.
    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_STATE_HOME", home + "/.state");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program_.setProcessEnvironment(env);
        program_.setWorkingDirectory(folder);
        program_.setStandardOutputFile(tmp_.filePath("cikti.txt"));
        program_.setStandardErrorFile(tmp_.filePath("hatalar.txt"));
        childprocess::endsWithTest(program_);
        program_.start(QStringLiteral(DRAVONIK_EXECUTABLE), {});
        ASSERT_TRUE(program_.waitForStarted(-1));
    }

    // Waits, for no set time, until `done` holds or the program has ended:
    // looked at again whenever a folder on the way to one of `paths` changes.
    bool waitUntil(const QStringList& paths, const std::function<bool()>& done) {
        QFileSystemWatcher watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
        QObject::connect(&program_, &QProcess::finished, &loop, &QEventLoop::quit);
        for (;;) {
            // Each folder that exists by now, down to the ones asked for.
            for (const QString& path : paths)
                for (QString f = path; f.startsWith(tmp_.path()) && f != tmp_.path(); f = QFileInfo(f).path())
                    if (QFileInfo(f).isDir() && !watcher.directories().contains(f)) watcher.addPath(f);
            if (!watcher.directories().contains(tmp_.path())) watcher.addPath(tmp_.path());
            if (done()) return true;
            if (program_.state() == QProcess::NotRunning) return done();
            loop.exec();
        }
    }

    // The registry store's files: the login's load writes it at the first start.
    QStringList registryFiles() const {
        return QDir(home + "/.config/DravonikYD/registry").entryList(QDir::Files);
    }
    QString registryFolder() const { return home + "/.config/DravonikYD/registry"; }

    QString said() const {
        QFile err(tmp_.filePath("hatalar.txt"));
        return err.open(QIODevice::ReadOnly) ? QString::fromUtf8(err.readAll()) : QString();
    }

    void kill() {
        program_.kill();
        program_.waitForFinished(-1);
    }

private:
    QTemporaryDir tmp_;

public:
    const QString folder = tmp_.filePath("Dravonik");
    const QString home = tmp_.filePath("ev");

private:
    QProcess program_;
};

}  // namespace

// A repair killed while it wrote its checked copy into the company file left
// the file half written with its journal, its marks and its scratch file. The
// start mends that before the login, before any clerk's read could meet it
// (the login window is not loaded until the clerk has read what was done).
TEST(ProgramAsRunStartsIt, ARepairKilledWhileWritingIsRolledBackBeforeTheLogin) {
    RealProgram program;
    const QString file = program.folder + "/MUHASEBE/KUVEL.MDB";
    ASSERT_TRUE(QFile::copy(program.folder + "/Cari_Hesap.mdb", file));
    halfwritten::fill(file);
    halfwritten::leave(file, true);
    ASSERT_TRUE(db::Connection::hotJournal(file));
    const QStringList left{file + "-journal", file + "-onarim", program.folder + "/config.mdb-onarim",
                           program.folder + "/Temp.mdb"};
    for (const QString& f : left.mid(1)) halfwritten::leaveFile(f);

    program.start();
    const auto mended = [&] {
        for (const QString& f : left)
            if (QFileInfo::exists(f)) return false;
        return true;
    };
    ASSERT_TRUE(program.waitUntil({QFileInfo(file).path(), program.registryFolder()},
                                  [&] { return mended() || !program.registryFiles().isEmpty(); }))
        << program.said().toStdString();
    for (const QString& f : left) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(program.registryFiles().isEmpty()) << "the login's load came before the start's mending";
    program.kill();
    EXPECT_EQ(halfwritten::untouchedRows(file), 300) << "the file is as before the repair";
}

// The first start in a program folder writes the compatibility values of the
// program's files, named by the folder it runs in, into the user's registry
// store (and then asks for a restart, which this test does not answer).
TEST(ProgramAsRunStartsIt, TheFirstStartWritesItsSettingsUnderTheFolderItRunsIn) {
    RealProgram program;
    program.start();
    const QString layers = "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
    registry::setBaseFolder(program.registryFolder());
    const auto value = [&](const QString& root, const QString& file) {
        return registry::readString(root, layers, QDir(program.folder).canonicalPath() + "/" + file).value_or("");
    };
    // The last of the six written.
    ASSERT_TRUE(program.waitUntil({program.registryFolder()},
                                  [&] { return value(registry::LocalMachine, "onlineupdate.Exe") == "WINXPSP2"; }))
        << program.said().toStdString();
    EXPECT_EQ(value(registry::CurrentUser, "DravonikYD.Exe"), "WINXPSP2 RUNASADMIN");
    EXPECT_EQ(value(registry::LocalMachine, "DravonikYD.Exe"), "WINXPSP2");
    registry::setBaseFolder({});
}
