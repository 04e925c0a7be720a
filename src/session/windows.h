#pragma once

namespace session {

// Registers the session's windows by code name (GIRIS, ADMINONAYI,
// KULLANICILAR) with the forms registry. Called at program start and by test
// fixtures; a static library would drop self-registering objects.
void registerSessionWindows();

}  // namespace session
