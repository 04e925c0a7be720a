#include "core/places.h"

#include "core/context.h"
#include "core/recordkind.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/input.h"

namespace core {

namespace {

// A place's name without control characters, within the column: the schema
// declares no size for il, so 255 as for every text column without one.
QString storedName(const QString& typed, const char* what)
{
    const auto name = text::forColumn(typed, text::UndeclaredColumnSize);
    if (!name)
        throw AppError(err::ValidationRule,
                       QStringLiteral("%1 adı 255 karakterden uzun: %2...").arg(QLatin1String(what), typed.left(20)));
    return *name;
}

}  // namespace

QString addPlace(db::Connection& c, const QString& typed, int customs)
{
    const QString name = storedName(typed, "Ülke");
    db::Transaction t(c);
    // Codes made only of digits, numerically: past "9999" the numbering goes
    // on at 10000 instead of meeting its own highest code again.
    const QVariant highest = c.scalar(QStringLiteral(
        "SELECT MAX(CAST(Plaka_Kod AS INTEGER)) FROM Plk_Kod "
        "WHERE Plaka_Kod NOT GLOB '*[^0-9]*' AND Plaka_Kod <> '' AND CAST(Plaka_Kod AS INTEGER) >= 9001"));
    const qint64 next = (db::isEmpty(highest) || db::isNull(highest)) ? 9001 : highest.toLongLong() + 1;
    const QString code = QString::number(next);
    c.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, ?)"), {code, name, customs});
    t.commit();
    return code;
}

void eachPlaceName(db::Connection& c, bool customs, const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT il FROM Plk_Kod WHERE Gumruk = ? ORDER BY rowid"), {customs ? 1 : 0},
           [&](const db::Row& r) { onName(r.text(0)); });
}

QString AddForeignPlace(const QString& name) { return addPlace(companyDb(), name, 0); }
QString AddCustomsPlace(const QString& name) { return addPlace(companyDb(), name, 1); }


namespace {

std::optional<QString> placeTextOf(db::Connection& c, const QString& sql, const QVariantList& params)
{
    std::optional<QString> found;
    c.each(sql, params, [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace

void eachCountryOrAreaName(db::Connection& c, const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT il FROM Plk_Kod WHERE il IS NOT NULL ORDER BY rowid"), {},
           [&](const db::Row& r) { onName(r.text(0)); });
}

std::optional<QString> countryCodeByName(db::Connection& c, const QString& name) { return placeCode(c, name); }

std::optional<QString> countryNameByCode(db::Connection& c, const QString& code)
{
    return placeTextOf(c, QStringLiteral("SELECT il FROM Plk_Kod WHERE Plaka_Kod = ? ORDER BY rowid LIMIT 1"), {code});
}

void eachCityNameOf(db::Connection& c, const QString& countryCode, const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT il FROM Plk_Kod_Yi WHERE Ulke_Kod = ? AND il IS NOT NULL ORDER BY ID"),
           {countryCode}, [&](const db::Row& r) { onName(r.text(0)); });
}

void eachCityNameOfCountryName(db::Connection& c, const QString& countryName,
                               const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT y.il FROM Plk_Kod p JOIN Plk_Kod_Yi y ON y.Ulke_Kod = p.Plaka_Kod "
                          "WHERE p.il = ? AND y.il IS NOT NULL ORDER BY p.rowid, y.ID"),
           {countryName}, [&](const db::Row& r) { onName(r.text(0)); });
}

std::optional<QString> findCity(db::Connection& c, const QString& countryCode, const QString& name)
{
    return placeTextOf(
        c, QStringLiteral("SELECT Plaka_Kod FROM Plk_Kod_Yi WHERE Ulke_Kod = ? AND il = ? ORDER BY ID LIMIT 1"),
        {countryCode, name});
}

std::optional<QString> cityCodeByName(db::Connection& c, const QString& name)
{
    return placeTextOf(c, QStringLiteral("SELECT Plaka_Kod FROM Plk_Kod_Yi WHERE il = ? ORDER BY ID LIMIT 1"), {name});
}

