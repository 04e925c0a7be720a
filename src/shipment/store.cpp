#include "shipment/store.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

#include "core/places.h"
#include "platform/db/db.h"

namespace shipment::store {

namespace {

QVariant dateValue(const std::optional<QDate>& d) { return d ? QVariant(*d) : db::Null(); }
QVariant keyValue(const std::optional<qint64>& k) { return k ? QVariant(*k) : db::Null(); }

std::optional<qint64> optionalInteger(const db::Row& r, const char* field) {
    if (db::isNull(r[QString::fromLatin1(field)])) return std::nullopt;
    return r.integer(QString::fromLatin1(field));
}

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
    l.Ftr = int(r.integer("Ftr"));
    l.Ftr_No = r.text("Ftr_No");
    l.Ftr_Tarih = r.date("Ftr_Tarih");
    return l;
}

}  // namespace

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
    static QHash<QString, std::pair<QString, QString>> texts;
    const QString id = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
    auto known = texts.constFind(id);
    if (known == texts.cend()) {
        QStringList marks(columns.size() + 1, QStringLiteral("?"));
        known = texts.insert(id, {QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                      .arg(table, columns.join(QStringLiteral(" = ?, ")), keyColumn),
                                  QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                                      .arg(table, keyColumn, columns.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")))});
    }
    db::Transaction t(c);
    if (c.execute(known->first, QVariantList(values) << key) == 0) c.execute(known->second, QVariantList{key} + values);
    t.commit();
}

}  // namespace

void saveLoadLine(db::Connection& c, const LoadLine& l) {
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

void eachLoadLine(db::Connection& c, qint64 seferNo, const std::function<void(const LoadLine&)>& onLine) {
    c.each(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) { onLine(readLoadLine(r)); });
}

std::optional<LoadLine> loadLine(db::Connection& c, qint64 kayitNo) {
    std::optional<LoadLine> found;
    c.each(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Kayit_No = ?"), {kayitNo},
           [&](const db::Row& r) { found = readLoadLine(r); });
    return found;
}

void saveRates(db::Connection& c, const Rates& r) {
    db::Transaction t(c);
    db::upsert(c, QStringLiteral("Sefer_Kur"), {QStringLiteral("Sefer_No")},
               QVariantMap{{"Sefer_No", r.Sefer_No}, {"Usd_Kur", r.Usd_Kur}, {"Euro_Kur", r.Euro_Kur}});
    t.commit();
}

std::optional<Rates> rates(db::Connection& c, qint64 seferNo) {
    std::optional<Rates> found;
    c.each(QStringLiteral("SELECT Sefer_No, Usd_Kur, Euro_Kur FROM Sefer_Kur WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { found = Rates{r.integer(0), r.number(1), r.number(2)}; });
    return found;
}

void saveExpense(db::Connection& c, const Expense& e) {
    // Aciklama is the expense vouchers' text: a trip expense leaves it as it stands.
    static const QStringList columns{"Sefer_No", "tarih",   "Evrak_No", "Km",   "Miktar",       "Alinan_Firma",
                                     "Masraf_Kod", "Arac_No", "Yer1",     "Yer2", "Kdv_Kayit_No", "Odeme_Kayit_No"};
    writeKeyed(c, QStringLiteral("Masraf_H_Yd"), QStringLiteral("Kayit_No"), columns, e.Kayit_No,
               {e.Sefer_No, dateValue(e.tarih), e.Evrak_No, e.Km, e.Miktar, e.Alinan_Firma, e.Masraf_Kod, e.Arac_No,
                e.Yer1, e.Yer2, keyValue(e.Kdv_Kayit_No), keyValue(e.Odeme_Kayit_No)});
}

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
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                                "WHERE H.Mal_Kodu = ? AND K.Sil = 0 LIMIT 1"),
                                 {code}));
}

bool expenseTypeInUse(db::Connection& c, qint64 code) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
                                                "WHERE M.Masraf_Kod = ? AND K.Sil = 0 LIMIT 1"),
                                 {code}));
}

bool accountInShipments(db::Connection& c, const QString& mid1) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                                "WHERE K.Sil = 0 AND (H.Gond = ?1 OR H.Alici = ?1 OR H.Ftr_MID1 = ?1) "
                                                "LIMIT 1"),
                                 {mid1}));
}

const char* const FillSenderAddressSql = "UPDATE Sefer_H_Yd SET Yuk_Adr = ? WHERE Gond = ? AND Yuk_Adr IS NULL";
const char* const FillReceiverAddressSql = "UPDATE Sefer_H_Yd SET Bos_Adr = ? WHERE Alici = ? AND Bos_Adr IS NULL";

int fillMissingAddresses(db::Connection& c, const QString& mid1, qint64 addressId) {
    db::Transaction t(c);
    int filled = c.execute(QString::fromLatin1(FillSenderAddressSql), {addressId, mid1});
    filled += c.execute(QString::fromLatin1(FillReceiverAddressSql), {addressId, mid1});
    t.commit();
    return filled;
}

