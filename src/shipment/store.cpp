/*
 * Reads and writes the stored rows of a shipment: load lines, rates, trip expenses, driver
 * advances and the fuel postings tied to it by document number. Rows with a Kayit_No stand beside
 * a posting in Kayit, and most readers join that table to leave out cancelled ones (Sil = 1).
 * Writers look for the row by its key and add it only when none is there, while readers hand rows
 * to a callback or return an optional that is empty when nothing matched. The loader and
 * deleteShipment both go through tripExpenses, so a delete cancels the same VAT and payment
 * postings that the window shows. Several writes that belong together run under one
 * db::Transaction and count only once it commits.
 */
#include "shipment/store.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <map>
#include <set>

#include "core/places.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace shipment::store {

namespace {

// A missing date is bound as NULL, so the column never receives an invalid QDate in its place.
QVariant dateValue(const std::optional<QDate>& d) { return d ? QVariant(*d) : db::Null(); }
// An empty key is written as NULL, which is not the same as 0: tripExpenses searches for a posting
// when a link is NULL and takes 0 to mean there is none.
QVariant keyValue(const std::optional<qint64>& k) { return k ? QVariant(*k) : db::Null(); }

// Keeps NULL apart from a stored 0, the distinction the VAT and payment links of an expense depend
// on.
std::optional<qint64> optionalInteger(const db::Row& r, const char* field) {
    if (db::isNull(r[QString::fromLatin1(field)])) return std::nullopt;
    return r.integer(QString::fromLatin1(field));
}

// Columns are taken by name, so the row must come from a statement that selects all of them, as
// the SELECT * of eachLoadLine and loadLine does.
LoadLine readLoadLine(const db::Row& r) {
    LoadLine l;
    l.Kayit_No = r.integer("Kayit_No");
    l.Grupaj = int(r.integer("Grupaj"));
    l.tarih = r.date("tarih");
    l.Sefer_No = r.integer("Sefer_No");
    l.Mal_Kodu = r.text("Mal_Kodu");
    l.Miktar = r.number("Miktar");
    l.Brm = r.text("Brm");
    l.MiktarKG = r.number("MiktarKG");
    l.B_Fiyat = r.number("B_Fiyat");
    l.Tutar_Ytl = r.number("Tutar_Ytl");
    l.Tutar_Usd = r.number("Tutar_Usd");
    l.Tutar_Euro = r.number("Tutar_Euro");
    l.islem_Dvz = r.text("islem_Dvz");
    l.Ftr_MID1 = r.text("Ftr_MID1");
    l.Gond = r.text("Gond");
    l.Alici = r.text("Alici");
    l.Yuk_Yeri = r.text("Yuk_Yeri");
    l.Bos_Yeri = r.text("Bos_Yeri");
    l.Arac_No = r.integer("Arac_No");
    l.Arac_No2 = r.integer("Arac_No2");
    l.Yuk_ilce = r.text("Yuk_ilce");
    l.Bos_ilce = r.text("Bos_ilce");
    l.MESAFE = r.number("MESAFE");
    l.Sofor_Kod = r.integer("Sofor_Kod");
    l.BORCLU = r.text("BORCLU");
    l.irs_Tarih = r.date("irs_Tarih");
    l.irs_No = r.text("irs_No");
    l.Tasima_Tur = int(r.integer("Tasima_Tur"));
    l.Bos_Tarihi = r.date("Bos_Tarihi");
    l.K_No = r.text("K_No");
    l.KS_No = r.text("KS_No");
    l.K_Bilgisi = r.text("K_Bilgisi");
    l.Poz_No = r.text("Poz_No");
    l.Gmrk1 = r.text("Gmrk1");
    l.Gmrk1Adr = r.text("Gmrk1Adr");
    l.Gmrk1Trh = r.date("Gmrk1Trh");
    l.GMRK2 = r.text("GMRK2");
    l.Gmrk2Adr = r.text("Gmrk2Adr");
    l.Gmrk2Trh = r.date("Gmrk2Trh");
    l.Yuk_Adr = r.integer("Yuk_Adr");
    l.Bos_Adr = r.integer("Bos_Adr");
    // The three invoice fields are read here but are not among the columns of saveLoadLine, so
    // rewriting a line leaves its invoice state as stored.
    l.Ftr = int(r.integer("Ftr"));
    l.Ftr_No = r.text("Ftr_No");
    l.Ftr_Tarih = r.date("Ftr_Tarih");
    return l;
}

}  // namespace

// One more than the highest number on a load line: with 57 on top the result is 58, and with no
// lines MAX gives NULL and the result is 1. Nothing is reserved, so two calls with no line stored
// between them return the same number; the caller has to store its lines in the same transaction.
qint64 nextShipmentNumber(db::Connection& c) {
    const QVariant top = c.scalar(QStringLiteral("SELECT MAX(Sefer_No) FROM Sefer_H_Yd"));
    return (db::isEmpty(top) || db::isNull(top) ? 0 : top.toLongLong()) + 1;
}

