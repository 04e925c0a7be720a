// Failures of the installation are said as what they are, naming the file or
// the company, once; every reported failure goes to the error log; a company
// file nobody may open is offered to the administrator; login names are unique.
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../support/platform/keys.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/trap.h"
#include "session/GIRIS.h"
#include "session/reporter.h"
#include "support/failureinjection.h"
#include "support/windows/windowtest.h"

namespace {

const QString GeneralReport = QStringLiteral("Hatalı Veri Girişi Algılandı. Lütfen Verilerinizi Kontrol Ediniz.");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class FailureTest : public WindowTest {
protected:
    FailureTest()
    {
        showReports();
        prepareLogin();
    }
};

// A missing or broken config.mdb is named as such, never blamed on the user's input.
TEST_F(FailureTest, AnUnreadableConfigurationDatabaseIsNamed)
{
    db::Connection::closeAll();
    const QString path = QDir::toNativeSeparators(folder.configPath());
    ASSERT_TRUE(QFile::rename(folder.configPath(), folder.configPath() + QStringLiteral(".yedek")));
    EXPECT_EQ(startLogin(), nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Yapılandırma veritabanı bulunamadı: ") + path))
        << messages.texts()[0].toStdString();

    messages.clear();
    {
        QFile f(folder.configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_EQ(startLogin(), nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Yapılandırma veritabanı okunamıyor: ") + path))
        << messages.texts()[0].toStdString();
    EXPECT_NE(messages.texts()[0], GeneralReport);
}

// A login whose write fails (a read-only program folder) shows that failure
// alone: no "GİRİŞ ONAYLANMADI" after it.
TEST_F(FailureTest, AFailedLoginCheckIsNotFollowedByARefusal)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    grantCompany(QStringLiteral("001"), QStringLiteral("ABC"));
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    // The login's write to USERS fails as on a read-only folder.
    FailingWrites readOnly(folder.config(), {"USERS"}, 1,
                           {.kinds = FailingWrites::Update, .message = "attempt to write a readonly database"});
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(messages.texts().contains(QStringLiteral("GİRİŞ ONAYLANMADI")));
    EXPECT_TRUE(core::session().CompanyName.isEmpty());
}

// A broken company file is named with its company at login.
TEST_F(FailureTest, ABrokenCompanyFileIsNamedWithItsCompany)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    grantCompany(QStringLiteral("001"), QStringLiteral("ABC"));
    db::Connection::closeAll();
    {
        QFile f(folder.companyPath(QStringLiteral("ABC")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("\"ABC\" şirketinin veritabanı açılamıyor: ")
                                               + QDir::toNativeSeparators(folder.companyPath(QStringLiteral("ABC")))))
        << messages.texts()[0].toStdString();
    EXPECT_EQ(ui::forms().find<GIRIS>(), w);
    EXPECT_TRUE(w->command1->isEnabled());
    EXPECT_TRUE(core::session().CompanyConnectionString.isEmpty());
}

// Damage that opening does not notice is found at the login where the login
// reads: the file's header (a file cut short), its schema, the tables the
// login reads (zeroed or scrambled pages of the company row). Damage anywhere
// is found when a save was cut short there (a journal lies beside the file):
// every page is checked then. Each is named with the company and the file;
// nobody works in them.
TEST_F(FailureTest, ADamagedOrNewerCompanyFileIsRefusedAtTheLogin)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    grantCompany(QStringLiteral("001"), QStringLiteral("ABC"));
    const QString path = folder.companyPath(QStringLiteral("ABC"));
    // Enough rows of a table the login never reads for pages of their own.
    {
        db::Connection& c = company(QStringLiteral("ABC"));
        db::Transaction t(c);
        for (int i = 0; i < 400; ++i)
            c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('0052', ?, ?)"),
                      {QStringLiteral("ŞEHİR %1 UZUN BİR AD İLE").arg(i), QString::number(5000 + i)});
        t.commit();
    }
    const auto rootOf = [&](const char* table) {
        return company(QStringLiteral("ABC"))
            .scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {QString::fromLatin1(table)})
            .toInt();
    };
    const int companyRow = rootOf("SIRKET");
    const int cities = rootOf("Plk_Kod_Yi");
    db::Connection::closeAll();
    const QByteArray sound = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const int pageSize = 4096;
    ASSERT_GT(sound.size(), 40 * pageSize);
    const auto pageAt = [&](int page) { return (page - 1) * pageSize; };
    const QString journal = path + QStringLiteral("-journal");
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        bool cutShort;   // a journal beside the file
    };
    const QList<Case> cases = {
        {"the company row's page zeroed",
         [&](QByteArray& b) { b.replace(pageAt(companyRow), pageSize, QByteArray(pageSize, '\0')); }, false},
        {"the company row's page scrambled", [&](QByteArray& b) {
             for (int i = 8; i < pageSize; ++i) b[pageAt(companyRow) + i] = char((i * 7919 + 13) % 251);
         }, false},
        {"the schema scrambled", [&](QByteArray& b) {
             for (int i = 200; i < pageSize; ++i) b[i] = char((i * 7919 + 13) % 251);
         }, false},
        {"the file cut short", [&](QByteArray& b) { b.chop(3 * pageSize); }, false},
        {"a table the login does not read, after a save cut short", [&](QByteArray& b) {
             for (int i = 8; i < pageSize; ++i) b[pageAt(cities) + i] = char((i * 7919 + 13) % 251);
         }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QByteArray bytes = sound;
        k.damage(bytes);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        if (k.cutShort) {
            QFile f(journal);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(512, '\x5a'));
        }
        messages.clear();
        GIRIS* w = startLogin();
        ASSERT_NE(w, nullptr);
        typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
        ASSERT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("\"ABC\" şirketinin veritabanı açılamıyor: ")
                                                   + QDir::toNativeSeparators(path)))
            << messages.texts()[0].toStdString();
        EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("Dosya bozuk ya da bir veritabanı değil.")))
            << messages.texts()[0].toStdString();
        EXPECT_TRUE(core::session().CompanyConnectionString.isEmpty());
        w->unload();
        db::Connection::closeAll();
        QFile::remove(journal);
    }

    // A sound file whose schema step is above this program's last.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sound);
    }
    db::Connection::openAsIs(path)->execute(QStringLiteral("PRAGMA user_version = 9999"));
    messages.clear();
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(messages.texts()[0],
              QStringLiteral("\"ABC\" şirketinin veritabanı bu programdan daha yeni bir sürümle kaydedilmiş: %1\n"
                             "Bu dosyayla çalışmak için programın yeni sürümünü kurunuz.")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(core::session().CompanyConnectionString.isEmpty());
    EXPECT_EQ(db::Connection::openAsIs(path)->schemaVersion(), 9999);
}

