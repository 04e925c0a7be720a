// What a user waits for on a company of realistic size, driving the real
// windows offscreen: from the click that opens (or fills) a window to the first
// paint of its first rows. The company: 20,000 account cards, 20,000 stock
// items with 1,000,000 goods lines under 1,000,000 ledger headers, 8,000 cities
// of the home country, 5,000 routes, 100,000 shipments of 2009 with three load
// lines each (under ledger headers of their own) on 40 vehicles to 30
// countries, 100,000 invoices and 50,000 collections over 2008 and 2009 (one
// account holding a fifth of the invoices and a quarter of the collections),
// 500,000 vehicle expenses of 2009 (half of them fuel) and 50,000 CMR notes.
//   stock picker STOKLISTKISA: opened, and a letter typed into its search;
//   customer list MUSTERILIST: "Göster" pressed on the open window;
//   account card CARIKART: opened (the country and city boxes filled);
//   route picker GUZERGAHLIST: opened;
//   shipment list SEFERLIST: "Göster" on the year and on a month;
//   shipment statement SEVKEKSTRE: the year's dates left and "Göster" pressed;
//   CMR list CMRLIST: opened (every note);
//   invoice list FATURALIST: "Listele" on the year;
//   summary table ICMAL: "Göster" on a month and on the year;
//   cover summary KAPAKICMAL: opened (the working year);
//   income/expense table GELIRGIDER: "Göster" on the year;
//   account statement CARIEKSTRE: the account with the most postings picked
//   in the statements' account list (a double click), the statement opening.
// The list windows also give the time to their whole read (`whole_ms`) and the
// longest time the window did not answer during it (`frozen_ms`).
// BM_FirstRead: the summary table's year, the shipment and invoice lists' year
// and the busiest account's statement as a freshly started process reads them
// the first time (file cached or evicted), the summary's beside its floor.
// DRAVONIK_BENCH_BUSY=N keeps N threads spinning meanwhile (a loaded machine).
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QSqlDriver>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <algorithm>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "benchdb.h"
#include "benchsize.h"
#include "firstrow.h"
#include "freshprocess.h"
#include "seededcompany.h"
#include "ledgerseed.h"
#include "core/context.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "core/setup.h"
#include "platform/text/format.h"
#include "billing/invoicing/FATURALIST.h"
#include "documents/cmr/CMRLIST.h"
#include "expenses/lists/GELIRGIDER.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/MUSTERILIST.h"
#include "masterdata/accounts/STOKLISTKISA.h"
#include "masterdata/codes/GUZERGAHLIST.h"
#include "platform/db/db.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picker.h"
#include "session/program.h"
#include "shell/shell.h"
#include "shipmentreports/SEFERLIST.h"
#include "shipmentreports/SEVKEKSTRE.h"
#include "statements/CARIEKSTRE.h"
#include "statements/CARIHESAPEKSTRESI.h"
#include "summaries/ICMAL.h"
#include "summaries/KAPAKICMAL.h"

