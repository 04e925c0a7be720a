/*
 * Runs the net functions against a small HTTP server inside the test and against local files, and
 * checks what they return, what they send and what they leave on disk. A test first sets up routes
 * on the server, then makes the transfer, then looks at the recorded requests and the target file
 * in a temporary folder. Failures have to come as an AppError with a certain number, whose text is
 * then searched for the status, the address or the reason. A failed download must leave the
 * earlier file as it was, and most download tests end by checking this.
 */
#include "platform/net/net.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "support/platform/apperrors.h"

#include "../../support/platform/httpserver.h"

namespace {

// Passed where a silent or refused connection is expected, so those cases end after 0.3 seconds
// and do not wait out the default limit.
constexpr int ShortTimeoutMs = 300;

// A file that cannot be opened reads as "<missing>", so it can be told from an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns nothing because ASSERT_TRUE needs a void function; a failure leaves this helper, not the
// calling test. The file is closed as f goes out of scope, so the bytes are on disk when the
// caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs f, expects an AppError with the given number, returns its text.
template <typename F>
QString failureOf(F&& f, int number = err::TransferFailed) {
    return testerrors::failureOf(std::forward<F>(f), number);
}

class Net : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written to a
        // path that does not exist.
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath("FATURA.xls");
    }
    // The folder holds only the named files: no temporary left behind.
    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    HttpServer server;
    QTemporaryDir dir;
    QString target;
};

TEST_F(Net, GetTextDecodesUtf8AndTurkishCodePage) {
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows, and the A, B and D of "ABD" are such digits. The mark itself must not show up
    // in the text.
    server.route("/utf8", 200, "\xEF\xBB\xBF" "ABD DOLARI \xC4\xB0\xC5\x9F\xC4\x9F\xC4\xB1");
    // DD followed by DE is no valid UTF-8 sequence, so the whole text is read as code page 1254,
    // where 80 is the euro sign.
    server.route("/cp1254", 200, "ABD DOLARI \xDD\xDE\xD0\xFD\xFE\xF0 \x80");
    EXPECT_EQ(net::getText(server.url("/utf8")), QString::fromUtf8("ABD DOLARI İşğı"));
    EXPECT_EQ(net::getText(server.url("/cp1254")), QString::fromUtf8("ABD DOLARI İŞĞışğ €"));
}

TEST_F(Net, DecodeTextKeepsPlainLatinAndFallsBackOnInvalidUtf8) {
    EXPECT_EQ(net::decodeText("EURO 1.5012"), QStringLiteral("EURO 1.5012"));
    EXPECT_EQ(net::decodeText(""), QString());
    // é in Latin-1 is not valid UTF-8 and reads as the same letter in 1254.
    EXPECT_EQ(net::decodeText("caf\xE9"), QString::fromUtf8("café"));
}

TEST_F(Net, GetReturnsStatusHeadersAndBodyOfAnErrorAnswer) {
    HttpServer::Route r;
    r.status = 500;
    r.body = "kaput";
    r.withHeader("X-Why", "test");
    server.route("/err", r);
    // get hands an error status back as a normal answer, whereas getText throws on it. Header
    // names are matched without regard to case in both directions.
    const net::Response resp = net::get(server.url("/err"), {{"X-Asked", "1"}});
    EXPECT_EQ(resp.status, 500);
    EXPECT_EQ(resp.body, "kaput");
    EXPECT_EQ(resp.header("x-why"), "test");
    EXPECT_EQ(resp.header("Content-Length"), "5");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].header("x-asked"), "1");
}

TEST_F(Net, GetTextFailsOnErrorStatusNamingIt) {
    // No route is set up for this path, so the server answers 404.
    const QString text = failureOf([&] { net::getText(server.url("/update/islem.txt")); });
    EXPECT_TRUE(text.contains("404")) << text.toStdString();
    EXPECT_TRUE(text.contains("islem.txt")) << text.toStdString();
}

