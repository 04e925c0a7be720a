/*
 * Converts colour values, key codes, modifier masks and mouse buttons between the program's own
 * numbers and Qt's, derives the working date, and defers key presses and focus callbacks to the
 * event loop. Colour and key conversions go both ways, but a system colour is resolved through the
 * current palette and comes back as plain RGB. Posted keys pass through one receiver object, so a
 * handler that sends a key finishes before the key arrives, unless it runs doEvents() itself. The
 * application title and the override cursor are state shared by the whole program.
 */
#include "platform/forms/basics.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include "platform/apperror.h"
#include "platform/forms/mainframe.h"
#include "platform/clock.h"

namespace ui {

// ---- colours -----------------------------------------------------------------

namespace {

// System colour indexes (&H800000nn&) and the palette roles that stand for them.
QColor systemColor(int index) {
    // The palette is read on each call, so a later palette change shows in the next lookup but not
    // in colours already handed out.
    const QPalette p = QApplication::palette();
    switch (index) {
    case 0x01: return p.color(QPalette::Window);          // desktop
    case 0x02: case 0x0A: return p.color(QPalette::Highlight);  // active caption / border
    case 0x03: case 0x0B: return p.color(QPalette::Mid);        // inactive caption / border
    case 0x04: return p.color(QPalette::Base);            // menu bar
    case 0x05: return p.color(QPalette::Base);            // window background
    case 0x06: return p.color(QPalette::Shadow);          // window frame
    case 0x07: return p.color(QPalette::WindowText);      // menu text
    case 0x08: return p.color(QPalette::Text);            // window text
    case 0x09: return p.color(QPalette::HighlightedText); // caption text
    case 0x0C: return p.color(QPalette::Dark);            // MDI background
    case 0x0D: return p.color(QPalette::Highlight);
    case 0x0E: return p.color(QPalette::HighlightedText);
    case 0x0F: return p.color(QPalette::Button);          // button face
    case 0x10: return p.color(QPalette::Dark);            // button shadow
    case 0x11: return p.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 0x12: return p.color(QPalette::ButtonText);
    case 0x13: return p.color(QPalette::Inactive, QPalette::WindowText);
    case 0x14: return p.color(QPalette::Light);           // 3D highlight
    case 0x15: return p.color(QPalette::Shadow);          // 3D dark shadow
    case 0x16: return p.color(QPalette::Midlight);        // 3D light
    case 0x17: return p.color(QPalette::ToolTipText);
    case 0x18: return p.color(QPalette::ToolTipBase);
    // An index without a case, such as 0x00 or 0x19, falls back to the button face, so the result
    // is a usable colour.
    default: return p.color(QPalette::Button);
    }
}

}  // namespace

// The top bit selects a system colour, whose index is the low byte. Otherwise red is the lowest
// byte, then green, then blue, the reverse of the usual RRGGBB: 0x000000FF is red, not blue.
QColor color(quint32 value) {
    if (value & 0x80000000u) return systemColor(int(value & 0xFF)).toRgb();
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor color(const QString& literal) {
    // At most eight hex digits are accepted, so the conversion to 32 bits cannot overflow.
    // "&H8000000F&" becomes index 0x0F, the button face; text that does not match gives an invalid
    // colour.
    static const QRegularExpression re(QStringLiteral("^\\s*&H([0-9A-Fa-f]{1,8})&?\\s*$"));
    const auto m = re.match(literal);
    if (!m.hasMatch()) return {};
    return color(m.captured(1).toUInt(nullptr, 16));
}

// Alpha is dropped and the system bit is never set, so a colour that came from a system index does
// not return to that index.
quint32 colorValue(const QColor& c) {
    const QColor rgb = c.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

// Read lowest byte first, this is red 235, green 232, blue 197.
QColor windowBackground() { return color(0x00C5E8EBu); }

// ---- keys ----------------------------------------------------------------------

namespace {

struct KeyPair { int qt; int code; };
// Both lookups take the first match, so order matters where two Qt keys share a code: Tab stands
// before Backtab and Return before Enter, and qtKey() therefore returns Tab and Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, key::Back},  {Qt::Key_Tab, key::Tab},       {Qt::Key_Backtab, key::Tab},
    {Qt::Key_Return, key::Return},   {Qt::Key_Enter, key::Return},  {Qt::Key_Shift, key::Shift},
    {Qt::Key_Control, key::Control}, {Qt::Key_Escape, key::Escape}, {Qt::Key_Space, key::Space},
    {Qt::Key_PageUp, key::PageUp},   {Qt::Key_PageDown, key::PageDown}, {Qt::Key_End, key::End},
    {Qt::Key_Home, key::Home},       {Qt::Key_Left, key::Left},     {Qt::Key_Up, key::Up},
    {Qt::Key_Right, key::Right},     {Qt::Key_Down, key::Down},     {Qt::Key_Insert, key::Insert},
    {Qt::Key_Delete, key::Delete},
};

}  // namespace

int keyCode(int k) {
    for (const auto& p : kKeys)
        if (p.qt == k) return p.code;
    // Qt numbers digits and capital letters by their ASCII values, so these pass through unchanged
    // here and in qtKey().
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return key::F1 + (k - Qt::Key_F1);
    return 0;
}

int qtKey(int code) {
    for (const auto& p : kKeys)
        if (p.code == code) return p.qt;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
    // The function keys are consecutive on both sides, so key::F1 + 4 becomes F5; the upper bound
    // is exclusive, which makes F24 the last.
    if (code >= key::F1 && code < key::F1 + 24) return Qt::Key_F1 + (code - key::F1);
    return Qt::Key_unknown;
}

// The bits combine, so Shift with Ctrl gives both; other modifiers, such as Meta or the keypad
// flag, are ignored.
int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? shift::Shift : 0) | (m & Qt::ControlModifier ? shift::Ctrl : 0) |
           (m & Qt::AltModifier ? shift::Alt : 0);
}

int buttonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return button::Left;
    case Qt::RightButton: return button::Right;
    case Qt::MiddleButton: return button::Middle;
    default: return 0;
    }
}

// ---- working date ------------------------------------------------------------------

QDate workDate(const QString& workingYear, const QDate& today) {
    QString year = workingYear;
    // Spaces go before the length check, so " 2024 " is accepted, while "24" and "0099" are
    // refused.
    year.remove(u' ');
    bool ok = false;
    const int y = year.toInt(&ok);
    if (!ok || year.size() != 4 || y < 100)
        throw AppError(err::TypeMismatch, QStringLiteral("Çalışma yılı okunamadı: ") + workingYear);
    QDate d(y, today.month(), today.day());
    // 29 February in a common year: the month's last day, so windows still open that day.
    if (!d.isValid()) d = QDate(y, today.month(), QDate(y, today.month(), 1).daysInMonth());
    return d;
}

// Without a main frame there is no year text, and workDate() throws AppError instead of falling
// back to the current year.
QDate WorkDate() {
    MainFrame* frame = mainFrame();
    return workDate(frame ? frame->panelText(6) : QString(), sysclock::today());
}

// ---- event loop ------------------------------------------------------------------

void doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

namespace {

// A key that a handler sends: delivered from the event queue, so after the
// sending handler has returned.
class PostedKeyEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const int t = QEvent::registerEventType();
        return QEvent::Type(t);
    }
    PostedKeyEvent(QWidget* target, Qt::Key k, Qt::KeyboardModifiers m)
        : QEvent(type()), target(target), explicitTarget(target != nullptr), key(k), mods(m) {}
    QPointer<QWidget> target;
    // A QPointer is null both when no target was given and when the target has been destroyed;
    // this flag keeps the two apart.
    bool explicitTarget;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

// Letters are given in lower case even when Shift is among the modifiers; keys without text, such
// as arrows, give an empty string.
QString keyText(Qt::Key k) {
    switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Space: return QStringLiteral(" ");
    default:
        if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
            return QString(QChar(k)).toLower();
        return {};
    }
}

class KeyPoster : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != PostedKeyEvent::type()) return QObject::event(e);
        auto* pk = static_cast<PostedKeyEvent*>(e);
        // Without an explicit target the focus widget is looked up at delivery, so a key follows
        // focus that the sending handler moved after posting it.
        QWidget* w = pk->explicitTarget ? pk->target.data() : QApplication::focusWidget();
        if (!w) return true;  // the target went away: the key is dropped
        const QString text = keyText(pk->key);
        // The press may close and destroy the widget; the release is then skipped instead of going
        // to a dead pointer.
        QPointer<QWidget> guard(w);
        QKeyEvent press(QEvent::KeyPress, pk->key, pk->mods, text);
        QCoreApplication::sendEvent(w, &press);
        if (guard) {
            QKeyEvent release(QEvent::KeyRelease, pk->key, pk->mods, text);
            QCoreApplication::sendEvent(w, &release);
        }
        return true;
    }
};

KeyPoster* keyPoster() {
    static KeyPoster* poster = [] {
        auto* p = new KeyPoster;
        p->setParent(QCoreApplication::instance());
        return p;
    }();
    return poster;
}

}  // namespace

void postKey(QWidget* target, Qt::Key k, Qt::KeyboardModifiers mods) {
    // The event must be on the heap, because the queue takes ownership and deletes it after
    // delivery.
    QCoreApplication::postEvent(keyPoster(), new PostedKeyEvent(target, k, mods));
}

namespace {

// Watches a widget for its next focus event; lives as its child.
class NextFocusIn : public QObject {
public:
    NextFocusIn(QWidget* watched, std::function<void()> after) : QObject(watched), after_(std::move(after)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The zero timer runs the callback after the widget has handled its focus event, and
        // having this object as context cancels it if the widget dies first. Returning false lets
        // the event through to the widget.
        if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, this, [this] {
                after_();
                deleteLater();
            });
        return false;
    }

private:
    std::function<void()> after_;
};

}  // namespace

// With a null widget the callback is dropped without being called.
void afterNextFocusIn(QWidget* watched, std::function<void()> after) {
    if (watched) new NextFocusIn(watched, std::move(after));
}

// ---- pointer and title -------------------------------------------------------------

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
// Override cursors form a stack, so nested hourglasses work as long as each one removes exactly
// the cursor it pushed.
Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

namespace {
QString& titleStore() {
    static QString title;
    return title;
}
}  // namespace

// Setting an empty title brings back the application name.
QString applicationTitle() {
    return titleStore().isEmpty() ? QCoreApplication::applicationName() : titleStore();
}
void setApplicationTitle(const QString& title) { titleStore() = title; }

}  // namespace ui
