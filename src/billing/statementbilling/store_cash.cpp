#include "billing/statementbilling/store_cash.h"

#include "core/cardkey.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/numbering.h"
#include "masterdata/accounts/store.h"
#include "masterdata/accounts/store_titles.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"
#include "platform/text/input.h"

#include <QSet>
#include <stdexcept>

namespace billing::statementbilling::store {

namespace {

constexpr int kCustomerClass = 120, kSupplierClass = 320;

// A refusal of the save: nothing written.
struct CashRefused {
    core::Refusal refusal;
};
[[noreturn]] void refuseCash(const QString& message, const QString& field) {
    throw CashRefused{core::Refusal{message, field}};
}

// A key text as a whole number; nullopt for anything else.
std::optional<qint64> cashKey(const QString& text) {
    bool ok = false;
    const qint64 k = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return k;
}

// An account by name: the live card of that title, else the first account
// without a card of that name. A title several live cards have names none of
// them: nullopt, with the cards in `shared` when asked for. `live` tells a
// card found live just now by its title.
std::optional<core::PostingAccount> cashAccountNamed(db::Connection& c, const QString& name,
                                                     std::vector<accounts::store::TitledCard>* shared = nullptr,
                                                     bool* live = nullptr) {
    std::vector<accounts::store::TitledCard> cards = accounts::store::liveCardsOfTitle(c, name);
    if (cards.size() == 1) {
        if (live) *live = true;
        return cards.front().account;
    }
    if (cards.size() > 1) {
        if (shared) *shared = std::move(cards);
        return std::nullopt;
    }
    return fleet::store::otherAccountNamed(c, name);
}

// An account as the save takes it: the held one (loaded or picked) while its
// name is unchanged; a title typed anew that several live cards have is
// refused naming them, never posted to one of them. `live`: a card found
// live just now by its title (its group and id read as stored, none empty).
std::optional<core::PostingAccount> cashSide(db::Connection& c, const QString& name,
                                             const std::optional<core::PostingAccount>& loaded,
                                             const QString& loadedName, bool& live) {
    live = false;
    if (loaded && name == loadedName) return core::currentCardKey(c, *loaded);
    std::vector<accounts::store::TitledCard> shared;
    const auto account = cashAccountNamed(c, name, &shared, &live);
    // An empty group or id may be a Null the card's look-up by its key misses.
    live = live && account && !account->group.isEmpty() && !account->id.isEmpty();
    if (!shared.empty()) refuseCash(accounts::store::sharedTitleRefusal(name, shared, QStringLiteral("Cari Hesap")),
                                    field::Account);
    return account;
}

// A side that names a card whose card is no longer live (deleted at another
// workstation since the load).
bool cardGone(db::Connection& c, const core::PostingAccount& a) {
    return (a.cls == kCustomerClass || a.cls == kSupplierClass) && !accounts::store::liveTitleOfAccount(c, a);
}

// A type's class on one side as a number (islem keeps it as text, possibly a
// packed account); nullopt when it is no whole number.
std::optional<int> cashClassOf(const QString& text) {
    bool ok = false;
    const int cls = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return cls;
}

LoadedAccount cashAccountName(db::Connection& c, const core::PostingAccount& a) {
    LoadedAccount out;
    out.account = a;
    const auto found = (a.cls == kCustomerClass || a.cls == kSupplierClass) ? accounts::store::liveTitleOfAccount(c, a)
                                                                             : fleet::store::otherAccountNameOf(c, a);
    if (found) {
        out.found = true;
        out.name = *found;
    }
    return out;
}

// The names offered for a side of class cls; Null names counted, not listed.
// Each name once, kept in the order read: a set beside the list, so a class of
// tens of thousands of cards costs one look-up per card, not a search of the
// list so far.
void cashNamesOfClass(db::Connection& c, const QString& clsText, QStringList& names, int& nulls) {
    const auto cls = cashClassOf(clsText);
    if (!cls) throw AppError(err::SyntaxError, QStringLiteral("Hesap sınıfı sayı değil: \"%1\"").arg(clsText));
    bool nullSeen = false;
    QSet<QString> seen(names.cbegin(), names.cend());
    const auto add = [&](const std::optional<QString>& n) {
        if (!n) {
            nullSeen = true;
            return;
        }
        if (seen.contains(*n)) return;
        seen.insert(*n);
        names << *n;
    };
    fleet::store::eachCashOfferedAccountName(c, *cls, add);
    accounts::store::eachLiveTitleOfClass(c, *cls, add);
    nulls = nullSeen ? 1 : 0;   // names are listed once: so is the Null
}

}  // namespace

namespace {

// The transaction of a key as stored, with its basis: what a save checks and
// a refusal compares. The names the window offers for the sides are no part of
// it (cashOfferedNames): they grow with the cards, and a save or a delete reads
// this inside its write transaction.
std::optional<LoadedCashTransaction> readCashTransaction(db::Connection& c, const std::optional<qint64>& key) {
    std::optional<LoadedCashTransaction> found;
    c.each(QStringLiteral(
               "SELECT ch.Vade, k.Tarih, k.Evrak_No, i.islem, ch.Aciklama, ch.islem_Dvz, ch.Doviz_Kuru, "
               "ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, k.B_Hs, k.B_Gr, k.B_MID, k.A_Hs, k.A_Gr, k.A_MID, k.Sil "
               "FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No JOIN islem i ON i.islem_Kod = k.islem_Kod "
               "JOIN Evrak_Turu e ON e.Evrak_Kodu = k.Evrak_Kodu WHERE k.Kayit_No = ? LIMIT 1"),
           {*key}, [&](const db::Row& r) {
               // Every column the window shows but the due date must hold a value.
               for (int i = 1; i <= 15; ++i) r.required(i);
               LoadedCashTransaction l;
               l.key = *key;
               l.date = r.date(1).value_or(QDate());
               l.dueDate = r.date(0).value_or(l.date);
               l.documentNumber = r.text(2);
               l.type = r.text(3);
               l.description = r.text(4);
               l.currency = r.text(5);
               l.rate = r.number(6);
               l.local = r.number(7);
               l.usd = r.number(8);
               l.euro = r.number(9);
               l.debit.account = {int(r.integer(10)), r.text(11), r.text(12)};
               l.credit.account = {int(r.integer(13)), r.text(14), r.text(15)};
               l.deleted = !db::isNull(r[16]) && r.integer(16) != 0;
               found = l;
           });
    if (!found) return std::nullopt;
    LoadedCashTransaction& l = *found;
    l.debit = cashAccountName(c, l.debit.account);
    l.credit = cashAccountName(c, l.credit.account);
    const auto type = core::transactionTypeNamed(c, l.type.trimmed());
    l.typeNamed = type.has_value();
    l.basis.notePosting(c, l.key);
    return found;
}

// The names the window offers for each side of the loaded type: only shown,
// so read after the load's snapshot has ended, holding up no other desk's commit.
void cashOfferedNames(db::Connection& c, LoadedCashTransaction& l) {
    const auto type = core::transactionTypeNamed(c, l.type.trimmed());
    if (!type) return;
    cashNamesOfClass(c, type->credit, l.creditNames, l.creditNulls);
    cashNamesOfClass(c, type->debit, l.debitNames, l.debitNulls);
}

}  // namespace

namespace {


// The amounts and the rate as the save posts them.
struct CashMoney {
    core::Currency currency = core::Currency::YTL;
    double rate = 0, local = 0, usd = 0, euro = 0;
};

// The rate first: the amounts of a foreign transaction are read against it.
// Only a foreign transaction converts: its rate passes the money rule; a YTL
// one posts none, whatever the rate box holds.
double cashRate(core::Currency currency, const QString& typed) {
    if (currency == core::Currency::YTL) return 0;
    const auto rate = text::parseNumber(typed.trimmed());
    if (const auto no = core::rateRefusal(currency, rate)) refuseCash(*no, field::Rate);
    return *rate;
}

// The amount boxes read in the window's order; a box that holds no number is
// refused on it. A USD or EURO transaction is typed in its own amount box; the
// other boxes, disabled then, follow it at the rates: a refusal of one of them
// is a refusal of what was typed, and names the box typed in. The amount of
// the transaction's currency is what changes hands: above 0; none of the
// others below 0 or past the limit; the local amount is the foreign one
// converted at the rate.
CashMoney cashMoney(db::Connection& c, const CashTransaction& t) {
    CashMoney m;
    const auto currency = core::currencyOf(t.currency);
    if (!currency) throw AppError(err::TypeMismatch, QStringLiteral("Para birimi: \"%1\"").arg(t.currency));
    m.currency = *currency;
    m.rate = cashRate(m.currency, t.rate);
    const struct {
        const QString& text;
        const QString& field;
    } boxes[3] = {{t.local, field::Local}, {t.euro, field::Euro}, {t.usd, field::Usd}};
    const int own = m.currency == core::Currency::YTL ? 0 : m.currency == core::Currency::EURO ? 1 : 2;
    const auto typedBox = [&](int i) { return boxes[own != 0 ? own : i].field; };
    double amounts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto n = text::parseNumber(boxes[i].text.trimmed());
        if (!n) refuseCash(*core::amountRefusal(std::nullopt), typedBox(i));
        amounts[i] = *n;
    }
    m.local = amounts[0];
    m.euro = amounts[1];
    m.usd = amounts[2];
    if (m.local == 0 && m.euro == 0 && m.usd == 0) refuseCash(kNoAmount, typedBox(0));
    for (int i = 0; i < 3; ++i)
        if (i == own ? core::amountRefusal(amounts[i]).has_value() : core::sizeRefusal(amounts[i]).has_value())
            refuseCash(*core::amountRefusal(std::nullopt), typedBox(i));
    if (m.currency != core::Currency::YTL)
        if (const auto no = core::conversionRefusal(m.local, amounts[own], m.rate,
                                                    core::decimalsOfPattern(core::amountPattern(c, core::Currency::YTL)),
                                                    core::decimalsOfPattern(core::amountPattern(c, m.currency))))
            refuseCash(*no, typedBox(0));
    return m;
}

// A text box's text within its column (control characters dropped).
QString cashColumnText(const QString& typed, const QString& label, const QString& field) {
    const auto text = text::forColumn(typed, text::UndeclaredColumnSize);
    if (!text) refuseCash(QStringLiteral("%1 En Fazla %2 Karakter Olabilir.").arg(label).arg(text::UndeclaredColumnSize),
                          field);
    return *text;
}

// The type, its document type and both sides, as the posting carries them.
void cashParties(db::Connection& c, const CashTransaction& t, core::Posting& p) {
    const auto type = core::transactionTypeNamed(c, t.type.trimmed());
    if (!type) refuseCash(kWrongTypeOrAccount, field::Type);
    if (!type->documentType)
        throw AppError(err::InvalidUseOfNull, QStringLiteral("İşlem türünün evrak kodu boş: %1").arg(t.type));
    if (!core::documentTypeExists(c, *type->documentType)) refuseCash(kNoDocumentType, field::Type);
    bool creditLive = false, debitLive = false;
    const auto credit = cashSide(c, t.credit, t.loadedCredit, t.loadedCreditName, creditLive);
    if (!credit) refuseCash(kWrongTypeOrAccount, field::CreditSide);
    const auto debit = cashSide(c, t.debit, t.loadedDebit, t.loadedDebitName, debitLive);
    if (!debit) refuseCash(kWrongTypeOrAccount, field::DebitSide);
    // The account shown in "Cari Hesap" whose card went meanwhile: said on that
    // box. A card its title found live a moment ago is not asked again (the
    // ledger's door asks once more inside the transaction).
    if ((!creditLive && cardGone(c, *credit)) || (!debitLive && cardGone(c, *debit)))
        refuseCash(kCardGone, field::Account);
    p.documentType = *type->documentType;
    p.transactionType = type->code;
    p.debit = *debit;
    p.credit = *credit;
}

// The posting of the window's fields: everything read and looked up before
// the first write.
core::Posting cashPosting(db::Connection& c, const CashTransaction& t) {
    const CashMoney m = cashMoney(c, t);
    core::Posting p;
    p.documentNumber = cashColumnText(t.documentNumber, QStringLiteral("Evrak No."), field::DocumentNumber);
    p.description = cashColumnText(t.description, QStringLiteral("Açıklama"), field::Description);
    cashParties(c, t, p);
    p.date = t.date;
    p.dueDate = t.dueDate;
    p.currency = m.currency;
    p.rate = m.rate;
    p.amountLocal = m.local;
    p.amountCurrency1 = m.usd;
    p.amountCurrency2 = m.euro;
    // Neither VAT nor discount belongs to a cash transaction: stored as 0.
    p.vat = 0;
    p.discountRate = 0;
    p.discount = 0;
    p.unitPrice = 0;
    return p;
}

// The transaction of the key as the save may write it: there, with its money
// line, live, and the one the window loaded.
void requireCashKey(db::Connection& c, qint64 key, const core::Basis& basis,
                    const std::optional<LoadedCashTransaction>& shownAs) {
    const core::EntryState state = core::entryState(c, key);
    if (!state.exists || !state.moneyLine) refuseCash(kNotFound, field::Key);
    // A deleted transaction is on no account: writing it again would say
    // "saved" of a collection nobody sees. Another workstation deleted it
    // only if the window showed it live.
    if (!state.live)
        refuseCash(basis.holdsPosting(key) && !(shownAs && shownAs->deleted) ? kDeletedMeanwhile : kDeletedShown,
                   field::Key);
    // Only the transaction loaded is written: a number typed over another's
    // is said to be that other transaction's.
    if (!basis.holdsPosting(key)) refuseCash(kNumberOfAnother, field::Key);
}

CashSaveOutcome savedCash(db::Connection& c, const CashTransaction& t) {
    core::Posting p = cashPosting(c, t);
    std::optional<qint64> key;
    if (!t.key.trimmed().isEmpty()) {
        key = cashKey(t.key);
        if (!key) refuseCash(kNotFound, field::Key);
        requireCashKey(c, *key, t.basis, t.shownAs);
    }
    // Changed at another workstation since the load (or since the reads
    // above): not written over.
    core::BasisWrite tr(c, key ? t.basis : core::Basis{}, field::Key);
    if (key) tr.requireHoldsPosting(*key, field::Key);
    // A text of blanks is not empty: it draws nothing and posts as "".
    p.documentNumber = p.documentNumber.isEmpty()
                           ? QStringLiteral("K") + QString::number(core::NextDocumentNumber(c, QStringLiteral("K"), true))
                           : p.documentNumber.trimmed();
    const qint64 entry = key ? tr.rewrite(*key, p, core::Kind::MoneyLine, field::Key)
                             : core::post(c, p, core::Kind::MoneyLine);
    // The transaction as saved, read with the stamp of its posting: that
    // stamp is the next basis too, read once.
    CashSaveOutcome out;
    out.saved = readCashTransaction(c, entry);
    if (out.saved) {
        tr.next() = out.saved->basis;
    } else {
        tr.next() = core::Basis{};
        tr.next().notePosting(c, entry);
    }
    out.basis = tr.commit();
    out.documentNumber = p.documentNumber;
    out.entry = entry;
    return out;
}

}  // namespace

