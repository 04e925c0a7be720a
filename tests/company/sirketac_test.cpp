#include <QApplication>
#include <QDebug>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "../support/platform/keys.h"
#include "company/SIRKETAC.h"
#include "company/setupsteps.h"
#include "support/windows/windowtest.h"
#include "core/clock.h"

namespace {

// Fills the boxes the creation tests need, with the code passed on exactly as given. The name
// carries blanks on both sides, so that trimming shows in the stored record. Phone, web and
// address stay untouched.
void fill(SIRKETAC* w, const QString& code)
{
    w->CODETEXT->setText(code);
    w->ADTEXT->setText(QStringLiteral("  Örnek Nakliyat A.Ş.  "));
    w->VDTEXT->setText(QStringLiteral("Kadıköy"));
    w->VNTEXT->setText(QStringLiteral("1234567890"));
    w->ILCOMBO->setText(QStringLiteral("İSTANBUL"));
    w->DONEMCOMBO->setText(QStringLiteral("2009"));
}

// Another child window of the main window, for the user to switch to.
class OtherWindow : public ui::Form {
public:
    OtherWindow() : Form(QStringLiteral("DIGER")) {}
};

// The user works in another child window, then comes back to w: w is activated anew.
void switchAwayAndBack(ui::Form* w)
{
    ui::forms().show<OtherWindow>();
    // Activation is handled through the event loop, so events have to run before the active window
    // is checked.
    keys::settle();
    QMdiArea* area = ui::forms().mdiArea();
    // Makes sure w has really lost its place. If it were still active, activating it below would
    // change nothing and the callers would test no activation. A failed ASSERT leaves only this
    // helper, not the calling test.
    ASSERT_NE(area->activeSubWindow(), w->subWindow());
    area->setActiveSubWindow(w->subWindow());
    keys::settle();
    ASSERT_EQ(area->activeSubWindow(), w->subWindow());
}

}  // namespace

// The company window from the login's hand-over: the administrator, no company
// open yet; the login it hands back to is a stand-in that counts its loads.
class SirketAc : public WindowTest {
protected:
    // Runs before SetUp, when only the WindowTest part has been constructed.
    SirketAc()
    {
        registerStandIn<1>(QStringLiteral("GIRIS"));
        logIn({.company = QString()});
    }
};

TEST_F(SirketAc, FirstCompanyFromAFreshFolderReturnsToTheLogin)
{
    // From the login with no company: nothing open, the window in the new-company state.
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    ASSERT_TRUE(w);
    keys::settle();
    // An empty Text1 means that no record was loaded and a save will create a company.
    EXPECT_TRUE(w->Text1->text().isEmpty());
    // The blanks around the code are dropped: the file, the record and the access row below all
    // say ABC.
    fill(w, QStringLiteral(" ABC "));
    {
        ui::MessageScript script;   // the first company says nothing
        keys::click(w->KAYDET);
        EXPECT_EQ(script.count(), 0) << script.texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.companyPath(QStringLiteral("ABC"))));
    // The hand-back happens exactly once, and the company window closes with it. w is therefore
    // fetched again further down.
    EXPECT_EQ(standInLoads(QStringLiteral("GIRIS")), 1);
    EXPECT_FALSE(ui::forms().isLoaded<SIRKETAC>());

    db::Connection& c = folder.company(QStringLiteral("ABC"));
    db::Recordset rs(c, QStringLiteral("SELECT * FROM SIRKET"));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("SIRKETCODE")].toString(), QStringLiteral("ABC"));
    EXPECT_EQ(rs[QStringLiteral("SIRKETAD")].toString(), QStringLiteral("Örnek Nakliyat A.Ş."));
    EXPECT_EQ(rs[QStringLiteral("DONEM")].toString(), QStringLiteral("2009"));
    // The certificate date is the user's to set, not the creation's.
    EXPECT_TRUE(db::isNull(rs[QStringLiteral("Yetki_Tarihi")]));
    // Creation also gives the user an access row, kept in the configuration database and not in
    // the company's own file.
    EXPECT_EQ(count(folder.config(), QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE USERCODE='001' AND SIRKETCODE='ABC'")), 1);

    // The login then opens it: its record shows in the window.
    logIn({.company = QStringLiteral("ABC")});
    w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("ABC"));
    EXPECT_EQ(w->VDTEXT->text(), QStringLiteral("Kadıköy"));
}

