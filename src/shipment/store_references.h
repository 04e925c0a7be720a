#pragma once
// What the master-data windows ask of the shipment rows before they delete or
// rename a record, and the address back-fill of an account's first delivery
// address.
#include <QString>

namespace db { class Connection; class Row; }

namespace shipment::store {

// ---- in use: what the master-data windows ask before a delete or rename --------------

// Whether live load lines carry the goods: a Sefer_H_Yd row with that Mal_Kodu
// whose revenue header (Kayit, same Kayit_No) is not deleted.
bool goodsInUse(db::Connection& c, const QString& code);

// Whether live expense rows carry the expense type: a Masraf_H_Yd row with that
// Masraf_Kod whose posting (Kayit, same Kayit_No) is not deleted.
bool expenseTypeInUse(db::Connection& c, qint64 code);

// Whether a load line of a live shipment (its revenue header not deleted) names
// the account card as sender (Gond), receiver (Alici) or debtor (Ftr_MID1).
bool accountInShipments(db::Connection& c, const QString& mid1);

// Gives an account's first delivery address to its lines that never received
// one: Yuk_Adr of the lines where the account is the sender (Gond), Bos_Adr of
// those where it is the receiver (Alici), each only where it holds Null; a
// stored 0 (no address chosen) and other accounts' lines stay as they are.
// The lines are written through the load line's door (core::updateRecords).
// Joins the caller's transaction; returns the number of address columns filled.
int fillMissingAddresses(db::Connection& c, const QString& mid1, qint64 addressId);


// Whether live shipment rows carry the vehicle: a Sefer_H_Yd line with it as
// tractor (Arac_No) or trailer (Arac_No2), or a Masraf_H_Yd row with it as
// Arac_No, whose posting (Kayit, same Kayit_No) is not deleted.
bool vehicleInUse(db::Connection& c, qint64 id);
// Its three existence queries, one parameter each (the vehicle's ID), for the
// benchmark's raw floor.
extern const char* const VehicleAsTractorSql;
extern const char* const VehicleAsTrailerSql;
extern const char* const VehicleInExpenseSql;

}  // namespace shipment::store
