/*
 * Drives the company settings window and the start-number window through their own controls, then
 * compares what they leave in the company database, in the shared number formats and in the
 * message texts. The fixture creates company ABC, completes its record and logs in, so a window
 * opened in a test finds a company to load. Where a click is to raise a message, a MessageScript
 * is set up first: it gives the answer and keeps the text. Saved values are read back with SQL, so
 * a value that only looks right on screen does not pass.
 */
#include "../support/platform/keys.h"
#include "company/EVRAKBAS.h"
#include "company/SIRKETBILGILERI.h"
#include "support/windows/windowtest.h"
#include "core/formats.h"
#include "core/numbering.h"

class Settings : public WindowTest {
protected:
    void SetUp() override {
        // The base set-up comes first; the lines after it already work with folder and logIn.
        WindowTest::SetUp();
        folder.createCompany(QStringLiteral("ABC"));
        // An UPDATE is enough because a new company already has its SIRKET row, and without a
        // WHERE it fills that row whatever code it holds.
        folder.company(QStringLiteral("ABC")).execute(
            QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Ad', VD='V', VN='1', DONEM='2009', il='ANKARA'"));
        logIn({.company = QStringLiteral("ABC")});
    }
    db::Connection& c() { return folder.company(QStringLiteral("ABC")); }
    SIRKETBILGILERI* open() {
        // The cast is unchecked: it relies on the name SIRKETBILGILERI being registered for this
        // very class.
        auto* w = static_cast<SIRKETBILGILERI*>(ui::forms().open(QStringLiteral("SIRKETBILGILERI")));
        keys::settle();   // the activation loads the open company
        return w;
    }
};

// The database and the shared formats change at different moments. After KAYDET the table holds 3
// while the pattern still ends in .00; only CIK brings the .000.
TEST_F(Settings, SavedDecimalsChangeTheNumberPatternsWhenTheWindowCloses)
{
    core::LoadNumberFormats();
    EXPECT_EQ(core::formats().LocalAmountFormat, QStringLiteral("##,###0.00"));
    auto* w = open();
    ASSERT_EQ(w->TUTARKRSTEXT->text(), QStringLiteral("2"));
    EXPECT_EQ(w->PARACOMBO->text(), QStringLiteral("YTL"));
    keys::focus(w->TUTARKRSTEXT);
    // The typed 03 has to replace the loaded 2. Joined to it, the box would give 203 or 32 instead
    // of the 3 expected below.
    keys::type(QStringLiteral("03"));
    keys::focus(w->MKTRKSR);   // leaving the box writes the plain number
    EXPECT_EQ(w->TUTARKRSTEXT->text(), QStringLiteral("3"));
    // The focus is on MKTRKSR by now, so the x goes there. It is no number, and leaving the box
    // brings back the 2.
    keys::type(QStringLiteral("x"));
    keys::focus(w->TxtUnet);
    EXPECT_EQ(w->MKTRKSR->text(), QStringLiteral("2"));
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı")});
    }
    // count() returns the one number a query yields, so it serves for a plain column as well as
    // for COUNT(*).
    EXPECT_EQ(count(c(), QStringLiteral("SELECT TUTARKURUS FROM PARATANIM")), 3);
    // A certificate date never set stays empty.
    EXPECT_TRUE(db::isNull(c().scalar(QStringLiteral("SELECT Yetki_Tarihi FROM SIRKET"))));
    EXPECT_EQ(core::formats().LocalAmountFormat, QStringLiteral("##,###0.00"));
    keys::click(w->CIK);
    EXPECT_EQ(core::formats().LocalAmountFormat, QStringLiteral("##,###0.000"));

    // A negative count is refused and nothing is written.
    w = open();
    // Set directly rather than typed and left, so the check exercised here is the one KAYDET
    // makes.
    w->DVZ1TUTARTEXT->setText(QStringLiteral("-1"));
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kuruş haneleri 0 veya daha büyük tam sayı olmalıdır.")});
    EXPECT_EQ(count(c(), QStringLiteral("SELECT DVZ1TUTARKURUS FROM PARATANIM")), 2);
}

