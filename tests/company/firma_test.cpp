#include "../support/platform/keys.h"
#include "../support/platform/typist.h"
#include "company/FIRMA.h"
#include "support/windows/windowtest.h"
#include "core/clock.h"

class Firma : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        folder.createCompany(QStringLiteral("ABC"));
        c().execute(QStringLiteral(
            "UPDATE Firma_Bilgileri SET UNVAN='Eski Ünvan', TAMUNVAN='Eski Tam', Vergi_No='1', Vergi_D='Konak', "
            "Tel2=NULL, Yetki_Tarihi=NULL, icmal_Belge=' Aylık ', Gen_Mud='  Ali Veli  ', Sevkiyat_Sor=' Ayşe '"));
        logIn({.company = QStringLiteral("ABC")});
    }
    db::Connection& c() { return folder.company(QStringLiteral("ABC")); }
    FIRMA* open()
    {
        auto* w = static_cast<FIRMA*>(ui::forms().open(QStringLiteral("FIRMA")));
        keys::settle();
        return w;
    }
    // Replaces a box's text as a user does: focus, select all, type.
    static void retype(QWidget* box, const QString& text)
    {
        keys::focus(box);
        keys::press(Qt::Key_A, Qt::ControlModifier);
        keys::type(text);
    }
    QVariant stored(const char* column)
    {
        return c().scalar(QStringLiteral("SELECT %1 FROM Firma_Bilgileri").arg(QLatin1String(column)));
    }
    void save(FIRMA* w)
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->BtnKyt);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    }
};

