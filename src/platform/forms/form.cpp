#include "platform/forms/form.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/fit.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/wheel.h"

namespace ui {

namespace {

Form* formOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = dynamic_cast<Form*>(p)) return f;
    return nullptr;
}

// The first control of a window that takes the focus by Tab.
QWidget* firstFocusable(QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    }
    return nullptr;
}

}  // namespace

// ---- Form -----------------------------------------------------------------------------

Form::Form(const QString& codeName) {
    setObjectName(codeName);
    setWindowTitle(codeName);
    setAutoFillBackground(true);
    setBackColor(windowBackground());
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    hide();
}

Form::~Form() { forms().forget(this); }

void Form::setCaption(const QString& caption) {
    setWindowTitle(caption);
    if (sub_) sub_->setWindowTitle(caption);
}

void Form::setFormSize(int widthTwips, int heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
    fixedSize_ = true;
    applyGeometry(Sizing::Exact);
}

void Form::setFormSizeResizable(int widthTwips, int heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
    fixedSize_ = false;
    applyGeometry(Sizing::Exact);
}

void Form::setBorderStyle(BorderStyle style) {
    borderless_ = style == BorderStyle::None;
    if (!borderless_) fixedSize_ = style == BorderStyle::FixedSingle;
    applyGeometry();
}

BorderStyle Form::borderStyle() const {
    if (borderless_) return BorderStyle::None;
    return fixedSize_ ? BorderStyle::FixedSingle : BorderStyle::Sizable;
}

void Form::setFormPosition(int leftTwips, int topTwips) {
    left_ = leftTwips;
    top_ = topTwips;
    applyGeometry(Sizing::Keep);
}

namespace {

// Keeps a child window where the program put it: a drag on the frame is
// dropped (the title bar's buttons still take their clicks) and the system
// menu loses its "Move", which would move it by the arrow keys.
class FixedPlace : public QObject {
public:
    static constexpr auto Name = "fixedPlace";
    explicit FixedPlace(QMdiSubWindow* sub) : QObject(sub), menu_(sub->systemMenu()) {
        setObjectName(QLatin1String(Name));
        sub->installEventFilter(this);
        if (!menu_) return;
        const QList<QAction*> actions = menu_->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions[i]->text() == QMdiSubWindow::tr("&Move")) {
                move_ = actions[i];
                next_ = i + 1 < actions.size() ? actions[i + 1] : nullptr;
                menu_->removeAction(move_);
                break;
            }
    }
    // Movable again: the menu gets its "Move" back where it was, and the
    // filter goes.
    void release() {
        if (menu_ && move_) menu_->insertAction(next_, move_);
        parent()->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton);
    }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> move_, next_;
};

FixedPlace* fixedPlaceOf(QMdiSubWindow* sub) {
    return static_cast<FixedPlace*>(
        sub->findChild<QObject*>(QLatin1String(FixedPlace::Name), Qt::FindDirectChildrenOnly));
}

void keepInPlace(QMdiSubWindow* sub) {
    if (sub && !fixedPlaceOf(sub)) new FixedPlace(sub);
}

}  // namespace

void Form::setMovable(bool on) {
    movable_ = on;
    if (!on) keepInPlace(sub_);
    else if (FixedPlace* f = sub_ ? fixedPlaceOf(sub_) : nullptr) {
        f->setObjectName(QString());
        f->release();
    }
}

namespace {
QWidget* frameOf(const Form* f, QMdiSubWindow* sub) { return sub ? static_cast<QWidget*>(sub) : const_cast<Form*>(f); }
}  // namespace

int Form::formWidthTwips() const {
    if (!attached_ && width_ > 0) return width_;
    return toTwips(width() + (borderless_ ? 0 : 2 * kOriginalBorderPixels));
}
int Form::formHeightTwips() const {
    if (!attached_ && height_ > 0) return height_;
    return toTwips(height() + (borderless_ ? 0 : 2 * kOriginalBorderPixels + kOriginalCaptionPixels));
}
int Form::formLeftTwips() const { return toTwips(frameOf(this, sub_)->x()); }
int Form::formTopTwips() const { return toTwips(frameOf(this, sub_)->y()); }

