#include "session/GIRIS.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QEventLoop>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <mutex>

#include "core/context.h"
#include "core/dayrates.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/db/folderlock.h"
#include "platform/db/openaside.h"
#include "platform/forms/basics.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/fileversion/fileversion.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"
#include "platform/text/turkish.h"
#include "session/companyfiles.h"
#include "session/fileversioninfo.h"
#include "session/login.h"
#include "session/program.h"
#include "session/regyaz.h"
#include "session/reporter.h"
#include "session/rights.h"
#include "session/setupsteps.h"
#include "session/store.h"
#include "session/workstation.h"


namespace {

const QString UserLayers = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
const QString MachineLayers = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
const QString UserLayer = QStringLiteral("WINXPSP2 RUNASADMIN");
const QString MachineLayer = QStringLiteral("WINXPSP2");

struct CompatValue {
    const QString& root;
    const QString& keyPath;
    const char* file;
    const QString& data;
};

// The six values, in the order they are written; the first two are the checked ones.
const CompatValue CompatValues[] = {
    {HKEY_CURRENT_USER, UserLayers, "DravonikYD.Exe", UserLayer},
    {HKEY_LOCAL_MACHINE, MachineLayers, "DravonikYD.Exe", MachineLayer},
    {HKEY_CURRENT_USER, UserLayers, "onlineupdate.Exe", UserLayer},
    {HKEY_CURRENT_USER, UserLayers, "KuvelYedek.exe", UserLayer},
    {HKEY_LOCAL_MACHINE, MachineLayers, "KuvelYedek.exe", MachineLayer},
    {HKEY_LOCAL_MACHINE, MachineLayers, "onlineupdate.Exe", MachineLayer},
};



// Queued, so that the window that asks is out of its own handler before the
// main window closes every window.
void endProgramSoon()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { session::EndProgram(); }, Qt::QueuedConnection);
}

// The company file's tables the login and the windows it opens read (the
// year, the amount patterns, the day's rates, the watch list's documents).
const QStringList LoginTables = {QStringLiteral("SIRKET"),       QStringLiteral("PARATANIM"),
                                 QStringLiteral("Kurlar"),       QStringLiteral("Arac_Tanim_Yd"),
                                 QStringLiteral("Sofor_Yd"),     QStringLiteral("Karne_Tanim")};

}  // namespace

QString session::programFolder()
{
    const QString start = QDir::currentPath();
    return start.endsWith(QLatin1Char('/')) ? start.chopped(1) : start;
}

GIRIS::GIRIS() : Form(QStringLiteral("GIRIS"))
{
    setTopLevel(true);
    setCaption(QStringLiteral("Giriş"));
    setFormSize(4455, 2235);
    setBackColor(ui::color(0x00C5E8EB));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Kullanıcı Adı"), 120, 240, 1455, 255},
        {Text1, "Text1", QString(), 2160, 120, 2055, 360},
        {Label2, "Label2", QStringLiteral("Şifre"), 120, 720, 1335, 255},
        {Text2, "Text2", QString(), 2160, 600, 2055, 360},
        {Label3, "Label3", QStringLiteral("Çalışılacak Şirket"), 120, 1200, 1935, 255},
        {Combo1, "Combo1", QString(), 2160, 1080, 2055, 360},
        {command1, "command1", QStringLiteral("Onayla"), 120, 1560, 1695, 495},
        {command2, "command2", QStringLiteral("Çıkış"), 2520, 1560, 1695, 495},
        {Frames1, "Frames1", QStringLiteral("Kullanıcı Girişi"), 0, 0, 1000, 800},
    });
    ui::place(Frames1, {{xxx, "xxx", QStringLiteral("X"), 120, 240, 375, 375}});
    Frames1->hide();
    QFont bold = f;
    bold.setBold(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, command1, command2})
        w->setFont(bold);

    Text1->setSuccessor(Text2);
    Text2->setSuccessor(Combo1);
    command1->onClick = [this] { Login(); };
    command2->onClick = [this] { unload(); };
    xxx->onClick = [this] { unload(); };
}