TEST_F(Net, DownloadReplacesAnOlderLongerFileExactlyAndSendsRange) {
    // The old file has 5000 bytes, the new body 18. Writing over it without cutting it off would
    // leave 4982 old bytes at the end.
    writeFile(target, QByteArray(5000, 'x'));
    const QByteArray body = "new template bytes";
    server.route("/update/FATURA.xls", 200, body);

    EXPECT_EQ(net::download(server.url("/update/FATURA.xls"), target), body.size());

    EXPECT_EQ(readAll(target), body);
    EXPECT_EQ(folderEntries(), QStringList{"FATURA.xls"});
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].header("range"), "bytes=0-");
}

TEST_F(Net, ALargeBodyArrivesWholeInManyPieces) {
    // May start uninitialized because the loop sets every byte. The value depends on the position,
    // so a lost or swapped piece shows in the comparison.
    QByteArray body(5 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char((i * 7919) >> 3);
    server.route("/big.xls", 200, body);
    EXPECT_EQ(net::download(server.url("/big.xls"), target), body.size());
    EXPECT_EQ(readAll(target), body);
}

TEST_F(Net, DownloadOfAnEmptyBodyLeavesAnEmptyFile) {
    server.route("/empty", 200, "");
    EXPECT_EQ(net::download(server.url("/empty"), target), 0);
    EXPECT_TRUE(QFile::exists(target));
    // "" and not "<missing>": an empty body still creates the file.
    EXPECT_EQ(readAll(target), "");
}

TEST_F(Net, FailedDownloadsLeaveTheGoodFileUntouched) {
    const QByteArray good = "good template";
    HttpServer::Route brokenOff;
    brokenOff.body = QByteArray(4000, 'b');
    // The answer stops after 1000 of its 4000 bytes, so the transfer has to notice that the body
    // is short.
    brokenOff.breakAfter = 1000;
    HttpServer::Route silent;
    silent.neverAnswer = true;
    HttpServer::Route partial;
    partial.status = 206;
    partial.body = "only the start";
    // Bytes 0 to 13 are the 14 characters of the body, out of 500. The status is a success, so
    // only this range tells that the rest is absent.
    partial.withHeader("Content-Range", "bytes 0-13/500");
    server.route("/500", 500, "<html>server error</html>");
    server.route("/broken", brokenOff);
    server.route("/silent", silent);
    server.route("/partial", partial);

    const struct {
        const char* path;
        const char* inMessage;
    } cases[] = {
        {"/missing", "404"},
        {"/500", "500"},
        {"/broken", "yarıda kesildi"},
        {"/silent", "zaman aşımı"},
        {"/partial", "bölümünü"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Written again for each case, so damage done by one does not carry over into the next.
        writeFile(target, good);
        const QString text = failureOf([&] { net::download(server.url(c.path), target, ShortTimeoutMs); });
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.inMessage))) << text.toStdString();
        EXPECT_EQ(readAll(target), good);
        EXPECT_EQ(folderEntries(), QStringList{"FATURA.xls"});
    }
}

