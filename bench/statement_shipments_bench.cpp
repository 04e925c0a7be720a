// The lists of one account's 20,000 uninvoiced load lines, driving the real
// windows offscreen on a company seeded once: the account statement's
// "Sevkiyatlar" tab opened the first time in a statement window, the tab again
// (after "Ekstre"), the panel's "Ara" on it, "Göster" in the invoicing window
// "Cari İşlemler" and that window activated again over its list. Each gives
// its time from the click to the end of the read and layout with the list
// painted (the benchmark's time), and the longest time the window did not
// answer an event meanwhile (`frozen_ms`, a timer asking every 5 ms). Beside
// them the floors: the tab's statement and the invoicing window's, each
// stepped by hand on the raw SQLite handle, every cell read as text, which any
// list of these lines costs before it shows a row.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "benchdb.h"
#include "benchsize.h"
#include "freshprocess.h"
#include "seededcompany.h"
#include <sqlite3.h>

#include "billing/invoicing/CARI.h"
#include "billing/invoicing/store_lines.h"
#include "billing/statementbilling/store.h"
#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "session/program.h"
#include "shell/shell.h"
#include "statements/CARIEKSTRE.h"

namespace statement_shipments_bench {
namespace {

const int kLines = benchRows(20000);
const QString kAccount = QStringLiteral("0001");
const QString kTitle = QStringLiteral("ABC LTD");

QDir benchFolder()
{
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("DRAVONIK_BENCH_FOLDER");
    if (kept.isEmpty()) return QDir(temporary.path());
    QDir().mkpath(kept);
    return QDir(kept);
}

// The account's lines over the year, each under a live revenue header of its
// own, with a sender and places long enough to be measured.
void seedCompany(const QDir& dir, const QString& path)
{
    QFile::copy(dir.filePath("Cari_Hesap.mdb"), path);
    db::Connection& conn = db::Connection::open(path);
    conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                                "('20002', 'MAKİNE VE YEDEK PARÇA')"));
    conn.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (1, '34 AB 100', 1)"));
    conn.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0)"));
    conn.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, Sil) "
                                "VALUES ('0001', '120.01.0001', 'ABC LTD', 'ABC LİMİTED', 120, '01', 'YTL', 0), "
                                "('0002', '120.01.0002', 'MÜLLER LOGISTIK GMBH', 'MÜLLER', 120, '01', 'YTL', 0)"));
    QSqlQuery kayit(conn.sql()), line(conn.sql());
    kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                 "Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
                                 "VALUES (?, ?, 120, '01', ?, 600, '01', '001', 0, ?, 0, 0)"));
    line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, B_Fiyat, "
                                "Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Ftr_MID1, Gond, Alici, Yuk_Yeri, "
                                "Bos_Yeri, Arac_No, Yuk_ilce, Bos_ilce, irs_No, Ftr) VALUES "
                                "(?, ?, ?, ?, 10, 'KG', 2.5, ?, 16.67, 12.5, 'YTL', ?, '0002', '0001', '0052', '49', "
                                "1, 'İSTANBUL', 'HAMBURG', ?, 0)"));
    for (int n = 1; n <= kLines; ++n) {
        const QDate day = QDate(2009, 1, 1).addDays(n % 365);
        run(kayit, {n, day, kAccount, QStringLiteral("K%1").arg(n)});
        run(line, {n, day, n, n % 2 ? QStringLiteral("20001") : QStringLiteral("20002"), 25 + n % 100, kAccount,
                   QStringLiteral("TIR-%1").arg(n)});
    }
    t.commit();
    conn.execute(QStringLiteral("ANALYZE"));
}

struct Program {
    ui::MainFrame frame;
    ui::MessageScript messages;   // a message would wait for a person
    Program()
    {
        messages.agreeToAll();
        frame.resize(1366, 768);
        frame.show();
        frame.setEnabled(true);
        QApplication::setActiveWindow(&frame);
        frame.activateWindow();
        openSeededCompany(benchFolder(), seedCompany, QByteArray::number(kLines) + '\n');
        // The status bar's working year, as the login shows it: the windows take
        // their working day from it.
        frame.setPanelText(session::WorkingYearPanel, core::session().WorkingYear);
        shell::registerProgramWindows();
        QApplication::processEvents();
    }
};

Program& program()
{
    static Program* p = new Program;
    return *p;
}

// The account's statement, opened as its account list opens it.
CARIEKSTRE* openStatement()
{
    ui::forms().unload<CARIEKSTRE>();
    if (ui::Form* picker = ui::forms().open(QStringLiteral("CARIHESAPEKSTRESI"))) picker->showWindow();
    QApplication::processEvents();
    CARIEKSTRE* w = ui::forms().get<CARIEKSTRE>();
    if (!w) return nullptr;
    w->TxtAhs->setText(QStringLiteral("120"));
    w->TxtGrp->setText(QStringLiteral("01"));
    w->TxtHsp->setText(kAccount);
    w->TxtHspAd->setText(kTitle);
    w->showWindow();
    w->TxtHsp->setFocus();
    ui::postKey(nullptr, Qt::Key_Return);
    w->bringToFront();
    QApplication::processEvents();
    return ui::forms().find<CARIEKSTRE>();
}

// Times one click: from the click to its end with the window painted, and the
// longest time without an answer.
template <typename Act>
void timedClick(benchmark::State& state, Heartbeat& heart, const Act& act)
{
    QElapsedTimer clock;
    heart.start();
    clock.start();
    act();
    QApplication::processEvents();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    heart.stop();
}

