// Windows, their registry and the main frame; message boxes, the error trap and
// the working date.
#include <QTimer>

#include "formsfixture.h"
#include "platform/clock.h"

namespace {

// Plain numbers and switches kept apart from the window, so a test can still read them after the
// window has been unloaded and its object is gone.
struct Counts {
    int constructed = 0, loads = 0, activations = 0, resizes = 0, queries = 0, unloads = 0;
    int hiddenActivations = 0;   // activations while the window was not on screen
    bool refuseUnload = false;
    bool unloadInLoad = false;
};

// Each N gives a class of its own, and with it a separate static counts and a separate place in
// the registry, which looks windows up by type. N also goes into the code name and the caption:
// Window<2> is WINDOW2, "Pencere 2".
template <int N>
class Window : public ui::Form {
public:
    // Static, so it adds up over successive instances of one class: after an unload and a new get,
    // constructed reads 2.
    static inline Counts counts;
    ui::TextBox* Text1;
    ui::Button* BtnYeni;
    Window() : Form(QStringLiteral("WINDOW%1").arg(N)) {
        ++counts.constructed;
        setCaption(QStringLiteral("Pencere %1").arg(N));
        setFormSize(5000, 3000);
        // Fills the member pointers as it creates the controls. Left, top, width and height are in
        // twips, 15 to a pixel, so Text1 at 120, 120, 2000, 315 ends up at 8, 8 with 133 by 21
        // pixels, which PlacementAndSizeInTwips checks.
        ui::place(this, {
            {Text1, "Text1", "", 120, 120, 2000, 315},
            {BtnYeni, "BtnYeni", "Yeni", 120, 600, 1200, 375},
        });
    }
    void onLoad() override {
        ++counts.loads;
        // Plays a window that decides during its own load not to open. Returning right after
        // unload() keeps the rest of the load from working on a window that has been given up.
        if (counts.unloadInLoad) {
            unload();
            return;
        }
        setFormPosition(30, 30);
        BtnYeni->setEnabled(false);  // the opener's settings come after and win
    }
    void onActivate() override {
        ++counts.activations;
        // Must stay at zero. It is counted here because visibility matters at the moment of
        // activation; a test looking later would find the window on screen either way.
        if (!isVisible()) ++counts.hiddenActivations;
    }
    void onResize() override { ++counts.resizes; }
    void onQueryUnload(bool& cancel) override {
        ++counts.queries;
        // The answer goes back through the reference. With true the window stays loaded and
        // onUnload does not run, so queries can run ahead of unloads.
        cancel = counts.refuseUnload;
    }
    void onUnload(bool&) override { ++counts.unloads; }
};

using A = Window<1>;
using B = Window<2>;
using C = Window<3>;

class WindowsTest : public FormsTest {
protected:
    // The counts are static and would otherwise carry over from one test to the next in the same
    // process. The switches go back to false with them, so a refusal left on cannot keep a later
    // window open.
    void SetUp() override {
        FormsTest::SetUp();
        A::counts = {};
        B::counts = {};
        C::counts = {};
    }
};

TEST_F(WindowsTest, OneInstancePerWindowClassLoadedOnFirstUse) {
    // Asking must not create the window: constructed is still 1 after the get and show that
    // follow.
    EXPECT_FALSE(ui::forms().isLoaded<A>());
    A* a = ui::forms().get<A>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ui::forms().get<A>(), a);
    // show on a window already loaded returns the same object and does not load it again, hence
    // one load after two gets and a show.
    EXPECT_EQ(ui::forms().show<A>(), a);
    EXPECT_EQ(A::counts.constructed, 1);
    EXPECT_EQ(A::counts.loads, 1);
    EXPECT_TRUE(ui::forms().isLoaded<A>());
    EXPECT_EQ(a->codeName(), "WINDOW1");
    // place also hands its second value on as the Qt object name, so a control can be found by
    // name as well as through the member pointer.
    EXPECT_EQ(a->findChild<ui::TextBox*>("Text1"), a->Text1);

    EXPECT_TRUE(ui::forms().unload<A>());
    EXPECT_FALSE(ui::forms().isLoaded<A>());
    EXPECT_EQ(A::counts.unloads, 1);
    keys::settle();
    // After an unload the next get builds a new object and runs onLoad again. The old pointer a
    // must not be used from here on.
    A* again = ui::forms().get<A>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(A::counts.constructed, 2);
    EXPECT_EQ(A::counts.loads, 2);
}