const char* const VehicleAsTractorSql = "SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                        "WHERE H.Arac_No = ? AND K.Sil = 0 LIMIT 1";
const char* const VehicleAsTrailerSql = "SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                        "WHERE H.Arac_No2 = ? AND K.Sil = 0 LIMIT 1";
const char* const VehicleInExpenseSql = "SELECT 1 FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
                                        "WHERE M.Arac_No = ? AND K.Sil = 0 LIMIT 1";

bool vehicleInUse(db::Connection& c, qint64 id) {
    for (const char* sql : {VehicleAsTractorSql, VehicleAsTrailerSql, VehicleInExpenseSql})
        if (!db::isEmpty(c.scalar(QString::fromLatin1(sql), {id}))) return true;
    return false;
}

// ---- suggestions of the load-line editor -------------------------------------------------

const char* const LongestDistanceSql =
    "SELECT MAX(MESAFE) FROM Sefer_H_Yd WHERE Yuk_Yeri = ? AND Bos_Yeri = ? AND Yuk_ilce = ? AND Bos_ilce = ?";
const char* const CustomsOfPlaceSql =
    "SELECT s.Gmrk1 FROM Plk_Kod p JOIN Sefer_H_Yd s ON s.Yuk_Yeri = p.Plaka_Kod "
    "WHERE p.il = ? AND s.Gmrk1 IS NOT NULL "
    "UNION "
    "SELECT s.GMRK2 FROM Plk_Kod p JOIN Sefer_H_Yd s ON s.Bos_Yeri = p.Plaka_Kod "
    "WHERE p.il = ? AND s.GMRK2 IS NOT NULL "
    "ORDER BY 1";
const char* const CustomsAddressSql =
    "SELECT Gmrk1Adr FROM Sefer_H_Yd WHERE Gmrk1 = ? AND Gmrk1Adr <> '' "
    "UNION "
    "SELECT Gmrk2Adr FROM Sefer_H_Yd WHERE GMRK2 = ? AND Gmrk2Adr <> '' "
    "ORDER BY 1 LIMIT 1";
const char* const ContainerTypesSql =
    "SELECT DISTINCT TRIM(K_Bilgisi) COLLATE NOCASE FROM Sefer_H_Yd WHERE TRIM(K_Bilgisi) <> '' ORDER BY 1";

std::optional<double> longestDistance(db::Connection& c, const QString& loadCode, const QString& unloadCode,
                                      const QString& loadCity, const QString& unloadCity) {
    const QVariant v =
        c.scalar(QString::fromLatin1(LongestDistanceSql), {loadCode, unloadCode, loadCity, unloadCity});
    if (db::isEmpty(v) || db::isNull(v)) return std::nullopt;
    return v.toDouble();
}

std::optional<double> suggestedDistance(db::Connection& c, const QString& loadPlace, const QString& unloadPlace,
                                        const QString& loadCity, const QString& unloadCity) {
    const QString loadCode = core::placeCode(c, loadPlace).value_or(QString());
    const QString unloadCode = core::placeCode(c, unloadPlace).value_or(QString());
    return longestDistance(c, loadCode, unloadCode, loadCity, unloadCity);
}

void eachCustomsOfPlace(db::Connection& c, const QString& placeName,
                        const std::function<void(const QString&)>& onOffice) {
    c.each(QString::fromLatin1(CustomsOfPlaceSql), {placeName, placeName},
           [&](const db::Row& r) { onOffice(r.text(0)); });
}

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
    const QVariant v = c.scalar(QStringLiteral("SELECT Ftr FROM Sefer_H_Yd WHERE Kayit_No = ?"), {kayitNo});
    if (db::isEmpty(v) || db::isNull(v)) return std::nullopt;
    return v.toInt();
}

LineRemoval removeLoadLine(db::Connection& c, std::optional<qint64> kayitNo, std::optional<qint64> seferNo,
                           bool groupageRemains) {
    db::Transaction t(c);
    if (kayitNo) {
        if (invoiceFlag(c, *kayitNo) == 1) return LineRemoval::Invoiced;
        c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No = ?"), {*kayitNo});
        c.execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No = ?"), {*kayitNo});
    }
    if (!groupageRemains && seferNo)
        c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Grupaj = 0 WHERE Sefer_No = ? AND Grupaj <> 0"), {*seferNo});
    t.commit();
    return LineRemoval::Removed;
}

bool isGroupage(const QStringList& goodsTexts) {
    const QString first = goodsTexts.value(0);
    for (const QString& goods : goodsTexts) {
        if (goods.startsWith(QLatin1String("90")) || (!goods.isEmpty() && goods != first)) return true;
        if (goods.isEmpty()) return false;
    }
    return false;
}

}  // namespace shipment::store

