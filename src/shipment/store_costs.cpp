/*
 * Reads, writes and takes out the trip expenses and driver advances of a shipment, and reads the
 * money and credit side their postings were booked with. Readers run one query and fill a struct
 * per row, handed to a callback or returned. The three removals at the end share one path: open a
 * core::BasisWrite on the window's basis, require the postings in it, change rows and cancel
 * postings, note the changed row group again, and commit, which returns the new basis. That order
 * matters, since the requirement must fail before anything is written and the noting must see the
 * rows as changed.
 */
#include "shipment/store_costs.h"

#include "platform/apperror.h"
#include "core/basis.h"
#include "core/ledger.h"
#include "platform/db/db.h"
#include "shipment/store_basis.h"
#include "shipment/store_kinds.h"
#include "shipment/store_rows.h"

namespace shipment::store {

using namespace detail;

void saveExpense(db::Connection& c, const Expense& e) {
    // Aciklama is the expense vouchers' text: a trip expense leaves it as it stands.
    kinds::writeRow(c, kinds::tripExpense(), e.Kayit_No, nullptr, kinds::values(e));
}

namespace {
// Fields are taken by column name, so the function serves both queries on Masraf_H_Yd below,
// whatever the order of the table's columns.
Expense readExpense(const db::Row& r) {
    Expense e;
    e.Kayit_No = r.integer("Kayit_No");
    e.Sefer_No = r.integer("Sefer_No");
    e.tarih = r.date("tarih");
    e.Evrak_No = r.text("Evrak_No");
    e.Km = r.number("Km");
    e.Miktar = r.number("Miktar");
    e.Alinan_Firma = r.text("Alinan_Firma");
    e.Aciklama = r.text("Aciklama");
    e.Masraf_Kod = r.integer("Masraf_Kod");
    e.Arac_No = r.integer("Arac_No");
    e.Yer1 = r.text("Yer1");
    e.Yer2 = r.text("Yer2");
    e.Kdv_Kayit_No = optionalInteger(r, "Kdv_Kayit_No");
    e.Odeme_Kayit_No = optionalInteger(r, "Odeme_Kayit_No");
    return e;
}
}  // namespace

// The LEFT JOIN keeps a row whose header is gone (k.Kayit_No Null) beside one whose header is
// cancelled. EXISTS then asks for at least one live VAT or payment posting; o.Kayit_No > 0 keeps
// the 0 that means "none" from matching. Example: expense 50 cancelled, VAT 51 live, payment 0
// gives the row; once 51 is cancelled too, it drops out.
std::vector<Expense> tripExpensesWithoutPosting(db::Connection& c, qint64 seferNo) {
    std::vector<Expense> out;
    c.each(QStringLiteral("SELECT e.* FROM Masraf_H_Yd e LEFT JOIN Kayit k ON k.Kayit_No = e.Kayit_No "
                          "WHERE e.Sefer_No = ? AND (k.Kayit_No IS NULL OR k.Sil <> 0) AND EXISTS ("
                          "SELECT 1 FROM Kayit o WHERE o.Sil = 0 AND o.Kayit_No > 0 AND "
                          "o.Kayit_No IN (e.Kdv_Kayit_No, e.Odeme_Kayit_No)) ORDER BY e.Kayit_No"),
           {seferNo}, [&](const db::Row& r) { out.push_back(readExpense(r)); });
    return out;
}

// The expense posting is not looked at here: a row whose posting is cancelled or gone is handed
// over as well, unlike the advances below.
void eachExpense(db::Connection& c, qint64 seferNo, const std::function<void(const Expense&)>& onExpense) {
    c.each(QStringLiteral("SELECT * FROM Masraf_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) { onExpense(readExpense(r)); });
}

// ---- the trip-expense step of the save ------------------------------------------------------

bool expenseRowStored(db::Connection& c, qint64 kayitNo) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_H_Yd WHERE Kayit_No = ? LIMIT 1"), {kayitNo}));
}

void saveAdvance(db::Connection& c, const Advance& a, std::optional<qint64> movedFrom) {
    // The existence check and the write it decides belong to one transaction.
    db::Transaction t(c);
    const core::Values now = kinds::values(a);
    // Example: a line first posted as 850 and now as 900 turns row 850 into row 900, where a plain
    // write under 900 would leave 850 beside it. If row 850 is not stored, there is nothing to
    // take over and the row is written under 900.
    if (!movedFrom || !core::recordExists(c, kinds::advance(), *movedFrom))
        kinds::writeRow(c, kinds::advance(), a.Kayit_No, nullptr, now);
    else
        core::updateRecord(c, kinds::advance(), *movedFrom, {}, now);
    t.commit();
}

// The columns are read by position in eachAdvanceOfShipment, so their order must change in both
// places together. MIN(ID) picks one money line per posting, so an advance appears once however
// many lines it has, and not at all without one. Both CASEs lack an ELSE: a side other than 120 or
// 320 gives Null title and id.
const char* const AdvancesOfShipmentSql =
    "SELECT A.Kayit_No, K.Tarih, A.Durum, H.Tutar_Ytl, H.Tutar_Dvz1, H.Tutar_Dvz2, A.P_Birim, "
    "CASE WHEN A.Durum = 'B' AND K.B_Hs IN (120, 320) "
    "  THEN (SELECT UNVAN FROM Hesaplar WHERE MID1 = K.B_MID ORDER BY rowid LIMIT 1) "
    "WHEN A.Durum = 'A' AND K.A_Hs IN (120, 320) "
    "  THEN (SELECT UNVAN FROM Hesaplar WHERE MID1 = K.A_MID ORDER BY rowid LIMIT 1) END, "
    "CASE WHEN A.Durum = 'B' AND K.B_Hs IN (120, 320) THEN K.B_MID "
    "WHEN A.Durum = 'A' AND K.A_Hs IN (120, 320) THEN K.A_MID END "
    "FROM Avans_YD A JOIN Kayit K ON K.Kayit_No = A.Kayit_No "
    "JOIN Cari_H H ON H.ID = (SELECT MIN(ID) FROM Cari_H WHERE Kayit_No = K.Kayit_No) "
    "WHERE A.Sefer_No = ? AND K.Sil = 0 AND A.Durum IN ('B', 'A') ORDER BY K.Tarih, A.Kayit_No";

void eachAdvanceOfShipment(db::Connection& c, qint64 seferNo, const std::function<void(const LoadedAdvance&)>& onLine) {
    c.each(QString::fromLatin1(AdvancesOfShipmentSql),
           {seferNo}, [&](const db::Row& r) {
               LoadedAdvance a;
               a.Kayit_No = r.integer(0);
               a.Tarih = r.date(1);
               a.returned = r.text(2).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
               a.Tutar_Ytl = r.number(3);
               a.Tutar_Dvz1 = r.number(4);
               a.Tutar_Dvz2 = r.number(5);
               a.P_Birim = r.text(6);
               a.account = r.text(7);
               // Left unset when the booked side is no customer or supplier. An id without a
               // matching card in Hesaplar is still kept, though its title is Null.
               if (!db::isNull(r[8])) a.accountId = r.text(8);
               onLine(a);
           });
}

// ---- what a cost line was posted with ----------------------------------------------------------

double PostedMoney::own() const {
    // Any currency other than USD and EURO, an empty one included, falls through to the YTL
    // amount. Example: "usd" with ytl 3000 and usd 100 gives 100.
    if (currency.compare(QLatin1String("USD"), Qt::CaseInsensitive) == 0) return usd;
    if (currency.compare(QLatin1String("EURO"), Qt::CaseInsensitive) == 0) return euro;
    return ytl;
}

std::optional<core::PostingAccount> postedCredit(db::Connection& c, qint64 entry) {
    std::optional<core::PostingAccount> out;
    c.each(QStringLiteral("SELECT A_Hs, IFNULL(A_Gr, ''), IFNULL(A_MID, '') FROM Kayit WHERE Kayit_No = ?"), {entry},
           [&](const db::Row& r) { out = core::PostingAccount{int(r.integer(0)), r.text(1), r.text(2)}; });
    return out;
}

std::optional<PostedMoney> postedMoney(db::Connection& c, qint64 entry) {
    std::optional<PostedMoney> out;
    c.each(QStringLiteral("SELECT islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2 FROM Cari_H "
                          "WHERE Kayit_No = ? ORDER BY ID LIMIT 1"),
           {entry}, [&](const db::Row& r) {
               PostedMoney m;
               // Only Null becomes YTL; a blank text stays blank, which own() answers with the YTL
               // amount.
               m.currency = db::isNull(r[0]) ? QStringLiteral("YTL") : r.text(0).trimmed();
               m.rate = r.number(1);
               m.ytl = r.number(2);
               m.usd = r.number(3);
               m.euro = r.number(4);
               out = m;
           });
    return out;
}

namespace {
// Tells numbers stored as such from text, which the caller leaves to the database read so that
// both overloads give the same value.
bool isStoredNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: return true;
    default: return false;
    }
}
}  // namespace

