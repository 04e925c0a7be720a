// Posting throughput and document numbering on a company database that already
// holds 1,000,000 ledger postings (header and money line each).
#include "benchdb.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/numbering.h"
#include "core/posting.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"
#include "benchsize.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDate>
#include <map>
#include <QFile>
#include <QProcess>
#include <optional>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace core_bench {
namespace {

constexpr int kFullRows = 1'000'000;
const int kLedgerRows = benchRows(kFullRows);

// One company database for the whole run, filled once with one transaction and
// two prepared inserts.
db::Connection& company()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        const QString path = dir.filePath(QStringLiteral("BENCH.MDB"));
        db::Connection& conn = db::Connection::create(path, QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // No disk syncs on either side of the posting pairs: on a disk shared
        // with builds the commit's syncs made single batches swing by 2x.
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        {
            db::Transaction t(conn);
            QSqlQuery header(conn.sql()), line(conn.sql());
            header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                          "Evrak_Kodu, Evrak_No, islem_Kod, User_Code) "
                                          "VALUES (?, ?, 100, '01', '001', 120, '01', ?, 9, ?, 19, '001')"));
            line.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Vade, "
                                        "Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'Tahsilat', 'YTL', 0, ?, ?, 0, 0)"));
            for (int n = 1; n <= kLedgerRows; ++n) {
                const QString date = QStringLiteral("2009-%1-%2").arg(n % 12 + 1, 2, 10, QLatin1Char('0'))
                                         .arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
                header.addBindValue(n);
                header.addBindValue(date);
                header.addBindValue(QString::number(n % 5000).rightJustified(4, QLatin1Char('0')));
                header.addBindValue(QStringLiteral("K%1").arg(n));
                line.addBindValue(n);
                line.addBindValue(date);
                line.addBindValue((n % 100000) / 100.0);
                if (!header.exec() || !line.exec())
                    throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            }
            // The card the typed postings name: the ledger's door takes none to a card that is not live.
            conn.execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) "
                                        "VALUES (1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0)"));
            t.commit();
        }
        core::session().CompanyConnectionString = db::connectionString(path);
        core::session().UserCode = QStringLiteral("001");
        core::LoadNumberFormats();
        return &conn;
    }();
    return *c;
}

void fillCollection()
{
    core::PostingRecord& p = core::posting();
    p.PostDate = QStringLiteral("15.03.2009");
    p.PostDebitClass = 100;
    p.PostDebitGroup = QStringLiteral("01");
    p.PostDebitAccount = QStringLiteral("001");
    p.PostCreditClass = 120;
    p.PostCreditGroup = QStringLiteral("01");
    p.PostCreditAccount = QStringLiteral("0001");
    p.PostDocumentType = 9;
    p.PostDocumentNumber = QStringLiteral("K1");
    p.PostTransactionType = 19;
    p.PostDescription = QStringLiteral("Tahsilat");
    p.PostCurrency = QStringLiteral("YTL");
    p.PostRate = 0;
    p.PostAmountLocal = QStringLiteral("1.234,567");
    p.PostAmountCurrency1 = 0;
    p.PostAmountCurrency2 = 0;
}

// The postings a run added, removed after it: the runs are interleaved, and
// FORMAT and the ledger reads below, run after thousands of kept postings,
// read more rows than their other sides run before them.
struct LedgerKeptAsSeeded {
    explicit LedgerKeptAsSeeded(db::Connection& c) : headers(c, "Kayit"), lines(c, "Cari_H") {}
    AddedRowsRemoved headers, lines;   // the lines go first
};

// Header and money line, each posting its own transaction (a window's save of one voucher).
void BM_PostMoneyLine(benchmark::State& state)
{
    db::Connection& c = company();
    const LedgerKeptAsSeeded seeded(c);
    fillCollection();
    for (auto _ : state)
        core::PostMoneyLine(c);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostMoneyLine)->Unit(benchmark::kMicrosecond);

