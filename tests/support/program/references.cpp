// Linked into every test executable of the window folders: the subsystems'
// checks of master records in use are registered before any test runs, as the
// program registers them at start, so a store test that deletes a card without
// opening a window meets the same refusals.
#include "shell/shell.h"

namespace {

const bool programReferencesRegistered = (shell::registerProgramReferences(), true);

}  // namespace
