#pragma once
// A database file as another SQLite tool sees it: Qt's own SQLite driver, which
// knows none of our collations or functions.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace othertool {

// Opens `path` as the other tool, hands `use` a query on it and closes it. The
// program's own connections to the file must be closed first.
inline void use(const QString& path, const std::function<void(QSqlQuery&)>& use) {
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("othertool"));
        other.setDatabaseName(path);
        EXPECT_TRUE(other.open());
        if (other.isOpen()) {
            QSqlQuery q(other);
            use(q);
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("othertool"));
}

}  // namespace othertool
