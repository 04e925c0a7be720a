#include "platform/forms/controls.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"
#include "platform/clock.h"

namespace ui {

QPixmap tickBoxPicture(bool ticked) {
    QPixmap p(13, 13);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawRect(0, 0, 12, 12);
    if (ticked) {
        g.setPen(QPen(Qt::black, 2));
        g.drawLine(3, 6, 5, 9);
        g.drawLine(5, 9, 10, 3);
    }
    return p;
}

namespace {

void makeBold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

}  // namespace

// ---- LineEdit -------------------------------------------------------------------

void LineEdit::selectAllKeepingClick(bool byMouse) {
    selectAll();
    reselect_ = byMouse;
}

void LineEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (reselect_) selectAll();
}

void LineEdit::mouseMoveEvent(QMouseEvent* e) {
    if (reselect_) return;  // no drag selection while the focusing click is held
    QLineEdit::mouseMoveEvent(e);
}

void LineEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (reselect_) {
        selectAll();
        reselect_ = false;
    }
}

// ---- TextBox ----------------------------------------------------------------------

TextBox::TextBox(QWidget* parent) : Widget<LineEdit>(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { fire(onChange); });
}

int TextBox::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int TextBox::selLength() const { return hasSelectedText() ? int(selectedText().size()) : 0; }
void TextBox::setSelStart(int start) { setCursorPosition(qBound(0, start, int(text().size()))); }
void TextBox::setSelLength(int length) {
    const int start = selStart();
    setSelection(start, qBound(0, length, int(text().size()) - start));
}

void TextBox::gotFocusStep() {
    if (selectOnFocus_) selectAllKeepingClick(lastFocusReason() == Qt::MouseFocusReason);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    Widget<LineEdit>::focusInEvent(e);
    // Qt selects a line's text when Tab brings the focus; a box that keeps its
    // caret on focus must not.
    if (!selectOnFocus_ && hasSelectedText() &&
        (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason))
        deselect();
}

PasswordBox::PasswordBox(QWidget* parent) : TextBox(parent) { setEchoMode(QLineEdit::Password); }

HiddenBox::HiddenBox(QWidget* parent) : TextBox(parent) {
    setFocusPolicy(Qt::NoFocus);
    hide();
}

// ---- NumberField -------------------------------------------------------------------

NumberField::NumberField(QWidget* parent) : TextBox(parent) {}

double NumberField::number() const { return text::parseNumber(text()).value_or(0.0); }

void NumberField::setNumber(double value) {
    setText(pattern_.isEmpty() ? text::format(QVariant(value), {}) : text::formatNumber(value, pattern_));
}

void NumberField::lostFocusStep() {
    const QString t = text().trimmed();
    if (const auto n = text::parseNumber(t)) {
        setNumber(*n);
        return;
    }
    if (t.isEmpty() && !messageWhenEmpty_) {
        setText(emptyValue_);
        return;
    }
    msgBox(message_);
    setText(emptyValue_);
    // The field that caused the message gets the focus back.
    if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
}

// ---- MemoBox ----------------------------------------------------------------------

MemoBox::MemoBox(QWidget* parent) : Widget<QPlainTextEdit>(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (trimming_) return;
        if (maxLength_ > 0 && toPlainText().size() > maxLength_) {
            trimming_ = true;
            QTextCursor c = textCursor();
            setPlainText(toPlainText().left(maxLength_));
            c.setPosition(maxLength_);
            setTextCursor(c);
            trimming_ = false;
        }
        fire(onChange);
    });
}

void MemoBox::setText(const QString& t) {
    if (t != toPlainText()) setPlainText(t);
}

void MemoBox::gotFocusStep() {
    if (selectOnFocus_) selectAll();
}

// ---- Label, PictureBox, ProgressBar ---------------------------------------------------

Label::Label(QWidget* parent) : Widget<QLabel>(parent) {
    makeBold(this);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::paintEvent(QPaintEvent* e) {
    const QFont f = captionFont(this);
    if (f == font()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setFont(f);
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&p, captionRect(this), flags, palette(), isEnabled(), text(), foregroundRole());
}

void Label::setBackColor(const QColor& c) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void Label::setForeColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

PictureBox::PictureBox(QWidget* parent) : Widget<QLabel>(parent) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }

