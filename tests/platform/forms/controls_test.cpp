// Fields driven by keys and clicks: completion, Enter navigation, the focus
// rules of GotFocus/LostFocus, select-all, number fields, posted keys.
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "formsfixture.h"
#include "platform/text/turkish.h"

namespace {

// Drives form fields with simulated keys, clicks and focus changes, then compares their text, the
// focused widget and the order of the events raised. The fixture opens a fresh Entry window before
// each test; tests act on its fields or place further controls on it. Work that a handler posts,
// such as an Enter, takes effect when keys::settle runs, so a check before settle sees the state
// before it and one after it the result. Two things are shared beyond a single control: the flag
// ui::AutoCompleteSkip, which pauses completion across combos, and reports, where errors caught
// from handlers are gathered. Message boxes and file dialogs are answered by script objects that
// must exist before the dialog is asked for.
class Entry : public ui::Form {
public:
    // The pointers hold nothing until ui::place in the constructor creates the controls and stores
    // them here.
    ui::Label* Label1;
    ui::TextBox* Text1;
    ui::TextBox* Text2;
    ui::ComboBox* Combo1;
    ui::TextBox* Text3;
    ui::NumberField* TxtTutar;
    ui::Button* BtnKyt;
    ui::HiddenBox* TxtFrm;
    Entry() : Form("ENTRY") {
        setCaption("Giriş");
        setFormSize(9000, 5000);
        // The tests lean on the order of these rows: Enter goes from Text1 to Text2, and from
        // Text3 to TxtTutar. The four numbers are left, top, width and height in form units, which
        // ui::tw turns into pixels.
        ui::place(this, {
            {Label1, "Label1", "Plaka", 120, 120, 1200, 255},
            {Text1, "Text1", "", 1400, 120, 2000, 315},
            {Text2, "Text2", "", 1400, 520, 2000, 315},
            {Combo1, "Combo1", "", 1400, 920, 2500, 315},
            {Text3, "Text3", "", 1400, 1320, 2000, 315},
            {TxtTutar, "TxtTutar", "", 1400, 1720, 2000, 315},
            {BtnKyt, "BtnKyt", "Kaydet", 1400, 2200, 1200, 375},
            {TxtFrm, "TxtFrm", "", 0, 0, 100, 100},
        });
    }
};

// A second window, so that the focus can leave Entry without moving to another of Entry's fields.
// The focus tests depend on that difference.
class Other : public ui::Form {
public:
    ui::TextBox* TxtAra;
    Other() : Form("OTHER") {
        setFormSize(5000, 3000);
        setFormPosition(6000, 3000);
        ui::place(this, {{TxtAra, "TxtAra", "", 120, 120, 2000, 315}});
    }
};

class ControlsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // Settling after the show lets the window's opening events pass, so they are not mixed
        // with what a test does first.
        w = ui::forms().show<Entry>();
        ASSERT_NE(w, nullptr);
        keys::settle();
    }
    Entry* w = nullptr;
};

// ---- completing combo box -------------------------------------------------------------

TEST_F(ControlsTest, TypedPrefixIsCompletedWithTheRestSelectedAndBackspacePausesCompletion) {
    // The order matters: both items start with "a", and completion takes the first match in the
    // list, so ANKARA must come before ADANA for the checks below.
    w->Combo1->addItem("ANKARA");
    w->Combo1->addItem("ADANA");
    keys::focus(w->Combo1);

    keys::type("a");
    // One typed letter stays outside the selection: the caret stands at 1 and the five letters
    // NKARA are selected, so the next key replaces just the part that was guessed.
    EXPECT_EQ(w->Combo1->text(), "ANKARA");
    EXPECT_EQ(w->Combo1->selText(), "NKARA");
    EXPECT_EQ(w->Combo1->selStart(), 1);

    keys::type("d");  // replaces the selection and completes again
    EXPECT_EQ(w->Combo1->text(), "ADANA");
    EXPECT_EQ(w->Combo1->selText(), "ANA");

    // ANA is still selected here. A plain line edit would delete those three letters and leave AD;
    // the combo takes one letter off the end instead, ADANA to ADAN.
    keys::press(Qt::Key_Backspace);  // deletes the last character, no completion
    EXPECT_EQ(w->Combo1->text(), "ADAN");
    // The flag is global, not a member of the combo: 1 pauses completion until a key handler sets
    // it back to 0.
    EXPECT_EQ(ui::AutoCompleteSkip, 1);
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->Combo1->text(), "ADA");

    // The key first resets the flag and then completes: ADA plus n matches ADANA, with four
    // letters typed and the last A selected.
    keys::type("n");  // any other key resumes completion
    EXPECT_EQ(ui::AutoCompleteSkip, 0);
    EXPECT_EQ(w->Combo1->text(), "ADANA");
    EXPECT_EQ(w->Combo1->selText(), "A");
}

