#include "documents/cmr/store.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "platform/text/input.h"

namespace documents::cmr::store {

namespace {

constexpr int Wide = text::UndeclaredColumnSize;

QString noteColumnList() {
    QStringList names;
    for (const TextColumn& t : textColumns()) names << QString::fromLatin1(t.name);
    names << QStringLiteral("Duz_Tarihi");
    return names.join(u',');
}

// The stored ISO date as the list shows it; the save writes only "yyyy-MM-dd",
// so the common case is cut into place without reading it as a date.
QString listedDate(const QString& stored) {
    if (stored.size() == 10 && stored.at(4) == u'-' && stored.at(7) == u'-')
        return stored.mid(8, 2) + u'.' + stored.mid(5, 2) + u'.' + stored.left(4);
    const std::optional<QDate> d = text::parseDate(stored);
    return d ? text::displayDate(*d) : stored;
}

}  // namespace

const std::vector<TextColumn>& textColumns() {
    static const std::vector<TextColumn> columns{
        {"No_", &CmrNote::No_, 10},
        {"Gond_Ad", &CmrNote::Gond_Ad, Wide},
        {"Gond_Adr", &CmrNote::Gond_Adr, 255},
        {"Gond_Il", &CmrNote::Gond_Il, Wide},
        {"Gond_Ulke", &CmrNote::Gond_Ulke, Wide},
        {"Alc_Ad", &CmrNote::Alc_Ad, Wide},
        {"Alc_Adr", &CmrNote::Alc_Adr, 255},
        {"Alc_Il", &CmrNote::Alc_Il, Wide},
        {"Alc_Ulke", &CmrNote::Alc_Ulke, Wide},
        {"Yuk_Yeri", &CmrNote::Yuk_Yeri, 255},
        {"Bos_Yeri", &CmrNote::Bos_Yeri, 255},
        {"Frm2", &CmrNote::Frm2, Wide},
        {"Frm2Adr", &CmrNote::Frm2Adr, 255},
        {"Frm2_Ulke", &CmrNote::Frm2_Ulke, Wide},
        {"Frm2_Il", &CmrNote::Frm2_Il, Wide},
        {"Ek1", &CmrNote::Ek1, 50},
        {"Ek2", &CmrNote::Ek2, 50},
        {"Ek3", &CmrNote::Ek3, 50},
        {"Yuk1", &CmrNote::Yuk1, 70},
        {"Yuk2", &CmrNote::Yuk2, 70},
        {"Yuk3", &CmrNote::Yuk3, 70},
        {"Yuk4", &CmrNote::Yuk4, 70},
        {"Yuk5", &CmrNote::Yuk5, 70},
        {"Plaka", &CmrNote::Plaka, Wide},
        {"Yuklu_Agr", &CmrNote::Yuklu_Agr, Wide},
        {"Yuk_Ist1", &CmrNote::Yuk_Ist1, 50},
        {"Yuk_Ist2", &CmrNote::Yuk_Ist2, 50},
        {"Yuk_Ist3", &CmrNote::Yuk_Ist3, 50},
        {"Yuk_Ist4", &CmrNote::Yuk_Ist4, 50},
        {"Yuk_Ist5", &CmrNote::Yuk_Ist5, 50},
        {"Yuk_Agr1", &CmrNote::Yuk_Agr1, 50},
        {"Yuk_Agr2", &CmrNote::Yuk_Agr2, 50},
        {"Yuk_Agr3", &CmrNote::Yuk_Agr3, 50},
        {"Yuk_Agr4", &CmrNote::Yuk_Agr4, 50},
        {"Yuk_Agr5", &CmrNote::Yuk_Agr5, 50},
        {"Yuk_Hcm1", &CmrNote::Yuk_Hcm1, Wide},
        {"Yuk_Hcm2", &CmrNote::Yuk_Hcm2, Wide},
        {"Yuk_Hcm3", &CmrNote::Yuk_Hcm3, Wide},
        {"Yuk_Hcm4", &CmrNote::Yuk_Hcm4, Wide},
        {"Yuk_Hcm5", &CmrNote::Yuk_Hcm5, Wide},
        {"Gon_Talimat1", &CmrNote::Gon_Talimat1, 50},
        {"Gon_Talimat2", &CmrNote::Gon_Talimat2, 50},
        {"Gon_Talimat3", &CmrNote::Gon_Talimat3, 50},
        {"Gon_Talimat4", &CmrNote::Gon_Talimat4, 50},
        {"Gon_Talimat5", &CmrNote::Gon_Talimat5, 50},
        {"Sts", &CmrNote::Sts, Wide},
        {"TOPLAM", &CmrNote::TOPLAM, 50},
        {"Duz_Yeri", &CmrNote::Duz_Yeri, 50},
        {"Karne_No", &CmrNote::Karne_No, 10},
    };
    return columns;
}

qint64 saveNote(db::Connection& c, const CmrNote& note) {
    // Checked before anything is written: no control characters, within the column.
    QVariantList values;
    for (const TextColumn& t : textColumns()) {
        const auto stored = text::forColumn(note.*t.member, t.size);
        if (!stored)
            throw AppError(err::ValidationRule,
                           QStringLiteral("%1 alanı %2 karakterden uzun.").arg(QLatin1String(t.name)).arg(t.size));
        values << *stored;
    }
    values << (note.Duz_Tarihi ? QVariant(text::isoDate(*note.Duz_Tarihi)) : db::Null());

    db::Transaction tx(c);
    qint64 id = 0;
    if (note.ID > 0) {
        QStringList sets;
        for (const TextColumn& t : textColumns()) sets << QStringLiteral("%1 = ?").arg(QLatin1String(t.name));
        sets << QStringLiteral("Duz_Tarihi = ?");
        QVariantList params = values;
        params << note.ID;
        if (c.execute(QStringLiteral("UPDATE CMR SET %1 WHERE ID = ?").arg(sets.join(u',')), params) > 0)
            id = note.ID;
    }
    if (id == 0) {
        // A note without a row, or one whose row is gone: a new row with the next counter.
        const QString marks = QStringLiteral("?,").repeated(values.size() - 1) + QStringLiteral("?");
        c.execute(QStringLiteral("INSERT INTO CMR (%1) VALUES (%2)").arg(noteColumnList(), marks), values);
        id = c.lastInsertRowid();
    }
    tx.commit();
    return id;
}

std::optional<CmrNote> loadNote(db::Connection& c, qint64 id) {
    std::optional<CmrNote> found;
    c.each(QStringLiteral("SELECT ID,%1 FROM CMR WHERE ID = ?").arg(noteColumnList()), {id}, [&](const db::Row& r) {
        CmrNote n;
        n.ID = r.integer(0);
        int i = 1;
        for (const TextColumn& t : textColumns()) n.*t.member = r.text(i++);
        n.Duz_Tarihi = r.date(i);
        found = std::move(n);
    });
    return found;
}

bool deleteNote(db::Connection& c, qint64 id) {
    db::Transaction tx(c);
    const int deleted = c.execute(QStringLiteral("DELETE FROM CMR WHERE ID = ?"), {id});
    tx.commit();
    return deleted > 0;
}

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
    c.each(QStringLiteral("SELECT DISTINCT Sts FROM CMR WHERE Sil = 0 AND Sts IS NOT NULL"), {},
           [&](const db::Row& r) { onTerms(r.text(0)); });
}

