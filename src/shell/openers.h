#pragma once
// How the main window's menus and the dashboard's buttons open module windows:
// each names the window it opens and, apart, the module its rights are checked
// under, with the treatment and what happens to the dashboard afterwards.
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "session/rights.h"

namespace ui {
class Button;
class Frame;
}  // namespace ui

namespace shell {

rights::Opening opening(const char* windowCode, const char* moduleCode, rights::Treatment t,
                        QStringList switched, rights::Afterwards after);

// The account list is closed before a refusal is shown, so a list opened under
// earlier rights does not stay on screen ("Cari" of the menu and the dashboard).
rights::Opening closingAccountListOnRefusal(rights::Opening o);

// Opens a module; with the rate gate, only when both rate boxes hold a rate
// above 0 (otherwise CheckRatesEntered has said so and no rights check is made).
void openModule(const rights::Opening& o, bool rateGate = false);

// A shortcut button of the dashboard: a row of a frame.
struct ModuleButton {
    ui::Button*& member;
    const char* name;
    QString caption;
    int top;   // twips inside the frame
    rights::Opening opening;
    bool rateGate = false;
};

// Creates the buttons of one frame (3135 x 495 twips at left 480), in order,
// each opening its module when clicked.
void placeButtons(ui::Frame* frame, std::initializer_list<ModuleButton> rows);

}  // namespace shell
