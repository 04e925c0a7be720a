#pragma once
// The company database files in MUHASEBE: one file per company, named after
// its code. A company code becomes a file name and a key in the configuration
// database, so only a safe set of characters is accepted.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace db { class Connection; }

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
// A text made safe as a file name in a folder (a photo named after a driver or
// an item): trimmed; separators, control characters and :*?"<>| become "_",
// ".." becomes "__", a trailing point and an empty or hidden name get a "_".
QString safeFileName(const QString& text);
// The database file of a company: the existing one, or where a new one goes.
QString companyDatabasePath(const QString& code);
// Whether a company database of this code exists, not counting the file of
// exceptCode (the company being renamed).
bool companyExists(const QString& code, const QString& exceptCode = {});

// Company creation, rename and retirement are each one unit across the
// company file and config.mdb (see saveunit.h): a failure, or a program killed
// at any moment, leaves no company file without its access row and no access
// row moved without its file, apart from the one instant between the file's
// move and the commit, which the login repairs (companiesWithoutAccess).

// Builds the new company's file under a scratch name (a copy of the empty
// company database "Cari_Hesap.mdb"), lets writeRows write its rows there, then
// in one config.mdb transaction removes stale access rows of the code and gives
// userCode its access row; after the commit the file is moved to code + ".MDB"
// (a failed move takes the access row back). Returns the file's path; throws
// AppError and leaves no company behind on failure.
QString createCompany(const QString& code, const QString& userCode,
                      const std::function<void(db::Connection&)>& writeRows);
// Gives a company its new code: the access rows move and the file is renamed in
// one config.mdb transaction (the rename undone when the commit fails); then
// the file's own SIRKET row takes the new code. A note beside the new name,
// written first and removed last, lets the next start finish a rename that was
// killed half-way (repairCompanyLeftovers).
QString renameCompany(const QString& oldCode, const QString& newCode);
// A free name for the retired file of a code: code + ".SIL", else
// code + "-2.SIL", code + "-3.SIL", ...
QString retiredName(const QString& code);
// Deletes the access rows (committed), then renames code + ".MDB" to
// retiredName(code); returns the retired file's path; throws AppError when there
// is no such database or a step fails (a failed rename leaves the company
// without access rows, which the next administrator login offers to mend).
QString retireCompany(const QString& code);

// What a killed creation or rename left in MUHASEBE and is older than
// minimumAgeSeconds by the folder's clock (a file made there now), not this
// computer's (younger ones may be another workstation's save in progress):
// creation scratch files are removed, a file caught between the
// two names of a letter-case rename gets its name back, and a rename killed
// after its file moved is finished (access rows and the file's own code follow
// the file). Failures are ignored.
void repairCompanyLeftovers(int minimumAgeSeconds = 300);
// A kind of picture that saves put in the images folder under names of their
// own making (a driver's photo, an item's picture): `fileName` matches those
// names, `namedIn` gives the file names (no folder) that the rows of one
// company file name, deleted rows included. Registered once per `name` by the
// subsystem whose store holds the rows.
struct PictureKind {
    QString name;
    QRegularExpression fileName;
    std::function<QStringList(db::Connection&)> namedIn;
};
void registerPictureKind(PictureKind kind);

// What photo and picture saves killed half-way left in the images folder: the
// hidden scratch copies (".<name>.yeni-..." and ".<name>.eski-...") older than
// minimumAgeSeconds, and the pictures of a registered kind that no row of any
// company file in the MUHASEBE folder beside it names, older than
// unnamedAgeSeconds (another workstation may be saving one now; a day by
// default). Ages are measured by the file system's clock (a file made there
// now), not this computer's. Nothing unnamed is removed when a company file
// cannot be read. Failures are ignored.
void removeImageLeftovers(const QString& imagesFolder, int minimumAgeSeconds = 300,
                          int unnamedAgeSeconds = 24 * 60 * 60);
// Company codes (file names without ".MDB") that no user has an access row for.
QStringList companiesWithoutAccess();

// The company database files of MUHASEBE ("*.MDB" in any letter case), in
// alphabetical order, names only.
QStringList companyDatabaseFiles();

// Same company code, whether compared by Turkish or by plain letter-case rules.
bool sameCode(const QString& a, const QString& b);

}  // namespace company