TEST_F(ControlsTest, CompletionFollowsTurkishLetterRules) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"iz", "İZMİR"}, {"ığ", "IĞDIR"}, {"şa", "ŞANLIURFA"}, {"is", "İSTANBUL"},
        {"ıs", "ISPARTA"}, {"ç", "ÇORUM"}, {"xy", "xy"},
    };
    for (const char* city : {"ISPARTA", "IĞDIR", "İSTANBUL", "İZMİR", "ŞANLIURFA", "ÇORUM"})
        w->Combo1->addItem(QString::fromUtf8(city));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case begins with an empty box that is left and entered anew, so the completion of
        // the case before does not carry over.
        w->Combo1->setText("");
        keys::focus(w->Text1);
        keys::focus(w->Combo1);
        keys::type(QString::fromUtf8(c.typed));
        EXPECT_EQ(w->Combo1->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(ControlsTest, ProgramWrittenTextRaisesChangeButIsNeverCompleted) {
    w->Combo1->addItem("99 XX 100");
    int changes = 0;
    w->Combo1->onChange = [&] { ++changes; };
    keys::focus(w->Combo1);
    // The text is a true prefix of the listed "99 XX 100". Completing it would turn one plate into
    // another without anyone having typed, so completion must follow keys and not mere changes of
    // the text.
    w->Combo1->setText("99 XX 10");
    keys::settle();
    EXPECT_EQ(w->Combo1->text(), "99 XX 10");
    EXPECT_EQ(changes, 1);
    // The index stays at -1 because no item equals the whole text; a prefix does not count as a
    // choice.
    EXPECT_EQ(w->Combo1->listIndex(), -1);
}

TEST_F(ControlsTest, RightArrowPostsEnterThatMovesOnAfterTheKeyHandlerReturns) {
    w->Combo1->addItem("ANKARA");
    // Gives the posted Enter a definite target, whatever the order of the fields.
    w->Combo1->setSuccessor(w->Text3);
    keys::focus(w->Combo1);
    keys::type("an");
    keys::press(Qt::Key_Right);
    EXPECT_EQ(keys::focused(), w->Combo1) << "the Enter is posted, not handled inside the key handler";
    // Only now does the queue run: the Enter moves the focus to Text3, and the completed ANKARA is
    // kept as the text.
    keys::settle();
    EXPECT_EQ(keys::focused(), w->Text3);
    EXPECT_EQ(w->Combo1->text(), "ANKARA");
}

TEST_F(ControlsTest, ComboVariantsCompleteAsTheirKindSays) {
    // Each case types "a" into a combo listing ANKARA while the shared flag is
    // still 1 from a Backspace in another combo.
    struct Case {
        // Two settings work together: keys says whether a key press resets the shared flag,
        // completion says whether typing completes and whether it heeds the flag. The first two
        // rows differ only in keys, and so the same "a" gives ANKARA in one and stays "a" in the
        // other.
        const char* what;
        ui::Completion completion;
        ui::ComboKeys keys;
        const char* shown;
    } cases[] = {
        {"convention: the key resets the flag, then completes", ui::Completion::Typing, ui::ComboKeys::Convention, "ANKARA"},
        {"no key handling: still paused by the other combo", ui::Completion::Typing, ui::ComboKeys::None, "a"},
        {"completes whatever the flag says", ui::Completion::TypingAlways, ui::ComboKeys::None, "ANKARA"},
        {"plain combo", ui::Completion::Off, ui::ComboKeys::None, "a"},
        {"completes on a click only", ui::Completion::Click, ui::ComboKeys::Convention, "a"},
    };
    w->Combo1->addItem("ANKARA");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w->Combo1->setCompletion(c.completion);
        w->Combo1->setKeys(c.keys);
        w->Combo1->setText("");
        keys::focus(w->Text1);
        keys::focus(w->Combo1);
        // Set anew in each round, because a case with the Convention keys puts the flag back to 0
        // and the next case would then not start paused.
        ui::AutoCompleteSkip = 1;
        keys::type("a");
        EXPECT_EQ(w->Combo1->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(ControlsTest, BackspaceOnlyComboLeavesRightArrowAlone) {
    w->Combo1->addItem("ANKARA");
    w->Combo1->setKeys(ui::ComboKeys::BackspaceOnly);
    keys::focus(w->Combo1);
    keys::type("a");
    // With these keys no Enter is posted, so the arrow merely drops the selection and the focus
    // stays even after settling. The Backspace after it still pauses completion and takes the last
    // letter, ANKARA to ANKAR.
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->Combo1);
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(ui::AutoCompleteSkip, 1);
    EXPECT_EQ(w->Combo1->text(), "ANKAR");
}

TEST_F(ControlsTest, ClickCompletionRunsWhenAnItemIsChosen) {
    // ANKARA has to stand before AN: completing the chosen "AN" looks for the first item that
    // starts with it, and that must be the longer one.
    w->Combo1->addItem("ANKARA");
    w->Combo1->addItem("AN");
    w->Combo1->setCompletion(ui::Completion::Click);
    int clicks = 0;
    w->Combo1->onClick = [&] { ++clicks; };
    keys::focus(w->Combo1);
    // Choosing "AN" from the list (arrow keys walk it): the first item starting
    // with it completes it.
    keys::press(Qt::Key_Down);
    EXPECT_EQ(clicks, 1);
    // This step chooses the second item, AN, and completion then turns the text into ANKARA. The
    // choice counts as one Click, and the rewriting of the text adds none.
    keys::press(Qt::Key_Down);
    EXPECT_EQ(w->Combo1->text(), "ANKARA");
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, LeavingACompletedComboRaisesNoClick) {
    // Typed text that matches an item is no choice from the list: whichever key
    // leaves the field, Click stays quiet and the text stays as typed/completed.
    struct Case {
        const char* what;
        ui::Completion completion;
        const char* typed;
        Qt::Key key;
        const char* shown;
    } cases[] = {
        {"Enter", ui::Completion::Typing, "a", Qt::Key_Return, "ANKARA"},
        {"Tab", ui::Completion::Typing, "a", Qt::Key_Tab, "ANKARA"},
        {"Right arrow (posted Enter)", ui::Completion::Typing, "a", Qt::Key_Right, "ANKARA"},
        {"plain combo, a whole item typed, Tab", ui::Completion::Off, "ANKARA", Qt::Key_Tab, "ANKARA"},
        {"click completion, Enter", ui::Completion::Click, "AN", Qt::Key_Return, "AN"},
        {"click completion, Tab", ui::Completion::Click, "AN", Qt::Key_Tab, "AN"},
    };
    w->Combo1->addItem("ANKARA");
    w->Combo1->addItem("AN");
    // Both handlers write into one list together with the text at that moment, so the check covers
    // the order of events and also whether the text was final when each ran.
    QStringList events;
    w->Combo1->onClick = [&] { events << "click " + w->Combo1->text(); };
    w->Combo1->onLostFocus = [&] { events << "leave " + w->Combo1->text(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w->Combo1->setCompletion(c.completion);
        // Removes the choice left by the case before, so the typed text starts with no item
        // chosen.
        w->Combo1->setListIndex(-1);
        keys::focus(w->Text1);
        keys::focus(w->Combo1);
        // Cleared after the preparation, so only what the typing and the leaving key raise is
        // compared.
        events.clear();
        keys::type(c.typed);
        keys::press(c.key);
        keys::settle();
        // The three keys arrive at the same field by different ways: Enter by navigation, Tab by
        // the tab order, and the right arrow by an Enter that is handled during settle.
        EXPECT_EQ(keys::focused(), w->Text3);
        EXPECT_EQ(w->Combo1->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(events, QStringList({"leave " + QString::fromUtf8(c.shown)}));
    }

    // A choice from the list still raises Click.
    w->Combo1->setCompletion(ui::Completion::Typing);
    // With nothing chosen, the first Down lands on item 0 and the second on item 1. Under Typing
    // completion the chosen AN stays AN, unlike under Click completion.
    w->Combo1->setListIndex(-1);
    keys::focus(w->Combo1);
    events.clear();
    keys::press(Qt::Key_Down);
    keys::press(Qt::Key_Down);
    EXPECT_EQ(events, QStringList({"click ANKARA", "click AN"}));
    events.clear();
    // AN is the current item at this point, so a mouse click on row 0 is a real change of choice.
    // The row's place is asked from the view, as its height depends on the style.
    w->Combo1->showPopup();
    QAbstractItemView* popup = w->Combo1->view();
    ASSERT_TRUE(popup->isVisible());
    keys::click(popup->viewport(), popup->visualRect(popup->model()->index(0, 0)).center());
    keys::settle();
    EXPECT_EQ(events, QStringList({"click ANKARA"}));
}

TEST_F(ControlsTest, SortedListsKeepTurkishOrderAndAddingLeavesTheTextAlone) {
    // Comparing by character code would put Çorum last and Kilis before Kırıkkale. The Turkish
    // alphabet has ç right after c and ı before i.
    w->Combo1->setSorted(true);
    // Written before the items are added, to show that inserting them neither replaces the text
    // nor picks an item.
    w->Combo1->setText("yazılan");
    for (const char* s : {"Kilis", "Çorum", "Kırıkkale", "Adana"}) w->Combo1->addItem(QString::fromUtf8(s));
    QStringList items;
    for (int i = 0; i < w->Combo1->listCount(); ++i) items << w->Combo1->list(i);
    EXPECT_EQ(items, QStringList({"Adana", "Çorum", "Kırıkkale", "Kilis"}));
    EXPECT_EQ(w->Combo1->text(), "yazılan");
}

// A table of names filled one by one and all at once, into an empty list and
// into one that has items: the same Turkish order both ways, equal names
// (letter case aside) in the order they came, after those already there.
TEST_F(ControlsTest, SortedFillOfManyGivesTheOrderOfOneByOne) {
    // Chosen for ties as well as for Turkish letters: Kilis comes twice, ığdır and Ağrı each come
    // in two letter cases, and there is an empty name, which must be kept as an item.
    const QStringList names = {"Kilis", "Çorum", "Kırıkkale", "Adana", "ığdır", "IĞDIR", "İzmir", "izmit", "Şile",
                               "sinop", "Ödemiş", "Ordu", "Üsküdar", "uşak", "Çankırı", "cide", "Kilis", "Zonguldak",
                               "Gümüşhane", "giresun", "Hakkari", "Ağrı", "ağrı", ""};
    struct Case {
        const char* name;
        QStringList before;
    };
    // Iğdır in the second case equals both ığdır and IĞDIR when letter case is ignored, so a tie
    // reaches across the old and the new items, and the old one has to stay first.
    for (const Case& k : {Case{"empty", {}}, Case{"with items", {"Kars", "Bolu", "Iğdır"}}}) {
        SCOPED_TRACE(k.name);
        auto* one = new ui::ComboBox(w);
        auto* many = new ui::ComboBox(w);
        for (ui::ComboBox* c : {one, many}) {
            c->setSorted(true);
            c->setText("yazılan");
            for (const QString& b : k.before) c->addItem(b);
        }
        // Adding one by one serves as the yardstick; addItems must give the same list however it
        // sorts inside.
        for (const QString& n : names) one->addItem(n);
        many->addItems(names);
        QStringList a, b;
        for (int i = 0; i < one->listCount(); ++i) a << one->list(i);
        for (int i = 0; i < many->listCount(); ++i) b << many->list(i);
        EXPECT_EQ(b, a);
        // Nothing may be dropped as a duplicate: 24 names give 24 items, or 27 with the three that
        // were there before.
        EXPECT_EQ(a.size(), names.size() + k.before.size());
        EXPECT_EQ(many->text(), "yazılan");
        EXPECT_TRUE(a.indexOf("Kırıkkale") < a.indexOf("Kilis")) << "ı before i";
        // indexOf compares exact spelling, so it can tell the two apart although the sort treats
        // them as equal.
        EXPECT_TRUE(a.indexOf("ığdır") < a.indexOf("IĞDIR")) << "equal names in the order they came";
        delete one;
        delete many;
    }
    // Thousands of names: sorted once, in the same order as one by one would give.
    QStringList lots;
    // The pair of remainders repeats after 24 * 97 = 2328 steps, so the last 672 of the 3000 texts
    // repeat earlier ones. Spellings that differ only in letter case also meet with the same
    // number, which gives many ties.
    for (int i = 0; i < 3000; ++i) lots << names[i % names.size()] + QString::number(i % 97);
    auto* many = new ui::ComboBox(w);
    many->setSorted(true);
    many->addItems(lots);
    QStringList sorted = lots;
    // The sort must be a stable one: texts that differ only in letter case compare as equal, and
    // an unstable sort could swap them and make the expected order arbitrary.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) { return text::compare(x, y) < 0; });
    QStringList got;
    for (int i = 0; i < many->listCount(); ++i) got << many->list(i);
    EXPECT_EQ(got, sorted);
    delete many;
}

namespace {

QStringList itemsOf(const ui::ComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->listCount(); ++i) out << c->list(i);
    return out;
}

// Lets a fill breathe at its first text, so a test sees what the events between texts do.
struct BreatheAtOnce {
    // The setting belongs to the class and so reaches every combo. Undoing it in the destructor
    // keeps it out of later tests even when an assertion or an exception ends this one early; 20
    // is written whatever stood before.
    BreatheAtOnce() { ui::ComboBox::setBreatheAfter(0); }
    ~BreatheAtOnce() { ui::ComboBox::setBreatheAfter(20); }
};

}  // namespace

// The list replaced in one go, by setList or by a read's fill: the order a
// clearing and addItems give, the edit text left alone, and the box working as
// any other list afterwards (an item added in its place, item data, removal,
// a choice raising Click, clearing).
TEST_F(ControlsTest, AListPutInAtOnceIsTheListAddItemsGives) {
    const QStringList names = {"Kilis", "Çorum", "Kırıkkale", "Adana", "ığdır", "IĞDIR", "İzmir", "izmit",
                               "Şile", "sinop", "Ödemiş", "Ordu", "Kilis", "Ağrı", "ağrı", ""};
    // Serves twice: as the expected result of the sorted cases and as the input of the case that
    // is given its texts already in order.
    QStringList inOrder = names;
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const QString& x, const QString& y) { return text::compare(x, y) < 0; });
    struct Case {
        const char* name;
        bool sorted;
        QStringList given;
        bool byRead;
    };
    for (const Case& k : {Case{"sorted, out of order", true, names, false}, Case{"sorted, read", true, names, true},
                          Case{"sorted, given in order", true, inOrder, false},
                          Case{"unsorted", false, names, false}}) {
        SCOPED_TRACE(k.name);
        auto* bulk = new ui::ComboBox(w);
        auto* plain = new ui::ComboBox(w);
        for (ui::ComboBox* c : {bulk, plain}) {
            c->setSorted(k.sorted);
            // An old item that must be gone afterwards. The plain box is cleared first, while the
            // bulk box gets no clearing, since setList and fill have to replace the list
            // themselves.
            c->addItem("eski");
            c->setText("yazılan");
        }
        plain->clearList();
        plain->addItems(k.given);
        if (k.byRead)
            EXPECT_TRUE(bulk->fill([&](const ui::ComboBox::TextSink& add) {
                // The reader gets a sink and hands over one text per call; fill returns true once
                // the new list has been taken.
                for (const QString& n : k.given) add(n);
            }));
        else
            bulk->setList(k.given);
        EXPECT_EQ(itemsOf(bulk), itemsOf(plain));
        EXPECT_EQ(itemsOf(bulk), k.sorted ? inOrder : names);
        EXPECT_EQ(bulk->text(), "yazılan");
        // The kept text matches none of the items, so replacing the list must not leave a choice
        // behind.
        EXPECT_EQ(bulk->listIndex(), -1);

        // After a bulk fill a single item must still find its sorted place, or the end of an
        // unsorted list, just as in the box filled by addItems.
        bulk->addItem("Bartın");
        plain->addItem("Bartın");
        EXPECT_EQ(itemsOf(bulk), itemsOf(plain));
        // Found before the removal, so afterwards the item is one place higher: in the unsorted
        // case Ordu stands at 11 and then at 10. The number 42 has to travel with its text and not
        // stay with the row.
        const int at = itemsOf(bulk).indexOf("Ordu");
        bulk->setItemData(at, 42);
        bulk->removeItem(0);
        EXPECT_EQ(bulk->list(at - 1), "Ordu");
        EXPECT_EQ(bulk->itemData(at - 1), 42);
        // An item that was given no data reads as 0.
        EXPECT_EQ(bulk->itemData(0), 0);
        EXPECT_EQ(bulk->text(), "yazılan");
        int clicks = 0;
        bulk->onClick = [&] { ++clicks; };
        // A choice made by the program counts as a choice: it writes the text and raises Click
        // once.
        bulk->setListIndex(at - 1);
        EXPECT_EQ(bulk->text(), "Ordu");
        EXPECT_EQ(bulk->listIndex(), at - 1);
        EXPECT_EQ(clicks, 1);
        bulk->clearList();
        EXPECT_EQ(bulk->listCount(), 0);
        bulk->setList({"Van", "Muş"});
        EXPECT_EQ(itemsOf(bulk), k.sorted ? QStringList({"Muş", "Van"}) : QStringList({"Van", "Muş"}));
        delete bulk;
        delete plain;
    }
}

// A fill reading past its moment lets the events through: keys typed meanwhile
// land in the box and are completed from the new list once it is in. A newer
// fill ends the older one, the newer list staying; a box gone from the screen
// ends it with the old list; a read that fails leaves the old list.
TEST_F(ControlsTest, AFillLetsTheEventsThroughAndEndsForANewerFillOrAClosedWindow) {
    // Must live until the end of the test. With the waiting time at 0, the events get through from
    // the first text on, so the test does not depend on how fast it runs.
    const BreatheAtOnce breathe;
    ui::ComboBox* c = w->Combo1;
    c->setSorted(true);
    // The old list has nothing that starts with "an", so the completion checked below can come
    // only from the new one.
    c->setList({"eski"});
    keys::focus(c);
    int breaths = 0;
    EXPECT_TRUE(c->fill([&](const ui::ComboBox::TextSink& add) {
        add("ANTALYA");
        keys::type("an");   // as a clerk types while the titles are read
        // A timer of 0 fires only when the event queue is run. The count therefore reaches 1 only
        // if one of the following add calls lets the events through.
        QTimer::singleShot(0, [&] { ++breaths; });
        add("ANKARA");
        add("ADANA");
    }));
    EXPECT_EQ(breaths, 1) << "the events came through between the texts";
    EXPECT_EQ(itemsOf(c), QStringList({"ADANA", "ANKARA", "ANTALYA"}));
    // Typing came before the list was in, so completion is made up for at the end. It follows the
    // sorted order, where ANKARA stands before ANTALYA although it was read later.
    EXPECT_EQ(c->text(), "ANKARA") << "completed from the new list";
    EXPECT_EQ(c->selText(), "KARA");

    // A newer fill begun while this one reads (a second activation) ends it,
    // whether or not the older one lets the events through again.
    for (const bool more : {true, false}) {
        SCOPED_TRACE(more ? "texts after the newer fill" : "none after it");
        // Puts the same old list back, so each round can tell the three possible outcomes apart:
        // the old list, the older fill's texts or the newer fill's text.
        c->setList({"eski"});
        bool inner = false;
        EXPECT_FALSE(c->fill([&](const ui::ComboBox::TextSink& add) {
            add("BİRİNCİ");
            // Begun inside the older reader, as a nested call. It runs to its end here, so its
            // list is already in the box when the older reader goes on.
            inner = c->fill([](const ui::ComboBox::TextSink& sink) { sink("İKİNCİ"); });
            // The reader returns normally in this round without calling add again, so fill itself
            // has to notice at the end that a newer list came in, and return false.
            if (!more) return;
            // This call must not come back to the reader: the read is left from inside add, and
            // the line after it would record a failure.
            add("ÜÇÜNCÜ");
            ADD_FAILURE() << "the older read went on";
        }));
        EXPECT_TRUE(inner);
        EXPECT_EQ(itemsOf(c), QStringList({"İKİNCİ"}));
    }

    // The window closed meanwhile: the read ends and the box keeps its list.
    EXPECT_FALSE(c->fill([&](const ui::ComboBox::TextSink& add) {
        add("KAPANAN");
        w->hide();
        // The closed window is noticed at this next text. KAPANAN was already handed over, yet it
        // must not show up in the list.
        add("PENCERE");
        ADD_FAILURE() << "the read went on after the window closed";
    }));
    EXPECT_EQ(itemsOf(c), QStringList({"İKİNCİ"}));
    // The window has to be visible again, since a hidden box would end the next fill before its
    // reader gets to throw.
    w->show();
    keys::settle();

    // The reader's own error passes through fill to the caller, unlike a fill that was merely
    // overtaken, which returns false. The half-read text is dropped.
    EXPECT_THROW(c->fill([](const ui::ComboBox::TextSink& add) {
        add("YARIM");
        throw AppError(err::NoCurrentRecord, "okunamadı");
    }),
                 AppError);
    EXPECT_EQ(itemsOf(c), QStringList({"İKİNCİ"}));
}

TEST_F(ControlsTest, DropDownListTakesOnlyItsItems) {
    auto* list = new ui::DropDownList(w);
    list->addItem("YTL");
    list->addItem("USD");
    // Adding items chooses none of them, so the text is empty until one is picked.
    EXPECT_EQ(list->text(), "");
    int clicks = 0;
    list->onClick = [&] { ++clicks; };
    // The match ignores letter case, and the text takes the item's own spelling, USD.
    list->setText("usd");
    EXPECT_EQ(list->text(), "USD");
    EXPECT_EQ(list->listIndex(), 1);
    // An unknown text removes the choice instead of being shown. That too raises Click, which
    // makes two in all.
    list->setText("EURO");
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_EQ(clicks, 2);
}

// ---- Enter ----------------------------------------------------------------------------------

TEST_F(ControlsTest, EnterMovesToTheNextFieldAndPressesAFocusedButton) {
    int saves = 0;
    w->BtnKyt->onClick = [&] { ++saves; };
    // The line edit emits this signal when an Enter reaches it, so a count of 0 proves the key was
    // stopped before the field's own handling.
    QSignalSpy returns(w->Text1, &QLineEdit::returnPressed);
    keys::focus(w->Text1);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->Text2);
    EXPECT_EQ(returns.count(), 0) << "the Enter is swallowed";

    // Makes the button the next stop. The first Enter only brings the focus there, and a second
    // one is needed to press it; otherwise leaving the amount would already save.
    w->TxtTutar->setSuccessor(w->BtnKyt);
    keys::focus(w->TxtTutar);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->BtnKyt);
    EXPECT_EQ(saves, 0);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(saves, 1);
}

