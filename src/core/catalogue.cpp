/*
 * Fills the islem table from a downloaded fixed-width text catalogue and answers lookups on islem
 * and Evrak_Turu. Loading fetches the text, cuts one record for each code the table lacks, and
 * inserts them together in one transaction. A failure reported as AppError becomes a false return
 * there, while the lookups let database errors through. The lookups read only the tables, so a
 * code must have been stored before they can find it.
 */
#include "core/catalogue.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/net/net.h"

#include <QList>

namespace core {

namespace {

// Distances from the opening slash for a code after the first; the first code's
// fields lie one character further.
struct Field { int distance, width; };
// Distance 3 is the length of a one-digit key such as "/5/", so the name begins right after its
// closing slash. The fields do not touch: the name covers 3 to 42 and the debit starts at 46.
constexpr Field kName{3, 40};
constexpr Field kDebit{46, 10};
constexpr Field kCredit{63, 10};
constexpr Field kKinds{77, 5};
constexpr Field kDocumentType{88, 5};

}  // namespace

// Returns nullopt when the code is absent or its document type is not a number. For a later code
// whose slash is at 100, the name is cut from 103 and the debit from 146; for the first code, from
// 104 and 147.
std::optional<TransactionType> parseTransactionType(const QString& catalogue, int code, bool firstCode)
{
    // The slashes on both sides keep code 1 from matching inside "/12/" or "/21/".
    const QString key = QStringLiteral("/%1/").arg(code);
    const int at = catalogue.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const int shift = firstCode ? 1 : 0;
    const auto cut = [&](Field f) { return catalogue.mid(at + f.distance + shift, f.width).trimmed(); };

    // The document type is the last field, so a record cut short before it yields an empty string
    // here and is refused whole.
    bool ok = false;
    const int documentType = cut(kDocumentType).toInt(&ok);
    if (!ok)
        return std::nullopt;
    TransactionType t;
    t.code = code;
    t.name = cut(kName);
    // A two-digit code read at the later codes' distance starts on its own
    // closing slash; the slash is no part of the name.
    if (t.name.startsWith(QLatin1Char('/')))
        t.name = t.name.mid(1).trimmed();
    t.debit = cut(kDebit);
    t.credit = cut(kCredit);
    t.kinds = cut(kKinds);
    t.documentType = documentType;
    return t;
}

bool LoadTransactionTypes(int c1, int c2, int c3, int c4, int c5)
{
    // c1 goes in even when it is 0, because the first list position selects the shifted layout;
    // zeros among the others mean unused.
    QList<int> codes{c1};
    for (int c : {c2, c3, c4, c5})
        if (c != 0)
            codes << c;
    try {
        return LoadTransactionTypes(companyDb(), net::updateUrl(QStringLiteral("islem.txt")), codes);
    } catch (const AppError&) {
        return false;
    }
}

// True means each code was already stored or has been inserted. The download comes first, so an
// unreachable catalogue gives false even when no code is missing.
bool LoadTransactionTypes(db::Connection& c, const QString& catalogueUrl, const QList<int>& codes)
{
    QString catalogue;
    try {
        catalogue = net::getText(catalogueUrl);
    } catch (const AppError&) {
        return false;
    }
    try {
        // Everything is cut before anything is written, so a catalogue that
        // lacks a code leaves the database (and a caller's transaction) alone.
        QList<TransactionType> missing;
        for (int i = 0; i < codes.size(); ++i) {
            const int code = codes.at(i);
            if (!db::isEmpty(c.scalar(QStringLiteral("SELECT islem_Kod FROM islem WHERE islem_Kod=?"), {code})))
                continue;
            // The shift follows the position in the list, not among the missing codes: if the
            // first code is already stored, the second is still cut unshifted.
            const auto type = parseTransactionType(catalogue, code, i == 0);
            if (!type)
                return false;
            missing << *type;
        }
        if (missing.isEmpty())
            return true;
        // An insert that throws leaves this scope before the commit, so none of the batch is kept.
        db::Transaction t(c);
        // OR IGNORE: another workstation may have added the same code meanwhile.
        for (const TransactionType& type : missing)
            c.execute(QStringLiteral("INSERT OR IGNORE INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, "
                                     "Evrak_Kodu) VALUES (?, ?, ?, ?, ?, ?)"),
                      {type.code, type.name, type.debit, type.credit, type.kinds, type.documentType});
        t.commit();
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// Nullopt means that no row has the code.
std::optional<QString> transactionTypeDebit(db::Connection& c, int code)
{
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT B_Ana_Hs FROM islem WHERE islem_Kod = ?"), {code},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

std::optional<QString> transactionTypeName(db::Connection& c, int code)
{
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT islem FROM islem WHERE islem_Kod = ? LIMIT 1"), {code},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

std::optional<QString> transactionTypeCredit(db::Connection& c, int code)
{
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT A_Ana_Hs FROM islem WHERE islem_Kod = ?"), {code},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

// Rows with a Null description are filtered out because || with Null gives Null, leaving no text
// to pass on.
void eachDocumentTypeText(db::Connection& c, const std::function<void(const QString&)>& onText)
{
    c.each(QStringLiteral("SELECT trim(Evrak_Kodu) || ' ' || trim(Aciklama) FROM Evrak_Turu "
                          "WHERE Evrak_Kodu <> 0 AND Aciklama IS NOT NULL ORDER BY rowid"),
           {}, [&](const db::Row& r) { onText(r.text(0)); });
}

// Unpacks three digits of class, two characters of group and three of id: "10001002" gives 100,
// "01", "002". Characters past the eighth are ignored; fewer than eight after trimming give
// nullopt.
std::optional<PostingAccount> splitAccount(const QString& packed)
{
    const QString t = packed.trimmed();
    bool whole = false;
    const int cls = t.left(3).toInt(&whole);
    if (!whole || t.size() < 8) return std::nullopt;
    return PostingAccount{cls, t.mid(3, 2), t.mid(5, 3)};
}

void eachCashTransactionTypeName(db::Connection& c, const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT islem FROM islem WHERE Hesap_Tur LIKE ? ORDER BY islem_Kod"), {QStringLiteral("%K%")},
           [&](const db::Row& r) { onName(r.text(0)); });
}

// When several types share the name, the lowest code wins. A Null Evrak_Kodu leaves documentType
// at its default.
std::optional<NamedTransactionType> transactionTypeNamed(db::Connection& c, const QString& name)
{
    std::optional<NamedTransactionType> found;
    c.each(QStringLiteral("SELECT islem_Kod, Evrak_Kodu, B_Ana_Hs, A_Ana_Hs FROM islem WHERE islem = ? "
                          "ORDER BY islem_Kod LIMIT 1"),
           {name}, [&](const db::Row& r) {
               NamedTransactionType t;
               t.code = int(r.integer(0));
               if (!db::isNull(r[1])) t.documentType = int(r.integer(1));
               t.debit = r.text(2);
               t.credit = r.text(3);
               found = t;
           });
    return found;
}

bool documentTypeExists(db::Connection& c, int code)
{
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Evrak_Turu WHERE Evrak_Kodu = ?"), {code}));
}

// Any currency other than USD and EURO falls to id "001".
PostingAccount accounts::cashOf(Currency c) {
    const QString id = c == Currency::USD ? QStringLiteral("002") : c == Currency::EURO ? QStringLiteral("003")
                                                                                    : QStringLiteral("001");
    return PostingAccount{100, QStringLiteral("01"), id};
}

}  // namespace core
