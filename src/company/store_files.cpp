#include "company/store_files.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <optional>

#include "company/saveunit.h"
#include "company/store.h"
#include "core/context.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/turkish.h"
#include "session/store.h"

namespace company {

QString codeProblem(const QString& code)
{
    if (code.isEmpty())
        return QStringLiteral("Lütfen Şirket Kodunu Seçiniz.");
    if (code.size() > MaxCodeLength)
        return QStringLiteral("Şirket Kodu en fazla %1 karakter olabilir.").arg(MaxCodeLength);
    for (QChar ch : code) {
        const bool ok = ch.isLetter() || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'_';
        if (!ok)
            return QStringLiteral("Şirket Kodu yalnızca harf, rakam, \"-\" ve \"_\" içerebilir.");
    }
    return {};
}

bool sameCode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0 || text::equalNoCase(a, b);
}

QString companyFolder() { return core::session().AppFolder + QStringLiteral("/MUHASEBE"); }

QString safeFileName(const QString& text)
{
    QString safe;
    for (const QChar ch : text.trimmed()) {
        const bool bad = ch.category() == QChar::Other_Control || ch == u'/' || ch == u'\\' || ch == u':' ||
                         ch == u'*' || ch == u'?' || ch == u'"' || ch == u'<' || ch == u'>' || ch == u'|';
        safe += bad ? QChar(u'_') : ch;
    }
    safe.replace(QStringLiteral(".."), QStringLiteral("__"));
    if (safe.endsWith(u'.')) safe[safe.size() - 1] = u'_';
    if (safe.isEmpty() || safe.startsWith(u'.')) safe.prepend(u'_');
    return safe;
}

QString findFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(fileName)))
        return dir.filePath(fileName);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names)
        if (sameCode(n, fileName))
            return dir.filePath(n);
    return {};
}

QString companyDatabasePath(const QString& code)
{
    const QString name = code + QStringLiteral(".MDB");
    const QString found = findFile(companyFolder(), name);
    return found.isEmpty() ? QDir(companyFolder()).filePath(name) : found;
}

bool companyExists(const QString& code, const QString& exceptCode)
{
    const QString name = code + QStringLiteral(".MDB");
    const QString except = exceptCode.isEmpty() ? QString() : exceptCode + QStringLiteral(".MDB");
    for (const QString& n : companyDatabaseFiles())
        if (sameCode(n, name) && (except.isEmpty() || !sameCode(n, except)))
            return true;
    return false;
}

static void requireSafe(const QString& code)
{
    const QString problem = codeProblem(code);
    if (!problem.isEmpty())
        throw AppError(err::PathFileAccess, problem);
}

namespace {

const QString CreationMark = QStringLiteral(".yeni-");
const QString RenameMark = QStringLiteral(".rename");
// Beside the new name while a rename is under way; holds the old code.
const QString MoveNoteMark = QStringLiteral(".moved");

db::Connection& config() { return db::Connection::open(core::session().ConfigConnectionString); }

// Removes a database file with its journal; true when neither is left.
bool removeDatabaseFile(const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    return QFile::remove(path) || !QFileInfo::exists(path);
}

// The company file names its own code in its SIRKET row.
void storeOwnCode(const QString& path, const QString& code)
{
    store::storeOwnCode(*db::Connection::openSeparate(path), code);
}

// A rename killed between the file's move and the commit leaves the file under
// its new name and the access rows under the old code, and one killed after the
// commit leaves the file's own row naming the old code. The note written before
// the move lets the next start finish either.
void finishInterruptedRename(const QString& notePath)
{
    QFile note(notePath);
    const QString oldCode = note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()).trimmed() : QString();
    note.close();
    const QString newCode = QFileInfo(notePath).fileName().chopped(MoveNoteMark.size() + 4);
    if (!oldCode.isEmpty() && companyExists(newCode)) {
        const bool caseOnly = sameCode(oldCode, newCode);
        if (!caseOnly && !companyExists(oldCode))
            session::store::renameCompanyAccess(config(), oldCode, newCode);
        storeOwnCode(companyDatabasePath(newCode), newCode);
    }
    QFile::remove(notePath);
}

}  // namespace

