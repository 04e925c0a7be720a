// The toolkit's geometry rules on one window: a table that places a control
// below the outer size gets a client area that holds it, captions too long for
// their control at the window's font are drawn smaller just as far as needed,
// and a plain Qt button, which the toolkit does not draw, is reported cut.
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

#include "formsfixture.h"

namespace {

class Crowded : public ui::Form {
public:
    ui::Button *Command1, *Command2;
    ui::Label* Label1;
    ui::CheckBox* Check1;
    ui::TextBox* Text1;
    Crowded() : Form("CROWDED") {
        setCaption("Kalabalık");
        setFormSize(3000, 2000);
        ui::place(this, {
            {Command1, "Command1", "Kurları Yenile", 120, 120, 1200, 375},
            {Command2, "Command2", "Kaydet", 1440, 120, 1200, 375},
            {Label1, "Label1", "Fatura Şablon Dosyası", 120, 600, 1600, 255},
            {Check1, "Check1", "Aktiflik Durumu", 120, 960, 1500, 255},
            {Text1, "Text1", "", 120, 1800, 2000, 315},   // below what the described frame leaves
        });
    }
};

// A list that lays its grid out in its constructor, before it is shown, with
// the widths its table gives for a narrower header font than Qt's.
class NarrowCaptions : public ui::Form {
public:
    ui::FlexGrid* GRID1;
    NarrowCaptions() : Form("NARROWCAPTIONS") {
        setFormSize(9000, 4000);
        ui::place(this, {{GRID1, "GRID1", "", 120, 120, 8500, 3000}});
        GRID1->setColumns({{"Tutar EURO", 900, ui::align::CenterTop}, {"Ücret (USD)", 900}, {"İlke Kodu", 700},
                           {"Gizli Sütun", 0}, {"No", 1500}});
    }
};

}  // namespace

using FitTest = FormsTest;

TEST_F(FitTest, TheClientAreaHoldsTheTableAndCaptionsShowWhole) {
    Crowded* w = ui::forms().show<Crowded>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    EXPECT_GE(w->height(), w->Text1->geometry().bottom() + 1 + ui::kClientMarginPixels);
    EXPECT_EQ(w->width(), ui::tw(3000) - 2 * ui::kOriginalBorderPixels) << "wide enough already: not grown";
    EXPECT_EQ(ui::layoutFaults(w), QStringList{});

    // Each caption fits at the font it is drawn in, no smaller than needed.
    for (QWidget* c : std::initializer_list<QWidget*>{w->Command1, w->Command2, w->Label1, w->Check1}) {
        const QFont f = ui::captionFont(c);
        EXPECT_TRUE(ui::captionFits(c, f)) << c->objectName().toStdString();
        if (f.pointSizeF() < c->font().pointSizeF()) {
            QFont larger = f;
            larger.setPointSizeF(f.pointSizeF() + 0.25);
            EXPECT_FALSE(ui::captionFits(c, larger)) << c->objectName().toStdString();
        }
    }
    EXPECT_EQ(ui::captionFont(w->Command2), w->Command2->font()) << "a caption that fits keeps its font";

    // The same caption on a plain Qt button of the same size is cut, and said so.
    auto* plain = new QPushButton(QStringLiteral("Kurları Yenile Kurları"), w);
    plain->setObjectName(QStringLiteral("Plain"));
    plain->setGeometry(w->Command1->geometry().translated(0, ui::tw(1200)));
    plain->show();
    const QStringList faults = ui::layoutFaults(w);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("Plain \"Kurları Yenile Kurları\" is cut"))) << faults[0].toStdString();
}

// ---- what a clerk sees at a smaller screen ------------------------------------------------------

namespace {

// Declared where its right edge would stand beyond the main window's area.
class FarRight : public ui::Form {
public:
    ui::Button* Command1;
    FarRight() : Form("FARRIGHT") {
        setCaption("Güzergah Listesi");
        setFormSize(9165, 4740);
        ui::place(this, {{Command1, "Command1", "Seç", 7800, 3800, 1200, 375}});
        declare({.left = 18000, .top = 9000});
    }
};

class Figures : public ui::Form {
public:
    ui::FlexGrid* GRID1;
    Figures() : Form("FIGURES") {
        setFormSize(9000, 4000);
        ui::place(this, {{GRID1, "GRID1", "", 120, 120, 8500, 3000}});
    }
};

}  // namespace

TEST_F(FitTest, AChildWindowOpensInsideTheMainWindowsArea) {
    FarRight* w = ui::forms().show<FarRight>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    const QRect area = frame->mdiArea()->viewport()->rect();
    const QRect placed = w->subWindow()->geometry();
    EXPECT_TRUE(area.contains(placed)) << "area " << area.width() << "x" << area.height() << ", window at "
                                       << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                       << placed.height();
    EXPECT_TRUE(area.contains(w->Command1->mapTo(frame->mdiArea()->viewport(), w->Command1->rect().bottomRight())));
}

