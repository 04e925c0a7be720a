// The goods store on a company with 100,000 load lines: a rename with its
// in-use test (the store refuses to rename goods that live load lines carry),
// the goods picker's search over 10,000 goods, and the first delivery address
// of an account with 100,000 load lines, given to each line. Each stands beside its
// floor, the same statements through raw sqlite3 calls prepared once on the
// same handle (so the Turkish LIKE and collation are the same on both sides).
#include <QCoreApplication>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "masterdata/codes/store.h"
#include "masterdata/codes/store_addresses.h"
#include "shell/shell.h"
#include "shipment/store_references.h"
#include "platform/db/db.h"
#include "benchsize.h"

namespace codes_bench {
namespace {

const int kLoadLines = benchRows(100000);
const int kGoods = benchRows(10000);
// The goods the lines carry: every line one of the first thousand goods.
constexpr int kCarried = 1000;

const QStringList kWords = {"Tekstil", "Cam şişe", "Kağıt", "Demir çubuk", "Işık direği", "Sıvı yağ",
                            "Makine parçası", "Ayakkabı", "Oyuncak", "İplik"};
const QStringList kGroups = {"TEKSTİL", "CAM", "KIRTASİYE", "METAL", "GIDA", "MAKİNE", "GİYİM", "OYUNCAK"};

QString goodsCode(int i) { return QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')); }

// One company for the run: 10,000 goods, 100,000 load lines under revenue
// headers. The lines of goods G00999 all stand under deleted headers, so the
// in-use test of a rename of it reads them all and finds none live.
db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        db::Transaction t(conn);
        for (int i = 0; i < kGoods; ++i)
            conn.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Grubu, Birim) VALUES (?, ?, ?, ?)"),
                         {goodsCode(i), QStringLiteral("%1 %2").arg(kWords[i % kWords.size()]).arg(i),
                          kGroups[i % kGroups.size()], QStringLiteral("KG")});
        const int carried = std::min(kCarried, kGoods);
        for (int n = 1; n <= kLoadLines; ++n) {
            const int goods = n % carried;
            conn.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, Evrak_Kodu, islem_Kod, Sil) "
                                        "VALUES (?, '2009-03-01', 120, 600, 0, 0, ?)"),
                         {n, goods == carried - 1 || n % 50 == 0 ? 1 : 0});
            conn.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Mal_Kodu, Miktar) VALUES (?, ?, ?, 1)"),
                         {n, 1 + n / 4, goodsCode(goods)});
        }
        t.commit();
        return &conn;
    }();
    return *c;
}

// The renamed goods' code as it stands: its own, or with an "X" after it. Kept
// across runs, since a run may end after an odd number of renames.
QString& renamed() {
    static QString code = goodsCode(std::min(kCarried, kGoods) - 1);
    return code;
}
QString otherName(const QString& code) { return code.endsWith(u'X') ? code.chopped(1) : code + QStringLiteral("X"); }

// ---- rename with the in-use test ----------------------------------------------------------

void BM_RenameGoods(benchmark::State& state) {
    db::Connection& c = company();
    // The window's basis: read at the load, handed on by each save.
    core::Basis basis;
    codes::store::goods(c, renamed(), &basis);
    for (auto _ : state) {
        const QString to = otherName(renamed());
        codes::store::saveGoods(c, renamed(), {to, QStringLiteral("Işık direği"), QStringLiteral("METAL"), QStringLiteral("AD")},
                                basis, &basis);
        renamed() = to;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenameGoods)->Unit(benchmark::kMicrosecond);

// The floor: the statements of the store's rename, prepared once on the same handle.
void BM_RenameGoodsRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt *begin = nullptr, *taken = nullptr, *inUse = nullptr, *update = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?", -1, &taken, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                          "WHERE H.Mal_Kodu = ? AND K.Sil = 0 LIMIT 1", -1, &inUse, nullptr);
    sqlite3_prepare_v2(h, "UPDATE Mal_Tanim_Yd SET Mal_Kodu = ?, Mal_Bilgisi = ?, Grubu = ?, Birim = ? "
                          "WHERE Mal_Kodu = ?", -1, &update, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr);
    const auto run = [](sqlite3_stmt* s) {
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++rows;
        sqlite3_reset(s);
        return rows;
    };
    for (auto _ : state) {
        const QByteArray from = renamed().toUtf8(), to = otherName(renamed()).toUtf8();
        run(begin);
        sqlite3_bind_text(taken, 1, to.constData(), -1, SQLITE_STATIC);
        const bool exists = run(taken) > 0;
        sqlite3_bind_text(inUse, 1, from.constData(), -1, SQLITE_STATIC);
        const bool used = run(inUse) > 0;
        if (!exists && !used) {
            sqlite3_bind_text(update, 1, to.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 2, "Işık direği", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 3, "METAL", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 4, "AD", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 5, from.constData(), -1, SQLITE_STATIC);
            run(update);
        }
        run(commit);
        renamed() = otherName(renamed());
    }
    for (sqlite3_stmt* s : {begin, taken, inUse, update, commit}) sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenameGoodsRaw)->Unit(benchmark::kMicrosecond);

// ---- the picker's search -------------------------------------------------------------------

// Two letters typed into the picker: codes from their start, descriptions and
// groups anywhere, every row of the table compared through the Turkish LIKE.
const QString kSearch = QStringLiteral("ta");

