// The driver store on a company with 5,000 drivers, each beside its floor: the
// same statements stepped through the raw SQLite API on the same handle (so with
// the same collation and LIKE) in the same run.
//  - saving a new driver with his personnel account (one write transaction:
//    the driver's row, the next personnel code, the account's row);
//  - the driver list's search ("ali" anywhere in the name) read to its end.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/setup.h"
#include "masterdata/fleet/store.h"
#include "platform/db/db.h"

namespace fleet_bench {
namespace {

namespace store = fleet::store;

const int kDrivers = benchRows(5000);
const char* const kSearch = "ali";

const char* const kFirstNames[] = {"Ali", "Mehmet", "Ahmet", "Hüseyin", "İsmail", "Veli", "Şükrü", "Oğuz", "Çetin",
                                   "Gökhan"};
const char* const kLastNames[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın",
                                  "Arslan", "Doğan", "Kılıç", "Aslan", "Çetinkaya", "Kara", "Koç", "Kurt"};

QString driverName(int i) {
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kFirstNames[i % 10]), QString::fromUtf8(kLastNames[(i / 10) % 16]))
        .arg(i);
}

store::Driver sampleDriver(int i) {
    store::Driver d;
    d.Ad_Soyad = driverName(i);
    d.Adres = QStringLiteral("Atatürk Cad. No: %1 Kadıköy").arg(i);
    d.Ev_Tel = QStringLiteral("0216 555 %1").arg(i % 10000, 4, 10, QChar(u'0'));
    d.Cep_Tel = QStringLiteral("0532 444 %1").arg(i % 10000, 4, 10, QChar(u'0'));
    d.Pasaport_No = QStringLiteral("U%1").arg(1000000 + i);
    d.Pasaport_Trh = QDate(2010, 1 + i % 12, 1 + i % 28);
    d.Vize_Ulke[0] = QStringLiteral("ALMANYA");
    d.Vize_Tarihi[0] = QDate(2009, 6, 30);
    d.Sag_Sigorta = QStringLiteral("S-%1").arg(i);
    d.Sag_Tarihi = QDate(2009, 12, 31);
    d.Prim_Oran = 2.5;
    return d;
}

