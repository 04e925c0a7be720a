// The user administration window stays where it opens: the user cannot move it.
#include <QMdiSubWindow>
#include <QMenu>
#include <gtest/gtest.h>

#include "../support/platform/keys.h"
#include "platform/forms/form.h"
#include "session/KULLANICILAR.h"
#include "session/rights.h"
#include "support/windows/windowtest.h"

class UsersWindowPlace : public WindowTest {
protected:
    UsersWindowPlace() { logIn({.user = QStringLiteral("001"), .company = QString(), .year = QStringLiteral("2008")}); }
};

TEST_F(UsersWindowPlace, OpensAtItsPlaceAndCannotBeMoved)
{
    auto* w = static_cast<KULLANICILAR*>(OpenWithRights(
        QStringLiteral("KULLANICILAR"), QStringLiteral("KULLANICILAR"), rights::Treatment::LockNewRecord,
        {QStringLiteral("KAYDET"), QStringLiteral("Sil_"), QStringLiteral("YENI"), QStringLiteral("DC")}));
    keys::settle();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->subWindow(), nullptr);
    EXPECT_FALSE(w->movable());
    EXPECT_EQ(w->subWindow()->pos(), QPoint(ui::tw(30), ui::tw(30)));
    for (QAction* a : w->subWindow()->systemMenu()->actions())
        EXPECT_NE(a->text(), QMdiSubWindow::tr("&Move"));
}
