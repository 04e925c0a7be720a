#include "masterdata/accounts/itemstore.h"

#include "masterdata/accounts/cardrefusal.h"
#include "masterdata/accounts/picturegroup.h"
#include "core/recordkind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>

#include "company/replacedfile.h"
#include "company/saveunit.h"
#include "company/store_files.h"
#include "core/catalogue.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"
#include "platform/text/input.h"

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

// The item card as it shows and writes its row: every column but its
// description (which the card never shows and every save writes empty), the
// boxes a refusal names first (the hidden ones it fills and writes back under
// the labels of the full stock card); a text stored Null reads as the "" the
// card writes, a price or stock limit stored Null (or blank) as the 0 it writes.
const core::RecordKind& itemCardKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("Stok_Tanim"), QStringLiteral("SID2")};
        k.part = QStringLiteral("Bu Kart");
        k.reopenWhat = QStringLiteral("Kartı");
        k.columns = {core::textColumn(QStringLiteral("Stok_Kodu"), QStringLiteral("Hizmet Kodu"), {}),
                     core::textColumn(QStringLiteral("Stok_Adi"), QStringLiteral("Hizmet Adı"), {}),
                     core::textColumn(QStringLiteral("Stok_Grubu"), QStringLiteral("Grubu"), {}),
                     core::textColumn(QStringLiteral("Birim1"), QStringLiteral("Birim"), {}),
                     core::Column{QStringLiteral("KDV"), core::Reads::AsStored, QStringLiteral("Kdv Oranı")},
                     core::Column{QStringLiteral("A_Hs"), core::Reads::AsStored, QStringLiteral("Hizmet")},
                     core::textColumn(QStringLiteral("Depo_Kodu"), QStringLiteral("Depo"), {}),};
        // Written with the card, named by no box.
        for (const char* text : {"Fyt1_Birim", "Fyt2_Birim", "Fyt3_Birim", "Birim2", "Barkod", "Stok_Kodu2", "IMAGE_PATH"})
            k.columns.push_back(core::textColumn(QLatin1String(text), {}, {}));
        for (const char* price : {"Fiyat1", "Fiyat2", "Fiyat3"})
            k.columns.push_back(core::Column{
                QLatin1String(price), core::Reads::AsStored, {}, {},
                QStringLiteral("CAST(COALESCE(NULLIF(TRIM(\"%1\"), ''), 0) AS REAL)").arg(QLatin1String(price))});
        for (const char* limit : {"Min_St", "Max_St"})
            k.columns.push_back(core::Column{QLatin1String(limit), core::Reads::AsStored, {}, {},
                                             QStringLiteral("CAST(COALESCE(\"%1\", 0) AS REAL)").arg(QLatin1String(limit))});
        for (const char* stored : {"SID1", "SID2", "Birim_Carpan", "En", "Boy", "Yukseklik", "Sil"})
            k.columns.push_back(core::Column{QLatin1String(stored)});
        // The description: written empty with a new item (or a whole row),
        // never shown, so the basis reads nothing of it.
        k.columns.push_back(core::Column{QStringLiteral("Aciklama"), core::Reads::AsStored, {}, {}, QStringLiteral("''")});
        return k;
    }();
    return kind;
}

const core::RowGroup ItemRow = itemCardKind().group();

namespace {

// The item cards not deleted: what the delete's mark is written through.
const core::RecordKind& liveItemCards()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k = itemCardKind();
        k.filter = QStringLiteral("Sil = 0");
        return k;
    }();
    return kind;
}

std::optional<ItemCard> readItemCard(db::Connection& c, const QString& code);

// The live items as found by the code the clerk sees.
const core::RecordKind& liveItemCodes()
{
    static const core::RecordKind kind{
        .table = QStringLiteral("Stok_Tanim"), .key = QStringLiteral("Stok_Kodu"), .filter = QStringLiteral("Sil = 0")};
    return kind;
}

// The code as a live item stores it of a typed code: letter case by the
// Turkish rules and blanks around not counted, so a code an earlier build or
// another tool stored with blanks after it is found; nullopt when no live
// item has it.
std::optional<QString> liveItemCode(db::Connection& c, const QString& typed)
{
    if (typed.trimmed().isEmpty()) return std::nullopt;
    const std::optional<QVariant> stored = core::storedKey(c, liveItemCodes(), typed);
    if (!stored) return std::nullopt;
    return stored->toString();
}

}  // namespace

std::optional<ItemCard> itemCardByCode(db::Connection& c, const QString& code)
{
    std::optional<ItemCard> found;
    {
        db::ReadTransaction snapshot(c);
        found = readItemCard(c, code);
        if (found) {
            found->basis.notePostings(c, {found->openingEntry.value_or(0)});
            core::noteRecord(c, found->basis, itemCardKind(), found->SID2);
        }
    }
    core::afterLoad();
    return found;
}

