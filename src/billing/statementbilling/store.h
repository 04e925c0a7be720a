#pragma once
// The statement invoicing's tables: the invoice stamps of the domestic load
// lines (Sefer_H_Yi, whose rows come from outside this system).
#include <QString>

namespace db { class Connection; }

namespace billing::statementbilling::store {

// Returns the domestic lines of an invoice number to the uninvoiced (Ftr 0);
// their number and date stay. The number of lines changed.
int uninvoiceDomesticLines(db::Connection& c, const QString& number);

}  // namespace billing::statementbilling::store