void Form::declare(ChildWindow traits) {
    traits_ = std::move(traits);
    if (!traits_.edits.isEmpty()) setEditControls(traits_.edits);
    if (traits_.left >= 0 && traits_.top >= 0) setFormPosition(traits_.left, traits_.top);
    if (!traits_.movable) setMovable(false);
    if (!traits_.writing.isEmpty()) setWritingControls(traits_.writing);
}

void Form::setBackColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void Form::setMinMaxButtons(bool minimize, bool maximize) {
    minButton_ = minimize;
    maxButton_ = maximize;
    applyGeometry();
}

void Form::applyGeometry(Sizing sizing) {
    QWidget* frame = frameOf(this, sub_);
    if (sub_) {
        Qt::WindowFlags flags = Qt::SubWindow;
        if (borderless_) {
            flags |= Qt::FramelessWindowHint;
        } else {
            flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (minButton_) flags |= Qt::WindowMinimizeButtonHint;
            if (maxButton_) flags |= Qt::WindowMaximizeButtonHint;
        }
        // Setting flags re-creates the frame (and hides it): only on a real change.
        if (sub_->windowFlags() != flags) {
            const bool shown = sub_->isVisible();
            sub_->setWindowFlags(flags);
            if (shown) sub_->show();
        }
    } else if (!isWindow()) {
        return;  // not framed yet: applied when attached
    } else if (attached_) {
        const Qt::WindowFlags flags = borderless_ ? Qt::Window | Qt::FramelessWindowHint : Qt::Window;
        if (windowFlags() != flags) {
            const bool shown = isVisible();
            setWindowFlags(flags);
            if (shown) show();
        }
    }
    if (attached_ && width_ > 0 && height_ > 0 && sizing != Sizing::Keep) {
        // The client area a window's description leaves inside its outer size (fit.h).
        QSize client(tw(width_), tw(height_));
        if (!borderless_) client -= QSize(2 * kOriginalBorderPixels, 2 * kOriginalBorderPixels + kOriginalCaptionPixels);
        if (fixedSize_ && sizing == Sizing::HoldControls) {
            // Controls the table places beyond it would be cut: the window holds them all.
            const QRect extent = controlsExtent(this);
            if (!extent.isEmpty())
                client = client.expandedTo(QSize(extent.right() + 1 + kClientMarginPixels,
                                                 extent.bottom() + 1 + kClientMarginPixels));
        }
        client = client.expandedTo(QSize(1, 1));
        QSize outer = client;
        if (sub_) {
            sub_->ensurePolished();
            const QMargins m = sub_->contentsMargins();
            outer += QSize(m.left() + m.right(), m.top() + m.bottom());
        }
        if (fixedSize_ && sub_ && sub_->isMaximized()) {
            fitMaximised(true);   // the size counts again once it is restored
        } else if (fixedSize_) {
            setFixedSize(client);
            if (sub_) sub_->setFixedSize(outer);
        } else {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (sub_) {
                sub_->setMinimumSize(0, 0);
                sub_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                sub_->resize(outer);
            }
            resize(client);
        }
    }
    if (left_ >= 0 && top_ >= 0) frame->move(tw(left_), tw(top_));
}

void Form::fitMaximised(bool maximised) {
    if (!sub_ || !fixedSize_) return;
    if (!maximised) {
        applyGeometry();
        return;
    }
    // Maximised, the window's controls stay where they stand and its
    // background fills the rest of the area.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    sub_->setMinimumSize(0, 0);
    sub_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QMdiArea* area = sub_->mdiArea()) sub_->setGeometry(area->viewport()->rect());
}

void Form::attach(QMdiArea* area) {
    attached_ = true;
    if (topLevel_ || !area) {
        setParent(nullptr);
        setWindowFlags(borderless_ ? Qt::Window | Qt::FramelessWindowHint : Qt::Window);
        setWindowTitle(windowTitle());
    } else {
        // Sizes set before framing went to the window itself; from now on they are
        // the sub-window's, and the window fills what its frame leaves.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        sub_ = new QMdiSubWindow;
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setWidget(this);
        sub_->setWindowTitle(windowTitle());
        sub_->setWindowIcon(QIcon(QPixmap(1, 1)));  // no toolkit icon in the title bar
        area->addSubWindow(sub_);
        sub_->hide();
        if (!movable_) keepInPlace(sub_);
        // The area maximises a window shown while another is maximised: one of
        // fixed size must fill the area then, or the window behind it shows
        // beside it (its buttons twice on screen).
        QObject::connect(sub_, &QMdiSubWindow::windowStateChanged, this,
                         [this](Qt::WindowStates, Qt::WindowStates now) { fitMaximised(now & Qt::WindowMaximized); });
    }
    applyGeometry();
}

