#include "masterdata/accounts/store.h"

#include "masterdata/accounts/cardrefusal.h"
#include "core/recordkind.h"

#include <cmath>

#include <QDate>

#include "core/catalogue.h"
#include "core/context.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "core/references.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/input.h"

namespace accounts::store {

const char* const AccountListSql =
    "SELECT MID2, TAMUNVAN, UNVAN, rowid FROM Hesaplar WHERE Sil = 0 AND rowid > ? ORDER BY rowid LIMIT ?";
const char* const AccountSearchSql =
    "SELECT MID2, TAMUNVAN, UNVAN, rowid FROM Hesaplar "
    "WHERE Sil = 0 AND (MID2 LIKE '%' || ? || '%' OR TAMUNVAN LIKE '%' || ? || '%') AND rowid > ? "
    "ORDER BY rowid LIMIT ?";

void eachOfferedClass(db::Connection& c, const std::function<void(const AccountClass&)>& onClass)
{
    c.each(QStringLiteral("SELECT Ana_Hs, Hesap_Adi FROM Ana_Hesaplar WHERE AKTIVE = 1 ORDER BY rowid"), {},
           [&](const db::Row& r) { onClass(AccountClass{int(r.integer(0)), r.text(1)}); });
}

void eachGroupOf(db::Connection& c, int anaHs, const std::function<void(const Group&)>& onGroup)
{
    c.each(QStringLiteral("SELECT Ana_Hs, Grup, Grupadi FROM Gruplar WHERE Ana_Hs = ? ORDER BY rowid"), {anaHs},
           [&](const db::Row& r) { onGroup(Group{int(r.integer(0)), r.text(1), r.text(2)}); });
}

std::optional<QString> liveAccountIdByTitle(db::Connection& c, const QString& unvan)
{
    std::optional<QString> out;
    c.each(QStringLiteral("SELECT MID1 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid LIMIT 1"), {unvan},
           [&](const db::Row& r) { out = r.text(0); });
    return out;
}

bool liveAccountWithTitle(db::Connection& c, const QString& unvan)
{
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 LIMIT 1"), {unvan}));
}

bool eachListedAccountPage(db::Connection& c, const QString& search, db::KeyPage& page,
                           const std::function<void(const ListedAccount&)>& onAccount)
{
    const auto row = [&](const db::Row& r) { onAccount(ListedAccount{r.text(0), r.text(1), r.text(2)}); };
    if (search.isEmpty()) return db::eachPage(c, QString::fromLatin1(AccountListSql), {}, page, row);
    return db::eachPage(c, QString::fromLatin1(AccountSearchSql), {search, search}, page, row);
}

void eachListedAccount(db::Connection& c, const QString& search,
                       const std::function<void(const ListedAccount&)>& onAccount)
{
    db::KeyPage all;
    eachListedAccountPage(c, search, all, onAccount);
}

}  // namespace accounts::store

// ---- account save, delete, lookup ----

