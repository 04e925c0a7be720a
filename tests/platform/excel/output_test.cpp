// Workbooks handed to the user, printed on a CUPS queue, and a user's own
// workbook taken as a template.
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "../../support/platform/xlsxcheck.h"
#include "support/platform/childprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace excel;

namespace {

struct Run {
    int code = -1;
    QString out;
};

Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    childprocess::endsWithTest(p);
    p.start(program, args);
    Run r;
    if (!childprocess::waitForEnd(p)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

QString findTool(const char* name) {
    QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (p.isEmpty()) p = QStandardPaths::findExecutable(QString::fromLatin1(name), {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    return p;
}

// The printing test's CUPS scheduler: a cupsd of the test's own, run as its
// child in a folder of its own (configuration, spool, logs and socket, its
// queue sending every job to /dev/null) and ended with the test. It runs as
// whoever runs the tests, root or not, and neither needs nor changes the
// machine's scheduler and queues, so two runs at once never meet. The CUPS
// clients find it by CUPS_SERVER: lp, lpstat and lpadmin as the test's
// children, and Qt's printer list through libcups in this process, which reads
// the variable once per thread on its first use. It is therefore set before
// main, for the whole executable: its other tests see no printer at all, never
// the machine's.
QTemporaryDir& cupsFolder() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/dravonik-cups-XXXXXX"));
    return folder;
}

QString cupsSocket() { return cupsFolder().filePath(QStringLiteral("cups.sock")); }

[[maybe_unused]] const bool cupsServerSet = [] {
    qputenv("CUPS_SERVER", QFile::encodeName(cupsSocket()));
    return true;
}();

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

class OwnCupsScheduler {
public:
    // The reason it could not be started, or empty once it takes requests.
    QString start() {
        const QString cupsd = findTool("cupsd");
        if (cupsd.isEmpty()) return "cupsd (the CUPS package) is not installed";
        const QDir dir(cupsFolder().path());
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) dir.mkpath(QString::fromLatin1(sub));
        writeText(dir.filePath("cupsd.conf"), QStringLiteral(
            "Listen %1\nLogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
            .arg(cupsSocket()));
        writeText(dir.filePath("cups-files.conf"), QStringLiteral(
            "ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
            "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nPrintcap %1/printcap\n"
            "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nErrorLog stderr\nFileDevice Yes\n")
            .arg(dir.path()));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        childprocess::endsWithTest(process_);
        process_.start(cupsd, {"-f", "-c", dir.filePath("cupsd.conf"), "-s", dir.filePath("cups-files.conf")});
        // Ready once it says it listens on the socket (it logs that after listen()).
        QByteArray said;
        while (!said.contains("Listening to ")) {
            if (!process_.waitForReadyRead(-1)) return "cupsd ended at its start:\n" + QString::fromLocal8Bit(said + process_.readAll());
            said += process_.readAll();
        }
        return {};
    }
    ~OwnCupsScheduler() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        childprocess::waitForEnd(process_);
    }

private:
    QProcess process_;
};

class ExcelOutput : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList opened;
    void SetUp() override {
        setOutputFolder(dir.filePath("Belgeler/DravonikYD"));
        setOpenHook([this](const QString& p) { opened << p; });
    }
    void TearDown() override {
        setOpenHook({});
        setOutputFolder({});
    }
    static Workbook sample() {
        Workbook b;
        b.sheet(1).setText("A1", "FATURA LİSTESİ");
        b.sheet(1).setNumber("B2", 1500.75);
        return b;
    }
    QStringList savedFiles() const {
        return QDir(dir.filePath("Belgeler/DravonikYD")).entryList({"*.xlsx"}, QDir::Files, QDir::Name);
    }
};

}  // namespace

