#pragma once
// The account tables' statements: the card classes (Ana_Hesaplar), their groups
// (Gruplar) and the account cards (Hesaplar). Typed texts are always bound, so
// any character (an apostrophe too) is only data. The column "Not" is a reserved
// word and is quoted in every statement that names it.
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/db.h"

#include "core/ledger.h"

namespace db { class Connection; }

namespace accounts::store {

// A class of the chart of accounts offered on the card.
struct AccountClass {
    int Ana_Hs = 0;
    QString Hesap_Adi;
};

// A group within a class.
struct Group {
    int Ana_Hs = 0;
    QString Grup;
    QString Grupadi;
};

// An account card, one row of Hesaplar, with the table's column names.
struct Account {
    qint64 Sira_No = 0;
    QString MID1;
    QString MID2;
    QString UNVAN;
    QString TAMUNVAN;
    QString YETKILI;
    QString Ulke;
    QString Adres;
    QString Sehir;
    QString Ilce;
    QString Tel1, Tel2, Fax, Gsm;
    QString email;
    int Ana_Hs = 0;
    QString Vergi_D;
    QString Vergi_No;
    QString Not;
    int KDV = 0;
    double isk1 = 0, isk2 = 0, isk3 = 0;
    QString Grupkod;
    QString Para_Birim;
    int Sil = 0;
    QString Web;
};

// What the account picker lists of a live card.
struct ListedAccount {
    QString MID2;
    QString TAMUNVAN;
    QString UNVAN;
};

// The retail-sales account's id and code: shipped with the company, never edited on a card.
inline const QString RetailSalesAccount = QStringLiteral("000");

// The classes offered on the card (AKTIVE 1), in the table's order.
void eachOfferedClass(db::Connection& c, const std::function<void(const AccountClass&)>& onClass);

// The groups of one class, in the table's order.
void eachGroupOf(db::Connection& c, int anaHs, const std::function<void(const Group&)>& onGroup);

// Whether a live card has this short title (letter case ignored, Turkish rules):
// the shipment window asks it before it opens the picker for a typed name.
bool liveAccountWithTitle(db::Connection& c, const QString& unvan);
// MID1 of the first live card with this short title (the same comparison);
// nullopt when none.
std::optional<QString> liveAccountIdByTitle(db::Connection& c, const QString& unvan);

// The picker's list, streamed in the table's order: every live card for an
// empty search; otherwise the live cards whose code or full title holds the
// search text anywhere (`%` and `_` are wildcards, letter case is ignored).
// The caller trims and quotes the text as it wants it searched.
// One page of that list (db::eachPage), for the picker that shows it a page at a time.
bool eachListedAccountPage(db::Connection& c, const QString& search, db::KeyPage& page,
                           const std::function<void(const ListedAccount&)>& onAccount);
void eachListedAccount(db::Connection& c, const QString& search,
                       const std::function<void(const ListedAccount&)>& onAccount);

// The statements themselves, for the benchmark's raw floor.
extern const char* const AccountListSql;
extern const char* const AccountSearchSql;   // two parameters: the search text each time

}  // namespace accounts::store

// ---- account save, delete, lookup ----
#include <array>
#include <optional>

#include "core/basis.h"
#include "core/recordkind.h"
#include "platform/apperror.h"

