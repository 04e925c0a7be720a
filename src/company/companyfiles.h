#pragma once
// The company database files in MUHASEBE: one file per company, named after
// its code. A company code becomes a file name and a key in the configuration
// database, so only a safe set of characters is accepted.
#include <QString>
#include <QStringList>

namespace company {

constexpr int MaxCodeLength = 20;

// Why a typed company code cannot be used (a Turkish message), or the empty
// text when it can: letters (Turkish ones included), digits, '-' and '_', at
// most MaxCodeLength characters.
QString codeProblem(const QString& code);

// AppFolder + "/MUHASEBE".
QString companyFolder();
// The file of a code in a folder, found without regard to letter case (the
// files were written under names that differ in case); empty when none.
QString findFile(const QString& folder, const QString& fileName);
// The database file of a company: the existing one, or where a new one goes.
QString companyDatabasePath(const QString& code);
// Whether a company database of this code exists, not counting the file of
// exceptCode (the company being renamed).
bool companyExists(const QString& code, const QString& exceptCode = {});

// Copies the empty company database "Cari_Hesap.mdb" of the program folder to
// code + ".MDB"; throws AppError (nothing is left behind on failure).
QString createCompanyDatabase(const QString& code);
// Gives a company database its new code's name; throws AppError.
QString renameCompanyDatabase(const QString& oldCode, const QString& newCode);
// A free name for the retired file of a code: code + ".SIL", else
// code + "-2.SIL", code + "-3.SIL", ...
QString retiredName(const QString& code);
// The retired file's path after renaming code + ".MDB" to retiredName(code);
// throws AppError when there is no such database or the rename fails.
QString retireCompanyDatabase(const QString& code);

// The company database files of MUHASEBE ("*.MDB" in any letter case), in
// alphabetical order, names only.
QStringList companyDatabaseFiles();

// Same company code, whether compared by Turkish or by plain letter-case rules.
bool sameCode(const QString& a, const QString& b);

}  // namespace company