void BM_PickerSearch(benchmark::State& state) {
    db::Connection& c = company();
    for (auto _ : state) {
        int rows = 0;
        codes::store::eachGoods(c, kSearch, [&](const codes::store::Goods& g) {
            benchmark::DoNotOptimize(g.Mal_Kodu.size());
            ++rows;
        });
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_PickerSearch)->Unit(benchmark::kMillisecond);

// The floor: the search statement stepped on the same handle, each row's four
// texts made into QStrings as the store hands them on.
void BM_PickerSearchRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, codes::store::GoodsSearchSql, -1, &s, nullptr);
    const QByteArray search = kSearch.toUtf8();
    const auto text = [](sqlite3_stmt* st, int col) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    };
    // The store reads its pages after a key and up to a count: the whole list
    // is every row after key 0, no count.
    int expected = 0;
    codes::store::eachGoods(c, kSearch, [&](const codes::store::Goods&) { ++expected; });
    for (auto _ : state) {
        for (int p = 1; p <= 3; ++p) sqlite3_bind_text(s, p, search.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 4, 0);
        sqlite3_bind_int64(s, 5, -1);
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const codes::store::Goods g{text(s, 0), text(s, 1), text(s, 3), text(s, 2)};
            benchmark::DoNotOptimize(g.Mal_Kodu.size());
            ++rows;
        }
        sqlite3_reset(s);
        if (rows != expected) state.SkipWithError("the floor read other rows than the store");
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_PickerSearchRaw)->Unit(benchmark::kMillisecond);

// ---- the first address of an account and its back-fill ----------------------------------

// A company whose account 0001 has 100,000 load lines and no address: every
// line names it as sender, as receiver or as both, its address numbers Null,
// so the first address fills one or both numbers of every line.
const QString kAddrAccount = QStringLiteral("0001");

db::Connection& addrCompany() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("ADRES.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        db::Transaction t(conn);
        conn.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Adres, Sehir, Ulke) "
                                    "VALUES ('0001', 'ALFA', 'Hauptstr. 1', '6', '0052'), ('0002', 'BETA', '', '', '')"));
        for (int n = 1; n <= kLoadLines; ++n) {
            const QString sender = n % 3 == 1 ? QStringLiteral("0002") : kAddrAccount;
            const QString receiver = n % 3 == 2 ? QStringLiteral("0002") : kAddrAccount;
            conn.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Gond, Alici, Yuk_Adr, Bos_Adr) "
                                        "VALUES (?, ?, ?, ?, NULL, NULL)"),
                         {n, 1 + n / 4, sender, receiver});
        }
        t.commit();
        return &conn;
    }();
    return *c;
}

// Outside the timing: the account without its address again, its lines without numbers.
void addrReset(db::Connection& c) {
    db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM Adr"));
    c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Yuk_Adr = NULL, Bos_Adr = NULL"));
    t.commit();
}

void BM_FirstAddressWithBackFill(benchmark::State& state) {
    db::Connection& c = addrCompany();
    for (auto _ : state) {
        state.PauseTiming();
        addrReset(c);
        state.ResumeTiming();
        benchmark::DoNotOptimize(codes::store::addFirstAddress(c, kAddrAccount));
    }
    state.SetItemsProcessed(state.iterations() * kLoadLines);
}
BENCHMARK(BM_FirstAddressWithBackFill)->Unit(benchmark::kMillisecond);

// The floor: the same work in the fewest statements, prepared once on the same
// handle, in one transaction: each side's lines filled by one UPDATE of its condition.
const char* const FillSenderAddressSql = "UPDATE Sefer_H_Yd SET Yuk_Adr = ? WHERE Gond = ? AND Yuk_Adr IS NULL";
const char* const FillReceiverAddressSql = "UPDATE Sefer_H_Yd SET Bos_Adr = ? WHERE Alici = ? AND Bos_Adr IS NULL";

void BM_FirstAddressWithBackFillRaw(benchmark::State& state) {
    db::Connection& c = addrCompany();
    sqlite3* h = handleOf(c);
    sqlite3_stmt *begin = nullptr, *card = nullptr, *insert = nullptr, *sender = nullptr, *receiver = nullptr,
                 *commit = nullptr;
    sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(h, "SELECT Adres, Sehir, Ulke FROM Hesaplar WHERE Sil = 0 AND MID1 = ? LIMIT 1", -1, &card,
                       nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Adr (MID1, Adr_Kd, Adres, il, Ulke) VALUES (?, 'ADRES-1', ?, ?, ?)", -1,
                       &insert, nullptr);
    sqlite3_prepare_v2(h, FillSenderAddressSql, -1, &sender, nullptr);
    sqlite3_prepare_v2(h, FillReceiverAddressSql, -1, &receiver, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr);
    const QByteArray account = kAddrAccount.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        addrReset(c);
        state.ResumeTiming();
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(card, 1, account.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(card) == SQLITE_ROW) {
            sqlite3_bind_text(insert, 1, account.constData(), -1, SQLITE_STATIC);
            for (int col = 0; col < 3; ++col) sqlite3_bind_value(insert, col + 2, sqlite3_column_value(card, col));
            sqlite3_step(insert);
            sqlite3_reset(insert);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
            for (sqlite3_stmt* fill : {sender, receiver}) {
                sqlite3_bind_int64(fill, 1, id);
                sqlite3_bind_text(fill, 2, account.constData(), -1, SQLITE_STATIC);
                sqlite3_step(fill);
                sqlite3_reset(fill);
            }
        }
        sqlite3_reset(card);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt* s : {begin, card, insert, sender, receiver, commit}) sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kLoadLines);
}
BENCHMARK(BM_FirstAddressWithBackFillRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    shell::registerProgramReferences();   // the in-use checks the stores ask, as in the program
    return runBenchmarks(argc, argv);
}

}  // namespace codes_bench