namespace {

// Rewrites the row of a key in place, or adds it: the update sets `columns`
// (in their order) where `keyColumn` equals the key, the insert writes the key
// and the same columns. Fixed texts, so each is prepared once per connection.
void writeKeyed(db::Connection& c, const QString& table, const QString& keyColumn, const QStringList& columns,
                const QVariant& key, const QVariantList& values) {
    // The texts are cached by table and column list only. The key column is not part of the cache
    // key, so a given table and list must always be used with the same key column; both callers
    // pass Kayit_No.
    static QHash<QString, std::pair<QString, QString>> texts;
    const QString id = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
    auto known = texts.constFind(id);
    if (known == texts.cend()) {
        // One mark more than there are columns, because the insert also carries the key. For key K
        // and columns A, B the texts are "UPDATE T SET A = ?, B = ? WHERE K = ?" and "INSERT INTO
        // T (K, A, B) VALUES (?, ?, ?)".
        QStringList marks(columns.size() + 1, QStringLiteral("?"));
        known = texts.insert(id, {QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                      .arg(table, columns.join(QStringLiteral(" = ?, ")), keyColumn),
                                  QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                                      .arg(table, keyColumn, columns.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")))});
    }
    // Holds the update and the insert that may follow it together as one step.
    db::Transaction t(c);
    // The key is bound last for the update, where it stands in the WHERE, and first for the
    // insert. The insert runs only when the update matched no row; SQLite counts matched rows even
    // if their values stay the same, so an unchanged row is not inserted again.
    if (c.execute(known->first, QVariantList(values) << key) == 0) c.execute(known->second, QVariantList{key} + values);
    t.commit();
}

}  // namespace

// Stores a load line under its Kayit_No, rewriting the row or adding it. The Kayit row of that
// number is not touched here.
void saveLoadLine(db::Connection& c, const LoadLine& l) {
    // These 40 names and the 40 values below are paired by position alone. A column added, removed
    // or moved in one list needs the same change in the other, or values land in the wrong
    // columns.
    static const QStringList columns{
        "Grupaj",    "tarih",     "Sefer_No",   "Mal_Kodu", "Miktar",   "Brm",      "MiktarKG", "B_Fiyat",
        "Tutar_Ytl", "Tutar_Usd", "Tutar_Euro", "islem_Dvz", "Ftr_MID1", "Gond",    "Alici",    "Yuk_Yeri",
        "Bos_Yeri",  "Arac_No",   "Arac_No2",   "Yuk_ilce", "Bos_ilce", "MESAFE",   "Sofor_Kod", "BORCLU",
        "irs_Tarih", "irs_No",    "Tasima_Tur", "Bos_Tarihi", "K_No",   "KS_No",    "K_Bilgisi", "Poz_No",
        "Gmrk1",     "Gmrk1Adr",  "Gmrk1Trh",   "GMRK2",    "Gmrk2Adr", "Gmrk2Trh", "Yuk_Adr",  "Bos_Adr"};
    writeKeyed(c, QStringLiteral("Sefer_H_Yd"), QStringLiteral("Kayit_No"), columns, l.Kayit_No,
               {l.Grupaj,       dateValue(l.tarih),      l.Sefer_No,    l.Mal_Kodu,   l.Miktar,
                l.Brm,          l.MiktarKG,              l.B_Fiyat,     l.Tutar_Ytl,  l.Tutar_Usd,
                l.Tutar_Euro,   l.islem_Dvz,             l.Ftr_MID1,    l.Gond,       l.Alici,
                l.Yuk_Yeri,     l.Bos_Yeri,              l.Arac_No,     l.Arac_No2,   l.Yuk_ilce,
                l.Bos_ilce,     l.MESAFE,                l.Sofor_Kod,   l.BORCLU,     dateValue(l.irs_Tarih),
                l.irs_No,       l.Tasima_Tur,            dateValue(l.Bos_Tarihi), l.K_No, l.KS_No,
                l.K_Bilgisi,    l.Poz_No,                l.Gmrk1,       l.Gmrk1Adr,   dateValue(l.Gmrk1Trh),
                l.GMRK2,        l.Gmrk2Adr,              dateValue(l.Gmrk2Trh),       l.Yuk_Adr,
                l.Bos_Adr});
}

// Gives the lines in ascending Kayit_No from Sefer_H_Yd alone. Unlike eachStoredLine it joins no
// master table, so a line whose vehicle, goods or driver record is gone still appears.
void eachLoadLine(db::Connection& c, qint64 seferNo, const std::function<void(const LoadLine&)>& onLine) {
    c.each(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) { onLine(readLoadLine(r)); });
}

// Empty when no line has this number; Kayit_No is the key, so at most one row is expected.
std::optional<LoadLine> loadLine(db::Connection& c, qint64 kayitNo) {
    std::optional<LoadLine> found;
    c.each(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Kayit_No = ?"), {kayitNo},
           [&](const db::Row& r) { found = readLoadLine(r); });
    return found;
}

// A shipment has one rates row, keyed by its number, so saving again replaces both rates.
void saveRates(db::Connection& c, const Rates& r) {
    db::Transaction t(c);
    db::upsert(c, QStringLiteral("Sefer_Kur"), {QStringLiteral("Sefer_No")},
               QVariantMap{{"Sefer_No", r.Sefer_No}, {"Usd_Kur", r.Usd_Kur}, {"Euro_Kur", r.Euro_Kur}});
    t.commit();
}

// Empty when the shipment has no rates row, which callers can tell from a stored rate of 0.
std::optional<Rates> rates(db::Connection& c, qint64 seferNo) {
    std::optional<Rates> found;
    c.each(QStringLiteral("SELECT Sefer_No, Usd_Kur, Euro_Kur FROM Sefer_Kur WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { found = Rates{r.integer(0), r.number(1), r.number(2)}; });
    return found;
}

// Rewrites or adds the expense row by its Kayit_No. As in saveLoadLine, the twelve names and
// twelve values must stay in the same order.
void saveExpense(db::Connection& c, const Expense& e) {
    // Aciklama is the expense vouchers' text: a trip expense leaves it as it stands.
    static const QStringList columns{"Sefer_No", "tarih",   "Evrak_No", "Km",   "Miktar",       "Alinan_Firma",
                                     "Masraf_Kod", "Arac_No", "Yer1",     "Yer2", "Kdv_Kayit_No", "Odeme_Kayit_No"};
    writeKeyed(c, QStringLiteral("Masraf_H_Yd"), QStringLiteral("Kayit_No"), columns, e.Kayit_No,
               {e.Sefer_No, dateValue(e.tarih), e.Evrak_No, e.Km, e.Miktar, e.Alinan_Firma, e.Masraf_Kod, e.Arac_No,
                e.Yer1, e.Yer2, keyValue(e.Kdv_Kayit_No), keyValue(e.Odeme_Kayit_No)});
}

// Reads the expense table without looking at Kayit, so expenses whose posting has been cancelled
// are passed on too; tripExpenses is the reader that leaves those out.
void eachExpense(db::Connection& c, qint64 seferNo, const std::function<void(const Expense&)>& onExpense) {
    c.each(QStringLiteral("SELECT * FROM Masraf_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) {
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
               onExpense(e);
           });
}

// ---- in use: what the master-data windows ask before a delete or rename --------------

bool goodsInUse(db::Connection& c, const QString& code) {
    // The join to Kayit makes only lines with a live posting count: goods named solely on
    // cancelled lines are not in use. LIMIT 1 ends the search at the first hit, and an empty
    // result means no row was found.
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                                "WHERE H.Mal_Kodu = ? AND K.Sil = 0 LIMIT 1"),
                                 {code}));
}

// The same test on expenses: a type is in use while at least one uncancelled expense carries it.
bool expenseTypeInUse(db::Connection& c, qint64 code) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
                                                "WHERE M.Masraf_Kod = ? AND K.Sil = 0 LIMIT 1"),
                                 {code}));
}

