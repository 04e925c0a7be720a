#pragma once
// A window of the system: a child of the main frame's MDI area (or a top-level
// window, as the login is), one instance per class, built from a control table
// in its constructor. Other windows reach its controls and procedures through
// its public members, so the class names and member names are the system's.
//
//   class DRIVERCARD : public ui::Form {
//   public:
//       ui::Label* Label1; ui::TextBox* TxtAd; ui::Button* BtnKyt;
//       DRIVERCARD() : Form("DRIVERCARD") {
//           setCaption("Şoför"); setFormSize(6000, 4000);
//           ui::place(this, {
//               {Label1, "Label1", "Adı",    120, 120, 1200, 255},
//               {TxtAd,  "TxtAd",  "",      1400, 120, 3000, 315},
//               {BtnKyt, "BtnKyt", "Kaydet", 120, 600, 1200, 375},
//           });
//           BtnKyt->onClick = [this] { save(); };
//       }
//   protected:
//       void onLoad() override { ... }
//   };
//   ...
//   if (auto* w = ui::forms().show<DRIVERCARD>()) w->TxtAd->setFocus();
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <typeindex>
#include <unordered_map>

#include "platform/forms/basics.h"
#include "platform/forms/control.h"
#include "platform/forms/trap.h"

namespace ui {

class Forms;

// The frame around a window: none at all (no
// title bar, no border: the user can neither move, resize nor close it), a
// fixed single border, or a border the user may drag.
enum class BorderStyle { None, FixedSingle, Sizable };

// What a child window is, declared once in its constructor; the toolkit does
// the rest at its load, activation and resize:
//
//   declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true});
struct ChildWindow {
    // Asked before the load: false unloads the window at once (its onLoad never
    // runs), so the opener's later steps do nothing. Empty: always loads.
    std::function<bool()> needs = nullptr;
    // Start position inside the MDI area, in twips; -1 leaves it to the frame.
    int left = -1, top = -1;
    // Resizing the window (its showing included) sends the backdrop window
    // behind the others.
    bool sendsBackdropBack = false;
    // The mouse wheel pages the window's grids: hooked at the load and at each
    // activation (see wheel.h), released at the unload.
    bool wheelPaging = false;
    // The window that lies behind every other one (the dashboard).
    bool backdrop = false;
    // Whether the user may move it (see setMovable).
    bool movable = true;
    // Its read-only treatment: the controls that write (see setWritingControls).
    // Declared after the controls are placed.
    QList<QWidget*> writing = {};
    // The controls whose edits make the window's record unsaved (see setEditControls).
    QList<QWidget*> edits = {};
    // The button that starts a new record and the field the clerk types into
    // after it (see Form::newRecordButton). Left out: the window's only button
    // captioned "Yeni", and its first field in tab order.
    QWidget* newRecord = nullptr;
    QWidget* newRecordField = nullptr;
};

class Form : public QWidget, public ControlHost {
public:
    explicit Form(const QString& codeName);
    ~Form() override;

    QString codeName() const { return objectName(); }

    // ---- look and place (twips; may be set in the constructor or the load) ----
    void setCaption(const QString& caption);
    QString caption() const { return windowTitle(); }
    // Outer size of the window, fixed (the user cannot resize it). It is the
    // outer size the window's description gives, frame included: the client area
    // is what that frame leaves inside (fit.h), grown when needed to hold every control placed
    // in the window, and Qt's own frame is added around it.
    void setFormSize(int widthTwips, int heightTwips);
    // Outer size, resizable (the client area is not grown).
    void setFormSizeResizable(int widthTwips, int heightTwips);
    // FixedSingle and Sizable choose what the two size setters choose; None takes
    // the frame away for good: later sizes and places keep the window without it,
    // and its outer size is then its client area.
    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const;
    // Position inside the main frame's MDI area (or on the screen when top-level).
    void setFormPosition(int leftTwips, int topTwips);
    // Outer size and place as the window's description measures them (client
    // area plus the described frame).
    int formWidthTwips() const;
    int formHeightTwips() const;
    int formLeftTwips() const;
    int formTopTwips() const;
    void setBackColor(const QColor& c);
    // Maximise and minimise buttons (both off by default, as most windows have them).
    void setMinMaxButtons(bool minimize, bool maximize);
    // Key preview: the window's onKeyDown/onKeyPress see keys before its controls.
    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool keyPreview() const override { return keyPreview_; }
    // Enter moving to the next field (on by default); off for windows that have none.
    void setEnterNavigation(bool on) { enterNavigation_ = on; }
    bool enterNavigation() const override { return enterNavigation_; }
    // Whether the user may move a child window (on by default). Off, a drag on
    // its title bar or frame leaves it in place and its system menu has no
    // "Move"; the program still places it.
    void setMovable(bool on);
    bool movable() const { return movable_; }
    // A window of its own instead of an MDI child (set in the constructor).
    void setTopLevel(bool on) { topLevel_ = on; }
    bool isTopLevelForm() const { return topLevel_; }
    // The child-window defaults (see ChildWindow); the position applies at once.
    void declare(ChildWindow traits);
    const ChildWindow& traits() const { return traits_; }