namespace windows_bench {
namespace {

const int kCards = benchRows(20000);
const int kItems = benchRows(20000);
const int kGoodsLines = benchRows(1000000) < 1000000 ? benchRows(1000000) : 1000000;
const int kCities = benchRows(8000);
const int kRoutes = benchRows(5000);
const int kShipments = benchRows(100000);
constexpr int kLinesPerShipment = 3;
const QDate kYearStart{2009, 1, 1};
constexpr int kVehicles = 40;    // the first 30 the company's own
constexpr int kCountries = 30;   // the shipments' unloading countries
const int kInvoices = benchRows(100000);
const int kCollections = benchRows(100000) / 2;
const int kExpenses = benchRows(500000);
const int kNotes = benchRows(50000);
const QString kBusyAccount = QStringLiteral("00002");   // the statement's account
const QString kFuelStation = QStringLiteral("00003");   // the expenses' supplier

QString cardId(int n) { return QStringLiteral("%1").arg(n, 5, 10, QChar('0')); }

using ledgerseed::insertEach;

void text(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// The program folder with the seeded company, opened as the session's company.
// DRAVONIK_BENCH_FOLDER names a folder that keeps the program folder between
// runs: seeding the full company takes long, so a folder seeded once (it holds
// the mark "seeded") is used as it is.
QDir benchFolder()
{
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("DRAVONIK_BENCH_FOLDER");
    if (kept.isEmpty()) return QDir(temporary.path());
    QDir().mkpath(kept);
    return QDir(kept);
}

void seedCompany(const QDir& dir, const QString& path);

void openCompany() { openSeededCompany(benchFolder(), seedCompany, QByteArray::number(kGoodsLines) + '\n'); }

void seedCompany(const QDir& dir, const QString& path)
{
    QFile::copy(dir.filePath("Cari_Hesap.mdb"), path);
    db::Connection& conn = db::Connection::open(path);
    sqlite3* h = handleOf(conn);
    db::Transaction t(conn);
    insertEach(h,
               "INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, Vergi_D, "
               "Vergi_No, Adres, Sehir, Ilce, Tel1, Tel2, Fax, email, Web, Sil) VALUES (?1, ?2, ?2, ?3, ?4, 120, '01', "
               "'YTL', 'BEYOĞLU', ?5, ?6, 'İSTANBUL', 'ŞİŞLİ', '0212 555 0000', '', '0212 555 0001', ?7, ?8, 0)",
               kCards, [](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int(s, 1, n);
                   text(s, 2, QStringLiteral("%1").arg(n, 5, 10, QChar('0')));
                   text(s, 3, QStringLiteral("FİRMA %1").arg(n));
                   text(s, 4, QStringLiteral("İSTANBUL NAKLİYAT TİCARET %1 A.Ş.").arg(n));
                   text(s, 5, QString::number(1000000000LL + n));
                   text(s, 6, QStringLiteral("BÜYÜKDERE CAD. NO:%1").arg(n));
                   text(s, 7, QStringLiteral("info%1@firma.com.tr").arg(n));
                   text(s, 8, QStringLiteral("www.firma%1.com.tr").arg(n));
               });
    insertEach(h,
               "INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, Aciklama, Stok_Grubu, Fiyat1, Fiyat2, Fiyat3, "
               "Fyt1_Birim, Fyt2_Birim, Fyt3_Birim, Birim1, Birim2, Birim_Carpan, Barkod, Stok_Kodu2, En, Boy, "
               "Yukseklik, Depo_Kodu, Min_St, Max_St, A_Hs, KDV) VALUES (?1, ?2, ?3, ?4, '', '30', 10, 0, 0, 'YTL', "
               "'YTL', 'YTL', 'ADET', '', 1, ?2, '', 0, 0, 0, '01', 0, 0, 153, 18)",
               kItems, [](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int(s, 1, n);
                   text(s, 2, QStringLiteral("%1").arg(n, 5, 10, QChar('0')));
                   text(s, 3, QStringLiteral("STK%1").arg(n));
                   text(s, 4, QStringLiteral("TİCARİ MAL %1 ÇUVAL").arg(n));
               });
    // Nine items in ten move; each line under a header of its own, purchases and sales in turn.
    const int moving = std::max(1, kItems - kItems / 10);
    const auto itemOf = [moving](int n) {
        int i = n % moving + 1;
        i += (i - 1) / 9;
        return std::min(i, kItems);
    };
    insertEach(h,
               "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
               "islem_Kod, User_Code) VALUES (?1, '2009-03-15', 153, '30', ?2, 320, '01', '00001', ?3, 'F', 2, '001')",
               kGoodsLines, [&](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int(s, 1, n);
                   text(s, 2, QStringLiteral("%1").arg(itemOf(n), 5, 10, QChar('0')));
                   sqlite3_bind_int(s, 3, n % 2 == 0 ? 2 : 1);
               });
    insertEach(h,
               "INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, Aciklama1, "
               "Depo_Kodu) VALUES (?1, ?2, ?3, ?4, ?5, 'ADET', 0, 0, '', '01')",
               kGoodsLines, [&](sqlite3_stmt* s, int n) {
                   const bool purchase = n % 2 == 0;
                   sqlite3_bind_int(s, 1, n);
                   if (purchase) sqlite3_bind_int(s, 2, n / 2);
                   else sqlite3_bind_null(s, 2);
                   text(s, 3, QStringLiteral("%1").arg(itemOf(n), 5, 10, QChar('0')));
                   sqlite3_bind_double(s, 4, purchase ? 5 : 0);
                   sqlite3_bind_double(s, 5, purchase ? 0 : 2);
               });
    static const char* const names[] = {"ANKARA", "BURSA", "İZMİR", "KONYA", "ÇORUM", "ŞANLIURFA", "IĞDIR", "ÜSKÜDAR"};
    insertEach(h, "INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('0052', ?1, ?2)", kCities,
               [](sqlite3_stmt* s, int n) {
                   text(s, 1, QStringLiteral("%1 %2").arg(QString::fromUtf8(names[n % 8])).arg(n));
                   text(s, 2, QString::number(1000 + n));
               });
    insertEach(h,
               "INSERT INTO Guzergah (Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, MESAFE) VALUES (?1, '0052', "
               "?2, '0052', ?3, ?4)",
               kRoutes, [](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int(s, 1, 1 + n % 9);
                   text(s, 2, QString::number(1000 + (n * 7) % kCities + 1));
                   text(s, 3, QString::number(1000 + (n * 13 + 5) % kCities + 1));
                   sqlite3_bind_double(s, 4, 100.0 + n % 3000);
               });
    // The shipments: goods, a vehicle, a driver and the destination country they
    // name (a shipment's lines share its vehicle and country); each load line
    // under a ledger header numbered after the goods lines'.
    conn.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                                "('20002', 'CAM')"));
    insertEach(h, "INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (?1, ?2, ?3, 0)", kVehicles,
               [](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int(s, 1, n);
                   text(s, 2, QStringLiteral("34 AB %1").arg(99 + n));
                   sqlite3_bind_int(s, 3, n <= 30 ? 1 : 0);
               });
    conn.execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad) VALUES (1, 'ALİ VELİ')"));
    const auto countryOf = [](int shipment) {
        const int i = shipment % kCountries;
        return i == 0 ? QStringLiteral("49") : QString::number(59 + i);
    };
    insertEach(h, "INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?1, ?2, 0)", kCountries,
               [&](sqlite3_stmt* s, int n) {
                   text(s, 1, countryOf(n - 1));
                   text(s, 2, n == 1 ? QStringLiteral("ALMANYA") : QStringLiteral("ÜLKE %1").arg(n));
               });
    const int shipmentLines = kShipments * kLinesPerShipment;
    const auto shipmentDay = [](int line) {
        const int shipment = (line - 1) / kLinesPerShipment;
        return kYearStart.addDays(qint64(shipment) * 365 / std::max(1, kShipments)).toString(Qt::ISODate);
    };
    insertEach(h,
               "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, Evrak_No, islem_Kod, Sil) VALUES (?1, ?2, 120, 600, "
               "'TIR-1', 0, 0)",
               shipmentLines, [&](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int(s, 1, kGoodsLines + n);
                   text(s, 2, shipmentDay(n));
               });
    insertEach(h,
               "INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, MiktarKG, B_Fiyat, "
               "Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Gond, Alici, Yuk_Yeri, Bos_Yeri, Arac_No, Yuk_ilce, "
               "Bos_ilce, MESAFE, Sofor_Kod, irs_No, Tasima_Tur, K_No, K_Bilgisi, Poz_No, Ftr_MID1) VALUES (?1, ?2, "
               "?3, ?4, 10, 'KG', 800, 2.5, ?5, 700.25, 600.5, ?6, '00001', '00002', '0052', ?7, ?8, 'İSTANBUL', "
               "'KÖLN', 2000, 1, 'TIR-1', 1, 'KNT-1', '40HC', 'P-1', '00001')",
               shipmentLines, [&](sqlite3_stmt* s, int n) {
                   const int i = (n - 1) % kLinesPerShipment;
                   sqlite3_bind_int(s, 1, kGoodsLines + n);
                   text(s, 2, shipmentDay(n));
                   sqlite3_bind_int(s, 3, (n - 1) / kLinesPerShipment + 1);
                   text(s, 4, i == 1 ? QStringLiteral("20002") : QStringLiteral("20001"));
                   sqlite3_bind_double(s, 5, 1234.5 + n % 100);
                   text(s, 6, i == 2 ? QStringLiteral("EURO") : QStringLiteral("YTL"));
                   const int shipment = (n - 1) / kLinesPerShipment + 1;
                   text(s, 7, countryOf(shipment));
                   sqlite3_bind_int(s, 8, 1 + shipment % kVehicles);
               });
    // The documents of the cards and vehicles, each header numbered after the last.
    qint64 next = kGoodsLines + shipmentLines + 1;
    const auto customerOf = [](int every) {
        return [every](int n) { return n % every == 0 ? kBusyAccount : cardId(1 + n % kCards); };
    };
    next = ledgerseed::invoices(h, next, kInvoices, {2008, 1, 1}, 730, customerOf(5));
    next = ledgerseed::collections(h, next, kCollections, {2008, 1, 1}, 730, customerOf(4));
    next = ledgerseed::expenses(h, next, kExpenses, kYearStart, 365, kVehicles, kFuelStation);
    ledgerseed::cmrNotes(h, kNotes, kYearStart);
    t.commit();
    conn.execute(QStringLiteral("ANALYZE"));
}

