#include "core/ledger.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/basis.h"
#include "core/kinds.h"
#include "core/posting.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

namespace core {

namespace {

qint64 newEntry()
{
    return posting().NewEntryNumber.toLongLong();
}

// The account on either side of the header K: ?1 class, ?2 group, ?3 id.
const char* const CarriesAccount =
    "((K.B_Hs = ?1 AND K.B_Gr = ?2 AND K.B_MID = ?3) OR (K.A_Hs = ?1 AND K.A_Gr = ?2 AND K.A_MID = ?3))";

// What the write check of the tests is told writes the ledger's rows.
const char* const LedgersDoor = "the ledger's door";

QVariantList accountKey(const PostingAccount& a)
{
    return {a.cls, a.group, a.id};
}

}  // namespace

// The whole record from the Posting: no field keeps a value of an earlier posting.
void fillPostingRecord(const Posting& p)
{
    PostingRecord& r = posting();
    r.PostDate = p.date;
    r.PostDueDate = p.dueDate ? QVariant(*p.dueDate) : db::Null();
    r.PostDebitClass = p.debit.cls;
    r.PostDebitGroup = p.debit.group;
    r.PostDebitAccount = p.debit.id;
    r.PostCreditClass = p.credit.cls;
    r.PostCreditGroup = p.credit.group;
    r.PostCreditAccount = p.credit.id;
    r.PostDocumentType = p.documentType;
    r.PostDocumentNumber = p.documentNumber;
    r.PostTransactionType = p.transactionType;
    r.PostDescription = p.description;
    r.PostCurrency = currencyText(p.currency);
    r.PostRate = p.rate;
    r.PostDiscountRate = p.discountRate;
    r.PostDiscount = p.discount;
    r.PostUnitPrice = p.unitPrice;
    r.PostAmountLocal = p.amountLocal;
    r.PostAmountCurrency1 = p.amountCurrency1;
    r.PostAmountCurrency2 = p.amountCurrency2;
    r.PostVat = p.vat;
    r.PostStockCode = p.stockCode;
    r.PostQtyIn1 = p.qtyIn1;
    r.PostQtyOut1 = p.qtyOut1;
    r.PostQtyIn2 = p.qtyIn2;
    r.PostQtyOut2 = p.qtyOut2;
    r.PostUnit1 = p.unit1;
    r.PostUnit2 = p.unit2;
    r.PostLineText1 = p.lineText1;
    r.PostLineText2 = p.lineText2;
    r.PostWarehouse = p.warehouse;
    r.EditEntryNumber = QVariant();
}

qint64 post(db::Connection& c, const Posting& p, Kind kind)
{
    // The door is asked inside the caller's transaction (or one of its own),
    // so a card deleted meanwhile by another workstation is seen.
    const DoorScope door(LedgersDoor);
    db::Transaction t(c);
    if (auto refused = postingRefusal(c, p, kind)) throw PostingRefused(*refused);
    fillPostingRecord(p);
    switch (kind) {
    case Kind::Header: PostLedgerHeader(c); break;
    case Kind::MoneyLine: PostMoneyLine(c); break;
    case Kind::GoodsLine: PostGoodsLine(c); break;
    case Kind::OrderMoneyLine: PostOrderMoneyLine(c); break;
    case Kind::OrderGoodsLine: PostOrderGoodsLine(c); break;
    }
    t.commit();
    return newEntry();
}

namespace detail {
// Declared where BasisWrite, its only caller, is: a loaded document is
// rewritten only through its basis (core/basis.h). `stored` holds the
// posting's rows as the basis check read them in this transaction, when it
// did; `memo` is what the save's rewrites share.
qint64 rewritePosting(db::Connection& c, qint64 entry, const Posting& p, Kind kind, const StoredPosting* stored,
                      RewriteMemo* memo);

void requireRewritable(db::Connection& c, qint64 entry, const Posting& p, Kind kind, const StoredPosting* stored,
                       RewriteMemo* memo);

void requireRewritable(db::Connection& c, qint64 entry, const Posting& p, Kind kind, const StoredPosting* stored,
                       RewriteMemo* memo)
{
    // A cancelled header stays cancelled whatever its lines say: another
    // workstation deleted the document or took the posting out meanwhile.
    const QVariant cancelled = stored ? stored->header.value(QStringLiteral("sil"))
                                      : c.scalar(QStringLiteral("SELECT Sil FROM Kayit WHERE Kayit_No = ?"), {entry});
    if (!db::isEmpty(cancelled) && !db::isNull(cancelled) && cancelled.toLongLong() != 0)
        throw PostingChangedElsewhere();
    if (auto refused = postingRefusal(c, p, kind, memo)) throw PostingRefused(*refused);
}

qint64 rewritePosting(db::Connection& c, qint64 entry, const Posting& p, Kind kind, const StoredPosting* stored,
                      RewriteMemo* memo)
{
    const DoorScope door(LedgersDoor);
    db::Transaction t(c);
    requireRewritable(c, entry, p, kind, stored, memo);
    fillPostingRecord(p);
    posting().EditEntryNumber = static_cast<qlonglong>(entry);
    if (stored) {
        static const EditKind kinds[] = {EditKind::Header, EditKind::MoneyLine, EditKind::GoodsLine,
                                         EditKind::OrderMoneyLine, EditKind::OrderGoodsLine};
        EditStored(c, kinds[static_cast<int>(kind)], *stored, memo ? &memo->clerkOnly : nullptr);
    } else {
        switch (kind) {
        case Kind::Header: EditLedgerHeader(c); break;
        case Kind::MoneyLine: EditMoneyLine(c); break;
        case Kind::GoodsLine: EditGoodsLine(c); break;
        case Kind::OrderMoneyLine: EditOrderMoneyLine(c); break;
        case Kind::OrderGoodsLine: EditOrderGoodsLine(c); break;
        }
    }
    t.commit();
    return newEntry();
}
}  // namespace detail

bool CancelPosting(db::Connection& c, qint64 entry, std::optional<QString> userCode)
{
    const DoorScope door(LedgersDoor);
    const int changed =
        userCode ? c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1, User_Code = ? WHERE Sil = 0 AND Kayit_No = ?"),
                             {*userCode, entry})
                 : c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Sil = 0 AND Kayit_No = ?"), {entry});
    if (changed > 0) return true;
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit WHERE Kayit_No = ?"), {entry}));
}

