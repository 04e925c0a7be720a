// The start-up of the login window and the login itself, driven as a person.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QUrl>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "../support/platform/keys.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/db/maintenance.h"
#include "platform/fileversion/fileversion.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/net/net.h"
#include "session/workstation.h"
#include "platform/registry/registry.h"
#include "session/GIRIS.h"
#include "session/login.h"
#include "session/program.h"
#include "session/store.h"
#include "session/regyaz.h"
#include "session/rights.h"
#include "masterdata/codes/MASRAFTANIM.h"
#include "expenses/lists/GELIRGIDER.h"
#include "support/twodesks.h"
#include "support/windows/windowtest.h"
#include "support/windows/contents.h"
#include "support/platform/nolocks.h"
#include "company/store.h"
#include "platform/apperror.h"
#include "support/platform/childprocess.h"

namespace {

const QString Layers = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
const QString RestartText = QStringLiteral("Sistem Yapılandırmanız Yenilendi.Programınız Yeniden Başlatılacak.");

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

int errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

class LoginTest : public WindowTest {
protected:
    LoginTest()
    {
        showReports();
        prepareLogin();
    }
};

TEST_F(LoginTest, StartListsCompanyDatabasesOnlyAndMakesDataFolders)
{
    QDir(folder.path()).rmdir(QStringLiteral("images"));
    folder.createCompany(QStringLiteral("ABC"));
    touch(folder.filePath(QStringLiteral("MUHASEBE/xyz.mdb")));
    touch(folder.filePath(QStringLiteral("MUHASEBE/old.SIL")));
    touch(folder.filePath(QStringLiteral("MUHASEBE/notes.txt")));

    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    QStringList listed;
    for (int i = 0; i < w->Combo1->listCount(); ++i)
        listed << w->Combo1->list(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ABC"), QStringLiteral("xyz")}));
    EXPECT_TRUE(w->Combo1->text().isEmpty());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("images"))).isDir());

    const core::Session& s = core::session();
    EXPECT_EQ(s.AppFolder, folder.path());
    EXPECT_EQ(db::dataSource(s.ConfigConnectionString), folder.configPath());
    EXPECT_FALSE(s.WorkstationId.isEmpty());
    EXPECT_FALSE(ui::mainWindow()->isEnabled());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(LoginTest, CrcOfTheFirstConfigRowChoosesTheDialect)
{
    const struct { QVariant crc; int dialect; } cases[] = {
        {1, 1}, {0, 0}, {db::Null(), 0}, {2, 0},
    };
    for (const auto& c : cases) {
        folder.config().execute(QStringLiteral("UPDATE config SET Crc = ?"), {c.crc});
        ASSERT_NE(startLogin(), nullptr);
        EXPECT_EQ(core::session().DatabaseDialect, c.dialect) << c.crc.toString().toStdString();
        ui::forms().unload<GIRIS>();
        keys::settle();
    }
}

TEST_F(LoginTest, FirstStartWritesCompatibilityValuesOnceAndEnds)
{
    registry::setBaseFolder(scratch.filePath(QStringLiteral("fresh-registry")));
    EXPECT_EQ(startLogin(), nullptr);
    EXPECT_EQ(messages.texts(), QStringList{RestartText});
    EXPECT_EQ(programEnds, 1);
    const QString exe = folder.path() + QStringLiteral("/onlineupdate.Exe");
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, Layers, exe), QStringLiteral("WINXPSP2"));
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, Layers, folder.path() + QStringLiteral("/KuvelYedek.exe")),
              QStringLiteral("WINXPSP2 RUNASADMIN"));

    messages.clear();
    EXPECT_NE(startLogin(), nullptr);   // the next start goes on
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(LoginTest, CompatibilityValuesAreComparedExactly)
{
    const QString exe = folder.path() + QStringLiteral("/DravonikYD.Exe");
    RegWriteString(HKEY_CURRENT_USER, Layers, exe, QStringLiteral("winxpsp2 runasadmin"));
    EXPECT_EQ(startLogin(), nullptr);
    EXPECT_EQ(messages.texts(), QStringList{RestartText});
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, Layers, exe), QStringLiteral("WINXPSP2 RUNASADMIN"));

    // Values 1 and 2 right, the others missing: nothing is written.
    registry::setBaseFolder(scratch.filePath(QStringLiteral("other")));
    setCompatibilityValues();
    messages.clear();
    EXPECT_NE(startLogin(), nullptr);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(registry::readString(HKEY_CURRENT_USER, Layers, folder.path() + QStringLiteral("/onlineupdate.Exe")));
}