TEST_F(SirketAc, UnsafeOrTakenCodesAreRefusedAndNothingIsWritten)
{
    folder.createCompany(QStringLiteral("ABC"));
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    // The code becomes a file name, so characters such as / and .. could lead out of the folder
    // and are refused. A blank inside the code is refused too, although blanks around it are
    // trimmed. A taken code is found regardless of case: abc collides with ABC.
    const struct { const char* code; const char* message; } cases[] = {
        {"", "Lütfen Şirket Kodunu Seçiniz."},
        {"../x", "Şirket Kodu yalnızca harf, rakam, \"-\" ve \"_\" içerebilir."},
        {"a'b", "Şirket Kodu yalnızca harf, rakam, \"-\" ve \"_\" içerebilir."},
        {"a b", "Şirket Kodu yalnızca harf, rakam, \"-\" ve \"_\" içerebilir."},
        {"x/y", "Şirket Kodu yalnızca harf, rakam, \"-\" ve \"_\" içerebilir."},
        {"abc", "Bu Kod ile zaten bir şirket tanımlanmış."},
    };
    // One window serves all cases, and refilling every box each time leaves the code as the only
    // difference.
    for (const auto& c : cases) {
        fill(w, QString::fromUtf8(c.code));
        ui::MessageScript script;
        script.byDefault(ui::Answer::Ok);
        keys::click(w->KAYDET);
        // Stops here when no message came, since first() needs a non-empty list.
        ASSERT_EQ(script.count(), 1) << c.code;
        EXPECT_EQ(script.texts().first(), QString::fromUtf8(c.message)) << c.code;
    }
    // The whole listing is compared, so a half-made or oddly named file would show as well.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("MUHASEBE"))).entryList(QDir::Files),
              QStringList{QStringLiteral("ABC.MDB")});
    EXPECT_EQ(standInLoads(QStringLiteral("GIRIS")), 0);
    // A Turkish code is a code like any other.
    fill(w, QStringLiteral("ŞİRKET_1"));
    ui::MessageScript script;
    keys::click(w->KAYDET);
    // The Turkish letters go into the file name unchanged.
    EXPECT_TRUE(QFileInfo::exists(folder.companyPath(QStringLiteral("ŞİRKET_1"))));
}

TEST_F(SirketAc, RenameMovesTheFileTheRecordAndTheAccessRows)
{
    folder.createCompany(QStringLiteral("ABC"));
    // Two users have access, so the check at the end can tell whether every row follows the new
    // code or just one.
    folder.config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES ('001','ABC'), ('002','ABC')"));
    logIn({.company = QStringLiteral("ABC")});
    folder.company(QStringLiteral("ABC")).execute(
        QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Eski', VD='V', VN='1', DONEM='2009', il='ANKARA'"));
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();   // the activation loads the open company
    ASSERT_EQ(w->Text1->text(), QStringLiteral("ABC"));
    // With a record loaded, saving under another code renames that company instead of creating a
    // second one. Text1 still holds ABC as the old code.
    w->CODETEXT->setText(QStringLiteral("XYZ"));
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.companyPath(QStringLiteral("ABC"))));
    // ASSERT, because the next check opens this file.
    ASSERT_TRUE(QFileInfo::exists(folder.companyPath(QStringLiteral("XYZ"))));
    // The code is also kept inside the company's own record, which has to agree with the file
    // name.
    EXPECT_EQ(folder.company(QStringLiteral("XYZ")).scalar(QStringLiteral("SELECT SIRKETCODE FROM SIRKET")).toString(),
              QStringLiteral("XYZ"));
    EXPECT_EQ(count(folder.config(), QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE SIRKETCODE='XYZ'")), 2);
    // The session still names ABC, whose file is gone, so the work goes on from the login.
    EXPECT_EQ(standInLoads(QStringLiteral("GIRIS")), 1);
    // A session on the new code shows its record (the login itself: login_test.cpp).
    logIn({.company = QStringLiteral("XYZ")});
    w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("XYZ"));
}

