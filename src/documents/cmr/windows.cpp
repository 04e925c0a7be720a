/*
 * Enters the two window classes into the form registry, each under its own name as the key.
 */
#include "documents/cmr/windows.h"

#include "documents/cmr/CMR.h"
#include "documents/cmr/CMRLIST.h"
#include "platform/forms/form.h"

namespace documents {

void registerCmrWindows()
{
    ui::forms().registerWindow<CMR>(QStringLiteral("CMR"));
    ui::forms().registerWindow<CMRLIST>(QStringLiteral("CMRLIST"));
}

}  // namespace documents
