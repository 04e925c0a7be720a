#pragma once
// The invoice extras (Fatura): one row per document number with the flags an
// invoice carries besides its postings (amounts with VAT included, discounts
// on the total or the unit prices, VAT present). The shipment save writes the
// rows of its fuel documents here; the invoicing windows read and extend them.
#include <QString>
#include <optional>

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

// The row of a document number (trimmed); nullopt when there is none.
std::optional<InvoiceExtras> invoiceExtras(db::Connection& c, const QString& evrakNo);

}  // namespace billing::invoicing::store