// A company shown from its record and saved again writes only the box the
// clerk changed: what the boxes trim or cut, a Null, the logo's name and the
// live flag stay as stored.
TEST_F(SirketAc, ASavedCompanyWritesOnlyWhatTheClerkChanged)
{
    folder.createCompany(QStringLiteral("ABC"));
    // 4 + 60 + 4 = 68 characters, for the case of a text that its box cuts. Writing the box's text
    // back would shorten the stored address.
    const QString longWeb = QStringLiteral("www.") + QString(60, u'w') + QStringLiteral(".com");
    folder.company(QStringLiteral("ABC")).execute(
        QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Eski', VD='V', VN='1', DONEM='2009', il='ANKARA', "
                       "Adres='  Liman Cad. 5  ', Tel1=NULL, Web=?, AKTIVE=0, LOGO='C:\\LOGO\\ABC.BMP'"),
        {longWeb});
    logIn({.company = QStringLiteral("ABC")});
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    ASSERT_EQ(w->Text1->text(), QStringLiteral("ABC"));
    // Retyping makes this the one changed box, and its blanks show that a changed value is trimmed
    // before it is stored.
    keys::retype(w->VDTEXT, QStringLiteral(" Kadıköy "));
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    db::Connection& c = folder.company(QStringLiteral("ABC"));
    db::Recordset rs(c, QStringLiteral("SELECT * FROM SIRKET"));
    EXPECT_EQ(rs[QStringLiteral("VD")].toString(), QStringLiteral("Kadıköy")) << "the changed box, as it is stored";
    // Not touched, so it keeps its two blanks on each side, while VD above lost its own.
    EXPECT_EQ(rs[QStringLiteral("Adres")].toString(), QStringLiteral("  Liman Cad. 5  "));
    // An empty box and a Null look alike on screen; writing the box back would turn the Null into
    // an empty text.
    EXPECT_TRUE(db::isNull(rs[QStringLiteral("Tel1")]));
    EXPECT_EQ(rs[QStringLiteral("Web")].toString(), longWeb);
    // The set-up stored 0, so a save that set the flag to 1, as for a live company, would be
    // caught here.
    EXPECT_EQ(rs[QStringLiteral("AKTIVE")].toInt(), 0);
    EXPECT_EQ(rs[QStringLiteral("LOGO")].toString(), QStringLiteral("C:\\LOGO\\ABC.BMP"));
    EXPECT_EQ(rs[QStringLiteral("SIRKETAD")].toString(), QStringLiteral("Eski"));
    EXPECT_EQ(rs[QStringLiteral("SIRKETCODE")].toString(), QStringLiteral("ABC"));
}

