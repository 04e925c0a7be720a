// The dashboard: its controls, every shortcut button in order with the window
// and module it opens, and its place behind the module windows.
#include <QMdiArea>
#include <functional>
#include <vector>

#include "shelltest.h"

#include "core/dayrates.h"
#include "platform/db/db.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "../support/platform/keys.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"

using DashboardTest = ShellTest;

// Compares the loaded dashboard with fixed design values. Positions and sizes are in twips, and
// ui::tw converts them to pixels where Qt's own geometry is compared.
TEST_F(DashboardTest, ControlsStandWhereTheDesignPutsThem) {
    MAIN* m = ui::forms().show<MAIN>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->caption(), "Anaform");
    EXPECT_EQ(m->formWidthTwips(), 15195);
    EXPECT_EQ(m->formHeightTwips(), 10095);
    // No border or title bar, even after a later place or size: the client area is the whole window.
    m->setFormPosition(0, 0);
    // Moving and sizing again comes before the border checks on purpose: either call could bring
    // back a frame or title bar that was off at loading.
    m->setFormSize(15195, 10095);
    EXPECT_EQ(m->borderStyle(), ui::BorderStyle::None);
    EXPECT_TRUE(m->subWindow()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(m->subWindow()->windowFlags() & Qt::WindowTitleHint);
    EXPECT_TRUE(m->subWindow()->isVisible());
    EXPECT_EQ(m->size(), QSize(ui::tw(15195), ui::tw(10095)));
    EXPECT_EQ(m->Label1->text(), "Kuvel Uluslararası Dravonik 3.0");
    EXPECT_EQ(m->StyleButon4->text(), "Kurları Yenile");
    EXPECT_EQ(m->StyleButon5->text(), "Kurları Kaydet");
    EXPECT_EQ(m->Label2->text(), "Usd Kuru");
    EXPECT_EQ(m->Label3->text(), "Euro Kuru");
    EXPECT_EQ(m->TxtDvz1Kur->text(), "0,0000");
    EXPECT_EQ(m->TxtDvz2Kur->text(), "0,0000");
    EXPECT_EQ(m->Frame1->title(), "İŞLEMLER");
    EXPECT_EQ(m->Frame2->title(), "TANIMLAR");
    EXPECT_EQ(m->Frame3->title(), "RAPORLAR");
    EXPECT_EQ(m->TxtDvz1Kur->leftTwips(), 12000);
    EXPECT_EQ(m->TxtDvz1Kur->topTwips(), 480);
}

TEST_F(DashboardTest, ShortcutButtonsStandInOrderWithTheirCaptions) {
    MAIN* m = ui::forms().get<MAIN>();
    const QList<QPair<ui::Frame*, QStringList>> frames = {
        {m->Frame1,
         {"Karne Tanımları", "Sevkiyat Girişi", "Sevkiyat Listesi", "Cari", "Yakıt Alım", "Araç Giderleri",
          "Diğer Giderler", "Form Dizaynları", "Şablon Güncellemeleri"}},
        {m->Frame2,
         {"Firma Tanımları", "Müşteri Tanımları", "Şoför Tanımları", "Araç Tanımları", "Mal Tanımları",
          "Masraf Tanımları", "Birim Tanımları", "Hizmet Tanımları", "Kullanıcı Tanımları", "Şehirler"}},
        {m->Frame3,
         {"Taşıma Sözleşmesi", "İcmal", "Gelir Gider Tablosu", "CMR", "Belge Kontrolü", "AVIS", "Müşteri Listesi",
          "Sevk Ekstresi"}},
    };
    // The binding named frame hides the fixture's main window of the same name inside this loop.
    for (const auto& [frame, captions] : frames) {
        // Direct children only, in the order of Qt's child list. The index below is therefore both
        // the place in the caption list and the row on screen, so adding a button out of order
        // fails the test.
        const QList<ui::Button*> buttons = frame->findChildren<ui::Button*>(Qt::FindDirectChildrenOnly);
        QStringList seen;
        for (int i = 0; i < buttons.size(); ++i) {
            seen << buttons[i]->text();
            EXPECT_EQ(buttons[i]->leftTwips(), 480);
            // Buttons stand 480 twips apart starting at 720, so the third one (i = 2) belongs at
            // 1680. Top and width may be off by 15 twips, while the left edge must match exactly.
            EXPECT_NEAR(buttons[i]->topTwips(), 720 + 480 * i, 15);
            EXPECT_NEAR(buttons[i]->widthTwips(), 3135, 15);
            EXPECT_TRUE(buttons[i]->isEnabled());
        }
        EXPECT_EQ(seen, captions);
    }
    EXPECT_EQ(m->Command13->objectName(), "Command13");
    EXPECT_EQ(m->Command13->text(), "Şehirler");
}

