#include "masterdata/codes/store_addresses.h"

#include "core/recordkind.h"

#include "core/places.h"
#include "core/references.h"
#include "core/recordkind.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

namespace codes::store {

// An account's addresses are those whose MID1 reads as the account's id by the
// Turkish rules, blanks around not counted (an earlier build or another tool
// stored "AD1 " for the card "AD1"), found through the index in the two
// ranges where such ids lie (core/recordkind.h, keyNearSelect), the trimmed id
// bound to ?1.
const char* const AddressListSql =
    "SELECT Adr.ID, Adr.Adr_Kd, Adr.Adres, Plk_Kod_Yi.il, Plk_Kod.il "
    "FROM (Adr LEFT JOIN Plk_Kod_Yi ON Adr.il = Plk_Kod_Yi.Plaka_Kod) "
    "LEFT JOIN Plk_Kod ON Adr.Ulke = Plk_Kod.Plaka_Kod WHERE Adr.ID IN ("
    "SELECT ID FROM Adr WHERE MID1 >= ?1 AND MID1 < ?1 || '!' AND UCASE(trim(MID1, char(32, 9, 10, 13))) = UCASE(?1) "
    "UNION ALL SELECT ID FROM Adr WHERE MID1 < '!' AND UCASE(trim(MID1, char(32, 9, 10, 13))) = UCASE(?1)) "
    "ORDER BY Adr.ID";

namespace {

// The numbers of an account's addresses (as above), the trimmed id bound to ?`param`.
QString addressesOfAccount(int param) {
    return core::keyNearSelect(QStringLiteral("ID"), QStringLiteral("Adr"), QStringLiteral("MID1"), QString(), param);
}

}  // namespace

void eachAddress(db::Connection& c, const QString& mid1, const std::function<void(const AddressLine&)>& onAddress) {
    c.each(QString::fromLatin1(AddressListSql), {core::trimmedKey(mid1)}, [&](const db::Row& r) {
        onAddress(AddressLine{r.integer(0), r.text(1), r.text(2), r.text(3), r.text(4)});
    });
}

std::optional<qint64> addFirstAddress(db::Connection& c, const QString& mid1) {
    db::Transaction t(c);
    std::optional<QVariantList> card;
    c.each(QStringLiteral("SELECT Adres, Sehir, Ulke FROM Hesaplar WHERE Sil = 0 AND MID1 = ? LIMIT 1"), {mid1},
           [&](const db::Row& r) { card = QVariantList{r[0], r[1], r[2]}; });
    // An account that has an address (made at another workstation meanwhile,
    // or stored under its id with blanks) never gets a second "ADRES-1".
    if (card && !db::isEmpty(c.scalar(addressesOfAccount(1) + QStringLiteral(" LIMIT 1"), {core::trimmedKey(mid1)})))
        card.reset();
    if (!card) {
        t.commit();   // nothing written; a caller's transaction goes on
        return std::nullopt;
    }
    core::insertRecord(c, addressKind(), db::Null(),
                       {{QStringLiteral("MID1"), mid1}, {QStringLiteral("Adr_Kd"), QStringLiteral("ADRES-1")},
                        {QStringLiteral("Adres"), card->at(0)}, {QStringLiteral("il"), card->at(1)},
                        {QStringLiteral("Ulke"), card->at(2)}});
    const qint64 id = c.lastInsertRowid();
    core::firstAddressMade(c, mid1, id);
    t.commit();
    return id;
}

// The address as its entry window shows and writes it: the code, the text,
// the country and the city, and the account it belongs to (written, named by
// no box); a Null read as "" (an empty box, written back as "").
const core::RecordKind& addressKind() {
    static const core::RecordKind kind{QStringLiteral("Adr"),
                                       QStringLiteral("ID"),
                                       {core::textColumn(QStringLiteral("Adr_Kd"), QStringLiteral("Adres Kodu"), QStringLiteral("TxtKD")),
                                        core::textColumn(QStringLiteral("Adres"), QStringLiteral("Adres"), QStringLiteral("TxtAdr")),
                                        core::textColumn(QStringLiteral("Ulke"), QStringLiteral("Ülke"), QStringLiteral("CmbYuk")),
                                        core::textColumn(QStringLiteral("il"), QStringLiteral("Şehir"), QStringLiteral("CmbYukIlce")),
                                        core::textColumn(QStringLiteral("MID1"), {}, {})}};
    return kind;
}

const core::RowGroup AddressRow = addressKind().group();

void noteAddress(db::Connection& c, core::Basis& basis, qint64 id) { core::noteRecord(c, basis, addressKind(), id); }

void requireAddress(db::Connection& c, const core::Basis& basis, qint64 id, core::Undone undone) {
    core::requireRecord(c, basis, addressKind(), id, undone);
}

std::optional<StoredAddress> address(db::Connection& c, qint64 id) {
    std::optional<StoredAddress> found;
    db::ReadTransaction snapshot(c);
    c.each(QStringLiteral("SELECT Adr.ID, Adr.Adr_Kd, Adr.Adres, "
                          "(SELECT Y.il FROM Plk_Kod_Yi Y WHERE Y.Plaka_Kod = Adr.il ORDER BY Y.rowid LIMIT 1), "
                          "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = Adr.Ulke ORDER BY P.rowid LIMIT 1), "
                          "Adr.Ulke, Adr.il FROM Adr WHERE Adr.ID = ?"),
           {id}, [&](const db::Row& r) {
               found = StoredAddress{AddressLine{r.integer(0), r.text(1), r.text(2), r.text(3), r.text(4)}, {},
                                     r.text(5), r.text(6)};
           });
    if (found) noteAddress(c, found->basis, id);
    return found;
}

AddressSaved saveAddress(db::Connection& c, const AddressEntry& e, const core::Basis& basis) {
    if (e.Adres.trimmed().isEmpty()) return {AddressRefusal::NoAddress};
    const QString countryName = e.country.trimmed(), cityName = e.city.trimmed();
    if (countryName.isEmpty()) return {AddressRefusal::NoCountry};
    if (cityName.isEmpty()) return {AddressRefusal::NoCity};

    // A country and city that read as loaded stay held by the codes they were
    // loaded with; others are looked up, the city within the chosen country only.
    const bool stored = e.ID != 0 && e.loaded;
    const bool heldPlace = stored && countryName == e.loaded->country.trimmed() && cityName == e.loaded->city.trimmed();
    std::optional<QString> country, city;
    if (heldPlace) {
        country = e.loaded->countryCode;
        city = e.loaded->cityCode;
    } else {
        country = core::countryCodeByName(c, countryName);
        if (!country) return {AddressRefusal::UnknownCountry};
        city = core::findCity(c, *country, cityName);
        if (!city) return {AddressRefusal::UnknownCity};
    }

    db::Transaction t(c);
    if (e.ID != 0) requireAddress(c, basis, e.ID);
    QString code = e.Adr_Kd;
    // A code left blank as it was loaded stays as stored: the save writes only what the clerk changed.
    const bool keptBlank = stored && code.trimmed().isEmpty() && e.loaded->Adr_Kd.trimmed().isEmpty();
    if (code.trimmed().isEmpty() && !keptBlank) {
        const QString account = core::trimmedKey(e.MID1);
        const qint64 count =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(addressesOfAccount(1)), {account}).toLongLong();
        // The count alone gives "ADRES-2" to the first and the second address
        // (and a deleted one's successor a code still in use): go past every
        // code the account's other addresses hold.
        for (qint64 n = count > 0 ? count + 1 : 2;; ++n) {
            code = QStringLiteral("ADRES-%1").arg(n);
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Adr WHERE Adr_Kd = ?2 AND ID <> ?3 AND ID IN (%1)")
                             .arg(addressesOfAccount(1)),
                         {account, code, e.ID})
                    .toLongLong() == 0)
                break;
        }
    }
    const core::Values now{{QStringLiteral("MID1"), e.MID1},
                           {QStringLiteral("Adr_Kd"), code},
                           {QStringLiteral("Adres"), e.Adres},
                           {QStringLiteral("Ulke"), *country},
                           {QStringLiteral("il"), *city}};
    qint64 id = e.ID;
    if (id != 0) {
        core::Values loaded;
        if (stored)
            loaded = core::Values{{QStringLiteral("MID1"), e.loaded->MID1},
                                  {QStringLiteral("Adr_Kd"), e.loaded->Adr_Kd},
                                  {QStringLiteral("Adres"), e.loaded->Adres},
                                  {QStringLiteral("Ulke"), e.loaded->countryCode},
                                  {QStringLiteral("il"), e.loaded->cityCode}};
        core::updateRecord(c, addressKind(), id, loaded, now);
        if (keptBlank)
            code = c.scalar(QStringLiteral("SELECT Adr_Kd FROM Adr WHERE ID = ?"), {id}).toString();
    } else {
        // The ID is the database's: the key left to the table, read back.
        core::insertRecord(c, addressKind(), db::Null(),
                           {{QStringLiteral("MID1"), e.MID1}, {QStringLiteral("Adr_Kd"), code},
                            {QStringLiteral("Adres"), e.Adres}, {QStringLiteral("Ulke"), *country},
                            {QStringLiteral("il"), *city}});
        id = c.lastInsertRowid();
    }
    t.commit();
    return {AddressRefusal::None, id, code};
}

bool deleteAddress(db::Connection& c, qint64 id, const core::Basis* shown) {
    db::Transaction t(c);
    // Gone (deleted at another workstation) before changed: asked first.
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Adr WHERE ID = ?"), {id}))) return false;
    if (shown) requireAddress(c, *shown, id, core::Undone::Delete);
    const int deleted = core::deleteRecord(c, addressKind(), id);
    t.commit();
    return deleted > 0;
}

std::optional<AddressShown> addressById(db::Connection& c, qint64 id)
{
    std::optional<AddressShown> out;
    c.each(QStringLiteral("SELECT Adr_Kd, Adres FROM Adr WHERE ID = ?"), {id},
           [&](const db::Row& r) { out = AddressShown{r.text(0), r.text(1)}; });
    return out;
}

}  // namespace codes::store
