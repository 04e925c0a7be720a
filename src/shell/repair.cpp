#include "shell/repair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/store.h"
#include "summaries/store_keptsums.h"

namespace shell {

namespace {

QString inAppFolder(const QString& name) {
    return QDir(core::session().AppFolder).filePath(name);
}

QString companyFile() {
    const QString& cs = core::session().CompanyConnectionString;
    if (cs.isEmpty()) throw AppError(err::DatabaseFileNotFound, QStringLiteral("Açık şirket yok."));
    return db::dataSource(cs);
}

QString configFile() {
    const QString& cs = core::session().ConfigConnectionString;
    return cs.isEmpty() ? inAppFolder(QStringLiteral("config.mdb")) : db::dataSource(cs);
}

// Other workstations keep the files open while they are logged in; a file
// replaced under them would swallow whatever they write afterwards.
QStringList otherUsersConnected() {
    return session::store::connectedUserNames(db::Connection::open(configFile()), core::session().UserCode);
}

// Whether a database file passes SQLite's integrity check (a file that does not
// open as a database does not).
bool passesIntegrityCheck(const QString& path) {
    try {
        // As it is: a file in doubt is not brought up to date first.
        const auto c = db::Connection::openAsIs(path);
        return c->scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QStringLiteral("ok");
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace

QString clearLeftoverScratch(const QStringList& originals) {
    const QString scratch = scratchDatabasePath();
    if (!QFileInfo::exists(scratch) && !QFileInfo::exists(scratch + QStringLiteral("-journal"))) return {};
    // A repair that stopped half-way never touched the originals: while they are
    // sound, what it left is only a half-made copy.
    for (const QString& original : originals) {
        db::Connection::close(original);
        if (!passesIntegrityCheck(original))
            return QStringLiteral("Önceki onarımdan kalan %1 dosyası korundu, çünkü %2 bütünlük denetiminden geçmedi. "
                                  "%1 bu dosyanın son sağlam kopyası olabilir; lütfen iki dosyayı inceleyiniz.")
                .arg(QDir::toNativeSeparators(scratch), QDir::toNativeSeparators(original));
    }
    QFile::remove(scratch + QStringLiteral("-journal"));
    if (QFileInfo::exists(scratch) && !QFile::remove(scratch))
        return QStringLiteral("Önceki onarımdan kalan %1 dosyası silinemedi.").arg(QDir::toNativeSeparators(scratch));
    return {};
}

QString scratchDatabasePath() { return inAppFolder(QStringLiteral("Temp.mdb")); }

void CompactDatabase(const QString& file) {
    const QString path = QFileInfo(file).isAbsolute() ? file : inAppFolder(file);
    if (!QFileInfo::exists(path))
        throw AppError(err::DatabaseFileNotFound, QStringLiteral("Dosya bulunamadı: ") + path);
    // A scratch file left by an earlier run may be the only copy of a database: never overwrite it.
    if (QFileInfo::exists(scratchDatabasePath()))
        throw AppError(err::FileAlreadyExists,
                       QStringLiteral("Önceki onarımdan kalan dosya var: %1. Dosyayı inceleyip kaldırınız.")
                           .arg(QDir::toNativeSeparators(scratchDatabasePath())));
    // A read-only file is repaired all the same.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    ui::Hourglass busy;
    db::compact(path, scratchDatabasePath());
}

void RepairDatabases() {
    QStringList failures;
    const auto repair = [&](const QString& label, const std::function<QString()>& file) {
        try {
            CompactDatabase(file());
        } catch (const AppError& e) {
            failures << QStringLiteral("%1 onarılamadı: %2").arg(label, e.text);
        }
    };
    QStringList others;
    try {
        others = otherUsersConnected();
    } catch (const AppError& e) {
        failures << QStringLiteral("Bağlı kullanıcılar okunamadı: ") + e.text;
    }
    if (!others.isEmpty()) {
        ui::msgBox(QStringLiteral("Veritabanı şu kullanıcılar bağlıyken onarılamaz: %1").arg(others.join(", ")),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    QString kept, sums;
    if (failures.isEmpty()) {
        // The leftover of a repair killed half-way may come from either file.
        QStringList originals;
        try {
            originals = {companyFile(), configFile()};
        } catch (const AppError&) {
            originals = {configFile()};
        }
        kept = clearLeftoverScratch(originals);
        if (kept.isEmpty()) {
            // The kept sums first, written again from their lines (the
            // compaction then takes away what the rewrite leaves free). Without
            // an open company the compaction alone says so.
            if (!core::session().CompanyConnectionString.isEmpty()) {
                try {
                    ui::Hourglass busy;
                    sums = summaries::store::keptSumsMessage(summaries::store::rebuildKeptSums(core::companyDb()));
                } catch (const AppError& e) {
                    failures << QStringLiteral("Saklanan toplamlar yeniden hesaplanamadı: ") + e.text;
                }
            }
            repair(QStringLiteral("Şirket veritabanı"), companyFile);
            repair(QStringLiteral("config.mdb"), configFile);
        }
    }
    // The program's own connections were closed for the copy; open them again for the windows.
    ui::ignoreErrors([] {
        if (!core::session().CompanyConnectionString.isEmpty()) core::companyDb();
        if (!core::session().ConfigConnectionString.isEmpty())
            db::Connection::open(core::session().ConfigConnectionString);
    });
    if (!sums.isEmpty()) ui::msgBox(sums, ui::Buttons::Ok, ui::Icon::Exclamation);
    if (!kept.isEmpty())
        ui::msgBox(kept, ui::Buttons::Ok, ui::Icon::Exclamation);
    else if (failures.isEmpty())
        ui::msgBox(QStringLiteral("İşlem Tamamlandı."));
    else
        for (const QString& f : failures) ui::msgBox(f, ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace shell