std::optional<core::PostingAccount> accountNamed(db::Connection& c, const QString& name) {
    return cashAccountNamed(c, name);
}

namespace {
core::Refusal cashChangedRefusal(const std::optional<LoadedCashTransaction>& was,
                                 const std::optional<LoadedCashTransaction>& now, core::Undone undone);
}  // namespace

CashSaveOutcome saveCashTransaction(db::Connection& c, const CashTransaction& t) {
    try {
        return savedCash(c, t);
    } catch (const CashRefused& no) {
        CashSaveOutcome out;
        out.refusal = no.refusal;
        return out;
    } catch (const core::PostingChangedElsewhere&) {
        // Rolled back: said for what it is, the transaction deleted or
        // changed at another workstation since it was read.
        const auto key = cashKey(t.key);
        CashSaveOutcome out;
        out.refusal = key && !core::entryState(c, *key).live
                          ? core::Refusal{kDeletedMeanwhile, field::Key}
                          : cashChangedRefusal(t.shownAs, key ? readCashTransaction(c, key) : std::nullopt,
                                           core::Undone::Save);
        return out;
    }
}

std::optional<LoadedCashTransaction> loadCashTransaction(db::Connection& c, const QString& keyText) {
    const auto key = cashKey(keyText);
    if (!key) return std::nullopt;
    std::optional<LoadedCashTransaction> found;
    {
        // The transaction and the stamp of its posting in one snapshot.
        db::ReadTransaction snapshot(c);
        found = readCashTransaction(c, key);
    }
    if (found) cashOfferedNames(c, *found);
    core::afterLoad();
    return found;
}

