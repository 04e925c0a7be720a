#pragma once
// Typing at a person's pace. keys::type puts every key in the queue before
// anything runs, so a message one key raises never meets the next ones. A
// Typist sends its keys one at a time, each only when the event loop has
// handled what the key before it caused (posted keys, focus moves, queued
// calls), and a modal box raised by a key is really up, focused, when the next
// keys arrive: they go to whatever has the focus then, as on a real display (a
// message box: Space or Enter presses its button, letters do nothing). With
// the message script showing boxes (ui::MessageScript::showBoxes), the script
// records each message and the button the keys pressed.
//
//   messages.showBoxes();
//   keys::Typist t;
//   t.focus(w->TxtHcm1).type("80 m3").press(Qt::Key_Return).type("Kapıkule").run();
//   EXPECT_EQ(t.into(), ...);   // where each key landed
//
// A click while a modal box is up does not reach the window behind it (it is
// recorded as blocked), as the window system would have it. A box still open
// when the keys run out fails the test and is closed as its close button does.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>
#include <deque>
#include <functional>

class QEventLoop;
class QWidget;

namespace keys {

class Typist : public QObject {
public:
    Typist();
    ~Typist() override;

    // Queue strokes; nothing is sent before run().
    Typist& type(const QString& text);
    Typist& press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // A mouse click at the centre of w (a button, a field).
    Typist& click(QWidget* w);
    // Moves the focus into w as a click into it would (blocked while a modal box is up).
    Typist& focus(QWidget* w);
    // Runs fn between strokes, as the test's own look at the screen.
    Typist& then(std::function<void()> fn);

    // Sends every queued stroke and returns once the last one was handled and
    // the event loop settled. The Typist can be filled and run again.
    void run();

    // Where each stroke went, in order.
    struct Landing {
        QString stroke;   // the character, or the key's name ("Enter", "Space", "click Kaydet")
        QString widget;   // objectName of the widget that got it, "message box" for a box's
                          // control, "(blocked)" for a click a modal box kept from its window
    };
    const QList<Landing>& landings() const { return landings_; }
    // The text that reached each widget, in the order of the widgets first reached:
    // "TxtHcm1=80 m3|message box=Kapıkule |TxtYuk2=gümrüğünden".
    QString into() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Stroke {
        enum Kind { Key, Click, Focus, Call } kind = Key;
        Qt::Key key = Qt::Key_unknown;
        QString text;
        Qt::KeyboardModifiers mods;
        QPointer<QWidget> widget;
        std::function<void()> fn;
        QString name;
    };
    void post();
    void deliver(const Stroke& s);
    void closeLeftBox();
    std::deque<Stroke> strokes_;
    QList<Landing> landings_;
    bool pending_ = false;
    bool running_ = false;
    QEventLoop* loop_ = nullptr;
    QPointer<QWidget> returnTo_;   // the window a box opened over
};

}  // namespace keys