// The account counts as sender, receiver or debtor of a live line. The numbered mark ?1 stands
// three times for the one bound value, so the list below has a single entry.
bool accountInShipments(db::Connection& c, const QString& mid1) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                                "WHERE K.Sil = 0 AND (H.Gond = ?1 OR H.Alici = ?1 OR H.Ftr_MID1 = ?1) "
                                                "LIMIT 1"),
                                 {mid1}));
}

// Only lines whose address is NULL are filled; an address already stored, 0 included, stays.
const char* const FillSenderAddressSql = "UPDATE Sefer_H_Yd SET Yuk_Adr = ? WHERE Gond = ? AND Yuk_Adr IS NULL";
const char* const FillReceiverAddressSql = "UPDATE Sefer_H_Yd SET Bos_Adr = ? WHERE Alici = ? AND Bos_Adr IS NULL";

// Gives the account's lines this address on the side where the account stands, sender or receiver.
// The result adds both updates, so one line that names the account on both sides with both
// addresses missing counts as 2.
int fillMissingAddresses(db::Connection& c, const QString& mid1, qint64 addressId) {
    db::Transaction t(c);
    int filled = c.execute(QString::fromLatin1(FillSenderAddressSql), {addressId, mid1});
    filled += c.execute(QString::fromLatin1(FillReceiverAddressSql), {addressId, mid1});
    t.commit();
    return filled;
}

// The three vehicle statements each test one column and ignore cancelled postings; vehicleInUse
// runs them in turn.
const char* const VehicleAsTractorSql = "SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                        "WHERE H.Arac_No = ? AND K.Sil = 0 LIMIT 1";
const char* const VehicleAsTrailerSql = "SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                        "WHERE H.Arac_No2 = ? AND K.Sil = 0 LIMIT 1";
const char* const VehicleInExpenseSql = "SELECT 1 FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
                                        "WHERE M.Arac_No = ? AND K.Sil = 0 LIMIT 1";

// Stops at the first statement that finds a row, so the later ones run only when the vehicle is
// not found as a tractor, and then not as a trailer.
bool vehicleInUse(db::Connection& c, qint64 id) {
    for (const char* sql : {VehicleAsTractorSql, VehicleAsTrailerSql, VehicleInExpenseSql})
        if (!db::isEmpty(c.scalar(QString::fromLatin1(sql), {id}))) return true;
    return false;
}

// ---- suggestions of the load-line editor -------------------------------------------------

const char* const LongestDistanceSql =
    "SELECT MAX(MESAFE) FROM Sefer_H_Yd WHERE Yuk_Yeri = ? AND Bos_Yeri = ? AND Yuk_ilce = ? AND Bos_ilce = ?";
// A place's offices come from two sides: the first customs of lines loaded there and the second
// customs of lines unloaded there. UNION drops offices that occur in both, and the place name has
// to be bound twice.
const char* const CustomsOfPlaceSql =
    "SELECT s.Gmrk1 FROM Plk_Kod p JOIN Sefer_H_Yd s ON s.Yuk_Yeri = p.Plaka_Kod "
    "WHERE p.il = ? AND s.Gmrk1 IS NOT NULL "
    "UNION "
    "SELECT s.GMRK2 FROM Plk_Kod p JOIN Sefer_H_Yd s ON s.Bos_Yeri = p.Plaka_Kod "
    "WHERE p.il = ? AND s.GMRK2 IS NOT NULL "
    "ORDER BY 1";
// Looks the office up on both customs sides. The test against '' also drops NULL addresses, since
// that comparison is not true for them; when several addresses are stored, the first in sort order
// is taken, so the answer does not depend on row order.
const char* const CustomsAddressSql =
    "SELECT Gmrk1Adr FROM Sefer_H_Yd WHERE Gmrk1 = ? AND Gmrk1Adr <> '' "
    "UNION "
    "SELECT Gmrk2Adr FROM Sefer_H_Yd WHERE GMRK2 = ? AND Gmrk2Adr <> '' "
    "ORDER BY 1 LIMIT 1";
// Trimming and NOCASE merge spellings that differ only in outer blanks or in ASCII case, so "Tank"
// and " tank " are offered once.
const char* const ContainerTypesSql =
    "SELECT DISTINCT TRIM(K_Bilgisi) COLLATE NOCASE FROM Sefer_H_Yd WHERE TRIM(K_Bilgisi) <> '' ORDER BY 1";

// The places are given as codes, as the lines store them, and all four values must match. Empty
// when no such line has a distance.
std::optional<double> longestDistance(db::Connection& c, const QString& loadCode, const QString& unloadCode,
                                      const QString& loadCity, const QString& unloadCity) {
    const QVariant v =
        c.scalar(QString::fromLatin1(LongestDistanceSql), {loadCode, unloadCode, loadCity, unloadCity});
    // MAX over no matching lines still returns a row, holding NULL, so the NULL test is the one
    // that catches an unknown route.
    if (db::isEmpty(v) || db::isNull(v)) return std::nullopt;
    return v.toDouble();
}

