#include "platform/forms/control.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>

#include "platform/text/turkish.h"

namespace ui {

// ---- focus tracking -------------------------------------------------------------
// Each window (a Form, or any other top-level window) remembers the control that
// has its focus. Qt's focus moves are reported to us after the fact; comparing
// with that control tells a move inside the window from the window losing or
// regaining the focus.

namespace {

int shownCount = 0;   // windows shown so far

struct Scope {
    QPointer<QWidget> current;
    bool leaving = false;  // a LostFocus of this window is running
};

QHash<QWidget*, Scope>& scopes() {
    static QHash<QWidget*, Scope> s;
    return s;
}

QWidget* scopeOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (dynamic_cast<ControlHost*>(p) || p->isWindow()) return p;
    }
    return nullptr;
}

// The widget that stands for w in its window: its control, or w itself.
QWidget* focusTarget(QWidget* w) {
    Control* c = controlOf(w);
    return c ? c->widget() : w;
}

void focusArrived(QWidget* now) {
    QWidget* scopeWidget = scopeOf(now);
    if (!scopeWidget) return;
    // A window that is not loaded (being built or gone) raises no focus events.
    if (auto* f = dynamic_cast<ControlHost*>(scopeWidget); f && !f->isLoaded()) return;
    auto it = scopes().find(scopeWidget);
    if (it == scopes().end()) {
        it = scopes().insert(scopeWidget, Scope{});
        QObject::connect(scopeWidget, &QObject::destroyed, [scopeWidget] { scopes().remove(scopeWidget); });
    }
    QWidget* target = focusTarget(now);
    if (it->current == target) return;  // the window got its focus back: no events
    QPointer<QWidget> prev = it->current;
    it->current = target;
    QPointer<QWidget> arriving(target);
    if (it->leaving) {
        // Moved by a LostFocus handler: the control that was about to get the focus
        // never had it, so only this one's GotFocus runs.
        if (Control* c = controlOf(target)) c->runGotFocus();
        return;
    }
    if (prev) {
        if (Control* pc = controlOf(prev)) {
            it->leaving = true;
            pc->runLostFocus();
            // The handler may have unloaded the window.
            auto again = scopes().find(scopeWidget);
            if (again == scopes().end()) return;
            again->leaving = false;
            if (again->current != target) return;  // it sent the focus elsewhere
            it = again;
        }
    }
    if (arriving && arriving->hasFocus())
        if (Control* c = controlOf(arriving)) c->runGotFocus();
}

void ensureFocusTracking() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now) focusArrived(now);
    });
}

// The controls whose events are running, innermost last.
QList<QPointer<QWidget>>& handling() {
    static QList<QPointer<QWidget>> stack;
    return stack;
}

// Marks a control's event as running for the life of the object.
class Handling {
public:
    explicit Handling(QWidget* w) { handling().append(w); }
    ~Handling() { handling().removeLast(); }
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;
};

// A control reached by the keyboard shows the focus mark. The style draws it
// only in a window marked as moved by the keyboard (WA_KeyboardFocusChange),
// which Qt sets for the Tab key itself; Enter walking the fields (and a
// window's own Enter step) moves the focus with Tab's reason but not through
// the Tab key, so a focus arriving for that reason marks the window here.
void markKeyboardMove(QWidget* w) {
    QWidget* window = w ? w->window() : nullptr;
    if (!window || window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    w->update();
}

class KeyboardMoveMark : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            markKeyboardMove(qobject_cast<QWidget*>(watched));
        return false;
    }
};

QObject* keyboardMoveMark() {
    static QPointer<QObject> mark;
    if (!mark && qApp) mark = new KeyboardMoveMark(qApp);
    return mark;
}

}  // namespace

int windowsShown() { return shownCount; }

void countWindowShown() { ++shownCount; }

ControlHost* hostOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* h = dynamic_cast<ControlHost*>(p)) return h;
    return nullptr;
}

QWidget* handlingControl() {
    for (qsizetype i = handling().size() - 1; i >= 0; --i)
        if (QWidget* w = handling().at(i)) return w;
    return nullptr;
}

Control* controlOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* c = dynamic_cast<Control*>(p)) return c;
        if (dynamic_cast<ControlHost*>(p) || p->isWindow()) return nullptr;
    }
    return nullptr;
}

QWidget* activeControlOf(QWidget* window) {
    auto it = scopes().find(window);
    return it == scopes().end() ? nullptr : it->current.data();
}

// ---- control --------------------------------------------------------------------

