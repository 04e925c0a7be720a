// The four large windows fit themselves to the main window's outer size.
#include "shelltest.h"

#include "documents/carnets/carnetfit.h"
#include "platform/forms/basics.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/mainfit.h"
#include "shell/MDIForm1.h"
#include "shipmentreports/listfit.h"
#include "statements/statementfit.h"

namespace {

// A large window as its design lays it out before the fit: the controls the
// procedures name, at designed places.
class LargeWindow : public ui::Form {
public:
    // The flag picks the design name and the controls together. With false, Tb1, Frames2, GRID6
    // and the balance controls stay null; with true, Frame1 does.
    explicit LargeWindow(bool statement) : Form(statement ? "CARIEKSTRE" : "SEFERLIST") {
        setFormSize(9000, 7000);
        // The list layout puts Frame1 and GRID1 straight on the form and returns, so nothing below
        // runs for it.
        if (!statement) {
            ui::place(this, {{Frame1, "Frame1", "Filtreleme Kıstasları", 120, 120, 8000, 2000},
                             {GRID1, "GRID1", "", 120, 2300, 8000, 3000}});
            return;
        }
        ui::place(this, {{Tb1, "Tb1", "", 120, 120, 8000, 6000}});
        // Tb1 is the parent here, so the call before must already have filled that pointer. The
        // balance captions and boxes start at 0,0, so the places the statement test finds for them
        // can come only from the fit. GRID1 and GRID6 share one place and size.
        ui::place(Tb1, {
            {Frames2, "Frames2", "", 0, 0, 8000, 6000},
            {GRID1, "GRID1", "", 120, 600, 7000, 3000},
            {GRID6, "GRID6", "", 120, 600, 7000, 3000},
            {TxtDrm, "TxtDrm", "", 120, 120, 3000, 315},
            {LblYtl, "LblYtl", "YTL", 0, 0, 1000, 255},
            {LblUsd, "LblUsd", "USD", 0, 0, 1000, 255},
            {LblEuro, "LblEuro", "EURO", 0, 0, 1000, 255},
            {LblDvrBky, "LblDvrBky", "DEVİR BAKİYE", 0, 0, 1800, 255},
            {LblDonBky, "LblDonBky", "DÖNEM BAKİYE", 0, 0, 1800, 255},
            {LblGenBky, "LblGenBky", "GENEL TOPLAM", 0, 0, 1800, 255},
            {TxtYtlDvr, "TxtYtlDvr", "", 0, 0, 1300, 315},
            {TxtYtlDnm, "TxtYtlDnm", "", 0, 0, 1300, 315},
            {TxtYtlTplm, "TxtYtlTplm", "", 0, 0, 1300, 315},
            {TxtDvz1Dvr, "TxtDvz1Dvr", "", 0, 0, 1300, 315},
            {TxtDvz1Dnm, "TxtDvz1Dnm", "", 0, 0, 1300, 315},
            {TxtDvz1Tplm, "TxtDvz1Tplm", "", 0, 0, 1300, 315},
            {TxtDvz2Dvr, "TxtDvz2Dvr", "", 0, 0, 1300, 315},
            {TxtDvz2Dnm, "TxtDvz2Dnm", "", 0, 0, 1300, 315},
            {TxtDvz2Tplm, "TxtDvz2Tplm", "", 0, 0, 1300, 315},
        });
    }
    // These initializers run before the constructor's body, so the pointers set there survive. A
    // pointer whose control is not in the chosen layout stays null and must not be used.
    ui::Frame *Frame1 = nullptr, *Tb1 = nullptr, *Frames2 = nullptr;
    ui::FlexGrid *GRID1 = nullptr, *GRID6 = nullptr;
    ui::TextBox* TxtDrm = nullptr;
    ui::Label *LblYtl = nullptr, *LblUsd = nullptr, *LblEuro = nullptr;
    ui::Label *LblDvrBky = nullptr, *LblDonBky = nullptr, *LblGenBky = nullptr;
    ui::TextBox *TxtYtlDvr = nullptr, *TxtYtlDnm = nullptr, *TxtYtlTplm = nullptr;
    ui::TextBox *TxtDvz1Dvr = nullptr, *TxtDvz1Dnm = nullptr, *TxtDvz1Tplm = nullptr;
    ui::TextBox *TxtDvz2Dvr = nullptr, *TxtDvz2Dnm = nullptr, *TxtDvz2Tplm = nullptr;
};

// ui::forms() is asked for a window by type alone, so each layout needs a type of its own that can
// be built without arguments.
class ListWindow : public LargeWindow {
public:
    ListWindow() : LargeWindow(false) {}
};
class StatementWindow : public LargeWindow {
public:
    StatementWindow() : LargeWindow(true) {}
};

// Twips come and go through whole pixels of 15 twips; a chain of steps may drift by a few.
constexpr int Slack = 45;

class LayoutTest : public ShellTest {
protected:
    // W and H are read after the resize, so they hold the size the fits will see. At 15 twips a
    // pixel, 1200 by 900 pixels are 18000 by 13500 twips, well above what the fits subtract.
    LayoutTest() {
        frame->showNormal();
        frame->resize(1200, 900);
        W = ui::mainWidthTwips();
        H = ui::mainHeightTwips();
    }
    // A snapshot from the constructor: a test that resizes the main window later must ask
    // ui::mainWidthTwips() again.
    int W = 0, H = 0;
};

}  // namespace

