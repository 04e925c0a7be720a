// Database repair: both files compacted and checked before they replace the
// originals; a failure leaves its file as it was and is said per file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QSysInfo>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "shelltest.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "support/othertool.h"
#include "support/twodesks.h"
#include <QSqlError>
#include "../support/platform/keys.h"
#include "shell/MDIForm1.h"
#include "shell/repair.h"
#include "billing/statementbilling/store_cash.h"
#include "core/doorrefusal.h"
#include "platform/db/maintenance.h"
#include "support/platform/childprocess.h"
#include "support/processstate.h"

namespace {

class RepairTest : public ShellTest {
protected:
    RepairTest() {
        // Something to compact away: rows written and deleted again, and rows that stay.
        db::Connection& c = folder.company("TEST");
        db::Transaction t(c);
        for (int i = 0; i < 300; ++i)
            c.execute("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Satis) VALUES ('2009-01-01', ?, ?)",
                      {QString("K%1").arg(i), double(i)});
        c.execute("DELETE FROM Kurlar WHERE D_Satis >= 10");
        t.commit();
    }
    int companyRows() { return folder.company("TEST").scalar("SELECT COUNT(*) FROM Kurlar").toInt(); }
    int configUsers() { return folder.config().scalar("SELECT COUNT(*) FROM USERS").toInt(); }
    QString scratchPath() const { return folder.filePath("Temp.mdb"); }
};

}  // namespace

