// The CMR list's read against its floor, in the same run on the same handle: a
// two-letter search over 50,000 notes through the store's streaming read (the
// row texts the list shows, the date as dd.MM.yyyy) beside the same statement
// prepared once, bound and stepped raw, its seven columns read as QStrings.
// rss_growth_MB: how far the process's peak memory rose over the measured runs
// (a streaming read keeps it flat whatever the rows).
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/setup.h"
#include "documents/cmr/store.h"
#include "platform/db/db.h"

namespace cmrlist_bench {
namespace {

const int kNotes = benchRows(50000);
const QString kSearch = QStringLiteral("al");

db::Connection& company()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        core::setupProgramFolder(dir.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
        const QString path = dir.filePath("MUHASEBE/CMR.MDB");
        QFile::copy(dir.filePath("Cari_Hesap.mdb"), path);
        db::Connection& conn = db::Connection::open(path);
        const QStringList countries{"TÜRKİYE", "ALMANYA", "FRANSA", "İTALYA", "POLONYA", "ROMANYA", "BULGARİSTAN",
                                    "AVUSTURYA", "HOLLANDA", "BELÇİKA"};
        db::Transaction t(conn);
        for (int i = 1; i <= kNotes; ++i) {
            const QString kind = i % 5 == 0 ? QStringLiteral("NAKLİYAT") : QStringLiteral("TİCARET");
            conn.execute("INSERT INTO CMR (No_, Duz_Tarihi, Gond_Ad, Gond_Ulke, Alc_Ad, Alc_Ulke, Gond_Adr, Alc_Adr, Sil) "
                         "VALUES (?, ?, ?, ?, ?, ?, 'GÖNDEREN ADRESİ', 'MÜŞTERİ ADRESİ', 0)",
                         {QString::number(i), QDate(2009, 1, 1).addDays(i % 365).toString(Qt::ISODate),
                          QStringLiteral("GÖNDEREN %1 %2").arg(i).arg(kind), countries[i % 10],
                          QStringLiteral("MÜŞTERİ %1 GMBH").arg(i), countries[(i / 10) % 10]});
        }
        t.commit();
        return &conn;
    }();
    return *c;
}

void BM_CmrListSearch(benchmark::State& state)
{
    db::Connection& c = company();
    qint64 rows = 0;
    const double before = peakMB();
    for (auto _ : state) {
        documents::cmr::store::eachListedNote(c, kSearch, [&](const documents::cmr::store::ListedNote& n) {
            benchmark::DoNotOptimize(n);
            ++rows;
        });
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
    state.counters["rss_growth_MB"] = peakMB() - before;
}
BENCHMARK(BM_CmrListSearch)->Unit(benchmark::kMillisecond);

void BM_CmrListSearchRaw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), documents::cmr::store::NoteSearchSql, -1, &s, nullptr);
    const QByteArray text = kSearch.toUtf8();
    qint64 rows = 0;
    const double before = peakMB();
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < 7; ++i)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                                           sqlite3_column_bytes(s, i)));
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = double(rows) / double(state.iterations());
    state.counters["rss_growth_MB"] = peakMB() - before;
}
BENCHMARK(BM_CmrListSearchRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace cmrlist_bench
