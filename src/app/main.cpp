#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

#include <vector>

#include "company/setupsteps.h"
#include "core/setup.h"
#include "platform/apperror.h"
#include "platform/db/groupshare.h"
#include "platform/forms/application.h"
#include "platform/net/net.h"
#include "platform/process/process.h"
#include "session/setupsteps.h"
#include "shell/MDIForm1.h"
#include "shell/setupsteps.h"
#include "shell/shell.h"

namespace {

// The schema steps shipped with this build: beside an installed executable
// (../share/DravonikYD/schema), else the source tree it was built from, else the
// copy the setup left in the program folder.
QString findSchemaRoot(const QString& programFolder) {
    const QString installed = QCoreApplication::applicationDirPath() + "/../share/DravonikYD/schema";
    for (const QString& candidate : {installed, QStringLiteral(DRAVONIK_SCHEMA_DIR), programFolder + "/schema"})
        if (QFileInfo(candidate + "/config").isDir()) return QDir::cleanPath(candidate);
    return {};
}

// What the update server serves: beside an installed executable, else the
// build's update folder (the executable lies in the build's src/).
QString findUpdateSource() {
    const QString app = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {app + "/../share/DravonikYD/update", app + "/../update", app + "/update"})
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    return {};
}

int runSetup(const QString& dir) {
    QTextStream out(stdout), errOut(stderr);
    const QString schemaRoot = findSchemaRoot(dir);
    if (schemaRoot.isEmpty()) {
        errOut << "Kurulum yapılamadı: şema klasörü bulunamadı.\n";
        return 1;
    }
    // The session's and the shell's parts run only on a new program folder, as
    // part of the same setup: a failure takes back everything the run made.
    const std::vector<core::SetupExtraStep> extraSteps = {
        [](const QString& folder) {
            return session::addSessionSetupSteps(folder, QCoreApplication::applicationFilePath());
        },
        [](const QString& folder) {
            const QString updateSource = findUpdateSource();
            if (updateSource.isEmpty()) throw AppError(err::PathNotFound, "Güncelleme klasörü bulunamadı.");
            return shell::addShellSetupSteps(folder, updateSource);
        },
        [](const QString& folder) { return company::addCompanySetupSteps(folder); },
    };
    try {
        const core::SetupResult r = core::setupProgramFolder(dir, schemaRoot, extraSteps);
        // Copies keep their sources' modes and SQLite makes its files 0644: the
        // group of an office sharing the folder gets read and write on all of
        // it, and the folders pass their group on to what is made in them.
        if (r.created) db::shareTreeWithGroup(r.folder);
        for (const QString& line : r.done) out << line << '\n';
        out << r.message << '\n';
        return 0;
    } catch (const AppError& e) {
        errOut << "Kurulum yapılamadı (" << e.number << "): " << e.text << '\n';
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Databases, templates and logs hold the company's data and the users'
    // passwords: nothing the program makes is open to other users of the
    // machine. The group keeps read and write, so an office can share a
    // program folder through a group.
    ::umask(S_IRWXO);
    process::keepFreedMemory();
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (!args.isEmpty() && args.first() == QLatin1String("--setup")) {
        QCoreApplication app(argc, argv);
        if (args.size() != 2) {
            QTextStream(stderr) << "Kullanım: DravonikYD --setup KLASÖR\n";
            return 1;
        }
        return runSetup(args[1]);
    }

    ui::Application app(argc, argv);
    QApplication::setApplicationName("DravonikYD");
    QApplication::setApplicationVersion(DRAVONIK_VERSION);
    // Qt's own texts (context menus, file dialogs) in Turkish like the program's.
    ui::installQtTranslations();
    // The program folder is the current folder; its databases are brought up to
    // date by the steps of this build when they are opened.
    if (const QString schemaRoot = findSchemaRoot(QDir::currentPath()); !schemaRoot.isEmpty())
        core::registerSchemas(schemaRoot);
    shell::registerProgramWindows();
    // The update server is the program folder's own update/ folder.
    net::setUpdateBaseUrl(shell::updateBaseUrlFor(QDir::currentPath()));

    MDIForm1 w;
    w.start();
    return app.exec();
}
