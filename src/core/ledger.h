#pragma once
// The ledger's one door. Kayit (headers), Cari_H and Stok_H (money and goods
// lines), Cari_Sip and Stok_Sip (order lines) are written here and nowhere
// else: the stores of the subsystems post typed Postings, cancel and ask
// through these functions (a test that reads src/ keeps the rule). Reports may
// read the ledger in their own stores.
//
// post and rewrite fill the process-wide record of posting.h wholesale and
// call its procedures, so nothing is carried over from an earlier posting; a
// value a caller wants carried it passes again. All join the caller's
// transaction and throw AppError.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/elsewhere.h"
#include "core/money.h"
#include "platform/apperror.h"

namespace db { class Connection; }

namespace core {

// A posting account: class (Ana_Hs), group and account id, as a header's sides keep them.
struct PostingAccount {
    int cls = 0;
    QString group;
    QString id;
    bool operator==(const PostingAccount&) const = default;
};

// Every field the posting procedures read. Header: date, debit, credit,
// documentType, documentNumber, transactionType. Money line: the header and
// description .. vat. Goods line: the money line and stockCode .. warehouse.
// Order lines: as the money and goods lines (documentNumber also on Cari_Sip).
struct Posting {
    QDate date;
    PostingAccount debit;
    PostingAccount credit;
    int documentType = 0;                // Evrak_Kodu
    QString documentNumber;              // Evrak_No
    int transactionType = 0;             // islem_Kod

    QString description;                 // Aciklama
    Currency currency = Currency::YTL;   // islem_Dvz
    double rate = 0;                     // Doviz_Kuru
    double discountRate = 0, discount = 0;
    std::optional<QDate> dueDate;        // Vade; Null without one
    double unitPrice = 0;                // B_Fiyat
    double amountLocal = 0;              // Tutar_Ytl, rounded to the local amount pattern
    double amountCurrency1 = 0;          // Tutar_Dvz1 (USD)
    double amountCurrency2 = 0;          // Tutar_Dvz2 (EURO)
    double vat = 0;                      // KDV

    QString stockCode;                   // Stok_Kodu (the item's SID2)
    double qtyIn1 = 0, qtyOut1 = 0, qtyIn2 = 0, qtyOut2 = 0;
    QString unit1, unit2;
    QString lineText1, lineText2;        // Aciklama1, Aciklama2
    QString warehouse;                   // Depo_Kodu, written on append only