namespace {

// A card's text as stored: trimmed, every apostrophe a blank.
QString acctSaveClean(const QString& s)
{
    return core::SqlQuote(s.trimmed());
}

// The id of card number n: four digits with leading zeros; from 10000 on the number's own digits.
QString acctSavePadded(qint64 n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

qint64 acctSaveNextNumber(db::Connection& c)
{
    const QVariant max = c.scalar(QStringLiteral("SELECT MAX(Sira_No) FROM Hesaplar"));
    return db::isEmpty(max) || db::isNull(max) ? 1 : max.toLongLong() + 1;
}


const char* const acctAmountColumns[accounts::store::kCurrencies] = {"Tutar_Ytl", "Tutar_Dvz1", "Tutar_Dvz2"};

// One opening balance as a money posting (DEVİR): the card debited for a
// debit balance, credited for a credit one, against 500-01-001.
core::Posting acctOpeningPosting(const accounts::store::Account& card, core::Currency currency, double net,
                                 const QDate& date)
{
    const double amount = net < 0 ? -net : net;
    const core::PostingAccount cardAccount{card.Ana_Hs, card.Grupkod, card.MID1};
    const core::PostingAccount& counter = core::accounts::OpeningBalances;
    const bool cardDebited = net >= 0;
    return core::Posting{.date = date,
                         .debit = cardDebited ? cardAccount : counter,
                         .credit = cardDebited ? counter : cardAccount,
                         .documentType = 0,
                         .transactionType = 1,
                         .currency = currency,
                         .amountLocal = currency == core::Currency::YTL ? amount : 0.0,
                         .amountCurrency1 = currency == core::Currency::USD ? amount : 0.0,
                         .amountCurrency2 = currency == core::Currency::EURO ? amount : 0.0};
}

accounts::store::Account acctReadAccount(const db::Row& r)
{
    accounts::store::Account a;
    a.Sira_No = r.integer("Sira_No");
    a.MID1 = r.text("MID1");
    a.MID2 = r.text("MID2");
    a.UNVAN = r.text("UNVAN");
    a.TAMUNVAN = r.text("TAMUNVAN");
    a.YETKILI = r.text("YETKILI");
    a.Ulke = r.text("Ulke");
    a.Adres = r.text("Adres");
    a.Sehir = r.text("Sehir");
    a.Ilce = r.text("Ilce");
    a.Tel1 = r.text("Tel1");
    a.Tel2 = r.text("Tel2");
    a.Fax = r.text("Fax");
    a.Gsm = r.text("Gsm");
    a.email = r.text("email");
    a.Ana_Hs = int(r.integer("Ana_Hs"));
    a.Vergi_D = r.text("Vergi_D");
    a.Vergi_No = r.text("Vergi_No");
    a.Not = r.text("Not");
    a.KDV = int(r.integer("KDV"));
    a.isk1 = r.number("isk1");
    a.isk2 = r.number("isk2");
    a.isk3 = r.number("isk3");
    a.Grupkod = r.text("Grupkod");
    a.Para_Birim = r.text("Para_Birim");
    a.Sil = int(r.integer("Sil"));
    a.Web = r.text("Web");
    return a;
}

const QString acctColumns = QStringLiteral(
    "Sira_No, MID1, MID2, UNVAN, TAMUNVAN, YETKILI, Ulke, Adres, Sehir, Ilce, Tel1, Tel2, Fax, Gsm, email, Ana_Hs, "
    "Vergi_D, Vergi_No, \"Not\", KDV, isk1, isk2, isk3, Grupkod, Para_Birim, Sil, Web");

// A card's texts as the save stores them: trimmed, apostrophes blanked,
// control characters out (the address and notes keep their line breaks), the
// currency spelled as the list spells it.
accounts::store::Account acctSaveCleaned(accounts::store::Account a)
{
    for (QString* t : {&a.MID2, &a.UNVAN, &a.TAMUNVAN, &a.YETKILI, &a.Ulke, &a.Adres, &a.Sehir, &a.Ilce, &a.Tel1,
                       &a.Tel2, &a.Fax, &a.Gsm, &a.email, &a.Vergi_D, &a.Vergi_No, &a.Not, &a.Grupkod, &a.Para_Birim,
                       &a.Web})
        *t = acctSaveClean(text::withoutControls(*t, t == &a.Adres || t == &a.Not));
    for (int cur = 0; cur < accounts::store::kCurrencies; ++cur)
        if (a.Para_Birim.compare(core::currencyText(core::Currency(cur)), Qt::CaseInsensitive) == 0)
            a.Para_Birim = core::currencyText(core::Currency(cur));
    return a;
}

// The columns of the card's row that the card's boxes write, as stored.
core::Values acctRowValues(const accounts::store::Account& a)
{
    return core::Values{{QStringLiteral("MID2"), a.MID2},         {QStringLiteral("UNVAN"), a.UNVAN},
                        {QStringLiteral("TAMUNVAN"), a.TAMUNVAN}, {QStringLiteral("YETKILI"), a.YETKILI},
                        {QStringLiteral("Ulke"), a.Ulke},         {QStringLiteral("Adres"), a.Adres},
                        {QStringLiteral("Sehir"), a.Sehir},       {QStringLiteral("Ilce"), a.Ilce},
                        {QStringLiteral("Tel1"), a.Tel1},         {QStringLiteral("Tel2"), a.Tel2},
                        {QStringLiteral("Fax"), a.Fax},           {QStringLiteral("Gsm"), a.Gsm},
                        {QStringLiteral("email"), a.email},       {QStringLiteral("Ana_Hs"), a.Ana_Hs},
                        {QStringLiteral("Vergi_D"), a.Vergi_D},   {QStringLiteral("Vergi_No"), a.Vergi_No},
                        {QStringLiteral("Not"), a.Not},           {QStringLiteral("KDV"), a.KDV ? 1 : 0},
                        {QStringLiteral("isk1"), a.isk1},         {QStringLiteral("isk2"), a.isk2},
                        {QStringLiteral("isk3"), a.isk3},         {QStringLiteral("Grupkod"), a.Grupkod},
                        {QStringLiteral("Para_Birim"), a.Para_Birim}, {QStringLiteral("Web"), a.Web}};
}

// The id of a card as stored (blanks and letter case as written, by this
// program or another), for the id the window holds; nullopt when no row has it.
std::optional<QString> acctStoredId(db::Connection& c, const QString& mid1)
{
    const std::optional<QVariant> key = core::storedKey(c, accounts::store::accountCardKind(), mid1);
    if (!key) return std::nullopt;
    return key->toString();
}

// Whether another live card than `mid1` has the code, as the load finds a
// typed code (letter case and blanks around not counted): the index answers
// the code as it is; a code stored with blanks around it is looked for only
// past that (core::KeyTakenTest).
bool acctCodeTakenByAnother(db::Connection& c, const QString& code, const QString& mid1)
{
    static const core::KeyTakenTest test(QStringLiteral("Hesaplar"), QStringLiteral("MID2"), QStringLiteral("MID1"));
    return test.takenByAnother(c, code, mid1);
}

// What another workstation changed of a loaded card, as the refusal names it:
// a box of its row, else its opening balances ("Devir Bakiyesi").
QString acctChangedField(db::Connection& c, const core::Basis& basis, const QString& mid1)
{
    const core::RowGroup& row = accounts::store::CardRow;
    const QString box = masterdata::changedLabel(c, basis, accounts::store::accountCardKind(), mid1);
    if (!box.isEmpty()) return box;
    const bool rowAsLoaded = core::rowStamps(c, row, {mid1}).value(0) == basis.rowsStamp(row, mid1);
    return rowAsLoaded ? QStringLiteral("Devir Bakiyesi") : QString();
}

// An edited card is the card loaded, with the openings loaded with it, as the
// card showed them: one another workstation deleted meanwhile is refused as
// gone (asked first: reopening finds nothing), one it changed naming the box.
void acctSaveStandsAsLoaded(db::Connection& c, core::BasisWrite& t, const accounts::store::CardSave& s, const QString& editKey)
{
    const QVariant live = c.scalar(QStringLiteral("SELECT Sira_No FROM Hesaplar WHERE MID1 = ? AND Sil = 0"), {editKey});
    if (editKey.isEmpty() || db::isEmpty(live))
        throw core::PostingRefused(core::Refusal{masterdata::deletedText(accounts::store::accountCardKind(), core::Undone::Save), {}});
    try {
        t.requireUnchanged();
        t.requireHolds(accounts::store::CardRow, editKey);
        for (const accounts::store::OpeningBalance& b : s.balances)
            if (const qint64 entry = b.entry.trimmed().toLongLong(); entry > 0) t.requireHoldsPosting(entry);
    } catch (core::PostingChangedElsewhere& e) {
        e.refusal.message = masterdata::changedText(accounts::store::accountCardKind(),
                                                    acctChangedField(c, s.basis, editKey), core::Undone::Save);
        throw;
    }
}

}  // namespace

namespace accounts::store {

namespace {

// The first day of the working year, the opening balances' date.
QDate acctOpeningDate()
{
    bool yearOk = false;
    const int year = core::session().WorkingYear.trimmed().toInt(&yearOk);
    const QDate openingDate(year, 1, 1);
    if (!yearOk || !openingDate.isValid())
        throw AppError(err::TypeMismatch, QStringLiteral("Çalışma yılı geçersiz: %1").arg(core::session().WorkingYear));
    return openingDate;
}

// The card's class, group and currency known, its balances within what can
// stand on paper; refused at the box otherwise.
void acctSaveChecks(db::Connection& c, const Account& a, const CardSave& s)
{
    // The load reads the class and group rows back: a card without them could
    // never be shown again. Both asked by one statement.
    bool classKnown = false, groupKnown = false;
    c.each(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ?1 AND AKTIVE = 1), "
                          "EXISTS (SELECT 1 FROM Gruplar WHERE Ana_Hs = ?1 AND Grup = ?2)"),
           {a.Ana_Hs, a.Grupkod}, [&](const db::Row& r) {
               classKnown = r.integer(0) != 0;
               groupKnown = r.integer(1) != 0;
           });
    if (!classKnown) throw CardRefused(QStringLiteral("Lütfen Cari Türünü Seçiniz"), CardField::Class);
    if (!groupKnown) throw CardRefused(QStringLiteral("Lütfen Cari Grubunu Seçiniz"), CardField::Group);
    bool knownCurrency = false;
    for (int cur = 0; cur < kCurrencies; ++cur)
        if (a.Para_Birim == core::currencyText(core::Currency(cur))) knownCurrency = true;
    if (!knownCurrency)
        throw CardRefused(QStringLiteral("Lütfen Kullanılacak Para Birimini Seçiniz"), CardField::Currency);
    // A balance box may hold a negative amount (it moves the balance to the
    // other side), never one that cannot stand on paper.
    for (int cur = 0; cur < kCurrencies; ++cur) {
        const OpeningBalance& b = s.balances[size_t(cur)];
        for (const auto& [value, field] : {std::pair{b.debit, CardField::Debit}, std::pair{b.credit, CardField::Credit}})
            if (const auto no = core::sizeRefusal(std::fabs(value))) throw CardRefused(*no, field, core::Currency(cur));
        if (const auto no = core::sizeRefusal(std::fabs(b.debit - b.credit)))
            throw CardRefused(*no, CardField::Debit, core::Currency(cur));
    }
}

// The card's row written: an edited card in the columns the clerk changed
// since the load (what the save would have written right after it), a new
// one whole under the next number. A code changed to another live card's is
// refused. Gives the number of a new card (0 for an edit).
qint64 acctWriteRow(db::Connection& c, core::BasisWrite& t, const CardSave& s, Account& a, bool editing)
{
    qint64 number = 0;
    if (editing) {
        // The card is written under its id as stored: one an earlier build or
        // another tool stored with blanks after it is the same card.
        a.MID1 = acctStoredId(c, s.DUZENLE).value_or(QString());
        acctSaveStandsAsLoaded(c, t, s, a.MID1);
    } else {
        t.requireUnchanged();
        number = acctSaveNextNumber(c);
        a.MID1 = acctSavePadded(number);
    }
    if (a.MID2.isEmpty()) a.MID2 = acctSavePadded(editing ? acctSaveNextNumber(c) : number);
    // Only what the clerk changed since the load is written, so a code kept
    // as loaded is never compared again (two cards an earlier build left
    // under one code are still saved), and an unchanged card writes nothing.
    const core::Values loaded = editing && s.loaded ? acctRowValues(acctSaveCleaned(*s.loaded)) : core::Values{};
    const core::Values now = acctRowValues(a);
    const bool codeChanged = !loaded.contains(QStringLiteral("MID2")) ||
                             !core::sameValue(loaded.value(QStringLiteral("MID2")), a.MID2);
    if (codeChanged && acctCodeTakenByAnother(c, a.MID2, a.MID1))
        throw DuplicateCode(QStringLiteral("Bu Koda Ait Zaten bir Kayıt Bulunmakta"), a.MID2);

    if (editing) {
        core::updateRecord(c, accountCardKind(), a.MID1, loaded, now);
    } else {
        core::Values row = now;
        row.insert(QStringLiteral("Sira_No"), number);
        row.insert(QStringLiteral("Sil"), 0);
        core::insertRecord(c, accountCardKind(), a.MID1, row);
    }
    return number;
}

// The opening balance of each currency posted, or its posting rewritten;
// the entries posted go into `out`.
void acctPostOpenings(db::Connection& c, core::BasisWrite& t, const CardSave& s, const Account& a, bool editing,
                      const QDate& openingDate, SavedCard& out)
{
    for (const core::Currency cur : {core::Currency::YTL, core::Currency::USD, core::Currency::EURO}) {
        const OpeningBalance& b = s.balances[cur];
        const double net = core::roundToPattern(b.debit - b.credit, core::amountPattern(c, cur));
        bool known = false;
        const qint64 entry = b.entry.trimmed().toLongLong(&known);
        qint64 posted = 0;
        if (editing && known)
            posted = t.rewrite(entry, acctOpeningPosting(a, cur, net, openingDate), core::Kind::MoneyLine);
        else if (net != 0) {
            // An opening of the card that the card did not load (posted at
            // another workstation meanwhile) is never doubled by a second one.
            if (editing && openingPosting(c, a, cur)) {
                const QString boxes[kCurrencies] = {core::field::AmountLocal, core::field::AmountCurrency1,
                                                    core::field::AmountCurrency2};
                core::PostingChangedElsewhere e(boxes[int(cur)]);
                e.refusal.message = masterdata::changedText(accountCardKind(), QStringLiteral("Devir Bakiyesi"),
                                                            core::Undone::Save);
                throw e;
            }
            posted = core::post(c, acctOpeningPosting(a, cur, net, openingDate), core::Kind::MoneyLine);
        } else
            continue;
        out.entries[cur] = QString::number(posted);
    }
}

}  // namespace