bool deleteCashTransaction(db::Connection& c, qint64 key, const core::Basis* shown,
                           const LoadedCashTransaction* shownAs) {
    // A transaction another workstation deleted meanwhile is gone, not
    // changed: asked before the basis is checked.
    core::BasisWrite t(c, shown ? *shown : core::Basis{}, core::BasisWrite::CheckLater{}, field::Key);
    const core::EntryState state = core::entryState(c, key);
    if (!state.exists) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt bulunamadı: %1").arg(key));
    if (!state.live) return false;
    try {
        t.requireUnchanged();
        if (shown) t.requireHoldsPosting(key, field::Key);
    } catch (core::PostingChangedElsewhere& e) {
        e.refusal = cashChangedRefusal(shownAs ? std::optional(*shownAs) : std::nullopt, readCashTransaction(c, key),
                                   core::Undone::Delete);
        throw;
    }
    t.cancel(key);
    t.commit();
    return true;
}

const core::RecordKind& cashTransactionKind() {
    static const core::RecordKind kind = [] {
        const auto shown = [](const char* name, const char* label, const QString& box) {
            return core::Column{QString::fromLatin1(name), core::Reads::AsStored, QString::fromUtf8(label), box, {}, false};
        };
        core::RecordKind k{QStringLiteral("Kayit"), QStringLiteral("Kayit_No")};
        k.columns = {
            shown("Tarih", "Tarih", QStringLiteral("DtTrh")),
            shown("Vade", "Vade Tarihi", QStringLiteral("DtVade")),
            shown("Evrak_No", "Evrak No.", field::DocumentNumber),
            shown("islem_Kod", "İşlem Türü", field::Type),
            shown("Aciklama", "Açıklama", field::Description),
            shown("islem_Dvz", "Para Birimi", QStringLiteral("CmbPrBrm")),
            shown("Tutar_Ytl", "Tutar YTL", field::Local),
            shown("Tutar_Dvz1", "Tutar USD", field::Usd),
            shown("Tutar_Dvz2", "Tutar EURO", field::Euro),
            shown("Doviz_Kuru", "Döviz Kuru", QStringLiteral("TxtKur")),
            shown("B_MID", "Cari Hesap", field::Account),
            shown("A_MID", "Cari Hesap", field::Account),
        };
        k.part = QStringLiteral("Bu İşlem");
        k.reopenWhat = QStringLiteral("İşlemi");
        return k;
    }();
    return kind;
}