TEST_F(RepairTest, BothFilesAreCompactedAndTheProgramWorksOnAfterwards) {
    const qint64 before = QFileInfo(folder.companyPath("TEST")).size();
    const int users = configUsers();
    frame->bkm->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    EXPECT_LT(QFileInfo(folder.companyPath("TEST")).size(), before);
    EXPECT_FALSE(QFile::exists(scratchPath()));
    EXPECT_EQ(companyRows(), 10);
    EXPECT_EQ(configUsers(), users);
    EXPECT_EQ(core::companyDb().scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(RepairTest, AReadOnlyFileIsRepairedAllTheSame) {
    QFile::setPermissions(folder.companyPath("TEST"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    frame->bkm->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    EXPECT_TRUE(QFileInfo(folder.companyPath("TEST")).isWritable());
    EXPECT_EQ(companyRows(), 10);
}

// A file written by another SQLite tool ordered its index by SQLite's own NOCASE;
// after the repair the index agrees with ours, so Turkish lookups find their rows.
TEST_F(RepairTest, RepairRebuildsIndexesWithOurLetterRules) {
    const QString path = folder.companyPath("TEST");
    db::Connection::close(path);
    // The other tool: plain SQLite, its built-in NOCASE.
    othertool::use(path, [](QSqlQuery& q) {
        ASSERT_TRUE(q.exec("CREATE TABLE Sehir (Ad TEXT COLLATE NOCASE)"));
        ASSERT_TRUE(q.exec("CREATE INDEX Sehir_Ad ON Sehir (Ad)"));
        for (const char* city : {"İZMİR", "istanbul", "Iğdır", "ığdır köyü", "ANKARA", "çorum", "Çankırı", "şile",
                                 "Şanlıurfa", "ırmak", "İnegöl", "iğneada", "Zonguldak", "ödemiş", "Ordu"})
            ASSERT_TRUE(q.exec(QString("INSERT INTO Sehir VALUES ('%1')").arg(QString::fromUtf8(city))));
    });
    EXPECT_NE(folder.company("TEST").scalar("PRAGMA integrity_check").toString(), "ok")
        << "the other tool's index disagrees with our letter rules";
    frame->bkm->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    db::Connection& c = folder.company("TEST");
    EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Sehir WHERE Ad = 'İSTANBUL'").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Sehir WHERE Ad = 'izmir'").toInt(), 1);
}

// Another tool's NOCASE let two Turkish-equal codes into a unique index; the
// repair cannot rebuild that index and says which table and keys to mend,
// leaving the file as it was.
TEST_F(RepairTest, TurkishEqualDuplicatesAreNamedByTableAndKey) {
    const QString path = folder.companyPath("TEST");
    db::Connection::close(path);
    othertool::use(path, [](QSqlQuery& q) {
        ASSERT_TRUE(q.exec("CREATE TABLE Il (Kod TEXT COLLATE NOCASE, Ad TEXT COLLATE NOCASE)"));
        ASSERT_TRUE(q.exec("CREATE UNIQUE INDEX Il_Kod ON Il (Kod)"));
        for (const char* code : {"İZMİR", "izmir", "ANKARA", "Iğdır", "ığdır", "Kilis"})
            ASSERT_TRUE(q.exec(QString("INSERT INTO Il (Kod, Ad) VALUES ('%1', 'x')").arg(QString::fromUtf8(code))));
    });
    frame->bkm->trigger();
    keys::settle();
    ASSERT_EQ(messages.count(), 1);
    const QString text = messages.texts()[0];
    EXPECT_TRUE(text.contains(QString::fromUtf8("Il (Kod): İZMİR / izmir"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Il (Kod): Iğdır / ığdır"))) << text.toStdString();
    EXPECT_FALSE(text.contains("Kilis")) << text.toStdString();
    EXPECT_FALSE(text.contains("UNIQUE constraint")) << text.toStdString();
    EXPECT_EQ(folder.company("TEST").scalar("SELECT COUNT(*) FROM Il").toInt(), 6);
    EXPECT_FALSE(QFile::exists(scratchPath()));
}

// What a repair killed half-way leaves (the scratch and its journal) is never
// the only copy of a file (a repair writes a file only from a whole, checked
// copy, under the file's journal): it goes, unread, and the repair runs.
// Beside a broken original it goes too, and the broken file is left byte for
// byte as it was, with no success claimed.
TEST_F(RepairTest, ALeftoverScratchGoesAndABrokenOriginalIsLeftAsItWas) {
    const auto leaveScratch = [&] {
        for (const QString& name : {scratchPath(), scratchPath() + "-journal"}) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("left over");
        }
    };
    leaveScratch();
    frame->bkm->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"İşlem Tamamlandı."});
    EXPECT_FALSE(QFile::exists(scratchPath()));
    EXPECT_FALSE(QFile::exists(scratchPath() + "-journal"));
    EXPECT_EQ(companyRows(), 10);

    // A broken company file: pages after the first overwritten.
    messages.clear();
    leaveScratch();
    db::Connection::closeAll();
    {
        QFile f(folder.companyPath("TEST"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 8 * 4096);
        ASSERT_TRUE(f.seek(4096));
        f.write(QByteArray(4 * 4096, '\x5a'));
    }
    const QByteArray broken = [&] {
        QFile f(folder.companyPath("TEST"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    frame->bkm->trigger();
    keys::settle();
    ASSERT_GE(messages.count(), 1);
    EXPECT_FALSE(messages.texts().contains("İşlem Tamamlandı.")) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(scratchPath()));
    QFile company(folder.companyPath("TEST"));
    ASSERT_TRUE(company.open(QIODevice::ReadOnly));
    EXPECT_EQ(company.readAll(), broken);
}

// The company file is done, then config.mdb fails (a write is under way on it):
// nothing of either is lost, and no success is claimed.
TEST_F(RepairTest, ARepairThatFailsHalfWayLosesNothing) {
    const int users = configUsers();
    db::Connection& config = folder.config();
    config.begin();
    config.execute("UPDATE USERS SET ADISOYADI = 'YAZILIYOR' WHERE USERCODE = '001'");
    frame->bkm->trigger();
    keys::settle();
    config.commit();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("config.mdb onarılamadı")) << messages.texts()[0].toStdString();
    EXPECT_EQ(companyRows(), 10);
    EXPECT_EQ(configUsers(), users);
    EXPECT_EQ(folder.config().scalar("SELECT ADISOYADI FROM USERS WHERE USERCODE = '001'").toString(), "YAZILIYOR");
    EXPECT_FALSE(QFile::exists(scratchPath()));
}

// Fails after the copy is made: either just after it, or after it was checked,
// right before it would take the original's place. Each failing file is left as
// it was, byte for byte, the other one is still repaired, no scratch file stays,
// and the failure is said for that file alone.
TEST_F(RepairTest, AFailureAfterTheCopyLeavesTheOriginalAsItWas) {
    struct Case {
        const char* what;
        bool companyFails;
        db::CompactStep step;
    };
    const QList<Case> cases = {
        {"company file, copy made", true, db::CompactStep::Copied},
        {"company file, copy checked", true, db::CompactStep::Checked},
        {"config.mdb, copy made", false, db::CompactStep::Copied},
        {"config.mdb, copy checked", false, db::CompactStep::Checked},
    };
    struct HookReset {
        ~HookReset() { db::setCompactHook({}); }
    } reset;
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const int users = configUsers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows deleted again in both files, so a repair that runs changes each.
        folder.company("TEST").execute("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Satis) VALUES ('2009-01-02', 'X', 99)");
        folder.company("TEST").execute("DELETE FROM Kurlar WHERE D_Satis = 99");
        folder.config().execute("INSERT INTO FORMLAR (FORMADI) VALUES ('GEÇİCİ')");
        folder.config().execute("DELETE FROM FORMLAR WHERE FORMADI = 'GEÇİCİ'");
        db::Connection::closeAll();
        const QString failing = c.companyFails ? folder.companyPath("TEST") : folder.filePath("config.mdb");
        const QString other = c.companyFails ? folder.filePath("config.mdb") : folder.companyPath("TEST");
        const QByteArray failingBefore = bytesOf(failing);
        const QByteArray otherBefore = bytesOf(other);
        QStringList hookCalls;
        db::setCompactHook([&](db::CompactStep step, const QString& path) {
            hookCalls << QFileInfo(path).fileName();
            if (step == c.step && QFileInfo(path) == QFileInfo(failing))
                throw AppError(err::PathFileAccess, "Disk dolu.");
        });
        messages.clear();
        frame->bkm->trigger();
        keys::settle();

        ASSERT_EQ(messages.count(), 1);
        const QString label = c.companyFails ? "Şirket veritabanı onarılamadı" : "config.mdb onarılamadı";
        EXPECT_TRUE(messages.texts()[0].startsWith(label)) << messages.texts()[0].toStdString();
        EXPECT_TRUE(messages.texts()[0].contains("Disk dolu.")) << messages.texts()[0].toStdString();
        EXPECT_FALSE(QFile::exists(scratchPath()));
        EXPECT_EQ(bytesOf(failing), failingBefore) << "the failing file is never written";
        EXPECT_NE(bytesOf(other), otherBefore) << "the other file is repaired all the same";
        EXPECT_TRUE(hookCalls.contains(QFileInfo(other).fileName()));
        EXPECT_EQ(companyRows(), 10);
        EXPECT_EQ(configUsers(), users);
        EXPECT_EQ(core::companyDb().scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(folder.config().scalar("PRAGMA integrity_check").toString(), "ok");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Replacing a file that another workstation holds open would swallow its later writes.
TEST_F(RepairTest, NoRepairWhileOtherUsersAreConnected) {
    // Each session is named with the computer's name its login stored; a
    // machine id alone (an earlier build's) names none.
    folder.config().execute("INSERT INTO USERS (USERCODE, USERAD, Password, ADM, CONNECTED, Csifre) VALUES "
                            "('003', 'AHMET', 'x', 0, 1, NULL), "
                            "('004', 'AYŞE', 'x', 0, 1, 'MUHASEBE-2 3d1219c7c4c5404aaa1f6d2a48adfda4'), "
                            "('005', 'CAN', 'x', 0, 1, '3d1219c7c4c5404aaa1f6d2a48adfda5')");
    const qint64 before = QFileInfo(folder.companyPath("TEST")).size();
    frame->bkm->trigger();
    keys::settle();
    ASSERT_EQ(messages.count(), 1);
    const QString said = messages.texts()[0];
    EXPECT_TRUE(said.contains("AHMET (kod 003)")) << said.toStdString();
    EXPECT_TRUE(said.contains("AYŞE (kod 004, iş istasyonu MUHASEBE-2)")) << said.toStdString();
    EXPECT_TRUE(said.contains("CAN (kod 005)")) << said.toStdString();
    EXPECT_FALSE(said.contains("3d1219c7")) << said.toStdString();
    // What the clerk can do when that workstation stopped without logging out.
    EXPECT_TRUE(said.contains("Kullanıcıyı Sistemden Çıkar")) << said.toStdString();
    EXPECT_EQ(QFileInfo(folder.companyPath("TEST")).size(), before);
}

// Another tool replaces a trip expense's money line and the last load line of
// a trip (INSERT OR REPLACE, recursive triggers off, as a plain SQLite tool
// writes): the old rows go unseen, so the kept sums count the old amounts on
// top of the new ones. The repair writes every kept sum again from its lines,
// says what it mended, and the sums are those of the lines.
TEST_F(RepairTest, KeptSumsCountingReplacedRowsAreRebuiltFromTheirLines) {
    const QString path = folder.companyPath("TEST");
    db::Connection& c = folder.company("TEST");
    const auto sums = [&](const char* sql) {
        QStringList out;
        folder.company("TEST").each(QString::fromLatin1(sql), {}, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
            out << cells.join(u'|');
        });
        return out.join(u';').toStdString();
    };
    const struct {
        const char* what;
        const char* sql;
        std::string ofTheLines;
    } kept[] = {
        {"expense of the vehicle's day", "SELECT Satir, Cari_Satir, Tutar_Mikro FROM Gider_Toplam_Yd", "1|1|250000000"},
        {"income of the vehicle's day", "SELECT Satir, Tutar_Mikro FROM Gelir_Toplam_Yd", "2|109000000"},
        {"the day and country", "SELECT Satir, Mesafe, Ytl_Mikro FROM Ulke_Toplam_Yd", "2|1500|109000000"},
        {"the trip's row", "SELECT Ytl_Satir, Ytl, Mesafe, Esit FROM Sefer_Ozet_Yd", "2|109|1500|1"},
    };
    c.execute("INSERT INTO Kayit (Kayit_No, Tarih, Sil) VALUES (1, '2009-03-10', 0), (2, '2009-03-10', 0), "
              "(3, '2009-03-10', 0)");
    c.execute("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Arac_No, Masraf_Kod) VALUES (1, 5, '2009-03-10', 1, 3)");
    c.execute("INSERT INTO Cari_H (ID, Kayit_No, Tutar_Ytl) VALUES (1, 1, 100)");
    c.execute("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, tarih, Arac_No, Bos_Yeri, MESAFE, Tutar_Ytl) VALUES "
              "(2, 5, '2009-03-10', 1, '49', 1500, 10), (3, 5, '2009-03-10', 1, '49', 800, 1)");
    db::Connection::close(path);
    othertool::use(path, [](QSqlQuery& q) {
        ASSERT_TRUE(q.exec("INSERT OR REPLACE INTO Cari_H (ID, Kayit_No, Tutar_Ytl) VALUES (1, 1, 250)"));
    });
    // The load line's table is indexed by the Turkish letter rules, which a
    // plain tool does not know: replaced as a tool that knows them does,
    // recursive triggers off (as on every connection by default).
    folder.company("TEST").execute("INSERT OR REPLACE INTO Sefer_H_Yd (Kayit_No, Sefer_No, tarih, Arac_No, Bos_Yeri, "
                                   "MESAFE, Tutar_Ytl) VALUES (3, 5, '2009-03-10', 1, '49', 800, 99)");
    for (const auto& k : kept) EXPECT_NE(sums(k.sql), k.ofTheLines) << k.what << ": the old amounts still count";

    frame->bkm->trigger();
    keys::settle();
    ASSERT_EQ(messages.count(), 2) << messages.texts().join('\n').toStdString();
    const QString said = messages.texts()[0];
    for (const char* table : {"Gider_Toplam_Yd", "Gelir_Toplam_Yd", "Ulke_Toplam_Yd", "Sefer_Ozet_Yd"})
        EXPECT_TRUE(said.contains(QLatin1String(table))) << said.toStdString();
    EXPECT_FALSE(said.contains("Gelir_Toplam_Yi")) << "a sum that agreed is not named";
    EXPECT_EQ(messages.texts()[1], "İşlem Tamamlandı.");
    for (const auto& k : kept) EXPECT_EQ(sums(k.sql), k.ofTheLines) << k.what;

    // A second repair finds nothing to mend.
    messages.clear();
    frame->bkm->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    // Rows without the postings a document gives them: gone before the
    // tear-down holds the file's documents to their postings.
    db::Connection& after = folder.company("TEST");
    for (const char* table : {"Sefer_H_Yd", "Masraf_H_Yd", "Cari_H", "Kayit"})
        after.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

// The window answers throughout the repair: an event posted again and again
// from before the click is handled during every step, which the progress
// window names (counted per step, not timed), and the bar reaches its end.
namespace {

class Heartbeat : public QObject {
public:
    static constexpr QEvent::Type kBeat = QEvent::Type(QEvent::User + 61);
    bool stop = false;
    std::map<QString, int> beatsPerStep;
    int lastBar = -1;
    void beat() { QCoreApplication::postEvent(this, new QEvent(kBeat)); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kBeat) return QObject::event(e);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "OnarimIlerleme" && w->isVisible()) {
                const QLabel* label = w->findChild<QLabel*>("Adim");
                const QString step = label->text();
                ++beatsPerStep[step.section(": ", 1, -1).section(" (", 0, 0)];
                // The whole step text shows, within the smallest screen.
                const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                                                       Qt::TextWordWrap, step);
                EXPECT_LE(needed.width(), label->contentsRect().width()) << step.toStdString();
                EXPECT_LE(needed.height(), label->contentsRect().height()) << step.toStdString();
                EXPECT_LE(w->frameGeometry().width(), 1366);
                lastBar = w->findChild<QProgressBar*>("ProgressBar1")->value();
                EXPECT_FALSE(w->findChild<QLabel*>("KalanSure")->text().isEmpty());
            }
        if (!stop) beat();
        return true;
    }
};

}  // namespace

TEST_F(RepairTest, TheWindowAnswersDuringEveryStepAndTheBarNamesIt) {
    Heartbeat heart;
    heart.beat();
    frame->bkm->trigger();
    heart.stop = true;
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    QStringList seen;
    for (const auto& [step, beats] : heart.beatsPerStep) {
        EXPECT_GT(beats, 0) << step.toStdString();
        seen << step;
    }
    for (const char* step : {"Saklanan toplamlar kayıtlarından yeniden hesaplanıyor",
                             "Yeniden hesaplanan toplamlar kayıtlarıyla karşılaştırılıyor",
                             "Şirket veritabanı: sıkıştırılmış kopyası yazılıyor",
                             "Şirket veritabanı: kopyanın bütünlüğü denetleniyor",
                             "Şirket veritabanı: denetlenen kopya dosyaya yazılıyor",
                             "config.mdb: sıkıştırılmış kopyası yazılıyor",
                             "config.mdb: kopyanın bütünlüğü denetleniyor",
                             "config.mdb: denetlenen kopya dosyaya yazılıyor"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(step))) << step << "\nseen: " << seen.join(" | ").toStdString();
    EXPECT_EQ(heart.lastBar, 1000);
    EXPECT_FALSE(QFile::exists(scratchPath()));
}

// ---- another workstation during the repair ---------------------------------------
// Desk B is the test executable started again as another workstation (a
// process of its own, clerk "002"), either once per save (DeskBProcess) or
// kept running while it holds a save or a read open (DeskBHolding, below).

DESK_B_ACTION(RepairSaveRate) {
    b.execute("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Satis) VALUES ('2009-02-02', ?, 1)", {args.value(0)});
}

// The write a login makes: the user of the code given marked connected in config.mdb.
DESK_B_ACTION(RepairLogIn) {
    db::Connection& config = db::Connection::open(args.value(0));
    db::Transaction t(config);
    config.execute("UPDATE USERS SET CONNECTED = 1, Csifre = 'MASA-B' WHERE USERCODE = ?", {args.value(1)});
    t.commit();
}

// A save begun and held open until a line arrives on the input.
DESK_B_ACTION(RepairHoldSave) {
    b.execute("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Satis) VALUES ('2009-02-03', ?, 2)", {args.value(0)});
    std::printf("held\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

// A read snapshot held open until a line arrives (the desk's transaction
// given up first: this desk only reads). Its own end then fails, unseen.
DESK_B_ACTION(RepairHoldRead) {
    b.rollback();
    db::ReadTransaction snapshot(b);
    b.scalar("SELECT COUNT(*) FROM Kurlar");
    std::printf("reading\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

// A program left open on the company file across the repair (its session
// ended by the administrator, its connection kept): it reads the rates and
// says how many, then again for each line that arrives, until "go"; a read
// that fails says so. It only reads: its own transaction is given up first.
DESK_B_ACTION(RepairKeepReading) {
    b.rollback();
    std::string line;
    do {
        try {
            std::printf("read %d\n", b.scalar("SELECT COUNT(*) FROM Kurlar").toInt());
        } catch (const AppError& e) {
            std::printf("error %d %s\n", e.number, e.text.simplified().toUtf8().constData());
        }
        std::fflush(stdout);
    } while (std::getline(std::cin, line) && line != "go");
}

namespace {

// Desk B kept running: started as DeskBProcess starts it, it says when its
// save or read is open and ends when released.
class DeskBHolding {
public:
    DeskBHolding(const QString& action, const QString& companyCs, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DRAVONIK_DESK_B_ACTION", action);
        env.insert("DRAVONIK_DESK_B_COMPANY", companyCs);
        env.insert("DRAVONIK_DESK_B_CLERK", "002");
        env.insert("DRAVONIK_DESK_B_ARGS", args.join(QChar(0x1f)));
        p_.setProcessEnvironment(env);
        childprocess::endsWithTest(p_);
        p_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=-*"});
    }
    ~DeskBHolding() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    // Waits for the line the desk prints once its save or read is open.
    bool waitFor(const QByteArray& word) {
        while (!said_.contains(word)) {
            if (!p_.waitForReadyRead(-1)) return false;
            said_ += p_.readAllStandardOutput();
        }
        return true;
    }
    // How the desk's process ended (0: its save committed).
    int exitCode() const { return p_.exitCode(); }
    // A line to the desk (one that keeps reading reads again).
    void say(const QByteArray& line) {
        p_.write(line);
        p_.waitForBytesWritten(-1);
    }
    // Lets the desk end its save (committed) or its read.
    void release() {
        p_.write("go\n");
        p_.closeWriteChannel();
        childprocess::waitForEnd(p_);
    }

private:
    QProcess p_;
    QByteArray said_;
};

struct WriteLockWait {
    explicit WriteLockWait(int ms) : was(db::writeLockWait()) { db::setWriteLockWait(ms); }
    ~WriteLockWait() { db::setWriteLockWait(was); }
    int was;
};

// Runs desk B once when the progress window first shows a step, from an
// event handled while the repair runs.
class StepWatcher : public QObject {
public:
    static constexpr QEvent::Type kLook = QEvent::Type(QEvent::User + 62);
    std::function<void(const QString& step)> onStep;
    QStringList seen;
    bool stop = false;
    void look() { QCoreApplication::postEvent(this, new QEvent(kLook)); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kLook) return QObject::event(e);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "OnarimIlerleme" && w->isVisible()) {
                const QString step = w->findChild<QLabel*>("Adim")->text().section(": ", 1, -1).section(" (", 0, 0);
                if (!seen.contains(step)) {
                    seen << step;
                    onStep(step);
                }
            }
        if (!stop) look();
        return true;
    }
};

}  // namespace

// A login and a save at desk B in every step of the repair: each save is
// either refused with a text naming the repair and who runs it, or is in the
// repaired file; each login (one user per step, so that a later one cannot
// stand for a lost one) is refused the same way or stays recorded.
TEST_F(RepairTest, SavesAndLoginsElsewhereDuringEveryStepAreRefusedOrKept) {
    DeskBProcess deskB(folder.companyConnectionString("TEST"));
    core::session().WorkstationId = "3d1219c7c4c5404aaa1f6d2a48adfda4";   // a machine id, as the login keeps it
    constexpr int kUsers = 16;
    for (int i = 0; i < kUsers; ++i)
        folder.config().execute("INSERT INTO USERS (USERCODE, USERAD, CONNECTED) VALUES (?, ?, 0)",
                                {QString("B%1").arg(i, 2, 10, QChar('0')), QString("MASAB%1").arg(i)});
    struct Tried {
        QString step, code, saveSaid, loginSaid;
    };
    std::vector<Tried> tried;
    StepWatcher watcher;
    watcher.onStep = [&](const QString& step) {
        if (tried.size() >= size_t(kUsers)) return;
        Tried t{step, QString("B%1").arg(tried.size(), 2, 10, QChar('0')), {}, {}};
        t.saveSaid = deskB.tryRun("RepairSaveRate", "002", {t.code});
        t.loginSaid = deskB.tryRun("RepairLogIn", "002", {folder.filePath("config.mdb"), t.code});
        tried.push_back(t);
    };
    watcher.look();
    frame->bkm->trigger();
    watcher.stop = true;
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    EXPECT_GE(tried.size(), 8u) << watcher.seen.join(" | ").toStdString();
    for (const Tried& t : tried) {
        SCOPED_TRACE(t.step.toStdString());
        const int connected =
            folder.config().scalar("SELECT COUNT(*) FROM USERS WHERE USERCODE = ? AND CONNECTED = 1", {t.code}).toInt();
        const int kept = folder.company("TEST").scalar("SELECT COUNT(*) FROM Kurlar WHERE Doviz_Kodu = ?", {t.code}).toInt();
        if (t.saveSaid.isEmpty()) {
            EXPECT_EQ(kept, 1) << "a save told done is in the repaired file";
        } else {
            EXPECT_EQ(kept, 0);
            EXPECT_TRUE(t.saveSaid.contains("onarılıyor")) << t.saveSaid.toStdString();
            EXPECT_TRUE(t.saveSaid.contains(core::session().UserName.trimmed())) << t.saveSaid.toStdString();
            // The repairing workstation as clerks know it: the computer's name, not its machine id.
            EXPECT_TRUE(t.saveSaid.contains("iş istasyonu " + QSysInfo::machineHostName())) << t.saveSaid.toStdString();
            EXPECT_FALSE(t.saveSaid.contains(core::session().WorkstationId)) << t.saveSaid.toStdString();
        }
        if (t.loginSaid.isEmpty()) {
            EXPECT_EQ(connected, 1) << "a login told done stays recorded";
        } else {
            EXPECT_EQ(connected, 0);
            EXPECT_TRUE(t.loginSaid.contains("onarılıyor")) << t.loginSaid.toStdString();
        }
    }
}

// A program left open on the company file across the whole repair reads the
// repaired file at its next read, and another desk's save after the repair,
// under way while that program reads, is stored and ends as a save does: the
// reading desk never takes the save's journal for one of its own.
TEST_F(RepairTest, AProgramLeftOpenAcrossTheRepairReadsTheRepairedFileAndSpoilsNoSave) {
    const QString cs = folder.companyConnectionString("TEST");
    DeskBHolding reader("RepairKeepReading", cs, {});
    ASSERT_TRUE(reader.waitFor("read 10"));
    frame->bkm->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    DeskBHolding save("RepairHoldSave", cs, {"AFTER"});
    ASSERT_TRUE(save.waitFor("held"));
    reader.say("read\n");
    EXPECT_TRUE(reader.waitFor("read 10\nread 10")) << "the repaired file, the save not yet committed";
    EXPECT_TRUE(QFileInfo::exists(folder.companyPath("TEST") + "-journal")) << "the save's journal is left alone";
    save.release();
    EXPECT_EQ(save.exitCode(), 0) << "the save is told done";
    EXPECT_EQ(folder.company("TEST").scalar("SELECT COUNT(*) FROM Kurlar WHERE Doviz_Kodu = 'AFTER'").toInt(), 1);
    reader.say("read\n");
    EXPECT_TRUE(reader.waitFor("read 11")) << "the reader is on the file the save went to";
    reader.release();
}

// Desk B holds a save open as the repair starts: the repair waits for it with
// the window answering, then stops before it replaces anything and says which
// step could not be done and why. Desk B's save, ended afterwards, is in the file.
TEST_F(RepairTest, ASaveHeldElsewhereStopsTheRepairWhichAnswersWhileItWaits) {
    WriteLockWait shortWait(1500);
    const QString path = folder.companyPath("TEST");
    DeskBHolding deskB("RepairHoldSave", folder.companyConnectionString("TEST"), {"HELD"});
    ASSERT_TRUE(deskB.waitFor("held"));
    const qint64 before = QFileInfo(path).size();
    Heartbeat heart;
    heart.beat();
    frame->bkm->trigger();
    heart.stop = true;
    keys::settle();
    int beats = 0;
    for (const auto& [step, n] : heart.beatsPerStep) beats += n;
    EXPECT_GT(beats, 10) << "the window answers while the repair waits";
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    const QString said = messages.texts()[0];
    EXPECT_TRUE(said.startsWith("Adım 1/8 (Saklanan toplamlar")) << said.toStdString();
    EXPECT_TRUE(said.contains("kaydı")) << said.toStdString();
    EXPECT_TRUE(said.contains("hiçbir dosya değiştirilmedi")) << said.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), before) << "nothing is compacted";
    deskB.release();
    EXPECT_EQ(folder.company("TEST").scalar("SELECT COUNT(*) FROM Kurlar WHERE Doviz_Kodu = 'HELD'").toInt(), 1);
}

// A save at desk B that ends as soon as the repair, having found the file
// busy (its place taken in the writers' line, whose file the first writer to
// meet a busy file makes), lets the events through: the repair takes its turn
// after it, and the window never said it was waiting for another workstation
// (a wait is told once it has lasted).
TEST_F(RepairTest, ASaveElsewhereThatEndsAtOnceIsNotToldAsAWait) {
    WriteLockWait longWait(60000);
    const QString line = folder.companyPath("TEST") + "-sira";
    DeskBHolding deskB("RepairHoldSave", folder.companyConnectionString("TEST"), {"SOON"});
    ASSERT_TRUE(deskB.waitFor("held"));
    ASSERT_FALSE(QFileInfo::exists(line));
    QStringList shown;
    struct Release : QObject {
        std::function<bool()> look;
        bool stop = false;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            if (!look() && !stop) QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            return true;
        }
    } release;
    release.look = [&] {
        if (!QFileInfo::exists(line)) return false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "OnarimIlerleme" && w->isVisible()) shown << w->findChild<QLabel*>("Adim")->text();
        if (shown.isEmpty()) return false;
        deskB.release();
        return true;
    };
    QCoreApplication::postEvent(&release, new QEvent(QEvent::User));
    frame->bkm->trigger();
    release.stop = true;
    keys::settle();
    ASSERT_FALSE(shown.isEmpty()) << "the window answered while desk B's save was under way";
    EXPECT_FALSE(shown[0].contains("bekleniyor")) << shown[0].toStdString();
    EXPECT_EQ(deskB.exitCode(), 0);
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Tamamlandı."}));
    EXPECT_EQ(folder.company("TEST").scalar("SELECT COUNT(*) FROM Kurlar WHERE Doviz_Kodu = 'SOON'").toInt(), 1);
}

// Desk B reads as the repair starts: the kept sums cannot be written while
// it reads; the repair says so in Turkish, names the step and compacts nothing.
TEST_F(RepairTest, AReadHeldElsewhereStopsTheRepairWithATurkishReason) {
    const QString path = folder.companyPath("TEST");
    // A kept sum no line gives, which the rebuild must take away (a write).
    folder.company("TEST").execute("INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, "
                                   "Tutarli, Tutar_Mikro) VALUES (9, '2009-03-10', 3, 1, 1, 1, 5000000)");
    DeskBHolding deskB("RepairHoldRead", folder.companyConnectionString("TEST"), {});
    ASSERT_TRUE(deskB.waitFor("reading"));
    const qint64 before = QFileInfo(path).size();
    frame->bkm->trigger();
    keys::settle();
    deskB.release();
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    const QString said = messages.texts()[0];
    EXPECT_TRUE(said.startsWith("Adım 1/8 (Saklanan toplamlar")) << said.toStdString();
    EXPECT_TRUE(said.contains("okuma")) << said.toStdString();
    EXPECT_FALSE(said.contains("database is locked")) << said.toStdString();
    EXPECT_FALSE(said.contains("İşlem Tamamlandı")) << said.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), before) << "nothing is compacted";
    folder.company("TEST").execute("DELETE FROM Gider_Toplam_Yd WHERE Arac_No = 9");
}