// Load lines store place codes while the editor's caller has names, so both names are turned into
// codes before longestDistance compares them.
std::optional<double> suggestedDistance(db::Connection& c, const QString& loadPlace, const QString& unloadPlace,
                                        const QString& loadCity, const QString& unloadCity) {
    const QString loadCode = core::placeCode(c, loadPlace).value_or(QString());
    const QString unloadCode = core::placeCode(c, unloadPlace).value_or(QString());
    return longestDistance(c, loadCode, unloadCode, loadCity, unloadCity);
}

// Binds the same name for both halves of the UNION; the offices arrive sorted and without repeats.
void eachCustomsOfPlace(db::Connection& c, const QString& placeName,
                        const std::function<void(const QString&)>& onOffice) {
    c.each(QString::fromLatin1(CustomsOfPlaceSql), {placeName, placeName},
           [&](const db::Row& r) { onOffice(r.text(0)); });
}

// Empty when no line holds a filled address for this office on either side.
std::optional<QString> customsAddress(db::Connection& c, const QString& office) {
    std::optional<QString> out;
    c.each(QString::fromLatin1(CustomsAddressSql), {office, office}, [&](const db::Row& r) { out = r.text(0); });
    return out;
}

void eachContainerType(db::Connection& c, const std::function<void(const QString&)>& onType) {
    c.each(QString::fromLatin1(ContainerTypesSql), {}, [&](const db::Row& r) { onType(r.text(0)); });
}

// ---- removing a load line -----------------------------------------------------------------

std::optional<int> invoiceFlag(db::Connection& c, qint64 kayitNo) {
    // Empty both when the line does not exist and when its flag is NULL; removeLoadLine treats
    // either as not invoiced.
    const QVariant v = c.scalar(QStringLiteral("SELECT Ftr FROM Sefer_H_Yd WHERE Kayit_No = ?"), {kayitNo});
    if (db::isEmpty(v) || db::isNull(v)) return std::nullopt;
    return v.toInt();
}

// Removes one line and, when the caller says the remaining lines are no longer groupage, clears
// their flag. Without a kayitNo there is no stored line to delete and only the flag step can
// apply; without a seferNo that step is skipped.
LineRemoval removeLoadLine(db::Connection& c, std::optional<qint64> kayitNo, std::optional<qint64> seferNo,
                           bool groupageRemains) {
    db::Transaction t(c);
    if (kayitNo) {
        // Asked before anything is deleted, so a refused removal leaves the line, its posting and
        // the groupage flags as they were.
        if (invoiceFlag(c, *kayitNo) == 1) return LineRemoval::Invoiced;
        // The line and its Kayit row are deleted outright here, whereas deleteShipment keeps the
        // Kayit rows and marks them cancelled.
        c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No = ?"), {*kayitNo});
        c.execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No = ?"), {*kayitNo});
    }
    // Runs after the delete, so it reaches only the lines that stay. The test on Grupaj avoids
    // rewriting rows that already hold 0.
    if (!groupageRemains && seferNo)
        c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Grupaj = 0 WHERE Sefer_No = ? AND Grupaj <> 0"), {*seferNo});
    t.commit();
    return LineRemoval::Removed;
}

// Decides from the goods texts in grid order. Two lines of "12 A" give false, "12 A" with "34 B"
// gives true, and a single "90 X" gives true because a text beginning with 90 is enough on its
// own.
bool isGroupage(const QStringList& goodsTexts) {
    const QString first = goodsTexts.value(0);
    // The scan ends at the first empty text, so "12 A", "", "34 B" gives false: what follows the
    // gap is not looked at. An empty list never enters the loop and gives false.
    for (const QString& goods : goodsTexts) {
        if (goods.startsWith(QLatin1String("90")) || (!goods.isEmpty() && goods != first)) return true;
        if (goods.isEmpty()) return false;
    }
    return false;
}

}  // namespace shipment::store

namespace shipment::store {

// A shipment exists as long as one load line carries its number, whether or not the line's posting
// is cancelled. After deleteShipment the answer is false, since that removes the lines.
bool shipmentExists(db::Connection& c, qint64 seferNo) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd WHERE Sefer_No = ? LIMIT 1"), {seferNo}));
}

// The inner join passes over lines whose goods code has no goods record, so this is the
// lowest-numbered line with known goods, not necessarily the first line. Empty when no line
// qualifies.
std::optional<GoodsLine> firstLineWithGoods(db::Connection& c, qint64 seferNo) {
    std::optional<GoodsLine> found;
    c.each(QStringLiteral("SELECT S.Grupaj, S.Mal_Kodu, M.Mal_Bilgisi FROM Sefer_H_Yd S "
                          "JOIN Mal_Tanim_Yd M ON M.Mal_Kodu = S.Mal_Kodu WHERE S.Sefer_No = ? "
                          "ORDER BY S.Kayit_No LIMIT 1"),
           {seferNo}, [&](const db::Row& r) { found = GoodsLine{int(r.integer(0)), r.text(1), r.text(2)}; });
    return found;
}

// Moves the line to another posting number and keeps its other columns. Only Sefer_H_Yd changes;
// the postings of both numbers are the caller's concern.
void renumberLoadLine(db::Connection& c, qint64 from, qint64 to) {
    c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Kayit_No = ? WHERE Kayit_No = ?"), {to, from});
}

}  // namespace shipment::store

namespace shipment::store {

// ---- the trip-expense step of the save ------------------------------------------------------

bool expenseStored(db::Connection& c, qint64 kayitNo) {
    // True only when the expense row and a money line (Cari_H) of the same number both exist. Sil
    // is not tested, so a cancelled expense still counts as stored.
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_H_Yd M JOIN Cari_H H ON H.Kayit_No = M.Kayit_No "
                                                "WHERE M.Kayit_No = ? LIMIT 1"),
                                 {kayitNo}));
}

