#pragma once
// The CMR notes' statements (table CMR): save, load and delete of one note, the
// next CMR number, the earlier terms of sale and the list of the CMR list. A
// note is the texts the CMR window shows; every text is bound, so any character
// (an apostrophe too) is only data.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "documents/cmr/store_standing.h"

namespace db { class Connection; }

namespace documents::cmr::store {

// One note with the table's column names. The save stores the texts as given:
// the window trims all but Sts and TOPLAM before it hands them over.
struct CmrNote {
    qint64 ID = 0;   // 0: a note without a row yet
    QString No_;
    QString Gond_Ad, Gond_Adr, Gond_Il, Gond_Ulke;
    QString Alc_Ad, Alc_Adr, Alc_Il, Alc_Ulke;
    QString Yuk_Yeri, Bos_Yeri;
    QString Frm2, Frm2Adr, Frm2_Ulke, Frm2_Il;
    QString Ek1, Ek2, Ek3;
    QString Yuk1, Yuk2, Yuk3, Yuk4, Yuk5;
    QString Plaka, Yuklu_Agr;
    QString Yuk_Ist1, Yuk_Ist2, Yuk_Ist3, Yuk_Ist4, Yuk_Ist5;
    QString Yuk_Agr1, Yuk_Agr2, Yuk_Agr3, Yuk_Agr4, Yuk_Agr5;
    QString Yuk_Hcm1, Yuk_Hcm2, Yuk_Hcm3, Yuk_Hcm4, Yuk_Hcm5;
    QString Gon_Talimat1, Gon_Talimat2, Gon_Talimat3, Gon_Talimat4, Gon_Talimat5;
    QString Sts, TOPLAM, Duz_Yeri;
    std::optional<QDate> Duz_Tarihi;
    QString Karne_No;
};

// The text columns of a note in the save's order, each with its member, the
// most characters it takes, and the caption and name of its box.
struct TextColumn {
    const char* name;
    QString CmrNote::*member;
    int size;
    const char* caption;
    const char* box;
};
const std::vector<TextColumn>& textColumns();

// A note as loaded: the note and what the window stands on (its row over the
// 50 columns the window shows, each as the window reads it: a Null text as the
// empty one, a text the save trims trimmed, the date as its day; not Sil).
struct LoadedNote {
    CmrNote note;
    documents::RecordBasis basis;
};
// The note of an ID (a Null column reads as the empty text) with its basis,
// read in one snapshot; nullopt when none.
std::optional<LoadedNote> loadNote(db::Connection& c, qint64 id);

// A saved note: the ID of its row and the basis the next save stands on
// (read inside the save's transaction). storedAnew: the note loaded had been
// deleted at another workstation, and was stored as a new row.
struct SavedNote {
    qint64 ID = 0;
    documents::RecordBasis basis;
    bool storedAnew = false;
};
// Stores the note in one transaction, standing on `on` (the basis of the note
// loaded; empty for a new one). An ID the window loaded updates its row, unless
// another workstation changed the note meanwhile (refused: RecordRefused,
// naming the box, nothing written) or deleted it (stored as a new row, as a
// note whose row is gone always was). An ID without a row (the window's own
// delete kept it) adds a new row; an ID of another note the window did not
// load is refused. A note without an ID adds a new row (ID and Sil are the
// table's). A text longer than its column is err::ValidationRule and nothing
// is written.
SavedNote saveNote(db::Connection& c, const CmrNote& note, const documents::RecordBasis& on);

// Deletes the note of an ID, standing on `on` as the save does: refused when
// another workstation changed or deleted the note loaded, or when the ID is
// another note's; false when no row had the ID.
bool deleteNote(db::Connection& c, qint64 id, const documents::RecordBasis& on);

// The CMR number "Yeni" proposes: one above the highest No_ that reads as a
// whole number (other numbers are passed over); nullopt when none does.
std::optional<qint64> nextNumber(db::Connection& c);

// The distinct terms of sale of the live notes (Sil 0), Null left out, streamed.
void eachTerms(db::Connection& c, const std::function<void(const QString&)>& onTerms);

// ---- the CMR list ----
// A listed note: the columns the list shows, as texts (the date dd.MM.yyyy).
struct ListedNote {
    QString ID, No_, Duz_Tarihi, Gond_Ad, Gond_Ulke, Alc_Ad, Alc_Ulke;
};
// Every note for an empty search; otherwise the notes whose sender or receiver
// name or country holds the search text (`%` and `_` are wildcards, letter case
// ignored by Turkish rules); by date, then ID. Streamed.
void eachListedNote(db::Connection& c, const QString& search, const std::function<void(const ListedNote&)>& onNote);

// The statements themselves, for the benchmark's raw floor.
extern const char* const NoteListSql;
extern const char* const NoteSearchSql;   // four parameters: the search text each time

}  // namespace documents::cmr::store