// The same inside one caller transaction of 100 postings (a shipment save with
// many lines), each a typed Posting through the ledger's door.
core::Posting collectionPosting()
{
    return core::Posting{.date = QDate(2009, 3, 15),
                         .debit = {100, QStringLiteral("01"), QStringLiteral("001")},
                         .credit = {120, QStringLiteral("01"), QStringLiteral("0001")},
                         .documentType = 9,
                         .documentNumber = QStringLiteral("K1"),
                         .transactionType = 19,
                         .description = QStringLiteral("Tahsilat"),
                         .amountLocal = 1234.567};
}

// The kept sums' triggers of the company file, dropped while a benchmark runs
// with range(0) == 0 and put back after it: the posting pairs are given both
// ways, the triggers firing on both sides or on neither.
class TriggersOff {
public:
    TriggersOff(db::Connection& c, bool off) : c_(c)
    {
        if (!off) return;
        c.each(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"), {},
               [&](const db::Row& r) { kept_.emplace_back(r.text(0), r.text(1)); });
        for (const auto& [name, sql] : kept_)
            c.execute(QStringLiteral("DROP TRIGGER \"%1\"").arg(name));
    }
    ~TriggersOff()
    {
        for (const auto& [name, sql] : kept_)
            c_.execute(sql);
    }
    TriggersOff(const TriggersOff&) = delete;
    TriggersOff& operator=(const TriggersOff&) = delete;

private:
    db::Connection& c_;
    std::vector<std::pair<QString, QString>> kept_;
};