// The counterpart of renumberLoadLine for an expense; its VAT and payment links move along with
// the row.
void renumberExpense(db::Connection& c, qint64 from, qint64 to) {
    c.execute(QStringLiteral("UPDATE Masraf_H_Yd SET Kayit_No = ? WHERE Kayit_No = ?"), {to, from});
}

// False for a posting that is missing, cancelled or without a money line; liveCostPosting is the
// one that tells the last case from the others.
bool livePostingWithMoneyLine(db::Connection& c, qint64 kayitNo) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit K JOIN Cari_H H ON H.Kayit_No = K.Kayit_No "
                                                "WHERE K.Kayit_No = ? AND K.Sil = 0 LIMIT 1"),
                                 {kayitNo}));
}

// Cancelling keeps the posting and its lines and only sets Sil. A number that is unknown or
// already cancelled matches no row and passes silently, so repeating the call does no harm.
void cancelPosting(db::Connection& c, qint64 kayitNo) {
    c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Sil = 0 AND Kayit_No = ?"), {kayitNo});
}

// Empty when the company has no such transaction type. The account comes back packed in one text,
// which vatAccount takes apart.
std::optional<QString> transactionTypeDebit(db::Connection& c, int islemKod) {
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT B_Ana_Hs FROM islem WHERE islem_Kod = ?"), {islemKod},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace shipment::store

// ---- driver advances (Avans_YD) and what the save reads of the cost postings ----------------
namespace shipment::store {

// Stores an advance under its current number. With movedFrom, the row of the old number is turned
// into the new one: moving 40 to 52 changes row 40 into row 52 instead of leaving both.
void saveAdvance(db::Connection& c, const Advance& a, std::optional<qint64> movedFrom) {
    db::Transaction t(c);
    const QVariantList values{a.Sefer_No, a.Tutar, a.P_Birim, a.Durum, a.Kayit_No};
    // The values follow the SET list, with the old number last for the WHERE. Without movedFrom
    // the update is not run at all, and when it finds no row the upsert stores the advance under
    // its own number.
    if (!movedFrom || c.execute(QStringLiteral("UPDATE Avans_YD SET Sefer_No = ?, Tutar = ?, P_Birim = ?, Durum = ?, "
                                               "Kayit_No = ? WHERE Kayit_No = ?"),
                                values + QVariantList{*movedFrom}) == 0)
        db::upsert(c, QStringLiteral("Avans_YD"), {QStringLiteral("Kayit_No")},
                   QVariantMap{{"Sefer_No", a.Sefer_No},
                               {"Tutar", a.Tutar},
                               {"P_Birim", a.P_Birim},
                               {"Durum", a.Durum},
                               {"Kayit_No", a.Kayit_No}});
    t.commit();
}

// Joins only the money line with the lowest ID, so a posting with several money lines still gives
// one advance. The account's title is taken from the B side for Durum 'B' and from the A side for
// 'A', and only for classes 120 and 320; otherwise it is NULL.
const char* const AdvancesOfShipmentSql =
    "SELECT A.Kayit_No, K.Tarih, A.Durum, H.Tutar_Ytl, H.Tutar_Dvz1, H.Tutar_Dvz2, A.P_Birim, "
    "CASE WHEN A.Durum = 'B' AND K.B_Hs IN (120, 320) "
    "  THEN (SELECT UNVAN FROM Hesaplar WHERE MID1 = K.B_MID ORDER BY rowid LIMIT 1) "
    "WHEN A.Durum = 'A' AND K.A_Hs IN (120, 320) "
    "  THEN (SELECT UNVAN FROM Hesaplar WHERE MID1 = K.A_MID ORDER BY rowid LIMIT 1) END "
    "FROM Avans_YD A JOIN Kayit K ON K.Kayit_No = A.Kayit_No "
    "JOIN Cari_H H ON H.ID = (SELECT MIN(ID) FROM Cari_H WHERE Kayit_No = K.Kayit_No) "
    "WHERE A.Sefer_No = ? AND K.Sil = 0 AND A.Durum IN ('B', 'A') ORDER BY K.Tarih, A.Kayit_No";

void eachAdvanceOfShipment(db::Connection& c, qint64 seferNo, const std::function<void(const LoadedAdvance&)>& onLine) {
    c.each(QString::fromLatin1(AdvancesOfShipmentSql),
           {seferNo}, [&](const db::Row& r) {
               LoadedAdvance a;
               a.Kayit_No = r.integer(0);
               a.Tarih = r.date(1);
               // The statement lets only 'B' and 'A' through, so false here means 'B'.
               a.returned = r.text(2).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
               a.Tutar_Ytl = r.number(3);
               a.Tutar_Dvz1 = r.number(4);
               a.Tutar_Dvz2 = r.number(5);
               a.P_Birim = r.text(6);
               a.account = r.text(7);
               onLine(a);
           });
}

// Empty for a missing or cancelled posting. For a live one the second value says whether it has a
// money line, so the caller can tell a bare posting from none.
std::optional<LivePosting> liveCostPosting(db::Connection& c, qint64 kayitNo) {
    std::optional<LivePosting> found;
    c.each(QStringLiteral("SELECT Evrak_No, EXISTS (SELECT 1 FROM Cari_H WHERE Cari_H.Kayit_No = Kayit.Kayit_No) "
                          "FROM Kayit WHERE Kayit_No = ? AND Sil = 0"),
           {kayitNo}, [&](const db::Row& r) { found = LivePosting{r.text(0), r.integer(1) != 0}; });
    return found;
}

// A set, so the save can test whether a number belongs to the shipment without another query per
// line.
QSet<qint64> loadLineNumbers(db::Connection& c, qint64 seferNo) {
    QSet<qint64> numbers;
    c.each(QStringLiteral("SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { numbers.insert(r.integer(0)); });
    return numbers;
}

}  // namespace shipment::store

// ---- loading and deleting a shipment ------------------------------------------------------

namespace shipment::store {

// Takes the shipment number out of a fuel document number. For 'AYD123' rtrim leaves 'AYD', its
// last two letters are YD, and the text from position 4 is '123'. Any other ending gives NULL,
// which equals nothing. The result is text, so it must be compared with the number bound as text,
// and '0123' does not equal '123'.
const char* const FuelDocumentShipmentSql =
    "(CASE WHEN substr(rtrim(Evrak_No, '0123456789'), -2) IN ('YD', 'yd', 'Yd', 'yD') "
    "THEN substr(Evrak_No, length(rtrim(Evrak_No, '0123456789')) + 1) END)";

// The tractor, goods and driver are inner joins, so a line lacking one of these records is not
// returned. Cards, countries and the trailer are subqueries that give NULL instead and cannot
// multiply the line. Sender and receiver titles come from live cards only, the debtor's title from
// a cancelled card too.
const char* const StoredLinesSql =
    "SELECT s.*, a.Sirket_Araci AS Sirket_Araci, a.Plaka AS Plaka, m.Mal_Kodu AS MalKod, "
    "m.Mal_Bilgisi AS Mal_Bilgisi, d.Ad_Soyad AS Ad_Soyad, "
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = s.Gond AND h.Sil = 0) AS GONDID, "
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = s.Alici AND h.Sil = 0) AS ALID, "
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = s.Ftr_MID1) AS FTRID, "
    "(SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = s.Yuk_Yeri) AS Yuk, "
    "(SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = s.Bos_Yeri) AS Bos, "
    "(SELECT t.Plaka FROM Arac_Tanim_Yd t WHERE t.ID = s.Arac_No2) AS Plaka2 "
    "FROM Sefer_H_Yd s "
    "JOIN Arac_Tanim_Yd a ON a.ID = s.Arac_No "
    "JOIN Mal_Tanim_Yd m ON m.Mal_Kodu = s.Mal_Kodu "
    "JOIN Sofor_Yd d ON d.ID = s.Sofor_Kod "
    "WHERE s.Sefer_No = ? ORDER BY s.Kayit_No";

// tripExpenses reads these columns by position, 0 to 22, so a column may only be added at the end
// or with the reader changed. The document type is a left join, which keeps an expense whose type
// has no record; column 21 tells whether one was found.
const char* const TripExpensesSql =
    "SELECT e.Kayit_No, e.Sefer_No, e.tarih, e.Evrak_No, e.Km, e.Miktar, e.Alinan_Firma, e.Aciklama, "
    "e.Masraf_Kod, e.Arac_No, e.Yer1, e.Yer2, e.Kdv_Kayit_No, e.Odeme_Kayit_No, "
    "k.Evrak_Kodu, ch.Vade, ch.islem_Dvz, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, t.Masraf_Tanim, "
    "v.Evrak_Kodu IS NOT NULL, v.Aciklama "
    "FROM Masraf_H_Yd e "
    "JOIN Kayit k ON k.Kayit_No = e.Kayit_No "
    "JOIN Masraf_Tanim_Yd t ON t.Masraf_Kod = e.Masraf_Kod "
    "JOIN Cari_H ch ON ch.Kayit_No = e.Kayit_No "
    "LEFT JOIN Evrak_Turu v ON v.Evrak_Kodu = k.Evrak_Kodu "
    "WHERE e.Sefer_No = ? AND k.Sil = 0 AND k.B_Hs = 740 AND k.B_Gr = '01' AND k.B_MID = '001' "
    "ORDER BY e.Kayit_No";

// This and VatLookupSql must return the same five columns in the same order, since takeVat reads
// the rows of both.
const char* const VatByKeySql =
    "SELECT k.Kayit_No, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, ch.KDV FROM Kayit k "
    "JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No WHERE k.Kayit_No = ? AND k.Sil = 0";
// Used for an expense whose VAT link is NULL: matches by document number, date and VAT account.
// Several postings may fit, and the ascending order lets tripExpenses take the lowest one still
// free.
const char* const VatLookupSql =
    "SELECT k.Kayit_No, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, ch.KDV FROM Kayit k "
    "JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
    "WHERE k.Evrak_No = ? AND k.Tarih = ? AND k.B_Hs = ? AND k.B_Gr = ? AND k.B_MID = ? AND k.Sil = 0 "
    "ORDER BY k.Kayit_No";
const char* const PaymentByKeySql = "SELECT Kayit_No, A_Hs FROM Kayit WHERE Kayit_No = ? AND Sil = 0";
// The same fallback for the payment. It returns the number and credit class in the order of
// PaymentByKeySql, because one lambda reads both.
const char* const PaymentLookupSql =
    "SELECT Kayit_No, A_Hs FROM Kayit WHERE Evrak_No = ? AND Tarih = ? AND Evrak_Kodu = 10 "
    "AND B_Hs IN (320, 120, 770) AND A_Hs IN (100, 195) AND Sil = 0 ORDER BY Kayit_No";

namespace {

QString fuelSql() {
    QString shipmentOfIssue = QString::fromLatin1(FuelDocumentShipmentSql);
    // The statement joins Kayit twice, as issue and as purchase, so a bare Evrak_No would be
    // ambiguous. Each occurrence in the shared expression is tied to the issue.
    shipmentOfIssue.replace(QLatin1String("Evrak_No"), QLatin1String("i.Evrak_No"));
    // Starts from the live issues (codes 16 and 30) and adds the live purchase of the same
    // document number if there is one; an issue without a purchase still comes, with NULL in the
    // purchase columns. The card title on the issue side is joined for code 16 only.
    return QStringLiteral(
               "SELECT p.Kayit_No, i.Kayit_No, i.Tarih, hi.UNVAN, sh.Aciklama1, st.Stok_Adi, sh.Cikan1, "
               "st.Birim1, ch.B_Fiyat, ch.Tutar_Ytl, i.Evrak_No, "
               "(SELECT d.Depo_Kodu FROM Depo d WHERE d.Depo_Kodu = sh.Depo_Kodu ORDER BY d.ID LIMIT 1), "
               "(SELECT d.Depo_Adi FROM Depo d WHERE d.Depo_Kodu = sh.Depo_Kodu ORDER BY d.ID LIMIT 1), hp.UNVAN "
               "FROM Kayit i "
               "LEFT JOIN Hesaplar hi ON hi.MID1 = i.B_MID AND i.Evrak_Kodu = 16 "
               "LEFT JOIN Kayit p ON p.Evrak_No = i.Evrak_No AND p.Evrak_Kodu = 8 AND p.Sil = 0 "
               "LEFT JOIN Cari_H ch ON ch.Kayit_No = i.Kayit_No "
               "LEFT JOIN Stok_H sh ON sh.Kayit_No = i.Kayit_No "
               "LEFT JOIN Stok_Tanim st ON st.SID2 = sh.Stok_Kodu "
               "LEFT JOIN Hesaplar hp ON hp.MID1 = p.A_MID "
               "WHERE ") +
           shipmentOfIssue +
           QStringLiteral(" = ? AND i.Evrak_Kodu IN (16, 30) AND i.Sil = 0 ORDER BY i.Kayit_No, p.Kayit_No");
}

// A statement's text as the connection's cache keys it, made once per text.
const QString& sqlText(const char* sql) {
    // The map is keyed by the pointer, not by the characters, so only texts that live as long as
    // the program may be passed, such as the constants here. References stay valid as the map
    // grows, because std::map does not move its entries.
    static std::map<const char*, QString> texts;
    auto it = texts.find(sql);
    if (it == texts.end()) it = texts.emplace(sql, QString::fromLatin1(sql)).first;
    return it->second;
}

// Built once and kept until the program ends, because StoredFuelSql points into these bytes.
const QByteArray& fuelSqlText() {
    static const QByteArray text = fuelSql().toLatin1();
    return text;
}

// The VAT posting's number, amounts and rate from a row of the VAT statements.
void takeVat(TripExpense& e, const db::Row& r) {
    // Fills the VAT part of an expense and marks it as found by setting vatKey, which tripExpenses
    // tests to stop after the first match.
    e.vatKey = r.integer(0);
    // A NULL amount stays empty instead of becoming 0.
    const auto amount = [&](int i) { return db::isNull(r[i]) ? std::nullopt : std::optional<double>(r.number(i)); };
    e.vatYtl = amount(1);
    e.vatUsd = amount(2);
    e.vatEuro = amount(3);
    e.vatRate = r.number(4);
}

// The debit account of transaction type 7 (class, group, id), where the save
// posts an expense's VAT; nullopt without the type.
struct VatAccount {
    int cls = 0;
    QString group, id;
};
// Splits the packed debit account by position: "19101001" gives class 191, group "01" and id
// "001".
std::optional<VatAccount> vatAccount(db::Connection& c) {
    const std::optional<QString> debit = transactionTypeDebit(c, 7);
    if (!debit) return std::nullopt;
    const QString packed = debit->trimmed();
    bool ok = false;
    const int cls = packed.left(3).toInt(&ok);
    // Without three leading digits there is no account to search, so tripExpenses skips the VAT
    // lookup, as it does when the type is missing.
    if (!ok) return std::nullopt;
    return VatAccount{cls, packed.mid(3, 2), packed.mid(5, 3)};
}

}  // namespace

// Empty only for NULL. Text in the usual form is cut apart here, and everything else goes to
// r.date, whose AppError reaches the caller.
std::optional<QDate> storedDate(const db::Row& r, int column) {
    const QVariant v = r[column];
    if (db::isNull(v)) return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        // "YYYY-MM-DD", with a time or not: no time-zone work for the common case.
        const QString t = v.toString();
        if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-' && (t.size() == 10 || t[10] == u' ' || t[10] == u'T')) {
            // Parts that are not digits turn into 0 and, like a month 13, give an invalid date, so
            // such text falls through to r.date instead of being accepted.
            const QDate d(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
            if (d.isValid()) return d;
        }
    }
    return r.date(column);
}

