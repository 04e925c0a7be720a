#pragma once
// The lists of the expense-voucher windows: one streaming read per list of the
// live vouchers of the window's type group (and vehicle) in a date range, each
// row with the amounts of its VAT posting (by the row's Kdv_Kayit_No; for a
// Null one by document number, date and class 191, passing over postings
// another row names). Amounts come formatted in the company patterns. Writes nothing.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "expenses/vouchers/store.h"

namespace db { class Connection; }

namespace expenses::lists::store {

struct ListRow {
    QString Evrak_No;          // the header's document number
    QString tarih;             // dd.MM.yyyy
    QString Km;                // as stored, a plain number
    QString Miktar;            // litres in the quantity pattern
    QString local, usd, euro;  // the money line's amounts in their patterns
    qint64 Kayit_No = 0;
    QString currency;          // islem_Dvz
    QString supplier;          // Alinan_Firma
    QString type;              // Masraf_Tanim
    QString description;       // Aciklama
    bool hasVat = false;       // the VAT amounts below are those of a live VAT posting
    QString vatLocal, vatUsd, vatEuro;
};

// The rows, newest first (one date by entry number, newest first too): fuel
// and vehicle lists of one vehicle, the other list of every vehicle; both
// dates included.
void eachListRow(db::Connection& c, expenses::store::VoucherKind kind, std::optional<qint64> vehicleId,
                 const QDate& from, const QDate& to, const std::function<void(const ListRow&)>& onRow);

}  // namespace expenses::lists::store
