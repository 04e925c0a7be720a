/*
 * Runs the program's windows inside a test: the main frame is real, while the folders, registry,
 * update server and error reports are redirected to places the test owns. The constructor installs
 * these redirections before it builds the frame, and the destructor takes them down again. Between
 * the two, a test either fills the session directly or goes through the login window by keyboard
 * and mouse. After the test body, the company files still in the folder are checked for ledger
 * faults, and disagreements that were not declared on purpose fail the test.
 */
#include "windowtest.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QTableView>
#include <QUrl>
#include <map>

#include "company/templates.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/setup.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/fileversion/fileversion.h"
#include "platform/forms/combobox.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"
#include "platform/registry/registry.h"
#include "session/GIRIS.h"
#include "session/program.h"
#include "session/setupsteps.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"
#include "shell/shell.h"
#include "support/platform/keys.h"
#include "support/ledger.h"
#include "support/processstate.h"

// ---- stand-ins ---------------------------------------------------------------------

StandInWindow::StandInWindow(const QString& code, const QStringList& buttons) : Form(code) {
    // The code doubles as the caption, and each button's object name doubles as its text, which is
    // how a test finds it again through button().
    setCaption(code);
    setFormSize(6000, 3000);
    // With key preview the form sees keys that go to its controls, so Return pressed in the entry
    // box reaches onKeyDown too.
    setKeyPreview(true);
    ui::place(this, {{entry, "TxtGiris", "", 120, 600, 2000, 315}});
    int left = 120;
    for (const QString& name : buttons) {
        auto* b = new ui::Button(this);
        b->setObjectName(name);
        b->setText(name);
        // Buttons are 1100 twips wide and start 1200 apart, which leaves a gap of 100: the first
        // is at 120, the second at 1320.
        b->setGeometryTwips(left, 120, 1100, 375);
        left += 1200;
        if (name == QLatin1String("BtnYeni") || name == QLatin1String("YENI"))
            b->onClick = [this] { ++newRecordPresses; };
    }
}

ui::Button* StandInWindow::button(const QString& name) const { return findChild<ui::Button*>(name); }

// Only counts; the code is passed by reference but left unchanged, so the key is not swallowed
// here.
void StandInWindow::onKeyDown(int& code, int) {
    if (code == ui::key::Return) ++enterPresses;
}

// Gives the shape kept under a number, creating an empty one on first use. The map lives as long
// as the process, and its references stay valid when further shapes are added, so a caller may
// hold on to one.
StandInShape& standInShape(int n) {
    static std::map<int, StandInShape> shapes;
    return shapes[n];
}

// ---- the fixture ----------------------------------------------------------------------

WindowTest::WindowTest() {
    // The message script knows nothing of the test framework; this hook turns what it reports into
    // a failure of the running test. It captures nothing of the fixture, so it may outlive it.
    ui::MessageScript::setFailureHook([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    messages.byDefault(ui::Answer::Ok);
    // Saved before the change below, because the working directory belongs to the whole process
    // and the destructor has to put it back.
    oldCurrent_ = QDir::currentPath();
    QDir::setCurrent(folder.path());
    registry::setBaseFolder(scratch.filePath(QStringLiteral("registry")));
    // The error log goes to the scratch folder, not the user's own.
    oldStateHome_ = qgetenv("XDG_STATE_HOME");
    // The old value was read just before. It is null when the variable was not set, which the
    // destructor tells apart from a variable set to an empty text.
    qputenv("XDG_STATE_HOME", scratch.filePath(QStringLiteral("state")).toLocal8Bit());
    // The update server: a folder holding a current updater.
    QDir(scratch.path()).mkdir(QStringLiteral("update"));
    fileversion::writeStampedFile(scratch.filePath(QStringLiteral("update/onlineupdate.Exe")),
                                  QStringLiteral("1.0.0.4"));
    // A file URL makes the update folder answer in place of a web server; serveTemplate adds its
    // workbooks to the same folder.
    net::setUpdateBaseUrl(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("update"))).toString());
    // No test reaches the central bank: a refused loopback port fails at once.
    shell::setRatesBaseUrl(QStringLiteral("http://127.0.0.1:1/"));
    RatesValid = false;
    // The session starts empty, as the program's: the login's load (or logIn)
    // fills it, the program folder included.
    resetProcessState();

    shell::registerProgramWindows();
    // Setting an empty reporter hands back the installed one, which the wrapper below needs for
    // passing reports on. This has to follow registerProgramWindows, or the wrapper would hold
    // whatever reporter was there before.
    const ui::ErrorReporter program = ui::setErrorReporter({});   // ReportError, as the program installed it
    // Each report is stored as number, space, text, the form reportedNumbers takes apart. It goes
    // on to the program's own reporter only while showReports_ is set, so by default a report is
    // recorded without being shown.
    ui::setErrorReporter([this, program](int number, const QString& text) {
        errors << QStringLiteral("%1 %2").arg(number).arg(text);
        if (showReports_) program(number, text);
    });
    // A request to end the program is counted, so the test process goes on and the test can check
    // the count.
    session::setProgramEndHandler([this] { ++programEnds; });

    // Built only after the session reset, the window registration and the handlers, so that
    // whatever it reports or asks for while being made already reaches the fixture.
    frame = std::make_unique<MDIForm1>();
    frame->resize(1024, 768);
    keys::show(frame.get());
    frame->setEnabled(true);
}

