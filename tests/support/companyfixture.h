#pragma once
// A fresh company database in a temporary folder, opened as the session's
// company with user "001", and the shared procedures' process-wide state
// (posting record, number patterns, SQL fragments, view prefix) reset, so each
// test starts as a program that has just logged in.
#include <QString>
#include <QTemporaryDir>

namespace db { class Connection; }

class CompanyFixture {
public:
    // decimals < 0: no PARATANIM row (a company whose settings were never saved).
    explicit CompanyFixture(int decimals = 2);
    ~CompanyFixture();
    CompanyFixture(const CompanyFixture&) = delete;
    CompanyFixture& operator=(const CompanyFixture&) = delete;

    QString path() const { return m_path; }
    QString connectionString() const;
    db::Connection& db();

    // Writes the one PARATANIM row: every decimal count the same, or each given.
    void setDecimals(int all);
    void setDecimals(int amount, int usdAmount, int euroAmount, int price, int usdPrice, int euroPrice,
                     int quantity);

private:
    QTemporaryDir m_dir;
    QString m_path;
};
