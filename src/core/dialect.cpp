#include "core/dialect.h"

#include "core/formats.h"

namespace core {

SqlFragments& sqlFragments()
{
    static SqlFragments f;
    return f;
}

void SetSqlDialect()
{
    // Every company database is an SQLite file, which runs the file-database
    // forms through the functions the database layer registers (FORMAT, MID,
    // TRIM). A configuration marked for a database server (Crc 1) therefore
    // gets the same forms: the server's CONVERT and varchar forms do not run
    // on these files, and every report would fail.
    const NumberFormats& n = formats();
    SqlFragments& f = sqlFragments();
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

QString SqlQuote(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1Char(' '));
}

}  // namespace core
