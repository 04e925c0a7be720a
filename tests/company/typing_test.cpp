// The company window typed at a person's pace after the first login: each key
// sent when the one before it has been handled (support/platform/typist.h).
#include <gtest/gtest.h>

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

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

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
    EXPECT_EQ(folder.company(QStringLiteral("KOD")).scalar(QStringLiteral("SELECT SIRKETAD FROM SIRKET")).toString(),
              "ADI");
}

}  // namespace
