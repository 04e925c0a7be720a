#pragma once
// Saving and deleting a shipment invoice: the Fatura row, the sale posting
// (money and goods line of the service item), the VAT posting, the company's
// next invoice number and the stamps of the listed lines, in one transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/ledger.h"
#include "core/money.h"

namespace db { class Connection; }

namespace billing::invoicing::store {

struct ListedLine {
    qint64 Kayit_No = 0;
    bool marked = false;
};

// The invoice as the window shows it; texts as typed in their boxes.
struct InvoiceRecord {
    QString account;              // the account's title
    QString number;               // the invoice number
    QDate date, dueDate;
    QString service;              // the service item's name
    QString vatRate;              // percent
    QString currency;             // "YTL", "USD" or "EURO"
    QString usdRate, euroRate;
    QString description;
    bool vatIncluded = false;
    QString net, vat;             // the invoice currency's net and VAT boxes
    QList<ListedLine> lines;      // the listed lines, blank rows left out
    QString saleEntry, vatEntry;  // the postings of an opened invoice, empty for a new one
    QString openedNumber;         // the number the opened invoice was loaded under
    // What the window read (store_lines.h uninvoicedLines for a new invoice,
    // store_open.h openInvoice for an opened one): the listed lines and the
    // opened invoice's postings and extras row. Changed at another workstation
    // since, or not holding a line or posting the save writes, the save is
    // refused (core::PostingChangedElsewhere on field::Number).
    core::Basis basis;
    // Called with the lines stamped so far and their count.
    std::function<void(int done, int total)> progress;
};

struct SavedInvoice {
    qint64 saleEntry = 0, vatEntry = 0;
    // The invoice as saved, read inside the save's transaction: its postings,
    // lines and extras row, for the window's next save.
    core::Basis basis;
};

// The names the save's refusals give the invoice's fields; the window maps
// them to its boxes.
namespace field {
inline const QString Number = QStringLiteral("invoiceNumber");
}

// A refusal (nothing written) or the two entry numbers. Checks first: a live
// card of the title (an opened invoice keeps the card its postings carry while
// the box shows that card's title), a whole number from 1 (stored in decimal
// digits: "0900" is 900), one of the three currencies, a listed line, the rate
// of the invoice's currency, the net, the VAT and the VAT rate by the money
// rules, the description within its column; then, in the transaction, an
// opened invoice still live, the basis unchanged and holding every listed line
// and posting the save writes, the number unused by live postings other than
// the invoice's own, the service item, and the marked lines still free. An
// opened invoice posts to its card where the card stands now
// (core::currentCardKey: a card moved to another group keeps its invoices). A failure
// rolls everything back and throws AppError.
struct InvoiceSaveOutcome {
    std::optional<core::Refusal> refusal;   // the field is the objectName of the window's control, or empty
    SavedInvoice saved;
};
InvoiceSaveOutcome saveInvoice(db::Connection& c, const InvoiceRecord& r);

// Deletes the invoice of a number, read as the save reads it ("0900", "+900"
// and " 900 " are invoice 900): its live sale and VAT postings (invoice documents of transaction types 2 and 3 on the
// sale's debtor; another document of the same number stays) cancelled with the
// user's code, its instalments marked deleted, its
// international and domestic lines uninvoiced. The Fatura row, the lines'
// numbers and dates and the next invoice number stay. One transaction. False,
// with nothing changed, when the number names no live invoice. With the
// window's basis (`shown`) the delete stands on it (core::BasisWrite): an
// invoice another workstation changed since it was opened is refused
// (core::PostingChangedElsewhere), nothing written.
bool deleteInvoice(db::Connection& c, const QString& number, const QString& userCode,
                   const core::Basis* shown = nullptr);

}  // namespace billing::invoicing::store
