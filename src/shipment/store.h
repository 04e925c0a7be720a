#pragma once
// The shipment tables: Sefer_H_Yd (one row per load line, the shipment being
// the rows of one Sefer_No), Sefer_Kur (the rates a shipment was saved with)
// and the shipment rows of Masraf_H_Yd (the descriptive part of a trip
// expense; its amounts live in the money line of the expense posting of the
// same Kayit_No). Every statement on them stands here: the entry window, the
// shipment list and the master-data windows (their in-use tests) call these
// functions. Writes run in one transaction, joining the caller's, and throw
// AppError.
#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db { class Connection; class Row; }

namespace shipment::store {

// ---- load lines (Sefer_H_Yd) ------------------------------------------------------------
// One load line with the header columns repeated on it. Dates that are not set
// (an empty delivery date, an unset customs date) are nullopt and stored as Null.
struct LoadLine {
    qint64 Kayit_No = 0;   // the line's revenue header
    int Grupaj = 0;
    std::optional<QDate> tarih;
    qint64 Sefer_No = 0;
    QString Mal_Kodu;
    double Miktar = 0;
    QString Brm;
    double MiktarKG = 0;
    double B_Fiyat = 0, Tutar_Ytl = 0, Tutar_Usd = 0, Tutar_Euro = 0;
    QString islem_Dvz;
    QString Ftr_MID1, Gond, Alici;
    QString Yuk_Yeri, Bos_Yeri;   // Plk_Kod codes
    qint64 Arac_No = 0, Arac_No2 = 0;
    QString Yuk_ilce, Bos_ilce;   // city names
    double MESAFE = 0;
    qint64 Sofor_Kod = 0;
    QString BORCLU;               // "G", "A" or "R"
    std::optional<QDate> irs_Tarih;
    QString irs_No;
    int Tasima_Tur = 0;
    std::optional<QDate> Bos_Tarihi;
    QString K_No, KS_No, K_Bilgisi, Poz_No;
    QString Gmrk1, Gmrk1Adr;
    std::optional<QDate> Gmrk1Trh;
    QString GMRK2, Gmrk2Adr;
    std::optional<QDate> Gmrk2Trh;
    qint64 Yuk_Adr = 0, Bos_Adr = 0;
    // Written by invoicing only; a save of the line never touches them.
    int Ftr = 0;
    QString Ftr_No;
    std::optional<QDate> Ftr_Tarih;
};

// The number a new shipment takes: the highest Sefer_No plus 1, 1 for the first.
qint64 nextShipmentNumber(db::Connection& c);
// Writes the line under its Kayit_No: rewritten in place when the row exists
// (its invoice columns kept), added otherwise.
void saveLoadLine(db::Connection& c, const LoadLine& line);
// The lines of a shipment in the order they were entered (by Kayit_No).
void eachLoadLine(db::Connection& c, qint64 seferNo, const std::function<void(const LoadLine&)>& onLine);
std::optional<LoadLine> loadLine(db::Connection& c, qint64 kayitNo);

// ---- shipment rates (Sefer_Kur) ------------------------------------------------------------
struct Rates {
    qint64 Sefer_No = 0;
    double Usd_Kur = 0, Euro_Kur = 0;
};
// One row per shipment: added on the first save, overwritten by later ones.
void saveRates(db::Connection& c, const Rates& r);
std::optional<Rates> rates(db::Connection& c, qint64 seferNo);

// ---- trip expenses (Masraf_H_Yd) -------------------------------------------------------------
struct Expense {
    qint64 Kayit_No = 0;   // the expense posting
    qint64 Sefer_No = 0;
    std::optional<QDate> tarih;
    QString Evrak_No;
    double Km = 0, Miktar = 0;
    QString Alinan_Firma, Aciklama;   // Aciklama: the expense vouchers' text, which saveExpense leaves as it stands
    qint64 Masraf_Kod = 0;
    qint64 Arac_No = 0;
    QString Yer1, Yer2;
    // The Kayit_No of the row's VAT and payment postings: 0 none, nullopt not known.
    std::optional<qint64> Kdv_Kayit_No, Odeme_Kayit_No;
};
// Writes the row under its Kayit_No, rewritten in place or added.
void saveExpense(db::Connection& c, const Expense& e);
void eachExpense(db::Connection& c, qint64 seferNo, const std::function<void(const Expense&)>& onExpense);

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
// Joins the caller's transaction; returns the number of address columns filled.
int fillMissingAddresses(db::Connection& c, const QString& mid1, qint64 addressId);

// The two statements, for the benchmark's raw floor (parameters: the number, the account).
extern const char* const FillSenderAddressSql;
extern const char* const FillReceiverAddressSql;

// Whether live shipment rows carry the vehicle: a Sefer_H_Yd line with it as
// tractor (Arac_No) or trailer (Arac_No2), or a Masraf_H_Yd row with it as
// Arac_No, whose posting (Kayit, same Kayit_No) is not deleted.
bool vehicleInUse(db::Connection& c, qint64 id);
// Its three existence queries, one parameter each (the vehicle's ID), for the
// benchmark's raw floor.
extern const char* const VehicleAsTractorSql;
extern const char* const VehicleAsTrailerSql;
extern const char* const VehicleInExpenseSql;

// ---- suggestions of the load-line editor -------------------------------------------------
// What earlier load lines offer the editor: a distance, customs offices, their
// addresses and container types. Every text is bound, so an apostrophe is only
// data; compared by the columns' collation (Turkish letter rules).

// The largest MESAFE of the lines between these place codes and city names
// (all four compared as given); nullopt when no line matches or all hold Null.
std::optional<double> longestDistance(db::Connection& c, const QString& loadCode, const QString& unloadCode,
                                      const QString& loadCity, const QString& unloadCity);
// The same by place names, as the editor holds them: each name is taken to the
// code of its first Plk_Kod row, or to the empty code when no place has it.
std::optional<double> suggestedDistance(db::Connection& c, const QString& loadPlace, const QString& unloadPlace,
                                        const QString& loadCity, const QString& unloadCity);

// The customs offices earlier lines used at a place (by its name): the exit
// office (Gmrk1) of lines loaded there and the arrival office (GMRK2) of lines
// unloaded there, each non-Null office once, in text order.
void eachCustomsOfPlace(db::Connection& c, const QString& placeName,
                        const std::function<void(const QString&)>& onOffice);

// The address an office had on earlier lines, as exit (Gmrk1Adr) or as arrival
// office (Gmrk2Adr): the first one in text order that is neither Null nor
// empty; nullopt when none.
std::optional<QString> customsAddress(db::Connection& c, const QString& office);

// The container types of earlier lines (K_Bilgisi), trimmed, each non-empty one
// once, in text order.
void eachContainerType(db::Connection& c, const std::function<void(const QString&)>& onType);

// The statements themselves, for the benchmark's raw floor and the plan test.
extern const char* const LongestDistanceSql;     // load code, unload code, load city, unload city
extern const char* const CustomsOfPlaceSql;      // the place name, twice
extern const char* const CustomsAddressSql;      // the office, twice
extern const char* const ContainerTypesSql;

// ---- removing a load line -----------------------------------------------------------------

// The invoice flag (Ftr) of a saved line; nullopt when no line has that number.
std::optional<int> invoiceFlag(db::Connection& c, qint64 kayitNo);

enum class LineRemoval { Removed, Invoiced };
// Takes a load line out of its shipment, in one transaction joining the
// caller's: a saved line (kayitNo set) loses its Sefer_H_Yd row and its revenue
// header (Kayit, deleted outright); when the lines that remain make no groupage
// and the shipment is saved (seferNo set), its rows get Grupaj 0. An invoiced
// line (Ftr 1) is refused with nothing written.
LineRemoval removeLoadLine(db::Connection& c, std::optional<qint64> kayitNo, std::optional<qint64> seferNo,
                           bool groupageRemains);

// Whether the goods texts of a shipment's lines, in grid order (an empty text
// ends them), make a groupage: a text beginning with "90", or one that is not
// empty and differs from the first. Texts are compared whole, untrimmed.
bool isGroupage(const QStringList& goodsTexts);

// ---- the save -----------------------------------------------------------------------------

// Whether any load line carries this shipment number.
bool shipmentExists(db::Connection& c, qint64 seferNo);

// The first line of a shipment whose goods code names goods, for the save's
// closing message; nullopt when none does.
struct GoodsLine {
    int Grupaj = 0;
    QString Mal_Kodu, Mal_Bilgisi;
};
std::optional<GoodsLine> firstLineWithGoods(db::Connection& c, qint64 seferNo);

// The Kayit_No of every load line of a shipment.
QSet<qint64> loadLineNumbers(db::Connection& c, qint64 seferNo);

// Moves a load line to another Kayit_No (its revenue header was stored anew).
void renumberLoadLine(db::Connection& c, qint64 from, qint64 to);

// ---- the trip-expense step of the save ------------------------------------------------------
// What the save asks of the ledger and of Masraf_H_Yd for a trip expense; each
// joins the caller's transaction.

// Whether a Masraf_H_Yd row has this Kayit_No and its expense posting still
// has its money line (Cari_H), so that the posting can be rewritten.
bool expenseStored(db::Connection& c, qint64 kayitNo);

// Moves an expense row to another Kayit_No (its posting's header was stored anew).
void renumberExpense(db::Connection& c, qint64 from, qint64 to);

// Whether the posting of this number can be rewritten in place: its ledger
// header is live (Sil = 0) and has a money line (Cari_H).
bool livePostingWithMoneyLine(db::Connection& c, qint64 kayitNo);

// Marks a live posting deleted (Sil = 1); one that is gone or already marked
// is left as it is.
void cancelPosting(db::Connection& c, qint64 kayitNo);

// The debit account of a transaction type (islem.B_Ana_Hs, class, group and id
// in one text); nullopt when the type has no row.
std::optional<QString> transactionTypeDebit(db::Connection& c, int islemKod);

}  // namespace shipment::store

