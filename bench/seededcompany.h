#pragma once
// The large company of the window and login benchmarks: the program folder set
// up and the company seeded once (a mark file says so; DRAVONIK_BENCH_FOLDER
// keeps it between runs), then opened as the session's company BUYUK of 2009.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>

#include "core/context.h"
#include "core/formats.h"
#include "core/setup.h"
#include "platform/db/db.h"

inline void openSeededCompany(const QDir& dir, const std::function<void(const QDir&, const QString&)>& seed,
                              const QByteArray& mark)
{
    const QString path = dir.filePath("MUHASEBE/BUYUK.MDB");
    const QString seeded = dir.filePath("seeded");
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    if (!QFile::exists(seeded)) {
        core::setupProgramFolder(dir.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        seed(dir, path);
        QFile file(seeded);
        if (file.open(QIODevice::WriteOnly)) file.write(mark);
    }
    db::Connection& conn = db::Connection::open(path);
    // The company's own row, as the company window saves it (the login reads its year).
    conn.execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE = 'BUYUK', DONEM = '2009' WHERE DONEM IS NULL"));
    core::Session& session = core::session();
    session.AppFolder = dir.path();
    session.CompanyConnectionString = db::connectionString(path);
    session.CompanyName = QStringLiteral("BUYUK");
    session.UserCode = QStringLiteral("001");
    session.WorkingYear = QStringLiteral("2009");
    core::LoadNumberFormats(conn);
}