void eachStoredLine(db::Connection& c, qint64 seferNo, const std::function<void(const db::Row&)>& onRow) {
    c.each(sqlText(StoredLinesSql), {seferNo}, onRow);
}

// The number is bound as text because the expression it is compared with yields text; SQLite would
// not find an integer equal to it.
void eachStoredFuelLine(db::Connection& c, qint64 seferNo, const std::function<void(const db::Row&)>& onRow) {
    c.each(sqlText(StoredFuelSql), {QString::number(seferNo)}, onRow);
}

const char* const StoredFuelSql = fuelSqlText().constData();

// Loads the live expenses of a shipment, then finds each one's VAT and payment postings. A link
// holding a number is followed by that number, a link of 0 means there is none, and a NULL link is
// searched by document number and date.
std::vector<TripExpense> tripExpenses(db::Connection& c, qint64 seferNo) {
    std::vector<TripExpense> out;
    c.each(sqlText(TripExpensesSql), {seferNo}, [&](const db::Row& r) {
        TripExpense e;
        const auto key = [&](int i) { return db::isNull(r[i]) ? std::nullopt : std::optional<qint64>(r.integer(i)); };
        const auto amount = [&](int i) { return db::isNull(r[i]) ? std::nullopt : std::optional<double>(r.number(i)); };
        e.row.Kayit_No = r.integer(0);
        e.row.Sefer_No = r.integer(1);
        e.row.tarih = storedDate(r, 2);
        e.row.Evrak_No = r.text(3);
        e.row.Km = r.number(4);
        e.row.Miktar = r.number(5);
        e.row.Alinan_Firma = r.text(6);
        e.row.Aciklama = r.text(7);
        e.row.Masraf_Kod = r.integer(8);
        e.row.Arac_No = r.integer(9);
        e.row.Yer1 = r.text(10);
        e.row.Yer2 = r.text(11);
        e.row.Kdv_Kayit_No = key(12);
        e.row.Odeme_Kayit_No = key(13);
        if (!db::isNull(r[14])) e.documentType = int(r.integer(14));
        // A due date that is no date counts as none.
        try {
            // Guarded on its own, so an unreadable due date does not keep the expense from
            // loading; the expense's date above has no such guard.
            e.due = storedDate(r, 15);
        } catch (const AppError&) {
            e.due.reset();
        }
        if (!db::isNull(r[16])) e.currency = r.text(16);
        e.ytl = amount(17);
        e.usd = amount(18);
        e.euro = amount(19);
        e.typeName = r.text(20);
        // Set only when the left join found the type, so a type without a record stays distinct
        // from one with an empty description.
        if (r.integer(21) == 1) e.documentTypeText = r.text(22);
        out.push_back(std::move(e));
    });

    // The postings the rows name are theirs; a lookup takes only what no row holds.
    std::set<qint64> taken;
    // All linked numbers are gathered before the search starts. Otherwise an earlier expense
    // without a link could take a posting that a later expense names as its own.
    for (const TripExpense& e : out)
        for (const auto& key : {e.row.Kdv_Kayit_No, e.row.Odeme_Kayit_No})
            if (key && *key != 0) taken.insert(*key);
    const std::optional<VatAccount> vat = vatAccount(c);
    for (TripExpense& e : out) {
        // A stored link settles the matter even if its posting is cancelled or gone: the search is
        // not tried as a second way.
        if (e.row.Kdv_Kayit_No) {
            if (*e.row.Kdv_Kayit_No != 0)
                c.each(sqlText(VatByKeySql), {*e.row.Kdv_Kayit_No},
                       [&](const db::Row& r) { takeVat(e, r); });
        } else if (vat && e.row.tarih) {
            c.each(sqlText(VatLookupSql), {e.row.Evrak_No, *e.row.tarih, vat->cls, vat->group, vat->id},
                   [&](const db::Row& r) {
                       // The first free posting wins. If two unlinked expenses share a document
                       // number and date and postings 71 and 72 fit, the first expense takes 71
                       // and the second 72.
                       if (!e.vatKey && !taken.count(r.integer(0))) takeVat(e, r);
                   });
            if (e.vatKey) taken.insert(*e.vatKey);
        }
        // Shared by both payment statements; only the first row it is given counts, so later
        // matches of the search are ignored.
        const auto takePayment = [&](const db::Row& r) {
            if (e.paymentKey) return;
            e.paymentKey = r.integer(0);
            e.paymentClass = int(r.integer(1));
        };
        if (e.row.Odeme_Kayit_No) {
            if (*e.row.Odeme_Kayit_No != 0)
                c.each(sqlText(PaymentByKeySql), {*e.row.Odeme_Kayit_No}, takePayment);
        } else if (e.row.tarih) {
            c.each(sqlText(PaymentLookupSql), {e.row.Evrak_No, *e.row.tarih}, [&](const db::Row& r) {
                if (!taken.count(r.integer(0))) takePayment(r);
            });
            // Noted at once, so the next expense in this loop cannot be given the same payment.
            if (e.paymentKey) taken.insert(*e.paymentKey);
        }
    }
    return out;
}