TEST_F(ControlsTest, EnterPassedOnReachesTheFieldAfterMoving) {
    // PassOn moves the focus and still lets the key through to the field where it was pressed, so
    // Text1 emits its signal once although Text3 has the focus by then.
    w->Text1->setSuccessor(w->Text3, ui::EnterKey::PassOn);
    QSignalSpy returns(w->Text1, &QLineEdit::returnPressed);
    keys::focus(w->Text1);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->Text3);
    EXPECT_EQ(returns.count(), 1);
}

TEST_F(ControlsTest, EnterNavigationOffForAWindowOrAField) {
    w->setEnterNavigation(false);
    keys::focus(w->Text1);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->Text1);

    w->setEnterNavigation(true);
    // The window allows navigation again here, so it is the field's own switch alone that keeps
    // the focus.
    w->Text1->setEnterMoves(false);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->Text1);

    // An explicit successor works whatever the window says.
    w->setEnterNavigation(false);
    // Text1 still has its own navigation switched off from the step above, and the window's is off
    // too; the named successor goes before both.
    w->Text1->setSuccessor(w->Text3);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->Text3);
}

TEST_F(ControlsTest, KeyPressHandlerSeesEnterAndCanSwallowOrChangeKeys) {
    std::vector<int> seen;
    // The key comes by reference: setting it to 0 swallows it, another value is typed in its
    // place. Pushing it first records what arrived, hence 'a' in the list but "Ab" in the field.
    w->Text1->onKeyPress = [&](int& k) {
        seen.push_back(k);
        if (k == 13) k = 0;                           // the window loads a record instead
        if (k == 'a') k = 'A';
    };
    keys::focus(w->Text1);
    keys::type("ab");
    keys::press(Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<int>{'a', 'b', 13}));
    EXPECT_EQ(w->Text1->text(), "Ab");
    // A swallowed Enter does not navigate either, so the handler runs before the step that moves
    // the focus.
    EXPECT_EQ(keys::focused(), w->Text1);
}

