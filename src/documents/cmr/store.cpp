/*
 * Reads, writes, deletes and lists the rows of table CMR. One ordered table of text columns drives
 * the record kind, the SELECT of a load and the values of a save, matched by position with the
 * date last. A load returns the note with a basis; a save or delete gets that basis back and
 * checks it inside its own transaction before touching the row. The list, the earlier terms and
 * the next number are separate reads that need no basis.
 */
#include "documents/cmr/store.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"
#include "platform/text/input.h"

namespace documents::cmr::store {

namespace {

constexpr int Wide = text::UndeclaredColumnSize;

// The stored ISO date as the list shows it; the save writes only "yyyy-MM-dd",
// so the common case is cut into place without reading it as a date.
QString listedDate(const QString& stored) {
    // Cut by position: 2024-03-07 becomes 07.03.2024.
    if (stored.size() == 10 && stored.at(4) == u'-' && stored.at(7) == u'-')
        return stored.mid(8, 2) + u'.' + stored.mid(5, 2) + u'.' + stored.left(4);
    // Text that does not parse is listed as it is stored.
    const std::optional<QDate> d = text::parseDate(stored);
    return d ? text::displayDate(*d) : stored;
}

}  // namespace

// The order here is a contract: noteKind, readNote and noteValues all walk this table, so a new
// entry reaches the SELECT, the save and the length check at once. Nothing but the entry itself
// ties a column name to its member.
const std::vector<TextColumn>& textColumns() {
    static const std::vector<TextColumn> columns{
        {"No_", &CmrNote::No_, 10, "CMR No.", "TxtCmrNo"},
        {"Gond_Ad", &CmrNote::Gond_Ad, Wide, "Gönderen Adı", "CmbGndAd"},
        {"Gond_Adr", &CmrNote::Gond_Adr, 255, "Gönderen Adresi", "TxtGndAdr"},
        {"Gond_Il", &CmrNote::Gond_Il, Wide, "Gönderen Şehri", "TxtGndIl"},
        {"Gond_Ulke", &CmrNote::Gond_Ulke, Wide, "Gönderen Ülkesi", "TxtGndUlke"},
        {"Alc_Ad", &CmrNote::Alc_Ad, Wide, "Alıcı Adı", "CmbAlcAd"},
        {"Alc_Adr", &CmrNote::Alc_Adr, 255, "Alıcı Adresi", "TxtAlcAdr"},
        {"Alc_Il", &CmrNote::Alc_Il, Wide, "Alıcı Şehri", "TxtAlcIl"},
        {"Alc_Ulke", &CmrNote::Alc_Ulke, Wide, "Alıcı Ülkesi", "TxtAlcUlke"},
        {"Yuk_Yeri", &CmrNote::Yuk_Yeri, 255, "Yükleme Adresi", "TxtYukYeri"},
        {"Bos_Yeri", &CmrNote::Bos_Yeri, 255, "Boş.Adresi", "TxtBosYeri"},
        {"Frm2", &CmrNote::Frm2, Wide, "2.Firma Adı", "CmbFrm2"},
        {"Frm2Adr", &CmrNote::Frm2Adr, 255, "2.Firma Adresi", "TxtFrm2"},
        {"Frm2_Ulke", &CmrNote::Frm2_Ulke, Wide, "2.Firma Ülkesi", "TxtFrm2Ulke"},
        {"Frm2_Il", &CmrNote::Frm2_Il, Wide, "2.Firma Şehri", "TxtFrm2Il"},
        {"Ek1", &CmrNote::Ek1, 50, "Ek Belge - 1", "TxtEk1"},
        {"Ek2", &CmrNote::Ek2, 50, "Ek Belge - 2", "TxtEk2"},
        {"Ek3", &CmrNote::Ek3, 50, "Ek Belge - 3", "TxtEk3"},
        {"Yuk1", &CmrNote::Yuk1, 70, "Malın Cinsi 1", "TxtYuk1"},
        {"Yuk2", &CmrNote::Yuk2, 70, "Malın Cinsi 2", "TxtYuk2"},
        {"Yuk3", &CmrNote::Yuk3, 70, "Malın Cinsi 3", "TxtYuk3"},
        {"Yuk4", &CmrNote::Yuk4, 70, "Malın Cinsi 4", "TxtYuk4"},
        {"Yuk5", &CmrNote::Yuk5, 70, "Malın Cinsi 5", "TxtYuk5"},
        {"Plaka", &CmrNote::Plaka, Wide, "Plaka No.", "CmbPlk"},
        {"Yuklu_Agr", &CmrNote::Yuklu_Agr, Wide, "Yüklü Ağırlık", "TxtAgr"},
        {"Yuk_Ist1", &CmrNote::Yuk_Ist1, 50, "İstatistik No. 1", "TxtIst1"},
        {"Yuk_Ist2", &CmrNote::Yuk_Ist2, 50, "İstatistik No. 2", "TxtIst2"},
        {"Yuk_Ist3", &CmrNote::Yuk_Ist3, 50, "İstatistik No. 3", "TxtIst3"},
        {"Yuk_Ist4", &CmrNote::Yuk_Ist4, 50, "İstatistik No. 4", "TxtIst4"},
        {"Yuk_Ist5", &CmrNote::Yuk_Ist5, 50, "İstatistik No. 5", "TxtIst5"},
        {"Yuk_Agr1", &CmrNote::Yuk_Agr1, 50, "Bürüt Kg. 1", "TxtBrt1"},
        {"Yuk_Agr2", &CmrNote::Yuk_Agr2, 50, "Bürüt Kg. 2", "TxtBrt2"},
        {"Yuk_Agr3", &CmrNote::Yuk_Agr3, 50, "Bürüt Kg. 3", "TxtBrt3"},
        {"Yuk_Agr4", &CmrNote::Yuk_Agr4, 50, "Bürüt Kg. 4", "TxtBrt4"},
        {"Yuk_Agr5", &CmrNote::Yuk_Agr5, 50, "Bürüt Kg. 5", "TxtBrt5"},
        {"Yuk_Hcm1", &CmrNote::Yuk_Hcm1, Wide, "Hacmi 1", "TxtHcm1"},
        {"Yuk_Hcm2", &CmrNote::Yuk_Hcm2, Wide, "Hacmi 2", "TxtHcm2"},
        {"Yuk_Hcm3", &CmrNote::Yuk_Hcm3, Wide, "Hacmi 3", "TxtHcm3"},
        {"Yuk_Hcm4", &CmrNote::Yuk_Hcm4, Wide, "Hacmi 4", "TxtHcm4"},
        {"Yuk_Hcm5", &CmrNote::Yuk_Hcm5, Wide, "Hacmi 5", "TxtHcm5"},
        {"Gon_Talimat1", &CmrNote::Gon_Talimat1, 50, "Gön.Talimatları 1", "TxtGndTal1"},
        {"Gon_Talimat2", &CmrNote::Gon_Talimat2, 50, "Gön.Talimatları 2", "TxtGndTal2"},
        {"Gon_Talimat3", &CmrNote::Gon_Talimat3, 50, "Gön.Talimatları 3", "TxtGndTal3"},
        {"Gon_Talimat4", &CmrNote::Gon_Talimat4, 50, "Gön.Talimatları 4", "TxtGndTal4"},
        {"Gon_Talimat5", &CmrNote::Gon_Talimat5, 50, "Gön.Talimatları 5", "TxtGndTal5"},
        {"Sts", &CmrNote::Sts, Wide, "Satış Şekli", "TxtSts"},
        {"TOPLAM", &CmrNote::TOPLAM, 50, "Toplam Tutar", "TxtTp"},
        {"Duz_Yeri", &CmrNote::Duz_Yeri, 50, "Düz.Yeri", "TxtDYeri"},
        {"Karne_No", &CmrNote::Karne_No, 10, "Karne No.", "TxtKrn"},
    };
    return columns;
}

namespace {

// ---- what a note stands on ----

const documents::RecordKind& noteKind() {
    // Built once, on first use. The date is appended after the texts, and noteValues and readNote
    // rely on that place.
    static const documents::RecordKind kind = [] {
        documents::RecordKind k{QStringLiteral("CMR"), QStringLiteral("ID")};
        for (const TextColumn& t : textColumns()) {
            const QString name = QString::fromLatin1(t.name);
            // The terms and the total are stored as typed, every other box trimmed.
            const bool typed = name == QLatin1String("Sts") || name == QLatin1String("TOPLAM");
            k.columns.push_back({name, typed ? core::Reads::Text : core::Reads::Trimmed, QString::fromUtf8(t.caption),
                                 QString::fromLatin1(t.box)});
        }
        // A note stored without a date shows none and keeps none until the clerk types one.
        k.columns.push_back(core::dayColumn(QStringLiteral("Duz_Tarihi"), QStringLiteral("Düz.Tarihi"), QStringLiteral("DtDTrh")));
        return k;
    }();
    return kind;
}

// Load side: the note's row, inside the load's snapshot.
documents::RecordBasis noteBasis(db::Connection& c, qint64 id) { return documents::noteRecord(c, noteKind(), id); }

// Save side, first inside the save's or delete's transaction.
documents::Standing checkBasis(db::Connection& c, std::optional<qint64> id, const documents::RecordBasis& on,
                               documents::Act act) {
    // The flag matters only for a save: a deleted note may then be stored anew, while
    // requireRecord still refuses a delete of it.
    return documents::requireRecord(c, noteKind(), id, on, act, /*goneMayBeNew=*/true);
}

std::optional<CmrNote> readNote(db::Connection& c, qint64 id) {
    std::optional<CmrNote> found;
    c.each(QStringLiteral("SELECT ID, %1 FROM CMR WHERE ID = ?").arg(documents::columnList(noteKind())), {id}, [&](const db::Row& r) {
        CmrNote n;
        n.ID = r.integer(0);
        // Index 0 is the ID, the 49 texts take 1 to 49, and i is left at 50 for the date.
        int i = 1;
        for (const TextColumn& t : textColumns()) n.*t.member = r.text(i++);
        n.Duz_Tarihi = r.date(i);
        found = std::move(n);
    });
    return found;
}

}  // namespace

namespace {

// What the save writes of a note, in the kind's order. Checked before anything
// is written: no control characters, within the column.
QVariantList noteValues(const CmrNote& note) {
    // Also runs on a load, to note what an unchanged save would write; there documents::withLoaded
    // catches the AppError thrown for an overlong text.
    QVariantList values;
    for (const TextColumn& t : textColumns()) {
        const auto stored = text::forColumn(note.*t.member, t.size);
        // An Ek1 of 51 plain characters is refused as: Ek Belge - 1 En Fazla 50 Karakter Olabilir.
        if (!stored)
            throw AppError(err::ValidationRule, documents::tooLongMessage(QString::fromUtf8(t.caption), t.size));
        values << *stored;
    }
    values << (note.Duz_Tarihi ? QVariant(text::isoDate(*note.Duz_Tarihi)) : db::Null());
    return values;
}

}  // namespace

SavedNote saveNote(db::Connection& c, const CmrNote& note, const documents::RecordBasis& on) {
    // An overlong text throws here, before the transaction opens and before the basis is checked.
    const QVariantList values = noteValues(note);

    db::Transaction tx(c);
    const std::optional<qint64> key = note.ID > 0 ? std::optional<qint64>(note.ID) : std::nullopt;
    const documents::Standing standing = checkBasis(c, key, on, documents::Act::Save);
    SavedNote saved;
    if (standing == documents::Standing::Unchanged) {
        // What the clerk changed of the note's columns, nothing around them.
        documents::updateRecord(c, noteKind(), note.ID, on, values);
        saved.ID = note.ID;
    } else {
        // A note without a row, or one whose row is gone: a new row with the next counter.
        saved.ID = documents::insertRecord(c, noteKind(), values);
        // New and NoRow also insert, but only a note deleted elsewhere is reported as stored anew.
        saved.storedAnew = standing == documents::Standing::DeletedElsewhere;
    }
    // Read after the write, so the basis holds this save's own change; one from before it would
    // make the next save look like a change made elsewhere.
    saved.basis = noteBasis(c, saved.ID);
    // The next save is compared with what was just handed over, so only later edits count as
    // changed.
    saved.basis.loaded = documents::byColumn(noteKind(), values);
    tx.commit();
    return saved;
}

std::optional<LoadedNote> loadNote(db::Connection& c, qint64 id) {
    std::optional<LoadedNote> loaded;
    {
        // One snapshot covers the row and its basis: with separate reads, a change in between
        // could enter the basis without being on screen, and a save could write over it unseen.
        db::ReadTransaction snapshot(c);
        if (std::optional<CmrNote> n = readNote(c, id)) {
            // The lambda reads *n, so the basis has to be finished before the next line moves the
            // note out.
            documents::RecordBasis basis = documents::withLoaded(noteBasis(c, id), noteKind(), [&] { return noteValues(*n); });
            loaded = LoadedNote{std::move(*n), std::move(basis)};
        }
    }
    core::afterLoad();
    return loaded;
}

bool deleteNote(db::Connection& c, qint64 id, const documents::RecordBasis& on) {
    db::Transaction tx(c);
    // NoRow means the ID is not the one loaded and no row has it. This return leaves without a
    // commit, as nothing was written.
    if (checkBasis(c, id, on, documents::Act::Delete) == documents::Standing::NoRow) return false;
    const int deleted = core::deleteRecord(c, noteKind(), id);
    tx.commit();
    return deleted > 0;
}

// Adds one to the highest digit-only number: 9, 10 and A-12 give 11, and 007 counts as 7. Sil is
// not tested, so rows with it set count as well. The 18-digit limit keeps the cast and the added
// one within qint64.
std::optional<qint64> nextNumber(db::Connection& c) {
    // Only numbers made of digits count: text order would put "9" above "10", and
    // a number like "A-12" has no successor.
    const QVariant highest = c.scalar(QStringLiteral(
        "SELECT MAX(CAST(trim(No_) AS INTEGER)) FROM CMR "
        "WHERE trim(No_) <> '' AND trim(No_) NOT GLOB '*[^0-9]*' AND length(trim(No_)) <= 18"));
    if (db::isNull(highest) || db::isEmpty(highest)) return std::nullopt;
    return highest.toLongLong() + 1;
}

void eachTerms(db::Connection& c, const std::function<void(const QString&)>& onTerms) {
    // An empty Sts is not Null and is passed on; without an ORDER BY the order is not fixed.
    c.each(QStringLiteral("SELECT DISTINCT Sts FROM CMR WHERE Sil = 0 AND Sts IS NOT NULL"), {},
           [&](const db::Row& r) { onTerms(r.text(0)); });
}

// Stored ISO dates sort by time as plain text, which dd.MM.yyyy would not, so the sorting is done
// here, before listedDate reshapes them. The ID settles equal dates.
const char* const NoteListSql =
    "SELECT ID,No_,Duz_Tarihi,Gond_Ad,Gond_Ulke,Alc_Ad,Alc_Ulke FROM CMR ORDER BY Duz_Tarihi,ID";
// ?1 is one parameter used four times, so a single bound value serves all four tests. A Null
// column matches nothing but does not stop the others from matching.
const char* const NoteSearchSql =
    "SELECT ID,No_,Duz_Tarihi,Gond_Ad,Gond_Ulke,Alc_Ad,Alc_Ulke FROM CMR "
    "WHERE Gond_Ad LIKE '%' || ?1 || '%' OR Gond_Ulke LIKE '%' || ?1 || '%' "
    "OR Alc_Ad LIKE '%' || ?1 || '%' OR Alc_Ulke LIKE '%' || ?1 || '%' ORDER BY Duz_Tarihi,ID";

void eachListedNote(db::Connection& c, const QString& search, const std::function<void(const ListedNote&)>& onNote) {
    // Reads by position, so both statements must select the same seven columns in this order.
    const auto row = [&](const db::Row& r) {
        onNote(ListedNote{r.text(0), r.text(1), listedDate(r.text(2)), r.text(3), r.text(4), r.text(5), r.text(6)});
    };
    if (search.isEmpty())
        c.each(QString::fromLatin1(NoteListSql), {}, row);
    else
        c.each(QString::fromLatin1(NoteSearchSql), {search}, row);
}

}  // namespace documents::cmr::store
