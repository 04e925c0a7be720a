#pragma once
// What every control of a window shares: its events (plain std::function
// members, each run under the error trap), Enter navigation, and the focus
// rules the windows are written against:
//  - GotFocus runs when the focus arrives from another control of the same
//    window (or the window's first control gets it), not when the window merely
//    becomes active again after a message box, a picker or another window;
//  - LostFocus runs when the focus moves to another control of the same window,
//    before that control's GotFocus; a message box shown from it does not make
//    it run again; when it moves the focus itself, the control that was about to
//    get it gets no GotFocus.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/forms/basics.h"
#include "platform/forms/trap.h"

namespace ui {

class Form;

// What a control asks of the window it sits in: whether its events may run,
// where Enter goes and the window's own look at every key. The window class
// (Form) is one; a control finds it among its parents, so the controls stand
// below the window and need nothing else of it.
class ControlHost {
public:
    // Events run only while it is loaded.
    virtual bool isLoaded() const = 0;
    // Opened read-only, none of its writing controls raises an event.
    virtual bool readOnly() const = 0;
    virtual bool isWritingControl(const QWidget* w) const = 0;
    // Enter moves to the next field.
    virtual bool enterNavigation() const = 0;
    // Key preview: it sees every key of its controls first.
    virtual bool keyPreview() const = 0;
    virtual void onKeyDown(int& keyCode, int shift) = 0;
    virtual void onKeyPress(int& keyAscii) = 0;
    // Its step after a button's Click.
    virtual void afterButtonClick(QWidget* button) = 0;

protected:
    ~ControlHost() = default;
};

// The window that holds w (w itself when it is one), or nullptr.
ControlHost* hostOf(QWidget* w);

// Counts the showings of windows: a key's handlers compare it before and after,
// to stop a key that opened a window. The window counts each showing.
int windowsShown();
void countWindowShown();

// What Enter does after moving to the successor: swallowed (no further effect),
// or passed on to the control as a normal key.
enum class EnterKey { Swallow, PassOn };

class Control {
public:
    virtual ~Control();

    // ---- events (set by the window; each runs under the error trap) ----
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onChange;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    // keyCode may be set to 0 to cancel the key (see basics.h for the codes).
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    // The character typed (13 Enter, 8 Backspace, 27 Escape); set to 0 to swallow
    // it or to another character to type that instead.
    std::function<void(int& keyAscii)> onKeyPress;
    // Button (1 left, 2 right, 4 middle), shift state, position in twips.
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;

    // Tag: free text a window keeps on a control.
    QString tag;

    QWidget* widget() const { return self_; }
    QString name() const { return self_->objectName(); }
    // The window the control sits in (nullptr outside any window).
    Form* form() const;
    // The same as what the control asks of it.
    ControlHost* host() const;

    // ---- Enter navigation ----
    // Enter moves the focus to `next`; `how` says whether the key is swallowed.
    void setSuccessor(QWidget* next, EnterKey how = EnterKey::Swallow);
    // Without a successor, text boxes and combo boxes move to the next control in
    // tab order when their window has Enter navigation on; false switches that off here.
    void setEnterMoves(bool on) { enterMoves_ = on; }
    QWidget* successor() const { return successor_; }

    // ---- geometry in twips ----
    void setGeometryTwips(int left, int top, int width, int height);
    int leftTwips() const { return toTwips(self_->x()); }
    int topTwips() const { return toTwips(self_->y()); }
    int widthTwips() const { return toTwips(self_->width()); }
    int heightTwips() const { return toTwips(self_->height()); }

    // Sets the text a control table gives it (text, caption, title).
    virtual void setTableText(const QString& text);

    // Runs the handlers of the focus rules above (the focus tracker calls them).
    void runGotFocus();
    void runLostFocus();

protected:
    explicit Control(QWidget* self);

    // Whether Enter moves on from this kind of control by default.
    virtual bool movesOnEnter() const { return false; }
    // Built-in steps around the window's handlers.
    virtual void gotFocusStep() {}
    virtual void lostFocusStep() {}
    virtual void keyDownStep(int& /*keyCode*/, int /*shift*/) {}
    // Whether releasing the left button over the control raises Click (labels,
    // pictures, frames, grids; buttons and lists raise it from their own signals).
    virtual bool clickOnMouseRelease() const { return false; }

public:
    struct KeyOutcome {
        bool pass = true;   // the widget's own handling still gets the key
        QString text;       // the text to type (changed by KeyPress)
        bool textChanged = false;
    };

protected:
    KeyOutcome dispatchKeyPress(QKeyEvent* e);
    void dispatchKeyRelease(QKeyEvent* e);
    void dispatchMouse(QMouseEvent* e, bool press);
    void fire(const std::function<void()>& handler);
    // Events run only while the control's window is loaded (not before its load,
    // not once it was unloaded: a handler never meets a half-built window), and never for
    // a writing control of a window opened read-only (Form::setWritingControls).
    bool live() const;
    // How the focus last came in (a mouse click keeps a selection alive, see TextBox).
    Qt::FocusReason lastFocusReason() const { return lastFocusReason_; }

    template <class B> friend class Widget;

private:
    bool enterNavigates() const;
    QWidget* nextInTabOrder() const;

    QWidget* self_;
    Qt::FocusReason lastFocusReason_ = Qt::OtherFocusReason;
    QPointer<QWidget> successor_;
    EnterKey enterHow_ = EnterKey::Swallow;
    bool enterMoves_ = true;
};

// The control of a widget or of one of its inner widgets (a combo's edit field).
Control* controlOf(QWidget* w);
// The control whose event is being handled (the innermost, when one handler's
// step raises another control's event), or nullptr outside any control's event.
// A window shown from there returns the focus to it when it closes.
QWidget* handlingControl();
// The control that has the focus inside a window (a Form or a top-level window).
QWidget* activeControlOf(QWidget* window);

// A Qt widget class made a control: keys and mouse go through the control's
// events before the widget's own handling; keys never travel on to containers.
template <class Base>
class Widget : public Base, public Control {
public:
    explicit Widget(QWidget* parent) : Base(parent), Control(this) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QPointer<QWidget> alive(this);
        const KeyOutcome o = dispatchKeyPress(e);
        if (alive && o.pass) {
            if (o.textChanged) {
                QKeyEvent changed(e->type(), o.text.isEmpty() ? 0 : Qt::Key_unknown, e->modifiers(), o.text);
                widgetKeyPress(&changed);
            } else {
                widgetKeyPress(e);
            }
        }
        e->accept();
    }
    void focusInEvent(QFocusEvent* e) override {
        lastFocusReason_ = e->reason();
        Base::focusInEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        dispatchKeyRelease(e);
        Base::keyReleaseEvent(e);
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override {
        Base::mousePressEvent(e);
        dispatchMouse(e, true);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QPointer<QWidget> alive(this);
        Base::mouseReleaseEvent(e);
        if (alive) dispatchMouse(e, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QPointer<QWidget> alive(this);
        Base::mouseDoubleClickEvent(e);
        if (alive && doubleClickFromMouse()) fire(onDblClick);
    }
    // The widget's own key handling (a control may narrow it).
    virtual void widgetKeyPress(QKeyEvent* e) { Base::keyPressEvent(e); }
    // Whether a mouse double click raises DblClick here (lists raise it themselves).
    virtual bool doubleClickFromMouse() const { return true; }
};

}  // namespace ui
