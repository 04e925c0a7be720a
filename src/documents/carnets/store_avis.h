#pragma once
// The AVIS notices (Avis): one row per notice, every column a text but the ID
// and the departure date. A notice carries no key of a shipment, an account
// or a vehicle: what it names is stored as the text shown.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace documents::carnets::store {

// A notice with the form's column names. Texts are stored trimmed, an empty
// box as the empty text; the three multi-line texts keep their inner line breaks.
struct AvisNotice {
    QString absender, emppfanger;                  // sender, receiver
    QString infarmation, abladeadrsse, zollburo;   // multi-line, up to 255
    QString lkwkennzeichen;                        // plate
    std::optional<QDate> abfdatum;                 // departure
    QString abfstadt, anzahl, brutkg, cbm, frankartur, warenwert, transportfirma, dokumente, produktor,
        bankverbindung, erklearung;
};

// The limits of the form's boxes.
constexpr int AvisLineSize = 50;
constexpr int AvisMemoSize = 255;

// Saves a notice: the row of `id` rewritten, or a new row without an id or
// when that row is gone meanwhile; returns the row's ID. A text longer than
// its box throws AppError 3317 and writes nothing.
qint64 saveNotice(db::Connection& c, std::optional<qint64> id, const AvisNotice& notice);
// Removes the notice of `id`; false when there was none.
bool deleteNotice(db::Connection& c, qint64 id);
// The notice of `id`; Null texts read as empty, a Null date as nullopt.
std::optional<AvisNotice> notice(db::Connection& c, qint64 id);
// The distinct transport terms of the stored notices (Null left out), in the
// database's order.
void eachTransportTerm(db::Connection& c, const std::function<void(const QString&)>& onTerm);

// One row of the notice list.
struct AvisRow {
    QString ID, lkwkennzeichen, absender, emppfanger;
};
// The notices departing from `first` to `last` (both days included), only the
// one of `id` when given; the table's order.
void eachNotice(db::Connection& c, const QDate& first, const QDate& last, std::optional<qint64> id,
                const std::function<void(const AvisRow&)>& onRow);
// Its statement, for the benchmark's raw floor: first day, the day after the last, the ID or Null.
extern const char* const AvisListSql;

}  // namespace documents::carnets::store
