#include "platform/forms/combobox.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QCompleter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMap>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/turkish.h"

namespace ui {

namespace {

// Qt makes the first item of an empty combo current and rewrites the edit text
// when items come and go; a window's typed text must stay as typed.
class KeepText {
public:
    explicit KeepText(QComboBox* c) : c_(c), text_(c->currentText()), index_(c->currentIndex()) {}
    ~KeepText() {
        const QSignalBlocker quiet(c_);
        if (index_ < 0 && c_->currentIndex() >= 0) c_->setCurrentIndex(-1);
        if (c_->isEditable() && c_->currentText() != text_) c_->setEditText(text_);
    }

private:
    QComboBox* c_;
    QString text_;
    int index_;
};

// The items of a combo filled in bulk: the texts in one list, any other role
// of an item (the item data) in a map of its own, empty and unallocated unless set.
class TextListModel : public QAbstractListModel {
public:
    explicit TextListModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(texts_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts_.size()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return texts_.at(index.row());
        return roles_.at(index.row()).value(role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= texts_.size()) return false;
        if (role == Qt::DisplayRole || role == Qt::EditRole) texts_[index.row()] = value.toString();
        else if (value.isValid()) roles_[index.row()].insert(role, value);
        else roles_[index.row()].remove(role);
        emit dataChanged(index, index, {role});
        return true;
    }

    bool insertRows(int row, int count, const QModelIndex& parent = {}) override {
        if (parent.isValid() || row < 0 || row > texts_.size() || count < 1) return false;
        beginInsertRows({}, row, row + count - 1);
        texts_.insert(row, count, QString());
        roles_.insert(row, count, QMap<int, QVariant>());
        endInsertRows();
        return true;
    }

    bool removeRows(int row, int count, const QModelIndex& parent = {}) override {
        if (parent.isValid() || row < 0 || count < 1 || row + count > texts_.size()) return false;
        beginRemoveRows({}, row, row + count - 1);
        texts_.remove(row, count);
        roles_.remove(row, count);
        endRemoveRows();
        return true;
    }

    // Every row replaced: the old ones removed and the new ones inserted, each
    // as one notice, as clearing the combo and adding its items would.
    void replace(QStringList texts) {
        if (!texts_.isEmpty()) removeRows(0, int(texts_.size()));
        if (texts.isEmpty()) return;
        beginInsertRows({}, 0, int(texts.size()) - 1);
        roles_ = QList<QMap<int, QVariant>>(texts.size());
        texts_ = std::move(texts);
        endInsertRows();
    }

private:
    QStringList texts_;
    QList<QMap<int, QVariant>> roles_;
};

qint64 gBreatheAfterMs = 20;

// A completer on no list that a box's line edit holds while the box takes it.
QCompleter* idleCompleter() {
    static QPointer<QCompleter> idle;
    if (!idle) idle = new QCompleter(QCoreApplication::instance());
    return idle;
}

// Thrown through a read to end it.
struct FillEnded {};

}  // namespace

ComboBox::ComboBox(QWidget* parent) : ComboBox(parent, true) {}

ComboBox::ComboBox(QWidget* parent, bool editable) : Widget<QComboBox>(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setMaxVisibleItems(12);
    if (editable) {
        // Our line edit makes the box editable. setEditable(true) would first make
        // Qt's own line edit, to be thrown away, and the popup with its list at
        // once, a third of the box's cost; the popup is made when it first opens,
        // set up for an editable box then.
        edit_ = new LineEdit(this);
        // Completion is ours. A line edit without a completer gets one from
        // setLineEdit, made on the box's list, only to be thrown away: the
        // edit holds the idle one meanwhile.
        edit_->setCompleter(idleCompleter());
        setLineEdit(edit_);
        setCompleter(nullptr);
        // Qt makes the item matching the text current, and raises activated, when the
        // edit field finishes (Enter, leaving it). Typed text is no choice from the
        // list: only the list itself (its popup, the arrow keys) raises Click.
        disconnect(edit_, &QLineEdit::editingFinished, this, nullptr);
        disconnect(edit_, &QLineEdit::returnPressed, this, nullptr);
        connect(edit_, &QLineEdit::textEdited, this, [this] { typed(); });
    } else {
        completion_ = Completion::Off;
        keys_ = ComboKeys::None;
    }
    connect(this, &QComboBox::activated, this, [this] { chosen(); });
    watchList();
}

void ComboBox::setText(const QString& t) {
    if (!edit_) {
        int found = -1;
        for (int i = 0; i < count() && found < 0; ++i)
            if (text::equalNoCase(itemText(i), t)) found = i;
        if (found != currentIndex()) setListIndex(found);
        return;
    }
    if (t == currentText()) return;
    {
        const QScopedValueRollback writing(writing_, true);
        setEditText(t);
    }
    fire(onChange);
}

void ComboBox::addItem(const QString& t, int index) {
    if (index < 0 && sorted_) {
        // After the last item that sorts before or with it (the list is kept sorted).
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (text::compare(itemText(mid), t) <= 0) lo = mid + 1;
            else hi = mid;
        }
        index = lo;
    }
    if (index < 0 || index > count()) index = count();
    KeepText keep(this);
    insertItem(index, t);
}

