#pragma once
// Units, colours, key codes and small process-wide helpers of the window
// toolkit. Measures come in twips and colours in &HBBGGRR& notation, so window
// code can carry the numbers of its description as they are.
#include <QColor>
#include <QDate>
#include <QString>
#include <Qt>
#include <functional>

class QWidget;

namespace ui {

// ---- twips -------------------------------------------------------------------
constexpr int kTwipsPerPixel = 15;
// Twips to pixels, rounded to the nearest pixel.
constexpr int tw(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int toTwips(int pixels) { return pixels * kTwipsPerPixel; }

// ---- colours -----------------------------------------------------------------
// &HBBGGRR& literals (0x00C5E8EB is red 235, green 232, blue 197) and the system
// colours &H800000nn& (0x8000000F button face, 0x80000005 window background, ...).
QColor color(quint32 value);
// The literal as text: "&H00C5E8EB&", "&HC0C0C0", "&H8000000F&". Invalid text gives an invalid QColor.
QColor color(const QString& literal);
// The &HBBGGRR& value of a colour (system colours come back as plain RGB).
quint32 colorValue(const QColor& c);
// The common background of the system's child windows (&H00C5E8EB&).
QColor windowBackground();

// ---- keys -----------------------------------------------------------------------
// Key codes as the handlers of the windows compare them (KeyDown).
namespace key {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32,
              PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46, F1 = 112;
}
// Shift state of KeyDown/KeyUp/mouse handlers: 1 Shift, 2 Ctrl, 4 Alt.
namespace shift {
constexpr int Shift = 1, Ctrl = 2, Alt = 4;
}
// Mouse buttons of MouseDown/MouseUp: 1 left, 2 right, 4 middle.
namespace button {
constexpr int Left = 1, Right = 2, Middle = 4;
}
int keyCode(int qtKey);                      // Qt::Key_Right -> 39; 0 when it has none
int qtKey(int keyCode);                      // 39 -> Qt::Key_Right
int shiftState(Qt::KeyboardModifiers m);
int buttonCode(Qt::MouseButton b);

// ---- process-wide state ---------------------------------------------------------
// Shared by every completing combo box of every window: Backspace sets it to 1,
// other keys to 0, and completion pauses while it is 1.
inline int AutoCompleteSkip = 0;

// The default date of the windows: today's day and month in the working year
// (the text of the main frame's working-year panel). 29 February in a working
// year without it becomes 28 February. An unreadable year throws AppError 13.
QDate workDate(const QString& workingYear, const QDate& today);
// The same with today's date and the main frame's panel 6.
QDate WorkDate();

// Runs the pending events once (posted keys, activation, deferred work).
void doEvents();

// Sends one key press (and release) to a widget, or, with nullptr, to whatever
// control has the focus when the event loop gets to it. It is delivered after
// the calling handler has returned.
void postKey(QWidget* target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Calls `after` once, just after the next focus event of `watched` has been
// handled (and not at all if `watched` goes first). A window that gets the
// focus back from a closed question selects the whole text of the box it gives
// it to: a caret put back after that stays where it was put.
void afterNextFocusIn(QWidget* watched, std::function<void()> after);

// The busy mouse pointer while it lives.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The title of message boxes that carry none of their own.
QString applicationTitle();
void setApplicationTitle(const QString& title);

}  // namespace ui
