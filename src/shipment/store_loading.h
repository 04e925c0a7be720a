#pragma once
// Reading a saved shipment back: its lines, trip expenses with their VAT and
// payment postings, and fuel documents, as the loader needs them.
#include <QDate>
#include <QHash>
#include <QVariant>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "shipment/store_costs.h"

namespace db { class Connection; class Row; }

namespace shipment::store {

// A shipment's fuel documents are numbered "<K number>YD<shipment>"; they are
// found by the shipment number such a number ends in (the digits after a final
// "YD"), the expression schema step 0035 indexes, which the fuel statements
// repeat word for word so that the index serves them.
extern const char* const FuelDocumentShipmentSql;   // the expression over Evrak_No

// The statements of the loader, each with the shipment number as its one
// parameter (the fuel's as text), for the benchmark's raw floor and the plan
// test. The advances come through eachAdvanceOfShipment.
//   StoredLinesSql: every column of Sefer_H_Yd, then Sirket_Araci, Plaka (the
//     tractor), MalKod, Mal_Bilgisi, Ad_Soyad, GONDID, ALID (live sender and
//     receiver titles), FTRID (the debtor's title, live or not), Yuk, Bos
//     (place names), Plaka2 (the trailer's plate); every line of the
//     shipment in entry order, its goods found as goodsRowOf finds them (MalKod
//     the goods row's code, the line's own trimmed when its goods are gone;
//     Null goods, tractor and driver columns for rows that are gone).
//   TripExpensesSql: the Masraf_H_Yd row (Kayit_No, Sefer_No, tarih,
//     Evrak_No, Km, Miktar, Alinan_Firma as the live supplier card the expense
//     posting credits is titled now (a card renamed since re-saves), else as
//     stored, Aciklama, Masraf_Kod, Arac_No, Yer1,
//     Yer2, Kdv_Kayit_No, Odeme_Kayit_No), the expense posting's Evrak_Kodu,
//     Vade, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, Masraf_Tanim, 1 when
//     the document type has an Evrak_Turu row and its text, the MID1 of the
//     live supplier card (Null when the title is the stored one); the rows whose live
//     posting the shipment save made (debit 740-01-001) and whose expense type
//     exists, in entry order.
//   StoredFuelSql: purchase and issue Kayit_No, issue Tarih, the charged
//     card's title, Aciklama1, Stok_Adi, Cikan1, Birim1, B_Fiyat, Tutar_Ytl,
//     Evrak_No, Depo_Kodu, Depo_Adi (the first warehouse of the code), the
//     petrol firm's title, the goods line's Cikan2 and Birim2 (the second unit,
//     when the line was posted in it), the charged card's and the petrol
//     firm's MID1 and the item's SID2; live issues (document types 16 and 30)
//     in entry order.
extern const char* const StoredLinesSql;
extern const char* const TripExpensesSql;
extern const char* const StoredFuelSql;
// The lookups of an expense's VAT and payment postings: by the number the row
// holds (one parameter), or by document number and date (and, for the VAT,
// the class, group and id of transaction type 7's account, transactionTypeDebit).
extern const char* const VatByKeySql;
extern const char* const VatLookupSql;
extern const char* const PaymentByKeySql;
extern const char* const PaymentLookupSql;

// A date column of a loader's row: stored ISO dates read directly, other
// forms as db::Row::date reads them; nullopt for Null.
std::optional<QDate> storedDate(const db::Row& r, int column);

void eachStoredLine(db::Connection& c, qint64 seferNo, const std::function<void(const db::Row&)>& onRow);

// An SQL expression: the rowid of the goods row that the code `key` (an SQL
// expression, a column of the statement or a parameter) names as the loader
// reads it; Null for none.
QString goodsRowOf(const QString& key);

// Whether two stored keys (a goods code, a carnet number) read as one, as the
// loader reads them: letter case by the Turkish rules, blanks around not counted.
bool sameStoredKey(const QString& a, const QString& b);

// The shipment date the head showed for these loaded (or last saved) lines
// (each line's values by Kayit_No, as the save writes them): the first
// line's "tarih", Null for none.
QVariant headShipmentDate(const QHash<qint64, QHash<QString, QVariant>>& lines);

// The refusal of a load line whose goods code (as the line stores it, or as
// typed) names no goods: deleted or given another code at another
// workstation, or gone before the load (the line still shows). `shown` is the
// line's goods text. nullopt while a goods has the code, found as the loader
// finds it (letter case by the Turkish rules, blanks around not counted).
std::optional<QString> goodsGoneRefusal(db::Connection& c, const QString& code, const QString& shown);

// The live postings of a shipment's fuel documents (purchases and issues,
// document types 8, 16 and 30, numbered "<n>YD<shipment>"), in entry order:
// those the fuel grid shows and a purchase without an issue, which it does not.
QList<qint64> fuelDocumentPostings(db::Connection& c, qint64 seferNo);
void eachStoredFuelLine(db::Connection& c, qint64 seferNo, const std::function<void(const db::Row&)>& onRow);

// A trip expense of a shipment with the postings that belong to it.
struct TripExpense {
    Expense row;                        // Masraf_H_Yd
    QString typeName;                   // Masraf_Tanim
    std::optional<QString> currency;    // the expense posting's islem_Dvz; nullopt when Null
    std::optional<QDate> due;           // its Vade, when it holds a date
    std::optional<int> documentType;    // its Evrak_Kodu
    std::optional<QString> documentTypeText;   // Evrak_Turu.Aciklama; nullopt without a row
    std::optional<QString> supplierId;         // MID1 of the live card the supplier title was read from
    std::optional<double> ytl, usd, euro;      // its amounts; nullopt when Null
    // The VAT posting: its number, amounts and rate.
    std::optional<qint64> vatKey;
    std::optional<double> vatYtl, vatUsd, vatEuro;
    double vatRate = 0;
    // The payment posting: its number and credit class (100 cash, 195 advance).
    std::optional<qint64> paymentKey;
    int paymentClass = 0;
};
// The trip expenses of a shipment in entry order. The VAT and payment postings
// are the ones the row names (Kdv_Kayit_No, Odeme_Kayit_No; 0 none), live;
// where the row names none (Null), the live posting with the expense's document
// number and date on the debit account of transaction type 7 (VAT) or of
// document type 10 (payment), first by entry number, passing over a VAT posting
// any expense row (a voucher's too) names as its own. A posting goes to one
// expense only.
std::vector<TripExpense> tripExpenses(db::Connection& c, qint64 seferNo);

}  // namespace shipment::store
