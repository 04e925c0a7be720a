// The login as the clerk waits for it, driving the real windows offscreen:
// "Onayla" to the dashboard in one process (BM_Login), and as the first login
// of a freshly started program (BM_FirstLogin), beside a floor that opens the
// same files and reads the login's rows by hand (BM_LoginFloor); and what the
// login ran before at every start, PRAGMA quick_check of every page of the
// company file (BM_WholeFileCheck).
// The company: the schema of every company file, a year of documents (10,000
// invoices, 5,000 collections, 50,000 vehicle expenses and 5,000 CMR notes, as
// scaled by DRAVONIK_BENCH_ROWS), 40 vehicles of which a dozen have their
// traffic insurance ending in the login's days, carnets and drivers. The
// login reads none of the documents; they give the file its size.
// DRAVONIK_BENCH_FOLDER=DIR keeps the program folder in DIR/login between runs.
// DRAVONIK_BENCH_BUSY=N keeps N threads spinning meanwhile (a loaded machine).
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "benchdb.h"
#include "benchsize.h"
#include "firstrow.h"
#include "freshprocess.h"
#include "seededcompany.h"
#include "ledgerseed.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/setup.h"
#include "documents/carnets/store.h"
#include "platform/clock.h"
#include "platform/db/db.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/net/net.h"
#include "platform/registry/registry.h"
#include "session/GIRIS.h"
#include "session/setupsteps.h"
#include "shell/MDIForm1.h"
#include "shell/YENILIKLER.h"
#include "shell/setupsteps.h"
#include "shell/shell.h"

