/*
 * Assigns fresh values over the shared objects in place, so references already held to them see
 * the reset.
 */
#include "processstate.h"

#include "core/context.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "core/posting.h"
#include "core/views.h"

void resetProcessState()
{
    core::session() = core::Session{};
    core::posting() = core::PostingRecord{};
    core::formats() = core::NumberFormats{};
    core::sqlFragments() = core::SqlFragments{};
    core::ViewPrefix().clear();
}
