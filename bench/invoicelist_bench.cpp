// The invoice list without the window: a month of invoices (sale and VAT summed
// per invoice, every cell formatted as the grid shows it) through
// billing::invoicing::store::eachListedInvoice, beside the same rows read by
// hand on the raw SQLite handle of the same connection, each with its time to
// the first row. The company holds 100,000 invoices
// (a sale and a VAT header each, with their money lines) among 1,000,000 ledger
// headers.
#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <vector>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "firstrow.h"
#include "billing/invoicing/store_list.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace invoicelist_bench {
namespace {

const int kInvoices = benchRows(100000);
const int kLedger = benchRows(1000000);
const QDate kFirstDay(2007, 1, 1), kFrom(2009, 7, 1), kTo(2009, 7, 31);
constexpr int kDays = 1000;   // invoices spread over the days from kFirstDay

void exec(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed: ") + q.lastQuery());
}

db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Transaction t(conn);
        QSqlQuery card(conn.sql()), kayit(conn.sql()), money(conn.sql());
        card.prepare(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) "
                                    "VALUES (?, ?, ?, 120, '01', 0)"));
        for (int a = 1; a <= 200; ++a) {
            const QString id = QStringLiteral("%1").arg(a, 4, 10, QLatin1Char('0'));
            exec(card, {id, QStringLiteral("MÜŞTERİ %1").arg(a), QStringLiteral("MÜŞTERİ %1 LİMİTED ŞİRKETİ").arg(a)});
        }
        kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                     "Evrak_Kodu, Evrak_No, islem_Kod, Sil) VALUES (?, ?, ?, '01', ?, ?, '01', '001', "
                                     "?, ?, ?, 0)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Vade, Tutar_Ytl, "
                                     "Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'NAKLİYE', ?, ?, ?, ?, ?, ?)"));
        qint64 next = 0;
        for (int i = 1; i <= kInvoices; ++i) {
            const QString day = text::isoDate(kFirstDay.addDays(i % kDays));
            const QString account = QStringLiteral("%1").arg(1 + i % 200, 4, 10, QLatin1Char('0'));
            const QString number = QString::number(i);
            const bool usd = i % 4 == 0;
            const double rate = usd ? 1.5 : 0, net = 1000 + i % 500, vat = net * 0.18;
            const QString currency = usd ? QStringLiteral("USD") : QStringLiteral("YTL");
            for (int part = 0; part < 2; ++part) {
                ++next;
                exec(kayit, {next, day, 120, account, part == 0 ? 600 : 391, 1, number, part == 0 ? 2 : 3});
                const double ytl = part == 0 ? net : vat;
                exec(money, {next, currency, rate, day, ytl, usd ? ytl / rate : 0.0, 0.0});
            }
        }
        // Other postings: payments and expenses of other documents.
        for (qint64 n = next; n < kLedger; ++n) {
            ++next;
            exec(kayit, {next, text::isoDate(kFirstDay.addDays(n % kDays)), 100, QStringLiteral("001"), 320, 9,
                         QStringLiteral("K%1").arg(n), 9});
        }
        t.commit();
        conn.execute(QStringLiteral("ANALYZE"));
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

