// The company window typed at a person's pace after the first login: each key
// sent when the one before it has been handled (support/platform/typist.h).
#include <gtest/gtest.h>

#include <QFileInfo>

#include "company/SIRKETAC.h"
#include "company/setupsteps.h"
#include "core/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/net/net.h"
#include "session/GIRIS.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/windowtest.h"

namespace {

class HumanTyping : public WindowTest {
protected:
    HumanTyping() {
        prepareLogin();
        company::addCompanySetupSteps(folder.path());
        net::setUpdateBaseUrl(QString());
    }
    ~HumanTyping() override { messages.showBoxes(false).agreeToAll(); }
    core::ClockAt day{QDate(2027, 3, 15)};
};

// The first company's window opens on its code; Enter moves from field to
// field, so "KOD" Enter "ADI" is a code and a name, and the company is made
// with keys alone.
TEST_F(HumanTyping, TheFirstCompanyIsTypedFromItsCodeOnWithEnter) {
    GIRIS* login = startProgram();
    ASSERT_NE(login, nullptr);
    typeLogin(login, QStringLiteral("ADMIN"), QStringLiteral("admin"), QString());
    auto* w = ui::forms().find<SIRKETAC>();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type("KOD").press(Qt::Key_Return).type("ADI").press(Qt::Key_Return).type("Cadde 1").press(Qt::Key_Return);
    t.focus(w->VDTEXT).type("Merkez").press(Qt::Key_Return).type("123").run();
    EXPECT_EQ(t.into(), "CODETEXT=KOD[Enter]|ADTEXT=ADI[Enter]|ADRTEXT=Cadde 1[Enter]|VDTEXT=[focus VDTEXT]Merkez[Enter]|"
                        "VNTEXT=123");
    EXPECT_EQ(w->CODETEXT->text(), "KOD");
    EXPECT_EQ(w->ADTEXT->text(), "ADI");
    EXPECT_EQ(w->DONEMCOMBO->text(), "2027");
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(folder.company(QStringLiteral("KOD"))
                  .scalar(QStringLiteral("SELECT SIRKETCODE || '|' || SIRKETAD || '|' || Adres || '|' || VD || '|' || "
                                         "VN || '|' || DONEM FROM SIRKET"))
                  .toString(),
              "KOD|ADI|Cadde 1|Merkez|123|2027");
}

// With a company open, "Yeni" then "KOD" Enter "ADI": a new company's code and
// name; "Kaydet" makes company KOD and leaves the open company ABC as it was.
TEST_F(HumanTyping, YeniWithACompanyOpenStartsANewCompanyAndRenamesNone) {
    folder.createCompany(QStringLiteral("ABC"));
    folder.company(QStringLiteral("ABC")).execute(
        QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Eski', VD='V', VN='1', DONEM='2009', il='ANKARA'"));
    logIn({.company = QStringLiteral("ABC")});
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CODETEXT->text(), "ABC");
    messages.showBoxes();
    keys::Typist t;
    t.click(w->YENI).focus(w->CODETEXT).type("KOD").press(Qt::Key_Return).type("ADI").press(Qt::Key_Return);
    t.focus(w->VDTEXT).type("Merkez").press(Qt::Key_Return).type("123").run();
    EXPECT_EQ(t.into(), "YENI=[click YENI]|CODETEXT=[focus CODETEXT]KOD[Enter]|ADTEXT=ADI[Enter]|"
                        "VDTEXT=[focus VDTEXT]Merkez[Enter]|VNTEXT=123");
    EXPECT_EQ(w->CODETEXT->text(), "KOD");
    EXPECT_EQ(w->ADTEXT->text(), "ADI");
    keys::Typist save;
    save.click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_TRUE(QFileInfo::exists(folder.companyPath(QStringLiteral("ABC"))));
    EXPECT_EQ(folder.company(QStringLiteral("ABC")).scalar(QStringLiteral("SELECT SIRKETCODE || '|' || SIRKETAD FROM SIRKET"))
                  .toString(),
              "ABC|Eski");
    EXPECT_EQ(folder.company(QStringLiteral("KOD")).scalar(QStringLiteral("SELECT SIRKETCODE || '|' || SIRKETAD FROM SIRKET"))
                  .toString(),
              "KOD|ADI");
}

// "Yeni" leaves the clerk in the code box: a code typed at once is the new
// company's (it went to the button). A code another company has is refused and
// stays in its box, where the clerk mends it; "Kaydet" then makes that company.
TEST_F(HumanTyping, YeniGoesToTheCodeAndARefusedCodeStaysToBeMended) {
    for (const char* code : {"ABC", "DEF"}) {
        folder.createCompany(QLatin1String(code));
        folder.company(QLatin1String(code))
            .execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE=?, SIRKETAD='Eski', VD='V', VN='1', DONEM='2009'"),
                     {QLatin1String(code)});
    }
    logIn({.company = QStringLiteral("ABC")});
    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.click(w->YENI).type("DEF").press(Qt::Key_Return).type("YENİ ŞİRKET").press(Qt::Key_Return);
    t.focus(w->VDTEXT).type("Merkez").press(Qt::Key_Return).type("123").click(w->KAYDET).press(Qt::Key_Return);
    t.press(Qt::Key_End).type("2").click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(t.into(), "YENI=[click YENI]|CODETEXT=DEF[Enter]|ADTEXT=YENİ ŞİRKET[Enter]|"
                        "VDTEXT=[focus VDTEXT]Merkez[Enter]|VNTEXT=123|KAYDET=[click KAYDET]|message box=[Enter]|"
                        "CODETEXT=[End]2|KAYDET=[click KAYDET]|message box=[Enter]");
    EXPECT_EQ(messages.texts(),
              QStringList({"Bu Kod ile zaten bir şirket tanımlanmış.", "Kayıt İşlemi Tamamlandı."}));
    EXPECT_EQ(folder.company(QStringLiteral("DEF")).scalar(QStringLiteral("SELECT SIRKETAD FROM SIRKET")).toString(),
              "Eski");
    EXPECT_EQ(folder.company(QStringLiteral("DEF2")).scalar(QStringLiteral("SELECT SIRKETAD FROM SIRKET")).toString(),
              "YENİ ŞİRKET");
}

}  // namespace
