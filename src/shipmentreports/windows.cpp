#include "shipmentreports/windows.h"

#include "platform/forms/form.h"
#include "shipmentreports/SEFERLIST.h"

namespace shipmentreports {

void registerShipmentReportWindows()
{
    ui::Forms& f = ui::forms();
    f.registerWindow<SEFERLIST>(QStringLiteral("SEFERLIST"));
}

}  // namespace shipmentreports