    // ---- read-only rights ----
    // The controls that write (save, delete, add a row, ...): declared once by the
    // window, in its constructor. A window that declares them has a read-only
    // treatment: opened read-only, they are disabled and stay so whatever the
    // window's own code enables, and none of their events runs, so the window
    // writes nothing whichever of its buttons is pressed.
    void setWritingControls(std::initializer_list<QWidget*> controls);
    void setWritingControls(const QList<QWidget*>& controls);
    bool hasReadOnlyTreatment() const { return !writing_.isEmpty(); }
    bool isWritingControl(const QWidget* w) const override;
    // Set by the opener from the user's rights before the window is shown.
    void setReadOnly(bool on);
    bool readOnly() const override { return readOnly_; }

    // ---- unsaved edits ----
    // The controls that hold the window's record (boxes, lists, ticks, dates).
    // What the user types or chooses in them makes the record unsaved; what the
    // program writes into them does not. While it is unsaved, closing the window
    // asks the close question first (before onQueryUnload) and "Hayır" keeps it
    // open. The window clears the state after a save, a load and a new record.
    void setEditControls(const QList<QWidget*>& controls);
    bool hasUnsavedEdits() const { return unsaved_; }
    void setUnsavedEdits(bool on) { unsaved_ = on; }
    // The question asked before unsaved edits are dropped by a close.
    static const QString DefaultCloseQuestion;
    // The question before "Yeni" drops unsaved edits (the cards' and documents' own).
    static const QString NewRecordQuestion;
    // The caption of the button that starts a new record.
    static const QString NewRecordCaption;
    // The window's new-record button: the one declared, else its only button
    // captioned NewRecordCaption (none when it has several). When a click on it
    // ends with the focus still on the button and nothing unsaved (the record
    // was emptied, not kept by "Hayır"), the focus goes to the new-record field,
    // so what the clerk types at once lands there and its Enter does not press
    // the button again.
    QWidget* newRecordButton() const;
    // The declared new-record field, else the first control in tab order that
    // takes typing: shown, enabled, not locked, no button and no grid.
    QWidget* newRecordField() const;
    // After a save or a delete went through: the caret waits in the
    // new-record field (its text selected), where the next record's typing
    // begins, never on the button (the next Enter or space would press it
    // again). Nothing when that field is hidden or disabled.
    void focusNewRecordField();
    // The toolkit's step after a button's Click (controls.cpp).
    void afterButtonClick(QWidget* button) override;
    // True when nothing unsaved would be lost, or the user answers "Evet" to
    // the question (the close question when none is given). Never asks a
    // window opened read-only, which cannot save.
    bool mayDropUnsavedEdits(const QString& question = {});

    // ---- life ----
    bool isLoaded() const override { return loaded_; }
    // Shows the window, brings it to the front and gives it the focus; its load
    // has run before. Shown from a control's handler in another window, it keeps
    // the front and the focus once that handler's event is over (whatever focus
    // move the event was making), and the focus goes back to that control when
    // this window closes (unless something else took it meanwhile).
    void showWindow();
    // Unloads the window (QueryUnload, then Unload; either may cancel). Returns
    // true when it is gone. Safe inside the window's own handlers, its load included.
    bool unload();
    void bringToFront();
    void sendToBack();
    // The MDI sub-window that frames it (nullptr when top-level or not loaded).
    QMdiSubWindow* subWindow() const { return sub_; }
    // The control that has the window's focus, also while the window is not active.
    QWidget* activeControl() const;

    // ---- events (override; each runs under the error trap) ----
    virtual void onLoad() {}
    // The window became the active MDI child (not on every focus change).
    virtual void onActivate() {}
    virtual void onResize() {}
    // With key preview: every key of its controls first.
    void onKeyDown(int& /*keyCode*/, int /*shift*/) override {}
    void onKeyPress(int& /*keyAscii*/) override {}
    // cancel = true keeps the window open.
    virtual void onQueryUnload(bool& /*cancel*/) {}
    virtual void onUnload(bool& /*cancel*/) {}
    // The mouse on the window's own surface, outside its controls and frames
    // (a press on a control is that control's): button 1 left, 2 right, 4 middle;
    // position in twips. Click follows a left press and release on the surface.
    virtual void onMouseDown(int /*button*/, int /*shift*/, int /*xTwips*/, int /*yTwips*/) {}
    virtual void onClick() {}
    virtual void onDblClick() {}

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class Forms;
    void attach(QMdiArea* area);   // frames the window before its load
    // Exact: the size just set, as the caller (a layout fit) will place the
    // controls after it; HoldControls: grown to hold the controls as they stand
    // (framing, the end of the load, showing); Keep: place and frame only.
    enum class Sizing { Exact, HoldControls, Keep };
    void applyGeometry(Sizing sizing = Sizing::HoldControls);
    // A window of fixed size maximised by the area fills it (its controls where
    // they stand); restored, it takes its fixed size back.
    void fitMaximised(bool maximised);
    void detach();
    // Moves the child window into the MDI area where it would stand out of it.
    void keepInsideArea();
    // Active, raised and holding the focus (a control of its own) in the MDI area.
    void comeForward();
    // Whether the keyboard focus lies in this window.
    bool hasFocusInside() const;
    bool onSurface(const QPoint& p) const { return rect().contains(p) && !childAt(p); }

