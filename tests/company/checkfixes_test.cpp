// A company with unreadable decimal settings is still opened and mended from
// its settings window; the template choosers show every workbook kind; the
// column letter box edits at the caret; the template path boxes are grey.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "../support/platform/keys.h"
#include "company/FORMDIZAYN.h"
#include "company/SIRKETBILGILERI.h"
#include "company/filedialog.h"
#include "company/setupsteps.h"
#include "company/windows.h"
#include "support/windows/windowtest.h"
#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"
#include "platform/registry/registry.h"
#include "session/GIRIS.h"
#include "session/program.h"
#include "session/windows.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"
#include "shell/shell.h"

// The real main window and login over a program folder with one company, ABC.
class UnreadableSettingsLogin : public WindowTest {
protected:
    UnreadableSettingsLogin()
    {
        prepareLogin();
        company::addCompanySetupSteps(folder.path());
        net::setUpdateBaseUrl(QString());
        folder.createCompany(QStringLiteral("ABC"));
        folder.company(QStringLiteral("ABC"))
            .execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Ad', VD='V', VN='1', DONEM='2009', "
                                    "il='ANKARA'"));
        grantCompany(QStringLiteral("001"), QStringLiteral("ABC"));
    }

    // The program's start and a login as ADMIN into ABC, typed as a person.
    void startAndLogIn()
    {
        // Connections opened while the test prepared its files are closed first, so the start
        // opens the company file afresh.
        db::Connection::closeAll();
        GIRIS* w = startProgram();
        ASSERT_NE(w, nullptr);
        typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("ABC"));
    }
};

TEST_F(UnreadableSettingsLogin, TheLoginGoesOnAndReportsTheSettingsOnce)
{
    // A missing row, an empty count, a negative count (hand-edited files).
    const struct {
        const char* damage;
        int number;
    } cases[] = {
        {"DELETE FROM PARATANIM", err::NoCurrentRecord},
        {"UPDATE PARATANIM SET FIYATKURUS = NULL", err::TypeMismatch},
        {"UPDATE PARATANIM SET MIKTARKSR = -1", err::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // Each round starts from one whole row, so damage does not add up: in the third round
        // FIYATKURUS is 2 again and only MIKTARKSR is wrong.
        folder.company(QStringLiteral("ABC")).execute(QStringLiteral("DELETE FROM PARATANIM"));
        folder.company(QStringLiteral("ABC"))
            .execute(QStringLiteral("INSERT INTO PARATANIM (TUTARKURUS, FIYATKURUS, DVZ1TUTARKURUS, DVZ1FIYATKURUS, "
                                    "DVZ2TUTARKURUS, DVZ2FIYATKURUS, MIKTARKSR) VALUES (2, 2, 2, 2, 2, 2, 2)"));
        folder.company(QStringLiteral("ABC")).execute(QString::fromLatin1(c.damage));
        // The formats outlive a round and are set back to their defaults, as the empty patterns
        // expected below must not depend on an earlier login.
        core::formats() = core::NumberFormats{};
        errors.clear();
        startAndLogIn();

        // The whole list is compared, so a second report of the same error would fail here too.
        EXPECT_EQ(reportedNumbers(), QList<int>{c.number});
        EXPECT_EQ(core::session().CompanyName, QStringLiteral("ABC"));
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
        EXPECT_NE(ui::forms().find<MAIN>(), nullptr);
        // The patterns stay as they were; money is still never rounded to
        // whole numbers for want of them.
        EXPECT_TRUE(core::formats().LocalAmountFormat.isEmpty());
        EXPECT_TRUE(core::formats().QuantityFormat.isEmpty());
        EXPECT_EQ(core::formats().CurrentFormat, QStringLiteral("0"));
        // The throw is checked only with the row gone; in the other two rounds TUTARKURUS still
        // holds 2.
        if (c.number == err::NoCurrentRecord) {
            EXPECT_THROW(core::SelectAmountFormat(), AppError);
        }

        // Windows are closed and pending events handled before the main window is replaced, and
        // again after unloadAll, so nothing of this round reaches the next login.
        frame->close();
        keys::settle();
        ui::forms().unloadAll();
        keys::settle();
        frame = std::make_unique<MDIForm1>();   // the next start's main window
        core::session() = core::Session{};
    }
}

TEST_F(UnreadableSettingsLogin, TheSettingsWindowMendsTheMissingRow)
{
    folder.company(QStringLiteral("ABC")).execute(QStringLiteral("DELETE FROM PARATANIM"));
    startAndLogIn();
    // The login's own report is the single entry; the size check after the save therefore shows
    // that opening, saving and closing the window added none.
    ASSERT_EQ(reportedNumbers(), QList<int>{err::NoCurrentRecord});

    auto* w = static_cast<SIRKETBILGILERI*>(ui::forms().open(QStringLiteral("SIRKETBILGILERI")));
    ASSERT_NE(w, nullptr);
    keys::settle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->CODETEXT->text(), QStringLiteral("ABC"));
    // The user types the decimals the row lacks.
    for (ui::TextBox* box : {w->TUTARKRSTEXT, w->FIYATKRSTEXT, w->DVZ1TUTARTEXT, w->DVZ1FYTTEXT, w->DVZ2TUTARTEXT,
                             w->DVZ2FYTTEXT, w->MKTRKSR}) {
        keys::focus(box);
        // Selecting all first makes the typed digit replace whatever the box shows. Quantity gets
        // 3 and the rest 2, so the patterns checked at the end, 0.000 against 0.00, tell the two
        // counts apart.
        keys::press(Qt::Key_A, Qt::ControlModifier);
        keys::type(box == w->MKTRKSR ? QStringLiteral("3") : QStringLiteral("2"));
    }
    // Moves the focus out of the last decimals box, so its edit is finished before the save is
    // clicked.
    keys::focus(w->TxtUnet);
    keys::click(w->KAYDET);
    keys::settle();
    keys::click(w->CIK);
    keys::settle();
    EXPECT_EQ(ui::forms().find<SIRKETBILGILERI>(), nullptr);
    EXPECT_EQ(errors.size(), 1);
    // Closing the window loaded the patterns from the row it wrote.
    EXPECT_EQ(core::formats().LocalAmountFormat, QStringLiteral("##,###0.00"));
    EXPECT_EQ(core::formats().QuantityFormat, QStringLiteral("##,###0.000"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
}

// The two windows with a template chooser, on a logged-in company.
class TemplateBoxes : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        folder.createCompany(QStringLiteral("ABC"));
        folder.company(QStringLiteral("ABC"))
            .execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Ad', VD='V', VN='1', DONEM='2009', "
                                    "il='ANKARA'"));
        logIn({.company = QStringLiteral("ABC")});
    }
    void TearDown() override
    {
        // The chooser is set statically, outside any one dialog, and the one a test installs
        // refers to local variables of its body, so it must be removed before the next test.
        company::FileDialog::setChooser({});
        WindowTest::TearDown();
    }
    // Opens the window by its registered name and lets pending events run; the result may be null,
    // which the callers check before using it.
    SIRKETBILGILERI* settings()
    {
        auto* w = static_cast<SIRKETBILGILERI*>(ui::forms().open(QStringLiteral("SIRKETBILGILERI")));
        keys::settle();
        return w;
    }
    FORMDIZAYN* layouts()
    {
        auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
        keys::settle();
        return w;
    }
};

