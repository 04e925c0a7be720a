#pragma once
// The controls of the windows. Each is a Qt widget with the events of Control;
// the names windows use stay short and uniform across controls (listIndex,
// listCount, value, selStart, ...).
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <optional>

#include "platform/forms/control.h"

namespace ui {

// A line edit that keeps "select all on focus" alive through the mouse click
// that gave it the focus (the click would otherwise place the caret).
class LineEdit : public QLineEdit {
public:
    explicit LineEdit(QWidget* parent) : QLineEdit(parent) {}
    // Select all, and again once the mouse click that brought the focus ends.
    void selectAllKeepingClick(bool byMouse);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool reselect_ = false;
};

// ---- text boxes ------------------------------------------------------------------

// Selects its whole text on focus (setSelectOnFocus(false) for the few that
// don't); Enter moves to the successor; Change on every change of the text, typed
// or written by the program.
class TextBox : public Widget<LineEdit> {
public:
    explicit TextBox(QWidget* parent);
    void setTableText(const QString& text) override { setText(text); }

    void setSelectOnFocus(bool on) { selectOnFocus_ = on; }
    // Locked: shown and focusable, its text selectable, but not editable.
    void setLocked(bool on) { setReadOnly(on); }
    bool locked() const { return isReadOnly(); }
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    QString selText() const { return selectedText(); }

protected:
    bool movesOnEnter() const override { return true; }
    void gotFocusStep() override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool selectOnFocus_ = true;
};

// Shows "*" for every character typed.
class PasswordBox : public TextBox {
public:
    explicit PasswordBox(QWidget* parent);
};

// A hidden box that only holds a value (caller tags, the key of the loaded record).
class HiddenBox : public TextBox {
public:
    explicit HiddenBox(QWidget* parent);
};

// Reads a Turkish number when the focus leaves it and writes it back in its
// pattern (or as the plain number without one). Text that is no number shows the
// window's message, becomes "0" (or the field's empty value) and keeps the focus;
// an empty field just becomes that value. The error reporter is never involved.
class NumberField : public TextBox {
public:
    explicit NumberField(QWidget* parent);
    // "##,###0.00" and the like; empty for the plain number.
    void setPattern(const QString& pattern) { pattern_ = pattern; }
    QString pattern() const { return pattern_; }
    // The window's own message for text that is no number.
    void setInvalidMessage(const QString& message) { message_ = message; }
    // What an empty or unreadable field becomes ("0" unless the window says otherwise).
    void setEmptyValue(const QString& value) { emptyValue_ = value; }
    // Whether an empty field shows the message too (a few windows do).
    void setMessageWhenEmpty(bool on) { messageWhenEmpty_ = on; }
    // The value read (0 for an empty or unreadable field).
    double number() const;
    // Writes a value in the field's pattern.
    void setNumber(double value);

protected:
    void lostFocusStep() override;

private:
    QString pattern_;
    QString message_ = QStringLiteral("Lütfen Geçerli Değer Giriniz");
    QString emptyValue_ = QStringLiteral("0");
    bool messageWhenEmpty_ = false;
};

// A multi-line text box: Enter starts a new line; the text keeps its line breaks.
class MemoBox : public Widget<QPlainTextEdit> {
public:
    explicit MemoBox(QWidget* parent);
    void setTableText(const QString& text) override { setText(text); }
    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    // The input limit in characters (0: none).
    void setMaxLength(int n) { maxLength_ = n; }
    void setSelectOnFocus(bool on) { selectOnFocus_ = on; }

protected:
    void gotFocusStep() override;

private:
    int maxLength_ = 0;
    bool selectOnFocus_ = true;
    bool trimming_ = false;
};

// ---- static controls ----------------------------------------------------------------

class Label : public Widget<QLabel> {
public:
    explicit Label(QWidget* parent);
    void setTableText(const QString& text) override { setText(text); }
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    void setBackColor(const QColor& c);
    void setForeColor(const QColor& c);

protected:
    bool clickOnMouseRelease() const override { return true; }
    // A caption that would be cut is drawn smaller (fit.h).
    void paintEvent(QPaintEvent* e) override;
};

// Shows a picture; hidden ones hold pictures that grids show in cells.
class PictureBox : public Widget<QLabel> {
public:
    explicit PictureBox(QWidget* parent);
    void setPicture(const QPixmap& p);
    QPixmap picture() const { return picture_; }
    // Loads a picture file; a missing or unreadable file throws AppError 53.
    void loadPicture(const QString& path);
    void clearPicture();
    // Stretch the picture over the whole control, or show it at its own size.
    void setStretch(bool on) { setScaledContents(on); }

protected:
    bool clickOnMouseRelease() const override { return true; }

private:
    QPixmap picture_;
};

// A small check box drawn as a picture, 13 x 13, ticked or empty: what grids
// show in a cell and picture boxes hold for a column of marks.
QPixmap tickBoxPicture(bool ticked);

class ProgressBar : public Widget<QProgressBar> {
public:
    explicit ProgressBar(QWidget* parent);
};

// ---- buttons ----------------------------------------------------------------------

// Click when pressed by mouse, Space or Enter while it has the focus.
class Button : public Widget<QPushButton> {
public:
    explicit Button(QWidget* parent);
    void setTableText(const QString& text) override { setText(text); }
    QString caption() const { return text(); }
    // Runs Click as a press would (a window pressing its own button).
    void press();

protected:
    void widgetKeyPress(QKeyEvent* e) override;
    // Click, then the window's step for its new-record button (Form::afterButtonClick).
    void clicked();
    // The caption with narrow margins, smaller when it would be cut (fit.h), so
    // the captions of the windows' tables fit the buttons they size.
    void paintEvent(QPaintEvent* e) override;
};

// value(): 0 cleared, 1 ticked, 2 greyed. Click runs whenever the value changes,
// by the user or the program: windows that tick a box themselves rely on it.
class CheckBox : public Widget<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent);
    void setTableText(const QString& text) override { setText(text); }
    int value() const;
    void setValue(int v);

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Click when it becomes selected (by the user or the program) and when the user
// clicks it while it is selected. Options in one container exclude each other.
class OptionButton : public Widget<QRadioButton> {
public:
    explicit OptionButton(QWidget* parent);
    void setTableText(const QString& text) override { setText(text); }
    bool value() const { return isChecked(); }
    void setValue(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool toggledNow_ = false;
};

// ---- containers --------------------------------------------------------------------

// A titled frame; controls placed in it are positioned inside it.
class Frame : public Widget<QGroupBox> {
public:
    explicit Frame(QWidget* parent);
    void setTableText(const QString& text) override { setTitle(text); }

protected:
    bool clickOnMouseRelease() const override { return true; }
};

// Tabs whose pages hold controls. Its table text lists the tab captions
// separated by "|". Click runs when another tab is chosen.
class TabControl : public Widget<QTabWidget> {
public:
    explicit TabControl(QWidget* parent);
    void setTableText(const QString& text) override;
    QWidget* addPage(const QString& caption);
    QWidget* page(int i) const { return QTabWidget::widget(i); }
    int tab() const { return currentIndex(); }
    void setTab(int i) { setCurrentIndex(i); }
    int tabs() const { return count(); }
};

// ---- lists ------------------------------------------------------------------------

// Click when the selected row changes (by the user or the program).
class ListBox : public Widget<QListWidget> {
public:
    explicit ListBox(QWidget* parent);
    // AddItem: appended, or kept in Turkish order when sorted; index >= 0 inserts there.
    void addItem(const QString& text, int index = -1);
    void removeItem(int index);
    int listCount() const { return count(); }
    int listIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }
    QString list(int index) const;
    QString text() const { return list(currentRow()); }
    void setSorted(bool on) { sorted_ = on; }
    void setItemData(int index, qint64 value);
    qint64 itemData(int index) const;
    bool selected(int index) const;

private:
    bool sorted_ = false;
};