namespace {

// A transaction as the window shows it, by the column of the kind that shows
// each field: a side is its account and the name shown for it. Every column of
// the kind is read; one this does not know is the program's fault.
core::RowValues cashReading(const LoadedCashTransaction& t) {
    // A value as the window compares it: a number by value (0 and -0 alike).
    const auto number = [](double v) { return QByteArray::number(v == 0 ? 0.0 : v, 'g', 17); };
    const auto account = [](const LoadedAccount& a) {
        // No name found reads otherwise than any name, "" too.
        const QString name = a.name ? QLatin1Char('=') + *a.name : QString();
        return QStringList{QString::number(a.account.cls), a.account.group, a.account.id, name}
            .join(QChar(31))
            .toUtf8();
    };
    const QHash<QString, QByteArray> fields{
        {QStringLiteral("Tarih"), t.date.toString(Qt::ISODate).toUtf8()},
        {QStringLiteral("Vade"), t.dueDate.toString(Qt::ISODate).toUtf8()},
        {QStringLiteral("Evrak_No"), t.documentNumber.toUtf8()},
        {QStringLiteral("islem_Kod"), t.type.toUtf8()},
        {QStringLiteral("Aciklama"), t.description.toUtf8()},
        {QStringLiteral("islem_Dvz"), t.currency.toUtf8()},
        {QStringLiteral("Tutar_Ytl"), number(t.local)},
        {QStringLiteral("Tutar_Dvz1"), number(t.usd)},
        {QStringLiteral("Tutar_Dvz2"), number(t.euro)},
        {QStringLiteral("Doviz_Kuru"), number(t.rate)},
        {QStringLiteral("B_MID"), account(t.debit)},
        {QStringLiteral("A_MID"), account(t.credit)},
    };
    core::RowValues row;
    for (const core::Column& col : cashTransactionKind().columns) {
        const auto it = fields.constFind(col.name);
        if (it == fields.cend())
            throw std::logic_error("a column of the cash transaction not read: " + col.name.toStdString());
        row.insert(col.name, it.value());
    }
    return row;
}

}  // namespace