// The time from a mark to the first paint of a window's rows: of a grid's
// viewport (of a grid `accepts` takes, when set), or of anything (a window
// without a grid).
class FirstPaint : public QObject {
public:
    QElapsedTimer clock;
    std::optional<qint64> ns;
    bool gridsOnly = true;
    std::function<bool(ui::FlexGrid*)> accepts;
    // Called once, at the first paint of rows (what was read up to it).
    std::function<void()> atFirst;
    void start()
    {
        ns.reset();
        clock.start();
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || ns) return false;
        auto* grid = dynamic_cast<ui::FlexGrid*>(o->parent());
        // A grid painted while its read works before the first row (the
        // hourglass and the bar over the empty grid) shows no rows yet.
        if (grid && !showsRows(grid)) return false;
        if (accepts ? grid && accepts(grid) : !gridsOnly || grid) {
            ns = clock.nsecsElapsed();
            if (atFirst) atFirst();
        }
        return false;
    }
    static bool showsRows(ui::FlexGrid* grid)
    {
        if (grid->Rows() <= grid->FixedRows()) return false;
        for (int c = 0; c < grid->Cols(); ++c)
            if (!grid->TextMatrix(grid->FixedRows(), c).isEmpty()) return true;
        return false;
    }
    // Events handled until the paint came; false when it never did.
    bool wait()
    {
        for (int i = 0; i < 100 && !ns; ++i) QApplication::processEvents();
        return bool(ns);
    }
};

struct Program {
    ui::MainFrame frame;
    ui::MessageScript messages;   // a message would wait for a person
    FirstPaint paint;
    Program()
    {
        messages.agreeToAll();
        frame.resize(1400, 1000);
        frame.show();
        // The program's window after the login: enabled and the active one, so
        // a window shown in it is activated and runs what its activation runs.
        frame.setEnabled(true);
        QApplication::setActiveWindow(&frame);
        frame.activateWindow();
        openCompany();
        // The status bar's working year, as the login shows it: the windows take
        // their working day from it.
        frame.setPanelText(session::WorkingYearPanel, core::session().WorkingYear);
        shell::registerProgramWindows();
        qApp->installEventFilter(&paint);
        QApplication::processEvents();
    }
};

Program& program()
{
    static Program* p = new Program;
    return *p;
}

// Opens the window anew each iteration, timing the open to its first paint.
template <typename W>
void openWindow(benchmark::State& state, bool gridsOnly)
{
    Program& p = program();
    p.paint.gridsOnly = gridsOnly;
    for (auto _ : state) {
        ui::forms().unload<W>();
        QApplication::processEvents();
        p.paint.start();
        if (!ui::forms().show<W>() || !p.paint.wait()) {
            state.SkipWithError("the window showed nothing");
            break;
        }
        state.SetIterationTime(double(*p.paint.ns) / 1e9);
    }
    ui::forms().unload<W>();
}

void BM_OpenStockPicker(benchmark::State& state) { openWindow<STOKLISTKISA>(state, true); }
void BM_OpenAccountCard(benchmark::State& state) { openWindow<CARIKART>(state, false); }
void BM_OpenRoutePicker(benchmark::State& state) { openWindow<GUZERGAHLIST>(state, true); }

// A letter typed into the stock picker's search: from the search's start (after
// the pause in typing) to the first paint of its rows.
void BM_StockPickerSearch(benchmark::State& state)
{
    Program& p = program();
    p.paint.gridsOnly = true;
    STOKLISTKISA* w = ui::forms().show<STOKLISTKISA>();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        p.paint.start();
        w->picker().setSearchText(QString::number(1 + n++ % 9));
        if (!p.paint.wait()) {
            state.SkipWithError("the search showed nothing");
            break;
        }
        state.SetIterationTime(double(*p.paint.ns) / 1e9);
    }
    ui::forms().unload<STOKLISTKISA>();
}

// "Göster" on the customer list: every card's row read into the grid.
void BM_CustomerListShow(benchmark::State& state)
{
    Program& p = program();
    p.paint.gridsOnly = true;
    MUSTERILIST* w = ui::forms().show<MUSTERILIST>();
    QApplication::processEvents();
    for (auto _ : state) {
        w->GRID1->setRows(1);
        QApplication::processEvents();
        p.paint.start();
        w->StyleButon1->onClick();
        if (!p.paint.wait() || w->GRID1->Rows() < kCards / 2) {
            state.SkipWithError("the list showed nothing");
            break;
        }
        state.SetIterationTime(double(*p.paint.ns) / 1e9);
    }
    ui::forms().unload<MUSTERILIST>();
}


