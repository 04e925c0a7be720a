#pragma once
// The shipment's own rows a document's basis notes (core/basis.h), each group
// the rows of one shipment number: its load lines, trip expenses, advances and
// rates. A fuel line is its postings alone. The load notes them, the save and
// the window's removals check them first and note them again after writing.
#include "core/basis.h"

namespace shipment::store::rows {

inline const core::RowGroup LoadLines{QStringLiteral("Sefer_H_Yd"), QStringLiteral("Sefer_No")};
inline const core::RowGroup TripExpenses{QStringLiteral("Masraf_H_Yd"), QStringLiteral("Sefer_No")};
inline const core::RowGroup Advances{QStringLiteral("Avans_YD"), QStringLiteral("Sefer_No"), {QStringLiteral("ID")}};
inline const core::RowGroup Rates{QStringLiteral("Sefer_Kur"), QStringLiteral("Sefer_No"), {QStringLiteral("ID")}};
inline const core::RowGroup All[] = {LoadLines, TripExpenses, Advances, Rates};

}  // namespace shipment::store::rows
