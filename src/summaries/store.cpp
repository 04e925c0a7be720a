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

namespace {

// A piece of a statement with the values its `?` take, in order.
struct Part {
    QString sql;
    QVariantList params;
};

Part operator+(Part a, const Part& b) {
    a.sql += b.sql;
    a.params += b.params;
    return a;
}

Part text(const char* sql) { return {QString::fromLatin1(sql), {}}; }

// The filter as a condition on the line `line` joined with its vehicle `vehicle`.
Part filterOn(const SummaryFilter& f, bool groupage, const QString& line, const QString& vehicle) {
    Part p{QStringLiteral("%1.Grupaj = ? AND %1.tarih >= ? AND %1.tarih < ? AND %2.Sirket_Araci = ?").arg(line, vehicle),
           {groupage ? 1 : 0}};
    p.params += rangeOf(f.from, f.to);
    p.params << (f.ownVehicles ? 1 : 0);
    if (f.transportType) {
        p.sql += QStringLiteral(" AND %1.Tasima_Tur = ?").arg(line);
        p.params << *f.transportType;
    }
    return p;
}

// Every column a TripLine takes of a line `h`, flagged: whether the line meets
// the whole filter, whether its date lies in the range.
Part flaggedLines(const SummaryFilter& f, bool groupage) {
    Part range{QString(), rangeOf(f.from, f.to)};
    return text("SELECT h.Sefer_No, COALESCE(") + filterOn(f, groupage, QStringLiteral("h"), QStringLiteral("v")) +
           text(", 0), (h.tarih >= ? AND h.tarih < ?)") + range +
           text(", h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd, h.Mal_Kodu, h.Tasima_Tur, h.Yuk_Yeri, h.Bos_Yeri, "
                "h.Yuk_ilce, h.Bos_ilce FROM Sefer_H_Yd h LEFT JOIN Arac_Tanim_Yd v ON v.ID = h.Arac_No");
}

// A line `x` of the filter with its vehicle, each line looking its vehicle up
// by key (CROSS JOIN keeps the lines' order).
Part filterLines(const SummaryFilter& f, bool groupage) {
    return text("FROM Sefer_H_Yd x CROSS JOIN Arac_Tanim_Yd v ON v.ID = x.Arac_No WHERE ") +
           filterOn(f, groupage, QStringLiteral("x"), QStringLiteral("v"));
}

// The trips with a line in the filter, each once. The lines are scanned once
// in table order: the planner would otherwise go from the few vehicles through
// the index on Arac_No to every line at random.
Part tripsOfTheFilter(const SummaryFilter& f, bool groupage) {
    return text(" WHERE h.Sefer_No IN (SELECT x.Sefer_No ") + filterLines(f, groupage) + text(")");
}

// The few trips whose lines differ, each asked whether a line of it meets the
// filter: the filter's trips of a year are not listed.
Part mixedTripsOfTheFilter(const SummaryFilter& f, bool groupage) {
    return text(" WHERE h.Sefer_No IN (SELECT o.Sefer_No FROM Sefer_Ozet_Yd o WHERE o.Tekduze = 0 AND EXISTS (SELECT 1 ") +
           filterLines(f, groupage) + text(" AND x.Sefer_No = o.Sefer_No))");
}

Part oneTrip(qint64 seferNo) { return {QStringLiteral(" WHERE h.Sefer_No = ?"), {seferNo}}; }

const Part inTripOrder = text(" ORDER BY h.Sefer_No, h.Kayit_No");

}  // namespace

QString tripLinesSql(const SummaryFilter& f, bool groupage, QVariantList& params, bool mixedOnly) {
    const Part trips = mixedOnly ? mixedTripsOfTheFilter(f, groupage) : tripsOfTheFilter(f, groupage);
    const Part read = flaggedLines(f, groupage) + trips + inTripOrder;
    params = read.params;
    return read.sql;
}

namespace {

// A line of the trip read: columns 0 to 12 of tripLinesSql's rows.
void readTripLine(const db::Row& r, TripLine& l) {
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
}

void eachLine(db::Connection& c, const Part& read, const std::function<void(const TripLine&)>& onLine) {
    TripLine l;
    c.each(read.sql, read.params, [&](const db::Row& r) {
        readTripLine(r, l);
        onLine(l);
    });
}

}  // namespace

