/*
 * Enters the fleet's window classes in the shared form registry, then has the fleet store register
 * its photos.
 */
#include "masterdata/fleet/windows.h"

#include "masterdata/fleet/ARACLIST.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "masterdata/fleet/SOFORLIST.h"
#include "masterdata/fleet/SOFORTANIM.h"
#include "masterdata/fleet/store.h"

namespace masterdata {

void registerFleetWindows()
{
    ui::Forms& f = ui::forms();
    // The compiler does not check the string against the class, so a rename must change both.
    f.registerWindow<SOFORTANIM>(QStringLiteral("SOFORTANIM"));
    f.registerWindow<SOFORLIST>(QStringLiteral("SOFORLIST"));
    f.registerWindow<ARACTANIM>(QStringLiteral("ARACTANIM"));
    f.registerWindow<ARACLIST>(QStringLiteral("ARACLIST"));
    fleet::store::registerPhotos();
}

}  // namespace masterdata
