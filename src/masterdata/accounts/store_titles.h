#pragma once
// Titles of cards as the cash window reads them: a card's title by its posting
// account, the titles of a class for its account lists, and the full title the
// receipt prints. A Null title is an inner nullopt, so the caller can tell it
// from a missing card.
#include <QString>
#include <functional>
#include <optional>

#include "core/ledger.h"

namespace db { class Connection; }

namespace accounts::store {

// The short title (UNVAN) of the live card of this class, group and id;
// nullopt when there is none.
std::optional<std::optional<QString>> liveTitleOfAccount(db::Connection& c, const core::PostingAccount& a);
// The short titles of the live cards of a class, in the table's order.
void eachLiveTitleOfClass(db::Connection& c, int cls, const std::function<void(const std::optional<QString>&)>& onTitle);
// The full title (TAMUNVAN) of the first card, live or not, with this short
// title (bound, compared as the column compares); nullopt when none.
std::optional<std::optional<QString>> fullTitleOfTitle(db::Connection& c, const QString& unvan);

// A refusal because the card a box shows is not live (the ledger's door's
// "Cari Hesap Bulunamadı.", or a store's sentence beginning so) named as the
// window shows the card: "Cari Hesap Bulunamadı. (<box>: <title>)" and the
// rest of the message, as the shipment names a row's card gone. Other
// refusals stay as they are. Called where a window shows the refusal.
void nameGoneCard(core::Refusal& refusal, const QString& box, const QString& title);

}  // namespace accounts::store
