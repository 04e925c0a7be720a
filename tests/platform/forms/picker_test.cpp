// The picker mechanics without any table: a grid fed by a requery callback
// over a small fixture list; the keys that build the search text, the requery
// after every key that made no pick, the empty result, the picks by Enter and
// by click (never the header row), and a requery that fails.
#include <QKeyEvent>

#include "formsfixture.h"

#include "platform/forms/picker.h"

namespace {

// The fixture the callback searches: rows whose first cell begins with the
// search text, letter case ignored; "!" in the search makes the read fail.
const QList<QStringList> kFruit = {
    {"ELMA", "kırmızı"}, {"ERIK", "mor"}, {"ARMUT", "sarı"}, {"EL", "kısa kod"}};

class PickerWindow : public ui::Form {
public:
    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;
    ui::TextBox* Other;
    int requeries = 0;
    QStringList picked;          // "row by" of each accepted pick
    bool accepts = true;         // whether the window takes a pick
    std::unique_ptr<ui::Picker> picker;

    PickerWindow() : Form(QStringLiteral("PICKERWINDOW")) {
        setFormSize(7470, 4320);
        ui::place(this, {
            {GRID1, "GRID1", "", 120, 120, 7095, 3000},
            {TxtAra, "TxtAra", "", 120, 3200, 7095, 315},
            {Other, "Other", "", 120, 3600, 1000, 315},
        });
        declare({.wheelPaging = true});
        picker = std::make_unique<ui::Picker>(
            GRID1, TxtAra, QList<ui::GridColumn>{{"Kod", 1000}, {"Renk", 2500}},
            [this](const QString& search, const ui::Picker::AddRow& add) {
                ++requeries;
                if (search.contains(u'!')) throw AppError(err::SyntaxError, QStringLiteral("okunamadı"));
                for (const QStringList& row : kFruit)
                    if (row[0].startsWith(search, Qt::CaseInsensitive)) add(row);
            },
            [this](int row, ui::Picker::By by) {
                if (!accepts) return false;
                picked << QStringLiteral("%1 %2").arg(GRID1->TextMatrix(row, 0),
                                                      by == ui::Picker::By::Enter ? "Enter" : "Click");
                return true;
            });
    }
    void onLoad() override { picker->load(); }

    QStringList listed() const {
        QStringList out;
        for (int r = 1; r < GRID1->Rows(); ++r) out << GRID1->TextMatrix(r, 0);
        return out;
    }
};

// A control character as a keyboard sends it (Ctrl+B is character 2).
void controlKey(QWidget* w, Qt::Key key, char16_t code) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(code)));
    QApplication::sendEvent(w, &press);
}

class PickerTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        w = ui::forms().show<PickerWindow>();
        ASSERT_NE(w, nullptr);
        keys::focus(w->GRID1);
        keys::settle();
    }
    PickerWindow* w = nullptr;
};

TEST_F(PickerTest, TheLoadListsEveryRowUnderTheHeaderWithAnEmptyDisabledSearchBox) {
    EXPECT_EQ(w->listed(), (QStringList{"ELMA", "ERIK", "ARMUT", "EL"}));
    EXPECT_EQ(w->GRID1->TextMatrix(0, 0), "Kod");
    EXPECT_EQ(w->GRID1->TextMatrix(0, 1), "Renk");
    EXPECT_EQ(w->GRID1->ColWidth(1), 2500);
    EXPECT_FALSE(w->TxtAra->isEnabled());
    EXPECT_EQ(w->TxtAra->text(), "");
    EXPECT_EQ(w->requeries, 1);
}

