#pragma once
// A fresh program folder in a temporary directory, made by the setup from the
// source tree's schema steps: config.mdb, Cari_Hesap.mdb, MUHASEBE/, images/,
// Sablon/. Companies are copies of the empty company database, as the company
// window makes them. Kept connections are closed before the folder goes.
#include <QString>
#include <QTemporaryDir>

namespace db { class Connection; }

class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    QString path() const;                    // the program folder (AppFolder)
    QString filePath(const QString& relative) const;
    QString configPath() const;
    QString configConnectionString() const;
    QString emptyCompanyPath() const;        // Cari_Hesap.mdb

    // Copies Cari_Hesap.mdb to MUHASEBE/<code>.MDB; returns its path.
    QString createCompany(const QString& code);
    // The same, its SIRKET row naming the code and the working year.
    QString createCompany(const QString& code, const QString& year);
    QString companyPath(const QString& code) const;
    QString companyConnectionString(const QString& code) const;

    db::Connection& config();                // the kept connection of config.mdb
    db::Connection& company(const QString& code);

    // Puts the two compatibility values the login checks into the registry
    // store in force, as an earlier start on this machine left them, so a
    // start goes on to the login.
    void writeEarlierStartValues() const;

private:
    QTemporaryDir dir_;
};
