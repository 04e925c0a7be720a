// The header of the shipment entry window: the transport type, the dispatch
// date with the dates and stored rates that follow it, the rate boxes, the
// Enter chain and length of the header boxes, and the debtor options.
#include <QCalendarWidget>

#include "core/transport.h"
#include "shell/MAIN.h"
#include "headerfields.h"
#include "core/clock.h"

namespace {

QDate fixtureWorkDate() { return ui::workDate(QStringLiteral("2009"), core::today()); }

QStringList placeItems(const ui::ComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->listCount(); ++i) out << box->list(i);
    return out;
}

}  // namespace

TEST_F(HeaderFields, TheTransportTypeCompletesMovesOnAndLeavingFillsThePlaceLists) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // The loading list as the table holds the places, the unloading one in Turkish order.
    const QStringList countries{"TÜRKİYE", "ALMANYA", "FRANSA"}, sortedCountries{"ALMANYA", "FRANSA", "TÜRKİYE"},
        customs{"HALKALI GÜMRÜK"};

    // "5" completes to its item; leaving gives customs areas to both place lists.
    typeAndLeave(w->CmbTasTur, "5", w->TxtKnt);
    EXPECT_EQ(w->CmbTasTur->text(), "5 - Gümrük Bölg.Arasında Yapılan Millileşmemiş Taşıma");
    EXPECT_EQ(placeItems(w->CmbYuk), customs);
    EXPECT_EQ(placeItems(w->CmbBos), customs);

    // An empty box gives countries; so does a text no item begins with, which stays as typed.
    for (const QString& typed : {QString(), QStringLiteral("Ab")}) {
        SCOPED_TRACE(typed.toStdString());
        typeAndLeave(w->CmbTasTur, typed, w->TxtKnt);
        EXPECT_EQ(w->CmbTasTur->text(), typed);
        EXPECT_EQ(placeItems(w->CmbYuk), countries);
        EXPECT_EQ(placeItems(w->CmbBos), sortedCountries);
    }

    // Backspace pauses the completion: "7" completes, Backspace deletes the last
    // character and the text is not completed again.
    keys::focus(w->CmbTasTur);
    keys::press(Qt::Key_A, Qt::ControlModifier);
    keys::type("7");
    EXPECT_EQ(w->CmbTasTur->text(), "7 - Kombine Taşımalar");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(ui::AutoCompleteSkip, 1);
    EXPECT_EQ(w->CmbTasTur->text(), "7 - Kombine Taşımala");
    // Right arrow moves on to the container number like Enter.
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "TxtKnt");
    EXPECT_EQ(ui::AutoCompleteSkip, 0);
    EXPECT_EQ(core::transportTypeNumber(w->CmbTasTur->text()), "7");
    EXPECT_EQ(placeItems(w->CmbYuk), customs);
    EXPECT_TRUE(errors.isEmpty());
}

// The dispatch date chosen by the user: the shipment, expense and due dates take
// it, the delivery date lies a week later (hidden or not), and the stored
// selling rates of the day replace the rate boxes; a currency without a row
// keeps its box. Nothing is said.
TEST_F(HeaderFields, ChoosingTheDispatchDateMovesTheDatesAndTakesTheDaysStoredRates) {
    struct Case {
        const char* name;
        QDate day;
        std::optional<double> usd, euro;
        QString usdBox, euroBox;
        QDate delivery;
    } cases[] = {
        {"both rates", QDate(2009, 3, 10), 36.12345, 40.5, "36,12345", "40,5000", QDate(2009, 3, 17)},
        {"only USD, fifth decimal zero", QDate(2009, 3, 11), 1234.56780, std::nullopt, "1.234,5678", "40,1234",
         QDate(2009, 3, 18)},
        {"none", QDate(2009, 3, 12), std::nullopt, std::nullopt, "34,5000", "40,1234", QDate(2009, 3, 19)},
        {"across the year's end", QDate(2009, 12, 28), std::nullopt, 41.00001, "34,5000", "41,00001",
         QDate(2010, 1, 4)},
    };
    for (const Case& k : cases) {
        if (k.usd) addRate(k.day, "USD", *k.usd);
        if (k.euro) addRate(k.day, "EURO", *k.euro);
    }
    // Rates of other days never count.
    addRate(QDate(2009, 3, 13), "USD", 99);
    addRate(QDate(2009, 3, 9), "EURO", 99);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        // The date boxes' calendars are made when one first opens, not with
        // the window; the choice below is taken all the same.
        EXPECT_EQ(w->findChild<QCalendarWidget*>(), nullptr);
        w->setDateByProgram(w->DtIrs, k.day);
        EXPECT_EQ(w->TxtDvz1Kur->text(), "34,5000");
        EXPECT_EQ(w->DtBos->isVisible(), false);
        chooseShownDay(w->DtIrs);
        for (ui::DatePicker* d : {w->DtSefer, w->DtMsrf, w->DtVade}) EXPECT_EQ(d->value(), k.day) << d->name().toStdString();
        EXPECT_EQ(w->DtBos->value(), k.delivery);
        EXPECT_EQ(w->TxtDvz1Kur->text(), k.usdBox);
        EXPECT_EQ(w->TxtDvz2Kur->text(), k.euroBox);
        EXPECT_TRUE(messages.texts().isEmpty());
        w->unload();
    }

    // A day typed into the picker (the day moved on with the arrow key) runs the same steps.
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->setDateByProgram(w->DtIrs, QDate(2009, 3, 9));
    keys::focus(w->DtIrs);
    keys::press(Qt::Key_Up);
    keys::settle();
    EXPECT_EQ(w->DtIrs->value(), QDate(2009, 3, 10));
    EXPECT_EQ(w->DtSefer->value(), QDate(2009, 3, 10));
    EXPECT_EQ(w->DtBos->value(), QDate(2009, 3, 17));
    EXPECT_EQ(w->TxtDvz1Kur->text(), "36,12345");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,5000");
    EXPECT_TRUE(errors.isEmpty());
}