TEST_F(LoginTest, AStoreThatCannotBeWrittenNeverEndsTheStart)
{
    // A registry folder below a plain file cannot be made.
    touch(scratch.filePath(QStringLiteral("blocked")));
    registry::setBaseFolder(scratch.filePath(QStringLiteral("blocked/registry")));
    EXPECT_NE(startLogin(), nullptr);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(LoginTest, AMissingConfigurationDatabaseIsReportedAndEndsTheProgram)
{
    db::Connection::closeAll();
    ASSERT_TRUE(QFile::remove(folder.configPath()));
    EXPECT_EQ(startLogin(), nullptr);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(QFile::exists(folder.configPath()));
}

TEST_F(LoginTest, RefusalsComeInTheirOrderAndLeaveTheWindowUsable)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    addUser(QStringLiteral("003"), QStringLiteral("KILITLI"), QStringLiteral("x"), 0, 1, 0);
    addUser(QStringLiteral("004"), QStringLiteral("SILINMIS"), QStringLiteral("x"), 0, 0, 1);
    for (const char* code : {"002", "003", "004"})
        grantCompany(QString::fromLatin1(code), QStringLiteral("ABC"));

    // The field the message names gets the focus; a refused password is emptied.
    const struct {
        const char* user; const char* password; const char* company; const char* message;
        const char* focused; const char* passwordAfter;
    } cases[] = {
        {"MEHMET", "Gizli", "", "LÜTFEN ŞİRKET SEÇİNİZ", "Combo1", "Gizli"},
        {"ADMIN", "admin", "ABC", "Belirtilen Şirkete Giriş Yetkiniz Yok", "Combo1", "admin"},   // administrators too
        {"YOK", "x", "ABC", "Belirtilen Şirkete Giriş Yetkiniz Yok", "Combo1", "x"},   // unknown name meets the company check
        {"MEHMET", "yanlis", "ABC", "GİRİŞ ONAYLANMADI", "Text2", ""},
        {"MEHMET", "gizli", "ABC", "GİRİŞ ONAYLANMADI", "Text2", ""},                      // password letter case counts
        {"KILITLI", "x", "ABC", "GİRİŞ ONAYLANMADI", "Text2", ""},
        {"SILINMIS", "x", "ABC", "GİRİŞ ONAYLANMADI", "Text2", ""},
    };
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        messages.clear();
        w->Text1->clear();
        w->Text2->clear();
        w->Combo1->setListIndex(-1);
        typeLogin(w, QString::fromUtf8(c.user), QString::fromUtf8(c.password), QString::fromUtf8(c.company));
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(keys::focusedName(), QString::fromUtf8(c.focused));
        EXPECT_EQ(w->Text2->text(), QString::fromUtf8(c.passwordAfter));
        EXPECT_TRUE(w->command1->isEnabled() && w->command2->isEnabled() && w->Text1->isEnabled()
                    && w->Text2->isEnabled());
        EXPECT_TRUE(core::session().CompanyName.isEmpty());
    }
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("CONNECTED")).toInt(), 0);
}

