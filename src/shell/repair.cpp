#include "shell/repair.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/db/maintenance.h"
#include "platform/db/openaside.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/store.h"
#include "session/workstation.h"
#include "summaries/store_keptsums.h"

namespace shell {

namespace {

QString inAppFolder(const QString& name) {
    return QDir(core::session().AppFolder).filePath(name);
}

QString companyFile() {
    const QString& cs = core::session().CompanyConnectionString;
    if (cs.isEmpty()) throw AppError(err::DatabaseFileNotFound, QStringLiteral("Açık şirket yok."));
    return db::dataSource(cs);
}

QString configFile() {
    const QString& cs = core::session().ConfigConnectionString;
    return cs.isEmpty() ? inAppFolder(QStringLiteral("config.mdb")) : db::dataSource(cs);
}

// Removes a file on a thread of its own while `breathe` lets the window's
// events through (freeing a gigabyte's pages takes a good part of a second);
// true when it is gone.
bool removeAside(const QString& file, const std::function<void()>& breathe) {
    if (!QFileInfo::exists(file)) return true;
    if (!breathe) return QFile::remove(file);
    auto removed = std::async(std::launch::async, [file] { return QFile::remove(file); });
    while (removed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) breathe();
    return removed.get();
}

// The note the repair leaves beside the company file once the kept sums it
// mended are committed: its message about them, which it says at its end. A
// repair killed after that step leaves the note for the next start to say.
QString sumsNoteOf(const QString& file) { return file + QStringLiteral("-onarim-toplamlar"); }

void writeSumsNote(const QString& file, const QString& said) {
    QFile note(sumsNoteOf(file));
    if (note.open(QIODevice::WriteOnly | QIODevice::Truncate)) note.write(said.toUtf8());
}

QString takeSumsNote(const QString& file) {
    QFile note(sumsNoteOf(file));
    if (!note.open(QIODevice::ReadOnly)) return {};
    const QString said = QString::fromUtf8(note.readAll());
    note.close();
    note.remove();
    return said;
}

// ---- the progress window ---------------------------------------------------------
// The repair's steps run off the window's thread (db::StepAside): this
// window's thread shows which step runs and how far the whole is, with the
// time left estimated from the time so far, and lets the events through every
// few milliseconds, so the program answers (repaints, timers, posted work)
// while the files are read and written. It is modal: no other window is used
// meanwhile, and it cannot be closed until the repair ends.
class RepairProgress : public QDialog {
public:
    // Each part of the work with its expected share of the whole time.
    struct Part {
        QString name;
        double weight;
    };
    explicit RepairProgress(std::vector<Part> parts) : parts_(std::move(parts)) {
        setObjectName(QStringLiteral("OnarimIlerleme"));
        setWindowTitle(QStringLiteral("Veri Tabanını Onar"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
        auto* layout = new QVBoxLayout(this);
        step_ = new QLabel(this);
        step_->setObjectName(QStringLiteral("Adim"));
        // The whole step text on the smallest screen: a long one wraps onto
        // a second line, kept for it from the start (a top-level window does
        // not grow by a label's height for its width).
        step_->setWordWrap(true);
        step_->setMinimumHeight(2 * step_->fontMetrics().lineSpacing() + 4);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("ProgressBar1"));
        bar_->setRange(0, 1000);
        bar_->setFormat(QStringLiteral("%p%"));
        left_ = new QLabel(this);
        left_->setObjectName(QStringLiteral("KalanSure"));
        layout->addWidget(step_);
        layout->addWidget(bar_);
        layout->addWidget(left_);
        setMinimumWidth(640);
        for (const Part& p : parts_) total_ += p.weight;
        clock_.start();
        show();
        enter(0, QString());
    }
    // The part now under way (an index into parts), with what it is doing.
    void enter(int part, const QString& detail) {
        part_ = part;
        within_ = 0;
        step_->setText(QStringLiteral("Adım %1/%2: %3%4")
                           .arg(part + 1)
                           .arg(parts_.size())
                           .arg(parts_[size_t(part)].name, detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)));
        advance(0);
    }
    // How much of the part is done (0..1), then the events.
    void advance(double within) {
        within_ = std::max(within_, std::clamp(within, 0.0, 1.0));
        double done = 0;
        for (int i = 0; i < part_; ++i) done += parts_[size_t(i)].weight;
        done = (done + parts_[size_t(part_)].weight * within_) / std::max(total_, 1e-9);
        bar_->setValue(int(std::lround(done * 1000)));
        const qint64 ms = clock_.elapsed();
        if (done < 0.02 || ms < 2000) {
            left_->setText(QStringLiteral("Kalan süre hesaplanıyor..."));
        } else if (within_ >= db::kMostBeforeTheEnd && within_ < 1.0) {
            // The step outlasts its estimate: no number that would be untrue.
            left_->setText(QStringLiteral("Kalan süre: bu adım beklenenden uzun sürüyor, lütfen bekleyiniz..."));
        } else {
            const qint64 seconds = qint64(std::ceil(double(ms) * (1 - done) / done / 1000));
            left_->setText(seconds >= 60 ? QStringLiteral("Kalan süre: yaklaşık %1 dk %2 sn")
                                               .arg(seconds / 60)
                                               .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                         : QStringLiteral("Kalan süre: yaklaşık %1 sn").arg(seconds));
        }
        breathe();
    }
    void breathe() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
    void reject() override {}

private:
    std::vector<Part> parts_;
    double total_ = 0;
    int part_ = 0;
    double within_ = 0;
    QLabel* step_;
    QLabel* left_;
    QProgressBar* bar_;
    QElapsedTimer clock_;
};

QString stageName(db::CompactStage stage) {
    switch (stage) {
    case db::CompactStage::Copying: return QStringLiteral("sıkıştırılmış kopyası yazılıyor");
    case db::CompactStage::Checking: return QStringLiteral("kopyanın bütünlüğü denetleniyor");
    case db::CompactStage::Writing: return QStringLiteral("denetlenen kopya dosyaya yazılıyor");
    case db::CompactStage::Waiting: break;
    }
    return {};
}

// Told while the repair waits for another workstation's save to end.
const QString kWaitingDetail = QStringLiteral("başka bir iş istasyonunun kaydının bitmesi bekleniyor");

// The expected share of each compaction stage in the time of its file (the
// copy, its integrity check, its pages written over the file's), as measured
// on a large company (bench/repair_bench.cpp).
constexpr double kCopyShare = 0.1, kCheckShare = 0.55, kWriteShare = 0.1;

// The window's part of each compaction stage, counted from the file's first.
int partOf(db::CompactStage stage) {
    switch (stage) {
    case db::CompactStage::Copying: return 0;
    case db::CompactStage::Checking: return 1;
    case db::CompactStage::Writing: return 2;
    case db::CompactStage::Waiting: break;
    }
    return 0;
}
// The kept sums written again from their lines and compared once more,
// against the compaction of the company file.
constexpr double kSumsShare = 0.15, kSumsCompareShare = 0.05;

// What the clerk is told of a failure: the Turkish text without SQLite's own
// words and the statement, which stay in the error log.
QString clerkText(const QString& text) {
    QString shown = text.section(u'[', 0, 0);
    shown.remove(QRegularExpression(QStringLiteral("\\s*\\(SQLite:[^)]*\\)")));
    return shown.trimmed();
}

void compactFile(const QString& file, RepairProgress* progress, int firstPart) {
    const QString path = QFileInfo(file).isAbsolute() ? file : inAppFolder(file);
    if (!QFileInfo::exists(path))
        throw AppError(err::DatabaseFileNotFound, QStringLiteral("Dosya bulunamadı: ") + path);
    // A scratch file left by an earlier run may be the only copy of a database: never overwrite it.
    if (QFileInfo::exists(scratchDatabasePath()))
        throw AppError(err::FileAlreadyExists,
                       QStringLiteral("Önceki onarımdan kalan dosya var: %1. Dosyayı inceleyip kaldırınız.")
                           .arg(QDir::toNativeSeparators(scratchDatabasePath())));
    // A read-only file is repaired all the same.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    ui::Hourglass busy;
    int entered = -1;
    bool waiting = false;
    db::compact(path, scratchDatabasePath(), [&](db::CompactStage stage, double done) {
        const bool nowWaiting = stage == db::CompactStage::Waiting;
        const int part = firstPart + partOf(stage);
        if (part != entered || nowWaiting != waiting) {
            entered = part;
            waiting = nowWaiting;
            progress->enter(part, nowWaiting ? kWaitingDetail : QString());
        }
        progress->advance(nowWaiting ? 0 : done);
    });
}

// The files a repair replaces, marked for its whole span.
QStringList repairedFiles(bool company) {
    QStringList files{configFile()};
    if (company) files.prepend(companyFile());
    return files;
}

// Who repairs, as the other clerks know them: the user and the computer's
// name (the workstation's id is a number no clerk knows).
QString whoRepairs() {
    const core::Session& s = core::session();
    const QString name = s.UserName.trimmed().isEmpty() ? s.UserCode.trimmed() : s.UserName.trimmed();
    const QString machine = QSysInfo::machineHostName().trimmed();
    if (machine.isEmpty()) return name;
    return name.isEmpty() ? QStringLiteral("%1 iş istasyonunda çalışan kullanıcı").arg(machine)
                          : QStringLiteral("%1 (iş istasyonu %2)").arg(name, machine);
}

// Other workstations logged in keep the files open; a file replaced under
// them would shut them out of their work. Read once the files are marked:
// a login after it is refused, one before it is named here. The refusal
// names each session and how to end one whose workstation stopped without
// logging out.
QString connectedRefusal() {
    QStringList named;
    for (const session::store::User& u :
         session::store::users(db::Connection::open(configFile()), session::store::UserList::Connected)) {
        if (u.USERCODE == core::session().UserCode) continue;
        const QString machine = u.Csifre ? session::WorkstationName(*u.Csifre) : QString();
        named << (!machine.isEmpty()
                      ? QStringLiteral("%1 (kod %2, iş istasyonu %3)").arg(u.USERAD.trimmed(), u.USERCODE, machine)
                      : QStringLiteral("%1 (kod %2)").arg(u.USERAD.trimmed(), u.USERCODE));
    }
    if (named.isEmpty()) return {};
    return QStringLiteral("Veritabanı şu kullanıcılar bağlıyken onarılamaz: %1\n"
                          "Bu kullanıcılar programdan çıktıktan sonra onarımı yeniden başlatınız. Programı kapanmadan "
                          "sona eren (bilgisayarı kapanan ya da program yarıda kesilen) bir iş istasyonunun kullanıcısı "
                          "bağlı görünmeye devam eder: o iş istasyonunda program açık değilse yönetici \"Kullanıcı "
                          "Tanımları\" penceresinde kullanıcıyı seçip \"Kullanıcıyı Sistemden Çıkar\" ile oturumunu "
                          "kapatabilir.")
        .arg(named.join(QStringLiteral(", ")));
}

// The parts of the work, weighed by the size of their files.
struct RepairPlan {
    bool company = false;
    std::vector<RepairProgress::Part> parts;
    int sumsPart = -1, companyPart = -1, configPart = -1;
};

RepairPlan planRepair() {
    RepairPlan plan;
    plan.company = !core::session().CompanyConnectionString.isEmpty();
    const auto sizeOf = [](const std::function<QString()>& file) {
        try {
            return double(std::max<qint64>(QFileInfo(file()).size(), 1));
        } catch (const AppError&) {
            return 1.0;
        }
    };
    const auto addCompaction = [&](const QString& label, double bytes) {
        const int first = int(plan.parts.size());
        plan.parts.push_back({QStringLiteral("%1: %2").arg(label, stageName(db::CompactStage::Copying)), bytes * kCopyShare});
        plan.parts.push_back({QStringLiteral("%1: %2").arg(label, stageName(db::CompactStage::Checking)),
                              bytes * kCheckShare});
        plan.parts.push_back({QStringLiteral("%1: %2").arg(label, stageName(db::CompactStage::Writing)),
                              bytes * kWriteShare});
        return first;
    };
    if (plan.company) {
        const double companyBytes = sizeOf(companyFile);
        plan.sumsPart = int(plan.parts.size());
        plan.parts.push_back({QStringLiteral("Saklanan toplamlar kayıtlarından yeniden hesaplanıyor"),
                              companyBytes * kSumsShare});
        plan.parts.push_back({QStringLiteral("Yeniden hesaplanan toplamlar kayıtlarıyla karşılaştırılıyor"),
                              companyBytes * kSumsCompareShare});
        plan.companyPart = addCompaction(QStringLiteral("Şirket veritabanı"), companyBytes);
    }
    plan.configPart = addCompaction(QStringLiteral("config.mdb"), sizeOf(configFile));
    return plan;
}

// The company file's kept sums written again from their lines, in one write
// transaction taken in line as a save takes it; the window answers while the
// repair waits for another workstation's save. Throws what failed.
QString rebuildSums(RepairProgress& progress, int part) {
    db::Connection& c = core::companyDb();
    QElapsedTimer waited;
    waited.start();
    // A try can fail without any other writer when the machine is busy, and a
    // save elsewhere that ends at once is no wait to speak of: the wait is
    // told from the second try on, once it has lasted half a second (a
    // quarter of a shorter wait), as the compaction tells its own.
    const qint64 tellAfterMs = std::min<qint64>(500, db::writeLockWait() / 4);
    bool told = false;
    for (bool first = true; !c.tryBegin(50); first = false) {
        if (!told && !first && waited.elapsed() >= tellAfterMs) {
            progress.enter(part, kWaitingDetail);
            told = true;
        }
        progress.breathe();
        if (waited.elapsed() >= db::writeLockWait())
            throw AppError(err::RecordLocked,
                           QStringLiteral("Başka bir iş istasyonunun şirket veritabanına kaydı %1 saniyedir sürüyor, "
                                          "bitmesi beklenemedi. O iş istasyonundaki kayıt bitince (ya da program "
                                          "kapatılınca) onarımı yeniden başlatınız.")
                               .arg(db::writeLockWait() / 1000));
    }
    struct Outer {
        db::Connection& c;
        bool done = false;
        ~Outer() {
            if (!done) ui::ignoreErrors([this] { c.rollback(); });
        }
    } outer{c};
    if (told) progress.enter(part, QString());
    ui::Hourglass busy;
    // Each statement runs aside while this thread shows how far it is.
    int done = 0, all = 1;
    bool comparing = false;
    const auto show = [&] {
        if (done + 1 >= all) {
            // The last comparison runs aside as the others did: the window
            // goes on answering through it.
            if (comparing)
                progress.breathe();
            else
                progress.enter(part + 1, QString());
            comparing = true;
        } else {
            progress.advance(double(done) / std::max(1, all - 1));
        }
    };
    const db::StepAside aside(show);
    const QString said = summaries::store::keptSumsMessage(
        summaries::store::rebuildKeptSums(c, [&](int d, int a) {
            done = d, all = a;
            show();
        }));
    c.commit();
    outer.done = true;
    if (!said.isEmpty()) writeSumsNote(companyFile(), said);
    return said;
}

// What one repair tells at its end.
struct RepairOutcome {
    QString sums;          // what the kept sums' rebuild mended
    QString kept;          // a leftover scratch file kept
    QStringList failures;  // each step that failed
};

void runRepairSteps(const RepairPlan& plan, RepairOutcome& out) {
    RepairProgress progress(plan.parts);
    // The leftover of a repair stopped half-way, with the window shown.
    out.kept = clearLeftoverScratch([&] { progress.breathe(); });
    if (!out.kept.isEmpty()) return;
    const auto stepName = [&](int part) {
        return QStringLiteral("Adım %1/%2 (%3)").arg(part + 1).arg(plan.parts.size()).arg(plan.parts[size_t(part)].name);
    };
    if (plan.company) {
        try {
            out.sums = rebuildSums(progress, plan.sumsPart);
        } catch (const AppError& e) {
            // Nothing is compacted over sums left wrong: the repair stops here.
            out.failures << QStringLiteral("%1 yapılamadı: %2\nOnarım durduruldu; hiçbir dosya değiştirilmedi.")
                                .arg(stepName(plan.sumsPart), clerkText(e.text));
            return;
        }
    }
    const auto compactOne = [&](const QString& label, const std::function<QString()>& file, int firstPart) {
        try {
            compactFile(file(), &progress, firstPart);
        } catch (const AppError& e) {
            out.failures << QStringLiteral("%1 onarılamadı: %2\nBu dosya değiştirilmedi.").arg(label, clerkText(e.text));
        }
    };
    if (plan.company) compactOne(QStringLiteral("Şirket veritabanı"), companyFile, plan.companyPart);
    compactOne(QStringLiteral("config.mdb"), configFile, plan.configPart);
}

}  // namespace

QString clearLeftoverScratch(const std::function<void()>& breathe) {
    const QString scratch = scratchDatabasePath();
    // A repair writes a file only from a copy that is whole and checked, under
    // the file's own journal: what a stopped one left is never the only copy
    // of anything. Nothing is read or checked first (a file of a gigabyte
    // checked on the window's thread stopped the program for most of a minute).
    removeAside(scratch + QStringLiteral("-journal"), breathe);
    if (removeAside(scratch, breathe)) return {};
    return QStringLiteral("Önceki onarımdan kalan %1 dosyası silinemedi; onarım yapılmadı.\n"
                          "Veritabanları bu dosyadan etkilenmez. Dosyayı yöneticiniz sildikten sonra onarımı "
                          "yeniden başlatınız.")
        .arg(QDir::toNativeSeparators(scratch));
}

QString scratchDatabasePath() { return inAppFolder(QStringLiteral("Temp.mdb")); }

namespace {

// How fast a journal is played back into its file, for the bar: a journal of
// 462 MB that a killed repair left took 47 s on a loaded machine.
constexpr double kRollbackBytesPerMs = 10'000;

QString stoppedRepairHead(const QString& shown, const QString& when) {
    return QStringLiteral("Önceki veritabanı onarımı, %1 durdurulmuş: %2\n").arg(when, shown);
}

// A repair killed while it wrote into a file (its checked copy, or the kept
// sums) left the file half written and the file's journal beside it. It is rolled back here, the
// progress shown, rather than inside whichever clerk's read came first (a
// list held for most of a minute, a desk just logged in failing its read).
// The text says so: the repair was stopped and the file is as before it (as
// after the sums' mending, where the repair had mended them).
QString rollBackStoppedWriting(const QString& file, bool sumsMended) {
    const QString shown = QDir::toNativeSeparators(file);
    // Its checked copy, or the kept sums it was mending (whose own journal is
    // as hot, where their pages spilled): the text names neither.
    const QString head = stoppedRepairHead(shown, QStringLiteral("dosyaya yazarken"));
    const double expectedMs =
        std::max(1.0, double(QFileInfo(file + QStringLiteral("-journal")).size()) / kRollbackBytesPerMs);
    RepairProgress window({{QStringLiteral("Yarıda kalan onarımın dosyaya yazdıkları geri alınıyor: %1").arg(shown), 1}});
    QElapsedTimer clock;
    clock.start();
    try {
        // The file's first read rolls its journal back, off this thread (its
        // schema read aside as it opens), the window answering meanwhile.
        db::StepAside aside([&] { window.advance(std::min(double(clock.elapsed()) / expectedMs, db::kMostBeforeTheEnd)); });
        const db::OpenAside opening;
        const db::CloseAside closing;
        db::Connection::openAsIs(file);
    } catch (const AppError& e) {
        return head + QStringLiteral("Dosya onarımdan önceki hâline döndürülemedi: %1\nDosyayı yazabilen bir "
                                     "kullanıcı programı açtığında dosya onarımdan önceki hâline döner; onarımı ondan "
                                     "sonra yeniden başlatınız.")
                          .arg(clerkText(e.text));
    }
    window.advance(1);
    return head + (sumsMended ? QStringLiteral("Dosyaya yazılanlar geri alındı; dosya, onarımın saklanan toplamları "
                                               "düzelttiği hâlindedir.")
                              : QStringLiteral("Dosyaya yazılanlar geri alındı; dosya onarımdan önceki hâlindedir.")) +
           QStringLiteral(" Onarımı yeniden başlatabilirsiniz.");
}

// What a repair killed half-way left beside one of its files (its mark, a
// journal, the note of the sums it mended) and what the start did about it,
// in Turkish; empty where it left nothing but the mark.
QString mendStoppedRepair(const QString& file) {
    if (!QFileInfo::exists(file)) {
        QFile::remove(sumsNoteOf(file));
        return {};
    }
    const QString shown = QDir::toNativeSeparators(file);
    const QString sums = takeSumsNote(file);
    QStringList said;
    if (db::Connection::hotJournal(file)) {
        said << rollBackStoppedWriting(file, !sums.isEmpty());
    } else if (db::Connection::removeUnwrittenJournal(file)) {
        // Killed before SQLite synced the journal, and so before anything was
        // written into the file: the journal holds nothing to roll back.
        said << stoppedRepairHead(shown, QStringLiteral("dosyaya yazmaya başlarken")) +
                    QStringLiteral("Dosyaya henüz bir şey yazılmamıştı; onarımın bıraktığı günlük dosyası silindi%1. "
                                   "Onarımı yeniden başlatabilirsiniz.")
                        .arg(sums.isEmpty() ? QStringLiteral(", dosya onarımdan önceki hâlindedir") : QString());
    }
    if (!sums.isEmpty())
        said << stoppedRepairHead(shown, QStringLiteral("saklanan toplamları düzelttikten sonra")) + sums +
                    QStringLiteral("\n\nBu düzeltmeler dosyada kalır; dosyanın sıkıştırılıp denetlenmesi "
                                   "bitmemiş olabilir. Onarımı yeniden başlatabilirsiniz.");
    return said.join(QStringLiteral("\n\n"));
}

}  // namespace

QString removeScratchOfStoppedRepair(const QString& programFolder) {
    if (programFolder.isEmpty()) return {};
    QStringList said;
    // The marks a killed repair left beside the program's files (a mark a
    // repair at another workstation holds stays, with what lies beside it).
    const auto leftBy = [&](const QDir& folder) {
        for (const QString& name : folder.entryList({QStringLiteral("*-onarim")}, QDir::Files)) {
            const QString file = folder.filePath(name.chopped(7));
            if (db::repairUnderWay(file)) continue;
            if (const QString mended = mendStoppedRepair(file); !mended.isEmpty()) said << mended;
            db::removeLeftoverRepairMark(file);
        }
    };
    const QDir folder(programFolder);
    leftBy(folder);
    leftBy(QDir(folder.filePath(QStringLiteral("MUHASEBE"))));
    const QString scratch = folder.filePath(QStringLiteral("Temp.mdb"));
    // A repair under way at another workstation is writing it.
    if ((QFileInfo::exists(scratch) || QFileInfo::exists(scratch + QStringLiteral("-journal"))) &&
        !db::repairUnderWay(folder.filePath(QStringLiteral("config.mdb")))) {
        QFile::remove(scratch + QStringLiteral("-journal"));
        if (QFileInfo::exists(scratch) && !QFile::remove(scratch))
            said << QStringLiteral("Yarıda kalan bir veritabanı onarımının geçici dosyası silinemedi: %1\n"
                                   "Veritabanları bu dosyadan etkilenmez; dosyayı yöneticiniz silebilir. Dosya "
                                   "durdukça \"Veri Tabanını Onar\" çalışmaz.")
                        .arg(QDir::toNativeSeparators(scratch));
    }
    return said.join(QStringLiteral("\n\n"));
}

void RepairDatabases() {
    RepairOutcome out;
    const bool company = !core::session().CompanyConnectionString.isEmpty();
    {
        // Every file held from here to the end: a login or a save elsewhere
        // is refused, naming who repairs.
        std::optional<db::RepairMark> mark;
        QString refusal;
        try {
            mark.emplace(repairedFiles(company), whoRepairs());
            refusal = connectedRefusal();
        } catch (const AppError& e) {
            refusal = clerkText(e.text);
        }
        if (!refusal.isEmpty()) {
            mark.reset();
            ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        runRepairSteps(planRepair(), out);
        // Said below: no start after this one is to say it again.
        if (company) ui::ignoreErrors([] { QFile::remove(sumsNoteOf(companyFile())); });
    }
    // The program's own connections were closed for the copy; open them again for the windows.
    ui::ignoreErrors([] {
        if (!core::session().CompanyConnectionString.isEmpty()) core::companyDb();
        if (!core::session().ConfigConnectionString.isEmpty())
            db::Connection::open(core::session().ConfigConnectionString);
    });
    if (!out.sums.isEmpty()) ui::msgBox(out.sums, ui::Buttons::Ok, ui::Icon::Exclamation);
    if (!out.kept.isEmpty())
        ui::msgBox(out.kept, ui::Buttons::Ok, ui::Icon::Exclamation);
    else if (out.failures.isEmpty())
        ui::msgBox(QStringLiteral("İşlem Tamamlandı."));
    else
        for (const QString& f : out.failures) ui::msgBox(f, ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace shell
