#pragma once
// The shipment statement's SQL: the two per-user views (revenue lines of the
// shipments, expense records) over a date range, the statement read from them,
// and the tour report's vehicle summary. It reads the tables of the shipment,
// the ledger, the cards and the fleet and writes nothing: the views are TEMP
// views of the company connection.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace db { class Connection; }

namespace shipmentreports::store {

// The prefix of the statement's two views: TURR<user>1 (revenue), TURR<user>2 (expenses).
extern const char* const StatementViewPrefix;

// The views' SELECTs for a range, both ends included; the dates are written
// into the text as ISO literals (a view takes no parameters).
QString statementRevenueViewSql(const QDate& from, const QDate& to);
QString statementExpenseViewSql(const QDate& from, const QDate& to);

// Sets the view prefix to the statement's, then makes both views for the
// range (views already made for it are kept: core::replaceUserView). Another window may have set its own prefix since,
// so every view operation of the statement sets it again.
void rebuildStatementViews(db::Connection& c, const QDate& from, const QDate& to);
// Drops both views (a missing one is no failure).
void dropStatementViews(db::Connection& c);

// The window's filters as typed; empty: every vehicle, every account. Both are
// compared trimmed.
struct StatementFilter {
    QString plate;    // CmbPlk
    QString account;  // CmbGon, a short title
};

// One line of the statement as the grid shows it (columns 0 to 10).
struct StatementLine {
    QString Plaka, Sefer_No, Tarih, Islem, Izahat, Hesap, Miktar, BFiyat, Gelir, Gider, Tur;
};

// The statement of the views as they stand: revenue and expense lines whose
// account has a full title, every line counted (two equal lines are two), by
// date, revenue before expense, then shipment number, then entry. Amounts and
// the zero text come formatted with the company's local amount pattern,
// quantities with its quantity fragments; a Null amount stays empty. Streamed
// a day at a time in the order of the date indexes, so the first lines come
// without the range being sorted first.
void eachStatementLine(db::Connection& c, const StatementFilter& filter,
                       const std::function<void(StatementLine&)>& onLine);

// ---- the tour report's vehicle summary ----

// One summary line: the revenue of one vehicle record bearing the plate, or the
// expenses of one expense type name, rounded to the local amount decimals.
struct SummaryLine {
    bool revenue = false;
    QString name;   // the expense type's name; empty for a revenue line
    double amount = 0;
};

// First one revenue line per vehicle record with the plate that has live load
// lines in the range (by its ID), then one line per expense type name over the
// live expense records of those vehicles in the range (by name). An empty
// plate gives no line. Streamed; nothing of it stays open afterwards.
void eachVehicleSummaryLine(db::Connection& c, const QString& plate, const QDate& from, const QDate& to,
                            const std::function<void(const SummaryLine&)>& onLine);

// The two statements of the summary, for the benchmark (parameters: plate, from, to as ISO text).
extern const char* const SummaryRevenueSql;
extern const char* const SummaryExpenseSql;

}  // namespace shipmentreports::store