namespace {

std::optional<ItemCard> readItemCard(db::Connection& c, const QString& code)
{
    const QString trimmed = liveItemCode(c, code).value_or(code.trimmed());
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

}  // namespace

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

void eachListedWarehouseToFirstNull(db::Connection& c, const std::function<void(const Warehouse&)>& onWarehouse)
{
    // Streamed through a counted read: the rows up to the first Null code.
    // MIN over no row is one Null row, not none: without a Null-coded
    // warehouse every listed one comes.
    const QVariant firstNull = c.scalar(QStringLiteral("SELECT MIN(rowid) FROM Depo WHERE Tur = 0 AND Sil = 0 "
                                                       "AND Depo_Kodu IS NULL"));
    const bool stops = !db::isEmpty(firstNull) && !db::isNull(firstNull);
    const QString sql = QStringLiteral("SELECT Depo_Kodu, Depo_Adi, Ana_Hs FROM Depo WHERE Tur = 0 AND Sil = 0%1 "
                                       "ORDER BY rowid")
                            .arg(stops ? QStringLiteral(" AND rowid < ?") : QString());
    c.each(sql, stops ? QVariantList{firstNull} : QVariantList{}, [&](const db::Row& r) {
        onWarehouse(Warehouse{r.text(0), r.text(1), int(r.integer(2))});
    });
}

void eachLiveStockItemName(db::Connection& c, const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT Stok_Adi FROM Stok_Tanim WHERE Sil = 0 AND A_Hs <> 0 ORDER BY rowid"), {},
           [&](const db::Row& r) { onName(r.text(0)); });
}

}  // namespace accounts::store

// ---- item save, delete, the stock picker's list ----

