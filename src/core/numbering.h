#pragma once
// Document number series (Evr): one letter per series and the number its next
// document gets.
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace core {

// The current number of series; with advance the stored number moves on by one.
// A series without a row starts at 1. Read and advance happen in one write
// transaction (joining the caller's), so two workstations never receive the
// same number; a failure throws AppError and hands out nothing.
qint64 NextDocumentNumber(const QString& series, bool advance);
qint64 NextDocumentNumber(db::Connection& c, const QString& series, bool advance);

// The stored number of series as it is now: Empty (invalid QVariant) when the
// series has no row, Null when its row holds no number, else the number.
QVariant StoredDocumentNumber(db::Connection& c, const QString& series);

// Sets the number of series to number, but only while the stored number is
// still expected (as StoredDocumentNumber gave it when the user loaded it): a
// compare-and-set inside a write transaction (joining the caller's). False,
// with nothing written, when another workstation changed the series meanwhile.
// A number below the one stored is allowed (a new book of forms).
bool SetDocumentNumber(db::Connection& c, const QString& series, const QVariant& expected, qint64 number);

// Raises the number of series to number while the stored one is lower (or
// Null); never moves it back and makes no row for a series that has none.
// Joins the caller's transaction. True when it wrote.
bool RaiseDocumentNumber(db::Connection& c, const QString& series, qint64 number);

}  // namespace core
