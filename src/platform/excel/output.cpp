#include "platform/excel/output.h"

#include "platform/apperror.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace excel {

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

std::function<void(const QString&)>& openHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// A report name made safe as a file name on every desktop.
QString fileSafe(const QString& name) {
    QString s = name.trimmed();
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    s.replace(bad, QStringLiteral("_"));
    return s.isEmpty() ? QStringLiteral("Rapor") : s;
}

std::function<void(const QString&, const QString&)>& printedHook() {
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}

// The hourglass while the program waits for LibreOffice (a conversion takes
// many seconds); nothing without a window system.
class WaitCursor {
public:
    WaitCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

std::function<QStringList()>& printerListHook() {
    static std::function<QStringList()> hook;
    return hook;
}

struct RunResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QString output;
};

RunResult run(const QString& program, const QStringList& args, int timeoutMs,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    p.start(program, args);
    RunResult r;
    if (!p.waitForStarted()) return r;
    r.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.timedOut = true;
        r.output = QString::fromLocal8Bit(p.readAll());
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// LibreOffice takes its language and its number and date forms from the
// environment, whatever locales the machine has generated: a page printed on a
// machine set to English reads 69.300,00 all the same.
QProcessEnvironment turkishEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LANG"}) env.insert(QString::fromLatin1(name), QStringLiteral("tr_TR.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("tr"));
    return env;
}

// The LibreOffice profile of the workbooks shown on the screen: the program's
// own, its locale set to Turkish, so that they read 69.300,00 as the printed
// page does whatever the machine's language. (A Turkish environment, as the
// printer's conversion takes, would need the Turkish locale generated for
// LibreOffice to read a name such as "Ağustos"; the printer's copy has a plain
// name.) A LibreOffice the user runs on their own profile is not asked: it
// would show the file with its own locale's numbers. A setting the user later
// changes in this profile stays theirs.
QString shownProfile() {
    const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("libreoffice"));
    const QString settings = QDir(dir).filePath(QStringLiteral("user/registrymodifications.xcu"));
    QByteArray text;
    if (QFile f(settings); f.open(QIODevice::ReadOnly)) text = f.readAll();
    if (text.contains("ooSetupSystemLocale")) return dir;
    const QByteArray turkish =
        "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\">"
        "<value>tr-TR</value></prop></item>\n";
    if (text.contains("</oor:items>"))
        text.replace("</oor:items>", turkish + "</oor:items>");
    else
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
               turkish + "</oor:items>\n";
    // Unwritable, LibreOffice could not keep its profile there either: it says so itself.
    QDir().mkpath(QFileInfo(settings).path());
    if (QSaveFile f(settings); f.open(QIODevice::WriteOnly)) {
        f.write(text);
        f.commit();
    }
    return dir;
}

// Opens the file in LibreOffice on the profile above; false when LibreOffice is
// not installed or does not start.
bool openInOffice(const QString& path) {
    const QString office = officeProgram();
    if (office.isEmpty()) return false;
    return QProcess::startDetached(
        office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(shownProfile()).toString(QUrl::FullyEncoded),
                 QStringLiteral("--norestore"), path});
}

}  // namespace