TEST_F(ControlsTest, KeyPreviewLetsTheWindowSeeKeysFirst) {
    struct Preview : ui::Form {
        ui::TextBox* Text1;
        std::vector<int> downs;
        Preview() : Form("PREVIEW") {
            // Without this switch the window's onKeyDown below would not get the fields' keys.
            setKeyPreview(true);
            ui::place(this, {{Text1, "Text1", "", 100, 100, 2000, 315}});
        }
        void onKeyDown(int& k, int) override {
            downs.push_back(k);
            // Setting the key to 0 here also keeps it from the field, so the field counts one
            // key-down out of two.
            if (k == ui::key::F1) k = 0;
        }
    };
    auto* p = ui::forms().show<Preview>();
    int fieldDowns = 0;
    p->Text1->onKeyDown = [&](int&, int) { ++fieldDowns; };
    keys::focus(p->Text1);
    keys::press(Qt::Key_F1);
    keys::type("x");
    // Key-down reports the key and not the letter, so typing a small x shows up as 'X'.
    EXPECT_EQ(p->downs, (std::vector<int>{ui::key::F1, 'X'}));
    EXPECT_EQ(fieldDowns, 1);
}

TEST_F(ControlsTest, PostedEnterIsHandledAfterTheSendingHandlerReturns) {
    QWidget* focusInHandler = nullptr;
    w->BtnKyt->onClick = [&] {
        w->Text1->setFocus();
        // No target is named, so the Enter acts on the focused field. It waits in the queue until
        // the handler is done: the focus is still in Text1 after the click and moves to Text2 only
        // with settle.
        ui::postKey(nullptr, Qt::Key_Return);
        focusInHandler = keys::focused();
    };
    keys::focus(w->BtnKyt);
    keys::click(w->BtnKyt);
    EXPECT_EQ(focusInHandler, w->Text1);
    EXPECT_EQ(keys::focused(), w->Text1);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->Text2);
}