TEST_F(Settings, VatRatesAndUnits)
{
    auto* w = open();
    ASSERT_EQ(w->KDVLER->listCount(), 4);   // 0, 1, 8, 18 come with a new company
    // Each row pairs a text with the message it must raise; a null message means the rate is
    // accepted silently. Duplicates are found by value: 08 is refused because 8 is listed.
    const struct { const char* typed; const char* message; } rates[] = {
        {"18", "Bu Kdv Oranı Zaten Eklenmiş"},
        {"08", "Bu Kdv Oranı Zaten Eklenmiş"},
        {"ab", "Lütfen Sayısal Değer Giriniz"},
        {"", "Lütfen Sayısal Değer Giriniz"},
        {"-5", "Lütfen Sayısal Değer Giriniz"},
        {"20", nullptr},
    };
    // The rows share one window, so an accepted rate would stay listed for the rows after it. 20
    // comes last and is then the last list entry.
    for (const auto& r : rates) {
        w->KDVTEXT->setText(QString::fromUtf8(r.typed));
        ui::MessageScript script;
        // A default answer fits the refused rows and also the accepted one, where no message
        // comes.
        script.byDefault(ui::Answer::Ok);
        keys::click(w->XPButon1);
        EXPECT_EQ(script.texts(), r.message ? QStringList{QString::fromUtf8(r.message)} : QStringList{}) << r.typed;
    }
    EXPECT_EQ(w->KDVLER->list(w->KDVLER->listCount() - 1), QStringLiteral("20"));

    // Units compare exactly: KG is listed, kg is another unit.
    w->BRMTEXT->setText(QStringLiteral("kg"));
    keys::click(w->XPButon3);
    w->BRMTEXT->setText(QStringLiteral("O'B"));   // reaches SQL bound
    keys::click(w->XPButon3);
    {
        ui::MessageScript script;
        script.byDefault(ui::Answer::Ok);
        keys::click(w->KAYDET);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM KDVTANIM WHERE ORAN=20")), 1);
    // COLLATE BINARY makes the comparison case-sensitive whatever collation the column has. Under
    // a case-blind one, kg and KG would both match and the count would be 2.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM BRM WHERE Birim='kg' COLLATE BINARY")), 1);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM BRM WHERE Birim='KG' COLLATE BINARY")), 1);
    // The doubled quote is SQL's way to write one quote inside a literal, so this looks for O'B.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM BRM WHERE Birim='O''B'")), 1);

    // "Sil" deletes at once; with nothing chosen it says so.
    w->KDVLER->setListIndex(-1);
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->XPButon2);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt Bulunamadı")});
    }
    // The two units were added last, kg before O'B. With n entries O'B is at n-1 and kg at n-2.
    w->BRMLER->setListIndex(w->BRMLER->listCount() - 2);   // kg
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->XPButon4);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Birim Tanımı Silindi.")});
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM BRM WHERE Birim='kg' COLLATE BINARY")), 0);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM BRM WHERE Birim='KG' COLLATE BINARY")), 1);
}

TEST_F(Settings, StartNumbersFeedTheNumberIssuer)
{
    c().execute(QStringLiteral("DELETE FROM Evr WHERE On_Taki='I'"));
    auto* w = static_cast<EVRAKBAS*>(ui::forms().open(QStringLiteral("EVRAKBAS")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TxtFtr->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->TxtIrs->text().isEmpty());
    // 0 is below the minimum, 2,5 is not whole and -3 is negative. A refusal leaves the window
    // open, so the same w serves all three.
    for (const char* wrong : {"0", "2,5", "-3"}) {
        // A changed series must hold a whole number of at least 1.
        w->TxtIrs->setText(QString::fromUtf8(wrong));
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Lütfen 1 veya daha büyük bir tam sayı giriniz.")})
            << wrong;
    }
    w->TxtFtr->setText(QStringLiteral("500"));
    w->TxtIrs->setText(QStringLiteral("70"));
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    // Texts are compared exactly: this window's message ends in a full stop, the settings window's
    // does not.
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    // A successful save closes the window, so w must not be used from here on.
    EXPECT_FALSE(ui::forms().isLoaded<EVRAKBAS>());
    // The call with true takes 500 and moves the counter on, so the next call reports 501. Nothing
    // was taken from I, which still stands at its start number.
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("F"), true), 500);
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("F"), false), 501);
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("I"), false), 70);
}

