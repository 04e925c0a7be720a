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
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/store.h"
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

// Other workstations keep the files open while they are logged in; a file
// replaced under them would swallow whatever they write afterwards.
QStringList otherUsersConnected() {
    return session::store::connectedUserNames(db::Connection::open(configFile()), core::session().UserCode);
}

// Whether a database file passes SQLite's integrity check (a file that does not
// open as a database does not).
bool passesIntegrityCheck(const QString& path) {
    try {
        // As it is: a file in doubt is not brought up to date first.
        const auto c = db::Connection::openAsIs(path);
        return c->scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QStringLiteral("ok");
    } catch (const AppError&) {
        return false;
    }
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
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("ProgressBar1"));
        bar_->setRange(0, 1000);
        bar_->setFormat(QStringLiteral("%p%"));
        left_ = new QLabel(this);
        left_->setObjectName(QStringLiteral("KalanSure"));
        layout->addWidget(step_);
        layout->addWidget(bar_);
        layout->addWidget(left_);
        setMinimumWidth(420);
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
    case db::CompactStage::Reindexing: return QStringLiteral("kopyanın dizinleri yeniden oluşturuluyor");
    case db::CompactStage::Checking: return QStringLiteral("kopyanın bütünlüğü denetleniyor");
    }
    return {};
}

// The expected share of each compaction stage in the time of its file (the
// copy, its text indexes, its integrity check), as measured on a large company
// (bench/repair_bench.cpp: about 5, 12 and 30 s of 50 s).
constexpr double kCopyShare = 0.1, kReindexShare = 0.25, kCheckShare = 0.65;
// The kept sums' compare against the compaction of the company file (9 s).
constexpr double kSumsShare = 0.2;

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
    if (!progress) {
        db::compact(path, scratchDatabasePath());
        return;
    }
    int entered = -1;
    db::compact(path, scratchDatabasePath(), [&](db::CompactStage stage, double done) {
        const int part = firstPart + int(stage);
        if (part != entered) {
            entered = part;
            progress->enter(part, QString());
        }
        progress->advance(done);
    });
}

}  // namespace

QString clearLeftoverScratch(const QStringList& originals) {
    const QString scratch = scratchDatabasePath();
    if (!QFileInfo::exists(scratch) && !QFileInfo::exists(scratch + QStringLiteral("-journal"))) return {};
    // A repair that stopped half-way never touched the originals: while they are
    // sound, what it left is only a half-made copy.
    for (const QString& original : originals) {
        db::Connection::close(original);
        if (!passesIntegrityCheck(original))
            return QStringLiteral("Önceki onarımdan kalan %1 dosyası korundu, çünkü %2 bütünlük denetiminden geçmedi. "
                                  "%1 bu dosyanın son sağlam kopyası olabilir; lütfen iki dosyayı inceleyiniz.")
                .arg(QDir::toNativeSeparators(scratch), QDir::toNativeSeparators(original));
    }
    QFile::remove(scratch + QStringLiteral("-journal"));
    if (QFileInfo::exists(scratch) && !QFile::remove(scratch))
        return QStringLiteral("Önceki onarımdan kalan %1 dosyası silinemedi.").arg(QDir::toNativeSeparators(scratch));
    return {};
}

QString scratchDatabasePath() { return inAppFolder(QStringLiteral("Temp.mdb")); }

void CompactDatabase(const QString& file) { compactFile(file, nullptr, 0); }

void RepairDatabases() {
    QStringList failures;
    QStringList others;
    try {
        others = otherUsersConnected();
    } catch (const AppError& e) {
        failures << QStringLiteral("Bağlı kullanıcılar okunamadı: ") + e.text;
    }
    if (!others.isEmpty()) {
        ui::msgBox(QStringLiteral("Veritabanı şu kullanıcılar bağlıyken onarılamaz: %1").arg(others.join(", ")),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    QString kept, sums;
    if (failures.isEmpty()) {
        // The leftover of a repair killed half-way may come from either file.
        QStringList originals;
        try {
            originals = {companyFile(), configFile()};
        } catch (const AppError&) {
            originals = {configFile()};
        }
        kept = clearLeftoverScratch(originals);
        if (kept.isEmpty()) {
            const bool company = !core::session().CompanyConnectionString.isEmpty();
            // The parts of the work, weighed by the size of their files.
            const auto sizeOf = [](const std::function<QString()>& file) {
                try {
                    return double(std::max<qint64>(QFileInfo(file()).size(), 1));
                } catch (const AppError&) {
                    return 1.0;
                }
            };
            std::vector<RepairProgress::Part> parts;
            const auto addCompaction = [&](const QString& label, double bytes) {
                parts.push_back({QStringLiteral("%1: %2").arg(label, stageName(db::CompactStage::Copying)),
                                 bytes * kCopyShare});
                parts.push_back({QStringLiteral("%1: %2").arg(label, stageName(db::CompactStage::Reindexing)),
                                 bytes * kReindexShare});
                parts.push_back({QStringLiteral("%1: %2").arg(label, stageName(db::CompactStage::Checking)),
                                 bytes * kCheckShare});
            };
            const double companyBytes = company ? sizeOf(companyFile) : 0;
            if (company)
                parts.push_back({QStringLiteral("Saklanan toplamlar kayıtlarıyla karşılaştırılıyor"),
                                 companyBytes * kSumsShare});
            const int companyPart = int(parts.size());
            if (company) addCompaction(QStringLiteral("Şirket veritabanı"), companyBytes);
            const int configPart = int(parts.size());
            addCompaction(QStringLiteral("config.mdb"), sizeOf(configFile));
            RepairProgress progress(std::move(parts));
            const auto repair = [&](const QString& label, const std::function<QString()>& file, int firstPart) {
                try {
                    compactFile(file(), &progress, firstPart);
                } catch (const AppError& e) {
                    failures << QStringLiteral("%1 onarılamadı: %2").arg(label, e.text);
                }
            };
            // The kept sums first, written again from their lines (the
            // compaction then takes away what the rewrite leaves free). Without
            // an open company the compaction alone says so.
            if (company) {
                try {
                    ui::Hourglass busy;
                    // Each statement runs aside while this thread shows how far it is.
                    int done = 0, all = 1;
                    const db::StepAside aside([&] { progress.advance(double(done) / all); });
                    sums = summaries::store::keptSumsMessage(
                        summaries::store::rebuildKeptSums(core::companyDb(), [&](int d, int a) {
                            done = d, all = a;
                            progress.advance(double(done) / all);
                        }));
                } catch (const AppError& e) {
                    failures << QStringLiteral("Saklanan toplamlar yeniden hesaplanamadı: ") + e.text;
                }
            }
            repair(QStringLiteral("Şirket veritabanı"), companyFile, companyPart);
            repair(QStringLiteral("config.mdb"), configFile, configPart);
        }
    }
    // The program's own connections were closed for the copy; open them again for the windows.
    ui::ignoreErrors([] {
        if (!core::session().CompanyConnectionString.isEmpty()) core::companyDb();
        if (!core::session().ConfigConnectionString.isEmpty())
            db::Connection::open(core::session().ConfigConnectionString);
    });
    if (!sums.isEmpty()) ui::msgBox(sums, ui::Buttons::Ok, ui::Icon::Exclamation);
    if (!kept.isEmpty())
        ui::msgBox(kept, ui::Buttons::Ok, ui::Icon::Exclamation);
    else if (failures.isEmpty())
        ui::msgBox(QStringLiteral("İşlem Tamamlandı."));
    else
        for (const QString& f : failures) ui::msgBox(f, ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace shell