namespace accounts::store {

// The three currencies of a card's opening balances, in core::Currency's order
// (YTL, USD, EURO), which is the card's: an array of them is indexed by the
// currency or by its place.
inline constexpr int kCurrencies = 3;
template <typename T>
struct PerCurrency : std::array<T, kCurrencies> {
    using std::array<T, kCurrencies>::operator[];
    T& operator[](core::Currency c) { return (*this)[std::size_t(c)]; }
    const T& operator[](core::Currency c) const { return (*this)[std::size_t(c)]; }
};

// One currency's boxes on the card: the debit and credit balance and the
// Kayit_No of the stored opening posting (empty when none is known).
struct OpeningBalance {
    double debit = 0;
    double credit = 0;
    QString entry;
};

// What the card window hands to the save: the row's columns as the boxes hold
// them (the save trims every text and blanks its apostrophes; MID1, Sira_No and
// Sil are the save's own), the edit key (DUZENLE: the MID1 of the card on
// screen, empty for a new card) and the balances of YTL, USD and EURO.
struct CardSave {
    Account card;
    QString DUZENLE;
    PerCurrency<OpeningBalance> balances;
    // The card as the boxes showed it right after the load (or the last save),
    // gathered as `card` is: what the save would have written then. Of the row
    // only the columns where `card` differs from it are written, so a value the
    // card cannot show (a Null shown as "") stays as stored until the clerk
    // types over it, and an unchanged card writes no column. Without it (a new
    // card, a save from outside the window) every column is written.
    std::optional<Account> loaded;
    // What the card was loaded with (loadCard, or the last save): its row and
    // opening postings. A posting or row another workstation changed since,
    // or an edited card or opening the basis does not hold, refuses the save
    // (core::PostingChangedElsewhere, naming the box that changed); the card
    // it deleted meanwhile refuses it as gone (core::PostingRefused, to enter
    // it again with "Yeni"). Nothing written (masterdata/accounts/cardrefusal.h, from accountCardKind()).
    core::Basis basis;
};

// What the save stored: the card's id and code, its short title as stored, and
// per currency the Kayit_No of its opening posting after the save (the one
// rewritten or appended; empty when the save made none).
struct SavedCard {
    QString MID1;
    QString MID2;
    QString UNVAN;
    PerCurrency<QString> entries;
    core::Basis basis;   // what the saved card stands on now, read inside the save
};

// A code another live card has. `code` is the code the save tried, the default
// one when the box was empty. Nothing is written.
struct DuplicateCode : AppError {
    DuplicateCode(const QString& text, QString tried) : AppError(err::DuplicateKey, text), code(std::move(tried)) {}
    QString code;
};

// The box a refused card save stops at.
enum class CardField { Class, Group, Currency, Debit, Credit };

// A class the card does not offer, a group its class has not or a currency
// other than YTL, USD and EURO: such a card could never be loaded again. The
// text is the window's message. Nothing is written.
// An opening balance box (Debit, Credit of `currency`) that holds no amount
// that could stand on paper (not finite, past core::HighestAmount).
struct CardRefused : AppError {
    CardRefused(const QString& text, CardField f, core::Currency cur = core::Currency::YTL)
        : AppError(err::ValidationRule, text), field(f), currency(cur) {}
    CardField field;
    core::Currency currency;   // the box's currency for Debit and Credit
};

// A card that shipments or postings use: the text is the window's message.
struct CardInUse : AppError {
    explicit CardInUse(const QString& text) : AppError(err::IntegrityViolation, text) {}
};

// The card with its opening balances, in one transaction (joining the
// caller's): the row (a new card numbered inside the transaction, from 10000
// on with the number's own digits; the default code the padded number), then
// per currency the net (debit minus credit, rounded to the currency's amount
// pattern) as an opening posting dated 1 January of the session's working
// year: a known posting is rewritten (a zero net too), otherwise a non-zero
// net is appended. Any failure rolls the whole save back and is thrown:
//  - CardRefused for a class, group or currency that does not exist;
//  - DuplicateCode for a new or changed code another live card has (letter
//    case and blanks around it not counted);
//  - core::PostingChangedElsewhere ("Devir Bakiyesi") for an edited card's
//    opening of a currency it did not load when one is posted meanwhile;
//  - err::TypeMismatch for a working year that is no year.
SavedCard saveCard(db::Connection& c, const CardSave& s);

// The live card of a code: compared as stored (the caller trims and quotes),
// else by the Turkish rules of letter case with blanks around it not counted
// (a code an earlier build or another tool stored so), the lowest Sira_No first.
std::optional<Account> liveAccountByCode(db::Connection& c, const QString& mid2);

// A card's opening posting of a currency: the first live header (lowest
// Kayit_No) of transaction type 1 that carries the card's class and id on
// either side, under any group of its class (a card moved to another group
// keeps its opening where it was posted), with a money line of that currency.
// The id is compared by the Turkish rules, blanks around it not counted: an
// opening posted under "0009" is the opening of the card stored as "0009  ".
struct OpeningPosting {
    qint64 Kayit_No = 0;
    double amount = 0;
    bool cardCredited = false;   // the card on the credit side (A); else the debit side (B)
};
std::optional<OpeningPosting> openingPosting(db::Connection& c, const Account& card, core::Currency currency);

// The card's own row a basis holds: its Hesaplar row by MID1.
const core::RecordKind& accountCardKind();   // the card as it shows its row (core/recordkind.h)
extern const core::RowGroup CardRow;

// A card loaded onto the card window: the live card of a code (compared as
// stored), its opening postings per currency and its basis, read in one
// snapshot (core::afterLoad runs once it has ended); nullopt for no live card.
struct LoadedCard {
    Account card;
    PerCurrency<std::optional<OpeningPosting>> openings;
    core::Basis basis;
};
std::optional<LoadedCard> loadCard(db::Connection& c, const QString& mid2);

// The texts the card shows for its class and group: "120   ALICILAR" and
// "01   Genel" (the group of the card's class first, else of any class).
// err::NoCurrentRecord when the class or the group has no row.
QString classText(db::Connection& c, int anaHs);
QString groupText(db::Connection& c, int anaHs, const QString& grupkod);

// Retires the live card of `mid1` with its opening postings (transaction type 1,
// document type 0, the card's stored class, group and id on either side), in
// one transaction. False when no live card has that id (nothing changed).
// CardInUse, nothing changed, when a load line of a live shipment names the
// card, or when any other live posting carries it.
// With the window's basis (`shown`) the delete stands on it (core::BasisWrite):
// one another workstation deleted since it was loaded is false as above; one
// whose row or openings it changed is refused (core::PostingChangedElsewhere,
// "Bu Kart ... Değiştirilmiş (<box>). Silme İşlemi Yapılmadı. ..." naming the
// box, masterdata/accounts/cardrefusal.h), nothing changed; one saved
// unchanged is deleted.
bool deleteCard(db::Connection& c, const QString& mid1, const core::Basis* shown = nullptr);

// ---- the customer list ----
struct Customer {
    QString MID2, TAMUNVAN, Vergi_D, Vergi_No, Adres, Sehir, Ilce, Tel1, Tel2, Fax, email, Web;
};
// The live cards but the retail-sales account, by code (Turkish order), streamed.
void eachCustomer(db::Connection& c, const std::function<void(const Customer&)>& onCustomer);
extern const char* const CustomerListSql;

}  // namespace accounts::store