const core::Column* changedCashColumn(const LoadedCashTransaction& was, const LoadedCashTransaction& now) {
    return core::changedColumnOf(cashTransactionKind(), cashReading(was), cashReading(now)).column;
}

QString changedCashField(const LoadedCashTransaction& was, const LoadedCashTransaction& now) {
    const core::Column* col = changedCashColumn(was, now);
    return col ? col->label : QString();
}

namespace {

// The refusal of a transaction changed at another workstation: the first
// field that reads otherwise named and its box focused; the number's box when
// none can be named.
core::Refusal cashChangedRefusal(const std::optional<LoadedCashTransaction>& was,
                             const std::optional<LoadedCashTransaction>& now, core::Undone undone) {
    const core::Column* col = was && now ? changedCashColumn(*was, *now) : nullptr;
    const core::Found found{core::RecordStanding::Changed, {}, col ? col->label : QString(), col ? col->box : QString()};
    return {core::refusalText(cashTransactionKind(), found, undone), col ? col->box : field::Key};
}

}  // namespace

QString changedMeanwhile(const std::optional<LoadedCashTransaction>& was,
                         const std::optional<LoadedCashTransaction>& now, core::Undone undone) {
    return cashChangedRefusal(was, now, undone).message;
}

bool cashGoesToCredit(db::Connection& c, const QString& typeName, int cashClass) {
    const auto type = core::transactionTypeNamed(c, typeName.trimmed());
    if (!type) return false;
    return cashClassOf(type->credit) == cashClass && cashClassOf(type->debit) != cashClass;
}

std::optional<CashAccount> cashAccountOf(db::Connection& c, core::Currency currency) {
    const qint64 id = currency == core::Currency::YTL ? 1 : currency == core::Currency::USD ? 2 : 3;
    const auto name = fleet::store::otherAccountName(c, id);
    if (!name) return std::nullopt;
    const auto account = fleet::store::otherAccountNamed(c, *name);
    if (!account) return std::nullopt;
    return CashAccount{*account, *name};
}

}  // namespace billing::statementbilling::store