namespace {

// A code, name, barcode or second code as stored: apostrophes blanked, trimmed.
QString itemSaveClean(const QString& s)
{
    return core::SqlQuote(text::withoutControls(s)).trimmed();
}

// The id of item number n: four digits with leading zeros; from 10000 on the number's own digits.
QString itemSavePadded(qint64 n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The opening stock of an item as a goods posting (DEVİR), debiting the item
// against 500-01-001.
core::Posting itemOpeningPosting(int cls, const QString& group, const QString& sid2, const QDate& date, double amount,
                                 double vat, const accounts::store::ItemSave& s, const QString& warehouse)
{
    return core::Posting{.date = date,
                         .debit = {cls, group, sid2},
                         .credit = core::accounts::OpeningBalances,
                         .documentType = 0,
                         .transactionType = 1,
                         .currency = core::Currency::YTL,
                         .dueDate = date,
                         .amountLocal = amount,
                         .vat = vat,
                         .stockCode = sid2,
                         .qtyIn1 = s.openingQuantity,
                         .unit1 = s.Birim1.trimmed(),
                         .unit2 = s.Birim2.trimmed(),
                         .lineText1 = QStringLiteral("DEVİR"),
                         .warehouse = warehouse};
}

}  // namespace

namespace accounts::store {

QString itemPictureName(const QString& code)
{
    return company::safeFileName(code) + QStringLiteral(".JPG");
}

QString newItemPictureName(const QString& code)
{
    return itemPictureName(code).chopped(4) +
           QStringLiteral("-%1.JPG").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
}

namespace {
// The file name of a stored picture path, whichever separators it was saved with.
QString pictureFileOf(const QString& stored)
{
    return QString(stored).replace(u'\\', u'/').section(u'/', -1);
}
}  // namespace

void registerItemPictures()
{
    company::registerPictureKind(
        {QStringLiteral("stok-resmi"), QRegularExpression(QStringLiteral("^.+-[0-9a-f]{8}\\.JPG$")),
         [](db::Connection& c) {
             QStringList names;
             c.each(QStringLiteral("SELECT IMAGE_PATH FROM Stok_Tanim WHERE IMAGE_PATH <> ''"), {},
                    [&](const db::Row& r) { names << pictureFileOf(r.text(0)); });
             return names;
         }});
}

namespace {

// ---- the steps of saveItem, in the order it takes them ----

// The posting number of the loaded opening stock; nullopt for a new item or one without.
std::optional<qint64> loadedOpeningEntry(const ItemSave& s, bool editing)
{
    if (!editing || s.KYT.trimmed().isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 kyt = s.KYT.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Devir kaydı numarası geçersiz: ") + s.KYT);
    return kyt;
}

// The item's values as they will be stored, settled by the checks.
struct CheckedItem {
    QString code;
    QString proposed;   // the number shown in an empty code box
    QString group;
    QString currencies[3];
    double vat = 0;
    QString warehouse;
    int cls = 0;        // the warehouse's class; 0 for a service
    bool openingAsLoaded = false;
    bool openingOutOfRule = false;
};

// The box the card names when another workstation changed the item it
// holds: a box of its row, else (the row as loaded) its opening stock.
QString itemChangedField(db::Connection& c, const core::Basis& loaded, const QString& sid2)
{
    const QString box = masterdata::changedLabel(c, loaded, itemCardKind(), sid2);
    if (!box.isEmpty()) return box;
    const bool rowAsLoaded = core::rowStamps(c, ItemRow, {sid2}).value(0) == loaded.rowsStamp(ItemRow, sid2);
    return rowAsLoaded ? QStringLiteral("Mevcut Bakiye") : QString();
}

// The item's numbers: a loaded one still live, or the next free for a new one,
// whose number is its code when the code box is empty.
void numberItem(db::Connection& c, core::BasisWrite& t, const core::Basis& loaded, const QString& shownKey,
                std::optional<qint64> kyt, SavedItem& out, CheckedItem& item)
{
    if (!shownKey.trimmed().isEmpty()) {
        // The item is written under its number as stored: one an earlier build
        // or another tool stored with blanks after it is the same item.
        const QString editKey = core::storedKey(c, itemCardKind(), shownKey).value_or(QVariant()).toString();
        // Deleted at another workstation meanwhile: asked first, as reopening
        // would find nothing.
        const QVariant live = editKey.isEmpty() ? QVariant()
                                                : c.scalar(QStringLiteral("SELECT SID1 FROM Stok_Tanim WHERE SID2 = ? AND Sil = 0"),
                                                           {editKey});
        if (db::isEmpty(live))
            throw core::PostingRefused(core::Refusal{masterdata::deletedText(itemCardKind(), core::Undone::Save), {}});
        // An edited item is the item loaded, with the opening loaded with it,
        // as the card showed them.
        try {
            t.requireUnchanged();
            t.requireHolds(ItemRow, editKey);
            if (kyt) t.requireHoldsPosting(*kyt);
        } catch (core::PostingChangedElsewhere& e) {
            e.refusal.message = masterdata::changedText(itemCardKind(), itemChangedField(c, loaded, editKey),
                                                        core::Undone::Save);
            throw;
        }
        out.SID1 = live.toLongLong();
        out.SID2 = editKey;
        return;
    }
    t.requireUnchanged();
    const QVariant max = c.scalar(QStringLiteral("SELECT MAX(SID1) FROM Stok_Tanim"));
    out.SID1 = db::isEmpty(max) || db::isNull(max) ? 1 : max.toLongLong() + 1;
    out.SID2 = itemSavePadded(out.SID1);
    if (item.code.isEmpty()) item.code = item.proposed = out.SID2;
}

// Whether another live item than `sid2` has the code, as the load finds a
// typed code: the index answers the code as it is; a code stored with blanks
// around it is looked for only past that (core::KeyTakenTest).
bool codeTakenByAnother(db::Connection& c, const QString& code, const QString& sid2)
{
    static const core::KeyTakenTest test(QStringLiteral("Stok_Tanim"), QStringLiteral("Stok_Kodu"), QStringLiteral("SID2"));
    return test.takenByAnother(c, code, sid2);
}

[[noreturn]] void refuseItem(const CheckedItem& item, const char* text, ItemField field, int number = err::ValidationRule)
{
    throw ItemRefused(number, QString::fromUtf8(text), field, item.proposed);
}

// The boxes the clerk must fill, the opening stock's figures and the code's uniqueness.
void checkFilledBoxes(db::Connection& c, const ItemSave& s, const SavedItem& out, bool openingLoaded, CheckedItem& item)
{
    if (s.KDV.trimmed().isEmpty()) refuseItem(item, "Lütfen Kdv Oranını Giriniz", ItemField::Vat);
    if (s.Stok_Adi.isEmpty()) refuseItem(item, "Lütfen Stok Adını Giriniz", ItemField::Name);
    // The opening stock stands on paper: a quantity and a price from 0 up,
    // their product below the one limit (a stock is never below nothing).
    // An opening kept as loaded is not checked: one stored by an earlier build
    // below 0 stays as it is, and the item is saved (renamed, say) without a
    // refusal on boxes the card does not show.
    item.openingAsLoaded = openingLoaded && !s.openingChanged;
    item.openingOutOfRule = core::sizeRefusal(s.openingQuantity) || core::sizeRefusal(s.purchasePrice) ||
                            core::sizeRefusal(s.openingQuantity * s.purchasePrice);
    if (!item.openingAsLoaded && core::sizeRefusal(s.openingQuantity))
        refuseItem(item, "Miktar Geçersiz. Lütfen Kontrol Ediniz.", ItemField::OpeningQuantity);
    if (!item.openingAsLoaded && item.openingOutOfRule)
        refuseItem(item, "Alış Fiyatı Geçersiz. Lütfen Kontrol Ediniz.", ItemField::PurchasePrice);
    if (!s.service && s.Depo_Kodu.isEmpty()) refuseItem(item, "Depo Tanımını Seçiniz", ItemField::Warehouse);
    if (s.Stok_Grubu.isEmpty()) refuseItem(item, "Stok Grubunu Seçiniz", ItemField::Group);
    // A new or changed code is compared as the load finds it (letter case and
    // blanks around not counted): two live items under one code would make
    // every lookup by code take one of them. A code kept as loaded is not
    // compared again, so an item an earlier build stored beside another of
    // its code is still saved.
    const bool codeChanged = !s.loaded || itemSaveClean(s.loaded->Stok_Kodu) != item.code;
    if (codeChanged && codeTakenByAnother(c, item.code, out.SID2))
        refuseItem(item, "Bu Stok Koduyla Zaten Tanımlama Yapılmış", ItemField::Code, err::DuplicateKey);
}

// What the card's lists offer, so that the item can be loaded again: units,
// price currencies (written as the list spells them), the group, the VAT rate.
void checkListedValues(db::Connection& c, const ItemSave& s, CheckedItem& item)
{
    // Both units asked by one statement; an empty second unit is none.
    bool unitKnown = false, unit2Known = false;
    c.each(QStringLiteral("SELECT EXISTS (SELECT 1 FROM BRM WHERE Birim = ?1), "
                          "IFNULL(?2, '') = '' OR EXISTS (SELECT 1 FROM BRM WHERE Birim = ?2)"),
           {s.Birim1.trimmed(), s.Birim2.trimmed()}, [&](const db::Row& r) {
               unitKnown = r.integer(0) != 0;
               unit2Known = r.integer(1) != 0;
           });
    if (!unitKnown) refuseItem(item, "Lütfen Birim Seçiniz.", ItemField::Unit);
    if (!unit2Known) refuseItem(item, "Lütfen Birim Seçiniz.", ItemField::Unit2);
    const QString typed[3] = {s.Fyt1_Birim.trimmed(), s.Fyt2_Birim.trimmed(), s.Fyt3_Birim.trimmed()};
    const ItemField currencyBoxes[3] = {ItemField::Currency1, ItemField::Currency2, ItemField::Currency3};
    for (int i = 0; i < 3; ++i) {
        item.currencies[i] = typed[i];
        bool known = false;
        for (const char* name : {"YTL", "USD", "EURO"})
            if (typed[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                item.currencies[i] = QLatin1String(name);
                known = true;
            }
        if (!known) refuseItem(item, "Lütfen Para Birimini Seçiniz", currencyBoxes[i]);
    }
    item.group = s.Stok_Grubu.trimmed();
    QStringList classes;
    for (const int k : ItemGroupClasses) classes << QString::number(k);
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Gruplar WHERE Grup = ? AND Ana_Hs IN (%1) LIMIT 1")
                                 .arg(classes.join(", ")),
                             {item.group})))
        refuseItem(item, "Stok Grubunu Seçiniz", ItemField::Group);
    const std::optional<double> vat = text::parseNumber(s.KDV.trimmed());
    if (!vat || *vat < 0 || *vat > 100)
        refuseItem(item, "Lütfen Geçerli Bir Kdv Oranı Giriniz", ItemField::Vat,
                   vat ? err::ValidationRule : err::TypeMismatch);
    item.vat = *vat;
}

// A stock item's warehouse and its class; a service has neither.
void takeWarehouse(db::Connection& c, const ItemSave& s, CheckedItem& item)
{
    if (s.service) return;
    item.warehouse = s.Depo_Kodu.trimmed();
    const QVariant a = c.scalar(QStringLiteral("SELECT Ana_Hs FROM Depo WHERE Depo_Kodu = ? AND Sil = 0 ORDER BY rowid LIMIT 1"),
                                {item.warehouse});
    if (db::isEmpty(a) || db::isNull(a))
        throw AppError(err::NoCurrentRecord, QStringLiteral("Depo bulunamadı: ") + item.warehouse);
    item.cls = a.toInt();
}

// The card's columns of the item's row as the save writes them, settled by
// the checks (`item`).
core::Values itemRowValues(const ItemSave& s, const CheckedItem& item)
{
    return core::Values{{QStringLiteral("Stok_Kodu"), item.code},
                        {QStringLiteral("Stok_Adi"), itemSaveClean(s.Stok_Adi)},
                        {QStringLiteral("Aciklama"), QString()},
                        {QStringLiteral("Stok_Grubu"), item.group},
                        {QStringLiteral("Fiyat1"), s.Fiyat1},
                        {QStringLiteral("Fiyat2"), s.Fiyat2},
                        {QStringLiteral("Fiyat3"), s.Fiyat3},
                        {QStringLiteral("Fyt1_Birim"), item.currencies[0]},
                        {QStringLiteral("Fyt2_Birim"), item.currencies[1]},
                        {QStringLiteral("Fyt3_Birim"), item.currencies[2]},
                        {QStringLiteral("Birim1"), s.Birim1.trimmed()},
                        {QStringLiteral("Birim2"), s.Birim2.trimmed()},
                        {QStringLiteral("Birim_Carpan"), s.Birim_Carpan},
                        {QStringLiteral("Barkod"), itemSaveClean(s.Barkod)},
                        {QStringLiteral("Stok_Kodu2"), itemSaveClean(s.Stok_Kodu2)},
                        {QStringLiteral("En"), s.En},
                        {QStringLiteral("Boy"), s.Boy},
                        {QStringLiteral("Yukseklik"), s.Yukseklik},
                        {QStringLiteral("Depo_Kodu"), item.warehouse},
                        {QStringLiteral("Min_St"), s.Min_St},
                        {QStringLiteral("Max_St"), s.Max_St},
                        {QStringLiteral("A_Hs"), item.cls},
                        {QStringLiteral("KDV"), item.vat}};
}

// What the save would have written right after the load, from the card as
// the load left it: settled as the checks settle it, without refusing. A
// value that cannot be settled (a VAT rate that is no number, a warehouse
// with no live row) is left out, and so counts as changed.
core::Values loadedRowValues(db::Connection& c, const ItemSave& l)
{
    CheckedItem item;
    item.code = itemSaveClean(l.Stok_Kodu);
    item.group = l.Stok_Grubu.trimmed();
    const QString typed[3] = {l.Fyt1_Birim.trimmed(), l.Fyt2_Birim.trimmed(), l.Fyt3_Birim.trimmed()};
    for (int i = 0; i < 3; ++i) {
        item.currencies[i] = typed[i];
        for (const char* name : {"YTL", "USD", "EURO"})
            if (typed[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) item.currencies[i] = QLatin1String(name);
    }
    const std::optional<double> vat = text::parseNumber(l.KDV.trimmed());
    std::optional<int> cls = 0;
    if (!l.service) {
        item.warehouse = l.Depo_Kodu.trimmed();
        const QVariant a = c.scalar(
            QStringLiteral("SELECT Ana_Hs FROM Depo WHERE Depo_Kodu = ? AND Sil = 0 ORDER BY rowid LIMIT 1"), {item.warehouse});
        cls = db::isEmpty(a) || db::isNull(a) ? std::nullopt : std::optional<int>(a.toInt());
    }
    item.vat = vat.value_or(0);
    item.cls = cls.value_or(0);
    core::Values values = itemRowValues(l, item);
    if (!vat) values.remove(QStringLiteral("KDV"));
    if (!cls) values.remove(QStringLiteral("A_Hs"));
    return values;
}

// The row of Stok_Tanim written: for a loaded item the columns the clerk
// changed since the load (all of them without the load's values), for a new
// one a row, with the new picture's path when one was chosen. previousPicture:
// the picture the row named before, when no other item names it.
void writeItemRow(db::Connection& c, const ItemSave& s, const CheckedItem& item, bool editing, bool pictureChosen,
                  SavedItem& out, QString& previousPicture)
{
    out.Stok_Kodu = item.code;
    core::Values values = itemRowValues(s, item);
    if (pictureChosen) {
        if (editing) {
            // The picture before goes after the commit unless another item names it too.
            const QString before =
                c.scalar(QStringLiteral("SELECT IMAGE_PATH FROM Stok_Tanim WHERE SID2 = ? AND Sil = 0"), {out.SID2})
                    .toString();
            const bool shared = !before.isEmpty() &&
                                !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Stok_Tanim WHERE IMAGE_PATH = ? "
                                                                     "AND SID2 <> ? LIMIT 1"),
                                                      {before, out.SID2}));
            if (!shared) previousPicture = before;
        }
        out.IMAGE_PATH = QDir(s.imagesFolder).filePath(accounts::store::newItemPictureName(item.code));
        values.insert(QStringLiteral("IMAGE_PATH"), out.IMAGE_PATH);
    }
    if (editing) {
        const core::Values loaded = s.loaded ? loadedRowValues(c, *s.loaded) : core::Values{};
        core::updateRecord(c, itemCardKind(), out.SID2, loaded, values);
        // The code as stored: kept as loaded, it keeps its letter case and blanks.
        out.Stok_Kodu = c.scalar(QStringLiteral("SELECT Stok_Kodu FROM Stok_Tanim WHERE SID2 = ?"), {out.SID2}).toString();
        return;
    }
    values.insert(QStringLiteral("SID1"), out.SID1);
    core::insertRecord(c, itemCardKind(), out.SID2, values);
}