// ---- what the shipment entry window reads of the cards ----
namespace accounts::store {

// The short titles of the live cards but the retail-sales account, streamed in
// the table's order (the window's combos sort them).
void eachLiveTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle);
// The same in title order, by the column's Turkish rules.
void eachLiveTitleByTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle);
// The short titles of every live card, the retail-sales account included, in
// the table's order; Null titles left out (the shipment's advance and fuel
// boxes, the shipment list's card fields).
void eachLiveCardTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle);

// The country and city names of the first live card with this short title
// (compared as the column compares, no wildcards): the card's Ulke joined to
// Plk_Kod and its Sehir to Plk_Kod_Yi by code alone. nullopt when no such card
// has both a country and a city row. A Null name reads as the empty text.
struct CardPlace {
    QString country;
    QString city;
};
std::optional<CardPlace> livePlaceOfTitle(db::Connection& c, const QString& unvan);
// The same of the live card of an id (MID1): the card a box or line holds.
std::optional<CardPlace> livePlaceOfCard(db::Connection& c, const QString& mid1);

// The full titles (TAMUNVAN) of the live cards, Null ones left out, streamed in
// the table's order (the CMR window's name lists).
void eachLiveFullTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle);

// The address and the country and city names of the first card, deleted or
// not, whose full title is this one (compared as the column compares, no
// wildcards); the codes joined to Plk_Kod and Plk_Kod_Yi, a code without a row
// or a Null giving the empty text. nullopt when no card has the title.
struct CardAddress {
    QString Adres;
    QString il;      // the city's name
    QString Ulkes;   // the country's name
};
std::optional<CardAddress> addressOfFullTitle(db::Connection& c, const QString& tamunvan);

}  // namespace accounts::store

