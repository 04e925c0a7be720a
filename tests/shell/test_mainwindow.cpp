// The main window: its menu table, status bar, module openings under each
// rights answer, the tools and the shutdown.
#include <QMenuBar>
#include <QStatusBar>

#include "shelltest.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/mainframe.h"
#include "../support/platform/keys.h"
#include "session/ADMINONAYI.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"

namespace {

// QAction::text keeps mnemonic ampersands, so a caption that gained one would no longer equal the
// plain text expected by the tests.
QStringList captionsOf(const QList<QAction*>& actions) {
    QStringList c;
    for (QAction* a : actions) c << a->text();
    return c;
}

// The object names in the order of the actions, so a name can be matched to the caption at the
// same index.
QStringList namesOf(const QList<QAction*>& actions) {
    QStringList c;
    for (QAction* a : actions) c << a->objectName();
    return c;
}

}  // namespace

using MainWindowTest = ShellTest;

TEST_F(MainWindowTest, MenuBarHoldsEveryMenuAndItemInOrder) {
    EXPECT_EQ(frame->windowTitle(), "Kuvel Uluslararası Dravonik Yazılımı");
    const QList<QAction*> bar = frame->menuBar()->actions();
    EXPECT_EQ(captionsOf(bar), QStringList({"Şirket İşlemleri", "Tanımlar", "Sevkiyatlar", "Cari", "Giderler",
                                            "Raporlar", "Araçlar", "Çıkış", "Yardım"}));
    // Both comparisons depend on the order, so an entry added, dropped or moved breaks them even
    // when its caption is right.
    EXPECT_EQ(namesOf(bar), QStringList({"SRKTISLM", "TANM", "SEFER", "SVKYTRAP", "GDR", "RPR", "arc", "CIK", "HLP"}));

    struct Menu {
        QMenu* menu;
        QStringList captions;
        QStringList names;
    };
    // SVKYTRAP and CIK have no row here: they are plain actions on the bar, triggered directly by
    // other tests, with no menu beneath them.
    const QList<Menu> menus = {
        {frame->SRKTISLM, {"Şirket Açma", "Şirket Bilgileri"}, {"SRKTDZNLE", "FIRMABILG"}},
        {frame->TANM,
         {"Müşteri Tanımları", "Şoför Tanımları", "Araç Tanımları", "Mal Tanımları", "Masraf Tanımları",
          "Birim Tanımları", "Güzergah Tanımları", "Kullanıcı Tanımları"},
         {"MUSTERI", "SOFOR", "ARAC", "MAL", "MASRAF", "BrmTnm", "GUZERGAH", "USERS"}},
        {frame->SEFER, {"Yeni Sevkiyat", "Sevkiyat Listesi"}, {"YENISEFER", "SEFERS"}},
        {frame->GDR, {"Yakıt Alımı", "Araç Giderleri", "Genel Giderler"}, {"YKT", "ARGDR", "GGDR"}},
        {frame->RPR, {"Gelir-Gider Tablosu", "İcmal"}, {"GGT", "ICML"}},
        {frame->arc, {"Form Ekle", "Yedekleme", "Veri Tabanını Onar", "Evrak Başlangıç No.", "Uzaktan Erişim"},
         {"frmekle", "Ydk", "bkm", "evrbs", "UZE"}},
        {frame->HLP, {"Hakkımızda"}, {"abt"}},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.menu->title().toStdString());
        EXPECT_EQ(captionsOf(m.menu->actions()), m.captions);
        EXPECT_EQ(namesOf(m.menu->actions()), m.names);
        // The lists above already cover what the menu holds; this loop covers the state of its
        // actions before any rights are asked.
        for (QAction* a : m.menu->actions()) {
            EXPECT_TRUE(a->isEnabled());
            EXPECT_TRUE(a->shortcut().isEmpty());
            EXPECT_FALSE(a->isSeparator());
        }
    }
}

// Before any login: the panels as the design gives them.
using MainFrameTest = WindowTest;

// Panels are numbered from 1. Panels 1, 3 and 5 hold fixed captions, and 2, 4 and 6 are empty
// until something fills them.
TEST_F(MainFrameTest, StatusBarHasSixPanelsWithTheirDesignTexts) {
    EXPECT_EQ(frame->statusBar()->objectName(), "StatusBar1");
    EXPECT_EQ(frame->panelText(1), "Aktif Kullanıcı Kodu");
    EXPECT_EQ(frame->panelText(2), "");
    EXPECT_EQ(frame->panelText(3), "Aktif Kullanıcı Adı");
    EXPECT_EQ(frame->panelText(4), "");
    EXPECT_EQ(frame->panelText(5), "DÖNEM");
    EXPECT_EQ(frame->panelText(6), "");
}

