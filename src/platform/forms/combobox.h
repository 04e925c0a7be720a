#pragma once
// Combo boxes. The completing combo box completes what the user types from its
// list (case ignored by Turkish rules): typing "a" in a list of ANKARA, ADANA
// shows ANKARA with "NKARA" selected. Backspace pauses the completion through the
// shared AutoCompleteSkip so that it deletes a character; Right arrow sends Enter.
// Text written by the program raises Change but is never completed. Qt's own
// completer is off.
#include <QComboBox>
#include <QStringList>
#include <functional>

#include "platform/forms/control.h"
#include "platform/forms/controls.h"

namespace ui {

// When the combo completes its text.
enum class Completion {
    Off,           // never (plain combos)
    Typing,        // as the user types, unless AutoCompleteSkip is 1 (the convention)
    TypingAlways,  // as the user types, whatever AutoCompleteSkip says
    Click,         // only when an item is chosen from the list, unless AutoCompleteSkip is 1
};

// What its key-down step does with Backspace and Right arrow.
enum class ComboKeys {
    Convention,     // Backspace: caret to the end, flag 1; Right: posts Enter, flag 0; other keys: flag 0
    BackspaceOnly,  // Backspace as above, other keys (Right included) flag 0
    NoFlag,         // Backspace moves the caret to the end, Right posts Enter; the flag untouched
    None,           // ordinary keys; the flag untouched
};

// An editable combo box: the completing one by default. Change runs when the user
// edits the text or the program writes it, Click when an item is chosen from the
// list (or the program sets listIndex).
class ComboBox : public Widget<QComboBox> {
public:
    explicit ComboBox(QWidget* parent);
    void setTableText(const QString& text) override { setText(text); }

    QString text() const { return currentText(); }
    // Writes the text (Change runs when it differs; no completion).
    void setText(const QString& text);
    // AddItem: appended, or kept in Turkish order when sorted; index >= 0 inserts there.
    void addItem(const QString& text, int index = -1);
    // Many items at once, as addItem would place them one by one, but sorted once
    // and appended: a list of thousands of names fills in linear time.
    void addItems(const QStringList& texts);
    // The list replaced by these texts in one go (sorted once when the box is
    // sorted, equal texts in the order given; the edit text stays). The box
    // keeps its texts in a model of its own from then on: the item model Qt
    // gives a combo allocates several objects per item, and tens of thousands
    // of names took longer to put in than to read.
    void setList(QStringList texts);
    // A read that hands its texts one by one to the sink (`add(text)`).
    using TextSink = std::function<void(const QString&)>;
    using TextStream = std::function<void(const TextSink&)>;
    // The list replaced by the texts of a read, as setList at its end. A read
    // still going after a moment lets the events through between its texts (a
    // first step that sorts runs aside, db::StepAside), the box keeping its old
    // list meanwhile; typing then completes against the new list once it is in.
    // A newer fill of the box or the box leaving the screen ends the read: false,
    // and the old list stays. A read that fails leaves the old list and throws on.
    bool fill(const TextStream& stream);
    // How long a fill reads before it first lets the events through (20 ms; tests set 0).
    static void setBreatheAfter(int ms);
    void removeItem(int index);
    void clearList() { clear(); }
    int listCount() const { return count(); }
    QString list(int index) const { return itemText(index); }
    // The item the text stands for, -1 when it is none of them.
    int listIndex() const;
    // The item a text names: the first equal to it, letter case ignored
    // (Turkish rules), else the first it begins; -1 for none (an empty text names none).
    int itemNamedBy(const QString& text) const;
    // Chooses an item (-1 clears the choice); Click runs.
    void setListIndex(int index);
    void setSorted(bool on) { sorted_ = on; }
    bool sorted() const { return sorted_; }
    void setItemData(int index, qint64 value) { QComboBox::setItemData(index, value); }
    qint64 itemData(int index) const { return QComboBox::itemData(index).toLongLong(); }

    void setCompletion(Completion c) { completion_ = c; }
    Completion completion() const { return completion_; }
    void setKeys(ComboKeys k) { keys_ = k; }
    ComboKeys keys() const { return keys_; }
    void setSelectOnFocus(bool on) { selectOnFocus_ = on; }

    // The caret and selection of the edit field.
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    QString selText() const;
    void setLocked(bool on);

    // The list opens at least as wide as its widest item (as far as the screen
    // allows): Qt opens it as wide as the box and elides longer items in the middle.
    void showPopup() override;

protected:
    ComboBox(QWidget* parent, bool editable);
    // Resting the mouse on a box too narrow for its text shows the whole text,
    // unless the window gave the box a tip of its own.
    bool event(QEvent* e) override;
    bool movesOnEnter() const override { return true; }
    void gotFocusStep() override;
    void keyDownStep(int& keyCode, int shift) override;

private:
    void typed();
    void chosen();
    // The completion step: the first item that starts with the text completes it.
    void complete();
    // The widest item's text in the list's font, kept until the list changes.
    int widestItem();
    void watchList();
    // Whether the box shows its text whole.
    bool textShowsWhole() const;

    LineEdit* edit_ = nullptr;
    int widest_ = -1;       // -1: to be measured
    Completion completion_ = Completion::Typing;
    ComboKeys keys_ = ComboKeys::Convention;
    bool sorted_ = false;
    bool selectOnFocus_ = true;
    bool writing_ = false;  // the program is writing the text
    quint64 fills_ = 0;     // fills begun, so that a newer one ends an older one
    int reading_ = 0;       // fills reading now (a newer one may start inside an older one's breath)
    bool typedWhileReading_ = false;
};

// A combo box that neither completes nor handles keys of its own.
class PlainCombo : public ComboBox {
public:
    explicit PlainCombo(QWidget* parent);
};

// A drop-down list: the text is always one of the items, chosen from the list.
// setText chooses the item with that text (letter case ignored), or none.
class DropDownList : public ComboBox {
public:
    explicit DropDownList(QWidget* parent);
};

}  // namespace ui