// Undoes the constructor, with the windows going first and the database connections near the end.
// The fixture's own members, the program folder among them, are destroyed only after this body, so
// the files are still there while the windows unload and the connections close.
WindowTest::~WindowTest() {
    if (catchingWorkbooks_) {
        excel::setOpenHook({});
        excel::setOutputFolder({});
    }
    // This handler captures the fixture. It is dropped before the windows unload, so an end
    // request made while they close is no longer counted.
    session::setProgramEndHandler({});
    ui::forms().unloadAll();
    for (const QString& code : standInCodes_) ui::forms().unregisterWindow(code);
    // Lets pending events run while the frame still exists, since windows just unloaded may have
    // left some behind.
    keys::settle();
    frame.reset();
    // Follows the frame's destruction, so reports made while the windows and the frame go down
    // still land in errors. It must not be left out: the reporter captures the fixture.
    ui::setErrorReporter({});
    resetProcessState();
    QDir::setCurrent(oldCurrent_);
    // Comes after the last step that could still use a database, and before the program folder
    // goes away with the members.
    db::Connection::closeAll();
    if (oldStateHome_.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", oldStateHome_);
}

// From here on workbooks are written below the scratch folder, and their paths are collected in
// opened where the program would open them. The flag tells the destructor to reset both settings,
// because the hook captures the fixture.
void WindowTest::catchWorkbooks() {
    excel::setOutputFolder(scratch.filePath(QStringLiteral("Belgeler")));
    excel::setOpenHook([this](const QString& path) { opened << path; });
    catchingWorkbooks_ = true;
}

namespace {
// The macro must be a string literal: it is joined to the rest of the path at compile time, and
// only then does the name replace %1.
excel::Workbook builtTemplate(const QString& name) {
    return excel::buildFromSourceFile(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/%1.tpl").arg(name));
}
}  // namespace

// Puts the built workbook where the update address points, as name.xlsx, so the program can fetch
// it as from the server. placeTemplate instead puts it straight into the program folder.
void WindowTest::serveTemplate(const QString& name) {
    builtTemplate(name).save(scratch.filePath(QStringLiteral("update/%1.xlsx").arg(name)));
}

void WindowTest::placeTemplate(const QString& name) {
    // Where templatePath finds it once the session names the folder.
    builtTemplate(name).save(
        QDir(folder.filePath(QStringLiteral("Sablon"))).filePath(excel::storedTemplateName(name + QStringLiteral(".xls"))));
}

namespace {

// The tests written before the agreement check that seed, on purpose, states
// no document leaves: load lines, invoices or cards changed by raw SQL as
// another workstation or tool would, tables emptied between the cases of a
// table, fuel and expenses of shipments the test never made. Each names the
// disagreements it leaves, so any other one still fails it. A new test says
// so itself (leavesDisagreement).
const std::map<std::string, QStringList>& seededBefore() {
    // The key is the suite name, a dot and the test name. The values are compared as whole texts,
    // closing record number included, so the same kind of disagreement on another record still
    // fails the test.
    static const std::map<std::string, QStringList> tests{
        // The loader reads an advance's amounts from its money line, not the row's Tutar (set to 0 here).
        {"ShipmentAdvances.LoaderReadsLiveLinesWithTheirCards",
         {"avans satırının tutarı kaydından farklı: 2", "avans satırının tutarı kaydından farklı: 3",
          "avans satırının tutarı kaydından farklı: 4"}},
        // A trip expense row of an older file, its VAT posting not named: its payment covers a VAT it does not name.
        {"VoucherShipmentVat.ATripExpenseOfUnknownVatPassesOverTheVouchersEarlierOne",
         {"masrafın ödeme tutarı masraf ve KDV tutarından farklı: 4"}},
        {"InvoicingTest.TheStoreListsOnlyTheDebtorsUninvoicedCompleteLinesOfTheRange",
         {"yük satırının gelir kaydı canlı değil: 6", "faturalı yük satırının canlı faturası yok: 5"}},
        {"InvoiceSave.ALineInvoicedElsewhereAfterTheListing",
         {"faturalı yük satırının canlı faturası yok: 2"}},
        {"InvoiceSave.DeleteCancelsPostingsAndInstalmentsAndReturnsTheLines",
         {"faturalı yurt içi satırının canlı faturası yok: 2"}},
        {"VoucherFaults.TripExpensesAreLeftToTheShipmentWindow",
         {"silinmiş seferin masrafı canlı: 2"}},
        {"PanelCurrency.AYtlCardsPanelOpensInItsLinesCurrency",
         {"canlı gelir kaydının yük satırı yok: 1", "canlı gelir kaydının yük satırı yok: 2"}},
        {"StatementStore.TheListHoldsTheAccountsUninvoicedLinesOfThePeriodOnly",
         {"faturalı yük satırının canlı faturası yok: 6"}},
        {"StatementStore.RefusalsWriteNothing",
         {"faturalı yük satırının canlı faturası yok: 2"}},
        {"StatementStore.ANumberOnlyDeletedHeadersCarryIsTakenAndAStockItemGetsItsClassAndLot",
         {"yük satırının gelir kaydı canlı değil: 1"}},
        {"StatementStore.AnUnmarkedLineAnotherInvoiceTookKeepsItsStampAndDomesticLinesAreStamped",
         {"faturalı yük satırının canlı faturası yok: 2"}},
        {"TripSums.KeptTripsGiveTheRowsOfTheirLines",
         {"yük satırının gelir kaydı canlı değil: 10060", "canlı gelir kaydının yük satırı yok: 60", "canlı gelir kaydının yük satırı yok: 21"}},
        {"CoverRead.TheKeptSumsGiveTheRowsOfTheLines",
         {"yük satırının gelir kaydı canlı değil: 3"}},
        {"CoverSums.AFileFromBeforeTheSumsGetsThemFilledFromItsLines",
         {"yük satırının gelir kaydı canlı değil: 4"}},
        {"CoverSummary.ListsTheYearsLinesPerUnloadingCountryWithTheirTotals",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.TheCountryFilterTakesTheNameAsTyped",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.AChangedDateAppliesOnReturningToTheWindow",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.AReturnReadsAgainWhenAnotherWorkstationSavedLines",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.ReadsAtTheOpeningAtGosterAndAtAChangedRangeOnly",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.TheWindowShowsBeforeItsOpeningRead",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.TheWorkbookCarriesTheRowsFromRowThreeAndTheTotalsBelow",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.TheListTheWorkbookAndClosingLeaveBothDatabasesAsTheyWere",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"CoverSummary.EscEndsALongReadAndTheGridKeepsWhatItShowed",
         {"yük satırının gelir kaydı canlı değil: 5"}},
        {"ListStore.EachCriterionKeepsItsLines",
         {"faturalı yük satırının canlı faturası yok: 2"}},
        {"ListStore.DeletedAndMissingPartsShowAsTheListShowsThem",
         {"yük satırının gelir kaydı canlı değil: 2"}},
        {"IncomeExpenseStore.ViewsSumTheLiveRowsOfTheRangePerVehicleUnderTheUsersNames",
         {"yük satırının gelir kaydı canlı değil: 4", "masraf satırının kaydında tutar satırı yok: 9"}},
        {"IncomeExpenseStore.TheTypeTableCountsLiveExpensesOfTheKindsVehiclesByName",
         {"masraf satırının kaydında tutar satırı yok: 4", "masraf satırının kaydında tutar satırı yok: 9"}},
        {"IncomeExpenseStore.TheDrillDownCountsOnePlatesKnownTypesWithMoney",
         {"masraf satırının kaydında tutar satırı yok: 4"}},
        {"IncomeExpenseSums.AmountsTakenAwayAgainLeaveExactZeros",
         {"masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.ItReadsItsTablesOncePerFillAndNotWhenBroughtForward",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.GosterShowsIncomeExpenseAndProfitPerPlateWithTheTotalsAndTheTypes",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.YurticiDahilAddsTheDomesticTablesAndUntickingRemovesThem",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.DatesOptionsPlateAndBoxChangeNothingUntilGoster",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.AClickAndTheArrowKeysShowTheTypesOfTheRowTheyReach",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.TheDrillDownAndTheTitleKeepTheRangeOfTheLastFill",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.ItKeepsToItsOwnViewsWhateverPrefixAnotherWindowSets",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.RowsWithAnEmptyPlateOrTypeNameCountAndAreWritten",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.TheWorkbookCopiesTheTablesAndTotalsAsShown",
         {"yük satırının gelir kaydı canlı değil: 2"}},
        {"IncomeExpenseWindow.TablesDrillDownWorkbookAndClosingLeaveBothFilesAsTheyWere",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.EscEndsALongFillAndEveryGridKeepsWhatItShowed",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
        {"IncomeExpenseWindow.EscDuringTheTypeReadKeepsThePeriodShownWhole",
         {"yük satırının gelir kaydı canlı değil: 2", "masraf satırının kaydında tutar satırı yok: 7"}},
    };
    return tests;
}

// Gives the texts listed for a test, or an empty list for a test without an entry or when no test
// is running. A parameterized test's name carries a suffix such as /0, which a key would have to
// include.
QStringList seededBy(const ::testing::TestInfo* test) {
    if (!test) return {};
    const auto found = seededBefore().find(std::string(test->test_suite_name()) + '.' + test->name());
    return found == seededBefore().end() ? QStringList() : found->second;
}

}  // namespace

// Runs after the test body and before the destructor, while the folder and its connections still
// exist. Ledger faults fail the test in any case; disagreements do so only when neither the test
// nor the table names them. The last step looks the other way round, for listed disagreements that
// did not turn up.
void WindowTest::TearDown() {
    const QDir companies(folder.filePath(core::kCompanyFolder));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QStringList listed = seededBy(test);
    QStringList left;   // every disagreement the company files hold
    for (const QString& file : companies.entryList({QStringLiteral("*") + core::kCompanyExtension}, QDir::Files)) {
        // The file name without its extension is the company code: TEST plus the extension gives
        // TEST.
        const QString code = file.left(file.size() - core::kCompanyExtension.size());
        QStringList faults;
        try {
            db::Connection& c = folder.company(code);
            const db::ReadTransaction snapshot(c);   // both checks on one read lock
            faults = testledger::ledgerFaults(c);
            // What the test declared itself and what the table lists count alike here. Only the
            // table's entries are later required to turn up.
            const QStringList seeded = seededDisagreements_ + listed;
            for (const QString& fault : testledger::agreementFaults(c)) {
                // Kept even when it is seeded, as the check at the end needs to see which listed
                // disagreements really occurred.
                left << fault;
                if (!seeded.contains(fault)) faults << fault;
            }
        } catch (const AppError&) {
            continue;   // a file the test made unreadable on purpose holds no ledger to check
        }
        // A failure added here marks the test as failed, so the check below is then skipped and
        // one broken ledger does not also bring up complaints about the table.
        for (const QString& fault : faults)
            ADD_FAILURE() << "ledger of " << code.toStdString() << ": " << fault.toStdString();
    }
    // A test the table lists still leaves what it lists: one that no longer
    // does leaves the table covering a fault nobody makes, so it fails until
    // its entry goes.
    if (test && !test->result()->Skipped() && !test->result()->Failed())
        for (const QString& fault : listed)
            if (!left.contains(fault))
                ADD_FAILURE() << "listed as leaving a disagreement on purpose, no longer leaves it: "
                              << fault.toStdString() << " (it leaves: " << left.join(QStringLiteral("; ")).toStdString() << ")";
}

// Brings the session to the state after a login without showing the login window. It may be called
// again, for another user or company: users and company files that exist are kept, while the
// session fields and the listed rights are written anew.
void WindowTest::logIn(const Login& login) {
    core::Session& s = core::session();
    s.AppFolder = folder.path();
    s.ConfigConnectionString = folder.configConnectionString();
    s.WorkstationId = QStringLiteral("test-ws");
    s.ProgramVersion = QStringLiteral("1.0.0.7");
    db::Connection& c = config();
    // A user added beforehand keeps the name and flags given then. A missing one is created
    // without administrator rights, so code 001 gets the name USER001.
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT USERCODE FROM USERS WHERE USERCODE = ?"), {login.user})))
        c.execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, Password, ADM, CONNECTED) VALUES (?, ?, 'x', 0, 0)"),
                  {login.user, QStringLiteral("USER") + login.user});
    // Marks the user as connected from this workstation, with the same id the session carries.
    c.execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1, Csifre = ? WHERE USERCODE = ?"),
              {s.WorkstationId, login.user});
    s.UserCode = login.user;
    s.UserName = c.scalar(QStringLiteral("SELECT USERAD FROM USERS WHERE USERCODE = ?"), {login.user}).toString();
    // Only the listed modules are written; rights set earlier for other modules stay as they are.
    for (const Right& r : login.rights) setRight(login.user, r.module, r.read, r.write);

    s.WorkingYear = login.year;
    // An empty company stands for a user who has logged in but chosen none. The fields are cleared
    // because an earlier logIn in the same test may have filled them.
    if (login.company.isEmpty()) {
        s.CompanyName.clear();
        s.CompanyConnectionString.clear();
    } else {
        // An existing file is left alone, so a test can create and fill the company first. The
        // year then matters only to the session, not to the file.
        if (!QFile::exists(folder.companyPath(login.company))) createCompany(login.company, login.year);
        s.CompanyName = login.company;
        // Has to be set before the formats are loaded: that call is given no connection and relies
        // on the session's company.
        s.CompanyConnectionString = folder.companyConnectionString(login.company);
        core::LoadNumberFormats();   // as the login does: the company's amount patterns
    }
    frame->setPanelText(session::UserCodePanel, s.UserCode);
    frame->setPanelText(session::UserNamePanel, s.UserName);
    // The session keeps the working year even without a company, but the panel then stays empty.
    frame->setPanelText(session::WorkingYearPanel, login.company.isEmpty() ? QString() : s.WorkingYear);
    frame->setEnabled(true);
}

// Writes the password as given and puts the name in both name columns. The user starts
// unconnected; rights and companies are granted separately, through setRight and grantCompany.
void WindowTest::addUser(const QString& code, const QString& name, const QString& password, int adm, int aktive,
                         int lock) {
    config().execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, ADISOYADI, Password, ADM, AKTIVE, LOCK, "
                                    "CONNECTED) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                     {code, name, name, password, adm, aktive, lock});
}

// Deleting first leaves one row for the user and module, so a second call replaces the right. The
// values are variants, so a test can also store something other than 0 or 1.
void WindowTest::setRight(const QString& userCode, const QString& module, const QVariant& read,
                          const QVariant& write) {
    db::Connection& c = config();
    c.execute(QStringLiteral("DELETE FROM SECRET WHERE USERCODE = ? AND FORMADI = ?"), {userCode, module});
    c.execute(QStringLiteral("INSERT INTO SECRET (USERCODE, FORMADI, OKUMA, YAZMA) VALUES (?, ?, ?, ?)"),
              {userCode, module, read, write});
}

// Takes the user from the session, so logIn or a real login must come first; the fixture starts
// with an empty session.
void WindowTest::setRight(const QString& module, const QVariant& read, const QVariant& write) {
    setRight(core::session().UserCode, module, read, write);
}

void WindowTest::grantCompany(const QString& userCode, const QString& company) {
    config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES (?, ?)"),
                     {userCode, company});
}