// At 1366x768 every shortcut button shows its caption whole, in its own font,
// and the whole button lies in view.
TEST_F(DashboardTest, AtASmallScreenEveryButtonShowsItsCaptionWhole) {
    // The size is set before the dashboard is shown and the events are settled again afterwards,
    // so the measurements see the final layout.
    frame->resize(1366, 768);
    keys::settle();
    MAIN* m = ui::forms().show<MAIN>();
    ASSERT_NE(m, nullptr);
    keys::settle();
    QWidget* view = frame->mdiArea()->viewport();
    for (ui::Frame* f : {m->Frame1, m->Frame2, m->Frame3}) {
        for (ui::Button* b : f->findChildren<ui::Button*>(Qt::FindDirectChildrenOnly)) {
            const QString caption = b->text();
            // The caption is measured against the room inside the button, not its outer size, and
            // with the button's own font, so shrinking the font elsewhere can't hide a cut
            // caption.
            const QRect room = ui::captionRect(b);
            const QFontMetrics fm(b->font());
            EXPECT_LE(fm.horizontalAdvance(caption), room.width()) << caption.toStdString();
            EXPECT_LE(fm.height(), room.height()) << caption.toStdString();
            EXPECT_TRUE(ui::captionFits(b, b->font())) << caption.toStdString();
            // The button's rectangle is carried over into the coordinates of the MDI area's
            // viewport; contains then fails if even one edge lies outside the visible part.
            const QRect shown(b->mapTo(view, QPoint(0, 0)), b->size());
            EXPECT_TRUE(view->rect().contains(shown)) << caption.toStdString() << " at " << shown.x() << ","
                                                      << shown.y() << " in " << view->width() << "x"
                                                      << view->height();
        }
    }
}

// "Şehirler" asks the rights of the shipment entry and opens the city window.
// Windows start from the day's rates as the dashboard's boxes show them: what
// is typed there reaches them at once, and nothing does once the dashboard goes.
TEST_F(DashboardTest, TheRateBoxesArePublishedWhileTheDashboardIsLoaded) {
    ui::forms().show<MAIN>();
    setRateBoxes(QStringLiteral("38,5000"), QStringLiteral("41,2500"));
    // Must be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(core::dayRates().has_value());
    EXPECT_EQ(core::dayRates()->usd, "38,5000");
    EXPECT_EQ(core::dayRates()->euro, "41,2500");
    // The text is published as typed, without a check for a number: readers of the day's rates
    // have to cope with a value such as abc.
    ui::forms().get<MAIN>()->TxtDvz2Kur->setText(QStringLiteral("abc"));
    EXPECT_EQ(core::dayRates()->euro, "abc");
    // Unloading the dashboard empties the optional, so a reader must test it before use and can't
    // count on the last rates staying there.
    ASSERT_TRUE(ui::forms().unload(QStringLiteral("MAIN")));
    EXPECT_FALSE(core::dayRates().has_value());
}

