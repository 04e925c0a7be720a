/*
 * Answers two single-value lookups on the caller's connection and keeps no state between calls.
 * The account title is matched in SQL, the unit name in C++ over the rows the company store hands
 * out.
 */
#include "shipment/lookups.h"

#include "company/store.h"
#include "platform/db/db.h"

namespace shipment::lookups {

std::optional<QString> liveAccountIdByTitle(db::Connection& c, const QString& unvan) {
    std::optional<QString> out;
    c.each(QStringLiteral("SELECT MID1 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid LIMIT 1"), {unvan},
           [&](const db::Row& r) { out = r.text(0); });
    return out;
}

namespace {
// The NOCASE collation: only the 26 ASCII letters fold.
bool sameUnitName(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        // 'k' (107) becomes 'K' (75); letters such as 'ş' or 'ı' stay as they are and must match
        // exactly.
        const auto fold = [](char16_t ch) { return (ch >= u'a' && ch <= u'z') ? char16_t(ch - 32) : ch; };
        if (fold(x) != fold(y)) return false;
    }
    return true;
}
}  // namespace

std::optional<double> unitFactor(db::Connection& c, const QString& unit) {
    bool found = false;
    std::optional<double> factor;
    company::store::eachUnitRow(c, [&](const company::store::UnitRow& u) {
        // The flag, not the factor, marks the match: a first match with an empty factor still ends
        // the search, so a later duplicate cannot supply one.
        if (found || !sameUnitName(u.Birim, unit)) return;
        found = true;
        factor = u.CARPAN;
    });
    return factor;
}

}  // namespace shipment::lookups