SavedCard saveCard(db::Connection& c, const CardSave& s)
{
    const QDate openingDate = acctOpeningDate();
    Account a = acctSaveCleaned(s.card);
    const bool editing = !s.DUZENLE.trimmed().isEmpty();
    acctSaveChecks(c, a, s);

    core::BasisWrite t(c, s.basis, core::BasisWrite::CheckLater{});
    acctWriteRow(c, t, s, a, editing);

    // The code and short title as stored: a column an edit did not write
    // stays as it was (blanks, letter case); a new card's row is what was written.
    SavedCard out{a.MID1, a.MID2, a.UNVAN, {}};
    if (editing)
        c.each(QStringLiteral("SELECT MID2, UNVAN FROM Hesaplar WHERE MID1 = ?"), {a.MID1}, [&](const db::Row& r) {
            out.MID2 = r.text(0);
            out.UNVAN = r.text(1);
        });
    acctPostOpenings(c, t, s, a, editing, openingDate, out);
    QList<qint64> entries;
    for (const QString& e : out.entries) entries << e.toLongLong();
    out.basis.notePostings(c, entries);
    core::noteRecord(c, out.basis, accountCardKind(), a.MID1);
    t.next() = std::move(out.basis);
    out.basis = t.commit();
    return out;
}

// The account card as it shows and writes its row: every column, the boxes a
// refusal names first in the screen's order; a text stored Null reads as the
// "" the card writes, and the VAT mark as the tick the card shows.
const core::RecordKind& accountCardKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("Hesaplar"), QStringLiteral("MID1")};
        k.part = QStringLiteral("Bu Kart");
        k.reopenWhat = QStringLiteral("Kartı");
        k.columns = {
        core::textColumn(QStringLiteral("MID2"), QStringLiteral("Cari Kodu"), {}),
        core::textColumn(QStringLiteral("UNVAN"), QStringLiteral("Ünvanı"), {}),
        core::textColumn(QStringLiteral("TAMUNVAN"), QStringLiteral("Tam Ünvanı"), {}),
        core::textColumn(QStringLiteral("Vergi_D"), QStringLiteral("Vergi Dairesi"), {}),
        core::textColumn(QStringLiteral("Vergi_No"), QStringLiteral("Vergi No."), {}),
        core::Column{QStringLiteral("Ana_Hs"), core::Reads::AsStored, QStringLiteral("Cari Türü")},
        core::textColumn(QStringLiteral("Grupkod"), QStringLiteral("Grup"), {}),
        core::textColumn(QStringLiteral("Para_Birim"), QStringLiteral("Para Birimi"), {}),
        core::textColumn(QStringLiteral("YETKILI"), QStringLiteral("Yetkili Adı"), {}),
        core::Column{QStringLiteral("KDV"), core::Reads::AsStored, QStringLiteral("Kdv Dahil/Hariç"), {},
                     QStringLiteral("CASE WHEN COALESCE(KDV, 0) <> 0 THEN 1 ELSE 0 END")},
        core::textColumn(QStringLiteral("Adres"), QStringLiteral("Adres"), {}),
        core::textColumn(QStringLiteral("Ulke"), QStringLiteral("Ülke"), {}),
        core::textColumn(QStringLiteral("Sehir"), QStringLiteral("İl"), {}),
        core::textColumn(QStringLiteral("Ilce"), QStringLiteral("İlçe"), {}),
        core::textColumn(QStringLiteral("email"), QStringLiteral("E-mail"), {}),
        core::textColumn(QStringLiteral("Web"), QStringLiteral("Web Sitesi"), {}),
        core::textColumn(QStringLiteral("Tel1"), QStringLiteral("Tel No. 1"), {}),
        core::textColumn(QStringLiteral("Tel2"), QStringLiteral("Tel No. 2"), {}),
        core::textColumn(QStringLiteral("Fax"), QStringLiteral("Fax No."), {}),
        core::textColumn(QStringLiteral("Gsm"), QStringLiteral("Cep No."), {}),
        core::textColumn(QStringLiteral("Not"), QStringLiteral("Notlar"), {}),
        core::Column{QStringLiteral("isk1"), core::Reads::AsStored, QStringLiteral("İskonto Oranı 1")},
        core::Column{QStringLiteral("isk2"), core::Reads::AsStored, QStringLiteral("İskonto Oranı 2")},
        core::Column{QStringLiteral("isk3"), core::Reads::AsStored, QStringLiteral("İskonto Oranı 3")},
        // Written with the card, named by no box.
        core::Column{QStringLiteral("Sira_No")},
        core::Column{QStringLiteral("MID1")},
        core::Column{QStringLiteral("Sil")}};
        return k;
    }();
    return kind;
}