class BenchCompany {
public:
    BenchCompany() {
        core::setupProgramFolder(dir_.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
        const QString path = dir_.filePath(QStringLiteral("MUHASEBE/FLEET.MDB"));
        QFile::copy(dir_.filePath(QStringLiteral("Cari_Hesap.mdb")), path);
        c_ = &db::Connection::open(path);
        // No disk syncs on either side of the save pair: on a disk shared with
        // builds the commit's syncs, not the statements, decided single runs.
        c_->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Transaction t(*c_);
        for (int i = 0; i < kDrivers; ++i) {
            store::SaveOptions o;
            o.personnelAccount = true;
            store::saveDriver(*c_, sampleDriver(i), o);
        }
        t.commit();
    }
    ~BenchCompany() { db::Connection::closeAll(); }
    db::Connection& c() { return *c_; }

private:
    QTemporaryDir dir_;
    db::Connection* c_ = nullptr;
};

db::Connection& company() {
    static BenchCompany b;
    return b.c();
}

int next = 1000000;

void BM_SaveDriverWithAccount(benchmark::State& state) {
    db::Connection& c = company();
    // The driver search beside it reads the same drivers whichever runs first.
    const AddedRowsRemoved drivers(c, "Sofor_Yd"), accounts(c, "Diger_Hs");
    store::SaveOptions o;
    o.personnelAccount = true;
    for (auto _ : state) {
        const store::SaveResult r = store::saveDriver(c, sampleDriver(++next), o);
        benchmark::DoNotOptimize(r.ID);
    }
}
BENCHMARK(BM_SaveDriverWithAccount)->Unit(benchmark::kMicrosecond);

void bindDate(sqlite3_stmt* s, int i, const std::optional<QDate>& d) {
    if (d)
        bindText(s, i, d->toString(Qt::ISODate));
    else
        sqlite3_bind_null(s, i);
}

// What the save writes, spelled out for the floor (the store writes them through the cards' door).
const char* const DriverInsertSql =
    "INSERT INTO Sofor_Yd (Ad_Soyad, Adres, Ev_Tel, Cep_Tel, NOTLAR, Adr_Ehliyet, Adr_Trh, Pasaport_No, "
    "Pasaport_Trh, Vize1, Vize2, Vize3, Vize4, Vize5, Vize1_Ulke, Vize2_Ulke, Vize3_Ulke, Vize4_Ulke, Vize5_Ulke, "
    "Vize1_Tarihi, Vize2_Tarihi, Vize3_Tarihi, Vize4_Tarihi, Vize5_Tarihi, Sag_Sigorta, Sag_Tarihi, Beynelmilel, "
    "B_Tarihi, PskDeg_No, PskDeg_Tarihi, Prim_Oran, Foto_Path) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const PersonnelInsertSql =
    "INSERT INTO Diger_Hs (Ana_Hs, Grup_Kodu, Hesap_Kodu, Hesap_Adi, Hesap_Tur) VALUES (791, '01', ?, ?, 'KC')";

// The floor: the same six statements, prepared once, rebound for each driver.
void BM_SaveDriverWithAccountRaw(benchmark::State& state) {
    db::Connection& c = company();
    // The driver search beside it reads the same drivers whichever runs first.
    const AddedRowsRemoved drivers(c, "Sofor_Yd"), accounts(c, "Diger_Hs");
    sqlite3* h = handleOf(c);
    sqlite3_stmt *begin = nullptr, *insert = nullptr, *last = nullptr, *taken = nullptr, *account = nullptr,
                 *commit = nullptr;
    sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(h, DriverInsertSql, -1, &insert, nullptr);
    sqlite3_prepare_v2(h, "SELECT MAX(ID) FROM Diger_Hs WHERE Ana_Hs = 791", -1, &last, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Diger_Hs WHERE Hesap_Kodu = ?", -1, &taken, nullptr);
    sqlite3_prepare_v2(h, PersonnelInsertSql, -1, &account, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr);
    auto run = [](sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    };
    for (auto _ : state) {
        const store::Driver d = sampleDriver(++next);
        run(begin);
        int i = 0;
        for (const QString& t : {d.Ad_Soyad, d.Adres, d.Ev_Tel, d.Cep_Tel, d.NOTLAR, d.Adr_Ehliyet}) bindText(insert, ++i, t);
        bindDate(insert, ++i, d.Adr_Trh);
        bindText(insert, ++i, d.Pasaport_No);
        bindDate(insert, ++i, d.Pasaport_Trh);
        for (const QString& t : d.Vize) bindText(insert, ++i, t);
        for (const QString& t : d.Vize_Ulke) bindText(insert, ++i, t);
        for (const auto& t : d.Vize_Tarihi) bindDate(insert, ++i, t);
        bindText(insert, ++i, d.Sag_Sigorta);
        bindDate(insert, ++i, d.Sag_Tarihi);
        bindText(insert, ++i, d.Beynelmilel);
        bindDate(insert, ++i, d.B_Tarihi);
        bindText(insert, ++i, d.PskDeg_No);
        bindDate(insert, ++i, d.PskDeg_Tarihi);
        sqlite3_bind_double(insert, ++i, *d.Prim_Oran);
        sqlite3_bind_null(insert, ++i);
        run(insert);
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(h));
        sqlite3_step(last);
        sqlite3_int64 n = sqlite3_column_int64(last, 0) + 1;
        sqlite3_reset(last);
        QString code;
        for (;; ++n) {
            code = QString::number(n).rightJustified(4, u'0');
            bindText(taken, 1, code);
            const bool used = sqlite3_step(taken) == SQLITE_ROW;
            sqlite3_reset(taken);
            if (!used) break;
        }
        bindText(account, 1, code);
        bindText(account, 2, d.Ad_Soyad);
        run(account);
        run(commit);
    }
    for (sqlite3_stmt* s : {begin, insert, last, taken, account, commit}) sqlite3_finalize(s);
}
BENCHMARK(BM_SaveDriverWithAccountRaw)->Unit(benchmark::kMicrosecond);

void BM_SearchDrivers(benchmark::State& state) {
    db::Connection& c = company();
    const QString search = QString::fromLatin1(kSearch);
    for (auto _ : state) {
        qint64 n = 0;
        store::eachDriver(c, search, [&](const store::ListRow& r) {
            benchmark::DoNotOptimize(r.Ad_Soyad.size());
            ++n;
        });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SearchDrivers)->Unit(benchmark::kMillisecond);

// The floor: the search statement stepped to its end, each row's four columns
// taken as the list takes them (the ID as a number, the texts as QStrings).
void BM_SearchDriversRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), store::DriverSearchSql, -1, &s, nullptr);
    // The store reads its pages after a key and up to a count: the whole list
    // is every row after key 0, no count.
    qint64 expected = 0;
    store::eachDriver(c, QString::fromUtf8(kSearch), [&](const store::ListRow&) { ++expected; });
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, kSearch, -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, 0);
        sqlite3_bind_int64(s, 3, -1);
        qint64 n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            store::ListRow r;
            r.ID = sqlite3_column_int64(s, 0);
            for (int i = 1; i <= 3; ++i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                const QString v = QString::fromUtf8(t, sqlite3_column_bytes(s, i));
                (i == 1 ? r.Ad_Soyad : i == 2 ? r.Ev_Tel : r.Cep_Tel) = v;
            }
            benchmark::DoNotOptimize(r.Ad_Soyad.size());
            ++n;
        }
        sqlite3_reset(s);
        if (n != expected) state.SkipWithError("the floor read other rows than the store");
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_SearchDriversRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace fleet_bench
