#pragma once
// The TIR carnet register (Karne_Tanim): one row per carnet, handed out to a
// tractor and driver by the shipment save and returned through the register.
#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace documents::carnets::store {

// Hands the first carnet of this number to a tractor and its driver from the
// dispatch date: Plaka, Ver_Trh and SOFOR written; the trailer, the return date
// and the returned flag stay as they are. False, with nothing written, when no
// carnet has the number. Joins the caller's transaction.
bool handOut(db::Connection& c, const QString& carnetNo, const QString& plate, const QDate& dispatchDate,
             const QString& driver);

}  // namespace documents::carnets::store