// The opening stock: appended (a quantity, no posting yet), left as stored (out
// of today's rules and untouched), rewritten (its date kept, and its amount
// while quantity and price are those of the load) or cancelled (no quantity).
void postOpeningStock(db::Connection& c, core::BasisWrite& t, const ItemSave& s, const CheckedItem& item, std::optional<qint64> kyt,
                      SavedItem& out)
{
    const double quantity = s.openingQuantity;
    const auto posting = [&](const QDate& date, double amount) {
        return itemOpeningPosting(item.cls, item.group, out.SID2, date, amount, item.vat, s, item.warehouse);
    };
    if (quantity != 0 && !kyt) {
        // An opening the card did not load (posted at another workstation
        // meanwhile) is never doubled by a second one.
        if (!s.SIDTEXT.trimmed().isEmpty() &&
            !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Stok_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                                 "WHERE H.Stok_Kodu = ? AND K.islem_Kod = 1 AND K.Sil = 0 LIMIT 1"),
                                  {out.SID2}))) {
            core::PostingChangedElsewhere e(core::field::QtyIn1);
            e.refusal.message =
                masterdata::changedText(itemCardKind(), QStringLiteral("Mevcut Bakiye"), core::Undone::Save);
            throw e;
        }
        out.openingEntry = core::post(c, posting(s.workDate, quantity * s.purchasePrice), core::Kind::GoodsLine);
    } else if (quantity != 0 && item.openingAsLoaded && item.openingOutOfRule) {
        out.openingEntry = *kyt;
    } else if (quantity != 0) {
        QDate date = s.workDate;
        double amount = quantity * s.purchasePrice;
        c.each(QStringLiteral("SELECT K.Tarih, (SELECT C.Tutar_Ytl FROM Cari_H C WHERE C.Kayit_No = K.Kayit_No "
                              "ORDER BY C.ID LIMIT 1) FROM Kayit K WHERE K.Kayit_No = ?"),
               {*kyt}, [&](const db::Row& r) {
                   const QString stored = r.text(0).trimmed();
                   if (!stored.isEmpty()) {
                       const auto d = text::parseDate(stored);
                       if (!d) throw AppError(err::TypeMismatch, QStringLiteral("PostDate değeri geçersiz: ") + stored);
                       date = *d;
                   }
                   if (!s.openingChanged && !db::isNull(r[1])) amount = r.number(1);
               });
        out.openingEntry = t.rewrite(*kyt, posting(date, amount), core::Kind::GoodsLine);
    } else if (kyt) {
        t.cancel(*kyt);
    }
}