// ---- driver advances (Avans_YD) and what the save reads of the cost postings ----------------
namespace shipment::store {

// One advance line of a shipment, keyed by its posting (Kayit_No, unique).
struct Advance {
    qint64 Kayit_No = 0;
    qint64 Sefer_No = 0;
    double Tutar = 0;      // the line's amount in YTL
    QString P_Birim;       // "YTL", "USD" or "EURO"
    QString Durum;         // "B" handed to the driver, "A" brought back
};
// Writes the row of the advance's posting, rewritten in place or added. With
// `movedFrom`, the line was posted anew: the row of that earlier posting is
// taken over (its Kayit_No becomes the new one) instead of adding another.
// Joins the caller's transaction.
void saveAdvance(db::Connection& c, const Advance& a, std::optional<qint64> movedFrom = std::nullopt);

// The advance lines of a shipment as the entry window shows them: only rows
// whose posting is live, with the amounts of the posting's money line, ordered
// by the posting's date and number. `account` is the title of the card the
// line is booked against (the debit side of an advance, the credit side of a
// return) when that side is a customer or supplier (120, 320); empty otherwise.
struct LoadedAdvance {
    qint64 Kayit_No = 0;
    std::optional<QDate> Tarih;
    bool returned = false;     // Durum "A"
    double Tutar_Ytl = 0, Tutar_Dvz1 = 0, Tutar_Dvz2 = 0;
    QString P_Birim;
    QString account;
};
void eachAdvanceOfShipment(db::Connection& c, qint64 seferNo, const std::function<void(const LoadedAdvance&)>& onLine);
// Its statement (one parameter, the shipment number), for the benchmark's raw floor.
extern const char* const AdvancesOfShipmentSql;

// The document number (Evrak_No, "" for Null) of a live posting (Kayit, Sil 0)
// and whether it has its money line (Cari_H); nullopt when the posting is gone
// or marked deleted.
struct LivePosting {
    QString Evrak_No;
    bool moneyLine = false;
};
std::optional<LivePosting> liveCostPosting(db::Connection& c, qint64 kayitNo);

}  // namespace shipment::store