const core::RowGroup CardRow = accountCardKind().group();

namespace {
// The account cards not deleted: what the delete's mark is written through.
const core::RecordKind& liveAccountCards()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k = accountCardKind();
        k.filter = QStringLiteral("Sil = 0");
        return k;
    }();
    return kind;
}
}  // namespace

std::optional<LoadedCard> loadCard(db::Connection& c, const QString& mid2)
{
    std::optional<LoadedCard> loaded;
    {
        db::ReadTransaction snapshot(c);
        const std::optional<Account> card = liveAccountByCode(c, mid2);
        if (card) {
            LoadedCard l;
            l.card = *card;
            QList<qint64> entries;
            for (const core::Currency cur : {core::Currency::YTL, core::Currency::USD, core::Currency::EURO}) {
                l.openings[cur] = openingPosting(c, *card, cur);
                if (l.openings[cur]) entries << l.openings[cur]->Kayit_No;
            }
            l.basis.notePostings(c, entries);
            core::noteRecord(c, l.basis, accountCardKind(), card->MID1);
            loaded = std::move(l);
        }
    }
    core::afterLoad();
    return loaded;
}

std::optional<Account> liveAccountByCode(db::Connection& c, const QString& mid2)
{
    std::optional<Account> found;
    c.each(QStringLiteral("SELECT %1 FROM Hesaplar WHERE Sil = 0 AND MID2 = ? ORDER BY Sira_No LIMIT 1").arg(acctColumns),
           {mid2}, [&](const db::Row& r) { found = acctReadAccount(r); });
    if (found) return found;
    // A code an earlier build or another tool stored with blanks around it is
    // the same code: a second card under it would make every look-up take one.
    const QString key = core::trimmedKey(mid2);
    if (key.isEmpty()) return found;
    c.each(core::keyNearSelect(acctColumns, QStringLiteral("Hesaplar"), QStringLiteral("MID2"),
                                     QStringLiteral("Sil = 0"), 1),
           {key}, [&](const db::Row& r) {
               Account a = acctReadAccount(r);
               if (!found || a.Sira_No < found->Sira_No) found = std::move(a);
           });
    return found;
}