TEST_F(WindowsTest, LoadGuardThatUnloadsTheWindowLeavesTheOpenerNothingToDo) {
    ui::MessageScript script;  // no message may appear
    A::counts.unloadInLoad = true;
    // show returns null when the load unloaded the window, so an opener has to test the result
    // before making settings on it.
    EXPECT_EQ(ui::forms().show<A>(), nullptr);
    EXPECT_EQ(ui::forms().open("WINDOW1"), nullptr);  // not registered: nothing either
    EXPECT_FALSE(ui::forms().isLoaded<A>());
    EXPECT_EQ(A::counts.loads, 1);
    // An unload asked for inside onLoad still runs onUnload, once, and is no error: reports stays
    // empty.
    EXPECT_EQ(A::counts.unloads, 1);
    EXPECT_TRUE(reports.empty());
    // Lets pending events run before the MDI area is inspected, so that what the unload left to
    // the event loop is finished too.
    keys::settle();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());

    // The next opening runs the load again.
    A::counts.unloadInLoad = false;
    A* a = ui::forms().show<A>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(A::counts.loads, 2);
    EXPECT_TRUE(a->isVisible());
}

TEST_F(WindowsTest, PlacementAndSizeInTwips) {
    A* a = ui::forms().show<A>();
    ASSERT_NE(a->subWindow(), nullptr);
    // The outer size is the described one: the client area is what its frame leaves.
    EXPECT_EQ(a->size(), QSize(ui::tw(5000) - 2 * ui::kOriginalBorderPixels,
                               ui::tw(3000) - 2 * ui::kOriginalBorderPixels - ui::kOriginalCaptionPixels));
    // The getter answers from whole pixels, so a size that is no multiple of 15 does not come back
    // as it was set: 5000 twips become 333 pixels and read as 4995.
    EXPECT_EQ(a->formWidthTwips(), ui::toTwips(ui::tw(5000)));
    EXPECT_EQ(a->formHeightTwips(), ui::toTwips(ui::tw(3000)));
    // onLoad asked for 30, 30 twips, which is 2 pixels each way. As a multiple of 15 it reads back
    // as exactly 30.
    EXPECT_EQ(a->subWindow()->pos(), QPoint(2, 2));
    EXPECT_EQ(a->formLeftTwips(), 30);
    EXPECT_EQ(a->subWindow()->windowTitle(), "Pencere 1");
    EXPECT_EQ(a->palette().color(QPalette::Window), QColor(235, 232, 197));
    EXPECT_EQ(a->Text1->geometry(), QRect(8, 8, 133, 21));
    EXPECT_GE(A::counts.resizes, 1) << "the first showing is a resize";
}

TEST_F(WindowsTest, OpenerSettingsMadeAfterTheLoadWin) {
    // get runs onLoad, which disables BtnYeni, but does not show the window. That leaves the
    // opener a gap for its own settings between load and showing.
    A* a = ui::forms().get<A>();
    EXPECT_FALSE(a->isVisible());
    a->BtnYeni->setEnabled(true);
    // Showing must not run the load a second time; if it did, onLoad would disable the button
    // again and the last check would fail.
    a->showWindow();
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->BtnYeni->isEnabled());
}

TEST_F(WindowsTest, RegistryOpensWindowsByCode) {
    // The code a window is registered under need not be its code name: SEFERTANIM opens the form
    // that calls itself WINDOW1.
    ui::forms().registerWindow<A>("SEFERTANIM");
    // The second way to register takes a function that supplies the form. The cast makes the
    // lambda return a plain ui::Form*, whatever class it opens.
    ui::forms().registerWindow("CARIKART", [] { return static_cast<ui::Form*>(ui::forms().get<B>()); });
    EXPECT_TRUE(ui::forms().isRegistered("SEFERTANIM"));
    EXPECT_FALSE(ui::forms().isRegistered("IRSALIYELIST"));
    // An unknown code gives null and no exception, the same result as a window that unloaded
    // itself while loading.
    EXPECT_EQ(ui::forms().open("IRSALIYELIST"), nullptr);

    ui::Form* f = ui::forms().open("SEFERTANIM");
    EXPECT_EQ(f, ui::forms().find<A>());
    EXPECT_TRUE(f->isVisible());
    ui::Form* card = ui::forms().open("CARIKART");
    EXPECT_EQ(card, ui::forms().find<B>());
    EXPECT_EQ(ui::forms().loaded().size(), 2);
}