// ---- focus rules ---------------------------------------------------------------------------

struct FocusLog {
    QStringList events;
    // Starts from another field, so the window's first focus is no event of these.
    explicit FocusLog(QWidget* start) { keys::focus(start); }
    // Takes over both focus handlers of the control, replacing any set before. They point back to
    // this log, so it has to stay in place as long as they can run.
    void watch(ui::Control* c) {
        const QString n = c->name();
        c->onGotFocus = [this, n] { events << n + ".got"; };
        c->onLostFocus = [this, n] { events << n + ".lost"; };
    }
};

TEST_F(ControlsTest, LeaveRunsWhenFocusMovesToAnotherFieldOfTheWindowBeforeItsGotFocus) {
    FocusLog log(w->Text3);
    log.watch(w->Text1);
    log.watch(w->Text2);
    keys::focus(w->Text1);
    keys::focus(w->Text2);
    EXPECT_EQ(log.events, QStringList({"Text1.got", "Text1.lost", "Text2.got"}));
}

TEST_F(ControlsTest, LeaveDoesNotRunWhenAnotherWindowOrADialogTakesTheFocus) {
    FocusLog log(w->Text3);
    log.watch(w->Text1);
    log.watch(w->Text2);
    keys::focus(w->Text1);

    auto* other = ui::forms().show<Other>();
    keys::focus(other->TxtAra);
    // The window remembers which field it was left from. As the focus returns to that same field,
    // nothing counts as left or entered.
    keys::focus(w->Text1);  // back to the same field: neither event

    // A bare widget and not a ui::Form, so the rule has to hold for any window that takes the
    // focus, not just for those the form code knows.
    QWidget dialog;  // a message box or picker of its own
    QLineEdit field(&dialog);
    keys::show(&dialog);
    keys::focus(&field);
    keys::focus(w->Text1);

    EXPECT_EQ(log.events, QStringList({"Text1.got"}));

    // Coming back from another window straight into another field is a move.
    keys::focus(other->TxtAra);
    // The leave of Text1 was held back while the other window had the focus. It is made up for
    // now, before Text2's arrival, because the focus comes back to a different field.
    keys::focus(w->Text2);
    EXPECT_EQ(log.events, QStringList({"Text1.got", "Text1.lost", "Text2.got"}));
}

TEST_F(ControlsTest, LeaveHandlerThatShowsAMessageRunsOnce) {
    FocusLog log(w->Text3);
    log.watch(w->Text2);
    int leaves = 0;
    w->Text1->onLostFocus = [&] {
        ++leaves;
        ui::msgBox("Plaka kayıtlı değil");
    };
    ui::MessageScript script;
    QWidget dialog;
    QLineEdit field(&dialog);
    // While the message is up, it has the focus; closing it gives the focus back.
    script.answer(ui::Answer::Ok).onNext([&](const ui::MessageScript::Message&) {
        keys::show(&dialog);
        keys::focus(&field);
        dialog.hide();
        keys::focus(w->Text2);
    });
    keys::focus(w->Text1);
    keys::focus(w->Text2);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(script.texts(), QStringList({"Plaka kayıtlı değil"}));
    // Text2's arrival is reported once, although the focus reached it twice: first by the move and
    // again when the message closed.
    EXPECT_EQ(log.events, QStringList({"Text2.got"}));
    EXPECT_EQ(keys::focused(), w->Text2);
}

