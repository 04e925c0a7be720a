#include "support/writecheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include <execinfo.h>
#include <link.h>

#include <gtest/gtest.h>

#include "core/kinds.h"
#include "platform/db/observers.h"
#include "support/main/writecheckhook.h"

namespace writecheck {

namespace {

// ---- the link map: which functions were built from where ----

struct Section {
    quintptr begin = 0, end = 0;
    Origin origin = Origin::Outside;
};

struct Symbol {
    quintptr at = 0;
    QString name;
};

struct LinkMap {
    bool read = false;
    std::vector<Section> sections;   // by begin
    std::vector<Symbol> symbols;     // by address
};

// The input file of a section as the link named it (relative to the build folder).
Origin originOfInput(QByteArray input)
{
    static const QByteArray build = QByteArray(DRAVONIK_BINARY_DIR) + '/';
    if (input.startsWith(build)) input = input.mid(build.size());
    while (input.startsWith("./")) input = input.mid(2);
    if (input.startsWith("src/libplatform_db.a(") || input.startsWith("src/CMakeFiles/platform_db.dir/"))
        return Origin::DbLayer;
    if (input.startsWith("src/")) return Origin::Program;
    if (input.startsWith("tests/")) return Origin::Tests;
    return Origin::Outside;
}

// The load bias of the executable (a position-independent one is placed anywhere).
quintptr loadBias()
{
    quintptr bias = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            *static_cast<quintptr*>(data) = info->dlpi_addr;
            return 1;   // the first is the executable
        },
        &bias);
    return bias;
}

// <executable>.textmap, written by the build from the linker's map: one line
// per code section ("I <address> <size> <input>") and per function
// ("S <address> <name>"), addresses in hex as linked.
const LinkMap& linkMap()
{
    static LinkMap map;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString path = QCoreApplication::applicationFilePath() + QStringLiteral(".textmap");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr,
                         "The write check judges nothing: no link map of this executable (%s); the build writes "
                         "it where the linker is lld.\n",
                         qPrintable(path));
            return;
        }
        const quintptr bias = loadBias();
        const QByteArray text = f.readAll();
        for (const QByteArray& line : text.split('\n')) {
            if (line.size() < 4 || line[1] != ' ') continue;
            const qsizetype a = line.indexOf(' ', 2);
            if (a < 0) continue;
            bool ok = false;
            const quintptr at = bias + quintptr(line.mid(2, a - 2).toULongLong(&ok, 16));
            if (!ok) continue;
            if (line[0] == 'I') {
                const qsizetype b = line.indexOf(' ', a + 1);
                if (b < 0) continue;
                const quintptr size = quintptr(line.mid(a + 1, b - a - 1).toULongLong(&ok, 16));
                if (!ok || size == 0) continue;
                map.sections.push_back({at, at + size, originOfInput(line.mid(b + 1))});
            } else if (line[0] == 'S') {
                map.symbols.push_back({at, QString::fromUtf8(line.mid(a + 1))});
            }
        }
        std::sort(map.sections.begin(), map.sections.end(),
                  [](const Section& x, const Section& y) { return x.begin < y.begin; });
        std::stable_sort(map.symbols.begin(), map.symbols.end(),
                         [](const Symbol& x, const Symbol& y) { return x.at < y.at; });
        map.read = !map.sections.empty();
        if (!map.read) std::fprintf(stderr, "The write check judges nothing: the link map %s names no code.\n", qPrintable(path));
    });
    return map;
}

// ---- who wrote a row ----

thread_local int asProgram = 0;

// The ledger's own procedures, which the ledger's entry points hold the door around.
const char* const LedgerProcedures[] = {
    "core::PostLedgerHeader(",   "core::PostMoneyLine(",      "core::PostGoodsLine(",
    "core::PostOrderMoneyLine(", "core::PostOrderGoodsLine(", "core::EditLedgerHeader(",
    "core::EditMoneyLine(",      "core::EditGoodsLine(",      "core::EditOrderMoneyLine(",
    "core::EditOrderGoodsLine(", "core::EditStored(",         "core::stampClerk(",
};

