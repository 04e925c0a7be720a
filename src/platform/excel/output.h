#pragma once
// Where filled workbooks go: opened for the user in the desktop's spreadsheet
// program, or printed on a named CUPS printer through LibreOffice. Also the
// names templates are kept under, and a user's own workbook taken as template.
#include "platform/excel/workbook.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace excel {

// The system names its templates "X.xls"; they are kept as "X.xlsx".
QString storedTemplateName(const QString& systemName);

// <documents>/DravonikYD, made when missing; tests may point it elsewhere
// (an empty path restores the default).
QString outputFolder();
void setOutputFolder(const QString& folder);

// Saves the book as <outputFolder>/<report>_<yyyyMMdd_HHmmss>.xlsx (a number
// added when that name is taken) and returns the path.
QString saveOutput(const Workbook& book, const QString& reportName);

// Saves the book (saveOutput) and opens it in LibreOffice under a Turkish
// locale (a profile of the program's own), so that the screen shows Turkish
// figures as the printed page does whatever the machine's language; without
// LibreOffice, with the desktop's spreadsheet program. Returns the path. When
// neither can open it the file stays and err::ExternalProgramMissing is thrown.
QString showToUser(const Workbook& book, const QString& reportName);
// Tests: record the path instead of opening it; an empty hook opens for real.
void setOpenHook(std::function<void(const QString& path)> hook);

// The printers of the system (CUPS queues).
QStringList printerNames();
// Tests: the list printerNames() gives instead of the system's; an empty hook
// asks the system again.
void setPrinterListHook(std::function<QStringList()> hook);

// Saves the book (saveOutput), converts it to PDF with LibreOffice and sends it
// to `printer` with CUPS (lp); returns the job id ("Yazici-12"). Every sheet is
// set to print one page wide first, and the conversion runs under a Turkish
// locale, so the paper shows the figures as the screen does; the hourglass
// shows while it converts. The name is matched ignoring case, as CUPS does. A missing printer, a failed conversion
// or a refused job (err::PrinterError) and a missing LibreOffice or lp
// (err::ExternalProgramMissing) are clear messages; the saved file stays
// either way.
QString printToPrinter(const Workbook& book, const QString& printer, const QString& reportName);

// Told once a job was handed to the printer (the queue's own name and the job
// id), so the program can say so; an empty hook tells nobody.
void setPrintedHook(std::function<void(const QString& printer, const QString& job)> hook);

// LibreOffice's program, empty when it is not installed.
QString officeProgram();
// Converts `source` headless with a private profile, `format` as LibreOffice
// takes it ("pdf", "xlsx", "csv:Text - txt - csv (StarCalc):44,34,76"); returns
// the written file in `outDir`.
QString convertWithOffice(const QString& source, const QString& format, const QString& outDir);

// A workbook the user chose as a template, stored in `folder` as xlsx under
// its own base name: xlsx as it is, xls and ods converted with LibreOffice.
// Without LibreOffice those are refused (err::ExternalProgramMissing); other
// kinds and unreadable files are err::TemplateUnreadable. Returns the path.
QString importUserWorkbook(const QString& source, const QString& folder);

}  // namespace excel