TEST_F(LoginTest, NameInOtherLetterCaseLogsInAndShowsTheStoredName)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2009"));
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    grantCompany(QStringLiteral("002"), QStringLiteral("ABC"));
    // No access to the watch list (where one is registered): the login says nothing of it.
    setRight(QStringLiteral("002"), QStringLiteral("BELGEKONTROL"), 0, 0);
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("mehmet"), QStringLiteral("Gizli"), QStringLiteral("ABC"));

    EXPECT_EQ(messages.count(), 0) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
    EXPECT_EQ(programEnds, 0);
    const core::Session& s = core::session();
    EXPECT_EQ(s.UserCode, QStringLiteral("002"));
    EXPECT_EQ(s.CompanyName, QStringLiteral("ABC"));
    EXPECT_EQ(s.ProgramVersion, fileversion::programVersion());
    EXPECT_EQ(frame->panelText(2), QStringLiteral("002"));
    EXPECT_EQ(frame->panelText(4), QStringLiteral("MEHMET"));
    EXPECT_EQ(frame->panelText(6), QStringLiteral("2009"));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("CONNECTED")).toInt(), 1);
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("Csifre")).toString(), s.WorkstationId);
}

TEST_F(LoginTest, OneLiveSessionPerUserAcrossWorkstations)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    core::Session& s = core::session();
    s.ConfigConnectionString = folder.configConnectionString();

    s.WorkstationId = QStringLiteral("ws-A");
    EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("Gizli")), Granted);
    // Killed and started again at the same workstation: still its own session.
    EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("Gizli")), Granted);

    s.WorkstationId = QStringLiteral("ws-B");
    EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("yanlis")), Refused);
    EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("Gizli")), Refused);
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("Bu Kullanıcı Adı Zaten Aktif")));

    // The end of A's program frees the user for B.
    s.UserCode = QStringLiteral("002");
    session::MarkSessionEnded();
    EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("Gizli")), Granted);
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("Csifre")).toString(), QStringLiteral("ws-B"));
}

// A session an earlier build left marked with the machine id alone is still
// this machine's at the next login, which stores the computer's name beside
// the id; another machine's id or name is another workstation.
TEST_F(LoginTest, AnEarlierBuildsSessionOnThisMachineIsStillItsOwn)
{
    const QString id = QStringLiteral("3d1219c7c4c5404aaa1f6d2a48adfda4");
    const QString here = QStringLiteral("MUHASEBE-1 ") + id;
    const struct {
        const char* stored;
        bool same;
    } cases[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4", true},
        {"MUHASEBE-1 3d1219c7c4c5404aaa1f6d2a48adfda4", true},
        {"3d1219c7c4c5404aaa1f6d2a48adfda5", false},
        {"MUHASEBE-2 3d1219c7c4c5404aaa1f6d2a48adfda5", false},
        {"MUHASEBE-1", false},
    };
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    core::Session& s = core::session();
    s.ConfigConnectionString = folder.configConnectionString();
    s.WorkstationId = here;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored);
        EXPECT_EQ(session::SameWorkstation(QString::fromUtf8(k.stored), here), k.same);
        folder.config().execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1, Csifre = ? WHERE USERCODE = '002'"),
                                {QString::fromUtf8(k.stored)});
        messages.clear();
        EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("Gizli")), k.same ? Granted : Refused);
        if (k.same) {
            EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("Csifre")).toString(), here);
        }
    }
    // How a clerk knows each: the computer's name; a machine id alone is no name.
    EXPECT_EQ(session::WorkstationName(here), QStringLiteral("MUHASEBE-1"));
    EXPECT_EQ(session::WorkstationName(id), QString());
    EXPECT_EQ(session::WorkstationName(QStringLiteral("MASA-B")), QStringLiteral("MASA-B"));
    // This machine's own: its name first, where it has one.
    const QString mine = session::WorkstationId();
    EXPECT_FALSE(mine.isEmpty());
    if (!QSysInfo::machineHostName().isEmpty()) {
        EXPECT_EQ(session::WorkstationName(mine), QSysInfo::machineHostName().trimmed());
    }
}

