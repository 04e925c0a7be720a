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

#include "core/ledger.h"
#include "core/money.h"
#include "platform/apperror.h"

namespace db { class Connection; }

namespace expenses::store {

// The three windows: fuel (YAKITALIM), vehicle expenses (ARACGIDER), other expenses (GENELGIDER).
enum class VoucherKind { Fuel, Vehicle, Other };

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
    // The postings as the voucher was read back (its expense and VAT postings):
    // a save of `key` is refused when another workstation deleted or changed
    // any of them meanwhile.
    core::LoadedPostings loaded;
};

struct SaveOutcome {
    // A save declined before anything is written: the window's message and the control to focus.
    std::optional<core::Refusal> refusal;
    QString documentNumber;            // as stored ("K125" when drawn)
    qint64 entry = 0;                  // the expense posting
    std::optional<qint64> vatEntry;    // the live VAT posting after the save, if any
};

// Saves a new voucher (key empty) or rewrites the one of `key`. Refusals, each
// naming its box, for missing fields; a currency other than YTL, USD, EURO; a
// text longer than its column (control characters are dropped); a gross, VAT,
// VAT rate or rate of the voucher's currency that could not stand on paper
// (the core money rules; the other currency's rate box is not read); a VAT
// amount without a VAT posting (the VAT itself is posted as typed from the
// paper, from 0 and below the gross); a km, litre or shipment box that holds no number, a negative one or
// one past the limit, a shipment that does not exist, a document type that is
// not one; a supplier, type or plate that names nothing.
// core::PostingChangedElsewhere, nothing written, for a key whose voucher is
// gone or whose loaded postings another workstation changed meanwhile.
// AppError 3021 when a VAT posting is due and transaction type 7 has no row;
// TripExpenseKey for a trip expense. The local amounts: the gross converted
// once, the VAT converted apart, the net the difference.
SaveOutcome saveExpenseVoucher(db::Connection& c, const ExpenseVoucher& v);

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
    QString country, city;
    QString description;
    std::optional<VatPosting> vat;
};

// Raised for a key whose posting is a trip expense of a shipment.
struct TripExpenseKey : AppError {
    TripExpenseKey() : AppError(err::NoCurrentRecord, QStringLiteral("Seçilen Masraf Sevkiyat Girişine Aittir.")) {}
};

// The voucher of a key with its VAT posting; nullopt when no live voucher has
// it (or its vehicle, type or document type row is missing). TripExpenseKey
// for a trip expense.
std::optional<LoadedVoucher> readExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key);

// Deletes the voucher of `key` in one transaction: fuel and other expenses
// remove the row, the money line and the header; vehicle expenses mark the
// header deleted. The VAT posting (vatKey) is marked deleted. False, with
// nothing written, when no live voucher has the key; TripExpenseKey for a trip
// expense.
bool deleteExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key, std::optional<qint64> vatKey);

// The live VAT posting of the Masraf_H_Yd row of `key` (by its Kdv_Kayit_No,
// or for a Null one by document number, date and class 191, passing over
// postings another row names); nullopt when none.
std::optional<VatPosting> vatPostingOf(db::Connection& c, qint64 key);

// The statement that finds a row's VAT posting, for the lists and the
// benchmark: parameters none; used as a join on the row alias m and header k.
extern const char* const VatJoinSql;

}  // namespace expenses::store
