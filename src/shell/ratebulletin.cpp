#include "shell/ratebulletin.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace shell {

namespace {

// "7.8931", "100": digits with at most one decimal point. No sign, no exponent,
// no group separators; QString::toDouble reads the point whatever the locale.
std::optional<double> pointNumber(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!shape.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QDate bulletinDate(const QXmlStreamAttributes& a) {
    const QDate tarih = QDate::fromString(a.value(QStringLiteral("Tarih")).toString().trimmed(),
                                          QStringLiteral("dd.MM.yyyy"));
    if (tarih.isValid()) return tarih;
    return QDate::fromString(a.value(QStringLiteral("Date")).toString().trimmed(), QStringLiteral("MM/dd/yyyy"));
}

// One Currency element, the reader on its start; leaves the reader on its end.
std::optional<BankRate> readCurrency(QXmlStreamReader& r) {
    std::optional<double> unit, buying, selling;
    while (r.readNextStartElement()) {
        const auto name = r.name();
        if (name == u"Unit") unit = pointNumber(r.readElementText());
        else if (name == u"ForexBuying") buying = pointNumber(r.readElementText());
        else if (name == u"ForexSelling") selling = pointNumber(r.readElementText());
        else r.skipCurrentElement();
    }
    if (!unit || !(*unit > 0) || !buying || !selling) return std::nullopt;
    return BankRate{*buying / *unit, *selling / *unit};
}

}  // namespace

std::optional<RateBulletin> readRateBulletin(const QString& xml) {
    // Read from a QString, the text is taken as already decoded: an encoding
    // named in the XML declaration is not applied a second time.
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != u"Tarih_Date") return std::nullopt;
    RateBulletin bulletin;
    bulletin.date = bulletinDate(r.attributes());
    while (r.readNextStartElement()) {
        if (r.name() != u"Currency") {
            r.skipCurrentElement();
            continue;
        }
        const QString code = r.attributes().value(QStringLiteral("Kod")).toString().trimmed();
        const auto rate = readCurrency(r);
        // The first entry of a code counts, as the first occurrence of a name on the page does.
        if (rate && !code.isEmpty() && !bulletin.rates.contains(code)) bulletin.rates.insert(code, *rate);
    }
    // Read to the end: a document cut off after the root's last currency is no bulletin either.
    while (!r.atEnd()) r.readNext();
    if (r.hasError()) return std::nullopt;
    return bulletin;
}

}  // namespace shell