namespace {

// What the first login of a process would otherwise set up on the window's
// thread after "Onayla", with nothing answered meanwhile: the collation's
// table (the first collated comparison) and the TLS of the bank's rates (the
// dashboard's first transfer). Set up on a thread of its own while the login
// window waits for the name and password; a login that comes sooner waits
// only for what is not done yet.
void prepareFirstLogin()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QThreadPool::globalInstance()->start([] {
            text::prepareCollation();
            net::prepareSecureTransfers();
        });
    });
}

// Between the login's steps the program answers: paints and timers run, the
// clerk's input waits (the entry is disabled meanwhile), so no step's time
// adds to another's without an answer.
void answerMeanwhile()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Work that touches neither a window nor a connection (reading files) runs on
// a pool thread while the program answers as between the steps; what it
// throws comes back here.
void answerWhile(const std::function<void()>& work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    QThreadPool::globalInstance()->start([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace

void GIRIS::onLoad()
{
    // The login window is shown: no session stands until it grants one.
    db::setSessionCheck({});
    prepareFirstLogin();
    core::Session& s = core::session();
    // Steps up to the workstation: a failure there leaves nothing to log in to,
    // so it is reported and the program ends.
    try {
        if (QWidget* main = ui::mainWindow())
            main->show();
        ui::forms().open(QStringLiteral("MAIN"));
        ui::enableMainFrame(false);

        s.AppFolder = session::programFolder();
        s.PhotoBaseFolder = QDir::currentPath();
        checkFolderLocks();
        if (!compatibilityValuesInPlace()) {
            ui::msgBox(QStringLiteral("Sistem Yapılandırmanız Yenilendi.Programınız Yeniden Başlatılacak."));
            unload();
            return;
        }
        s.ConfigConnectionString = db::connectionString(s.AppFolder + QStringLiteral("/config.mdb"));
        s.DatabaseDialect = session::store::databaseDialect(db::Connection::open(s.ConfigConnectionString));
        s.WorkstationId = session::WorkstationId();
    } catch (...) {
        QString text;
        const int number = ui::errorNumber(std::current_exception(), &text);
        ui::reportError(number, text);
        unload();
        return;
    }
    ui::trap([this] { listCompanies(); });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Reads the two checked values; when either differs, writes all six. False when
// the program is to end for the restart, which is only when every write stuck:
// a store that cannot be written would otherwise end every start.
bool GIRIS::compatibilityValuesInPlace()
{
    const QString folder = core::session().AppFolder;
    auto name = [&](const CompatValue& v) { return folder + QLatin1Char('/') + QLatin1String(v.file); };
    if (RegReadString(CompatValues[0].root, CompatValues[0].keyPath, name(CompatValues[0])) == CompatValues[0].data
        && RegReadString(CompatValues[1].root, CompatValues[1].keyPath, name(CompatValues[1])) == CompatValues[1].data)
        return true;
    bool written = true;
    for (const CompatValue& v : CompatValues)
        written = RegWriteString(v.root, v.keyPath, name(v), v.data) && written;
    return !written;
}

// Before anything is written in the program folder: where its locks do not
// keep the workstations apart, the session only reads there (two writers at
// once would corrupt a company file without a word).
void GIRIS::checkFolderLocks()
{
    const QString folder = core::session().AppFolder;
    const db::FolderLockCheck check = db::checkFolderLocks(folder);
    readOnlyFolder_ = !check.locks;
    if (check.locks) {
        db::allowWritesIn(folder);
        return;
    }
    db::refuseWritesIn(folder);
    ui::msgBox(QStringLiteral("Program klasöründe dosya kilitleri çalışmıyor (%1): %2\n"
                              "Birden çok bilgisayar aynı anda kayıt yaparsa şirket dosyaları bozulabilir. "
                              "Bu oturumda bu klasöre kayıt yapılmayacak, veriler yalnızca okunabilir.\n"
                              "Paylaşımı dosya kilitleriyle (nobrl, nolock ya da local_lock seçenekleri olmadan) "
                              "bağlayınız.")
                   .arg(QDir::toNativeSeparators(folder), check.reason));
}

void GIRIS::listCompanies()
{
    const QString folder = core::session().AppFolder;
    Combo1->clearList();
    companyFiles_.clear();
    QDir dir(folder);
    if (!readOnlyFolder_) {
        for (const char* sub : {"MUHASEBE", "images"}) {
            const QString name = QString::fromLatin1(sub);
            if (!QFileInfo(dir.filePath(name)).isDir() && !dir.mkdir(name))
                throw AppError(err::PathFileAccess, folder + QLatin1Char('/') + name);
        }
        // What a creation or rename killed half-way left (not another workstation's
        // save in progress: only leftovers older than a few minutes).
        session::companyFiles().repairLeftovers(folder);
    }
    const QDir companies(dir.filePath(QStringLiteral("MUHASEBE")));
    // Name filters ignore letter case; hidden files are not listed.
    const QFileInfoList files =
        companies.entryInfoList({QStringLiteral("*.MDB")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : files) {
        Combo1->addItem(fi.fileName().chopped(4));
        companyFiles_ << fi.absoluteFilePath();
    }
    Combo1->setListIndex(-1);
}

void GIRIS::onActivate()
{
    Text1->setFocus();
}

void GIRIS::onUnload(bool&)
{
    // Leaving the login window by any way but a login ends the program; it must
    // never stay running with a disabled main window and nothing to log in with.
    if (!handedOver_)
        endProgramSoon();
}

void GIRIS::setEntryEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{command1, command2, Text1, Text2})
        w->setEnabled(on);
}

void GIRIS::keepUpdaterCurrent(const QString& updaterStamp)
{
    const QString target = core::session().AppFolder + QStringLiteral("/onlineupdate.Exe");
    if (FileVersionFrom(updaterStamp).FileVersion == session::UpdaterVersion)
        return;
    const QString url = net::updateUrl(QStringLiteral("onlineupdate.Exe"));
    if (url.isEmpty())
        return;
    // The user waits with the input held, so a slow or oversized answer is given
    // up on; not looked at: the login goes on whether or not the updater came.
    constexpr net::Limits UpdaterLimits{10000, 30000, 32 * 1024 * 1024};
    ui::ignoreErrors([&] { net::download(url, target, UpdaterLimits); });
}

void GIRIS::Login()
{
    setEntryEnabled(false);
    core::Session& s = core::session();
    // The stamps are found by reading the files through (megabytes for the
    // program): off the window's thread, and then looked at in the same order.
    const QString program = s.AppFolder + QStringLiteral("/DravonikYD.Exe");
    const QString updater = s.AppFolder + QStringLiteral("/onlineupdate.Exe");
    QString programStamp, updaterStamp;
    answerWhile([&] {
        programStamp = fileversion::read(program);
        updaterStamp = fileversion::read(updater);
    });
    s.ProgramVersion = FileVersionFrom(programStamp).FileVersion;
    keepUpdaterCurrent(updaterStamp);
    answerMeanwhile();
    bool closed = false;
    refusedAt_ = nullptr;
    if (!ui::trap([&] { closed = loginSteps(); })) {
        // A company that failed to open is not the open company.
        s.CompanyName.clear();
        s.CompanyConnectionString.clear();
    }
    if (!closed && isLoaded()) {
        setEntryEnabled(true);
        // The entry was disabled while the steps ran, which sent the focus to the company.
        if (refusedAt_ && refusedAt_->isEnabled() && refusedAt_->isVisible())
            refusedAt_->setFocus(Qt::OtherFocusReason);
    }
}

bool GIRIS::loginSteps()
{
    const bool haveCompanies = Combo1->listCount() > 0;
    const QString company = Combo1->text();
    if (!admitUser(company, haveCompanies))
        return false;
    if (!haveCompanies) {
        handOverToCompanyWindow();
        return true;
    }
    if (!openCompany(company))
        return false;
    enterCompany();
    return true;
}

// The company chosen, the user's access to it and the password; false (the
// field to mend in refusedAt_) when one of them is refused.
bool GIRIS::admitUser(const QString& company, bool haveCompanies)
{
    if (company.isEmpty() && haveCompanies) {
        ui::msgBox(QStringLiteral("LÜTFEN ŞİRKET SEÇİNİZ"));
        refusedAt_ = Combo1;
        return false;
    }
    // Granted or Refused; empty when the check itself failed, which was
    // reported already and is no refusal to show as well.
    const auto access = [&] {
        return company.trimmed().isEmpty() || !haveCompanies ? Granted : CheckCompanyAccess(Text1->text(), company);
    };
    const auto accessGranted = [&] {
        const QString a = access();
        if (a == Granted)
            return true;
        if (!a.isEmpty())
            ui::msgBox(QStringLiteral("Belirtilen Şirkete Giriş Yetkiniz Yok"));
        refusedAt_ = Combo1;
        return false;
    };
    // A company nobody may open waits for the administrator's login, which offers it.
    const bool withoutAccess = haveCompanies && session::companyFiles().withoutAccess().contains(company.trimmed());
    if (!withoutAccess && !accessGranted())
        return false;
    answerMeanwhile();
    const QString login = CheckLogin(Text1->text(), Text2->text());
    if (login != Granted) {
        if (!login.isEmpty())
            ui::msgBox(QStringLiteral("GİRİŞ ONAYLANMADI"));
        // A refused password is typed again from the start.
        Text2->setText(QString());
        refusedAt_ = Text2;
        return false;
    }
    answerMeanwhile();
    offerCompaniesWithoutAccess();
    return !withoutAccess || accessGranted();
}

// A first installation: the company window takes over and shows the login
// again once the first company is saved.
void GIRIS::handOverToCompanyWindow()
{
    core::Session& s = core::session();
    s.WorkingYear.clear();
    session::setPanel(session::WorkingYearPanel, QString());
    ui::enableMainFrame(true);
    if (ui::Form* w = ui::forms().open(QStringLiteral("SIRKETAC")))
        for (const char* b : {"YENI", "KAYDET", "SIL"})
            if (QWidget* button = w->findChild<QWidget*>(QString::fromLatin1(b)))
                button->setEnabled(true);
    handedOver_ = true;
    unload();
}

// Makes the chosen company the session's and checks its file; false (the
// company no longer the session's) when the file is refused.
bool GIRIS::openCompany(const QString& company)
{
    core::Session& s = core::session();
    // The file as it lies in the folder: its extension's letter case counts here.
    s.CompanyName = company.trimmed();
    s.CompanyConnectionString = db::connectionString(companyFiles_.value(Combo1->listIndex()));
    session::store::markConnected(db::Connection::open(s.ConfigConnectionString), s.UserCode);
    answerMeanwhile();
    const auto refuseCompany = [&](const QString& message) {
        s.CompanyName.clear();
        s.CompanyConnectionString.clear();
        ui::msgBox(message, ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    };
    const QString companyFile = QDir::toNativeSeparators(db::dataSource(s.CompanyConnectionString));
    try {
        // A damaged file is found here, before a save goes into it: the file's
        // header and schema and the tables the login reads, and every page
        // when a save was cut short there (see docs/session.md).
        checkCompanyFile();
        s.WorkingYear = session::companyFiles().workingYear(core::companyDb());
    } catch (const db::NewerSchema& e) {
        session::logError(e.number, e.text);
        return refuseCompany(QStringLiteral("\"%1\" şirketinin veritabanı bu programdan daha yeni bir sürümle "
                                            "kaydedilmiş: %2\nBu dosyayla çalışmak için programın yeni sürümünü "
                                            "kurunuz.")
                                 .arg(s.CompanyName, companyFile));
    } catch (const AppError& e) {
        if (e.number != err::DatabaseCorrupt && e.number != err::DatabaseFileNotFound)
            throw;
        // Which company it is matters more than the number.
        session::logError(e.number, e.text);
        return refuseCompany(QStringLiteral("\"%1\" şirketinin veritabanı açılamıyor: %2\n%3 Lütfen veritabanı "
                                            "onarımı ya da yedekten geri yükleme için yöneticinize başvurunuz.")
                                 .arg(s.CompanyName, companyFile,
                                      e.number == err::DatabaseCorrupt
                                          ? QStringLiteral("Dosya bozuk ya da bir veritabanı değil.")
                                          : QStringLiteral("Dosya bulunamadı.")));
    }
    session::setPanel(session::WorkingYearPanel, s.WorkingYear);
    answerMeanwhile();
    return true;
}

// The company open: its settings are read, the main window is handed the
// session and the login window closes.
void GIRIS::enterCompany()
{
    // Unreadable decimal settings (no PARATANIM row, a Null or negative count)
    // must not keep the user out of the company: the settings window is where
    // they are mended. The failure is reported once and the login goes on with
    // the patterns as they stand; postings still refuse to round without them.
    ui::trap([] { core::LoadNumberFormats(); });
    core::SetSqlDialect();

    if (ui::Form* dashboard = ui::forms().findLoaded(QStringLiteral("MAIN")))
        if (auto* label = dashboard->findChild<QLabel*>(QStringLiteral("Label4")))
            label->setText(QStringLiteral("AKTİF ŞİRKET  :  ") + core::session().CompanyName);
    answerMeanwhile();
    core::refreshDayRates();
    ui::enableMainFrame(true);
    handedOver_ = true;
    answerMeanwhile();

    openWatchList();
    answerMeanwhile();
    ui::ignoreErrors([] { ui::forms().load(QStringLiteral("YENILIKLER")); });
    unload();
}

// The whole file is read only where a journal left by a save cut short lies
// beside it; the hourglass shows and the program answers while it is read.
void GIRIS::checkCompanyFile()
{
    const QString& cs = core::session().CompanyConnectionString;
    if (!db::Connection::hotJournal(cs)) {
        // Opening parses the file's whole schema and each table's check reads
        // its pages: both off the window's thread, the program answering
        // meanwhile and between them.
        // Nothing the program answers meanwhile reads the company: the
        // dashboard waits for the login, the clerk's input is held.
        db::StepAside aside([] { answerMeanwhile(); });
        const db::OpenAside opening;
        db::Connection& company = core::companyDb();
        answerMeanwhile();
        company.quickCheck(LoginTables);
        return;
    }
    ui::Hourglass busy;
    db::StepAside aside([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    core::companyDb().quickCheck();
}

// A company file no user has an access row for (its creation was killed at
// the last moment, or its rows were lost) can be opened by nobody: the
// administrator is asked whether to take it.
void GIRIS::offerCompaniesWithoutAccess()
{
    core::Session& s = core::session();
    db::Connection& config = db::Connection::open(s.ConfigConnectionString);
    const std::optional<session::store::User> user = session::store::userByCode(config, s.UserCode);
    if (!user || user->ADM != 1)
        return;
    for (const QString& code : session::companyFiles().withoutAccess()) {
        if (ui::msgBox(QStringLiteral("\"%1\" şirketinin veritabanı (MUHASEBE/%1.MDB) var, ancak hiçbir kullanıcının "
                                      "bu şirkete giriş yetkisi yok. Şirkete giriş yetkisi size verilsin mi?")
                           .arg(code),
                       ui::Buttons::YesNo, ui::Icon::Question)
            == ui::Answer::Yes)
            session::store::grantCompanyAccess(config, s.UserCode, code);
    }
}

// The watch list of expiring documents comes to the front only when it lists
// something; without rights it stays away without a word.
void GIRIS::openWatchList()
{
    const QString code = QStringLiteral("BELGEKONTROL");
    if (!ui::forms().isRegistered(code))
        return;
    const int answer = GetModuleRights(code);
    if (answer == rights::NeedsApproval) {
        if (ui::msgBox(QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"), ui::Buttons::YesNo,
                       ui::Icon::Question)
            == ui::Answer::Yes)
            ModuleApproval(code);
        return;
    }
    if (answer != rights::Full && answer != rights::ReadOnly)
        return;
    answerMeanwhile();
    ui::Form* w = ui::forms().load(code);
    if (!w)
        return;
    auto* grid = dynamic_cast<ui::FlexGrid*>(w->findChild<QWidget*>(QStringLiteral("GRID1")));
    // The document kind in column 0 is never empty for a listed document (the
    // holder may be: a carnet not handed out yet).
    if (grid && grid->Rows() > 1 && grid->Cols() > 0 && !grid->TextMatrix(1, 0).isEmpty()) {
        w->showWindow();
        w->bringToFront();
        if (QMdiSubWindow* sub = w->subWindow())
            sub->showNormal();
    } else {
        w->unload();
    }
}