void CancelPostings(db::Connection& c, const QList<qint64>& entries, std::optional<QString> userCode)
{
    const DoorScope door(LedgersDoor);
    db::Transaction t(c);
    for (qint64 entry : entries) CancelPosting(c, entry, userCode);
    t.commit();
}

void RemovePosting(db::Connection& c, qint64 entry)
{
    const DoorScope door(LedgersDoor);
    c.execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No = ?"), {entry});
}

void RemovePostingWithMoneyLine(db::Connection& c, qint64 entry)
{
    const DoorScope door(LedgersDoor);
    db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM Cari_H WHERE Kayit_No = ?"), {entry});
    c.execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No = ?"), {entry});
    t.commit();
}

EntryStamp entryStamp(db::Connection& c, qint64 entry)
{
    return entryStamps(c, {entry}).value(entry);
}

EntryState entryState(db::Connection& c, qint64 entry)
{
    EntryState s;
    c.each(QStringLiteral("SELECT (SELECT Sil FROM Kayit WHERE Kayit_No = ?1), "
                          "(SELECT Evrak_No FROM Kayit WHERE Kayit_No = ?1), "
                          "EXISTS (SELECT 1 FROM Cari_H WHERE Kayit_No = ?1)"),
           {entry}, [&](const db::Row& r) {
               s.exists = !db::isNull(r[0]);
               s.live = s.exists && r.integer(0) == 0;
               s.documentNumber = r.text(1);
               s.moneyLine = r.integer(2) != 0;
           });
    return s;
}

bool isOpeningPosting(int transactionType, int documentType)
{
    return transactionType == 1 && documentType == 0;
}

QString openingPostingCondition()
{
    return QStringLiteral("(K.islem_Kod = 1 AND K.Evrak_Kodu = 0)");
}