std::optional<OpeningPosting> openingPosting(db::Connection& c, const Account& card, core::Currency currency)
{
    // The card's id by the Turkish rules, blanks around not counted: a card an
    // earlier build or another tool stored as "0009  " has its opening posted
    // under "0009", and one not found here would be posted a second time.
    // Each side through its own index (Kayit_B, Kayit_A), the id in the two
    // ranges of the index where such ids lie (core/recordkind.h, keyNearSelect).
    const QString column = QLatin1String(acctAmountColumns[int(currency)]);
    const QString table = QStringLiteral("Kayit K JOIN Cari_H C ON C.Kayit_No = K.Kayit_No");
    const auto side = [&](const char* hs, const char* gr, const char* mid, int credited) {
        return core::keyNearSelect(
            QStringLiteral("K.Kayit_No AS Kayit_No, C.%1 AS Amount, %2 AS Credited").arg(column).arg(credited), table,
            QLatin1String(mid),
            QStringLiteral("K.%1 = ?1 AND K.%2 IN (SELECT ?2 UNION SELECT Grup FROM Gruplar WHERE Ana_Hs = ?1) "
                           "AND K.islem_Kod = 1 AND K.Sil = 0 AND C.islem_Dvz = ?4")
                .arg(QLatin1String(hs), QLatin1String(gr)),
            3);
    };
    const QString sql = QStringLiteral("SELECT Kayit_No, Amount, Credited FROM (%1 UNION ALL %2) "
                                       "ORDER BY Kayit_No, Credited LIMIT 1")
                            .arg(side("B_Hs", "B_Gr", "K.B_MID", 0), side("A_Hs", "A_Gr", "K.A_MID", 1));
    std::optional<OpeningPosting> found;
    c.each(sql, {card.Ana_Hs, card.Grupkod, core::trimmedKey(card.MID1), core::currencyText(currency)},
           [&](const db::Row& r) { found = OpeningPosting{r.integer(0), r.number(1), r.integer(2) != 0}; });
    return found;
}

