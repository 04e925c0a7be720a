#include "summaries/store.h"

#include <QVariant>

#include "platform/db/db.h"
#include "platform/text/format.h"

namespace summaries::store {

namespace {

// One read of the column: a stored number as it is, a Null apart, text as the typed read takes it.
std::optional<double> optionalNumber(const db::Row& r, int i) {
    const QVariant v = r[i];
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) return v.toDouble();
    return r.number(i);
}

std::optional<QString> optionalText(const db::Row& r, int i) {
    const QVariant v = r[i];
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.typeId() == QMetaType::QString ? v.toString() : r.text(i);
}

// A stored date may carry a time: the range is [from, the day after to).
QVariantList rangeOf(const QDate& from, const QDate& to) {
    return {text::isoDate(from), text::isoDate(to.addDays(1))};
}

}  // namespace

QString tripLinesSql(const SummaryFilter& f, bool groupage, QVariantList& params) {
    // The filter once as a condition on a line `x` joined with its vehicle `v`.
    QString condition = QStringLiteral("x.Grupaj = ? AND x.tarih >= ? AND x.tarih < ? AND v.Sirket_Araci = ?");
    QVariantList filterParams = {groupage ? 1 : 0};
    filterParams += rangeOf(f.from, f.to);
    filterParams << (f.ownVehicles ? 1 : 0);
    if (f.transportType) {
        condition += QStringLiteral(" AND x.Tasima_Tur = ?");
        filterParams << *f.transportType;
    }
    // The lines are scanned once in table order, each looking its vehicle up by
    // key (CROSS JOIN keeps that order): the planner would otherwise go from the
    // few vehicles through the index on Arac_No to every line at random.
    QString qualifies = condition;
    qualifies.replace(QStringLiteral("x."), QStringLiteral("h."));
    const QString sql =
        QStringLiteral("SELECT h.Sefer_No, COALESCE(") + qualifies +
        QStringLiteral(", 0), (h.tarih >= ? AND h.tarih < ?), h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd, "
                       "h.Mal_Kodu, h.Tasima_Tur, h.Yuk_Yeri, h.Bos_Yeri, h.Yuk_ilce, h.Bos_ilce "
                       "FROM Sefer_H_Yd h LEFT JOIN Arac_Tanim_Yd v ON v.ID = h.Arac_No "
                       "WHERE h.Sefer_No IN (SELECT x.Sefer_No FROM Sefer_H_Yd x CROSS JOIN Arac_Tanim_Yd v ON v.ID = x.Arac_No "
                       "WHERE ") +
        condition + QStringLiteral(") ORDER BY h.Sefer_No, h.Kayit_No");
    params = filterParams;
    params += rangeOf(f.from, f.to);
    params += filterParams;
    return sql;
}

void eachTripLine(db::Connection& c, const SummaryFilter& f, bool groupage,
                  const std::function<void(const TripLine&)>& onLine) {
    QVariantList params;
    const QString sql = tripLinesSql(f, groupage, params);
    TripLine l;
    c.each(sql, params, [&](const db::Row& r) {
        l.Sefer_No = r.integer(0);
        l.Qualifies = r.integer(1) != 0;
        l.InRange = r.integer(2) != 0;
        l.Mesafe = optionalNumber(r, 3);
        l.MiktarKG = optionalNumber(r, 4);
        l.Tutar_Ytl = optionalNumber(r, 5);
        l.Tutar_Usd = optionalNumber(r, 6);
        l.Mal_Kodu = optionalText(r, 7);
        const QVariant type = r[8];
        l.Tasima_Tur = type.isNull() ? std::nullopt : std::optional<qint64>(r.integer(8));
        l.Yuk_Yeri = optionalText(r, 9);
        l.Bos_Yeri = optionalText(r, 10);
        l.Yuk_ilce = r.text(11);
        l.Bos_ilce = r.text(12);
        onLine(l);
    });
}

std::optional<std::optional<QString>> goodsDescription(db::Connection& c, const QString& code) {
    std::optional<std::optional<QString>> found;
    c.each(QStringLiteral("SELECT Mal_Bilgisi FROM Mal_Tanim_Yd WHERE Mal_Kodu = ? LIMIT 1"), {code},
           [&](const db::Row& r) { found = optionalText(r, 0); });
    return found;
}

QString countryName(db::Connection& c, const QString& code) {
    QString name;
    c.each(QStringLiteral("SELECT il FROM Plk_Kod WHERE Plaka_Kod = ? LIMIT 1"), {code},
           [&](const db::Row& r) { name = r.text(0); });
    return name;
}

QString countryTotalsSql(const QDate& from, const QDate& to, const QString& country, QVariantList& params) {
    // The sums kept per header date and country (schema step 0062)
    // of the range, in date order, each looking its country row up by code
    // under the column's letter rules (so "i1" and "İ1" meet in one country,
    // as their lines do); the few countries' groups are sorted at the end. The
    // amounts are kept in millionths, the weights too.
    QString sql = QStringLiteral(
        "SELECT p.Plaka_Kod, p.il, SUM(s.Satir), "
        "CASE WHEN SUM(s.Kg_Satir) > 0 THEN TOTAL(s.Kg_Mikro) / 1000000.0 END, MAX(s.Mesafe), "
        "CASE WHEN SUM(s.Ytl_Satir) > 0 THEN TOTAL(s.Ytl_Mikro) / 1000000.0 END, "
        "CASE WHEN SUM(s.Usd_Satir) > 0 THEN TOTAL(s.Usd_Mikro) / 1000000.0 END "
        "FROM Ulke_Toplam_Yd s CROSS JOIN Plk_Kod p ON p.Plaka_Kod = s.Bos_Yeri "
        "WHERE s.Tarih >= ? AND s.Tarih < ? AND p.Plaka_Kod <> ?");
    params = rangeOf(from, to);
    params << QString::fromLatin1(HomeCountry);
    if (!country.isEmpty()) {
        sql += QStringLiteral(" AND p.il = ?");
        params << country;
    }
    sql += QStringLiteral(" GROUP BY p.Plaka_Kod ORDER BY p.Plaka_Kod");
    return sql;
}

void eachCountryTotals(db::Connection& c, const QDate& from, const QDate& to, const QString& country,
                       const std::function<void(const CountryTotals&)>& onCountry) {
    QVariantList params;
    const QString sql = countryTotalsSql(from, to, country, params);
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
