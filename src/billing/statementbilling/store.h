#pragma once
// The statement invoicing's tables and its save: the uninvoiced load lines of
// the statement's account (international Sefer_H_Yd, domestic Sefer_H_Yi, whose
// rows come from outside this system), the domestic lines taken off an invoice,
// and saveStatementInvoice, which turns the marked lines into one invoice.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "billing/invoicing/serviceitem.h"
#include "billing/invoicing/store_lines.h"
#include "core/money.h"

namespace db { class Connection; }

namespace billing::statementbilling::store {

// Which list: the international lines (GRID6) or the domestic ones (GRID7).
enum class Domain { International, Domestic };

// A list row has the columns of the invoicing window's list, and the lines are
// chosen by the same account and period.
namespace col = billing::invoicing::store::col;
using LineFilter = billing::invoicing::store::LineFilter;

// The uninvoiced lines (Ftr 0) billed to a live account of that id in the
// period whose vehicle and goods exist, by goods code and loading place; each
// as its 18 cell texts (date "dd.mmmm.yyyy", quantity in the company's pattern,
// price and amounts in fixed patterns). Streams; the cells may be moved out.
// With `shown`, each line is noted there as the list shows it.
using ShownLines = billing::invoicing::store::ShownLines;
void eachUninvoicedLine(db::Connection& c, Domain d, const LineFilter& f,
                        const std::function<void(QStringList& cells)>& onLine, ShownLines* shown = nullptr);
// Lines noted as shown, freed off the window's thread.
using billing::invoicing::store::freeAside;

// The lines of the keys as the list of the domain would show them now
// (billing::invoicing::store::linesNow; without `cells`, what a check compares).
using LinesNow = billing::invoicing::store::LinesNow;
LinesNow linesNow(db::Connection& c, Domain d, const QList<qint64>& keys, bool cells = true);

// A list as the panel shows it: eachUninvoicedLine read whole with the lines as shown.
using ListedLines = billing::invoicing::store::ListedLines;
ListedLines uninvoicedLines(db::Connection& c, Domain d, const LineFilter& f);

// The statement of a list: quantity pattern, id, the first day and the day
// after the last (ISO).
QString uninvoicedLinesSql(Domain d);

// The currency (Para_Birim) of the card of an id, live or not; nullopt when no
// card has it.
std::optional<QString> accountCurrency(db::Connection& c, const QString& mid1);

struct DomesticStamp {
    qint64 Kayit_No = 0;
    bool marked = false;
};
// Stamps listed domestic lines while they are uninvoiced: a marked one 1, the
// number and the date, an unmarked one 0, "" and the date, through the line
// kind's door (billing::invoicing::store::markInvoiceLines over the lines as
// they read now: of each only the columns that change). Returns the marked
// lines another invoice holds (or that are gone), nothing written to them.
// Joins the caller's transaction.
QList<qint64> stampDomesticLines(db::Connection& c, const QList<DomesticStamp>& lines, const QString& number,
                                 const QDate& date);

// Returns the domestic lines of an invoice number to the uninvoiced (Ftr 0),
// through the line kind's door; their number and date stay. The number of
// lines changed.
int uninvoiceDomesticLines(db::Connection& c, const QString& number);

// ---- the save ----

using ListedLine = billing::invoicing::store::ListedLine;

// The invoice panel as the window shows it; texts as in their boxes.
struct StatementInvoice {
    Domain domain = Domain::International;
    QString group, account;        // TxtGrp, TxtHsp: the debtor
    QString number;                // TxtFtr
    QDate date, dueDate;
    QString description;
    QString currency;              // CmbPr
    QString vatRate;               // CmbKdv
    bool vatIncluded = false;      // OpKdvD
    QString service;               // Cmbİcr
    // The item the panel chose (serviceitem.h): posted while `service` shows it.
    billing::invoicing::ShownService shownService;
    QString usdRate, euroRate;     // TxtDvzKur, TxtDvz2Kur
    QString net, vat;              // the net and VAT boxes of the invoice currency
    QList<ListedLine> lines;       // every listed line with a key
    // The lines as the list showed them (uninvoicedLines): a marked line
    // changed, invoiced or deleted at another workstation since, or a listed
    // line the list did not read, refuses the save, naming the line
    // (billing::invoicing::store::lineChangedElsewhere): the invoice posts the
    // amounts the panel listed, or nothing. Lines not marked may change.
    ShownLines shown;
    // Told how many lines are stamped so far, of how many.
    std::function<void(int done, int total)> progress;
};

struct SaveOutcome {
    std::optional<core::Refusal> refusal;   // nothing written; the field is one of billing::field, or empty
    qint64 saleEntry = 0, vatEntry = 0;
    // The listed lines as they read after the save, inside its transaction.
    ShownLines shown;
};

// Checks, then writes in one transaction the Fatura row, the sale posting
// (money and goods line of one unit of the item), the VAT posting, SIRKET's
// next invoice number, the "F" series (raised only) and the stamps. Refused,
// with nothing written: a marked line not as shown or a listed line not read, a number that is no whole number from 1 (stored in
// decimal digits: "0900" is 900), a currency other than the three, no marked
// line, an account id without a live card, the rate of the invoice's currency,
// the net, the VAT or the VAT rate against the money rules, a description
// longer than its column, a number live postings carry (however spelled), an
// unfitting item, a marked line another invoice took. The debtor is the card's
// own group and id. Other failures roll back and throw AppError.
SaveOutcome saveStatementInvoice(db::Connection& c, const StatementInvoice& r);

// Called at named points of the save (for tests: "stamp" before each slice of
// stamps); what it throws fails the save there. Empty: none.
void setStatementSaveStepHook(std::function<void(const char* step)> hook);

}  // namespace billing::statementbilling::store
