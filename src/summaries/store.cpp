#include "summaries/store.h"

#include <QVariant>

#include "platform/db/db.h"
#include "platform/text/format.h"

namespace summaries::store {

namespace {

std::optional<double> optionalNumber(const db::Row& r, int i) {
    if (r[i].isNull()) return std::nullopt;
    return r.number(i);
}

std::optional<QString> optionalText(const db::Row& r, int i) {
    if (r[i].isNull()) return std::nullopt;
    return r.text(i);
}

// A stored date may carry a time: the range is [from, the day after to).
QVariantList rangeOf(const QDate& from, const QDate& to) {
    return {text::isoDate(from), text::isoDate(to.addDays(1))};
}

}  // namespace

void eachTripLine(db::Connection& c, const SummaryFilter& f, bool groupage,
                  const std::function<void(const TripLine&)>& onLine) {
    // The filter once as a condition on a line `x` joined with its vehicle `v`.
    QString condition = QStringLiteral("x.Grupaj = ? AND x.tarih >= ? AND x.tarih < ? AND v.Sirket_Araci = ?");
    QVariantList filterParams = {groupage ? 1 : 0};
    filterParams += rangeOf(f.from, f.to);
    filterParams << (f.ownVehicles ? 1 : 0);
    if (f.transportType) {
        condition += QStringLiteral(" AND x.Tasima_Tur = ?");
        filterParams << *f.transportType;
    }
    const QString place = QStringLiteral(
        "CASE WHEN h.%1 IS NULL OR h.%1 = '' THEN (SELECT il FROM Plk_Kod WHERE Plaka_Kod = h.%2 LIMIT 1) "
        "ELSE h.%1 END");
    QString qualifies = condition;
    qualifies.replace(QStringLiteral("x."), QStringLiteral("h."));
    const QString sql =
        QStringLiteral("SELECT h.Sefer_No, COALESCE(") + qualifies +
        QStringLiteral(", 0) AS Qualifies, (h.tarih >= ? AND h.tarih < ?) AS InRange, "
                       "h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd, g.Mal_Kodu IS NOT NULL AS HasGoods, "
                       "h.Mal_Kodu, g.Mal_Bilgisi, h.Tasima_Tur, h.Yuk_Yeri, h.Bos_Yeri, ") +
        place.arg(QStringLiteral("Yuk_ilce"), QStringLiteral("Yuk_Yeri")) + QStringLiteral(", ") +
        place.arg(QStringLiteral("Bos_ilce"), QStringLiteral("Bos_Yeri")) +
        QStringLiteral(" FROM Sefer_H_Yd h LEFT JOIN Arac_Tanim_Yd v ON v.ID = h.Arac_No "
                       "LEFT JOIN Mal_Tanim_Yd g ON g.Mal_Kodu = h.Mal_Kodu "
                       "WHERE h.Sefer_No IN (SELECT x.Sefer_No FROM Sefer_H_Yd x JOIN Arac_Tanim_Yd v ON v.ID = x.Arac_No "
                       "WHERE ") +
        condition + QStringLiteral(") ORDER BY h.Sefer_No, h.Kayit_No");
    QVariantList params = filterParams;
    params += rangeOf(f.from, f.to);
    params += filterParams;
    TripLine l;
    c.each(sql, params, [&](const db::Row& r) {
        l.Sefer_No = r.integer(0);
        l.Qualifies = r.integer(1) != 0;
        l.InRange = r.integer(2) != 0;
        l.Mesafe = optionalNumber(r, 3);
        l.MiktarKG = optionalNumber(r, 4);
        l.Tutar_Ytl = optionalNumber(r, 5);
        l.Tutar_Usd = optionalNumber(r, 6);
        l.HasGoods = r.integer(7) != 0;
        l.Mal_Kodu = r.text(8);
        l.Mal_Bilgisi = optionalText(r, 9);
        l.Tasima_Tur = r[10].isNull() ? std::nullopt : std::optional<qint64>(r.integer(10));
        l.Yuk_Yeri = optionalText(r, 11);
        l.Bos_Yeri = optionalText(r, 12);
        l.LoadingPlace = r.text(13);
        l.UnloadingPlace = r.text(14);
        onLine(l);
    });
}

void eachCountryTotals(db::Connection& c, const QDate& from, const QDate& to, const QString& country,
                       const std::function<void(const CountryTotals&)>& onCountry) {
    QString sql = QStringLiteral(
        "SELECT h.Bos_Yeri, p.il, COUNT(h.Bos_Yeri), SUM(h.MiktarKG), MAX(h.MESAFE), SUM(h.Tutar_Ytl), "
        "SUM(h.Tutar_Usd) FROM Sefer_H_Yd h JOIN Plk_Kod p ON h.Bos_Yeri = p.Plaka_Kod "
        "JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
        "WHERE k.Tarih >= ? AND k.Tarih < ? AND k.Sil = 0 AND h.Bos_Yeri <> ?");
    QVariantList params = rangeOf(from, to);
    params << QString::fromLatin1(HomeCountry);
    if (!country.isEmpty()) {
        sql += QStringLiteral(" AND p.il = ?");
        params << country;
    }
    sql += QStringLiteral(" GROUP BY h.Bos_Yeri, p.il ORDER BY h.Bos_Yeri, p.il");
    CountryTotals t;
    c.each(sql, params, [&](const db::Row& r) {
        t.Bos_Yeri = r.text(0);
        t.il = r.text(1);
        t.lines = r.integer(2);
        t.kg = optionalNumber(r, 3);
        t.largestDistance = optionalNumber(r, 4);
        t.Tutar_Ytl = optionalNumber(r, 5);
        t.Tutar_Usd = optionalNumber(r, 6);
        onCountry(t);
    });
}

}  // namespace summaries::store