// The administrator ends the session at another workstation while this
// program runs: its next read or save is refused in Turkish and begins nothing;
// a new login works again.
TEST_F(LoginTest, ASessionEndedElsewhereIsToldAtTheNextAction)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    core::Session& s = core::session();
    s.ConfigConnectionString = folder.configConnectionString();
    s.WorkstationId = QStringLiteral("ws-A");
    ASSERT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("Gizli")), Granted);
    db::Connection& config = db::Connection::open(s.ConfigConnectionString);
    EXPECT_NO_THROW(db::Transaction(config).commit());

    // "Kullanıcıyı Sistemden Çıkar" at the administrator's desk: a connection of its own.
    DeskB administrator(s.ConfigConnectionString);
    administrator.run([](db::Connection& c) { session::store::endUserSession(c, QStringLiteral("002"), nullptr); });
    keys::settle();   // the clerk's next action

    for (const auto& action : std::vector<std::function<void()>>{
             [&] { db::Connection::open(s.ConfigConnectionString); },
             [&] { db::Transaction(config).commit(); },
         }) {
        try {
            action();
            ADD_FAILURE() << "the action went on";
        } catch (const AppError& e) {
            EXPECT_EQ(e.text, session::SessionEndedText);
        }
    }
    // The program's own end is no action of the ended session: nothing refused.
    session::MarkSessionEnded();
    EXPECT_NO_THROW(db::Transaction(config).commit());
}

TEST_F(LoginTest, LiveSessionElsewhereShowsBothMessagesInTheWindow)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    grantCompany(QStringLiteral("002"), QStringLiteral("ABC"));
    folder.config().execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1, Csifre = 'elsewhere' WHERE USERCODE = '002'"));
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("MEHMET"), QStringLiteral("Gizli"), QStringLiteral("ABC"));
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Bu Kullanıcı Adı Zaten Aktif"), QStringLiteral("GİRİŞ ONAYLANMADI")}));
}

TEST_F(LoginTest, WithoutCompaniesTheLoginHandsOverAndKeepsTheProgram)
{
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QString());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(frame->panelText(6).isEmpty());
    EXPECT_TRUE(core::session().CompanyConnectionString.isEmpty());
}

TEST_F(LoginTest, LeavingTheLoginWindowBeforeALoginEndsTheProgram)
{
    for (const char* how : {"command2", "xxx", "close"}) {
        SCOPED_TRACE(how);
        programEnds = 0;
        GIRIS* w = startLogin();
        ASSERT_NE(w, nullptr);
        if (QByteArray(how) == "command2")
            keys::click(w->command2);
        else if (QByteArray(how) == "xxx")
            w->xxx->press();
        else
            w->close();
        keys::settle();
        EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
        EXPECT_EQ(programEnds, 1);
    }
}

TEST_F(LoginTest, AFailureInsideTheLoginIsReportedAndTheWindowStaysUsable)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    grantCompany(QStringLiteral("001"), QStringLiteral("ABC"));
    folder.company(QStringLiteral("ABC")).execute(QStringLiteral("DELETE FROM SIRKET"));
    db::Connection::closeAll();
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));

    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Belirtilen Hata Algılandı : ")));
    EXPECT_EQ(ui::forms().find<GIRIS>(), w);
    EXPECT_TRUE(w->command1->isEnabled() && w->Text1->isEnabled());
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(core::session().CompanyConnectionString.isEmpty());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(LoginTest, TheUpdaterIsFetchedOnlyWhenItIsNotCurrent)
{
    const QString updater = folder.filePath(QStringLiteral("onlineupdate.Exe"));
    ASSERT_TRUE(QFile::remove(updater));
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("YOK"), QStringLiteral("x"), QString());
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Update İşlemi için Versiyon Bilgisi Alınamadı."),
                                             QStringLiteral("GİRİŞ ONAYLANMADI")}));
    EXPECT_EQ(fileversion::read(updater), QStringLiteral("1.0.0.4"));

    // Current now: no message, nothing fetched.
    messages.clear();
    typeLogin(w, QStringLiteral("YOK"), QStringLiteral("x"), QString());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("GİRİŞ ONAYLANMADI")});

    // An old updater and a server that fails: the old file stays as it was.
    ASSERT_TRUE(fileversion::writeStampedFile(updater, QStringLiteral("1.0.0.3")));
    net::setUpdateBaseUrl(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("nowhere"))).toString());
    messages.clear();
    typeLogin(w, QStringLiteral("YOK"), QStringLiteral("x"), QString());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("GİRİŞ ONAYLANMADI")});
    EXPECT_EQ(fileversion::read(updater), QStringLiteral("1.0.0.3"));
}