void Form::detach() {
    if (sub_) {
        sub_->hide();
        if (QMdiArea* area = sub_->mdiArea()) area->removeSubWindow(sub_);
        QMdiSubWindow* sub = sub_;
        sub_ = nullptr;
        sub->deleteLater();  // takes this window with it
    } else {
        hide();
        deleteLater();
    }
}

void Form::showWindow() {
    if (!loaded_) return;
    applyGeometry();  // controls placed or shown since the size was set
    if (sub_) {
        // Shown again from its own handlers, it keeps the control it came from.
        QWidget* from = handlingControl();
        if (!from || !isAncestorOf(from)) returnFocus_ = from && from->window() == window() ? from : nullptr;
        keepInsideArea();
        // The window inside is shown with its frame, before the area makes the
        // frame the active one: a window that lists in its activation then
        // reads with its grid on screen (the first page painted at once, the
        // events let through).
        show();
        sub_->show();
        keepInsideArea();  // the area places a sub-window the first time it is shown
        sub_->raise();
        if (QMdiArea* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
        countWindowShown();
        comeForward();
        // A window shown later, the dashboard too, takes the front from one shown before.
        forms().lastShown_ = nullptr;
        if (!traits_.backdrop && from) {
            // The control's event that showed it may still be moving the focus in
            // the window it came from (Enter moving on, a LostFocus): once that
            // event is over, the window shown last takes the front and the focus again.
            forms().lastShown_ = this;
            QPointer<Form> self(this);
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (self && self->loaded_ && forms().lastShown_ == self && self->sub_ && self->sub_->isVisible())
                        self->comeForward();
                },
                Qt::QueuedConnection);
        }
    } else {
        show();
        raise();
        activateWindow();
    }
}

void Form::keepInsideArea() {
    QMdiArea* area = sub_ ? sub_->mdiArea() : nullptr;
    if (!area) return;
    // The area placed the window before its load gave it its size: a window that
    // would stand out beyond the right or bottom edge moves in. One larger than
    // the area keeps its place in that direction: moving it would not show it whole.
    const QSize room = area->viewport()->size();
    if (room.isEmpty()) return;
    const QPoint at = sub_->pos();
    const auto inside = [](int pos, int size, int roomSize) {
        return size > roomSize ? pos : std::clamp(pos, 0, roomSize - size);
    };
    const int x = inside(at.x(), sub_->width(), room.width());
    const int y = inside(at.y(), sub_->height(), room.height());
    if (QPoint(x, y) != at) sub_->move(x, y);
}

const QString Form::DefaultCloseQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Çıkış İşlemi Yapıyorsunuz. Çıkış İşlemi Yapılsın mı?");
const QString Form::NewRecordCaption = QStringLiteral("Yeni");

QWidget* Form::newRecordButton() const {
    if (traits_.newRecord) return traits_.newRecord;
    QWidget* found = nullptr;
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (!dynamic_cast<Control*>(b) || b->text() != NewRecordCaption || formOf(b) != this) continue;
        if (dynamic_cast<QCheckBox*>(b) || dynamic_cast<QRadioButton*>(b)) continue;
        if (found) return nullptr;   // several: which one starts the record is the window's to say
        found = b;
    }
    return found;
}

QWidget* Form::newRecordField() const {
    if (traits_.newRecordField) return traits_.newRecordField;
    const auto* self = static_cast<const QWidget*>(this);
    for (QWidget* w = self->nextInFocusChain(); w && w != self; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || w->focusProxy() || formOf(w) != this) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()) continue;
        Control* c = controlOf(w);
        if (!c || c->widget() != w) continue;
        if (dynamic_cast<QAbstractButton*>(w) && !dynamic_cast<QCheckBox*>(w) && !dynamic_cast<QRadioButton*>(w))
            continue;
        if (dynamic_cast<QAbstractItemView*>(w) || dynamic_cast<QTabWidget*>(w)) continue;
        if (auto* line = dynamic_cast<QLineEdit*>(w); line && line->isReadOnly()) continue;
        return w;
    }
    return nullptr;
}

