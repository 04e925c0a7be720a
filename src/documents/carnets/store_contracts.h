#pragma once
// The international transport contracts (Tasima_Soz1): one row per contract,
// every column a text but the ID and four dates. A contract carries no key of
// an account, a vehicle or goods: what it names is stored as the text shown.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "documents/cmr/store_standing.h"

namespace db { class Connection; }

namespace documents::carnets::store {

// A contract with the table's column names. Stored as given, but the three
// letter lines, the customs and the freight, which are trimmed.
struct TransportContract {
    QString Dok_No, Rev_No;
    std::optional<QDate> tarih, Rev_Tarih;
    QString To, Attn, Fax, Subj, YETKILI, From_, Page, DateRefNo;
    QString Ara_Not1, Ara_Not2, Ara_Not3;
    QString Malzeme, Plaka, Yuk_Yeri;
    std::optional<QDate> Yuk_Tarihi, Tes_Tarihi;
    QString BrutAgr, Ebat, Gmrk, Bos_Yeri, Odeme, Navlun;
};

// The limits of the window's boxes.
constexpr int ContractNumberSize = 25;
constexpr int ContractLineSize = 50;

// A contract as loaded: the contract and what the window stands on (its row
// over the 26 columns the window shows, each as the window reads it: a Null
// text as the empty one, the trimmed texts trimmed, the dates as their days).
struct LoadedContract {
    TransportContract contract;
    documents::RecordBasis basis;
};
// A saved contract: its ID, the basis the next save of it stands on (read
// inside the save's transaction; empty for one saved without an id, which the
// window does not keep), and whether the contract loaded had been deleted at
// another workstation and was stored as a new one.
struct SavedContract {
    qint64 ID = 0;
    documents::RecordBasis basis;
    bool storedAnew = false;
};

// Saves a contract in one transaction (BEGIN IMMEDIATE), standing on `on` (the
// basis of the contract loaded; empty for a new one): without an id a new
// one, refused (nullopt, nothing written) when a row already has its Dok_No;
// with an id that row rewritten whatever its number, refused
// (documents::RecordRefused, nothing written) when another workstation changed
// the contract since it was loaded, or when the id is another contract's the
// window did not load; a new row when the contract is gone meanwhile
// (storedAnew) or no row has the id. A text longer than its box throws AppError
// 3317 and writes nothing.
std::optional<SavedContract> saveContract(db::Connection& c, std::optional<qint64> id, const TransportContract& contract,
                                          const documents::RecordBasis& on);
// Removes the contract of `id`, standing on `on` as the save does (a contract
// changed or deleted elsewhere is refused); false when there was none.
bool deleteContract(db::Connection& c, qint64 id, const documents::RecordBasis& on);
// The contract of `id`; Null texts read as empty, Null dates as nullopt.
std::optional<TransportContract> contract(db::Connection& c, qint64 id);
// The same with its basis, read in one snapshot.
std::optional<LoadedContract> loadContract(db::Connection& c, qint64 id);

// The numbers "Yeni" proposes: one above the highest Dok_No that reads as a
// whole number, and one above that row's Rev_No when it reads as one; empty
// when no Dok_No does.
struct ProposedNumbers {
    QString Dok_No, Rev_No;
};
ProposedNumbers proposedNumbers(db::Connection& c);

// One row of the contract list: the issue date as "dd.mm.yyyy".
struct ContractRow {
    QString ID, tarih, Dok_No, From_, To;
};
// The contracts whose sender contains the trimmed search text, whose addressee
// is it as a whole or whose number equals it ("%" and "_" act as wildcards in
// the first two); every contract for a search of blanks. The table's order.
void eachContract(db::Connection& c, const QString& search, const std::function<void(const ContractRow&)>& onRow);
// Its statement with a search, for the benchmark's raw floor: one parameter, the trimmed text.
extern const char* const ContractSearchSql;
// The new contract's number test, for the benchmark's raw floor: one parameter, the Dok_No.
extern const char* const ContractNumberTestSql;

}  // namespace documents::carnets::store