// After the commit: the picture the row named before leaves the images folder.
void removePreviousPicture(const QString& previousPicture, const QString& imagesFolder, const QString& newPath)
{
    if (previousPicture.isEmpty()) return;
    // The path was stored where the program folder stood then (another
    // workstation's mount, a folder since moved): the picture is looked for
    // in today's images folder. A path outside an images folder names the
    // user's own file, which is not ours to remove.
    const QString stored = QString(previousPicture).replace(u'\\', u'/');
    if (stored.section(u'/', -2, -2).compare(QStringLiteral("images"), Qt::CaseInsensitive) != 0) return;
    const QString name = pictureFileOf(stored);
    if (name.compare(pictureFileOf(newPath), Qt::CaseInsensitive) == 0) return;
    if (const QString older = company::findFile(imagesFolder, name); !older.isEmpty()) QFile::remove(older);
}

}  // namespace

SavedItem saveItem(db::Connection& c, const ItemSave& s)
{
    if (s.Birim1.trimmed().isEmpty())
        throw ItemRefused(err::ValidationRule, QStringLiteral("Lütfen Birim Seçiniz."), ItemField::Unit, QString());
    if (!s.picture.isEmpty() && c.inTransaction())
        throw AppError(err::InvalidProcedureCall,
                       QStringLiteral("Resimli stok kaydı başka bir işlemin içinde yapılamaz."));
    const QString editKey = s.SIDTEXT.trimmed();
    const bool editing = !editKey.isEmpty();
    const std::optional<qint64> kyt = loadedOpeningEntry(s, editing);

    company::ReplacedFile picture(s.picture, s.imagesFolder, QStringLiteral("stok-resmi"), QStringLiteral("Stok resmi"));
    SavedItem out;
    QString previousPicture;
    const auto writeRows = [&] {
        // With a picture the unit's transaction is the save's (joined).
        core::BasisWrite t(c, s.basis, core::BasisWrite::CheckLater{});
        CheckedItem item;
        item.code = itemSaveClean(s.Stok_Kodu);
        numberItem(c, t, s.basis, s.SIDTEXT, kyt, out, item);
        checkFilledBoxes(c, s, out, kyt.has_value(), item);
        checkListedValues(c, s, item);
        takeWarehouse(c, s, item);
        writeItemRow(c, s, item, editing, picture.chosen(), out, previousPicture);
        postOpeningStock(c, t, s, item, kyt, out);
        t.commit();
    };
    if (!picture.chosen()) {
        writeRows();
        return out;
    }
    // The picture is moved inside the save, before the commit; a committed save
    // is never reported as failed.
    company::SaveUnit unit;
    picture.addTo(unit, [&] { return out.IMAGE_PATH; });
    // Placed, the picture takes the folder's group: every workstation shows it.
    unit.fileStep([&] { masterdata::takeFolderGroup(out.IMAGE_PATH, s.imagesFolder); }, [] {});
    unit.afterCommit([&] { removePreviousPicture(previousPicture, s.imagesFolder, out.IMAGE_PATH); });
    unit.run(c, writeRows);
    return out;
}

