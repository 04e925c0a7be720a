#pragma once
// The fleet's statements. Drivers (Sofor_Yd): one row per driver under a
// counter ID, only ever marked deleted (Sil 1); readers see live rows alone.
// Personnel accounts: one Diger_Hs row of class 791, group "01" per driver,
// linked to him by the name alone (Hesap_Adi = Ad_Soyad).
//
// Saves and deletes are functions over a connection and a plain record, callable
// without a window; every value is bound, so any character is data. Failures
// throw AppError.
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "platform/db/db.h"

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
#include "platform/apperror.h"

namespace db { class Connection; }

namespace fleet::store {

// One driver with the system's column names. A document date is nullopt when
// the document has none (Null in the table).
struct Driver {
    qint64 ID = 0;   // 0: a driver not stored yet
    QString Ad_Soyad;
    QString Adres;
    QString Ev_Tel;
    QString Cep_Tel;
    QString NOTLAR;
    QString Adr_Ehliyet;
    std::optional<QDate> Adr_Trh;
    QString Foto_Path;
    QString Foto_Dosya;   // the photo's file in the photo folder; empty: under his name (older saves)
    QString Pasaport_No;
    std::optional<QDate> Pasaport_Trh;
    std::array<QString, 5> Vize;          // Vize1 .. Vize5
    std::array<QString, 5> Vize_Ulke;     // Vize1_Ulke .. Vize5_Ulke
    std::array<std::optional<QDate>, 5> Vize_Tarihi;
    QString Sag_Sigorta;
    std::optional<QDate> Sag_Tarihi;
    QString Beynelmilel;
    std::optional<QDate> B_Tarihi;
    QString PskDeg_No;
    std::optional<QDate> PskDeg_Tarihi;
    std::optional<double> Prim_Oran;      // nullopt: Null in the table
    // What the card stands on: the driver's row as driver() read it. A save
    // over a stored driver (ID not 0) requires it unchanged.
    core::Basis basis;
    // What the save would have written right after the load (driverValues of
    // the card as the load filled it): a save over a stored driver writes only
    // the columns whose value differs from it, so what the clerk did not touch
    // keeps its stored form. Empty: every column counts as changed.
    core::Values loaded;
};

// The driver's columns as a save writes them (texts trimmed, a date nullopt as
// Null), by column name; Foto_Path and Foto_Dosya left out.
core::Values driverValues(const Driver& d);

// What a save does besides the driver's row.
struct SaveOptions {
    // Adds the driver's personnel account (asked of the user before the save).
    bool personnelAccount = false;
    // The picture file the user chose for the driver, empty for none: it is
    // copied as his photo and its path stored in Foto_Path. Without one the row
    // keeps its Foto_Path.
    QString photoSource;
    // Where the photos lie (the program folder's "images").
    QString photoFolder;
};

struct SaveResult {
    qint64 ID = 0;
    QString personnelCode;   // the new account's code, empty when none was added
    core::Basis basis;       // the saved row as the card now stands on it (read before the commit)
};

// Stores the driver: a new row when ID is 0, otherwise over the live row of ID,
// writing only the columns that differ from d.loaded. Texts are stored trimmed (Foto_Path as chosen), a visa country cut to 255
// characters. One transaction holds the driver's row and his personnel account
// (class 791, group "01", the next free code, Hesap_Tur "KC"); the photo is
// copied beside its place before it and put in place inside the save, before
// the commit, under a new name (photoFileOf) that the row takes in Foto_Dosya.
// No file a row names is replaced: a save that fails or is killed before its
// commit leaves the older photo the row names in place, and a committed one
// never lacks its photo. The photo before is removed after the commit (one
// under the driver's name, which another driver of that name may show, stays).
// Refused, nothing written:
//  - a blank name: err::FieldCannotBeNull;
//  - an ID whose row another workstation deleted or changed since driver()
//    read it into d.basis (or that the basis does not hold): core::PostingRefused
//    (core/recordkind.h: "Silinmiş" or "Değiştirilmiş (<box>)");
//  - a photo file that cannot be read or copied: err::FileNotFound / PathFileAccess.
// With a photo the save must be the connection's outermost transaction.
SaveResult saveDriver(db::Connection& c, const Driver& d, const SaveOptions& options = {});

// Marks the live driver of ID deleted; false when there is none (never stored,
// or deleted already, another workstation's delete included). His personnel
// account and photo stay. With the card's basis (`shown`) the delete stands on
// it: a driver whose row another workstation changed since the card loaded it
// is refused (core::PostingRefused, core::refusalText's "Değiştirilmiş (<box>)"), nothing
// written; one saved unchanged there is deleted.
bool deleteDriver(db::Connection& c, qint64 id, const core::Basis* shown = nullptr);

// The live driver of ID with his basis, read in one snapshot; or nullopt.
std::optional<Driver> driver(db::Connection& c, qint64 id);
// The driver's row as the card stands on it: every column of it (the card shows
// or writes each), by ID. noteDriver notes it; requireDriver is the save's check.
const core::RecordKind& driverKind();   // the card as it shows the row (core/recordkind.h)
extern const core::RowGroup DriverRow;
void noteDriver(db::Connection& c, core::Basis& basis, qint64 id);
void requireDriver(db::Connection& c, const core::Basis& basis, qint64 id,
                   core::Undone undone = core::Undone::Save);
// The same check before the card asks the clerk anything (the personnel
// account): a driver deleted or changed elsewhere is refused at once, not
// after a question whose answer could not be kept. Nothing written; the save
// checks again inside its own transaction.
void requireDriverAsLoaded(db::Connection& c, const core::Basis& basis, qint64 id);

// The code of the first personnel account (class 791) named `name`, or nullopt.
// A Null code reads as the empty text.
std::optional<QString> personnelCode(db::Connection& c, const QString& name);

// The code of the next personnel account: the ID of the class-791 row added
// last, plus one, as four digits with leading zeros (its own digits from 10000
// on); "0001" when there is none; moved on past every code an account of any
// class holds. Meant to be taken inside the write transaction that adds it.
QString nextPersonnelCode(db::Connection& c);

// The file name of a driver's photo inside the photo folder: the trimmed name
// made safe as a file name (no separators, no "..", no control characters)
// with ".Jpg".
QString photoFileName(const QString& name);
// What the driver card tells the clerk of a photo file it found and cannot
// show: the file, and whether this user may not read it (its owner and group)
// or it holds no picture.
QString unreadablePhotoText(const QString& file);
// The driver's photo file as it lies in the folder, found whatever the letter
// case of its name; empty when there is none.
QString findPhoto(const QString& photoFolder, const QString& name);
// A new file name for a photo of the driver of ID: his key and a random mark,
// "Sofor-<ID>-<mark>.Jpg", so that drivers of one name never share a photo and
// no save writes over a file a row names.
QString photoFileOf(qint64 id);
// The photo of a stored driver: his Foto_Dosya, or for a row saved before the
// photos were named by key the file under his name.
QString findPhoto(const QString& photoFolder, const Driver& d);
// Registers the photos' names with the login's clean-up of the images folder
// (company::registerPictureKind): a photo named by key that no row names goes.
void registerPhotos();

// The driver list, streamed: live drivers (every one for an empty search,
// otherwise those whose name holds the search text anywhere: `%` and `_` are
// wildcards, letter case is ignored the Turkish way, blanks count).
struct ListRow {
    qint64 ID = 0;
    QString Ad_Soyad;
    QString Ev_Tel;
    QString Cep_Tel;
};
void eachDriver(db::Connection& c, const QString& search, const std::function<void(const ListRow&)>& onRow);
// One page of that list (db::eachPage), for the picker that shows it a page at a time.
bool eachDriverPage(db::Connection& c, const QString& search, db::KeyPage& page,
                    const std::function<void(const ListRow&)>& onRow);

// The statements themselves, for the benchmark's raw floor.
extern const char* const DriverListSql;
extern const char* const DriverSearchSql;   // one parameter: the search text

}  // namespace fleet::store

