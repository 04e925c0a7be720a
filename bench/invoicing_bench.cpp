// The invoicing window's list without the window: one account's 2,000
// uninvoiced load lines of a month (billing::invoicing::store::eachUninvoicedLine,
// every cell formatted as the grid shows it), beside a hand-written statement of
// the same rows stepped on the raw SQLite handle of the same connection, its
// values formatted by text::format. The company holds 100,000 shipments (other
// debtors, other months, invoiced lines) and 1,000,000 ledger headers.
//
// The list's layout after its read, as the invoicing window and the
// statement's panel lay 4,000 lines out (the columns, the widths of the
// carnet and plate columns, the cut columns widened into the room others
// have, the mark column's picture on every row), offscreen, beside a floor
// that reads every cell of the grid once.
//
// The save (billing::invoicing::store::saveInvoice) of a new invoice of 200
// listed lines and its re-save over the same postings, beside the same rows
// written with raw prepared statements in one BEGIN IMMEDIATE transaction. Each
// run is rolled back, so every iteration saves the same invoice afresh. The new
// invoice once more beside its floor in the same iterations, the two taken in
// turn: a ratio the machine's changing load leaves alone.
#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <ctime>
#include <vector>

#include "invoicebench.h"
#include "rawbasis.h"
#include "statementcount.h"
#include "billing/invoicing/linecolumns.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_save.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/flexgrid.h"
#include "platform/text/format.h"