TEST_F(Net, FailedDownloadWithoutAnEarlierFileCreatesNone) {
    failureOf([&] { net::download(server.url("/missing"), target); });
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(Net, DownloadAcceptsAWholePartialContentAnswer) {
    HttpServer::Route whole;
    whole.status = 206;
    whole.body = "0123456789";
    // Bytes 0 to 9 of 10 cover the whole file, so a 206 is as good as a 200 here. The download
    // asks for a range itself, and a server may well answer this way.
    whole.withHeader("Content-Range", "bytes 0-9/10");
    server.route("/whole", whole);
    net::download(server.url("/whole"), target);
    EXPECT_EQ(readAll(target), "0123456789");
}

TEST_F(Net, TimeOutOfAGetNamesIt) {
    HttpServer::Route silent;
    silent.neverAnswer = true;
    server.route("/kurlar/today.html", silent);
    const QString text = failureOf([&] { net::getText(server.url("/kurlar/today.html?"), ShortTimeoutMs); });
    EXPECT_TRUE(text.contains(QString::fromUtf8("zaman aşımı"))) << text.toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    // The bare question mark at the end of the address has to reach the server unchanged.
    EXPECT_EQ(server.requests()[0].target, "/kurlar/today.html?");
}

// A server that trickles is cut off at the deadline although bytes keep coming;
// an answer over the size limit is refused, whether it comes by HTTP (announced
// by its Content-Length, or not announced and ended by closing the connection)
// or from a file.
TEST_F(Net, DeadlineAndSizeLimitEndTransfers) {
    HttpServer::Route trickle;
    trickle.body = QByteArray(60, 't');
    trickle.trickleMs = 10;
    server.route("/trickle", trickle);
    server.route("/big", 200, QByteArray(3 * 1024 * 1024, 'b'));
    HttpServer::Route unannounced;
    unannounced.body = QByteArray(3 * 1024 * 1024, 'u');
    unannounced.unannounced = true;
    server.route("/big-unannounced", unannounced);
    writeFile(dir.filePath("big.xls"), QByteArray(3 * 1024 * 1024, 'f'));
    const QString bigFile = QUrl::fromLocalFile(dir.filePath("big.xls")).toString();

    // The values are the idle limit and the whole deadline in milliseconds, then the largest size
    // in bytes. Bytes arrive well within the idle second, so the 300 ms deadline ends this one,
    // and the message gives it as "0,3 sn".
    const net::Limits slowPage{1000, 300, 1024 * 1024};
    // A deadline of 20 seconds keeps time out of it: 3 MB against a limit of 1 MB has to fail by
    // size.
    const net::Limits smallFile{1000, 20000, 1024 * 1024};
    QString text = failureOf([&] { net::getText(server.url("/trickle"), slowPage); });
    EXPECT_TRUE(text.contains(QString::fromUtf8("0,3 sn içinde bitmedi"))) << text.toStdString();
    // The idle limit alone would have let the trickle go on.
    EXPECT_EQ(net::getText(server.url("/trickle"), net::Limits{1000, 20000, 1024}).size(), 60);

    for (const QString& url : {server.url("/big"), server.url("/big-unannounced"), bigFile}) {
        SCOPED_TRACE(url.toStdString());
        text = failureOf([&] { net::get(url, {}, smallFile); });
        EXPECT_TRUE(text.contains(QString::fromUtf8("çok büyük (en çok 1,0 MB"))) << text.toStdString();
        writeFile(target, "good");
        failureOf([&] { net::download(url, target, smallFile); });
        EXPECT_EQ(readAll(target), "good");
    }
    // The calls without limits of their own keep the defaults, which take it.
    EXPECT_EQ(net::get(server.url("/big")).body.size(), 3 * 1024 * 1024);
    const net::Response whole = net::get(server.url("/big-unannounced"));
    // Proves that the answer really came without a length, so the refusal above had to count the
    // bytes as they arrived.
    EXPECT_TRUE(whole.header("Content-Length").isEmpty());
    EXPECT_EQ(whole.body.size(), 3 * 1024 * 1024);
    EXPECT_EQ(net::download(bigFile, target), 3 * 1024 * 1024);
}

TEST_F(Net, RedirectsAreFollowed) {
    server.redirect("/old/islem.txt", server.url("/new/islem.txt"));
    server.route("/new/islem.txt", 200, "/6/ fuel");
    EXPECT_EQ(net::getText(server.url("/old/islem.txt")), QStringLiteral("/6/ fuel"));
    net::download(server.url("/old/islem.txt"), target);
    EXPECT_EQ(readAll(target), "/6/ fuel");
}

TEST_F(Net, RedirectLoopFails) {
    // The address leads back to itself, so following redirects has to end in an error and not go
    // on forever.
    server.redirect("/loop", server.url("/loop"));
    failureOf([&] { net::getText(server.url("/loop")); });
}

TEST_F(Net, RefusedConnectionFails) {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Once the probe is closed nothing listens there, and
    // a connection to it is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    writeFile(target, "good");
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(port);
    const QString text = failureOf([&] { net::getText(url, ShortTimeoutMs); });
    EXPECT_TRUE(text.contains(url)) << text.toStdString();
    failureOf([&] { net::download(url, target, ShortTimeoutMs); });
    EXPECT_EQ(readAll(target), "good");
}

TEST_F(Net, FileUrlsReadAndDownloadLocalFiles) {
    QTemporaryDir updateDir;
    writeFile(updateDir.filePath("islem.txt"), "/6/ Yakıt");
    const QString base = QUrl::fromLocalFile(updateDir.path()).toString();

    EXPECT_EQ(net::getText(base + "/islem.txt"), QString::fromUtf8("/6/ Yakıt"));
    net::download(base + "/islem.txt", target);
    EXPECT_EQ(readAll(target), "/6/ Yakıt");

    writeFile(target, "good");
    // A missing local file fails with the same error number as an HTTP transfer, and its name is
    // in the text.
    const QString text = failureOf([&] { net::download(base + "/nothere.xls", target); });
    EXPECT_TRUE(text.contains("nothere.xls")) << text.toStdString();
    EXPECT_EQ(readAll(target), "good");
    failureOf([&] { net::getText(base + "/nothere.xls"); });
}

TEST_F(Net, DownloadIntoAMissingFolderFailsAsAFileError) {
    server.route("/a", 200, "a");
    // The folder Sablon does not exist and is not created. The transfer itself is fine, so the
    // error is the file one and not TransferFailed.
    failureOf([&] { net::download(server.url("/a"), dir.filePath("Sablon/a.xls")); }, err::PathFileAccess);
}

TEST_F(Net, BadAddressesFailBeforeAnyTransfer) {
    // Empty, without a scheme, and with a scheme that is not supported: all three fail with the
    // transfer error.
    for (const QString& url : {QString(), QStringLiteral("islem.txt"), QStringLiteral("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(url.toStdString());
        failureOf([&] { net::getText(url); });
    }
    failureOf([&] { net::download("islem.txt", target); });
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(Net, ASecondTransferWhileOneWaitsIsRefused) {
    server.route("/inner", 200, "inner");
    server.route("/outer", 200, "outer");
    QString innerFailure;
    bool hooked = false;
    // Runs while the outer getText is still waiting for its answer, which is how a second transfer
    // comes to start inside the first.
    server.onRequest([&](const HttpServer::Request& r) {
        if (r.target != "/outer" || hooked)
            return;
        // Set before the inner call, so that a further request for /outer could not start another
        // one from here.
        hooked = true;
        innerFailure = failureOf([&] { net::getText(server.url("/inner")); });
    });
    EXPECT_EQ(net::getText(server.url("/outer")), QStringLiteral("outer"));
    EXPECT_TRUE(hooked);
    EXPECT_FALSE(innerFailure.isEmpty());
    // The refusal does not stick: the next transfer runs.
    EXPECT_EQ(net::getText(server.url("/inner")), QStringLiteral("inner"));
}

TEST(NetUpdateUrl, JoinsBaseAndRelativeByOneSlash) {
    // The base address is shared by the whole program. It is kept here and put back at the end;
    // the checks between are EXPECTs, which do not leave the test early.
    const QString saved = net::updateBaseUrl();
    net::setUpdateBaseUrl({});
    // Without a base there is no address: the result is empty and not the bare file name.
    EXPECT_EQ(net::updateUrl("islem.txt"), QString());
    const struct {
        const char* base;
        const char* relative;
        const char* url;
    } cases[] = {
        {"file:///opt/DravonikYD/update", "islem.txt", "file:///opt/DravonikYD/update/islem.txt"},
        {"http://example.test/update/", "/FtrYdUsd.xls", "http://example.test/update/FtrYdUsd.xls"},
        {"http://example.test/update//", "onlineupdate.Exe", "http://example.test/update/onlineupdate.Exe"},
    };
    for (const auto& c : cases) {
        net::setUpdateBaseUrl(c.base);
        // The base is kept as it was given, slashes included. They are evened out on joining,
        // where "update//" and "/name" alike end up with a single slash between.
        EXPECT_EQ(net::updateBaseUrl(), QString(c.base));
        EXPECT_EQ(net::updateUrl(c.relative), QString(c.url));
    }
    net::setUpdateBaseUrl(saved);
}

} // namespace
