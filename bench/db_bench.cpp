// The database layer under a ledger-shaped load: posting a header with its
// money line in one transaction, and a grouped sum over 100,000 ledger rows,
// each beside its floor, the same rows written or read by hand on the
// connection's own SQLite handle (`...Raw`).
// Runs on a company database made by the setup from the shipped schema steps.
// Also: the login's lock check of a program folder, and the cover summary's
// grouped read over 1,000,000 ledger headers and 300,000 load lines with the
// connection's page cache (and memory map) at several sizes, read again and
// again as reports are, against SQLite's default of 2 MB.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "benchdb.h"
#include "coverseed.h"
#include "core/setup.h"
#include "platform/db/db.h"
#include "platform/db/folderlock.h"
#include "benchsize.h"

namespace db_bench {
namespace {

const int kSumRows = benchRows(100000);

class BenchFolder {
public:
    BenchFolder() {
        core::setupProgramFolder(dir_.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    }
    ~BenchFolder() { db::Connection::closeAll(); }
    // A fresh company file, copied from the empty company database.
    db::Connection& company(const QString& code) {
        const QString path = dir_.filePath("MUHASEBE/" + code + ".MDB");
        db::Connection::close(path);
        QFile::remove(path);
        QFile::copy(dir_.filePath("Cari_Hesap.mdb"), path);
        return db::Connection::open(path);
    }

private:
    QTemporaryDir dir_;
};

BenchFolder& folder() {
    static BenchFolder f;
    return f;
}

QString account(int i) { return QStringLiteral("Müşteri %1").arg(i % 250, 3, 10, QChar('0')); }

// Header and money line as a posting writes them: number max + 1 taken inside
// the write transaction, both rows or neither.
void postEntry(db::Connection& c, int i) {
    db::Transaction t(c);
    const qint64 no = c.scalar("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit").toLongLong();
    c.execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
              "islem_Kod, User_Code) VALUES (?, ?, 120, '01', ?, 600, '01', '001', 22, ?, 1, '001')",
              {no, QStringLiteral("2008-03-%1").arg(1 + i % 28, 2, 10, QChar('0')), account(i),
               QStringLiteral("F%1").arg(no)});
    c.execute("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, KDV) "
              "VALUES (?, 'Navlun', 'YTL', 0, ?, 0, 0, 18)",
              {no, 100.0 + i % 1000});
    t.commit();
}

void BM_PostEntry(benchmark::State& state) {
    db::Connection& c = folder().company("POST");
    int i = 0;
    for (auto _ : state) postEntry(c, i++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostEntry)->Unit(benchmark::kMicrosecond);

// The same through recordsets, the way the saving windows write rows.
void BM_PostEntryRecordset(benchmark::State& state) {
    db::Connection& c = folder().company("POSTRS");
    int i = 0;
    for (auto _ : state) {
        db::Transaction t(c);
        const qint64 no = c.scalar("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit").toLongLong();
        db::Recordset k(c, "SELECT * FROM Kayit WHERE Kayit_No = ?", {no});
        k.AddNew();
        k.set("Kayit_No", no);
        k.set("Tarih", QDate(2008, 3, 1 + i % 28));
        k.set("B_Hs", 120);
        k.set("B_MID", account(i));
        k.set("A_Hs", 600);
        k.set("Evrak_No", QStringLiteral("F%1").arg(no));
        k.Update();
        db::Recordset h(c, "SELECT * FROM Cari_H WHERE Kayit_No = ?", {no});
        h.AddNew();
        h.set("Kayit_No", no);
        h.set("Aciklama", "Navlun");
        h.set("Tutar_Ytl", 100.0 + i % 1000);
        h.Update();
        t.commit();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostEntryRecordset)->Unit(benchmark::kMicrosecond);

// The floor of both: the same header and money line by hand, the statements
// prepared once, the number taken inside the write transaction.
void BM_PostEntryRaw(benchmark::State& state) {
    db::Connection& c = folder().company("POSTRAW");
    sqlite3* h = handleOf(c);
    sqlite3_stmt* next = nullptr;
    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(h, "SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit", -1, &next, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                       "Evrak_No, islem_Kod, User_Code) VALUES (?, ?, 120, '01', ?, 600, '01', '001', 22, ?, 1, '001')",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, "
                       "Tutar_Dvz2, KDV) VALUES (?, 'Navlun', 'YTL', 0, ?, 0, 0, 18)",
                       -1, &line, nullptr);
    if (!next || !header || !line) state.SkipWithError(sqlite3_errmsg(h));
    int i = 0;
    const auto written = [](sqlite3_stmt* s) {
        const bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return done;
    };
    for (auto _ : state) {
        if (!next) break;
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(next);
        const sqlite3_int64 no = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        sqlite3_bind_int64(header, 1, no);
        bindText(header, 2, QStringLiteral("2008-03-%1").arg(1 + i % 28, 2, 10, QChar('0')));
        bindText(header, 3, account(i));
        bindText(header, 4, QStringLiteral("F%1").arg(no));
        sqlite3_bind_int64(line, 1, no);
        sqlite3_bind_double(line, 2, 100.0 + i % 1000);
        if (!written(header) || !written(line)) {
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            state.SkipWithError(sqlite3_errmsg(h));
            break;
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        ++i;
    }
    sqlite3_finalize(next);
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostEntryRaw)->Unit(benchmark::kMicrosecond);

db::Connection& ledger100k() {
    static db::Connection* c = [] {
        db::Connection* conn = &folder().company("SUM");
        db::Transaction t(*conn);
        for (int i = 0; i < kSumRows; ++i) {
            conn->execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                          "islem_Kod, Sil) VALUES (?, '2008-03-01', 120, '01', ?, 600, '01', '001', 22, 1, ?)",
                          {i + 1, account(i), i % 50 == 0 ? 1 : 0});
            conn->execute("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl) VALUES (?, 'YTL', ?)",
                          {i + 1, 10.0 + i % 997});
        }
        t.commit();
        return conn;
    }();
    return *c;
}

// Account balances: a join of header and line, grouped by account (a text
// column, so grouping runs through the Turkish collation), read as a recordset.
void BM_GroupedSum(benchmark::State& state) {
    db::Connection& c = ledger100k();
    for (auto _ : state) {
        db::Recordset rs(c, "SELECT K.B_MID, SUM(C.Tutar_Ytl) AS Tutar FROM Kayit K "
                            "JOIN Cari_H C ON C.Kayit_No = K.Kayit_No WHERE K.Sil = 0 "
                            "GROUP BY K.B_MID ORDER BY K.B_MID");
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kSumRows);
}
BENCHMARK(BM_GroupedSum)->Unit(benchmark::kMillisecond);

// The same sum rendered by FORMAT in the query, as the summary tables do.
void BM_GroupedSumFormatted(benchmark::State& state) {
    db::Connection& c = ledger100k();
    for (auto _ : state) {
        db::Recordset rs(c, "SELECT K.B_MID, FORMAT(SUM(C.Tutar_Ytl), '##,###0.00') AS Tutar FROM Kayit K "
                            "JOIN Cari_H C ON C.Kayit_No = K.Kayit_No WHERE K.Sil = 0 GROUP BY K.B_MID");
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kSumRows);
}
BENCHMARK(BM_GroupedSumFormatted)->Unit(benchmark::kMillisecond);

// The floor of both: the same statement stepped by hand on the connection's
// handle (the Turkish collation and FORMAT are the connection's), every
// column of every row read as text.
void groupedSumRaw(benchmark::State& state, const char* sql) {
    db::Connection& c = ledger100k();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handleOf(c), sql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(handleOf(c)));
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(stepAll(s));
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kSumRows);
}

void BM_GroupedSumRaw(benchmark::State& state) {
    groupedSumRaw(state, "SELECT K.B_MID, SUM(C.Tutar_Ytl) AS Tutar FROM Kayit K "
                         "JOIN Cari_H C ON C.Kayit_No = K.Kayit_No WHERE K.Sil = 0 "
                         "GROUP BY K.B_MID ORDER BY K.B_MID");
}
BENCHMARK(BM_GroupedSumRaw)->Unit(benchmark::kMillisecond);

void BM_GroupedSumFormattedRaw(benchmark::State& state) {
    groupedSumRaw(state, "SELECT K.B_MID, FORMAT(SUM(C.Tutar_Ytl), '##,###0.00') AS Tutar FROM Kayit K "
                         "JOIN Cari_H C ON C.Kayit_No = K.Kayit_No WHERE K.Sil = 0 GROUP BY K.B_MID");
}
BENCHMARK(BM_GroupedSumFormattedRaw)->Unit(benchmark::kMillisecond);

// The company list: each of 50 company files opened as it is, its SIRKET row
// read and the file closed again; beside it the same through raw sqlite3 calls.
const QStringList& fiftyCompanies() {
    static const QStringList files = [] {
        QStringList out;
        for (int i = 0; i < 50; ++i) {
            const QString code = QStringLiteral("L%1").arg(i, 2, 10, QChar('0'));
            db::Connection& c = folder().company(code);
            c.execute("UPDATE SIRKET SET SIRKETCODE = ?, SIRKETAD = ?", {code, account(i)});
            out << c.path();
        }
        for (const QString& f : out) db::Connection::close(f);
        return out;
    }();
    return files;
}

void BM_CompanyList(benchmark::State& state) {
    const QStringList& files = fiftyCompanies();
    for (auto _ : state)
        for (const QString& f : files) {
            const auto c = db::Connection::openAsIs(f);
            c->each("SELECT SIRKETCODE, SIRKETAD, DONEM FROM SIRKET LIMIT 1", {},
                    [](const db::Row& r) { benchmark::DoNotOptimize(r.text(1)); });
        }
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_CompanyList)->Unit(benchmark::kMillisecond);

void BM_CompanyListRaw(benchmark::State& state) {
    const QStringList& files = fiftyCompanies();
    for (auto _ : state)
        for (const QString& f : files) {
            sqlite3* h = nullptr;
            sqlite3_open_v2(f.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(h, "SELECT SIRKETCODE, SIRKETAD, DONEM FROM SIRKET LIMIT 1", -1, &s, nullptr);
            if (sqlite3_step(s) == SQLITE_ROW)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
            sqlite3_finalize(s);
            sqlite3_close(h);
        }
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_CompanyListRaw)->Unit(benchmark::kMillisecond);

// The check the login runs before the session writes in the program folder.
void BM_FolderLockCheck(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        const db::FolderLockCheck check = db::checkFolderLocks(dir.path());
        if (!check.locks) state.SkipWithError("the folder does not lock");
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_FolderLockCheck)->Unit(benchmark::kMicrosecond);

const int kCacheShipments = benchRows(100000);
const int kCacheLedger = std::max(benchRows(1000000), 3 * kCacheShipments);

// A company of the given shipments and ledger headers (as the cover summary's
// benchmark seeds it), its file on disk larger than any cache measured.
db::Connection& reportCompany() {
    static db::Connection* c = [] {
        db::Connection& conn = folder().company(QStringLiteral("RAPOR"));
        seedCoverCompany(conn, {.shipments = kCacheShipments, .ledger = kCacheLedger});
        return &conn;
    }();
    return *c;
}

// The cover summary's read for a year, read whole with the cache (MB) and the
// memory map (MB) of the arguments. The first pass fills the cache; the timed
// passes are the report opened again.
void BM_ReportWithCache(benchmark::State& state) {
    db::Connection& c = reportCompany();
    c.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-state.range(0) * 1024));
    c.execute(QStringLiteral("PRAGMA mmap_size = %1").arg(state.range(1) * 1024 * 1024));
    const QString sql = QStringLiteral(
        "SELECT h.Bos_Yeri, p.il, COUNT(h.Bos_Yeri), SUM(h.MiktarKG) / 1000, MAX(h.MESAFE) * COUNT(h.Bos_Yeri), "
        "SUM(h.Tutar_Ytl), SUM(h.Tutar_Usd) FROM Sefer_H_Yd h JOIN Plk_Kod p ON h.Bos_Yeri = p.Plaka_Kod "
        "JOIN Kayit k ON k.Kayit_No = h.Kayit_No WHERE k.Tarih >= ? AND k.Tarih < ? AND k.Sil = 0 "
        "AND h.Bos_Yeri <> '0052' GROUP BY h.Bos_Yeri, p.il");
    const QVariantList year{QStringLiteral("2009-01-01"), QStringLiteral("2010-01-01")};
    const auto read = [&] {
        int rows = 0;
        c.each(sql, year, [&](const db::Row& r) {
            benchmark::DoNotOptimize(r.text(0));
            ++rows;
        });
        return rows;
    };
    read();
    int rows = 0;
    for (auto _ : state) rows = read();
    state.counters["rows"] = rows;
    state.counters["file_MB"] =
        double(QFileInfo(c.path()).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peakMB();
    c.execute(QStringLiteral("PRAGMA mmap_size = 0"));
}
BENCHMARK(BM_ReportWithCache)
    ->Args({2, 0})
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Args({2, 256})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace db_bench
