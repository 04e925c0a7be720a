#include "companytest.h"

#include <QCalendarWidget>
#include <QTableView>

#include "company/windows.h"
#include "platform/forms/controls.h"
#include "../support/platform/keys.h"

void CompanyTest::SetUp()
{
    folder = std::make_unique<TestProgramFolder>();
    core::session() = core::Session{};
    core::Session& s = core::session();
    s.AppFolder = folder->path();
    s.ConfigConnectionString = folder->configConnectionString();
    s.UserCode = QStringLiteral("001");
    frame = std::make_unique<ui::MainFrame>();
    keys::show(frame.get());
    frame->setEnabled(true);   // as the login leaves it
    company::registerCompanyWindows();
    ui::forms().registerWindow<FakeLogin>(QStringLiteral("GIRIS"));
    FakeLogin::shown = 0;
    // The lambda holds this fixture, so TearDown must put the old reporter back before the fixture
    // is destroyed.
    oldReporter = ui::setErrorReporter([this](int n, const QString& text) {
        errors << QStringLiteral("%1 %2").arg(n).arg(text);
    });
    ui::MessageScript::setFailureHook([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
}

void CompanyTest::TearDown()
{
    // Windows go before the frame, and connections are closed before the folder object is
    // released.
    ui::forms().unloadAll();
    frame.reset();
    ui::setErrorReporter(oldReporter);
    db::Connection::closeAll();
    core::session() = core::Session{};
    folder.reset();
}

void CompanyTest::logIn(const QString& code)
{
    core::Session& s = core::session();
    s.CompanyName = code;
    s.CompanyConnectionString = folder->companyConnectionString(code);
    s.WorkingYear = QStringLiteral("2009");
    frame->setPanelText(6, code.isEmpty() ? QString() : s.WorkingYear);   // the working-year panel
    frame->setEnabled(true);
}

int CompanyTest::count(db::Connection& c, const QString& sql, const QVariantList& params)
{
    return c.scalar(sql, params).toInt();
}

void chooseShownDay(ui::DatePicker* picker)
{
    // Aims at the arrow, six pixels in from the right edge: a picker 100 wide and 24 high is
    // clicked at (94, 12).
    keys::click(picker, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_TRUE(days);
    keys::press(days, Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(calendar->isVisible());
}