void BM_PostMoneyLineBatchOf100(benchmark::State& state)
{
    db::Connection& c = company();
    const TriggersOff triggers(c, state.range(0) == 0);
    const LedgerKeptAsSeeded seeded(c);   // removed before the triggers come back, as they were written
    const core::Posting p = collectionPosting();
    for (auto _ : state) {
        db::Transaction t(c);
        for (int i = 0; i < 100; ++i)
            core::post(c, p, core::Kind::MoneyLine);
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PostMoneyLineBatchOf100)->ArgName("triggers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor of the batch above: the same reads and rows through raw statements
// prepared once on the same handle: whether each side's class is a card class
// and, where it is, whether the card is live (the ledger's door), the next
// number, the amount rounded to the pattern's two decimals, header and money line.

void BM_RawPostingBatchOf100(benchmark::State& state)
{
    db::Connection& c = company();
    const TriggersOff triggers(c, state.range(0) == 0);
    const LedgerKeptAsSeeded seeded(c);   // removed before the triggers come back, as they were written
    sqlite3* h = handleOf(c);
    sqlite3_stmt *max = nullptr, *header = nullptr, *line = nullptr, *begin = nullptr, *commit = nullptr,
                 *cardClass = nullptr, *liveCard = nullptr;
    sqlite3_prepare_v2(h, "SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ? LIMIT 1", -1, &cardClass, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0", -1, &liveCard, nullptr);
    sqlite3_prepare_v2(h, "SELECT MAX(Kayit_No) FROM Kayit", -1, &max, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Kayit (Kayit_No,Tarih,B_Hs,B_Gr,B_MID,A_Hs,A_Gr,A_MID,Evrak_Kodu,Evrak_No,"
                          "islem_Kod,User_Code) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &header, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Cari_H (Kayit_No,Aciklama,islem_Dvz,Doviz_Kuru,iskonto_Oran,iskonto,Vade,"
                          "Tutar_Ytl,B_Fiyat,Tutar_Dvz1,Tutar_Dvz2,KDV) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &line,
                       nullptr);
    sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr);
    auto run = [](sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    };
    for (auto _ : state) {
        run(begin);
        for (int i = 0; i < 100; ++i) {
            for (const auto& [cls, id] : {std::pair{100, "001"}, std::pair{120, "0001"}}) {
                sqlite3_bind_int(cardClass, 1, cls);
                const bool card = sqlite3_step(cardClass) == SQLITE_ROW;
                sqlite3_reset(cardClass);
                if (card) {
                    sqlite3_bind_text(liveCard, 1, id, -1, SQLITE_STATIC);
                    if (sqlite3_step(liveCard) != SQLITE_ROW) state.SkipWithError("the card is not live");
                    sqlite3_reset(liveCard);
                }
            }
            sqlite3_step(max);
            const sqlite3_int64 no = sqlite3_column_int64(max, 0) + 1;
            sqlite3_reset(max);
            sqlite3_bind_int64(header, 1, no);
            sqlite3_bind_text(header, 2, "2009-03-15", -1, SQLITE_STATIC);
            sqlite3_bind_int(header, 3, 100);
            sqlite3_bind_text(header, 4, "01", -1, SQLITE_STATIC);
            sqlite3_bind_text(header, 5, "001", -1, SQLITE_STATIC);
            sqlite3_bind_int(header, 6, 120);
            sqlite3_bind_text(header, 7, "01", -1, SQLITE_STATIC);
            sqlite3_bind_text(header, 8, "0001", -1, SQLITE_STATIC);
            sqlite3_bind_int(header, 9, 9);
            sqlite3_bind_text(header, 10, "K1", -1, SQLITE_STATIC);
            sqlite3_bind_int(header, 11, 19);
            sqlite3_bind_text(header, 12, "001", -1, SQLITE_STATIC);
            run(header);
            sqlite3_bind_int64(line, 1, no);
            sqlite3_bind_text(line, 2, "Tahsilat", -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 3, "YTL", -1, SQLITE_STATIC);
            sqlite3_bind_double(line, 4, 0);
            sqlite3_bind_double(line, 5, 0);
            sqlite3_bind_double(line, 6, 0);
            sqlite3_bind_null(line, 7);
            sqlite3_bind_double(line, 8, text::round(1234.567, 2));
            sqlite3_bind_double(line, 9, 0);
            sqlite3_bind_double(line, 10, 0);
            sqlite3_bind_double(line, 11, 0);
            sqlite3_bind_double(line, 12, 0);
            run(line);
        }
        run(commit);
    }
    for (sqlite3_stmt* s : {max, header, line, begin, commit, cardClass, liveCard})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RawPostingBatchOf100)->ArgName("triggers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// ---- goods postings and the batch rule -------------------------------------------

// A company holding `purchases` live fuel purchases (header, money line and
// goods line each, batches 1..n), one per size for the whole run.
constexpr int kFullPurchases = 500'000;

db::Connection& purchaseCompany(int purchases)
{
    company();   // the session and the number patterns
    static QTemporaryDir dir;
    static std::map<int, db::Connection*> companies;
    db::Connection*& c = companies[purchases];
    if (c) return *c;
    const QString path = dir.filePath(QStringLiteral("GOODS%1.MDB").arg(purchases));
    db::Connection& conn = db::Connection::create(path, QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
    db::Transaction t(conn);
    QSqlQuery header(conn.sql()), money(conn.sql()), goods(conn.sql());
    header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                                  "Evrak_No, islem_Kod, User_Code) VALUES (?, '2009-03-15', 153, '01', 'Y1', 320, '01', "
                                  "'A3', 2, ?, 6, '001')"));
    money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, "
                                 "KDV) VALUES (?, 'Alış', 'YTL', 1000, 0, 0, 18)"));
    goods.prepare(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Depo_Kodu, "
                                 "KDV) VALUES (?, ?, 'Y1', 400, 0, 'LT', '01', 18)"));
    for (int n = 1; n <= purchases; ++n) {
        header.addBindValue(n);
        header.addBindValue(QStringLiteral("A%1").arg(n));
        money.addBindValue(n);
        goods.addBindValue(n);
        goods.addBindValue(n);
        if (!header.exec() || !money.exec() || !goods.exec())
            throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
    }
    // The item the issue names: the ledger's door takes no goods line of an item that is not live.
    conn.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, A_Hs, Sil) "
                                "VALUES (1, 'Y1', 'Y1', 'MOTORİN', 153, 0)"));
    t.commit();
    conn.execute(QStringLiteral("ANALYZE"));
    c = &conn;
    return conn;
}

int purchasesOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? 0 : benchRows(int(state.range(0)));
}