TEST_F(ExcelOutput, ShownWorkbookIsSavedUnderTheReportNameAndTimeThenOpened) {
    const QString first = showToUser(sample(), "Fatura Listesi");
    const QString second = showToUser(sample(), "Fatura/Listesi");  // a slash cannot stand in a file name
    ASSERT_EQ(opened, (QStringList{first, second}));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(dir.filePath("Belgeler/DravonikYD")).absolutePath());
    EXPECT_TRUE(QRegularExpression("^Fatura Listesi_\\d{8}_\\d{6}(_\\d+)?\\.xlsx$").match(QFileInfo(first).fileName()).hasMatch())
        << first.toStdString();
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith("Fatura_Listesi_"));
    EXPECT_EQ(savedFiles().size(), 2);
    EXPECT_EQ(Workbook::open(first).sheet(1).text("A1"), "FATURA LİSTESİ");
    // Two outputs within one second do not overwrite each other.
    const QString third = showToUser(sample(), "Fatura Listesi");
    EXPECT_NE(third, first);
    EXPECT_EQ(savedFiles().size(), 3);
}

TEST_F(ExcelOutput, MissingPrinterIsAClearMessageAndTheWorkbookStays) {
    try {
        printToPrinter(sample(), "Böyle Bir Yazıcı Yok", "Fatura Listesi");
        FAIL() << "printed to a printer that does not exist";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::PrinterError);
        EXPECT_TRUE(e.text.contains("Böyle Bir Yazıcı Yok")) << e.text.toStdString();
        EXPECT_TRUE(e.text.contains("kaydedildi"));
    }
    EXPECT_EQ(savedFiles().size(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExcelOutput, PrintedWorkbookReachesTheCupsQueue) {
    if (officeProgram().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString lpadmin = findTool("lpadmin"), lpstat = findTool("lpstat");
    if (lpadmin.isEmpty() || lpstat.isEmpty()) GTEST_SKIP() << "the CUPS clients (lpadmin, lpstat) are not installed";
    OwnCupsScheduler cups;
    const QString reason = cups.start();
    if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    const QString queue = QStringLiteral("Muhasebe_PDF");
    const auto added = run(lpadmin, {"-p", queue, "-v", "file:///dev/null", "-E", "-m", "raw"});
    ASSERT_EQ(added.code, 0) << added.out.toStdString();
    ASSERT_TRUE(printerNames().contains(queue)) << printerNames().join(", ").toStdString();
    // Typed with spaces around and in other letters' case, it is still the queue.
    const QString job = printToPrinter(sample(), " muhasebe_pdf ", "Fatura Listesi");
    ASSERT_TRUE(job.startsWith(queue + "-")) << job.toStdString();
    EXPECT_TRUE(run(lpstat, {"-W", "all", "-o", queue}).out.contains(job));
    EXPECT_EQ(savedFiles().size(), 1);
}

TEST_F(ExcelOutput, WithoutLibreOfficeXlsAndPrintingAreRefusedClearly) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());  // nothing to be found
    const QString xls = dir.filePath("Kendi.xls");
    QFile(xls).open(QIODevice::WriteOnly);
    int importError = 0, printError = 0;
    try {
        importUserWorkbook(xls, dir.filePath("Sablon"));
    } catch (const AppError& e) {
        importError = e.number;
        EXPECT_TRUE(e.text.contains("LibreOffice")) << e.text.toStdString();
    }
    try {
        // Missing printer comes first when there is none at all; with one, LibreOffice is the reason.
        const QStringList printers = printerNames();
        printToPrinter(sample(), printers.isEmpty() ? QString("Yok") : printers.first(), "Liste");
    } catch (const AppError& e) {
        printError = e.number;
    }
    qputenv("PATH", path);
    EXPECT_EQ(importError, err::ExternalProgramMissing);
    EXPECT_TRUE(printError == err::ExternalProgramMissing || printError == err::PrinterError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Sablon/Kendi.xlsx")));
}

TEST_F(ExcelOutput, UsersOwnXlsxIsTakenAsItIsAndOtherKindsAreRefused) {
    const QString mine = dir.filePath("Benim Faturam.xlsx");
    sample().save(mine);
    const QString stored = importUserWorkbook(mine, dir.filePath("Sablon"));
    EXPECT_EQ(stored, QDir(dir.filePath("Sablon")).filePath("Benim Faturam.xlsx"));
    EXPECT_EQ(Workbook::open(stored).sheet(1).text("A1"), "FATURA LİSTESİ");

    const QString txt = dir.filePath("not.txt");
    QFile f(txt);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    try {
        importUserWorkbook(txt, dir.filePath("Sablon"));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::TemplateUnreadable);
    }
    // A broken xlsx does not replace the good template of the same name.
    QTemporaryDir other;
    QFile broken(QDir(other.path()).filePath("Benim Faturam.xlsx"));
    broken.open(QIODevice::WriteOnly);
    broken.write("broken");
    broken.close();
    EXPECT_THROW(importUserWorkbook(broken.fileName(), dir.filePath("Sablon")), AppError);
    EXPECT_EQ(Workbook::open(stored).sheet(1).text("A1"), "FATURA LİSTESİ");
}

