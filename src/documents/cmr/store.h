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

// The text columns of a note in the save's order, each with its member and the
// most characters it takes.
struct TextColumn {
    const char* name;
    QString CmrNote::*member;
    int size;
};
const std::vector<TextColumn>& textColumns();

// Stores the note in one transaction: the row of note.ID updated when it still
// exists, otherwise a new row added (ID and Sil are the table's). Returns the
// ID of the row written. A text longer than its column is err::ValidationRule
// and nothing is written.
qint64 saveNote(db::Connection& c, const CmrNote& note);

// The note of an ID (a Null column reads as the empty text); nullopt when none.
std::optional<CmrNote> loadNote(db::Connection& c, qint64 id);

// Deletes the note of an ID; false when no row had it.
bool deleteNote(db::Connection& c, qint64 id);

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
