/*
 * Checks how workbook templates reach the program folder's "Sablon": asked for as .xls, they are
 * fetched from the update address, over HTTP or from a folder, and kept as .xlsx. The first tests
 * call EnsureTemplate, which fetches what is absent, or DownloadTemplate, which fetches and
 * replaces, then compare the file's bytes; the last two go through the refresh window. Routes have
 * to be set on the local server before the call that fetches. The update address outlives a single
 * test, so TearDown clears it.
 */
#include <QDir>
#include <QFile>
#include <QUrl>

#include "../support/platform/httpserver.h"
#include "../support/platform/keys.h"
#include "company/SABLONYENILE.h"
#include "company/templates.h"
#include "support/windows/windowtest.h"
#include "../support/platform/files.h"
#include "platform/net/net.h"
#include "shell/setupsteps.h"

namespace {

// An unreadable file gives "<missing>" instead of empty bytes, so an absent file and an empty one
// are told apart.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class Templates : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The reports ask for their templates once a user is logged in: the session names the folder.
        logIn({.company = QString()});
        net::setUpdateBaseUrl(server.url(QStringLiteral("/update")));
        sablon = folder.filePath(QStringLiteral("Sablon"));
    }
    void TearDown() override {
        // The server goes away with the fixture; its address must not stay set for a later test.
        net::setUpdateBaseUrl(QString());
        WindowTest::TearDown();
    }
    HttpServer server;
    QString sablon;
};