TEST_F(ExcelOutput, UsersXlsIsConvertedWithLibreOffice) {
    if (officeProgram().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // An xls made by LibreOffice itself from one of our workbooks.
    const QString xlsx = dir.filePath("kaynak/Eski Şablon.xlsx");
    QDir().mkpath(dir.filePath("kaynak"));
    Workbook b;
    b.sheet(1).setText("A1", "ESKİ ŞABLON");
    b.sheet(1).setDate("B2", QDate(2024, 2, 29));
    b.sheet(1).merge("A1:C1");
    b.save(xlsx);
    const QString xls = convertWithOffice(xlsx, "xls", dir.filePath("xls"));
    ASSERT_TRUE(xls.endsWith(".xls"));

    const QString stored = importUserWorkbook(xls, dir.filePath("Sablon"));
    EXPECT_EQ(QFileInfo(stored).fileName(), "Eski Şablon.xlsx");
    Workbook t = Workbook::open(stored);
    Sheet s = t.sheet(1);
    EXPECT_EQ(s.text("A1"), "ESKİ ŞABLON");
    EXPECT_EQ(s.value("B2"), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(s.merges(), (QList<RangeAddress>{"A1:C1"}));
    // LibreOffice's own xlsx is filled and saved like ours.
    s.setText("A3", "dolduruldu");
    t.save(dir.filePath("dolu.xlsx"));
    if (xlsxcheck::python().isEmpty()) return;
    const auto d = xlsxcheck::dump(dir.filePath("dolu.xlsx"));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "A1"), "s:ESKİ ŞABLON");
    EXPECT_EQ(d.cell(1, "A3"), "s:dolduruldu");
    EXPECT_EQ(d.cell(1, "B2"), "d:2024-02-29T00:00:00");
}