// The files of a folder that match a pattern ("*.MDB"; letter case ignored), in
// alphabetical order; mostly hidden and read by the program.
class FileList : public Widget<QListWidget> {
public:
    explicit FileList(QWidget* parent);
    void setPath(const QString& folder);
    QString path() const { return path_; }
    void setPattern(const QString& pattern);
    // Reads the folder again.
    void refresh();
    int listCount() const { return count(); }
    QString list(int index) const;

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

// The subfolders of a folder as full paths, in alphabetical order; mostly hidden
// and read by the program. A folder that does not exist is error 76.
class DirList : public Widget<QListWidget> {
public:
    explicit DirList(QWidget* parent);
    void setPath(const QString& folder);
    QString path() const { return path_; }
    // Reads the folder again.
    void refresh();
    int listCount() const { return count(); }
    QString list(int index) const;

private:
    QString path_;
};

// ---- dates ------------------------------------------------------------------------

// Whether a date box's calendar is open; asking makes no popup (a box's
// QDateTimeEdit::calendarWidget() makes one the first time it is asked).
bool calendarOpen(const QDateTimeEdit* box);

// A date field showing dd.MM.yyyy with a calendar; Change when the date changes.
// A date typed as dd.MM.yyyy (or ddMMyyyy, or d.M.yy) is taken whole, wherever
// the caret or the selection was: the first digit starts the text afresh and the
// field shows what is typed until the focus leaves or Enter moves on. A date that
// cannot be read is refused there with the field's message, the old date stays
// and the field keeps the focus. Escape drops what was typed. Change comes when
// the date differs from the one reported last: an Enter on the date shown is no
// change, nor is a day browsed to in the open calendar: a day clicked or taken
// with Enter there is; closed otherwise (Escape, a click elsewhere) the calendar
// leaves the date it opened on.
class DatePicker : public Widget<QDateEdit> {
public:
    explicit DatePicker(QWidget* parent);
    // A whole date being typed counts already (a save pressed by its shortcut).
    QDate value() const;
    void setValue(const QDate& d);
    QString text() const;   // dd.MM.yyyy
    void setInvalidMessage(const QString& message) { message_ = message; }
    // Whether a typed text is waiting to be taken.
    bool typing() const { return typing_; }
    // For a date the record may leave out: the box emptied by typing (Backspace
    // or Delete to nothing, then Enter or leaving) holds no date, shown blank,
    // instead of being refused. No date is the least date (value() gives it)
    // under a blank special text.
    void setMayBeEmpty(bool on);
    bool mayBeEmpty() const { return mayBeEmpty_; }

protected:
    bool movesOnEnter() const override { return true; }
    void widgetKeyPress(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void lostFocusStep() override;
    // Tab leaves the field, as in every other field, instead of stepping through
    // day, month and year.
    bool focusNextPrevChild(bool next) override { return QAbstractSpinBox::focusNextPrevChild(next); }
    // The calendar of an empty box opens at the working day's month.
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // An empty box: the least date under a special text (a date not stored).
    bool showsNoDate() const;
    // What the box shows when nothing is being typed.
    QString shownText() const;
    std::optional<QDate> typedDate() const;
    void showText(const QString& t);
    void dropTyping();
    // Takes the typed date; false when it is no date.
    bool takeTyped();
    // Whether what is being typed empties the box.
    bool typedEmpty() const { return typing_ && mayBeEmpty_ && typed_.trimmed().isEmpty(); }
    // Change, when the date is another than the one reported last.
    void reportChange();

    QString typed_;
    QDate reported_;
    QDate atCalendarOpen_;          // the date when the calendar opened
    bool calendarChose_ = false;    // a day clicked or taken with Enter in it since
    bool calendarWatched_ = false;
    bool mayBeEmpty_ = false;
    bool typing_ = false;
    bool refused_ = false;
    QString message_ = QStringLiteral("Lütfen Geçerli Tarih Giriniz");
};

}  // namespace ui
