// What every window gets without asking: Turkish names in its calendars
// whatever the machine's language, and Enter moving on from each kind of field.
#include <QCalendarWidget>
#include <QToolButton>

#include "formsfixture.h"

namespace {

// Builds a window with several kinds of input field above one button, then drives it with
// simulated keys. The fixture shows a new window for each test and lets pending events settle
// before the body runs. One test reads the date field's calendar popup; the other walks the focus
// down the window with Enter. Clicks on the button are counted in the window itself, so a test can
// read the total afterwards.
class Fields : public ui::Form {
public:
    ui::TextBox* Text1;
    ui::NumberField* TxtTutar;
    ui::ComboBox* Combo1;
    ui::PlainCombo* Combo2;
    ui::DropDownList* Combo3;
    ui::DatePicker* DtTarih;
    ui::MemoBox* TxtNot;
    ui::Button* BtnKyt;
    int saves = 0;
    Fields() : Form(QStringLiteral("FIELDS")) {
        setCaption(QStringLiteral("Alanlar"));
        setFormSize(7000, 5000);
        ui::place(this, {
            {Text1, "Text1", "", 120, 120, 2000, 315},
            {TxtTutar, "TxtTutar", "", 120, 520, 2000, 315},
            {Combo1, "Combo1", "", 120, 920, 2000, 315},
            {Combo2, "Combo2", "", 120, 1320, 2000, 315},
            {Combo3, "Combo3", "", 120, 1720, 2000, 315},
            {DtTarih, "DtTarih", "", 120, 2120, 2000, 315},
            {TxtNot, "TxtNot", "", 120, 2520, 2000, 615},
            {BtnKyt, "BtnKyt", "Kaydet", 120, 3300, 1200, 375},
        });
        // The casts give the braced list a single element type; three different pointer types
        // would not deduce.
        for (ui::ComboBox* c : {static_cast<ui::ComboBox*>(Combo1), static_cast<ui::ComboBox*>(Combo2),
                                static_cast<ui::ComboBox*>(Combo3)})
            c->addItems({QStringLiteral("YTL"), QStringLiteral("USD")});
        BtnKyt->onClick = [this] { ++saves; };
    }
};

class DefaultsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        w = ui::forms().show<Fields>();
        // A fatal failure here makes GoogleTest skip the test body, so the tests use w without
        // checking it again.
        ASSERT_NE(w, nullptr);
        keys::settle();
    }
    Fields* w = nullptr;
};

}  // namespace

// The test program runs under LC_ALL=C.UTF-8, as a machine set to English does.
TEST_F(DefaultsTest, ADateFieldsCalendarIsTurkishWhateverTheMachinesLanguage) {
    w->DtTarih->setValue(QDate(2024, 1, 15));
    QCalendarWidget* calendar = w->DtTarih->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2024, 1, 15));
    // Qt's own object name for the month button inside the calendar's navigation bar.
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "Ocak");
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    // QLocale counts days from Monday as 1, so 3 is Wednesday.
    EXPECT_EQ(calendar->locale().dayName(3, QLocale::LongFormat), "Çarşamba");
}

TEST_F(DefaultsTest, EnterMovesOnFromEveryKindOfFieldAndAMemoKeepsItsLineBreak) {
    // The pairs follow the placement table from top to bottom. TxtNot is only a destination, since
    // Enter stays inside it.
    const QList<QPair<QWidget*, QWidget*>> moves = {
        {w->Text1, w->TxtTutar}, {w->TxtTutar, w->Combo1}, {w->Combo1, w->Combo2},
        {w->Combo2, w->Combo3},  {w->Combo3, w->DtTarih},  {w->DtTarih, w->TxtNot},
    };
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(from->objectName().toStdString());
        // Focus is set afresh for each pair, so one failed move does not upset the next.
        keys::focus(from);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(keys::focused(), to) << keys::focusedName().toStdString();
    }
    keys::focus(w->TxtNot);
    keys::type("a");
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->TxtNot);
    EXPECT_EQ(w->TxtNot->text(), "a\n");
    keys::focus(w->BtnKyt);
    keys::press(Qt::Key_Return);
    // Exactly 1 also shows that no earlier Enter reached the button.
    EXPECT_EQ(w->saves, 1);
    EXPECT_TRUE(reports.empty());
}
