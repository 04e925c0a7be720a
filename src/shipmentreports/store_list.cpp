#include "shipmentreports/store_list.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "core/dialect.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace shipmentreports::store {

namespace {

// The columns of a listed line. The place and goods texts are joined with
// `||`, so a Null part (a place without name, a line without city, goods
// without description) makes the whole text Null, shown empty.
QString listColumnsSql() {
    const core::SqlFragments& f = core::sqlFragments();
    const QString quantity = f.SqlQuantityOpen.isEmpty()
                                 ? QStringLiteral("S.Miktar")
                                 : f.SqlQuantityOpen + QStringLiteral("S.Miktar") + f.SqlQuantityClose;
    return QStringLiteral(
               "SELECT FORMAT(S.tarih, 'dd.mm.yyyy'), S.Sefer_No, S.Poz_No, "
               "(SELECT H.UNVAN FROM Hesaplar H WHERE H.MID1 = S.Gond AND H.Sil = 0), "
               "(SELECT H.UNVAN FROM Hesaplar H WHERE H.MID1 = S.Alici AND H.Sil = 0), "
               "TRIM((SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = S.Yuk_Yeri)) || ' ' || TRIM(S.Yuk_ilce), "
               "TRIM((SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = S.Bos_Yeri)) || ' ' || TRIM(S.Bos_ilce), "
               "TRIM(S.Mal_Kodu) || ' ' || TRIM(M.Mal_Bilgisi), "
               "FORMAT(S.B_Fiyat, ?), ")
           + quantity
           + QStringLiteral(
               ", S.Brm, FORMAT(S.Tutar_Ytl, ?), FORMAT(S.Tutar_Usd, ?), FORMAT(S.Tutar_Euro, ?), "
               "S.islem_Dvz, S.MESAFE, A.Plaka, D.Ad_Soyad, S.K_No, S.K_Bilgisi "
               "FROM Sefer_H_Yd S "
               "JOIN Kayit K ON K.Kayit_No = S.Kayit_No AND K.Sil = 0 "
               "JOIN Mal_Tanim_Yd M ON M.Mal_Kodu = S.Mal_Kodu "
               "JOIN Arac_Tanim_Yd A ON A.ID = S.Arac_No "
               "JOIN Sofor_Yd D ON D.ID = S.Sofor_Kod ");
}

// The trip numbers as one JSON array bound to a json_each: one parameter for
// any number of trips.
QString tripArray(const QList<qint64>& trips) {
    QJsonArray a;
    for (qint64 t : trips) a.append(double(t));
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

}  // namespace

QString plainNumber(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

QString listSql(const ListCriteria& k, QVariantList& params) {
    const core::NumberFormats& n = core::formats();
    params = {n.LocalPriceFormat, n.LocalAmountFormat, n.Currency1AmountFormat, n.Currency2AmountFormat};
    // Dates are ISO text; a stored time of day still counts for its day.
    QString sql = listColumnsSql() + QStringLiteral("WHERE S.tarih >= ? AND S.tarih < ?");
    params << text::isoDate(k.from) << text::isoDate(k.to.addDays(1));
    const auto add = [&](bool on, const char* condition, const QVariant& value = {}) {
        if (!on) return;
        sql += QLatin1String(condition);
        if (value.isValid()) params << value;
    };
    add(k.seferFrom.has_value(), " AND S.Sefer_No >= ?", k.seferFrom ? QVariant(*k.seferFrom) : QVariant());
    add(k.seferTo.has_value(), " AND S.Sefer_No <= ?", k.seferTo ? QVariant(*k.seferTo) : QVariant());
    add(k.irsNo.has_value(), " AND S.irs_No = ?", k.irsNo.value_or(QString()));
    // A card or place compared by its column (Turkish letter rules); a deleted
    // card has no title and so is never found.
    add(k.sender.has_value(),
        " AND EXISTS (SELECT 1 FROM Hesaplar H WHERE H.MID1 = S.Gond AND H.Sil = 0 AND H.UNVAN = ?)",
        k.sender.value_or(QString()));
    add(k.receiver.has_value(),
        " AND EXISTS (SELECT 1 FROM Hesaplar H WHERE H.MID1 = S.Alici AND H.Sil = 0 AND H.UNVAN = ?)",
        k.receiver.value_or(QString()));
    add(k.loadingPlace.has_value(),
        " AND EXISTS (SELECT 1 FROM Plk_Kod P WHERE P.Plaka_Kod = S.Yuk_Yeri AND P.il = ?)",
        k.loadingPlace.value_or(QString()));
    add(k.unloadingPlace.has_value(),
        " AND EXISTS (SELECT 1 FROM Plk_Kod P WHERE P.Plaka_Kod = S.Bos_Yeri AND P.il = ?)",
        k.unloadingPlace.value_or(QString()));
    add(k.goodsCode.has_value(), " AND S.Mal_Kodu = ?", k.goodsCode.value_or(QString()));
    add(k.plate.has_value(), " AND A.Plaka = ?", k.plate.value_or(QString()));
    add(k.loadingCity.has_value(), " AND S.Yuk_ilce = ?", k.loadingCity.value_or(QString()));
    add(k.unloadingCity.has_value(), " AND S.Bos_ilce = ?", k.unloadingCity.value_or(QString()));
    if (k.groupage) add(true, " AND S.Grupaj = ?", *k.groupage ? 1 : 0);
    if (k.invoiced) add(true, " AND S.Ftr = ?", *k.invoiced ? 1 : 0);
    add(k.container.has_value(), " AND S.K_No = ?", k.container.value_or(QString()));
    add(k.containerType.has_value(), " AND S.K_Bilgisi = ?", k.containerType.value_or(QString()));
    add(k.transportType.has_value(), " AND S.Tasima_Tur = ?", k.transportType.value_or(0));
    add(k.position.has_value(), " AND S.Poz_No = ?", k.position.value_or(QString()));
    sql += QStringLiteral(" ORDER BY S.Sefer_No, S.tarih, S.Kayit_No");
    return sql;
}

void eachListedLine(db::Connection& c, const ListCriteria& criteria,
                    const std::function<void(QStringList& cells)>& onLine) {
    QVariantList params;
    const QString sql = listSql(criteria, params);
    QStringList cells;
    cells.reserve(ListColumns);
    c.each(sql, params, [&](const db::Row& r) {
        cells.clear();
        for (int i = 0; i < ListColumns; ++i) {
            if (i == 15) {   // the distance, stored as a number, shown unformatted
                const QVariant v = r[i];
                cells << (db::isNull(v) ? QString() : plainNumber(r.number(i)));
            } else {
                cells << r.text(i);
            }
        }
        onLine(cells);
    });
}

QStringList citiesOfPlace(db::Connection& c, PlaceSide side, const QString& placeName) {
    const bool loading = side == PlaceSide::Loading;
    const QString place = loading ? QStringLiteral("Yuk_Yeri") : QStringLiteral("Bos_Yeri");
    const QString city = loading ? QStringLiteral("Yuk_ilce") : QStringLiteral("Bos_ilce");
    // Both tables' city columns carry the Turkish collation, so UNION's
    // distinct and the order follow its letter rules.
    const QString sql = QStringLiteral(
                            "SELECT %2 FROM Irsaliye_Yd WHERE %1 IN (SELECT Plaka_Kod FROM Plk_Kod WHERE il = ?) "
                            "AND %2 IS NOT NULL "
                            "UNION SELECT %2 FROM Sefer_H_Yd WHERE %1 IN (SELECT Plaka_Kod FROM Plk_Kod WHERE il = ?) "
                            "AND %2 IS NOT NULL ORDER BY 1")
                            .arg(place, city);
    QStringList cities;
    c.each(sql, {placeName, placeName}, [&](const db::Row& r) { cities << r.text(0); });
    return cities;
}

Summary tripSummary(db::Connection& c, const QStringList& tripNumbers) {
    Summary out;
    // The distinct trips in order of first appearance; a text that is no
    // whole number stops the run where it stands.
    QList<QString> order;
    QList<qint64> trips;
    QSet<QString> seen;
    std::optional<AppError> badNumber;
    for (const QString& t : tripNumbers) {
        if (t.isEmpty() || seen.contains(t)) continue;
        seen.insert(t);
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        if (!ok) {
            badNumber = AppError(err::TypeMismatch, QStringLiteral("Geçersiz sefer numarası: %1").arg(t));
            break;
        }
        order << t;
        trips << n;
    }

    // One grouped read for every trip: the sums over all its lines and its
    // leading line (the first stored line of the longest distance whose goods
    // exist), with the names of both places.
    struct Trip {
        QVariant distance, tons, ytl, usd;
        bool hasLeading = false;
        QVariant code, goods, yukYeri, yukIlce, bosYeri, bosIlce, groupage, yukName, bosName;
        bool yukPlace = false, bosPlace = false;
    };
    QHash<qint64, Trip> found;
    if (!trips.isEmpty()) {
        c.each(QStringLiteral(
                   "WITH G AS (SELECT Sefer_No, MAX(MESAFE) AS MX, SUM(MiktarKG) / 1000.0 AS TON, "
                   "SUM(Tutar_Ytl) AS YTL, SUM(Tutar_Usd) AS USD FROM Sefer_H_Yd "
                   "WHERE Sefer_No IN (SELECT value FROM json_each(?)) GROUP BY Sefer_No) "
                   "SELECT G.Sefer_No, G.MX, G.TON, G.YTL, G.USD, L.Kayit_No, L.Mal_Kodu, M.Mal_Bilgisi, "
                   "L.Yuk_Yeri, L.Yuk_ilce, L.Bos_Yeri, L.Bos_ilce, L.Grupaj, "
                   "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = L.Yuk_Yeri LIMIT 1), "
                   "(SELECT COUNT(*) FROM Plk_Kod P WHERE P.Plaka_Kod = L.Yuk_Yeri), "
                   "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = L.Bos_Yeri LIMIT 1), "
                   "(SELECT COUNT(*) FROM Plk_Kod P WHERE P.Plaka_Kod = L.Bos_Yeri) "
                   "FROM G LEFT JOIN Sefer_H_Yd L ON L.Kayit_No = "
                   " (SELECT S.Kayit_No FROM Sefer_H_Yd S JOIN Mal_Tanim_Yd X ON X.Mal_Kodu = S.Mal_Kodu "
                   "  WHERE S.Sefer_No = G.Sefer_No AND S.MESAFE = G.MX ORDER BY S.Kayit_No LIMIT 1) "
                   "LEFT JOIN Mal_Tanim_Yd M ON M.Mal_Kodu = L.Mal_Kodu"),
               {tripArray(trips)}, [&](const db::Row& r) {
                   Trip t;
                   t.distance = r[1];
                   t.tons = r[2];
                   t.ytl = r[3];
                   t.usd = r[4];
                   t.hasLeading = !db::isNull(r[5]);
                   t.code = r[6];
                   t.goods = r[7];
                   t.yukYeri = r[8];
                   t.yukIlce = r[9];
                   t.bosYeri = r[10];
                   t.bosIlce = r[11];
                   t.groupage = r[12];
                   t.yukName = r[13];
                   t.yukPlace = r.integer(14) > 0;
                   t.bosName = r[15];
                   t.bosPlace = r.integer(16) > 0;
                   found.insert(r.integer(0), t);
               });
    }

    const core::NumberFormats& n = core::formats();
    const auto nullValue = [](const QString& what) {
        return AppError(err::InvalidUseOfNull, QStringLiteral("Geçersiz Null kullanımı: %1").arg(what));
    };
    const auto textOf = [&](const QVariant& v, const QString& what) {
        if (db::isNull(v)) throw nullValue(what);
        return v.toString();
    };
    const auto number = [&](const QVariant& v, const QString& what) {
        if (db::isNull(v)) throw nullValue(what);
        return plainNumber(v.toDouble());
    };
    // A city, or for an empty one the name of its place code.
    const auto city = [&](const QVariant& ilce, bool placeExists, const QVariant& placeName) {
        if (!db::isNull(ilce) && !ilce.toString().isEmpty()) return ilce.toString();
        if (!placeExists) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt Bulunamadı"));
        return textOf(placeName, QStringLiteral("il"));
    };
    try {
        for (int i = 0; i < order.size(); ++i) {
            const Trip t = found.value(trips[i]);
            QStringList row(SummaryColumns);
            row[0] = order[i];
            row[7] = number(t.distance, QStringLiteral("MESAFE"));
            row[8] = number(t.tons, QStringLiteral("MKTR"));
            row[9] = text::format(t.ytl, n.LocalAmountFormat);
            row[10] = text::format(t.usd, n.Currency1AmountFormat);
            if (!t.hasLeading) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt Bulunamadı"));
            if (t.groupage.toInt() == 1) {
                row[2] = QStringLiteral("Grupaj");
            } else {
                row[1] = textOf(t.code, QStringLiteral("Mal_Kodu"));
                row[2] = textOf(t.goods, QStringLiteral("Mal_Bilgisi"));
            }
            row[3] = textOf(t.yukYeri, QStringLiteral("Yuk_Yeri"));
            row[5] = textOf(t.bosYeri, QStringLiteral("Bos_Yeri"));
            row[4] = city(t.yukIlce, t.yukPlace, t.yukName);
            row[6] = city(t.bosIlce, t.bosPlace, t.bosName);
            out.rows << row;
        }
    } catch (const AppError& e) {
        out.failure = e;
        return out;
    }
    if (badNumber) out.failure = badNumber;
    return out;
}

}  // namespace shipmentreports::store