void WindowTest::createCompany(const QString& code, const QString& year) { folder.createCompany(code, year); }

// A column name cannot be a bound parameter, so it is put into the SQL text itself; pass a plain
// column of USERS.
QVariant WindowTest::userField(const QString& userCode, const QString& field) {
    return config().scalar(QStringLiteral("SELECT %1 FROM USERS WHERE USERCODE = ?").arg(field), {userCode});
}

int WindowTest::count(const QString& sql, const QVariantList& params) { return count(config(), sql, params); }

// Takes a complete SELECT and reads its single value. Null or text that is no number turns into 0,
// so a query expected to give 0 should be written with care.
int WindowTest::count(db::Connection& c, const QString& sql, const QVariantList& params) {
    return c.scalar(sql, params).toInt();
}

void WindowTest::setCompatibilityValues() { folder.writeEarlierStartValues(); }

// Prepares for the real login window, where logIn would bypass it: the session fields are left for
// the login to fill.
void WindowTest::prepareLogin() {
    session::addSessionSetupSteps(folder.path(), QCoreApplication::applicationFilePath());
    setCompatibilityValues();
}

// Goes through the frame's own start, then looks for the login window; the result is nullptr when
// the start ended without one.
GIRIS* WindowTest::startProgram() {
    frame->start();
    keys::settle();
    return ui::forms().find<GIRIS>();
}