    bool operator==(const Posting&) const = default;
};

// What a posting writes: its header alone, or with a money line, a money and
// goods line, an order money line, or order money and goods lines.
enum class Kind { Header, MoneyLine, GoodsLine, OrderMoneyLine, OrderGoodsLine };

// The door's rules: what a posting must be to stand on paper, checked before
// anything is written (docs/ledger.md lists them):
//  - every amount, rate, quantity, unit price, discount and VAT rate finite,
//    not below 0 (a balance's sign is the side it stands on) and below
//    HighestAmount; a VAT or discount rate from 0 to 100;
//  - a USD or EURO posting with a rate in (0, HighestRate] whose local amount
//    is its own amount times the rate within the rounding of both patterns
//    (an opening, DEVİR, states the balance in its currency alone: no rate, no
//    local amount); a YTL posting without USD or EURO amount of its own kind
//    is not checked against a rate it does not carry;
//  - a money line that moves money: its own amount above 0, except an opening
//    (rewritten to 0, it stays) and a VAT posting (a rate of 0, or a VAT that
//    rounds to 0);
//  - a goods line that moves a quantity, and a quantity of 0 carries no amount;
//  - a side of a card class (Ana_Hesaplar) names a live card, a goods line a
//    live item.
// The refusal names the Posting's field ("amountLocal", "rate", "debit",
// "stockCode", ...); nullopt when the posting may be written.
std::optional<Refusal> postingRefusal(db::Connection& c, const Posting& p, Kind kind);

namespace detail {
// What the rewrites of one loaded document's save share (core::BasisWrite
// keeps it for its transaction): the headers whose clerk code alone is to
// change, written together at the commit, and the door's answer for each
// account (class, group, id) and each item it asked about (whether it stands:
// a save writes no card or item, so one that stood at its first posting stands
// at its last).
struct RewriteMemo {
    QList<qint64> clerkOnly;
    QHash<QString, std::pair<bool, bool>> sides;
    QHash<QString, bool> items;
};
// postingRefusal, asking the memo first for the accounts it already asked about.
std::optional<Refusal> postingRefusal(db::Connection& c, const Posting& p, Kind kind, RewriteMemo* memo);
// Whether the next batch this write transaction read last still stands:
// nothing moved the tables it stands on since.
bool batchStands(db::Connection& c);
// After a write that left every live purchase's goods lines as they were
// (neither before nor after it was a posting it wrote a purchase's), the
// batch read before it stands after it.
void batchStandsPast(db::Connection& c);
}  // namespace detail

// The fields a refusal of the door names, one vocabulary from the door to
// the windows: the Posting's members by name. A window maps the ones it has a
// box for (core/doorrefusal.h); "" names no box.
namespace field {
inline const QString AmountLocal = QStringLiteral("amountLocal");
inline const QString AmountCurrency1 = QStringLiteral("amountCurrency1");
inline const QString AmountCurrency2 = QStringLiteral("amountCurrency2");
inline const QString UnitPrice = QStringLiteral("unitPrice");
inline const QString Discount = QStringLiteral("discount");
inline const QString DiscountRate = QStringLiteral("discountRate");
inline const QString Vat = QStringLiteral("vat");
inline const QString Rate = QStringLiteral("rate");
inline const QString Debit = QStringLiteral("debit");
inline const QString Credit = QStringLiteral("credit");
inline const QString StockCode = QStringLiteral("stockCode");
inline const QString QtyIn1 = QStringLiteral("qtyIn1");
inline const QString QtyOut1 = QStringLiteral("qtyOut1");
inline const QString QtyIn2 = QStringLiteral("qtyIn2");
inline const QString QtyOut2 = QStringLiteral("qtyOut2");
}  // namespace field

// A posting the door refused; nothing of it was written.
struct PostingRefused : AppError {
    explicit PostingRefused(Refusal r) : AppError(err::ValidationRule, r.message), refusal(std::move(r)) {}
    Refusal refusal;
};

// What the door says when a document's postings or rows are no longer what it
// loaded and the document names nothing better: another workstation changed
// (or cancelled) it meanwhile, in core's wording (core/elsewhere.h). A
// document that can name the part or field describes its record
// (core/recordkind.h) and says that instead.
inline const QString ChangedElsewhereMessage =
    changedElsewhere(QStringLiteral("Bu Kayıt"), QString(), Undone::Save, reopen(QStringLiteral("Kaydı")));

// The refusal of a save over a document or posting that another workstation
// deleted, cancelled or changed since it was loaded. A PostingRefused, so a
// window that shows the door's refusals shows this one too; `field` names the
// box to focus, "" for none. Throwing it dooms the transaction: nothing of the
// save is written.
struct PostingChangedElsewhere : PostingRefused {
    explicit PostingChangedElsewhere(QString field = {}) : PostingRefused(Refusal{ChangedElsewhereMessage, std::move(field)}) {}
};

// A posting as it stands: a digest of its header (cancelled or live) and every
// line row under its number, business columns only: the clerk code (User_Code)
// and the line ids a rewrite renews are left out, so a posting another clerk
// wrote back with the same values keeps its stamp (core/basis.h reads the
// stamps of many postings at once through the same code). Empty when the
// header is gone. Two reads give the same stamp exactly when nothing of the
// posting's business was written between them with other values, so a
// document that keeps the stamps of the postings it loaded can tell, inside
// its save's transaction, whether another workstation deleted, cancelled or
// rewrote one of them meanwhile.
using EntryStamp = QByteArray;
EntryStamp entryStamp(db::Connection& c, qint64 entry);

// The process-wide record of posting.h filled wholesale from the posting, as
// post and rewrite fill it before their procedure. Only core calls the record
// procedures in the program; tests use this to write a ledger as an earlier
// build or another tool left it, past the door.
void fillPostingRecord(const Posting& p);

// Appends the posting; the new entry number. A posting the door refuses
// throws PostingRefused before anything is written.
qint64 post(db::Connection& c, const Posting& p, Kind kind);
// A posting a document loaded is rewritten only through the document's basis
// (core::BasisWrite::rewrite, core/basis.h): the rules of the Edit...
// procedures (a gone header is appended anew and its lines follow it), the
// same door as post, and a cancelled header is never rewritten: it throws
// PostingChangedElsewhere (a rewrite would leave it cancelled and the save
// report a posting the ledger does not count).

// Marks a live header cancelled (Sil = 1), writing User_Code when given; its
// lines stay. A loaded document cancels and removes its postings through its
// basis (core::BasisWrite), which then no longer holds them. One already cancelled or gone stays as it is. Whether the header
// exists (live before or already cancelled).
bool CancelPosting(db::Connection& c, qint64 entry, std::optional<QString> userCode = {});
void CancelPostings(db::Connection& c, const QList<qint64>& entries, std::optional<QString> userCode = {});
// Deletes the header outright (its lines stay as they are): only where a load
// line goes with its revenue header.
void RemovePosting(db::Connection& c, qint64 entry);
// Deletes the money line and then the header outright, in one transaction
// (joining the caller's): an expense voucher deleted from its window.
void RemovePostingWithMoneyLine(db::Connection& c, qint64 entry);

// What a save asks of an earlier posting before it rewrites it.
struct EntryState {
    bool exists = false;        // the header is there, live or cancelled
    bool live = false;          // the header is there and not cancelled
    bool moneyLine = false;     // a money line (Cari_H) carries the number, whatever its header
    QString documentNumber;     // Evrak_No of the header, "" for Null or without one
};
EntryState entryState(db::Connection& c, qint64 entry);

// The opening posting of a card (DEVİR): transaction type 1 without a document type.
bool isOpeningPosting(int transactionType, int documentType);
// The same as an SQL condition on the header alias K.
QString openingPostingCondition();

// Whether a live header names the account on either side; exceptOpenings
// leaves the account's opening postings out (a card carrying only openings may go).
bool accountCarriesEntries(db::Connection& c, const PostingAccount& account, bool exceptOpenings);
// Whether a live posting has a goods line of the item (Stok_H.Stok_Kodu = SID2).
bool goodsCarryEntries(db::Connection& c, const QString& stockCode, bool exceptOpenings);
// Cancels the live opening postings of the account (its card goes).
void CancelOpeningPostings(db::Connection& c, const PostingAccount& account);

// The batch a goods line with both main accounts gets: one above the highest
// batch of the goods lines of live purchases (document type 2), 1 without one.
qint64 nextBatchNumber(db::Connection& c);

}  // namespace core