// ==== Vehicles ========================================================================
// Arac_Tanim_Yd: one row per tractor or trailer under a counter ID, which
// shipment lines (tractor Arac_No, trailer Arac_No2), expense rows (Arac_No),
// carnets and reports keep. Only ever marked deleted (Sil 1).

namespace fleet::store {

// A vehicle document: its number and its expiry date (nullopt: Null, the
// document has none).
struct VehicleDocument {
    QString number;
    std::optional<QDate> date;
};

// The eight documents in the order of the card, each as its number and date column.
struct DocumentColumns {
    const char* number;
    const char* date;
};
constexpr int VehicleDocumentCount = 8;
extern const std::array<DocumentColumns, VehicleDocumentCount> VehicleDocumentColumns;

// One vehicle as the card saves it, with the system's column names; the
// documents in the order of VehicleDocumentColumns (Uyg_No, Vize, Trf_Sigorta,
// Kasko, Yesil_Kart, roder, LMotor, Tako_Tuv).
struct Vehicle {
    qint64 ID = 0;   // 0: a vehicle not stored yet
    QString Plaka;
    QString Marka;
    QString Model;
    double Tonaj = 0;
    QString Sahibi;
    qint64 Sofor_No = 0;
    bool Sirket_Araci = false;
    std::array<VehicleDocument, VehicleDocumentCount> documents;
    std::optional<QDate> Tescil_Tarihi;
    bool Dorse = false;   // false: a tractor
    // What the card stands on (StoredVehicle::basis); a save over a stored
    // vehicle (ID not 0) requires it unchanged.
    core::Basis basis;
    // What the save would have written right after the load (vehicleValues of
    // the card as the load filled it): a save over a stored vehicle writes only
    // the columns whose value differs from it (a Null date the card shows as
    // the working day stays Null until the clerk changes it). Empty: every
    // column counts as changed.
    core::Values loaded;
};

// The vehicle's columns as a save writes them, by column name.
core::Values vehicleValues(const Vehicle& v);

// A stored vehicle as the vehicle list reads it for the card: every column as
// it stands, Null kept where the card tells Null apart, and the name of its
// driver (Sofor_Yd.Ad_Soyad of Sofor_No, a deleted driver's too; empty when the
// vehicle has none or the driver row is gone).
struct StoredVehicle {
    qint64 ID = 0;
    QString Plaka;
    QString Marka;
    QString Model;
    std::optional<double> Tonaj;
    QString Sahibi;
    QString driverName;
    std::optional<qint64> Sofor_No;
    std::optional<double> Sirket_Araci;
    std::optional<QDate> Tescil_Tarihi;
    QString Karne_No;
    std::optional<QDate> Karne_Tarihi;
    QString Don_Karne_No;
    std::optional<QDate> Don_Karne_Tarihi;
    std::array<VehicleDocument, VehicleDocumentCount> documents;
    std::optional<double> Dorse;
    core::Basis basis;   // the vehicle's row as read, in the same snapshot
};

// A vehicle that live shipment lines (as tractor or trailer) or live expense
// rows carry is not deleted: their readers would lose it. The text is the
// message the card shows.
struct VehicleInUse : AppError {
    explicit VehicleInUse(const QString& text) : AppError(err::IntegrityViolation, text) {}
};

// Stores the vehicle: a new row when ID is 0, otherwise over the live row of
// ID, writing only the columns that differ from v.loaded; returns its ID. Texts are stored trimmed, the owner cut to 50 characters;
// Sirket_Araci and Dorse as 0 or 1; Sil, the carnet columns and the ID are
// never written. Plates need not be unique. Refused, nothing written:
//  - a blank plate: err::FieldCannotBeNull;
//  - an ID whose row another workstation deleted or changed since vehicle()
//    read it into v.basis (or that the basis does not hold): core::PostingRefused.
// `after`, when given, receives the saved row's basis, read inside the save and
// handed over only once the save is committed.
qint64 saveVehicle(db::Connection& c, const Vehicle& v, core::Basis* after = nullptr);

// Marks the live vehicle of ID deleted; false when there is none (never stored,
// or deleted already). VehicleInUse, nothing changed, while a shipment line or
// an expense row under a live posting carries it (core::isReferenced: the checks
// the shipment registers). A vehicle another workstation deleted meanwhile is
// false as above. With the card's basis (`shown`) the delete stands on it: a
// vehicle whose row another workstation changed since the card loaded it is
// refused (core::PostingRefused, core::refusalText's "Değiştirilmiş (<box>)"), nothing
// changed; one saved unchanged there is deleted.
bool deleteVehicle(db::Connection& c, qint64 id, const core::Basis* shown = nullptr);

// The live vehicle of ID with its basis, read in one snapshot; or nullopt.
std::optional<StoredVehicle> vehicle(db::Connection& c, qint64 id);
// Whether the vehicle of the ID is there and not deleted (its card not read:
// a save that holds a vehicle by its ID asks only this).
bool vehicleIsLive(db::Connection& c, qint64 id);
// The vehicle's row as the card stands on it: every column but the carnets
// (Karne_*, Don_Karne_*: the carnet window writes them, the card neither shows
// nor writes them), by ID. noteVehicle notes it; requireVehicle is the save's check.
const core::RecordKind& vehicleKind();   // the card as it shows the row (core/recordkind.h)
extern const core::RowGroup VehicleRow;
void noteVehicle(db::Connection& c, core::Basis& basis, qint64 id);
void requireVehicle(db::Connection& c, const core::Basis& basis, qint64 id,
                    core::Undone undone = core::Undone::Save);

// The vehicle list, streamed in plate order (Turkish rules): every live vehicle
// for an empty search, otherwise those whose plate, make or model holds the
// search text anywhere (`%` and `_` are wildcards, letter case is ignored the
// Turkish way, blanks count, an apostrophe is a character).
struct VehicleListRow {
    qint64 ID = 0;
    QString Plaka;
    QString Ad_Soyad;   // the driver's name, empty when none
};
void eachVehicle(db::Connection& c, const QString& search, const std::function<void(const VehicleListRow&)>& onRow);

// The distinct owners of live vehicles, Null and empty ones left out.
void eachOwner(db::Connection& c, const std::function<void(const QString&)>& onOwner);

// The ID of the first live driver named `name` (the column's letter rules), or nullopt.
std::optional<qint64> liveDriverNamed(db::Connection& c, const QString& name);
// Whether the driver of ID is live and named `name`.
bool isLiveDriverNamed(db::Connection& c, qint64 id, const QString& name);

}  // namespace fleet::store

