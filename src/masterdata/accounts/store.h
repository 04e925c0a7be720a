#pragma once
// The account tables' statements: the card classes (Ana_Hesaplar), their groups
// (Gruplar) and the account cards (Hesaplar). Typed texts are always bound, so
// any character (an apostrophe too) is only data. The column "Not" is a reserved
// word and is quoted in every statement that names it.
#include <QString>
#include <functional>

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

// The picker's list, streamed in the table's order: every live card for an
// empty search; otherwise the live cards whose code or full title holds the
// search text anywhere (`%` and `_` are wildcards, letter case is ignored).
// The caller trims and quotes the text as it wants it searched.
void eachListedAccount(db::Connection& c, const QString& search,
                       const std::function<void(const ListedAccount&)>& onAccount);

// The statements themselves, for the benchmark's raw floor.
extern const char* const AccountListSql;
extern const char* const AccountSearchSql;   // two parameters: the search text each time

}  // namespace accounts::store
