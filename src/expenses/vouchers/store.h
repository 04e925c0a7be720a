#pragma once
// Expense vouchers: an expense posting (debit 770-01-001, transaction type 36)
// with its Masraf_H_Yd row under the same Kayit_No, and at most one VAT posting
// (debit the deductible-VAT account of transaction type 7), linked to the row
// by Masraf_H_Yd.Kdv_Kayit_No (0: none; Null: rows written before the link,
// found by document number, date and class 191).
//
// Save, reload and delete run without widgets over a plain voucher of the
// window's texts. The save looks everything up before it writes, then posts,
// writes the row and the VAT posting (or its cancel) in one transaction; a
// refused or failed save writes nothing and draws no "K" number. None of them
// acts on a trip expense (a posting debiting 740-01-001), which the shipment
// window owns.
#include <QDate>
#include <QString>
#include <optional>

#include "core/basis.h"
#include "core/ledger.h"
#include "core/money.h"
#include "core/recordkind.h"
#include "platform/apperror.h"

namespace db { class Connection; }

namespace expenses::store {

// The three windows: fuel (YAKITALIM), vehicle expenses (ARACGIDER), other expenses (GENELGIDER).
enum class VoucherKind { Fuel, Vehicle, Other };

// The fields a refusal names (SaveOutcome::refusal, and the door's own
// core::field names for the amounts and accounts it posts): the members of
// ExpenseVoucher by name. Each window maps them to its boxes.
namespace field {
inline const QString Plate = QStringLiteral("plate");
inline const QString ExpenseType = QStringLiteral("expenseType");
inline const QString Supplier = QStringLiteral("supplier");
inline const QString Description = QStringLiteral("description");
inline const QString DocumentNumber = QStringLiteral("documentNumber");
inline const QString DocumentType = QStringLiteral("documentType");
inline const QString ShipmentNumber = QStringLiteral("shipmentNumber");
inline const QString Km = QStringLiteral("km");
inline const QString Litres = QStringLiteral("litres");
inline const QString Gross = QStringLiteral("gross");
inline const QString VatAmount = QStringLiteral("vatAmount");
inline const QString VatRate = QStringLiteral("vatRate");
inline const QString Currency = QStringLiteral("currency");
inline const QString UsdRate = QStringLiteral("usdRate");
inline const QString EuroRate = QStringLiteral("euroRate");
inline const QString Country = QStringLiteral("country");
inline const QString City = QStringLiteral("city");
inline const QString Date = QStringLiteral("date");
inline const QString DueDate = QStringLiteral("dueDate");
}  // namespace field

// The caption of the box a window shows a field in ("Tutar", "Cari Adı",
// "Yakıt Türü"): what a refusal names, as the window's voucher kinds label it
// (voucherRowKind and the postings' columns beside it).
QString boxLabel(VoucherKind kind, const QString& field);

// Whether the supplier box's text is a title several live cards have (and not
// the cash account's): a card then is taken only as the clerk picks it.
bool supplierTitleShared(db::Connection& c, VoucherKind kind, const QString& supplier);

// The supplier a loaded voucher credited, or the card the clerk picked from the
// card list for a title several cards have: its title as shown and the card's key.
struct LoadedSupplier {
    QString title;
    core::PostingAccount account;
};

// A name a loaded voucher shows (its expense type, its vehicle's plate) with
// the key it stands under.
struct LoadedName {
    QString name;
    qint64 key = 0;
};

// The voucher as the window shows it: texts as typed (the store reads and checks them).
struct ExpenseVoucher {
    VoucherKind kind = VoucherKind::Fuel;
    std::optional<qint64> key;      // KytNo: the expense posting being edited
    std::optional<qint64> vatKey;   // TxtKdvKyt: its VAT posting
    QString plate;                  // CmbPlk (fuel, vehicle)
    QString expenseType;            // CmbYkt
    QString supplier;               // TxtAlFrm / CmbAlFrm
    QString description;            // TxtAck
    QString documentNumber;         // TxtEvr
    QString documentType;           // CmbEvrTur, "22   Gider Faturası"
    QString shipmentNumber;         // SfrNo (fuel)
    QString km, litres;             // TxtKm (fuel, vehicle), TxtLt (fuel)
    QString gross;                  // TxtTtr, VAT included
    QString vatAmount;              // TxtKdvTtr
    QString vatRate;                // CmbKdv
    bool vatTicked = false;         // Check2 (the other-expense VAT; fuel and vehicle: with a rate, or a VAT amount)
    QString currency;               // CmbPrBrm
    QString usdRate, euroRate;      // TxtDvz1Kur, TxtDvz2Kur
    QDate date, dueDate;            // DTMsrf, DtVade
    QString country, city;          // CmbYer1, CmbYer2 (fuel, vehicle)
    // What the voucher was read back with (readExpenseVoucher, or the last
    // save): its expense and VAT postings and its Masraf_H_Yd row. A save of
    // `key` is refused when another workstation deleted or changed any of them
    // meanwhile, or when the basis does not hold the key and VAT key it rewrites.
    core::Basis basis;
    // The supplier as read back or picked: while the box still shows that
    // title the voucher credits that card where it stands now, though it was
    // renamed or moved to another group since. A title typed anew that several
    // live cards have is refused naming their codes.
    std::optional<LoadedSupplier> loadedSupplier;
    // The expense type and vehicle as read back: while the box still shows
    // that name the voucher keeps that type or vehicle, though renamed since;
    // one gone, or a type moved out of the window's groups, is refused naming it.
    std::optional<LoadedName> loadedExpenseType, loadedVehicle;
    // The Masraf_H_Yd row as the save would have written it right after the
    // load (voucherRowAsShown of the voucher as the window showed it): the
    // save of `key` writes only the columns whose value differs from it, so
    // a stored form the window cannot show (a Null, a date with a time of
    // day) stays until the clerk types over it. Without it every column
    // counts as changed.
    std::optional<core::Values> loadedRow;
};

// The Masraf_H_Yd row of a voucher as each window shows it: one kind per
// window, since the windows caption and place the boxes differently (the
// supplier is "Alınan Firma" in TxtAlFrm, "Cari İşlem" or "Cari Adı" in
// CmbAlFrm; the other-expense window shows no vehicle, km or places). The
// three read and note the row alike: the same columns, each read as the
// window reads it (a Null the window writes back as "" or 0 reads as that,
// the VAT link as the VAT posting the window shows), so a basis noted by one
// window holds for the others, and a voucher an earlier build left with Nulls
// is not refused when saved unchanged elsewhere. The payment link, which no
// voucher window shows or writes, is not read. The key is the expense
// posting's number (Kayit_No), given by the ledger.
const core::RecordKind& voucherRowKind(VoucherKind kind);

// The row's written columns as the save would write them for the voucher as
// the boxes show it, with the expense type and vehicle it was loaded with (a
// column the save would resolve otherwise, or a box holding no number, is left
// out and so counts as changed). For ExpenseVoucher::loadedRow.
core::Values voucherRowAsShown(const ExpenseVoucher& v);

struct SaveOutcome {
    // A save declined before anything is written: the window's message and the control to focus.
    std::optional<core::Refusal> refusal;
    QString documentNumber;            // as stored ("K125" when drawn)
    qint64 entry = 0;                  // the expense posting
    std::optional<qint64> vatEntry;    // the live VAT posting after the save, if any
    // No basis: the windows start a new voucher after a save, and one clicked
    // in the list is read again with its own.
};

// Saves a new voucher (key empty) or rewrites the one of `key`. Refusals, each
// naming its box, for missing fields; a currency other than YTL, USD, EURO; a
// text longer than its column (control characters are dropped); a gross, VAT,
// VAT rate or rate of the voucher's currency that could not stand on paper
// (the core money rules; the other currency's rate box is not read); a VAT
// amount without a VAT posting (the VAT itself is posted as typed from the
// paper, from 0 and below the gross); a km, litre or shipment box that holds no number, a negative one or
// one past the limit, a shipment that does not exist, a document type that is
// not one; a supplier, type or plate that names nothing. Each refusal names
// its field (store::field).
// core::PostingChangedElsewhere, nothing written, for a key whose voucher is
// gone, whose postings or row another workstation changed since the voucher's
// basis was read, or that the basis does not hold (a key it was not loaded
// with); its message says which: kDeletedElsewhere when the voucher is no
// longer live, else the box that reads otherwise ("Bu Fiş Başka Bir İş
// İstasyonunda Değiştirilmiş (Tutar). Kayıt Yapılmadı. ..."), the refusal's
// field that box's, or kChangedElsewhere where nothing shown differs.
// AppError 3021 when a VAT posting is due and transaction type 7 has no row;
// TripExpenseKey for a trip expense. The local amounts: the gross converted
// once, the VAT converted apart, the net the difference.
SaveOutcome saveExpenseVoucher(db::Connection& c, const ExpenseVoucher& v);
// In core's one wording (core/elsewhere.h).
extern const QString kDeletedElsewhere;    // "Bu Fiş ... Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı "Yeni" İle ..."
extern const QString kChangedElsewhere;    // "Bu Fiş ... Değiştirilmiş. Kayıt Yapılmadı. Lütfen Fişi Listeden ..."
extern const QString kChangedNotDeleted;   // "Bu Fiş ... Değiştirilmiş. Silme İşlemi Yapılmadı. ..."
// A voucher clicked in a list that no longer holds it.
inline const QString kListedGone = QStringLiteral("Seçilen Fiş Silinmiş. Liste Yenilendi.");

// The VAT posting of a voucher: its number and money-line amounts.
struct VatPosting {
    qint64 entry = 0;
    double local = 0, usd = 0, euro = 0;
};

// A voucher read back for the window.
struct LoadedVoucher {
    qint64 key = 0;
    QString plate;                 // "" for the other-expense window
    std::optional<QDate> date;     // Masraf_H_Yd.tarih
    QString supplier;              // Alinan_Firma
    QString documentNumber;        // the header's Evrak_No
    qint64 shipmentNumber = 0;
    double km = 0, litres = 0;
    QString currency;              // islem_Dvz
    double local = 0, usd = 0, euro = 0, rate = 0;
    std::optional<QDate> dueDate;  // Vade
    QString documentType;          // "22   Gider Faturası"
    QString expenseType;
    qint64 expenseCode = 0;        // Masraf_Kod
    qint64 vehicleId = 0;          // Arac_No (0 for the other-expense window)
    QString country, city;
    QString description;
    std::optional<VatPosting> vat;
    // The card the voucher credits (the cash account of its currency for "GENEL GİDERLER").
    core::PostingAccount credit;
    // Its postings and row as read, in the same snapshot as the rest.
    core::Basis basis;
};

// Raised for a key whose posting is a trip expense of a shipment.
struct TripExpenseKey : AppError {
    TripExpenseKey() : AppError(err::NoCurrentRecord, QStringLiteral("Seçilen Masraf Sevkiyat Girişine Aittir.")) {}
};

// The voucher of a key with its VAT posting and its basis, read in one
// snapshot (core::afterLoad runs once it has ended); nullopt when no live
// voucher has it (or its vehicle, type or document type row is missing).
// TripExpenseKey for a trip expense.
std::optional<LoadedVoucher> readExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key);

