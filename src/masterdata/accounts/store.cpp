#include "masterdata/accounts/store.h"

#include "platform/db/db.h"

namespace accounts::store {

const char* const AccountListSql = "SELECT MID2, TAMUNVAN, UNVAN FROM Hesaplar WHERE Sil = 0";
const char* const AccountSearchSql =
    "SELECT MID2, TAMUNVAN, UNVAN FROM Hesaplar "
    "WHERE Sil = 0 AND (MID2 LIKE '%' || ? || '%' OR TAMUNVAN LIKE '%' || ? || '%')";

void eachOfferedClass(db::Connection& c, const std::function<void(const AccountClass&)>& onClass)
{
    c.each(QStringLiteral("SELECT Ana_Hs, Hesap_Adi FROM Ana_Hesaplar WHERE AKTIVE = 1 ORDER BY rowid"), {},
           [&](const db::Row& r) { onClass(AccountClass{int(r.integer(0)), r.text(1)}); });
}

void eachGroupOf(db::Connection& c, int anaHs, const std::function<void(const Group&)>& onGroup)
{
    c.each(QStringLiteral("SELECT Ana_Hs, Grup, Grupadi FROM Gruplar WHERE Ana_Hs = ? ORDER BY rowid"), {anaHs},
           [&](const db::Row& r) { onGroup(Group{int(r.integer(0)), r.text(1), r.text(2)}); });
}

bool liveAccountWithTitle(db::Connection& c, const QString& unvan)
{
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 LIMIT 1"), {unvan}));
}

void eachListedAccount(db::Connection& c, const QString& search,
                       const std::function<void(const ListedAccount&)>& onAccount)
{
    const auto row = [&](const db::Row& r) { onAccount(ListedAccount{r.text(0), r.text(1), r.text(2)}); };
    if (search.isEmpty())
        c.each(QString::fromLatin1(AccountListSql), {}, row);
    else
        c.each(QString::fromLatin1(AccountSearchSql), {search, search}, row);
}

}  // namespace accounts::store