// ---- what the shipment entry window reads of the fleet ----
#include <QStringList>

namespace fleet::store {

// The plates of the live vehicles in the table's order (Null plates left out),
// or nullopt when more than `most` live vehicles exist (then nothing is listed).
std::optional<QStringList> livePlatesUpTo(db::Connection& c, int most);
// The same plates streamed, however many there are.
void eachLivePlate(db::Connection& c, const std::function<void(const QString&)>& onPlate);

// The names of the live drivers, streamed in the table's order.
void eachLiveDriverName(db::Connection& c, const std::function<void(const QString&)>& onName);

// The first vehicle carrying this plate, deleted ones too (compared as the
// column compares, no wildcards): its driver's name (empty without one) and its
// Sirket_Araci as stored (nullopt for Null).
struct PlateVehicle {
    QString driverName;
    std::optional<int> Sirket_Araci;
    // Make, model and tonnage as stored (a Null make or model reads as "";
    // Tonaj as its text, "" for Null).
    QString Marka, Model, Tonaj;
};
std::optional<PlateVehicle> vehicleWithPlate(db::Connection& c, const QString& plate);

// Whether any driver, a deleted one too, has this name.
bool driverWithName(db::Connection& c, const QString& name);

// The ID of the first live vehicle with this plate; nullopt when none.
std::optional<qint64> liveVehicleIdByPlate(db::Connection& c, const QString& plate);

}  // namespace fleet::store

