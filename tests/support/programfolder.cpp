#include "programfolder.h"

#include <QFile>
#include <stdexcept>

#include "core/setup.h"
#include "platform/db/db.h"
#include "platform/registry/registry.h"

TestProgramFolder::TestProgramFolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    core::setupProgramFolder(path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
}

TestProgramFolder::~TestProgramFolder() { db::Connection::closeAll(); }

QString TestProgramFolder::path() const { return dir_.path(); }
QString TestProgramFolder::filePath(const QString& relative) const { return dir_.filePath(relative); }
QString TestProgramFolder::configPath() const { return filePath(core::kConfigDatabase); }
QString TestProgramFolder::configConnectionString() const { return db::connectionString(configPath()); }
QString TestProgramFolder::emptyCompanyPath() const { return filePath(core::kEmptyCompanyDatabase); }

QString TestProgramFolder::companyPath(const QString& code) const {
    return filePath(core::kCompanyFolder + "/" + code + core::kCompanyExtension);
}

QString TestProgramFolder::companyConnectionString(const QString& code) const {
    return db::connectionString(companyPath(code));
}

QString TestProgramFolder::createCompany(const QString& code) {
    const QString target = companyPath(code);
    if (!QFile::copy(emptyCompanyPath(), target))
        throw std::runtime_error("cannot copy the empty company database to " + target.toStdString());
    return target;
}

db::Connection& TestProgramFolder::config() { return db::Connection::open(configPath()); }
db::Connection& TestProgramFolder::company(const QString& code) { return db::Connection::open(companyPath(code)); }

void TestProgramFolder::writeEarlierStartValues() const {
    const QString layers = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
    const QString exe = path() + QStringLiteral("/DravonikYD.Exe");
    if (!registry::writeString(registry::CurrentUser, layers, exe, QStringLiteral("WINXPSP2 RUNASADMIN")) ||
        !registry::writeString(registry::LocalMachine, layers.toUpper(), exe, QStringLiteral("WINXPSP2")))
        throw std::runtime_error("registry store not writable");
}
