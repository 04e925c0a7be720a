#pragma once
// The Excel templates of the outputs, kept in AppFolder/Sablon and fetched
// from the update server when missing. The system names a template "X.xls";
// it is stored and served as "X.xlsx" (excel::storedTemplateName).
#include <QString>
#include <QStringList>

// Makes the template present before an output opens it: when Sablon holds no
// file of exactly that name it is fetched (the result is not looked at: the
// output's own open then fails and reports). A missing Sablon folder throws
// AppError, as the output's open would.
void EnsureTemplate(const QString& name);

// Fetches one template from the update server into Sablon; true when it was
// written. A failure goes to the error reporter and gives false.
bool DownloadTemplate(const QString& name);

// One transfer of url into path: 1 when a complete answer was written, 0
// otherwise. A good file at path is only replaced by a complete download.
// One transfer at a time; the user's input is held back while it runs.
int DownloadFile(const QString& url, const QString& path);

// The path a template is kept under in Sablon (an existing file of the same
// name in another letter case counts as that file).
QString templatePath(const QString& name);

// The templates the outputs use, each under the one spelling the update
// server serves it by ("icmalYD.xls", "AVIS.xls", ...).
const QStringList& templateCatalogue();

// A template name in the catalogue's spelling when the catalogue holds it in
// any letter case ("icmalYd.xls" is "icmalYD.xls"); other names as they are.
// The server's folder and the template folder may tell letter case apart.
QString catalogueName(const QString& name);

namespace company {

class SaveUnit;

// Readies a workbook the user chose as a template for a save: converted and
// checked now, outside any transaction (the spreadsheet program may take
// minutes), into a scratch folder inside sablonFolder; the unit then puts it in
// place as its file step (the old template put aside and restored if the
// commit fails, removed after it). Returns the template's name without
// extension, as the Sablonlar rows hold it. Throws AppError; nothing is left
// behind then.
QString stageUserTemplate(SaveUnit& unit, const QString& source, const QString& sablonFolder);

// The name a layout records for the workbook at path (without folder and
// extension); a workbook outside the program folder's Sablon is staged into it
// for the unit's save (stageUserTemplate).
QString chosenTemplate(SaveUnit& unit, const QString& path);

}  // namespace company
