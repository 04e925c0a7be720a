#pragma once
// Making a ready program folder (DravonikYD --setup DIR) and telling the database
// layer which schema steps bring each of the system's databases up to date.
#include <QString>
#include <QStringList>

namespace core {

struct SetupResult {
    bool created = false;   // false: the folder already was a program folder and was left as it was
    QString folder;         // the program folder, absolute
    QStringList done;       // one Turkish line per thing made, in order
    QString message;        // a Turkish summary line for the caller to print
};

// Creates the program folder under dir: schema/ (a copy of schemaRoot, so an
// installed folder can upgrade its files without the source tree), config.mdb
// with its shipped rows and the first administrator, Cari_Hesap.mdb (the empty
// company database) and the folders MUHASEBE/, images/, Sablon/. A folder that
// already holds config.mdb is left untouched. Items already present are kept.
// On failure whatever this run made is removed again and AppError is thrown.
SetupResult setupProgramFolder(const QString& dir, const QString& schemaRoot);

// Registers the schema folders under schemaRoot (config/, company/) for the
// system's database files, so that opening one applies its missing steps.
void registerSchemas(const QString& schemaRoot);

// The file names of the program folder.
inline const QString kConfigDatabase = QStringLiteral("config.mdb");
inline const QString kEmptyCompanyDatabase = QStringLiteral("Cari_Hesap.mdb");
inline const QString kCompanyFolder = QStringLiteral("MUHASEBE");
inline const QString kCompanyExtension = QStringLiteral(".MDB");

}  // namespace core
