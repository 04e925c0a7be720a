// What the user is told about a workbook: where it was saved when no program
// could open or print it, and that a printed one reached the printer.
#include <QDir>
#include <QTemporaryDir>

#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "session/reporter.h"
#include "support/windows/windowtest.h"

namespace {

// Both tests run the excel code under ui::trap with reports shown, so a thrown AppError arrives as
// text in messages. Hooks replace opening and the printer list, and each test clears the hooks it
// set.
class WorkbookMessages : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        showReports();
        excel::setOutputFolder(scratch.filePath("Belgeler"));
    }
    void TearDown() override {
        // The folder is set through a free function, not held by the fixture, so it would outlast
        // the test unless reset.
        excel::setOutputFolder({});
        WindowTest::TearDown();
    }
};

}  // namespace

TEST_F(WorkbookMessages, AWorkbookNoProgramCouldOpenIsNamedInTheMessage) {
    QString saved;
    // The hook keeps the path before it throws, so the message can be checked against the real
    // file name. It holds a reference to a local and must be cleared before the test returns.
    excel::setOpenHook([&saved](const QString& path) {
        saved = path;
        throw AppError(err::ExternalProgramMissing,
                       QStringLiteral("Çalışma kitabı kaydedildi ancak açılamadı; dosyayı kendiniz açabilirsiniz: ") + path);
    });
    ui::trap([] { excel::showToUser(excel::Workbook(), QStringLiteral("Fatura Listesi")); });
    excel::setOpenHook({});
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_EQ(messages.texts().size(), 1);
    const QString shown = messages.texts().first();
    EXPECT_TRUE(shown.startsWith(session::errorMessageText("429"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(saved)) << shown.toStdString();
    // Other failures keep the stored text alone.
    messages.clear();
    // Here the detail "/bir/yol" must not appear: the text equals the stored one for 53 exactly,
    // whereas 429 above is followed by the path.
    ui::trap([] { throw AppError(err::FileNotFound, QStringLiteral("/bir/yol")); });
    EXPECT_EQ(messages.texts(), QStringList{session::errorMessageText("53")});
}

TEST_F(WorkbookMessages, AJobHandedToThePrinterIsSaid) {
    // A LibreOffice that writes its PDF at once and an lp that takes the job.
    QTemporaryDir bin;
    const auto script = [&bin](const QString& name, const QByteArray& body) {
        QFile f(QDir(bin.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    // The loop shifts until one argument is left, the workbook, and keeps the value after --outdir
    // on the way. With "--outdir D X.xlsx" it writes D/X.pdf.
    script("soffice", "#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; done\n"
                      "printf '%%PDF-1.4\\n' > \"$out/$(basename \"$1\" .xlsx).pdf\"\n");
    // The second argument is echoed as the printer, so the reply "request id is Muhasebe_HP-3 (1
    // file(s))" yields the job name expected below.
    script("lp", "#!/bin/sh\necho \"request id is $2-3 (1 file(s))\"\n");
    const QByteArray path = qgetenv("PATH");
    // The scratch folder goes in front, so its two scripts are found before any installed program;
    // the old PATH stays behind it for basename.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    excel::setPrinterListHook([] { return QStringList{"Muhasebe_HP"}; });
    QString job;
    // The printer is asked for in lower case, while the job and the message carry the spelling of
    // the list.
    ui::trap([&job] { job = excel::printToPrinter(excel::Workbook(), QStringLiteral("muhasebe_hp"), QStringLiteral("Liste")); });
    excel::setPrinterListHook({});
    qputenv("PATH", path);
    EXPECT_EQ(job, "Muhasebe_HP-3");
    EXPECT_EQ(messages.texts(), QStringList{"Yazdırma işi \"Muhasebe_HP\" yazıcısına gönderildi."});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}