void PictureBox::setPicture(const QPixmap& p) {
    picture_ = p;
    setPixmap(p);
}

void PictureBox::loadPicture(const QString& path) {
    QPixmap p;
    if (!QFileInfo::exists(path) || !p.load(path))
        throw AppError(err::FileNotFound, QStringLiteral("Resim dosyası bulunamadı: ") + path);
    setPicture(p);
}

void PictureBox::clearPicture() {
    picture_ = QPixmap();
    clear();
}

ProgressBar::ProgressBar(QWidget* parent) : Widget<QProgressBar>(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

// ---- buttons ----------------------------------------------------------------------

Button::Button(QWidget* parent) : Widget<QPushButton>(parent) {
    makeBold(this);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { clicked(); });
}

void Button::press() {
    if (isEnabled()) clicked();
}

void Button::clicked() {
    const QPointer<Button> self(this);
    fire(onClick);
    // A new record's button hands the focus on to the record's first field.
    if (self && live())
        if (Form* f = form()) f->afterButtonClick(this);
}

void Button::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    const QFont f = captionFont(this);
    p.setFont(f);
    opt.fontMetrics = QFontMetrics(f);
    opt.rect = captionRect(this);
    p.drawControl(QStyle::CE_PushButtonLabel, opt);
}

void Button::widgetKeyPress(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

CheckBox::CheckBox(QWidget* parent) : Widget<QCheckBox>(parent) {
    connect(this, &QCheckBox::stateChanged, this, [this] { fire(onClick); });
}

namespace {
// A check or option box drawn as Qt draws it, its caption in the fitted font.
template <class Box>
void paintBox(Box* box, QStyle::ControlElement element, void (Box::*initOption)(QStyleOptionButton*) const) {
    QStylePainter p(box);
    QStyleOptionButton opt;
    (box->*initOption)(&opt);
    const QFont f = captionFont(box);
    p.setFont(f);
    opt.fontMetrics = QFontMetrics(f);
    p.drawControl(element, opt);
}
}  // namespace

void CheckBox::paintEvent(QPaintEvent*) { paintBox<QCheckBox>(this, QStyle::CE_CheckBox, &CheckBox::initStyleOption); }

void OptionButton::paintEvent(QPaintEvent*) {
    paintBox<QRadioButton>(this, QStyle::CE_RadioButton, &OptionButton::initStyleOption);
}

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int v) {
    if (v == 2) setTristate(true);
    setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

OptionButton::OptionButton(QWidget* parent) : Widget<QRadioButton>(parent) {
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        toggledNow_ = true;
        fire(onClick);
    });
    // A click on the option already selected raises Click too.
    connect(this, &QRadioButton::clicked, this, [this] {
        if (!toggledNow_) fire(onClick);
        toggledNow_ = false;
    });
}

void OptionButton::setValue(bool on) {
    setChecked(on);
    toggledNow_ = false;
}

// ---- containers --------------------------------------------------------------------

Frame::Frame(QWidget* parent) : Widget<QGroupBox>(parent) { makeBold(this); }

TabControl::TabControl(QWidget* parent) : Widget<QTabWidget>(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this] { fire(onClick); });
}

void TabControl::setTableText(const QString& text) {
    if (text.isEmpty()) return;
    for (const QString& caption : text.split(u'|')) addPage(caption);
}

QWidget* TabControl::addPage(const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(objectName() + QStringLiteral("_page%1").arg(count()));
    const QSignalBlocker quiet(this);  // adding the first tab is no user's choice
    addTab(page, caption);
    return page;
}

// ---- ListBox -------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : Widget<QListWidget>(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this] { fire(onClick); });
}

void ListBox::addItem(const QString& text, int index) {
    if (index < 0 && sorted_) {
        index = 0;
        while (index < count() && text::compare(item(index)->text(), text) <= 0) ++index;
    }
    if (index < 0 || index > count()) index = count();
    insertItem(index, text);
}

void ListBox::removeItem(int index) {
    if (index < 0 || index >= count())
        throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz liste sırası"));
    delete takeItem(index);
}

