#include "masterdata/codes/windows.h"

#include "masterdata/codes/MALLIST.h"
#include "masterdata/codes/MALTANIM.h"

namespace masterdata {

void registerCodeWindows()
{
    ui::Forms& f = ui::forms();
    f.registerWindow<MALTANIM>(QStringLiteral("MALTANIM"));
    f.registerWindow<MALLIST>(QStringLiteral("MALLIST"));
}

}  // namespace masterdata
