#include "documents/cmr/windows.h"

#include "documents/cmr/CMR.h"
#include "platform/forms/form.h"

namespace documents {

void registerCmrWindows()
{
    ui::forms().registerWindow<CMR>(QStringLiteral("CMR"));
}

}  // namespace documents
