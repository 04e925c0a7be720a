// The account stores against their floors, each in the same run on the same
// handle: the picker's search over 50,000 cards (the store's streaming read
// beside the same statement stepped raw); on a company with 20,000 cards and
// 1,000,000 ledger postings, the save of a new card with three opening balances
// (the store's one transaction beside one transaction inserting the same rows
// through raw prepared statements) and the customer list's read of the cards
// (the store's streaming read beside a raw stepping loop). On a company with
// 20,000 items and 1,000,000 goods lines, the stock picker's first page (the
// store's paged read beside a hand-written statement of the same page; and the
// whole list as it was read before) and the save of a new stock item with its
// opening stock (the store's one transaction beside one transaction doing the
// same reads, the next lot through an index, and writing the same rows through
// raw prepared statements); and an item code typed with blanks around it and in
// the other letter case, found through the code's index (beside the exact key's
// prepared look-up, and the scan of every row that found it before).
// Companies are made by the setup from the shipped steps.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

#include "benchdb.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/setup.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "core/recordkind.h"
#include "platform/db/db.h"
#include "benchsize.h"
#include "rawbasis.h"
#include "statementcount.h"

namespace accounts_bench {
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
        // The store reads its pages after a key and up to a count: the whole
        // list is every row after key 0, no count.
        sqlite3_bind_int64(s, 3, 0);
        sqlite3_bind_int64(s, 4, -1);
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

// ---- the card save and the customer list ------------------------------------------

const int kListCards = benchRows(20000);
const int kLedgerPostings = benchRows(1000000);

// The second company: 20,000 live cards, every posting of the ledger on one of
// them (an invoice: the card debited, 600-01-001 credited) with its money line.
db::Connection& ledgerCompany()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        core::setupProgramFolder(dir.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
        const QString path = dir.filePath("MUHASEBE/DEFTER.MDB");
        QFile::copy(dir.filePath("Cari_Hesap.mdb"), path);
        db::Connection& conn = db::Connection::open(path);
        sqlite3* h = handleOf(conn);
        db::Transaction t(conn);
        sqlite3_stmt *card = nullptr, *header = nullptr, *line = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, Vergi_D, Vergi_No, Adres, "
                              "Sehir, Ilce, Tel1, Tel2, Fax, email, Web, Ana_Hs, Grupkod, Para_Birim, Sil) VALUES "
                              "(?1, ?2, ?2, 'FİRMA', ?3, 'ÇANKAYA', ?2, 'ATATÜRK BULVARI', '06', 'ÇANKAYA', '0312', "
                              "'0312', '0312', 'bilgi@firma.com.tr', 'www.firma.com.tr', 120, '01', 'YTL', 0)",
                           -1, &card, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                              "Evrak_No, islem_Kod, User_Code) VALUES (?1, '2009-03-15', 120, '01', ?2, 600, '01', '001', "
                              "1, 'F', 0, '001')",
                           -1, &header, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, "
                              "Tutar_Dvz2) VALUES (?1, 'Fatura', 'YTL', 0, ?2, 0, 0)",
                           -1, &line, nullptr);
        for (int i = 1; i <= kListCards; ++i) {
            const QByteArray id = QStringLiteral("%1").arg(i, 4, 10, QChar('0')).toUtf8();
            const QByteArray title = QStringLiteral("İSTANBUL TİCARET %1 A.Ş.").arg(i).toUtf8();
            sqlite3_bind_int(card, 1, i);
            sqlite3_bind_text(card, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(card, 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_step(card);
            sqlite3_reset(card);
        }
        for (int n = 1; n <= kLedgerPostings; ++n) {
            const QByteArray id = QStringLiteral("%1").arg(n % kListCards + 1, 4, 10, QChar('0')).toUtf8();
            sqlite3_bind_int(header, 1, n);
            sqlite3_bind_text(header, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_step(header);
            sqlite3_reset(header);
            sqlite3_bind_int(line, 1, n);
            sqlite3_bind_double(line, 2, (n % 100000) / 100.0);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        for (sqlite3_stmt* s : {card, header, line}) sqlite3_finalize(s);
        t.commit();
        // Both sides of the save commit on this handle; without the disk syncs
        // (the same three fdatasync calls a commit on either side) the figures
        // compare the work of the statements, not the load of a shared disk.
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        core::session().CompanyConnectionString = db::connectionString(path);
        core::session().UserCode = QStringLiteral("001");
        core::session().WorkingYear = QStringLiteral("2009");
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// A new card of every column with YTL, USD and EURO opening balances.
accounts::store::CardSave newCard()
{
    accounts::store::CardSave s;
    accounts::store::Account& a = s.card;
    a.UNVAN = QStringLiteral("YENİ FİRMA");
    a.TAMUNVAN = QStringLiteral("YENİ FİRMA NAKLİYAT TİCARET A.Ş.");
    a.YETKILI = QStringLiteral("Ayşe Yılmaz");
    a.Ulke = QStringLiteral("0052");
    a.Adres = QStringLiteral("ATATÜRK BULVARI 1");
    a.Sehir = QStringLiteral("06");
    a.Ilce = QStringLiteral("ÇANKAYA");
    a.Tel1 = a.Tel2 = a.Fax = a.Gsm = QStringLiteral("0312 000 00 00");
    a.email = QStringLiteral("bilgi@yeni.com.tr");
    a.Ana_Hs = 120;
    a.Vergi_D = QStringLiteral("ULUS");
    a.Vergi_No = QStringLiteral("1234567890");
    a.Grupkod = QStringLiteral("01");
    a.Para_Birim = QStringLiteral("YTL");
    a.Web = QStringLiteral("www.yeni.com.tr");
    s.balances[core::Currency::YTL] = {1500.25, 0, {}};
    s.balances[core::Currency::USD] = {0, 320.5, {}};
    s.balances[core::Currency::EURO] = {75, 0, {}};
    return s;
}

void BM_CustomerList(benchmark::State& state)
{
    db::Connection& c = ledgerCompany();
    qint64 rows = 0;
    for (auto _ : state) {
        accounts::store::eachCustomer(c, [&](const accounts::store::Customer& k) {
            benchmark::DoNotOptimize(k);
            ++rows;
        });
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_CustomerList)->Unit(benchmark::kMillisecond);

// The floor: the same statement stepped on the same handle, its twelve texts read as QStrings.
void BM_CustomerListRaw(benchmark::State& state)
{
    db::Connection& c = ledgerCompany();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), accounts::store::CustomerListSql, -1, &s, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < 12; ++i)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                                           sqlite3_column_bytes(s, i)));
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_CustomerListRaw)->Unit(benchmark::kMillisecond);

void BM_SaveNewCard(benchmark::State& state)
{
    db::Connection& c = ledgerCompany();
    // The customer list beside it reads the same cards whichever runs first.
    const AddedRowsRemoved cards(c, "Hesaplar"), headers(c, "Kayit"), lines(c, "Cari_H");
    const accounts::store::CardSave s = newCard();
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        benchmark::DoNotOptimize(accounts::store::saveCard(c, s));
        count.report(state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveNewCard)->Unit(benchmark::kMicrosecond);

// The floor: one transaction writing the same rows (the card, three headers,
// three money lines) through statements prepared once, the numbers taken as the
// highest Sira_No and Kayit_No plus one; before them the reads a new card
// cannot be saved without, as the item save's floor makes them: its class and
// group offered (a card of neither could not be loaded again) and its code
// taken by no live card, found through the code's index; after them, by hand
// as the invoice's floor reads them, the stamps of what the card stands on for
// its next save, which the card window keeps: its three postings and its row.
void BM_SaveNewCardRaw(benchmark::State& state)
{
    db::Connection& c = ledgerCompany();
    // The customer list beside it reads the same cards whichever runs first.
    const AddedRowsRemoved cards(c, "Hesaplar"), headers(c, "Kayit"), lines(c, "Cari_H");
    sqlite3* h = handleOf(c);
    sqlite3_stmt *known = nullptr, *taken = nullptr, *maxCard = nullptr, *maxEntry = nullptr, *card = nullptr,
                 *header = nullptr, *line = nullptr;
    sqlite3_prepare_v2(h, "SELECT EXISTS (SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = 120 AND AKTIVE = 1), "
                          "EXISTS (SELECT 1 FROM Gruplar WHERE Ana_Hs = 120 AND Grup = '01')",
                       -1, &known, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Hesaplar WHERE MID2 = ?1 AND Sil = 0 LIMIT 1", -1, &taken, nullptr);
    rawbasis::Stamps stamps(state, h, {{"Hesaplar", "MID1"}});
    std::vector<QByteArray> back;
    sqlite3_prepare_v2(h, "SELECT MAX(Sira_No) FROM Hesaplar", -1, &maxCard, nullptr);
    sqlite3_prepare_v2(h, "SELECT MAX(Kayit_No) FROM Kayit", -1, &maxEntry, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, YETKILI, Ulke, Adres, Sehir, "
                          "Ilce, Tel1, Tel2, Fax, Gsm, email, Ana_Hs, Vergi_D, Vergi_No, \"Not\", KDV, isk1, isk2, "
                          "isk3, Grupkod, Para_Birim, Sil, Web) VALUES (?1, ?2, ?2, 'YENİ FİRMA', "
                          "'YENİ FİRMA NAKLİYAT TİCARET A.Ş.', 'Ayşe Yılmaz', '0052', 'ATATÜRK BULVARI 1', '06', "
                          "'ÇANKAYA', '0312 000 00 00', '0312 000 00 00', '0312 000 00 00', '0312 000 00 00', "
                          "'bilgi@yeni.com.tr', 120, 'ULUS', '1234567890', '', 0, 0, 0, 0, '01', 'YTL', 0, "
                          "'www.yeni.com.tr')",
                       -1, &card, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                          "Evrak_No, islem_Kod, User_Code) VALUES (?1, '2009-01-01', ?2, ?3, ?4, ?5, ?6, ?7, 0, '', 1, "
                          "'001')",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, iskonto_Oran, iskonto, "
                          "Vade, Tutar_Ytl, B_Fiyat, Tutar_Dvz1, Tutar_Dvz2, KDV) VALUES (?1, '', ?2, 0, 0, 0, NULL, "
                          "?3, 0, ?4, ?5, 0)",
                       -1, &line, nullptr);
    const auto text = [](sqlite3_stmt* s, int i, const QByteArray& t) {
        sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    };
    // A write that fails would make the floor look cheaper than it is.
    bool failed = false;
    const auto write = [&](sqlite3_stmt* s) {
        failed = failed || sqlite3_step(s) != SQLITE_DONE;
        sqlite3_reset(s);
    };
    StatementCount count(h);
    for (auto _ : state) {
        failed = failed || sqlite3_step(known) != SQLITE_ROW || sqlite3_column_int(known, 0) == 0 ||
                 sqlite3_column_int(known, 1) == 0;
        sqlite3_reset(known);
        failed = failed || sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK;
        sqlite3_step(maxCard);
        const qint64 number = sqlite3_column_int64(maxCard, 0) + 1;
        sqlite3_reset(maxCard);
        const QByteArray id = QStringLiteral("%1").arg(number, 4, 10, QChar('0')).toUtf8();
        text(taken, 1, id);
        failed = failed || sqlite3_step(taken) == SQLITE_ROW;
        sqlite3_reset(taken);
        sqlite3_bind_int64(card, 1, number);
        text(card, 2, id);
        write(card);
        sqlite3_step(maxEntry);
        qint64 entry = sqlite3_column_int64(maxEntry, 0);
        sqlite3_reset(maxEntry);
        std::vector<qint64> posted;
        const struct {
            const char* currency;
            double ytl, usd, euro;
            bool cardDebited;
        } postings[] = {{"YTL", 1500.25, 0, 0, true}, {"USD", 0, 320.5, 0, false}, {"EURO", 0, 0, 75, true}};
        for (const auto& p : postings) {
            ++entry;
            const QByteArray cardGroup("01"), counterGroup("01"), counterId("001");
            sqlite3_bind_int64(header, 1, entry);
            sqlite3_bind_int(header, 2, p.cardDebited ? 120 : 500);
            text(header, 3, p.cardDebited ? cardGroup : counterGroup);
            text(header, 4, p.cardDebited ? id : counterId);
            sqlite3_bind_int(header, 5, p.cardDebited ? 500 : 120);
            text(header, 6, p.cardDebited ? counterGroup : cardGroup);
            text(header, 7, p.cardDebited ? counterId : id);
            write(header);
            sqlite3_bind_int64(line, 1, entry);
            text(line, 2, QByteArray(p.currency));
            sqlite3_bind_double(line, 3, p.ytl);
            sqlite3_bind_double(line, 4, p.usd);
            sqlite3_bind_double(line, 5, p.euro);
            write(line);
            posted.push_back(entry);
        }
        back = stamps.postings(rawbasis::numbers(posted), posted.size());
        const std::vector<QByteArray> row = stamps.rows(0, "[\"" + id + "\"]", 1);
        back.insert(back.end(), row.begin(), row.end());
        benchmark::DoNotOptimize(back);
        failed = failed || sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK;
        count.report(state);
    }
    if (failed) state.SkipWithError("a raw write failed");
    for (sqlite3_stmt* s : {known, taken, maxCard, maxEntry, card, header, line}) sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveNewCardRaw)->Unit(benchmark::kMicrosecond);

// ---- the stock items: the picker's list and the item save ----------------------------

const int kItems = benchRows(20000);
const int kGoodsLines = benchRows(1000000);

// The third company: 20,000 live items of group 30 in warehouse 01, and the
// goods lines spread over every item but each tenth (those are listed with
// 0), each under a header of its own: a purchase (with a lot number) or a sale.
db::Connection& stockCompany()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        core::setupProgramFolder(dir.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
        const QString path = dir.filePath("MUHASEBE/STOK.MDB");
        QFile::copy(dir.filePath("Cari_Hesap.mdb"), path);
        db::Connection& conn = db::Connection::open(path);
        sqlite3* h = handleOf(conn);
        db::Transaction t(conn);
        sqlite3_stmt *item = nullptr, *header = nullptr, *line = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, Aciklama, Stok_Grubu, Fiyat1, "
                              "Fiyat2, Fiyat3, Fyt1_Birim, Fyt2_Birim, Fyt3_Birim, Birim1, Birim2, Birim_Carpan, Barkod, "
                              "Stok_Kodu2, En, Boy, Yukseklik, Depo_Kodu, Min_St, Max_St, A_Hs, KDV) VALUES (?1, ?2, ?3, "
                              "?4, '', '30', 10, 0, 0, 'YTL', 'YTL', 'YTL', 'ADET', '', 1, ?2, '', 0, 0, 0, '01', 0, 0, "
                              "153, 18)",
                           -1, &item, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                              "Evrak_No, islem_Kod, User_Code) VALUES (?1, '2009-03-15', 153, '30', ?2, 320, '01', "
                              "'0001', ?3, 'F', 2, '001')",
                           -1, &header, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, "
                              "Aciklama1, Depo_Kodu) VALUES (?1, ?2, ?3, ?4, ?5, 'ADET', 0, 0, '', '01')",
                           -1, &line, nullptr);
        for (int i = 1; i <= kItems; ++i) {
            const QByteArray id = QStringLiteral("%1").arg(i, 4, 10, QChar('0')).toUtf8();
            const QByteArray code = QStringLiteral("STK%1").arg(i).toUtf8();
            const QByteArray name = QStringLiteral("TİCARİ MAL %1 ÇUVAL").arg(i).toUtf8();
            sqlite3_bind_int(item, 1, i);
            sqlite3_bind_text(item, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 3, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 4, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(item);
            sqlite3_reset(item);
        }
        const int moving = std::max(1, kItems - kItems / 10);
        for (int n = 1; n <= kGoodsLines; ++n) {
            int i = n % moving + 1;
            i += (i - 1) / 9;   // every tenth item has no line
            const QByteArray id = QStringLiteral("%1").arg(std::min(i, kItems), 4, 10, QChar('0')).toUtf8();
            const bool purchase = n % 2 == 0;
            sqlite3_bind_int(header, 1, n);
            sqlite3_bind_text(header, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(header, 3, purchase ? 2 : 1);
            sqlite3_step(header);
            sqlite3_reset(header);
            sqlite3_bind_int(line, 1, n);
            if (purchase) sqlite3_bind_int(line, 2, n / 2);
            else sqlite3_bind_null(line, 2);
            sqlite3_bind_text(line, 3, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 4, purchase ? 5 : 0);
            sqlite3_bind_double(line, 5, purchase ? 0 : 2);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        for (sqlite3_stmt* s : {item, header, line}) sqlite3_finalize(s);
        // The lot numbers indexed for the item save's floor, which reads the next
        // lot through a plain index of its own (the project walks the schema's).
        conn.execute(QStringLiteral("CREATE INDEX Bench_Stok_H_Lot_No ON Stok_H (Lot_No)"));
        t.commit();
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));   // as for the card save
        core::session().CompanyConnectionString = db::connectionString(path);
        core::session().UserCode = QStringLiteral("001");
        core::session().WorkingYear = QStringLiteral("2009");
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// The picker's first page: as many rows as the picker asks for when it opens.
constexpr int kPickerPage = 50;

void BM_StockPicker(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    qint64 rows = 0;
    for (auto _ : state) {
        accounts::store::ItemListCursor cursor;
        accounts::store::eachListedItemPage(c, QString(), cursor, kPickerPage,
                                            [&](const accounts::store::ListedItem& i) {
                                                benchmark::DoNotOptimize(i);
                                                ++rows;
                                            });
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_StockPicker)->Unit(benchmark::kMillisecond);

// The floor, written by hand: the first page of live items with live goods lines
// and their balances, grouped in the items' order so that the read stops at the
// page's end; its five texts read as QStrings and the balance as a double.
void BM_StockPickerRaw(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c),
                       "SELECT S.Stok_Kodu, S.Stok_Adi, S.Stok_Grubu, "
                       "(SELECT G.Grupadi FROM Gruplar G WHERE G.Grup = S.Stok_Grubu ORDER BY G.rowid LIMIT 1), "
                       "TOTAL(H.Giren1) - TOTAL(H.Cikan1), S.Birim1 FROM Stok_Tanim S "
                       "CROSS JOIN Stok_H H ON H.Stok_Kodu = S.SID2 CROSS JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                       "WHERE S.Sil = 0 AND K.Sil = 0 GROUP BY S.rowid ORDER BY S.rowid LIMIT ?1",
                       -1, &s, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_bind_int(s, 1, kPickerPage);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i : {0, 1, 2, 3, 5})
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                                           sqlite3_column_bytes(s, i)));
            benchmark::DoNotOptimize(sqlite3_column_double(s, 4));
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_StockPickerRaw)->Unit(benchmark::kMillisecond);

// The whole list as the picker read it before it paged (every item's balance).
void BM_StockPickerWholeList(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    qint64 rows = 0;
    for (auto _ : state) {
        accounts::store::eachListedItem(c, QString(), [&](const accounts::store::ListedItem& i) {
            benchmark::DoNotOptimize(i);
            ++rows;
        });
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_StockPickerWholeList)->Unit(benchmark::kMillisecond);

// A new stock item of warehouse 01 with 12 units at 2,50 opening stock; its
// code is the number it gets.
accounts::store::ItemSave newItem()
{
    accounts::store::ItemSave s;
    s.Stok_Adi = QStringLiteral("YENİ TİCARİ MAL");
    s.Stok_Grubu = QStringLiteral("30");
    s.Fiyat1 = 12.5;
    s.Birim1 = QStringLiteral("ADET");
    s.Birim2 = QStringLiteral("KOLİ");
    s.Birim_Carpan = 12;
    s.Barkod = QStringLiteral("8690000000000");
    s.Depo_Kodu = QStringLiteral("01");
    s.service = false;
    s.KDV = QStringLiteral("18");
    s.openingQuantity = 12;
    s.purchasePrice = 2.5;
    s.workDate = QDate(2009, 6, 1);
    return s;
}

void BM_SaveNewItem(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    const accounts::store::ItemSave s = newItem();
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        // Never committed: each save meets the same file. Kept, every opening
        // line would sit above the purchases' batches, and each later save's
        // batch read would walk down past all of them.
        db::Transaction t(c);
        benchmark::DoNotOptimize(accounts::store::saveItem(c, s));
        count.report(state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveNewItem)->Unit(benchmark::kMicrosecond);

// The floor: one transaction doing the same reads (the next item number, the
// code check, the warehouse's class, the next entry number, the next lot of the
// live purchases, read through an index of the lot numbers) and writing the same rows (the item, the header, the money
// line, the goods line) through statements prepared once, rolled back as the project's save is.
void BM_SaveNewItemRaw(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    sqlite3* h = handleOf(c);
    sqlite3_stmt *maxItem = nullptr, *taken = nullptr, *depot = nullptr, *maxEntry = nullptr, *lot = nullptr,
                 *item = nullptr, *header = nullptr, *money = nullptr, *goods = nullptr;
    sqlite3_prepare_v2(h, "SELECT MAX(SID1) FROM Stok_Tanim", -1, &maxItem, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Stok_Tanim WHERE Stok_Kodu = ?1 AND Sil = 0 LIMIT 1", -1, &taken, nullptr);
    sqlite3_prepare_v2(h, "SELECT Ana_Hs FROM Depo WHERE Depo_Kodu = '01' AND Sil = 0 ORDER BY rowid LIMIT 1", -1, &depot,
                       nullptr);
    sqlite3_prepare_v2(h, "SELECT MAX(Kayit_No) FROM Kayit", -1, &maxEntry, nullptr);
    // The last lot of the live purchases read through the lot numbers' index:
    // from the highest down to the first on a live purchase header.
    sqlite3_prepare_v2(h, "SELECT H.Lot_No FROM Stok_H H INDEXED BY Bench_Stok_H_Lot_No JOIN Kayit K ON "
                          "K.Kayit_No = H.Kayit_No WHERE K.Sil = 0 AND K.Evrak_Kodu = 2 AND H.Lot_No IS NOT NULL "
                          "ORDER BY H.Lot_No DESC LIMIT 1",
                       -1, &lot, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, Aciklama, Stok_Grubu, Fiyat1, Fiyat2, "
                          "Fiyat3, Fyt1_Birim, Fyt2_Birim, Fyt3_Birim, Birim1, Birim2, Birim_Carpan, Barkod, Stok_Kodu2, "
                          "En, Boy, Yukseklik, Depo_Kodu, Min_St, Max_St, A_Hs, KDV) VALUES (?1, ?2, ?2, "
                          "'YENİ TİCARİ MAL', '', '30', 12.5, 0, 0, 'YTL', 'YTL', 'YTL', 'ADET', 'KOLİ', 12, "
                          "'8690000000000', '', 0, 0, 0, '01', 0, 0, ?3, 18)",
                       -1, &item, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                          "Evrak_No, islem_Kod, User_Code) VALUES (?1, '2009-06-01', ?2, '30', ?3, 500, '01', '001', 0, "
                          "'', 1, '001')",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, iskonto_Oran, iskonto, Vade, "
                          "Tutar_Ytl, B_Fiyat, Tutar_Dvz1, Tutar_Dvz2, KDV) VALUES (?1, '', 'YTL', 0, 0, 0, "
                          "'2009-06-01', 30, 0, 0, 0, 18)",
                       -1, &money, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, "
                          "Birim2, Aciklama1, Aciklama2, KDV, Depo_Kodu) VALUES (?1, ?2, ?3, 12, 0, 'ADET', 0, 0, "
                          "'KOLİ', 'DEVİR', '', 18, '01')",
                       -1, &goods, nullptr);
    bool failed = false;
    const auto write = [&](sqlite3_stmt* s) {
        failed = failed || sqlite3_step(s) != SQLITE_DONE;
        sqlite3_reset(s);
    };
    StatementCount count(h);
    for (auto _ : state) {
        failed = failed || sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK;
        sqlite3_step(maxItem);
        const qint64 number = sqlite3_column_int64(maxItem, 0) + 1;
        sqlite3_reset(maxItem);
        const QByteArray id = QStringLiteral("%1").arg(number, 4, 10, QChar('0')).toUtf8();
        sqlite3_bind_text(taken, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        failed = failed || sqlite3_step(taken) == SQLITE_ROW;
        sqlite3_reset(taken);
        sqlite3_step(depot);
        const int cls = sqlite3_column_int(depot, 0);
        sqlite3_reset(depot);
        sqlite3_bind_int64(item, 1, number);
        sqlite3_bind_text(item, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(item, 3, cls);
        write(item);
        sqlite3_step(maxEntry);
        const qint64 entry = sqlite3_column_int64(maxEntry, 0) + 1;
        sqlite3_reset(maxEntry);
        sqlite3_bind_int64(header, 1, entry);
        sqlite3_bind_int(header, 2, cls);
        sqlite3_bind_text(header, 3, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        write(header);
        sqlite3_bind_int64(money, 1, entry);
        write(money);
        sqlite3_step(lot);
        const qint64 batch = qint64(sqlite3_column_double(lot, 0)) + 1;
        sqlite3_reset(lot);
        sqlite3_bind_int64(goods, 1, entry);
        sqlite3_bind_int64(goods, 2, batch);
        sqlite3_bind_text(goods, 3, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        write(goods);
        failed = failed || sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK;
        count.report(state);
    }
    if (failed) state.SkipWithError("a raw write failed");
    for (sqlite3_stmt* s : {maxItem, taken, depot, maxEntry, lot, item, header, money, goods}) sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveNewItemRaw)->Unit(benchmark::kMicrosecond);

// A code typed as the clerk may type it (blanks around it, the other letter
// case) looked up among the 20,000 items: the exact key misses, so the look-up
// takes its second step, the two ranges of the code's index.
const QString kTypedCode = QStringLiteral("  stk%1 ").arg(std::max(1, kItems - 1));
const core::RecordKind& liveItemCodesForBench()
{
    static const core::RecordKind kind{
        .table = QStringLiteral("Stok_Tanim"), .key = QStringLiteral("Stok_Kodu"), .filter = QStringLiteral("Sil = 0")};
    return kind;
}

void BM_ItemCodeTyped(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    for (auto _ : state) {
        const std::optional<QVariant> found = core::storedKey(c, liveItemCodesForBench(), kTypedCode);
        if (!found) state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ItemCodeTyped)->Unit(benchmark::kMicrosecond);

// The floor: the code found by its index as if typed exactly, one prepared
// statement, the code read as a QString.
void BM_ItemCodeTypedRaw(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), "SELECT Stok_Kodu FROM Stok_Tanim WHERE Stok_Kodu = ?1 AND Sil = 0 LIMIT 1", -1, &s,
                       nullptr);
    const QByteArray code = kTypedCode.trimmed().toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("not found");
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                                   sqlite3_column_bytes(s, 0)));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_ItemCodeTypedRaw)->Unit(benchmark::kMicrosecond);

// The same code found as it was before: trimmed and upper-cased row by row, the whole table read.
void BM_ItemCodeTypedByScan(benchmark::State& state)
{
    db::Connection& c = stockCompany();
    for (auto _ : state) {
        const QVariant found = c.scalar(
            QStringLiteral("SELECT Stok_Kodu FROM Stok_Tanim WHERE UCASE(trim(coalesce(Stok_Kodu, ''), char(32, 9, 10, 13))) "
                           "= UCASE(trim(?, char(32, 9, 10, 13))) AND (Sil = 0) ORDER BY rowid LIMIT 1"),
            {kTypedCode});
        if (found.isNull()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ItemCodeTypedByScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace accounts_bench