// One fuel issue (a goods line with both main accounts, so it takes a batch),
// posted in a transaction that is rolled back, so every iteration meets the
// same ledger.
void BM_PostGoodsLine(benchmark::State& state)
{
    db::Connection& c = purchaseCompany(purchasesOf(state));
    const core::Posting issue{.date = QDate(2009, 3, 16),
                              .debit = {740, QStringLiteral("01"), QStringLiteral("001")},
                              .credit = {153, QStringLiteral("01"), QStringLiteral("Y1")},
                              .documentType = 30,
                              .documentNumber = QStringLiteral("1YD1"),
                              .transactionType = 69,
                              .description = QStringLiteral("Verilen Yakıt"),
                              .unitPrice = 2.5,
                              .amountLocal = 250,
                              .vat = 18,
                              .stockCode = QStringLiteral("Y1"),
                              .qtyOut1 = 100,
                              .unit1 = QStringLiteral("LT"),
                              .lineText1 = QStringLiteral("MAZOT"),
                              .warehouse = QStringLiteral("01")};
    for (auto _ : state) {
        db::Transaction t(c);
        benchmark::DoNotOptimize(core::post(c, issue, core::Kind::GoodsLine));
    }
    state.counters["purchases"] = purchasesOf(state);
}
BENCHMARK(BM_PostGoodsLine)->Arg(0)->Arg(kFullPurchases)->Unit(benchmark::kMicrosecond);

