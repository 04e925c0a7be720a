/*
 * Registers five window classes with the registry from ui::forms(), each under its class name as a
 * string, then calls registerItemPictures. A further window here needs its header included and its
 * own registerWindow line.
 */
#include "masterdata/accounts/windows.h"

#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/accounts/HIZMETTANIM.h"
#include "masterdata/accounts/MUSTERILIST.h"
#include "masterdata/accounts/STOKLISTKISA.h"
#include "masterdata/accounts/itemstore.h"

namespace masterdata {

void registerAccountWindows()
{
    ui::Forms& f = ui::forms();
    f.registerWindow<CARIKART>(QStringLiteral("CARIKART"));
    f.registerWindow<CKARTLIST>(QStringLiteral("CKARTLIST"));
    f.registerWindow<HIZMETTANIM>(QStringLiteral("HIZMETTANIM"));
    f.registerWindow<MUSTERILIST>(QStringLiteral("MUSTERILIST"));
    f.registerWindow<STOKLISTKISA>(QStringLiteral("STOKLISTKISA"));
    accounts::store::registerItemPictures();
}

}  // namespace masterdata