TEST_F(DashboardTest, CitiesOpenUnderTheShipmentEntryRights) {
    MAIN* m = ui::forms().get<MAIN>();
    // The two rows contradict each other on purpose. If the window's own code were asked, the
    // press would be refused; with SEFERTANIM asked, the window opens read only with both buttons
    // off.
    setRight("SEHIRLER", 0, 0);   // not the module asked for
    setRight("SEFERTANIM", 1, 0);
    m->Command13->press();
    keys::settle();
    StandInWindow* w = standIn("SEHIRLER");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->button("BtnKyt")->isEnabled());
    EXPECT_FALSE(w->button("BtnDzn")->isEnabled());
    EXPECT_EQ(standIn("SEFERTANIM"), nullptr);
    // Closed so that the second press starts without a city window left from the first one.
    w->unload();

    // Without a row the approval asked for is that of the shipment entry.
    folder.config().execute("DELETE FROM SECRET WHERE FORMADI = 'SEFERTANIM'");
    messages.answer(ui::Answer::Yes);
    m->Command13->press();
    keys::settle();
    ui::Form* approval = ui::forms().findLoaded("ADMINONAYI");
    ASSERT_NE(approval, nullptr);
    EXPECT_EQ(approval->findChild<ui::TextBox*>("TxtFrm")->text(), "SEFERTANIM");
}

TEST_F(DashboardTest, ReadOnlyListsOpenUnchangedAndFullRightsPressNewRecord) {
    MAIN* m = ui::forms().get<MAIN>();
    setRight("CMR", 1, 0);
    m->StyleButon3->press();
    keys::settle();
    EXPECT_NE(standIn("CMR"), nullptr);

    // A half-typed record is cleared by clicking the button of its window again.
    setRight("MALTANIM", 1, 1);
    m->Command10->press();
    keys::settle();
    ASSERT_NE(standIn("MALTANIM"), nullptr);
    EXPECT_EQ(standIn("MALTANIM")->newRecordPresses, 1);
    // The second press finds the window already loaded. The counter lives in the window object, so
    // reaching 2 shows that the same window was used again and not replaced by a new one.
    m->Command10->press();
    keys::settle();
    EXPECT_EQ(standIn("MALTANIM")->newRecordPresses, 2);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DashboardTest, DashboardStaysBehindModuleWindows) {
    MAIN* m = ui::forms().show<MAIN>();
    setRight("MALTANIM", 1, 1);
    m->Command10->press();
    keys::settle();
    // The first entry is the rearmost window and the last one the front window, so the dashboard
    // must be first and the module window last.
    auto order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(order.first(), m->subWindow());
    EXPECT_EQ(order.last(), standIn("MALTANIM")->subWindow());

    // The watch list comes to the front and the dashboard is not moved.
    setRight("BELGEKONTROL", 1, 1);
    // Brings the dashboard forward first. It went to the back with the press above, and without
    // this step the check that it is not at the back could not hold.
    m->showWindow();
    m->StyleButon6->press();
    keys::settle();
    order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(order.last(), standIn("BELGEKONTROL")->subWindow());
    EXPECT_NE(order.first(), m->subWindow());

    // A click on its bare surface sends it behind the others again.
    keys::click(m, QPoint(ui::tw(200), ui::tw(9000)));
    keys::settle();
    order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(order.first(), m->subWindow());
}