namespace invoicing_bench {
namespace {

using namespace invoicebench;

billing::invoicing::store::InvoiceRecord invoice() {
    billing::invoicing::store::InvoiceRecord r;
    r.account = QStringLiteral("GÖNDEREN A.Ş.");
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
    for (int i = 1; i <= std::min(kInvoiceLines, kListed); ++i) r.lines << billing::invoicing::store::ListedLine{i, i % 2 == 0};
    return r;
}

// The invoice's lines as the window's list showed them: the save checks them.
billing::invoicing::store::ShownLines shownLines(db::Connection& c, const billing::invoicing::store::InvoiceRecord& r) {
    QList<qint64> keys;
    for (const auto& l : r.lines) keys << l.Kayit_No;
    billing::invoicing::store::ShownLines shown;
    shown.noteAll(billing::invoicing::store::linesNow(c, keys));
    return shown;
}

// The invoice saved once for good: the re-save rewrites it.
billing::invoicing::store::InvoiceRecord savedInvoice() {
    static const billing::invoicing::store::InvoiceRecord r = [] {
        auto first = invoice();
        first.number = QStringLiteral("90002");
        first.lines.clear();
        for (int i = kInvoiceLines + 1; i <= std::min(2 * kInvoiceLines, kListed); ++i)
            first.lines << billing::invoicing::store::ListedLine{i, true};
        if (first.lines.isEmpty()) first.lines << billing::invoicing::store::ListedLine{1, true};
        first.shown = shownLines(company(), first);
        const auto out = billing::invoicing::store::saveInvoice(company(), first);
        first.saleEntry = QString::number(out.saved.saleEntry);
        first.vatEntry = QString::number(out.saved.vatEntry);
        first.openedNumber = first.number;
        first.basis = out.saved.basis;   // what opening it would read
        first.shown = out.saved.shown;
        return first;
    }();
    return r;
}

// The lines the list finds: the July lines but the invoice saved for good.
// Every benchmark saves it first, so each meets the same rows in any order.
int listedLines() {
    return kListed - int(savedInvoice().lines.size());
}

void BM_UninvoicedLines(benchmark::State& state) {
    db::Connection& c = company();
    const int listed = listedLines();
    for (auto _ : state) {
        int n = 0;
        billing::invoicing::store::eachUninvoicedLine(c, {QStringLiteral("0001"), kFrom, kTo}, [&](QStringList& cells) {
            benchmark::DoNotOptimize(cells);
            ++n;
        });
        if (n != listed) state.SkipWithError("not every listed line was read");
    }
}
BENCHMARK(BM_UninvoicedLines)->Unit(benchmark::kMillisecond);

// The window's read: the same stream, each line noted as shown for the save
// (what the invoice stands on is read by the list's own statement).
void BM_UninvoicedLinesShown(benchmark::State& state) {
    db::Connection& c = company();
    const int listed = listedLines();
    for (auto _ : state) {
        int n = 0;
        billing::invoicing::store::ShownLines shown;
        billing::invoicing::store::eachUninvoicedLine(
            c, {QStringLiteral("0001"), kFrom, kTo},
            [&](QStringList& cells) {
                benchmark::DoNotOptimize(cells);
                ++n;
            },
            &shown);
        if (n != listed) state.SkipWithError("not every listed line was read");
    }
}
BENCHMARK(BM_UninvoicedLinesShown)->Unit(benchmark::kMillisecond);

// The same rows by hand: raw values, formatted here as the grid shows them.
void BM_UninvoicedLinesRaw(benchmark::State& state) {
    db::Connection& c = company();
    const int listed = listedLines();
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
        "FROM Sefer_H_Yd y JOIN Kayit k ON k.Kayit_No = y.Kayit_No AND k.Sil = 0 "
        "JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No JOIN Mal_Tanim_Yd m ON m.Mal_Kodu = y.Mal_Kodu "
        "WHERE y.Ftr_MID1 = ?1 AND y.Ftr = 0 AND date(y.tarih) BETWEEN ?2 AND ?3 ORDER BY y.Mal_Kodu, y.Yuk_Yeri";
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const core::NumberFormats& f = core::formats();
    const QByteArray from = text::isoDate(kFrom).toUtf8(), to = text::isoDate(kTo).toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "0001", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, to.constData(), -1, SQLITE_STATIC);
        int n = 0;
        QStringList cells;
        while (sqlite3_step(s) == SQLITE_ROW) {
            cells.clear();
            for (int i = 0; i < 18; ++i) {
                switch (i) {
                case 1: cells << text::format(QVariant(QDate::fromString(textOf(s, i), Qt::ISODate)),
                                              QStringLiteral("dd.mmmm.yyyy")); break;
                case 11: cells << text::formatValue(sqlite3_column_double(s, i), f.LocalPriceFormat); break;
                case 12: cells << text::formatValue(sqlite3_column_double(s, i), f.LocalAmountFormat); break;
                case 13: cells << text::formatValue(sqlite3_column_double(s, i), f.Currency1AmountFormat); break;
                case 14: cells << text::formatValue(sqlite3_column_double(s, i), f.Currency2AmountFormat); break;
                default: cells << textOf(s, i);
                }
            }
            benchmark::DoNotOptimize(cells);
            ++n;
        }
        sqlite3_reset(s);
        if (n != listed) state.SkipWithError("not every listed line was read");
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_UninvoicedLinesRaw)->Unit(benchmark::kMillisecond);

// A grid holding 4,000 listed lines (the list's rows read twice over), in a
// window on screen as wide as the invoicing window's list.
struct LaidList {
    QWidget top;
    ui::FlexGrid* grid;
    LaidList() : grid(new ui::FlexGrid(&top)) {
        namespace col = billing::invoicing::store::col;
        top.resize(1000, 400);
        grid->setGeometry(0, 0, 900, 250);
        grid->setCols(col::Count);
        QList<QStringList> rows;
        billing::invoicing::store::eachUninvoicedLine(company(), {QStringLiteral("0001"), kFrom, kTo},
                                                      [&](QStringList& cells) { rows << cells; });
        const int wanted = benchRows(4000);
        grid->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int n = 0; !rows.isEmpty() && n < wanted; ++n) add(rows[n % rows.size()]);
        });
        top.show();
        QApplication::processEvents();
    }
};