TEST(SessionSetup, TheUpdateFolderServesACurrentUpdater)
{
    EXPECT_EQ(fileversion::read(QStringLiteral(DRAVONIK_UPDATE_DIR "/onlineupdate.Exe")), QStringLiteral("1.0.0.4"));
}

namespace {

// A watch list listing expiring documents or nothing.
class WATCHLIST : public ui::Form {
public:
    static inline bool listsSomething = false;
    ui::FlexGrid* GRID1;
    WATCHLIST() : Form(QStringLiteral("BELGEKONTROL"))
    {
        ui::place(this, {{GRID1, "GRID1", QString(), 0, 0, 3000, 2000}});
        GRID1->setCols(2);
        GRID1->setRows(2);
        // A listed document always has its kind in column 0; its holder may be
        // empty (a carnet not handed out yet).
        GRID1->setTextMatrix(1, 0, listsSomething ? QStringLiteral("Tır Karnesi") : QString());
    }
};

}  // namespace

TEST_F(LoginTest, TheWatchListComesForwardOnlyWithRowsAndEveryAnswerFinishesTheLogin)
{
    ui::forms().registerWindow<WATCHLIST>(QStringLiteral("BELGEKONTROL"));
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    grantCompany(QStringLiteral("001"), QStringLiteral("ABC"));
    auto logIn = [&] {
        GIRIS* w = startLogin();
        ASSERT_NE(w, nullptr);
        typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
        EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
    };

    WATCHLIST::listsSomething = true;
    logIn();
    ASSERT_NE(ui::forms().find<WATCHLIST>(), nullptr);
    EXPECT_TRUE(ui::forms().find<WATCHLIST>()->isVisible());
    ui::forms().unload<WATCHLIST>();

    WATCHLIST::listsSomething = false;
    logIn();
    EXPECT_EQ(ui::forms().find<WATCHLIST>(), nullptr);

    // No rights row: the question; "No" shows nothing and the login completes.
    folder.config().execute(QStringLiteral("DELETE FROM SECRET WHERE FORMADI = 'BELGEKONTROL'"));
    messages.clear();
    {
        ui::MessageScript no;
        no.answer(ui::Answer::No);
        logIn();
        EXPECT_EQ(no.texts(), QStringList{QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?")});
    }
    EXPECT_EQ(ui::forms().find<WATCHLIST>(), nullptr);
    EXPECT_EQ(programEnds, 0);
}

// The program folder's locks are checked before the session writes there. Where
// they do nothing, the login says so naming the folder, and the session reads
// but writes nothing: no live-session mark, no save. Where they work, nothing is
// said and the session writes as always.
TEST_F(LoginTest, AFolderWhoseLocksDoNothingIsReadButNotWritten)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2009"));
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    grantCompany(QStringLiteral("002"), QStringLiteral("ABC"));
    setRight(QStringLiteral("002"), QStringLiteral("BELGEKONTROL"), 0, 0);
    setRight(QStringLiteral("002"), QStringLiteral("ICMAL"), 1, 1);
    setRight(QStringLiteral("002"), QStringLiteral("GELIRGIDER"), 1, 1);
    setRight(QStringLiteral("002"), QStringLiteral("MASRAFTANIM"), 1, 1);
    const QStringList configBefore = contentsOf(folder.config());
    const QStringList companyBefore = contentsOf(company(QStringLiteral("ABC")));
    db::Connection::closeAll();
    {
        nolocks::NoLocks none;
        GIRIS* w = startLogin();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts().constFirst().contains(QDir::toNativeSeparators(folder.path())))
            << messages.texts().constFirst().toStdString();
        EXPECT_TRUE(messages.texts().constFirst().startsWith(QStringLiteral("Program klasöründe dosya kilitleri "
                                                                            "çalışmıyor")));
        EXPECT_EQ(w->Combo1->listCount(), 1);   // the companies are read
        messages.clear();
        typeLogin(w, QStringLiteral("mehmet"), QStringLiteral("Gizli"), QStringLiteral("ABC"));
        EXPECT_EQ(core::session().CompanyName, QStringLiteral("ABC"));
        EXPECT_EQ(company::store::workingYear(core::companyDb()), QStringLiteral("2009"));
        EXPECT_EQ(errorNumberOf([] {
                      core::companyDb().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'Yeni'"));
                  }),
                  err::PermissionDenied);

        // The session stays: the rights check answers as the rights rows say,
        // again and again, and a report opens and reads; a save through a
        // window is refused with the read-only file's message.
        messages.clear();
        keys::settle();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(GetModuleRights(QStringLiteral("ICMAL")), rights::Full);
        EXPECT_NE(OpenWithRights(QStringLiteral("ICMAL"), QStringLiteral("ICMAL"), rights::Treatment::ShowEnter), nullptr);
        keys::settle();
        EXPECT_NE(ui::forms().findLoaded(QStringLiteral("ICMAL")), nullptr);
        // A table read through the connection's own temporary views.
        errors.clear();
        auto* incomes = dynamic_cast<GELIRGIDER*>(
            OpenWithRights(QStringLiteral("GELIRGIDER"), QStringLiteral("GELIRGIDER"), rights::Treatment::Show));
        ASSERT_NE(incomes, nullptr);
        keys::settle();
        keys::click(incomes->StyleButon1);
        keys::settle();
        EXPECT_EQ(errors, QStringList{});
        auto* types = dynamic_cast<MASRAFTANIM*>(OpenWithRights(QStringLiteral("MASRAFTANIM"), QStringLiteral("MASRAFTANIM"),
                                                                rights::Treatment::LockNewRecord));
        ASSERT_NE(types, nullptr);
        keys::settle();
        keys::focus(types->TxtMsrfBilg);
        keys::type(QStringLiteral("Yeni gider"));
        keys::focus(types->CmbSnf);
        for (int i = 0; i < 4 && types->CmbSnf->text().isEmpty(); ++i)
            keys::press(Qt::Key_Down);
        errors.clear();
        keys::click(types->BtnKyt);
        keys::settle();
        ASSERT_EQ(errors.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(errors.constFirst().startsWith(QString::number(err::PermissionDenied))) << errors.constFirst().toStdString();
        EXPECT_FALSE(messages.texts().contains(QStringLiteral("Kayıt İşlemi Tamamlandı")));
        EXPECT_EQ(programEnds, 0);
        // The refused expense type is still typed on screen: its close asks.
        messages.answer(ui::Answer::Yes);
        ui::forms().unloadAll();
        keys::settle();
    }
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(contentsOf(folder.config()), configBefore);
    EXPECT_EQ(contentsOf(company(QStringLiteral("ABC"))), companyBefore);

    // A folder whose locks work: nothing said, the session marked as before.
    ui::forms().unloadAll();
    keys::settle();
    db::Connection::closeAll();
    messages.clear();
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(QLatin1Char('|')).toStdString();
    typeLogin(w, QStringLiteral("mehmet"), QStringLiteral("Gizli"), QStringLiteral("ABC"));
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("CONNECTED")).toInt(), 1);
}

