#pragma once
// Delivery addresses of the account cards (Adr): any number per card (MID1),
// each with a code, the address text and a country and city code. Load lines
// name their loading and unloading address by its ID, a counter that never
// hands out a number twice. Writes run in one transaction, joining the
// caller's, and throw AppError; names and codes are always bound.
#include <QString>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"

namespace db { class Connection; }

namespace codes::store {

// An address as the address list shows it: the city and the country by name
// (empty when no row has its code).
struct AddressLine {
    qint64 ID = 0;
    QString Adr_Kd;
    QString Adres;
    QString city;
    QString country;
};

// The addresses of an account, streamed in the order they were made: those
// whose MID1 reads as the account's id by the Turkish rules of letter case,
// blanks around not counted.
void eachAddress(db::Connection& c, const QString& mid1, const std::function<void(const AddressLine&)>& onAddress);

// The first address of an account, made from its live card: "ADRES-1" with the
// card's address, city code and country code as stored (empty ones included),
// and its number given to the account's load lines that never received one
// (core::firstAddressMade: the shipment registers it), all in one transaction. Returns the
// new number; nullopt, with nothing written, when the account has no live card
// or has an address already.
std::optional<qint64> addFirstAddress(db::Connection& c, const QString& mid1);

// An address as the entry window gives it: country and city by name.
struct AddressEntry {
    qint64 ID = 0;     // 0: a new address
    QString MID1;
    QString Adr_Kd;    // empty (blanks only): a code is generated
    QString Adres;     // stored as typed
    QString country;   // names, looked up trimmed
    QString city;
    // A changed address as the entry showed it right after its load, with the
    // codes it was loaded with: while the country and the city read as loaded
    // they stay held by those codes, a blank code that was blank stays as
    // stored, and only the columns that differ from the load are written.
    // nullopt: every column counts as changed.
    struct Loaded {
        QString MID1, Adr_Kd, Adres, country, city;   // the boxes as loaded
        QString countryCode, cityCode;                // Adr.Ulke and Adr.il as stored
    };
    std::optional<Loaded> loaded;
};

// Why a save was refused, in the order the checks run; nothing is written then.
enum class AddressRefusal {
    None,
    NoAddress,        // the address is blank
    NoCountry,        // the country name is blank
    NoCity,           // the city name is blank
    UnknownCountry,   // no country or customs area of that name
    UnknownCity,      // the chosen country has no city of that name
};

struct AddressSaved {
    AddressRefusal refusal = AddressRefusal::None;
    qint64 ID = 0;     // the stored address's number
    QString Adr_Kd;    // its code, generated or as given
};

// Checks and stores an address. A new one takes the next number of the
// counter; a changed one keeps its number and stands on `basis` (what
// address() noted): one another workstation deleted or changed since, or one
// the basis does not hold, is refused with core::PostingRefused, nothing
// written. A blank code becomes "ADRES-" and the
// account's number of addresses plus one (the address itself counted when it
// is changed), "ADRES-2" for an account without any ("ADRES-1" is the one made
// from the card).
AddressSaved saveAddress(db::Connection& c, const AddressEntry& entry, const core::Basis& basis = {});

// A stored address as the entry window shows it (country and city by name),
// with what the window stands on, read in one snapshot; nullopt when there is
// none of the number.
struct StoredAddress {
    AddressLine line;
    core::Basis basis;
    QString countryCode, cityCode;   // Adr.Ulke and Adr.il as stored
};
std::optional<StoredAddress> address(db::Connection& c, qint64 id);
// The address row as the entry window stands on it (every column: the account,
// the code, the text, the country and the city are shown or written), by ID:
// noteAddress notes it, requireAddress is the save's check.
const core::RecordKind& addressKind();   // the record as its window shows it (core/recordkind.h)
extern const core::RowGroup AddressRow;
void noteAddress(db::Connection& c, core::Basis& basis, qint64 id);
void requireAddress(db::Connection& c, const core::Basis& basis, qint64 id,
                    core::Undone undone = core::Undone::Save);

// Deletes the address of a number; false when there is none. Load lines keep
// the number (they then show no address).
// With the window's basis (`shown`) the delete stands on it: one another
// workstation deleted meanwhile is false as above; one it changed since the
// load is refused (core::PostingRefused, core::refusalText's "Değiştirilmiş (<box>)"),
// nothing deleted; one saved unchanged there is deleted.
bool deleteAddress(db::Connection& c, qint64 id, const core::Basis* shown = nullptr);

// The list's statement (one parameter, the account), for the benchmark.
extern const char* const AddressListSql;

// An address as a load line shows it: its code and its text; nullopt when no
// address has the number.
struct AddressShown {
    QString Adr_Kd, Adres;
};
std::optional<AddressShown> addressById(db::Connection& c, qint64 id);

}  // namespace codes::store