// ---- loading and deleting a shipment ------------------------------------------------------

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
//     (place names), Plaka2 (the trailer's plate); lines whose goods, tractor
//     and driver rows exist, in entry order.
//   TripExpensesSql: the Masraf_H_Yd row (Kayit_No, Sefer_No, tarih,
//     Evrak_No, Km, Miktar, Alinan_Firma, Aciklama, Masraf_Kod, Arac_No, Yer1,
//     Yer2, Kdv_Kayit_No, Odeme_Kayit_No), the expense posting's Evrak_Kodu,
//     Vade, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, Masraf_Tanim, 1 when
//     the document type has an Evrak_Turu row and its text; the rows whose live
//     posting the shipment save made (debit 740-01-001) and whose expense type
//     exists, in entry order.
//   StoredFuelSql: purchase and issue Kayit_No, issue Tarih, the charged
//     card's title, Aciklama1, Stok_Adi, Cikan1, Birim1, B_Fiyat, Tutar_Ytl,
//     Evrak_No, Depo_Kodu, Depo_Adi (the first warehouse of the code), the
//     petrol firm's title; live issues (document types 16 and 30) in entry order.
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
void eachStoredFuelLine(db::Connection& c, qint64 seferNo, const std::function<void(const db::Row&)>& onRow);

// A trip expense of a shipment with the postings that belong to it.
struct TripExpense {
    Expense row;                        // Masraf_H_Yd
    QString typeName;                   // Masraf_Tanim
    std::optional<QString> currency;    // the expense posting's islem_Dvz; nullopt when Null
    std::optional<QDate> due;           // its Vade, when it holds a date
    std::optional<int> documentType;    // its Evrak_Kodu
    std::optional<QString> documentTypeText;   // Evrak_Turu.Aciklama; nullopt without a row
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
// document type 10 (payment), first by entry number. A posting goes to one
// expense only.
std::vector<TripExpense> tripExpenses(db::Connection& c, qint64 seferNo);

enum class ShipmentDeletion { Deleted, Invoiced };
// Deletes a shipment in one transaction joining the caller's: its load lines'
// revenue headers marked deleted (a line without its header is error 3021) and
// its Sefer_H_Yd rows removed; then, also when no load line was left, the
// postings of its trip expenses with their VAT and payments, of its advances
// and of its fuel documents (document numbers ending in "YD" and exactly the
// number) marked deleted. A shipment with an invoiced line (Ftr 1) is refused
// with nothing written. The expense, advance and rates rows, the money and
// goods lines and the carnet stay.
ShipmentDeletion deleteShipment(db::Connection& c, qint64 seferNo);

}  // namespace shipment::store