// A list window's read: from the click to the first paint of its grid (the
// benchmark's time), to the end of the whole read (`whole_ms`), and the longest
// the window did not answer meanwhile (`frozen_ms`, the worst run).
template <typename W>
void listRead(benchmark::State& state, W* w, const std::function<void()>& click)
{
    Program& p = program();
    p.paint.gridsOnly = true;
    p.paint.accepts = [grid = w->GRID1](ui::FlexGrid* g) { return g == grid; };
    double wholeMs = 0;
    int runs = 0;
    Heartbeat heart;
    for (auto _ : state) {
        w->GRID1->setRows(1);
        QApplication::processEvents();
        p.paint.start();
        heart.start();
        click();
        const qint64 whole = p.paint.clock.nsecsElapsed();
        heart.stop();
        if (!p.paint.wait() || w->GRID1->Rows() < 3) {
            state.SkipWithError("the list showed nothing");
            break;
        }
        state.SetIterationTime(double(*p.paint.ns) / 1e9);
        wholeMs += double(whole) / 1e6;
        ++runs;
    }
    state.counters["whole_ms"] = runs ? wholeMs / runs : 0.0;
    state.counters["frozen_ms"] = heart.longestOfAll();
    state.counters["rows"] = w->GRID1->Rows() - 1;
    p.paint.accepts = nullptr;
}

// "Göster" on the shipment list for the given dates.
void shipmentList(benchmark::State& state, const QDate& from, const QDate& to)
{
    program();
    // The quantity formatted as after a login, which sets the SQL fragments;
    // the other windows keep what they had.
    const core::SqlFragments kept = core::sqlFragments();
    core::SetSqlDialect();
    SEFERLIST* w = ui::forms().show<SEFERLIST>();
    QApplication::processEvents();
    w->DTBas->setValue(from);
    w->DTBit->setValue(to);
    listRead(state, w, [w] { w->BtnFltr->onClick(); });
    ui::forms().unload<SEFERLIST>();
    core::sqlFragments() = kept;
}

void BM_ShipmentListYear(benchmark::State& state) { shipmentList(state, kYearStart, {2009, 12, 31}); }
void BM_ShipmentListMonth(benchmark::State& state) { shipmentList(state, {2009, 7, 1}, {2009, 7, 31}); }

