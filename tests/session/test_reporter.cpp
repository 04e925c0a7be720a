// The error reporter and the registry procedures.
#include <QDir>
#include <gtest/gtest.h>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/basics.h"
#include "platform/forms/trap.h"
#include "platform/registry/registry.h"
#include "session/regyaz.h"
#include "session/reporter.h"
#include "support/windows/windowtest.h"

// The program's reporter is the one under test: reports become messages.
class SessionTest : public WindowTest {
protected:
    // GoogleTest builds a new fixture for each test, so this runs before every test body below.
    SessionTest() { showReports(); }
};

namespace {
// Expected when no row of Hata_Kod matches the number, as for 12345 below.
const QString General = QStringLiteral("Hatalı Veri Girişi Algılandı. Lütfen Verilerinizi Kontrol Ediniz.");
// Stands before the stored text. The trailing space counts, since whole messages are compared.
const QString Prefix = QStringLiteral("Belirtilen Hata Algılandı : ");
}  // namespace

TEST_F(SessionTest, ReporterLooksTheNumberUpBeforeAnyLogin)
{
    // No login runs here: the configuration connection is the only session value the test sets for
    // the lookup.
    core::session().ConfigConnectionString = folder.configConnectionString();
    db::Connection& c = folder.config();
    // Kod is matched as text, so '-7' must be found with its sign. Row '77' exists with an empty
    // text, which keeps "found but empty" (prefix alone) apart from "not found" (the general
    // text).
    c.execute(QStringLiteral("INSERT INTO Hata_Kod (Kod, Hata) VALUES ('-7', 'Eksi yedi'), ('77', '')"));
    // Read from the table, so the test does not depend on the wording. Were it empty, the expected
    // message would be the same as the one for 77.
    const QString stored3021 = c.scalar(QStringLiteral("SELECT Hata FROM Hata_Kod WHERE Kod = '3021'")).toString();
    ASSERT_FALSE(stored3021.isEmpty());

    ReportError(3021);
    ReportError(QStringLiteral("  -7 "));         // trimmed; the minus sign counts
    ReportError(12345);                            // no row
    ReportError(77);                               // an empty text: the prefix alone
    // Joined into the statement, this condition would be true for every row and some stored text
    // would come back. Bound as one value it matches no row, so the general text is expected.
    ReportError(QStringLiteral("3021' OR '1'='1"));   // text never becomes SQL
    // The report carries the text stored under 3022; the exception's own "x" must not show.
    ui::trap([] { throw AppError(err::DuplicateKey, QStringLiteral("x")); });   // through the trap
    const QString stored3022 = c.scalar(QStringLiteral("SELECT Hata FROM Hata_Kod WHERE Kod = '3022'")).toString();
    EXPECT_EQ(messages.texts(), (QStringList{Prefix + stored3021, Prefix + QStringLiteral("Eksi yedi"), General,
                                             Prefix, General, Prefix + stored3022}));
    EXPECT_EQ(messages.messages().first().caption, ui::applicationTitle());
}

// A file the program may not write is named in the report, with the stored text.
TEST_F(SessionTest, AReadOnlyFileIsNamedInTheReport)
{
    core::session().ConfigConnectionString = folder.configConnectionString();
    db::Connection& c = folder.config();
    const QString stored70 = c.scalar(QStringLiteral("SELECT Hata FROM Hata_Kod WHERE Kod = '70'")).toString();
    ASSERT_FALSE(stored70.isEmpty());
    // SQLite then refuses writes on this connection while reads still work, so the error text can
    // still be looked up.
    c.execute(QStringLiteral("PRAGMA query_only = 1"));
    // The trap turns the exception into a report, so control reaches the line that lifts the write
    // ban again.
    ui::trap([&] { c.execute(QStringLiteral("UPDATE USERS SET LOCK = 1")); });
    c.execute(QStringLiteral("PRAGMA query_only = 0"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(Prefix + stored70 + QStringLiteral("\nVeritabanı dosyası salt okunur")))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(folder.configPath())) << messages.texts()[0].toStdString();
    // The engine's English words are for the error log, not for the message.
    EXPECT_FALSE(messages.texts()[0].contains(QStringLiteral("SQLite"))) << messages.texts()[0].toStdString();
    EXPECT_FALSE(messages.texts()[0].contains(QStringLiteral("readonly"))) << messages.texts()[0].toStdString();
}

TEST_F(SessionTest, ReporterWithoutItsDatabaseNamesItOnce)
{
    core::session().ConfigConnectionString = db::connectionString(folder.filePath(QStringLiteral("missing.mdb")));
    ReportError(3021);
    // Exactly one: failing to open the database for the lookup must not raise a second report.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Yapılandırma veritabanı bulunamadı: ")
                                               + QDir::toNativeSeparators(folder.filePath(QStringLiteral("missing.mdb")))))
        << messages.texts()[0].toStdString();
    // SQLite's default open creates a missing file, so looking up an error could leave an empty
    // database behind.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing.mdb"))));
}

TEST_F(SessionTest, RegistryProceduresRoundTripAndCreateNothingOnRead)
{
    const QString key = QStringLiteral("Software\\Dravonik\\Deneme");
    const QString name = QStringLiteral("/opt/Program Files/DravonikYD.Exe");
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, name), QString());
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, name, QStringLiteral("yok")), QStringLiteral("yok"));
    // Has to come before the first write, while only reads have touched the store.
    EXPECT_FALSE(QFile::exists(registry::baseFolder() + QStringLiteral("/HKEY_CURRENT_USER.ini")));

    EXPECT_TRUE(RegWriteString(HKEY_CURRENT_USER, key, name, QStringLiteral("WINXPSP2 RUNASADMIN")));
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, name), QStringLiteral("WINXPSP2 RUNASADMIN"));
    // An empty text is still a stored value: the read below must return it and not the default
    // "yok".
    EXPECT_TRUE(RegWriteString(HKEY_LOCAL_MACHINE, key, name, QString()));
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, key, name, QStringLiteral("yok")), QString());
}
