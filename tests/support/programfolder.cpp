#include "programfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <stdexcept>
#include <unistd.h>

#include "core/setup.h"
#include "platform/db/db.h"
#include "platform/registry/registry.h"

namespace {

const QString kComplete = QStringLiteral(".complete");

// What a made program folder depends on: the schema steps (read when the folder is
// made) and the setup code, which lives in the test executable itself.
QString setupKey() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir schema(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    QStringList files;
    QDirIterator it(schema.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << schema.relativeFilePath(it.next());
    files.sort();
    for (const QString& file : files) {
        QFile f(schema.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.toStdString());
        hash.addData(file.toUtf8());
        hash.addData(f.readAll());
    }
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    hash.addData(QByteArray::number(exe.size()) + ' ' +
                 QByteArray::number(exe.lastModified().toMSecsSinceEpoch()));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// A made folder as each test's copy needs it, read once a process: its
// folders, the schema steps linked into each copy and the other files' bytes.
// The steps are linked rather than copied: nothing writes them (the program
// reads the steps it was built with, the folder's copy only where none is
// found), and copying the folder's fifty files cost a window test 8 ms against
// 3. A test that wrote into its folder's schema steps in place would write
// the made folder's; none does (a step replaced whole, or removed, leaves it
// alone). The databases are written from the bytes held here, with the made
// file's permissions: walking the made folder and copying each file again
// (Qt's copy tries a clone, then copies through a temporary file) took a
// window test 1.7 ms against 1.1.
struct MadeContents {
    QStringList folders;   // parents before their children
    QStringList linked;
    struct File {
        QString relative;
        QByteArray bytes;
        QFile::Permissions permissions;
    };
    QList<File> copied;
};

bool sharedWhole(const QString& relative) { return relative.startsWith(QLatin1String("schema/")); }

MadeContents readMade(const QString& from) {
    MadeContents made;
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString relative = source.relativeFilePath(entry);
        if (relative == kComplete) continue;
        if (it.fileInfo().isDir()) made.folders << relative;
        else if (sharedWhole(relative)) made.linked << relative;
        else {
            QFile f(entry);
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + entry.toStdString());
            made.copied.push_back({relative, f.readAll(), f.permissions()});
        }
    }
    made.folders.sort();
    return made;
}

void copyMade(const QString& from, const MadeContents& made, const QString& to) {
    for (const QString& folder : made.folders)
        if (!QDir().mkpath(to + "/" + folder)) throw std::runtime_error("cannot make " + (to + "/" + folder).toStdString());
    for (const QString& relative : made.linked) {
        const QString entry = from + "/" + relative, target = to + "/" + relative;
        if (::link(QFile::encodeName(entry).constData(), QFile::encodeName(target).constData()) != 0 &&
            !QFile::copy(entry, target))   // another file system, or links refused
            throw std::runtime_error("cannot copy " + entry.toStdString() + " to " + target.toStdString());
    }
    for (const MadeContents::File& file : made.copied) {
        const QString target = to + "/" + file.relative;
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(file.bytes) != file.bytes.size() ||
            !f.setPermissions(file.permissions))
            throw std::runtime_error("cannot write " + target.toStdString());
    }
}

// A program folder made once by the setup for this executable and these schema
// steps, under the build folder: running every schema step took a fifth of a
// window test's time, and each test copies the made folder instead. Processes
// of one executable run side by side, so a folder is made under a name of its
// own and moved into place whole; whoever moves first wins, the other's copy
// goes. Folders of an earlier build of the same executable are removed.
// Empty where none can be made.
QString madeFolder() {
    static const QString made = [] {
        const QString root = QStringLiteral(DRAVONIK_BINARY_DIR) + QStringLiteral("/tests/programfolders");
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString folder = root + "/" + exe + "-" + setupKey();
        if (QFileInfo::exists(folder + "/" + kComplete)) return folder;
        // A process that may not write there (a test's child started as
        // another user) makes its folders itself.
        if (!QDir().mkpath(root)) return QString();
        QTemporaryDir work(root + "/making-XXXXXX");
        if (!work.isValid()) return QString();
        const QString fresh = work.filePath(QStringLiteral("folder"));
        core::setupProgramFolder(fresh, QStringLiteral(DRAVONIK_SCHEMA_DIR));
        QFile marker(fresh + "/" + kComplete);
        if (!marker.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot mark " + fresh.toStdString());
        marker.close();
        if (!QDir().rename(fresh, folder) && !QFileInfo::exists(folder + "/" + kComplete))
            throw std::runtime_error("cannot move the made program folder to " + folder.toStdString());
        for (const QString& old : QDir(root).entryList({exe + "-*"}, QDir::Dirs | QDir::NoDotAndDotDot))
            if (root + "/" + old != folder) QDir(root + "/" + old).removeRecursively();
        return folder;
    }();
    return made;
}

}  // namespace