void ComboBox::addItems(const QStringList& texts) {
    if (texts.isEmpty()) return;
    KeepText keep(this);
    if (!sorted_) {
        insertItems(count(), texts);
        return;
    }
    // Equal names keep their order, after the equal ones already there.
    QStringList added = texts;
    std::stable_sort(added.begin(), added.end(),
                     [](const QString& a, const QString& b) { return text::compare(a, b) < 0; });
    if (count() == 0) {
        insertItems(0, added);
        return;
    }
    // Equal names after the equal ones there: the sort above kept their order.
    for (const QString& t : added) addItem(t);   // by binary search each
}

void ComboBox::setList(QStringList texts) {
    KeepText keep(this);
    if (sorted_) {
        const auto before = [](const QString& a, const QString& b) { return text::compare(a, b) < 0; };
        // A read in the list's order is taken as it is.
        if (!std::is_sorted(texts.begin(), texts.end(), before)) std::stable_sort(texts.begin(), texts.end(), before);
    }
    auto* m = dynamic_cast<TextListModel*>(model());
    if (!m) {
        m = new TextListModel(this);
        setModel(m);   // the combo's own item model goes with it
        watchList();
    }
    m->replace(std::move(texts));
}

void ComboBox::setBreatheAfter(int ms) { gBreatheAfterMs = std::max(0, ms); }

bool ComboBox::fill(const TextStream& stream) {
    const quint64 mine = ++fills_;
    QPointer<ComboBox> self(this);
    if (reading_++ == 0) typedWhileReading_ = false;
    QStringList texts;
    QElapsedTimer clock;
    clock.start();
    qint64 nextBreath = gBreatheAfterMs;
    // Only a box on screen lets the events through (a window filling it in its load reads at once).
    const bool onScreen = isVisible();
    const auto breathe = [&] {
        if (!onScreen || clock.elapsed() < nextBreath) return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!self || !isVisible() || fills_ != mine) throw FillEnded{};
        nextBreath = clock.elapsed() + gBreatheAfterMs;
    };
    try {
        const db::StepAside aside(breathe, [&] { return !self || fills_ != mine; });
        stream([&](const QString& t) {
            if (fills_ != mine) throw FillEnded{};   // a newer fill began in a handler of this read
            texts << t;
            breathe();
        });
        if (!self || fills_ != mine) throw FillEnded{};
    } catch (const FillEnded&) {
        if (self) --reading_;   // a box deleted meanwhile is not touched
        return false;
    } catch (...) {
        if (self) --reading_;
        throw;
    }
    --reading_;
    setList(std::move(texts));
    // Keys typed while the read let them through met the old list: the text
    // they left is completed from the new one, unless the old one completed it.
    if (typedWhileReading_ && edit_ && edit_->hasFocus() && !edit_->hasSelectedText()) {
        typedWhileReading_ = false;
        trap([this] { complete(); });
    }
    return true;
}

void ComboBox::removeItem(int index) {
    if (index < 0 || index >= count())
        throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz liste sırası"));
    KeepText keep(this);
    QComboBox::removeItem(index);
}

int ComboBox::listIndex() const {
    const QString t = currentText();
    if (currentIndex() >= 0 && itemText(currentIndex()) == t) return currentIndex();
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == t) return i;
    return -1;
}

int ComboBox::itemNamedBy(const QString& typed) const {
    if (typed.isEmpty()) return -1;
    for (int i = 0; i < count(); ++i)
        if (text::equalNoCase(itemText(i), typed)) return i;
    for (int i = 0; i < count(); ++i)
        if (text::startsWithNoCase(itemText(i), typed)) return i;
    return -1;
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= count())
        throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz liste sırası"));
    {
        const QScopedValueRollback writing(writing_, true);
        setCurrentIndex(index);
        if (index < 0 && edit_) setEditText(QString());
    }
    fire(onClick);
}

