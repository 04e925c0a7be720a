#pragma once
// Cash transactions (the cash window KASAISLEM): one ledger header with its
// money line between a cash account and a card or another account, typed by a
// transaction type whose Hesap_Tur holds K (19 collection, 20 payment).
//
// Save, load and delete run without widgets over the window's texts. The save
// checks everything first, then draws the "K" number (when none was typed),
// posts and commits in one transaction: a refused or failed save writes
// nothing and draws no number. Names reach SQL bound.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/ledger.h"
#include "core/money.h"
#include "core/recordkind.h"

namespace db { class Connection; }

namespace billing::statementbilling::store {

// An account of a loaded transaction: found (the account exists; for a card
// a live one) and its name (nullopt for a Null name).
struct LoadedAccount {
    core::PostingAccount account;
    bool found = false;
    std::optional<QString> name;
};

struct LoadedCashTransaction {
    qint64 key = 0;
    QDate date, dueDate;         // dueDate is the date when Vade is Null
    QString documentNumber, type, description, currency;
    double local = 0, usd = 0, euro = 0, rate = 0;
    LoadedAccount debit, credit;
    bool typeNamed = false;      // the type's name finds its row (else "İşlem Tanımsız.")
    bool deleted = false;        // the header is marked deleted (Sil)
    // The names the window offers for each side: the accounts of the type's
    // class that the cash window offers, then the live cards of that class,
    // each name once. A Null name is left out and counted. Only the load reads
    // them (after its snapshot); a save's `saved` leaves them empty.
    QStringList creditNames, debitNames;
    int creditNulls = 0, debitNulls = 0;
    // The posting as read, in the same snapshot: the save's basis.
    core::Basis basis;
};

// The window's fields as it shows them.
struct CashTransaction {
    QString key;                 // KytNo: "" for a new transaction
    QDate date, dueDate;         // DtTrh, DtVade
    QString documentNumber;      // TxtEvrNo: "" draws the next "K" number
    QString type;                // CmbIslm, the type's name
    QString debit, credit;       // CmbBrcHsp, CmbAlcHsp, accounts by name
    QString description;         // TxtAck
    QString currency;            // CmbPrBrm
    QString local, usd, euro;    // TxtYtl, TxtUsd, TxtEuro
    QString rate;                // TxtKur; blank is 0
    // The accounts a load found, with the names it showed for them: while a
    // field still shows that name the stored account stays (a title borne by
    // several accounts never moves the transaction to another of them).
    std::optional<core::PostingAccount> loadedDebit, loadedCredit;
    QString loadedDebitName, loadedCreditName;
    // What the load read (LoadedCashTransaction::basis, or the last save's):
    // a save of `key` is refused when another workstation changed that posting
    // meanwhile, or when `key` is a number the basis does not hold (typed over
    // with another transaction's number).
    core::Basis basis;
    // The transaction as the window was shown it (the load, or the last save):
    // a refusal of one changed meanwhile names the field that reads otherwise now.
    std::optional<LoadedCashTransaction> shownAs;
};

// The boxes the save's refusals name, by the objectName of the window's
// control (the one way every window's boxes are named); the rate by the
// door's own field, which the window maps to its rate box.
namespace field {
inline const QString Key = QStringLiteral("KytNo");              // "Kayıt No"
inline const QString DocumentNumber = QStringLiteral("TxtEvrNo"); // "Evrak No."
inline const QString Description = QStringLiteral("TxtAck");      // "Açıklama"
inline const QString Type = QStringLiteral("CmbIslm");            // the transaction type (hidden)
inline const QString DebitSide = QStringLiteral("CmbBrcHsp");     // the debit side's name (hidden)
inline const QString CreditSide = QStringLiteral("CmbAlcHsp");    // the credit side's name (hidden)
inline const QString Account = QStringLiteral("TxtCari");         // "Cari Hesap", the account shown
inline const QString Local = QStringLiteral("TxtYtl");            // "Tutar YTL"
inline const QString Usd = QStringLiteral("TxtUsd");              // "Tutar USD"
inline const QString Euro = QStringLiteral("TxtEuro");            // "Tutar EURO"
inline const QString Rate = core::field::Rate;                    // "Döviz Kuru"
}  // namespace field

// What the cash window shows of a transaction, as a record kind: the columns
// of its posting (header and money line) in the order a refusal looks at
// them, each with its caption and its box's objectName. A cash transaction is
// a posting and nothing else: the ledger writes it (core::BasisWrite's
// rewrite, post and cancel) and its basis is the posting's stamp, so none of
// these columns is written through the kind's door; the kind labels and
// focuses the refusal of a transaction changed at another workstation.
const core::RecordKind& cashTransactionKind();

// The account a side's name posts to: the live card of that title, else the
// first account without a card of that name (as the save looks it up); nullopt
// for a title several live cards have (the save refuses it naming them).
std::optional<core::PostingAccount> accountNamed(db::Connection& c, const QString& name);

struct CashSaveOutcome {
    std::optional<core::Refusal> refusal;   // the field is one of field:: above, or a core::field of the door
    QString documentNumber;      // as posted (trimmed; "K57" when drawn)
    qint64 entry = 0;            // Kayit_No of the header written
    core::Basis basis;           // the transaction as saved, read inside the save's transaction
    std::optional<LoadedCashTransaction> saved;   // and its fields, read there too (no offered names)
};

// The messages of the save and the load.
inline const QString kNoAmount = QStringLiteral("Lütfen Tutar Giriniz.");
inline const QString kWrongTypeOrAccount = QStringLiteral("Seçilen İşlem Tanımı veya Hesap hatalı.");
inline const QString kNoDocumentType = QStringLiteral("Seçilen İşleme ait Evrak Tanımı Bulunamadı.");
inline const QString kNotFound = QStringLiteral("İşlem Bulunamadı.");
// A save of a transaction another workstation deleted since the window showed
// it live; and of one the window showed deleted already (loaded so, or its
// number typed over): either is on no account, so written again it would be
// "saved" where nobody sees it. The clerk enters it again with "Yeni".
inline const QString kDeletedMeanwhile =
    core::deletedElsewhere(QStringLiteral("Bu İşlem"), core::Undone::Save, core::enterAnew());
inline const QString kDeletedShown = QStringLiteral("Bu İşlem Silinmiş. %1 %2")
                                         .arg(core::undoneText(core::Undone::Save), core::enterAnew());
inline const QString kNumberOfAnother = QStringLiteral(
    "Kayıt No. Kutusundaki Numara Başka Bir İşleme Ait. Kayıt Yapılmadı. İşlemi Açmak İçin Numarada Enter'a Basınız.");
// "Sil" over a number typed into "Kayıt No" without its Enter: the window
// shows another transaction (or none), and deletes nothing it did not show.
inline const QString kNumberNotShown = QStringLiteral(
    "Kayıt No. Kutusundaki Numaranın İşlemi Ekranda Değil. Silme İşlemi Yapılmadı. İşlemi Açmak İçin Numarada "
    "Enter'a Basınız.");
inline const QString kAlreadyDeleted = QStringLiteral("Bu İşlem Daha Önce Silinmiş. Silme İşlemi Yapılmadı.");
// A transaction changed at another workstation since the window showed it:
// "Bu İşlem Başka Bir İş İstasyonunda Değiştirilmiş (<label>). <undone> Lütfen
// İşlemi Yeniden Açınız.", naming the first field of `was` that reads otherwise
// in `now` (none when either is missing or nothing shown differs).
QString changedMeanwhile(const std::optional<LoadedCashTransaction>& was,
                         const std::optional<LoadedCashTransaction>& now, core::Undone undone);
// The label of the first field the window shows that reads otherwise; "" for none.
QString changedCashField(const LoadedCashTransaction& was, const LoadedCashTransaction& now);
// That field's column of cashTransactionKind() (its label and box); nullptr for none.
const core::Column* changedCashColumn(const LoadedCashTransaction& was, const LoadedCashTransaction& now);
inline const QString kCardGone = QStringLiteral("Cari Hesap Bulunamadı. Kayıt Yapılmadı.");
inline const QString kTypeUnknown = QStringLiteral("İşlem Tanımsız.");
inline const QString kNullName = QStringLiteral("Hesap Tanımlarında Boş Değer var");

// Posts a new transaction (key "") or rewrites the one of `key`. Refusals in
// this order, each naming its box: an amount box that holds no number, all
// amounts 0, the amount of the transaction's currency not above 0 or another
// below 0, the rate of a USD or EURO transaction against the money rule (a YTL
// one posts rate 0), a document number or description longer than its column
// (control characters are dropped from both), no type of that name, its
// document type missing, no credit account, no debit account, a key that names
// no header with its money line (kNotFound), a key whose header was deleted
// (kDeletedMeanwhile when the basis holds it and `shownAs` does not show it
// deleted: another workstation deleted it; else kDeletedShown), then the basis changed
// or not holding the key (core::PostingChangedElsewhere on field::Key). A side
// still showing its loaded account posts to that card where it stands now
// (core::currentCardKey: a card moved to another group). AppError 13 for a currency other
// than YTL, USD, EURO; 94 for a type without a document type.
CashSaveOutcome saveCashTransaction(db::Connection& c, const CashTransaction& t);

// The transaction of a key text: any header with its money line, a type and a
// document type, deleted or not. nullopt for a text that is no whole number
// or names nothing. AppError 94 for a Null among the columns the window shows.
std::optional<LoadedCashTransaction> loadCashTransaction(db::Connection& c, const QString& key);

// Marks the header of `key` deleted (its money line stays). False, with nothing
// changed, when it was deleted already. AppError 3021 when no header has the number.
// With the window's basis (`shown`) the delete stands on it (core::BasisWrite):
// one another workstation deleted since it was loaded is false as above; one
// it changed (its posting) is refused (core::PostingChangedElsewhere,
// kChangedNotDeleted), nothing written; one saved unchanged is deleted.
// The refusal names the field changed (changedMeanwhile) when `shownAs` is given.
bool deleteCashTransaction(db::Connection& c, qint64 key, const core::Basis* shown = nullptr,
                           const LoadedCashTransaction* shownAs = nullptr);

// The side the cash account of a currency goes to: the credit side when the
// type of this name offers the cash class on its credit side only (a payment),
// else the debit side (a collection, or no type).
bool cashGoesToCredit(db::Connection& c, const QString& typeName, int cashClass);

// The cash account of a currency: row 1, 2 or 3 of the accounts without a
// card for YTL, USD, EURO; nullopt when the row is missing.
struct CashAccount {
    core::PostingAccount account;
    QString name;
};
std::optional<CashAccount> cashAccountOf(db::Connection& c, core::Currency currency);

}  // namespace billing::statementbilling::store