    QMdiSubWindow* sub_ = nullptr;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool keyPreview_ = false;
    bool enterNavigation_ = true;
    bool topLevel_ = false;
    bool movable_ = true;
    bool fixedSize_ = true;
    bool borderless_ = false;
    bool attached_ = false;
    bool surfacePressed_ = false;   // a left press on the surface, waiting for its release
    bool minButton_ = false, maxButton_ = false;
    int width_ = -1, height_ = -1, left_ = -1, top_ = -1;  // twips, -1 = not set
    ChildWindow traits_;
    QList<QPointer<QWidget>> writing_;
    QList<QPointer<QWidget>> heldBack_;   // writing controls disabled by the read-only state
    QPointer<QWidget> returnFocus_;       // the control of another window that showed this one
    bool unsaved_ = false;
    QString closeQuestion_ = DefaultCloseQuestion;
    bool readOnly_ = false;
};

// The loaded windows, one per class, and the windows menus open by code name.
class Forms : public QObject {
public:
    // The window of class T, loaded (constructed, framed, onLoad run) when it is
    // not. nullptr when its load unloaded it again: the opener's later steps then
    // do nothing.
    template <class T>
    T* get() {
        if (T* f = find<T>()) return f;
        return static_cast<T*>(load(std::type_index(typeid(T)), new T()));
    }
    // get(), then shown and brought forward.
    template <class T>
    T* show() {
        T* f = get<T>();
        if (f) f->showWindow();
        return f;
    }
    // The loaded window of class T, or nullptr; never loads.
    template <class T>
    T* find() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second.data());
    }
    template <class T>
    bool isLoaded() const { return find<T>() != nullptr; }
    template <class T>
    bool unload() {
        T* f = find<T>();
        return !f || f->unload();
    }

    // Windows by code name, for menus and module openers. An unregistered code does nothing.
    void registerWindow(const QString& code, std::function<Form*()> opener);
    template <class T>
    void registerWindow(const QString& code) {
        registerWindow(code, [this] { return static_cast<Form*>(get<T>()); });
    }
    bool isRegistered(const QString& code) const { return openers_.contains(code); }
    // Every registered code, sorted (tests go through all windows with it).
    QStringList registeredCodes() const {
        QStringList codes = openers_.keys();
        codes.sort();
        return codes;
    }
    // Takes a code out again (test fixtures that registered stand-ins).
    void unregisterWindow(const QString& code) { openers_.remove(code); }
    // Loads (if needed) and shows the window of a code; nullptr when unknown or unloaded by its load.
    Form* open(const QString& code);
    // Loads the window of a code without showing it.
    Form* load(const QString& code);

    QList<Form*> loaded() const;
    // The loaded window of a code name, or nullptr; never loads.
    Form* findLoaded(const QString& code) const;
    // Unloads the loaded window of a code; true when none is loaded any more.
    bool unload(const QString& code);
    // The loaded window declared as the backdrop, or nullptr.
    Form* backdrop() const;
    // Sends the backdrop behind the other windows (nothing when none is loaded).
    void sendBackdropBack() const;
    // The shown child window right under sub in the stacking order (nullptr when
    // none): the one a close activates.
    QMdiSubWindow* windowBelow(QMdiSubWindow* sub) const;
    // Unloads every window; false when one of them refused.
    bool unloadAll();
    // Counts the showings of child windows (a key's handlers compare it before
    // and after, to stop a key that opened a window).
    static int windowsShown();

    // The MDI area child windows go into (the main frame sets it).
    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return area_; }

private:
    friend class Form;
    Form* load(std::type_index type, Form* f);
    void forget(Form* f);
    void activated(Form* f);

    std::unordered_map<std::type_index, QPointer<Form>> byType_;
    QHash<QString, std::function<Form*()>> openers_;
    QPointer<QMdiArea> area_;
    QPointer<Form> lastActivated_;
    QPointer<Form> lastShown_;   // the child window shown last, which keeps the front
};

Forms& forms();

// ---- control tables ----------------------------------------------------------------
// One row per control: the member it goes into (its type is the control's kind),
// its name, its text (caption, title or starting text), left, top, width and
// height in twips. Rows are created in order, which is also the tab order.
struct Place {
    template <class C>
    Place(C*& member, const char* name, const QString& text, int left, int top, int width, int height)
        : make([&member, name, text, left, top, width, height](QWidget* parent) {
              member = new C(parent);
              setUp(member, static_cast<Control*>(member), name, text, left, top, width, height);
          }) {}
    std::function<void(QWidget*)> make;

private:
    static void setUp(QWidget* w, Control* c, const char* name, const QString& text, int left, int top,
                      int width, int height);
};

// Builds the rows into a container: the window, a frame or a tab page.
void place(QWidget* container, std::initializer_list<Place> rows);

}  // namespace ui