TEST_F(ControlsTest, LeaveHandlerThatTakesTheFocusBackCancelsTheArrival) {
    FocusLog log(w->Text3);
    log.watch(w->Text2);
    // The leave handler runs before the arrival of the next field is reported. As the focus is
    // back in Text1 by then, Text2 gets neither event, not even a leave.
    w->Text1->onLostFocus = [&] { w->Text1->setFocus(); };
    keys::focus(w->Text1);
    keys::focus(w->Text2);
    EXPECT_EQ(keys::focused(), w->Text1);
    EXPECT_TRUE(log.events.isEmpty()) << log.events.join(",").toStdString();
}

TEST_F(ControlsTest, SelectAllOnFocusSurvivesTheMouseClick) {
    w->Text1->setText("99 XX 100");
    w->Combo1->setText("ANKARA");
    w->Text2->setText("elle");
    w->Text2->setSelectOnFocus(false);
    keys::focus(w->Text3);
    // A mouse click normally sets the caret and so drops the selection. The click that brings the
    // focus must leave the whole text selected.
    keys::click(w->Text1, QPoint(5, 5));
    EXPECT_EQ(keys::focused(), w->Text1);
    EXPECT_EQ(w->Text1->selectedText(), "99 XX 100");
    keys::click(w->Combo1, QPoint(8, 8));
    EXPECT_EQ(keys::focused(), w->Combo1);
    EXPECT_EQ(w->Combo1->selText(), "ANKARA");
    // Once it has the focus, a click places the caret as usual.
    keys::click(w->Text1, QPoint(3, 5));
    EXPECT_EQ(w->Text1->selectedText(), "99 XX 100");
    keys::click(w->Text1, QPoint(3, 5));
    EXPECT_EQ(w->Text1->selectedText(), "");
    keys::click(w->Text2, QPoint(3, 5));
    EXPECT_EQ(w->Text2->selectedText(), "");
    // Nor does Tab select the text of a box that keeps its caret.
    keys::focus(w->Text1);
    // Line edits select their text on Tab by Qt's own rule, apart from any step of the control, so
    // this way in needs its own check.
    keys::press(w->Text1, Qt::Key_Tab);
    ASSERT_EQ(keys::focused(), w->Text2);
    EXPECT_EQ(w->Text2->selectedText(), "");
}

TEST_F(ControlsTest, FailingBuiltInStepsAreReportedAndEndTheirEvent) {
    struct FailingLeave : ui::NumberField {
        using NumberField::NumberField;
        // The built-in step runs before the window's own onLostFocus. Its failure ends this event,
        // and that is why "leave TxtKur" must not appear in the log.
        void lostFocusStep() override { throw AppError(err::TypeMismatch, "okunamadı"); }
    };
    struct FailingKeyDown : ui::ComboBox {
        using ComboBox::ComboBox;
        // A standard library exception instead of an AppError, to show that both kinds are caught
        // and given an error number.
        void keyDownStep(int&, int) override { throw std::out_of_range("liste"); }
    };
    FailingLeave* TxtKur;
    FailingKeyDown* CmbDoviz;
    ui::place(w, {
        {TxtKur, "TxtKur", "", 5000, 120, 1500, 315},
        {CmbDoviz, "CmbDoviz", "", 5000, 520, 1500, 315},
    });
    QStringList events;
    TxtKur->onLostFocus = [&] { events << "leave TxtKur"; };
    w->Text1->onGotFocus = [&] { events << "got Text1"; };
    CmbDoviz->onKeyDown = [&](int&, int) { events << "keydown CmbDoviz"; };
    CmbDoviz->onChange = [&] { events << "change " + CmbDoviz->text(); };

    keys::focus(TxtKur);
    keys::focus(w->Text1);
    EXPECT_EQ(keys::focused(), w->Text1);
    keys::focus(CmbDoviz);
    // The key-down handler is skipped after the failed step, but the letter itself still goes in,
    // so the change is logged. The box has no items, so nothing completes the "u".
    keys::type("u");
    EXPECT_EQ(events, QStringList({"got Text1", "change u"}))
        << "the window's handler after a failed step does not run; the focus and the key go on";
    std::vector<int> numbers;
    for (const Report& r : reports) numbers.push_back(r.number);
    // The numbers come in the order of the failures: 13 for the type mismatch on leaving, then 9
    // for the out-of-range exception in the key step.
    EXPECT_EQ(numbers, std::vector<int>({13, 9}));
}

TEST_F(ControlsTest, NumberFieldsReadTurkishNumbersAndComplainInTheWindowsWords) {
    struct Case {
        // A dot groups thousands and a comma starts the decimals, so "1234,5" and "1.234,5" both
        // become 1.234,50. Without a pattern the text stays as typed. An empty field becomes a
        // bare 0 whatever the pattern, and "12a" also becomes 0 but brings the message.
        const char* typed;
        const char* pattern;
        const char* shown;
        bool message;
    } cases[] = {
        {"1234,5", "##,###0.00", "1.234,50", false},
        {"1.234,5", "##,###0.00", "1.234,50", false},
        {"12,5", "", "12,5", false},
        {"-3", "##,###0.00", "-3,00", false},
        {"", "##,###0.00", "0", false},
        {"12a", "##,###0.00", "0", true},
    };
    w->TxtTutar->setInvalidMessage("Lütfen Sayısal Değer Giriniz");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->TxtTutar->setPattern(c.pattern);
        ui::MessageScript script;
        if (c.message) script.answer(ui::Answer::Ok);
        keys::focus(w->TxtTutar);
        // Written while the field has the focus, because the check and the formatting happen when
        // the focus leaves it.
        w->TxtTutar->setText(QString::fromUtf8(c.typed));
        keys::focus(w->Text3);
        EXPECT_EQ(w->TxtTutar->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(script.texts(), c.message ? QStringList({"Lütfen Sayısal Değer Giriniz"}) : QStringList());
        // After a complaint the focus goes back to the number field. The cast gives both branches
        // one pointer type, as the two control classes differ.
        EXPECT_EQ(keys::focused(), c.message ? static_cast<QWidget*>(w->TxtTutar) : w->Text3);
    }
    // A wrong number is a message to the user and must not appear among the reported errors.
    EXPECT_TRUE(reports.empty());
}

TEST_F(ControlsTest, HiddenBoxHoldsAValueAndNeverTakesTheFocus) {
    w->TxtFrm->setText("SfrGnd");
    EXPECT_FALSE(w->TxtFrm->isVisible());
    keys::focus(w->Text3);
    keys::press(Qt::Key_Return);  // Text3 -> TxtTutar; the hidden box is skipped
    EXPECT_EQ(keys::focused(), w->TxtTutar);
    EXPECT_EQ(w->TxtFrm->text(), "SfrGnd");
}

