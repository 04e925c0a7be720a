#include "core/cardkey.h"

#include "platform/db/db.h"

namespace core {

PostingAccount currentCardKey(db::Connection& c, const PostingAccount& stored)
{
    const bool card = !db::isEmpty(
        c.scalar(QStringLiteral("SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ? LIMIT 1"), {stored.cls}));
    if (!card) return stored;
    // A card's id is unique among all cards; its class stays what the document posted to.
    const QVariant group = c.scalar(
        QStringLiteral("SELECT IFNULL(Grupkod, '') FROM Hesaplar WHERE MID1 = ? AND Ana_Hs = ? AND Sil = 0"),
        {stored.id, stored.cls});
    if (db::isEmpty(group)) return stored;
    PostingAccount now = stored;
    now.group = group.toString();
    return now;
}

}  // namespace core
