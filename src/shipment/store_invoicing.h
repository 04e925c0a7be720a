#pragma once
// The invoice a shipment's load lines carry (Ftr, Ftr_No of Sefer_H_Yd), as
// the shipment's save and delete ask it; the invoicing windows write the
// stamps through the invoice line's record kind.
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace shipment::store {

// The invoice number of the shipment's first invoiced load line (Ftr 1), in
// the order of the lines; nullopt when none is invoiced ("" when the line
// carries no number).
std::optional<QString> firstInvoiceOf(db::Connection& c, qint64 seferNo);

}  // namespace shipment::store
