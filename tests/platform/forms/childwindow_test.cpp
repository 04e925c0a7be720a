// The child-window declaration (load guard, start position, backdrop, wheel
// paging), windows found by code, the main frame's enabling, quiet failures and
// grid columns from a table and rows added one by one.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

#include "formsfixture.h"

namespace {

// What the tests set and read from outside a window: how often its load ran, and the answer its
// load guard gives.
struct Declared {
    int loads = 0;
    bool needsMet = true;
};

// The number gives each window its own code, such as CHILD5, and its own static state, since every
// instantiation has a separate copy.
template <int N>
class Child : public ui::Form {
public:
    static inline Declared state;
    ui::FlexGrid* GRID1;
    explicit Child(ui::ChildWindow traits) : Form(QStringLiteral("CHILD%1").arg(N)) {
        setFormSize(4000, 3000);
        ui::place(this, {{GRID1, "GRID1", "", 120, 120, 3000, 2000}});
        declare(std::move(traits));
    }
    // Counts the loads that really ran; a window turned away by its guard must leave this at 0.
    void onLoad() override { ++state.loads; }
};

// One class per declaration: the registry keeps one window per class.
class Guarded : public Child<1> {
public:
    // The guard reads the state when it is called, not when the window is built, so a test can
    // change the answer between two attempts.
    Guarded() : Child({.needs = [] { return state.needsMet; }, .left = 600, .top = 450}) {}
};
class Paged : public Child<2> {
public:
    Paged() : Child({.wheelPaging = true}) {}
};
class Backdrop : public Child<3> {
public:
    Backdrop() : Child({.backdrop = true}) {}
};
// The two the user may resize.
class SendsBack : public Child<4> {
public:
    // Runs after the base constructor and so replaces the size set there with the same size in its
    // resizable form.
    SendsBack() : Child({.sendsBackdropBack = true}) { setFormSizeResizable(4000, 3000); }
};
class StaysPut : public Child<5> {
public:
    StaysPut() : Child({}) { setFormSizeResizable(4000, 3000); }
};

class ChildWindowTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // The state is static and outlives a test, so it goes back to no loads and needs met
        // before each one.
        Guarded::state = {};
        Paged::state = {};
    }
    // Qt lists this order from the back to the front: first() is the window at the bottom and
    // last() the one on top.
    QList<QMdiSubWindow*> stacking() const { return frame->mdiArea()->subWindowList(QMdiArea::StackingOrder); }
};

// A refused window comes back as a null pointer and is not kept as loaded, so the same class can
// be shown later in the session once its needs are met.
TEST_F(ChildWindowTest, UnmetNeedsUnloadBeforeTheLoadAndMetOnesPlaceTheWindow) {
    Guarded::state.needsMet = false;
    EXPECT_EQ(ui::forms().get<Guarded>(), nullptr);
    EXPECT_EQ(Guarded::state.loads, 0) << "the window's own load never runs";
    EXPECT_FALSE(ui::forms().isLoaded<Guarded>());

    Guarded::state.needsMet = true;
    Guarded* w = ui::forms().show<Guarded>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Guarded::state.loads, 1);
    // The place comes from the declaration, 600 and 450, given in twips.
    EXPECT_EQ(w->formLeftTwips(), 600);
    EXPECT_EQ(w->formTopTwips(), 450);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ChildWindowTest, WheelPagingIsHookedAtTheLoadAndEachActivationAndReleasedAtTheUnload) {
    Paged* p = ui::forms().show<Paged>();
    ASSERT_NE(p, nullptr);
    keys::settle();
    EXPECT_EQ(ui::HookedWindow(), p);
    // Another window takes the hook; coming back hooks the paged window again.
    ui::HookMouseWheel(ui::forms().show<StaysPut>());
    keys::settle();
    EXPECT_NE(ui::HookedWindow(), p);
    frame->mdiArea()->setActiveSubWindow(p->subWindow());
    keys::settle();
    EXPECT_EQ(ui::HookedWindow(), p);
    p->unload();
    // After the unload the hook must be empty, or it would still name a window that is gone.
    EXPECT_EQ(ui::HookedWindow(), nullptr);
}

