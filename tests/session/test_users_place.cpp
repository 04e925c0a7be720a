// The user administration window stays where it opens: the user cannot move it,
// and its user list shows the names whole.
#include <QMdiSubWindow>
#include <QMenu>
#include <gtest/gtest.h>

#include "../support/platform/keys.h"
#include "platform/forms/form.h"
#include "session/KULLANICILAR.h"
#include "session/rights.h"
#include "support/windows/cutcells.h"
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

// The user list shows each user's code, login name and full name whole: the
// administrator's "SİSTEM YÖNETİCİSİ" and a long name of a user added are not
// cut while the grid has width beside them.
TEST_F(UsersWindowPlace, TheUserListShowsEveryNameWhole)
{
    addUser(QStringLiteral("002"), QStringLiteral("MUHASEBE2"), QStringLiteral("1"));
    folder.config().execute(QStringLiteral("UPDATE USERS SET ADISOYADI = 'AYŞE NUR KARACA' WHERE USERCODE = '002'"));
    auto* w = static_cast<KULLANICILAR*>(OpenWithRights(
        QStringLiteral("KULLANICILAR"), QStringLiteral("KULLANICILAR"), rights::Treatment::LockNewRecord,
        {QStringLiteral("KAYDET"), QStringLiteral("Sil_"), QStringLiteral("YENI"), QStringLiteral("DC")}));
    keys::settle();
    ASSERT_NE(w, nullptr);
    QStringList names;
    for (int r = w->GRID1->FixedRows(); r < w->GRID1->Rows(); ++r) names << w->GRID1->TextMatrix(r, 2);
    ASSERT_TRUE(names.contains(QStringLiteral("SİSTEM YÖNETİCİSİ"))) << names.join(u'|').toStdString();
    ASSERT_TRUE(names.contains(QStringLiteral("AYŞE NUR KARACA"))) << names.join(u'|').toStdString();
    EXPECT_EQ(testgrids::cutCells(w->GRID1), QStringList());
    EXPECT_EQ(testgrids::cutCells(w->GRID2), QStringList()) << "a module's caption in the rights grid";
    // Every column stays inside the grid's view.
    const int last = w->GRID1->Cols() - 1;
    EXPECT_LE(w->GRID1->columnViewportPosition(last) + w->GRID1->columnWidth(last), w->GRID1->viewport()->width());
}
