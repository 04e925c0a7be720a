#pragma once
// Pieces of SQL that report queries paste around their own expressions, chosen
// once per login for the database's dialect, and the quoting of typed text.
#include <QString>

namespace core {

struct SqlFragments {
    QString SqlTrimOpen, SqlTrimClose;
    QString SqlMidFunction;
    QString SqlAmountOpen, SqlAmountClose;
    QString SqlCurrency1AmountOpen, SqlCurrency1AmountClose;
    QString SqlQuantityOpen, SqlQuantityClose;
    QString SqlDateTextOpen, SqlDateTextClose;
};

// Empty until SetSqlDialect runs.
SqlFragments& sqlFragments();

// Fills the fragments from the number patterns loaded at this moment, in the
// forms the company databases (SQLite files) run, whatever dialect the
// configuration names in session().DatabaseDialect.
void SetSqlDialect();

// Every apostrophe replaced by one blank; nothing else changes.
QString SqlQuote(const QString& text);

}  // namespace core