QString ListBox::list(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void ListBox::setItemData(int index, qint64 value) {
    if (QListWidgetItem* it = item(index)) it->setData(Qt::UserRole, value);
}

qint64 ListBox::itemData(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

bool ListBox::selected(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

// ---- FileList --------------------------------------------------------------------------

FileList::FileList(QWidget* parent) : Widget<QListWidget>(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this] { fire(onClick); });
}

void FileList::setPath(const QString& folder) {
    path_ = folder;
    refresh();
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern.isEmpty() ? QStringLiteral("*.*") : pattern;
    refresh();
}

void FileList::refresh() {
    clear();
    if (path_.isEmpty()) return;
    QDir dir(path_);
    const QStringList patterns = pattern_.split(u';', Qt::SkipEmptyParts);
    const auto names = dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names) QListWidget::addItem(n);
}

QString FileList::list(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

// ---- DirList ---------------------------------------------------------------------------

DirList::DirList(QWidget* parent) : Widget<QListWidget>(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this] { fire(onClick); });
}

void DirList::setPath(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        throw AppError(err::PathNotFound, QStringLiteral("Klasör bulunamadı: ") + folder);
    path_ = folder;
    refresh();
}

void DirList::refresh() {
    clear();
    if (path_.isEmpty()) return;
    const QDir dir(path_);
    const auto names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names) QListWidget::addItem(QDir::cleanPath(dir.absoluteFilePath(n)));
}

QString DirList::list(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

// ---- DatePicker ------------------------------------------------------------------------

DatePicker::DatePicker(QWidget* parent) : Widget<QDateEdit>(parent) {
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    setDate(sysclock::today());
    reported_ = date();
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // A date chosen in the calendar ends any typing.
        typing_ = false;
        typed_.clear();
        // The arrows walk the open calendar through days the clerk has not
        // chosen yet: the day it closes on is the change.
        if (calendarOpen(this)) return;
        reportChange();
    });
    // The calendar's popup is made the first time it opens, not here: making
    // it for every date box (its calendar, its icons) was a seventh of a
    // window's opening. Its window is watched from when it becomes the box's.
}

bool DatePicker::event(QEvent* e) {
    if (e->type() == QEvent::ChildAdded)
        if (QObject* child = static_cast<QChildEvent*>(e)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
    return Widget<QDateEdit>::event(e);
}

void DatePicker::reportChange() {
    // The spin box says "changed" at every Enter, the date the same.
    if (date() == reported_) return;
    reported_ = date();
    fire(onChange);
}

void DatePicker::setMayBeEmpty(bool on) {
    mayBeEmpty_ = on;
    if (on && specialValueText().isEmpty()) setSpecialValueText(QStringLiteral(" "));
}

bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
    const bool popup = watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    if (e->type() == QEvent::Show && popup) {
        atCalendarOpen_ = date();
        calendarChose_ = false;
        if (!std::exchange(calendarWatched_, true)) {
            QCalendarWidget* calendar = calendarWidget();
            connect(calendar, &QCalendarWidget::clicked, this, [this] { calendarChose_ = true; });
            connect(calendar, &QCalendarWidget::activated, this, [this] { calendarChose_ = true; });
        }
    }
    // The calendar closed: on a day chosen there, that day is the change;
    // closed without one, the date it opened on stays.
    if (e->type() == QEvent::Hide && popup)
        QMetaObject::invokeMethod(this, [self = QPointer<DatePicker>(this)] {
            if (!self || calendarOpen(self)) return;
            if (!self->calendarChose_ && self->date() != self->atCalendarOpen_) self->setDate(self->atCalendarOpen_);
            self->reportChange();
        }, Qt::QueuedConnection);
    // The popup shows the box's date, which for an empty box is the least one:
    // the page turns to the working day instead, nothing chosen.
    if (e->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
        showsNoDate()) {
        // No working year on the main window (a window shown before the login): today.
        QDate day = sysclock::today();
        try {
            day = WorkDate();
        } catch (const AppError&) {
        }
        calendarWidget()->setCurrentPage(day.year(), day.month());
    }
    return Widget<QDateEdit>::eventFilter(watched, e);
}

bool calendarOpen(const QDateTimeEdit* box) {
    const auto* calendar = box->findChild<QCalendarWidget*>();
    return calendar && calendar->isVisible();
}

bool DatePicker::showsNoDate() const { return !specialValueText().isEmpty() && date() == minimumDate(); }

QString DatePicker::shownText() const { return showsNoDate() ? specialValueText() : text::displayDate(date()); }