QString createCompany(const QString& code, const QString& userCode,
                      const std::function<void(db::Connection&)>& writeRows)
{
    requireSafe(code);
    const QString source = findFile(core::session().AppFolder, QStringLiteral("Cari_Hesap.mdb"));
    if (source.isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("Boş şirket veritabanı (Cari_Hesap.mdb) bulunamadı."));
    if (!QDir().mkpath(companyFolder()))
        throw AppError(err::PathFileAccess, QStringLiteral("Şirket klasörü oluşturulamadı: %1").arg(companyFolder()));
    const QString target = QDir(companyFolder()).filePath(code + QStringLiteral(".MDB"));
    if (companyExists(code))
        throw AppError(err::FileAlreadyExists, QStringLiteral("Bu Kod ile zaten bir şirket tanımlanmış."));
    const QString scratch = target + CreationMark + QString::number(QCoreApplication::applicationPid()) + u'-'
                            + QString::number(QRandomGenerator::global()->generate(), 16);

    SaveUnit unit;
    unit.onFailure([scratch] {
        db::Connection::close(scratch);
        removeDatabaseFile(scratch);
    });
    try {
        // Opening the empty database brings it up to date; the copy is what is on disk.
        db::Connection::open(source);
        db::Connection::close(source);
        if (!QFile::copy(source, scratch))
            throw AppError(err::PathFileAccess, QStringLiteral("Şirket veritabanı oluşturulamadı: %1").arg(target));
        QFile f(scratch);
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        f.setPermissions(f.permissions() & ~(QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
        db::Connection& scratchDb = db::Connection::open(scratch);
        writeRows(scratchDb);
        db::Connection::close(scratch);
    } catch (...) {
        db::Connection::close(scratch);
        removeDatabaseFile(scratch);
        throw;
    }
    // The rows are committed first and the file takes its name after: a kill
    // between leaves an access row of a code without a file (harmless; the next
    // creation of that code drops it) and a scratch file the start removes,
    // never a company without its access row.
    unit.run(config(), [&] {
        // Rows of a code whose file is gone (an older retirement) would give
        // their users the new company.
        session::store::removeCompanyAccess(config(), code);
        session::store::grantCompanyAccess(config(), userCode, code);
    });
    try {
        renameNoReplace(scratch, target);
    } catch (...) {
        // No company came of it: its access row goes again.
        try {
            db::Transaction t(config());
            session::store::removeCompanyAccess(config(), code);
            t.commit();
        } catch (const AppError&) {
        }
        db::Connection::close(scratch);
        removeDatabaseFile(scratch);
        throw;
    }
    return target;
}

QString renameCompany(const QString& oldCode, const QString& newCode)
{
    requireSafe(newCode);
    const QString source = findFile(companyFolder(), oldCode + QStringLiteral(".MDB"));
    if (source.isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("Şirket veritabanı bulunamadı: %1").arg(oldCode));
    const QString target = QDir(companyFolder()).filePath(newCode + QStringLiteral(".MDB"));
    db::Connection::close(source);
    const QString notePath = target + MoveNoteMark;
    {
        QFile note(notePath);
        if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate) || note.write(oldCode.toUtf8()) < 0 || !note.flush())
            throw AppError(err::PathFileAccess, QStringLiteral("Şirket klasörüne yazılamadı: %1").arg(companyFolder()));
    }
    SaveUnit unit;
    unit.onFailure([notePath] { QFile::remove(notePath); });
    if (sameCode(oldCode, newCode)) {
        // A change of letter case only goes through a scratch name, which works
        // on file systems that ignore case as well as on those that do not.
        const QString scratch = target + RenameMark;
        unit.fileStep([=] { renameNoReplace(source, scratch); }, [=] { QFile::rename(scratch, source); });
        unit.fileStep([=] { renameNoReplace(scratch, target); }, [=] { QFile::rename(target, scratch); });
    } else {
        unit.fileStep([=] { renameNoReplace(source, target); }, [=] { QFile::rename(target, source); });
    }
    unit.run(config(), [&] {
        session::store::renameCompanyAccess(config(), oldCode, newCode);
    });
    storeOwnCode(target, newCode);
    QFile::remove(notePath);
    return target;
}

QString retiredName(const QString& code)
{
    const QString folder = companyFolder();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? code + QStringLiteral(".SIL") : QStringLiteral("%1-%2.SIL").arg(code).arg(n);
        if (findFile(folder, name).isEmpty())
            return name;
    }
}

QString retireCompany(const QString& code)
{
    requireSafe(code);
    const QString source = findFile(companyFolder(), code + QStringLiteral(".MDB"));
    if (source.isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("Şirket veritabanı bulunamadı: %1").arg(code));
    const QString target = QDir(companyFolder()).filePath(retiredName(code));
    db::Connection::close(source);
    // The access rows go first, committed; the file is renamed after. A kill
    // or a failed rename between leaves the company without access rows, which
    // the next administrator login offers to mend, never a retired file whose
    // rows stayed.
    {
        db::Transaction t(config());
        session::store::removeCompanyAccess(config(), code);
        t.commit();
    }
    renameNoReplace(source, target);
    return target;
}

namespace {

// The time of the folder's file system: the modification time it gives a file
// made there now. A share's server and this computer may disagree by hours.
std::optional<QDateTime> fileSystemNow(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".saat-XXXXXX")));
    if (!probe.open())
        return std::nullopt;
    const QDateTime now = QFileInfo(probe.fileName()).lastModified();
    return now.isValid() ? std::optional(now) : std::nullopt;
}

}  // namespace

