// The rights check, the openers' treatments and the administrator approval.
#include <gtest/gtest.h>

#include <QMdiArea>

#include "../support/platform/keys.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "session/ADMINONAYI.h"
#include "session/rights.h"
#include "support/windows/windowtest.h"

namespace {

// A module window with the usual switched buttons; it counts what the opener
// made happen after its load.
class TESTMODULE : public ui::Form {
public:
    ui::TextBox* TxtNo;
    ui::Button* BtnKyt;
    ui::Button* BtnSil;
    ui::Button* BtnYeni;
    // Raised by BtnYeni's click handler, so it shows whether the opener pressed the new-record
    // button. The treatments test expects 1 for LockNewRecord with full rights and 0 in its other
    // cases.
    int newRecords = 0;
    // Expected to stay 0: an Enter that reached the focused save button would be counted here.
    int saves = 0;
    // Counts Return keys that arrive at TxtNo itself; a Return that lands on another control
    // leaves it unchanged.
    int enters = 0;
    TESTMODULE() : Form(QStringLiteral("TESTMODULE"))
    {
        ui::place(this, {
            {TxtNo, "TxtNo", QString(), 120, 120, 1200, 315},
            {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 600, 1200, 375},
            {BtnSil, "BtnSil", QStringLiteral("Sil"), 1440, 600, 1200, 375},
            {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 2760, 600, 1200, 375},
        });
        TxtNo->setEnterMoves(false);
        TxtNo->onKeyDown = [this](int& k, int) { enters += k == ui::key::Return; };
        BtnYeni->onClick = [this] { ++newRecords; };
        BtnKyt->onClick = [this] { ++saves; };
    }

protected:
    void onLoad() override
    {
        // The opener's settings must win over what the load sets.
        BtnKyt->setEnabled(false);
        // Together with the disabled BtnKyt this contradicts the opener both ways: full rights
        // must turn BtnKyt on, read-only rights must turn BtnSil off. If the load ran after the
        // opener's switching, one of the two would show it.
        BtnSil->setEnabled(true);
        // Gives the opener's Enter a field to land on; without the focus here the enters counter
        // would have nothing to count.
        TxtNo->setFocus();
    }
};

// Passed to OpenWithRights as the buttons it may switch. The strings have to match the names given
// to ui::place above.
const QStringList Switched = {QStringLiteral("BtnKyt"), QStringLiteral("BtnSil"), QStringLiteral("BtnYeni")};
// This text and the question below are compared whole with what was shown, so a changed letter in
// the program's wording fails the tests.
const QString NoAccessText = QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur.");
const QString ApprovalQuestion = QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?");

}  // namespace

// Logs in user 002 and registers TESTMODULE under its window code, so that OpenWithRights can
// create it from the string. No module right is set here: each test writes the rows it needs, and
// a module left without one leads to the approval path.
class RightsTest : public WindowTest {
protected:
    RightsTest()
    {
        showReports();
        ui::forms().registerWindow<TESTMODULE>(QStringLiteral("TESTMODULE"));
        addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
        logIn({.user = QStringLiteral("002"), .company = QString(), .year = QStringLiteral("2008")});
    }
    // Counts the rows user 002 has for the module, whatever their read and write values. 0
    // therefore means nothing was granted, and 1 after an approval means no duplicate was added.
    int secretRows(const QString& module)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM SECRET WHERE USERCODE = '002' AND FORMADI = ?"), {module});
    }
};