std::optional<PostedMoney> postedMoney(const core::BasisWrite& t, db::Connection& c, qint64 entry) {
    const core::StoredRow* line = t.checkedMoneyLine(entry);
    // A null pointer means the basis check did not read this line, so it is queried; an empty row
    // means there is no money line, which is an answer in itself and needs no query.
    if (!line) return postedMoney(c, entry);
    if (line->isEmpty()) return std::nullopt;
    const QVariant* currency = line->find(QStringLiteral("islem_Dvz"));
    const QVariant* numbers[] = {line->find(QStringLiteral("Doviz_Kuru")), line->find(QStringLiteral("Tutar_Ytl")),
                                 line->find(QStringLiteral("Tutar_Dvz1")), line->find(QStringLiteral("Tutar_Dvz2"))};
    // A value stored as text is read as the read above reads it.
    if (!currency || db::isEmpty(*currency)) return postedMoney(c, entry);
    // One missing column or one non-numeric value sends the whole line to the query, so the result
    // never mixes the two sources. Null passes and counts as 0 below.
    for (const QVariant* v : numbers)
        if (!v || (!db::isNull(*v) && !isStoredNumber(*v))) return postedMoney(c, entry);
    const auto number = [](const QVariant* v) { return db::isNull(*v) ? 0.0 : v->toDouble(); };
    PostedMoney m;
    m.currency = db::isNull(*currency) ? QStringLiteral("YTL") : currency->toString().trimmed();
    m.rate = number(numbers[0]);
    m.ytl = number(numbers[1]);
    m.usd = number(numbers[2]);
    m.euro = number(numbers[3]);
    return m;
}

