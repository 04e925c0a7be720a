#include "summaries/aggregation.h"

#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace summaries {

namespace {

const QString kGroupage = QStringLiteral("Grupaj");

QString rowKey(const QString& goods, const QString& loadCode, const QString& loading, const QString& unloadCode,
               const QString& unloading) {
    const QChar sep(0x1F);
    return goods + sep + loadCode.trimmed() + sep + loading.trimmed() + sep + unloadCode.trimmed() + sep +
           unloading.trimmed();
}

// A Null written into a cell, as the grid refuses it.
template <class T>
const T& written(const std::optional<T>& v, const char* what) {
    if (!v) throw AppError(err::InvalidUseOfNull, QStringLiteral("Boş değer: %1").arg(QLatin1String(what)));
    return *v;
}

QString countryCode(const std::optional<QString>& code, const char* what) { return written(code, what); }

}  // namespace

SummaryTable::SummaryTable(SummarySettings settings) : settings_(std::move(settings)) {}

QString SummaryTable::plainNumber(double value) {
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

void SummaryTable::run(db::Connection& c, const store::SummaryFilter& filter) {
    for (bool groupage : {false, true}) {
        beginPass(groupage);
        store::eachTripLine(c, filter, groupage, [this](const store::TripLine& l) { addLine(l); });
        endPass();
    }
}

void SummaryTable::beginPass(bool groupage) {
    groupage_ = groupage;
    inPass_ = true;
    trip_.clear();
    if (groupage) {
        // A single-goods row described as "Grupaj" takes groupage trips too; the first one of a key.
        groupageRows_.clear();
        for (int i = 0; i < int(rows_.size()); ++i) {
            const QStringList& r = rows_[size_t(i)];
            if (r[3].trimmed() == kGroupage) groupageRows_.insert(rowKey(kGroupage, r[4], r[5], r[6], r[7]), i);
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
    for (const store::TripLine& l : trip_)
        if (l.Mesafe && *l.Mesafe == distance && l.HasGoods) {
            route = &l;
            break;
        }
    if (!route)
        throw AppError(err::NoCurrentRecord,
                       QStringLiteral("Sefer %1: en uzun mesafeli satırın yük tanımı yok.").arg(trip_.front().Sefer_No));
    const QString loading = route->LoadingPlace.trimmed(), unloading = route->UnloadingPlace.trimmed();
    const QString key = rowKey(route->Mal_Kodu, countryCode(route->Yuk_Yeri, "Yuk_Yeri"), loading,
                               countryCode(route->Bos_Yeri, "Bos_Yeri"), unloading);
    const double tons = written(kg, "MiktarKG") / 1000;
    const auto found = singleRows_.constFind(key);
    if (found == singleRows_.constEnd()) {
        QStringList r;
        r << QString::number(settings_.month) << QString::number(written(route->Tasima_Tur, "Tasima_Tur"))
          << route->Mal_Kodu << written(route->Mal_Bilgisi, "Mal_Bilgisi") << *route->Yuk_Yeri << loading
          << *route->Bos_Yeri << unloading;
        for (int i = 8; i < SummaryColumns; ++i) r << QString();
        t.trips = 1;
        t.tons = tons;
        t.distance = distance;
        if (t.ytl) t.ytl = core::roundToPattern(*t.ytl, settings_.localPattern);
        if (t.usd) t.usd = core::roundToPattern(*t.usd, settings_.usdPattern);
        singleRows_.insert(key, int(rows_.size()));
        rows_.push_back(std::move(r));
        totals_.push_back(t);
        writeNumbers(int(rows_.size()) - 1);
        return;
    }
    Totals& row = totals_[size_t(*found)];
    row.trips += 1;
    row.tons += tons;
    row.distance = settings_.addDistances ? row.distance + distance : std::max(row.distance, distance);
    // An amount cell that is empty does not read as a number; a missing trip amount empties it.
    for (auto [cell, trip, pattern] : {std::tuple{&row.ytl, t.ytl, &settings_.localPattern},
                                       std::tuple{&row.usd, t.usd, &settings_.usdPattern}}) {
        if (!*cell) throw AppError(err::TypeMismatch, QStringLiteral("Boş tutar hücresi sayı değil."));
        *cell = trip ? std::optional<double>(core::roundToPattern(**cell + *trip, *pattern)) : std::nullopt;
    }
    writeNumbers(*found);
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
    const QString loading = route->LoadingPlace.trimmed(), unloading = route->UnloadingPlace.trimmed();
    const QString key = rowKey(kGroupage, countryCode(route->Yuk_Yeri, "Yuk_Yeri"), loading,
                               countryCode(route->Bos_Yeri, "Bos_Yeri"), unloading);
    const auto sums = [&] {
        if (!inRange)
            throw AppError(err::NoCurrentRecord,
                           QStringLiteral("Sefer %1: aralıkta satırı yok.").arg(trip_.front().Sefer_No));
        Totals t;
        t.trips = 1;
        t.tons = written(kg, "MiktarKG") / 1000;
        // Each trip's amounts come rounded to the patterns before they are added.
        t.ytl = core::roundToPattern(written(ytl, "Tutar_Ytl"), settings_.localPattern);
        t.usd = core::roundToPattern(written(usd, "Tutar_Usd"), settings_.usdPattern);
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
        writeNumbers(int(rows_.size()) - 1);
        return;
    }
    const Totals t = sums();
    Totals& row = totals_[size_t(*found)];
    row.trips += 1;
    row.tons += t.tons;
    // Unticked, the row keeps its larger distance, as single-goods rows do.
    row.distance = settings_.addDistances ? row.distance + distance : std::max(row.distance, distance);
    if (!row.ytl || !row.usd) throw AppError(err::TypeMismatch, QStringLiteral("Boş tutar hücresi sayı değil."));
    row.ytl = core::roundToPattern(*row.ytl + *t.ytl, settings_.localPattern);
    row.usd = core::roundToPattern(*row.usd + *t.usd, settings_.usdPattern);
    writeNumbers(*found);
}

void SummaryTable::writeNumbers(int row) {
    Totals& t = totals_[size_t(row)];
    QStringList& r = rows_[size_t(row)];
    // The cells are texts: a merge goes on from what the cell shows.
    const auto shown = [](double& v) {
        const QString s = plainNumber(v);
        v = QString::number(v, 'g', 15).toDouble();
        return s;
    };
    r[8] = shown(t.trips);
    r[9] = shown(t.tons);
    r[10] = shown(t.distance);
    r[11] = t.ytl ? text::formatNumber(*t.ytl, settings_.localPattern) : QString();
    r[12] = t.usd ? text::formatNumber(*t.usd, settings_.usdPattern) : QString();
}

}  // namespace summaries
