#pragma once
// The stock and service items' statements: the items (Stok_Tanim), the item
// groups (the groups of the stock classes in Gruplar), the warehouses (Depo)
// and what the item card reads of an item's opening-stock posting. Codes are
// always bound, so an apostrophe or a leading blank is only data.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/basis.h"
#include "core/recordkind.h"
#include "core/ledger.h"
#include "masterdata/accounts/store.h"
#include "platform/apperror.h"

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
    // The item's Stok_Tanim row and opening posting as read, in the same snapshot.
    core::Basis basis;
};

// The item's own row a basis holds: its Stok_Tanim row by SID2.
const core::RecordKind& itemCardKind();   // the card as it shows its row (core/recordkind.h)
extern const core::RowGroup ItemRow;

// The live item of a code, compared trimmed (letter case ignored, Turkish
// rules; a code stored with blanks after it is found too), with its basis, read in one snapshot (core::afterLoad runs once it
// has ended); nullopt when no live item has it. AppError 94 naming table and field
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
// The same rows for a list that ends quietly: streamed up to the first row
// whose code is Null (a Null name reads as ""); no error.
void eachListedWarehouseToFirstNull(db::Connection& c, const std::function<void(const Warehouse&)>& onWarehouse);
// The names of the live stock items (no service items, A_Hs 0), in the table's order.
void eachLiveStockItemName(db::Connection& c, const std::function<void(const QString&)>& onName);

// ---- item save, delete, the stock picker's list ----

// What the card hands to the save: the boxes' values as the card holds them
// (the save trims the texts and blanks the apostrophes of code, name, barcode
// and second code), the keys the load left, the opening stock and the picture.
struct ItemSave {
    QString SIDTEXT;                 // the loaded item's SID2; empty for a new item
    QString Stok_Kodu;               // empty: the new item's SID2 becomes its code
    QString Stok_Adi;
    QString Stok_Grubu;              // the group's code: the group box's first two characters
    double Fiyat1 = 0, Fiyat2 = 0, Fiyat3 = 0;
    QString Fyt1_Birim = QStringLiteral("YTL"), Fyt2_Birim = QStringLiteral("YTL"), Fyt3_Birim = QStringLiteral("YTL");
    QString Birim1, Birim2;
    double Birim_Carpan = 1;
    QString Barkod, Stok_Kodu2;
    double En = 0, Boy = 0, Yukseklik = 0;
    QString Depo_Kodu;               // the warehouse box's first two characters; a service has none
    double Min_St = 0, Max_St = 0;
    bool service = true;             // A_Hs 0; otherwise the class of the warehouse
    QString KDV;                     // the VAT box's text, a rate

    // The opening stock: its posting's Kayit_No as the load left it (empty:
    // none), the quantity in the first unit and the unit purchase price in YTL.
    QString KYT;
    double openingQuantity = 0;
    double purchasePrice = 0;
    // False when quantity and price are those the load showed: a rewrite then
    // keeps the stored amount (the price shown is rounded); a rewrite always
    // keeps the posting's date.
    bool openingChanged = true;
    // The date of a new opening posting (the work date).
    QDate workDate;

    // A picture chosen for the item: copied into `imagesFolder` under
    // newItemPictureName, its path stored in IMAGE_PATH. Empty: IMAGE_PATH stays.
    QString picture;
    QString imagesFolder;

    // What the item was loaded with (itemCardByCode): its
    // row and opening posting. One another workstation changed since, or an
    // edited item or opening (KYT) the basis does not hold, refuses the save
    // (core::PostingChangedElsewhere, naming the box that changed); the item
    // it deleted meanwhile refuses it as gone (core::PostingRefused, to enter
    // it again with "Yeni"). Nothing written (masterdata/accounts/cardrefusal.h, from itemCardKind()).
    core::Basis basis;

    // The card as its boxes stood right after the load, gathered as this
    // record is: what the save would have written then. Of the row only the
    // columns where this record differs from it are written (a value the card
    // cannot show stays as stored until the clerk types over it; an unchanged
    // item writes no column, and its code, kept as loaded, is not compared
    // again). Null (a new item, a save from outside the window): every column.
    std::shared_ptr<const ItemSave> loaded;
};

// What the save stored.
struct SavedItem {
    qint64 SID1 = 0;
    QString SID2;
    QString Stok_Kodu;
    std::optional<qint64> openingEntry;   // the live opening posting after the save
    QString IMAGE_PATH;                   // as stored (empty when the save kept it)
    // No basis: the card empties after a save, and an item opened again is
    // read with its own.
};

// The box a refused save stops at.
enum class ItemField { Unit, Vat, Name, Warehouse, Group, Code, Unit2, Currency1, Currency2, Currency3,
                       OpeningQuantity, PurchasePrice };

// A check the save refused, nothing written. The text is the window's message;
// `code` is the number proposed for an empty code box when the refusal came
// after the numbering (empty otherwise): the card shows it all the same.
struct ItemRefused : AppError {
    ItemRefused(int number, const QString& text, ItemField f, QString proposed)
        : AppError(number, text), field(f), code(std::move(proposed)) {}
    ItemField field;
    QString code;
};

// An item that postings other than its opening stock use: the text is the window's message.
struct ItemInUse : AppError {
    explicit ItemInUse(const QString& text) : AppError(err::IntegrityViolation, text) {}
};