TEST_F(MainWindowTest, StartDisablesTheWindowUntilTheLogin) {
    frame->start();
    keys::settle();
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(frame->isMaximized());
    // find never creates a window, so finding the dashboard proves that it was opened by the start
    // itself.
    EXPECT_NE(ui::forms().find<MAIN>(), nullptr) << "the login shows the dashboard behind it";
}

// Each rights answer on "Şoför Tanımları" (lock, new record).
TEST_F(MainWindowTest, DriverCardOpensAsEachRightsAnswerSays) {
    struct Case {
        const char* what;
        int read, write;
        bool opened, enabled;
        int newRecordPresses;
        QStringList messages;
    };
    // The four combinations of the two rights. Write without read is refused just like no access,
    // so the write right counts only once reading is allowed.
    const QList<Case> cases = {
        {"full rights", 1, 1, true, true, 1, {}},
        {"read only", 1, 0, true, false, 0, {}},
        {"no access", 0, 0, false, false, 0, {"Bu modüle Giriş Yetkiniz Yoktur."}},
        {"write without read", 0, 1, false, false, 0, {"Bu modüle Giriş Yetkiniz Yoktur."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRight("SOFORTANIM", c.read, c.write);
        // The right is set and the old messages dropped before the trigger, so the texts checked
        // below belong to this case alone.
        messages.clear();
        frame->SOFOR->trigger();
        keys::settle();
        StandInWindow* w = standIn("SOFORTANIM");
        EXPECT_EQ(messages.texts(), c.messages);
        // An ASSERT leaves the whole test, so a wrong outcome never reaches the pointer. In a
        // refused case both sides are false and the block below is skipped.
        ASSERT_EQ(w != nullptr, c.opened);
        if (w) {
            // The three buttons are switched together. The new-record press goes with them: one
            // with the write right, none on a locked card.
            for (const char* b : {"BtnKyt", "BtnSil", "BtnYeni"}) EXPECT_EQ(w->button(b)->isEnabled(), c.enabled) << b;
            EXPECT_EQ(w->newRecordPresses, c.newRecordPresses);
            EXPECT_TRUE(w->isVisible());
            // The refused cases expect no window, so one left open by an earlier case would fail
            // them.
            w->unload();
        }
    }
}

TEST_F(MainWindowTest, ApprovalQuestionOpensNothingOnNoAndShowsTheApprovalWindowOnYes) {
    // No SECRET row for GUZERGAHTANIM: the approval is asked.
    messages.answer(ui::Answer::No);
    frame->GUZERGAH->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"}));
    EXPECT_EQ(standIn("GUZERGAHTANIM"), nullptr);
    EXPECT_EQ(ui::forms().find<ADMINONAYI>(), nullptr);

    // The Yes half must come second: it leaves the approval window open, and the check above that
    // none exists would then fail.
    messages.answer(ui::Answer::Yes);
    frame->GUZERGAH->trigger();
    keys::settle();
    EXPECT_EQ(standIn("GUZERGAHTANIM"), nullptr) << "the module opens only after the approval";
    ADMINONAYI* approval = ui::forms().find<ADMINONAYI>();
    ASSERT_NE(approval, nullptr);
    // The approval window carries the name of the module that was asked for, not the menu item's
    // name GUZERGAH.
    EXPECT_EQ(approval->TxtFrm->text(), "GUZERGAHTANIM");
}

TEST_F(MainWindowTest, CompanyCreationGetsNoKeyPressAndTheDashboardStaysWhereItIs) {
    setRight("SOFORTANIM", 1, 1);
    setRight("SIRKETAC", 1, 1);
    MAIN* dashboard = ui::forms().show<MAIN>();
    frame->SOFOR->trigger();   // sends the dashboard to the back
    keys::settle();
    // StackingOrder lists the subwindows from the bottom up: first() is the rearmost and last()
    // the topmost.
    auto order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    // This precondition gives the test its contrast: the driver card does send the dashboard to
    // the back, so the company window's different behaviour can be seen.
    ASSERT_EQ(order.first(), dashboard->subWindow());
    // Raising the dashboard leaves the driver card at the bottom. If the company window then sent
    // the dashboard back, the dashboard would be first() again.
    dashboard->showWindow();   // forward and active again

    frame->SRKTDZNLE->trigger();
    keys::settle();
    StandInWindow* w = standIn("SIRKETAC");
    ASSERT_NE(w, nullptr);
    // No press is made although the user has full rights and the buttons below stay enabled, so
    // the lack of a press is not a lock.
    EXPECT_EQ(w->newRecordPresses, 0);
    for (const char* b : {"KAYDET", "SIL", "YENI"}) EXPECT_TRUE(w->button(b)->isEnabled()) << b;
    // subWindowList returns a copy, so the order has to be read again after the new window has
    // opened.
    order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(order.last(), w->subWindow());
    EXPECT_EQ(order.first(), standIn("SOFORTANIM")->subWindow()) << "the dashboard was not sent behind";
}

TEST_F(MainWindowTest, RefusedAccountListIsClosedBeforeTheRefusal) {
    setRight("CARIHESAPEKSTRESI", 1, 1);
    frame->SVKYTRAP->trigger();
    keys::settle();
    // The window stays open from this first, permitted opening, so the refusal below meets a list
    // that is already on screen.
    ASSERT_NE(standIn("CARIHESAPEKSTRESI"), nullptr);

    setRight("CARIHESAPEKSTRESI", 0, 0);
    // Starts as true so that the test also fails when the refusal never comes and the callback
    // never runs.
    bool openAtRefusal = true;
    // The callback looks for the window at the moment of the message. A check after the trigger
    // alone could not tell closing before the refusal from closing after it.
    messages.onNext([&](const ui::MessageScript::Message&) { openAtRefusal = standIn("CARIHESAPEKSTRESI") != nullptr; });
    frame->SVKYTRAP->trigger();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Bu modüle Giriş Yetkiniz Yoktur."}));
    EXPECT_FALSE(openAtRefusal);
    EXPECT_EQ(standIn("CARIHESAPEKSTRESI"), nullptr);
}

// "Yeni Sevkiyat" is checked like the dashboard's shipment entry: a read-only
// user gets no writable shipment window, a refused one none at all.
TEST_F(MainWindowTest, NewShipmentIsOpenedUnderTheShipmentRights) {
    setRight("SEFERTANIM", 1, 0);
    frame->YENISEFER->trigger();
    keys::settle();
    StandInWindow* w = standIn("SEFERTANIM");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->button("BtnKyt")->isEnabled());
    EXPECT_EQ(w->newRecordPresses, 0);
    // Removes the read-only window, so that the search after the refused opening cannot find this
    // one.
    w->unload();

    setRight("SEFERTANIM", 0, 0);
    frame->YENISEFER->trigger();
    keys::settle();
    EXPECT_EQ(standIn("SEFERTANIM"), nullptr);
    // The messages were not cleared after the read-only opening, so a single text here also proves
    // that that opening said nothing.
    EXPECT_EQ(messages.texts(), QStringList({"Bu modüle Giriş Yetkiniz Yoktur."}));

    // Full rights: a new shipment is started, whatever the rate boxes hold.
    messages.clear();
    setRight("SEFERTANIM", 1, 1);
    // With these zero rates the dashboard's shipment button stops at the rate message. The menu
    // item must get past them, open the window and press for a new record once.
    setRateBoxes("0,0000", "0,0000");
    frame->YENISEFER->trigger();
    keys::settle();
    ASSERT_NE(standIn("SEFERTANIM"), nullptr);
    EXPECT_EQ(standIn("SEFERTANIM")->newRecordPresses, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MainWindowTest, MissingToolsAreSaidOnceAndChangeNothing) {
    for (QAction* tool : {frame->Ydk, frame->UZE}) {
        messages.clear();
        tool->trigger();
        keys::settle();
        // An ASSERT, because first() on an empty list below would be invalid.
        ASSERT_EQ(messages.count(), 1);
        // The message must name the program that could not be found, which also tells the two
        // tools apart.
        EXPECT_TRUE(messages.texts().first().contains(tool == frame->Ydk ? "KuvelYedek.exe" : "Kuvel_Erisim.exe"))
            << messages.texts().first().toStdString();
    }
}

TEST_F(MainWindowTest, ClosingEndsOnlyThisUsersSession) {
    // A second connected user in the same table: an update not limited to this user's code would
    // set this row to 0 as well.
    folder.config().execute("INSERT INTO USERS (USERCODE, USERAD, Password, ADM, CONNECTED) VALUES ('003', 'B', 'x', 0, 1)");
    ui::forms().show<MAIN>();
    frame->CIK->trigger();
    keys::settle();
    EXPECT_TRUE(frame->isShutDown());
    // Leaving through the menu item must take the open dashboard down too, not just mark the main
    // window as shut.
    EXPECT_EQ(ui::forms().find<MAIN>(), nullptr);
    EXPECT_EQ(folder.config().scalar("SELECT CONNECTED FROM USERS WHERE USERCODE = ?", {userCode}).toInt(), 0);
    EXPECT_EQ(folder.config().scalar("SELECT CONNECTED FROM USERS WHERE USERCODE = '003'").toInt(), 1);
}

TEST_F(MainWindowTest, ClosingBeforeAnyLoginChangesNoUserRow) {
    // An empty user code stands for the time before a login. The fixture's user row still has
    // CONNECTED at 1, so a session ended by mistake would show as 0.
    core::session().UserCode.clear();
    frame->close();
    keys::settle();
    EXPECT_TRUE(frame->isShutDown());
    EXPECT_EQ(folder.config().scalar("SELECT CONNECTED FROM USERS WHERE USERCODE = ?", {userCode}).toInt(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The menu table: for every item that opens a window, the window, the module
// asked for, the buttons switched, the key presses and the dashboard's place.
TEST_F(MainWindowTest, EveryMenuItemOpensItsWindowAsTheTableSays) {
    using T = rights::Treatment;
    using A = rights::Afterwards;
    // The two button sets that many windows share; rows with other names spell out their own list.
    const QStringList Std{"BtnKyt", "BtnSil", "BtnYeni"};
    const QStringList Upper{"KAYDET", "SIL", "YENI"};
    // Turns a menu member into a step to run later: the action is looked up in the frame when the
    // step is called, not when the table is built. It captures the test object, so it must not
    // outlive the test.
    const auto item = [this](QAction* MDIForm1::*member) { return [this, member] { (frame.get()->*member)->trigger(); }; };
    // A row gives the caption, the step, the window, the module whose rights are asked, the
    // treatment, the buttons switched and the dashboard's place. The last three rows have no
    // module name and are simply shown. Ydk, UZE and CIK are missing because other tests cover
    // them.
    const QList<OpeningRow> rows = {
        {"Şirket Açma", item(&MDIForm1::SRKTDZNLE), "SIRKETAC", "SIRKETAC", T::Lock, Upper, A::Stays},
        {"Şirket Bilgileri", item(&MDIForm1::FIRMABILG), "SIRKETBILGILERI", "SIRKETBILGILERI", T::LockEnter, {"KAYDET"},
         A::ToBack},
        {"Müşteri Tanımları", item(&MDIForm1::MUSTERI), "CARIKART", "CARIKART", T::LockNewRecord, Upper, A::ToBack},
        {"Şoför Tanımları", item(&MDIForm1::SOFOR), "SOFORTANIM", "SOFORTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Araç Tanımları", item(&MDIForm1::ARAC), "ARACTANIM", "ARACTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Mal Tanımları", item(&MDIForm1::MAL), "MALTANIM", "MALTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Masraf Tanımları", item(&MDIForm1::MASRAF), "MASRAFTANIM", "MASRAFTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Birim Tanımları", item(&MDIForm1::BrmTnm), "BRMTANIM", "BRMTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Güzergah Tanımları", item(&MDIForm1::GUZERGAH), "GUZERGAHTANIM", "GUZERGAHTANIM", T::LockEnter,
         {"BtnKyt", "BtnDzn"}, A::ToBack},
        {"Kullanıcı Tanımları", item(&MDIForm1::USERS), "KULLANICILAR", "KULLANICILAR", T::LockNewRecord,
         {"KAYDET", "Sil_", "YENI", "DC"}, A::ToBack},
        // Under the shipment entry's rights, so a read-only user gets no writable shipment window.
        {"Yeni Sevkiyat", item(&MDIForm1::YENISEFER), "SEFERTANIM", "SEFERTANIM", T::LockNewRecord, Std, A::Stays},
        {"Sevkiyat Listesi", item(&MDIForm1::SEFERS), "SEFERLIST", "SEFERLIST", T::ShowEnter, {}, A::ToBack},
        {"Cari", item(&MDIForm1::SVKYTRAP), "CARIHESAPEKSTRESI", "CARIHESAPEKSTRESI", T::ShowEnter, {}, A::ToBack,
         false, true},
        {"Yakıt Alımı", item(&MDIForm1::YKT), "YAKITALIM", "YAKITALIM", T::LockNewRecord, Std, A::ToBack},
        {"Araç Giderleri", item(&MDIForm1::ARGDR), "ARACGIDER", "ARACGIDER", T::LockNewRecord, Std, A::ToBack},
        {"Genel Giderler", item(&MDIForm1::GGDR), "GENELGIDER", "GENELGIDER", T::LockNewRecord, Std, A::ToBack},
        {"Gelir-Gider Tablosu", item(&MDIForm1::GGT), "GELIRGIDER", "GELIRGIDER", T::ShowEnter, {}, A::ToBack},
        {"İcmal", item(&MDIForm1::ICML), "ICMAL", "ICMAL", T::ShowEnter, {}, A::ToBack},
        {"Form Ekle", item(&MDIForm1::frmekle), "FORMEKLE", "", T::Show, {}, A::Stays},
        {"Evrak Başlangıç No.", item(&MDIForm1::evrbs), "EVRAKBAS", "", T::Show, {}, A::Stays},
        {"Hakkımızda", item(&MDIForm1::abt), "About", "", T::Show, {}, A::Stays},
    };
    expectOpenings(rows);
}