// Opens the login window directly, without the frame's start. It may close again while events
// settle, which would leave the pointer from open dangling, so it is returned only if a login
// window is still loaded.
GIRIS* WindowTest::startLogin() {
    auto* w = static_cast<GIRIS*>(ui::forms().open(QStringLiteral("GIRIS")));
    keys::settle();
    return ui::forms().find<GIRIS>() ? w : nullptr;
}

// Only the first box is focused by hand: the Return after the user code has to move the focus to
// the password box, or the password would be typed into the wrong one.
void WindowTest::typeLogin(GIRIS* w, const QString& user, const QString& password, const QString& company) {
    keys::focus(w->Text1);
    keys::type(user);
    keys::press(Qt::Key_Return);
    keys::type(password);
    keys::press(Qt::Key_Return);
    // An empty company keeps the window's own choice. For a name that is not in the list findText
    // gives -1, so no company is picked.
    if (!company.isEmpty()) w->Combo1->setListIndex(w->Combo1->findText(company));
    keys::click(w->command1);
    keys::settle();
}

// The registry keeps one window per class: a fixed number of classes serve the tables.
constexpr int MaxTableStandIns = 40;

template <int... I>
void WindowTest::registerStandIns(const QList<StandInShape>& shapes, std::integer_sequence<int, I...>) {
    ((I < shapes.size() ? registerStandIn<100 + I>(shapes[I].code, shapes[I].buttons) : void()), ...);
}