QDate DatePicker::value() const {
    if (typedEmpty()) return minimumDate();
    if (typing_)
        if (const auto d = typedDate()) return *d;
    return date();
}

void DatePicker::setValue(const QDate& d) {
    dropTyping();
    setDate(d);
}

QString DatePicker::text() const { return text::displayDate(value()); }

std::optional<QDate> DatePicker::typedDate() const {
    QString t = typed_.trimmed();
    // Without separators: ddMMyyyy or ddMMyy.
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d{6}$|^\\d{8}$"));
    if (digitsOnly.match(t).hasMatch()) t = t.left(2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4);
    static const QRegularExpression dayMonthYear(QStringLiteral("^\\d{1,2}[./-]\\d{1,2}[./-](\\d{2}|\\d{4})$"));
    if (!dayMonthYear.match(t).hasMatch()) return std::nullopt;
    const auto d = text::parseDate(t);
    if (!d || *d < minimumDate() || *d > maximumDate()) return std::nullopt;
    return d;
}

void DatePicker::showText(const QString& t) {
    // Past the spin box's section logic, which would take the text apart.
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    edit->setText(t);
    edit->setCursorPosition(int(t.size()));
    edit->update();
}

void DatePicker::dropTyping() {
    if (!typing_) return;
    typing_ = false;
    typed_.clear();
    showText(shownText());
}

bool DatePicker::takeTyped() {
    if (!typing_) return true;
    // Nothing typed into an empty box leaves it empty.
    if (typed_.trimmed().isEmpty() && showsNoDate()) {
        dropTyping();
        return true;
    }
    // A date the record may leave out, typed away: the box holds none.
    if (typedEmpty()) {
        typing_ = false;
        typed_.clear();
        setDate(minimumDate());
        showText(shownText());
        return true;
    }
    const auto d = typedDate();
    typing_ = false;
    typed_.clear();
    if (d) setDate(*d);
    showText(shownText());
    return d.has_value();
}

void DatePicker::widgetKeyPress(QKeyEvent* e) {
    if (isReadOnly()) {
        Widget<QDateEdit>::widgetKeyPress(e);
        return;
    }
    const QString t = e->text();
    const bool mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const bool dateChar = !mods && t.size() == 1 &&
                          (t.at(0).isDigit() || t.at(0) == u'.' || t.at(0) == u'/' || t.at(0) == u'-');
    if (dateChar) {
        if (!typing_) {
            typing_ = true;
            typed_.clear();
        }
        if (typed_.size() < 10) typed_ += t;
        showText(typed_);
        return;
    }
    if (e->key() == Qt::Key_Backspace && !mods) {
        if (!typing_) {
            typing_ = true;
            // An empty box has nothing to take back.
            typed_ = showsNoDate() ? QString() : text::displayDate(date());
        }
        typed_.chop(1);
        showText(typed_);
        return;
    }
    if (e->key() == Qt::Key_Delete && !mods && mayBeEmpty_) {
        // The whole date goes at once, as a box's text selected on entry would.
        typing_ = true;
        typed_.clear();
        showText(typed_);
        return;
    }
    if (e->key() == Qt::Key_Escape && typing_) {
        dropTyping();
        return;
    }
    if (typing_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Enter without a successor: the date is taken or refused here.
        if (!takeTyped()) {
            refused_ = true;
            lostFocusStep();
        }
        return;
    }
    if (typing_) {
        // Any other key (arrows, the calendar) works on the date as it stands:
        // a whole typed date first, else what was shown before.
        if (!takeTyped()) showText(shownText());
    }
    Widget<QDateEdit>::widgetKeyPress(e);
}

void DatePicker::focusInEvent(QFocusEvent* e) {
    // Coming back from another window: a refusal nobody was told of is dropped.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) refused_ = false;
    Widget<QDateEdit>::focusInEvent(e);
}

void DatePicker::focusOutEvent(QFocusEvent* e) {
    if (typing_ && (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)) {
        // Another window or the calendar took the focus for a while: the typing goes on.
        QWidget::focusOutEvent(e);
        return;
    }
    if (!takeTyped()) refused_ = true;
    Widget<QDateEdit>::focusOutEvent(e);
}

void DatePicker::lostFocusStep() {
    if (!refused_) return;
    refused_ = false;
    msgBox(message_);
    // The field that caused the message gets the focus back.
    if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