TEST_F(WindowsTest, ActivateRunsOnWindowChangesOnly) {
    A* a = ui::forms().show<A>();
    keys::settle();
    EXPECT_EQ(A::counts.activations, 1);
    // Showing B moves the activation from A to B. A's count must not change by losing it, which
    // the 2 further down confirms.
    B* b = ui::forms().show<B>();
    keys::settle();
    EXPECT_EQ(B::counts.activations, 1);

    // A message box or another program taking the focus and giving it back is no activation.
    QWidget dialog;
    // The dialog takes the focus and the frame takes it back, while B stays the active window
    // inside the frame throughout. B's count therefore stays at 1.
    keys::show(&dialog);
    keys::show(frame.get());
    keys::settle();
    EXPECT_EQ(B::counts.activations, 1);

    // Changes the active window directly, without show, so activation has to follow the MDI area's
    // own change and not the call that opened the window.
    frame->mdiArea()->setActiveSubWindow(a->subWindow());
    keys::settle();
    EXPECT_EQ(A::counts.activations, 2);
    EXPECT_EQ(B::counts.activations, 1);
    // A window is on screen when it is activated, so that a list read in its
    // activation paints its first page and lets the events through.
    EXPECT_EQ(A::counts.hiddenActivations, 0);
    EXPECT_EQ(B::counts.hiddenActivations, 0);
    (void)b;
}

TEST_F(WindowsTest, SendToBackAndBringToFront) {
    A* a = ui::forms().show<A>();
    B* b = ui::forms().show<B>();
    C* c = ui::forms().show<C>();
    // Reads the stack anew at each call. Qt lists StackingOrder from the bottom up, so the last
    // name is the window in front.
    auto order = [&] {
        QStringList names;
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList(QMdiArea::StackingOrder))
            names << s->widget()->objectName();
        return names;
    };
    EXPECT_EQ(order(), QStringList({"WINDOW1", "WINDOW2", "WINDOW3"}));
    // Shown as 1, 2, 3, window 3 is in front. Sent back it moves to the start, giving 3, 1, 2;
    // raising window 1 then moves it to the end, giving 3, 2, 1. The others keep their order among
    // themselves.
    c->sendToBack();
    EXPECT_EQ(order(), QStringList({"WINDOW3", "WINDOW1", "WINDOW2"}));
    a->bringToFront();
    EXPECT_EQ(order(), QStringList({"WINDOW3", "WINDOW2", "WINDOW1"}));
    (void)b;
}

TEST_F(WindowsTest, ClosingTheTitleBarUnloadsAndMayBeRefused) {
    A* a = ui::forms().show<A>();
    A::counts.refuseUnload = true;
    // Closing by the title bar takes the same way as an unload from code: the query comes first,
    // and a refusal leaves the window loaded with onUnload not run.
    a->subWindow()->close();
    EXPECT_TRUE(ui::forms().isLoaded<A>());
    EXPECT_EQ(A::counts.unloads, 0);
    A::counts.refuseUnload = false;
    a->subWindow()->close();
    EXPECT_FALSE(ui::forms().isLoaded<A>());
    EXPECT_EQ(A::counts.unloads, 1);
}

TEST_F(WindowsTest, TopLevelWindowStaysUsableWhileTheFrameIsDisabled) {
    struct Login : ui::Form {
        ui::TextBox* TxtUser;
        Login() : Form("GIRIS") {
            // Makes the form a window of its own and not a child inside the frame. Qt disables
            // children along with their parent, so within a disabled frame the text box could take
            // no keys.
            setTopLevel(true);
            setFormSize(4000, 3000);
            ui::place(this, {{TxtUser, "TxtUser", "", 100, 100, 2000, 315}});
        }
    };
    frame->setEnabled(false);
    Login* g = ui::forms().show<Login>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isWindow());
    // A top-level form has no MDI sub-window, so code that goes through subWindow() has to allow
    // for null.
    EXPECT_EQ(g->subWindow(), nullptr);
    keys::focus(g->TxtUser);
    keys::type("admin");
    EXPECT_EQ(g->TxtUser->text(), "admin");
    EXPECT_FALSE(frame->isEnabled());
}