TEST_F(ChildWindowTest, ResizingADeclaredWindowSendsTheBackdropBehindTheOthers) {
    Backdrop* b = ui::forms().show<Backdrop>();
    StaysPut* other = ui::forms().show<StaysPut>();
    SendsBack* s = ui::forms().show<SendsBack>();
    keys::settle();
    EXPECT_EQ(ui::forms().backdrop(), b);

    // The backdrop is put in front first; otherwise it would already be at the bottom and the
    // checks after the resizing would prove nothing.
    b->bringToFront();
    other->subWindow()->resize(other->subWindow()->size() + QSize(10, 10));
    keys::settle();
    EXPECT_EQ(stacking().last(), b->subWindow()) << "an undeclared window leaves the backdrop where it is";

    const QSize before = s->size();
    s->subWindow()->resize(s->subWindow()->size() + QSize(10, 10));
    keys::settle();
    // The resizing must have reached the form, since a size that stays the same would not test the
    // reaction to it.
    ASSERT_NE(s->size(), before);
    EXPECT_EQ(stacking().first(), b->subWindow());

    b->unload();
    EXPECT_EQ(ui::forms().backdrop(), nullptr);
    ui::forms().sendBackdropBack();   // nothing to send
}

// Three module windows over the dashboard.
class First : public Child<6> {
public:
    First() : Child({}) {}
};
class Second : public Child<7> {
public:
    Second() : Child({}) {}
};
class Third : public Child<8> {
public:
    Third() : Child({}) {}
};

// Closes windows in three positions: the front one by its close button, the front one by unload
// after another had been active, and one in the back. Each time the order is compared whole, so
// that a window slipping below the dashboard would show.
TEST_F(ChildWindowTest, AClosedWindowHandsTheFrontToTheOneBelowItAndTheDashboardStaysAtTheBottom) {
    Backdrop* b = ui::forms().show<Backdrop>();
    First* first = ui::forms().show<First>();
    Second* second = ui::forms().show<Second>();
    Third* third = ui::forms().show<Third>();
    keys::settle();
    QMdiArea* area = frame->mdiArea();
    using Subs = QList<QMdiSubWindow*>;
    ASSERT_EQ(stacking(), Subs({b->subWindow(), first->subWindow(), second->subWindow(), third->subWindow()}));

    third->subWindow()->close();   // its title bar's close button
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<Third>());
    EXPECT_EQ(stacking(), Subs({b->subWindow(), first->subWindow(), second->subWindow()}));
    EXPECT_EQ(area->activeSubWindow(), second->subWindow());

    // "Çıkış" of the window in front, with another one active before it.
    area->setActiveSubWindow(first->subWindow());
    keys::settle();
    ASSERT_EQ(stacking(), Subs({b->subWindow(), second->subWindow(), first->subWindow()}));
    first->unload();
    keys::settle();
    EXPECT_EQ(stacking(), Subs({b->subWindow(), second->subWindow()}));
    EXPECT_EQ(area->activeSubWindow(), second->subWindow());

    // A window closed in the back changes neither the front nor the active one.
    Third* again = ui::forms().show<Third>();
    keys::settle();
    // Second lies behind the new Third window here, so only its entry may vanish from the order.
    second->unload();
    keys::settle();
    EXPECT_EQ(stacking(), Subs({b->subWindow(), again->subWindow()}));
    EXPECT_EQ(area->activeSubWindow(), again->subWindow());

    // The last module window closed: the dashboard is what is left, and active.
    again->unload();
    keys::settle();
    EXPECT_EQ(area->activeSubWindow(), b->subWindow());
    EXPECT_TRUE(reports.empty());
}