bool isLedgerProcedure(const QString& name)
{
    return std::any_of(std::begin(LedgerProcedures), std::end(LedgerProcedures),
                       [&](const char* p) { return name.startsWith(QLatin1String(p)); });
}

// A return address names the call before it.
const void* callAt(void* frame) { return static_cast<const char*>(frame) - 1; }

class WriteCheck : public db::WriteObserver {
public:
    void rowWritten(const QString& path, const char* table) override
    {
        if (core::openDoor()) return;
        const core::RegisteredKind* kind = core::registeredKind(QString::fromUtf8(table));
        if (!kind || !linkMap().read) return;
        void* frames[96];
        const int n = backtrace(frames, int(std::size(frames)));
        int i = 0;
        // The check's own frames, then the database layer's and SQLite's.
        while (i < n && originOf(callAt(frames[i])) == Origin::Tests) ++i;
        for (; i < n; ++i) {
            const Origin o = originOf(callAt(frames[i]));
            if (o == Origin::DbLayer && functionAt(callAt(frames[i])).startsWith(QLatin1String("db::Connection::upgrade(")))
                return;   // the schema steps' shipped rows
            if (o != Origin::DbLayer && o != Origin::Outside) break;
        }
        if (i < n && originOf(callAt(frames[i])) == Origin::Tests && asProgram == 0) return;
        QStringList writers;
        for (int j = i; j < n && writers.size() < 6; ++j) {
            const Origin o = originOf(callAt(frames[j]));
            if (o == Origin::Outside || o == Origin::DbLayer) continue;
            const QString name = functionAt(callAt(frames[j]));
            if (isLedgerProcedure(name)) return;
            if (!writers.isEmpty() && writers.back() == name) continue;
            writers << name;
        }
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString key = (test ? QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name())
                                  : QString()) +
                            u'|' + QString::fromUtf8(table) + u'|' + writers.value(0);
        if (asProgram == 0) {   // the check's own tests plant several writes from one function
            const std::lock_guard lock(mutex_);
            if (told_.contains(key)) return;
            told_.insert(key);
        }
        ADD_FAILURE() << "a row of " << table << " (" << kind->what.toStdString()
                      << ") was written with no door open (core::DoorScope), in " << path.toStdString()
                      << "; written by: "
                      << (writers.isEmpty() ? std::string("no function of the program or the tests (a thread of "
                                                          "the database layer)")
                                            : writers.join(QStringLiteral(" <- ")).toStdString());
    }

private:
    std::mutex mutex_;
    QSet<QString> told_;   // one failure per test, table and writer
};

void install()
{
    static WriteCheck check;
    db::addWriteObserver(&check);
}

// Linked into every test executable (tests/CMakeLists.txt names this symbol
// to the linker), which installs the check from its main.
struct Installer {
    Installer() { testWriteCheckInstaller = &install; }
} installer;

}  // namespace

Origin originOf(const void* address)
{
    const LinkMap& m = linkMap();
    const quintptr at = quintptr(address);
    auto it = std::upper_bound(m.sections.begin(), m.sections.end(), at,
                               [](quintptr a, const Section& s) { return a < s.begin; });
    if (it == m.sections.begin()) return Origin::Outside;
    --it;
    return at < it->end ? it->origin : Origin::Outside;
}

QString functionAt(const void* address)
{
    const LinkMap& m = linkMap();
    const quintptr at = quintptr(address);
    auto it = std::upper_bound(m.symbols.begin(), m.symbols.end(), at,
                               [](quintptr a, const Symbol& s) { return a < s.at; });
    if (it == m.symbols.begin()) return QStringLiteral("?");
    return std::prev(it)->name;
}

bool mapRead() { return linkMap().read; }

AsProgram::AsProgram() { ++asProgram; }
AsProgram::~AsProgram() { --asProgram; }

}  // namespace writecheck

// Named to the linker by every test executable's link line, so that the
// check (and its installer) is linked in although no test names it.
extern "C" {
extern int dravonik_write_check;
int dravonik_write_check = 0;
}