// A window without border keeps none whatever is set after it, and its outer size is its client area.
TEST_F(WindowsTest, BorderlessWindowStaysWithoutFrameThroughLaterSizesAndPlaces) {
    struct Board : ui::Form {
        Board() : Form("BOARD") {
            setBorderStyle(ui::BorderStyle::None);
            setFormSize(5000, 3000);
        }
    };
    Board* b = ui::forms().show<Board>();
    ASSERT_NE(b, nullptr);
    QMdiSubWindow* sub = b->subWindow();
    // Reads the flags afresh at each call, since the setters may replace them. Both conditions
    // count: the frameless hint set and the title hint gone.
    const auto frameless = [&] {
        const Qt::WindowFlags f = sub->windowFlags();
        return (f & Qt::FramelessWindowHint) && !(f & Qt::WindowTitleHint);
    };
    EXPECT_TRUE(frameless());
    EXPECT_EQ(b->size(), sub->size()) << "no title bar or border takes any of it";

    // Each of these re-applies the frame; none may bring the title bar back or hide the window.
    const std::vector<std::pair<const char*, std::function<void()>>> later = {
        {"size", [&] { b->setFormSize(6000, 4000); }},
        {"place", [&] { b->setFormPosition(300, 450); }},
        {"resizable size", [&] { b->setFormSizeResizable(7000, 4500); }},
        {"min/max buttons", [&] { b->setMinMaxButtons(true, true); }},
    };
    for (const auto& [what, change] : later) {
        change();
        keys::settle();
        EXPECT_TRUE(frameless()) << what;
        EXPECT_TRUE(sub->isVisible()) << what;
        EXPECT_EQ(b->size(), sub->size()) << what;
        // On a framed window setFormSizeResizable switches the style to Sizable, as the next test
        // shows; a borderless one has to stay None through the same call.
        EXPECT_EQ(b->borderStyle(), ui::BorderStyle::None) << what;
    }
    EXPECT_EQ(sub->size(), QSize(ui::tw(7000), ui::tw(4500)));
    // 300 and 450 twips are 20 and 30 whole pixels, so they read back without loss.
    EXPECT_EQ(b->formLeftTwips(), 300);
    EXPECT_EQ(b->formTopTwips(), 450);

    // A border given back brings the title bar with it, on the window still shown.
    b->setBorderStyle(ui::BorderStyle::FixedSingle);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(sub->isVisible());
}

TEST_F(WindowsTest, FramedWindowFillsWhatItsFrameLeavesAndBorderStyleFollowsTheSizeSetters) {
    A* a = ui::forms().show<A>();
    // Window never sets a border style, so this is the default a form starts with.
    EXPECT_EQ(a->borderStyle(), ui::BorderStyle::FixedSingle);
    EXPECT_LT(a->height(), a->subWindow()->height()) << "the title bar takes its part of the outer size";
    EXPECT_LT(a->width(), a->subWindow()->width()) << "so does the border";
    a->setFormSizeResizable(5000, 3000);
    EXPECT_EQ(a->borderStyle(), ui::BorderStyle::Sizable);
    // Going back to a fixed border must keep the outer size of 333 by 200 pixels and lock it
    // again, which shows as equal minimum and maximum sizes.
    a->setBorderStyle(ui::BorderStyle::FixedSingle);
    EXPECT_EQ(a->formWidthTwips(), ui::toTwips(ui::tw(5000)));
    EXPECT_EQ(a->formHeightTwips(), ui::toTwips(ui::tw(3000)));
    EXPECT_EQ(a->subWindow()->minimumSize(), a->subWindow()->maximumSize()) << "fixed again";
}

TEST_F(WindowsTest, BorderlessTopLevelWindowKeepsNoFrame) {
    struct Splash : ui::Form {
        Splash() : Form("SPLASH") {
            setTopLevel(true);
            setBorderStyle(ui::BorderStyle::None);
            setFormSize(4000, 3000);
        }
    };
    Splash* s = ui::forms().show<Splash>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
    // Place and size are set again while the window is showing. Qt hides a top-level widget when
    // its window flags are set, so a setter that re-applies the frame has to show it again; hence
    // the visibility check at the end.
    s->setFormPosition(600, 600);
    s->setFormSize(4500, 3000);
    EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(s->isVisible());
}

