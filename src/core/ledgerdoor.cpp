// The rules of the ledger's door (core/ledger.h): a posting that cannot stand
// on paper is refused before anything of it is written.
#include "core/ledger.h"

#include <cmath>
#include <utility>

#include "core/catalogue.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

namespace core {

namespace {

const QString kAmount = QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.");
const QString kQuantity = QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.");
const QString kUnitPrice = QStringLiteral("Birim Fiyat Geçersiz. Lütfen Kontrol Ediniz.");
const QString kDiscount = QStringLiteral("İskonto Geçersiz. Lütfen Kontrol Ediniz.");
const QString kNothingMoved = QStringLiteral("Miktar Girilmemiş. Lütfen Kontrol Ediniz.");
const QString kCardNotLive = QStringLiteral("Cari Hesap Bulunamadı.");
const QString kItemNotLive = QStringLiteral("Stok Kartı Bulunamadı.");
const QString kSameSides = QStringLiteral("Borçlu ve Alacaklı Hesap Aynı Olamaz. Lütfen Kontrol Ediniz.");

Refusal refused(const QString& message, const QString& field)
{
    return Refusal{message, field};
}

// A value that may be 0: finite, not below 0, below the one limit.
bool sized(double v)
{
    return std::isfinite(v) && v >= 0 && v < HighestAmount;
}

bool percentage(double v)
{
    return std::isfinite(v) && v >= 0 && v <= 100;
}

// A side of a card class names a live card by its whole key: the card's class
// and group as well as its id (a customer's id under the suppliers' class, or
// under a group it is not in, names no card). Other accounts (cash, the
// chart's fixed accounts, VAT, items, warehouses, personnel) are not cards.
// Both sides in one read: whether each stands.
std::pair<bool, bool> sidesStand(db::Connection& c, const PostingAccount& debit, const PostingAccount& credit)
{
    std::pair<bool, bool> stand{true, true};
    c.each(QStringLiteral(
               "SELECT NOT EXISTS (SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ?1) OR EXISTS (SELECT 1 FROM Hesaplar "
               "WHERE MID1 = ?3 AND Ana_Hs = ?1 AND IFNULL(Grupkod, '') = ?2 AND Sil = 0), "
               "NOT EXISTS (SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ?4) OR EXISTS (SELECT 1 FROM Hesaplar "
               "WHERE MID1 = ?6 AND Ana_Hs = ?4 AND IFNULL(Grupkod, '') = ?5 AND Sil = 0)"),
           {debit.cls, debit.group, debit.id, credit.cls, credit.group, credit.id}, [&](const db::Row& r) {
               stand = {r.integer(0) != 0, r.integer(1) != 0};
           });
    return stand;
}

bool sameAccount(const PostingAccount& a, const PostingAccount& b)
{
    return a.cls == b.cls && a.group.trimmed().compare(b.group.trimmed(), Qt::CaseInsensitive) == 0 &&
           a.id.trimmed().compare(b.id.trimmed(), Qt::CaseInsensitive) == 0;
}

// The amount as the money line stores it; 0 and values that are no number
// need no pattern (each pattern is a read of the settings).
double rounded(db::Connection& c, double v, Currency cur)
{
    return std::isfinite(v) && v != 0 ? roundToPattern(v, amountPattern(c, cur)) : v;
}

bool isVatPosting(const Posting& p)
{
    for (const PostingAccount& a : {p.debit, p.credit})
        if (a.cls == accounts::VatPaidClass || a.cls == accounts::VatChargedClass) return true;
    return false;
}

}  // namespace

std::optional<Refusal> postingRefusal(db::Connection& c, const Posting& given, Kind kind)
{
    return detail::postingRefusal(c, given, kind, nullptr);
}

namespace {
// The sides asked about in this thread's write transaction, while the cards
// and their classes stand as they were asked (no write to either table, no
// rollback): a save of several postings between the same accounts asks once.
QHash<QString, std::pair<bool, bool>>* sidesOfTransaction(db::Connection& c)
{
    thread_local struct {
        const db::Connection* connection = nullptr;
        quint64 transaction = 0;
        db::TableVersion cards, classes;
        QHash<QString, std::pair<bool, bool>> sides;
    } known;
    const quint64 transaction = db::writeTransactionSerial(c);
    if (transaction == 0) return nullptr;
    const db::TableVersion cards = c.tableVersion(QStringLiteral("Hesaplar"));
    const db::TableVersion classes = c.tableVersion(QStringLiteral("Ana_Hesaplar"));
    if (known.connection != &c || known.transaction != transaction || known.cards != cards ||
        known.classes != classes) {
        known.connection = &c;
        known.transaction = transaction;
        known.cards = cards;
        known.classes = classes;
        known.sides.clear();
    }
    return &known.sides;
}
}  // namespace

namespace {
using detail::RewriteMemo;

// Whether each side stands (a card side names a live card): a rewrite asks
// the memo of its save first, any posting its write transaction's answers:
// the same account, the same answer, on either side (a card's opening
// credited in one currency and debited in another asks once). Each account
// is kept under its own key, its answer twice.
std::pair<bool, bool> sidesStandAsked(db::Connection& c, const Posting& given, RewriteMemo* memo)
{
    QHash<QString, std::pair<bool, bool>>* asked = memo ? &memo->sides : sidesOfTransaction(c);
    const auto keyOf = [](const PostingAccount& a) {
        return QString::number(a.cls) + QLatin1Char('\x1f') + a.group + QLatin1Char('\x1f') + a.id;
    };
    std::optional<bool> debitKnown, creditKnown;
    QString debitKey, creditKey;
    if (asked) {
        debitKey = keyOf(given.debit);
        creditKey = keyOf(given.credit);
        if (const auto found = asked->constFind(debitKey); found != asked->cend()) debitKnown = found->first;
        if (const auto found = asked->constFind(creditKey); found != asked->cend()) creditKnown = found->first;
    }
    if (debitKnown && creditKnown) return {*debitKnown, *creditKnown};
    const auto [debit, credit] = sidesStand(c, given.debit, given.credit);
    if (asked) {
        asked->insert(debitKey, {debit, debit});
        asked->insert(creditKey, {credit, credit});
    }
    return {debit, credit};
}

// The sides: each stands, and they are two accounts (a posting moves value
// from one account to another).
std::optional<Refusal> sidesRefusal(db::Connection& c, const Posting& given, RewriteMemo* memo)
{
    const auto [debitStands, creditStands] = sidesStandAsked(c, given, memo);
    if (!debitStands) return refused(kCardNotLive, field::Debit);
    if (!creditStands) return refused(kCardNotLive, field::Credit);
    if (sameAccount(given.debit, given.credit)) return refused(kSameSides, field::Credit);
    return std::nullopt;
}

// Sizes, one field at a time so that the refusal names it.
std::optional<Refusal> sizesRefusal(const Posting& p, bool goods)
{
    struct Field { double value; const QString& name; const QString& message; };
    const Field money[] = {{p.amountLocal, field::AmountLocal, kAmount},     {p.amountCurrency1, field::AmountCurrency1, kAmount},
                           {p.amountCurrency2, field::AmountCurrency2, kAmount}, {p.unitPrice, field::UnitPrice, kUnitPrice},
                           {p.discount, field::Discount, kDiscount}};
    for (const Field& f : money)
        if (!sized(f.value)) return refused(f.message, f.name);
    if (!percentage(p.discountRate)) return refused(kDiscount, field::DiscountRate);
    if (!percentage(p.vat)) return refused(*vatRateRefusal(std::nullopt), field::Vat);
    if (!std::isfinite(p.rate) || p.rate < 0 || p.rate > HighestRate)
        return refused(*rateRefusal(p.currency == Currency::YTL ? Currency::USD : p.currency, std::nullopt), field::Rate);
    if (goods) {
        const Field quantities[] = {{p.qtyIn1, field::QtyIn1, kQuantity}, {p.qtyOut1, field::QtyOut1, kQuantity},
                                    {p.qtyIn2, field::QtyIn2, kQuantity}, {p.qtyOut2, field::QtyOut2, kQuantity}};
        for (const Field& f : quantities)
            if (!sized(f.value)) return refused(f.message, f.name);
    }
    return std::nullopt;
}

// The amount the posting carries in its own currency, and its field.
double ownAmount(const Posting& p)
{
    return p.currency == Currency::USD ? p.amountCurrency1 : p.currency == Currency::EURO ? p.amountCurrency2 : p.amountLocal;
}
const QString& ownField(const Posting& p)
{
    return p.currency == Currency::USD ? field::AmountCurrency1
         : p.currency == Currency::EURO ? field::AmountCurrency2
                                        : field::AmountLocal;
}

// A foreign posting converts with its rate, and its local amount is its own
// amount converted, within the rounding of both amounts. The other foreign
// column, where a document fills it, is that day's conversion at a rate the
// posting does not carry. An opening states a balance in its own currency
// alone: a foreign one carries no local amount, which nothing would convert
// or agree with.
std::optional<Refusal> foreignRefusal(db::Connection& c, const Posting& p)
{
    if (p.currency == Currency::YTL) return std::nullopt;
    if (isOpeningPosting(p.transactionType, p.documentType))
        return p.amountLocal != 0 ? std::optional<Refusal>(refused(kAmount, field::AmountLocal)) : std::nullopt;
    if (const auto no = rateRefusal(p.currency, p.rate)) return refused(*no, field::Rate);
    if (const auto no = conversionRefusal(p.amountLocal, ownAmount(p), p.rate,
                                          decimalsOfPattern(amountPattern(c, Currency::YTL)),
                                          decimalsOfPattern(amountPattern(c, p.currency))))
        return refused(*no, field::AmountLocal);
    return std::nullopt;
}

// A goods line moves a quantity of a live item; a money line moves money,
// but for an opening kept at 0 and a VAT posting: the VAT of a rate of 0, or
// one that rounds to 0 (whether a VAT agrees with its net is the document's
// rule, which knows the net).
std::optional<Refusal> movesRefusal(db::Connection& c, const Posting& p, Kind kind, RewriteMemo* memo)
{
    const double own = ownAmount(p);
    if (kind == Kind::GoodsLine || kind == Kind::OrderGoodsLine) {
        const bool moves = p.qtyIn1 > 0 || p.qtyOut1 > 0 || p.qtyIn2 > 0 || p.qtyOut2 > 0;
        if (!moves) return refused(own > 0 ? kNothingMoved : kQuantity, field::QtyIn1);
        const auto known = memo ? memo->items.constFind(p.stockCode) : QHash<QString, bool>::const_iterator();
        const bool live =
            memo && known != memo->items.cend()
                ? known.value()
                : !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Stok_Tanim WHERE SID2 = ? AND Sil = 0"), {p.stockCode}));
        if (memo) memo->items.insert(p.stockCode, live);
        if (!live) return refused(kItemNotLive, field::StockCode);
    } else if (kind == Kind::MoneyLine && !(own > 0)) {
        if (!isOpeningPosting(p.transactionType, p.documentType) && !isVatPosting(p)) return refused(kAmount, ownField(p));
    }
    return std::nullopt;
}
}  // namespace

std::optional<Refusal> detail::postingRefusal(db::Connection& c, const Posting& given, Kind kind, RewriteMemo* memo)
{
    if (auto no = sidesRefusal(c, given, memo)) return no;
    if (kind == Kind::Header) return std::nullopt;
    // The amounts as they will be stored: a money line rounds them to their
    // patterns, so 0,004 is stored as 0,00 and 99.999.999.999,996 as the limit
    // itself; the rules hold the stored value. Order lines keep them as given.
    Posting p = given;
    if (kind == Kind::MoneyLine || kind == Kind::GoodsLine) {
        p.amountLocal = rounded(c, p.amountLocal, Currency::YTL);
        p.amountCurrency1 = rounded(c, p.amountCurrency1, Currency::USD);
        p.amountCurrency2 = rounded(c, p.amountCurrency2, Currency::EURO);
    }
    if (auto no = sizesRefusal(p, kind == Kind::GoodsLine || kind == Kind::OrderGoodsLine)) return no;
    if (auto no = foreignRefusal(c, p)) return no;
    return movesRefusal(c, p, kind, memo);
}

}  // namespace core
