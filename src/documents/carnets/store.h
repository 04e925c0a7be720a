#pragma once
// The TIR carnet register (Karne_Tanim): one row per carnet, handed out to a
// tractor and driver by the shipment save and returned through the register;
// and the watch list of expiring documents, which reads the carnets beside the
// vehicles', the drivers' and the company's documents.
// The AVIS notices are in store_avis.h, the transport contracts in store_contracts.h.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "documents/cmr/store_standing.h"

namespace db { class Connection; }

namespace documents::carnets::store {

// Hands the first carnet of this number to a tractor and its driver from the
// dispatch date: of Plaka, Ver_Trh and SOFOR what differs from the stored row
// is written, through the carnet's door (a day stored with a time stays as it
// is on the same day); the trailer, the return date and the returned flag stay
// as they are. False, with nothing written, when no carnet has the number.
// Joins the caller's transaction.
bool handOut(db::Connection& c, const QString& carnetNo, const QString& plate, const QDate& dispatchDate,
             const QString& driver);

// ---- the register ----

// A carnet as the register keeps it. Dates absent are Null in the row.
struct Carnet {
    QString Karne_No;
    std::optional<QDate> Bas_Trh, Bit_Trh, Ver_Trh;
    std::optional<QDate> iade_Trh;   // stored only while returned
    QString Plaka, Dorse_Plaka;      // the empty text when none
    bool Teslim = false;             // returned
    QString SOFOR;                   // the driver's name as typed
    bool Gidis = true;               // outbound; false: the return leg
};

// The longest carnet number and plate the register keeps.
constexpr int CarnetTextSize = 20;

// A plate as the register stores it: trimmed, cut to 20 characters, trimmed again.
QString storedPlate(const QString& typed);

// A carnet as loaded: the carnet and what the register stands on (its row over
// what the register shows and writes: the number, the three dates, the return
// date while returned, the plates, the returned flag, the driver and the leg;
// a Null text as the empty one, a Null flag as 0).
struct LoadedCarnet {
    Carnet carnet;
    documents::RecordBasis basis;
};
// A saved carnet: its ID and the basis the next save stands on (read inside
// the save's transaction).
struct SavedCarnet {
    qint64 ID = 0;
    documents::RecordBasis basis;
};

// Saves a carnet: a new row without an id (its ID returned), the row of `id`
// rewritten otherwise, standing on `on` (the basis of the carnet loaded):
// another workstation's change or delete of it since (the shipment's hand-out
// too) is refused with documents::RecordRefused, nothing written; an id the
// register did not load is refused when another carnet has it. The number is
// trimmed, the plates as storedPlate says, the driver kept as typed; iade_Trh
// is written only while returned. An id without a row (the register's own
// delete kept it) writes nothing and throws AppError 3021; an empty number
// throws AppError 3317.
SavedCarnet saveCarnet(db::Connection& c, std::optional<qint64> id, const Carnet& carnet,
                       const documents::RecordBasis& on);
// Removes the carnet of `id`, standing on `on` as the save does; false when
// there was none.
bool deleteCarnet(db::Connection& c, qint64 id, const documents::RecordBasis& on);
// The carnet of `id`, nullopt when there is none. Null texts read as empty.
std::optional<Carnet> carnet(db::Connection& c, qint64 id);
// The same with its basis, read in one snapshot.
std::optional<LoadedCarnet> loadCarnet(db::Connection& c, qint64 id);

// One row of the register's list and the picker's: dates as "dd.mm.yyyy",
// empty for Null; Gidis and Teslim as stored ("" for Null).
struct CarnetRow {
    QString ID, Karne_No, Bas_Trh, Bit_Trh, Ver_Trh, iade_Trh, Plaka, Dorse_Plaka, SOFOR, Gidis, Teslim;
};
// The register's list: every carnet (all) or the unassigned ones (both plates
// empty), narrowed to the number when `number` is not empty after trimming
// (the whole number, as the column compares). The table's order.
void eachCarnet(db::Connection& c, bool all, const QString& number, const std::function<void(const CarnetRow&)>& onRow);
// The picker's list: the carnets whose number or either plate contains the
// search text ("%" and "_" in it act as wildcards), every one (all) or the
// unassigned ones. Only ID, Karne_No, the two dates and the plates are filled.
void eachPickableCarnet(db::Connection& c, const QString& search, bool all,
                        const std::function<void(const CarnetRow&)>& onRow);

// The statements of the two lists, for the benchmark's raw floor.
extern const char* const CarnetListSql;        // parameters: all (0/1), number ("" for every number)
extern const char* const ExpiringDocumentsSql;  // parameters: first day, the day after the last (ISO)

// ---- the watch list of expiring documents ----

// One expiring document: its kind, the vehicle's plate, the driver's name or the
// company's certificate, its number, its expiry date as "dd.mm.yyyy", and the
// company-vehicle flag of the vehicle documents ("0" hired, "1" own; "" for
// carnets and the documents that have none).
struct ExpiringDocument {
    QString kind, holder, number, expires, ownVehicle;
};
// The days the watch list covers around a day: three days before it to five after.
struct WatchWindow {
    QDate first, last;
};
WatchWindow watchWindow(const QDate& today);
// Every tracked document expiring within the window (both days included):
// carnets not returned, the live vehicles' eight and the live drivers' nine
// documents, and the company's certificate; ordered by the expiry date.
void eachExpiringDocument(db::Connection& c, const WatchWindow& window,
                          const std::function<void(const ExpiringDocument&)>& onRow);

}  // namespace documents::carnets::store
