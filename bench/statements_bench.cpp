// The account list that opens the statements: the accounts store's whole list
// over 20,000 cards beside the same statement stepped on the raw handle.
//
// One refresh of the account statement on a company of 1,000,000 ledger lines,
// for an account with 20,000 of them: through the statement store as the
// window runs it (view 2 made again, the statement read slice by slice over
// both views, the six carry-over sums in two statements), beside the same
// lines and sums written by hand and stepped on the raw SQLite handle of the
// same connection (the same date slices, each one grouped statement of both
// sides; the two sums statements), the schema's indexes serving both. Both
// give the time to their first statement line (first_row_ms), the moment the
// window's first page can show. The carry-over sums alone stand beside their
// own hand-written pair. DRAVONIK_BENCH_FOLDER keeps the seeded files between runs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>

#include "benchdb.h"
#include "benchsize.h"
#include "firstrow.h"
#include "core/context.h"
#include "core/views.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "masterdata/accounts/store.h"
#include "statements/store.h"

namespace st = statements::store;

namespace statements_bench {
namespace {

const int kLedgerLines = benchRows(1000000);
const int kAccountLines = qMin(benchRows(20000), kLedgerLines / 2);
constexpr int kAccounts = 500;
const QString kGroup = QStringLiteral("01");
const QString kAccount = QStringLiteral("0001");
const st::AmountPatterns kPatterns{QStringLiteral("##,###0.00"), QStringLiteral("##,###0.00"),
                                   QStringLiteral("##,###0.00")};
const st::StatementAccount kPeriod{kGroup, kAccount, QDate(2009, 1, 1), QDate(2009, 12, 31)};

void check(int rc, sqlite3* h)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw AppError(err::InvalidProcedureCall, QString::fromUtf8(sqlite3_errmsg(h)));
}

// Ledger lines over two years, documents of one to three postings, the
// statement's account on every n-th line (either side), the other lines
// spread over other customers.
void seedLedger(db::Connection& conn)
{
    sqlite3* h = handleOf(conn);
    db::Transaction t(conn);
    sqlite3_stmt* head = nullptr;
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(h,
                             "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                             "Evrak_No, islem_Kod, User_Code, Sil) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, '001', ?)",
                             -1, &head, nullptr),
          h);
    check(sqlite3_prepare_v2(h,
                             "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, "
                             "Tutar_Dvz2, Vade) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                             -1, &line, nullptr),
          h);
    const int every = kLedgerLines / kAccountLines;
    const QDate first(2008, 1, 1);
    for (int n = 1; n <= kLedgerLines; ++n) {
        const bool ours = n % every == 0;
        const QByteArray id = ours ? kAccount.toUtf8() : QByteArray::number(2 + n % kAccounts).rightJustified(4, '0');
        const bool debit = (n / every) % 3 != 0;
        const QByteArray date = first.addDays(n % 730).toString(Qt::ISODate).toUtf8();
        const int docType = n % 10 == 0 ? 9 : (n % 97 == 0 ? 5 : 1);
        const QByteArray doc = (docType == 9 ? "K" : "F") + QByteArray::number(n / 3);
        sqlite3_bind_int64(head, 1, n);
        sqlite3_bind_text(head, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(head, 3, debit ? 120 : 100);
        sqlite3_bind_text(head, 4, debit ? "01" : "01", 2, SQLITE_STATIC);
        sqlite3_bind_text(head, 5, debit ? id.constData() : "001", debit ? int(id.size()) : 3, SQLITE_TRANSIENT);
        sqlite3_bind_int(head, 6, debit ? 100 : 120);
        sqlite3_bind_text(head, 7, "01", 2, SQLITE_STATIC);
        sqlite3_bind_text(head, 8, debit ? "001" : id.constData(), debit ? 3 : int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(head, 9, docType);
        sqlite3_bind_text(head, 10, doc.constData(), int(doc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(head, 11, n % 53 == 0 ? 1 : 0);
        check(sqlite3_step(head), h);
        sqlite3_reset(head);

        const int cur = n % 5 == 0 ? 1 : (n % 7 == 0 ? 2 : 0);
        const char* code = cur == 1 ? "USD" : cur == 2 ? "EURO" : "YTL";
        const double ytl = 10 + n % 1000;
        sqlite3_bind_int64(line, 1, n);
        sqlite3_bind_text(line, 2, n % 2 ? "Navlun" : "KDV", -1, SQLITE_STATIC);
        sqlite3_bind_text(line, 3, code, -1, SQLITE_STATIC);
        sqlite3_bind_double(line, 4, cur ? 1.5 : 0);
        sqlite3_bind_double(line, 5, ytl);
        sqlite3_bind_double(line, 6, cur == 1 ? ytl / 1.5 : 0);
        sqlite3_bind_double(line, 7, cur == 2 ? ytl / 1.5 : 0);
        sqlite3_bind_null(line, 8);
        check(sqlite3_step(line), h);
        sqlite3_reset(line);
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    t.commit();
}

// The company of the statement benchmarks.
db::Connection& company()
{
    static db::Connection* c = [] {
        db::Connection& conn = seededCompany(QStringLiteral("BENCH.MDB"), [](db::Connection& c) {
            seedLedger(c);
            c.execute(QStringLiteral("ANALYZE"));
        });
        core::session().UserCode = QStringLiteral("001");
        core::ViewPrefix() = QStringLiteral("EKS");
        st::makeDocumentKeyView(conn);
        return &conn;
    }();
    return *c;
}

void BM_StatementRefresh(benchmark::State& state)
{
    db::Connection& c = company();
    std::size_t lines = 0;
    FirstRowClock first;
    for (auto _ : state) {
        first.start();
        core::ViewPrefix() = QStringLiteral("EKS");
        st::makeAccountView(c, kGroup, kAccount);
        lines = 0;
        st::eachStatementLine(c, kPeriod, kPatterns, [&](QStringList& cells) {
            first.row();
            benchmark::DoNotOptimize(cells);
            ++lines;
        });
        const st::CarryOverSums sums = st::carryOverSums(c, kPeriod, kPatterns);
        benchmark::DoNotOptimize(sums);
    }
    state.counters["lines"] = double(lines);
    first.report(state);
}
BENCHMARK(BM_StatementRefresh)->Unit(benchmark::kMillisecond);

// The same lines by hand: per slice of dates, each side grouped by document
// key (the document's newest live posting), type, number, type name, text,
// currency, date, rate and due date, both sides ordered by date and key; and
// per side the three currencies' sums before the start in one walk.
const char* const kRawHalf =
    "SELECT CASE WHEN k.Evrak_No <> '' THEN (SELECT max(n.Kayit_No) FROM Kayit n WHERE n.Sil = 0 "
    "AND n.Evrak_No = k.Evrak_No AND n.Evrak_Kodu = k.Evrak_Kodu) END AS key, k.Evrak_Kodu, k.Tarih AS day, "
    "k.Evrak_No, t.Aciklama, h.Aciklama, '%2', sum(h.Tutar_Ytl), sum(h.Tutar_Dvz1), sum(h.Tutar_Dvz2), "
    "h.Doviz_Kuru, h.islem_Dvz, h.Vade "
    "FROM Kayit k JOIN Cari_H h ON h.Kayit_No = k.Kayit_No JOIN Evrak_Turu t ON t.Evrak_Kodu = k.Evrak_Kodu "
    "WHERE k.%1_Hs IN (120, 320) AND k.%1_Gr = ?1 AND k.%1_MID = ?2 AND k.Sil = 0 AND k.Evrak_Kodu NOT IN (5, 6) "
    "AND k.Tarih >= ?3 AND k.Tarih %3 ?4 "
    "GROUP BY key, k.Evrak_Kodu, k.Evrak_No, t.Aciklama, h.Aciklama, h.islem_Dvz, k.Tarih, h.Doviz_Kuru, h.Vade";
const char* const kRawSums =
    "SELECT sum(CASE WHEN h.islem_Dvz = 'YTL' THEN h.Tutar_Ytl END), "
    "sum(CASE WHEN h.islem_Dvz = 'USD' THEN h.Tutar_Dvz1 END), sum(CASE WHEN h.islem_Dvz = 'EURO' THEN h.Tutar_Dvz2 END) "
    "FROM Cari_H h JOIN Kayit k ON k.Kayit_No = h.Kayit_No WHERE k.Sil = 0 AND k.%1_Hs IN (120, 320) "
    "AND k.%1_Gr = ?1 AND k.%1_MID = ?2 AND k.Tarih < ?3 AND k.Evrak_Kodu NOT IN (5, 6)";

sqlite3_stmt* prepared(sqlite3* h, const QString& sql)
{
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr), h);
    return s;
}

// The two sums statements of the raw handle, stepped once each.
struct RawSums {
    std::vector<sqlite3_stmt*> sides;
    explicit RawSums(sqlite3* h)
    {
        for (const char* side : {"B", "A"})
            sides.push_back(prepared(h, QString::fromLatin1(kRawSums).arg(QLatin1String(side))));
    }
    ~RawSums()
    {
        for (sqlite3_stmt* s : sides) sqlite3_finalize(s);
    }
    void run()
    {
        for (sqlite3_stmt* s : sides) {
            bindText(s, 1, kGroup);
            bindText(s, 2, kAccount);
            bindText(s, 3, QStringLiteral("2009-01-01"));
            if (sqlite3_step(s) == SQLITE_ROW)
                for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(sqlite3_column_double(s, i));
            sqlite3_reset(s);
        }
    }
};

void BM_StatementRefreshRaw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    // Per slice one statement of both sides; the last slice takes its last day.
    sqlite3_stmt* slice[2] = {};
    for (int through = 0; through < 2; ++through) {
        const QLatin1String op(through ? "<=" : "<");
        const QString half = QString::fromLatin1(kRawHalf);
        slice[through] = prepared(h, half.arg(QLatin1String("A"), QLatin1String("-"), op) + QStringLiteral(" UNION ALL ") +
                                         half.arg(QLatin1String("B"), QLatin1String("+"), op) +
                                         QStringLiteral(" ORDER BY day, key"));
    }
    RawSums sums(h);
    std::size_t lines = 0;
    FirstRowClock first;
    for (auto _ : state) {
        first.start();
        lines = 0;
        st::DateSlicer slices(kPeriod.start, kPeriod.end);
        while (const auto range = slices.next()) {
            sqlite3_stmt* s = slice[range->throughLast ? 1 : 0];
            bindText(s, 1, kGroup);
            bindText(s, 2, kAccount);
            bindText(s, 3, range->first);
            bindText(s, 4, range->last);
            int got = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                first.row();
                for (int i = 0; i < 13; ++i) benchmark::DoNotOptimize(sqlite3_column_text(s, i));
                ++got;
            }
            sqlite3_reset(s);
            slices.took(got);
            lines += std::size_t(got);
        }
        sums.run();
    }
    state.counters["lines"] = double(lines);
    first.report(state);
    for (sqlite3_stmt* s : slice) sqlite3_finalize(s);
}
BENCHMARK(BM_StatementRefreshRaw)->Unit(benchmark::kMillisecond);

// The six carry-over sums alone: the store's two statements, and by hand.
void BM_StatementCarryOver(benchmark::State& state)
{
    db::Connection& c = company();
    for (auto _ : state) {
        const st::CarryOverSums sums = st::carryOverSums(c, kPeriod, kPatterns);
        benchmark::DoNotOptimize(sums);
    }
}
BENCHMARK(BM_StatementCarryOver)->Unit(benchmark::kMillisecond);

void BM_StatementCarryOverRaw(benchmark::State& state)
{
    db::Connection& c = company();
    RawSums sums(handleOf(c));
    for (auto _ : state) sums.run();
}
BENCHMARK(BM_StatementCarryOverRaw)->Unit(benchmark::kMillisecond);

// 20,000 cards over the two shipped classes and a third one, every 50th deleted.
const int kCards = benchRows(20000);

void seedCards(db::Connection& conn)
{
    sqlite3* h = handleOf(conn);
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT INTO Ana_Hesaplar (Ana_Hs, Hesap_Adi, AKTIVE) VALUES (330, 'DİĞER', 1)"));
    sqlite3_stmt* card = nullptr;
    check(sqlite3_prepare_v2(h,
                             "INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, Tel1, Tel2, Fax, Ana_Hs, "
                             "Grupkod, Para_Birim, Sil) VALUES (?1, ?2, ?2, ?3, ?3, '0212 555 00 00', "
                             "'0532 555 00 00', '0212 555 00 01', ?4, '01', 'YTL', ?5)",
                             -1, &card, nullptr),
          h);
    static const int classes[] = {120, 320, 330};
    for (int n = 1; n <= kCards; ++n) {
        const QByteArray id = QByteArray::number(n).rightJustified(5, '0');
        const QByteArray title = "MÜŞTERİ " + id + " NAKLİYAT TİCARET";
        sqlite3_bind_int(card, 1, n);
        sqlite3_bind_text(card, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(card, 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(card, 4, classes[n % 3]);
        sqlite3_bind_int(card, 5, n % 50 == 0 ? 1 : 0);
        check(sqlite3_step(card), h);
        sqlite3_reset(card);
    }
    sqlite3_finalize(card);
    t.commit();
}

db::Connection& cardCompany()
{
    static db::Connection& c = seededCompany(QStringLiteral("CARDS.MDB"), [](db::Connection& c) {
        seedCards(c);
        c.execute(QStringLiteral("ANALYZE"));
    });
    return c;
}

void BM_AccountList(benchmark::State& state)
{
    db::Connection& c = cardCompany();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        accounts::store::eachListedStatementAccount(c, {}, [&](QStringList& cells) {
            benchmark::DoNotOptimize(cells);
            ++rows;
        });
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_AccountList)->Unit(benchmark::kMillisecond);

void BM_AccountListRaw(benchmark::State& state)
{
    db::Connection& c = cardCompany();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h,
                             "SELECT Hesaplar.Ana_Hs, Hesaplar.Grupkod, Hesaplar.MID1, Hesaplar.UNVAN, Hesaplar.Tel1, "
                             "Hesaplar.Tel2, Hesaplar.Fax, Ana_Hesaplar.Hesap_Adi FROM Hesaplar, Ana_Hesaplar "
                             "WHERE Hesaplar.Ana_Hs = Ana_Hesaplar.Ana_Hs AND Hesaplar.Sil = 0",
                             -1, &s, nullptr),
          h);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < 8; ++i)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                           sqlite3_column_bytes(s, i));
            benchmark::DoNotOptimize(cells);
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_AccountListRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace statements_bench
