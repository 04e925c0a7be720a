#include "shipment/entry/daychosen.h"

#include <QCalendarWidget>
#include <QChildEvent>
#include <QEvent>
#include <QPointer>
#include <utility>

#include "platform/forms/controls.h"

namespace shipment::entry {

namespace {

// Watches the picker for the popup Qt makes as its child, and the popup for
// its first showing, when its calendar is there to be joined.
class DayChosenWatch : public QObject {
public:
    DayChosenWatch(ui::DatePicker* picker, QObject* context, std::function<void()> picked)
        : QObject(picker), picker_(picker), context_(context), picked_(std::move(picked)) {
        if (!join()) picker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == picker_) {
            if (e->type() == QEvent::ChildAdded)
                if (QObject* child = static_cast<QChildEvent*>(e)->child(); child && child->isWidgetType())
                    child->installEventFilter(this);
        } else if (e->type() == QEvent::Show && join()) {
            picker_->removeEventFilter(this);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    // Joined once the calendar is made; false while it is not.
    bool join() {
        if (joined_) return true;
        QCalendarWidget* calendar = picker_->findChild<QCalendarWidget*>();
        if (!calendar || !context_) return false;
        joined_ = true;
        const auto picked = picked_;
        connect(calendar, &QCalendarWidget::clicked, context_, [picked] { picked(); });
        connect(calendar, &QCalendarWidget::activated, context_, [picked] { picked(); });
        return true;
    }

    ui::DatePicker* picker_;
    QPointer<QObject> context_;
    std::function<void()> picked_;
    bool joined_ = false;
};

}  // namespace

void onDayChosen(ui::DatePicker* picker, QObject* context, std::function<void()> picked) {
    new DayChosenWatch(picker, context, std::move(picked));
}

}  // namespace shipment::entry
