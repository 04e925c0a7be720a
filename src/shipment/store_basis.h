#pragma once
// The shipment's own rows a document's basis notes (core/basis.h), each group
// the rows of one shipment number: its load lines, trip expenses, advances and
// rates. A fuel line is its postings alone. The load notes them, the save and
// the window's removals check them first and note them again after writing.
//
// Each group is its record kind's (shipment/store_kinds.h: the columns, how
// the window reads each, the caption a refusal names), keyed by Sefer_No, and
// stands on what the shipment shows and writes, nothing else:
//  - of a load line, what its kind reads (a text shown as "" where Null is
//    stored, an address shown empty as 0, the invoice stamps only on an
//    invoiced line);
//  - of Masraf_H_Yd, the trip expenses (the rows the loader shows: under a
//    live posting on 740-01-001), not a fuel or expense voucher saved with
//    the shipment's number;
//  - of Avans_YD, the advances whose posting is live (the loader shows no
//    other).
#include "core/basis.h"
#include "shipment/store_kinds.h"

namespace shipment::store::rows {

inline const core::RowGroup LoadLines = kinds::shipmentRows(kinds::loadLine());
inline const core::RowGroup TripExpenses = kinds::shipmentRows(
    kinds::tripExpense(), QStringLiteral("EXISTS (SELECT 1 FROM Kayit k WHERE k.Kayit_No = Masraf_H_Yd.Kayit_No "
                                         "AND k.Sil = 0 AND k.B_Hs = 740 AND k.B_Gr = '01' AND k.B_MID = '001')"));
inline const core::RowGroup Advances = kinds::shipmentRows(
    kinds::advance(),
    QStringLiteral("EXISTS (SELECT 1 FROM Kayit k WHERE k.Kayit_No = Avans_YD.Kayit_No AND k.Sil = 0)"));
inline const core::RowGroup Rates = kinds::shipmentRows(kinds::rates());
inline const core::RowGroup All[] = {LoadLines, TripExpenses, Advances, Rates};

}  // namespace shipment::store::rows
