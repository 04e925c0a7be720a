#include "core/ledgertables.h"

#include <QDate>
#include <QTime>
#include <optional>
#include <stdexcept>

#include "core/money.h"
#include "core/recordkind.h"
#include "platform/db/db.h"
#include "platform/text/turkish.h"

namespace core::ledgertables {

namespace {

Column col(const char* name, Reading reads) { return Column{QString::fromLatin1(name), reads}; }

// The money columns a money line and an order line share.
std::vector<Column> amounts()
{
    return {col("B_Fiyat", Reading::Money), col("Tutar_Ytl", Reading::Money), col("Tutar_Dvz1", Reading::Money),
            col("Tutar_Dvz2", Reading::Money)};
}

// A goods line and an order's goods line. The batch and the warehouse are
// left alone by a rewrite and read as stored; an order's goods line is
// written with the batch 0.
std::vector<Column> goodsColumns(bool order)
{
    std::vector<Column> c{col("Stok_Kodu", Reading::Key), col("Giren1", Reading::Money), col("Cikan1", Reading::Money),
                          col("Birim1", Reading::Text),    col("Giren2", Reading::Money), col("Cikan2", Reading::Money),
                          col("Birim2", Reading::Text),    col("Aciklama1", Reading::Text),
                          col("Aciklama2", Reading::Text), col("KDV", Reading::Money)};
    if (order) c.push_back(col("Lot_No", Reading::Integer));
    return c;
}

std::array<Table, 5> describe()
{
    Table header{QStringLiteral("Kayit"),
                 {col("Tarih", Reading::Day), col("B_Hs", Reading::Integer), col("B_Gr", Reading::Key),
                  col("B_MID", Reading::Key), col("A_Hs", Reading::Integer), col("A_Gr", Reading::Key),
                  col("A_MID", Reading::Key), col("Evrak_Kodu", Reading::Integer), col("Evrak_No", Reading::Text),
                  col("islem_Kod", Reading::Integer)},
                 true};
    // A money line's salesman and purchase are left alone by a rewrite.
    Table money{QStringLiteral("Cari_H"),
                {col("Aciklama", Reading::Text), col("islem_Dvz", Reading::Currency), col("Doviz_Kuru", Reading::Money),
                 col("iskonto_Oran", Reading::Money), col("iskonto", Reading::Money), col("Vade", Reading::Day),
                 col("KDV", Reading::Money)}};
    for (Column& c : amounts()) money.columns.push_back(c);
    // An order line's discounts are written on append alone, its rate never.
    Table orderMoney{QStringLiteral("Cari_Sip"),
                     {col("Aciklama", Reading::Text), col("islem_Dvz", Reading::Currency),
                      col("Evrak_No", Reading::Text), col("Vade", Reading::Day)}};
    for (Column& c : amounts()) orderMoney.columns.push_back(c);
    return {header, money, Table{QStringLiteral("Stok_H"), goodsColumns(false)}, orderMoney,
            Table{QStringLiteral("Stok_Sip"), goodsColumns(true)}};
}

// ---- the readings of stored values, as the SQL of readingSql reads them;
// nullopt where the program cannot tell that reading for sure.

bool isNone(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isWhole(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant& v) { return v.userType() == QMetaType::Double || v.userType() == QMetaType::Float; }

// A text: Null as "", blanks around not counted; a whole number as its digits.
std::optional<QString> textReading(const QVariant& v)
{
    if (isNone(v)) return QString();
    if (v.userType() == QMetaType::QString) return trimmedKey(v.toString());
    if (isWhole(v)) return QString::number(v.toLongLong());
    return std::nullopt;   // a real's text or a blob: SQL's own
}

std::optional<double> numberReading(const QVariant& v)
{
    if (isNone(v)) return 0.0;
    if (isWhole(v)) return double(v.toLongLong());
    if (isReal(v)) return v.toDouble();
    return std::nullopt;   // a number kept as text
}

// A date's day, "" for a date not stored: an ISO day, alone or with a time of
// day (HH:MM, HH:MM:SS, HH:MM:SS.SSS) after a blank or a T, as SQL's date()
// reads it without a time zone.
std::optional<QString> dayReading(const QVariant& v)
{
    if (isNone(v)) return QString();
    if (v.userType() != QMetaType::QString) return std::nullopt;
    const QString s = v.toString();
    if (s.isEmpty()) return QString();
    if (s.size() < 10) return std::nullopt;
    const QDate day = QDate::fromString(s.left(10), Qt::ISODate);
    if (!day.isValid() || s.at(4) != u'-' || s.at(7) != u'-') return std::nullopt;
    if (s.size() == 10) return s;
    if (s.at(10) != u' ' && s.at(10) != u'T') return std::nullopt;
    const QString time = s.mid(11);
    for (const char* format : {"HH:mm", "HH:mm:ss", "HH:mm:ss.zzz"})
        if (QTime::fromString(time, QLatin1String(format)).isValid()) return s.left(10);
    return std::nullopt;
}

// The exact comparison of a value the reading cannot tell: Null and Null, a
// number and the same number, a text and the same text to the letter.
bool sameAsStored(const QVariant& was, const QVariant& written)
{
    if (isNone(was) || isNone(written)) return isNone(was) == isNone(written);
    const bool wasNumber = isWhole(was) || isReal(was), writtenNumber = isWhole(written) || isReal(written);
    if (wasNumber != writtenNumber) return false;
    if (wasNumber)
        return isWhole(was) && isWhole(written) ? was.toLongLong() == written.toLongLong()
                                                : was.toDouble() == written.toDouble();
    return was.toString() == written.toString();
}

template <typename R>
bool alikeBy(R reading, const QVariant& stored, const QVariant& written)
{
    const auto a = reading(stored), b = reading(written);
    return a && b ? *a == *b : sameAsStored(stored, written);
}

}  // namespace

const Column* Table::column(const QString& name) const
{
    for (const Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

Reading Table::readingOf(const QString& name) const
{
    if (const auto it = byName.constFind(name); it != byName.cend()) return it.value();
    const Column* c = column(name);
    return c ? c->reads : Reading::AsStored;
}

const std::array<Table, 5>& all()
{
    static const std::array<Table, 5> tables = [] {
        std::array<Table, 5> t = describe();
        for (Table& each : t)
            for (const Column& c : each.columns) {
                each.byName.insert(c.name, c.reads);
                each.byName.insert(c.name.toLower(), c.reads);
            }
        return t;
    }();
    return tables;
}

const Table& table(const QString& name)
{
    for (const Table& t : all())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return t;
    throw std::logic_error("no ledger table: " + name.toStdString());
}

QString readingSql(Reading reads, const QString& value)
{
    switch (reads) {
    case Reading::AsStored: return value;
    case Reading::Text: return QStringLiteral("trim(coalesce(%1, ''), char(32, 9, 10, 13))").arg(value);
    case Reading::Key: return QStringLiteral("UCASE(coalesce(%1, ''))").arg(value);
    case Reading::Day: return QStringLiteral("date(%1)").arg(value);
    case Reading::Money:
    case Reading::Integer: return QStringLiteral("(coalesce(%1, 0) + 0.0)").arg(value);
    case Reading::Currency: return currencySpellingSql(value);
    }
    return value;
}

QString over(const QString& tableName, const QString& column, const QString& alias)
{
    const Table& t = table(tableName);
    const Column* c = t.column(column);
    const QString name = QLatin1Char('"') + (c ? c->name : column) + QLatin1Char('"');
    return readingSql(c ? c->reads : Reading::AsStored, alias.isEmpty() ? name : alias + QLatin1Char('.') + name);
}

bool readsAlike(Reading reads, const QVariant& stored, const QVariant& written)
{
    switch (reads) {
    case Reading::AsStored: break;
    case Reading::Text: return alikeBy(textReading, stored, written);
    case Reading::Currency:
        return alikeBy(
            [](const QVariant& v) -> std::optional<QString> {
                const std::optional<QString> t = textReading(v);
                return t ? std::optional<QString>(currencySpelling(*t)) : std::nullopt;
            },
            stored, written);
    case Reading::Key:
        return alikeBy(
            [](const QVariant& v) -> std::optional<QString> {
                if (isNone(v)) return QString();
                if (v.userType() == QMetaType::QString) return text::upper(v.toString());
                if (isWhole(v)) return QString::number(v.toLongLong());
                return std::nullopt;
            },
            stored, written);
    case Reading::Day: return alikeBy(dayReading, stored, written);
    case Reading::Money:
    case Reading::Integer:
        if (isNone(stored) != isNone(written)) return false;
        return alikeBy(numberReading, stored, written);
    }
    return sameAsStored(stored, written);
}

}  // namespace core::ledgertables