namespace shipment::store {

bool shipmentExists(db::Connection& c, qint64 seferNo) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd WHERE Sefer_No = ? LIMIT 1"), {seferNo}));
}

std::optional<GoodsLine> firstLineWithGoods(db::Connection& c, qint64 seferNo) {
    std::optional<GoodsLine> found;
    c.each(QStringLiteral("SELECT S.Grupaj, S.Mal_Kodu, M.Mal_Bilgisi FROM Sefer_H_Yd S "
                          "JOIN Mal_Tanim_Yd M ON M.Mal_Kodu = S.Mal_Kodu WHERE S.Sefer_No = ? "
                          "ORDER BY S.Kayit_No LIMIT 1"),
           {seferNo}, [&](const db::Row& r) { found = GoodsLine{int(r.integer(0)), r.text(1), r.text(2)}; });
    return found;
}

void renumberLoadLine(db::Connection& c, qint64 from, qint64 to) {
    c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Kayit_No = ? WHERE Kayit_No = ?"), {to, from});
}

}  // namespace shipment::store

namespace shipment::store {

// ---- the trip-expense step of the save ------------------------------------------------------

bool expenseStored(db::Connection& c, qint64 kayitNo) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_H_Yd M JOIN Cari_H H ON H.Kayit_No = M.Kayit_No "
                                                "WHERE M.Kayit_No = ? LIMIT 1"),
                                 {kayitNo}));
}

void renumberExpense(db::Connection& c, qint64 from, qint64 to) {
    c.execute(QStringLiteral("UPDATE Masraf_H_Yd SET Kayit_No = ? WHERE Kayit_No = ?"), {to, from});
}

bool livePostingWithMoneyLine(db::Connection& c, qint64 kayitNo) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit K JOIN Cari_H H ON H.Kayit_No = K.Kayit_No "
                                                "WHERE K.Kayit_No = ? AND K.Sil = 0 LIMIT 1"),
                                 {kayitNo}));
}

void cancelPosting(db::Connection& c, qint64 kayitNo) {
    c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Sil = 0 AND Kayit_No = ?"), {kayitNo});
}

std::optional<QString> transactionTypeDebit(db::Connection& c, int islemKod) {
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT B_Ana_Hs FROM islem WHERE islem_Kod = ?"), {islemKod},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace shipment::store

// ---- driver advances (Avans_YD) and what the save reads of the cost postings ----------------
namespace shipment::store {

void saveAdvance(db::Connection& c, const Advance& a, std::optional<qint64> movedFrom) {
    db::Transaction t(c);
    const QVariantList values{a.Sefer_No, a.Tutar, a.P_Birim, a.Durum, a.Kayit_No};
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

void eachAdvanceOfShipment(db::Connection& c, qint64 seferNo, const std::function<void(const LoadedAdvance&)>& onLine) {
    c.each(QStringLiteral(
               "SELECT A.Kayit_No, K.Tarih, A.Durum, H.Tutar_Ytl, H.Tutar_Dvz1, H.Tutar_Dvz2, A.P_Birim, "
               "CASE WHEN A.Durum = 'B' AND K.B_Hs IN (120, 320) "
               "  THEN (SELECT UNVAN FROM Hesaplar WHERE MID1 = K.B_MID ORDER BY rowid LIMIT 1) "
               "WHEN A.Durum = 'A' AND K.A_Hs IN (120, 320) "
               "  THEN (SELECT UNVAN FROM Hesaplar WHERE MID1 = K.A_MID ORDER BY rowid LIMIT 1) END "
               "FROM Avans_YD A JOIN Kayit K ON K.Kayit_No = A.Kayit_No "
               "JOIN Cari_H H ON H.ID = (SELECT MIN(ID) FROM Cari_H WHERE Kayit_No = K.Kayit_No) "
               "WHERE A.Sefer_No = ? AND K.Sil = 0 AND A.Durum IN ('B', 'A') ORDER BY K.Tarih, A.Kayit_No"),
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
               onLine(a);
           });
}

std::optional<LivePosting> liveCostPosting(db::Connection& c, qint64 kayitNo) {
    std::optional<LivePosting> found;
    c.each(QStringLiteral("SELECT Evrak_No, EXISTS (SELECT 1 FROM Cari_H WHERE Cari_H.Kayit_No = Kayit.Kayit_No) "
                          "FROM Kayit WHERE Kayit_No = ? AND Sil = 0"),
           {kayitNo}, [&](const db::Row& r) { found = LivePosting{r.text(0), r.integer(1) != 0}; });
    return found;
}

QSet<qint64> loadLineNumbers(db::Connection& c, qint64 seferNo) {
    QSet<qint64> numbers;
    c.each(QStringLiteral("SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { numbers.insert(r.integer(0)); });
    return numbers;
}

}  // namespace shipment::store