QString classText(db::Connection& c, int anaHs)
{
    std::optional<QString> text;
    c.each(QStringLiteral("SELECT Ana_Hs, Hesap_Adi FROM Ana_Hesaplar WHERE Ana_Hs = ? ORDER BY rowid LIMIT 1"), {anaHs},
           [&](const db::Row& r) { text = (r.text(0) + QStringLiteral("   ") + r.text(1)).trimmed(); });
    if (!text) throw AppError(err::NoCurrentRecord, QStringLiteral("Hesap türü bulunamadı: %1").arg(anaHs));
    return *text;
}

QString groupText(db::Connection& c, int anaHs, const QString& grupkod)
{
    std::optional<QString> text;
    c.each(QStringLiteral("SELECT Grup, Grupadi FROM Gruplar WHERE Grup = ? "
                          "ORDER BY CASE WHEN Ana_Hs = ? THEN 0 ELSE 1 END, rowid LIMIT 1"),
           {grupkod, anaHs}, [&](const db::Row& r) { text = r.text(0) + QStringLiteral("   ") + r.text(1); });
    if (!text) throw AppError(err::NoCurrentRecord, QStringLiteral("Grup bulunamadı: %1").arg(grupkod));
    return *text;
}

bool deleteCard(db::Connection& c, const QString& mid1, const core::Basis* shown)
{
    // A card another workstation deleted meanwhile is gone, not changed:
    // asked before the basis is checked.
    core::BasisWrite t(c, shown ? *shown : core::Basis{}, core::BasisWrite::CheckLater{});
    // The id as stored: blanks after it do not make another card.
    const QString id = acctStoredId(c, mid1).value_or(mid1);
    std::optional<Account> card;
    c.each(QStringLiteral("SELECT %1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0").arg(acctColumns), {id},
           [&](const db::Row& r) { card = acctReadAccount(r); });
    if (!card) return false;
    try {
        t.requireUnchanged();
        if (shown) t.requireHolds(CardRow, id);
    } catch (core::PostingChangedElsewhere& e) {
        e.refusal.message = masterdata::changedText(accountCardKind(), shown ? acctChangedField(c, *shown, id) : QString(),
                                                    core::Undone::Delete);
        throw;
    }
    if (core::isReferenced(c, core::MasterRecord::Account, card->MID1))
        throw CardInUse(QStringLiteral("Müşteri Hesabına Sevkiyat verisi işlenmiş.Silinemez."));
    const core::PostingAccount account{card->Ana_Hs, card->Grupkod, card->MID1};
    // A card stored with blanks after its id may have postings under the id without them.
    const core::PostingAccount trimmed{card->Ana_Hs, card->Grupkod, core::trimmedKey(card->MID1)};
    if (core::accountCarriesEntries(c, account, true) ||
        (trimmed.id != account.id && core::accountCarriesEntries(c, trimmed, true)))
        throw CardInUse(QStringLiteral("Bu Hesap üzerinde Cari Kayıtlar Bulunmakta silme İşlemi yapılamaz"));
    // The mark alone, on the live card of the id (one deleted before under the same id is left as it is).
    core::updateRecord(c, liveAccountCards(), card->MID1, {{QStringLiteral("Sil"), 0}}, {{QStringLiteral("Sil"), 1}});
    core::CancelOpeningPostings(c, account);
    if (trimmed.id != account.id) core::CancelOpeningPostings(c, trimmed);
    t.commit();
    return true;
}