bool deleteItem(db::Connection& c, const QString& sid2, const core::Basis* shown)
{
    // An item another workstation deleted meanwhile is gone, not changed:
    // asked before the basis is checked.
    core::BasisWrite t(c, shown ? *shown : core::Basis{}, core::BasisWrite::CheckLater{});
    std::optional<QVariantList> key;
    c.each(QStringLiteral("SELECT A_Hs, Stok_Grubu, SID2 FROM Stok_Tanim WHERE SID2 = ? AND Sil = 0 LIMIT 1"), {sid2},
           [&](const db::Row& r) { key = QVariantList{r.integer(0), r.text(1), r.text(2)}; });
    if (!key) return false;
    try {
        t.requireUnchanged();
        if (shown) t.requireHolds(ItemRow, sid2);
    } catch (core::PostingChangedElsewhere& e) {
        e.refusal.message = masterdata::changedText(itemCardKind(), shown ? itemChangedField(c, *shown, sid2) : QString(),
                                                    core::Undone::Delete);
        throw;
    }
    const core::PostingAccount account{int(key->at(0).toLongLong()), key->at(1).toString(), key->at(2).toString()};
    const bool moved = core::accountCarriesEntries(c, account, true) || core::goodsCarryEntries(c, account.id, true);
    if (moved) throw ItemInUse(QStringLiteral("Bu Hesap üzerinde Stok Hareketleri Bulunmakta silme İşlemi yapılamaz"));
    // The mark alone, on the live item of the id (one deleted before under the same id is left as it is).
    core::updateRecord(c, liveItemCards(), key->at(2), {{QStringLiteral("Sil"), 0}}, {{QStringLiteral("Sil"), 1}});
    core::CancelOpeningPostings(c, account);
    t.commit();
    return true;
}

