#pragma once
// Saving and deleting a shipment invoice: the Fatura row, the sale posting
// (money and goods line of the service item), the VAT posting, the company's
// next invoice number and the stamps of the listed lines, in one transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "billing/invoicing/serviceitem.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_open.h"
#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/ledger.h"
#include "core/money.h"

namespace db { class Connection; }

namespace billing::invoicing::store {

// The invoice as the window shows it; texts as typed in their boxes.
struct InvoiceRecord {
    QString account;              // the account's title
    QString number;               // the invoice number
    QDate date, dueDate;
    QString service;              // the service item's name
    ShownService shownService;    // the item the window chose (serviceitem.h): posted while `service` shows it
    QString vatRate;              // percent
    QString currency;             // "YTL", "USD" or "EURO"
    QString usdRate, euroRate;
    QString description;
    bool vatIncluded = false;
    QString net, vat;             // the invoice currency's net and VAT boxes
    QList<ListedLine> lines;      // the listed lines, blank rows left out
    QString saleEntry, vatEntry;  // the postings of an opened invoice, empty for a new one
    QString openedNumber;         // the number the opened invoice was loaded under
    // The opened invoice as the window was shown it: a refusal of one changed
    // at another workstation meanwhile names what reads otherwise now.
    std::optional<InvoiceShownAs> shownAs;
    // What the window read of the invoice itself (store_open.h openInvoice for
    // an opened one; empty for a new one): its postings and extras row.
    // Changed at another workstation since, or not holding a posting the save
    // writes, the save is refused (core::PostingChangedElsewhere on
    // billing::field::Number).
    core::Basis basis;
    // The listed lines as the list showed them (store_lines.h uninvoicedLines,
    // or the lines of the opened invoice): the save stands on the lines it
    // invoices and the ones it takes off the invoice (lineChangedElsewhere).
    ShownLines shown;
    // The card the list or the opened invoice was read for (its MID1) and the
    // title the account box showed then: while the box still shows that title
    // the invoice posts to that card as it stands now, renamed or moved to
    // another group meanwhile. Empty: the card is found by the box's title.
    QString shownCardId, shownTitle;
    // Called with the lines stamped so far and their count.
    std::function<void(int done, int total)> progress;
};

struct SavedInvoice {
    qint64 saleEntry = 0, vatEntry = 0;
    // The invoice as saved, read inside the save's transaction: its postings
    // and extras row, and its lines as they read now, for the window's next save.
    core::Basis basis;
    ShownLines shown;
};

// A refusal (nothing written) or the two entry numbers. Checks first: a live
// card of the title (the card read while the box shows the title it had then,
// where it stands now; an opened invoice keeps the card its postings carry
// while the box shows that card's title), a whole number from 1 (stored in decimal
// digits: "0900" is 900), one of the three currencies, a listed line, the rate
// of the invoice's currency, the net, the VAT and the VAT rate by the money
// rules, the description within its column; then, in the transaction, an
// opened invoice still live, the basis unchanged and holding every posting the
// save writes, every listed line one the list read and every line the invoice
// stands on as shown (lineChangedElsewhere, naming the line), the number unused by live postings other than
// the invoice's own, the service item, and the marked lines still free. An
// opened invoice posts to its card where the card stands now
// (core::currentCardKey: a card moved to another group keeps its invoices). A failure
// rolls everything back and throws AppError.
struct InvoiceSaveOutcome {
    std::optional<core::Refusal> refusal;   // the field is one of billing::field (refusals.h), or empty
    SavedInvoice saved;
};
InvoiceSaveOutcome saveInvoice(db::Connection& c, const InvoiceRecord& r);

// Deletes the invoice of a number, read as the save reads it ("0900", "+900"
// and " 900 " are invoice 900): its live sale and VAT postings (invoice documents of transaction types 2 and 3 on the
// sale's debtor; another document of the same number stays) cancelled with the
// user's code, its instalments marked deleted, its
// international and domestic lines uninvoiced. The Fatura row, the lines'
// numbers and dates and the next invoice number stay. One transaction. False,
// with nothing changed, when the number names no live invoice (one another
// workstation deleted since it was opened included). With the window's basis
// (`shown`) the delete stands on it (core::BasisWrite): an invoice another
// workstation saved again with another amount, rate, service or description,
// or whose extras row it changed, since it was opened is refused
// (core::PostingChangedElsewhere, invoiceChangedElsewhere), nothing written; one
// saved unchanged is deleted.
bool deleteInvoice(db::Connection& c, const QString& number, const QString& userCode,
                   const core::Basis* shown = nullptr, const InvoiceShownAs* shownAs = nullptr);
// "Bu Fatura Başka Bir İş İstasyonunda Değiştirilmiş (<what>). <undone> Lütfen
// Faturayı Yeniden Açınız.", naming what reads otherwise now than `shownAs`
// (changedInvoiceField) when it is given.
QString invoiceChangedElsewhere(db::Connection& c, const std::optional<InvoiceShownAs>& shownAs,
                                const QString& number, core::Undone undone);
// An opened invoice another workstation deleted.
QString invoiceDeletedElsewhere();

}  // namespace billing::invoicing::store
