#pragma once
// The stock and service items' statements: the items (Stok_Tanim), the item
// groups (the groups of the stock classes in Gruplar), the warehouses (Depo)
// and what the item card reads of an item's opening-stock posting. Codes are
// always bound, so an apostrophe or a leading blank is only data.
#include <QString>
#include <functional>
#include <optional>

#include "masterdata/accounts/store.h"

namespace db { class Connection; }

namespace accounts::store {

// The classes whose groups an item may take.
inline constexpr int ItemGroupClasses[] = {150, 152, 153, 157};

// A warehouse, one row of Depo.
struct Warehouse {
    QString Depo_Kodu;
    QString Depo_Adi;
    int Ana_Hs = 0;
};

// An item as the card shows it, read by its code: the Stok_Tanim row with the
// table's column names, its live opening-stock goods line, warehouse, group and
// opening value. Texts stand as stored; nullopt marks a Null (or empty) value
// where the card tells it apart.
struct ItemCard {
    QString SID2;
    QString Stok_Kodu;
    QString Stok_Adi;
    QString Fyt1_Birim, Fyt2_Birim, Fyt3_Birim;
    std::optional<double> Fiyat1, Fiyat2, Fiyat3;   // nullopt: Null or empty
    double Min_St = 0, Max_St = 0;                    // Null: 0
    std::optional<double> KDV;                        // nullopt: Null or empty
    QString Birim1, Birim2;
    double Birim_Carpan = 1;
    QString Barkod;
    QString Stok_Kodu2;
    double En = 0, Boy = 0, Yukseklik = 0;
    std::optional<int> A_Hs;                          // 0: a service; other or Null: a stock item
    QString IMAGE_PATH;                               // empty for Null
    QString Depo_Kodu;
    QString Stok_Grubu;

    // The opening-stock goods line: a Stok_H line of the item's SID2 under a live
    // header of transaction type 1 (the first one found when there are several).
    std::optional<qint64> openingEntry;   // its Kayit_No; nullopt: the item has none
    std::optional<qint64> openingLot;     // its Lot_No; nullopt: none or Null
    double openingQuantity = 0;           // its Giren1; 0 without a line

    // The listed (Tur 0), live warehouse of Depo_Kodu; nullopt when there is none.
    std::optional<Warehouse> warehouse;
    // The first Gruplar row of Stok_Grubu, whatever its class.
    Group group;
    // Tutar_Ytl of the money line of the opening posting (openingEntry);
    // nullopt without a posting or a money line, or for a Null amount.
    std::optional<double> openingValue;
};

// The live item of a code, compared trimmed (letter case ignored, Turkish
// rules); nullopt when no live item has it. AppError 94 naming table and field
// for a Null where the card needs a value (SID2, Stok_Adi, the currencies,
// units, Birim_Carpan, Barkod, Stok_Kodu2, En, Boy, Yukseklik, Depo_Kodu,
// Stok_Grubu, the opening line's Giren1, a warehouse's or group's name), 3021
// when no Gruplar row has the item's group.
std::optional<ItemCard> itemCardByCode(db::Connection& c, const QString& code);

// The item groups: the groups of ItemGroupClasses, in the table's order. A
// Null code or name is AppError 94 (the groups streamed before it are handed out).
void eachItemGroup(db::Connection& c, const std::function<void(const Group&)>& onGroup);

// The listed (Tur 0), live warehouses, in the table's order. A Null code or
// name is AppError 94.
void eachListedWarehouse(db::Connection& c, const std::function<void(const Warehouse&)>& onWarehouse);

}  // namespace accounts::store
