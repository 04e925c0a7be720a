/*
 * Registers the SEVKEKSTRE class under the same code name its constructor passes to Form.
 */
#include "shipmentreports/statementwindows.h"

#include "platform/forms/form.h"
#include "shipmentreports/SEVKEKSTRE.h"

namespace shipmentreports {

void registerShipmentStatementWindows() {
    ui::forms().registerWindow<SEVKEKSTRE>(QStringLiteral("SEVKEKSTRE"));
}

}  // namespace shipmentreports
