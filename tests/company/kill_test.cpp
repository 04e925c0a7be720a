// Saves killed at random moments: a child (support/platform/killloop.h) saves
// in a loop on a shared program folder, given as its argument, and is killed
// with SIGKILL after a random wait. The files are then checked as the next start
// finds them. DRAVONIK_KILL_TRIALS sets the number of trials (a few dozen by
// default; a few hundred for a thorough run).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <iostream>
#include <map>
#include <string>
#include <set>

#include "company/EVRAKBAS.h"
#include "company/store_files.h"
#include "company/windows.h"
#include "core/context.h"
#include "core/numbering.h"
#include "core/setup.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"
#include "../support/platform/keys.h"
#include "../support/programfolder.h"
#include "../support/platform/killloop.h"

#include <gtest/gtest.h>

namespace {

int trials()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("DRAVONIK_KILL_TRIALS", &ok);
    return ok && n > 0 ? n : 30;
}

// The session of a child working on the parent's program folder.
void startChildSession(const QString& folder)
{
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    core::Session& s = core::session();
    s = core::Session{};
    s.AppFolder = folder;
    s.ConfigConnectionString = db::connectionString(folder + QStringLiteral("/config.mdb"));
    s.UserCode = QStringLiteral("001");
}

// Starts the child of the role on folder, lets it work until it said it is
// ready and then for a random time, and kills it. While waiting, meanwhile()
// runs over and over (the parent's own work).
void runAndKill(const char* role, const QString& folder, int maxMilliseconds,
                const std::function<void(killloop::Child&)>& meanwhile = {})
{
    killloop::Child child("KillChild.*", role, {folder});
    ASSERT_TRUE(child.started(30000));
    ASSERT_EQ(child.nextWord(30000), QByteArray("ready")) << "the child never got ready";
    const int wait = int(QRandomGenerator::global()->bounded(maxMilliseconds + 1));
    QElapsedTimer clock;
    clock.start();
    if (meanwhile) {
        while (clock.elapsed() < wait && child.running())
            meanwhile(child);
    } else {
        child.finished(wait);
    }
    ASSERT_TRUE(child.running()) << "the child ended on its own";
    child.kill();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// ---- the children -----------------------------------------------------------

TEST(KillChild, CompaniesComeAndGo)
{
    if (!killloop::isChild("companies"))
        GTEST_SKIP() << "runs only as the child of a kill test";
    startChildSession(killloop::argument());
    const QString prefix = QStringLiteral("K%1_").arg(QCoreApplication::applicationPid());
    killloop::say("ready");
    for (int i = 0;; ++i) {
        const QString code = prefix + QString::number(i);
        company::createCompany(code, QStringLiteral("001"), [&](db::Connection& c) {
            c.execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE=?, SIRKETAD='Deneme', DONEM='2009'"), {code});
        });
        company::renameCompany(code, code + QStringLiteral("R"));
        if (i % 2)
            company::retireCompany(code + QStringLiteral("R"));
    }
}

TEST(KillChild, StartNumbersSaved)
{
    if (!killloop::isChild("numbers"))
        GTEST_SKIP() << "runs only as the child of a kill test";
    const QString folder = killloop::argument();
    startChildSession(folder);
    core::Session& s = core::session();
    s.CompanyName = QStringLiteral("ABC");
    s.CompanyConnectionString = db::connectionString(folder + QStringLiteral("/MUHASEBE/ABC.MDB"));
    s.WorkingYear = QStringLiteral("2009");
    ui::MainFrame frame;
    keys::show(&frame);
    company::registerCompanyWindows();
    ui::MessageScript script;
    script.byDefault(ui::Answer::Ok);
    killloop::say("ready");
    for (;;) {
        // The user moves the waybill series on by one; the invoice series is
        // left as loaded. Small on purpose: a save that did not check the
        // number it loaded would set the series back below numbers the other
        // workstation issued meanwhile, and they would be issued again. Between the load and the save the other workstation
        // works: the parent says when the user goes on.
        auto* w = static_cast<EVRAKBAS*>(ui::forms().open(QStringLiteral("EVRAKBAS")));
        ASSERT_TRUE(w);
        killloop::say("loaded");
        std::string go;
        if (!std::getline(std::cin, go))
            return;
        const auto shown = text::parseNumber(w->TxtIrs->text());
        w->TxtIrs->setText(QString::number(qint64(shown ? *shown : 1) + 1));
        ui::trap([w] { w->save(); });
        script.clear();
        ui::forms().unloadAll();
    }
}

// ---- the parents ------------------------------------------------------------

TEST(KilledSaves, CompanyCreationRenameAndRetirementLeaveNoHalfCompany)
{
    TestProgramFolder folder;
    core::session() = core::Session{};
    core::session().AppFolder = folder.path();
    core::session().ConfigConnectionString = folder.configConnectionString();
    const QString muhasebe = folder.filePath(QStringLiteral("MUHASEBE"));
    const int n = trials();
    int withoutAccess = 0, rowsWithoutFile = 0;
    for (int trial = 0; trial < n; ++trial) {
        db::Connection::closeAll();
        runAndKill("companies", folder.path(), 250);
        // The next start: leftovers of any age are this killed child's.
        company::repairCompanyLeftovers(0);
        for (const QString& name : filesIn(muhasebe)) {
            EXPECT_TRUE(name.endsWith(QStringLiteral(".MDB")) || name.endsWith(QStringLiteral(".SIL")))
                << "left behind: " << name.toStdString();
        }
        const QStringList orphans = company::companiesWithoutAccess();
        withoutAccess += int(orphans.size());
        // Only a retirement killed after its commit leaves a file without access
        // rows (the children retire every odd company): a creation's rows come
        // before its file, a rename's rows follow its file.
        for (const QString& code : orphans) {
            const bool retiring = code.endsWith(u'R') && code.section(u'_', 1).chopped(1).toInt() % 2 == 1;
            EXPECT_TRUE(retiring) << "a company lost its access rows: " << code.toStdString();
        }
        db::Connection& config = folder.config();
        for (const QString& file : company::companyDatabaseFiles()) {
            // Every company file is whole: made, its rows written, before it got its name.
            const auto c = db::Connection::openSeparate(QDir(muhasebe).filePath(file));
            EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok")) << file.toStdString();
            EXPECT_EQ(c->scalar(QStringLiteral("SELECT SIRKETAD FROM SIRKET")).toString(), QStringLiteral("Deneme"))
                << file.toStdString();
            EXPECT_EQ(c->scalar(QStringLiteral("SELECT SIRKETCODE FROM SIRKET")).toString(), file.chopped(4))
                << "the file's own row names another code";
            // The administrator's "Evet" at the next login gives a company
            // without access row its row.
            if (orphans.contains(file.chopped(4)))
                config.execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES ('001', ?)"),
                               {file.chopped(4)});
        }
        EXPECT_TRUE(company::companiesWithoutAccess().isEmpty());
        // Access rows of a file that is not there count (a creation killed after
        // its commit, before the file took its name): harmless, a new company of
        // that code drops them. No retired file keeps its rows.
        db::Recordset rows(config, QStringLiteral("SELECT DISTINCT SIRKETCODE FROM SRKTUSERS WHERE SIRKETCODE LIKE 'K%'"));
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString code = rows[QStringLiteral("SIRKETCODE")].toString();
            if (!company::companyExists(code)) {
                ++rowsWithoutFile;
                EXPECT_FALSE(code.endsWith(u'R')) << "a retired company kept its access rows: " << code.toStdString();
            }
        }
        config.execute(QStringLiteral("DELETE FROM SRKTUSERS WHERE SIRKETCODE LIKE 'K%'"));
        db::Connection::closeAll();
        for (const QString& name : filesIn(muhasebe))
            QFile::remove(QDir(muhasebe).filePath(name));
    }
    printf("[ kill ] company creation, rename, retirement: %d trials; files without access row at the next start "
           "(offered to the administrator): %d; access rows without a file: %d\n",
           n, withoutAccess, rowsWithoutFile);
    fflush(stdout);
}