const char* const CustomerListSql =
    "SELECT MID2, TAMUNVAN, Vergi_D, Vergi_No, Adres, Sehir, Ilce, Tel1, Tel2, Fax, email, Web "
    "FROM Hesaplar WHERE Sil = 0 AND MID1 <> '000' ORDER BY MID2";

void eachCustomer(db::Connection& c, const std::function<void(const Customer&)>& onCustomer)
{
    c.each(QString::fromLatin1(CustomerListSql), {}, [&](const db::Row& r) {
        onCustomer(Customer{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), r.text(7),
                            r.text(8), r.text(9), r.text(10), r.text(11)});
    });
}

}  // namespace accounts::store

// ---- what the shipment entry window reads of the cards ----
namespace accounts::store {

void eachLiveTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle)
{
    c.each(QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE Sil = 0 AND MID1 <> ?"), {RetailSalesAccount},
           [&](const db::Row& r) { onTitle(r.text(0)); });
}

void eachLiveTitleByTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle)
{
    c.each(QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE Sil = 0 AND MID1 <> ? ORDER BY UNVAN"), {RetailSalesAccount},
           [&](const db::Row& r) { onTitle(r.text(0)); });
}

void eachLiveCardTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle)
{
    c.each(QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE Sil = 0 AND UNVAN IS NOT NULL ORDER BY rowid"), {},
           [&](const db::Row& r) { onTitle(r.text(0)); });
}

void eachLiveFullTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle)
{
    c.each(QStringLiteral("SELECT TAMUNVAN FROM Hesaplar WHERE Sil = 0 AND TAMUNVAN IS NOT NULL"), {},
           [&](const db::Row& r) { onTitle(r.text(0)); });
}

std::optional<CardAddress> addressOfFullTitle(db::Connection& c, const QString& tamunvan)
{
    std::optional<CardAddress> found;
    c.each(QStringLiteral("SELECT H.Adres, Y.il, P.il FROM Hesaplar H "
                          "LEFT JOIN Plk_Kod P ON P.Plaka_Kod = H.Ulke LEFT JOIN Plk_Kod_Yi Y ON Y.Plaka_Kod = H.Sehir "
                          "WHERE H.TAMUNVAN = ? ORDER BY H.rowid, P.rowid, Y.rowid LIMIT 1"),
           {tamunvan}, [&](const db::Row& r) { found = CardAddress{r.text(0), r.text(1), r.text(2)}; });
    return found;
}

