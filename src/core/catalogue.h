#pragma once
// The transaction-type catalogue: rows of islem that a company database lacks
// are taken from "islem.txt" on the update server.
#include <QString>
#include <functional>
#include <optional>

#include "core/ledger.h"
#include "core/money.h"

namespace db { class Connection; }

namespace core {

struct TransactionType {
    int code = 0;
    QString name;        // islem
    QString debit;       // B_Ana_Hs
    QString credit;      // A_Ana_Hs
    QString kinds;       // Hesap_Tur
    int documentType = 0;
};

// Cuts the entry of code out of the catalogue text at its fixed distances from
// "/code/" (one character further for the first code of a call). nullopt when
// the code is not in the text or its document type is not a number.
std::optional<TransactionType> parseTransactionType(const QString& catalogue, int code, bool firstCode);

// Adds every given code (c1 always, c2..c5 when not 0) that islem lacks, from
// the catalogue fetched once per call. All or nothing: true when every missing
// code was found and stored; false, with nothing written, when the catalogue
// cannot be fetched (an error status included) or lacks a code or the database
// refuses a row.
bool LoadTransactionTypes(int c1, int c2 = 0, int c3 = 0, int c4 = 0, int c5 = 0);
bool LoadTransactionTypes(db::Connection& c, const QString& catalogueUrl, const QList<int>& codes);

// The debit account of a transaction type (islem.B_Ana_Hs, class, group and id
// in one text); nullopt when the type has no row.
std::optional<QString> transactionTypeDebit(db::Connection& c, int code);
// The name of a transaction type (islem.islem); nullopt when the type has no row.
std::optional<QString> transactionTypeName(db::Connection& c, int code);
// The credit account of a transaction type (islem.A_Ana_Hs) as text; nullopt
// when the type has no row.
std::optional<QString> transactionTypeCredit(db::Connection& c, int code);
// The document types (Evrak_Turu) a user may choose, as "code description"
// (both trimmed, one blank between), in the table's order: code 0 (the
// opening) is never offered, and a row without a description is passed over.
void eachDocumentTypeText(db::Connection& c, const std::function<void(const QString&)>& onText);
// The eight characters of such a text as an account: class (3), group (2), id (3);
// nullopt when the class is no number or the text is shorter.
std::optional<PostingAccount> splitAccount(const QString& packed);

// ---- what the cash window reads of the types ----
// The names of the types whose Hesap_Tur holds the letter K (collections and
// payments), streamed in the table's order; a Null name reads as "".
void eachCashTransactionTypeName(db::Connection& c, const std::function<void(const QString&)>& onName);
// The first type (by code) of this name, compared as the column compares;
// nullopt when none. documentType is nullopt for a Null Evrak_Kodu.
struct NamedTransactionType {
    int code = 0;
    std::optional<int> documentType;
    QString debit;       // B_Ana_Hs
    QString credit;      // A_Ana_Hs
};
std::optional<NamedTransactionType> transactionTypeNamed(db::Connection& c, const QString& name);
// Whether Evrak_Turu has a row of this code.
bool documentTypeExists(db::Connection& c, int code);

// ---- the fixed accounts the documents post to ----
// Every other account comes from a card or a transaction type; these are
// named once here.
namespace accounts {
// 100-01-001 / -002 / -003: the till of each currency.
PostingAccount cashOf(Currency c);
inline const PostingAccount Cash{100, QStringLiteral("01"), QStringLiteral("001")};
// 195-01-001: advances given to drivers for the trip.
inline const PostingAccount JobAdvances{195, QStringLiteral("01"), QStringLiteral("001")};
// 500-01-001: the counter of opening balances.
inline const PostingAccount OpeningBalances{500, QStringLiteral("01"), QStringLiteral("001")};
// 740-01-001: the costs of the trips.
inline const PostingAccount TripCosts{740, QStringLiteral("01"), QStringLiteral("001")};
// 770-01-001: general expenses, also the counter of an expense without a supplier.
inline const PostingAccount GeneralExpenses{770, QStringLiteral("01"), QStringLiteral("001")};
// The classes VAT is posted under: paid (deductible) and charged.
inline constexpr int VatPaidClass = 191;
inline constexpr int VatChargedClass = 391;
}  // namespace accounts

}  // namespace core
