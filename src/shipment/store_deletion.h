#pragma once
// Deleting a whole shipment, or one saved load line of it.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "core/elsewhere.h"

namespace core { class Basis; }

namespace db { class Connection; class Row; }

namespace shipment::store {

// What "Sil" says when another workstation deleted it first.
inline const QString kShipmentAlreadyDeleted =
    core::deletedElsewhere(QStringLiteral("Bu Sefer"), core::Undone::Delete, {});
inline const QString kLoadLineAlreadyDeleted =
    core::deletedElsewhere(QStringLiteral("Bu Yük Satırı"), core::Undone::Delete, {});

enum class ShipmentDeletion { Deleted, Invoiced, Gone, Changed };
// Deletes a shipment in one transaction joining the caller's, deciding what
// it takes from what it reads inside that transaction: its load lines'
// revenue headers marked deleted (a line without its header is error 3021)
// and its Sefer_H_Yd rows removed; then, also when no load line was left, the
// postings of its trip expenses with their VAT and payments, of its advances
// and of its fuel documents (purchases and issues, document types 8, 16 and
// 30, numbered ending in "YD" and exactly the number) marked deleted. A
// shipment with an invoiced line (Ftr 1) is Invoiced with nothing written;
// one with no load line and no live posting left (deleted at another
// workstation) is Gone, nothing written. The expense, advance and rates rows,
// the money and goods lines and the carnet stay. The trip's kept row goes
// before its lines, so the lines' removal does not write it again once per
// line.
//
// With the window's basis (`shown`) the deletion takes only what the window
// showed (core::BasisWrite): one changed in anything the window shows (a
// line, trip expense, advance, fuel line, a VAT or payment added to an
// expense, the head, the rates) or holding a fuel line it did not show is
// Changed, `refusal` set to the message naming what changed
// (store_changed.h). Saved unchanged elsewhere, under any clerk code, it
// reads as shown. One whose every load line was removed elsewhere cannot be
// opened again to be seen: what is left of it is deleted when it reads as
// the window showed it; else it is Changed naming what changed beside the
// lines, and `after` gets what it stands on now, so that the window's next
// "Sil", the clerk told, takes it.
ShipmentDeletion deleteShipment(db::Connection& c, qint64 seferNo, const core::Basis* shown = nullptr,
                                QString* refusal = nullptr, core::Basis* after = nullptr);

// Tests: called as the shipment's delete begins, before its transaction.
void setDeletionHook(std::function<void()> hook);

enum class LineDeletion { Removed, Invoiced, Gone };
// "Sil" of a load line: a saved line (kayitNo set) that is no longer stored
// (removed at another workstation) is Gone, nothing written; otherwise as
// removeLoadLine (store_lines.h) with the window's basis, in one transaction
// joining the caller's; `after` gets what the basis becomes only once a
// removal is committed (a window calling it alone commits with it).
LineDeletion deleteLoadLine(db::Connection& c, std::optional<qint64> kayitNo, std::optional<qint64> seferNo,
                            bool groupageRemains, const core::Basis* shown = nullptr, core::Basis* after = nullptr);

}  // namespace shipment::store