// The window's own Click, DblClick and MouseDown come from its bare surface only:
// a press on a frame (its empty area too), a label or a button is that control's.
TEST_F(WindowsTest, SurfaceMouseEventsComeFromOutsideTheControlsOnly) {
    // Writes every event it receives into one list, so a case checks what came, in which order,
    // and that nothing else did.
    struct Surface : ui::Form {
        ui::Label* Label1;
        ui::Frame* Frame1;
        ui::Button* Command1;
        QStringList events;
        Surface() : Form("SURFACE") {
            setFormSize(6000, 4000);
            ui::place(this, {
                {Label1, "Label1", "Etiket", 120, 120, 2000, 255},
                {Frame1, "Frame1", "İŞLEMLER", 120, 600, 3000, 2400},
            });
            // Placed inside Frame1, so the coordinates count from the frame: 480, 720 within a
            // frame at 120, 600 puts the button at 600, 1320 twips on the form.
            ui::place(Frame1, {{Command1, "Command1", "Cari", 480, 720, 2000, 495}});
            Command1->onClick = [this] { events << "Command1"; };
        }
        void onMouseDown(int button, int, int x, int y) override {
            events << QStringLiteral("down %1 at %2,%3").arg(button).arg(x).arg(y);
        }
        void onClick() override { events << "click"; }
        void onDblClick() override { events << "dblclick"; }
    };
    Surface* w = ui::forms().show<Surface>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    // Pixel 300, 200. The frame ends at 3120 twips, which is pixel 208, so this point lies to the
    // right of all controls.
    const QPoint bare(ui::tw(4500), ui::tw(3000));
    // Pixel 20, 133. The button ends at 1815 twips, pixel 121, so the point is below it and still
    // inside the frame, which reaches down to pixel 200.
    const QPoint frameEmpty(ui::tw(300), ui::tw(2000));   // inside Frame1, below its button
    // The cases mean something only if the two points hit what they should, so a changed layout
    // stops the test here.
    ASSERT_EQ(w->childAt(bare), nullptr);
    ASSERT_EQ(w->childAt(frameEmpty), w->Frame1);

    // The press is made in pixels but onMouseDown reports twips: pixel 300, 200 arrives as "down 1
    // at 4500,3000". The left button is 1, the right one 2.
    const QString downAtBare = QStringLiteral("down 1 at %1,%2").arg(ui::toTwips(bare.x())).arg(ui::toTwips(bare.y()));
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList events;
    };
    // The right button gives a press but no click. A double click gives one press, one click and
    // then the double click, without a second press. An empty list means the form must hear
    // nothing at all.
    const std::vector<Case> cases = {
        {"click on the bare surface", [&] { keys::click(w, bare); }, {downAtBare, "click"}},
        {"right button on the bare surface",
         [&] { keys::click(w, bare, Qt::RightButton); },
         {QStringLiteral("down 2 at %1,%2").arg(ui::toTwips(bare.x())).arg(ui::toTwips(bare.y()))}},
        {"double click on the bare surface", [&] { keys::doubleClick(w, bare); }, {downAtBare, "click", "dblclick"}},
        {"click on the frame's empty area", [&] { keys::click(w, frameEmpty); }, {}},
        {"double click on the frame's empty area", [&] { keys::doubleClick(w, frameEmpty); }, {}},
        {"click on a label", [&] { keys::click(w, w->Label1->geometry().center()); }, {}},
        {"click on a button in the frame", [&] { keys::click(w->Command1); }, {"Command1"}},
    };
    for (const Case& c : cases) {
        w->events.clear();
        c.act();
        keys::settle();
        EXPECT_EQ(w->events, c.events) << c.what;
    }
}

// ---- main frame ------------------------------------------------------------------------------

TEST_F(WindowsTest, StatusPanelsAreNumberedOneToSix) {
    // A frame built here shows the state its constructor leaves, independent of what the fixture
    // does with its own.
    ui::MainFrame fresh;
    EXPECT_FALSE(fresh.isEnabled()) << "disabled until the login";
    frame->setPanelText(1, "Aktif Kullanıcı Kodu");
    frame->setPanelText(6, "2008");
    EXPECT_EQ(frame->panelText(1), "Aktif Kullanıcı Kodu");
    EXPECT_EQ(frame->panelText(6), "2008");
    EXPECT_EQ(frame->panelText(3), "");
    // Panel numbers run from 1 to 6. A number just outside, 0 or 7, throws and is not moved to the
    // nearest panel, while a valid panel that was never set reads as empty.
    EXPECT_THROW(frame->panelText(0), AppError);
    EXPECT_THROW(frame->setPanelText(7, "x"), AppError);
}