QString columnText(sqlite3_stmt* s, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

billing::invoicing::store::InvoiceListFilter month() { return {kFrom, kTo, {}, {}, {}, {}}; }

int expectedRows() {
    int n = 0;
    for (int i = 1; i <= kInvoices; ++i) {
        const QDate d = kFirstDay.addDays(i % kDays);
        if (d >= kFrom && d <= kTo) ++n;
    }
    return n;
}

void BM_InvoiceList(benchmark::State& state) {
    db::Connection& c = company();
    const core::NumberFormats& f = core::formats();
    const billing::invoicing::store::ListPatterns p{f.LocalAmountFormat, f.Currency1AmountFormat,
                                                    f.Currency2AmountFormat};
    const int expected = expectedRows();
    FirstRowClock first;
    for (auto _ : state) {
        int n = 0;
        first.start();
        billing::invoicing::store::eachListedInvoice(c, month(), p, [&](QStringList& cells) {
            first.row();
            benchmark::DoNotOptimize(cells);
            ++n;
        });
        if (n != expected) state.SkipWithError("not every invoice of the month was read");
    }
    first.report(state);
    state.counters["rows"] = expected;
}
BENCHMARK(BM_InvoiceList)->Unit(benchmark::kMillisecond);

// The floor: the same rows as a competent SQL writer reads them by hand. The
// headers of the period come in the list's order from the list's index (date,
// then number; only the live headers of the two classes, with the columns the
// read needs), each with its money lines, card, kind and the live VAT header of
// its number (the VAT headers' own index); nothing is sorted or grouped before
// the first row. The lines of one date and number are summed by hand, their
// key compared byte for byte; the amounts are formatted as the grid shows them
// and the dates cut from their ISO text. The rows are checked against the
// project's once before timing.
QString dottedDay(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return QString();
    const char* iso = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    if (sqlite3_column_bytes(s, i) < 10) return QString::fromUtf8(iso);
    const char dotted[] = {iso[8], iso[9], '.', iso[5], iso[6], '.', iso[0], iso[1], iso[2], iso[3]};
    return QString::fromLatin1(dotted, 10);
}

// The key of one listed row as raw bytes of its columns (VAT header .. line text).
QByteArray rowKey(sqlite3_stmt* s, int first, int last) {
    QByteArray key;
    for (int i = first; i <= last; ++i) {
        key += char('0' + sqlite3_column_type(s, i));
        key.append(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
        key += '\0';
    }
    return key;
}

void BM_InvoiceListRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "SELECT k.Tarih, k.Evrak_No, k1.Kayit_No, k.Evrak_Kodu, e.Aciklama, h.TAMUNVAN, ch.Doviz_Kuru, ch.islem_Dvz, "
        "ch.Vade, ch.Aciklama, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2 "
        "FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
        "JOIN Hesaplar h ON h.MID1 = k.B_MID AND h.Grupkod = k.B_Gr AND h.Sil = 0 "
        "JOIN Kayit k1 ON k1.Evrak_No = k.Evrak_No AND k1.islem_Kod = 3 AND k1.Sil = 0 "
        "JOIN Evrak_Turu e ON e.Evrak_Kodu = k.Evrak_Kodu "
        "WHERE k.B_Hs IN (120, 320) AND k.Sil = 0 AND k.Tarih BETWEEN ?1 AND ?2 "
        "ORDER BY k.Tarih, k.Evrak_No, k1.Kayit_No";
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const core::NumberFormats& f = core::formats();
    const QByteArray from = text::isoDate(kFrom).toUtf8(), to = text::isoDate(kTo).toUtf8();
    const int expected = expectedRows();
    const QString ratePattern = QStringLiteral("###,##0.0000");
    struct Listed {
        QByteArray key;
        QStringList cells;
        double sum[3] = {0, 0, 0};
        bool summed[3] = {false, false, false};
    };
    const QString* amountPatterns[3] = {&f.LocalAmountFormat, &f.Currency1AmountFormat, &f.Currency2AmountFormat};
    const auto read = [&](const std::function<void(QStringList&)>& onRow) {
        sqlite3_bind_text(s, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, to.constData(), -1, SQLITE_STATIC);
        // The rows of one date and number, in their VAT headers' order.
        std::vector<Listed> block;
        QByteArray blockDay, blockNumber;
        const auto flush = [&] {
            for (Listed& l : block) {
                for (int k = 0; k < 3; ++k)
                    if (l.summed[k]) l.cells[9 + k] = text::formatValue(l.sum[k], *amountPatterns[k]);
                onRow(l.cells);
            }
            block.clear();
        };
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QByteArray day(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
            const QByteArray number(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1));
            if (!block.empty() && (day != blockDay || number != blockNumber)) flush();
            blockDay = day;
            blockNumber = number;
            const bool noRate = sqlite3_column_type(s, 6) == SQLITE_NULL;
            const QByteArray key = rowKey(s, 2, 9);
            auto l = std::find_if(block.begin(), block.end(), [&](const Listed& b) { return b.key == key; });
            if (l == block.end()) {
                Listed fresh{key, {}};
                fresh.cells << columnText(s, 2) << columnText(s, 0) << columnText(s, 3) << dottedDay(s, 0)
                            << columnText(s, 1) << columnText(s, 4) << columnText(s, 5) << columnText(s, 9)
                            << QStringLiteral("+") << QString() << QString() << QString()
                            << (noRate ? QString() : text::formatValue(sqlite3_column_double(s, 6), ratePattern))
                            << columnText(s, 7) << dottedDay(s, 8);
                block.push_back(std::move(fresh));
                l = block.end() - 1;
            }
            for (int k = 0; k < 3; ++k) {
                if (sqlite3_column_type(s, 10 + k) == SQLITE_NULL) continue;
                l->sum[k] += sqlite3_column_double(s, 10 + k);
                l->summed[k] = true;
            }
        }
        flush();
        sqlite3_reset(s);
    };
    {
        QList<QStringList> mine, project;
        read([&](QStringList& cells) { mine << cells; });
        const billing::invoicing::store::ListPatterns p{f.LocalAmountFormat, f.Currency1AmountFormat,
                                                        f.Currency2AmountFormat};
        billing::invoicing::store::eachListedInvoice(c, month(), p, [&](QStringList& cells) { project << cells; });
        if (mine != project) {
            state.SkipWithError("the floor does not read the project's rows");
            sqlite3_finalize(s);
            return;
        }
    }
    FirstRowClock first;
    for (auto _ : state) {
        int n = 0;
        first.start();
        read([&](QStringList& cells) {
            first.row();
            benchmark::DoNotOptimize(cells);
            ++n;
        });
        if (n != expected) state.SkipWithError("not every invoice of the month was read");
    }
    first.report(state);
    state.counters["rows"] = expected;
    sqlite3_finalize(s);
}
BENCHMARK(BM_InvoiceListRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) { return runBenchmarks(argc, argv); }

}  // namespace invoicelist_bench
