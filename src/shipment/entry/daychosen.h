#pragma once
// A day chosen in a date box's calendar (clicked, or taken with Enter), the
// same day as shown or another: the shipment window acts on it as on a date
// changed. The calendar is made the first time it opens, not with the window
// (a calendar for every date box was a good part of the window's opening), so
// the choice is joined to it when it first shows.
#include <QObject>
#include <functional>

namespace ui { class DatePicker; }

namespace shipment::entry {

// picked runs for each day chosen in the picker's calendar, while context lives.
void onDayChosen(ui::DatePicker* picker, QObject* context, std::function<void()> picked);

}  // namespace shipment::entry