void Form::focusNewRecordField() {
    QWidget* field = newRecordField();
    if (!isLoaded() || !field || !field->isVisible() || !field->isEnabled()) return;
    field->setFocus(Qt::OtherFocusReason);
}

void Form::afterButtonClick(QWidget* button) {
    if (!isLoaded() || !button || button != newRecordButton()) return;
    // The click put the focus somewhere itself, or kept what was typed ("Hayır").
    if (QApplication::focusWidget() != button || hasUnsavedEdits()) return;
    QWidget* field = newRecordField();
    if (field && field->isVisible() && field->isEnabled()) field->setFocus(Qt::OtherFocusReason);
}

const QString Form::NewRecordQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");

void Form::setEditControls(const QList<QWidget*>& controls) {
    // Only the user's own edits count: the signals below are raised by typing,
    // choosing and clicking, not by the program's setText, setValue and the like
    // (a date field and a memo say nothing of who changed them, so there the
    // change must come while the field has the focus).
    const auto edited = [this] {
        if (loaded_ && !loading_) unsaved_ = true;
    };
    for (QWidget* w : controls) {
        if (!w) continue;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            connect(line, &QLineEdit::textEdited, this, edited);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->lineEdit()) connect(combo->lineEdit(), &QLineEdit::textEdited, this, edited);
            connect(combo, &QComboBox::activated, this, edited);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            connect(button, &QAbstractButton::clicked, this, edited);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            // The spin box says "changed" at every Enter, the date the same:
            // only another date is an edit.
            connect(date, &QDateTimeEdit::dateTimeChanged, this,
                    [date, edited, last = date->dateTime()](const QDateTime& now) mutable {
                        if (now == last) return;
                        last = now;
                        if (date->hasFocus() || calendarOpen(date)) edited();
                    });
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            connect(memo, &QPlainTextEdit::textChanged, this, [memo, edited] {
                if (memo->hasFocus()) edited();
            });
        }
    }
}

bool Form::mayDropUnsavedEdits(const QString& question) {
    if (!unsaved_ || readOnly_) return true;
    return msgBox(question.isEmpty() ? closeQuestion_ : question, Buttons::YesNo) == Answer::Yes;
}

