#pragma once
// A card's key as it stands now. A document keeps the keys (class, group, id)
// of the cards it posted to; a card may since have moved to another group
// ("Grup" on the account card moves none of its postings). A re-save of the
// document posts to the card where it stands now.
#include "core/ledger.h"

namespace db { class Connection; }

namespace core {

// The stored key when it names a live card (or the account is no card); else
// the key of the live card of that class and id (ids are unique), in whatever
// group it now is; else the stored key unchanged (the door then refuses it: the card is gone).
PostingAccount currentCardKey(db::Connection& c, const PostingAccount& stored);

}  // namespace core
