#pragma once
// Deleting a whole shipment.
#include <QtGlobal>

namespace db { class Connection; class Row; }

namespace shipment::store {

enum class ShipmentDeletion { Deleted, Invoiced };
// Deletes a shipment in one transaction joining the caller's: its load lines'
// revenue headers marked deleted (a line without its header is error 3021) and
// its Sefer_H_Yd rows removed; then, also when no load line was left, the
// postings of its trip expenses with their VAT and payments, of its advances
// and of its fuel documents (purchases and issues, document types 8, 16 and 30,
// numbered ending in "YD" and exactly the number) marked deleted. A shipment with an invoiced line (Ftr 1) is refused
// with nothing written. The expense, advance and rates rows, the money and
// goods lines and the carnet stay.
ShipmentDeletion deleteShipment(db::Connection& c, qint64 seferNo);

}  // namespace shipment::store
