#include "platform/forms/wheel.h"

#include <QApplication>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/forms/form.h"

namespace ui {

namespace {

constexpr int kNotch = 120;

double roundHalfEven(double x) {
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return r;
}

Form* formOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = dynamic_cast<Form*>(p)) return f;
    return nullptr;
}

void pageOnce(bool awayFromUser) {
    FlexGrid* g = WheelGrid.data();
    if (!g) return;
    // A grid whose window was unloaded moves nothing.
    if (Form* f = formOf(g); f && !f->isLoaded()) return;
    g->setTopRow(wheelTopRow(g->TopRow(), WheelStep, g->Rows(), g->FixedRows(), awayFromUser));
}

// Inside the hooked window: the window itself or a widget in it, not a popup of
// one of its widgets (an open combo list scrolls as lists do).
bool insideHooked(QObject* watched, const Form* window) {
    if (!watched->isWidgetType()) return false;
    for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
        if (w == window) return true;
        if (w->isWindow()) return false;
    }
    return false;
}

// Watches the whole application while a window is hooked: a wheel turn anywhere
// in that window, over a grid's scroll bar, a combo, a date field or a tab bar
// too, pages the grid and reaches nothing else.
class WheelHook : public QObject {
public:
    QPointer<Form> window;
    int pending = 0;  // angle units not yet making a notch

    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only the turn itself: copies Qt passes on to parents or scroll bars are not
        // new turns.
        if (e->type() != QEvent::Wheel || !e->spontaneous() || !window) return false;
        if (!insideHooked(watched, window.data())) return false;
        auto* we = static_cast<QWheelEvent*>(e);
        int delta = we->angleDelta().y();
        if (delta == 0) delta = we->pixelDelta().y();
        if ((delta > 0 && pending < 0) || (delta < 0 && pending > 0)) pending = 0;
        pending += delta;
        while (std::abs(pending) >= kNotch) {
            const bool away = pending > 0;
            pending += away ? -kNotch : kNotch;
            ignoreErrors([away] { pageOnce(away); });
        }
        we->accept();
        return true;
    }
};

WheelHook* hook() {
    static WheelHook* h = new WheelHook;
    return h;
}

}  // namespace

int wheelTopRow(int topRow, double step, int rows, int fixedRows, bool awayFromUser) {
    const double target = awayFromUser ? topRow - step : topRow + step;
    const int lowest = fixedRows;
    const int highest = std::max(lowest, rows - 1);
    const double r = roundHalfEven(target);
    if (r < lowest) return lowest;
    if (r > highest) return highest;
    return int(r);
}

void HookMouseWheel(Form* window) {
    if (!window) return;
    WheelHook* h = hook();
    if (h->window == window) return;
    if (qApp) qApp->installEventFilter(h);  // once: installing again only moves it first
    h->window = window;
    h->pending = 0;
}

void UnhookMouseWheel(Form* window) {
    WheelHook* h = hook();
    if (!window || h->window != window) return;
    if (qApp) qApp->removeEventFilter(h);
    h->window = nullptr;
}

Form* HookedWindow() { return hook()->window.data(); }

}  // namespace ui