// ---- a saved cost line taken out of the shipment at once ------------------------------------

namespace {
void cancelIfAny(core::BasisWrite& t, std::optional<qint64> entry) {
    if (entry && *entry != 0) t.cancel(*entry);
}

// The window's basis holds the postings the removal takes out (that it is
// unchanged the scope checked when it began).
void requireShown(const core::BasisWrite& t, const core::Basis* shown,
                  std::initializer_list<std::optional<qint64>> entries) {
    // Without a window basis there is nothing to hold the postings against, and the removal goes
    // ahead unconditionally.
    if (!shown) return;
    for (const auto& entry : entries)
        if (entry && *entry > 0) t.requireHoldsPosting(*entry);
}

}  // namespace

// Each removal is a transaction of its own; the basis it hands back is what the
// window stands on once it committed (the postings it took out forgotten).
core::Basis removeTripExpense(db::Connection& c, qint64 expenseEntry, std::optional<qint64> vatEntry,
                              std::optional<qint64> paymentEntry, const core::Basis* shown) {
    core::BasisWrite t(c, shown ? *shown : core::Basis{});
    requireShown(t, shown, {expenseEntry, vatEntry, paymentEntry});
    // Read before the row is deleted: afterwards the shipment number could no longer be found, and
    // its expense rows would not be noted again.
    const QVariant shipment =
        c.scalar(QStringLiteral("SELECT Sefer_No FROM Masraf_H_Yd WHERE Kayit_No = ?"), {expenseEntry});
    core::deleteRecord(c, kinds::tripExpense(), expenseEntry);
    cancelIfAny(t, expenseEntry);
    cancelIfAny(t, vatEntry);
    cancelIfAny(t, paymentEntry);
    // Noted after the delete and before the commit, so the new basis holds the rows without this
    // one. Otherwise the window's next save would take its own removal for a change made
    // elsewhere.
    if (shown && !db::isEmpty(shipment)) t.next().noteRows(c, rows::TripExpenses, shipment.toLongLong());
    return t.commit();
}

core::Basis cancelAdvance(db::Connection& c, qint64 entry, const core::Basis* shown) {
    core::BasisWrite t(c, shown ? *shown : core::Basis{});
    requireShown(t, shown, {entry});
    const QVariant shipment = c.scalar(QStringLiteral("SELECT Sefer_No FROM Avans_YD WHERE Kayit_No = ?"), {entry});
    cancelIfAny(t, entry);
    // The shipment's advances are those whose posting is live: this one leaves them.
    if (shown && !db::isEmpty(shipment)) t.next().noteRows(c, rows::Advances, shipment.toLongLong());
    return t.commit();
}

core::Basis cancelFuelLine(db::Connection& c, std::optional<qint64> purchaseEntry, std::optional<qint64> issueEntry,
                           const core::Basis* shown) {
    core::BasisWrite t(c, shown ? *shown : core::Basis{});
    requireShown(t, shown, {purchaseEntry, issueEntry});
    // Only postings change here, so no row group is noted again.
    cancelIfAny(t, purchaseEntry);
    cancelIfAny(t, issueEntry);
    return t.commit();
}

}  // namespace shipment::store
