/*
 * Binds two window classes to the text names by which ui::forms() opens windows.
 */
#include "shipmentreports/windows.h"

#include "platform/forms/form.h"
#include "shipmentreports/SEFERLIST.h"
#include "shipmentreports/SEVKEKSTRE.h"

namespace shipmentreports {

void registerShipmentReportWindows()
{
    ui::Forms& f = ui::forms();
    // The compiler checks the class but not the text, so a misspelt name still builds.
    f.registerWindow<SEFERLIST>(QStringLiteral("SEFERLIST"));
    f.registerWindow<SEVKEKSTRE>(QStringLiteral("SEVKEKSTRE"));
}

}  // namespace shipmentreports
