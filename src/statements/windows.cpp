/*
 * Enters the three statement windows in the window registry, each under its class name as text;
 * this must run before one can be opened by that name.
 */
#include "statements/windows.h"

#include "platform/forms/forms.h"
#include "statements/CARIEKSTRE.h"
#include "statements/CARIHESAPEKSTRESI.h"
#include "statements/CARIEKSTREYAZDIR.h"

namespace statements {

void registerStatementWindows()
{
    ui::Forms& f = ui::forms();
    f.registerWindow<CARIEKSTRE>(QStringLiteral("CARIEKSTRE"));
    f.registerWindow<CARIHESAPEKSTRESI>(QStringLiteral("CARIHESAPEKSTRESI"));
    f.registerWindow<CARIEKSTREYAZDIR>(QStringLiteral("CARIEKSTREYAZDIR"));
}

}  // namespace statements
