#pragma once
// Seeding the benchmarks' company files: a prepared insert run with its values,
// stopping the seeding at the first statement that fails.
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "platform/apperror.h"

inline void run(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed: ") + q.lastQuery());
}