Control::Control(QWidget* self) : self_(self) {
    ensureFocusTracking();
    // The focus comes by click or key, never by a wheel turn over the control
    // (Qt gives it to combos and date fields before any filter sees the turn).
    if ((self->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) self->setFocusPolicy(Qt::StrongFocus);
    if (QObject* mark = keyboardMoveMark()) self->installEventFilter(mark);
}

Control::~Control() = default;

ControlHost* Control::host() const { return hostOf(self_->parentWidget()); }

void Control::setSuccessor(QWidget* next, EnterKey how) {
    successor_ = next;
    enterHow_ = how;
}

void Control::setGeometryTwips(int left, int top, int width, int height) {
    self_->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

void Control::setTableText(const QString&) {}

void Control::fire(const std::function<void()>& handler) {
    if (!live()) return;
    const Handling running(self_);
    trap(handler);
}

bool Control::live() const {
    const ControlHost* f = host();
    return !f || (f->isLoaded() && !(f->readOnly() && f->isWritingControl(self_)));
}

void Control::runGotFocus() {
    if (!live()) return;
    const Handling running(self_);
    ignoreErrors([this] { gotFocusStep(); });
    fire(onGotFocus);
}

void Control::runLostFocus() {
    if (!live()) return;
    const Handling running(self_);
    QPointer<QWidget> alive(self_);
    // The built-in step is part of the leaving: a failure in it is reported and
    // ends it before the window's handler.
    if (!trap([this] { lostFocusStep(); })) return;
    if (alive) fire(onLostFocus);
}

bool Control::enterNavigates() const {
    if (successor_) return true;
    if (!enterMoves_ || !movesOnEnter()) return false;
    const ControlHost* f = host();
    return !f || f->enterNavigation();
}

QWidget* Control::nextInTabOrder() const {
    QWidget* scope = scopeOf(self_);
    for (QWidget* w = self_->nextInFocusChain(); w && w != self_; w = w->nextInFocusChain()) {
        if (w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (scopeOf(w) != scope || !controlOf(w)) continue;
        if (controlOf(w) == this) continue;
        return w;
    }
    return nullptr;
}

namespace {

int asciiOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const char16_t c = t.at(0).unicode();
    if (c < 32 && c != 13 && c != 8 && c != 27) return (e->modifiers() & Qt::ControlModifier) ? c : 0;
    return c == 127 ? 0 : c;
}

}  // namespace

namespace {
Control::KeyOutcome consumed() {
    Control::KeyOutcome o;
    o.pass = false;
    return o;
}
}  // namespace

Control::KeyOutcome Control::dispatchKeyPress(QKeyEvent* e) {
    KeyOutcome out;
    if (!live()) return out;
    QPointer<QWidget> alive(self_);
    const Handling running(self_);
    ControlHost* f = host();
    // A window that a handler of this key shows takes the focus: the key goes
    // no further (no move to the next field, nothing typed here).
    const int shownBefore = windowsShown();
    const auto opened = [&] { return windowsShown() != shownBefore; };
    const int shift = shiftState(e->modifiers());

    // Every key raises KeyDown; a letter without a key code of its own (ı, ş, ...)
    // gets its capital letter's code.
    int code = keyCode(e->key());
    if (!code && !e->text().isEmpty() && e->text().at(0).isLetterOrNumber())
        code = text::upper(e->text()).at(0).unicode();
    if (code) {
        if (f && f->keyPreview()) trap([&] { f->onKeyDown(code, shift); });
        if (!alive) return consumed();
        // The built-in step and the window's handler make one KeyDown: a failure
        // is reported and ends it; the key itself goes on.
        const bool stepped = !code || trap([&] { keyDownStep(code, shift); });
        if (!alive) return consumed();
        if (stepped && code && onKeyDown) trap([&] { onKeyDown(code, shift); });
        if (!alive || code == 0 || opened()) return consumed();
    }

    int ascii = asciiOf(e);
    if (ascii == 0) return out;
    const int typed = ascii;
    if (f && f->keyPreview()) trap([&] { f->onKeyPress(ascii); });
    if (!alive || opened()) return consumed();
    if (ascii && onKeyPress) {
        if (!trap([&] { onKeyPress(ascii); })) return consumed();
    }
    if (!alive || opened()) return consumed();
    if (ascii == 13 && self_->hasFocus() && enterNavigates()) {
        QWidget* next = successor_ ? successor_.data() : nextInTabOrder();
        if (next) {
            // Moved as Tab moves: the control reached shows the focus mark.
            markKeyboardMove(next);
            next->setFocus(Qt::TabFocusReason);
        }
        if (successor_ ? enterHow_ == EnterKey::Swallow : true) ascii = 0;
    }
    if (!alive || ascii == 0) return consumed();
    if (ascii != typed) {
        out.textChanged = true;
        out.text = QString(QChar(char16_t(ascii)));
    }
    return out;
}

void Control::dispatchKeyRelease(QKeyEvent* e) {
    if (!live()) return;
    const Handling running(self_);
    int code = keyCode(e->key());
    if (code && onKeyUp) trap([&] { onKeyUp(code, shiftState(e->modifiers())); });
}

void Control::dispatchMouse(QMouseEvent* e, bool press) {
    if (!live()) return;
    const Handling running(self_);
    const int b = buttonCode(e->button());
    const int s = shiftState(e->modifiers());
    const QPoint p = e->position().toPoint();
    QPointer<QWidget> alive(self_);
    const auto& handler = press ? onMouseDown : onMouseUp;
    if (handler) trap([&] { handler(b, s, toTwips(p.x()), toTwips(p.y())); });
    if (!press && alive && b == button::Left && clickOnMouseRelease() && self_->rect().contains(p))
        fire(onClick);
}

}  // namespace ui