// Dates the window sets itself (its load, clearing) run none of the dispatch-date steps.
TEST_F(HeaderFields, ADispatchDateSetByTheWindowMovesNothing) {
    const QDate today = fixtureWorkDate();
    addRate(today, "USD", 50);
    addRate(today, "EURO", 60);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DtIrs->value(), today);
    EXPECT_EQ(w->TxtDvz1Kur->text(), "34,5000");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,1234");
    EXPECT_EQ(w->DtBos->value(), today);

    const QDate other(2009, 2, 2);
    for (ui::DatePicker* d : {w->DtIrs, w->DtBos, w->DtVade}) w->setDateByProgram(d, other);
    w->TxtDvz1Kur->setText("1,0000");
    w->temizle();
    EXPECT_EQ(w->DtIrs->value(), today);
    EXPECT_EQ(w->DtBos->value(), other);
    EXPECT_EQ(w->DtVade->value(), other);
    EXPECT_EQ(w->TxtDvz1Kur->text(), "1,0000");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,1234");
}

// Leaving a rate box: a number is written with four decimals, anything else
// takes the dashboard's rate of the same currency, silently.
TEST_F(HeaderFields, TheRateBoxesKeepARateOrTakeTheDashboards) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    MAIN* dashboard = ui::forms().find<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    // The dashboard's boxes as they stand when the box is left, not as they stood at the window's load.
    dashboard->TxtDvz1Kur->setText("35,0000");
    dashboard->TxtDvz2Kur->setText("41,0000");
    struct Case {
        const char* typed;
        QString usd, euro;
    } cases[] = {
        {"1.234,5", "1.234,5000", "1.234,5000"},
        {"36,5", "36,5000", "36,5000"},
        {"abc", "35,0000", "41,0000"},
        {"", "35,0000", "41,0000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        typeAndLeave(w->TxtDvz1Kur, k.typed, w->TxtDvz2Kur);
        EXPECT_EQ(w->TxtDvz1Kur->text(), k.usd);
        typeAndLeave(w->TxtDvz2Kur, k.typed, w->TxtDvz1Kur);
        EXPECT_EQ(w->TxtDvz2Kur->text(), k.euro);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(HeaderFields, EnterRunsAlongTheHeaderAndTheBoxesTakeTwentyCharacters) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->TxtPozNo);
    QStringList path{keys::focusedName()};
    for (int i = 0; i < 5; ++i) {
        keys::press(Qt::Key_Return);
        keys::settle();
        path << keys::focusedName();
    }
    EXPECT_EQ(path, QStringList({"TxtPozNo", "TxtIrs", "CmbTasTur", "TxtKnt", "TxtKSNo", "CmbKBilg"}));
    for (ui::TextBox* box : {w->TxtKnt, w->TxtKSNo, w->TxtPozNo, w->TxtIrs}) {
        keys::focus(box);
        keys::type("1234567890ABCDEFGHIJKLMNO");
        EXPECT_EQ(box->text(), "1234567890ABCDEFGHIJ") << box->name().toStdString();
    }
    // Leaving the carnet box changes nothing.
    keys::focus(w->TxtKnt);
    EXPECT_EQ(w->TxtIrs->text(), "1234567890ABCDEFGHIJ");
}

TEST_F(HeaderFields, TheDebtorOptionsSwitchTheIntermediaryFirmAndKeepItsText) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->OpGon->value());
    EXPECT_EQ(w->OpGon->text(), "Gönderen ");
    EXPECT_FALSE(w->CmbAraci->isEnabled());
    keys::click(w->OpAr);
    EXPECT_TRUE(w->CmbAraci->isEnabled());
    w->CmbAraci->setText("ARACI A.Ş.");
    for (ui::OptionButton* o : {w->OpAl, w->OpGon}) {
        keys::click(o);
        EXPECT_FALSE(w->CmbAraci->isEnabled());
        EXPECT_EQ(w->CmbAraci->text(), "ARACI A.Ş.");
    }
    keys::click(w->OpAr);
    EXPECT_TRUE(w->CmbAraci->isEnabled());
}