// The floor of the year's list: the same lines in the same order (the trip
// index walked between the range's lowest and highest trip, found a stored
// date at a time on the date index, as the store reads them), stepped by hand on the company's handle, every text formatted
// in C++ as the list shows it, the three totals summed, and each row packed
// as the grid keeps it (UTF-8 through Qt's encoder, each text behind its byte
// count, one row after another into 64 kB chunks) into memory no grid or
// window holds: no paint, no events. Wall time of the whole read.
void BM_ShipmentListYearFloor(benchmark::State& state)
{
    program();
    sqlite3* h = handleOf(core::companyDb());
    const char* sql =
        "WITH RECURSIVE days(d) AS (SELECT (SELECT MIN(tarih) FROM Sefer_H_Yd WHERE tarih >= ?1 AND tarih < ?2) "
        "UNION ALL SELECT (SELECT MIN(tarih) FROM Sefer_H_Yd WHERE tarih > days.d AND tarih < ?2) FROM days "
        "WHERE days.d IS NOT NULL), trips(low, high) AS (SELECT MIN((SELECT MIN(Sefer_No) FROM Sefer_H_Yd WHERE "
        "tarih = days.d)), MAX((SELECT MAX(Sefer_No) FROM Sefer_H_Yd WHERE tarih = days.d)) FROM days WHERE days.d "
        "IS NOT NULL) "
        "SELECT S.tarih, S.Sefer_No, S.Poz_No, "
        "(SELECT H.UNVAN FROM Hesaplar H WHERE H.MID1 = S.Gond AND H.Sil = 0), "
        "(SELECT H.UNVAN FROM Hesaplar H WHERE H.MID1 = S.Alici AND H.Sil = 0), "
        "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = S.Yuk_Yeri), S.Yuk_ilce, "
        "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = S.Bos_Yeri), S.Bos_ilce, S.Mal_Kodu, M.Mal_Bilgisi, "
        "S.B_Fiyat, S.Miktar, S.Brm, S.Tutar_Ytl, S.Tutar_Usd, S.Tutar_Euro, S.islem_Dvz, S.MESAFE, A.Plaka, "
        "D.Ad_Soyad, S.K_No, S.K_Bilgisi FROM Sefer_H_Yd S "
        "JOIN Kayit K ON K.Kayit_No = S.Kayit_No AND K.Sil = 0 JOIN Mal_Tanim_Yd M ON M.Mal_Kodu = S.Mal_Kodu "
        "JOIN Arac_Tanim_Yd A ON A.ID = S.Arac_No JOIN Sofor_Yd D ON D.ID = S.Sofor_Kod "
        "WHERE S.Sefer_No >= (SELECT low FROM trips) AND S.Sefer_No <= (SELECT high FROM trips) "
        "AND +S.tarih >= ?1 AND +S.tarih < ?2 ORDER BY S.Sefer_No, S.tarih, S.Kayit_No";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const core::NumberFormats& n = core::formats();
    const auto txt = [&](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    };
    const auto num = [&](int i) { return sqlite3_column_double(s, i); };
    const auto joined = [&](int a, int b) {
        if (sqlite3_column_type(s, a) == SQLITE_NULL || sqlite3_column_type(s, b) == SQLITE_NULL) return QString();
        return txt(a).trimmed() + u' ' + txt(b).trimmed();
    };
    const auto plain = [](double v) { return QString::number(v, 'g', 15).replace(u'.', u','); };
    constexpr size_t kChunk = 65536;
    qint64 rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        std::vector<std::unique_ptr<char[]>> chunks;
        char* free = nullptr;
        size_t left = 0;
        std::vector<std::pair<const char*, size_t>> packed;
        double ytl = 0, usd = 0, euro = 0;
        const QByteArray from = "2009-01-01", to = "2010-01-01";
        sqlite3_bind_text(s, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString currency = txt(17);
            const QString cells[] = {
                text::formatDate(*text::parseDate(txt(0)), QTime(), QStringLiteral("dd.mm.yyyy")), txt(1), txt(2),
                txt(3), txt(4), joined(5, 6), joined(7, 8), joined(9, 10),
                text::formatValue(num(11), n.LocalPriceFormat), text::formatValue(num(12), n.QuantityFormat),
                txt(13), text::formatValue(num(14), n.LocalAmountFormat),
                text::formatValue(num(15), n.Currency1AmountFormat),
                text::formatValue(num(16), n.Currency2AmountFormat), currency, plain(num(18)), txt(19), txt(20),
                txt(21), txt(22)};
            ytl += num(14);
            if (currency == QLatin1String("USD")) usd += num(15);
            else if (currency == QLatin1String("EURO")) euro += num(16);
            size_t room = 0;
            for (const QString& t : cells) room += 2 + size_t(utf8.requiredSpace(t.size()));
            if (room > left) {
                chunks.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
                free = chunks.back().get();
                left = kChunk;
            }
            char* out = free;
            for (const QString& t : cells) {
                char* length = out++;
                out = utf8.appendToBuffer(out, t);
                *length = char(out - length - 1);
            }
            packed.emplace_back(free, size_t(out - free));
            left -= size_t(out - free);
            free = out;
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(packed.data());
        benchmark::DoNotOptimize(ytl + usd + euro);
        rows = qint64(packed.size());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = double(rows);
}

// The shipment statement of the year: its dates left (the views built for
// them), then "Göster".
void BM_ShipmentStatementYear(benchmark::State& state)
{
    program();
    SEVKEKSTRE* w = ui::forms().show<SEVKEKSTRE>();
    QApplication::processEvents();
    w->DTBas->setValue(kYearStart);
    w->DTBit->setValue({2009, 12, 31});
    listRead(state, w, [w] {
        w->rebuildViews();
        w->BtnFltr->onClick();
    });
    ui::forms().unload<SEVKEKSTRE>();
}

// Whether a grid is the GRID1 of a window of type W (one opened during the
// measure, so no grid of its own could be named before).
template <typename W>
bool gridOf(ui::FlexGrid* grid)
{
    if (grid->objectName() != QLatin1String("GRID1")) return false;
    for (QObject* o = grid->parent(); o; o = o->parent())
        if (dynamic_cast<W*>(o)) return true;
    return false;
}

// A window that reads its list when it opens, opened anew each iteration by
// `open` (which answers the window): from the open to the first paint of its
// grid (the benchmark's time) and to the end of the opening, its whole read
// (`whole_ms`).
template <typename W>
void timedOpenings(benchmark::State& state, const std::function<W*()>& open)
{
    Program& p = program();
    p.paint.gridsOnly = true;
    p.paint.accepts = gridOf<W>;
    double wholeMs = 0;
    int runs = 0, rows = 0;
    Heartbeat heart;
    for (auto _ : state) {
        ui::forms().unload<W>();
        QApplication::processEvents();
        p.paint.start();
        heart.start();
        W* w = open();
        const qint64 whole = p.paint.clock.nsecsElapsed();
        heart.stop();
        if (!w) {
            state.SkipWithError("the window did not open");
            break;
        }
        if (!p.paint.wait() || w->GRID1->Rows() < 3) {
            state.SkipWithError("the list showed nothing");
            break;
        }
        state.SetIterationTime(double(*p.paint.ns) / 1e9);
        wholeMs += double(whole) / 1e6;
        rows = w->GRID1->Rows() - 1;
        ++runs;
    }
    p.paint.accepts = nullptr;
    state.counters["whole_ms"] = runs ? wholeMs / runs : 0.0;
    state.counters["frozen_ms"] = heart.longestOfAll();
    state.counters["rows"] = rows;
    ui::forms().unload<W>();
}

template <typename W>
void openList(benchmark::State& state)
{
    timedOpenings<W>(state, [] { return ui::forms().show<W>(); });
}

void BM_OpenCmrList(benchmark::State& state) { openList<CMRLIST>(state); }
void BM_OpenCoverSummary(benchmark::State& state) { openList<KAPAKICMAL>(state); }
// The summary table opened on its default range (the working year's month of today).
void BM_OpenSummary(benchmark::State& state) { openList<ICMAL>(state); }
// The statements' account list opened: its title box and its list of 20,000 accounts.
void BM_OpenStatementAccounts(benchmark::State& state) { openList<CARIHESAPEKSTRESI>(state); }

// "Göster" on the cover summary for a month.
void BM_CoverSummaryMonth(benchmark::State& state)
{
    program();
    KAPAKICMAL* w = ui::forms().show<KAPAKICMAL>();
    QApplication::processEvents();
    w->DTBas->setValue({2009, 7, 1});
    w->DTBit->setValue({2009, 7, 31});
    listRead(state, w, [w] { w->Command4->onClick(); });
    ui::forms().unload<KAPAKICMAL>();
}

// "Listele" on the invoice list for the year.
void BM_InvoiceListYear(benchmark::State& state)
{
    program();
    FATURALIST* w = ui::forms().show<FATURALIST>();
    QApplication::processEvents();
    w->DtBas->setValue(kYearStart);
    w->DtBit->setValue({2009, 12, 31});
    listRead(state, w, [w] { w->BtnAra->onClick(); });
    ui::forms().unload<FATURALIST>();
}

// "Göster" on the summary table for a month.
void BM_SummaryMonth(benchmark::State& state)
{
    program();
    ICMAL* w = ui::forms().show<ICMAL>();
    QApplication::processEvents();
    w->DtBas->setValue({2009, 7, 1});
    w->DtBit->setValue({2009, 7, 31});
    listRead(state, w, [w] { w->Command4->onClick(); });
    ui::forms().unload<ICMAL>();
}

// "Göster" on the summary table for the year.
void BM_SummaryYear(benchmark::State& state)
{
    program();
    ICMAL* w = ui::forms().show<ICMAL>();
    QApplication::processEvents();
    w->DtBas->setValue(kYearStart);
    w->DtBit->setValue({2009, 12, 31});
    listRead(state, w, [w] { w->Command4->onClick(); });
    ui::forms().unload<ICMAL>();
}

// The windows whose first read of a process a fresh process measures.
enum class FirstRead { SummaryYear, ShipmentListYear, InvoiceListYear, AccountStatement };
const char* const kFirstReadNames[] = {"summary-year", "shipment-list-year", "invoice-list-year", "account-statement"};

// A window's read as the clerk first sees it, in a fresh process (the bench
// started again with "--first-read WHAT", "evict" after it for the company
// file out of the page cache first): the program's window and the company as
// after the login, the window opened, then its read timed from the click to
// the first paint of rows, to the end of the read, with the longest time the
// program handled no event and the CPU; then the same read once more, the
// second of the process. The child prints them, in ms.

// Pages the connection has read from its file so far (SQLite's cache misses).
long long pagesRead(db::Connection& c)
{
    int now = 0, highest = 0;
    sqlite3_db_status(handleOf(c), SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 0);
    return now;
}

// Bytes this process has had read from the disk so far (the kernel's count:
// a page the page cache held costs nothing).
long long diskBytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("read_bytes: ")) return line.mid(12).trimmed().toLongLong();
    return -1;
}

