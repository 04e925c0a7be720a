#pragma once
// The service item an invoice is saved with, in both invoicing windows: the
// item the window chose (by its code, with the name it showed then) while the
// box still shows that name, else the one live item of the name typed. A
// service item renamed at another workstation meanwhile is still the item the
// clerk saw; one deleted meanwhile is not found.
#include <QString>
#include <optional>

#include "masterdata/accounts/itemstore.h"

namespace db { class Connection; }

namespace billing::invoicing {

// The item a window shows in its service box: its code and the name it read
// then. Empty when the box was written by hand and never left.
struct ShownService {
    QString code, name;
    bool operator==(const ShownService&) const = default;
};

// The item an invoice of the box's text posts with: the shown item, live, by
// its code while the text is the name shown (compared trimmed); else the one
// live item of the text (none when several live items have that name).
std::optional<accounts::store::PostingItem> invoiceItem(db::Connection& c, const QString& typed,
                                                        const ShownService& shown);

// The message for a service name several live items share (naming their
// codes), said when the box is left; empty when one item or none has it.
QString sharedServiceName(db::Connection& c, const QString& typed);

}  // namespace billing::invoicing