void BM_ShipmentsTabFirstTime(benchmark::State& state)
{
    program();
    Heartbeat heart;
    for (auto _ : state) {
        CARIEKSTRE* w = openStatement();
        if (!w) {
            state.SkipWithError("no statement");
            break;
        }
        timedClick(state, heart, [&] { w->StyleButon6->onClick(); });
        if (w->GRID6->Rows() != kLines + 1) state.SkipWithError("not every line listed");
    }
    state.counters["frozen_ms"] = heart.longestOfAll();
    ui::forms().unloadAll();
}

void BM_ShipmentsTabAgain(benchmark::State& state)
{
    program();
    CARIEKSTRE* w = openStatement();
    if (!w) {
        state.SkipWithError("no statement");
        return;
    }
    w->StyleButon6->onClick();
    Heartbeat heart;
    for (auto _ : state) {
        w->StyleButon1->onClick();
        QApplication::processEvents();
        timedClick(state, heart, [&] { w->StyleButon6->onClick(); });
    }
    state.counters["frozen_ms"] = heart.longestOfAll();
    ui::forms().unloadAll();
}

void BM_ShipmentsAra(benchmark::State& state)
{
    program();
    CARIEKSTRE* w = openStatement();
    if (!w) {
        state.SkipWithError("no statement");
        return;
    }
    w->StyleButon6->onClick();
    Heartbeat heart;
    for (auto _ : state) timedClick(state, heart, [&] { w->BtnAra->onClick(); });
    state.counters["frozen_ms"] = heart.longestOfAll();
    ui::forms().unloadAll();
}

// The invoicing window over the account's lines of 2009, its list not read yet.
CARI* invoicingWindow(benchmark::State& state)
{
    program();
    CARI* w = ui::forms().show<CARI>();
    if (!w) {
        state.SkipWithError("no invoicing window");
        return nullptr;
    }
    w->DtBit->setValue(QDate(2009, 12, 31));
    w->DtBas->setValue(QDate(2009, 1, 1));
    w->CmbHsp->setText(kTitle);
    return w;
}

// A floor's turns: the bound statement stepped through every line, then finalized.
void stepEveryLine(benchmark::State& state, sqlite3_stmt* s)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int rows = stepAll(s);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (rows != kLines) state.SkipWithError("the floor did not read every line");
    }
    sqlite3_finalize(s);
}

void BM_InvoicingGoster(benchmark::State& state)
{
    CARI* w = invoicingWindow(state);
    if (!w) return;
    QApplication::processEvents();
    Heartbeat heart;
    for (auto _ : state) {
        timedClick(state, heart, [&] { w->Fltr->onClick(); });
        if (w->GRID1->Rows() != kLines + 1) state.SkipWithError("not every line listed");
    }
    state.counters["frozen_ms"] = heart.longestOfAll();
    ui::forms().unloadAll();
}

// The floor of the tab: its statement, bound as the panel binds it, stepped
// on the raw handle with every column read as text.
void BM_ShipmentsTabFloor(benchmark::State& state)
{
    program();
    namespace sb = billing::statementbilling::store;
    sqlite3* h = handleOf(core::companyDb());
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = sb::uninvoicedLinesSql(sb::Domain::International).toUtf8();
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const QByteArray params[] = {core::formats().QuantityFormat.toUtf8(), kAccount.toUtf8(),
                                 QByteArrayLiteral("2009-01-01"), QByteArrayLiteral("2010-01-01")};
    for (int i = 0; i < 4; ++i) sqlite3_bind_text(s, i + 1, params[i].constData(), -1, SQLITE_TRANSIENT);
    stepEveryLine(state, s);
}

// The invoicing window activated again over its 20,000 listed lines, after
// the invoice list: its layout, the clicks' time and the longest pause.
void BM_InvoicingActivate(benchmark::State& state)
{
    CARI* w = invoicingWindow(state);
    if (!w) return;
    w->Fltr->onClick();
    QApplication::processEvents();
    if (w->GRID1->Rows() != kLines + 1) state.SkipWithError("not every line listed");
    Heartbeat heart;
    for (auto _ : state) {
        if (ui::Form* other = ui::forms().open(QStringLiteral("FATURALIST"))) other->showWindow();
        QApplication::processEvents();
        timedClick(state, heart, [&] { w->showWindow(); });
    }
    state.counters["frozen_ms"] = heart.longestOfAll();
    ui::forms().unloadAll();
}

// The floor of "Göster": the window's own statement (store::UninvoicedLinesSql),
// bound as the window binds it, stepped on the raw handle with every column
// read as text.
void BM_InvoicingGosterFloor(benchmark::State& state)
{
    program();
    sqlite3* h = handleOf(core::companyDb());
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, billing::invoicing::store::UninvoicedLinesSql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const core::NumberFormats& f = core::formats();
    const QByteArray params[] = {f.LocalPriceFormat.toUtf8(),      f.LocalAmountFormat.toUtf8(),
                                 f.Currency1AmountFormat.toUtf8(), f.Currency2AmountFormat.toUtf8(),
                                 kAccount.toUtf8(),                QByteArrayLiteral("2009-01-01"),
                                 QByteArrayLiteral("2009-12-31")};
    for (int i = 0; i < 7; ++i) sqlite3_bind_text(s, i + 1, params[i].constData(), -1, SQLITE_TRANSIENT);
    stepEveryLine(state, s);
}

void clicks(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5); }
BENCHMARK(BM_ShipmentsTabFirstTime)->Apply(clicks);
BENCHMARK(BM_ShipmentsTabAgain)->Apply(clicks);
BENCHMARK(BM_ShipmentsTabFloor)->Apply(clicks);
BENCHMARK(BM_ShipmentsAra)->Apply(clicks);
BENCHMARK(BM_InvoicingGoster)->Apply(clicks);
BENCHMARK(BM_InvoicingGosterFloor)->Apply(clicks);
BENCHMARK(BM_InvoicingActivate)->Apply(clicks);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace statement_shipments_bench
