#include "summaries/aggregation.h"

#include <algorithm>

#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/pagecache.h"
#include "platform/text/format.h"

namespace summaries {

namespace {

const QString kGroupage = QStringLiteral("Grupaj");

QString rowKey(const QString& goods, const QString& loadCode, const QString& loading, const QString& unloadCode,
               const QString& unloading) {
    // Made for every trip: one allocation, the parts trimmed in place.
    const QStringView parts[] = {goods, QStringView(loadCode).trimmed(), QStringView(loading).trimmed(),
                                 QStringView(unloadCode).trimmed(), QStringView(unloading).trimmed()};
    qsizetype size = std::size(parts) - 1;
    for (const QStringView p : parts) size += p.size();
    QString key;
    key.reserve(size);
    key.append(parts[0]);
    for (size_t i = 1; i < std::size(parts); ++i) key.append(QChar(0x1F)).append(parts[i]);
    return key;
}

// A Null written into a cell, as the grid refuses it.
template <class T>
const T& written(const std::optional<T>& v, const char* what) {
    if (!v) throw AppError(err::InvalidUseOfNull, QStringLiteral("Boş değer: %1").arg(QLatin1String(what)));
    return *v;
}

const QString& countryCode(const std::optional<QString>& code, const char* what) { return written(code, what); }

}  // namespace

SummaryTable::SummaryTable(SummarySettings settings)
    : settings_(std::move(settings)),
      localDecimals_(core::decimalsOfPattern(settings_.localPattern)),
      usdDecimals_(core::decimalsOfPattern(settings_.usdPattern)) {}

double SummaryTable::roundLocal(double v) const { return localDecimals_ < 0 ? v : text::round(v, localDecimals_); }
double SummaryTable::roundUsd(double v) const { return usdDecimals_ < 0 ? v : text::round(v, usdDecimals_); }

QString SummaryTable::plainNumber(double value) {
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

void SummaryTable::run(db::Connection& c, const store::SummaryFilter& filter, const std::function<void()>& afterLine) {
    c_ = &c;
    filter_ = filter;
    // A year's kept rows are read once: held, they would only grow the process.
    const db::PageCacheCap streamed(c);
    goods_.clear();
    countries_.clear();
    readMonths_ = !settings_.fromLines && runMonths(afterLine);
    if (readMonths_) return;
    for (bool groupage : {false, true}) {
        beginPass(groupage);
        if (settings_.fromLines) {
            store::eachTripLine(c, filter, groupage, [&](const store::TripLine& l) {
                addLine(l);
                if (afterLine) afterLine();
            });
        } else {
            // The trips whose lines differ are read from their lines (few, held
            // here), the others from their kept rows; both in trip order.
            std::vector<store::TripLine> mixed;
            store::eachMixedTripLine(c, filter, groupage, [&](const store::TripLine& l) { mixed.push_back(l); });
            size_t next = 0;
            const auto linesBefore = [&](std::optional<qint64> seferNo) {
                for (; next < mixed.size() && (!seferNo || mixed[next].Sefer_No < *seferNo); ++next) {
                    addLine(mixed[next]);
                    if (afterLine) afterLine();
                }
                if (!trip_.empty()) finishTrip();
            };
            store::eachKeptTrip(c, filter, groupage, [&](const store::TripSums& t) {
                linesBefore(t.Sefer_No);
                addKeptTrip(t);
                if (afterLine) afterLine();
            });
            linesBefore(std::nullopt);
        }
        endPass();
    }
}

const std::optional<std::optional<QString>>& SummaryTable::goods(const QString& code) {
    auto it = goods_.find(code);
    if (it == goods_.end()) it = goods_.insert(code, store::goodsDescription(*c_, code));
    return *it;
}

// The city when one is written, else the country's name; trimmed.
QString SummaryTable::place(const QString& city, const QString& countryCode) {
    if (!city.isEmpty()) return city.trimmed();
    auto it = countries_.find(countryCode);
    if (it == countries_.end()) it = countries_.insert(countryCode, store::countryName(*c_, countryCode).trimmed());
    return *it;
}

void SummaryTable::beginPass(bool groupage) {
    groupage_ = groupage;
    inPass_ = true;
    trip_.clear();
    if (groupage) {
        // A single-goods row described as "Grupaj" takes groupage trips too. Two
        // such rows of one route (two goods codes of that description) share a
        // key: the search from the top finds the first, so a later one never
        // replaces it.
        groupageRows_.clear();
        for (int i = 0; i < int(rows_.size()); ++i) {
            const QStringList& r = rows_[size_t(i)];
            if (r[3].trimmed() != kGroupage) continue;
            const QString key = rowKey(kGroupage, r[4], r[5], r[6], r[7]);
            if (!groupageRows_.contains(key)) groupageRows_.insert(key, i);
        }
    }
}

void SummaryTable::addLine(const store::TripLine& line) {
    if (!trip_.empty() && trip_.front().Sefer_No != line.Sefer_No) finishTrip();
    trip_.push_back(line);
}

void SummaryTable::endPass() {
    if (!trip_.empty()) finishTrip();
    inPass_ = false;
    ++passesDone_;
}

void SummaryTable::finishTrip() {
    if (groupage_)
        groupageTrip();
    else
        singleGoodsTrip();
    trip_.clear();
}

void SummaryTable::singleGoodsTrip() {
    // The largest distance among the lines that qualify; the sums over all of the trip's lines.
    std::optional<double> largest;
    Totals t;
    std::optional<double> kg;
    for (const store::TripLine& l : trip_) {
        if (l.Qualifies && l.Mesafe && (!largest || *l.Mesafe > *largest)) largest = l.Mesafe;
        if (l.MiktarKG) kg = kg.value_or(0) + *l.MiktarKG;
        if (l.Tutar_Ytl) t.ytl = t.ytl.value_or(0) + *l.Tutar_Ytl;
        if (l.Tutar_Usd) t.usd = t.usd.value_or(0) + *l.Tutar_Usd;
    }
    const double distance = written(largest, "Mesafe");
    // The route line: the first line of that distance whose goods are defined.
    const store::TripLine* route = nullptr;
    const std::optional<QString>* description = nullptr;
    for (const store::TripLine& l : trip_)
        if (l.Mesafe && *l.Mesafe == distance && l.Mal_Kodu) {
            const auto& g = goods(*l.Mal_Kodu);
            if (!g) continue;
            route = &l;
            description = &*g;
            break;
        }
    if (!route)
        throw AppError(err::NoCurrentRecord,
                       QStringLiteral("Sefer %1: en uzun mesafeli satırın yük tanımı yok.").arg(trip_.front().Sefer_No));
    mergeSingle(distance, kg, t, *route, *description);
}

void SummaryTable::mergeSingle(double distance, const std::optional<double>& kg, Totals t,
                               const store::TripLine& routeLine, const std::optional<QString>& description) {
    const store::TripLine* route = &routeLine;
    const QString& loadCode = countryCode(route->Yuk_Yeri, "Yuk_Yeri");
    const QString& unloadCode = countryCode(route->Bos_Yeri, "Bos_Yeri");
    const QString loading = place(route->Yuk_ilce, loadCode), unloading = place(route->Bos_ilce, unloadCode);
    const QString key = rowKey(*route->Mal_Kodu, loadCode, loading, unloadCode, unloading);
    const double weight = written(kg, "MiktarKG");
    const auto found = singleRows_.constFind(key);
    if (found == singleRows_.constEnd()) {
        QStringList r;
        r << QString::number(settings_.month) << QString::number(written(route->Tasima_Tur, "Tasima_Tur"))
          << *route->Mal_Kodu << written(description, "Mal_Bilgisi") << *route->Yuk_Yeri << loading
          << *route->Bos_Yeri << unloading;
        for (int i = 8; i < SummaryColumns; ++i) r << QString();
        t.trips = 1;
        t.kg = weight;
        t.distance = distance;
        if (t.ytl) t.ytl = roundLocal(*t.ytl);
        if (t.usd) t.usd = roundUsd(*t.usd);
        singleRows_.insert(key, int(rows_.size()));
        rows_.push_back(std::move(r));
        totals_.push_back(t);
        return;
    }
    Totals& row = totals_[size_t(*found)];
    row.trips += 1;
    row.kg += weight;
    row.distance = settings_.addDistances ? row.distance + distance : std::max(row.distance, distance);
    // An amount cell that is empty does not read as a number; a missing trip amount empties it.
    if (!row.ytl || !row.usd) throw AppError(err::TypeMismatch, QStringLiteral("Boş tutar hücresi sayı değil."));
    row.ytl = t.ytl ? std::optional<double>(roundLocal(*row.ytl + *t.ytl)) : std::nullopt;
    row.usd = t.usd ? std::optional<double>(roundUsd(*row.usd + *t.usd)) : std::nullopt;
    if (size_t(*found) < rendered_) changed_.push_back(*found);
}

void SummaryTable::groupageTrip() {
    // The largest distance over all of the trip's lines; the sums over its lines in the range.
    std::optional<double> largest, kg, ytl, usd;
    bool inRange = false;
    for (const store::TripLine& l : trip_) {
        if (l.Mesafe && (!largest || *l.Mesafe > *largest)) largest = l.Mesafe;
        if (!l.InRange) continue;
        inRange = true;
        if (l.MiktarKG) kg = kg.value_or(0) + *l.MiktarKG;
        if (l.Tutar_Ytl) ytl = ytl.value_or(0) + *l.Tutar_Ytl;
        if (l.Tutar_Usd) usd = usd.value_or(0) + *l.Tutar_Usd;
    }
    const double distance = written(largest, "Mesafe");
    const store::TripLine* route = nullptr;
    for (const store::TripLine& l : trip_)
        if (l.Mesafe && *l.Mesafe == distance) {
            route = &l;
            break;
        }
    mergeGroupage(distance, *route, inRange, kg, ytl, usd);
}

void SummaryTable::mergeGroupage(double distance, const store::TripLine& routeLine, bool inRange,
                                 const std::optional<double>& kg, const std::optional<double>& ytl,
                                 const std::optional<double>& usd) {
    const store::TripLine* route = &routeLine;
    const QString& loadCode = countryCode(route->Yuk_Yeri, "Yuk_Yeri");
    const QString& unloadCode = countryCode(route->Bos_Yeri, "Bos_Yeri");
    const QString loading = place(route->Yuk_ilce, loadCode), unloading = place(route->Bos_ilce, unloadCode);
    const QString key = rowKey(kGroupage, loadCode, loading, unloadCode, unloading);
    const auto sums = [&] {
        if (!inRange)
            throw AppError(err::NoCurrentRecord,
                           QStringLiteral("Sefer %1: aralıkta satırı yok.").arg(route->Sefer_No));
        Totals t;
        t.trips = 1;
        t.kg = written(kg, "MiktarKG");
        // Each trip's amounts come rounded to the patterns before they are added.
        t.ytl = roundLocal(written(ytl, "Tutar_Ytl"));
        t.usd = roundUsd(written(usd, "Tutar_Usd"));
        return t;
    };
    const auto found = groupageRows_.constFind(key);
    if (found == groupageRows_.constEnd()) {
        QStringList r;
        r << QString::number(settings_.month) << QString::number(written(route->Tasima_Tur, "Tasima_Tur"))
          << QString() << kGroupage << *route->Yuk_Yeri << loading << *route->Bos_Yeri << unloading;
        Totals t = sums();
        t.distance = distance;
        for (int i = 8; i < SummaryColumns; ++i) r << QString();
        groupageRows_.insert(key, int(rows_.size()));
        rows_.push_back(std::move(r));
        totals_.push_back(t);
        return;
    }
    const Totals t = sums();
    Totals& row = totals_[size_t(*found)];
    row.trips += 1;
    row.kg += t.kg;
    // Unticked, the row keeps its larger distance, as single-goods rows do.
    row.distance = settings_.addDistances ? row.distance + distance : std::max(row.distance, distance);
    if (!row.ytl || !row.usd) throw AppError(err::TypeMismatch, QStringLiteral("Boş tutar hücresi sayı değil."));
    row.ytl = roundLocal(*row.ytl + *t.ytl);
    row.usd = roundUsd(*row.usd + *t.usd);
    if (size_t(*found) < rendered_) changed_.push_back(*found);
}

void SummaryTable::addKeptTrip(const store::TripSums& trip) {
    const double distance = written(trip.Mesafe, "Mesafe");
    if (groupage_) {
        // Every line of a uniform trip that qualifies lies in the range.
        mergeGroupage(distance, trip.route, true, trip.MiktarKG, trip.Tutar_Ytl, trip.Tutar_Usd);
        return;
    }
    // The route line is the first of the largest distance whose goods are
    // defined: the first of that distance when it has them; else, when another
    // line has that distance too, the trip is read from its lines.
    const std::optional<std::optional<QString>>* g = trip.route.Mal_Kodu ? &goods(*trip.route.Mal_Kodu) : nullptr;
    if (!g || !*g) {
        if (trip.Esit < 2)
            throw AppError(err::NoCurrentRecord,
                           QStringLiteral("Sefer %1: en uzun mesafeli satırın yük tanımı yok.").arg(trip.Sefer_No));
        store::eachLineOfTrip(*c_, filter_, false, trip.Sefer_No, [&](const store::TripLine& l) { addLine(l); });
        finishTrip();
        return;
    }
    Totals t;
    t.ytl = trip.Tutar_Ytl;
    t.usd = trip.Tutar_Usd;
    mergeSingle(distance, trip.MiktarKG, t, trip.route, **g);
}

// A table row: its first trip's sums row (whose texts it shows) and the sums of all of them.
struct SummaryTable::MonthGroup {
    store::MonthSums first;
    QString loading, unloading;
    QString description;
    double trips = 0, kg = 0, distance = 0, largest = 0;
    qint64 ytlCents = 0, usdCents = 0;
};

bool SummaryTable::runMonths(const std::function<void()>& afterLine) {
    if (!monthSumsAreExact()) return false;
    std::vector<MonthGroup> passes[2];
    for (bool groupage : {false, true})
        if (!groupMonthSums(groupage, afterLine, passes[groupage ? 1 : 0])) return false;
    for (bool groupage : {false, true}) addMonthGroups(groupage, passes[groupage ? 1 : 0]);
    return true;
}

// True when the range may be summed from the month sums rows.
bool SummaryTable::monthSumsAreExact() {
    // The sums give what the trips give when the rounding after every merge
    // changes nothing: the range is whole months, the amount patterns keep
    // 2 to 4 decimals and every trip's amounts are whole hundredths (a sum
    // of them rounded to the pattern is exact whatever the order), distances
    // and weights whole numbers, and nothing in the range can fail (no
    // missing value, no route without goods, no Null written into a row) or
    // is read from its lines (a trip whose lines differ, a date that is no
    // date). Anything else is read trip by trip.
    const QDate& from = filter_.from;
    const QDate& to = filter_.to;
    if (!from.isValid() || !to.isValid() || from > to || from.day() != 1 || to.addDays(1).day() != 1) return false;
    if (localDecimals_ < 2 || localDecimals_ > 4 || usdDecimals_ < 2 || usdDecimals_ > 4) return false;
    if (store::undatedMonthSums(*c_)) return false;
    for (bool groupage : {false, true})
        if (store::anyMixedTrip(*c_, filter_, groupage)) return false;
    return true;
}

// One pass's month sums grouped into table rows, in the order of their first
// trips; false when a sums row cannot stand for its trips.
bool SummaryTable::groupMonthSums(bool groupage, const std::function<void()>& afterLine,
                                  std::vector<MonthGroup>& groups) {
    QHash<QString, size_t> byKey;
    bool whole = true;
    store::eachMonthSums(*c_, filter_, groupage, [&](const store::MonthSums& m) {
        if (afterLine) afterLine();
        if (!whole) return;
        if (m.broken || !m.Tasima_Tur || !m.Yuk_Yeri || !m.Bos_Yeri || !m.largestDistance ||
            (!groupage && !m.Mal_Kodu)) {
            whole = false;
            return;
        }
        const std::optional<std::optional<QString>>* g = nullptr;
        if (!groupage) {
            g = &goods(*m.Mal_Kodu);
            if (!*g || !**g) {
                whole = false;
                return;
            }
        }
        const QString loading = place(m.Yuk_ilce, *m.Yuk_Yeri), unloading = place(m.Bos_ilce, *m.Bos_Yeri);
        const QString key = rowKey(groupage ? kGroupage : *m.Mal_Kodu, *m.Yuk_Yeri, loading, *m.Bos_Yeri, unloading);
        auto at = byKey.constFind(key);
        if (at == byKey.constEnd()) {
            at = byKey.insert(key, groups.size());
            groups.push_back({m, loading, unloading, g ? ***g : QString()});
        } else if (m.firstTrip < groups[*at].first.firstTrip) {
            MonthGroup& k = groups[*at];
            k.first = m;
            if (g) k.description = ***g;
        }
        MonthGroup& k = groups[*at];
        k.trips += double(m.trips);
        k.kg += double(m.kg);
        k.distance += double(m.distance);
        k.largest = std::max(k.largest, *m.largestDistance);
        k.ytlCents += m.ytlCents;
        k.usdCents += m.usdCents;
    });
    if (!whole) return false;
    std::sort(groups.begin(), groups.end(),
              [](const MonthGroup& a, const MonthGroup& b) { return a.first.firstTrip < b.first.firstTrip; });
    return true;
}

// One pass's grouped rows merged into the table as the trips' rows would be.
void SummaryTable::addMonthGroups(bool groupage, const std::vector<MonthGroup>& groups) {
    beginPass(groupage);
    for (const MonthGroup& k : groups) {
        const double distance = settings_.addDistances ? k.distance : k.largest;
        const double ytl = double(k.ytlCents) / 100, usd = double(k.usdCents) / 100;
        if (groupage) {
            const auto found = groupageRows_.constFind(
                rowKey(kGroupage, *k.first.Yuk_Yeri, k.loading, *k.first.Bos_Yeri, k.unloading));
            if (found != groupageRows_.constEnd()) {
                Totals& row = totals_[size_t(*found)];
                row.trips += k.trips;
                row.kg += k.kg;
                row.distance = settings_.addDistances ? row.distance + distance : std::max(row.distance, distance);
                row.ytl = roundLocal(*row.ytl + ytl);
                row.usd = roundUsd(*row.usd + usd);
                if (size_t(*found) < rendered_) changed_.push_back(*found);
                continue;
            }
        }
        QStringList r;
        r << QString::number(settings_.month) << QString::number(*k.first.Tasima_Tur);
        if (groupage)
            r << QString() << kGroupage;
        else
            r << *k.first.Mal_Kodu << k.description;
        r << *k.first.Yuk_Yeri << k.loading << *k.first.Bos_Yeri << k.unloading;
        for (int i = 8; i < SummaryColumns; ++i) r << QString();
        Totals t;
        t.trips = k.trips;
        t.kg = k.kg;
        t.distance = distance;
        t.ytl = roundLocal(ytl);
        t.usd = roundUsd(usd);
        if (groupage) groupageRows_.insert(rowKey(kGroupage, r[4], r[5], r[6], r[7]), int(rows_.size()));
        else singleRows_.insert(rowKey(r[2], r[4], r[5], r[6], r[7]), int(rows_.size()));
        rows_.push_back(std::move(r));
        totals_.push_back(t);
    }
    endPass();
}

const std::vector<QStringList>& SummaryTable::rows() const {
    const auto render = [this](size_t row) {
        const Totals& t = totals_[row];
        QStringList& r = rows_[row];
        r[8] = plainNumber(t.trips);
        r[9] = plainNumber(t.kg / 1000);
        r[10] = plainNumber(t.distance);
        r[11] = t.ytl ? text::formatNumber(*t.ytl, settings_.localPattern) : QString();
        r[12] = t.usd ? text::formatNumber(*t.usd, settings_.usdPattern) : QString();
    };
    for (int row : changed_) render(size_t(row));
    changed_.clear();
    for (; rendered_ < rows_.size(); ++rendered_) render(rendered_);
    return rows_;
}

}  // namespace summaries