TEST_F(ControlsTest, HandlersRunUnderTheTrap) {
    int stepsAfter = 0;
    w->BtnKyt->onClick = [&] {
        // The exception ends the handler at this line and is reported with its number, 3021. It
        // does not get out into the event loop, and the window stays loaded.
        throw AppError(err::NoCurrentRecord, "yok");
        ++stepsAfter;
    };
    keys::click(w->BtnKyt);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 3021);
    EXPECT_EQ(stepsAfter, 0);
    EXPECT_TRUE(w->isLoaded());
}

// ---- other controls -------------------------------------------------------------------------

TEST_F(ControlsTest, CheckOptionDateAndListControls) {
    ui::CheckBox* chk;
    ui::OptionButton* opt1;
    ui::OptionButton* opt2;
    ui::DatePicker* dt;
    ui::ListBox* lst;
    ui::Frame* frm;
    // The frame is placed by a call of its own, because the next call needs it as the parent of
    // its controls.
    ui::place(w, {{frm, "Frame1", "Seçim", 5000, 100, 3000, 1500}});
    ui::place(frm, {
        {chk, "Check1", "Hepsi", 100, 300, 1500, 255},
        {opt1, "Option1", "Öz mal", 100, 600, 1500, 255},
        {opt2, "Option2", "Kiralık", 100, 900, 1500, 255},
    });
    ui::place(w, {
        {dt, "DTBas", "", 5000, 1800, 1500, 315},
        {lst, "List1", "", 5000, 2200, 2000, 1000},
    });
    EXPECT_EQ(chk->parentWidget(), frm);
    EXPECT_EQ(chk->objectName(), "Check1");
    EXPECT_EQ(chk->geometry(), QRect(ui::tw(100), ui::tw(300), ui::tw(1500), ui::tw(255)));

    int checkClicks = 0, opt2Clicks = 0;
    chk->onClick = [&] { ++checkClicks; };
    opt2->onClick = [&] { ++opt2Clicks; };
    // Setting the value from the program raises Click as well. Together with the mouse click,
    // which takes the tick off again, that makes two.
    chk->setValue(1);
    keys::click(chk);
    EXPECT_EQ(chk->value(), 0);
    EXPECT_EQ(checkClicks, 2);
    // Choosing opt1 first means the click on opt2 has to clear it: options in the same frame
    // exclude each other.
    opt1->setValue(true);
    keys::click(opt2);
    EXPECT_TRUE(opt2->value());
    EXPECT_FALSE(opt1->value());
    keys::click(opt2);  // clicking the chosen option raises Click again
    EXPECT_EQ(opt2Clicks, 2);

    dt->setValue(QDate(2008, 3, 14));
    EXPECT_EQ(dt->text(), "14.03.2008");
    EXPECT_EQ(dt->displayFormat(), "dd.MM.yyyy");

    lst->setSorted(true);
    for (const char* s : {"şoför", "araç", "çekici"}) lst->addItem(QString::fromUtf8(s));
    EXPECT_EQ(lst->list(0), "araç");
    EXPECT_EQ(lst->list(1), "çekici");
    EXPECT_EQ(lst->list(2), "şoför");
    lst->setListIndex(2);
    EXPECT_EQ(lst->text(), "şoför");
    lst->removeItem(0);
    EXPECT_EQ(lst->listCount(), 2);
    // Two items are left, so index 5 is out of range and removal throws an AppError instead of
    // doing nothing.
    EXPECT_THROW(lst->removeItem(5), AppError);
}

TEST_F(ControlsTest, TabControlPagesHoldControls) {
    ui::TabControl* tabs;
    // The caption is split at the bars, one page for each part, and pages count from 0: page 1 is
    // Yakıt.
    ui::place(w, {{tabs, "SSTab1", "Genel|Yakıt|Masraf", 5000, 100, 3500, 2500}});
    ASSERT_EQ(tabs->tabs(), 3);
    EXPECT_EQ(tabs->tabText(1), "Yakıt");
    ui::TextBox* TxtLt;
    ui::place(tabs->page(1), {{TxtLt, "TxtLt", "40", 100, 100, 1000, 315}});
    int clicks = 0;
    tabs->onClick = [&] { ++clicks; };
    // Changing the page from the program raises Click too, as with the check box.
    tabs->setTab(1);
    EXPECT_EQ(clicks, 1);
    // Qt calls a widget visible only if its parents are too, so this also proves that page 1 is
    // the one shown.
    EXPECT_TRUE(TxtLt->isVisible());
    EXPECT_EQ(TxtLt->text(), "40");
}

}  // namespace

