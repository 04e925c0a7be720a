// User administration with its rights grid, driven as a person.
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/platform/keys.h"
#include "../support/platform/typist.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "session/KULLANICILAR.h"
#include "session/login.h"
#include "session/rights.h"
#include "session/rightsgrid.h"
#include "support/windows/windowtest.h"

namespace {

// A click on a cell as the grid counts it (the header row included).
void clickGridCell(ui::FlexGrid* g, int row, int col)
{
    g->scrollTo(g->model()->index(row - g->FixedRows(), col));
    keys::clickCell(g, row - g->FixedRows(), col);
}

const QStringList Switched = {QStringLiteral("KAYDET"), QStringLiteral("Sil_"), QStringLiteral("YENI"),
                              QStringLiteral("DC")};

}  // namespace

class UsersTest : public WindowTest {
protected:
    UsersTest()
    {
        showReports();
        logIn({.user = QStringLiteral("001"), .company = QString(), .year = QStringLiteral("2008")});
    }

    // As the menu opens it: lock, new record.
    KULLANICILAR* open(int read = 1, int write = 1)
    {
        setRight(QStringLiteral("001"), QStringLiteral("KULLANICILAR"), read, write);
        folder.config().execute(QStringLiteral("UPDATE USERS SET ADM = 0 WHERE USERCODE = '001'"));
        auto* w = static_cast<KULLANICILAR*>(OpenWithRights(QStringLiteral("KULLANICILAR"), QStringLiteral("KULLANICILAR"),
                                                            rights::Treatment::LockNewRecord, Switched));
        keys::settle();
        return w;
    }
    void typeInto(QWidget* field, const QString& text)
    {
        keys::focus(field);
        keys::type(text);
    }
    void fillNewUser(KULLANICILAR* w, const QString& name, const QString& password)
    {
        typeInto(w->Text2, name);
        typeInto(w->Text7, name + QStringLiteral(" SOYADI"));
        typeInto(w->Text3, password);
        typeInto(w->Text4, password);
    }
    void loadUser(KULLANICILAR* w, const QString& code)
    {
        w->Text1->setText(code);
        keys::focus(w->Text1);
        keys::press(Qt::Key_Return);
    }
    int users() { return count(QStringLiteral("SELECT COUNT(*) FROM USERS")); }
};

TEST_F(UsersTest, RightsGridListsTheModulesUnderCollapsibleHeadings)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    ui::FlexGrid* g = w->GRID2;
    ASSERT_EQ(g->Rows(), 37);
    ASSERT_EQ(g->Cols(), 4);
    QStringList codes;
    for (int row = 1; row < 37; ++row)
        if (!g->TextMatrix(row, 0).isEmpty())
            codes << g->TextMatrix(row, 0);
    EXPECT_EQ(codes, (QStringList{"IRSALIYE", "IRSALIYELIST", "SEFERTANIM", "SEFERLIST", "SEVKEKSTRE", "CARIKART",
                                  "CARIHESAPEKSTRESI", "CARIEKSTRE", "CARI", "MUSTERILIST", "YAKITALIM", "ARACGIDER",
                                  "GENELGIDER", "SIRKETAC", "SIRKETBILGILERI", "SOFORTANIM", "ARACTANIM", "MALTANIM",
                                  "MASRAFTANIM", "BRMTANIM", "HIZMETTANIM", "KULLANICILAR", "ICMAL", "SOFORPRIMLERI",
                                  "GELIRGIDER", "YITASIMASOZLESMESI", "BELGEKONTROL", "FORMDIZAYN", "SABLONYENILE"}));
    EXPECT_EQ(g->TextMatrix(34, 3), QStringLiteral("ARAÇLAR"));
    EXPECT_EQ(g->ColWidth(0), 0);
    for (int row = 1; row < 37; ++row)
        EXPECT_TRUE(w->rightsGrid().isGranted(row, 1) && w->rightsGrid().isGranted(row, 2)) << row;

    // The "ARAÇLAR" heading hides its two rows and shows them again; the rest stays.
    const int before = g->RowHeight(33);
    clickGridCell(g, 34, 3);
    EXPECT_EQ(g->RowHeight(35), 0);
    EXPECT_EQ(g->RowHeight(36), 0);
    EXPECT_EQ(g->RowHeight(33), before);
    clickGridCell(g, 34, 3);
    EXPECT_EQ(g->RowHeight(35), 285);
    EXPECT_EQ(g->RowHeight(36), 285);

    // A click on a mark flips it; the column boxes set whole columns.
    clickGridCell(g, 5, 1);
    EXPECT_FALSE(w->rightsGrid().isGranted(5, 1));
    clickGridCell(g, 5, 1);
    EXPECT_TRUE(w->rightsGrid().isGranted(5, 1));
    w->Check4->setValue(1);
    w->Check4->setValue(0);
    for (int row = 1; row < 37; ++row)
        EXPECT_FALSE(w->rightsGrid().isGranted(row, 2)) << row;
}

