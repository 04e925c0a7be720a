#pragma once
// What the invoicing windows read of the cards and items: the first live card
// of a title with the fields an invoice prints, and the names of the live
// service items.
#include <QString>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace accounts::store {

// The first live card (table order) whose short title is this one, compared as
// the column compares; the title is bound, never spliced.
struct InvoiceCard {
    QString MID1, Grupkod, UNVAN, TAMUNVAN, Adres, Sehir, Ilce, Vergi_D, Vergi_No;
    int Ana_Hs = 0;
    int KDV = 0;   // 1: the account's prices include VAT
};
std::optional<InvoiceCard> liveCardByTitle(db::Connection& c, const QString& unvan);

// The live card with this id (MID1), the same fields; nullopt when none.
std::optional<InvoiceCard> liveCardById(db::Connection& c, const QString& mid1);

// The full titles (TAMUNVAN) of the live cards but the retail-sales account,
// streamed in the table's order (the invoice list's account box).
void eachLiveFullTitleButRetail(db::Connection& c, const std::function<void(const QString&)>& onTitle);

// The short title of the live card with this id (MID1); nullopt when none.
std::optional<QString> liveTitleById(db::Connection& c, const QString& mid1);

// The names of the live service items (A_Hs 0) in table order; Null names skipped.
void eachLiveServiceName(db::Connection& c, const std::function<void(const QString&)>& onName);

}  // namespace accounts::store