// At a clerk's screen sizes every window opens whole inside the area: one the
// table starts beyond its corner, and one the area places itself after others.
TEST_F(FitTest, AtTheClerksScreensEveryWindowOpensWholeInsideTheArea) {
    for (const QSize screen : {QSize(1366, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        frame->resize(screen);
        keys::settle();
        const QRect area = frame->mdiArea()->viewport()->rect();
        const auto expectInside = [&](ui::Form* w) {
            ASSERT_NE(w, nullptr);
            const QRect placed = w->subWindow()->geometry();
            EXPECT_TRUE(area.contains(placed))
                << w->codeName().toStdString() << ": area " << area.width() << "x" << area.height()
                << ", window at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                << placed.height();
        };
        // Others open first, so the area's own placement moves on down and right.
        for (int i = 0; i < 3; ++i) ui::forms().show<Crowded>();
        Figures* list = ui::forms().show<Figures>();
        keys::settle();
        expectInside(list);
        FarRight* far = ui::forms().show<FarRight>();
        keys::settle();
        expectInside(far);
        ui::forms().unloadAll();
        keys::settle();
    }
}

TEST_F(FitTest, AMessageBoxIsWideEnoughForItsTitle) {
    const QString title = QStringLiteral("Kuvel Uluslararası Nakliyat Yönetim ve Muhasebe Yazılımı");
    for (const ui::Buttons buttons : {ui::Buttons::Ok, ui::Buttons::YesNo}) {
        const auto box = ui::messageBox(QStringLiteral("Kayıt Bulunamadı"), buttons, ui::Icon::None, title);
        box->ensurePolished();
        EXPECT_GE(box->sizeHint().width(), ui::titleBarWidth(title, box->font()));
        EXPECT_EQ(box->windowTitle(), title);
        EXPECT_EQ(box->buttons().size(), buttons == ui::Buttons::Ok ? 1 : 2);
    }
}

TEST_F(FitTest, AMoneyColumnHoldsItsWidestFigure) {
    Figures* w = ui::forms().show<Figures>();
    ASSERT_NE(w, nullptr);
    ui::FlexGrid* g = w->GRID1;
    g->setColumns({{"Ad", 800, ui::align::LeftCenter}, {"Tutar", 800, ui::align::Numbers},
                   {"Hidden", 0, ui::align::Numbers}, {"Geniş", 3000, ui::align::Numbers}});
    g->setRows(4);
    for (int row = 1; row < 4; ++row)
        for (int col = 0; col < 4; ++col) g->setTextMatrix(row, col, row == 2 ? "1.103.125,00" : "5,00");
    ui::fitFigureColumns(g);
    EXPECT_GE(ui::tw(g->ColWidth(1)), ui::figureWidth(g, "1.103.125,00")) << "widened to its widest figure";
    EXPECT_EQ(g->ColWidth(0), 800) << "a text column keeps its width";
    EXPECT_EQ(g->ColWidth(2), 0) << "a hidden one stays hidden";
    EXPECT_EQ(g->ColWidth(3), 3000) << "a wide one is never narrowed";
}

TEST_F(FitTest, AHeaderColumnHoldsItsCaption) {
    Figures* w = ui::forms().show<Figures>();
    ASSERT_NE(w, nullptr);
    ui::FlexGrid* g = w->GRID1;
    // Widths a table gives for a narrower header font than Qt's.
    g->setColumns({{"Tutar EURO", 900}, {"Ücret (USD)", 900}, {"İlke Kodu", 700}, {"Gizli Sütun", 0},
                   {"No", 1500}});
    keys::settle();
    ui::fitHeaderColumns(g);
    const QFontMetrics fm(g->horizontalHeader()->font());
    for (int col : {0, 1, 2}) {
        const QString caption = g->TextMatrix(0, col);
        EXPECT_GE(g->columnWidth(col), ui::headerWidth(g, caption)) << caption.toStdString();
        EXPECT_GT(g->columnWidth(col), fm.horizontalAdvance(caption)) << caption.toStdString();
    }
    EXPECT_EQ(g->ColWidth(3), 0) << "a hidden one stays hidden";
    EXPECT_EQ(g->ColWidth(4), 1500) << "a wide one is never narrowed";
}

TEST_F(FitTest, LaidOutColumnsHoldTheirCaptions) {
    NarrowCaptions* w = ui::forms().show<NarrowCaptions>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    ui::FlexGrid* g = w->GRID1;
    const auto expectWhole = [g](const QString& when) {
        for (int col = 0; col < g->Cols(); ++col) {
            if (g->ColWidth(col) == 0) continue;
            const QString caption = g->TextMatrix(0, col);
            EXPECT_GE(g->columnWidth(col), ui::headerWidth(g, caption))
                << caption.toStdString() << " " << when.toStdString();
        }
    };
    expectWhole("laid out before shown");
    EXPECT_EQ(g->ColWidth(0), 900) << "read back as the window gave it";
    EXPECT_EQ(g->ColWidth(3), 0) << "a hidden one stays hidden";
    EXPECT_EQ(g->ColWidth(4), 1500) << "a wide one is never narrowed";

    // Laid out again on screen, as a list does after each read.
    g->setColumns({{"Konteyner Bilgisi", 600}, {"Tutar EURO", 2500}});
    expectWhole("laid out again");
    EXPECT_EQ(g->ColWidth(1), 2500);
}