void WindowTest::registerStandIns(const QList<StandInShape>& shapes) {
    // On failure this leaves the function at once, so a list that is too long registers none of
    // its windows instead of silently losing the last ones.
    ASSERT_LE(shapes.size(), MaxTableStandIns);
    registerStandIns(shapes, std::make_integer_sequence<int, MaxTableStandIns>{});
}

StandInWindow* WindowTest::standIn(const QString& code) const {
    return dynamic_cast<StandInWindow*>(ui::forms().findLoaded(code));
}

int WindowTest::standInLoads(const QString& code) const {
    // Covers the single numbers 0 to 99 and the table's 100 to 139. Asking for an unused number
    // creates an empty shape, which does no harm as its code matches no real one.
    for (int n = 0; n < 100 + MaxTableStandIns; ++n)
        if (standInShape(n).code == code) return standInShape(n).loads;
    return 0;
}

// Takes the part before the first space, so a report "13 some text" gives 13; the order is that of
// the reports.
QList<int> WindowTest::reportedNumbers() const {
    QList<int> numbers;
    for (const QString& e : errors) numbers << e.section(u' ', 0, 0).toInt();
    return numbers;
}

// Picks the day the calendar already shows, with the mouse and keyboard as a user would. A failed
// ASSERT ends only this function, so the calling test goes on after it.
void chooseShownDay(ui::DatePicker* picker) {
    // Aims at the drop-down arrow, 6 pixels from the right edge at half height: in a picker 120
    // wide and 24 high that is the point 114, 12.
    keys::click(picker, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    // The day grid is an inner child of Qt's calendar, and the key must go to it, since Return
    // there accepts the selected day and closes the popup.
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_TRUE(days);
    keys::press(days, Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(calendar->isVisible());
}