int ComboBox::selStart() const {
    if (!edit_) return 0;
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

int ComboBox::selLength() const { return edit_ && edit_->hasSelectedText() ? int(edit_->selectedText().size()) : 0; }

void ComboBox::setSelStart(int start) {
    if (edit_) edit_->setCursorPosition(qBound(0, start, int(currentText().size())));
}

void ComboBox::setSelLength(int length) {
    if (!edit_) return;
    const int start = selStart();
    edit_->setSelection(start, qBound(0, length, int(currentText().size()) - start));
}

QString ComboBox::selText() const { return edit_ ? edit_->selectedText() : QString(); }

void ComboBox::setLocked(bool on) {
    if (edit_) edit_->setReadOnly(on);
}

void ComboBox::gotFocusStep() {
    if (selectOnFocus_ && edit_) edit_->selectAllKeepingClick(lastFocusReason() == Qt::MouseFocusReason);
}

void ComboBox::keyDownStep(int& code, int) {
    if (!edit_) return;
    const bool right = code == key::Right, back = code == key::Back;
    switch (keys_) {
    case ComboKeys::Convention:
        if (right) postKey(nullptr, Qt::Key_Return);
        if (back) edit_->end(false);
        AutoCompleteSkip = back ? 1 : 0;
        break;
    case ComboKeys::BackspaceOnly:
        if (back) edit_->end(false);
        AutoCompleteSkip = back ? 1 : 0;
        break;
    case ComboKeys::NoFlag:
        if (right) postKey(nullptr, Qt::Key_Return);
        if (back) edit_->end(false);
        break;
    case ComboKeys::None:
        break;
    }
}

// The completion belongs to the event it comes with: a failure in it is
// reported and ends that event before the window's handler.
void ComboBox::typed() {
    if (writing_) return;
    if (reading_) typedWhileReading_ = true;
    if (completion_ == Completion::Typing || completion_ == Completion::TypingAlways)
        if (!trap([this] { complete(); })) return;
    fire(onChange);
}

void ComboBox::chosen() {
    if (completion_ == Completion::Click)
        if (!trap([this] { complete(); })) return;
    fire(onClick);
}

void ComboBox::complete() {
    if (!edit_) return;
    if (completion_ != Completion::TypingAlways && AutoCompleteSkip == 1) return;
    const QString typedText = currentText();
    if (typedText.isEmpty()) return;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (!text::startsWithNoCase(item, typedText)) continue;
        const int caret = qMin(edit_->cursorPosition(), int(item.size()));
        {
            const QScopedValueRollback writing(writing_, true);
            edit_->setText(item);
        }
        edit_->setSelection(caret, int(item.size()) - caret);
        return;
    }
}

void ComboBox::watchList() {
    widest_ = -1;
    QAbstractItemModel* m = model();
    const auto changed = [this] { widest_ = -1; };
    connect(m, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m, &QAbstractItemModel::dataChanged, this, changed);
    connect(m, &QAbstractItemModel::modelReset, this, changed);
    connect(m, &QAbstractItemModel::layoutChanged, this, changed);
}

int ComboBox::widestItem() {
    // Measured once per change of the list: a list of thousands of names is not
    // measured again at each opening. In fractions of a pixel, rounded up: a
    // text a fraction wider than its row is still elided.
    if (widest_ < 0) {
        const QFontMetricsF fm(view()->font());
        qreal widest = 0;
        for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
        widest_ = int(std::ceil(widest));
    }
    return widest_;
}

void ComboBox::showPopup() {
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (popup == window() || !popup->isVisible()) return;
    // The row's text margins (the item delegate's), and what the popup draws
    // around the rows: its frame and, in a long list, the scroll bar.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int around = popup->width() - list->viewport()->width();
    QScreen* screen = popup->screen() ? popup->screen() : this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    int width = widestItem() + margins + around;
    if (area.isValid()) width = std::min(width, area.width());
    if (width <= popup->width()) return;
    QRect g = popup->geometry();
    g.setWidth(width);
    if (area.isValid()) {
        if (g.right() > area.right()) g.moveRight(area.right());
        if (g.left() < area.left()) g.moveLeft(area.left());
    }
    popup->setGeometry(g);
}

bool ComboBox::textShowsWhole() const {
    const QString t = currentText();
    if (t.isEmpty()) return true;
    int room;
    if (edit_) {
        // A line edit keeps 2 pixels beside its text on each side.
        room = edit_->contentsRect().width() - 4;
    } else {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        room = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width() - 2;
    }
    return QFontMetricsF(font()).horizontalAdvance(t) <= room;
}

bool ComboBox::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && !textShowsWhole()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), currentText(), this, rect());
        return true;
    }
    return Widget<QComboBox>::event(e);
}

PlainCombo::PlainCombo(QWidget* parent) : ComboBox(parent) {
    setCompletion(Completion::Off);
    setKeys(ComboKeys::None);
}

DropDownList::DropDownList(QWidget* parent) : ComboBox(parent, false) {}

}  // namespace ui