// Each row: the keys pressed on the grid, then the search text, what is listed
// and how many times the list was read again.
TEST_F(PickerTest, EveryKeyThatMakesNoPickBuildsTheSearchAndRequeries) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        QString search;
        QStringList listed;
        int requeries;
    };
    const QList<Case> cases = {
        {"letters are added", [] { keys::type("e"); }, "e", {"ELMA", "ERIK", "EL"}, 1},
        {"two letters typed quickly: one read, for the last text", [] { keys::type("el"); }, "el", {"ELMA", "EL"}, 1},
        {"backspace takes one off", [] { keys::type("elm"); keys::press(Qt::Key_Backspace); }, "el", {"ELMA", "EL"}, 1},
        {"a letter after the pause reads again", [] { keys::type("e"); keys::settle(); keys::type("l"); }, "el",
         {"ELMA", "EL"}, 2},
        {"backspace on an empty search", [] { keys::press(Qt::Key_Backspace); }, "", {"ELMA", "ERIK", "ARMUT", "EL"}, 1},
        {"escape searches at once", [] { keys::type("a"); keys::press(Qt::Key_Escape); }, "a", {"ARMUT"}, 1},
        {"a control key searches at once", [this] { keys::type("a"); controlKey(w->GRID1, Qt::Key_B, 2); }, "a",
         {"ARMUT"}, 1},
        {"a blank is a character", [] { keys::type(" "); }, " ", {""}, 1},
        {"nothing found: header and one empty row", [] { keys::type("z"); }, "z", {""}, 1},
        {"arrows only move", [] { keys::press(Qt::Key_Down); }, "", {"ELMA", "ERIK", "ARMUT", "EL"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->picker->load();
        keys::focus(w->GRID1);
        const int before = w->requeries;
        c.keys();
        keys::settle();
        EXPECT_EQ(w->picker->searchText(), c.search);
        EXPECT_EQ(w->TxtAra->text(), c.search);
        EXPECT_EQ(w->listed(), c.listed);
        EXPECT_EQ(w->requeries - before, c.requeries);
        EXPECT_EQ(w->GRID1->TextMatrix(0, 0), "Kod");
        EXPECT_TRUE(ui::forms().isLoaded<PickerWindow>()) << "no key closes the picker";
        EXPECT_TRUE(w->picked.isEmpty());
    }
}

TEST_F(PickerTest, EnterPicksTheCurrentRowAndTheWindowCloses) {
    keys::type("e");
    keys::settle();   // the list of the text typed is on screen
    keys::press(Qt::Key_Down);
    const int before = w->requeries;
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<PickerWindow>());
    EXPECT_EQ(w->picked, QStringList{"ERIK Enter"});
    EXPECT_EQ(w->requeries, before) << "a pick spends the key";
}

TEST_F(PickerTest, AClickPicksTheClickedRowAndNeverTheHeader) {
    keys::clickHeader(w->GRID1, 0);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<PickerWindow>());
    EXPECT_TRUE(w->picked.isEmpty());

    keys::clickCell(w->GRID1, 2, 1);   // the third data row
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<PickerWindow>());
    EXPECT_EQ(w->picked, QStringList{"ARMUT Click"});
}

TEST_F(PickerTest, APickTheWindowRefusesLeavesItOpenAndEnterGoesOnToTheRequery) {
    w->accepts = false;
    keys::type("er");
    keys::settle();
    const int before = w->requeries;
    keys::press(Qt::Key_Return);
    keys::clickCell(w->GRID1, 0, 0);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<PickerWindow>());
    EXPECT_EQ(w->requeries - before, 1) << "Enter requeries; a click does not";
    EXPECT_EQ(w->picker->searchText(), "er");
}

TEST_F(PickerTest, TheEmptyRowOfANothingFoundListIsPickedAsAnEmptyRow) {
    keys::type("q");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->picked, QStringList{" Enter"});
}

TEST_F(PickerTest, AFailingReadIsReportedAndKeepsTheRowsAndTheSearchText) {
    keys::type("e");
    keys::settle();
    keys::type("!");
    keys::settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, err::SyntaxError);
    EXPECT_EQ(w->listed(), (QStringList{"ELMA", "ERIK", "EL"}));
    EXPECT_EQ(w->picker->searchText(), "e!");
    keys::press(Qt::Key_Backspace);
    keys::type("l");
    keys::settle();
    EXPECT_EQ(w->listed(), (QStringList{"ELMA", "EL"}));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PickerTest, TheGridTakesTheWheelWhenItGetsTheFocus) {
    keys::focus(w->Other);
    ui::WheelGrid = nullptr;
    keys::focus(w->GRID1);
    EXPECT_EQ(ui::WheelGrid.data(), w->GRID1);
    EXPECT_DOUBLE_EQ(ui::WheelStep, double(w->GRID1->HeightTwips()) / w->GRID1->RowHeight(0));
    EXPECT_EQ(ui::HookedWindow(), w);
}

}  // namespace