int firstReadChild(FirstRead what, bool uncached)
{
    Program& p = program();
    if (uncached) evict(benchFolder().filePath("MUHASEBE/BUYUK.MDB"));
    ui::FlexGrid* grid = nullptr;
    std::function<void()> click;
    switch (what) {
    case FirstRead::SummaryYear: {
        ICMAL* w = ui::forms().show<ICMAL>();
        if (!w) break;
        w->DtBas->setValue(kYearStart);
        w->DtBit->setValue({2009, 12, 31});
        grid = w->GRID1;
        click = [w] { w->Command4->onClick(); };
        break;
    }
    case FirstRead::ShipmentListYear: {
        core::SetSqlDialect();   // as the login sets it
        SEFERLIST* w = ui::forms().show<SEFERLIST>();
        if (!w) break;
        w->DTBas->setValue(kYearStart);
        w->DTBit->setValue({2009, 12, 31});
        grid = w->GRID1;
        click = [w] { w->BtnFltr->onClick(); };
        break;
    }
    case FirstRead::InvoiceListYear: {
        FATURALIST* w = ui::forms().show<FATURALIST>();
        if (!w) break;
        w->DtBas->setValue(kYearStart);
        w->DtBit->setValue({2009, 12, 31});
        grid = w->GRID1;
        click = [w] { w->BtnAra->onClick(); };
        break;
    }
    case FirstRead::AccountStatement: {
        // The busiest account's row of the statements' account list double-clicked.
        CARIHESAPEKSTRESI* list = ui::forms().show<CARIHESAPEKSTRESI>();
        QApplication::processEvents();
        int row = 0;
        for (int r = 1; list && r < list->GRID1->Rows() && !row; ++r)
            if (list->GRID1->TextMatrix(r, 2) == kBusyAccount) row = r;
        if (!row) break;
        click = [list, row] {
            list->GRID1->setRow(row);
            list->GRID1->onDblClick();
        };
        break;
    }
    }
    QApplication::processEvents();
    if (!click) {
        std::fprintf(stdout, "error no window to read\n");
        return 1;
    }
    p.paint.gridsOnly = true;
    if (grid) p.paint.accepts = [grid](ui::FlexGrid* g) { return g == grid; };
    else p.paint.accepts = gridOf<CARIEKSTRE>;
    QString said = QStringLiteral("first_read");
    // What the first read had read when its first rows were painted: pages
    // SQLite read from the file, and bytes of it that came from the disk.
    long long pages0 = 0, bytes0 = 0, pagesAtPaint = -1, bytesAtPaint = -1;
    for (int run = 0; run < 2; ++run) {
        if (run == 0) {
            pages0 = pagesRead(core::companyDb());
            bytes0 = diskBytesRead();
            p.paint.atFirst = [&] {
                pagesAtPaint = pagesRead(core::companyDb()) - pages0;
                bytesAtPaint = diskBytesRead() - bytes0;
            };
        } else {
            p.paint.atFirst = nullptr;
        }
        if (grid) grid->setRows(1);
        else ui::forms().unload<CARIEKSTRE>();
        QApplication::processEvents();
        Heartbeat heart;
        timespec cpu0{}, cpu1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
        p.paint.start();
        heart.start();
        click();
        const qint64 whole = p.paint.clock.nsecsElapsed();
        const double frozen = heart.stop();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
        ui::FlexGrid* shown = grid;
        if (!shown)
            if (CARIEKSTRE* st = ui::forms().find<CARIEKSTRE>()) shown = st->GRID1;
        if (!p.paint.wait() || !shown || shown->Rows() < 3) {
            std::fprintf(stdout, "error the window showed nothing\n");
            return 1;
        }
        const double cpuMs = double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
        said += QStringLiteral(" %1 %2 %3 %4").arg(double(*p.paint.ns) / 1e6).arg(double(whole) / 1e6).arg(frozen).arg(cpuMs);
    }
    said += QStringLiteral(" %1 %2").arg(pagesAtPaint).arg(bytesAtPaint);
    std::fprintf(stdout, "%s\n", qPrintable(said));
    std::fflush(stdout);
    p.paint.accepts = nullptr;
    ui::forms().unloadAll();
    return 0;
}

// The floor of the process's first year: a fresh process opens the company
// file on a plain SQLite handle (SQLite's own page cache), and sums the kept
// trip rows of the year per row key in SQL (single goods, then groupage, each
// in the order of its first trip), each row's 13 texts made as the grid shows
// them; twice, as the window's child reads twice. Prints the times of both.
#define KEPT_PLACE(city, code) \
    "CASE WHEN t." city " IS NULL OR t." city " = '' THEN (SELECT il FROM Plk_Kod WHERE Plaka_Kod = t." code ") " \
    "ELSE t." city " END"
