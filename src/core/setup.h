#pragma once
// Making a ready program folder (DravonikYD --setup DIR) and telling the database
// layer which schema steps bring each of the system's databases up to date.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace core {

struct SetupResult {
    bool created = false;   // false: the folder already was a program folder and was left as it was
    QString folder;         // the program folder, absolute
    QStringList done;       // one Turkish line per thing made, in order
    QString message;        // a Turkish summary line for the caller to print
};

// A setup step of another subsystem (the program file, the update folder...):
// given the program folder, it makes what is missing there and returns one
// Turkish line per thing made; it throws AppError when it cannot.
using SetupExtraStep = std::function<QStringList(const QString& programFolder)>;

// Creates the program folder under dir: schema/ (a copy of schemaRoot, so an
// installed folder can upgrade its files without the source tree), config.mdb
// with its shipped rows and the first administrator, Cari_Hesap.mdb (the empty
// company database) and the folders MUHASEBE/, images/, Sablon/, then runs the
// extra steps in order. A folder that already holds config.mdb is left
// untouched: no step runs, extra steps included. Items already present are kept.
// On failure whatever this run made, the extra steps' files included, is
// removed again and AppError is thrown.
SetupResult setupProgramFolder(const QString& dir, const QString& schemaRoot,
                               const std::vector<SetupExtraStep>& extraSteps = {});

// Registers the schema folders under schemaRoot (config/, company/) for the
// system's database files, so that opening one applies its missing steps.
void registerSchemas(const QString& schemaRoot);

// The file names of the program folder.
inline const QString kConfigDatabase = QStringLiteral("config.mdb");
inline const QString kEmptyCompanyDatabase = QStringLiteral("Cari_Hesap.mdb");
inline const QString kCompanyFolder = QStringLiteral("MUHASEBE");
inline const QString kCompanyExtension = QStringLiteral(".MDB");

}  // namespace core
