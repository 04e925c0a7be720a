/*
 * Maps company codes to database files and creates, renames and retires those files. Lookups
 * ignore letter case through findFile and sameCode, so a code typed in another case still finds
 * its file. The operations that change files check the code first, then find the source and close
 * its connection before they copy or rename it; failures are thrown as AppError. Retiring deletes
 * nothing: the file gets another extension and so drops out of companyDatabaseFiles, on which
 * companyExists and the company list rest.
 */
#include "company/companyfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/context.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/turkish.h"

namespace company {

// The first problem found is the one reported. Letters of any alphabet pass, but digits only as 0
// to 9. A dot, slash or space is refused, so a code can neither point into another folder nor
// alter the extension appended to it.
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

// Either rule is enough for a match: plain rules pair "FIRMA" with "firma", Turkish rules pair it
// with "fırma". The relation is therefore not transitive, as "firma" and "fırma" both match
// "FIRMA" but not each other.
bool sameCode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0 || text::equalNoCase(a, b);
}

QString companyFolder() { return core::session().AppFolder + QStringLiteral("/MUHASEBE"); }

QString findFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    // The exact spelling wins when several files differ only in case; otherwise the first match of
    // the folder listing is taken.
    if (QFileInfo::exists(dir.filePath(fileName)))
        return dir.filePath(fileName);
    // Hidden and system files are listed too, so a name one of them holds is not taken for free.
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
    // The fallback path is only a name; no file is created for it here.
    return found.isEmpty() ? QDir(companyFolder()).filePath(name) : found;
}

bool companyExists(const QString& code, const QString& exceptCode)
{
    const QString name = code + QStringLiteral(".MDB");
    const QString except = exceptCode.isEmpty() ? QString() : exceptCode + QStringLiteral(".MDB");
    // With exceptCode "abc", a change to "ABC" does not clash with the company's own file abc.MDB,
    // while another company's file still counts.
    for (const QString& n : companyDatabaseFiles())
        if (sameCode(n, name) && (except.isEmpty() || !sameCode(n, except)))
            return true;
    return false;
}

// Turns the message of codeProblem into an exception, so a refused code stops the caller before it
// touches a file.
static void requireSafe(const QString& code)
{
    const QString problem = codeProblem(code);
    if (!problem.isEmpty())
        throw AppError(err::PathFileAccess, problem);
}

QString createCompanyDatabase(const QString& code)
{
    requireSafe(code);
    const QString source = findFile(core::session().AppFolder, QStringLiteral("Cari_Hesap.mdb"));
    if (source.isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("Boş şirket veri tabanı (Cari_Hesap.mdb) bulunamadı."));
    QDir().mkpath(companyFolder());
    const QString target = QDir(companyFolder()).filePath(code + QStringLiteral(".MDB"));
    if (QFileInfo::exists(target))
        throw AppError(err::FileAlreadyExists, QStringLiteral("Bu Kod ile zaten bir şirket tanımlanmış."));
    // The empty database may be open in this process; copy what is on disk.
    db::Connection::close(source);
    if (!QFile::copy(source, target)) {
        QFile::remove(target);
        throw AppError(err::PathFileAccess, QStringLiteral("Şirket veri tabanı oluşturulamadı: %1").arg(target));
    }
    // The copy can take over the permissions of the empty database; without the owner's write bit
    // the new company could not be saved to.
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    return target;
}

QString renameCompanyDatabase(const QString& oldCode, const QString& newCode)
{
    requireSafe(newCode);
    const QString source = findFile(companyFolder(), oldCode + QStringLiteral(".MDB"));
    if (source.isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("Şirket veri tabanı bulunamadı: %1").arg(oldCode));
    const QString target = QDir(companyFolder()).filePath(newCode + QStringLiteral(".MDB"));
    // Closed before the rename, so that no open connection goes on using the file under its old
    // name.
    db::Connection::close(source);
    // A change of letter case only goes through a scratch name, which works on
    // file systems that ignore case as well as on those that do not.
    const QString scratch = target + QStringLiteral(".rename");
    if (!QFile::rename(source, scratch))
        throw AppError(err::PathFileAccess, QStringLiteral("Şirket veri tabanının adı değiştirilemedi: %1").arg(source));
    // QFile::rename does not overwrite, so this step fails when another file holds the target
    // name. The first rename is then taken back and the company keeps its old file.
    if (!QFile::rename(scratch, target)) {
        QFile::rename(scratch, source);
        throw AppError(err::PathFileAccess, QStringLiteral("Şirket veri tabanının adı değiştirilemedi: %1").arg(source));
    }
    return target;
}

// Counts up until a name is free in any letter case: with AB.SIL and ab-2.sil present, n = 3 gives
// AB-3.SIL. Earlier retired files of the same code are thus kept.
QString retiredName(const QString& code)
{
    const QString folder = companyFolder();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? code + QStringLiteral(".SIL") : QStringLiteral("%1-%2.SIL").arg(code).arg(n);
        if (findFile(folder, name).isEmpty())
            return name;
    }
}

QString retireCompanyDatabase(const QString& code)
{
    requireSafe(code);
    const QString source = findFile(companyFolder(), code + QStringLiteral(".MDB"));
    if (source.isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("Şirket veri tabanı bulunamadı: %1").arg(code));
    const QString target = QDir(companyFolder()).filePath(retiredName(code));
    db::Connection::close(source);
    if (!QFile::rename(source, target))
        throw AppError(err::PathFileAccess, QStringLiteral("Şirket veri tabanı silinemedi: %1").arg(source));
    return target;
}

QStringList companyDatabaseFiles()
{
    // Matched without regard to case, whatever the file system's own rules.
    QStringList out;
    // A missing folder gives an empty list. Testing the end of the name also leaves out retired
    // files and the ".rename" scratch name of a rename under way.
    for (const QString& n : QDir(companyFolder()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (n.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            out << n;
    return out;
}

}  // namespace company
