// The typing helper of the tests sends keys as a person types them: a message
// box one key raises is up when the next keys arrive, and they go to it.
#include <gtest/gtest-spi.h>

#include "../../support/platform/typist.h"
#include "formsfixture.h"
#include "platform/forms/basics.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"

#include <QCalendarWidget>
#include <QLineEdit>

namespace {

// Two boxes; leaving the first with other than digits raises a message at once.
class Entry : public ui::Form {
public:
    ui::TextBox *TxtSayi, *TxtAck;
    ui::Button* BtnKyt;
    int saves = 0;
    Entry() : Form(QStringLiteral("ENTRY")) {
        setCaption(QStringLiteral("Giriş"));
        setFormSize(6000, 3000);
        ui::place(this, {
            {TxtSayi, "TxtSayi", "", 120, 120, 3000, 315},
            {TxtAck, "TxtAck", "", 120, 520, 3000, 315},
            {BtnKyt, "BtnKyt", "Kaydet", 120, 1400, 1200, 375},
        });
        TxtSayi->onLostFocus = [this] {
            bool ok = false;
            TxtSayi->text().toInt(&ok);
            if (!ok) ui::msgBox(QStringLiteral("Sayı Giriniz."));
        };
        BtnKyt->onClick = [this] {
            ++saves;
            ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
        };
    }
};

class HumanTyping : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        messages.showBoxes();
        w = ui::forms().show<Entry>();
        ASSERT_NE(w, nullptr);
        keys::settle();
    }
    ui::MessageScript messages;
    Entry* w = nullptr;
};

}  // namespace

TEST_F(HumanTyping, KeysAfterAMessageGoIntoItAndItsSpaceClosesIt) {
    keys::Typist t;
    t.focus(w->TxtSayi).type("80 m3").press(Qt::Key_Return).type("Kapı kule").run();
    EXPECT_EQ(t.into(), "TxtSayi=[focus TxtSayi]80 m3[Enter]|message box=Kapı |TxtAck=kule");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.messages()[0].text, "Sayı Giriniz.");
    EXPECT_EQ(messages.messages()[0].answer, ui::Answer::Ok);
    EXPECT_EQ(w->TxtAck->text(), "kule");
}

TEST_F(HumanTyping, AClickWhileAMessageIsUpIsKeptFromTheWindowBehind) {
    keys::Typist t;
    t.focus(w->TxtSayi).type("x").focus(w->TxtAck).click(w->BtnKyt).press(Qt::Key_Return).run();
    // Moving on raises the message; the click meets it; Enter closes it.
    EXPECT_EQ(t.into(), "TxtSayi=[focus TxtSayi]x|TxtAck=[focus TxtAck]|(blocked)=[click BtnKyt]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList{"Sayı Giriniz."});
    EXPECT_EQ(w->saves, 0);
}

TEST_F(HumanTyping, ABoxLeftOpenWhenTheKeysRunOutFailsTheTest) {
    keys::Typist t;
    t.focus(w->TxtSayi).type("x").press(Qt::Key_Tab);
    EXPECT_NONFATAL_FAILURE(t.run(), "the keys ran out with a box open: \"Sayı Giriniz.\"");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HumanTyping, AQueuedMessageMeetsTheKeysTypedOn) {
    // A message raised a moment after the key (a queued call), as a window
    // that waits for the focus to arrive does: the keys typed on meet it.
    w->TxtAck->onChange = [this] {
        if (w->TxtAck->text() == QLatin1String("a"))
            QMetaObject::invokeMethod(w, [] { ui::msgBox(QStringLiteral("Dikkat")); }, Qt::QueuedConnection);
    };
    w->TxtSayi->setText("1");   // leaving it says nothing
    keys::Typist t;
    t.focus(w->TxtAck).type("abc d").run();
    EXPECT_EQ(messages.texts(), QStringList{"Dikkat"});
    EXPECT_EQ(t.into(), "TxtAck=[focus TxtAck]a|message box=bc |TxtAck=d");
    EXPECT_EQ(w->TxtAck->text(), "ad");
}

// A date box over a date not stored shows nothing (its least date under a
// blank text). Backspace, Esc, or typing begun and taken back leave it empty
// and not set, nothing refused on the way out; its calendar opens at the
// working day's month, nothing chosen.
TEST_F(HumanTyping, AnEmptyDateBoxStaysEmptyAndItsCalendarOpensAtTheWorkingDay) {
    ui::DatePicker* dt;
    ui::place(w, {{dt, "DtTarih", "", 3300, 120, 1700, 315}});
    dt->setSpecialValueText(QStringLiteral(" "));
    dt->setValue(dt->minimumDate());
    w->TxtSayi->setText("1");   // leaving it says nothing
    const auto shown = [&] { return dt->findChild<QLineEdit*>()->text().trimmed(); };
    QStringList seen;
    keys::Typist t;
    t.focus(dt)
        .press(Qt::Key_Backspace)
        .then([&] { seen << shown(); })
        .press(Qt::Key_Escape)
        .then([&] { seen << shown(); })
        .type("0")
        .press(Qt::Key_Backspace)
        .press(Qt::Key_Backspace)
        .then([&] { seen << shown(); })
        .press(Qt::Key_Tab)
        .then([&] { seen << shown(); })
        .run();
    EXPECT_EQ(seen, (QStringList{"", "", "", ""}));
    EXPECT_EQ(dt->date(), dt->minimumDate()) << "still no date";
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    // The calendar opened by its arrow, and closed again.
    QCalendarWidget* calendar = dt->calendarWidget();
    const auto openCalendar = [&] {
        keys::click(dt, QPoint(dt->width() - 6, dt->height() / 2));
        keys::settle();
        return calendar->isVisible();
    };
    const auto closeCalendar = [&] {
        calendar->window()->close();
        keys::settle();
    };
    frame->setPanelText(6, QStringLiteral("2027"));   // the working year
    ASSERT_TRUE(openCalendar());
    EXPECT_EQ(QDate(calendar->yearShown(), calendar->monthShown(), 1),
              QDate(ui::WorkDate().year(), ui::WorkDate().month(), 1));
    EXPECT_EQ(calendar->yearShown(), 2027);
    closeCalendar();
    EXPECT_EQ(dt->date(), dt->minimumDate()) << "opening the calendar chose nothing";

    // A box with a date opens its calendar at that date, as before.
    dt->setValue(QDate(2027, 3, 15));
    ASSERT_TRUE(openCalendar());
    EXPECT_EQ(calendar->monthShown(), 3);
    EXPECT_EQ(calendar->yearShown(), 2027);
    closeCalendar();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}
