#pragma once
// The account cards a shipment's rows name (Hesaplar), as the shipment's load
// and save find them: by the key a row holds, or by a title typed anew.
#include <QString>
#include <optional>
#include <vector>

#include "core/ledger.h"

namespace db { class Connection; }

namespace shipment::store {

// A card as a shipment row names it: its posting account (Ana_Hs, Grupkod,
// MID1 as the card stores it), its code and its short title.
struct NamedCard {
    core::PostingAccount account;
    QString code;    // MID2
    QString title;   // UNVAN
};

// The live card whose id reads as this one (by the Turkish rules of letter
// case, blanks around not counted: "a1 " names "A1"); nullopt when no live
// card has it, none ever had it, or nothing is given.
std::optional<NamedCard> liveCardById(db::Connection& c, const QString& id);

// Whether a card, live or deleted, has this id (by the same rules).
bool cardIdEverStored(db::Connection& c, const QString& id);

// The live cards with this short title (UNVAN; with `fullTitleToo` the full
// title TAMUNVAN as well), compared as the column compares, in the table's order.
std::vector<NamedCard> liveCardsTitled(db::Connection& c, const QString& title, bool fullTitleToo);

}  // namespace shipment::store
