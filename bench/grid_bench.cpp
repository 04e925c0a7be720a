// The flex grid's one fill path, offscreen: 20,000 rows of 12 columns filled
// into a grid on screen (with the first page's paint) and into one that is not,
// beside a floor that copies the same texts into a plain vector of strings; the
// time from the start of the fill to the first paint of the first page; the
// memory the filled grid holds per cell; and what a year's shipment list holds.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QStringEncoder>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

#include "benchdb.h"
#include "benchsize.h"
#include "platform/forms/flexgrid.h"

namespace grid_bench {
namespace {

const int kRows = benchRows(20000);
constexpr int kCols = 12;

// The texts of a customer list: codes, names, tax offices, addresses, phones.
const std::vector<std::vector<QString>>& texts()
{
    static const std::vector<std::vector<QString>> t = [] {
        std::vector<std::vector<QString>> rows(kRows);
        for (int r = 0; r < kRows; ++r) {
            const QString n = QString::number(r + 1);
            rows[r] = {QStringLiteral("120.%1").arg(r + 1, 5, 10, QChar('0')),
                       QStringLiteral("İSTANBUL NAKLİYAT TİCARET %1 A.Ş.").arg(n),
                       QStringLiteral("BEYOĞLU"), QStringLiteral("%1").arg(1000000000LL + r),
                       QStringLiteral("BÜYÜKDERE CAD. NO:%1").arg(n), QStringLiteral("İSTANBUL"),
                       QStringLiteral("ŞİŞLİ"), QStringLiteral("0212 555 %1").arg(r % 10000, 4, 10, QChar('0')),
                       QString(), QStringLiteral("0212 555 0000"), QStringLiteral("info%1@firma.com.tr").arg(n),
                       QStringLiteral("www.firma%1.com.tr").arg(n)};
        }
        return rows;
    }();
    return t;
}

// A stream as a list's read hands its rows: the row's texts, column 0 first.
void stream(const ui::FlexGrid::RowSink& add)
{
    for (const std::vector<QString>& r : texts())
        add(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]);
}

struct Window {
    QWidget top;
    ui::FlexGrid* grid;
    Window() : grid(new ui::FlexGrid(&top))
    {
        top.resize(900, 500);
        grid->setGeometry(0, 0, 880, 480);
        grid->setCols(kCols);
        top.show();
        QApplication::processEvents();
    }
};

void BM_GridFill(benchmark::State& state)
{
    texts();
    Window w;
    for (auto _ : state) {
        w.grid->fill(stream);
        benchmark::DoNotOptimize(w.grid->Rows());
    }
    state.counters["rows"] = w.grid->Rows() - 1;
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

// The same fill into a grid not on screen: the fill's own cost, without the
// view's bookkeeping of the rows shown and the first page's paint.
void BM_GridFillOffscreen(benchmark::State& state)
{
    texts();
    ui::FlexGrid grid(nullptr);
    grid.setCols(kCols);
    for (auto _ : state) {
        grid.fill(stream);
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_GridFillOffscreen)->Unit(benchmark::kMillisecond);

// The floor of a grid that keeps its rows packed: the same texts written by
// hand as UTF-8 (Qt's encoder), each behind a byte of its length (the texts
// are short), one row after another into 64 kB chunks, with each row's place
// in a vector.
void BM_GridFillPackedFloor(benchmark::State& state)
{
    texts();
    constexpr size_t kChunk = 65536;
    for (auto _ : state) {
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        std::vector<std::unique_ptr<char[]>> chunks;
        char* free = nullptr;
        size_t left = 0;
        std::vector<std::pair<const char*, size_t>> rows;
        for (const std::vector<QString>& row : texts()) {
            QString copies[kCols];   // as a read hands its row
            for (int c = 0; c < kCols; ++c) copies[c] = row[size_t(c)];
            size_t room = 0;
            for (const QString& t : copies) room += 1 + size_t(utf8.requiredSpace(t.size()));
            if (room > left) {
                chunks.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
                free = chunks.back().get();
                left = kChunk;
            }
            char* out = free;
            for (const QString& t : copies) {
                char* length = out++;
                out = utf8.appendToBuffer(out, t);
                *length = char(out - length - 1);
            }
            rows.emplace_back(free, size_t(out - free));
            left -= size_t(out - free);
            free = out;
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_GridFillPackedFloor)->Unit(benchmark::kMillisecond);

// The texts shared into a plain vector of strings: no packing, a string a cell.
void BM_GridFillFloor(benchmark::State& state)
{
    texts();
    for (auto _ : state) {
        std::vector<QString> cells;
        cells.reserve(size_t(kRows) * kCols);
        for (const std::vector<QString>& row : texts())
            for (const QString& t : row) cells.push_back(t);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_GridFillFloor)->Unit(benchmark::kMillisecond);

// Notes the first paint of the grid's viewport after a mark.
class PaintWatch : public QObject {
public:
    QElapsedTimer clock;
    std::optional<qint64> firstPaintNs;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !firstPaintNs) firstPaintNs = clock.nsecsElapsed();
        return false;
    }
};

// From the start of a fill to the first page painted (the rest still to come).
void BM_GridFirstPaint(benchmark::State& state)
{
    texts();
    Window w;
    PaintWatch watch;
    w.grid->viewport()->installEventFilter(&watch);
    for (auto _ : state) {
        w.grid->setRows(1);
        QApplication::processEvents();
        watch.firstPaintNs.reset();
        watch.clock.start();
        w.grid->fill(stream);
        if (!watch.firstPaintNs) QApplication::processEvents();   // not painted during the fill
        if (!watch.firstPaintNs) {
            state.SkipWithError("the grid was never painted");
            break;
        }
        state.SetIterationTime(double(*watch.firstPaintNs) / 1e9);
    }
}
BENCHMARK(BM_GridFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The heap a filled grid holds per cell, beyond the texts themselves (which the
// list's own strings share).
void BM_GridMemory(benchmark::State& state)
{
    texts();
    double perCell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = mallinfo2().uordblks;
        {
            Window w;
            w.grid->fill(stream);
            const size_t after = mallinfo2().uordblks;
            perCell = double(after - before) / double(size_t(kRows) * kCols);
        }
        state.ResumeTiming();
    }
    state.counters["bytes_per_cell"] = perCell;
}
BENCHMARK(BM_GridMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A year's shipment list as the window holds it: 150,000 lines of 20 columns,
// each row's texts made by the read (none shared with anything else), as the
// list's store hands them. The heap the filled grid holds, in MB and per cell,
// and the resident size of the process once it is filled.
const int kShipmentLines = benchRows(150000);
constexpr int kShipmentCols = 20;

// A text of its own, as a read makes it from a column's bytes.
QString readText(QStringView t)
{
    return t.toString();
}

void shipmentYear(const ui::FlexGrid::RowSink& add)
{
    for (int r = 0; r < kShipmentLines; ++r) {
        const QString n = QString::number(r + 1);
        add(QStringLiteral("%1.07.2009").arg(1 + r % 28, 2, 10, QChar('0')), QString::number(10000 + r / 3),
            QStringLiteral("P-2009/%1").arg(n), QStringLiteral("ANADOLU TEKSTİL SANAYİ %1 A.Ş.").arg(r % 500),
            QStringLiteral("MÜLLER GMBH %1").arg(r % 300), readText(u"TÜRKİYE İSTANBUL"), readText(u"ALMANYA MÜNİH"),
            readText(u"TEKSTİL ÜRÜNLERİ"), readText(u"1.250,00"), QString::number(1 + r % 24), readText(u"TON"),
            QStringLiteral("%1,00").arg(2000 + r % 900), QStringLiteral("%1,50").arg(1500 + r % 700),
            QStringLiteral("%1,25").arg(1100 + r % 600), readText(u"EURO"), readText(u"2500"),
            QStringLiteral("34 ABC %1").arg(100 + r % 800), readText(u"MEHMET YILMAZ"), QString(), QString());
    }
}

// The process's resident size in MB (Linux).
double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(getpagesize()) / (1024.0 * 1024.0) : 0;
}

void BM_GridMemoryShipmentYear(benchmark::State& state)
{
    double heldMB = 0, perCell = 0, residentFilled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        {
            Window w;
            w.grid->setCols(kShipmentCols);
            w.grid->fill(shipmentYear);
            const size_t after = mallinfo2().uordblks;
            heldMB = double(after - before) / (1024.0 * 1024.0);
            perCell = double(after - before) / double(size_t(kShipmentLines) * kShipmentCols);
            residentFilled = residentMB();
        }
        state.ResumeTiming();
    }
    state.counters["held_MB"] = heldMB;
    state.counters["bytes_per_cell"] = perCell;
    state.counters["resident_MB"] = residentFilled;
}
BENCHMARK(BM_GridMemoryShipmentYear)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace grid_bench