// Its floor: the ledger door's reads and the same three rows through statements
// prepared once on the same handle, the entry number and the batch read as the
// procedure reads them (the batch walking the index Stok_H_Lot_No down), rolled
// back the same way.
void BM_RawGoodsLine(benchmark::State& state)
{
    db::Connection& c = purchaseCompany(purchasesOf(state));
    sqlite3* h = handleOf(c);
    sqlite3_stmt *max = nullptr, *batch = nullptr, *texts = nullptr, *header = nullptr, *line = nullptr,
                 *goods = nullptr, *begin = nullptr, *rollback = nullptr, *cardClass = nullptr, *liveCard = nullptr,
                 *liveItem = nullptr;
    sqlite3_prepare_v2(h, "SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ? LIMIT 1", -1, &cardClass, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0", -1, &liveCard, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Stok_Tanim WHERE SID2 = ? AND Sil = 0", -1, &liveItem, nullptr);
    sqlite3_prepare_v2(h, "SELECT MAX(Kayit_No) FROM Kayit", -1, &max, nullptr);
    sqlite3_prepare_v2(h, "SELECT S.Lot_No FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
                          "WHERE S.Lot_No < '' AND K.Sil = 0 AND K.Evrak_Kodu = 2 ORDER BY S.Lot_No DESC LIMIT 1",
                       -1, &batch, nullptr);
    sqlite3_prepare_v2(h, "SELECT MAX(CAST(S.Lot_No AS REAL)) FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = "
                          "S.Kayit_No WHERE S.Lot_No >= '' AND K.Sil = 0 AND K.Evrak_Kodu = 2", -1, &texts, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Kayit (Kayit_No,Tarih,B_Hs,B_Gr,B_MID,A_Hs,A_Gr,A_MID,Evrak_Kodu,Evrak_No,"
                          "islem_Kod,User_Code) VALUES (?,'2009-03-16',740,'01','001',153,'01','Y1',30,'1YD1',69,'001')",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Cari_H (Kayit_No,Aciklama,islem_Dvz,Doviz_Kuru,iskonto_Oran,iskonto,Vade,"
                          "Tutar_Ytl,B_Fiyat,Tutar_Dvz1,Tutar_Dvz2,KDV) VALUES (?,'Verilen Yakıt','YTL',0,0,0,NULL,"
                          "250,2.5,0,0,18)", -1, &line, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Stok_H (Kayit_No,Lot_No,Stok_Kodu,Giren1,Cikan1,Birim1,Giren2,Cikan2,Birim2,"
                          "Aciklama1,Aciklama2,KDV,Depo_Kodu) VALUES (?,?,'Y1',0,100,'LT',0,0,'','MAZOT','',18,'01')",
                       -1, &goods, nullptr);
    sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(h, "ROLLBACK", -1, &rollback, nullptr);
    auto run = [](sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    };
    for (auto _ : state) {
        run(begin);
        // The ledger's door: each side's class, a card class's card live, the item live.
        for (const auto& [cls, id] : {std::pair{740, "001"}, std::pair{153, "Y1"}}) {
            sqlite3_bind_int(cardClass, 1, cls);
            const bool card = sqlite3_step(cardClass) == SQLITE_ROW;
            sqlite3_reset(cardClass);
            if (card) {
                sqlite3_bind_text(liveCard, 1, id, -1, SQLITE_STATIC);
                run(liveCard);
            }
        }
        sqlite3_bind_text(liveItem, 1, "Y1", -1, SQLITE_STATIC);
        run(liveItem);
        sqlite3_step(max);
        const sqlite3_int64 no = sqlite3_column_int64(max, 0) + 1;
        sqlite3_reset(max);
        double last = 0;
        bool any = false;
        if (sqlite3_step(batch) == SQLITE_ROW) { last = sqlite3_column_double(batch, 0); any = true; }
        sqlite3_reset(batch);
        if (sqlite3_step(texts) == SQLITE_ROW && sqlite3_column_type(texts, 0) != SQLITE_NULL) {
            last = any ? std::max(last, sqlite3_column_double(texts, 0)) : sqlite3_column_double(texts, 0);
            any = true;
        }
        sqlite3_reset(texts);
        sqlite3_bind_int64(header, 1, no);
        run(header);
        sqlite3_bind_int64(line, 1, no);
        run(line);
        sqlite3_bind_int64(goods, 1, no);
        sqlite3_bind_int64(goods, 2, any ? sqlite3_int64(std::floor(last)) + 1 : 1);
        run(goods);
        run(rollback);
    }
    for (sqlite3_stmt* s : {max, batch, texts, header, line, goods, begin, rollback, cardClass, liveCard, liveItem})
        sqlite3_finalize(s);
    state.counters["purchases"] = purchasesOf(state);
}
BENCHMARK(BM_RawGoodsLine)->Arg(0)->Arg(kFullPurchases)->Unit(benchmark::kMicrosecond);

// The batch as it was read before the index: every goods line of a live purchase.
void BM_BatchByFullRead(benchmark::State& state)
{
    db::Connection& c = purchaseCompany(purchasesOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.scalar(QStringLiteral(
            "SELECT MAX(CAST(Stok_H.Lot_No AS REAL)) FROM Stok_H JOIN Kayit ON Kayit.Kayit_No=Stok_H.Kayit_No "
            "WHERE Kayit.Sil=0 AND Kayit.Evrak_Kodu=2 AND Stok_H.Lot_No IS NOT NULL")));
}
BENCHMARK(BM_BatchByFullRead)->Arg(kFullPurchases)->Unit(benchmark::kMicrosecond);

// FORMAT of every amount of the ledger beside its floor: the same texts made by
// a function written by hand for this one pattern and registered on the same
// handle. It does what the pattern asks and no more: the value to 15
// significant digits, rounded half away from zero to two decimals, the
// thousands grouped by a point, a decimal comma.
int handAmount(double value, char* out)
{
    char* o = out;
    char digits[24];   // the significant digits, then zeros
    int count = 0, exponent = 0;
    if (value != 0 && std::isfinite(value)) {
        char buf[40];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
        const char* e = std::find(buf, res.ptr, 'e');
        digits[count++] = buf[0];
        for (const char* p = buf + 2; p < e; ++p) digits[count++] = *p;
        std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
        const int keep = exponent + 3;   // digits that stay: the integer part and two decimals
        if (keep < 0) {
            count = 0;
        } else if (keep < count) {
            const bool up = digits[keep] >= '5';
            count = keep;
            if (up) {
                int i = count - 1;
                for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {   // 999.995 -> 1000.00
                    std::memmove(digits + 1, digits, size_t(count));
                    digits[0] = '1';
                    ++count;
                    ++exponent;
                }
            }
        }
    }
    const auto digitAt = [&](int i) { return i >= 0 && i < count ? digits[i] : '0'; };
    const int integers = exponent + 1;
    bool any = false;
    for (int i = 0; i < count; ++i) any = any || digits[i] != '0';
    if (std::signbit(value) && any) *o++ = '-';
    if (integers <= 0 || count == 0) {
        *o++ = '0';
    } else {
        for (int i = 0; i < integers; ++i) {
            if (i > 0 && (integers - i) % 3 == 0) *o++ = '.';
            *o++ = digitAt(i);
        }
    }
    *o++ = ',';
    *o++ = digitAt(integers);
    *o++ = digitAt(integers + 1);
    return int(o - out);
}

void handAmountFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    char text[48];
    sqlite3_result_text(ctx, text, handAmount(sqlite3_value_double(argv[0]), text), SQLITE_TRANSIENT);
}

void formatAll(benchmark::State& state, const char* sql)
{
    db::Connection& c = company();
    sqlite3_create_function_v2(handleOf(c), "HAND_AMOUNT", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               handAmountFn, nullptr, nullptr, nullptr);
    // Both sides give the same texts, or the comparison means nothing: the
    // amounts themselves and, for thousands and signs, the same spread wider.
    if (c.scalar(QStringLiteral("SELECT count(*) FROM Cari_H WHERE FORMAT(Tutar_Ytl, '##,###0.00') <> "
                                "HAND_AMOUNT(Tutar_Ytl) OR FORMAT(Tutar_Ytl * 12345.678 - 5e6, '##,###0.00') <> "
                                "HAND_AMOUNT(Tutar_Ytl * 12345.678 - 5e6)")).toLongLong() != 0) {
        state.SkipWithError("the hand-made texts differ from FORMAT's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(c.scalar(QString::fromLatin1(sql)).toLongLong());
    state.SetItemsProcessed(state.iterations() * kLedgerRows);
}
void BM_FormatAmounts(benchmark::State& state)
{
    formatAll(state, "SELECT sum(length(FORMAT(Tutar_Ytl, '##,###0.00'))) FROM Cari_H");
}
void BM_FormatAmountsRaw(benchmark::State& state)
{
    formatAll(state, "SELECT sum(length(HAND_AMOUNT(Tutar_Ytl))) FROM Cari_H");
}
BENCHMARK(BM_FormatAmounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatAmountsRaw)->Unit(benchmark::kMillisecond);

// A forward-only read of every ledger money line (15 columns), each value taken
// as a QVariant: through each(), through a raw stepping loop on a statement
// prepared on the same handle, and through a Recordset (which keeps every row).
// rss_growth_MB: how far the peak memory of a process of its own rose during
// one such read (measured in this process, the figure would carry the seeding's
// and the other benchmarks' peaks).
// The peak of this process image (VmHWM): getrusage's maximum carries the
// parent's peak across the start of a child, which would hide the child's growth.
double peakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

QVariant valueOf(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    case SQLITE_NULL: return db::Null();
    default: return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
    }
}

const char* const kLedgerRead = "SELECT * FROM Cari_H";

// One read of the ledger the way `mode` says ("each", "raw", "recordset").
void readLedgerOnce(db::Connection& c, const QString& mode)
{
    if (mode == QLatin1String("each")) {
        c.each(QString::fromLatin1(kLedgerRead), {}, [&](const db::Row& r) {
            for (int i = 0; i < 15; ++i)
                benchmark::DoNotOptimize(r[i]);
        });
    } else if (mode == QLatin1String("raw")) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(handleOf(c), kLedgerRead, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < 15; ++i)
                benchmark::DoNotOptimize(valueOf(s, i));
        sqlite3_finalize(s);
    } else {
        db::Recordset rs(c, QString::fromLatin1(kLedgerRead));
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < 15; ++i)
                benchmark::DoNotOptimize(rs[i]);
    }
}

// The child's side: the file opened, then one read; prints the peak's rise.
int readMemoryWorker(const QString& mode, const QString& path)
{
    db::Connection& c = db::Connection::open(path);
    c.scalar(QStringLiteral("SELECT count(*) FROM Cari_H"));
    const double before = peakMB();
    readLedgerOnce(c, mode);
    std::printf("%.3f\n", peakMB() - before);
    return 0;
}

// The parent's side: the growth of one read in a process of its own, or an error.
std::optional<double> readGrowthElsewhere(benchmark::State& state, const char* mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--read-memory"), QLatin1String(mode), company().path()});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        state.SkipWithError("the memory measuring process failed");
        return std::nullopt;
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

void readLedger(benchmark::State& state, const char* mode)
{
    db::Connection& c = company();
    for (auto _ : state)
        readLedgerOnce(c, QLatin1String(mode));
    state.SetItemsProcessed(state.iterations() * kLedgerRows);
    if (const std::optional<double> growth = readGrowthElsewhere(state, mode))
        state.counters["rss_growth_MB"] = *growth;
}

void BM_ReadLedgerEach(benchmark::State& state) { readLedger(state, "each"); }
void BM_ReadLedgerRaw(benchmark::State& state) { readLedger(state, "raw"); }
void BM_ReadLedgerRecordset(benchmark::State& state) { readLedger(state, "recordset"); }
BENCHMARK(BM_ReadLedgerEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLedgerRaw)->Unit(benchmark::kMillisecond);

void BM_NextDocumentNumber(benchmark::State& state)
{
    db::Connection& c = company();
    for (auto _ : state)
        benchmark::DoNotOptimize(core::NextDocumentNumber(c, QStringLiteral("K"), true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextDocumentNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLedgerRecordset)->Unit(benchmark::kMillisecond)->Iterations(1);

// Document numbers taken by four processes at once from one series, each in its
// own write transaction: NextDocumentNumber beside the raw BEGIN IMMEDIATE;
// SELECT; UPDATE; COMMIT. The time is the slowest worker's loop; a worker that
// fails, or a number issued twice, fails the benchmark (the run goes on). Each worker opens its connection,
// says "ready" and waits for one line on its input: all four loops start from
// the same signal. Started as soon as each had opened, the loops began a few
// milliseconds apart, and how far apart depended on how long the open took;
// a worker that starts while another holds the file lock waits in SQLite's
// busy handler in steps of up to 100 ms, so those few milliseconds moved the
// slowest worker's time by whole steps and the two sides were not compared on
// the same start.
const int kNumbersPerWorker = benchRows(kFullRows) < kFullRows ? 10 : 100;

// Tells the parent the connection is open and waits for its start line.
bool waitForStart()
{
    std::printf("ready\n");
    std::fflush(stdout);
    return std::getchar() == '\n';
}

int numberWorker(const QString& mode, const QString& path, int count)
{
    QElapsedTimer timer;
    QList<qint64> numbers;
    if (mode == QLatin1String("project")) {
        db::Connection& c = db::Connection::open(path);
        if (!waitForStart())
            return 4;
        timer.start();
        try {
            for (int i = 0; i < count; ++i)
                numbers << core::NextDocumentNumber(c, QStringLiteral("P"), true);
        } catch (const AppError& e) {
            std::fprintf(stderr, "error %d: %s\n", e.number, e.text.toLocal8Bit().constData());
            return 5;
        }
    } else {
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h, 5000);
        // Evr.On_Taki is declared under the program's collation: without it the
        // SELECT is refused (as for any other tool), so the floor registers the
        // same Turkish comparison.
        sqlite3_create_collation_v2(
            h, "TURKCE", SQLITE_UTF8, nullptr,
            [](void*, int na, const void* a, int nb, const void* b) {
                return text::compare(QString::fromUtf8(static_cast<const char*>(a), na),
                                     QString::fromUtf8(static_cast<const char*>(b), nb));
            },
            nullptr);
        sqlite3_stmt *begin, *select, *update, *commit;
        sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
        sqlite3_prepare_v2(h, "SELECT Evr_No FROM Evr WHERE On_Taki=?", -1, &select, nullptr);
        sqlite3_prepare_v2(h, "UPDATE Evr SET Evr_No=? WHERE On_Taki=?", -1, &update, nullptr);
        sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr);
        if (!waitForStart())
            return 4;
        timer.start();
        for (int i = 0; i < count; ++i) {
            if (sqlite3_step(begin) != SQLITE_DONE)
                return 2;
            sqlite3_reset(begin);
            sqlite3_bind_text(select, 1, "P", -1, SQLITE_STATIC);
            const qint64 n = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : 1;
            sqlite3_reset(select);
            sqlite3_bind_int64(update, 1, n + 1);
            sqlite3_bind_text(update, 2, "P", -1, SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
            if (sqlite3_step(commit) != SQLITE_DONE)
                return 3;
            sqlite3_reset(commit);
            numbers << n;
        }
        for (sqlite3_stmt* st : {begin, select, update, commit})
            sqlite3_finalize(st);
        sqlite3_close(h);
    }
    std::printf("%.6f\n", timer.nsecsElapsed() / 1e9);
    for (qint64 n : numbers)
        std::printf("%lld\n", static_cast<long long>(n));
    return 0;
}

void numbersInFourProcesses(benchmark::State& state, const char* mode)
{
    db::Connection& c = company();
    c.execute(QStringLiteral("DELETE FROM Evr WHERE On_Taki='P'"));
    c.execute(QStringLiteral("INSERT INTO Evr (On_Taki, Evr_No) VALUES ('P', 1)"));
    // A failure ends the benchmark, not the run: the other workers are stopped.
    QString failure;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> workers;
        const auto fail = [&](const QString& why) {
            failure = why;
            for (auto& w : workers) {
                w->kill();
                w->waitForFinished(-1);
            }
        };
        for (int i = 0; i < 4; ++i) {
            workers.push_back(std::make_unique<QProcess>());
            workers.back()->start(QCoreApplication::applicationFilePath(),
                                  {QStringLiteral("--number-worker"), QLatin1String(mode), c.path(),
                                   QString::number(kNumbersPerWorker)});
        }
        for (auto& w : workers) {
            while (failure.isEmpty() && !w->canReadLine())
                if (!w->waitForReadyRead(-1))
                    fail(QStringLiteral("number worker did not start (%1)").arg(w->exitCode()));
            if (failure.isEmpty() && w->readLine().trimmed() != "ready")
                fail(QStringLiteral("number worker did not say ready"));
        }
        if (!failure.isEmpty())
            break;
        for (auto& w : workers)
            w->write("\n");
        for (auto& w : workers)
            w->waitForBytesWritten(-1);
        double slowest = 0;
        QSet<qint64> seen;
        for (auto& w : workers) {
            w->waitForFinished(-1);
            const QList<QByteArray> lines = w->readAllStandardOutput().split('\n');
            if (w->exitStatus() != QProcess::NormalExit || w->exitCode() != 0 || lines.size() < 2) {
                fail(QStringLiteral("number worker failed (%1): %2")
                         .arg(w->exitCode())
                         .arg(QString::fromLocal8Bit(w->readAllStandardError()).trimmed()));
                break;
            }
            slowest = std::max(slowest, lines[0].toDouble());
            for (qsizetype k = 1; k < lines.size() && failure.isEmpty(); ++k) {
                if (lines[k].isEmpty())
                    continue;
                if (seen.contains(lines[k].toLongLong()))
                    fail(QStringLiteral("number %1 issued twice").arg(QString::fromLatin1(lines[k])));
                seen.insert(lines[k].toLongLong());
            }
            if (!failure.isEmpty())
                break;
        }
        if (!failure.isEmpty())
            break;
        state.SetIterationTime(slowest);
    }
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    state.SetItemsProcessed(state.iterations() * 4 * kNumbersPerWorker);
}
void BM_NumbersFourProcesses(benchmark::State& state) { numbersInFourProcesses(state, "project"); }
void BM_NumbersFourProcessesRaw(benchmark::State& state) { numbersInFourProcesses(state, "raw"); }
BENCHMARK(BM_NumbersFourProcesses)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumbersFourProcessesRaw)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--number-worker") == 0) {
        QCoreApplication app(argc, argv);
        return numberWorker(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--read-memory") == 0) {
        QCoreApplication app(argc, argv);
        return readMemoryWorker(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace core_bench