void eachTripLine(db::Connection& c, const SummaryFilter& f, bool groupage,
                  const std::function<void(const TripLine&)>& onLine) {
    eachLine(c, flaggedLines(f, groupage) + tripsOfTheFilter(f, groupage) + inTripOrder, onLine);
}

void eachMixedTripLine(db::Connection& c, const SummaryFilter& f, bool groupage,
                       const std::function<void(const TripLine&)>& onLine) {
    eachLine(c, flaggedLines(f, groupage) + mixedTripsOfTheFilter(f, groupage) + inTripOrder, onLine);
}

void eachLineOfTrip(db::Connection& c, const SummaryFilter& f, bool groupage, qint64 seferNo,
                    const std::function<void(const TripLine&)>& onLine) {
    eachLine(c, flaggedLines(f, groupage) + oneTrip(seferNo) + inTripOrder, onLine);
}

QString keptTripsSql(const SummaryFilter& f, bool groupage, QVariantList& params, bool inTripOrder) {
    // The kept rows of the range, each its vehicle by key: by the pass and date when the range holds few of the file's
    // trips (then put in order), else all of them in trip order, which needs
    // no sort (a year of a year's file).
    // In trip order the table is walked by its key: no index at all, since
    // the planner would otherwise skip-scan the filter's index for the dates
    // (each trip's pass and uniformity being one value) and sort the year's
    // rows before the first one.
    const QString table = inTripOrder ? QStringLiteral("Sefer_Ozet_Yd t NOT INDEXED") : QStringLiteral("Sefer_Ozet_Yd t");
    QString sql = QStringLiteral(
        "SELECT t.Sefer_No, t.Mesafe, t.Esit, t.Kg, t.Kg_Satir, t.Ytl, t.Ytl_Satir, t.Usd, t.Usd_Satir, "
        "t.Tasima_Tur, t.Mal_Kodu, t.Yuk_Yeri, t.Bos_Yeri, t.Yuk_ilce, t.Bos_ilce, "
        // Which values are Null, one bit each, so that none is read through a QVariant.
        "(t.Mesafe IS NULL) | ((t.Tasima_Tur IS NULL) << 1) | ((t.Mal_Kodu IS NULL) << 2) | "
        "((t.Yuk_Yeri IS NULL) << 3) | ((t.Bos_Yeri IS NULL) << 4) "
        "FROM %1 CROSS JOIN Arac_Tanim_Yd v ON v.ID = t.Arac_No "
        "WHERE t.Tekduze = 1 AND t.Grupaj = ? AND t.tarih >= ? AND t.tarih < ? AND v.Sirket_Araci = ?").arg(table);
    params = {groupage ? 1 : 0};
    params += rangeOf(f.from, f.to);
    params << (f.ownVehicles ? 1 : 0);
    if (f.transportType) {
        sql += QStringLiteral(" AND t.Tasima_Tur = ?");
        params << *f.transportType;
    }
    sql += QStringLiteral(" ORDER BY t.Sefer_No");
    return sql;
}

void eachKeptTrip(db::Connection& c, const SummaryFilter& f, bool groupage,
                  const std::function<void(const TripSums&)>& onTrip) {
    // In trip order when the range holds an eighth of the file's trips or
    // more; counting stops there, so the count costs less than the read. The
    // span of the trip numbers stands for their count (two reads by key).
    const qint64 trips =
        c.scalar(QStringLiteral("SELECT IFNULL(MAX(Sefer_No) - MIN(Sefer_No) + 1, 0) FROM Sefer_Ozet_Yd")).toLongLong();
    const QVariantList range = rangeOf(f.from, f.to);
    const qint64 inRange = c.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Sefer_Ozet_Yd WHERE Tekduze = 1 "
                                                   "AND Grupaj = ? AND tarih >= ? AND tarih < ? LIMIT ?)"),
                                    {groupage ? 1 : 0, range[0], range[1], trips / 8 + 1})
                               .toLongLong();
    QVariantList params;
    const QString sql = keptTripsSql(f, groupage, params, inRange > trips / 8);
    TripSums t;
    // The sums of a uniform trip's lines are numbers (or Null when no line has a value).
    const auto sum = [](const db::Row& r, int value, int count) {
        return r.integer(count) > 0 ? std::optional<double>(r.number(value)) : std::nullopt;
    };
    c.each(sql, params, [&](const db::Row& r) {
        const qint64 nulls = r.integer(15);
        const auto text = [&](int i, int bit) {
            return nulls & bit ? std::nullopt : std::optional<QString>(r.text(i));
        };
        t.Sefer_No = r.integer(0);
        t.Mesafe = nulls & 1 ? std::nullopt : std::optional<double>(r.number(1));
        t.Esit = r.integer(2);
        t.MiktarKG = sum(r, 3, 4);
        t.Tutar_Ytl = sum(r, 5, 6);
        t.Tutar_Usd = sum(r, 7, 8);
        TripLine& l = t.route;
        l.Sefer_No = t.Sefer_No;
        l.Qualifies = l.InRange = true;
        l.Mesafe = t.Mesafe;
        l.Tasima_Tur = nulls & 2 ? std::nullopt : std::optional<qint64>(r.integer(9));
        l.Mal_Kodu = text(10, 4);
        l.Yuk_Yeri = text(11, 8);
        l.Bos_Yeri = text(12, 16);
        l.Yuk_ilce = r.text(13);
        l.Bos_ilce = r.text(14);
        onTrip(t);
    });
}

