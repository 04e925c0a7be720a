#include "typist.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "keys.h"
#include "platform/forms/msgbox.h"

namespace keys {

namespace {

QEvent::Type stepType() {
    static const auto t = QEvent::Type(QEvent::registerEventType());
    return t;
}

QString keyName(Qt::Key k) {
    switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("[Enter]");
    case Qt::Key_Tab: return QStringLiteral("[Tab]");
    case Qt::Key_Backtab: return QStringLiteral("[Shift+Tab]");
    case Qt::Key_Escape: return QStringLiteral("[Esc]");
    case Qt::Key_Backspace: return QStringLiteral("[Backspace]");
    case Qt::Key_Delete: return QStringLiteral("[Delete]");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return QStringLiteral("[%1]").arg(QKeySequence(k).toString());
    }
}

// What a person would say the key went into.
QString nameOf(QWidget* w) {
    if (!w) return QStringLiteral("(nothing)");
    if (qobject_cast<QMessageBox*>(w->window())) return QStringLiteral("message box");
    for (QWidget* p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) return p->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

// The widget a key goes to now: the focused control of the modal box that is
// up (the window system gives it the keyboard), else the focus widget.
QWidget* keyTarget() {
    if (QWidget* m = QApplication::activeModalWidget()) {
        QWidget* f = m->focusWidget();
        return f ? f : m;
    }
    if (QWidget* f = QApplication::focusWidget()) return f;
    return QApplication::activeWindow();
}

// A click or focus move into w, which a modal box up elsewhere keeps away.
bool blocked(QWidget* w) {
    QWidget* m = QApplication::activeModalWidget();
    return m && w->window() != m;
}

}  // namespace

Typist::Typist() { qApp->installEventFilter(this); }

Typist::~Typist() { qApp->removeEventFilter(this); }

Typist& Typist::type(const QString& text) {
    for (QChar c : text) {
        Stroke s;
        s.key = keyFor(c);
        s.text = QString(c);
        s.name = QString(c);
        strokes_.push_back(s);
    }
    return *this;
}

Typist& Typist::press(Qt::Key key, Qt::KeyboardModifiers mods) {
    Stroke s;
    s.key = key;
    s.text = mods & Qt::ControlModifier ? QString() : textFor(key);
    s.mods = mods;
    s.name = keyName(key);
    strokes_.push_back(s);
    return *this;
}

Typist& Typist::click(QWidget* w) {
    Stroke s;
    s.kind = Stroke::Click;
    s.widget = w;
    s.name = QStringLiteral("[click %1]").arg(w->objectName());
    strokes_.push_back(s);
    return *this;
}

Typist& Typist::focus(QWidget* w) {
    Stroke s;
    s.kind = Stroke::Focus;
    s.widget = w;
    s.name = QStringLiteral("[focus %1]").arg(w->objectName());
    strokes_.push_back(s);
    return *this;
}

Typist& Typist::then(std::function<void()> fn) {
    Stroke s;
    s.kind = Stroke::Call;
    s.fn = std::move(fn);
    strokes_.push_back(s);
    return *this;
}

void Typist::run() {
    running_ = true;
    ui::MessageScript::setTypistActive(true);
    QEventLoop loop;
    loop_ = &loop;
    post();
    loop.exec();
    loop_ = nullptr;
    ui::MessageScript::setTypistActive(false);
    settle();
}

void Typist::post() {
    if (pending_ || !running_) return;
    pending_ = true;
    // Low priority: whatever the last stroke posted (keys the program sends,
    // queued calls) is handled before the next stroke arrives.
    QCoreApplication::postEvent(this, new QEvent(stepType()), Qt::LowEventPriority);
}

bool Typist::event(QEvent* e) {
    if (e->type() != stepType()) return QObject::event(e);
    pending_ = false;
    // What the window system still holds (a box's activation) comes first too.
    QApplication::processEvents();
    // A box gone, the window manager gives the keyboard back to the window
    // behind it; the offscreen platform leaves no window active.
    if (!QApplication::activeWindow() && !QApplication::activeModalWidget()) {
        QWidget* next = returnTo_ && returnTo_->isVisible() ? returnTo_.data() : nullptr;
        // A window gone (a login handing over), the window manager activates one that is left.
        if (!next)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
                    next = w;
                    break;
                }
        if (next) {
            QApplication::setActiveWindow(next);
            next->activateWindow();
            QApplication::processEvents();
        }
    }
    if (strokes_.empty()) {
        if (QApplication::activeModalWidget()) {
            closeLeftBox();
            post();
        } else if (running_) {
            running_ = false;
            if (loop_) loop_->quit();
        }
        return true;
    }
    const Stroke s = strokes_.front();
    strokes_.pop_front();
    deliver(s);
    post();
    return true;
}

bool Typist::eventFilter(QObject* watched, QEvent* e) {
    // A modal box runs a loop of its own inside the key that raised it: the next
    // strokes must come through that loop, to the box.
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal()) {
            if (QWidget* a = QApplication::activeWindow(); a && a != w && !a->isModal()) returnTo_ = a;
            post();
        }
    }
    return false;
}

void Typist::deliver(const Stroke& s) {
    switch (s.kind) {
    case Stroke::Key: {
        QWidget* t = keyTarget();
        landings_.append({s.name, nameOf(t)});
        if (!t) {
            ADD_FAILURE() << "typist: no widget to type " << s.name.toStdString() << " into";
            return;
        }
        QTest::sendKeyEvent(QTest::Click, t, s.key, s.text, s.mods);
        break;
    }
    case Stroke::Click:
    case Stroke::Focus:
        if (!s.widget) {
            ADD_FAILURE() << "typist: the widget of " << s.name.toStdString() << " is gone";
            return;
        }
        if (blocked(s.widget)) {
            landings_.append({s.name, QStringLiteral("(blocked)")});
            return;
        }
        landings_.append({s.name, nameOf(s.widget)});
        if (s.kind == Stroke::Click) keys::click(s.widget);
        else keys::focus(s.widget, Qt::MouseFocusReason);
        break;
    case Stroke::Call:
        s.fn();
        break;
    }
}

void Typist::closeLeftBox() {
    QWidget* m = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(m);
    ADD_FAILURE() << "typist: the keys ran out with a box open"
                  << (box ? ": \"" + box->text().toStdString() + "\"" : std::string());
    if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    else m->close();
}

QString Typist::into() const {
    QString out, last;
    for (const Landing& l : landings_) {
        if (l.widget != last) {
            if (!out.isEmpty()) out += u'|';
            out += l.widget + u'=';
            last = l.widget;
        }
        out += l.stroke;
    }
    return out;
}

}  // namespace keys