std::optional<QString> cityNameByCode(db::Connection& c, const QString& code)
{
    return placeTextOf(c, QStringLiteral("SELECT il FROM Plk_Kod_Yi WHERE Plaka_Kod = ? ORDER BY ID LIMIT 1"), {code});
}

std::optional<QString> placeCode(db::Connection& c, const QString& name)
{
    const QVariant code =
        c.scalar(QStringLiteral("SELECT Plaka_Kod FROM Plk_Kod WHERE il = ? ORDER BY rowid LIMIT 1"), {name});
    if (db::isEmpty(code) || db::isNull(code)) return std::nullopt;
    return code.toString();
}

namespace {
// The last number the city numbering hands out: eighteen nines.
constexpr qint64 kLastCityNumber = 999999999999999999LL;
}  // namespace

QString addCity(db::Connection& c, const QString& countryCode, const QString& typed)
{
    const QString name = storedName(typed, "Şehir");
    db::Transaction t(c);
    // Digits only, read as numbers: "081" is 81, and "100" comes after "99".
    // The numbering counts on from codes up to eighteen nines (leading zeros
    // aside), and hands out nothing above that: a 64-bit number cannot count
    // on from a longer code (CAST saturates), and one such code, pasted before
    // "Kod" refused it or left by another tool, must not stop every later
    // city. The partial index on the numeric codes answers from its last
    // entries (MAX() would walk the whole index).
    const QVariant highest = c.scalar(QStringLiteral(
        "SELECT CAST(Plaka_Kod AS INTEGER) FROM Plk_Kod_Yi WHERE Plaka_Kod NOT GLOB '*[^0-9]*' AND Plaka_Kod <> '' "
        "AND length(ltrim(Plaka_Kod, '0')) <= 18 AND CAST(Plaka_Kod AS INTEGER) < ? "
        "ORDER BY CAST(Plaka_Kod AS INTEGER) COLLATE BINARY DESC LIMIT 1"), {kLastCityNumber});
    qint64 next = db::isEmpty(highest) || db::isNull(highest) ? 1 : highest.toLongLong() + 1;
    // The code above the highest is taken only when a stored code stands at
    // the top of the numbering already (eighteen nines, written as digits):
    // then the highest free number below it that follows a stored one.
    if (!db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Plk_Kod_Yi WHERE Plaka_Kod = ?"), {QString::number(next)}))) {
        const QVariant free = c.scalar(
            QStringLiteral("SELECT CAST(a.Plaka_Kod AS INTEGER) + 1 AS n FROM Plk_Kod_Yi a "
                           "WHERE a.Plaka_Kod NOT GLOB '*[^0-9]*' AND a.Plaka_Kod <> '' "
                           "AND length(ltrim(a.Plaka_Kod, '0')) <= 18 AND CAST(a.Plaka_Kod AS INTEGER) < ? "
                           "AND NOT EXISTS (SELECT 1 FROM Plk_Kod_Yi b "
                           "WHERE b.Plaka_Kod = CAST(CAST(a.Plaka_Kod AS INTEGER) + 1 AS TEXT)) "
                           "ORDER BY n DESC LIMIT 1"),
            {kLastCityNumber});
        next = db::isEmpty(free) || db::isNull(free) ? 1 : free.toLongLong();
    }
    const QString code = QString::number(next);
    insertRecord(c, cityKind(), db::Null(),
                 {{QStringLiteral("Ulke_Kod"), countryCode}, {QStringLiteral("il"), name}, {QStringLiteral("Plaka_Kod"), code}});
    t.commit();
    return code;
}

QString AddCity(const QString& countryCode, const QString& name) { return addCity(companyDb(), countryCode, name); }

const RecordKind& cityKind()
{
    static const RecordKind kind{QStringLiteral("Plk_Kod_Yi"),
                                 QStringLiteral("ID"),
                                 {textColumn(QStringLiteral("Plaka_Kod"), QStringLiteral("Kod"), QStringLiteral("TxtKd")),
                                  textColumn(QStringLiteral("il"), QStringLiteral("Şehir Adı"), QStringLiteral("TxtShr")),
                                  textColumn(QStringLiteral("Ulke_Kod"), QStringLiteral("Ülkesi"), QStringLiteral("CmbUlke"))}};
    return kind;
}

}  // namespace core
