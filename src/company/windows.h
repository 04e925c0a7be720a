#pragma once
// The windows of the company subsystem, registered by code name so that the
// menu, the dashboard and the login open them, and the small window-level
// helpers they share.
#include <QString>
#include <functional>

class QObject;
namespace ui { class DatePicker; }

namespace company {

// Registers SIRKETAC, SIRKETBILGILERI, SIRKETLIST, FIRMA, FORMDIZAYN,
// FORMEKLE, RPR, SABLONYENILE and EVRAKBAS with the forms registry. Called by
// the program at start and by test fixtures.
void registerCompanyWindows();

// Calls picked when the user chooses a day in the picker's calendar, also the
// day it already shows (which changes nothing and so raises no Change).
void onDayChosen(ui::DatePicker* picker, QObject* context, std::function<void()> picked);

}  // namespace company
