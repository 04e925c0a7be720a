#pragma once
// A failure that travels up to the window that reports it. Each kind of failure
// has one fixed number (3021 no current record, 3022 duplicate key, 75 file
// access, ...), so the error reporter finds its text in Hata_Kod and the
// company's stored error texts stay valid (see docs/platform.md for the list).
#include <QString>
#include <stdexcept>

struct AppError : std::runtime_error {
    int number;
    QString text;
    AppError(int n, const QString& t) : std::runtime_error(t.toStdString()), number(n), text(t) {}
};

namespace err {
constexpr int InvalidProcedureCall = 5;    // invalid argument or call
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int InvalidUseOfNull = 94;       // a Null where a value is needed
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int FileAlreadyExists = 58;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int DiskFull = 61;               // no space left on the disk
constexpr int PathNotFound = 76;
constexpr int ObjectRequired = 424;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int DatabaseFileNotFound = 3024;
constexpr int SyntaxError = 3075;          // error in an SQL expression
constexpr int TableNotFound = 3078;        // the query names a table the database does not hold
constexpr int RecordLocked = 3218;         // busy: another workstation holds the lock
constexpr int ItemNotFound = 3265;         // no field of that name
constexpr int FieldCannotBeNull = 3315;
constexpr int ValidationRule = 3317;       // a value the column's check rule refuses
constexpr int DatabaseCorrupt = 3343;      // unrecognised database format
constexpr int IntegrityViolation = 3201;   // a related record is required
constexpr int TransferFailed = 35761;      // download: connection, time-out or bad status
constexpr int TemplateUnreadable = 1004;   // spreadsheet: the workbook could not be opened
constexpr int CellAddressRejected = 1005;  // spreadsheet: a range or cell address that does not exist
constexpr int ExternalProgramMissing = 429;// a program to start is not installed
constexpr int PrinterError = 482;          // the named printer is missing or refused the job
}
