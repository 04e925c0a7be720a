#pragma once
// Acting on widgets as a person does, on the offscreen platform: focus a field,
// type (Turkish letters included), press keys, click and double-click at the
// widget that is really under the pointer, then let posted events run.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;
class QTableView;

namespace keys {

// Shows a top-level window and makes it the active one.
void show(QWidget* window);
// Gives a widget the focus (its window activated first); the reason tells the
// widget how the focus came (Tab by default, as a user moving on).
void focus(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason);
// The widget that has the keyboard focus, and its objectName ("" for none).
QWidget* focused();
QString focusedName();

// Types text into the focused widget, one key press per character.
void type(const QString& text);
// Presses one key on the focused widget.
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The same aimed at a widget (which need not have the focus).
void type(QWidget* w, const QString& text);
void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Replaces a box's text as a person does: focus, select all, then the new
// text typed (Delete for an empty one).
void retype(QWidget* box, const QString& text);
// The same, then the focus moved on to another control (as Tab or a click
// does, so the box's leaving handlers run) and the event loop settled.
void typeAndLeave(QWidget* box, const QString& text, QWidget* next);

// Mouse clicks at a point of w (its centre by default), delivered to the child
// widget under that point, as the window system would.
void click(QWidget* w, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClick(QWidget* w, QPoint pos = {});
// A click on a cell of a table (row and column of the view's model).
void clickCell(QTableView* t, int row, int col, Qt::MouseButton button = Qt::LeftButton);
void doubleClickCell(QTableView* t, int row, int col);
// A click on a column header of a table.
void clickHeader(QTableView* t, int col);

// Turns the mouse wheel over a point of w (its centre by default): angle in
// eighths of a degree, 120 a notch, negative towards the user. Delivered as the
// window system does, to the widget under the point and on to its parents.
void wheel(QWidget* w, int angle, QPoint pos = {});

// The key a character is typed with (Key_unknown for letters beyond A-Z, whose
// text carries them), and the text a control key sends ("\r" for Enter).
Qt::Key keyFor(QChar c);
QString textFor(Qt::Key k);

// Lets the event loop handle what is pending (posted keys, deferred deletes).
void settle();

}  // namespace keys
