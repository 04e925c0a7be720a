#pragma once
// The invoice extras (Fatura): one row per document number with the flags an
// invoice carries besides its postings (amounts with VAT included, discounts
// on the total or the unit prices, VAT present). The shipment save writes the
// rows of its fuel documents here; the invoicing windows read and extend them.
#include <QString>
#include <optional>

#include "core/recordkind.h"

namespace db { class Connection; }

namespace billing::invoicing::store {

// One Fatura row. Kdv_Var nullopt: a save leaves the stored flag as it is (a
// row it adds takes the column's default, 0).
struct InvoiceExtras {
    QString Evrak_No;
    int Kdv_Dahil = 0;
    int Genel_Toplam_Isk = 0;
    int Toplam_Isk = 0;
    int Isk_BrmFyt = 0;
    std::optional<int> Kdv_Var;
};

// Writes the row of the document number (trimmed; compared without letter
// case): rewritten when it exists, added otherwise. Joins the caller's
// transaction; throws AppError.
void saveInvoiceExtras(db::Connection& c, const InvoiceExtras& e);

// The row as the invoice window shows and writes it: keyed by the document
// number, "KDV Dahil" a flag (anything but 0 is ticked, as the window shows a
// -1 another tool stored); the discount flags and Kdv_Var no invoice window
// shows, written only where a row is added.
const core::RecordKind& invoiceExtrasKind();

// The invoice's save of its "KDV Dahil" through the kind's door: the row of
// the number (trimmed; found as core::storedKey finds it) gets the flag only
// when it reads otherwise now; a number without a row gets one with the flag,
// the rest as the table's defaults. An unchanged save writes nothing.
void saveVatIncluded(db::Connection& c, const QString& evrakNo, bool included);

// The row of a document number (trimmed); nullopt when there is none.
std::optional<InvoiceExtras> invoiceExtras(db::Connection& c, const QString& evrakNo);

}  // namespace billing::invoicing::store