namespace {

std::optional<CardPlace> livePlaceWhere(db::Connection& c, const QString& column, const QString& value)
{
    std::optional<CardPlace> place;
    c.each(QStringLiteral("SELECT P.il, Y.il FROM Hesaplar H "
                          "JOIN Plk_Kod P ON P.Plaka_Kod = H.Ulke JOIN Plk_Kod_Yi Y ON Y.Plaka_Kod = H.Sehir "
                          "WHERE H.%1 = ? AND H.Sil = 0 ORDER BY H.rowid, Y.ID LIMIT 1")
               .arg(column),
           {value}, [&](const db::Row& r) { place = CardPlace{r.text(0), r.text(1)}; });
    return place;
}

}  // namespace

std::optional<CardPlace> livePlaceOfTitle(db::Connection& c, const QString& unvan)
{
    return livePlaceWhere(c, QStringLiteral("UNVAN"), unvan);
}

std::optional<CardPlace> livePlaceOfCard(db::Connection& c, const QString& mid1)
{
    return livePlaceWhere(c, QStringLiteral("MID1"), mid1);
}

}  // namespace accounts::store

// ---- what the shipment save looks up ----
namespace accounts::store {

std::vector<TitledCard> liveCardsOfTitle(db::Connection& c, const QString& unvan)
{
    std::vector<TitledCard> out;
    c.each(QStringLiteral("SELECT Ana_Hs, Grupkod, MID1, MID2 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid"),
           {unvan}, [&](const db::Row& r) {
               out.push_back(TitledCard{PostingAccount{int(r.integer(0)), r.text(1), r.text(2)}, r.text(3)});
           });
    return out;
}

std::vector<ListedAccount> listedCardsOfTitle(db::Connection& c, const QString& unvan)
{
    std::vector<ListedAccount> out;
    c.each(QStringLiteral("SELECT MID2, TAMUNVAN, UNVAN FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid"),
           {unvan}, [&](const db::Row& r) { out.push_back(ListedAccount{r.text(0), r.text(1), r.text(2)}); });
    return out;
}

QString sharedTitleRefusal(const QString& title, const std::vector<TitledCard>& cards, const QString& box)
{
    QStringList codes;
    for (const TitledCard& card : cards) codes << card.code.trimmed();
    return QStringLiteral("\"%1\" Ünvanlı Birden Fazla Cari Hesap Var (%2). Lütfen Cari Hesabı Listeden Seçiniz. (%3)")
        .arg(title.trimmed(), codes.join(QStringLiteral(", ")), box);
}

std::optional<std::optional<QString>> liveFullTitleOfAccount(db::Connection& c, const PostingAccount& a)
{
    std::optional<std::optional<QString>> found;
    c.each(QStringLiteral("SELECT TAMUNVAN FROM Hesaplar WHERE Ana_Hs = ? AND Grupkod = ? AND MID1 = ? AND Sil = 0 "
                          "ORDER BY rowid LIMIT 1"),
           {a.cls, a.group, a.id}, [&](const db::Row& r) {
               found = db::isNull(r[0]) ? std::nullopt : std::optional<QString>(r.text(0));
           });
    return found;
}

}  // namespace accounts::store

namespace accounts::store {

void eachCardTitle(db::Connection& c, const std::function<void(const QString&)>& onTitle)
{
    c.each(QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE UNVAN IS NOT NULL"), {},
           [&](const db::Row& r) { onTitle(r.text(0)); });
}


}  // namespace accounts::store

// ---- what the document windows read of the cards ----
namespace accounts::store {

namespace {

std::optional<CardTitleAndAddress> liveCardAddressWhere(db::Connection& c, const QString& column, const QString& value)
{
    std::optional<CardTitleAndAddress> card;
    c.each(QStringLiteral("SELECT TAMUNVAN, Adres, YETKILI FROM Hesaplar WHERE %1 = ? AND Sil = 0 "
                          "ORDER BY rowid LIMIT 1")
               .arg(column),
           {value}, [&](const db::Row& r) {
               CardTitleAndAddress a;
               if (!db::isNull(r[0])) a.TAMUNVAN = r.text(0);
               if (!db::isNull(r[1])) a.Adres = r.text(1);
               if (!db::isNull(r[2])) a.YETKILI = r.text(2);
               card = a;
           });
    return card;
}

}  // namespace

std::optional<CardTitleAndAddress> liveCardAddress(db::Connection& c, const QString& unvan)
{
    return liveCardAddressWhere(c, QStringLiteral("UNVAN"), unvan);
}

std::optional<CardTitleAndAddress> liveCardAddressOf(db::Connection& c, const QString& mid1)
{
    return liveCardAddressWhere(c, QStringLiteral("MID1"), mid1);
}

}  // namespace accounts::store
