#pragma once
// Database files as a repair killed in the middle of its writing leaves them.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "platform/db/db.h"

namespace halfwritten {

// A table of 300 rows of 4000 zero bytes each in the file, its connection closed again.
inline void fill(const QString& file) {
    {
        db::Connection& c = db::Connection::open(file);
        c.execute("CREATE TABLE Dolgu (X BLOB)");
        c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                  "INSERT INTO Dolgu SELECT zeroblob(4000) FROM n");
    }
    db::Connection::close(file);
}

// The file and its journal as a process killed while it wrote every row of
// the table over leaves them. spilled: its cache spilled pages into the file
// (as the repair's writing of a large file does), each page as it was in the
// synced journal beside it. Otherwise the writer was killed before SQLite
// synced the journal: the file untouched, the journal's first bytes never
// written. The transaction is never ended.
inline void leave(const QString& file, bool spilled) {
    const QString journal = file + "-journal";
    {
        auto writer = db::Connection::openSeparate(file);
        writer->execute(spilled ? "PRAGMA cache_size = 2" : "PRAGMA cache_size = 10000");
        writer->begin();
        writer->execute("UPDATE Dolgu SET X = randomblob(4000)");
        ASSERT_TRUE(QFile::copy(file, file + ".yarim"));
        ASSERT_TRUE(QFile::copy(journal, journal + ".yarim"));
        writer->rollback();
    }
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(file + ".yarim", file));
    ASSERT_TRUE(QFile::rename(journal + ".yarim", journal));
}

// The file's table as it was before the writing.
inline int untouchedRows(const QString& file) {
    return db::Connection::open(file).scalar("SELECT COUNT(*) FROM Dolgu WHERE X = zeroblob(4000)").toInt();
}

// A file of the name holding the text, as a repair leaves its mark and its scratch.
inline void leaveFile(const QString& path, const QByteArray& text = "ADMIN (MASA-1)") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace halfwritten