TEST_F(WindowsTest, MenuItemsRunUnderTheTrap) {
    QMenu* m = frame->addMenu("TANM", "Tanımlar");
    int runs = 0;
    // The exception must not leave trigger(). The trap around the handler turns it into one report
    // with the error's own number, 3024.
    frame->addMenuItem(m, "SOFOR", "Şoför Tanımları", [&] {
        ++runs;
        throw AppError(err::DatabaseFileNotFound, "yok");
    });
    frame->addBarItem("CIK", "Çıkış", [&] { frame->close(); });
    frame->menuItem("SOFOR")->trigger();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3024);
    EXPECT_EQ(frame->menuItem("CIK")->text(), "Çıkış");
}

TEST_F(WindowsTest, ClosingTheFrameUnloadsEveryWindowThenShutsDownOnce) {
    QStringList order;
    int shutdowns = 0;
    ui::forms().show<A>();
    ui::forms().show<B>();
    frame->setShutdown([&] {
        ++shutdowns;
        order << "shutdown";
    });
    // One refusing window is enough to keep the frame open: close() returns false and the shutdown
    // function does not run.
    B::counts.refuseUnload = true;
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(shutdowns, 0);
    EXPECT_TRUE(ui::forms().isLoaded<B>());

    B::counts.refuseUnload = false;
    EXPECT_TRUE(frame->close());
    // Counted over both attempts: whichever of them unloads A, its onUnload runs once in total.
    EXPECT_EQ(A::counts.unloads, 1);
    EXPECT_EQ(B::counts.unloads, 1);
    EXPECT_EQ(shutdowns, 1);
    EXPECT_TRUE(ui::forms().loaded().isEmpty());
    // Closing a frame that has already shut down must not run the shutdown function again.
    frame->close();
    EXPECT_EQ(shutdowns, 1);
}

// ---- message boxes ------------------------------------------------------------------------------