TEST_F(RightsTest, AnswersFollowTheRightsRow)
{
    // ADM, read, write and the expected answer. Writing without reading gives no access. A Null is
    // not taken for 0: read 1 with write 0 is ReadOnly, but read 1 with write Null is NoAccess.
    const struct { int adm; QVariant read; QVariant write; int answer; } cases[] = {
        {0, 1, 1, rights::Full},       {0, 1, 0, rights::ReadOnly},   {0, 0, 0, rights::NoAccess},
        {0, 0, 1, rights::NoAccess},   {0, db::Null(), db::Null(), rights::NoAccess},
        {0, 1, db::Null(), rights::NoAccess},
        {1, 0, 0, rights::Full},       // an administrator with a row has full rights
    };
    for (const auto& c : cases) {
        // The last case leaves ADM at 1, and the check after the loop relies on that to cover an
        // administrator without a row.
        folder.config().execute(QStringLiteral("UPDATE USERS SET ADM = ? WHERE USERCODE = '002'"), {c.adm});
        // The same user and module in each pass, so the answer has to come from the values just
        // written and not from one remembered from the pass before.
        setRight(QStringLiteral("002"), QStringLiteral("SOFORTANIM"), c.read, c.write);
        EXPECT_EQ(GetModuleRights(QStringLiteral("SOFORTANIM")), c.answer)
            << c.adm << " " << c.read.toString().toStdString() << " " << c.write.toString().toStdString();
    }
    // No row: approval, for an administrator too.
    EXPECT_EQ(GetModuleRights(QStringLiteral("ARACTANIM")), rights::NeedsApproval);
    // Asking for the rights is silent even when the answer is NoAccess or NeedsApproval. The
    // refusal text and the approval question appear when a window is opened through
    // OpenWithRights.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(RightsTest, ASessionEndedByAnAdministratorClosesTheProgramSilently)
{
    setRight(QStringLiteral("002"), QStringLiteral("TESTMODULE"), 1, 1);
    // With full rights already in place, this 0 is what turns the answer from Full into
    // SessionEnded.
    folder.config().execute(QStringLiteral("UPDATE USERS SET CONNECTED = 0 WHERE USERCODE = '002'"));
    EXPECT_EQ(GetModuleRights(QStringLiteral("TESTMODULE")), rights::SessionEnded);
    EXPECT_EQ(OpenWithRights(QStringLiteral("TESTMODULE"), QStringLiteral("TESTMODULE"), rights::Treatment::Show),
              nullptr);
    // Both calls above run into the ended session, the direct question and the one made while
    // opening, and each asks for the program's end: 1 + 1 = 2.
    EXPECT_EQ(programEnds, 2);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(ui::forms().find<TESTMODULE>(), nullptr);
}

TEST_F(RightsTest, TreatmentsSetButtonsAfterTheLoadAndSendTheirKeys)
{
    using T = rights::Treatment;
    // The flag switched tells whether the buttons follow the answer or stay as the load left them;
    // the last two numbers are the expected clicks and Enters. Read-only rights send nothing:
    // LockNewRecord gives one new record with Full and none with ReadOnly.
    const struct { T treatment; int answer; bool switched; int newRecords; int enters; } cases[] = {
        {T::LockNewRecord, rights::Full, true, 1, 0},  {T::LockNewRecord, rights::ReadOnly, true, 0, 0},
        {T::Lock, rights::Full, true, 0, 0},           {T::Lock, rights::ReadOnly, true, 0, 0},
        {T::LockEnter, rights::Full, true, 0, 1},      {T::LockEnter, rights::ReadOnly, true, 0, 0},
        {T::ShowEnter, rights::Full, false, 0, 1},     {T::ShowEnter, rights::ReadOnly, false, 0, 0},
        {T::Show, rights::Full, false, 0, 0},          {T::Show, rights::ReadOnly, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Puts treatment and answer into one number for the failure text: a treatment numbered 2
        // with answer 1 would read 21.
        SCOPED_TRACE(int(c.treatment) * 10 + c.answer);
        // Reading stays 1 and writing decides: 1, 1 gives Full and 1, 0 gives ReadOnly, as in the
        // first test.
        setRight(QStringLiteral("002"), QStringLiteral("TESTMODULE"), 1, c.answer == rights::Full ? 1 : 0);
        auto* w = static_cast<TESTMODULE*>(
            OpenWithRights(QStringLiteral("TESTMODULE"), QStringLiteral("TESTMODULE"), c.treatment, Switched));
        ASSERT_NE(w, nullptr);
        // The counters are read after settling, so that a click or Enter still on its way is
        // counted, including one that should not have come.
        keys::settle();
        EXPECT_TRUE(w->isVisible());
        if (c.switched) {
            const bool on = c.answer == rights::Full;
            EXPECT_EQ(w->BtnKyt->isEnabled(), on);
            EXPECT_EQ(w->BtnSil->isEnabled(), on);
            EXPECT_EQ(w->BtnYeni->isEnabled(), on);
        } else {
            EXPECT_FALSE(w->BtnKyt->isEnabled());   // as its load left it
        }
        EXPECT_EQ(w->newRecords, c.newRecords);
        EXPECT_EQ(w->enters, c.enters);
        // The next pass needs a new window with counters at 0 and a fresh load. A window left open
        // would be handed back by the next opening with its old counts.
        w->unload();
        keys::settle();
    }
    EXPECT_EQ(messages.count(), 0);
}

// The opener's Enter is meant for a field. On a window the user left with the
// focus on a button, it must not press that button; and nothing the opener
// writes after showing the window may redirect it.
TEST_F(RightsTest, TheOpenersEnterNeverPressesAButton)
{
    using T = rights::Treatment;
    setRight(QStringLiteral("002"), QStringLiteral("TESTMODULE"), 1, 1);
    // The two treatments that send an Enter: one switches the buttons, the other leaves them
    // alone.
    for (const T t : {T::LockEnter, T::ShowEnter}) {
        SCOPED_TRACE(int(t));
        rights::Opening o;
        o.windowCode = QStringLiteral("TESTMODULE");
        o.moduleCode = QStringLiteral("TESTMODULE");
        o.treatment = t;
        o.switched = Switched;
        auto* w = static_cast<TESTMODULE*>(OpenWithRights(o));
        ASSERT_NE(w, nullptr);
        // ShowEnter leaves the button disabled as the load set it. A disabled button cannot take
        // the focus or be pressed, so the check on saves below would prove nothing without this.
        w->BtnKyt->setEnabled(true);
        keys::settle();
        EXPECT_EQ(w->enters, 1);

        // Opened again while the focus rests on the save button.
        keys::focus(w->BtnKyt);
        // The same window comes back, so its counters run on: enters goes from 1 to 2 instead of
        // starting again.
        EXPECT_EQ(OpenWithRights(o), w);
        keys::settle();
        EXPECT_EQ(w->saves, 0) << "the Enter pressed the focused button";
        EXPECT_EQ(w->enters, 2) << "the Enter goes to the window's first field";
        w->unload();
        keys::settle();

        // A fresh window whose opener moves the focus to a button after showing it.
        o.afterShown = [](ui::Form* f, int) { static_cast<TESTMODULE*>(f)->BtnYeni->setFocus(); };
        // The window was unloaded above, so this is a new object with counters at 0; the opening
        // differs from the first one only in afterShown.
        w = static_cast<TESTMODULE*>(OpenWithRights(o));
        ASSERT_NE(w, nullptr);
        keys::settle();
        // BtnYeni was given the focus by afterShown, yet it is not pressed: the Enter's target
        // does not follow a later change of focus.
        EXPECT_EQ(w->newRecords, 0);
        EXPECT_EQ(w->enters, 1) << "the Enter lands on the field the load focused";
        w->unload();
        keys::settle();
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RightsTest, RefusalApprovalQuestionAndUnknownWindows)
{
    // A row of zeros refuses outright, while a missing row asks for approval; the steps below
    // depend on that difference.
    setRight(QStringLiteral("002"), QStringLiteral("TESTMODULE"), 0, 0);
    EXPECT_EQ(OpenWithRights(QStringLiteral("TESTMODULE"), QStringLiteral("TESTMODULE"), rights::Treatment::Show),
              nullptr);
    EXPECT_EQ(messages.texts(), QStringList{NoAccessText});
    EXPECT_EQ(ui::forms().find<TESTMODULE>(), nullptr);

    // No row, "No": nothing opens.
    messages.clear();
    {
        ui::MessageScript no;
        no.answer(ui::Answer::No);
        // The rights are looked up under the module code, not the window code. GUZERGAHTANIM has
        // no row, so this asks, although TESTMODULE's own row would refuse.
        EXPECT_EQ(OpenWithRights(QStringLiteral("TESTMODULE"), QStringLiteral("GUZERGAHTANIM"), rights::Treatment::Show),
                  nullptr);
        EXPECT_EQ(no.texts(), QStringList{ApprovalQuestion});
    }
    EXPECT_EQ(ui::forms().find<ADMINONAYI>(), nullptr);
    // "Yes": the approval window holds the module; the module itself stays closed.
    {
        ui::MessageScript yes;
        yes.answer(ui::Answer::Yes);
        // The result is null after "Yes" too: the approval is only begun, and a caller must not
        // take the answer for an opened window.
        EXPECT_EQ(OpenWithRights(QStringLiteral("TESTMODULE"), QStringLiteral("GUZERGAHTANIM"), rights::Treatment::Show),
                  nullptr);
    }
    ASSERT_NE(ui::forms().find<ADMINONAYI>(), nullptr);
    EXPECT_EQ(ui::forms().find<ADMINONAYI>()->TxtFrm->text(), QStringLiteral("GUZERGAHTANIM"));
    EXPECT_EQ(ui::forms().find<TESTMODULE>(), nullptr);

    // A window nobody registered: no check, no message.
    messages.clear();
    // TESTMODULE's row is still 0, 0, so a rights check would have shown the refusal text. No
    // message means the unknown window ends the call first.
    EXPECT_EQ(OpenWithRights(QStringLiteral("NOSUCHWINDOW"), QStringLiteral("TESTMODULE"), rights::Treatment::Show),
              nullptr);
    EXPECT_EQ(messages.count(), 0);
}

// Declining the approval: the dashboard still goes to the back, but a watch list
// that is open is not brought forward, since nothing was opened.
TEST_F(RightsTest, DeclinedApprovalSendsTheDashboardBackButLeavesTheWatchList)
{
    // The opener cannot know these local types, so it can find them only by the form names MAIN
    // and BELGEKONTROL.
    struct Board : ui::Form {
        Board() : Form(QStringLiteral("MAIN")) {}
    };
    struct Watch : ui::Form {
        Watch() : Form(QStringLiteral("BELGEKONTROL")) {}
    };
    struct Other : ui::Form {
        Other() : Form(QStringLiteral("OTHER")) {}
    };
    // The order of showing matters: Other comes last and lies on top, so a watch list brought
    // forward by mistake would displace it.
    Watch* watch = ui::forms().show<Watch>();
    Board* board = ui::forms().show<Board>();
    Other* other = ui::forms().show<Other>();
    ASSERT_TRUE(watch && board && other);
    // Read anew at each call. StackingOrder lists from the bottom up, so first() is the rearmost
    // window and last() the front one.
    const auto order = [&] { return frame->mdiArea()->subWindowList(QMdiArea::StackingOrder); };
    // TESTMODULE has no row in this test, so each call reaches the question and answers "No". The
    // work set in afterwards is still carried out, though nothing opens.
    const auto decline = [&](rights::Afterwards a) {
        ui::MessageScript no;
        no.answer(ui::Answer::No);
        rights::Opening o;
        o.windowCode = QStringLiteral("TESTMODULE");
        o.moduleCode = QStringLiteral("TESTMODULE");
        o.afterwards = a;
        EXPECT_EQ(OpenWithRights(o), nullptr);
        keys::settle();
    };

    decline(rights::Afterwards::WatchListToFront);
    EXPECT_EQ(order().last(), other->subWindow()) << "the watch list stays where it was";
    decline(rights::Afterwards::ToBack);
    EXPECT_EQ(order().first(), board->subWindow());
    EXPECT_EQ(ui::forms().find<TESTMODULE>(), nullptr);
}

TEST_F(RightsTest, ApprovalNeedsAnAdministratorAndGrantsTheLoggedInUser)
{
    addUser(QStringLiteral("003"), QStringLiteral("ALI"), QStringLiteral("ali"));
    // ADM is 2 here, neither 0 nor 1, to tell a test for exactly 1 from a test for nonzero.
    addUser(QStringLiteral("004"), QStringLiteral("YARIM"), QStringLiteral("yarim"), 2);
    ModuleApproval(QStringLiteral("CMR"));
    ADMINONAYI* w = ui::forms().find<ADMINONAYI>();
    ASSERT_NE(w, nullptr);

    // Two refusals are kept apart: no user with this name and password, and a user who is found
    // but may not approve. ALI with the right password gets the second.
    const struct { const char* name; const char* password; const char* message; } refused[] = {
        {"ADMIN", "yanlis", "Yönetici Bilgisi Bulunamadı."},
        {"ADMIN", "ADMIN", "Yönetici Bilgisi Bulunamadı."},            // letter case of the password counts
        {"ADMIN", "' OR '1'='1", "Yönetici Bilgisi Bulunamadı."},      // typed text never becomes SQL
        {"' OR ADM=1 --", "x", "Yönetici Bilgisi Bulunamadı."},
        {"ALI", "ali", "Yönetici Yetkiniz Yok."},
        {"YARIM", "yarim", "Yönetici Yetkiniz Yok."},                  // only ADM = 1 approves
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        messages.clear();
        // The boxes still hold the previous pass's text and nothing clears them here; the check of
        // Text1 below also proves that typing replaced it.
        keys::focus(w->Text1);
        keys::type(QString::fromUtf8(r.name));
        keys::focus(w->Text2);
        keys::type(QString::fromUtf8(r.password));
        keys::click(w->command1);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(r.message)});
        // A refusal leaves the same window open with the name in place, so another attempt can
        // follow.
        EXPECT_EQ(ui::forms().find<ADMINONAYI>(), w);
        EXPECT_EQ(w->Text1->text(), QString::fromUtf8(r.name));
        EXPECT_EQ(secretRows(QStringLiteral("CMR")), 0);
    }

    messages.clear();
    keys::focus(w->Text1);
    keys::type(QStringLiteral("Admın"));   // the login name in other letter case (Turkish ı of I)
    keys::focus(w->Text2);
    // The name may differ in letter case but the password may not: "ADMIN" as password was refused
    // above.
    keys::type(QStringLiteral("admin"));
    keys::click(w->command1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Onaylama İşlemi Tamamlandı.")});
    EXPECT_EQ(ui::forms().find<ADMINONAYI>(), nullptr);
    EXPECT_EQ(GetModuleRights(QStringLiteral("CMR")), rights::Full);
    EXPECT_EQ(secretRows(QStringLiteral("CMR")), 1) << "the right is the logged-in user's, not the approver's";
}

TEST_F(RightsTest, ApprovingAnExistingRowRaisesItWithoutASecondRow)
{
    // The row exists but grants nothing, so the approval has to change it rather than add one.
    setRight(QStringLiteral("002"), QStringLiteral("SEFERLIST"), 0, 0);
    ModuleApproval(QStringLiteral("SEFERLIST"));
    ADMINONAYI* w = ui::forms().find<ADMINONAYI>();
    ASSERT_NE(w, nullptr);
    w->Text1->setText(QStringLiteral("ADMIN"));
    w->Text2->setText(QStringLiteral("admin"));
    w->command1->press();
    // The count and the answer belong together: Full alone would not reveal a second row beside
    // the old one.
    EXPECT_EQ(secretRows(QStringLiteral("SEFERLIST")), 1);
    EXPECT_EQ(GetModuleRights(QStringLiteral("SEFERLIST")), rights::Full);
}