// The window's steps after a read: the columns (with their captions' and
// figures' fit), the date, carnet and plate columns, the cut columns, and
// the mark column of every row.
void layOut(ui::FlexGrid* grid, const QPixmap& mark) {
    namespace col = billing::invoicing::store::col;
    using namespace ui::align;
    constexpr int C = CenterCenter, L = LeftCenter;
    grid->setColumns({{"Sefer No.", 800, C},     {"Tarih", 1300, C},         {"Karne No.", 1000, C},
                      {"Plaka", 1000, C},        {"Gönderen", 1200, L},      {"Alıcı", 1200, L},
                      {"Yükleme Yeri", 1200, L}, {"Boşaltma Yeri", 1200, L}, {"Malın Cinsi", 1600, L},
                      {"Adet/Kg", 1000, C},      {"Birim", 800, C},          {"Fiyat", 1000, Numbers},
                      {"Tutar YTL", 1000, Numbers}, {"Tutar USD", 1000, Numbers}, {"Tutar EURO", 1000, Numbers},
                      {"KytNo", 0, L},           {"Pr.Brm.", 1000, C},       {"", 280, C}});
    for (int c = 0; c < col::Count; ++c) grid->setColAlignmentFixed(c, C);
    grid->setColumnPicture(col::Mark, mark, ui::windowBackground());
    billing::invoicing::fitLineColumns(grid);
    const QList<int> widest = ui::widestCells(grid);
    benchmark::DoNotOptimize(ui::cellShortfalls(grid, widest));
    ui::fitColumnsToCells(grid, widest);
}

void BM_ListLayout(benchmark::State& state) {
    LaidList w;
    QPixmap mark(16, 16);
    mark.fill(Qt::white);
    for (auto _ : state) layOut(w.grid, mark);
    state.counters["rows"] = w.grid->Rows() - 1;
}
BENCHMARK(BM_ListLayout)->Unit(benchmark::kMillisecond);

// The floor: every cell of the grid read once, as any layout that looks at
// every cell must.
void BM_ListLayoutFloor(benchmark::State& state) {
    LaidList w;
    for (auto _ : state) {
        for (int col = 0; col < w.grid->Cols(); ++col)
            for (int row = 1; row < w.grid->Rows(); ++row) benchmark::DoNotOptimize(w.grid->TextMatrix(row, col));
    }
}
BENCHMARK(BM_ListLayoutFloor)->Unit(benchmark::kMillisecond);

void saveRolledBack(benchmark::State& state, const billing::invoicing::store::InvoiceRecord& r) {
    db::Connection& c = company();
    savedInvoice();
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        db::Transaction t(c);   // never committed: each run starts from the same rows
        const auto out = billing::invoicing::store::saveInvoice(c, r);
        if (out.refusal) state.SkipWithError(out.refusal->message.toUtf8().constData());
        count.report(state);
    }
}

void BM_SaveNewInvoice(benchmark::State& state) {
    auto r = invoice();
    r.shown = shownLines(company(), r);
    saveRolledBack(state, r);
}
BENCHMARK(BM_SaveNewInvoice)->Unit(benchmark::kMillisecond);

void BM_ResaveInvoice(benchmark::State& state) { saveRolledBack(state, savedInvoice()); }
BENCHMARK(BM_ResaveInvoice)->Unit(benchmark::kMillisecond);