namespace {

// "lp" and, where asked, "soffice" stand-ins first on PATH, and a printer list
// that needs no CUPS. The fake lp keeps its arguments one a line and a copy of
// the file it was given, and answers as CUPS does.
class ExcelFakePrint : public ExcelOutput {
protected:
    QTemporaryDir bin;
    QByteArray savedPath;
    void SetUp() override {
        ExcelOutput::SetUp();
        savedPath = qgetenv("PATH");
        writeScript("lp", QString(R"SH(#!/bin/sh
printf '%s\n' "$@" > '%1/lp-args'
for last in "$@"; do :; done
cp "$last" '%1/printed.pdf'
echo "request id is $2-7 (1 file(s))"
)SH").arg(bin.path()));
        qputenv("PATH", (bin.path() + ':').toLocal8Bit() + savedPath);
        setPrinterListHook([] { return QStringList{"Muhasebe_HP", "Depo"}; });
    }
    void TearDown() override {
        setPrinterListHook({});
        qputenv("PATH", savedPath);
        ExcelOutput::TearDown();
    }
    void writeScript(const QString& name, const QString& body) {
        QFile f(QDir(bin.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QStringList lpArgs() const {
        QFile f(QDir(bin.path()).filePath("lp-args"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

}  // namespace

TEST_F(ExcelFakePrint, WorkbookIsConvertedToPdfAndHandedToLpUnderTheQueuesOwnName) {
    if (officeProgram().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // The user types the queue name in another case, with spaces around it.
    const QString job = printToPrinter(sample(), "  muhasebe_hp ", "Fatura/Listesi Ağustos");
    EXPECT_EQ(job, "Muhasebe_HP-7");
    const QStringList args = lpArgs();
    ASSERT_EQ(args.size(), 5) << args.join(' ').toStdString();
    EXPECT_EQ(args.mid(0, 4), (QStringList{"-d", "Muhasebe_HP", "-t", "Fatura_Listesi Ağustos"}));
    EXPECT_TRUE(args[4].endsWith(".pdf")) << args[4].toStdString();
    QFile pdf(QDir(bin.path()).filePath("printed.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "lp was given no file";
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF")) << "lp was given no PDF";
    EXPECT_GT(pdf.size(), 500);
    EXPECT_EQ(savedFiles().size(), 1);
}

TEST_F(ExcelFakePrint, FailedConversionAndRefusedJobArePrinterErrors) {
    struct Case {
        const char* what;
        const char* soffice;  // the stand-in's script, nullptr for none
        const char* lp;       // replaces the recording lp when set
        int error;
        const char* mentioned;
    };
    const std::vector<Case> cases = {
        {"LibreOffice fails", "#!/bin/sh\necho 'Error: source file could not be loaded'\nexit 1\n", nullptr,
         err::PrinterError, "source file could not be loaded"},
        {"LibreOffice writes nothing", "#!/bin/sh\nexit 0\n", nullptr, err::PrinterError, "LibreOffice"},
        {"lp refuses the job",
         "#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; done\n"
         "printf '%%PDF-1.4\\n' > \"$out/$(basename \"$1\" .xlsx).pdf\"\n",
         "#!/bin/sh\necho 'lp: The printer or class is not shared.' >&2\nexit 1\n", err::PrinterError, "not shared"},
    };
    // Only lp on the path: LibreOffice is missing, which is no printer fault.
    qputenv("PATH", bin.path().toLocal8Bit());
    try {
        printToPrinter(sample(), "Depo", "Sevk Listesi");
        ADD_FAILURE() << "printed without LibreOffice";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::ExternalProgramMissing) << e.text.toStdString();
        EXPECT_TRUE(e.text.contains("LibreOffice")) << e.text.toStdString();
    }
    qputenv("PATH", (bin.path() + ':').toLocal8Bit() + savedPath);
    int saved = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeScript("soffice", QString::fromUtf8(c.soffice));
        if (c.lp) writeScript("lp", QString::fromUtf8(c.lp));
        ++saved;
        try {
            printToPrinter(sample(), "Depo", "Sevk Listesi");
            ADD_FAILURE() << "printed although it could not";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, c.error) << e.text.toStdString();
            EXPECT_TRUE(e.text.contains(QString::fromUtf8(c.mentioned))) << e.text.toStdString();
            EXPECT_TRUE(e.text.contains("Depo")) << e.text.toStdString();
            EXPECT_TRUE(e.text.contains("kaydedildi")) << e.text.toStdString();
        }
        EXPECT_EQ(savedFiles().size(), saved);
    }
    EXPECT_TRUE(lpArgs().isEmpty()) << "lp was called for a conversion that failed";
}

// A workbook shown on a machine set to English opens in LibreOffice on the
// program's own profile, whose locale is Turkish. The stand-in records what it
// was given and has the real LibreOffice read the file on that profile into
// the figures as shown (UTF-8, cells as shown); the report's name keeps its
// Turkish letters.
TEST_F(ExcelFakePrint, AShownWorkbookReadsInTurkishOnAMachineSetToEnglish) {
    const QString office = officeProgram();
    if (office.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // The stand-in says it is done through a FIFO: the test waits on it, not on a clock.
    const QString done = QDir(bin.path()).filePath("done");
    ASSERT_EQ(::mkfifo(QFile::encodeName(done).constData(), 0600), 0);
    const int fd = ::open(QFile::encodeName(done).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    writeScript("soffice", QString(R"SH(#!/bin/sh
for last in "$@"; do :; done
printf '%s\n' "$@" > '%1/office-args'
'%2' "$1" --headless --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' \
    --outdir '%1/shown' "$last" > '%1/office-out' 2>&1
echo done > '%1/done'
)SH").arg(bin.path(), office));
    setOpenHook({});
    const QByteArray lang = qgetenv("LANG"), all = qgetenv("LC_ALL"), data = qgetenv("XDG_DATA_HOME");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(bin.path()).filePath("data")));
    Workbook b;
    b.sheet(1).setText("A1", "CARİ EKSTRE");
    b.sheet(1).setNumber("A2", 69300);
    b.sheet(1).setNumber("B2", 1800);
    b.sheet(1).setNumber("C2", 38.5);
    b.sheet(1).setNumberFormat("A2:B2", "#,##0.00");
    b.sheet(1).setNumberFormat("C2", "#,##0.0000");
    const QString path = showToUser(b, "Cari Ekstre Ağustos");
    const QString profile = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/libreoffice";
    qputenv("LANG", lang);
    qputenv("LC_ALL", all);
    qputenv("XDG_DATA_HOME", data);
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, 120000);
    ::close(fd);
    ASSERT_EQ(ready, 1) << "LibreOffice was not started with the workbook";
    auto read = [&](const QString& name) {
        QFile f(QDir(bin.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QStringList args = read("office-args").split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(args.size(), 3) << args.join(u' ').toStdString();
    EXPECT_EQ(args.first(), "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded));
    EXPECT_EQ(args.last(), path);
    const QString csv = read("shown/" + QFileInfo(path).completeBaseName() + ".csv");
    EXPECT_EQ(csv.trimmed(), "CARİ EKSTRE,,\n\"69.300,00\",\"1.800,00\",\"38,5000\"") << read("office-out").toStdString();
}

// A wide list printed on a machine set to English: the paper shows Turkish
// figures, and the columns are scaled to one page wide with the title whole.
TEST_F(ExcelFakePrint, APrintedListReadsInTurkishAndFitsThePagesWidth) {
    if (officeProgram().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdftotext.isEmpty() || pdfinfo.isEmpty()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    const QByteArray lang = qgetenv("LANG"), all = qgetenv("LC_ALL");
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    Workbook b;
    Sheet s = b.sheet(1);
    s.setText("A1", "FATURA LİSTESİ 01.01.2024 - 31.12.2024");
    for (int c = 1; c <= 12; ++c) {
        s.setColumnWidth(c, 16);
        s.setText(CellAddress(3, c), QString("Sütun %1").arg(c));
    }
    s.setText("L3", "SON SÜTUN");
    s.setNumber("G4", 69300);
    s.setNumber("H4", 1800);
    s.setNumber("J4", 38.5);
    s.setNumberFormat("G4:H4", "#,##0.00");
    s.setNumberFormat("J4", "#,##0.0000");
    const QString job = printToPrinter(b, "Depo", "Fatura Listesi");
    qputenv("LANG", lang);
    qputenv("LC_ALL", all);
    EXPECT_EQ(job, "Depo-7");
    const QString pdf = QDir(bin.path()).filePath("printed.pdf");
    const auto text = run(pdftotext, {"-layout", pdf, "-"});
    ASSERT_EQ(text.code, 0) << text.out.toStdString();
    for (const char* figure : {"69.300,00", "1.800,00", "38,5000", "SON SÜTUN", "FATURA LİSTESİ 01.01.2024 - 31.12.2024"})
        EXPECT_TRUE(text.out.contains(QString::fromUtf8(figure))) << figure << " not in:\n" << text.out.toStdString();
    const auto info = run(pdfinfo, {pdf});
    EXPECT_TRUE(QRegularExpression("Pages:\\s+1\\n").match(info.out).hasMatch()) << info.out.toStdString();
    // The saved workbook carries the same page setup.
    EXPECT_TRUE(Workbook::open(QDir(dir.filePath("Belgeler/DravonikYD")).filePath(savedFiles().first())).sheet(1).fitsToPageWidth());
}
