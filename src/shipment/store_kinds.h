#pragma once
// The shipment's own rows as record kinds (core/recordkind.h): a load line
// (Sefer_H_Yd), a trip expense's row (Masraf_H_Yd), an advance's row
// (Avans_YD) and the shipment's rates (Sefer_Kur). Each is described once:
// every column the shipment stands on, how the window reads it (what the
// basis digests), the caption a refusal names and the box it would focus.
// A load line and a trip expense read their columns as their tables read
// them for every window (core/tables.h); the shipment gives the captions,
// the boxes and their order.
//
// A row is found, updated and deleted by its own key (a line, expense or
// advance by the Kayit_No of its posting, the rates by the shipment's
// number), through the door of core/recordkind.h; the basis notes them a
// shipment at a time (shipmentRows: the kind's group by Sefer_No, only the
// rows the window shows).
#include <QString>
#include <QStringList>

#include "core/basis.h"
#include "core/recordkind.h"

namespace shipment::store {
struct LoadLine;
struct Expense;
struct Advance;
struct Rates;
}  // namespace shipment::store

namespace shipment::store::kinds {

// A load line, by its revenue header's Kayit_No. Its head columns (head())
// repeat the window's head on every line; the invoice stamps (Ftr, Ftr_No,
// Ftr_Tarih) are the invoicing's to write, the shipment only reads them.
const core::RecordKind& loadLine();
// The columns every load line repeats from the window's head, in the order a
// refusal looks at them.
const QStringList& head();
// A trip expense's row, by its expense posting's Kayit_No (Aciklama is the
// expense vouchers' text, read but never written by the shipment).
const core::RecordKind& tripExpense();
// A driver advance's row, by its posting's Kayit_No.
const core::RecordKind& advance();
// The rates a shipment was saved with, one row per Sefer_No.
const core::RecordKind& rates();

// The rows of one shipment a basis notes: the kind's group keyed by Sefer_No,
// only the rows meeting `shown` (an SQL condition over the row, the program's
// own text; empty: every row of the number).
core::RowGroup shipmentRows(const core::RecordKind& kind, const QString& shown = {});

// A row's values as the save writes them, by column name (the key among
// them). What the save would write right after the load is the same function
// of the row as the load found it, normalised as the window shows it.
core::Values values(const LoadLine& line);
core::Values values(const Expense& expense);
core::Values values(const Advance& advance);
core::Values values(const Rates& rates);

// Writes one row of a kind through its door: the row of `storedKey`, when
// given and there, is updated with the columns `now` changes from `loaded`
// (loaded null: every column of `now`); else the row is added under `now`'s
// key. Joins the caller's transaction.
void writeRow(db::Connection& c, const core::RecordKind& kind, const QVariant& storedKey,
              const core::Values* loaded, const core::Values& now);

}  // namespace shipment::store::kinds