// ---- what the shipment statement and the document windows read of the fleet ----
namespace fleet::store {

// The plates of the live vehicles with their Dorse as stored (nullopt for
// Null), streamed in the table's order; a Null plate reads as the empty text.
void eachLivePlateWithDorse(db::Connection& c,
                            const std::function<void(const QString& plate, std::optional<int> dorse)>& onPlate);

// The name (Hesap_Adi) of the non-card account with this ID (1 is the YTL cash
// account); nullopt when there is none.
std::optional<QString> otherAccountName(db::Connection& c, qint64 id);

}  // namespace fleet::store

// ---- what the cash window reads of the accounts without a card ----
#include "core/ledger.h"

namespace fleet::store {

// The first account (by ID) of this name (Hesap_Adi, compared as the column
// compares); nullopt when none.
std::optional<core::PostingAccount> otherAccountNamed(db::Connection& c, const QString& name);
// The name of the account of this class, group and code: nullopt when there
// is none, an inner nullopt for a Null name.
std::optional<std::optional<QString>> otherAccountNameOf(db::Connection& c, const core::PostingAccount& a);
// The names of the accounts of a class that the cash window offers (Hesap_Tur
// holding K), by ID; nullopt for a Null name.
void eachCashOfferedAccountName(db::Connection& c, int cls,
                                const std::function<void(const std::optional<QString>&)>& onName);

}  // namespace fleet::store
