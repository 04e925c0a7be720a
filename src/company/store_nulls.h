#pragma once
// Which columns of the company record are Null: readCompany reads a Null as
// "", and a print that empties a line holding a Null (the cash receipt's
// company block) needs to tell the two apart.
#include <QSet>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace company::store {

// The names, among `columns`, whose value is Null in the first SIRKET row;
// empty when there is no row.
QSet<QString> nullCompanyColumns(db::Connection& c, const QStringList& columns);

}  // namespace company::store