// Only the bare surface (outside the frames and controls) and the extra key-press
// notification of "Araç Giderleri" send the dashboard back; nothing opens from them.
TEST_F(DashboardTest, WhatSendsTheDashboardBack) {
    MAIN* m = ui::forms().show<MAIN>();
    setRight("MALTANIM", 1, 1);
    // Opens one module window first: with the dashboard alone, back and front would be the same
    // place and the cases below would prove nothing.
    m->Command10->press();
    keys::settle();
    ASSERT_NE(standIn("MALTANIM"), nullptr);
    const QList<ui::Form*> openBefore = ui::forms().loaded();

    const QPoint bare(ui::tw(200), ui::tw(9000));
    // The frame's corner plus an offset inside it: 200 twips from the left edge is short of the
    // 480 where the buttons begin, so the click lands on the frame itself.
    const QPoint frameEmpty(ui::tw(720 + 200), ui::tw(1320 + 3000));   // Frame1, left of its buttons
    // Guards the two points against a changed layout; a control moved under one of them stops the
    // test here instead of giving a misleading result later.
    ASSERT_EQ(m->childAt(bare), nullptr);
    ASSERT_EQ(m->childAt(frameEmpty), m->Frame1);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool back;
    };
    // The actions capture m and the points by reference and run within this function, so those
    // locals are still alive. The two key cases form a pair: the same key on two neighbouring
    // buttons, and only the first sends the dashboard back.
    const std::vector<Case> cases = {
        {"click on the bare surface", [&] { keys::click(m, bare); }, true},
        {"double click on the bare surface", [&] { keys::doubleClick(m, bare); }, true},
        {"right button on the bare surface", [&] { keys::click(m, bare, Qt::RightButton); }, true},
        {"click on a frame's empty area", [&] { keys::click(m, frameEmpty); }, false},
        {"double click on a frame's empty area", [&] { keys::doubleClick(m, frameEmpty); }, false},
        {"click on a label", [&] { keys::click(m->Label1); }, false},
        {"key on Araç Giderleri", [&] { keys::type(m->Command15, "x"); }, true},
        {"key on Diğer Giderler", [&] { keys::type(m->Command16, "x"); }, false},
    };
    for (const Case& c : cases) {
        // Each case starts with the dashboard in front, confirmed by the ASSERT, so neither a move
        // to the back nor staying in front can be left over from the case before.
        m->bringToFront();
        ASSERT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), m->subWindow()) << c.what;
        c.act();
        keys::settle();
        const auto order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        if (c.back)
            EXPECT_EQ(order.first(), m->subWindow()) << c.what;
        else
            EXPECT_EQ(order.last(), m->subWindow()) << c.what;
    }
    // Compares the number of loaded windows with the count taken before the cases.
    EXPECT_EQ(ui::forms().loaded().size(), openBefore.size()) << "nothing opened on the way";
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The button table: for every shortcut button, the rate gate, the window, the
// module asked for, the buttons switched, the key presses and the dashboard's place.
TEST_F(DashboardTest, EveryButtonOpensItsWindowAsTheTableSays) {
    using T = rights::Treatment;
    using A = rights::Afterwards;
    const QStringList Std{"BtnKyt", "BtnSil", "BtnYeni"};
    const QStringList Upper{"KAYDET", "SIL", "YENI"};
    MAIN* m = ui::forms().show<MAIN>();
    ASSERT_NE(m, nullptr);
    // Turns a pointer to a MAIN button member into an action that clicks that button. The button
    // is looked up when the action runs, so the dashboard m must stay loaded as long as the rows
    // are used.
    const auto button = [m](ui::Button* MAIN::*member) { return [m, member] { keys::click(m->*member); }; };
    // Fields are given by position in the order of OpeningRow, and those left out at the end keep
    // their defaults: no rate gate, no closing on refusal. The Cari row spells out false for the
    // gate only to reach closesOnRefusal. The city row is the one whose window and module differ.
    // WatchListToFront is checked like Stays: the window comes to the front and the dashboard is
    // not sent back.
    const QList<OpeningRow> rows = {
        {"Karne Tanımları", button(&MAIN::StyleButon8), "KARNETANIM", "KARNETANIM", T::LockNewRecord, Std, A::ToBack},
        {"Sevkiyat Girişi", button(&MAIN::Command1), "SEFERTANIM", "SEFERTANIM", T::Lock, Std, A::ToBack, true},
        {"Sevkiyat Listesi", button(&MAIN::Command3), "SEFERLIST", "SEFERLIST", T::ShowEnter, {}, A::ToBack},
        {"Cari", button(&MAIN::Command4), "CARIHESAPEKSTRESI", "CARIHESAPEKSTRESI", T::ShowEnter, {}, A::ToBack, false,
         true},
        {"Yakıt Alım", button(&MAIN::Command14), "YAKITALIM", "YAKITALIM", T::LockNewRecord, Std, A::ToBack},
        {"Araç Giderleri", button(&MAIN::Command15), "ARACGIDER", "ARACGIDER", T::LockNewRecord, Std, A::ToBack},
        {"Diğer Giderler", button(&MAIN::Command16), "GENELGIDER", "GENELGIDER", T::LockNewRecord, Std, A::ToBack},
        {"Form Dizaynları", button(&MAIN::StyleButon11), "FORMDIZAYN", "FORMDIZAYN", T::Lock, {"KAYDET", "Sil_", "YENI"},
         A::Stays},
        {"Şablon Güncellemeleri", button(&MAIN::StyleButon13), "SABLONYENILE", "SABLONYENILE", T::Show, {}, A::Stays},
        {"Firma Tanımları", button(&MAIN::Command6), "SIRKETBILGILERI", "SIRKETBILGILERI", T::LockEnter, {"KAYDET"},
         A::ToBack},
        {"Müşteri Tanımları", button(&MAIN::Command7), "CARIKART", "CARIKART", T::LockNewRecord, Upper, A::ToBack},
        {"Şoför Tanımları", button(&MAIN::Command8), "SOFORTANIM", "SOFORTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Araç Tanımları", button(&MAIN::Command9), "ARACTANIM", "ARACTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Mal Tanımları", button(&MAIN::Command10), "MALTANIM", "MALTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Masraf Tanımları", button(&MAIN::Command11), "MASRAFTANIM", "MASRAFTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Birim Tanımları", button(&MAIN::Command12), "BRMTANIM", "BRMTANIM", T::LockNewRecord, Std, A::ToBack},
        {"Hizmet Tanımları", button(&MAIN::StyleButon10), "HIZMETTANIM", "HIZMETTANIM", T::Lock, Upper, A::ToBack, true},
        {"Kullanıcı Tanımları", button(&MAIN::Command17), "KULLANICILAR", "KULLANICILAR", T::LockNewRecord,
         {"KAYDET", "Sil_", "YENI", "DC"}, A::ToBack},
        {"Şehirler", button(&MAIN::Command13), "SEHIRLER", "SEFERTANIM", T::LockEnter, {"BtnKyt", "BtnDzn"}, A::ToBack},
        {"Taşıma Sözleşmesi", button(&MAIN::Command20), "YDTASIMASOZLESMESI", "YDTASIMASOZLESMESI", T::LockEnter,
         {"BtnKyt", "BtnSil"}, A::ToBack},
        {"İcmal", button(&MAIN::Command5), "ICMAL", "ICMAL", T::ShowEnter, {}, A::ToBack},
        {"Gelir Gider Tablosu", button(&MAIN::StyleButon1), "GELIRGIDER", "GELIRGIDER", T::Show, {}, A::ToBack},
        {"CMR", button(&MAIN::StyleButon3), "CMR", "CMR", T::LockEnter, {"BtnKyt", "BtnSil"}, A::ToBack},
        {"Belge Kontrolü", button(&MAIN::StyleButon6), "BELGEKONTROL", "BELGEKONTROL", T::Show, {},
         A::WatchListToFront},
        {"AVIS", button(&MAIN::StyleButon7), "AVIS", "AVIS", T::LockEnter, {"BtnKyt", "BtnSil"}, A::ToBack},
        {"Müşteri Listesi", button(&MAIN::StyleButon9), "MUSTERILIST", "MUSTERILIST", T::Show, {}, A::ToBack},
        {"Sevk Ekstresi", button(&MAIN::StyleButon12), "SEVKEKSTRE", "SEVKEKSTRE", T::Show, {}, A::ToBack},
    };
    // Plays the 27 rows, as many as the three frames have captions in the order test above; a new
    // shortcut button needs an entry in both places.
    expectOpenings(rows);
}