TestProgramFolder::TestProgramFolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    const QString made = madeFolder();
    if (made.isEmpty()) core::setupProgramFolder(path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
    else {
        static const MadeContents contents = readMade(made);
        copyMade(made, contents, path());
    }
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
}

TestProgramFolder::~TestProgramFolder() { db::Connection::closeAll(); }

QString TestProgramFolder::path() const { return dir_.path(); }
QString TestProgramFolder::filePath(const QString& relative) const { return dir_.filePath(relative); }
QString TestProgramFolder::configPath() const { return filePath(core::kConfigDatabase); }
QString TestProgramFolder::configConnectionString() const { return db::connectionString(configPath()); }
QString TestProgramFolder::emptyCompanyPath() const { return filePath(core::kEmptyCompanyDatabase); }

QString TestProgramFolder::companyPath(const QString& code) const {
    return filePath(core::kCompanyFolder + "/" + code + core::kCompanyExtension);
}

QString TestProgramFolder::companyConnectionString(const QString& code) const {
    return db::connectionString(companyPath(code));
}

QString TestProgramFolder::createCompany(const QString& code) {
    const QString target = companyPath(code);
    if (!QFile::copy(emptyCompanyPath(), target))
        throw std::runtime_error("cannot copy the empty company database to " + target.toStdString());
    return target;
}

namespace {

// Companies of a code and year, each made once in this process as a test's
// login makes one (the empty company copied, its SIRKET row written) and
// written from its bytes after: opening the file read its whole schema, a
// twentieth of a window test. Only for a folder whose empty company is still
// the made folder's: a test that changed its own gets its company made from it.
class MadeCompanies {
public:
    QString copy(const QString& emptyCompany, const QString& code, const QString& year, const QString& target) {
        if (!dir_.isValid() || madeFolder().isEmpty()) return QString();
        if (template_.isEmpty()) {
            QFile made(madeFolder() + "/" + core::kEmptyCompanyDatabase);
            if (!made.open(QIODevice::ReadOnly)) return QString();
            template_ = made.readAll();
        }
        QFile empty(emptyCompany);
        if (!empty.open(QIODevice::ReadOnly) || empty.readAll() != template_) return QString();
        const QString key = year + "/" + code;
        auto found = companies_.find(key);
        if (found == companies_.end()) {
            const QString made = dir_.filePath(key + "/" + core::kCompanyFolder + "/" + code + core::kCompanyExtension);
            // Under the name a company has, so that opening it is what opening a company is.
            if (!QDir().mkpath(QFileInfo(made).path()) || !QFile::copy(emptyCompany, made)) return QString();
            try {
                db::Connection::open(made).execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE = ?, DONEM = ?"),
                                                   {code, year});
                db::Connection::close(made);
            } catch (...) {
                db::Connection::close(made);
                QFile::remove(made);
                return QString();   // made in the test's folder instead, which says what failed
            }
            QFile file(made);
            if (!file.open(QIODevice::ReadOnly)) return QString();
            found = companies_.insert(key, {file.readAll(), file.permissions()});
        }
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QString();
        if (out.write(found->bytes) != found->bytes.size() || !out.setPermissions(found->permissions)) {
            out.remove();
            return QString();
        }
        return target;
    }

private:
    struct Company {
        QByteArray bytes;
        QFile::Permissions permissions;
    };
    QTemporaryDir dir_;
    QByteArray template_;   // the made folder's empty company
    QHash<QString, Company> companies_;
};

}  // namespace

QString TestProgramFolder::createCompany(const QString& code, const QString& year) {
    static MadeCompanies made;
    const QString target = companyPath(code);
    if (const QString copied = made.copy(emptyCompanyPath(), code, year, target); !copied.isEmpty()) return copied;
    createCompany(code);
    company(code).execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE = ?, DONEM = ?"), {code, year});
    db::Connection::close(companyPath(code));
    return target;
}

db::Connection& TestProgramFolder::config() { return db::Connection::open(configPath()); }
db::Connection& TestProgramFolder::company(const QString& code) { return db::Connection::open(companyPath(code)); }

void TestProgramFolder::writeEarlierStartValues() const {
    const QString layers = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
    const QString exe = path() + QStringLiteral("/DravonikYD.Exe");
    if (!registry::writeString(registry::CurrentUser, layers, exe, QStringLiteral("WINXPSP2 RUNASADMIN")) ||
        !registry::writeString(registry::LocalMachine, layers.toUpper(), exe, QStringLiteral("WINXPSP2")))
        throw std::runtime_error("registry store not writable");
}