// The items drive both halves (CROSS JOIN keeps them the outer loop), so a search
// narrows the items before their goods lines are read, and the lines come grouped.
#define ITEM_GROUP_NAME "(SELECT G.Grupadi FROM Gruplar G WHERE G.Grup = S.Stok_Grubu ORDER BY G.rowid LIMIT 1)"
#define ITEM_SEARCH                                                                                                   \
    " AND (S.Stok_Kodu LIKE ?1 || '%' OR S.Barkod = ?1 OR S.Stok_Kodu2 LIKE ?1 || '%' OR S.Stok_Adi LIKE '%' || ?1 " \
    "|| '%' OR S.Stok_Grubu = ?1 OR " ITEM_GROUP_NAME " LIKE '%' || ?1 || '%')"
#define ITEM_LIST(COND)                                                                                               \
    "SELECT S.Stok_Kodu, S.Stok_Adi, S.Stok_Grubu, " ITEM_GROUP_NAME ", TOTAL(H.Giren1) - TOTAL(H.Cikan1), S.Birim1 " \
    "FROM Stok_Tanim S CROSS JOIN Stok_H H ON H.Stok_Kodu = S.SID2 CROSS JOIN Kayit K ON K.Kayit_No = H.Kayit_No " \
    "WHERE S.Sil = 0 AND K.Sil = 0" COND " GROUP BY S.rowid "                                                         \
    "UNION ALL "                                                                                                      \
    "SELECT S.Stok_Kodu, S.Stok_Adi, S.Stok_Grubu, " ITEM_GROUP_NAME ", 0, S.Birim1 FROM Stok_Tanim S "              \
    "WHERE S.Sil = 0 AND NOT EXISTS (SELECT 1 FROM Stok_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "                \
    "WHERE H.Stok_Kodu = S.SID2 AND K.Sil = 0)" COND

const char* const ItemListSql = ITEM_LIST("");
const char* const ItemSearchSql = ITEM_LIST(ITEM_SEARCH);

// A page of each half in rowid order, as the list above gives them: the items
// with live lines (the balance summed over that item's lines only), then the
// others. ?2 is the rowid the page follows, ?3 the rows wanted.
#define ITEM_LIVE_LINES "(SELECT 1 FROM Stok_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No WHERE H.Stok_Kodu = S.SID2 AND K.Sil = 0)"
#define ITEM_PAGE(BALANCE, HALF, COND)                                                                            \
    "SELECT S.Stok_Kodu, S.Stok_Adi, S.Stok_Grubu, " ITEM_GROUP_NAME ", " BALANCE ", S.Birim1, S.rowid "           \
    "FROM Stok_Tanim S WHERE S.Sil = 0 AND S.rowid > ?2 AND " HALF COND " ORDER BY S.rowid LIMIT ?3"
#define ITEM_BALANCE                                                                                                  \
    "(SELECT TOTAL(H.Giren1) - TOTAL(H.Cikan1) FROM Stok_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "                \
    "WHERE H.Stok_Kodu = S.SID2 AND K.Sil = 0)"