// The rights grid opens at its top ("SEVKİYATLAR" in view) and the wheel over it
// scrolls it, down and back, its scroll bar following the rows.
TEST_F(UsersTest, RightsGridOpensAtTheTopAndTheWheelScrollsIt)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    ui::FlexGrid* g = w->GRID2;
    keys::settle();
    EXPECT_EQ(g->TopRow(), 1);
    EXPECT_EQ(g->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(g->viewport()->rect().contains(g->visualRect(g->model()->index(0, 3)).center()))
        << "the first heading is in view";

    // A click on a module's caption (it flips nothing) gives the grid the wheel.
    keys::clickCell(g, 1, 3);
    ASSERT_EQ(g->TopRow(), 1);
    keys::wheel(g->viewport(), -120);
    const int down = g->TopRow();
    EXPECT_GT(down, 1) << "a turn towards the user scrolls the rows up";
    EXPECT_EQ(g->verticalScrollBar()->value(), down - 1) << "the thumb follows the rows";
    keys::wheel(g->viewport(), 120);
    EXPECT_EQ(g->TopRow(), 1);
    EXPECT_EQ(g->verticalScrollBar()->value(), 0);
}

TEST_F(UsersTest, NewUsersGetTheNextNumericCodeAndASecondSaveUpdates)
{
    const struct { const char* last; const char* next; } cases[] = {{"009", "010"}, {"099", "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        // The highest code, a deleted user's included, decides.
        addUser(QString::fromLatin1(c.last), QStringLiteral("ESKI") + QString::fromLatin1(c.last), QStringLiteral("x"),
                0, 0, 1);
        KULLANICILAR* w = open();
        ASSERT_NE(w, nullptr);
        fillNewUser(w, QStringLiteral("YENI") + QString::fromLatin1(c.next), QStringLiteral("sifre"));
        w->SIRKETCOMBO->setText(QStringLiteral("ABC"));
        keys::click(w->StyleButon4);
        const int before = users();
        keys::click(w->KAYDET);
        EXPECT_EQ(messages.texts().last(), QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI"));
        EXPECT_EQ(w->Text1->text(), QString::fromLatin1(c.next));
        EXPECT_EQ(users(), before + 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SECRET WHERE USERCODE = ? AND OKUMA = 1 AND YAZMA = 1"),
                        {QString::fromLatin1(c.next)}),
                  29);
        EXPECT_TRUE(w->DC->isEnabled());

        typeInto(w->Text7, QStringLiteral("DEĞİŞTİ"));
        keys::click(w->KAYDET);
        EXPECT_EQ(users(), before + 1);
        EXPECT_EQ(userField(QString::fromLatin1(c.next), QStringLiteral("ADISOYADI")).toString(), QStringLiteral("DEĞİŞTİ"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SECRET WHERE USERCODE = ?"), {QString::fromLatin1(c.next)}),
                  29);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE USERCODE = ?"), {QString::fromLatin1(c.next)}),
                  1);
        w->unload();
    }
}

TEST_F(UsersTest, SaveStoresTheFieldsAsTheWindowShapesThem)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    fillNewUser(w, QStringLiteral("  AYŞE "), QStringLiteral(" pw "));
    typeInto(w->Text8, QStringLiteral(" ayse@ornek.com "));
    w->Combo1->setText(QStringLiteral("  MUHASEBE VE FİNANS BÖLÜMÜ"));
    keys::click(w->Check1);   // "Aktiflik Durumu" cleared
    clickGridCell(w->GRID2, 5, 1);     // SEFERTANIM: write without read
    keys::click(w->KAYDET);
    const QString code = w->Text1->text();
    EXPECT_EQ(userField(code, QStringLiteral("USERAD")).toString(), QStringLiteral("AYŞE"));
    EXPECT_EQ(userField(code, QStringLiteral("Password")).toString(), QStringLiteral("pw"));
    EXPECT_EQ(userField(code, QStringLiteral("email")).toString(), QStringLiteral(" ayse@ornek.com "));
    EXPECT_EQ(userField(code, QStringLiteral("Departman")).toString(), QStringLiteral("MUHASEBE VE FİN"));
    EXPECT_EQ(userField(code, QStringLiteral("LOCK")).toInt(), 0);
    EXPECT_EQ(userField(code, QStringLiteral("AKTIVE")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SECRET WHERE USERCODE = ? AND FORMADI = 'SEFERTANIM' "
                                   "AND OKUMA = 0 AND YAZMA = 1"),
                    {code}),
              1);
}