// A full disk is its own error with its own stored text.
TEST_F(FailureTest, AFullDiskHasItsOwnNumberAndText)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2008"));
    db::Connection& c = folder.company(QStringLiteral("ABC"));
    const int pages = c.scalar(QStringLiteral("PRAGMA page_count")).toInt();
    c.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    try {
        db::Transaction t(c);
        for (int i = 0; i < 2000; ++i)
            c.execute(QStringLiteral("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Satis) VALUES ('2009-01-01', ?, ?)"),
                      {QString(200, QChar(u'x')), i});
        t.commit();
        FAIL() << "the disk never filled";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::DiskFull) << e.text.toStdString();
    }
    core::session().ConfigConnectionString = folder.configConnectionString();
    EXPECT_EQ(session::errorMessageText(QString::number(err::DiskFull)),
              QStringLiteral("Belirtilen Hata Algılandı : Disk dolu. Veriler kaydedilemedi; diskte yer açıp işlemi "
                             "tekrarlayınız."));
}

// Each reported failure is one line of the log with its full text; the log
// stays bounded.
TEST_F(FailureTest, ReportedFailuresGoToABoundedLog)
{
    core::session().ConfigConnectionString = folder.configConnectionString();
    core::session().UserName = QStringLiteral("MEHMET");
    const QString log = session::errorLogPath();
    EXPECT_TRUE(log.startsWith(scratch.filePath(QStringLiteral("state")))) << log.toStdString();
    ui::trap([] { throw AppError(err::DuplicateKey, QStringLiteral("UNIQUE constraint failed [INSERT INTO X]")); });
    ASSERT_EQ(messages.count(), 1);
    const QString text = readAll(log);
    // Time first, then user, window (none is open here) and number.
    const QStringList fields = text.trimmed().split(u'\t');
    ASSERT_GE(fields.size(), 5) << text.toStdString();
    const QDateTime when = QDateTime::fromString(fields[0], Qt::ISODate);
    EXPECT_TRUE(when.isValid()) << text.toStdString();
    EXPECT_LE(qAbs(when.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(fields[2], QStringLiteral("pencere=-"));
    EXPECT_TRUE(text.contains(QStringLiteral("kullanıcı=MEHMET"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("hata=3022\tUNIQUE constraint failed [INSERT INTO X]")))
        << text.toStdString();
    EXPECT_EQ(text.count(u'\n'), 1);

    const QString big(2000, QChar(u'y'));
    for (int i = 0; i < 1200; ++i)
        session::logError(5, big);
    EXPECT_LE(QFileInfo(log).size(), session::MaxErrorLogBytes + 4096);
    EXPECT_TRUE(QFileInfo::exists(log + QStringLiteral(".1")));
    EXPECT_LE(QFileInfo(log + QStringLiteral(".1")).size(), session::MaxErrorLogBytes + 4096);
}

// A company file without any access row (its creation was killed at the last
// moment) is offered to the administrator at login; "Evet" gives the row.
TEST_F(FailureTest, ACompanyNobodyMayOpenIsOfferedToTheAdministrator)
{
    createCompany(QStringLiteral("ABC"), QStringLiteral("2009"));
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    const QString question = QStringLiteral("\"ABC\" şirketinin veritabanı (MUHASEBE/ABC.MDB) var, ancak hiçbir "
                                            "kullanıcının bu şirkete giriş yetkisi yok. Şirkete giriş yetkisi size "
                                            "verilsin mi?");
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr);
    // Another user is not asked, and not let in.
    typeLogin(w, QStringLiteral("MEHMET"), QStringLiteral("Gizli"), QStringLiteral("ABC"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Belirtilen Şirkete Giriş Yetkiniz Yok")});
    // The administrator says "Hayır": asked, not let in.
    messages.clear();
    messages.answer(ui::Answer::No);
    w->Text1->clear();
    w->Text2->clear();
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
    EXPECT_EQ(messages.texts(), (QStringList{question, QStringLiteral("Belirtilen Şirkete Giriş Yetkiniz Yok")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS")), 0);
    // "Evet": the row, and the login goes on into the company.
    messages.clear();
    messages.answer(ui::Answer::Yes);
    w->Text1->clear();
    w->Text2->clear();
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
    EXPECT_EQ(messages.texts().value(0), question);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE USERCODE='001' AND SIRKETCODE='ABC'")), 1);
    EXPECT_EQ(core::session().CompanyName, QStringLiteral("ABC"));
}

// A file the program cannot open, a database kept locked by another
// workstation's save or read, and a database being repaired: the clerk sees
// the stored text and then the program's own Turkish text (which file, whose,
// what to do), without SQLite's English words and statement, which stay in
// the log. A text that holds only SQLite's English adds nothing.
TEST_F(FailureTest, TheTurkishTextOfAFileOrLockFailureReachesTheClerk)
{
    core::session().ConfigConnectionString = folder.configConnectionString();
    db::Connection& c = folder.config();
    const auto stored = [&](int number) {
        return c.scalar(QStringLiteral("SELECT Hata FROM Hata_Kod WHERE Kod = ?"), {QString::number(number)}).toString();
    };
    const struct {
        const char* what;
        int number;
        QString text;
        QString shown;   // after the stored text; empty: the stored text alone
    } cases[] = {
        {"a journal the clerk may not open", err::PathFileAccess,
         QStringLiteral("Veritabanı açılamadı: /ofis/MUHASEBE/ABC.mdb\nYarıda kalmış bir kaydın günlük dosyası bu "
                        "kullanıcıya açılamıyor: /ofis/MUHASEBE/ABC.mdb-journal (sahibi: ayse). Dosyanın sahibi "
                        "programa girip bir kayıt yaptığında bu dosya kalkar. (SQLite: unable to open database file) "
                        "[SELECT 1]"),
         QStringLiteral("Veritabanı açılamadı: /ofis/MUHASEBE/ABC.mdb\nYarıda kalmış bir kaydın günlük dosyası bu "
                        "kullanıcıya açılamıyor: /ofis/MUHASEBE/ABC.mdb-journal (sahibi: ayse). Dosyanın sahibi "
                        "programa girip bir kayıt yaptığında bu dosya kalkar.")},
        {"SQLite's English alone", err::PathFileAccess,
         QStringLiteral("unable to open database file [/ofis/MUHASEBE/ABC.mdb]"), QString()},
        {"a read kept waiting", err::RecordLocked,
         QStringLiteral("Başka bir iş istasyonunda süren bir kayıt ya da okuma veritabanını kilitli tutuyor; beklendi, "
                        "bilgiler okunamadı: /ofis/a.mdb\nLütfen biraz sonra tekrar deneyiniz. (SQLite: database is "
                        "locked) [SELECT * FROM T]"),
         QStringLiteral("Başka bir iş istasyonunda süren bir kayıt ya da okuma veritabanını kilitli tutuyor; beklendi, "
                        "bilgiler okunamadı: /ofis/a.mdb\nLütfen biraz sonra tekrar deneyiniz.")},
        {"another number", err::DuplicateKey, QStringLiteral("Bu kayıt var: ABC"), QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        messages.clear();
        ui::trap([&] { throw AppError(k.number, k.text); });
        ASSERT_EQ(messages.count(), 1);
        const QString expected = QStringLiteral("Belirtilen Hata Algılandı : ") + stored(k.number) +
                                 (k.shown.isEmpty() ? QString() : QStringLiteral("\n") + k.shown);
        EXPECT_EQ(messages.texts()[0], expected);
    }
}
