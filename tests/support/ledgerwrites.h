#pragma once
// A posting rewritten as a desk that loaded it writes it back: its basis noted,
// then the rewrite through core::BasisWrite (the only way a loaded posting is
// rewritten). Inside a test's own transaction it joins it.
#include "core/basis.h"
#include "core/ledger.h"
#include "platform/db/db.h"

inline qint64 rewriteLoaded(db::Connection& c, qint64 entry, const core::Posting& p, core::Kind kind)
{
    core::Basis loaded;
    loaded.notePosting(c, entry);
    core::BasisWrite t(c, loaded);
    const qint64 number = t.rewrite(entry, p, kind);
    t.commit();
    return number;
}
