#pragma once
// The transport types of shipments and routes, as their combo boxes list them:
// the type number, " - " and its name. The number at the start is what is
// stored (Tasima_Tur); 5 and 7 move goods between customs areas.
#include <QString>
#include <QStringList>

namespace core {

const QStringList& transportTypes();
// The type number of a combo text: its first two characters, trimmed ("" when none).
QString transportTypeNumber(const QString& comboText);
// Whether the places of that type are customs areas rather than countries.
bool movesBetweenCustomsAreas(const QString& comboText);
// The list item of a type number (1 to 9); "" for any other.
QString transportTypeItem(int number);

}  // namespace core