void eachMonthSums(db::Connection& c, const SummaryFilter& f, bool groupage,
                   const std::function<void(const MonthSums&)>& onSums) {
    // By month (the key's first column), each row looking its vehicle up by key.
    QString sql = QStringLiteral(
        "SELECT s.Ilk, s.Sefer, s.Kirik, s.Tasima_Tur, s.Mal_Kodu, s.Yuk_Yeri, s.Bos_Yeri, s.Yuk_ilce, s.Bos_ilce, "
        "s.Mesafe_Top, s.Mesafe_En, s.Kg_Top, s.Ytl_Kurus, s.Usd_Kurus, "
        "(s.Tasima_Tur IS NULL) | ((s.Mal_Kodu IS NULL) << 1) | ((s.Yuk_Yeri IS NULL) << 2) | "
        "((s.Bos_Yeri IS NULL) << 3) | ((s.Mesafe_En IS NULL) << 4) "
        "FROM Sefer_Ay_Yd s CROSS JOIN Arac_Tanim_Yd v ON v.ID = s.Arac_No "
        "WHERE s.Ay >= ? AND s.Ay <= ? AND s.Grupaj = ? AND v.Sirket_Araci = ?");
    QVariantList params{f.from.toString(QStringLiteral("yyyy-MM")), f.to.toString(QStringLiteral("yyyy-MM")),
                        groupage ? 1 : 0, f.ownVehicles ? 1 : 0};
    if (f.transportType) {
        sql += QStringLiteral(" AND s.Tasima_Tur = ?");
        params << *f.transportType;
    }
    MonthSums m;
    c.each(sql, params, [&](const db::Row& r) {
        const qint64 nulls = r.integer(14);
        const auto text = [&](int i, int bit) { return nulls & bit ? std::nullopt : std::optional<QString>(r.text(i)); };
        m.firstTrip = r.integer(0);
        m.trips = r.integer(1);
        m.broken = r.integer(2);
        m.Tasima_Tur = nulls & 1 ? std::nullopt : std::optional<qint64>(r.integer(3));
        m.Mal_Kodu = text(4, 2);
        m.Yuk_Yeri = text(5, 4);
        m.Bos_Yeri = text(6, 8);
        m.Yuk_ilce = r.text(7);
        m.Bos_ilce = r.text(8);
        m.distance = r.integer(9);
        m.largestDistance = nulls & 16 ? std::nullopt : std::optional<double>(r.number(10));
        m.kg = r.integer(11);
        m.ytlCents = r.integer(12);
        m.usdCents = r.integer(13);
        onSums(m);
    });
}

bool undatedMonthSums(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Sefer_Ay_Yd WHERE Ay = '')")).toLongLong() != 0;
}

bool anyMixedTrip(db::Connection& c, const SummaryFilter& f, bool groupage) {
    const Part read = text("SELECT EXISTS (SELECT 1 FROM Sefer_H_Yd h") + mixedTripsOfTheFilter(f, groupage) + text(")");
    return c.scalar(read.sql, read.params).toLongLong() != 0;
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