TEST_F(LayoutTest, ShipmentListAndCarnetRegisterFillTheMainWindow) {
    // Both fits must give the same result, so one body checks them through function pointers of
    // the same type.
    for (auto fit : {&FitShipmentListToWindow, &FitCarnetFormToWindow}) {
        ListWindow* w = ui::forms().get<ListWindow>();
        fit(*w);
        EXPECT_NEAR(w->formLeftTwips(), 30, 15);
        EXPECT_NEAR(w->formTopTwips(), 30, 15);
        // For a main window of 18000 by 13500 twips the form becomes 17750 by 12250 and the grid
        // 17250 by 7550.
        EXPECT_NEAR(w->formWidthTwips(), W - 250, Slack);
        EXPECT_NEAR(w->formHeightTwips(), H - 1250, Slack);
        EXPECT_NEAR(w->GRID1->widthTwips(), W - 750, Slack);
        EXPECT_NEAR(w->GRID1->heightTwips(), H - 5950, Slack);
        // Compared exactly, without Slack: the two widths must come out of the rounding alike.
        EXPECT_EQ(w->Frame1->widthTwips(), w->GRID1->widthTwips());
        EXPECT_EQ(w->GRID1->leftTwips(), 120) << "places not named stay";
        // Without the unload the second fit would start from a window the first has already
        // stretched, and a fit that did nothing would pass.
        w->unload();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(LayoutTest, AccountListFillsTheMainWindowAndFollowsItOnlyWhenFittedAgain) {
    ListWindow* w = ui::forms().get<ListWindow>();
    FitAccountListToWindow(*w);
    EXPECT_NEAR(w->formWidthTwips(), W - 250, Slack);
    EXPECT_NEAR(w->formHeightTwips(), H - 1400, Slack);
    EXPECT_NEAR(w->GRID1->widthTwips(), W - 750, Slack);
    EXPECT_NEAR(w->GRID1->heightTwips(), H - 4100, Slack);

    // The resize takes away 200 pixels, or 3000 twips, far more than Slack, so a form that
    // followed by itself could not go unnoticed.
    const int before = w->formWidthTwips();
    frame->resize(1000, 800);
    EXPECT_EQ(w->formWidthTwips(), before) << "a resize of the main window alone changes nothing";
    FitAccountListToWindow(*w);
    // W still holds the width from the constructor, so the new one is asked for here.
    EXPECT_NEAR(w->formWidthTwips(), ui::mainWidthTwips() - 250, Slack);
}

TEST_F(LayoutTest, StatementBalanceBlockStandsFromTheRightEdgeOfItsFrame) {
    StatementWindow* w = ui::forms().get<StatementWindow>();
    FitStatementToWindow(*w);
    EXPECT_NEAR(w->formWidthTwips(), W - 250, Slack);
    EXPECT_NEAR(w->formHeightTwips(), H - 1300, Slack);
    // The children are measured from the real width of Tb1, not from W - 750, so its rounding is
    // not added to theirs.
    const int T = w->Tb1->widthTwips();
    EXPECT_NEAR(T, W - 750, Slack);
    EXPECT_NEAR(w->Tb1->heightTwips(), H - 3100, Slack);
    EXPECT_EQ(w->Frames2->widthTwips(), T);
    EXPECT_NEAR(w->GRID1->widthTwips(), T - 250, 15);
    EXPECT_EQ(w->GRID6->heightTwips(), w->GRID1->heightTwips());
    EXPECT_NEAR(w->TxtDrm->widthTwips(), T - 7220, 15);

    struct Column {
        ui::Label* caption;
        QList<ui::TextBox*> boxes;
        int left;
    };
    // The columns run from right to left, 1400 twips apart; boxes designed 1300 wide leave 100
    // between them. With T at 17250 the boxes start at 14050, 12650 and 11250. The boxes are
    // listed from top to bottom, as the offsets below expect.
    const QList<Column> columns = {
        {w->LblEuro, {w->TxtDvz2Dvr, w->TxtDvz2Dnm, w->TxtDvz2Tplm}, T - 3200},
        {w->LblUsd, {w->TxtDvz1Dvr, w->TxtDvz1Dnm, w->TxtDvz1Tplm}, T - 4600},
        {w->LblYtl, {w->TxtYtlDvr, w->TxtYtlDnm, w->TxtYtlTplm}, T - 6000},
    };
    // The euro caption's measured top is the reference for the other captions and for the rows of
    // boxes.
    const int captionTop = w->LblEuro->topTwips();
    EXPECT_NEAR(captionTop, w->GRID1->topTwips() + w->GRID1->heightTwips() + 100, 15);
    for (const Column& c : columns) {
        SCOPED_TRACE(c.caption->text().toStdString());
        // A caption starts 250 twips left of its boxes: 13800 for a box column at 14050.
        EXPECT_NEAR(c.caption->leftTwips(), c.left - 250, Slack);
        EXPECT_EQ(c.caption->topTwips(), captionTop);
        // The rows are 350 twips apart, which leaves 35 between boxes designed 315 high.
        const int offsets[] = {280, 630, 980};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.boxes[i]->leftTwips(), c.left, Slack);
            EXPECT_NEAR(c.boxes[i]->topTwips(), captionTop + offsets[i], Slack);
        }
    }
    // With T at 17250 the row captions start at 9250 and, at their designed width of 1800, end at
    // 11050, 200 short of the first box column.
    for (ui::Label* l : {w->LblDvrBky, w->LblDonBky, w->LblGenBky}) EXPECT_NEAR(l->leftTwips(), T - 8000, Slack);
    EXPECT_NEAR(w->LblGenBky->topTwips(), w->TxtYtlTplm->topTwips() + 120, 15);
}

TEST_F(LayoutTest, AMainWindowTooSmallStopsTheFitAndReportsIt) {
    // 60 by 50 pixels are 900 by 750 twips: the width less 250 is still positive, but the height
    // less 1250 is -500.
    frame->resize(60, 50);   // smaller than what the fit subtracts
    ListWindow* w = ui::forms().get<ListWindow>();
    FitShipmentListToWindow(*w);
    // Exactly one error shows that the fit stopped at the first step that failed; going on could
    // report more.
    EXPECT_EQ(errors.size(), 1);
    // find looks for an open window without creating one; get would hide a window that had been
    // closed.
    EXPECT_NE(ui::forms().find<ListWindow>(), nullptr) << "the window goes on loading";
}