// The same rows by hand (the floor shared with the statement invoicing), with
// the basis by hand: the listed lines' stamps as the list read them, compared
// first in the transaction, and the stamps of the two postings, the lines and
// the Fatura row read after writing, as the save hands them back.
class InvoiceFloor {
public:
    explicit InvoiceFloor(benchmark::State& state)
        : state_(state), keys_(listedKeys()), listed_(rawbasis::numbers(keys_)), number_(rawbasis::text("90001")),
          stamps_(state, handleOf(company()), {{"Sefer_H_Yd", "Kayit_No"}, {"Fatura", "Evrak_No", {"ID"}}}),
          read_(stamps_.rows(0, listed_, keys_.size())),
          save_(state, {.readCardByTitle = true,
                        .checkBasis =
                            [this] {
                                if (stamps_.rows(0, listed_, keys_.size()) != read_)
                                    state_.SkipWithError("a listed line changed since the list read it");
                            },
                        .noteBasis =
                            [this](qint64 sale, qint64 vat) {
                                back_ = stamps_.postings(rawbasis::numbers({sale, vat}), 2);
                                for (auto* part : {&listed_, &number_}) {
                                    const bool ownRow = part == &number_;
                                    const auto r = stamps_.rows(ownRow ? 1 : 0, *part, ownRow ? 1 : keys_.size());
                                    back_.insert(back_.end(), r.begin(), r.end());
                                }
                                benchmark::DoNotOptimize(back_);
                            }}) {}
    InvoiceFloor(const InvoiceFloor&) = delete;
    InvoiceFloor& operator=(const InvoiceFloor&) = delete;

    void save() { save_.save(); }

    // The stamps after the last save: the lines carried the invoice, the Fatura row was there.
    void checkWritten() {
        if (back_.size() != 3 + keys_.size() || back_[2 + keys_.size()] == stamps_.rows(1, QByteArray("[]"), 1)[0] ||
            std::equal(read_.begin(), read_.end(), back_.begin() + 2))
            state_.SkipWithError("the floor did not write the invoice's rows");
    }

private:
    static std::vector<qint64> listedKeys() {
        savedInvoice();
        std::vector<qint64> keys;
        for (int i = 1; i <= std::min(kInvoiceLines, kListed); ++i) keys.push_back(i);
        return keys;
    }

    benchmark::State& state_;
    const std::vector<qint64> keys_;
    const QByteArray listed_, number_;
    rawbasis::Stamps stamps_;
    const std::vector<QByteArray> read_;
    std::vector<QByteArray> back_;
    RawInvoiceSave save_;
};

void BM_SaveInvoiceRaw(benchmark::State& state) {
    InvoiceFloor floor(state);
    StatementCount count(handleOf(company()));
    for (auto _ : state) {
        floor.save();
        count.report(state);
    }
    floor.checkWritten();
}
BENCHMARK(BM_SaveInvoiceRaw)->Unit(benchmark::kMillisecond);

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The new invoice and its floor in turn in every iteration (which goes first
// alternating), the CPU time of each side taken apart: the machine's load
// moves during a run and weighs on both sides of an iteration alike, where the
// pair's own repetitions, shuffled among the others, may meet it apart. The
// counters: each side's mean time and the ratio of their sums.
void BM_SaveNewInvoicePaired(benchmark::State& state) {
    db::Connection& c = company();
    auto r = invoice();
    r.shown = shownLines(c, r);
    InvoiceFloor floor(state);
    const auto project = [&] {
        db::Transaction t(c);   // never committed, as the floor's
        const auto out = billing::invoicing::store::saveInvoice(c, r);
        if (out.refusal) state.SkipWithError(out.refusal->message.toUtf8().constData());
    };
    double projectSeconds = 0, floorSeconds = 0;
    bool projectFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool projectTurn = (turn == 0) == projectFirst;
            const double from = threadCpuSeconds();
            if (projectTurn) project();
            else floor.save();
            (projectTurn ? projectSeconds : floorSeconds) += threadCpuSeconds() - from;
        }
        projectFirst = !projectFirst;
    }
    floor.checkWritten();
    const double n = double(state.iterations());
    state.counters["project_ms"] = projectSeconds * 1e3 / n;
    state.counters["floor_ms"] = floorSeconds * 1e3 / n;
    state.counters["ratio"] = floorSeconds > 0 ? projectSeconds / floorSeconds : 0;
}
BENCHMARK(BM_SaveNewInvoicePaired)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace invoicing_bench