// ---- what the shipment save looks up ----
namespace accounts::store {

// A card as a posting names it: its main account (Ana_Hs), group (Grupkod) and id (MID1).
using PostingAccount = core::PostingAccount;

// The live cards whose short title (UNVAN) is this one, compared as the column
// compares, in the table's order: a window that takes a card by a title typed
// anew takes it only when one card has it.
struct TitledCard {
    PostingAccount account;
    QString code;   // MID2
};
std::vector<TitledCard> liveCardsOfTitle(db::Connection& c, const QString& unvan);
// The live cards of this short title as the card list shows them, in the
// order entered.
std::vector<ListedAccount> listedCardsOfTitle(db::Connection& c, const QString& unvan);
// A title several live cards have, said on the box `box` that shows it:
// "\"<title>\" Ünvanlı Birden Fazla Cari Hesap Var (<codes>). Lütfen Cari Hesabı
// Listeden Seçiniz. (<box>)".
QString sharedTitleRefusal(const QString& title, const std::vector<TitledCard>& cards, const QString& box);
// The full title (TAMUNVAN) of the live card of this class, group and id: the
// inner nullopt for a Null title, nullopt when no live card is there.
std::optional<std::optional<QString>> liveFullTitleOfAccount(db::Connection& c, const PostingAccount& a);

}  // namespace accounts::store

// ---- what the shipment statement reads of the cards ----
namespace accounts::store {

// The short title of every card, deleted ones and the retail-sales account
// included, streamed in the table's order; a card without one (Null) is left out.
void eachCardTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle);

}  // namespace accounts::store

// ---- what the document windows read of the cards ----
namespace accounts::store {

// The full title, address and contact person of the first live card with this
// short title (compared as the column compares, no wildcards); nullopt when
// there is none. A Null column reads as nullopt in its field.
struct CardTitleAndAddress {
    std::optional<QString> TAMUNVAN;
    std::optional<QString> Adres;
    std::optional<QString> YETKILI;
};
std::optional<CardTitleAndAddress> liveCardAddress(db::Connection& c, const QString& unvan);
// The same of the live card of an id (MID1): the card a box or line holds.
std::optional<CardTitleAndAddress> liveCardAddressOf(db::Connection& c, const QString& mid1);

}  // namespace accounts::store

// ---- what the statement account picker lists ----
#include <QStringList>

namespace accounts::store {

// A row of the account list: Ana_Hs, Grupkod, MID1, UNVAN, Tel1, Tel2, Fax and
// the class's name (Ana_Hesaplar.Hesap_Adi), as texts. Only live cards whose
// class has a row in Ana_Hesaplar, in the order the database returns them.
using AccountListRow = std::function<void(QStringList& cells)>;

// The narrowing of the list; a field counts when it is not blank. Every value
// is bound: the class as a whole number, the group compared whole, the id and
// the title part as "contains" (the Turkish LIKE).
struct AccountListFilter {
    QString Ana_Hs;
    QString Grupkod;
    QString MID1Part;
    QString UNVANPart;
};
// A class that is no whole number throws AppError TypeMismatch before any read.
void eachListedStatementAccount(db::Connection& c, const AccountListFilter& f, const AccountListRow& onRow);
// The live cards whose title contains this text.
void eachStatementAccountByTitle(db::Connection& c, const QString& titlePart, const AccountListRow& onRow);
// The code (MID2) of the live card with this id; nullopt when none.
std::optional<QString> liveCodeById(db::Connection& c, const QString& mid1);

}  // namespace accounts::store
