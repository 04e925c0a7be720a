#pragma once
// What the shipment tests share: the entry window opened as the dashboard
// opens it, and fixture rows (places, saved load lines with their headers).
#include <QDate>
#include <QString>

#include "shipment/store_lines.h"

class SEFERTANIM;
namespace db { class Connection; }

namespace testshipments {

// The dashboard's rate boxes written, then its "Sevkiyat Girişi" pressed, as a
// person would; nullptr when the window did not open.
SEFERTANIM* openFromDashboard(const QString& usd = QStringLiteral("34,5000"),
                              const QString& euro = QStringLiteral("40,1234"));

// A country (customs 0) or customs area (1) of Plk_Kod.
void addPlace(db::Connection& c, const QString& code, const QString& name, int customs);

// A saved load line: its revenue header in Kayit (live or marked deleted) and
// its Sefer_H_Yd row under the header's number, which is returned. The line's
// Kayit_No is ignored.
qint64 writeLoadLine(db::Connection& c, shipment::store::LoadLine line, bool liveHeader = true);

// An international load line billed to the debtor (MID1) on a day for an amount
// in YTL (half in USD, a quarter in EURO): 10 KG of goods 20001 on vehicle 11,
// from card 0001 to 0002, from "0052" İSTANBUL to "49" KÖLN, shipment 1.
shipment::store::LoadLine billedLine(const QString& debtor, const QDate& day, double ytl);

}  // namespace testshipments