void repairCompanyLeftovers(int minimumAgeSeconds)
{
    const QDir dir(companyFolder());
    // Aged by the folder's clock: on a share the files carry the server's
    // times, and a workstation whose clock runs ahead must not take another
    // one's creation in progress for a killed one.
    const std::optional<QDateTime> now = fileSystemNow(dir.path());
    if (!now)
        return;   // a folder nothing can be made in: nothing can be mended there either
    const QDateTime before = now->addSecs(-minimumAgeSeconds);
    static const QRegularExpression clockProbe(QStringLiteral("^\\.saat-[A-Za-z0-9]{6}$"));
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (fi.lastModified() > before)
            continue;
        const QString name = fi.fileName();
        if (name.contains(CreationMark, Qt::CaseInsensitive) || clockProbe.match(name).hasMatch()) {
            QFile::remove(fi.absoluteFilePath());
        } else if (name.endsWith(RenameMark, Qt::CaseInsensitive)) {
            const QString original = name.chopped(RenameMark.size());
            if (!companyExists(original.chopped(4)))
                QFile::rename(fi.absoluteFilePath(), dir.filePath(original));
        }
    }
    // After the letter-case leftovers, so that the renamed file is in place.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (fi.lastModified() <= before && fi.fileName().endsWith(MoveNoteMark, Qt::CaseInsensitive)) {
            try {
                finishInterruptedRename(fi.absoluteFilePath());
            } catch (const AppError&) {
                // The note stays for the next start.
            }
        }
    }
}

namespace {

QList<PictureKind>& pictureKinds()
{
    static QList<PictureKind> kinds;
    return kinds;
}

// The file names, folded to upper case, that the rows of every company file
// name; nullopt when a file cannot be read (its names unknown, nothing may go).
std::optional<QSet<QString>> namedPictures(const QString& companies)
{
    QSet<QString> names;
    const QDir dir(companies);
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        if (!file.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            continue;
        // A company's logo lies beside the pictures under its code.
        names.insert((file.chopped(4) + QStringLiteral(".JPG")).toUpper());
        try {
            const auto c = db::Connection::openAsIs(dir.filePath(file));
            for (const PictureKind& kind : pictureKinds())
                for (const QString& name : kind.namedIn(*c))
                    names.insert(name.toUpper());
        } catch (const AppError&) {
            return std::nullopt;
        }
    }
    return names;
}

}  // namespace

void registerPictureKind(PictureKind kind)
{
    for (PictureKind& k : pictureKinds())
        if (k.name == kind.name) {
            k = std::move(kind);
            return;
        }
    pictureKinds().append(std::move(kind));
}

void removeImageLeftovers(const QString& imagesFolder, int minimumAgeSeconds, int unnamedAgeSeconds)
{
    const std::optional<QDateTime> now = fileSystemNow(imagesFolder);
    if (!now)
        return;   // a folder nothing can be made in: nothing can be removed either
    const QDateTime scratchBefore = now->addSecs(-minimumAgeSeconds);
    const QDateTime unnamedBefore = now->addSecs(-unnamedAgeSeconds);
    // Scratch copies, and the clock's own probe a killed start left.
    static const QRegularExpression scratch(
        QStringLiteral("^\\.(.+\\.(yeni|eski)-\\d+-[0-9a-f]+|saat-[A-Za-z0-9]{6})$"));
    QFileInfoList unnamed;
    for (const QFileInfo& fi : QDir(imagesFolder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (scratch.match(fi.fileName()).hasMatch()) {
            if (fi.lastModified() <= scratchBefore)
                QFile::remove(fi.absoluteFilePath());
            continue;
        }
        if (fi.lastModified() > unnamedBefore)
            continue;
        for (const PictureKind& kind : pictureKinds())
            if (kind.fileName.match(fi.fileName()).hasMatch()) {
                unnamed << fi;
                break;
            }
    }
    if (unnamed.isEmpty())
        return;   // the company files are read only when something may go
    const std::optional<QSet<QString>> named =
        namedPictures(QFileInfo(imagesFolder).absoluteDir().filePath(QStringLiteral("MUHASEBE")));
    if (!named)
        return;
    for (const QFileInfo& fi : unnamed)
        if (!named->contains(fi.fileName().toUpper()))
            QFile::remove(fi.absoluteFilePath());
}

QStringList companiesWithoutAccess()
{
    QStringList out;
    db::Connection& c = config();
    for (const QString& file : companyDatabaseFiles()) {
        const QString code = file.chopped(4);
        if (!session::store::companyHasAccess(c, code))
            out << code;
    }
    return out;
}

QStringList companyDatabaseFiles()
{
    // Matched without regard to case, whatever the file system's own rules.
    QStringList out;
    for (const QString& n : QDir(companyFolder()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (n.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            out << n;
    return out;
}

}  // namespace company
