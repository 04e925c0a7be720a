#include "core/places.h"

#include "core/context.h"
#include "platform/db/db.h"

namespace core {

QString addPlace(db::Connection& c, const QString& name, int customs)
{
    db::Transaction t(c);
    // Codes made only of digits, numerically: past "9999" the numbering goes
    // on at 10000 instead of meeting its own highest code again.
    const QVariant highest = c.scalar(QStringLiteral(
        "SELECT MAX(CAST(Plaka_Kod AS INTEGER)) FROM Plk_Kod "
        "WHERE Plaka_Kod NOT GLOB '*[^0-9]*' AND Plaka_Kod <> '' AND CAST(Plaka_Kod AS INTEGER) >= 9001"));
    const qint64 next = (db::isEmpty(highest) || db::isNull(highest)) ? 9001 : highest.toLongLong() + 1;
    const QString code = QString::number(next);
    c.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, ?)"), {code, name, customs});
    t.commit();
    return code;
}

void eachPlaceName(db::Connection& c, bool customs, const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT il FROM Plk_Kod WHERE Gumruk = ? ORDER BY rowid"), {customs ? 1 : 0},
           [&](const db::Row& r) { onName(r.text(0)); });
}

QString AddForeignPlace(const QString& name) { return addPlace(companyDb(), name, 0); }
QString AddCustomsPlace(const QString& name) { return addPlace(companyDb(), name, 1); }

}  // namespace core