TEST_F(UsersTest, DifferentPasswordsWriteNothing)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    typeInto(w->Text2, QStringLiteral("VELI"));
    typeInto(w->Text3, QStringLiteral("bir"));
    typeInto(w->Text4, QStringLiteral("iki"));
    const int before = users();
    keys::click(w->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("GİRİLEN ŞİFRELER UYUŞMUYOR LÜTFEN TEKRAR GİRİNİZ")});
    EXPECT_EQ(users(), before);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("002"));   // the code made stays shown
}

TEST_F(UsersTest, AFailingSaveLeavesNoHalfUser)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    fillNewUser(w, QStringLiteral("VELI"), QStringLiteral("x"));
    w->SIRKETCOMBO->setText(QStringLiteral("ABC"));
    keys::click(w->StyleButon4);
    folder.config().execute(QStringLiteral("DROP TABLE SRKTUSERS"));
    const int before = users();
    const int rights = count(QStringLiteral("SELECT COUNT(*) FROM SECRET"));
    keys::click(w->KAYDET);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_NE(messages.texts().first(), QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI"));
    EXPECT_EQ(users(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SECRET")), rights);
}

TEST_F(UsersTest, LoadingDeletingAndEndingASession)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    grantCompany(QStringLiteral("002"), QStringLiteral("ABC"));
    setRight(QStringLiteral("002"), QStringLiteral("ICMAL"), 1, 0);
    folder.config().execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1 WHERE USERCODE = '002'"));
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    loadUser(w, QStringLiteral("002"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("MEHMET"));
    EXPECT_EQ(w->Text6->text(), QStringLiteral("002"));
    EXPECT_EQ(w->SIRKETLER->listCount(), 1);
    EXPECT_TRUE(w->rightsGrid().isGranted(29, 1));    // ICMAL read
    EXPECT_FALSE(w->rightsGrid().isGranted(29, 2));
    EXPECT_FALSE(w->rightsGrid().isGranted(5, 1));    // no row: not granted
    EXPECT_TRUE(w->DC->isEnabled());

    keys::click(w->StyleButon3);
    EXPECT_EQ(w->connectedlist->listCount(), 2);   // ADMIN and MEHMET

    {
        ui::MessageScript yes;
        yes.answer(ui::Answer::Yes);
        keys::click(w->DC);
    }
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("CONNECTED")).toInt(), 0);
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("LOCK")).toInt(), 0);

    {
        ui::MessageScript ok;
        ok.answer(ui::Answer::Ok);
        keys::click(w->Sil_);
        EXPECT_EQ(ok.messages().first().caption, QStringLiteral("Onay"));
    }
    keys::settle();
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("AKTIVE")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE USERCODE = '002'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SECRET WHERE USERCODE = '002'")), 1);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("001"));   // the first listed user is loaded
}