namespace login_bench {
namespace {

constexpr int kVehicles = 40;

// The program folder: kept in DRAVONIK_BENCH_FOLDER/login between runs
// (seeded once, marked "seeded"), else a temporary one.
QDir benchFolder()
{
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("DRAVONIK_BENCH_FOLDER");
    if (kept.isEmpty()) return QDir(temporary.path());
    const QString folder = QDir(kept).filePath(QStringLiteral("login"));
    QDir().mkpath(folder);
    return QDir(folder);
}

void seedCompany(const QDir& dir, const QString& path)
{
    QFile::copy(dir.filePath("Cari_Hesap.mdb"), path);
    db::Connection& conn = db::Connection::open(path);
    sqlite3* h = handleOf(conn);
    db::Transaction t(conn);
    ledgerseed::insertEach(h, "INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (?1, ?2, ?3, 0)",
                           kVehicles, [](sqlite3_stmt* s, int n) {
                               sqlite3_bind_int(s, 1, n);
                               bindText(s, 2, QStringLiteral("34 AB %1").arg(99 + n));
                               sqlite3_bind_int(s, 3, n <= 30 ? 1 : 0);
                           });
    ledgerseed::insertEach(h, "INSERT INTO Sofor_Yd (Ad_Soyad, Sil) VALUES (?1, 0)", 60, [](sqlite3_stmt* s, int n) {
        bindText(s, 1, QStringLiteral("ŞOFÖR %1").arg(n));
    });
    // Carnets of the year, each ending a year after it began, handed back.
    ledgerseed::insertEach(h,
                           "INSERT INTO Karne_Tanim (ID, Karne_No, Bas_Trh, Bit_Trh, Plaka, Teslim) VALUES (?1, ?2, "
                           "?3, ?4, ?5, 1)",
                           500, [](sqlite3_stmt* s, int n) {
                               const QDate from = QDate(2009, 1, 1).addDays(n % 365);
                               sqlite3_bind_int(s, 1, n);
                               bindText(s, 2, QStringLiteral("K%1").arg(n));
                               bindText(s, 3, from.toString(Qt::ISODate));
                               bindText(s, 4, from.addYears(1).toString(Qt::ISODate));
                               bindText(s, 5, QStringLiteral("34 AB %1").arg(99 + 1 + n % kVehicles));
                           });
    const auto customerOf = [](int n) { return QStringLiteral("%1").arg(1 + n % 2000, 5, 10, QChar('0')); };
    qint64 next = 1;
    next = ledgerseed::invoices(h, next, benchRows(10000), {2009, 1, 1}, 365, customerOf);
    next = ledgerseed::collections(h, next, benchRows(10000) / 2, {2009, 1, 1}, 365, customerOf);
    next = ledgerseed::expenses(h, next, benchRows(50000), {2009, 1, 1}, 365, kVehicles, QStringLiteral("00003"));
    ledgerseed::cmrNotes(h, benchRows(5000), {2009, 1, 1});
    t.commit();
    conn.execute(QStringLiteral("ANALYZE"));
}

// The program folder set up and its company seeded (once), opened as the session's company.
void openCompany() { openSeededCompany(benchFolder(), seedCompany, QByteArrayLiteral("seeded\n")); }

struct Program {
    ui::MainFrame frame;
    ui::MessageScript messages;   // a message would wait for a person
    Program()
    {
        messages.agreeToAll();
        frame.resize(1400, 1000);
        frame.show();
        frame.setEnabled(true);
        QApplication::setActiveWindow(&frame);
        frame.activateWindow();
        openCompany();
        shell::registerProgramWindows();
        QApplication::processEvents();
    }
};

Program& program()
{
    static Program* p = new Program;
    return *p;
}



// Before each login: no window, no open file, the user signed off (and, for
// the uncached runs, the files out of the page cache).
void beforeLogin(const QDir& dir, bool uncached)
{
    ui::forms().unloadAll();
    QApplication::processEvents();
    db::Connection::closeAll();
    {
        auto config = db::Connection::openAsIs(dir.filePath("config.mdb"));
        config->execute(QStringLiteral("UPDATE USERS SET CONNECTED = 0"));
    }
    if (uncached)
        for (const char* file : {"config.mdb", "MUHASEBE/BUYUK.MDB"}) evict(dir.filePath(QString::fromLatin1(file)));
}

// The login through the real window: from "Onayla" to the dashboard with the
// company open and its events handled (the watch list read, the day's rates),
// cached or with the files evicted first (`range(0)` 1). `frozen_ms`: the
// longest the program handled no event.
void BM_Login(benchmark::State& state)
{
    program();
    const QDir dir = benchFolder();
    const bool uncached = state.range(0) == 1;
    QDir::setCurrent(dir.path());
    registry::setBaseFolder(dir.filePath("registry"));
    // The executable's version stamp and the updater, as "--setup" leaves them.
    session::addSessionSetupSteps(dir.path(), QCoreApplication::applicationFilePath());
    Heartbeat beat;
    for (auto _ : state) {
        beforeLogin(dir, uncached);
        GIRIS* w = nullptr;
        // The first start in a folder writes its compatibility values and ends once.
        for (int i = 0; i < 2 && !w; ++i) {
            ui::forms().open(QStringLiteral("GIRIS"));
            QApplication::processEvents();
            w = ui::forms().find<GIRIS>();
        }
        if (!w) {
            state.SkipWithError("no login window");
            break;
        }
        w->Text1->setText(QStringLiteral("ADMIN"));
        w->Text2->setText(QStringLiteral("admin"));
        w->Combo1->setListIndex(w->Combo1->findText(QStringLiteral("BUYUK")));
        QElapsedTimer clock;
        beat.start();
        clock.start();
        w->command1->onClick();
        QApplication::processEvents();
        const qint64 ns = clock.nsecsElapsed();
        beat.stop();
        if (ui::forms().find<GIRIS>() || core::session().CompanyName != QStringLiteral("BUYUK")) {
            const std::string said = program().messages.texts().join(QLatin1Char('|')).toStdString();
            state.SkipWithError(("the login did not finish: " + said).c_str());
            break;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
    state.counters["frozen_ms"] = beat.longestOfAll();
}

// One login in a fresh process (the bench started again with
// "--first-login FOLDER" in the program folder): the program's windows registered, the login window opened
// on the program's window, then "Onayla" timed to the dashboard with its
// events handled, and the events of the next moments too (whatever the login
// left for after its first paint). The child prints the wall time, its CPU
// time and the longest time the program handled no event, in ms.
int firstLoginChild(const QDir& dir)
{
    QElapsedTimer start;
    start.start();
    // As the program starts: the program folder current, its schema steps and
    // windows registered, its update folder the update server.
    QDir::setCurrent(dir.path());
    registry::setBaseFolder(dir.filePath("registry"));
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    shell::registerProgramWindows();
    net::setUpdateBaseUrl(shell::updateBaseUrlFor(dir.path()));
    // A day of the company's year on which a dozen insurances near their end
    // (set up by BM_FirstLogin): the watch list shows them.
    sysclock::set(QDateTime(QDate(2009, 6, 1), QTime(12, 0)));
    ui::MessageScript messages;
    messages.agreeToAll();
    MDIForm1 frame;
    frame.start();
    QApplication::processEvents();
    GIRIS* w = ui::forms().find<GIRIS>();
    // The first start in a folder writes its compatibility values and ends once.
    if (!w) {
        ui::forms().open(QStringLiteral("GIRIS"));
        QApplication::processEvents();
        w = ui::forms().find<GIRIS>();
    }
    if (!w) {
        std::fprintf(stdout, "error no login window\n");
        return 1;
    }
    w->Text1->setText(QStringLiteral("ADMIN"));
    w->Text2->setText(QStringLiteral("admin"));
    w->Combo1->setListIndex(w->Combo1->findText(QStringLiteral("BUYUK")));
    QApplication::processEvents();
    // A profiler's control fifo (perf record --control fifo:...) sees the click alone.
    const QByteArray control = qgetenv("DRAVONIK_BENCH_PROFILE_FIFO");
    const auto tellProfiler = [&](const char* word) {
        if (control.isEmpty()) return;
        QFile f(QString::fromLocal8Bit(control));
        if (f.open(QIODevice::WriteOnly)) f.write(word);
    };
    Heartbeat beat;
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    QElapsedTimer clock;
    tellProfiler("enable\n");
    beat.start();
    clock.start();
    w->command1->onClick();
    QApplication::processEvents();
    const qint64 ns = clock.nsecsElapsed();
    tellProfiler("disable\n");
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    // What waits for the event loop after the login counts as well.
    QEventLoop after;
    QTimer::singleShot(400, &after, &QEventLoop::quit);
    after.exec();
    const double frozen = beat.stop();
    if (ui::forms().find<GIRIS>() || core::session().CompanyName != QStringLiteral("BUYUK")) {
        std::fprintf(stdout, "error the login did not finish: %s\n",
                     messages.texts().join(QLatin1Char('|')).toUtf8().constData());
        return 1;
    }
    const double cpuMs = double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    // Which of what the first login builds are on screen: the dashboard, the watch list, the notes.
    int shown = 0;
    for (const char* code : {"MAIN", "BELGEKONTROL", "YENILIKLER"})
        if (ui::Form* f = ui::forms().findLoaded(QString::fromLatin1(code)); f && f->isVisible()) ++shown;
    std::fprintf(stdout, "login %.3f %.3f %.3f %d %.3f\n", double(ns) / 1e6, cpuMs, frozen, shown,
                 double(start.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    ui::forms().unloadAll();
    return 0;
}

// The first login of a freshly started program (`frozen_ms`: the longest time
// the program handled no event, the worst of the runs; `cpu_ms` the child's
// CPU from the click to the dashboard; `windows` how many of the dashboard,
// the watch list and the notes of an update it showed, 3 as set up here; the
// time is the click's to the dashboard). Each iteration starts a new process
// on the cached files.
void BM_FirstLogin(benchmark::State& state)
{
    const QDir dir = benchFolder();
    {
        // The company seeded, the session's setup in place, then every file closed for the child.
        program();
        QDir::setCurrent(dir.path());
        registry::setBaseFolder(dir.filePath("registry"));
        session::addSessionSetupSteps(dir.path(), QCoreApplication::applicationFilePath());
        shell::addShellSetupSteps(dir.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR "/../update"));
        // A dozen insurances ending in the child's days (it logs in on 1 June 2009).
        core::companyDb().execute(QStringLiteral(
            "UPDATE Arac_Tanim_Yd SET Trf_Sigorta = 'TS-' || ID, Trf_Tarihi = '2009-06-03' WHERE ID <= 12 "
            "AND Trf_Tarihi IS NOT '2009-06-03'"));
        beforeLogin(dir, false);
        db::Connection::closeAll();
    }
    // The notes of an update, which the login shows once.
    const auto writeNotes = [&] {
        QFile notes(dir.filePath(shell::NotesFileName));
        if (notes.open(QIODevice::WriteOnly))
            notes.write("\"Sevkiyat listesi yıl boyu okunur\",\"Fatura listesi yenilendi\",\"İcmal tablosu hızlandı\"\r\n");
    };
    double worstFrozen = 0, cpuMs = 0;
    int runs = 0, shown = 0;
    for (auto _ : state) {
        {
            auto config = db::Connection::openAsIs(dir.filePath("config.mdb"));
            config->execute(QStringLiteral("UPDATE USERS SET CONNECTED = 0"));
        }
        db::Connection::closeAll();
        writeNotes();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DRAVONIK_BENCH_LOCK"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-login"), dir.path()});
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            state.SkipWithError("the login process did not end");
            break;
        }
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QStringList words = out.section(QStringLiteral("login "), 1).simplified().split(u' ');
        if (child.exitCode() != 0 || words.size() < 4) {
            state.SkipWithError(("the login failed: " + out.toStdString()).c_str());
            break;
        }
        state.SetIterationTime(words[0].toDouble() / 1e3);
        cpuMs += words[1].toDouble();
        worstFrozen = std::max(worstFrozen, words[2].toDouble());
        shown = words[3].toInt();
        ++runs;
    }
    // The other logins show no notes.
    QFile::remove(dir.filePath(shell::NotesFileName));
    state.counters["cpu_ms"] = runs ? cpuMs / runs : 0.0;
    state.counters["frozen_ms"] = worstFrozen;
    state.counters["windows"] = shown;
}

// The floor: the same files opened and the login's rows read by hand (the
// user and the company access, the live-session mark written, the company's
// year and amount patterns, the day's rates and the watch list's documents).
void BM_LoginFloor(benchmark::State& state)
{
    program();
    const QDir dir = benchFolder();
    const bool uncached = state.range(0) == 1;
    const auto read = [](sqlite3* h, const char* sql, const QVariantList& params = {}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) return -1;
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray b = params[i].toString().toUtf8();
            sqlite3_bind_text(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        const int n = stepAll(s);
        sqlite3_finalize(s);
        return n;
    };
    const documents::carnets::store::WatchWindow watch = documents::carnets::store::watchWindow(QDate(2009, 6, 1));
    for (auto _ : state) {
        beforeLogin(dir, uncached);
        QElapsedTimer clock;
        clock.start();
        auto config = db::Connection::openAsIs(dir.filePath("config.mdb"));
        sqlite3* h = handleOf(*config);
        int rows = read(h, "SELECT * FROM USERS WHERE USERAD = ?", {QStringLiteral("ADMIN")});
        rows += read(h, "SELECT * FROM SRKTUSERS WHERE USERCODE = ? AND SIRKETCODE = ?", {QStringLiteral("001"), QStringLiteral("BUYUK")});
        read(h, "UPDATE USERS SET CONNECTED = 1 WHERE USERCODE = '001'");
        rows += read(h, "SELECT OKUMA, YAZMA FROM SECRET WHERE USERCODE = '001' AND FORMADI = 'BELGEKONTROL'");
        auto company = db::Connection::openAsIs(dir.filePath("MUHASEBE/BUYUK.MDB"));
        sqlite3* k = handleOf(*company);
        rows += read(k, "SELECT * FROM SIRKET");
        rows += read(k, "SELECT * FROM PARATANIM");
        rows += read(k, "SELECT D_Satis FROM Kurlar WHERE Tarih = ? ORDER BY ID", {QStringLiteral("2009-06-01")});
        rows += read(k, documents::carnets::store::ExpiringDocumentsSql,
                     {watch.first.toString(Qt::ISODate), watch.last.addDays(1).toString(Qt::ISODate)});
        benchmark::DoNotOptimize(rows);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// What the login ran before on the GUI thread and now runs only after a save
// cut short: PRAGMA quick_check over every page of the company file.
void BM_WholeFileCheck(benchmark::State& state)
{
    program();
    const QDir dir = benchFolder();
    const bool uncached = state.range(0) == 1;
    for (auto _ : state) {
        db::Connection::closeAll();
        if (uncached) evict(dir.filePath("MUHASEBE/BUYUK.MDB"));
        QElapsedTimer clock;
        clock.start();
        db::Connection::open(dir.filePath("MUHASEBE/BUYUK.MDB")).quickCheck();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// Timed by hand.
void manualMs(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond); }
// Three runs each: every run logs in anew.
void threeRuns(benchmark::internal::Benchmark* b) { manualMs(b->Iterations(3)); }

// The login leaves the session's own files and marks behind it: the floor and
// the file's check come after it.
BENCHMARK(BM_Login)->Arg(0)->Arg(1)->Apply(threeRuns);
BENCHMARK(BM_FirstLogin)->Apply(manualMs)->Iterations(5);
BENCHMARK(BM_LoginFloor)->Arg(0)->Arg(1)->Apply(threeRuns);
BENCHMARK(BM_WholeFileCheck)->Arg(0)->Arg(1)->Apply(threeRuns);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--first-login") == 0) return firstLoginChild(QDir(QString::fromLocal8Bit(argv[2])));
    // The busy threads (DRAVONIK_BENCH_BUSY) load the machine for the children too.
    const BusyCores busy;
    return runBenchmarks(argc, argv);
}

}  // namespace login_bench
