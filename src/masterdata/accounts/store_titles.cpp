/*
 * Reads titles from Hesaplar into nested optionals: the outer one tells whether a row was found,
 * the inner one whether its title is Null. The reads share cashTitleCell for the inner value.
 * nameGoneCard needs no database and rewrites a refusal's message in place.
 */
#include "masterdata/accounts/store_titles.h"

#include "platform/db/db.h"

namespace accounts::store {

namespace {

std::optional<QString> cashTitleCell(const db::Row& r) {
    return db::isNull(r[0]) ? std::nullopt : std::optional<QString>(r.text(0));
}

}  // namespace

std::optional<std::optional<QString>> liveTitleOfAccount(db::Connection& c, const core::PostingAccount& a)
{
    std::optional<std::optional<QString>> found;
    c.each(QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE Ana_Hs = ? AND Grupkod = ? AND MID1 = ? AND Sil = 0 "
                          "ORDER BY rowid LIMIT 1"),
           {a.cls, a.group, a.id}, [&](const db::Row& r) { found = cashTitleCell(r); });
    return found;
}

void eachLiveTitleOfClass(db::Connection& c, int cls, const std::function<void(const std::optional<QString>&)>& onTitle)
{
    c.each(QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE Ana_Hs = ? AND Sil = 0 ORDER BY rowid"), {cls},
           [&](const db::Row& r) { onTitle(cashTitleCell(r)); });
}

std::optional<std::optional<QString>> fullTitleOfTitle(db::Connection& c, const QString& unvan)
{
    std::optional<std::optional<QString>> found;
    // Sil is not tested, so a card with Sil = 1 in row 3 answers before a live one in row 8.
    c.each(QStringLiteral("SELECT TAMUNVAN FROM Hesaplar WHERE UNVAN = ? ORDER BY rowid LIMIT 1"), {unvan},
           [&](const db::Row& r) { found = cashTitleCell(r); });
    return found;
}

void nameGoneCard(core::Refusal& refusal, const QString& box, const QString& title)
{
    static const QString cardNotLive = QStringLiteral("Cari Hesap Bulunamadı.");
    if (!refusal.message.startsWith(cardNotLive)) return;
    const QString named = cardNotLive + QStringLiteral(" (%1: %2)").arg(box, title.trimmed());
    // Makes a repeated call harmless: box "Kasa" and title " Ali " give "Cari Hesap Bulunamadı.
    // (Kasa: Ali)", and a second call with the same pair stops here.
    if (refusal.message.startsWith(named)) return;
    refusal.message = named + refusal.message.mid(cardNotLive.size());
}

}  // namespace accounts::store
