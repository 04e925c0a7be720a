// The statement invoicing without the window: the international list of one
// account's 2,000 uninvoiced load lines of a month
// (billing::statementbilling::store::eachUninvoicedLine, every cell formatted as
// the grid shows it), beside a hand-written statement of the same rows stepped
// on the raw SQLite handle: the month as a range on the stored date (so the
// date index can find it), each date's cell put together from its ISO text and
// the numbers formatted straight from their doubles. Each side also gives its
// time to the first row (first_row_ms). The company holds 100,000 shipments and
// 1,000,000 ledger headers.
//
// saveStatementInvoice of 200 listed lines, every second one marked, beside
// the same reads and rows written with statements prepared once in one BEGIN
// IMMEDIATE transaction, with the check of the marked lines and the read of
// the listed lines the save makes by hand. Each run is rolled back, so every
// iteration saves the same invoice afresh.
#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "firstrow.h"
#include "invoicebench.h"
#include "rawbasis.h"
#include "statementcount.h"
#include "billing/statementbilling/store.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace sb = billing::statementbilling::store;

namespace statementbilling_bench {
namespace {

using namespace invoicebench;

void BM_UninvoicedLines(benchmark::State& state) {
    db::Connection& c = company();
    FirstRowClock first;
    for (auto _ : state) {
        int n = 0;
        first.start();
        sb::eachUninvoicedLine(c, sb::Domain::International, {QStringLiteral("0001"), kFrom, kTo}, [&](QStringList& cells) {
            first.row();
            benchmark::DoNotOptimize(cells);
            ++n;
        });
        if (n != kListed) state.SkipWithError("not every listed line was read");
    }
    first.report(state);
}
BENCHMARK(BM_UninvoicedLines)->Unit(benchmark::kMillisecond);

// The same rows by hand: raw values, formatted here as the grid shows them.
void BM_UninvoicedLinesRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "SELECT y.Sefer_No, y.tarih, y.irs_No, a.Plaka, "
        "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Gond AND h.Sil = 0 LIMIT 1), "
        "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Alici AND h.Sil = 0 LIMIT 1), "
        "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Yuk_Yeri LIMIT 1)) || ' ' || TRIM(y.Yuk_ilce), "
        "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Bos_Yeri LIMIT 1)) || ' ' || TRIM(y.Bos_ilce), "
        "m.Mal_Bilgisi, y.Miktar, y.Brm, y.B_Fiyat, y.Tutar_Ytl, y.Tutar_Usd, y.Tutar_Euro, y.Kayit_No, "
        "y.islem_Dvz, y.Ftr "
        "FROM Sefer_H_Yd y JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No JOIN Mal_Tanim_Yd m ON m.Mal_Kodu = y.Mal_Kodu "
        "WHERE y.Ftr_MID1 = ?1 AND y.Ftr = 0 AND y.tarih >= ?2 AND y.tarih < ?3 "
        "AND EXISTS (SELECT 1 FROM Hesaplar h WHERE h.MID1 = y.Ftr_MID1 AND h.Sil = 0) ORDER BY y.Mal_Kodu, y.Yuk_Yeri";
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const core::NumberFormats& f = core::formats();
    const QString price = QStringLiteral("##,###0.00000"), amount = QStringLiteral("##,###0.00");
    // A stored date may carry a time: the range ends before the day after.
    const QByteArray from = text::isoDate(kFrom).toUtf8(), to = text::isoDate(kTo.addDays(1)).toUtf8();
    QString months[13];
    for (int m = 1; m <= 12; ++m) months[m] = text::monthName(m);
    FirstRowClock first;
    for (auto _ : state) {
        first.start();
        sqlite3_bind_text(s, 1, "0001", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, to.constData(), -1, SQLITE_STATIC);
        int n = 0;
        QStringList cells;
        while (sqlite3_step(s) == SQLITE_ROW) {
            first.row();
            cells.clear();
            for (int i = 0; i < 18; ++i) {
                switch (i) {
                case 1: {
                    // yyyy-MM-dd[ time] as dd.<month>.yyyy
                    const char* d = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                    const int month = (d[5] - '0') * 10 + (d[6] - '0');
                    cells << QString::fromLatin1(d + 8, 2) + u'.' + months[month] + u'.' + QString::fromLatin1(d, 4);
                    break;
                }
                case 9: cells << text::formatValue(sqlite3_column_double(s, i), f.QuantityFormat); break;
                case 11: cells << text::formatValue(sqlite3_column_double(s, i), price); break;
                case 12:
                case 13:
                case 14: cells << text::formatValue(sqlite3_column_double(s, i), amount); break;
                default: cells << textOf(s, i);
                }
            }
            benchmark::DoNotOptimize(cells);
            ++n;
        }
        sqlite3_reset(s);
        if (n != kListed) state.SkipWithError("not every listed line was read");
    }
    sqlite3_finalize(s);
    first.report(state);
}
BENCHMARK(BM_UninvoicedLinesRaw)->Unit(benchmark::kMillisecond);

sb::StatementInvoice invoice() {
    sb::StatementInvoice r;
    r.group = QStringLiteral("01");
    r.account = QStringLiteral("0001");
    r.number = QStringLiteral("90001");
    r.date = kTo;
    r.dueDate = kTo;
    r.service = QStringLiteral("NAKLİYE HİZMETİ");
    r.vatRate = QStringLiteral("18");
    r.currency = QStringLiteral("YTL");
    r.usdRate = QStringLiteral("1,5");
    r.euroRate = QStringLiteral("2");
    r.net = QStringLiteral("5.000,00");
    r.vat = QStringLiteral("900,00");
    for (int i = 1; i <= std::min(kInvoiceLines, kListed); ++i) r.lines << sb::ListedLine{i, i % 2 == 0};
    return r;
}

void BM_SaveStatementInvoice(benchmark::State& state) {
    db::Connection& c = company();
    sb::StatementInvoice r = invoice();
    // What the panel's list read with its lines: the save checks it.
    QList<qint64> keys;
    for (const sb::ListedLine& l : r.lines) keys << l.Kayit_No;
    r.shown.noteAll(sb::linesNow(c, r.domain, keys));
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        db::Transaction t(c);   // never committed: each run starts from the same rows
        const auto out = sb::saveStatementInvoice(c, r);
        if (out.refusal) state.SkipWithError(out.refusal->message.toUtf8().constData());
        count.report(state);
    }
}
BENCHMARK(BM_SaveStatementInvoice)->Unit(benchmark::kMillisecond);

