// The contract list's search on 20,000 contracts and the save of a new
// contract (the number test and the insert), each beside its floor: the same
// statements through raw sqlite3 calls on the same handle (the list's rows made
// into QStrings; the test and the insert in one BEGIN IMMEDIATE ... COMMIT).
#include <QCoreApplication>
#include <QDate>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "statementcount.h"
#include "benchsize.h"
#include "documents/carnets/store_contracts.h"
#include "platform/db/db.h"

namespace contracts_bench {
namespace {

namespace cs = documents::carnets::store;

const int kContracts = benchRows(20000);
// A sender's part: one contract in ten.
const QString kSearch = QStringLiteral("lojistik");

// The first caller creates and fills the database, because a static initialiser runs once; later
// calls return the same connection. `dir` is declared before `c` because the filling lambda takes
// its file path from it. The benchmarks must therefore put the table back as they found it.
db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // Commits do not wait for the disk. The setting belongs to the handle, which both sides of
        // each pair share.
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // One transaction covers the whole filling; without it each INSERT would commit on its
        // own.
        db::Transaction t(conn);
        // i = 0 gives number 1, dated 2007-01-01, from "ŞEN LOJİSTİK 0"; i = 1000 gets that date
        // again. With 20,000 rows, 2,000 have such a sender. It is stored in capitals with a
        // dotted İ, so folding ASCII case alone would not match it to kSearch.
        for (int i = 0; i < kContracts; ++i)
            conn.execute(QStringLiteral("INSERT INTO Tasima_Soz1 (Dok_No, Rev_No, tarih, \"To\", From_, Malzeme) "
                                        "VALUES (?, '1', ?, ?, ?, 'TEKSTİL')"),
                         {QString::number(i + 1), QDate(2007, 1, 1).addDays(i % 1000),
                          QStringLiteral("ALICI %1").arg(i % 900),
                          i % 10 == 0 ? QStringLiteral("ŞEN LOJİSTİK %1").arg(i) : QStringLiteral("GÖNDEREN %1").arg(i)});
        t.commit();
        return &conn;
    }();
    return *c;
}

// The copy is made at once because SQLite's text pointer holds only until the next step or reset.
// A NULL column gives a null pointer and length 0, hence an empty string.
QString columnText(sqlite3_stmt* s, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

void BM_ContractSearch(benchmark::State& state) {
    db::Connection& c = company();
    int rows = 0;
    for (auto _ : state) {
        // Starting again at zero on every pass makes the counter show the rows of one search, not
        // a sum over the iterations. Both sides report it, so the two counts can be compared.
        rows = 0;
        cs::eachContract(c, kSearch, [&](const cs::ContractRow& k) {
            benchmark::DoNotOptimize(k.From_.size());
            ++rows;
        });
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ContractSearch)->Unit(benchmark::kMillisecond);

void BM_ContractSearchRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), cs::ContractSearchSql, -1, &s, nullptr);
    // Bound with SQLITE_STATIC, so SQLite keeps the pointer and not a copy: these bytes must
    // outlive the loop.
    const QByteArray search = kSearch.toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, search.constData(), -1, SQLITE_STATIC);
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int col = 0; col < 5; ++col) benchmark::DoNotOptimize(columnText(s, col).size());
            ++rows;
        }
        // Without the reset, the next pass's bind would be refused with SQLITE_MISUSE.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ContractSearchRaw)->Unit(benchmark::kMillisecond);

cs::TransportContract sampleContract(int number) {
    cs::TransportContract k;
    k.Dok_No = QString::number(number);
    k.Rev_No = QStringLiteral("1");
    // All four dates are equal, which lets the raw side bind one date text in four places.
    k.tarih = k.Rev_Tarih = k.Yuk_Tarihi = k.Tes_Tarihi = QDate(2009, 3, 1);
    k.To = QStringLiteral("ALICI AŞ");
    k.Attn = QStringLiteral("Bay A");
    k.Fax = QStringLiteral("0212");
    k.Subj = QStringLiteral("Taşıma");
    k.YETKILI = QStringLiteral("Ali Bey");
    k.From_ = QStringLiteral("GÖNDEREN LTD");
    k.Page = QStringLiteral("1/1");
    k.DateRefNo = QStringLiteral("R-1");
    k.Ara_Not1 = QStringLiteral("satır 1");
    k.Ara_Not2 = QStringLiteral("satır 2");
    k.Ara_Not3 = QStringLiteral("satır 3");
    k.Malzeme = QStringLiteral("TEKSTİL");
    k.Plaka = QStringLiteral("34 ABC 01");
    k.Yuk_Yeri = QStringLiteral("İstanbul");
    k.BrutAgr = QStringLiteral("20 ton");
    k.Ebat = QStringLiteral("33");
    k.Gmrk = QStringLiteral("Kapıkule");
    k.Bos_Yeri = QStringLiteral("Köln");
    k.Odeme = QStringLiteral("Peşin");
    k.Navlun = QStringLiteral("2.000 EUR");
    return k;
}

