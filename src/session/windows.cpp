/*
 * Ties three window classes to their names in the shared forms registry; each string must match
 * the name callers ask for.
 */
#include "session/windows.h"

#include "platform/forms/form.h"
#include "session/ADMINONAYI.h"
#include "session/GIRIS.h"
#include "session/KULLANICILAR.h"

namespace session {

void registerSessionWindows()
{
    ui::forms().registerWindow<GIRIS>(QStringLiteral("GIRIS"));
    ui::forms().registerWindow<ADMINONAYI>(QStringLiteral("ADMINONAYI"));
    ui::forms().registerWindow<KULLANICILAR>(QStringLiteral("KULLANICILAR"));
}

}  // namespace session