// The same rows by hand (the floor shared with the invoicing window), with
// what the save must stand on by hand: the stamps of the marked lines as the
// list read them, compared first in the transaction (a line changed meanwhile
// refuses), and the stamps of the listed lines read after writing, as the
// save hands them back to the panel for its next save. (The invoice's postings
// and Fatura row are no part of it: the panel makes new invoices only.)
void BM_SaveInvoiceRaw(benchmark::State& state) {
    const int lines = std::min(kInvoiceLines, kListed);
    std::vector<qint64> keys, marked;
    for (int i = 1; i <= lines; ++i) {
        keys.push_back(i);
        if (i % 2 == 0) marked.push_back(i);
    }
    const QByteArray listed = rawbasis::numbers(keys), standing = rawbasis::numbers(marked);
    rawbasis::Stamps stamps(state, handleOf(company()), {{"Sefer_H_Yd", "Kayit_No"}});
    const std::vector<QByteArray> read = stamps.rows(0, standing, marked.size());
    std::vector<QByteArray> back;
    saveInvoiceRaw(state, {.raiseDocumentNumber = true,
                           .checkBasis =
                               [&] {
                                   if (stamps.rows(0, standing, marked.size()) != read)
                                       state.SkipWithError("a marked line changed since the list read it");
                               },
                           .noteBasis =
                               [&](qint64, qint64) {
                                   back = stamps.rows(0, listed, keys.size());
                                   benchmark::DoNotOptimize(back);
                               }});
    // The stamps after the save: the marked lines now carry the invoice.
    if (back.size() != keys.size() || back[1] == read[0]) state.SkipWithError("the floor did not stamp the lines");
}
BENCHMARK(BM_SaveInvoiceRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) { return runBenchmarks(argc, argv); }

}  // namespace statementbilling_bench