TEST_F(Firma, LoadsTheRecordAndSavesWhatIsTypedTrimmed)
{
    // A day whose next day is in the same month: the Up key below steps it.
    core::ClockAt midMonth(QDate(2027, 6, 15));
    FIRMA* w = open();
    ASSERT_TRUE(ui::forms().isLoaded<FIRMA>());
    EXPECT_EQ(w->TxtUnv->text(), QStringLiteral("Eski Ünvan"));
    EXPECT_EQ(w->TxtVd->text(), QStringLiteral("Konak"));
    EXPECT_TRUE(w->TxtTel2->text().isEmpty());
    EXPECT_EQ(w->TxtGenMud->text(), QStringLiteral("  Ali Veli  "));
    EXPECT_FALSE(w->TxtGenMud->isVisible());
    EXPECT_EQ(w->DtYet->value(), ui::WorkDate());

    retype(w->TxtUnv, QStringLiteral("  Yeni Ünvan  "));
    keys::press(Qt::Key_Return);   // Enter stays in the box
    EXPECT_EQ(keys::focusedName(), QStringLiteral("TxtUnv"));
    keys::focus(w->TxtTamUnv, Qt::MouseFocusReason);   // no select-all on focus: typing appends
    keys::type(QStringLiteral(" Ltd. Şti."));
    retype(w->TxtVn, QStringLiteral("12'34"));   // reaches SQL bound
    retype(w->TxtTel1, QStringLiteral("012345678901234567890"));   // cut to the box's length
    save(w);
    EXPECT_TRUE(ui::forms().isLoaded<FIRMA>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(stored("UNVAN").toString(), QStringLiteral("Yeni Ünvan"));
    EXPECT_EQ(stored("TAMUNVAN").toString(), QStringLiteral("Eski Tam Ltd. Şti."));
    EXPECT_EQ(stored("Vergi_No").toString(), QStringLiteral("12'34"));
    EXPECT_EQ(stored("Tel1").toString(), QStringLiteral("01234567890123456"));
    EXPECT_EQ(stored("Tel2").toString(), QString());
    // The hidden boxes nobody can type into keep what is stored, blanks and all.
    EXPECT_EQ(stored("icmal_Belge").toString(), QStringLiteral(" Aylık "));
    EXPECT_EQ(stored("Sevkiyat_Sor").toString(), QStringLiteral(" Ayşe "));
    EXPECT_EQ(stored("Gen_Mud").toString(), QStringLiteral("  Ali Veli  "));
    // A renewal date the user never set is not invented from the working date.
    EXPECT_TRUE(db::isNull(stored("Yetki_Tarihi")));

    // Once set, the date is stored and shown again on the next open.
    const QDate renewal = ui::WorkDate().addDays(1);
    keys::focus(w->DtYet);   // the day is the section at hand
    keys::press(Qt::Key_Up);
    ASSERT_EQ(w->DtYet->value(), renewal);
    save(w);
    EXPECT_EQ(stored("Yetki_Tarihi").toString(), renewal.toString(Qt::ISODate));
    keys::click(w->CIK);
    EXPECT_FALSE(ui::forms().isLoaded<FIRMA>());
    w = open();
    EXPECT_EQ(w->DtYet->value(), renewal);
    save(w);
    EXPECT_EQ(stored("Yetki_Tarihi").toString(), renewal.toString(Qt::ISODate));
}

TEST_F(Firma, WithoutItsRowTheWindowReportsAndStoresNothing)
{
    // No working year: the window does not stay.
    core::session().WorkingYear.clear();
    open();
    EXPECT_FALSE(ui::forms().isLoaded<FIRMA>());
    core::session().WorkingYear = QStringLiteral("2009");

    c().execute(QStringLiteral("DELETE FROM Firma_Bilgileri"));
    FIRMA* w = open();
    ASSERT_TRUE(ui::forms().isLoaded<FIRMA>());
    EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(w->TxtUnv->text().isEmpty());
    retype(w->TxtUnv, QStringLiteral("Yeni"));
    ui::MessageScript script;   // no success message
    keys::click(w->BtnKyt);
    EXPECT_EQ(script.count(), 0);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Firma_Bilgileri")), 0);
}

TEST_F(Firma, ChoosingTheShownDayStoresIt)
{
    FIRMA* w = open();
    ASSERT_EQ(w->DtYet->value(), ui::WorkDate());
    chooseShownDay(w->DtYet);
    EXPECT_EQ(w->DtYet->value(), ui::WorkDate());
    save(w);
    EXPECT_EQ(stored("Yetki_Tarihi").toString(), ui::WorkDate().toString(Qt::ISODate));
}

// A renewal date stored in a form the window cannot read (another tool's digits,
// a spreadsheet's day number, a text) or with a time of day: an unchanged save
// keeps it, and so does a save of another box; only a date the clerk sets
// replaces it.
TEST_F(Firma, ADateTheWindowCannotReadIsKeptUntilTheClerkSetsOne)
{
    for (const char* form : {"20090315", "39887", "abc", "2009-03-15 00:00:00"}) {
        SCOPED_TRACE(form);
        c().execute(QStringLiteral("UPDATE Firma_Bilgileri SET Yetki_Tarihi = ?, Tel1 = '1'"), {QString::fromLatin1(form)});
        const auto storedDate = [&] { return c().scalar(QStringLiteral("SELECT quote(Yetki_Tarihi) FROM Firma_Bilgileri")).toString(); };
        const QString before = storedDate();
        FIRMA* w = open();
        save(w);
        EXPECT_EQ(storedDate(), before) << "an unchanged save";
        retype(w->TxtTel1, QStringLiteral("555"));
        save(w);
        EXPECT_EQ(stored("Tel1").toString(), QStringLiteral("555"));
        EXPECT_EQ(storedDate(), before) << "a save of another box";
        keys::click(w->CIK);
        ASSERT_FALSE(ui::forms().isLoaded<FIRMA>());
    }
    // Set by the clerk, the date replaces what was stored.
    c().execute(QStringLiteral("UPDATE Firma_Bilgileri SET Yetki_Tarihi = 'abc'"));
    FIRMA* w = open();
    chooseShownDay(w->DtYet);
    save(w);
    EXPECT_EQ(stored("Yetki_Tarihi").toString(), w->DtYet->value().toString(Qt::ISODate));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The renewal date not stored, typed past as a person does: Enters in the
// untouched box are no date set, so the save keeps it not stored. A day typed
// there is one.
TEST_F(Firma, HumanTypingEntersInTheUntouchedDateSetNoDate)
{
    FIRMA* w = open();
    ASSERT_NE(w, nullptr);
    ui::MessageScript messages;
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->DtYet).press(Qt::Key_Return).press(Qt::Key_Return).click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    EXPECT_TRUE(db::isNull(stored("Yetki_Tarihi"))) << stored("Yetki_Tarihi").toString().toStdString();

    messages.clear();
    keys::Typist typed;
    typed.focus(w->DtYet).type("01.02.2009").press(Qt::Key_Return).click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    EXPECT_EQ(stored("Yetki_Tarihi").toString(), QStringLiteral("2009-02-01"));
}
