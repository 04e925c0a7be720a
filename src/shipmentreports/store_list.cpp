#include "shipmentreports/store_list.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/dialect.h"
#include "core/formats.h"
#include "core/recordkind.h"
#include "core/tables.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace shipmentreports::store {

namespace {

// The goods row a line's code (an SQL expression) names, as every window
// reads it: a code stored with blanks around still names its goods.
QString goodsRowOf(const QString& code) {
    return core::tables::codeRowOf(QStringLiteral("Mal_Tanim_Yd"), QStringLiteral("Mal_Kodu"), code);
}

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
               "JOIN Mal_Tanim_Yd M ON M.rowid = ")
           + goodsRowOf(QStringLiteral("S.Mal_Kodu"))
           + QStringLiteral(
               " JOIN Arac_Tanim_Yd A ON A.ID = S.Arac_No "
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

QString plainNumber(double v) {
    // Most distances and tons are whole: no float formatting for them.
    if (v == std::trunc(v) && std::abs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

namespace {

// The parts of a range that give its lowest and highest trip: the stored dates
// of [headFrom, headTo) and [tailFrom, tailTo) one at a time, and between them
// the months [monthFrom, monthTo) (first seven characters of the date text)
// whole, each checked against [headTo, monthTo) in the index.
struct RangeParts {
    QString headFrom, headTo, monthFrom, monthTo, tailFrom, tailTo;
};

// from and to are the range as ISO text, to the day after its last. The
// whole months between its first whole month and the month of `to` are read
// by month; the days before (from to the first of the next month, unless
// from is a first) and after (from the month's own text, so that any stored
// text of that month below its first day counts there, up to `to`) by date.
// Every text in [from, to) falls in exactly one part: a text of a month
// strictly below the month of `to` is below `to`'s month text. A range
// without a whole month is read by date alone.
RangeParts rangeParts(const QDate& first, const QDate& last) {
    const QString from = text::isoDate(first), to = text::isoDate(last.addDays(1));
    RangeParts p{from, to, QString(), QString(), to, to};
    if (!first.isValid() || !last.isValid() || first > last) return p;
    const QDate monthStart = first.day() == 1 ? first : QDate(first.year(), first.month(), 1).addMonths(1);
    const QString headTo = text::isoDate(monthStart), tailFrom = to.left(7);
    if (!monthStart.isValid() || headTo.left(7) >= tailFrom) return p;
    return {from, headTo, headTo.left(7), tailFrom, tailFrom, to};
}

}  // namespace

QString tripBoundsSql(const ListCriteria& k, QVariantList& params) {
    // Dates are ISO text; a stored time of day still counts for its day. The
    // two trips come from the first and last entry of each whole month of
    // the range (index Sefer_H_Yd_Ay_Sefer_No), and for the days of a month
    // the range covers in part from the date index a stored date at a time:
    // a min and max over the whole range walked a year's 300,000 entries, and
    // a date at a time read two pages per day, before the first row.
    const RangeParts r = rangeParts(k.from, k.to);
    const auto datesOf = [](const char* name) {
        return QStringLiteral(
                   "%1(d) AS ("
                   "SELECT (SELECT MIN(B.tarih) FROM Sefer_H_Yd B WHERE B.tarih >= ? AND B.tarih < ?) "
                   "UNION ALL SELECT (SELECT MIN(B.tarih) FROM Sefer_H_Yd B WHERE B.tarih > l.d AND B.tarih < ?) "
                   "FROM %1 l WHERE l.d IS NOT NULL), ")
            .arg(QLatin1String(name));
    };
    const auto tripsOfDates = [](const char* name) {
        return QStringLiteral(
                   "SELECT (SELECT MIN(B.Sefer_No) FROM Sefer_H_Yd B WHERE B.tarih = l.d), "
                   "(SELECT MAX(B.Sefer_No) FROM Sefer_H_Yd B WHERE B.tarih = l.d) "
                   "FROM %1 l WHERE l.d IS NOT NULL ")
            .arg(QLatin1String(name));
    };
    const QString sql = QStringLiteral("WITH RECURSIVE ") + datesOf("headDays") + datesOf("tailDays")
                        + QStringLiteral(
                            "listedMonths(m) AS ("
                            "SELECT (SELECT MIN(substr(B.tarih, 1, 7)) FROM Sefer_H_Yd B "
                            "WHERE substr(B.tarih, 1, 7) >= ? AND substr(B.tarih, 1, 7) < ?) "
                            "UNION ALL SELECT (SELECT MIN(substr(B.tarih, 1, 7)) FROM Sefer_H_Yd B "
                            "WHERE substr(B.tarih, 1, 7) > l.m AND substr(B.tarih, 1, 7) < ?) "
                            "FROM listedMonths l WHERE l.m IS NOT NULL), "
                            "tripBounds(low, high) AS (")
                        + tripsOfDates("headDays") + QStringLiteral("UNION ALL ") + tripsOfDates("tailDays")
                        + QStringLiteral(
                            "UNION ALL SELECT (SELECT MIN(B.Sefer_No) FROM Sefer_H_Yd B "
                            "WHERE substr(B.tarih, 1, 7) = l.m AND B.tarih >= ? AND B.tarih < ?), "
                            "(SELECT MAX(B.Sefer_No) FROM Sefer_H_Yd B "
                            "WHERE substr(B.tarih, 1, 7) = l.m AND B.tarih >= ? AND B.tarih < ?) "
                            "FROM listedMonths l WHERE l.m IS NOT NULL) "
                            "SELECT MIN(low), MAX(high) FROM tripBounds");
    params = {r.headFrom, r.headTo, r.headTo, r.tailFrom, r.tailTo, r.tailTo,
              r.monthFrom, r.monthTo, r.monthTo,
              r.headTo, r.monthTo, r.headTo, r.monthTo};
    return sql;
}

QString listSql(const ListCriteria& k, QVariantList& params) {
    const core::NumberFormats& n = core::formats();
    // The lines of a slice of trips, from the trip index (its range), in the
    // list's order; the slice's rows are sorted before the first comes (the
    // unary plus keeps the index off the order), so that the statement's
    // first step reads all of the slice from the file: a fill takes that step
    // off the window's thread (db::StepAside), where a page the disk is slow
    // to give holds no window. The date test stays off the date index (+).
    const QString from = text::isoDate(k.from), to = text::isoDate(k.to.addDays(1));
    QString sql = listColumnsSql()
                  + QStringLiteral(
                      "WHERE S.Sefer_No >= ? AND S.Sefer_No < ? "
                      "AND +S.tarih >= ? AND +S.tarih < ?");
    params = {n.LocalPriceFormat, n.LocalAmountFormat, n.Currency1AmountFormat, n.Currency2AmountFormat,
              std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), from, to};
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
    // The goods code as the loads read a stored one (blanks around not counted).
    if (k.goodsCode) {
        sql += QStringLiteral(" AND ") + core::tables::loadLines().codeIs(QStringLiteral("Mal_Kodu"), QStringLiteral("S"),
                                                                          int(params.size()) + 1);
        params << core::trimmedKey(*k.goodsCode);
    }
    add(k.plate.has_value(), " AND A.Plaka = ?", k.plate.value_or(QString()));
    add(k.loadingCity.has_value(), " AND S.Yuk_ilce = ?", k.loadingCity.value_or(QString()));
    add(k.unloadingCity.has_value(), " AND S.Bos_ilce = ?", k.unloadingCity.value_or(QString()));
    if (k.groupage) add(true, " AND S.Grupaj = ?", *k.groupage ? 1 : 0);
    // Invoiced as the table reads its flag: anything but 0 (another tool's -1 too).
    if (k.invoiced)
        sql += QString::fromLatin1(*k.invoiced ? " AND %1" : " AND NOT %1")
                   .arg(core::tables::loadLines().over(QStringLiteral("Ftr"), QStringLiteral("S")));
    add(k.container.has_value(), " AND S.K_No = ?", k.container.value_or(QString()));
    add(k.containerType.has_value(), " AND S.K_Bilgisi = ?", k.containerType.value_or(QString()));
    add(k.transportType.has_value(), " AND S.Tasima_Tur = ?", k.transportType.value_or(0));
    add(k.position.has_value(), " AND S.Poz_No = ?", k.position.value_or(QString()));
    sql += QStringLiteral(" ORDER BY +S.Sefer_No, S.tarih, S.Kayit_No");
    return sql;
}

QStringList listedTables() {
    return {QStringLiteral("Sefer_H_Yd"), QStringLiteral("Kayit"),     QStringLiteral("Hesaplar"),
            QStringLiteral("Plk_Kod"),    QStringLiteral("Mal_Tanim_Yd"), QStringLiteral("Arac_Tanim_Yd"),
            QStringLiteral("Sofor_Yd"),   QStringLiteral("PARATANIM")};
}

void eachListedLine(db::Connection& c, const ListCriteria& criteria,
                    const std::function<void(QStringList& cells)>& onLine) {
    // The range's lowest and highest trip, one step.
    QVariantList boundsParams;
    const QString bounds = tripBoundsSql(criteria, boundsParams);
    std::optional<qint64> low, high;
    c.each(bounds, boundsParams, [&](const db::Row& r) {
        if (db::isNull(r[0]) || db::isNull(r[1])) return;
        low = r.integer(0);
        high = r.integer(1);
    });
    if (!low || !high || *low > *high) return;
    QVariantList params;
    const QString sql = listSql(criteria, params);
    QStringList cells;
    cells.reserve(ListColumns);
    const auto onRow = [&](const db::Row& r) {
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
    };
    // The trips in slices, from the lowest to the highest: the first slice of
    // about 100 lines (its rows come soon), each next one twice as long, up
    // to 4,000. A slice ends where a trip begins, so a trip's lines stay in
    // one and come in the list's order.
    static const QString nextSlice = QStringLiteral(
        "SELECT Sefer_No FROM Sefer_H_Yd WHERE Sefer_No > ? AND Sefer_No <= ? ORDER BY Sefer_No LIMIT 1 OFFSET ?");
    qint64 first = *low;
    for (int lines = 100;; lines = std::min(2 * lines, 4000)) {
        std::optional<qint64> next;
        c.each(nextSlice, {first, *high, lines - 1}, [&](const db::Row& r) { next = r.integer(0); });
        params[4] = first;
        params[5] = next ? *next : *high + 1;
        c.each(sql, params, onRow);
        if (!next) break;
        first = *next;
    }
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

namespace {

// The distinct trips of the list in order of first appearance; a text that is
// no whole number stops the run where it stands (the trips before it count).
struct ListedTrips {
    QList<QString> texts;   // as the list shows them
    QList<qint64> numbers;
    std::optional<AppError> badNumber;
};

ListedTrips listedTrips(const QStringList& tripNumbers) {
    ListedTrips out;
    QSet<QString> seen;
    for (const QString& t : tripNumbers) {
        if (t.isEmpty() || seen.contains(t)) continue;
        seen.insert(t);
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        if (!ok) {
            out.badNumber = AppError(err::TypeMismatch, QStringLiteral("Geçersiz sefer numarası: %1").arg(t));
            break;
        }
        out.texts << t;
        out.numbers << n;
    }
    return out;
}

// A trip's leading line: the first line of its largest distance whose goods exist.
struct Lead {
    QString code, goods, yukYeri, yukIlce, bosYeri, bosIlce;
    bool yukYeriNull = false, bosYeriNull = false, goodsNull = false;
    int groupage = 0;
};

// A trip's sums over all its lines, its largest distance and its leading line.
struct TripFigures {
    bool hasDistance = false, hasWeight = false, hasYtl = false, hasUsd = false;
    double distance = 0, kg = 0, ytl = 0, usd = 0;
    std::optional<Lead> lead;
};

// Whether goods of a code exist, and their description: asked once per code
// (compared as the column compares), only for lines that may lead.
class GoodsByCode {
public:
    struct Goods {
        bool exists = false;
        QVariant description;
    };
    explicit GoodsByCode(db::Connection& c) : c_(c) {}
    Goods operator()(const QString& code) {
        auto it = known_.find(code);
        if (it != known_.end()) return *it;
        Goods g;
        c_.each(QStringLiteral("SELECT Mal_Bilgisi FROM Mal_Tanim_Yd WHERE rowid = ") + goodsRowOf(QStringLiteral("?1")),
                {code},
                [&](const db::Row& r) {
                    g.exists = true;
                    g.description = r[0];
                });
        known_.insert(code, g);
        return g;
    }

private:
    db::Connection& c_;
    QHash<QString, Goods> known_;
};

// The leading line from a row whose columns `first` on are Yuk_Yeri, Yuk_ilce,
// Bos_Yeri, Bos_ilce and Grupaj.
Lead leadOf(const db::Row& r, int first, const QString& code, const GoodsByCode::Goods& g) {
    Lead l;
    l.code = code;
    l.goodsNull = db::isNull(g.description);
    l.goods = g.description.toString();
    l.yukYeriNull = db::isNull(r[first]);
    l.yukYeri = r.text(first);
    l.yukIlce = r.text(first + 1);
    l.bosYeriNull = db::isNull(r[first + 2]);
    l.bosYeri = r.text(first + 2);
    l.bosIlce = r.text(first + 3);
    l.groupage = int(r.integer(first + 4));
    return l;
}

// One read of every line of the trips: per trip the sums over all of them, the
// largest distance, and the leading line when the first line of that distance
// names goods that exist; `unled` takes the trips where it does not (another
// line of that distance may lead).
QHash<qint64, TripFigures> readTripFigures(db::Connection& c, const QList<qint64>& trips, GoodsByCode& goodsOf,
                                           QList<qint64>& unled) {
    QHash<qint64, TripFigures> found;
    found.reserve(trips.size());
    if (trips.isEmpty()) return found;
    // With MAX as its one extreme, SQLite takes the other plain columns from
    // the row that holds it: the first line of the longest distance, the index
    // giving a trip's lines by distance, then as stored.
    c.each(QStringLiteral("SELECT Sefer_No, MAX(MESAFE), SUM(MiktarKG), SUM(Tutar_Ytl), SUM(Tutar_Usd), Mal_Kodu, "
                          "Yuk_Yeri, Yuk_ilce, Bos_Yeri, Bos_ilce, Grupaj FROM Sefer_H_Yd "
                          "WHERE Sefer_No IN (SELECT value FROM json_each(?)) GROUP BY Sefer_No"),
           {tripArray(trips)}, [&](const db::Row& r) {
               TripFigures t;
               const auto take = [&](int i, bool& has, double& value) {
                   const QVariant v = r[i];
                   if (db::isNull(v)) return;
                   has = true;
                   value = v.toDouble();
               };
               take(1, t.hasDistance, t.distance);
               take(2, t.hasWeight, t.kg);
               take(3, t.hasYtl, t.ytl);
               take(4, t.hasUsd, t.usd);
               const qint64 trip = r.integer(0);
               if (t.hasDistance) {
                   const QVariant code = r[5];
                   const GoodsByCode::Goods g = db::isNull(code) ? GoodsByCode::Goods{} : goodsOf(code.toString());
                   if (g.exists) t.lead = leadOf(r, 6, code.toString(), g);
                   else unled << trip;
               }
               found.insert(trip, std::move(t));
           });
    return found;
}

// The leading line of each trip whose first longest line names goods that do
// not exist: the first line of that distance whose goods do.
void leadUnledTrips(db::Connection& c, const QList<qint64>& unled, GoodsByCode& goodsOf,
                    QHash<qint64, TripFigures>& found) {
    for (qint64 trip : unled) {
        TripFigures& t = found[trip];
        c.each(QStringLiteral("SELECT S.Mal_Kodu, S.Yuk_Yeri, S.Yuk_ilce, S.Bos_Yeri, S.Bos_ilce, S.Grupaj "
                              "FROM Sefer_H_Yd S JOIN Mal_Tanim_Yd M ON M.rowid = %1 "
                              "WHERE S.Sefer_No = ? AND S.MESAFE = ? ORDER BY S.Kayit_No LIMIT 1")
                   .arg(goodsRowOf(QStringLiteral("S.Mal_Kodu"))),
               {trip, t.distance}, [&](const db::Row& r) {
                   const QString code = r.text(0);
                   t.lead = leadOf(r, 1, code, goodsOf(code));
               });
    }
}

// The names of the places whose city is empty in a leading line, in one read:
// the first row of each code.
QHash<QString, QVariant> namesOfCitylessPlaces(db::Connection& c, const QHash<qint64, TripFigures>& found) {
    QHash<QString, QVariant> placeNames;
    QJsonArray codes;
    for (const TripFigures& t : found) {
        if (!t.lead) continue;
        if (t.lead->yukIlce.isEmpty()) codes.append(t.lead->yukYeri);
        if (t.lead->bosIlce.isEmpty()) codes.append(t.lead->bosYeri);
    }
    if (codes.isEmpty()) return placeNames;
    c.each(QStringLiteral("SELECT Plaka_Kod, il FROM Plk_Kod WHERE Plaka_Kod IN "
                          "(SELECT value FROM json_each(?)) ORDER BY rowid"),
           {QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact))}, [&](const db::Row& r) {
               const QString code = r.text(0);
               if (!placeNames.contains(code)) placeNames.insert(code, r[1]);
           });
    return placeNames;
}

AppError nullValue(const QString& what) {
    return AppError(err::InvalidUseOfNull, QStringLiteral("Geçersiz Null kullanımı: %1").arg(what));
}

// A trip's row of the summary; throws where the trip cannot be shown (no
// distance, no weight, no leading line, a Null the row needs, no place name
// for an empty city).
QStringList summaryRow(const QString& tripText, const TripFigures& t, const QHash<QString, QVariant>& placeNames) {
    const core::NumberFormats& n = core::formats();
    // A city, or for an empty one the name of its place code.
    const auto city = [&](const QString& ilce, const QString& place) {
        if (!ilce.isEmpty()) return ilce;
        const auto it = placeNames.constFind(place);
        if (it == placeNames.constEnd()) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt Bulunamadı"));
        if (db::isNull(*it)) throw nullValue(QStringLiteral("il"));
        return it->toString();
    };
    QStringList row(SummaryColumns);
    row[0] = tripText;
    if (!t.hasDistance) throw nullValue(QStringLiteral("MESAFE"));
    row[7] = plainNumber(t.distance);
    if (!t.hasWeight) throw nullValue(QStringLiteral("MKTR"));
    row[8] = plainNumber(t.kg / 1000.0);   // tons as a real number: 800 + 450 kg are 1,25
    row[9] = t.hasYtl ? text::formatValue(t.ytl, n.LocalAmountFormat) : QString();
    row[10] = t.hasUsd ? text::formatValue(t.usd, n.Currency1AmountFormat) : QString();
    if (!t.lead) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt Bulunamadı"));
    const Lead& l = *t.lead;
    if (l.groupage == 1) {
        row[2] = QStringLiteral("Grupaj");
    } else {
        if (l.goodsNull) throw nullValue(QStringLiteral("Mal_Bilgisi"));
        row[1] = l.code;
        row[2] = l.goods;
    }
    if (l.yukYeriNull) throw nullValue(QStringLiteral("Yuk_Yeri"));
    if (l.bosYeriNull) throw nullValue(QStringLiteral("Bos_Yeri"));
    row[3] = l.yukYeri;
    row[5] = l.bosYeri;
    row[4] = city(l.yukIlce, l.yukYeri);
    row[6] = city(l.bosIlce, l.bosYeri);
    return row;
}

}  // namespace

Summary tripSummary(db::Connection& c, const QStringList& tripNumbers) {
    const ListedTrips listed = listedTrips(tripNumbers);
    GoodsByCode goods(c);
    QList<qint64> unled;
    QHash<qint64, TripFigures> found = readTripFigures(c, listed.numbers, goods, unled);
    leadUnledTrips(c, unled, goods, found);
    const QHash<QString, QVariant> placeNames = namesOfCitylessPlaces(c, found);
    Summary out;
    try {
        for (int i = 0; i < listed.texts.size(); ++i) {
            static const TripFigures none;
            const auto at = found.constFind(listed.numbers[i]);
            out.rows << summaryRow(listed.texts[i], at == found.constEnd() ? none : *at, placeNames);
        }
    } catch (const AppError& e) {
        out.failure = e;
        return out;
    }
    out.failure = listed.badNumber;
    return out;
}

}  // namespace shipmentreports::store
