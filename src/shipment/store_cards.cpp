/*
 * Looks up account cards in Hesaplar by id or by title and turns each row found into a NamedCard.
 * An id is first resolved to its stored spelling through core::storedKey; liveCardById then reads
 * the live card under that spelling, while cardIdEverStored stops at whether one exists. Titles go
 * straight into the query as given.
 */
#include "shipment/store_cards.h"

#include "masterdata/accounts/store.h"
#include "core/recordkind.h"
#include "platform/db/db.h"

namespace shipment::store {

namespace {

NamedCard namedCard(const db::Row& r) {
    // Read by position, so both SELECTs below must keep the order Ana_Hs, Grupkod, MID1, MID2,
    // UNVAN.
    return NamedCard{core::PostingAccount{int(r.integer(0)), r.text(1), r.text(2)}, r.text(3), r.text(4)};
}

}  // namespace

std::optional<NamedCard> liveCardById(db::Connection& c, const QString& id) {
    if (core::trimmedKey(id).isEmpty()) return std::nullopt;
    // The id as the card stores it: a row may keep it with blanks or in the other case.
    const std::optional<QVariant> stored = core::storedKey(c, accounts::store::accountCardKind(), id);
    if (!stored) return std::nullopt;
    std::optional<NamedCard> found;
    // If live cards share the id, the lowest rowid wins; if only deleted ones have it, the
    // callback never runs and found stays empty.
    c.each(QStringLiteral("SELECT Ana_Hs, IFNULL(Grupkod, ''), MID1, IFNULL(MID2, ''), IFNULL(UNVAN, '') FROM Hesaplar "
                          "WHERE MID1 = ? AND Sil = 0 ORDER BY rowid LIMIT 1"),
           {*stored}, [&](const db::Row& r) { found = namedCard(r); });
    return found;
}

bool cardIdEverStored(db::Connection& c, const QString& id) {
    return !core::trimmedKey(id).isEmpty() &&
           core::storedKey(c, accounts::store::accountCardKind(), id).has_value();
}

std::vector<NamedCard> liveCardsTitled(db::Connection& c, const QString& title, bool fullTitleToo) {
    std::vector<NamedCard> cards;
    const QString columns = QStringLiteral("SELECT Ana_Hs, IFNULL(Grupkod, ''), MID1, IFNULL(MID2, ''), IFNULL(UNVAN, '') "
                                           "FROM Hesaplar ");
    const auto take = [&](const db::Row& r) { cards.push_back(namedCard(r)); };
    // One OR query rather than two, so a card matching by both titles is listed once.
    if (fullTitleToo)
        c.each(columns + QStringLiteral("WHERE (UNVAN = ? OR TAMUNVAN = ?) AND Sil = 0 ORDER BY rowid"), {title, title},
               take);
    else
        c.each(columns + QStringLiteral("WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid"), {title}, take);
    return cards;
}

}  // namespace shipment::store
