/*
 * Stores, deletes and lists the notices of the Avis table. One column list, noticeKind, drives the
 * select, the insert, the update and the comparison with the stored row, and the value list and
 * the reader follow its order by position. A load returns the notice with a basis; the caller
 * hands that basis back to the save or delete, which tests it inside its own transaction before
 * writing. A save returns a fresh basis for the next one.
 */
#include "documents/carnets/store_avis.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/input.h"

namespace documents::carnets::store {

namespace {

// A typed text as its column keeps it, trimmed; refused naming the field by its caption.
QString avisText(const char* caption, const QString& typed, int size, bool multiLine = false) {
    // Trimmed before the size test, so blanks around the text never cause a refusal.
    const std::optional<QString> t = text::forColumn(typed.trimmed(), size, multiLine);
    if (!t) throw AppError(err::ValidationRule, documents::tooLongMessage(QString::fromUtf8(caption), size));
    return t->trimmed();
}

// ---- what a notice stands on ----

const documents::RecordKind& noticeKind() {
    const auto text = [](const char* column, const char* caption, const char* box) {
        return core::trimmedColumn(QLatin1String(column), QString::fromUtf8(caption), QLatin1String(box));
    };
    // The order here is a contract: noticeValues supplies its values and notice() reads its
    // columns by the same positions. A column added or moved here must be added or moved in both,
    // or texts land in the wrong fields.
    static const documents::RecordKind kind{
        QStringLiteral("Avis"),
        QStringLiteral("ID"),
        {text("absender", "GÖNDEREN", "CmbFrm"),
         text("emppfanger", "ALICI", "CmbTo"),
         text("infarmation", "BİLGİ", "TxtInf"),
         text("abladeadrsse", "BOŞALTMA ADRESİ", "TxtAbl"),
         text("zollburo", "GÜMRÜK", "TxtZl"),
         text("lkwkennzeichen", "ARAÇ NİTELİĞİ", "CmbPlk"),
         core::dayColumn(QStringLiteral("abfdatum"), QStringLiteral("ÇIKIŞ TARİHİ"), QStringLiteral("DtDatum")),
         text("abfstadt", "ÇIKIŞ ŞEHRİ", "TxtStd"),
         text("anzahl", "MİKTAR", "TxtAnz"),
         text("brutkg", "BRUT KG.", "TxtBrt"),
         text("cbm", "CBM", "TxtCbm"),
         text("frankartur", "TAŞIMA TÜRÜ", "CmbFr"),
         text("warenwert", "MAL TUTARI", "TxtWr"),
         text("transportfirma", "TAŞIYICI FİRMA", "TxtTr"),
         text("dokumente", "BELGELER", "TxtDk"),
         text("produktor", "ÜRETİCİ", "CmbPrd"),
         text("bankverbindung", "BANKA", "TxtBnk"),
         text("erklearung", "AÇIKLAMA", "TxtErk")}};
    return kind;
}

// Load side: the notice's row, inside the load's snapshot.
documents::RecordBasis noticeBasis(db::Connection& c, qint64 id) { return documents::noteRecord(c, noticeKind(), id); }

// Save side, first inside the save's or delete's transaction: a notice deleted
// elsewhere is stored anew by a save, as the form always did.
documents::Standing checkNoticeBasis(db::Connection& c, std::optional<qint64> id, const documents::RecordBasis& on,
                                     documents::Act act) {
    // This flag is what lets a save go on after the row has vanished; saveNotice then inserts
    // instead of updating.
    return documents::requireRecord(c, noticeKind(), id, on, act, /*goneMayBeNew=*/true);
}

}  // namespace

namespace {

// What the save writes of a notice, in the kind's order; a text too long for its column refused.
QVariantList noticeValues(const AvisNotice& n) {
    const int title = text::UndeclaredColumnSize;
    // A braced list is evaluated from left to right, so with several texts too long the refusal
    // names the first in this order. Only the three memo fields accept line breaks.
    return {avisText("GÖNDEREN", n.absender, title),
                              avisText("ALICI", n.emppfanger, title),
                              avisText("BİLGİ", n.infarmation, AvisMemoSize, true),
                              avisText("BOŞALTMA ADRESİ", n.abladeadrsse, AvisMemoSize, true),
                              avisText("GÜMRÜK", n.zollburo, AvisMemoSize, true),
                              avisText("ARAÇ NİTELİĞİ", n.lkwkennzeichen, title),
                              n.abfdatum && n.abfdatum->isValid() ? QVariant(*n.abfdatum) : db::Null(),
                              avisText("ÇIKIŞ ŞEHRİ", n.abfstadt, AvisLineSize),
                              avisText("MİKTAR", n.anzahl, AvisLineSize),
                              avisText("BRUT KG.", n.brutkg, AvisLineSize),
                              avisText("CBM", n.cbm, AvisLineSize),
                              avisText("TAŞIMA TÜRÜ", n.frankartur, title),
                              avisText("MAL TUTARI", n.warenwert, AvisLineSize),
                              avisText("TAŞIYICI FİRMA", n.transportfirma, AvisLineSize),
                              avisText("BELGELER", n.dokumente, AvisLineSize),
                              avisText("ÜRETİCİ", n.produktor, title),
                              avisText("BANKA", n.bankverbindung, AvisLineSize),
                              avisText("AÇIKLAMA", n.erklearung, AvisLineSize)};
}

}  // namespace

SavedNotice saveNotice(db::Connection& c, std::optional<qint64> id, const AvisNotice& n, const documents::RecordBasis& on) {
    // Built before the transaction opens, so a text refused for its length leaves the database
    // untouched.
    const QVariantList values = noticeValues(n);
    db::Transaction t(c);
    // Checked inside the transaction that writes, so the row cannot be judged in one state and
    // written in another.
    const documents::Standing standing = checkNoticeBasis(c, id, on, documents::Act::Save);
    qint64 key = 0;
    // Only here is an existing row updated, and only here is id dereferenced; a new notice has
    // none.
    if (standing == documents::Standing::Unchanged) {
        // What the clerk changed of the notice's columns, nothing around them.
        documents::updateRecord(c, noticeKind(), *id, on, values);
        key = *id;
    }
    // Zero means that no row was updated. A notice deleted elsewhere therefore gets the key the
    // insert returns, and the caller must go on with that one, not the old id.
    if (key == 0) {
        // New, or deleted meanwhile on another workstation: a new notice.
        key = documents::insertRecord(c, noticeKind(), values);
    }
    // Read after the write but before the commit, so the basis describes this save's own row and
    // no later change by others.
    SavedNotice saved{key, noticeBasis(c, key), standing == documents::Standing::DeletedElsewhere};
    // The next save compares against the values just written, so saving again without edits finds
    // no difference.
    saved.basis.loaded = documents::byColumn(noticeKind(), values);
    t.commit();
    return saved;
}

bool deleteNotice(db::Connection& c, qint64 id, const documents::RecordBasis& on) {
    db::Transaction t(c);
    // Leaves before anything is deleted; the false tells the caller that there was no row.
    if (checkNoticeBasis(c, id, on, documents::Act::Delete) == documents::Standing::NoRow) return false;
    const bool gone = core::deleteRecord(c, noticeKind(), id) > 0;
    t.commit();
    return gone;
}

// Returns nullopt when no row has the id, since the row callback then never runs.
std::optional<AvisNotice> notice(db::Connection& c, qint64 id) {
    std::optional<AvisNotice> found;
    c.each(QStringLiteral("SELECT %1 FROM Avis WHERE ID = ?").arg(documents::columnList(noticeKind())), {id},
           [&](const db::Row& r) {
               AvisNotice n;
               // One counter runs through both loops and the date: texts take 0 to 5, abfdatum
               // takes 6, and the remaining texts 7 to 17.
               int i = 0;
               for (QString* f : {&n.absender, &n.emppfanger, &n.infarmation, &n.abladeadrsse, &n.zollburo,
                                  &n.lkwkennzeichen})
                   *f = r.text(i++);
               n.abfdatum = r.date(i++);
               for (QString* f : {&n.abfstadt, &n.anzahl, &n.brutkg, &n.cbm, &n.frankartur, &n.warenwert,
                                  &n.transportfirma, &n.dokumente, &n.produktor, &n.bankverbindung, &n.erklearung})
                   *f = r.text(i++);
               found = n;
           });
    return found;
}

std::optional<LoadedNotice> loadNotice(db::Connection& c, qint64 id) {
    std::optional<LoadedNotice> loaded;
    {
        db::ReadTransaction snapshot(c);
        // Row and basis are read in one snapshot, so both describe the same state of the notice.
        // The loaded values go through noticeValues, as a save's do, so trimming alone does not
        // count as an edit.
        if (std::optional<AvisNotice> n = notice(c, id)) loaded = LoadedNotice{*n, documents::withLoaded(noticeBasis(c, id), noticeKind(),
                                                                              [&] { return noticeValues(*n); })};
    }
    // Runs after the inner block has closed the snapshot, also when no notice was found.
    core::afterLoad();
    return loaded;
}

void eachTransportTerm(db::Connection& c, const std::function<void(const QString&)>& onTerm) {
    // Only Null is filtered out, so a stored empty text is passed on as a term. The order of the
    // terms is not fixed.
    c.each(QStringLiteral("SELECT DISTINCT frankartur FROM Avis WHERE frankartur IS NOT NULL"), {},
           [&](const db::Row& r) { onTerm(r.text(0)); });
}

// A Null third parameter switches the ID filter off. With an ID the date range still applies, and
// a notice without a date is never listed.
const char* const AvisListSql =
    "SELECT ID, lkwkennzeichen, absender, emppfanger FROM Avis "
    "WHERE abfdatum >= date(?1) AND abfdatum < date(?2) AND (?3 IS NULL OR ID = ?3)";

void eachNotice(db::Connection& c, const QDate& first, const QDate& last, std::optional<qint64> id,
                const std::function<void(const AvisRow&)>& onRow) {
    // The upper bound is exclusive, hence the added day: for 1 to 3 March the query gets 1 and 4
    // March, so a notice stored as 3 March 17:30 is still listed.
    c.each(QLatin1String(AvisListSql), {first, last.addDays(1), id ? QVariant(*id) : db::Null()},
           [&](const db::Row& r) { onRow(AvisRow{r.text(0), r.text(1), r.text(2), r.text(3)}); });
}

}  // namespace documents::carnets::store