// ---- a repair killed after its kept sums' step -----------------------------------

namespace {

// Prints each step the repair's progress window names, once; at the company
// file's copy (the kept sums mended and committed before it) it says so and
// holds the window's thread until it is killed.
class HoldAtTheCopy : public QObject {
public:
    static constexpr QEvent::Type kLook = QEvent::Type(QEvent::User + 63);
    void look() { QCoreApplication::postEvent(this, new QEvent(kLook)); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kLook) return QObject::event(e);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "OnarimIlerleme" && w->isVisible())
                if (w->findChild<QLabel*>("Adim")->text().contains("Şirket veritabanı: sıkıştırılmış kopyası")) {
                    std::printf("at the copy\n");
                    std::fflush(stdout);
                    std::string line;
                    std::getline(std::cin, line);
                }
        look();
        return true;
    }
};

}  // namespace

// Desk B runs the repair itself, as the clerk of the code given, on the
// configuration file given, until it is killed at the company file's copy.
DESK_B_ACTION(RepairUntilTheCopy) {
    b.rollback();
    core::session().AppFolder = QFileInfo(args.value(0)).path();
    core::session().ConfigConnectionString = db::connectionString(args.value(0));
    core::session().UserName = "MASAB";
    HoldAtTheCopy hold;
    hold.look();
    shell::RepairDatabases();
}