// The floor's insert of a new contract: the 26 columns but ID, as the save writes them.
const char* const RawContractInsertSql =
    "INSERT INTO Tasima_Soz1 (Dok_No, Rev_No, tarih, Rev_Tarih, \"To\", Attn, Fax, Subj, YETKILI, From_, \"Page\", "
    "DateRefNo, Ara_Not1, Ara_Not2, Ara_Not3, Malzeme, Plaka, Yuk_Yeri, Yuk_Tarihi, Tes_Tarihi, BrutAgr, Ebat, Gmrk, "
    "Bos_Yeri, Odeme, Navlun) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// New numbers above every stored one, kept across the two sides' runs.
int& nextNumber() {
    // The increment comes before use, so the first number is 10000001, while the filling stops at
    // kContracts. A reused number would be found taken on the raw side, and its insert skipped.
    static int n = 10000000;
    return n;
}

void BM_ContractSave(benchmark::State& state) {
    db::Connection& c = company();
    const AddedRowsRemoved added(c, "Tasima_Soz1");
    cs::TransportContract k = sampleContract(0);
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        k.Dok_No = QString::number(++nextNumber());
        benchmark::DoNotOptimize(cs::saveContract(c, std::nullopt, k, {}));
        count.report(state);
    }
}
BENCHMARK(BM_ContractSave)->Unit(benchmark::kMicrosecond);

// Statements are prepared once outside the loop, so an iteration pays for conversion, binding and
// stepping, but not for parsing SQL.
void BM_ContractSaveRaw(benchmark::State& state) {
    db::Connection& c = company();
    const AddedRowsRemoved added(c, "Tasima_Soz1");
    sqlite3* h = handleOf(c);
    sqlite3_stmt *begin = nullptr, *test = nullptr, *insert = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(h, cs::ContractNumberTestSql, -1, &test, nullptr);
    sqlite3_prepare_v2(h, RawContractInsertSql, -1, &insert, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr);
    const cs::TransportContract k = sampleContract(0);
    const QString day = k.tarih->toString(Qt::ISODate);
    for (auto _ : state) {
        const QString number = QString::number(++nextNumber());
        // The order must follow the column list of RawContractInsertSql, since values[i] goes to
        // parameter i + 1: values[18] and values[19] are Yuk_Tarihi and Tes_Tarihi. The list must
        // live until the insert has been stepped, as the binds do not copy.
        const QList<QByteArray> values = {
            number.toUtf8(), k.Rev_No.toUtf8(), day.toUtf8(), day.toUtf8(), k.To.toUtf8(), k.Attn.toUtf8(),
            k.Fax.toUtf8(), k.Subj.toUtf8(), k.YETKILI.toUtf8(), k.From_.toUtf8(), k.Page.toUtf8(),
            k.DateRefNo.toUtf8(), k.Ara_Not1.toUtf8(), k.Ara_Not2.toUtf8(), k.Ara_Not3.toUtf8(), k.Malzeme.toUtf8(),
            k.Plaka.toUtf8(), k.Yuk_Yeri.toUtf8(), day.toUtf8(), day.toUtf8(), k.BrutAgr.toUtf8(), k.Ebat.toUtf8(),
            k.Gmrk.toUtf8(), k.Bos_Yeri.toUtf8(), k.Odeme.toUtf8(), k.Navlun.toUtf8()};
        // IMMEDIATE takes the write lock before the number test, so no other connection can store
        // the same number between test and insert.
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(test, 1, values[0].constData(), -1, SQLITE_STATIC);
        // A returned row means the number is already stored; SQLITE_DONE means it is free.
        const bool taken = sqlite3_step(test) == SQLITE_ROW;
        sqlite3_reset(test);
        if (!taken) {
            for (int i = 0; i < values.size(); ++i)
                sqlite3_bind_text(insert, i + 1, values[i].constData(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(h));
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    // Finalized here, before `added` is destroyed at the end of the function.
    for (sqlite3_stmt* s : {begin, test, insert, commit}) sqlite3_finalize(s);
}
BENCHMARK(BM_ContractSaveRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    // The database is opened only when a benchmark first calls company(), by which time the
    // application object that Qt's SQL drivers need exists.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace contracts_bench