TEST_F(TemplateBoxes, TheChooserOffersEveryWorkbookKindUnderTheUsualCaption)
{
    struct Shown {
        QString title, filter, dialogFilter;
    };
    QList<Shown> shown;
    // Stands in for the person: it notes what the dialog was given and answers with a path, which
    // each click must put into that window's TxtFtr. Nothing here creates the file.
    company::FileDialog::setChooser([&](const company::FileDialog& d) {
        shown.append({d.DialogTitle, d.Filter, d.dialogFilter()});
        return QStringLiteral("/tmp/Fatura.xlsx");
    });
    SIRKETBILGILERI* s = settings();
    ASSERT_NE(s, nullptr);
    keys::click(s->XPButon5);
    EXPECT_EQ(s->TxtFtr->text(), QStringLiteral("/tmp/Fatura.xlsx"));
    FORMDIZAYN* f = layouts();
    ASSERT_NE(f, nullptr);
    keys::click(f->XPButon5);
    EXPECT_EQ(f->TxtFtr->text(), QStringLiteral("/tmp/Fatura.xlsx"));

    // One entry per window. The size is asserted because the loop would pass without checking
    // anything on an empty list.
    ASSERT_EQ(shown.size(), 2);
    for (const Shown& d : shown) {
        EXPECT_EQ(d.title, QStringLiteral("Lütfen Şablon Dosyasını seçiniz"));
        EXPECT_EQ(d.filter, QStringLiteral("Bitmap Resim Dosyaları | *.xlsx *.xls *.ods"));
        // The bar-separated filter is turned into the form Qt expects: the text before the bar
        // becomes the label, the patterns after it go into brackets.
        EXPECT_EQ(d.dialogFilter, QStringLiteral("Bitmap Resim Dosyaları (*.xlsx *.xls *.ods)"));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(TemplateBoxes, TheTemplatePathBoxesAreDrawnGrey)
{
    const QColor grey = ui::color(0x80000000u);
    SIRKETBILGILERI* s = settings();
    FORMDIZAYN* f = layouts();
    ASSERT_TRUE(s && f);
    ASSERT_NE(grey, s->ADTEXT->palette().color(QPalette::Base));   // other boxes keep theirs
    for (ui::TextBox* box : {s->TxtFtr, f->TxtFtr}) {
        // Without text the middle pixel shows the background, not part of a letter.
        box->setText(QString());
        EXPECT_EQ(box->palette().color(QPalette::Base), grey);
        // The palette only states the colour; rendering the box shows what is really painted.
        const QImage drawn = box->grab().toImage();
        EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), grey);
    }
}

TEST_F(TemplateBoxes, BackspaceInTheColumnLetterBoxDeletesBeforeTheCaret)
{
    FORMDIZAYN* w = layouts();
    ASSERT_NE(w, nullptr);
    // Caret moved left from the end this many times, what Backspace leaves, where the caret is.
    const struct {
        int lefts;
        const char* left;
        int caret;
    } cases[] = {
        {0, "AB", 2},
        {1, "AC", 1},
        {2, "BC", 0},
        {3, "ABC", 0},
    };
    // With one step left the caret stands at 2, between B and C; Backspace takes the B, leaving AC
    // with the caret at 1. With three steps it stands at 0, where there is nothing before it to
    // delete.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lefts);
        keys::focus(w->CmbDky);
        keys::type(QStringLiteral("ABC"));   // the focus selected the whole text
        for (int i = 0; i < c.lefts; ++i)
            keys::press(Qt::Key_Left);
        keys::press(Qt::Key_Backspace);
        EXPECT_EQ(w->CmbDky->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(w->CmbDky->selStart(), c.caret);
        // Leaving the box lets the next round's focus select the leftover text again, so typing
        // ABC replaces it.
        keys::focus(w->TxtAln);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