bool Form::hasFocusInside() const {
    QWidget* f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

void Form::comeForward() {
    QMdiArea* area = sub_ ? sub_->mdiArea() : nullptr;
    if (!area || sub_->isMinimized()) return;
    // A login or a dialog in front of the main window keeps the keyboard.
    if (QWidget* active = QApplication::activeWindow(); active && active != area->window()) return;
    sub_->raise();
    if (area->activeSubWindow() != sub_) area->setActiveSubWindow(sub_);
    if (hasFocusInside()) return;
    QWidget* target = focusWidget();
    if (!target || !isAncestorOf(target) || !target->isVisible() || !target->isEnabled()) target = firstFocusable(this);
    if (target) target->setFocus(Qt::OtherFocusReason);
}

bool Form::unload() {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    QPointer<Form> alive(this);
    bool cancel = false;
    trap([&] { cancel = !mayDropUnsavedEdits(); });
    if (!alive) return true;
    if (!cancel) trap([&] { onQueryUnload(cancel); });
    if (!cancel) trap([&] { onUnload(cancel); });
    if (!alive) return true;
    unloading_ = false;
    if (cancel) return false;
    loaded_ = false;
    forms().forget(this);
    UnhookMouseWheel(this);
    // Closing the active window, the MDI area would activate (and raise) the
    // window it opened first, the dashboard, over every other: the window that
    // lay below this one is activated before it goes, which leaves the area
    // nothing to choose.
    if (QMdiArea* area = sub_ ? sub_->mdiArea() : nullptr; area && area->activeSubWindow() == sub_) {
        // Opened from a control of another window, the focus goes back to that
        // control, unless the closing steps already put it somewhere else or that
        // window no longer lies right below this one (it sent itself behind).
        QWidget* back = returnFocus_;
        Form* opener = back ? formOf(back) : nullptr;
        const bool returning = opener && opener->loaded_ && opener->sub_ && opener->sub_->isVisible() &&
                               forms().windowBelow(sub_) == opener->sub_ &&
                               !opener->sub_->isMinimized() && back->isVisible() && back->isEnabled() &&
                               (hasFocusInside() || !QApplication::focusWidget());
        if (returning) {
            area->setActiveSubWindow(opener->sub_);
            back->setFocus(Qt::OtherFocusReason);
        } else if (QMdiSubWindow* below = forms().windowBelow(sub_)) {
            area->setActiveSubWindow(below);
        }
    }
    detach();
    return true;
}

void Form::bringToFront() {
    // Brought forward on purpose, it keeps the front over a window shown before.
    if (forms().lastShown_ != this) forms().lastShown_ = nullptr;
    if (sub_) {
        sub_->raise();
    } else {
        raise();
    }
}

void Form::sendToBack() {
    if (sub_) {
        sub_->lower();
    } else {
        lower();
    }
}

void Form::setWritingControls(std::initializer_list<QWidget*> controls) {
    setWritingControls(QList<QWidget*>(controls));
}

void Form::setWritingControls(const QList<QWidget*>& controls) {
    for (const QPointer<QWidget>& w : writing_)
        if (w) w->removeEventFilter(this);
    writing_.clear();
    for (QWidget* w : controls) {
        if (!w) continue;
        writing_.append(w);
        w->installEventFilter(this);
    }
    if (readOnly_) setReadOnly(true);
}

bool Form::isWritingControl(const QWidget* w) const {
    for (const QPointer<QWidget>& c : writing_)
        if (c == w) return true;
    return false;
}

void Form::setReadOnly(bool on) {
    if (on == readOnly_) {
        if (on)
            for (const QPointer<QWidget>& w : writing_)
                if (w) w->setEnabled(false);
        return;
    }
    readOnly_ = on;
    if (on) {
        // Those enabled now come back when the window is opened with full rights again.
        heldBack_.clear();
        for (const QPointer<QWidget>& w : writing_) {
            if (!w || !w->isEnabled()) continue;
            heldBack_.append(w);
            w->setEnabled(false);
        }
    } else {
        for (const QPointer<QWidget>& w : heldBack_)
            if (w) w->setEnabled(true);
        heldBack_.clear();
    }
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    // A writing control of a read-only window stays disabled whatever enables it.
    if (readOnly_ && e->type() == QEvent::EnabledChange) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isEnabled() && isWritingControl(w)) w->setEnabled(false);
    }
    return QWidget::eventFilter(watched, e);
}

QWidget* Form::activeControl() const { return activeControlOf(const_cast<Form*>(this)); }

void Form::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    const bool surface = onSurface(p);
    surfacePressed_ = surface && e->button() == Qt::LeftButton;
    if (loaded_ && surface)
        trap([&] { onMouseDown(buttonCode(e->button()), shiftState(e->modifiers()), toTwips(p.x()), toTwips(p.y())); });
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    const bool click = surfacePressed_ && e->button() == Qt::LeftButton && onSurface(e->position().toPoint());
    if (e->button() == Qt::LeftButton) surfacePressed_ = false;
    if (loaded_ && click) trap([this] { onClick(); });
}

void Form::mouseDoubleClickEvent(QMouseEvent* e) {
    // Not the base handler: it would raise a second MouseDown, and windows count one per click.
    e->ignore();
    if (loaded_ && e->button() == Qt::LeftButton && onSurface(e->position().toPoint())) trap([this] { onDblClick(); });
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!loaded_) return;
    if (traits_.sendsBackdropBack) forms().sendBackdropBack();
    trap([this] { onResize(); });
}

void Form::closeEvent(QCloseEvent* e) {
    // Closing the window (its title bar, the frame) is an unload, which may refuse.
    if (loaded_) {
        e->ignore();
        unload();
        return;
    }
    QWidget::closeEvent(e);
}

void Form::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A top-level window is activated by the window system, not by the MDI area.
    if (e->type() == QEvent::ActivationChange && !sub_ && loaded_ && isActiveWindow())
        forms().activated(this);
}

// ---- Forms ----------------------------------------------------------------------------------

Forms& forms() {
    static Forms* registry = new Forms;
    return *registry;
}