// Cancels the postings of the shipment and removes its load lines, or changes nothing when one of
// its lines is invoiced.
ShipmentDeletion deleteShipment(db::Connection& c, qint64 seferNo) {
    db::Transaction t(c);
    if (!db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd WHERE Sefer_No = ? AND Ftr = 1 LIMIT 1"),
                              {seferNo})))
        return ShipmentDeletion::Invoiced;

    // Every line's revenue header first, then the lines.
    QList<qint64> headers;
    // The numbers are collected first, because the lines that hold them are deleted below and each
    // header needs its own check.
    c.each(QStringLiteral("SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) { headers << r.integer(0); });
    // The update does not ask for Sil = 0, so a header cancelled earlier still counts as found.
    // Zero rows means the Kayit row itself is missing, and the throw leaves before the commit.
    for (qint64 k : headers)
        if (c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?"), {k}) == 0)
            throw AppError(err::NoCurrentRecord, QStringLiteral("Yük satırının kaydı bulunamadı: %1").arg(k));
    c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Sefer_No = ?"), {seferNo});

    // The trip expenses with their VAT and payments, as the loader finds them.
    for (const TripExpense& e : tripExpenses(c, seferNo)) {
        // tripExpenses has finished all its searches before the first cancel, so cancelling one
        // posting cannot change what is found for another expense. The expense rows themselves
        // stay.
        cancelPosting(c, e.row.Kayit_No);
        if (e.vatKey) cancelPosting(c, *e.vatKey);
        if (e.paymentKey) cancelPosting(c, *e.paymentKey);
    }
    // The Avans_YD rows stay as well; eachAdvanceOfShipment leaves them out once their postings
    // carry Sil = 1.
    c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Sil = 0 AND Kayit_No IN "
                             "(SELECT Kayit_No FROM Avans_YD WHERE Sefer_No = ?)"),
              {seferNo});
    // Reaches each live posting whose document number ends in YD and this number, purchases as
    // well as issues, since no document code is tested. For shipment 57, 'YD57' matches and
    // 'YD157' does not, because all trailing digits are compared.
    c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Sil = 0 AND ") +
                  QString::fromLatin1(FuelDocumentShipmentSql) + QStringLiteral(" = ?"),
              {QString::number(seferNo)});
    t.commit();
    return ShipmentDeletion::Deleted;
}

}  // namespace shipment::store
