// The company window and the settings window as a user sees them with a company
// open. With DRAVONIK_SCREENSHOT naming a folder, each window is saved there as a
// picture (company-window.png, company-settings.png) to be looked at by eye.
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>

#include "../support/platform/keys.h"
#include "company/SIRKETAC.h"
#include "company/SIRKETBILGILERI.h"
#include "support/windows/windowtest.h"

namespace {

void saveShot(ui::Form* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("DRAVONIK_SCREENSHOT");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(w->subWindow()->grab().save(QDir(folder).filePath(name)));
}

// A control that shows in the window shows whole (one placed out of sight on
// purpose, such as a hidden close button above the window, is left alone), and
// every label's text fits its label in the font it is drawn with, and no two
// controls overlap.
void expectNothingCut(ui::Form* w)
{
    QList<QWidget*> seen;
    for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!c->isVisible() || !w->rect().intersects(c->geometry()))
            continue;
        for (QWidget* other : seen)
            EXPECT_FALSE(other->geometry().intersects(c->geometry()))
                << other->objectName().toStdString() << " / " << c->objectName().toStdString();
        seen << c;
        EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(c)) {
            const QSize needed = label->fontMetrics().size(0, label->text());
            EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
            EXPECT_LE(needed.height(), label->height()) << label->text().toStdString();
        }
    }
}

}  // namespace

class Shown : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        frame->resize(1000, 760);
        folder.createCompany(QStringLiteral("KUVEL"));
        folder.company(QStringLiteral("KUVEL")).execute(QStringLiteral(
            "UPDATE SIRKET SET SIRKETCODE='KUVEL', SIRKETAD='Kuvel Uluslararası Nakliyat A.Ş.', "
            "Adres='Atatürk Cad. No: 12 Kat: 3', il='İSTANBUL', VD='Kadıköy', VN='1234567890', DONEM='2009', "
            "Tel1='0216 555 12 34', Fax='0216 555 12 35', Web='www.kuvel.com.tr', email='bilgi@kuvel.com.tr', "
            "U_Net='U-4411', icmal_Belge='Aylık', icmal_Belge_No='İC-2009/7', Yetki_Belgesi='C2', "
            "Yetki_No='C2-0815', Yetki_Tarihi='2010-06-30'"));
        logIn({.company = QStringLiteral("KUVEL")});
    }
};

TEST_F(Shown, CompanyWindowShowsTheOpenCompany)
{
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    ASSERT_TRUE(w);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Şirket Aç"));
    EXPECT_EQ(w->ADTEXT->text(), QStringLiteral("Kuvel Uluslararası Nakliyat A.Ş."));
    EXPECT_EQ(w->TxtEmail->text(), QStringLiteral("bilgi@kuvel.com.tr"));
    expectNothingCut(w);
    saveShot(w, QStringLiteral("company-window.png"));
}

TEST_F(Shown, SettingsWindowShowsTheOpenCompany)
{
    auto* w = static_cast<SIRKETBILGILERI*>(ui::forms().open(QStringLiteral("SIRKETBILGILERI")));
    ASSERT_TRUE(w);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(w->CODETEXT->text(), QStringLiteral("KUVEL"));
    EXPECT_EQ(w->KDVLER->listCount(), 4);
    EXPECT_EQ(w->TxtYetNo->text(), QStringLiteral("C2-0815"));
    expectNothingCut(w);
    saveShot(w, QStringLiteral("company-settings.png"));
}