bool accountCarriesEntries(db::Connection& c, const PostingAccount& account, bool exceptOpenings)
{
    const QString sql = QStringLiteral("SELECT 1 FROM Kayit K WHERE %1 AND K.Sil = 0%2 LIMIT 1")
                            .arg(QLatin1String(CarriesAccount),
                                 exceptOpenings ? QStringLiteral(" AND NOT ") + openingPostingCondition() : QString());
    return !db::isEmpty(c.scalar(sql, accountKey(account)));
}

bool goodsCarryEntries(db::Connection& c, const QString& stockCode, bool exceptOpenings)
{
    const QString sql = QStringLiteral("SELECT 1 FROM Stok_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                       "WHERE H.Stok_Kodu = ? AND K.Sil = 0%1 LIMIT 1")
                            .arg(exceptOpenings ? QStringLiteral(" AND NOT ") + openingPostingCondition() : QString());
    return !db::isEmpty(c.scalar(sql, {stockCode}));
}

void CancelOpeningPostings(db::Connection& c, const PostingAccount& account)
{
    const DoorScope door(LedgersDoor);
    c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No IN (SELECT K.Kayit_No FROM Kayit K WHERE %1 "
                             "AND K.Sil = 0 AND %2)")
                  .arg(QLatin1String(CarriesAccount), openingPostingCondition()),
              accountKey(account));
}

namespace {
// The batch last read inside a write transaction, kept with the versions of
// the tables it stands on (Alis_Lot and the goods lines and headers its
// triggers count): a save that issues fuel on many lines reads it once while
// none of them moves; a purchase written meanwhile, a rollback or another
// connection's commit moves a version and it is read again.
struct LastBatch {
    const db::Connection* connection = nullptr;
    quint64 transaction = 0;
    db::TableVersion versions[3] = {};
    qint64 next = 0;
};
thread_local LastBatch lastBatch;

void batchVersions(db::Connection& c, db::TableVersion (&into)[3])
{
    into[0] = c.tableVersion(QStringLiteral("Alis_Lot"));
    into[1] = c.tableVersion(QStringLiteral("Stok_H"));
    into[2] = c.tableVersion(QStringLiteral("Kayit"));
}
}  // namespace

namespace detail {
bool batchStands(db::Connection& c)
{
    const quint64 transaction = db::writeTransactionSerial(c);
    if (transaction == 0 || lastBatch.connection != &c || lastBatch.transaction != transaction) return false;
    db::TableVersion versions[3] = {};
    batchVersions(c, versions);
    return std::equal(std::begin(versions), std::end(versions), std::begin(lastBatch.versions));
}

void batchStandsPast(db::Connection& c)
{
    batchVersions(c, lastBatch.versions);
}
}  // namespace detail

qint64 nextBatchNumber(db::Connection& c)
{
    const quint64 transaction = db::writeTransactionSerial(c);
    db::TableVersion versions[3] = {};
    if (transaction != 0) {
        batchVersions(c, versions);
        if (lastBatch.connection == &c && lastBatch.transaction == transaction &&
            std::equal(std::begin(versions), std::end(versions), std::begin(lastBatch.versions)))
            return lastBatch.next;
    }
    // The numeric batches of live purchases are counted per batch in Alis_Lot
    // (kept by the file's triggers): the highest is its last key, however many
    // issues took batches since the last purchase.
    const QVariant top = c.scalar(QStringLiteral("SELECT MAX(Lot_No) FROM Alis_Lot"));
    // A batch kept as text (none is written so) counts by its number, as before.
    const QVariant texts = c.scalar(QStringLiteral(
        "SELECT MAX(CAST(S.Lot_No AS REAL)) FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
        "WHERE S.Lot_No >= '' AND K.Sil = 0 AND K.Evrak_Kodu = 2"));
    std::optional<double> last;
    for (const QVariant& v : {top, texts})
        if (!db::isEmpty(v) && !db::isNull(v)) last = last ? std::max(*last, v.toDouble()) : v.toDouble();
    const qint64 next = last ? static_cast<qint64>(std::floor(*last)) + 1 : 1;
    lastBatch = LastBatch{};
    if (transaction != 0) {
        lastBatch.connection = &c;
        lastBatch.transaction = transaction;
        std::copy(std::begin(versions), std::end(versions), std::begin(lastBatch.versions));
        lastBatch.next = next;
    }
    return next;
}

}  // namespace core