// A save writes only the boxes the administrator changed: a user stored as
// no window writes him (a Null password nobody can log in with, a Null admin
// flag, a department with blanks around) keeps all that when only his e-mail
// is changed, and an empty password still logs nobody in as him.
TEST_F(UsersTest, ASaveOfTheEmailKeepsWhatItDidNotChange)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    config().execute(QStringLiteral("UPDATE USERS SET Password = NULL, ADM = NULL, Departman = ' MUHASEBE ' "
                                    "WHERE USERCODE = '002'"));
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    loadUser(w, QStringLiteral("002"));
    keys::settle();
    ASSERT_EQ(w->Text2->text(), QStringLiteral("MEHMET"));
    keys::retype(w->Text8, QStringLiteral("mehmet@ornek.com"));
    keys::click(w->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI")});
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("email")).toString(), QStringLiteral("mehmet@ornek.com"));
    EXPECT_TRUE(userField(QStringLiteral("002"), QStringLiteral("Password")).isNull()) << "the password stays Null";
    EXPECT_TRUE(userField(QStringLiteral("002"), QStringLiteral("ADM")).isNull());
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("Departman")).toString(), QStringLiteral(" MUHASEBE "));
    EXPECT_EQ(CheckLogin(QStringLiteral("MEHMET"), QString()), Refused);
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("CONNECTED")).toInt(), 0);

    // A password typed is written, and logs in.
    messages.clear();
    keys::retype(w->Text3, QStringLiteral("yeni"));
    keys::retype(w->Text4, QStringLiteral("yeni"));
    keys::click(w->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI")});
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("Password")).toString(), QStringLiteral("yeni"));
    EXPECT_TRUE(userField(QStringLiteral("002"), QStringLiteral("ADM")).isNull());
}

// Ending a user's session leaves his "Aktiflik Durumu" tick as it showed; a
// save with it set makes him active again, one with it cleared keeps him out.
TEST_F(UsersTest, AfterEndingASessionTheTickAsSavedDecides)
{
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        const QString code = ticked ? QStringLiteral("002") : QStringLiteral("003");
        addUser(code, QStringLiteral("KATİP") + code, QStringLiteral("Gizli"));
        config().execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1 WHERE USERCODE = ?"), {code});
        KULLANICILAR* w = open();
        ASSERT_NE(w, nullptr);
        loadUser(w, code);
        keys::settle();
        {
            ui::MessageScript yes;
            yes.answer(ui::Answer::Yes);
            keys::click(w->DC);
        }
        ASSERT_EQ(userField(code, QStringLiteral("LOCK")).toInt(), 0);
        EXPECT_EQ(w->Check1->value(), 1) << "the tick keeps what it showed";
        if (!ticked) keys::click(w->Check1);
        messages.clear();
        keys::click(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI")});
        EXPECT_EQ(userField(code, QStringLiteral("LOCK")).toInt(), ticked ? 1 : 0);
        w->unload();
    }
}

TEST_F(UsersTest, ReadOnlyRightsNeverWrite)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    KULLANICILAR* w = open(1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->KAYDET->isEnabled());
    loadUser(w, QStringLiteral("002"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("MEHMET"));
    EXPECT_FALSE(w->DC->isEnabled());
    w->SaveUser();
    w->DeleteUser();
    w->EndUserSession();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("AKTIVE")).toInt(), 1);
}

TEST_F(UsersTest, TypingIntoTheListFiltersLiveUsers)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("x"));
    addUser(QStringLiteral("003"), QStringLiteral("AHMET"), QStringLiteral("x"));
    addUser(QStringLiteral("004"), QStringLiteral("MEHMETCAN"), QStringLiteral("x"), 0, 0, 1);
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GRID1->Rows(), 4);   // live users and every administrator
    keys::focus(w->GRID1);
    keys::type(QStringLiteral("meh"));
    EXPECT_EQ(w->Text5->text(), QStringLiteral("meh"));
    ASSERT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->TextMatrix(1, 1), QStringLiteral("MEHMET"));
    keys::type(QStringLiteral("'"));   // a quote is only a letter to look for
    EXPECT_EQ(w->GRID1->Rows(), 1);
    EXPECT_EQ(messages.count(), 0);
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->GRID1->Rows(), 2);
    w->GRID1->setRow(1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->Text6->text(), QStringLiteral("002"));
    EXPECT_EQ(w->Text5->text(), QString());
    EXPECT_EQ(w->GRID1->Rows(), 4) << "the emptied filter lists every live user again";
}

