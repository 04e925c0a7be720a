#pragma once
// What the benchmarks share around their company files: a prepared insert run
// with its values for the seeding (stopping at the first statement that
// fails), the raw SQLite side of the floors (the connection's own handle, a
// statement stepped to its end with every column read as text, a text bound),
// the process's peak memory, and the runs of their main.
#include <QByteArray>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>

#include "platform/apperror.h"
#include "platform/db/db.h"

inline void run(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed: ") + q.lastQuery());
}

// The SQLite handle under a connection, for the hand-written floors.
inline sqlite3* handleOf(db::Connection& c) {
    const QVariant h = c.sql().driver()->handle();
    return *static_cast<sqlite3* const*>(h.data());
}

// Steps a statement to its end, the first `columns` columns of every row read
// as text, then onRow if any; the row count.
inline int stepColumns(sqlite3_stmt* s, int columns, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    int n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i));
            benchmark::DoNotOptimize(v);
        }
        if (onRow) onRow(s);
        ++n;
    }
    sqlite3_reset(s);
    return n;
}

// The same with every column.
inline int stepAll(sqlite3_stmt* s, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    return stepColumns(s, sqlite3_column_count(s), onRow);
}

// The peak resident memory of this process (VmHWM) in MB; 0 where the kernel
// does not tell it.
inline double peakMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The runs of a benchmark program, under the Qt application its main made:
// flags read, every benchmark run, the company connections closed at the end.
inline int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::Connection::closeAll();
    return 0;
}

inline void bindText(sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}