const char* const ItemPageSql[2][2] = {
    {ITEM_PAGE(ITEM_BALANCE, "EXISTS " ITEM_LIVE_LINES, " AND ?1 IS NULL"),
     ITEM_PAGE(ITEM_BALANCE, "EXISTS " ITEM_LIVE_LINES, ITEM_SEARCH)},
    {ITEM_PAGE("0", "NOT EXISTS " ITEM_LIVE_LINES, " AND ?1 IS NULL"),
     ITEM_PAGE("0", "NOT EXISTS " ITEM_LIVE_LINES, ITEM_SEARCH)},
};

#undef ITEM_PAGE
#undef ITEM_BALANCE
#undef ITEM_LIVE_LINES

#undef ITEM_LIST
#undef ITEM_SEARCH
#undef ITEM_GROUP_NAME

void eachListedItem(db::Connection& c, const QString& search, const std::function<void(const ListedItem&)>& onItem)
{
    const auto row = [&](const db::Row& r) {
        onItem(ListedItem{r.text(0), r.text(1), r.text(2), r.text(3), r.number(4), r.text(5)});
    };
    if (search.isEmpty())
        c.each(QString::fromLatin1(ItemListSql), {}, row);
    else
        c.each(QString::fromLatin1(ItemSearchSql), {search}, row);
}

bool eachListedItemPage(db::Connection& c, const QString& search, ItemListCursor& cursor, int limit,
                        const std::function<void(const ListedItem&)>& onItem)
{
    int left = std::max(0, limit);
    while (cursor.half < 2 && left > 0) {
        int got = 0;
        const QVariant text = search.isEmpty() ? db::Null() : QVariant(search);
        c.each(QString::fromLatin1(ItemPageSql[cursor.half][search.isEmpty() ? 0 : 1]), {text, cursor.after, left},
               [&](const db::Row& r) {
                   onItem(ListedItem{r.text(0), r.text(1), r.text(2), r.text(3), r.number(4), r.text(5)});
                   cursor.after = r.integer(6);
                   ++got;
               });
        left -= got;
        if (left > 0) cursor = ItemListCursor{cursor.half + 1, 0};
    }
    return cursor.half < 2;
}

}  // namespace accounts::store

namespace accounts::store {

namespace {

// The live items where `column` is the value, read as a goods posting names
// them, in the order entered; at most `limit`.
std::vector<PostingItem> liveItemsWhere(db::Connection& c, const QString& column, const QString& value, int limit)
{
    std::vector<PostingItem> found;
    c.each(QStringLiteral("SELECT SID2, Stok_Grubu, Birim1, Birim2, Birim_Carpan, KDV, A_Hs, Depo_Kodu FROM Stok_Tanim "
                          "WHERE %1 = ? AND Sil = 0 ORDER BY rowid LIMIT %2")
               .arg(column)
               .arg(limit),
           {value}, [&](const db::Row& r) {
               found.push_back(PostingItem{r.text(0), r.text(1), r.text(2), r.text(3), r.number(4), r.number(5),
                                           !db::isNull(r[6]) && r.integer(6) == 0, r.text(7)});
           });
    return found;
}

std::optional<PostingItem> liveItemWhere(db::Connection& c, const QString& column, const QString& value)
{
    std::vector<PostingItem> found = liveItemsWhere(c, column, value, 1);
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace

std::optional<PostingItem> liveItemByName(db::Connection& c, const QString& stokAdi)
{
    return liveItemWhere(c, QStringLiteral("Stok_Adi"), stokAdi);
}

std::optional<PostingItem> liveItemByCode(db::Connection& c, const QString& code)
{
    return liveItemWhere(c, QStringLiteral("SID2"), code);
}

std::vector<PostingItem> liveItemsByName(db::Connection& c, const QString& stokAdi)
{
    return liveItemsWhere(c, QStringLiteral("Stok_Adi"), stokAdi, 1000);
}

std::optional<Warehouse> warehouseByCode(db::Connection& c, const QString& code)
{
    std::optional<Warehouse> found;
    c.each(QStringLiteral("SELECT Depo_Kodu, Depo_Adi, Ana_Hs FROM Depo WHERE Depo_Kodu = ? "
                          "ORDER BY Sil <> 0, ID LIMIT 1"),
           {code}, [&](const db::Row& r) { found = Warehouse{r.text(0), r.text(1), int(r.integer(2))}; });
    return found;
}

QStringList liveServiceItemNames(db::Connection& c)
{
    QStringList names;
    c.each(QStringLiteral("SELECT Stok_Adi FROM Stok_Tanim WHERE A_Hs = 0 AND Sil = 0"), {}, [&](const db::Row& r) {
        if (!db::isNull(r[0])) names << r.text(0);
    });
    return names;
}

}  // namespace accounts::store