// One login name, one user, by the letter rules of the login: a name another
// user holds is refused, the user's own name is kept on a second save.
TEST_F(UsersTest, ALoginNameOfAnotherUserIsRefused)
{
    addUser(QStringLiteral("002"), QStringLiteral("IŞIK"), QStringLiteral("x"));
    const QString refusal =
        QStringLiteral("Bu kullanıcı adı başka bir kullanıcıya ait. Lütfen başka bir kullanıcı adı giriniz.");
    const struct { const char* typed; bool taken; } cases[] = {
        {"IŞIK", true}, {"ışık", true}, {"admın", true},   // Turkish letter case: the same names
        {"isik", false}, {"admin", false},                  // i and I are different letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        KULLANICILAR* w = open();
        ASSERT_NE(w, nullptr);
        fillNewUser(w, QString::fromUtf8(c.typed), QStringLiteral("sifre"));
        const int before = users();
        keys::click(w->KAYDET);
        if (c.taken) {
            EXPECT_EQ(messages.texts(), QStringList{refusal});
            EXPECT_EQ(users(), before);
        } else {
            EXPECT_EQ(messages.texts().value(0), QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI"));
            EXPECT_EQ(users(), before + 1);
            // Saved again under its own name: no refusal.
            messages.clear();
            keys::click(w->KAYDET);
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI")});
        }
        w->unload();
    }
}

// An older config.mdb holding one login name twice: the upgrade renames each
// later holder to the name, "-" and its user code, and the name is unique from then on.
TEST(UniqueLoginNames, TheUpgradeRenamesLaterHoldersOfOneName)
{
    QTemporaryDir dir;
    const QString schema = QStringLiteral(DRAVONIK_SCHEMA_DIR) + QStringLiteral("/config");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("old"))));
    ASSERT_TRUE(QFile::copy(schema + QStringLiteral("/0001-config.sql"), dir.filePath(QStringLiteral("old/0001-config.sql"))));
    {
        db::Connection& c = db::Connection::create(dir.filePath(QStringLiteral("config.mdb")), dir.filePath(QStringLiteral("old")));
        ASSERT_EQ(c.schemaVersion(), 1);
        c.execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, Password) VALUES "
                                 "('002', 'MEHMET', 'a'), ('003', 'mehmet', 'b'), ('004', 'ALİ', 'c'), "
                                 "('005', 'Mehmet', 'd'), ('006', 'ali', 'e'), ('007', 'admın', 'f')"));
        c.upgrade(schema);
        db::Recordset rs(c, QStringLiteral("SELECT USERAD FROM USERS ORDER BY USERCODE"));
        QStringList names;
        for (; !rs.Eof(); rs.MoveNext())
            names << rs[QStringLiteral("USERAD")].toString();
        // Turkish letter rules: "mehmet" is "MEHMET", "ali" is "ALİ", "admın" is "ADMIN".
        EXPECT_EQ(names, (QStringList{"ADMIN", "MEHMET", "mehmet-003", "ALİ", "Mehmet-005", "ali-006", "admın-007"}));
        EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD) VALUES ('008', 'MEHMET')")),
                     AppError);
    }
    db::Connection::closeAll();
}

using HumanTyping = UsersTest;