QString storedTemplateName(const QString& systemName) {
    if (systemName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return systemName + 'x';
    return systemName;
}

QString outputFolder() {
    QString folder = folderOverride();
    if (folder.isEmpty()) {
        QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (docs.isEmpty()) docs = QDir::homePath();
        folder = QDir(docs).filePath(QStringLiteral("DravonikYD"));
    }
    if (!QDir().mkpath(folder))
        throw AppError(err::PathFileAccess, QStringLiteral("Çıktı klasörü oluşturulamadı: %1").arg(folder));
    return folder;
}

void setOutputFolder(const QString& folder) { folderOverride() = folder; }

QString saveOutput(const Workbook& book, const QString& reportName) {
    const QDir dir(outputFolder());
    const QString base = fileSafe(reportName) + '_' +
                         sysclock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = dir.filePath(base + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1_%2.xlsx").arg(base).arg(n));
    book.save(path);
    return path;
}

QString showToUser(const Workbook& book, const QString& reportName) {
    const QString path = saveOutput(book, reportName);
    if (openHook()) {
        openHook()(path);
        return path;
    }
    if (!openInOffice(path) && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw AppError(err::ExternalProgramMissing,
                       QStringLiteral("Çalışma kitabı kaydedildi ancak açılamadı; dosyayı kendiniz açabilirsiniz: %1").arg(path));
    return path;
}

void setOpenHook(std::function<void(const QString& path)> hook) { openHook() = std::move(hook); }

QStringList printerNames() {
    if (printerListHook()) return printerListHook()();
    return QPrinterInfo::availablePrinterNames();
}

void setPrinterListHook(std::function<QStringList()> hook) { printerListHook() = std::move(hook); }

QString officeProgram() {
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!p.isEmpty()) return p;
    }
    return {};
}

namespace {

QString convert(const QString& source, const QString& format, const QString& outDir,
                const QProcessEnvironment& env) {
    const QString office = officeProgram();
    if (office.isEmpty())
        throw AppError(err::ExternalProgramMissing, QStringLiteral("LibreOffice kurulu değil; dosya dönüştürülemedi."));
    // A profile of its own keeps the conversion away from a LibreOffice the user has open.
    QTemporaryDir profile;
    const QStringList args = {
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
        QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, source};
    const int timeoutMs = 180000;
    const RunResult r = run(office, args, timeoutMs, env);
    const QString ext = format.section(':', 0, 0);
    const QString out = QDir(outDir).filePath(QFileInfo(source).completeBaseName() + '.' + ext);
    if (!r.started)
        throw AppError(err::ExternalProgramMissing, QStringLiteral("LibreOffice başlatılamadı: %1").arg(office));
    if (r.timedOut)
        throw AppError(err::TemplateUnreadable,
                       QStringLiteral("LibreOffice dosyayı %1 dakikada dönüştüremedi, işlem durduruldu: %2")
                           .arg(timeoutMs / 60000).arg(source));
    if (r.exitCode != 0 || !QFileInfo(out).isFile() || QFileInfo(out).size() == 0)
        throw AppError(err::TemplateUnreadable,
                       QStringLiteral("LibreOffice dosyayı dönüştüremedi: %1\n%2").arg(source, r.output.trimmed()));
    return out;
}

}  // namespace

QString convertWithOffice(const QString& source, const QString& format, const QString& outDir) {
    return convert(source, format, outDir, QProcessEnvironment::systemEnvironment());
}

QString printToPrinter(const Workbook& book, const QString& printer, const QString& reportName) {
    // A wide list would run its columns on to a second band of pages, its title cut.
    for (int i = 1; i <= book.sheetCount(); ++i) book.sheet(i).setFitToPageWidth();
    const QString path = saveOutput(book, reportName);
    const QString typed = printer.trimmed();
    // CUPS ignores case in queue names; lp gets the queue's own spelling.
    QString name;
    if (!typed.isEmpty()) {
        for (const QString& queue : printerNames()) {
            if (queue.compare(typed, Qt::CaseInsensitive) == 0) {
                name = queue;
                break;
            }
        }
    }
    if (name.isEmpty())
        throw AppError(err::PrinterError,
                       QStringLiteral("\"%1\" adlı yazıcı bulunamadı. Çalışma kitabı kaydedildi: %2").arg(typed, path));
    if (officeProgram().isEmpty())
        throw AppError(err::ExternalProgramMissing,
                       QStringLiteral("Yazdırmak için LibreOffice gerekli, ancak kurulu değil. Çalışma kitabı kaydedildi: %1").arg(path));
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        throw AppError(err::ExternalProgramMissing,
                       QStringLiteral("Yazdırma komutu (lp) bulunamadı. Çalışma kitabı kaydedildi: %1").arg(path));
    QTemporaryDir temp;
    QString pdf;
    std::optional<WaitCursor> waiting(std::in_place);
    try {
        // Under a Turkish locale the machine may not have generated, LibreOffice
        // reads file names as ASCII: it converts a copy under a plain name.
        const QString plain = QDir(temp.path()).filePath(QStringLiteral("baski.xlsx"));
        if (!QFile::copy(path, plain))
            throw AppError(err::PathFileAccess, QStringLiteral("Yazdırılacak kopya oluşturulamadı: %1").arg(plain));
        pdf = convert(plain, QStringLiteral("pdf"), temp.path(), turkishEnvironment());
    } catch (const AppError& e) {
        // Without LibreOffice it stays a missing program; a failed conversion is a failed print.
        const int number = e.number == err::ExternalProgramMissing ? err::ExternalProgramMissing : err::PrinterError;
        throw AppError(number, QStringLiteral("\"%1\" yazıcısına gönderilemedi: yazdırılacak PDF hazırlanamadı.\n%2"
                                              "\nÇalışma kitabı kaydedildi: %3").arg(name, e.text, path));
    }
    const RunResult r = run(lp, {QStringLiteral("-d"), name, QStringLiteral("-t"), fileSafe(reportName), pdf}, 60000);
    if (!r.started || r.exitCode != 0) {
        const QString cause = r.timedOut ? QStringLiteral("lp bir dakika içinde yanıt vermedi.") : r.output.trimmed();
        throw AppError(err::PrinterError, QStringLiteral("Yazıcıya gönderilemedi (%1): %2\nÇalışma kitabı kaydedildi: %3")
                                              .arg(name, cause, path));
    }
    static const QRegularExpression id(QStringLiteral("request id is (\\S+)"));
    const auto m = id.match(r.output);
    const QString job = m.hasMatch() ? m.captured(1) : QString();
    waiting.reset();
    if (printedHook()) printedHook()(name, job);
    return job;
}

void setPrintedHook(std::function<void(const QString& printer, const QString& job)> hook) {
    printedHook() = std::move(hook);
}

QString importUserWorkbook(const QString& source, const QString& folder) {
    const QFileInfo fi(source);
    if (!fi.isFile()) throw AppError(err::FileNotFound, QStringLiteral("Şablon dosyası bulunamadı: %1").arg(source));
    const QString ext = fi.suffix().toLower();
    if (!QDir().mkpath(folder))
        throw AppError(err::PathFileAccess, QStringLiteral("Şablon klasörü oluşturulamadı: %1").arg(folder));
    const QString dest = QDir(folder).filePath(fi.completeBaseName() + QStringLiteral(".xlsx"));
    QTemporaryDir temp;
    QString ready;
    if (ext == QStringLiteral("xlsx")) {
        ready = fi.absoluteFilePath();
    } else if (ext == QStringLiteral("xls") || ext == QStringLiteral("ods")) {
        if (officeProgram().isEmpty())
            throw AppError(err::ExternalProgramMissing,
                           QStringLiteral("\"%1\" dosyasını dönüştürmek için LibreOffice gerekli, ancak kurulu değil. "
                                          "Lütfen dosyayı xlsx olarak kaydedip tekrar seçiniz.").arg(fi.fileName()));
        ready = convertWithOffice(fi.absoluteFilePath(), QStringLiteral("xlsx"), temp.path());
    } else {
        throw AppError(err::TemplateUnreadable,
                       QStringLiteral("\"%1\" bir çalışma kitabı değil; xlsx, xls ya da ods dosyası seçiniz.").arg(fi.fileName()));
    }
    Workbook::open(ready);  // refuses a file that is no workbook before it replaces a good template
    if (QFileInfo(ready).canonicalFilePath() != QFileInfo(dest).canonicalFilePath()) {
        const QString part = dest + QStringLiteral(".part");
        QFile::remove(part);
        if (!QFile::copy(ready, part) ||
            std::rename(QFile::encodeName(part).constData(), QFile::encodeName(dest).constData()) != 0) {
            QFile::remove(part);
            throw AppError(err::PathFileAccess, QStringLiteral("Şablon kopyalanamadı: %1").arg(dest));
        }
    }
    return dest;
}

}  // namespace excel