// The program's version stamp is found by reading its executable through
// (megabytes): the login answers meanwhile. The executable here is a pipe whose
// writer stops half-way through the stamp and goes on only once an event it
// posted has been served, so the event is served while the stamp is still
// being read, or, where the login does not answer while it reads, only after
// the writer gives up waiting for it (a guard, so that the test ends).
TEST_F(LoginTest, TheLoginAnswersWhileItReadsTheProgramsVersion)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    grantCompany(QStringLiteral("001"), QStringLiteral("ABC"));
    const QString exe = folder.path() + QStringLiteral("/DravonikYD.Exe");
    QFile::remove(exe);
    const QByteArray pipePath = QFile::encodeName(exe);
    ASSERT_EQ(::mkfifo(pipePath.constData(), 0600), 0);

    std::mutex m;
    std::condition_variable cv;
    bool served = false, writerDone = false, servedDuringTheRead = false;
    std::thread writer([&] {
        // Blocks until the login opens the file to read it.
        const int fd = ::open(pipePath.constData(), O_WRONLY);
        if (fd < 0) return;
        const QByteArray stamp = QByteArray("DravonikYD\n") + fileversion::Marker + "1.0.0.7" + '\0' + '\n';
        const qsizetype half = QByteArray("DravonikYD\nDRAVONIK-FILE").size();
        (void)!::write(fd, stamp.constData(), half);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                std::lock_guard lock(m);
                servedDuringTheRead = !writerDone;
                served = true;
                cv.notify_all();
            },
            Qt::QueuedConnection);
        {
            std::unique_lock lock(m);
            cv.wait_for(lock, std::chrono::seconds(20), [&] { return served; });
            writerDone = true;
        }
        (void)!::write(fd, stamp.constData() + half, stamp.size() - half);
        ::close(fd);
    });
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
    // A login that never read the file leaves the writer waiting for a reader.
    if (!writerDone) {
        const int fd = ::open(pipePath.constData(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (fd >= 0) ::close(fd);
    } else {
        writer.join();
    }
    EXPECT_TRUE(served);
    EXPECT_TRUE(servedDuringTheRead);
    EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
    EXPECT_EQ(core::session().ProgramVersion, QStringLiteral("1.0.0.7"));
    EXPECT_EQ(messages.texts(), QStringList());
}

// Another workstation (this executable started again as desk B, clerk "002")
// repairs the files: its mark, held until a line arrives on its input.
DESK_B_ACTION(LoginHoldRepairMark)
{
    const db::RepairMark mark(args, QStringLiteral("AYŞE (iş istasyonu MASA-A)"));
    std::printf("marked\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

// While another workstation repairs the databases, a login is refused with
// the text that names the repair and who runs it, and writes nothing; once
// the repair ends, the same login goes through.
TEST_F(LoginTest, ALoginWhileAnotherWorkstationRepairsIsRefusedNamingIt)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    grantCompany(QStringLiteral("002"), QStringLiteral("ABC"));
    db::Connection::closeAll();
    QProcess deskB;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DRAVONIK_DESK_B_ACTION"), QStringLiteral("LoginHoldRepairMark"));
    env.insert(QStringLiteral("DRAVONIK_DESK_B_COMPANY"), folder.companyConnectionString(QStringLiteral("ABC")));
    env.insert(QStringLiteral("DRAVONIK_DESK_B_CLERK"), QStringLiteral("002"));
    env.insert(QStringLiteral("DRAVONIK_DESK_B_ARGS"),
               QStringList{folder.configPath(), folder.companyPath(QStringLiteral("ABC"))}.join(QChar(0x1f)));
    deskB.setProcessEnvironment(env);
    childprocess::endsWithTest(deskB);
    deskB.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    QByteArray said;
    while (!said.contains("marked") && deskB.waitForReadyRead(-1)) said += deskB.readAllStandardOutput();
    ASSERT_TRUE(said.contains("marked")) << said.toStdString();

    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("MEHMET"), QStringLiteral("Gizli"), QStringLiteral("ABC"));
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Veritabanı şu anda AYŞE (iş istasyonu MASA-A) tarafından "
                                                              "onarılıyor")))
        << messages.texts()[0].toStdString();
    EXPECT_NE(userField(QStringLiteral("002"), QStringLiteral("CONNECTED")).toInt(), 1);
    EXPECT_TRUE(core::session().CompanyName.isEmpty());

    deskB.write("go\n");
    deskB.closeWriteChannel();
    childprocess::waitForEnd(deskB);
    ui::forms().unloadAll();
    keys::settle();
    messages.clear();
    EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QStringLiteral("Gizli")), Granted);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("CONNECTED")).toInt(), 1);
}