const char* const NoteListSql =
    "SELECT ID,No_,Duz_Tarihi,Gond_Ad,Gond_Ulke,Alc_Ad,Alc_Ulke FROM CMR ORDER BY Duz_Tarihi,ID";
const char* const NoteSearchSql =
    "SELECT ID,No_,Duz_Tarihi,Gond_Ad,Gond_Ulke,Alc_Ad,Alc_Ulke FROM CMR "
    "WHERE Gond_Ad LIKE '%' || ?1 || '%' OR Gond_Ulke LIKE '%' || ?1 || '%' "
    "OR Alc_Ad LIKE '%' || ?1 || '%' OR Alc_Ulke LIKE '%' || ?1 || '%' ORDER BY Duz_Tarihi,ID";

void eachListedNote(db::Connection& c, const QString& search, const std::function<void(const ListedNote&)>& onNote) {
    const auto row = [&](const db::Row& r) {
        onNote(ListedNote{r.text(0), r.text(1), listedDate(r.text(2)), r.text(3), r.text(4), r.text(5), r.text(6)});
    };
    if (search.isEmpty())
        c.each(QString::fromLatin1(NoteListSql), {}, row);
    else
        c.each(QString::fromLatin1(NoteSearchSql), {search}, row);
}

}  // namespace documents::cmr::store
