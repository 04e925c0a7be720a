// The setup of a program folder as a list of steps; each makes one thing that is
// missing and records what it made, so a failed run can take it away again.
#include "core/setup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <vector>

#include "platform/apperror.h"
#include "platform/db/db.h"

namespace core {
namespace {

struct SetupContext {
    QDir folder;
    QString schemaRoot;
    QStringList made;   // paths this run created, removed again on failure
    QStringList done;
};

struct SetupStep {
    QString target;   // relative to the program folder; a step whose target exists is skipped
    QString what;     // Turkish line for the report
    std::function<void(SetupContext&, const QString& path)> make;
};

void makeFolder(SetupContext& ctx, const QString& path) {
    if (!ctx.folder.mkpath(path)) throw AppError(err::PathFileAccess, "Klasör oluşturulamadı: " + path);
}

void copySchema(SetupContext& ctx, const QString& path) {
    const QDir source(ctx.schemaRoot);
    QDirIterator it(ctx.schemaRoot, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = path + "/" + source.relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            throw AppError(err::PathFileAccess, "Şema dosyası kopyalanamadı: " + file);
    }
}

void createDatabase(const QString& schema, const QString& path) {
    db::Connection::create(path, schema);
    // The file is handed over closed: nothing of the setup stays open on it.
    db::Connection::close(path);
}

// What a program folder holds, in the order it is made. New items are added here.
const std::vector<SetupStep>& setupSteps() {
    static const std::vector<SetupStep> steps = {
        {QStringLiteral("schema"), QStringLiteral("Şema adımları kopyalandı (schema/)."), copySchema},
        {kConfigDatabase, QStringLiteral("Yapılandırma veritabanı oluşturuldu (config.mdb)."),
         [](SetupContext& ctx, const QString& path) { createDatabase(ctx.schemaRoot + "/config", path); }},
        {kEmptyCompanyDatabase, QStringLiteral("Boş şirket veritabanı oluşturuldu (Cari_Hesap.mdb)."),
         [](SetupContext& ctx, const QString& path) { createDatabase(ctx.schemaRoot + "/company", path); }},
        {kCompanyFolder, QStringLiteral("Şirket klasörü oluşturuldu (MUHASEBE/)."), makeFolder},
        {QStringLiteral("images"), QStringLiteral("Resim klasörü oluşturuldu (images/)."), makeFolder},
        {QStringLiteral("Sablon"), QStringLiteral("Şablon klasörü oluşturuldu (Sablon/)."), makeFolder},
    };
    return steps;
}

void removePath(const QString& path) {
    const QFileInfo fi(path);
    if (fi.isDir() && !fi.isSymLink()) QDir(path).removeRecursively();
    else QFile::remove(path);
}

void removeMade(const QStringList& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) removePath(*it);
}

// Every entry under a folder (links not followed, broken ones included).
QSet<QString> entriesUnder(const QString& folder) {
    QSet<QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries.insert(it.next());
    return entries;
}

// What the extra steps added under the folder, given what was there before
// them; sorted, so that removing from the end takes what a folder holds first.
QStringList addedSince(const QString& folder, const QSet<QString>& before) {
    QStringList added;
    for (const QString& path : entriesUnder(folder))
        if (!before.contains(path)) added << path;
    added.sort();
    return added;
}

}  // namespace

SetupResult setupProgramFolder(const QString& dir, const QString& schemaRoot,
                               const std::vector<SetupExtraStep>& extraSteps) {
    SetupResult result;
    result.folder = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (QFileInfo::exists(result.folder + "/" + kConfigDatabase)) {
        result.message = QStringLiteral("%1 zaten bir program klasörü; hiçbir şey değiştirilmedi.").arg(result.folder);
        return result;
    }
    for (const char* sub : {"config", "company"})
        if (!QFileInfo(schemaRoot + "/" + sub).isDir())
            throw AppError(err::PathNotFound, QStringLiteral("Şema klasörü bulunamadı: %1/%2").arg(schemaRoot, sub));

    SetupContext ctx{QDir(result.folder), QDir::cleanPath(QFileInfo(schemaRoot).absoluteFilePath()), {}, {}};
    const bool folderExisted = ctx.folder.exists();
    if (!folderExisted && !QDir().mkpath(result.folder))
        throw AppError(err::PathFileAccess, "Program klasörü oluşturulamadı: " + result.folder);
    if (!folderExisted) ctx.made << result.folder;
    try {
        for (const SetupStep& step : setupSteps()) {
            const QString path = ctx.folder.filePath(step.target);
            if (QFileInfo::exists(path)) continue;
            ctx.made << path;
            step.make(ctx, path);
            ctx.done << step.what;
        }
        if (!extraSteps.empty()) {
            const QSet<QString> before = entriesUnder(result.folder);
            try {
                for (const SetupExtraStep& step : extraSteps) ctx.done << step(result.folder);
            } catch (...) {
                ctx.made << addedSince(result.folder, before);
                throw;
            }
        }
    } catch (...) {
        db::Connection::closeAll();
        removeMade(ctx.made);
        throw;
    }
    result.created = true;
    result.done = ctx.done;
    result.message = QStringLiteral("Program klasörü hazırlandı: %1").arg(result.folder);
    return result;
}

void registerSchemas(const QString& schemaRoot) {
    const QString config = schemaRoot + "/config";
    const QString company = schemaRoot + "/company";
    db::registerSchema(kConfigDatabase, config);
    db::registerSchema(kEmptyCompanyDatabase, company);
    db::registerSchema(kCompanyFolder + "/*" + kCompanyExtension, company);
}

}  // namespace core