// Retiring renames the database to .SIL and removes its access rows, which frees the code for a
// new company. Retiring that one as well must not overwrite the first .SIL file.
TEST_F(SirketAc, RetireRecreateAndRetireAgain)
{
    folder.createCompany(QStringLiteral("ABC"));
    folder.company(QStringLiteral("ABC")).execute(
        QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Eski', VD='V', VN='1', DONEM='2009', il='ANKARA'"));
    // The session is on ABC, so DEF is not the open company and may be retired.
    logIn({.company = QStringLiteral("ABC")});
    folder.createCompany(QStringLiteral("DEF"));
    folder.config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES ('001','DEF')"));
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    const QString muhasebe = folder.filePath(QStringLiteral("MUHASEBE"));

    // Types the code, presses SIL and returns the messages in order. It captures w by reference,
    // so it works on the new window after w is assigned again below.
    auto retire = [&](const QString& code) {
        w->CODETEXT->setText(code);
        ui::MessageScript script;
        // Yes goes to the question that comes first, Ok to whatever follows it.
        script.answer(ui::Answer::Yes).byDefault(ui::Answer::Ok);
        keys::click(w->SIL);
        return script.texts();
    };
    EXPECT_EQ(retire(QStringLiteral("DEF")),
              (QStringList{QStringLiteral("Seçilen Şirket silinecektir. Devam Edilsin mi?"),
                           QStringLiteral("Silme İşlemi Tamamlandı.")}));
    // The data is kept under another extension rather than deleted.
    EXPECT_TRUE(QFileInfo::exists(muhasebe + QStringLiteral("/DEF.SIL")));
    EXPECT_EQ(count(folder.config(), QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE SIRKETCODE='DEF'")), 0);
    EXPECT_TRUE(w->Text1->text().isEmpty());

    // The window is in the new-company state: an activation keeps what is typed.
    fill(w, QStringLiteral("DEF"));
    switchAwayAndBack(w);
    EXPECT_EQ(w->CODETEXT->text(), QStringLiteral("DEF"));
    EXPECT_EQ(w->ADTEXT->text(), QStringLiteral("  Örnek Nakliyat A.Ş.  "));
    {
        ui::MessageScript script;
        script.byDefault(ui::Answer::Ok);
        keys::click(w->KAYDET);
    }
    // The code counts as free although DEF.SIL lies beside it; only a live database blocks it.
    EXPECT_TRUE(QFileInfo::exists(muhasebe + QStringLiteral("/DEF.MDB")));

    logIn({.company = QStringLiteral("ABC")});
    w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    retire(QStringLiteral("DEF"));
    // Errors must still be empty at this point, so the single one counted further down belongs to
    // GHI.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(muhasebe + QStringLiteral("/DEF.SIL")));
    // DEF.SIL was already there, so the second file takes the suffix -2 and both remain.
    EXPECT_TRUE(QFileInfo::exists(muhasebe + QStringLiteral("/DEF-2.SIL")));
    EXPECT_FALSE(QFileInfo::exists(muhasebe + QStringLiteral("/DEF.MDB")));

    // The open company is not retired; a missing one reports and keeps its rows.
    EXPECT_EQ(retire(QStringLiteral("abc")).last(),
              QStringLiteral("Açık olan şirket silinemez. Lütfen önce başka bir şirkete giriş yapınız."));
    // abc was recognised as the open ABC in spite of its case, and the file is still in place.
    EXPECT_TRUE(QFileInfo::exists(folder.companyPath(QStringLiteral("ABC"))));
    // An access row without any database file, which makes the retirement fail after the question.
    folder.config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES ('001','GHI')"));
    // Only the question was asked: the closing message does not come, and the failure goes to
    // errors instead.
    EXPECT_EQ(retire(QStringLiteral("GHI")).size(), 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(count(folder.config(), QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE SIRKETCODE='GHI'")), 1);
}

TEST_F(SirketAc, ActivationWithACompanyOpenReloadsItsRecordButNotANewCompany)
{
    folder.createCompany(QStringLiteral("ABC"));
    folder.company(QStringLiteral("ABC")).execute(
        QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Eski', VD='V', VN='1', DONEM='2009', il='ANKARA'"));
    logIn({.company = QStringLiteral("ABC")});
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    // Another code typed with Enter still shows the open company.
    keys::focus(w->CODETEXT);
    w->CODETEXT->setText(QStringLiteral("ZZZ"));
    // No new company was begun here, so Enter loads the open company again and ZZZ is lost.
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->CODETEXT->text(), QStringLiteral("ABC"));
    keys::click(w->YENI);
    // A new company starts with the current year, taken from the program's own clock.
    EXPECT_EQ(w->DONEMCOMBO->text(), QString::number(core::today().year()));
    keys::focus(w->CODETEXT);
    // This YENI is just the code being typed; it has nothing to do with the button of that name.
    keys::type(QStringLiteral("YENI"));
    w->ADTEXT->setText(QStringLiteral("Yeni Şirket"));
    switchAwayAndBack(w);
    EXPECT_EQ(w->ADTEXT->text(), QStringLiteral("Yeni Şirket"));
    EXPECT_EQ(w->CODETEXT->text(), QStringLiteral("YENI"));
    // Still empty after the switch: activation has not loaded ABC behind the typed values.
    EXPECT_TRUE(w->Text1->text().isEmpty());
    // Enter on the new code keeps it: only the window opened again shows the
    // open company. Without "Yeni", the same switch shows its record again.
    keys::focus(w->CODETEXT);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(w->CODETEXT->text(), QStringLiteral("YENI"));
    // The code is emptied and the window unloaded, so the ABC found below can only come from the
    // newly opened window.
    w->CODETEXT->setText(QString());
    ASSERT_TRUE(w->unload());
    w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    ASSERT_EQ(w->CODETEXT->text(), QStringLiteral("ABC"));
    w->ADTEXT->setText(QStringLiteral("Değişmiş"));
    switchAwayAndBack(w);
    // The unsaved text is gone and the stored name is back; after YENI the same switch kept what
    // was typed.
    EXPECT_EQ(w->ADTEXT->text(), QStringLiteral("Eski"));
}

TEST_F(SirketAc, TheFirstCompanyWindowKeepsWhatIsTypedThroughSwitchesAndEnter)
{
    // Opened from the login with no company: there is no record to load.
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    // The script covers the Enter and the switch together, so a message from either one would be
    // counted.
    ui::MessageScript script;   // no box at all
    keys::focus(w->CODETEXT);
    keys::type(QStringLiteral("ABC"));
    // Enter in the code box asks for a record, and with no company open there is none; it must
    // neither report an error nor clear the box.
    keys::press(Qt::Key_Return);
    keys::settle();
    switchAwayAndBack(w);
    EXPECT_EQ(script.count(), 0) << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(ui::forms().isLoaded<SIRKETAC>());
    EXPECT_EQ(w->CODETEXT->text(), QStringLiteral("ABC"));
    fill(w, QStringLiteral("ABC"));
    // The switches must leave the window able to create: this save makes the file and hands back
    // to the login as in a window never left.
    keys::click(w->KAYDET);
    EXPECT_TRUE(QFileInfo::exists(folder.companyPath(QStringLiteral("ABC"))));
    EXPECT_EQ(standInLoads(QStringLiteral("GIRIS")), 1);
}

TEST_F(SirketAc, TheRememberedLogoIsCopiedAtCreationOrNothingIsCreated)
{
    // A folder apart from the test's company folder, removed when the test ends.
    QTemporaryDir pictures;
    const QString logo = pictures.filePath(QStringLiteral("firma.bmp"));
    // Used here as a source of a real picture: the set-up writes LOGO.BMP into the folder it is
    // given, and a non-empty list says that it did.
    ASSERT_FALSE(company::addCompanySetupSteps(pictures.path()).isEmpty());
    // Under another name the picture cannot be mistaken for the default one, and its name differs
    // from the copy's.
    ASSERT_TRUE(QFile::rename(pictures.filePath(QStringLiteral("LOGO.BMP")), logo));
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    const QString muhasebe = folder.filePath(QStringLiteral("MUHASEBE"));

    // The file the dialog remembers is gone: the save is reported and writes nothing.
    w->LOGOAC.FileName = pictures.filePath(QStringLiteral("silinmis.bmp"));
    fill(w, QStringLiteral("ABC"));
    {
        ui::MessageScript script;
        keys::click(w->KAYDET);
        EXPECT_EQ(script.count(), 0) << script.texts().join(u'|').toStdString();
    }
    // The failure is reported through errors and not as a message box, which is why the script
    // above counted none.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("53 "))) << errors.first().toStdString();
    // No company file may be left behind when the logo cannot be copied, or the code would count
    // as taken at the next try.
    EXPECT_EQ(QDir(muhasebe).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(count(folder.config(), QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS")), 0);
    // The window stays open with its boxes filled, so the second save below needs no new fill().
    EXPECT_TRUE(ui::forms().isLoaded<SIRKETAC>());
    EXPECT_EQ(standInLoads(QStringLiteral("GIRIS")), 0);

    // A readable one goes with the new company.
    w->LOGOAC.FileName = logo;
    keys::click(w->KAYDET);
    // The list is not cleared between the saves, so 1 means that the second save added no error.
    EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.companyPath(QStringLiteral("ABC"))));
    // The copy takes the company's code and the extension of the picture: firma.bmp becomes
    // ABC.bmp.
    QFile copied(muhasebe + QStringLiteral("/ABC.bmp")), original(logo);
    // Both files must open. Two that failed to open would both read as empty and so compare equal.
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original.readAll());
    EXPECT_EQ(standInLoads(QStringLiteral("GIRIS")), 1);
}

TEST_F(SirketAc, TheSetupDeliversTheDefaultPictureAndKeepsOneThere)
{
    const QString path = folder.filePath(QStringLiteral("LOGO.BMP"));
    // The set-up creates a picture only where none exists, so any LOGO.BMP already in the folder
    // has to go first.
    QFile::remove(path);
    EXPECT_EQ(company::addCompanySetupSteps(folder.path()), QStringList{QStringLiteral("LOGO.BMP oluşturuldu.")});
    const QImage picture(path);
    // QImage is null when the file cannot be loaded as a picture, so this proves more than that
    // the file exists.
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), picture.height());
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // The window shows the picture just created, recognised by its size.
    EXPECT_EQ(w->LOGO->picture().size(), picture.size());

    // A picture of the user's own stays.
    QImage own(10, 10, QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so it is filled before it is
    // saved.
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(path, "BMP"));
    // An empty list means there was nothing to do.
    EXPECT_TRUE(company::addCompanySetupSteps(folder.path()).isEmpty());
    // 10 by 10 cannot be the default picture, which was found above to be wider than high.
    EXPECT_EQ(QImage(path).size(), QSize(10, 10));
}

// Enter in a field moves to the next one in tab order, so the next value typed
// does not join the one before; the code box's Enter keeps its own meaning.
TEST_F(SirketAc, EnterMovesToTheNextField)
{
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    ui::MessageScript script;
    keys::focus(w->ADTEXT);
    keys::type(QStringLiteral("Deneme"));
    keys::press(Qt::Key_Return);
    // No focus call comes between, so these keys land wherever Enter has put the focus. Had it
    // stayed, ADTEXT would read DenemeCadde 1 and ADRTEXT would be empty.
    keys::type(QStringLiteral("Cadde 1"));
    keys::settle();
    EXPECT_EQ(w->ADTEXT->text(), QStringLiteral("Deneme"));
    EXPECT_EQ(w->ADRTEXT->text(), QStringLiteral("Cadde 1"));
    keys::focus(w->VDTEXT);
    keys::type(QStringLiteral("Merkez"));
    keys::press(Qt::Key_Return);
    keys::settle();
    // A second pair of fields, checked by the name of the focused control instead of by the text
    // typed into it.
    EXPECT_EQ(keys::focusedName(), QStringLiteral("VNTEXT"));
    EXPECT_EQ(script.count(), 0) << script.texts().join(u'|').toStdString();
}
