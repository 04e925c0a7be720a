#pragma once
// The invoice stamps of the load lines (Ftr, Ftr_No, Ftr_Tarih of Sefer_H_Yd):
// written by the invoicing windows, one rule for all of them. Writes join the
// caller's transaction and throw AppError.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace shipment::store {

struct InvoiceStamp {
    qint64 Kayit_No = 0;
    bool marked = false;   // on the invoice
};

// Stamps the listed lines of an invoice: a marked line gets 1, the number and
// the date; an unmarked one 0, "" and the date. A line is touched only while
// it is uninvoiced or held by `heldBy` (the number of the invoice being saved
// again; empty for a new one). Returns the marked lines that could not be
// stamped because another invoice holds them (or they are gone); unmarked
// lines held elsewhere are left as they are.
QList<qint64> stampInvoiceLines(db::Connection& c, const QList<InvoiceStamp>& lines, const QString& number,
                                const QDate& date, const QString& heldBy);

// Returns the lines of an invoice number to the uninvoiced (Ftr 0); their
// number and date stay. The number of lines changed.
int uninvoiceLines(db::Connection& c, const QString& number);

// The invoice number of the shipment's first invoiced load line (Ftr 1), in
// the order of the lines; nullopt when none is invoiced ("" when the line
// carries no number).
std::optional<QString> firstInvoiceOf(db::Connection& c, qint64 seferNo);

}  // namespace shipment::store