// "Yeni" pressed with the mouse after a user was looked at: the login name is
// typed at once, key by key, and Enter goes on from it; nothing typed is lost
// and "Yeni" is not pressed again.
TEST_F(HumanTyping, AfterYeniTheLoginNameIsTypedAtOnce)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    loadUser(w, QStringLiteral("002"));
    keys::settle();
    ASSERT_EQ(w->Text2->text(), QStringLiteral("MEHMET"));
    keys::Typist t;
    t.then([&] { keys::click(w->YENI); }).type("KATİP").press(Qt::Key_Return).run();
    EXPECT_EQ(t.into(), "Text2=KATİP[Enter]");
    EXPECT_EQ(w->Text2->text(), QStringLiteral("KATİP"));
    EXPECT_TRUE(w->Text6->text().isEmpty()) << "a new user";
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    // Saved, he is a new user beside the one looked at, who keeps his name.
    keys::Typist save;
    save.click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(userField(QStringLiteral("003"), QStringLiteral("USERAD")).toString(), QStringLiteral("KATİP"));
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("USERAD")).toString(), QStringLiteral("MEHMET"));
}

// A user deleted with "Sil" is brought back by the card's save: an
// administrator stays listed when deleted; picked from the list and saved, he
// is live again with his rights and companies as stored, and no other
// workstation is blamed for the deletion.
TEST_F(HumanTyping, ADeletedUserIsBroughtBackByTheSave)
{
    addUser(QStringLiteral("002"), QStringLiteral("MEHMET"), QStringLiteral("Gizli"));
    folder.config().execute(QStringLiteral("UPDATE USERS SET ADM = 1 WHERE USERCODE = '002'"));
    grantCompany(QStringLiteral("002"), QStringLiteral("ABC"));
    setRight(QStringLiteral("002"), QStringLiteral("ICMAL"), 1, 0);
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    // The user's row chosen in the list with Enter, as the administrator does.
    const auto pick = [&](keys::Typist& t) {
        t.focus(w->GRID1).then([&] {
            for (int r = 1; r < w->GRID1->Rows(); ++r)
                if (w->GRID1->TextMatrix(r, 0) == QStringLiteral("002")) w->GRID1->setRow(r);
        });
        t.press(Qt::Key_Return).then([&] { EXPECT_EQ(w->Text6->text(), QStringLiteral("002")); });
    };
    keys::Typist t;
    pick(t);
    t.click(w->Sil_).press(Qt::Key_Tab).press(Qt::Key_Return);
    t.then([&] { EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("AKTIVE")).toInt(), 0); });
    t.run();
    // Opened again, the list shows the live users and the administrators.
    ui::forms().unload<KULLANICILAR>();
    keys::settle();
    w = open();
    ASSERT_NE(w, nullptr);
    keys::Typist back;
    pick(back);
    back.click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Dikkat Kayıt Silinexektir", "KAYIT İŞLEMİ TAMAMLANDI"}))
        << back.into().toStdString();
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("AKTIVE")).toInt(), 1);
    EXPECT_EQ(userField(QStringLiteral("002"), QStringLiteral("USERAD")).toString(), QStringLiteral("MEHMET"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRKTUSERS WHERE USERCODE = '002' AND SIRKETCODE = 'ABC'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SECRET WHERE USERCODE = '002' AND FORMADI = 'ICMAL' "
                                   "AND OKUMA = 1 AND COALESCE(YAZMA, 0) = 0")),
              1);
}

// After "Kaydet" and its message the caret waits in the login name, where
// the window opens: the next name typed is the next user, added under the
// next code, never written over the one just saved, and a space or Enter
// there never presses "Kaydet" again.
TEST_F(HumanTyping, AfterKaydetTheNextUserIsTypedWhereHeBegins)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type("KATİP").click(w->KAYDET).press(Qt::Key_Return);
    t.type("AYŞE KAYA").click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(t.into(), "Text2=KATİP|KAYDET=[click KAYDET]|message box=[Enter]|Text2=AYŞE KAYA|KAYDET=[click KAYDET]|"
                        "message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList({"KAYIT İŞLEMİ TAMAMLANDI", "KAYIT İŞLEMİ TAMAMLANDI"}));
    QStringList names;
    folder.config().each(QStringLiteral("SELECT USERCODE, USERAD FROM USERS WHERE USERCODE <> '001' ORDER BY USERCODE"),
                         {}, [&](const db::Row& r) { names << r.text(0) + '|' + r.text(1); });
    EXPECT_EQ(names, QStringList({"002|KATİP", "003|AYŞE KAYA"}));
}
