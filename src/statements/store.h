#pragma once
// The account statement's statements: the texts of its two per-user views, the
// statement list of an account's period and the carry-over sums before it,
// and the remembered printers (Yzc) of the windows that print. Everything runs
// on a connection and a plain record, so the window, the tests and the
// benchmark call the same functions. Failures throw AppError.
//
// The statement reads two TEMP views of the company connection (core/views.h):
// view 1, the document key (the newest live posting of each document number
// and type), and view 2, the account's live postings other than waybills.
// The caller names them (ViewPrefix "EKS") before it creates or reads them.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "core/money.h"

namespace db { class Connection; }

namespace statements::store {

// The account and period a statement lists.
struct StatementAccount {
    QString group;   // Grupkod (TxtGrp)
    QString id;      // MID1 (TxtHsp)
    QDate start;     // DtBas
    QDate end;       // DtBit
};

// The three amount patterns the statement formats with (core::formats() at login).
struct AmountPatterns {
    QString local, usd, euro;
};
AmountPatterns currentPatterns();

// ---- views ------------------------------------------------------------------------
// View 1: one row per live document number and type with its newest posting
// (OrdKytNo, Evrak_No, Evrak_Kodu). Written without a grouping so that a join
// on one document reads that document's index entries only, not the ledger.
QString documentKeyViewQuery();
// View 2: every column of the account's live postings, either side, class 120
// or 320, waybills (document types 5 and 6) left out. A view takes no
// parameters: the group and id stand in it as quoted literals.
QString accountViewQuery(const QString& group, const QString& id);
// View 1 / view 2 made for the current ViewPrefix and user (one already made
// with the same text is kept: core::replaceUserView). A view that cannot be
// made throws; no view of that name is left then.
void makeDocumentKeyView(db::Connection& c);
void makeAccountView(db::Connection& c, const QString& group, const QString& id);
// Drops both views of the current ViewPrefix and user; failures are ignored.
void dropViews(db::Connection& c);

// ---- the statement list ----------------------------------------------------------------
// Columns of one statement line, as the grid shows them.
namespace col {
constexpr int KayitNo = 0, EvrakKodu = 1, Tarih = 2, EvrakNo = 3, EvrakTuru = 4, Aciklama = 5, BA = 6,
              TutarYtl = 7, TutarUsd = 8, TutarEuro = 9, Kur = 10, ParaBirimi = 11, Vade = 12;
constexpr int Count = 13;
}  // namespace col

// The statement query over the two views of the current ViewPrefix and user:
// credit ("-") and debit ("+") halves grouped by document key, type, number,
// type name, text, currency, date, rate and due date, joined by UNION and
// ordered by the raw date and the document key. Parameters: the three amount
// patterns, then group, id, first and last date of the credit half, then the
// same of the debit half (see statementParameters). The last date counts when
// `throughLast`; otherwise the dates run up to it, without it.
QString statementQuery(bool throughLast = true);
QVariantList statementParameters(const StatementAccount& a, const AmountPatterns& p);

// A range of raw dates (ISO texts) of a statement read.
struct DateSlice {
    QString first;            // included
    QString last;             // included when `throughLast`, else the next slice's first
    bool throughLast = true;
};
QVariantList statementParameters(const StatementAccount& a, const AmountPatterns& p, const DateSlice& s);

// The period cut into consecutive slices of dates, read one after the other:
// a grouped, ordered read gives its first row only once all of its rows are
// grouped and sorted, so the first page of a busy account waits for the
// first slice's postings, not the whole period's. A line holds one raw date,
// so the slices' lines in turn are the lines of the whole period in its order.
// The first slice spans a week unless told otherwise; the next one twice as
// long after a slice of few lines (up to a month), half as long after one of
// many (down to a day).
// A period the slices cannot walk (a date missing or beyond year 9999) is
// one slice, read as it is given.
class DateSlicer {
public:
    DateSlicer(const QDate& start, const QDate& end, int firstDays = 7);
    // The next slice; none after the last.
    std::optional<DateSlice> next();
    // How many lines the slice just read gave.
    void took(int lines);

private:
    QDate from_, end_;
    int days_;
    bool sliced_, done_ = false;
};

// The statement's first slice: one day. Each line of a slice costs its
// posting, its money line and its document's entries, pages spread over the
// file; a busy account's first week (some 300 lines, 900 pages of a file the
// system had not cached) held the first page longer than the screen may take.
// A day gives a busy account's first page; a quiet one doubles its slices
// until they fill it.
constexpr int FirstSliceDays = 1;

// Streams the lines (col::Count texts each) of the account's period, slice by
// slice, the first FirstSliceDays long.
void eachStatementLine(db::Connection& c, const StatementAccount& a, const AmountPatterns& p,
                       const std::function<void(QStringList& cells)>& onLine);

// ---- balances ------------------------------------------------------------------------
// The formatted debit and credit sums of the account's live money lines dated
// before the start, per currency (empty text: no such line). Waybills are left
// out whatever their document type has; the views are not read.
struct CarryOverSums {
    std::array<QString, 3> debit, credit;   // by core::Currency
    const QString& debitIn(core::Currency cur) const { return debit[size_t(cur)]; }
    const QString& creditIn(core::Currency cur) const { return credit[size_t(cur)]; }
};
CarryOverSums carryOverSums(db::Connection& c, const StatementAccount& a, const AmountPatterns& p);
// The carry-over query of one side ("B" debit, "A" credit): one row of the
// three currencies' sums (YTL, USD, EURO), each over the lines of its own
// currency; parameters: see carryOverParameters.
QString carryOverQuery(char side);
// The three patterns, group, id, start (ISO).
QVariantList carryOverParameters(const StatementAccount& a, const AmountPatterns& p);

// The nine balances of a listing, as numbers: per currency the carry-over, the
// period (the listed lines' own amounts, debit minus credit) and their sum.
struct StatementBalances {
    std::array<double, 3> carryOver{0, 0, 0};
    std::array<double, 3> period{0, 0, 0};
    std::array<double, 3> total{0, 0, 0};
};

// ---- remembered printers (Yzc) -----------------------------------------------------------
// The key the invoice list saves its printer under.
inline const QString InvoiceListPrinterKey = QStringLiteral("Fatura_Listesi");
// Adds the row of (formKey, user) or rewrites its printer with the trimmed text.
void saveRememberedPrinter(db::Connection& c, const QString& userCode, const QString& formKey,
                           const QString& printerText);
// The user's printer under the key, or nullopt when no row has been saved.
std::optional<QString> rememberedPrinter(db::Connection& c, const QString& userCode, const QString& formKey);
// The same for the logged-in user on the open company.
void saveRememberedPrinter(const QString& formKey, const QString& printerText);
std::optional<QString> rememberedPrinter(const QString& formKey);

}  // namespace statements::store