int firstSummaryYearFloorChild(bool uncached)
{
    const QString path = benchFolder().filePath("MUHASEBE/BUYUK.MDB");
    // The company's connection for its collation and the amount patterns, its
    // page cache back to SQLite's own size, then the file evicted if asked.
    db::Connection& conn = db::Connection::open(path);
    core::LoadNumberFormats(conn);
    sqlite3* h = handleOf(conn);
    sqlite3_exec(h, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
    if (uncached) evict(path);
    QElapsedTimer clock;
    clock.start();
    const char* const texts[2] = {
        "SELECT t.Mal_Kodu, g.Mal_Bilgisi, t.Yuk_Yeri, " KEPT_PLACE("Yuk_ilce", "Yuk_Yeri") ", t.Bos_Yeri, "
        KEPT_PLACE("Bos_ilce", "Bos_Yeri") ", MIN(t.Tasima_Tur), COUNT(*), SUM(t.Kg) / 1000, SUM(t.Mesafe), "
        "SUM(t.Ytl), SUM(t.Usd), MIN(t.Sefer_No) AS firstTrip FROM Sefer_Ozet_Yd t CROSS JOIN Arac_Tanim_Yd v ON "
        "v.ID = t.Arac_No JOIN Mal_Tanim_Yd g ON g.Mal_Kodu = t.Mal_Kodu WHERE t.Tekduze = 1 AND t.Grupaj = 0 AND "
        "t.tarih >= ?1 AND t.tarih < ?2 AND v.Sirket_Araci = 1 GROUP BY 1, 3, 4, 5, 6 ORDER BY firstTrip",
        "SELECT t.Yuk_Yeri, " KEPT_PLACE("Yuk_ilce", "Yuk_Yeri") ", t.Bos_Yeri, " KEPT_PLACE("Bos_ilce", "Bos_Yeri")
        ", MIN(t.Tasima_Tur), COUNT(*), SUM(t.Kg) / 1000, SUM(t.Mesafe), SUM(t.Ytl), SUM(t.Usd), MIN(t.Sefer_No) AS "
        "firstTrip FROM Sefer_Ozet_Yd t CROSS JOIN Arac_Tanim_Yd v ON v.ID = t.Arac_No WHERE t.Tekduze = 1 AND "
        "t.Grupaj = 1 AND t.tarih >= ?1 AND t.tarih < ?2 AND v.Sirket_Araci = 1 GROUP BY 1, 2, 3, 4 ORDER BY firstTrip"};
    const core::NumberFormats& n = core::formats();
    const auto textOf = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    QString said = QStringLiteral("first_read");
    for (int run = 0; run < 2; ++run) {
        if (run == 1) clock.restart();
        timespec cpu0{}, cpu1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
        std::optional<qint64> first;
        int rows = 0;
        for (int pass = 0; pass < 2; ++pass) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(h, texts[pass], -1, &s, nullptr) != SQLITE_OK) {
                std::fprintf(stdout, "error %s\n", sqlite3_errmsg(h));
                return 1;
            }
            sqlite3_bind_text(s, 1, "2009-01-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, "2010-01-01", -1, SQLITE_STATIC);
            const int at = pass == 1 ? 0 : 2;   // where the route's columns begin
            while (sqlite3_step(s) == SQLITE_ROW) {
                if (!first) first = clock.nsecsElapsed();
                QStringList cells;
                cells.reserve(13);
                cells << QStringLiteral("1") << QString::number(sqlite3_column_int64(s, at + 4));
                if (pass == 1) cells << QString() << QStringLiteral("Grupaj");
                else cells << textOf(s, 0) << textOf(s, 1);
                for (int i = at; i < at + 4; ++i) cells << textOf(s, i);
                cells << QString::number(sqlite3_column_double(s, at + 5), 'g', 15)
                      << QString::number(sqlite3_column_double(s, at + 6), 'g', 15)
                      << QString::number(sqlite3_column_double(s, at + 7), 'g', 15)
                      << text::formatNumber(sqlite3_column_double(s, at + 8), n.LocalAmountFormat)
                      << text::formatNumber(sqlite3_column_double(s, at + 9), n.Currency1AmountFormat);
                benchmark::DoNotOptimize(cells);
                ++rows;
            }
            sqlite3_finalize(s);
        }
        const qint64 whole = clock.nsecsElapsed();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
        if (rows < 2) {
            std::fprintf(stdout, "error the floor summed nothing\n");
            return 1;
        }
        const double cpuMs = double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
        said += QStringLiteral(" %1 %2 0 %3").arg(double(first.value_or(whole)) / 1e6).arg(double(whole) / 1e6).arg(cpuMs);
    }
    std::fprintf(stdout, "%s\n", qPrintable(said));
    std::fflush(stdout);
    return 0;
}

// A window's first read of a fresh process (`range(0)`: the summary table's
// year, the shipment list's year, the invoice list's year, the busiest
// account's statement; `range(1)` 1: the company file evicted from the page
// cache first), each iteration one fresh process; for the summary table each
// followed by one of its floor (above), interleaved. The benchmark's time: the
// click to the first paint of rows (the library's mean; the counters' medians
// are what the README gives); `first_rows_ms`, `whole_ms`, `cpu_ms`: medians
// of the first read's first paint, end and CPU; `spread_ms`: the range of the
// first paints; `second_ms`: the same read once more in the same process
// (median); `frozen_ms`: the longest time without an answer over every first
// read, `frozen_median_ms` the median of each first read's longest, `over_100`
// how many first reads had a gap over 100 ms; `pages_to_rows`,
// `disk_kib_to_rows`: what the first read had read at its first paint (pages
// SQLite read from the file, KiB the disk gave the process; medians);
// `floor_ms`, `floor_cpu_ms`,
// `floor_spread_ms`: the floor's first read.
void BM_FirstRead(benchmark::State& state)
{
    const QDir dir = benchFolder();
    program();
    db::Connection::closeAll();
    const auto what = FirstRead(state.range(0));
    const QString mode = state.range(1) == 1 ? QStringLiteral("evict") : QString();
    const auto runChild = [&](const QByteArray& command, std::vector<double>& out) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DRAVONIK_BENCH_FOLDER"), dir.path());
        env.remove(QStringLiteral("DRAVONIK_BENCH_LOCK"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args = QString::fromLatin1(command).split(u' ');
        if (!mode.isEmpty()) args << mode;
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForFinished(300000)) {
            child.kill();
            child.waitForFinished();
            return QStringLiteral("the process did not end");
        }
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        const QStringList words = said.section(QStringLiteral("first_read "), 1).simplified().split(u' ');
        if (child.exitCode() != 0 || words.size() < 8) return said.isEmpty() ? QStringLiteral("no answer") : said;
        out.clear();
        for (const QString& w : words) out.push_back(w.toDouble());
        return QString();
    };
    const QByteArray command = QByteArray("--first-read ") + kFirstReadNames[int(what)];
    const bool withFloor = what == FirstRead::SummaryYear;
    std::vector<double> firstPaint, whole, cpu, second, floorFirst, floorCpu, frozenEach, pages, kib, words;
    for (auto _ : state) {
        QString failed = runChild(command, words);
        if (failed.isEmpty()) {
            firstPaint.push_back(words[0]);
            whole.push_back(words[1]);
            frozenEach.push_back(words[2]);
            cpu.push_back(words[3]);
            second.push_back(words[4]);
            if (words.size() >= 10) {
                pages.push_back(words[8]);
                kib.push_back(words[9] / 1024);
            }
            if (withFloor) failed = runChild("--first-summary-year-floor", words);
        }
        if (!failed.isEmpty()) {
            state.SkipWithError(failed.toStdString().c_str());
            break;
        }
        if (withFloor) {
            floorFirst.push_back(words[1]);
            floorCpu.push_back(words[3]);
        }
        state.SetIterationTime(firstPaint.back() / 1e3);
    }
    state.counters["first_rows_ms"] = median(firstPaint);
    state.counters["whole_ms"] = median(whole);
    state.counters["cpu_ms"] = median(cpu);
    state.counters["second_ms"] = median(second);
    state.counters["spread_ms"] = spread(firstPaint);
    state.counters["frozen_ms"] = frozenEach.empty() ? 0.0 : *std::max_element(frozenEach.begin(), frozenEach.end());
    state.counters["frozen_median_ms"] = median(frozenEach);
    state.counters["pages_to_rows"] = median(pages);
    state.counters["disk_kib_to_rows"] = median(kib);
    state.counters["over_100"] = double(std::count_if(frozenEach.begin(), frozenEach.end(), [](double v) { return v > 100; }));
    if (withFloor) {
        state.counters["floor_ms"] = median(floorFirst);
        state.counters["floor_cpu_ms"] = median(floorCpu);
        state.counters["floor_spread_ms"] = spread(floorFirst);
    }
}