// Deletes the voucher of `key` in one transaction: fuel and other expenses
// remove the row, the money line and the header; vehicle expenses mark the
// header deleted. The VAT posting (vatKey) is marked deleted. False, with
// nothing written, when no live voucher has the key; TripExpenseKey for a trip
// expense. With the window's basis (`shown`) the delete stands on it
// (core::BasisWrite): a voucher another workstation deleted since it was
// loaded is gone (false, nothing written); one whose postings or row it
// changed is refused (core::PostingChangedElsewhere naming the box that reads
// otherwise, else kChangedNotDeleted), nothing written. One saved unchanged
// elsewhere is deleted.
bool deleteExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key, std::optional<qint64> vatKey,
                          const core::Basis* shown = nullptr);

// The live VAT posting of the Masraf_H_Yd row of `key` (by its Kdv_Kayit_No,
// or for a Null one by document number, date and class 191, passing over
// postings another row names); nullopt when none.
std::optional<VatPosting> vatPostingOf(db::Connection& c, qint64 key);

// The rows of a voucher a basis holds besides its row (voucherRowKind): its
// postings' header and money line as rows (their stamps the basis holds as
// postings), so that a refusal names the box that reads otherwise.
extern const core::RowGroup VoucherHeader;
extern const core::RowGroup VoucherLine;

// The statement that finds a row's VAT posting, for the lists and the
// benchmark: parameters none; used as a join on the row alias m and header k.
extern const char* const VatJoinSql;

}  // namespace expenses::store
