// The checks of a file's soundness: the login's (the header, the schema and
// the tables it reads) and SQLite's whole quick_check (see docs/session.md).
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/db/db.h"
#include "platform/db/sqlite_glue.h"

namespace db {

namespace {

quint32 bigEndian(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(b[at + i]);
    return v;
}

// What is wrong with the file's 100-byte header against the file's size, or
// the empty text (the layout of SQLite's file format, section 1.3).
QString headerFault(const QByteArray& h, qint64 fileSize) {
    if (h.size() < 100) return QStringLiteral("başlık eksik");
    if (!h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return QStringLiteral("başlık bir veritabanı başlığı değil");
    quint32 pageSize = bigEndian(h, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("sayfa boyu geçersiz (%1)").arg(pageSize);
    if (quint8(h[21]) != 64 || quint8(h[22]) != 32 || quint8(h[23]) != 32)
        return QStringLiteral("başlığın sabit alanları bozuk");
    const quint32 encoding = bigEndian(h, 56, 4);
    if (encoding < 1 || encoding > 3) return QStringLiteral("metin kodlaması geçersiz (%1)").arg(encoding);
    const quint32 format = bigEndian(h, 44, 4);
    if (format < 1 || format > 4) return QStringLiteral("şema biçimi geçersiz (%1)").arg(format);
    // The page count stands only when the writer that changed the file last
    // wrote it (version-valid-for equals the change counter).
    const quint32 pages = bigEndian(h, 28, 4);
    const bool countValid = pages > 0 && bigEndian(h, 92, 4) == bigEndian(h, 24, 4);
    const qint64 known = countValid ? qint64(pages) : fileSize / pageSize;
    if (countValid && qint64(pages) * pageSize > fileSize)
        return QStringLiteral("dosya kısalmış: %1 sayfa olmalı, %2 bayt var").arg(pages).arg(fileSize);
    if (bigEndian(h, 32, 4) > known || bigEndian(h, 36, 4) >= std::max<qint64>(known, 1))
        return QStringLiteral("boş sayfa listesi dosyanın dışını gösteriyor");
    return {};
}

}  // namespace

void Connection::quickCheck(const QStringList& tables) {
    const auto damaged = [&](const QString& what) {
        return AppError(err::DatabaseCorrupt,
                        QStringLiteral("Veritabanı dosyası hasarlı: %1 (%2)").arg(QDir::toNativeSeparators(path_), what));
    };
    QStringList problems;
    const auto check = [&](const QString& pragma) {
        each(pragma, {}, [&](const Row& r) {
            if (r.text(0) != QStringLiteral("ok")) problems << r.text(0);
        });
    };
    if (tables.isEmpty()) {
        check(QStringLiteral("PRAGMA quick_check"));
    } else {
        // The header is read under a shared lock: no other workstation's commit
        // is half written meanwhile. Our own open transaction holds one already.
        const bool own = depth_ == 0;
        if (own) execute(QStringLiteral("BEGIN"));
        try {
            scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            QFile f(path_);
            QByteArray header;
            if (f.open(QIODevice::ReadOnly)) header = f.read(100);
            if (const QString fault = headerFault(header, QFileInfo(path_).size()); !fault.isEmpty())
                problems << fault;
            if (problems.isEmpty()) {
                check(QStringLiteral("PRAGMA quick_check(sqlite_master)"));
                for (const QString& table : tables) {
                    // A name is SQL text here: only plain names are checked.
                    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
                    if (!plain.match(table).hasMatch())
                        throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz tablo adı: ") + table);
                    check(QStringLiteral("PRAGMA quick_check(%1)").arg(table));
                }
            }
        } catch (...) {
            if (own) execute(QStringLiteral("COMMIT"));
            throw;
        }
        if (own) execute(QStringLiteral("COMMIT"));
    }
    if (!problems.isEmpty()) throw damaged(problems.mid(0, 3).join(QStringLiteral("; ")));
}

bool Connection::hotJournal(const QString& cs) {
    const QString path = dataSource(cs);
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (!journal.exists() || journal.size() == 0) return false;
    // SQLite writes a journal's first bytes (its magic) only when it syncs the
    // journal, before the first page of the file is overwritten: with a zero
    // there the file was never touched and SQLite rolls nothing back.
    {
        QFile j(journal.filePath());
        if (!j.open(QIODevice::ReadOnly)) return true;
        const QByteArray first = j.read(1);
        if (first.isEmpty() || first[0] == '\0') return false;
    }
    // Our own save under way: its journal, not a leftover. (And closing a
    // descriptor of the file would drop the locks this process holds on it.)
    for (Connection* c : openKept())
        if (c->path() == path && c->inTransaction()) return false;
    // A writer holds the file's RESERVED byte for as long as its journal lives
    // (SQLite's own test of a hot journal, unixCheckReservedLock).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return true;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000 + 1;   // SQLite's PENDING_BYTE + 1: the RESERVED byte
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return !held;
}

bool Connection::removeUnwrittenJournal(const QString& cs) {
    const QString path = dataSource(cs);
    const QString journal = path + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal)) return false;
    for (Connection* c : openKept())
        if (c->path() == path) return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // The RESERVED byte as a writer takes it (an open-file lock: it conflicts
    // with SQLite's locks of other processes, and closing it leaves this
    // process's own alone).
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000 + 1;
    lock.l_len = 1;
    bool removed = false;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        QFile j(journal);
        if (j.open(QIODevice::ReadOnly)) {
            const QByteArray first = j.read(1);
            j.close();
            if (first.isEmpty() || first[0] == '\0') removed = QFile::remove(journal);
        }
    }
    ::close(fd);
    return removed;
}

}  // namespace db
