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

namespace {

// A window whose "Sil" asks before it deletes, with the buttons of `buttons`.
class Asking : public ui::Form {
public:
    ui::TextBox* TxtKod;
    ui::Button* BtnSil;
    ui::Buttons buttons = ui::Buttons::YesNo;
    int deleted = 0;
    Asking() : Form(QStringLiteral("ASKING")) {
        setCaption(QStringLiteral("Soru"));
        setFormSize(6000, 3000);
        ui::place(this, {
            {TxtKod, "TxtKod", "", 120, 120, 3000, 315},
            {BtnSil, "BtnSil", "Sil", 120, 1400, 1200, 375},
        });
        BtnSil->onClick = [this] {
            const ui::Answer a = ui::msgBox(QStringLiteral("Seçilen Kayıt Silinecektir. Devam Edilsin mi?"), buttons);
            if (a == ui::Answer::Yes || a == ui::Answer::Ok) ++deleted;
        };
    }
};

}  // namespace

// A question that deletes is answered by a choice, never by the Enter or the
// space the clerk types on: its default is the answer that does nothing (as
// its close button), "Hayır" or "İptal"; the clerk chooses "Evet" ("Tamam")
// by moving to it. A notice's one button stays its default.
TEST_F(HumanTyping, AQuestionTakesTheEnterTypedOnAsTheAnswerThatDoesNothing) {
    auto* a = ui::forms().show<Asking>();
    ASSERT_NE(a, nullptr);
    keys::settle();
    const struct {
        ui::Buttons buttons;
        ui::Answer byDefault;
        ui::Answer chosen;   // Shift+Tab, then Enter
    } cases[] = {
        {ui::Buttons::YesNo, ui::Answer::No, ui::Answer::Yes},
        {ui::Buttons::OkCancel, ui::Answer::Cancel, ui::Answer::Ok},
        {ui::Buttons::YesNoCancel, ui::Answer::Cancel, ui::Answer::No},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.buttons));
        a->buttons = k.buttons;
        a->deleted = 0;
        messages.clear();
        keys::Typist t;
        t.click(a->BtnSil).press(Qt::Key_Return).click(a->BtnSil).press(Qt::Key_Space);
        t.click(a->BtnSil).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).run();
        ASSERT_EQ(messages.count(), 3);
        EXPECT_EQ(messages.messages()[0].answer, k.byDefault);
        EXPECT_EQ(messages.messages()[0].byDefault, k.byDefault);
        EXPECT_EQ(messages.messages()[1].answer, k.byDefault);
        EXPECT_EQ(messages.messages()[2].answer, k.chosen);
        EXPECT_EQ(a->deleted, k.chosen == ui::Answer::No ? 0 : 1);
    }
    messages.clear();
    keys::Typist notice;
    notice.focus(w->TxtSayi).type("x").press(Qt::Key_Tab).press(Qt::Key_Return).run();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.messages()[0].answer, ui::Answer::Ok);
    a->unload();
}

// A date box without an Enter successor: an Enter on the date it shows is no
// change (no Change, the window's record not made unsaved), nor is a day the
// arrows walk to in its open calendar; a date typed, or the day the calendar
// is closed on, is one.
TEST_F(HumanTyping, ADateChangesWhenItsDateDoesNotAtEveryEnter) {
    ui::DatePicker* dt;
    ui::place(w, {{dt, "DtTarih", "", 3300, 120, 1700, 315}});
    ui::controlOf(dt)->setEnterMoves(false);
    dt->setValue(QDate(2027, 3, 15));
    w->setEditControls({dt});
    w->setUnsavedEdits(false);
    w->TxtSayi->setText("1");   // leaving it says nothing
    int changes = 0;
    dt->onChange = [&] { ++changes; };
    keys::Typist t;
    t.focus(dt).press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(w->hasUnsavedEdits());

    // The calendar walked by its arrows, then closed on a day with Enter.
    QCalendarWidget* calendar = dt->calendarWidget();
    int whileOpen = -1;
    keys::Typist browse;
    bool opened = false;
    browse.then([&] {
        keys::click(dt, QPoint(dt->width() - 6, dt->height() / 2));
        opened = calendar->isVisible();
    });
    browse.press(Qt::Key_Right).press(Qt::Key_Right).then([&] { whileOpen = changes; }).press(Qt::Key_Return).run();
    EXPECT_TRUE(opened);
    EXPECT_EQ(whileOpen, 0) << "a day browsed to is not chosen yet";
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(dt->date(), QDate(2027, 3, 17));
    EXPECT_EQ(changes, 1);

    // Walked and left with Escape: the day it opened on stays, no change.
    keys::Typist left;
    left.then([&] { keys::click(dt, QPoint(dt->width() - 6, dt->height() / 2)); });
    left.press(Qt::Key_Right).press(Qt::Key_Escape).run();
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(dt->date(), QDate(2027, 3, 17));
    EXPECT_EQ(changes, 1);

    keys::Typist typed;
    typed.focus(dt).type("01.04.2027").press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(dt->date(), QDate(2027, 4, 1));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(w->hasUnsavedEdits());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    w->setUnsavedEdits(false);
}

// A date the record may leave out is typed away: Backspace to nothing (or
// Delete) and the box holds no date, shown blank, said nowhere. A date the
// record needs is refused as before and keeps its date.
TEST_F(HumanTyping, ADateTheRecordMayLeaveOutIsEmptiedByTyping) {
    const struct {
        bool mayBeEmpty;
        Qt::Key key;
        int presses;
        bool emptied;
    } cases[] = {
        {true, Qt::Key_Backspace, 10, true},
        {true, Qt::Key_Delete, 1, true},
        {false, Qt::Key_Backspace, 10, false},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(n);
        ui::DatePicker* dt;
        const char* const names[] = {"DtTarih1", "DtTarih2", "DtTarih3"};
        ui::place(w, {{dt, names[n++], "", 3300, 120, 1700, 315}});
        dt->setMayBeEmpty(k.mayBeEmpty);
        dt->setValue(QDate(2027, 3, 15));
        w->TxtSayi->setText("1");   // leaving it says nothing
        messages.clear();
        int changes = 0;
        dt->onChange = [&] { ++changes; };
        std::optional<QDate> whileTyped;
        keys::Typist t;
        t.focus(dt);
        for (int i = 0; i < k.presses; ++i) t.press(k.key);
        t.then([&] { whileTyped = dt->value(); });
        t.press(Qt::Key_Tab);
        if (!k.emptied) t.press(Qt::Key_Return);   // the refusal's message
        t.run();
        const QString shown = dt->findChild<QLineEdit*>()->text().trimmed();
        if (k.emptied) {
            EXPECT_EQ(dt->value(), dt->minimumDate());
            EXPECT_EQ(whileTyped, dt->minimumDate()) << "a save pressed by its shortcut sees no date";
            EXPECT_EQ(shown, "");
            EXPECT_EQ(changes, 1);
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(dt->value(), QDate(2027, 3, 15));
            EXPECT_EQ(shown, "15.03.2027");
            EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Tarih Giriniz"});
        }
        delete dt;
    }
}