TEST_F(WindowsTest, MessageScriptRecordsAndAnswers) {
    ui::setApplicationTitle("Dravonik");
    ui::MessageScript script;
    // Answers are used up in the order they were queued: No goes to the first box, Yes to the
    // second.
    script.answer(ui::Answer::No).answer(ui::Answer::Yes);
    EXPECT_EQ(ui::msgBox("Belirtilen Kayıt Silinecek. Devam Edilsin mi?", ui::Buttons::YesNo, ui::Icon::Question),
              ui::Answer::No);
    EXPECT_EQ(ui::msgBox("Emin misiniz?", ui::Buttons::YesNo, ui::Icon::None, "Onay"), ui::Answer::Yes);
    // The third box finds the queue empty and takes this default, so it is no failure. It is still
    // recorded, which makes the count 3.
    script.byDefault(ui::Answer::Ok);
    ui::msgBox("Kayıt İşlemi Tamamlandı");
    ASSERT_EQ(script.count(), 3);
    // The first box gave no caption and gets the application title; the second brought its own,
    // "Onay".
    EXPECT_EQ(script.messages()[0].caption, "Dravonik");
    EXPECT_EQ(script.messages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(script.messages()[0].icon, ui::Icon::Question);
    EXPECT_EQ(script.messages()[1].caption, "Onay");
    EXPECT_EQ(script.texts().last(), "Kayıt İşlemi Tamamlandı");
    // The title is shared by the whole program, so it is cleared for the tests that follow.
    ui::setApplicationTitle({});
}

TEST_F(WindowsTest, UnansweredMessagesAndUnusedAnswersFailTheTest) {
    QStringList failures;
    // Collects the failures in place of failing this test, since here they are the expected
    // result.
    ui::MessageScript::setFailureHook([&](const QString& what) { failures << what; });
    {
        ui::MessageScript script;
        // With nothing queued, the box returns No for Yes/No buttons and notes the failure, so the
        // code under test goes on and does not hang.
        EXPECT_EQ(ui::msgBox("Silinsin mi?", ui::Buttons::YesNo), ui::Answer::No);
        script.answer(ui::Answer::Cancel);
        EXPECT_EQ(ui::msgBox("Tamam mı?", ui::Buttons::Ok), ui::Answer::Ok);  // no such button
        // Left in the queue on purpose. It is noted as never used when the script goes out of
        // scope, and so comes before the box without a script.
        script.answer(ui::Answer::Ok);
    }
    {
        // Outside any script nobody could answer on the offscreen platform.
        ui::msgBox("Kimse yok");
    }
    // Put back before the first ASSERT, which may leave the test early. The collecting hook refers
    // to the local list and must not outlive it.
    ui::MessageScript::setFailureHook([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ASSERT_EQ(failures.size(), 4);
    EXPECT_TRUE(failures[0].contains("unanswered"));
    EXPECT_TRUE(failures[1].contains("no button"));
    EXPECT_TRUE(failures[2].contains("never used"));
    EXPECT_TRUE(failures[3].contains("without a script"));
}

// ---- error trap -----------------------------------------------------------------------------------

TEST_F(WindowsTest, TrapReportsOnceAndSkipsTheRest) {
    // Pairs a way to fail with the number the reporter must get. AppError keeps its own,
    // out_of_range becomes 9, and everything else becomes 5, even a thrown int that carries no
    // message.
    struct Case {
        const char* what;
        std::function<void()> fail;
        int number;
    } cases[] = {
        {"AppError keeps its number", [] { throw AppError(err::DuplicateKey, "çift"); }, 3022},
        {"index out of range", [] { throw std::out_of_range("at"); }, 9},
        {"any other failure", [] { throw std::runtime_error("x"); }, 5},
        {"not even an exception", [] { throw 42; }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        bool after = false;
        // trap returns false when its body threw and true when it ran to the end. The flag after
        // shows that nothing past the failure was executed.
        EXPECT_FALSE(ui::trap([&] {
            c.fail();
            after = true;
        }));
        EXPECT_FALSE(after);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, c.number);
    }
    reports.clear();
    // Same false result as trap, but the reporter is not called.
    EXPECT_FALSE(ui::ignoreErrors([] { throw AppError(err::TypeMismatch, "x"); }));
    EXPECT_TRUE(ui::trap([] {}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowsTest, FailuresOutsideTrappedHandlersReachTheReporterAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<ui::Application*>(qApp), nullptr) << "the tests run on the program's application object";
    // A widget of no window's control table whose own key code fails.
    struct Failing : QWidget {
        using QWidget::QWidget;
        // Only F2 fails; other keys take the normal Qt way. The exception leaves an event handler,
        // where no trap of a form's control stands around it.
        void keyPressEvent(QKeyEvent* e) override {
            if (e->key() == Qt::Key_F2) throw AppError(err::DuplicateKey, "çift kayıt");
            QWidget::keyPressEvent(e);
        }
    };
    auto* failing = new Failing(frame.get());
    failing->setFocusPolicy(Qt::StrongFocus);
    failing->show();
    keys::focus(failing);
    keys::press(Qt::Key_F2);
    // Timers and posted calls: AppError keeps its number, anything else is 5.
    QStringList ran;
    // Zero timers run from the event loop, with no widget handler of ours on the way. The third
    // one shows that two failures before it do not stop the loop.
    QTimer::singleShot(0, [] { throw std::runtime_error("beklenmeyen"); });
    QTimer::singleShot(0, [] { throw AppError(err::TypeMismatch, "tür uyuşmazlığı"); });
    QTimer::singleShot(0, [&] { ran << "after"; });
    keys::settle();
    keys::press(Qt::Key_F2);

    std::vector<int> numbers;
    for (const Report& r : reports) numbers.push_back(r.number);
    // In order: F2 gives 3022, the runtime_error 5, the type mismatch 13, and the second F2 3022
    // again, so the widget still receives keys after its first failure.
    EXPECT_EQ(numbers, std::vector<int>({3022, 5, 13, 3022}));
    EXPECT_EQ(reports[0].text, "çift kayıt");
    EXPECT_EQ(ran, QStringList({"after"}));
    delete failing;
}

TEST_F(WindowsTest, AFailingReporterIsNotReportedAgain) {
    int calls = 0;
    // Fails inside the reporter itself. If that were reported as well, the reporter would be
    // called again and again; the trap has to end it after one call and still return false.
    ui::setErrorReporter([&](int, const QString&) {
        ++calls;
        throw AppError(err::DatabaseFileNotFound, "config.mdb yok");
    });
    EXPECT_FALSE(ui::trap([] { throw AppError(err::NoCurrentRecord, "x"); }));
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowsTest, LoadFailureIsReportedAndTheWindowStaysAsFarAsFilled) {
    struct Failing : ui::Form {
        ui::TextBox* Text1;
        Failing() : Form("FAILING") { ui::place(this, {{Text1, "Text1", "", 100, 100, 1000, 315}}); }
        void onLoad() override {
            Text1->setText("doldu");
            throw AppError(err::NoCurrentRecord, "x");
        }
    };
    // Unlike a load that unloads its window, a load that throws still gives the opener the window.
    // What was set before the error stays, here the text "doldu".
    Failing* f = ui::forms().show<Failing>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(f->Text1->text(), "doldu");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3021);
}

// ---- working date, colours, twips ------------------------------------------------------------------

TEST(WorkDate, TodaysDayAndMonthInTheWorkingYear) {
    // The day is passed in, so the results do not depend on the date the tests are run.
    struct Case {
        QDate today;
        const char* year;
        QDate expected;
    } cases[] = {
        {QDate(2024, 3, 14), "2008", QDate(2008, 3, 14)},
        {QDate(2024, 2, 29), "2009", QDate(2009, 2, 28)},  // no 29 February: the month's last day
        {QDate(2024, 2, 29), "2008", QDate(2008, 2, 29)},
        {QDate(2023, 12, 31), " 20 07 ", QDate(2007, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // Spaces in the year are dropped, inner ones too: " 20 07 " counts as 2007.
        EXPECT_EQ(ui::workDate(c.year, c.today), c.expected);
    }
    EXPECT_THROW(ui::workDate("", QDate(2024, 3, 14)), AppError);
    // A two-digit year is refused and not widened to 2008; an empty one is refused as well.
    EXPECT_THROW(ui::workDate("08", QDate(2024, 3, 14)), AppError);
}

TEST_F(WindowsTest, WorkDateReadsTheWorkingYearPanel) {
    frame->setPanelText(6, "2008");
    // Without arguments the year comes from panel 6 and the day from the system clock. The month
    // holds on any date, because a missing 29 February moves back to the 28th and not on into
    // March.
    const QDate d = ui::WorkDate();
    EXPECT_EQ(d.year(), 2008);
    EXPECT_EQ(d.month(), sysclock::today().month());
}

TEST(Basics, ColoursInTheOriginalNotation) {
    // The lowest byte is red and the highest of the three blue: in C5E8EB, EB is red 235, E8 green
    // 232 and C5 blue 197. As text the &H prefix is required and the closing & is optional.
    EXPECT_EQ(ui::color(0x00C5E8EBu), QColor(235, 232, 197));
    EXPECT_EQ(ui::color("&H00C5E8EB&"), QColor(235, 232, 197));
    EXPECT_EQ(ui::color("&HC0C0C0"), QColor(192, 192, 192));
    EXPECT_EQ(ui::color(0xFFFFFFu), QColor(Qt::white));
    EXPECT_EQ(ui::colorValue(QColor(235, 232, 197)), 0x00C5E8EBu);
    // A value with the top bit set must also give a usable colour; which one is left open here.
    EXPECT_TRUE(ui::color(0x8000000Fu).isValid());
    EXPECT_FALSE(ui::color("C0C0C0").isValid());
}

TEST(Basics, TwipsAndKeyCodes) {
    EXPECT_EQ(ui::tw(15), 1);
    EXPECT_EQ(ui::tw(3375), 225);
    EXPECT_EQ(ui::tw(240), 16);
    // 260 / 15 is 17.33 and gives 17: lengths become whole pixels.
    EXPECT_EQ(ui::tw(260), 17);
    EXPECT_EQ(ui::tw(0), 0);
    EXPECT_EQ(ui::keyCode(Qt::Key_Right), 39);
    EXPECT_EQ(ui::keyCode(Qt::Key_Backspace), 8);
    EXPECT_EQ(ui::keyCode(Qt::Key_Return), 13);
    EXPECT_EQ(ui::keyCode(Qt::Key_A), 65);
    EXPECT_EQ(ui::qtKey(39), Qt::Key_Right);
    // Held modifiers combine into one number, 3 for Shift and Ctrl together.
    EXPECT_EQ(ui::shiftState(Qt::ShiftModifier | Qt::ControlModifier), 3);
}

}  // namespace