TEST_F(Templates, AMissingTemplateIsFetchedOnceAPresentOneNever)
{
    server.route("/update/AVIS.xlsx", 200, "book");
    EnsureTemplate(QStringLiteral("AVIS.xls"));
    EXPECT_EQ(read(sablon + QStringLiteral("/AVIS.xlsx")), QByteArray("book"));
    ASSERT_EQ(server.requests().size(), 1);
    // An open range from byte 0 asks for the whole file.
    EXPECT_EQ(server.requests().first().header("range"), QByteArray("bytes=0-"));
    EnsureTemplate(QStringLiteral("AVIS.xls"));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(Templates, AGoodTemplateStaysWhenTheServerFailsOrBreaksOff)
{
    const QString target = sablon + QStringLiteral("/Vrsihb.xlsx");
    testfiles::write(target, "good");
    // The 404 brings a body of its own, which must not be saved as the template.
    server.route("/update/Vrsihb.xlsx", 404, "<html>not found</html>");
    EXPECT_FALSE(DownloadTemplate(QStringLiteral("Vrsihb.xls")));
    EXPECT_EQ(read(target), QByteArray("good"));

    HttpServer::Route broken;
    broken.body = QByteArray(4000, 'x');
    // The answer breaks off after 1000 of 4000 bytes. DownloadFile returns 0, and the received
    // part must neither replace the target nor stay beside it as a second file.
    broken.breakAfter = 1000;
    server.route("/update/Vrsihb.xlsx", broken);
    EXPECT_EQ(DownloadFile(server.url(QStringLiteral("/update/Vrsihb.xlsx")), target), 0);
    EXPECT_EQ(read(target), QByteArray("good"));
    EXPECT_EQ(QDir(sablon).entryList(QDir::Files), QStringList{QStringLiteral("Vrsihb.xlsx")});

    // A longer file is replaced by exactly the bytes received.
    server.route("/update/Vrsihb.xlsx", 200, "new");
    // Spaces around the name are ignored. "new" is shorter than "good", so writing over the old
    // bytes without truncating would leave "newd".
    EXPECT_TRUE(DownloadTemplate(QStringLiteral(" Vrsihb.xls ")));
    EXPECT_EQ(read(target), QByteArray("new"));
}

TEST_F(Templates, TheDefaultUpdateFolderIsAFileUrl)
{
    QTemporaryDir update;
    testfiles::write(update.filePath(QStringLiteral("Cksihb.xlsx")), "from the folder");
    net::setUpdateBaseUrl(QUrl::fromLocalFile(update.path()).toString());
    EnsureTemplate(QStringLiteral("Cksihb.xls"));
    EXPECT_EQ(read(sablon + QStringLiteral("/Cksihb.xlsx")), QByteArray("from the folder"));
}

TEST_F(Templates, WithoutTheTemplateFolderTheCallerIsTold)
{
    // EnsureTemplate throws here instead of creating the folder itself.
    QDir(sablon).removeRecursively();
    EXPECT_THROW(EnsureTemplate(QStringLiteral("AVIS.xls")), AppError);
}

TEST_F(Templates, TheRefreshWindowNamesWhatItCouldNotFetch)
{
    folder.createCompany(QStringLiteral("ABC"));
    logIn({.company = QStringLiteral("ABC")});
    server.route("/update/Vrsihb.xlsx", 200, "arrival");
    auto* w = static_cast<SABLONYENILE*>(ui::forms().open(QStringLiteral("SABLONYENILE")));
    ASSERT_TRUE(w);
    w->Check11->setValue(1);   // arrival notice
    w->Check12->setValue(1);   // departure notice: the server lacks it
    // The script has to stand before the press, since it answers the message that the press brings
    // up.
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    w->command1->press();
    EXPECT_EQ(read(sablon + QStringLiteral("/Vrsihb.xlsx")), QByteArray("arrival"));
    ASSERT_EQ(script.count(), 1);
    EXPECT_TRUE(script.texts().first().contains(QStringLiteral("Cksihb.xls")));
    EXPECT_FALSE(script.texts().first().contains(QStringLiteral("Vrsihb.xls")));
    // A template that could not be fetched still moves the bar on, so it ends full.
    EXPECT_EQ(w->Bar->value(), w->Bar->maximum());
}

TEST_F(Templates, TheSummaryTableIsRefreshedFromTheBuiltUpdateFolderUnderEitherSpelling)
{
    // The update folder as the setup delivers it: templates served as "icmalYD.xlsx".
    shell::addShellSetupSteps(folder.path(), QStringLiteral(DRAVONIK_BINARY_DIR "/update"));
    const QByteArray served = read(folder.filePath(QStringLiteral("update/icmalYD.xlsx")));
    // Without this guard two failed reads would both give "<missing>" and the comparison below
    // would pass.
    ASSERT_NE(served, QByteArray("<missing>"));
    net::setUpdateBaseUrl(shell::updateBaseUrlFor(folder.path()));
    folder.createCompany(QStringLiteral("ABC"));
    logIn({.company = QStringLiteral("ABC")});

    auto* w = static_cast<SABLONYENILE*>(ui::forms().open(QStringLiteral("SABLONYENILE")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Bar->maximum(), 1);   // an empty bar, not a busy one, before "Güncelle"
    EXPECT_EQ(w->Bar->value(), 0);
    keys::click(w->Check1, QPoint(8, w->Check1->height() / 2));   // "İcmal", the window's "icmalYd.xls"
    ASSERT_EQ(w->Check1->value(), 1);
    ui::MessageScript script;   // nothing to report
    keys::click(w->command1);
    EXPECT_EQ(script.count(), 0) << script.texts().join(u'|').toStdString();
    // The window asks for icmalYd, yet the one file present is spelled icmalYD, as the update
    // folder has it and as EnsureTemplate is asked for it below.
    EXPECT_EQ(QDir(sablon).entryList(QDir::Files), QStringList{QStringLiteral("icmalYD.xlsx")});
    EXPECT_EQ(read(sablon + QStringLiteral("/icmalYD.xlsx")), served);
    EXPECT_EQ(w->Bar->value(), 1);

    // The summary table's output finds it; a fetch under the other spelling writes over it.
    testfiles::write(sablon + QStringLiteral("/icmalYD.xlsx"), "old");
    // The changed content tells the two calls apart: EnsureTemplate leaves "old" alone,
    // DownloadTemplate brings back the served bytes.
    EnsureTemplate(QStringLiteral("icmalYD.xls"));
    EXPECT_EQ(read(sablon + QStringLiteral("/icmalYD.xlsx")), QByteArray("old"));
    EXPECT_TRUE(DownloadTemplate(QStringLiteral("icmalYd.xls")));
    EXPECT_EQ(QDir(sablon).entryList(QDir::Files), QStringList{QStringLiteral("icmalYD.xlsx")});
    EXPECT_EQ(read(sablon + QStringLiteral("/icmalYD.xlsx")), served);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
