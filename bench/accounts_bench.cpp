// The account picker's search over 50,000 cards: the store's streaming read
// (each row handed out as a record, as the picker's requery takes it) beside the
// same statement stepped through raw SQLite calls on the same handle, in the
// same run. Runs on a company database made by the setup from the shipped steps.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/setup.h"
#include "masterdata/accounts/store.h"
#include "platform/db/db.h"
#include "benchsize.h"

namespace {

const int kCards = benchRows(50000);

// One company with the cards: every tenth a transport firm, one in fifty deleted.
db::Connection& company()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        core::setupProgramFolder(dir.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
        const QString path = dir.filePath("MUHASEBE/CARI.MDB");
        QFile::copy(dir.filePath("Cari_Hesap.mdb"), path);
        db::Connection& conn = db::Connection::open(path);
        db::Transaction t(conn);
        for (int i = 1; i <= kCards; ++i) {
            const QString id = QStringLiteral("%1").arg(i, 5, 10, QChar('0'));
            const QString kind = i % 10 == 0 ? QStringLiteral("NAKLİYAT") : QStringLiteral("TİCARET");
            conn.execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, Sil) "
                         "VALUES (?, ?, ?, ?, ?, 120, '01', 'YTL', ?)",
                         {i, id, id, QStringLiteral("FİRMA %1").arg(i), QStringLiteral("İSTANBUL %1 %2 A.Ş.").arg(kind).arg(i),
                          i % 50 == 0 ? 1 : 0});
        }
        t.commit();
        return &conn;
    }();
    return *c;
}

sqlite3* handleOf(db::Connection& c)
{
    const QVariant h = c.sql().driver()->handle();
    return *static_cast<sqlite3* const*>(h.data());
}

const QString kSearch = QStringLiteral("nakliyat");

void BM_AccountSearch(benchmark::State& state)
{
    db::Connection& c = company();
    qint64 rows = 0;
    for (auto _ : state) {
        accounts::store::eachListedAccount(c, kSearch, [&](const accounts::store::ListedAccount& a) {
            benchmark::DoNotOptimize(a);
            ++rows;
        });
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_AccountSearch)->Unit(benchmark::kMillisecond);

// The floor: the same statement, prepared once, bound, stepped, its three texts
// read as QStrings.
void BM_AccountSearchRaw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), accounts::store::AccountSearchSql, -1, &s, nullptr);
    const QByteArray text = kSearch.toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, text.constData(), int(text.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < 3; ++i)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                                           sqlite3_column_bytes(s, i)));
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_AccountSearchRaw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
