#include "core/dialect.h"

#include "core/context.h"
#include "core/formats.h"

namespace core {

SqlFragments& sqlFragments()
{
    static SqlFragments f;
    return f;
}

void SetSqlDialect()
{
    const NumberFormats& n = formats();
    SqlFragments& f = sqlFragments();
    if (session().DatabaseDialect == 1) {
        const QString close = QStringLiteral(",1), '.', ',') ");
        const auto open = [](const QString& decimals) {
            return QStringLiteral("REPLACE(CONVERT(DECIMAL(10,") + decimals + QStringLiteral("), ");
        };
        f.SqlTrimOpen = QStringLiteral("LTRIM(RTRIM(");
        f.SqlTrimClose = QStringLiteral("))");
        f.SqlMidFunction = QStringLiteral("SUBSTRING");
        f.SqlAmountOpen = open(n.LocalAmountDecimals);
        f.SqlAmountClose = close;
        f.SqlCurrency1AmountOpen = open(n.Currency1AmountDecimals);
        f.SqlCurrency1AmountClose = close;
        f.SqlQuantityOpen = open(n.QuantityDecimals);
        f.SqlQuantityClose = close;
        f.SqlDateTextOpen = QStringLiteral("convert(varchar(10),");
        f.SqlDateTextClose = QStringLiteral(",104)");
    } else {
        const auto close = [](const QString& pattern) { return QStringLiteral(",'") + pattern + QStringLiteral("')"); };
        f.SqlTrimOpen = QStringLiteral("TRIM(");
        f.SqlTrimClose = QStringLiteral(")");
        f.SqlMidFunction = QStringLiteral("MID");
        f.SqlAmountOpen = QStringLiteral("FORMAT(");
        f.SqlAmountClose = close(n.LocalAmountFormat);
        f.SqlCurrency1AmountOpen = QStringLiteral("FORMAT(");
        f.SqlCurrency1AmountClose = close(n.Currency1AmountFormat);
        f.SqlQuantityOpen = QStringLiteral("FORMAT(");
        f.SqlQuantityClose = close(n.QuantityFormat);
        f.SqlDateTextOpen = QStringLiteral("format(");
        f.SqlDateTextClose = QStringLiteral(",'DD.MM.YYYY')");
    }
}

QString SqlQuote(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1Char(' '));
}

}  // namespace core
