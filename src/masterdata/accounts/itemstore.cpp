#include "masterdata/accounts/itemstore.h"

#include "platform/apperror.h"
#include "platform/db/db.h"

namespace accounts::store {

namespace {

// The item's row with its live opening-stock goods line; the second half gives
// the item alone when no live header of transaction type 1 has a goods line of
// its SID2. Both halves compare the trimmed code.
const QString kItemByCodeSql = QStringLiteral(
    "SELECT Stok_Tanim.*, Stok_H.Lot_No AS Lot_No, Stok_H.Giren1 AS Giren1, Stok_H.Kayit_No AS Kayit_No "
    "FROM Stok_Tanim, Stok_H, Kayit "
    "WHERE Stok_H.Kayit_No = Kayit.Kayit_No AND Stok_H.Stok_Kodu = Stok_Tanim.SID2 AND Stok_Tanim.Stok_Kodu = ? "
    "AND Kayit.islem_Kod = 1 AND Stok_Tanim.Sil = 0 AND Kayit.Sil = 0 "
    "UNION ALL "
    "SELECT Stok_Tanim.*, NULL, 0, NULL FROM Stok_Tanim "
    "WHERE NOT EXISTS (SELECT 1 FROM Stok_H, Kayit WHERE Kayit.Kayit_No = Stok_H.Kayit_No "
    "AND Kayit.islem_Kod = 1 AND Kayit.Sil = 0 AND Stok_H.Stok_Kodu = Stok_Tanim.SID2) "
    "AND Stok_Tanim.Stok_Kodu = ? AND Stok_Tanim.Sil = 0");

QString itemRequiredText(const db::Row& r, const char* field)
{
    const QString name = QLatin1String(field);
    r.required(name);
    return r.text(name);
}

double itemRequiredNumber(const db::Row& r, const char* field)
{
    const QString name = QLatin1String(field);
    r.required(name);
    return r.number(name);
}

// nullopt for a Null or blank value.
std::optional<double> itemOptionalNumber(const db::Row& r, const char* field)
{
    const QString name = QLatin1String(field);
    if (db::isNull(r[name]) || r.text(name).trimmed().isEmpty()) return std::nullopt;
    return r.number(name);
}

}  // namespace

std::optional<ItemCard> itemCardByCode(db::Connection& c, const QString& code)
{
    const QString trimmed = code.trimmed();
    std::optional<ItemCard> found;
    c.each(kItemByCodeSql, {trimmed, trimmed}, [&](const db::Row& r) {
        if (found) return;   // the first row stands for the item
        ItemCard i;
        if (!db::isNull(r[QStringLiteral("Kayit_No")])) {
            i.openingEntry = r.integer(QStringLiteral("Kayit_No"));
            i.openingQuantity = itemRequiredNumber(r, "Giren1");
            if (!db::isNull(r[QStringLiteral("Lot_No")])) i.openingLot = r.integer(QStringLiteral("Lot_No"));
        }
        i.SID2 = itemRequiredText(r, "SID2");
        i.Stok_Kodu = r.text(QStringLiteral("Stok_Kodu"));
        i.Stok_Adi = itemRequiredText(r, "Stok_Adi");
        i.Fyt1_Birim = itemRequiredText(r, "Fyt1_Birim");
        i.Fyt2_Birim = itemRequiredText(r, "Fyt2_Birim");
        i.Fyt3_Birim = itemRequiredText(r, "Fyt3_Birim");
        i.Min_St = r.number(QStringLiteral("Min_St"));
        i.Max_St = r.number(QStringLiteral("Max_St"));
        i.Fiyat1 = itemOptionalNumber(r, "Fiyat1");
        i.Fiyat2 = itemOptionalNumber(r, "Fiyat2");
        i.Fiyat3 = itemOptionalNumber(r, "Fiyat3");
        i.KDV = itemOptionalNumber(r, "KDV");
        i.Birim1 = itemRequiredText(r, "Birim1");
        i.Birim2 = itemRequiredText(r, "Birim2");
        i.Birim_Carpan = itemRequiredNumber(r, "Birim_Carpan");
        i.Barkod = itemRequiredText(r, "Barkod");
        i.Stok_Kodu2 = itemRequiredText(r, "Stok_Kodu2");
        i.En = itemRequiredNumber(r, "En");
        i.Boy = itemRequiredNumber(r, "Boy");
        i.Yukseklik = itemRequiredNumber(r, "Yukseklik");
        if (!db::isNull(r[QStringLiteral("A_Hs")])) i.A_Hs = int(r.integer(QStringLiteral("A_Hs")));
        i.IMAGE_PATH = r.text(QStringLiteral("IMAGE_PATH"));
        i.Depo_Kodu = itemRequiredText(r, "Depo_Kodu");
        i.Stok_Grubu = itemRequiredText(r, "Stok_Grubu");
        found = std::move(i);
    });
    if (!found) return std::nullopt;
    ItemCard& i = *found;

    c.each(QStringLiteral("SELECT Depo_Kodu, Depo_Adi, Ana_Hs FROM Depo WHERE Depo_Kodu = ? AND Tur = 0 AND Sil = 0 "
                          "ORDER BY rowid LIMIT 1"),
           {i.Depo_Kodu}, [&](const db::Row& r) {
               i.warehouse = Warehouse{r.text(0), itemRequiredText(r, "Depo_Adi"), int(r.integer(2))};
           });

    bool group = false;
    c.each(QStringLiteral("SELECT Ana_Hs, Grup, Grupadi FROM Gruplar WHERE Grup = ? ORDER BY rowid LIMIT 1"),
           {i.Stok_Grubu}, [&](const db::Row& r) {
               i.group = Group{int(r.integer(0)), r.text(1), itemRequiredText(r, "Grupadi")};
               group = true;
           });
    if (!group)
        throw AppError(err::NoCurrentRecord, QStringLiteral("Stok grubu bulunamadı: ") + i.Stok_Grubu);

    // The value of the posting the opening line belongs to, whatever the item's class.
    if (i.openingEntry)
        c.each(QStringLiteral("SELECT Cari_H.Tutar_Ytl FROM Cari_H, Kayit WHERE Cari_H.Kayit_No = Kayit.Kayit_No "
                              "AND Kayit.Kayit_No = ? AND Kayit.Sil = 0 ORDER BY Cari_H.ID LIMIT 1"),
               {*i.openingEntry}, [&](const db::Row& r) {
                   if (!db::isNull(r[0])) i.openingValue = r.number(0);
               });
    return found;
}

void eachItemGroup(db::Connection& c, const std::function<void(const Group&)>& onGroup)
{
    c.each(QStringLiteral("SELECT Ana_Hs, Grup, Grupadi FROM Gruplar WHERE Ana_Hs IN (150, 152, 153, 157) "
                          "ORDER BY rowid"),
           {}, [&](const db::Row& r) {
               onGroup(Group{int(r.integer(0)), itemRequiredText(r, "Grup"), itemRequiredText(r, "Grupadi")});
           });
}

void eachListedWarehouse(db::Connection& c, const std::function<void(const Warehouse&)>& onWarehouse)
{
    c.each(QStringLiteral("SELECT Depo_Kodu, Depo_Adi, Ana_Hs FROM Depo WHERE Tur = 0 AND Sil = 0 ORDER BY rowid"), {},
           [&](const db::Row& r) {
               onWarehouse(Warehouse{itemRequiredText(r, "Depo_Kodu"), itemRequiredText(r, "Depo_Adi"),
                                     int(r.integer(2))});
           });
}

}  // namespace accounts::store
