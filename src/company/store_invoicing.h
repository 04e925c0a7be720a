#pragma once
// What the invoicing writes and reads of the company record and the layouts.
#include <QList>
#include <QString>

#include "company/store.h"

namespace db { class Connection; }

namespace company::store {

// SIRKET.Ftr_Bas: the number after the last invoice saved by number, written
// (only when it changes) inside the invoice save's transaction.
void setNextInvoiceNumber(db::Connection& c, qint64 next);

// The rows of a layout as stored (by ID), Konum whole.
QList<LayoutRow> layoutRows(db::Connection& c, const QString& layout);

}  // namespace company::store