TEST(KilledSaves, StartNumbersNeverIssueANumberTwice)
{
    TestProgramFolder folder;
    folder.createCompany(QStringLiteral("ABC"));
    const auto connection = db::Connection::openSeparate(folder.companyConnectionString(QStringLiteral("ABC")));
    db::Connection& c = *connection;
    std::map<QString, std::set<qint64>> issued;
    int twice = 0, loads = 0;
    const int n = trials();
    for (int trial = 0; trial < n; ++trial) {
        // Another workstation issues invoice and waybill numbers while the
        // start-numbers window saves in a loop.
        const auto issue = [&](const char* letter) {
            const QString series = QString::fromLatin1(letter);
            if (!issued[series].insert(core::NextDocumentNumber(c, series, true)).second)
                ++twice;
        };
        runAndKill("numbers", folder.path(), 500, [&](killloop::Child& child) {
            // One word at a time, so that the wait is measured between them.
            if (const std::optional<QByteArray> word = child.wordWithin(20)) {
                if (*word != "loaded")
                    return;
                // While the window shows what it loaded: invoices always, four
                // waybills every third time (the window's change of that series
                // must then be refused, and it loads again). Four outrun the
                // user's three steps of one in between, so a save that put the
                // series back would have numbers issued twice.
                issue("F");
                issue("F");
                if (++loads % 3 == 0) {
                    for (int k = 0; k < 4; ++k)
                        issue("I");
                }
                child.tell("go");
            }
        });
    }
    // And the numbers that come after the last save.
    for (const char* letter : {"F", "I"}) {
        const QString series = QString::fromLatin1(letter);
        if (!issued[series].insert(core::NextDocumentNumber(c, series, true)).second)
            ++twice;
    }
    EXPECT_EQ(twice, 0);
    printf("[ kill ] start numbers under a second writer: %d trials, %d saves begun, %zu invoice and %zu waybill "
           "numbers issued, %d issued twice\n",
           n, loads, issued["F"].size(), issued["I"].size(), twice);
    fflush(stdout);
}
