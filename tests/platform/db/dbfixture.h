#pragma once
// Temporary database files with tables the test makes, and a helper that turns
// a thrown AppError into its number.
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/db/db.h"

class DbTest : public ::testing::Test {
protected:
    void TearDown() override {
        db::Connection::closeAll();
        db::clearSchemaRegistry();
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Writes a schema step file into folder (made if needed).
    QString writeStep(const QString& folder, const QString& fileName, const QString& sql) {
        QDir().mkpath(path(folder));
        QFile f(path(folder) + "/" + fileName);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sql.toUtf8());
        return path(folder);
    }

    // A new database file holding the given tables (one schema step).
    db::Connection& makeDb(const QString& name, const QString& ddl) {
        return db::Connection::create(path(name), writeStep(name + "-schema", "0001-tables.sql", ddl));
    }

    static int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const AppError& e) {
            return e.number;
        }
        return 0;
    }

private:
    QTemporaryDir dir_;
};