// "Göster" on the income/expense table for the year (the company's vehicles).
void BM_IncomeExpenseYear(benchmark::State& state)
{
    program();
    GELIRGIDER* w = ui::forms().show<GELIRGIDER>();
    QApplication::processEvents();
    w->DtBas->setValue(kYearStart);
    w->DtBit->setValue({2009, 12, 31});
    listRead(state, w, [w] { w->StyleButon1->onClick(); });
    ui::forms().unload<GELIRGIDER>();
}

// The account statement of the busiest account: its row of the statements'
// account list double-clicked, the statement window opening on the working
// year. Closed again after each iteration, so each opens it anew.
void BM_AccountStatement(benchmark::State& state)
{
    Program& p = program();
    p.paint.gridsOnly = true;
    CARIHESAPEKSTRESI* list = ui::forms().show<CARIHESAPEKSTRESI>();
    QApplication::processEvents();
    int row = 0;
    for (int r = 1; list && r < list->GRID1->Rows() && !row; ++r)
        if (list->GRID1->TextMatrix(r, 2) == kBusyAccount) row = r;
    if (!row) {
        state.SkipWithError("the account is not listed");
        return;
    }
    // The statement's grid alone counts: the account list repaints behind it.
    timedOpenings<CARIEKSTRE>(state, [&] {
        list->GRID1->setRow(row);
        list->GRID1->onDblClick();
        return ui::forms().find<CARIEKSTRE>();
    });
    ui::forms().unload<CARIHESAPEKSTRESI>();
}


// Timed by hand, from the click to the first paint of rows.
void toFirstPaint(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond); }
// The reads whose first rows come long before their end run three times: the
// benchmark's time is to the first rows, so it would run them many more.
void longRead(benchmark::internal::Benchmark* b) { toFirstPaint(b->Iterations(3)); }

BENCHMARK(BM_OpenStockPicker)->Apply(toFirstPaint);
BENCHMARK(BM_StockPickerSearch)->Apply(toFirstPaint);
BENCHMARK(BM_CustomerListShow)->Apply(toFirstPaint);
BENCHMARK(BM_OpenAccountCard)->Apply(toFirstPaint);
BENCHMARK(BM_OpenRoutePicker)->Apply(toFirstPaint);
BENCHMARK(BM_ShipmentListYear)->Apply(longRead);
BENCHMARK(BM_ShipmentListMonth)->Apply(longRead);
BENCHMARK(BM_ShipmentListYearFloor)->Apply(longRead);
BENCHMARK(BM_ShipmentStatementYear)->Apply(longRead);
BENCHMARK(BM_OpenCmrList)->Apply(longRead);
BENCHMARK(BM_InvoiceListYear)->Apply(longRead);
BENCHMARK(BM_SummaryMonth)->Apply(toFirstPaint);
BENCHMARK(BM_SummaryYear)->Apply(longRead);
BENCHMARK(BM_OpenCoverSummary)->Apply(longRead);
BENCHMARK(BM_OpenStatementAccounts)->Apply(longRead);
BENCHMARK(BM_OpenSummary)->Apply(longRead);
BENCHMARK(BM_CoverSummaryMonth)->Apply(longRead);
BENCHMARK(BM_IncomeExpenseYear)->Apply(longRead);
BENCHMARK(BM_AccountStatement)->Apply(longRead);
BENCHMARK(BM_FirstRead)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Apply(toFirstPaint)->Iterations(5);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--first-read") == 0)
        for (int i = 0; i < int(std::size(kFirstReadNames)); ++i)
            if (std::strcmp(argv[2], kFirstReadNames[i]) == 0)
                return firstReadChild(FirstRead(i), argc > 3 && std::strcmp(argv[3], "evict") == 0);
    if (argc > 1 && std::strcmp(argv[1], "--first-summary-year-floor") == 0)
        return firstSummaryYearFloorChild(argc > 2 && std::strcmp(argv[2], "evict") == 0);
    // The busy threads (DRAVONIK_BENCH_BUSY) load the machine for the children too.
    const BusyCores busy;
    return runBenchmarks(argc, argv);
}

}  // namespace windows_bench