// The item's file name in the images folder: the code with separators, control
// characters and `:*?"<>|` made `_`, ".." made "__", and ".JPG".
QString itemPictureName(const QString& code);
// The name a save gives a new picture: that name with a random mark before
// ".JPG" ("KOD-1a2b3c4d.JPG"), so that no save writes over the file a row names.
QString newItemPictureName(const QString& code);
// Registers the pictures' names with the login's clean-up of the images folder
// (company::registerPictureKind): a picture of a save that no row names goes.
void registerItemPictures();

// The save in one transaction (joining the caller's, but not with a picture):
// the checks in their order (ItemRefused: unit, then numbering, VAT rate, name,
// warehouse of a stock item, group, the code taken by another live item,
// compared as stored; then the units, which must be rows of BRM, the price
// currencies, YTL, USD or EURO, the group, one of the item classes', and the
// VAT rate, a number from 0 to 100), the row (a new item numbered inside the transaction:
// SID1 the highest of all rows + 1, SID2 four digits, from 10000 on the
// number's own digits), then the opening posting: appended (quantity not 0, no
// KYT; an edited item given an opening at another workstation meanwhile is
// refused, core::PostingChangedElsewhere naming "Mevcut Bakiye"), rewritten
// (quantity not 0, KYT: its date kept, its amount too unless `openingChanged`)
// or cancelled (quantity 0, KYT). Any failure rolls all back
// and is thrown; the picture is copied to a scratch file first and put in
// place under its new name before the commit (a kill before it leaves the
// picture the row names in place); the picture before is removed after the
// commit when it lies in the images folder and no other item names it. Errors
// besides the refusals:
//  - err::NoCurrentRecord: the loaded item is no longer live, or the warehouse
//    of a stock item has no live Depo row;
//  - err::TypeMismatch: a KYT that is no number;
//  - err::FileNotFound / PathFileAccess: the picture cannot be read or placed.
SavedItem saveItem(db::Connection& c, const ItemSave& s);

// Retires the live item of `sid2` with its opening postings (transaction type 1,
// document type 0, carrying the item's stored class, group and SID2 on either
// side), in one transaction. False when no live item has that SID2 (nothing
// changed). ItemInUse, nothing changed, when any other live posting carries the
// item's account or holds a goods line of it.
// With the window's basis (`shown`) the delete stands on it (core::BasisWrite):
// one another workstation deleted since it was loaded is false as above; one
// whose row or openings it changed is refused (core::PostingChangedElsewhere,
// naming the box, masterdata/accounts/cardrefusal.h), nothing changed; one
// saved unchanged is deleted.
bool deleteItem(db::Connection& c, const QString& sid2, const core::Basis* shown = nullptr);

// One row of the stock picker.
struct ListedItem {
    QString Stok_Kodu, Stok_Adi, Stok_Grubu, Grupadi;
    double balance = 0;   // Giren1 - Cikan1 over the lines of live postings; 0 without
    QString Birim1;
};

// The stock picker's list, streamed: every live item once, those with goods
// lines on live postings first with their balance, then the others with 0; the
// group name is that of the first Gruplar row of the item's group code. A
// search text (the caller quotes and trims it; `%` and `_` are wildcards)
// keeps the items whose code or second code begins with it, whose name or
// group name holds it, or whose barcode or group code is it.
void eachListedItem(db::Connection& c, const QString& search, const std::function<void(const ListedItem&)>& onItem);

// Where a page of the stock picker's list ends: the half (0 items with live
// lines, 1 the others, 2 past the end) and the last item's rowid.
struct ItemListCursor {
    int half = 0;
    qint64 after = 0;
};
// The same list a page at a time: at most `limit` rows after the cursor, which
// moves past them; the balances are read for those rows only. False when the
// list has ended.
bool eachListedItemPage(db::Connection& c, const QString& search, ItemListCursor& cursor, int limit,
                        const std::function<void(const ListedItem&)>& onItem);

// The statements themselves, for the benchmark's raw floor.
extern const char* const ItemListSql;
extern const char* const ItemSearchSql;   // one parameter: the search text

}  // namespace accounts::store

// ---- what the shipment save looks up ----
namespace accounts::store {

// An item as a goods posting names it: its code (SID2), group, units and VAT.
struct PostingItem {
    QString SID2;
    QString Stok_Grubu;
    QString Birim1, Birim2;
    double Birim_Carpan = 0;    // second units in one first unit; Null: 0
    double KDV = 0;             // Null: 0
    bool service = false;       // A_Hs 0
    QString Depo_Kodu;          // the item's own warehouse; Null: ""
};
// The first live item of this name (Stok_Adi, as the column compares); nullopt
// when none.
std::optional<PostingItem> liveItemByName(db::Connection& c, const QString& stokAdi);
// The first live item of this code (SID2, as the column compares); nullopt when none.
std::optional<PostingItem> liveItemByCode(db::Connection& c, const QString& code);
// Every live item of this name, in the order entered: a name several items
// share names none of them alone.
std::vector<PostingItem> liveItemsByName(db::Connection& c, const QString& stokAdi);

// The warehouse of a code (Depo_Kodu, as the column compares): a live row
// before a retired one, the first one entered among them; nullopt when none.
std::optional<Warehouse> warehouseByCode(db::Connection& c, const QString& code);

// The names of the live service items (A_Hs 0), Null names left out, in the
// order the database gives them: the service list of the invoicing panels.
QStringList liveServiceItemNames(db::Connection& c);

}  // namespace accounts::store
