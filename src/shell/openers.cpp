/*
 * Turns a description of a module window into a click that opens it. opening gathers the
 * description, placeButtons ties it to a new button, and openModule runs the optional rate check
 * before the rights check.
 */
#include "shell/openers.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/rates.h"

namespace shell {

rights::Opening opening(const char* windowCode, const char* moduleCode, rights::Treatment t, QStringList switched,
                        rights::Afterwards after) {
    rights::Opening o;
    o.windowCode = QString::fromLatin1(windowCode);
    o.moduleCode = QString::fromLatin1(moduleCode);
    o.treatment = t;
    o.switched = std::move(switched);
    o.afterwards = after;
    return o;
}

// Replaces any beforeRefusal already set on the opening.
rights::Opening closingAccountListOnRefusal(rights::Opening o) {
    o.beforeRefusal = [] { ui::forms().unload(QStringLiteral("CARIHESAPEKSTRESI")); };
    return o;
}

void openModule(const rights::Opening& o, bool rateGate) {
    if (rateGate) {
        // This call has to come first, since RatesValid is read as its result.
        CheckRatesEntered();
        if (!RatesValid) return;
    }
    OpenWithRights(o);
}

void placeButtons(ui::Frame* frame, std::initializer_list<ModuleButton> rows) {
    for (const ModuleButton& row : rows) {
        ui::place(frame, {{row.member, row.name, row.caption, 480, row.top, 3135, 495}});
        // The button exists only after ui::place has filled the member. The opening and gate are
        // copied because the row list is gone when a click comes.
        row.member->onClick = [o = row.opening, gate = row.rateGate] { openModule(o, gate); };
    }
}

}  // namespace shell
