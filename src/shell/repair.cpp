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

}  // namespace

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
        ui::msgBox(QStringLiteral("Veri tabanı şu kullanıcılar bağlıyken onarılamaz: %1").arg(others.join(", ")),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (failures.isEmpty()) {
        repair(QStringLiteral("Şirket veri tabanı"), companyFile);
        repair(QStringLiteral("config.mdb"), configFile);
    }
    // The program's own connections were closed for the copy; open them again for the windows.
    ui::ignoreErrors([] {
        if (!core::session().CompanyConnectionString.isEmpty()) core::companyDb();
        if (!core::session().ConfigConnectionString.isEmpty())
            db::Connection::open(core::session().ConfigConnectionString);
    });
    if (failures.isEmpty())
        ui::msgBox(QStringLiteral("İşlem Tamamlandı."));
    else
        for (const QString& f : failures) ui::msgBox(f, ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace shell
