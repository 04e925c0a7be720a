#pragma once
// The cost rows of a shipment: Masraf_H_Yd (the descriptive part of a trip
// expense; its amounts live in the money line of the expense posting of the
// same Kayit_No) and Avans_YD (the driver advances), with what the save reads
// of their postings. Writes join the caller's transaction and throw AppError.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/ledger.h"

namespace core { class BasisWrite; }

namespace core { class Basis; }
namespace db { class Connection; class Row; }

namespace shipment::store {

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

// The trip expense rows of a shipment whose expense posting is gone or
// cancelled (another tool removed it) while a VAT or payment posting the row
// names is still live, in entry order. The loader shows no such row; the save
// refuses naming it rather than leave its VAT and payment standing alone.
std::vector<Expense> tripExpensesWithoutPosting(db::Connection& c, qint64 seferNo);

// ---- the trip-expense step of the save ------------------------------------------------------
// What the save asks of the ledger and of Masraf_H_Yd for a trip expense; each
// joins the caller's transaction.

// Whether a Masraf_H_Yd row has this Kayit_No (the ledger half, that its
// posting still has its money line, is core::entryState).
bool expenseRowStored(db::Connection& c, qint64 kayitNo);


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
    std::optional<QString> accountId;   // the MID1 the account's title was read from
};
void eachAdvanceOfShipment(db::Connection& c, qint64 seferNo, const std::function<void(const LoadedAdvance&)>& onLine);
// Its statement (one parameter, the shipment number), for the benchmark's raw floor.
extern const char* const AdvancesOfShipmentSql;

// The credit side of a posting's header (A_Hs, A_Gr, A_MID), cancelled or
// not; nullopt when there is no header of the number.
std::optional<core::PostingAccount> postedCredit(db::Connection& c, qint64 entry);

// ---- what a cost line was posted with ----------------------------------------------------------
// The first money line of a posting, live or not: its currency, rate and
// amounts. A stored line the clerk did not change is rewritten with them, so a
// rate box changed since (another day's rate, a retyped rate, a shipment
// without a rates row) moves no amount it was posted with. nullopt without one.
struct PostedMoney {
    QString currency;      // islem_Dvz; "YTL" when Null
    double rate = 0;       // Doviz_Kuru
    double ytl = 0, usd = 0, euro = 0;
    // The amount of its own currency.
    double own() const;
};
std::optional<PostedMoney> postedMoney(db::Connection& c, qint64 entry);
// The same inside a save: a posting whose basis check read the line is
// answered from those values, without reading it again.
std::optional<PostedMoney> postedMoney(const core::BasisWrite& t, db::Connection& c, qint64 entry);

// ---- a saved cost line taken out of the shipment at once ------------------------------------
// Each runs in one transaction (joining the caller's): all of it is written or,
// on an AppError, nothing. A posting is marked cancelled through core (its lines
// stay); a number of 0 or nullopt names no posting. With the window's basis
// (`shown`), each first requires it unchanged and holding the line's postings
// (core::PostingChangedElsewhere otherwise, nothing written). Each returns
// what the shown basis becomes (those postings forgotten, the rows it changed
// noted again as written; empty without one), once its transaction is
// committed: a window takes it as its basis only when that commit, its
// outermost, has gone through, so a commit that fails leaves it as it was.

// A trip expense: its Masraf_H_Yd row deleted, its expense, VAT and payment
// postings cancelled.
core::Basis removeTripExpense(db::Connection& c, qint64 expenseEntry, std::optional<qint64> vatEntry,
                              std::optional<qint64> paymentEntry, const core::Basis* shown = nullptr);
// A driver advance: its posting cancelled (the Avans_YD row stays; the loader
// reads only advances whose posting is live).
core::Basis cancelAdvance(db::Connection& c, qint64 entry, const core::Basis* shown = nullptr);
// A fuel line: its purchase and issue postings cancelled, both or neither.
core::Basis cancelFuelLine(db::Connection& c, std::optional<qint64> purchaseEntry, std::optional<qint64> issueEntry,
                           const core::Basis* shown = nullptr);

}  // namespace shipment::store
