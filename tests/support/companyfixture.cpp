/*
 * Builds a company file from the schema folder, points the session at it and takes both down
 * again. Every access goes through db(), which opens the connection string made from m_path, so
 * the path must be set first.
 */
#include "companyfixture.h"

#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "processstate.h"

#include <stdexcept>

CompanyFixture::CompanyFixture(int decimals)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("MUHASEBE"));
    m_path = m_dir.filePath(QStringLiteral("MUHASEBE/TEST.MDB"));
    db::Connection::create(m_path, QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
    // State left by an earlier test is reset before the session fields are filled in.
    resetProcessState();
    core::Session& s = core::session();
    s.AppFolder = m_dir.path();
    s.CompanyConnectionString = connectionString();
    s.CompanyName = QStringLiteral("TEST");
    s.UserCode = QStringLiteral("001");
    s.WorkingYear = QStringLiteral("2009");
    // Zero is a real setting and writes a row of zeros; only a negative count leaves PARATANIM
    // empty.
    if (decimals >= 0)
        setDecimals(decimals);
    else
        db().execute(QStringLiteral("DELETE FROM PARATANIM"));
}

CompanyFixture::~CompanyFixture()
{
    // The connection closes before m_dir is destroyed, because that removes the folder holding the
    // file.
    db::Connection::close(m_path);
    resetProcessState();
}

QString CompanyFixture::connectionString() const { return db::connectionString(m_path); }

db::Connection& CompanyFixture::db() { return db::Connection::open(connectionString()); }

void CompanyFixture::setDecimals(int all) { setDecimals(all, all, all, all, all, all, all); }

void CompanyFixture::setDecimals(int amount, int usdAmount, int euroAmount, int price, int usdPrice, int euroPrice,
                                 int quantity)
{
    db::Connection& c = db();
    // Deleting first keeps the table at one row however often this is called.
    c.execute(QStringLiteral("DELETE FROM PARATANIM"));
    c.execute(QStringLiteral("INSERT INTO PARATANIM (TUTARKURUS, DVZ1TUTARKURUS, DVZ2TUTARKURUS, FIYATKURUS, "
                             "DVZ1FIYATKURUS, DVZ2FIYATKURUS, MIKTARKSR, PARABIRIM, DVZ1BIRIM, DVZ2BIRIM) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'YTL', 'USD', 'EURO')"),
              {amount, usdAmount, euroAmount, price, usdPrice, euroPrice, quantity});
}