// The kept sums the repair mended are committed before it compacts the file;
// its message about them comes at its end. Killed in between, the repair
// leaves the sums mended, and the next start says which ones it mended.
TEST_F(RepairTest, SumsMendedByARepairKilledLaterAreToldAtTheNextStart) {
    db::Connection& c = folder.company("TEST");
    c.execute("INSERT INTO Kayit (Kayit_No, Tarih, Sil) VALUES (2, '2009-03-10', 0)");
    c.execute("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, tarih, Arac_No, Bos_Yeri, MESAFE, Tutar_Ytl) VALUES "
              "(2, 5, '2009-03-10', 1, '49', 1500, 10)");
    const qint64 ofTheLines = c.scalar("SELECT Tutar_Mikro FROM Gelir_Toplam_Yd").toLongLong();
    c.execute("UPDATE Gelir_Toplam_Yd SET Tutar_Mikro = Tutar_Mikro + 1");
    db::Connection::closeAll();
    {
        DeskBHolding repair("RepairUntilTheCopy", folder.companyConnectionString("TEST"), {folder.configPath()});
        ASSERT_TRUE(repair.waitFor("at the copy"));
    }   // killed
    EXPECT_EQ(folder.company("TEST").scalar("SELECT Tutar_Mikro FROM Gelir_Toplam_Yd").toLongLong(), ofTheLines)
        << "mended and committed";
    // The next start of the program, its session empty.
    db::Connection::closeAll();
    resetProcessState();
    prepareLogin();
    ASSERT_NE(startProgram(), nullptr) << messages.texts().join('|').toStdString();
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('|').toStdString();
    const QString said = messages.texts()[0];
    EXPECT_TRUE(said.startsWith("Önceki veritabanı onarımı, saklanan toplamları düzelttikten sonra durdurulmuş: " +
                                QDir::toNativeSeparators(folder.companyPath("TEST")) +
                                "\nSaklanan toplamlardan bazıları kayıtlarıyla uyuşmuyordu"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Gelir_Toplam_Yd")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("Bu düzeltmeler dosyada kalır; dosyanın sıkıştırılıp denetlenmesi bitmemiş olabilir. "
                              "Onarımı yeniden başlatabilirsiniz."))
        << said.toStdString();
    for (const QString& f : {folder.companyPath("TEST") + "-onarim", folder.configPath() + "-onarim",
                             folder.filePath("Temp.mdb"), folder.companyPath("TEST") + "-onarim-toplamlar"})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    db::Connection& after = folder.company("TEST");
    for (const char* table : {"Sefer_H_Yd", "Kayit"}) after.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

// ---- a save meeting another workstation's repair as it writes ---------------------

namespace cs = billing::statementbilling::store;

// Another workstation's repair writing its checked copy into the company
// file: its mark on the file and the file's lock held against every reader,
// until released.
DESK_B_ACTION(RepairHoldWriting) {
    b.rollback();
    const QString file = db::dataSource(core::session().CompanyConnectionString);
    db::RepairMark mark({file}, "MASAB (iş istasyonu B)");
    auto writer = db::Connection::openSeparate(file);
    writer->execute("BEGIN EXCLUSIVE");
    std::printf("writing\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    writer->execute("ROLLBACK");
}

// A save whose reads before its write transaction meet the repair's writing
// is told that nothing was saved, as any save refused by the repair is; a
// read outside a save is told that nothing could be read.
TEST_F(RepairTest, ASaveWhoseReadMeetsTheRepairsWritingIsToldItsSaveWasRefused) {
    const WriteLockWait shortWait(300);
    DeskBHolding repair("RepairHoldWriting", folder.companyConnectionString("TEST"), {});
    ASSERT_TRUE(repair.waitFor("writing"));
    cs::CashTransaction t;
    t.date = t.dueDate = QDate(2009, 3, 10);
    t.type = "Tahsilat";
    t.debit = "YTL KASA";
    t.credit = "ABC LTD";
    t.currency = "YTL";
    t.local = "100,00";
    t.usd = t.euro = t.rate = "0,00";
    const auto refusal = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const AppError& e) {
            return e.text;
        }
        return QString();
    };
    const QString saveSaid = refusal([&] {
        core::saveShowingRefusals(frame.get(), [&] { cs::saveCashTransaction(core::companyDb(), t); });
    });
    EXPECT_TRUE(saveSaid.contains("MASAB (iş istasyonu B) tarafından onarılıyor")) << saveSaid.toStdString();
    EXPECT_TRUE(saveSaid.contains("Onarım sürerken bu veritabanına kayıt yapılamaz; değişiklik yazılmadı."))
        << saveSaid.toStdString();
    EXPECT_FALSE(saveSaid.contains("okunamadı")) << saveSaid.toStdString();
    const QString readSaid = refusal([] { core::companyDb().scalar("SELECT COUNT(*) FROM Kurlar"); });
    EXPECT_TRUE(readSaid.contains("bilgiler okunamadı")) << readSaid.toStdString();
    repair.release();
    EXPECT_EQ(count(folder.company("TEST"), "SELECT COUNT(*) FROM Kayit"), 0) << "nothing saved";
}