// The code is the string each form passes to its base, CHILD5 for StaysPut, so a window can be
// reached without naming its class.
TEST_F(ChildWindowTest, WindowsAreFoundAndUnloadedByTheirCode) {
    StaysPut* w = ui::forms().show<StaysPut>();
    EXPECT_EQ(ui::forms().findLoaded("CHILD5"), w);
    EXPECT_EQ(ui::forms().findLoaded("CHILD9"), nullptr);
    // Unloading a code that is not loaded also reports success, since there is nothing left to
    // unload.
    EXPECT_TRUE(ui::forms().unload(QStringLiteral("CHILD9")));
    EXPECT_TRUE(ui::forms().unload(QStringLiteral("CHILD5")));
    EXPECT_EQ(ui::forms().findLoaded("CHILD5"), nullptr);
    EXPECT_FALSE(ui::forms().isLoaded<StaysPut>());
}

TEST_F(ChildWindowTest, OneFunctionEnablesTheMainFrame) {
    ui::enableMainFrame(false);
    EXPECT_FALSE(frame->isEnabled());
    // Disabling the frame must not make it lose its role as the main window.
    EXPECT_EQ(ui::mainWindow(), frame.get());
    ui::enableMainFrame(true);
    EXPECT_TRUE(frame->isEnabled());
}

// An AppError ends inside ignoreErrors, which returns false, and the code after it goes on. Any
// other exception, here out_of_range, passes through to trap, which reports it and returns false.
TEST_F(ChildWindowTest, QuietFailuresAreAppErrorsOnlyAProgrammingErrorIsReported) {
    bool after = false;
    EXPECT_TRUE(ui::trap([&] {
        EXPECT_FALSE(ui::ignoreErrors([] { throw AppError(err::FileNotFound, "yok"); }));
        after = true;
    }));
    EXPECT_TRUE(after);
    EXPECT_TRUE(reports.empty());

    after = false;
    EXPECT_FALSE(ui::trap([&] {
        ui::ignoreErrors([] { throw std::out_of_range("at"); });
        after = true;
    }));
    // The exception left the function before the assignment, so the flag is still false.
    EXPECT_FALSE(after);
    // The size is checked fatally because the first report is read next.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, err::SubscriptOutOfRange);
}

TEST_F(ChildWindowTest, GridColumnsComeFromATable) {
    StaysPut* w = ui::forms().show<StaysPut>();
    ui::FlexGrid* g = w->GRID1;
    // Starts with more columns than the table has, so setColumns must cut the grid from 7 to 3 and
    // not only fill in captions.
    g->setCols(7);
    g->setRows(3);
    g->setTextMatrix(2, 1, "veri");
    g->setColumns({{"Kod", 800}, {"Adı", 1500, ui::align::LeftCenter}, {"", 0}});
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->Rows(), 3) << "the rows stay";
    EXPECT_EQ(g->TextMatrix(2, 1), "veri");
    const QStringList captions{g->TextMatrix(0, 0), g->TextMatrix(0, 1), g->TextMatrix(0, 2)};
    EXPECT_EQ(captions, (QStringList{"Kod", "Adı", ""}));
    EXPECT_EQ(g->ColWidth(0), 800);
    EXPECT_EQ(g->ColWidth(1), 1500);
    EXPECT_EQ(g->ColWidth(2), 0);
    EXPECT_EQ(g->ColAlignment(1), ui::align::LeftCenter);
    EXPECT_EQ(g->ColAlignment(0), ui::align::General) << "no alignment given: the grid's own";

    // A list filled row by row, as a streaming read hands its records over.
    g->setRows(1);
    EXPECT_EQ(g->addRow({"A", "B\tC"}), 1);
    EXPECT_EQ(g->addRow({"D"}), 2);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 1), "B\tC") << "a cell is taken as it is";
    EXPECT_EQ(g->TextMatrix(2, 0), "D");
    // The row was given one value for three columns; the cells without a value are empty.
    EXPECT_EQ(g->TextMatrix(2, 1), "");
}

}  // namespace
