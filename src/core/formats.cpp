/*
 * Turns the decimal counts stored in PARATANIM into number patterns and rounds values by them. The
 * login load fills one shared set of patterns; the selectors later read a single column through a
 * small cache, set the current pattern from it and fall back to the loaded one when the column is
 * unusable. Both ways check a count with the same function before a pattern is built from it.
 */
#include "core/formats.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

#include <QHash>
#include <array>

namespace core {

NumberFormats& formats()
{
    static NumberFormats f;
    return f;
}

QString patternForDecimals(int decimals)
{
    if (decimals <= 0)
        return QStringLiteral("##,###0");
    return QStringLiteral("##,###0.") + QString(decimals, QLatin1Char('0'));
}

int decimalsOfPattern(const QString& pattern)
{
    if (pattern.isEmpty())
        return -1;
    // For "##,###0.00" the point is at index 7 and the two zeros after it give 2; counting stops
    // at the first character that is neither 0 nor #, so trailing text adds nothing.
    const int point = pattern.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int n = 0;
    for (int i = point + 1; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        if (ch == QLatin1Char('0') || ch == QLatin1Char('#'))
            ++n;
        else
            break;
    }
    return n;
}

double roundToPattern(double value, const QString& pattern)
{
    const int d = decimalsOfPattern(pattern);
    return d < 0 ? value : text::round(value, d);
}

namespace {

// A decimal count of PARATANIM: a whole number, 0 or more.
int decimalCount(const QVariant& v, const char* column)
{
    bool ok = false;
    // Empty and Null skip the conversion and leave ok false, so they are refused like text that is
    // no number; 2.5 fails the whole-number test below.
    const double d = (db::isEmpty(v) || db::isNull(v)) ? -1 : v.toDouble(&ok);
    if (!ok || d < 0 || d != static_cast<int>(d))
        throw AppError(err::TypeMismatch,
                       QStringLiteral("Şirket ayarlarında %1 ondalık sayısı geçersiz.").arg(QLatin1String(column)));
    return static_cast<int>(d);
}

AppError noSettings()
{
    return AppError(err::NoCurrentRecord, QStringLiteral("Şirketin para birimi ayarları (PARATANIM) bulunamadı."));
}

// The PARATANIM columns the selectors read, kept until the table changes (a
// write through the connection or another workstation's commit). A value that
// could not be read is not kept; no row is kept as an Empty value.
QVariant settingsColumn(db::Connection& c, const char* column)
{
    // The keys are QLatin1String, which does not own its characters, so column must point to text
    // that lives as long as the program, as the literals passed by the selectors do.
    static struct {
        const db::Connection* connection = nullptr;
        db::TableVersion version;
        QHash<QLatin1String, QVariant> values;
    } kept;
    // The version is taken before the value is read: a change that lands between the two shows as
    // a newer version at the next call and clears the cache.
    const db::TableVersion version = c.tableVersion(QStringLiteral("PARATANIM"));
    if (kept.connection != &c || kept.version != version) {
        kept.values.clear();
        kept.connection = &c;
        kept.version = version;
    }
    const QLatin1String name(column);
    if (const auto it = kept.values.constFind(name); it != kept.values.cend())
        return it.value();
    QVariant value;
    // A column name cannot be bound as a parameter, so it is pasted into the statement and must
    // come from code, not from input. Without a row the lambda does not run and value stays
    // invalid.
    c.each(QStringLiteral("SELECT %1 FROM PARATANIM LIMIT 1").arg(name), {},
           [&](const db::Row& r) { value = r[0]; });
    kept.values.insert(name, value);
    return value;
}

QString select(db::Connection& c, const char* column, QString NumberFormats::*loaded)
{
    NumberFormats& f = formats();
    try {
        const QVariant value = settingsColumn(c, column);
        // Thrown inside the try, so a table without a row also ends in the fallback below.
        if (db::isEmpty(value))
            throw noSettings();
        f.CurrentFormat = patternForDecimals(decimalCount(value, column));
    } catch (const AppError&) {
        // The company's settings are unreadable now: fall back to the patterns
        // of login time, and fail rather than round money to whole numbers.
        if ((f.*loaded).isEmpty())
            throw;
        f.CurrentFormat = f.*loaded;
    }
    return f.CurrentFormat;
}

}  // namespace

void LoadNumberFormats() { LoadNumberFormats(companyDb()); }

void LoadNumberFormats(db::Connection& c)
{
    NumberFormats& f = formats();
    f.CurrentFormat = QStringLiteral("0");
    db::Recordset rs(c, QStringLiteral("SELECT * FROM PARATANIM"));
    if (rs.Eof())
        throw noSettings();
    static const std::array<std::pair<const char*, QString NumberFormats::*>, 7> kinds{{
        {"TUTARKURUS", &NumberFormats::LocalAmountFormat},
        {"DVZ1TUTARKURUS", &NumberFormats::Currency1AmountFormat},
        {"DVZ2TUTARKURUS", &NumberFormats::Currency2AmountFormat},
        {"FIYATKURUS", &NumberFormats::LocalPriceFormat},
        {"DVZ1FIYATKURUS", &NumberFormats::Currency1PriceFormat},
        {"DVZ2FIYATKURUS", &NumberFormats::Currency2PriceFormat},
        {"MIKTARKSR", &NumberFormats::QuantityFormat},
    }};
    // Every count is read and checked before the first pattern is assigned, so a bad seventh
    // column cannot leave six new patterns beside an old one.
    std::array<int, 7> counts{};
    for (size_t i = 0; i < kinds.size(); ++i)
        counts[i] = decimalCount(rs[QLatin1String(kinds[i].first)], kinds[i].first);
    for (size_t i = 0; i < kinds.size(); ++i)
        f.*(kinds[i].second) = patternForDecimals(counts[i]);
    // The indexes follow the order of kinds above: 0 is TUTARKURUS, 1 is DVZ1TUTARKURUS and 6 is
    // MIKTARKSR. Reordering that table means changing them too.
    f.LocalAmountDecimals = QString::number(counts[0]);
    f.Currency1AmountDecimals = QString::number(counts[1]);
    f.QuantityDecimals = QString::number(counts[6]);
}

QString SelectAmountFormat() { return SelectAmountFormat(companyDb()); }
QString SelectCurrency1AmountFormat() { return SelectCurrency1AmountFormat(companyDb()); }
QString SelectCurrency2AmountFormat() { return SelectCurrency2AmountFormat(companyDb()); }
QString SelectPriceFormat() { return SelectPriceFormat(companyDb()); }

QString SelectAmountFormat(db::Connection& c)
{
    return select(c, "TUTARKURUS", &NumberFormats::LocalAmountFormat);
}
QString SelectCurrency1AmountFormat(db::Connection& c)
{
    return select(c, "DVZ1TUTARKURUS", &NumberFormats::Currency1AmountFormat);
}
QString SelectCurrency2AmountFormat(db::Connection& c)
{
    return select(c, "DVZ2TUTARKURUS", &NumberFormats::Currency2AmountFormat);
}
QString SelectPriceFormat(db::Connection& c)
{
    return select(c, "FIYATKURUS", &NumberFormats::LocalPriceFormat);
}

}  // namespace core
