#include "documents/carnets/store_avis.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/input.h"

namespace documents::carnets::store {

namespace {

QString avisText(const QString& typed, int size, bool multiLine = false) {
    const std::optional<QString> t = text::forColumn(typed.trimmed(), size, multiLine);
    if (!t) throw AppError(err::ValidationRule, QStringLiteral("Avis alanı %1 karakterden uzun.").arg(size));
    return t->trimmed();
}

constexpr const char* AvisColumns =
    "absender, emppfanger, infarmation, abladeadrsse, zollburo, lkwkennzeichen, abfdatum, abfstadt, anzahl, brutkg, "
    "cbm, frankartur, warenwert, transportfirma, dokumente, produktor, bankverbindung, erklearung";

}  // namespace

qint64 saveNotice(db::Connection& c, std::optional<qint64> id, const AvisNotice& n) {
    const int title = text::UndeclaredColumnSize;
    const QVariantList values{
        avisText(n.absender, title),           avisText(n.emppfanger, title),
        avisText(n.infarmation, AvisMemoSize, true), avisText(n.abladeadrsse, AvisMemoSize, true),
        avisText(n.zollburo, AvisMemoSize, true),    avisText(n.lkwkennzeichen, title),
        n.abfdatum && n.abfdatum->isValid() ? QVariant(*n.abfdatum) : db::Null(),
        avisText(n.abfstadt, AvisLineSize),    avisText(n.anzahl, AvisLineSize),
        avisText(n.brutkg, AvisLineSize),      avisText(n.cbm, AvisLineSize),
        avisText(n.frankartur, title),         avisText(n.warenwert, AvisLineSize),
        avisText(n.transportfirma, AvisLineSize), avisText(n.dokumente, AvisLineSize),
        avisText(n.produktor, title),          avisText(n.bankverbindung, AvisLineSize),
        avisText(n.erklearung, AvisLineSize)};
    db::Transaction t(c);
    qint64 key = 0;
    if (id) {
        QVariantList params = values;
        params << *id;
        if (c.execute(QStringLiteral("UPDATE Avis SET absender = ?, emppfanger = ?, infarmation = ?, abladeadrsse = ?, "
                                     "zollburo = ?, lkwkennzeichen = ?, abfdatum = ?, abfstadt = ?, anzahl = ?, "
                                     "brutkg = ?, cbm = ?, frankartur = ?, warenwert = ?, transportfirma = ?, "
                                     "dokumente = ?, produktor = ?, bankverbindung = ?, erklearung = ? WHERE ID = ?"),
                      params)
            > 0)
            key = *id;
    }
    if (key == 0) {
        // New, or deleted meanwhile on another workstation: a new notice.
        c.execute(QStringLiteral("INSERT INTO Avis (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(QLatin1String(AvisColumns)),
                  values);
        key = c.lastInsertRowid();
    }
    t.commit();
    return key;
}

bool deleteNotice(db::Connection& c, qint64 id) {
    db::Transaction t(c);
    const bool gone = c.execute(QStringLiteral("DELETE FROM Avis WHERE ID = ?"), {id}) > 0;
    t.commit();
    return gone;
}

std::optional<AvisNotice> notice(db::Connection& c, qint64 id) {
    std::optional<AvisNotice> found;
    c.each(QStringLiteral("SELECT %1 FROM Avis WHERE ID = ?").arg(QLatin1String(AvisColumns)), {id},
           [&](const db::Row& r) {
               AvisNotice n;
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

void eachTransportTerm(db::Connection& c, const std::function<void(const QString&)>& onTerm) {
    c.each(QStringLiteral("SELECT DISTINCT frankartur FROM Avis WHERE frankartur IS NOT NULL"), {},
           [&](const db::Row& r) { onTerm(r.text(0)); });
}

const char* const AvisListSql =
    "SELECT ID, lkwkennzeichen, absender, emppfanger FROM Avis "
    "WHERE abfdatum >= date(?1) AND abfdatum < date(?2) AND (?3 IS NULL OR ID = ?3)";

void eachNotice(db::Connection& c, const QDate& first, const QDate& last, std::optional<qint64> id,
                const std::function<void(const AvisRow&)>& onRow) {
    c.each(QLatin1String(AvisListSql), {first, last.addDays(1), id ? QVariant(*id) : db::Null()},
           [&](const db::Row& r) { onRow(AvisRow{r.text(0), r.text(1), r.text(2), r.text(3)}); });
}

}  // namespace documents::carnets::store