TEST_F(Settings, StartNumbersWriteOnlyTheChangedSeriesAndNeverPutBackAnotherWorkstationsNumbers)
{
    // Equal starting numbers make each later difference traceable to one step. The window opens
    // after this, as it loads the numbers on opening.
    c().execute(QStringLiteral("UPDATE Evr SET Evr_No=100 WHERE On_Taki IN ('F', 'K', 'I')"));
    auto* w = static_cast<EVRAKBAS*>(ui::forms().open(QStringLiteral("EVRAKBAS")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->TxtK->text(), QStringLiteral("100"));
    // A connection of its own plays the other workstation. The reference below points into it, so
    // it has to stay in scope until the end.
    const auto otherConnection = db::Connection::openSeparate(folder.companyConnectionString(QStringLiteral("ABC")));
    db::Connection& other = *otherConnection;
    // Asks the database at each call, so it shows what is stored and not what the window displays.
    const auto stored = [&](const char* series) {
        return c().scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki=?"), {QString::fromLatin1(series)})
            .toLongLong();
    };

    // Another workstation issues invoice numbers while the window is open; the
    // user changes only the cash series.
    for (int i = 0; i < 20; ++i)
        core::NextDocumentNumber(other, QStringLiteral("F"), true);
    w->TxtK->setText(QStringLiteral("5000"));
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    }
    EXPECT_EQ(stored("F"), 120);   // not put back to the 100 loaded
    EXPECT_EQ(stored("K"), 5000);

    // The series the user changed moved on meanwhile: nothing is written, not
    // even the other changed series, and the window shows the numbers as they are.
    w = static_cast<EVRAKBAS*>(ui::forms().open(QStringLiteral("EVRAKBAS")));
    w->TxtIrs->setText(QStringLiteral("300"));
    w->TxtK->setText(QStringLiteral("9000"));
    // Has to come after the opening: a window opened later would load 5001 and there would be no
    // conflict to find.
    core::NextDocumentNumber(other, QStringLiteral("K"), true);
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_EQ(script.texts()[0], QStringLiteral("Evrak Numaraları Başka Bir İş İstasyonunda Değiştirilmiş. Kayıt Yapılmadı. "
                                                    "Güncel Numaralar Yüklendi, Lütfen Kontrol Edip Yeniden Kaydediniz."));
    }
    EXPECT_TRUE(ui::forms().isLoaded<EVRAKBAS>());
    EXPECT_EQ(stored("I"), 100);
    EXPECT_EQ(stored("K"), 5001);
    // The refused save has reloaded the boxes, so 5001 is now the number a further change is
    // measured against, and the next save goes through.
    EXPECT_EQ(w->TxtK->text(), QStringLiteral("5001"));
    EXPECT_EQ(w->TxtIrs->text(), QStringLiteral("100"));

    // A number below the counter on purpose (a new book of forms) is stored.
    w->TxtK->setText(QStringLiteral("7"));
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    }
    EXPECT_EQ(stored("K"), 7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The date box shows a day even while the column is Null, so the window must tell a day merely
// shown from one chosen.
TEST_F(Settings, TheCertificateDateIsStoredOnceChosenEvenAsTheDayShown)
{
    auto* w = open();
    const QDate shown = w->DtYet->value();
    ui::MessageScript script;
    script.byDefault(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_TRUE(db::isNull(c().scalar(QStringLiteral("SELECT Yetki_Tarihi FROM SIRKET"))));
    // Picks the day already displayed. The value stays equal, so comparing values alone could not
    // reveal the choice.
    chooseShownDay(w->DtYet);
    EXPECT_EQ(w->DtYet->value(), shown);
    keys::click(w->KAYDET);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Yetki_Tarihi FROM SIRKET")).toString(), shown.toString(Qt::ISODate));
}

// The certificate's date stored in a form the window cannot read, or with a
// time of day: neither an unchanged save nor a save of another box erases it.
TEST_F(Settings, ACertificateDateTheWindowCannotReadIsKept)
{
    for (const char* form : {"20090315", "39887", "abc", "2009-03-15 00:00:00"}) {
        SCOPED_TRACE(form);
        c().execute(QStringLiteral("UPDATE SIRKET SET Yetki_Tarihi = ?, U_Net = ' 7 '"), {QString::fromLatin1(form)});
        // quote() returns the value as an SQL literal, so a change of type shows too: the text
        // '39887' keeps its quotes, the number 39887 has none.
        const auto storedDate = [&] { return c().scalar(QStringLiteral("SELECT quote(Yetki_Tarihi) FROM SIRKET")).toString(); };
        const QString before = storedDate();
        auto* w = open();
        ui::MessageScript script;
        script.byDefault(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(storedDate(), before) << "an unchanged save";
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT U_Net FROM SIRKET")).toString(), QStringLiteral(" 7 "))
            << "blanks around a text nobody typed over are no change";
        // Now one box really differs, so this save has something to write and the date must
        // survive a write to its own row.
        keys::retype(w->TxtYetNo, QStringLiteral("Y-1"));
        keys::click(w->KAYDET);
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT Yetki_No FROM SIRKET")).toString(), QStringLiteral("Y-1"));
        EXPECT_EQ(storedDate(), before) << "a save of another box";
        for (const QString& said : script.texts())
            EXPECT_TRUE(said.startsWith(QStringLiteral("Kayıt İşlemi Tamamlandı"))) << said.toStdString();
        // Each pass needs a window that loads the form just stored; one left open would still
        // carry the previous pass's record.
        w->unload();
        keys::settle();
        ASSERT_FALSE(ui::forms().isLoaded<SIRKETBILGILERI>());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
