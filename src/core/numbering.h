#pragma once
// Document number series (Evr): one letter per series and the number its next
// document gets.
#include <QString>

namespace db { class Connection; }

namespace core {

// The current number of series; with advance the stored number moves on by one.
// A series without a row starts at 1. Read and advance happen in one write
// transaction (joining the caller's), so two workstations never receive the
// same number; a failure throws AppError and hands out nothing.
qint64 NextDocumentNumber(const QString& series, bool advance);
qint64 NextDocumentNumber(db::Connection& c, const QString& series, bool advance);

}  // namespace core
