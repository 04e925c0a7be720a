/*
 * Fills the shared window registry with the code tables' window classes, each under a text code
 * equal to its class name.
 */
#include "masterdata/codes/windows.h"

#include "masterdata/codes/MALLIST.h"
#include "masterdata/codes/MALTANIM.h"
#include "masterdata/codes/BRMTANIM.h"
#include "masterdata/codes/MASRAFLIST.h"
#include "masterdata/codes/MASRAFTANIM.h"
#include "masterdata/codes/SEHIRLER.h"
#include "masterdata/codes/ADRESLIST.h"
#include "masterdata/codes/ADRESDUZENLE.h"
#include "masterdata/codes/GUZERGAHLIST.h"
#include "masterdata/codes/GUZERGAHTANIM.h"
#include "masterdata/codes/YENIGUZERGAH.h"

namespace masterdata {

void registerCodeWindows()
{
    // Held by reference, since registrations made on a copy would be lost when this function
    // returns.
    ui::Forms& f = ui::forms();
    // The compiler checks the class but not the text: a misspelt code such as MALTANM would still
    // build and register the class under the wrong name.
    f.registerWindow<MALTANIM>(QStringLiteral("MALTANIM"));
    f.registerWindow<MALLIST>(QStringLiteral("MALLIST"));
    f.registerWindow<BRMTANIM>(QStringLiteral("BRMTANIM"));
    f.registerWindow<MASRAFTANIM>(QStringLiteral("MASRAFTANIM"));
    f.registerWindow<MASRAFLIST>(QStringLiteral("MASRAFLIST"));
    f.registerWindow<SEHIRLER>(QStringLiteral("SEHIRLER"));
    f.registerWindow<ADRESLIST>(QStringLiteral("ADRESLIST"));
    f.registerWindow<ADRESDUZENLE>(QStringLiteral("ADRESDUZENLE"));
    f.registerWindow<GUZERGAHTANIM>(QStringLiteral("GUZERGAHTANIM"));
    f.registerWindow<YENIGUZERGAH>(QStringLiteral("YENIGUZERGAH"));
    f.registerWindow<GUZERGAHLIST>(QStringLiteral("GUZERGAHLIST"));
}

}  // namespace masterdata
