/*
 * Plays a user's keyboard and mouse on widgets by sending them Qt events. Keys without a given
 * widget go to whatever has the focus at that moment, so a test normally calls show or focus
 * first. Mouse positions are relative to the widget passed in and are translated to the child that
 * lies there. Posted work runs only where show, focus or settle lets it.
 */
#include "keys.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/QTest>

namespace keys {

namespace {

// Falls back from the given widget to the focused one, then to the active window.
QWidget* target(QWidget* w) {
    QWidget* t = w ? w : QApplication::focusWidget();
    if (!t) t = QApplication::activeWindow();
    return t;
}

void sendKey(QWidget* w, Qt::Key k, const QString& text, Qt::KeyboardModifiers mods) {
    QWidget* t = target(w);
    if (!t) {
        qWarning("keys: no widget to type into");
        return;
    }
    QTest::sendKeyEvent(QTest::Click, t, k, text, mods);
}

// An event sent straight to a parent does not reach its children, so the child is looked up and
// pos rewritten to its coordinates: (15, 25) over a child at (10, 20) becomes (5, 5). A null point
// means the centre, so (0, 0) cannot name the corner.
QWidget* under(QWidget* w, QPoint& pos) {
    if (pos.isNull()) pos = w->rect().center();
    QWidget* child = w->childAt(pos);
    if (!child) return w;
    pos = child->mapFrom(w, pos);
    return child;
}

}  // namespace

// Qt's codes for these letters and digits equal their character codes. Other characters get
// Key_unknown and are carried by the event's text alone.
Qt::Key keyFor(QChar c) {
    const QChar u = c.toUpper();
    if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')) return Qt::Key(u.unicode());
    if (c == u' ') return Qt::Key_Space;
    return Qt::Key_unknown;
}

QString textFor(Qt::Key k) {
    switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return {};
    }
}

// Events are processed so that the window is shown and active before the first key is sent.
void show(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    QApplication::processEvents();
}

void focus(QWidget* w, Qt::FocusReason reason) {
    // The window comes first, since a widget gets the application's focus only in the active
    // window.
    QWidget* win = w->window();
    if (QApplication::activeWindow() != win) {
        QApplication::setActiveWindow(win);
        win->activateWindow();
    }
    w->setFocus(reason);
    QApplication::processEvents();
}

QWidget* focused() { return QApplication::focusWidget(); }

QString focusedName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void type(const QString& text) { type(nullptr, text); }

void type(QWidget* w, const QString& text) {
    // The target is looked up anew for each character, so if a key moves the focus, the rest goes
    // to the new widget.
    for (QChar c : text) sendKey(w, keyFor(c), QString(c), Qt::NoModifier);
}

void press(Qt::Key key, Qt::KeyboardModifiers mods) { press(nullptr, key, mods); }

void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods) { sendKey(w, key, textFor(key), mods); }

// Relies on Ctrl+A selecting the whole content, which the first character then replaces. An empty
// text types nothing and would leave the old content, so it is deleted instead.
void retype(QWidget* box, const QString& text) {
    focus(box);
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) press(Qt::Key_Delete);
    else type(text);
}

void typeAndLeave(QWidget* box, const QString& text, QWidget* next) {
    retype(box, text);
    focus(next);
    settle();
}

void click(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    QWidget* t = under(w, pos);
    QTest::mouseClick(t, button, mods, pos);
}

void doubleClick(QWidget* w, QPoint pos) {
    QWidget* t = under(w, pos);
    // The window system sends a full click before the double-click event, and handlers of the
    // single click run here as well.
    QTest::mousePress(t, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(t, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(t, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(t, Qt::LeftButton, Qt::NoModifier, pos);
}

void clickCell(QTableView* t, int row, int col, Qt::MouseButton button) {
    // visualRect is in viewport coordinates, so the event goes to the viewport and not to the
    // table. Nothing is scrolled: the cell must already be in view.
    const QRect r = t->visualRect(t->model()->index(row, col));
    QTest::mouseClick(t->viewport(), button, Qt::NoModifier, r.center());
}

void doubleClickCell(QTableView* t, int row, int col) {
    const QPoint p = t->visualRect(t->model()->index(row, col)).center();
    QTest::mousePress(t->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

void clickHeader(QTableView* t, int col) {
    QHeaderView* h = t->horizontalHeader();
    // The position already allows for scrolling: a section starting at 100 and 80 wide is clicked
    // at 140.
    const int x = h->sectionViewportPosition(col) + h->sectionSize(col) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
}

// The angle is in eighths of a degree, so 120 is one notch of a common wheel; a positive one turns
// away from the user.
void wheel(QWidget* w, int angle, QPoint pos) {
    QWidget* t = under(w, pos);
    QWheelEvent e(QPointF(pos), QPointF(t->mapToGlobal(pos)), QPoint(), QPoint(0, angle), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, as a real wheel's would.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(t, &e);
}

// processEvents alone can leave objects given to deleteLater alive, so their deletion is asked for
// by name, after the handlers that may have requested it.
void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace keys