Form* Forms::load(std::type_index type, Form* f) {
    byType_[type] = f;
    f->attach(area_);
    f->loaded_ = true;
    f->loading_ = true;
    QPointer<Form> alive(f);
    // A needs check that fails is reported and counts as not met.
    bool met = true;
    if (f->traits_.needs && !(trap([&] { met = f->traits_.needs(); }) && met)) {
        f->unload();
        return nullptr;
    }
    if (f->traits_.wheelPaging) HookMouseWheel(f);
    trap([f] { f->onLoad(); });
    if (!alive) return nullptr;
    f->loading_ = false;
    if (f->loaded_) f->applyGeometry();  // the load may have placed or shown controls
    return f->loaded_ ? f : nullptr;
}

void Forms::forget(Form* f) {
    for (auto it = byType_.begin(); it != byType_.end(); ++it) {
        if (it->second.data() == f || it->second.isNull()) {
            byType_.erase(it);
            return;
        }
    }
}

void Forms::registerWindow(const QString& code, std::function<Form*()> opener) {
    openers_.insert(code, std::move(opener));
}

Form* Forms::load(const QString& code) {
    auto it = openers_.find(code);
    if (it == openers_.end()) return nullptr;
    return it.value()();
}

Form* Forms::open(const QString& code) {
    Form* f = load(code);
    if (f) f->showWindow();
    return f;
}

QList<Form*> Forms::loaded() const {
    QList<Form*> out;
    for (const auto& [type, f] : byType_)
        if (f && f->isLoaded()) out.append(f.data());
    return out;
}

Form* Forms::findLoaded(const QString& code) const {
    for (const auto& [type, f] : byType_)
        if (f && f->isLoaded() && f->codeName() == code) return f.data();
    return nullptr;
}

bool Forms::unload(const QString& code) {
    Form* f = findLoaded(code);
    return !f || f->unload();
}

Form* Forms::backdrop() const {
    for (const auto& [type, f] : byType_)
        if (f && f->isLoaded() && f->traits_.backdrop) return f.data();
    return nullptr;
}

void Forms::sendBackdropBack() const {
    if (Form* b = backdrop()) b->sendToBack();
}

QMdiSubWindow* Forms::windowBelow(QMdiSubWindow* sub) const {
    if (!area_) return nullptr;
    const QList<QMdiSubWindow*> stack = area_->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = stack.indexOf(sub) - 1; i >= 0; --i)
        if (stack[i]->isVisible() && !stack[i]->isMinimized()) return stack[i];
    return nullptr;
}

int Forms::windowsShown() { return ui::windowsShown(); }

// A control knows its window only as the host it asks (control.h); the window
// class is what an opener or a picker holds.
Form* Control::form() const { return dynamic_cast<Form*>(host()); }

bool Forms::unloadAll() {
    // Children in front first, as the frame closes them.
    QList<Form*> all = loaded();
    if (area_) {
        QList<Form*> ordered;
        const auto subs = area_->subWindowList(QMdiArea::StackingOrder);
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            if (auto* f = dynamic_cast<Form*>((*it)->widget()); f && all.contains(f)) ordered.append(f);
        for (Form* f : all)
            if (!ordered.contains(f)) ordered.append(f);
        all = ordered;
    }
    for (Form* f : all) {
        QPointer<Form> alive(f);
        if (alive && alive->isLoaded() && !alive->unload()) return false;
    }
    return true;
}

void Forms::setMdiArea(QMdiArea* area) {
    area_ = area;
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (!sub) return;
            if (auto* f = dynamic_cast<Form*>(sub->widget())) activated(f);
        });
}

void Forms::activated(Form* f) {
    // Only a change of the active window counts: coming back from a message box
    // or another program is no activation.
    if (!f->isLoaded() || lastActivated_ == f) return;
    lastActivated_ = f;
    if (f->traits_.wheelPaging) HookMouseWheel(f);
    trap([f] { f->onActivate(); });
}

// ---- control tables ----------------------------------------------------------------------------

void Place::setUp(QWidget* w, Control* c, const char* name, const QString& text, int left, int top, int width,
                  int height) {
    w->setObjectName(QString::fromLatin1(name));
    c->setTableText(text);
    c->setGeometryTwips(left, top, width, height);
    QWidget* parent = w->parentWidget();
    if (parent && parent->isVisible() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
}

void place(QWidget* container, std::initializer_list<Place> rows) {
    for (const Place& p : rows) p.make(container);
}

}  // namespace ui
