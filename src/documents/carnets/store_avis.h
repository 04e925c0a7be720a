#pragma once
// The AVIS notices (Avis): one row per notice, every column a text but the ID
// and the departure date. A notice carries no key of a shipment, an account
// or a vehicle: what it names is stored as the text shown.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "documents/cmr/store_standing.h"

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

// A notice as loaded: the notice and what the window stands on (its row over
// the eighteen columns the window shows, each as the window reads it: a Null
// text as the empty one, texts trimmed as the save stores them, the date as
// its day).
struct LoadedNotice {
    AvisNotice notice;
    documents::RecordBasis basis;
};
// A saved notice: its ID, the basis the next save stands on (read inside the
// save's transaction), and whether the notice loaded had been deleted at
// another workstation and was stored as a new one.
struct SavedNotice {
    qint64 ID = 0;
    documents::RecordBasis basis;
    bool storedAnew = false;
};

// Saves a notice, standing on `on` (the basis of the notice loaded; empty for
// a new one): the row of `id` rewritten, refused (documents::RecordRefused,
// nothing written) when another workstation changed the notice since it was
// loaded; a new row without an id, or when the notice loaded is gone
// meanwhile (storedAnew), or when no row has the id. A text longer than its
// box throws AppError 3317 and writes nothing.
SavedNotice saveNotice(db::Connection& c, std::optional<qint64> id, const AvisNotice& notice,
                       const documents::RecordBasis& on);
// Removes the notice of `id`, standing on `on` as the save does (a notice
// changed or deleted elsewhere is refused); false when there was none.
bool deleteNotice(db::Connection& c, qint64 id, const documents::RecordBasis& on);
// The notice of `id`; Null texts read as empty, a Null date as nullopt.
std::optional<AvisNotice> notice(db::Connection& c, qint64 id);
// The same with its basis, read in one snapshot.
std::optional<LoadedNotice> loadNotice(db::Connection& c, qint64 id);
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