namespace {

TEST_F(ControlsTest, MemoBoxKeepsLineBreaksAndItsLimit) {
    ui::MemoBox* TxtAbl;
    ui::place(w, {{TxtAbl, "TxtAbl", "", 5000, 100, 3000, 900}});
    // The line break counts towards the limit: 7 letters of Hamburg, 1 break and the 4 letters
    // Hafe make 12, and the remaining keys are dropped.
    TxtAbl->setMaxLength(12);
    keys::focus(TxtAbl);
    keys::type("Hamburg");
    // Enter belongs to the text here and does not move the focus, unlike in the single-line
    // fields.
    keys::press(Qt::Key_Return);
    keys::type("Hafen 123456");
    EXPECT_EQ(TxtAbl->text(), "Hamburg\nHafe");
    EXPECT_EQ(keys::focused(), TxtAbl);
}

TEST_F(ControlsTest, FileListShowsMatchingFilesInAlphabeticalOrder) {
    QTemporaryDir dir;
    for (const char* n : {"b.MDB", "A.mdb", "c.txt", "D.Mdb"}) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ui::FileList* File1;
    ui::place(w, {{File1, "File1", "", 0, 0, 100, 100}});
    // Pattern and order both ignore letter case: b.MDB and D.Mdb match, and b comes between A and
    // D. By character code D would come before b.
    File1->setPattern("*.MDB");
    File1->setPath(dir.path());
    QStringList names;
    for (int i = 0; i < File1->listCount(); ++i) names << File1->list(i);
    EXPECT_EQ(names, QStringList({"A.mdb", "b.MDB", "D.Mdb"}));
}

TEST_F(ControlsTest, DirListShowsTheSubfoldersAsFullPathsInAlphabeticalOrder) {
    QTemporaryDir dir;
    // mkpath also creates the parents. ESKI lies one level deeper, and the file made below has
    // nearly the name of a folder; neither may be listed.
    for (const char* n : {"MUHASEBE/TNK", "MUHASEBE/abc", "MUHASEBE/DRV", "MUHASEBE/DRV/ESKI"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(n));
    QFile file(dir.filePath("MUHASEBE/TNK.MDB"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ui::DirList* Dir1;
    ui::place(w, {{Dir1, "Dir1", "", 0, 0, 100, 100}});
    Dir1->hide();
    Dir1->setPath(dir.filePath("MUHASEBE"));
    QStringList paths;
    for (int i = 0; i < Dir1->listCount(); ++i) paths << Dir1->list(i);
    const QString root = dir.path();
    EXPECT_EQ(paths, QStringList({root + "/MUHASEBE/abc", root + "/MUHASEBE/DRV", root + "/MUHASEBE/TNK"}))
        << "folders only, without the files and without what lies deeper";
    // Reading past the end gives an empty text, not an error.
    EXPECT_EQ(Dir1->list(3), "");

    // A folder created meanwhile shows after a refresh; a missing folder is error 76
    // and the list stays as it was.
    ASSERT_TRUE(QDir(dir.path()).mkpath("MUHASEBE/YENI"));
    // The new folder comes in when the path is read again, which makes four entries.
    Dir1->refresh();
    EXPECT_EQ(Dir1->listCount(), 4);
    try {
        Dir1->setPath(dir.filePath("YOK"));
        // Reached only if setPath does not throw, so the test cannot pass silently without the
        // error.
        ADD_FAILURE() << "a missing folder was taken";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::PathNotFound);
    }
    EXPECT_EQ(Dir1->path(), dir.filePath("MUHASEBE"));
    EXPECT_EQ(Dir1->listCount(), 4);
}

TEST_F(ControlsTest, FileDialogsAreAnsweredByTheScript) {
    ui::FileDialogScript files;
    // Answers are used up in the order they are given, one for each dialog. The empty second one
    // comes back to the caller as an empty path.
    files.choose("/tmp/logo.bmp").choose("");
    EXPECT_EQ(ui::openFileDialog("Lütfen Şablon Dosyasını seçiniz", "Bitmap Resim Dosyaları | *.bmp"),
              "/tmp/logo.bmp");
    EXPECT_EQ(ui::openFileDialog("Logo", "Resim | *.jpg"), "");
    ASSERT_EQ(files.requests().size(), 2);
    EXPECT_EQ(files.requests()[0].title, "Lütfen Şablon Dosyasını seçiniz");
}

// ---- dates typed ----------------------------------------------------------------------------

// The place of the date field's text where a click lands in the month.
QPoint monthSection(QWidget* dt) { return {dt->width() * 2 / 7, dt->height() / 2}; }

TEST_F(ControlsTest, ADateTypedIsTakenWholeHoweverTheFieldWasEntered) {
    ui::DatePicker* dt;
    ui::place(w, {{dt, "DTTarih", "", 5000, 1800, 1700, 315}});
    // The date field is created after the window's other fields, so it is put between Text3 and
    // TxtTutar by hand. The Tab into it and the Tab out of it both depend on this.
    QWidget::setTabOrder(w->Text3, dt);
    QWidget::setTabOrder(dt, w->TxtTutar);
    enum class Entered { Tab, Click, Selection };
    // Accepted are digits without separators, single-digit days and months, and slashes with a
    // two-digit year, where 27 means 2027. Refused are a day the month does not have, a month 13,
    // and a date without a year.
    struct Case {
        Entered how;
        const char* typed;
        QDate taken;  // invalid: refused
    } cases[] = {
        {Entered::Tab, "01.06.2027", QDate(2027, 6, 1)},
        {Entered::Click, "01.06.2027", QDate(2027, 6, 1)},
        {Entered::Selection, "01.06.2027", QDate(2027, 6, 1)},
        {Entered::Tab, "15032028", QDate(2028, 3, 15)},
        {Entered::Click, "1.2.2027", QDate(2027, 2, 1)},
        {Entered::Tab, "05/11/27", QDate(2027, 11, 5)},
        {Entered::Tab, "31.02.2027", QDate()},
        {Entered::Click, "01.13.2027", QDate()},
        {Entered::Selection, "0106", QDate()},
    };
    // Differs from all the typed dates, so a value that was kept cannot be taken for one that was
    // accepted.
    const QDate before(2026, 12, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " after " + std::to_string(int(c.how)));
        // After a refused case the focus is still in the date field. It gets a valid date back
        // before the focus is sent to Text3 below.
        dt->setValue(before);
        ui::MessageScript script;
        if (!c.taken.isValid()) script.answer(ui::Answer::Ok);
        keys::focus(w->Text3);
        switch (c.how) {
        case Entered::Tab: keys::press(Qt::Key_Tab); break;
        case Entered::Click: keys::click(dt, monthSection(dt)); break;
        case Entered::Selection:
            keys::press(Qt::Key_Tab);
            // The double click comes after the Tab and selects part of the date. What is typed
            // next must still replace the whole date and not only the selected part.
            keys::doubleClick(dt, monthSection(dt));
            break;
        }
        ASSERT_EQ(keys::focused(), dt);
        keys::type(QString::fromUtf8(c.typed));
        // Leaving is the moment of the check: a valid date lets the focus go on to TxtTutar, a
        // refused one shows the message and holds the focus.
        keys::press(Qt::Key_Tab);
        if (c.taken.isValid()) {
            EXPECT_EQ(dt->value(), c.taken);
            EXPECT_EQ(dt->text(), c.taken.toString("dd.MM.yyyy"));
            EXPECT_EQ(keys::focused(), w->TxtTutar);
            EXPECT_TRUE(script.texts().isEmpty());
        } else {
            EXPECT_EQ(dt->value(), before) << "the old date stays";
            EXPECT_EQ(script.texts(), QStringList({"Lütfen Geçerli Tarih Giriniz"}));
            EXPECT_EQ(keys::focused(), dt) << "the field keeps the focus";
        }
    }
    // A refused date is told to the user by the message alone and is not reported as an error.
    EXPECT_TRUE(reports.empty());
}

TEST_F(ControlsTest, EnterTakesATypedDateAndEscapeDropsIt) {
    ui::DatePicker* dt;
    ui::place(w, {{dt, "DTTarih", "", 5000, 1800, 1700, 315}});
    dt->setSuccessor(w->TxtTutar);
    int changes = 0;
    dt->onChange = [&] { ++changes; };
    dt->setValue(QDate(2026, 12, 1));
    // Counting starts here, so the start value written above does not matter to the checks below.
    changes = 0;

    keys::focus(dt);
    keys::type("0106");
    // "0106" has no year yet, so it is held as typing in progress and the value stays. Escape
    // drops it without a change being raised.
    EXPECT_TRUE(dt->typing());
    keys::press(Qt::Key_Escape);
    EXPECT_EQ(dt->value(), QDate(2026, 12, 1));
    EXPECT_EQ(changes, 0);

    keys::type("01.06.2027");
    EXPECT_EQ(dt->value(), QDate(2027, 6, 1)) << "a whole typed date counts before the focus leaves";
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->TxtTutar);
    EXPECT_EQ(dt->date(), QDate(2027, 6, 1));
    // The change was raised when the date became complete. The Enter that follows only moves on
    // and must not raise a second one.
    EXPECT_EQ(changes, 1);

    // A read-only date takes no typing.
    dt->setReadOnly(true);
    keys::focus(dt);
    // Eight digits would be a whole date in a writable field, so the unchanged value shows that
    // the keys were ignored, not that they were incomplete.
    keys::type("01012030");
    EXPECT_FALSE(dt->typing());
    EXPECT_EQ(dt->value(), QDate(2027, 6, 1));
}

}  // namespace
