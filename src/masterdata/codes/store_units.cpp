/*
 * Turns a unit row into column values and stores them in one transaction, adding a row when the ID
 * is 0 and otherwise updating the one it names.
 */
#include "masterdata/codes/store_units.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/input.h"

namespace codes::store {

const QString UnitTooLongText =
    QStringLiteral("Birim Tanımı 255 Karakterden Uzun. Kayıt Yapılmadı. Lütfen Birim Tanımını Kısaltınız.");

core::Values unitValues(const company::store::UnitRow& u)
{
    const auto unit = text::forColumn(u.Birim, text::UndeclaredColumnSize);
    if (!unit) throw AppError(err::ValidationRule, UnitTooLongText);
    core::Values v;
    v.insert(QStringLiteral("Birim"), *unit);
    v.insert(QStringLiteral("CARPAN"), u.CARPAN ? QVariant(*u.CARPAN) : db::Null());
    return v;
}

qint64 saveUnit(db::Connection& c, const company::store::UnitRow& u, const core::Basis& basis,
                const core::Values& loaded, core::Basis* after)
{
    // Built before the transaction opens, so a name that is too long throws with no write begun.
    const core::Values now = unitValues(u);
    db::Transaction t(c);
    qint64 id = u.ID;
    if (id == 0) {
        // The ID is the database's: the key left to the table, read back.
        core::insertRecord(c, company::store::unitKind(), db::Null(), now);
        id = c.lastInsertRowid();
    } else {
        company::store::requireUnit(c, basis, id);
        core::updateRecord(c, company::store::unitKind(), id, loaded, now);
    }
    // Noted after the write but before the commit, and kept in a local: if the commit throws, the
    // caller's `after` keeps its old content.
    core::Basis saved;
    company::store::noteUnit(c, saved, id);
    t.commit();
    if (after) *after = std::move(saved);
    return id;
}

}  // namespace codes::store
