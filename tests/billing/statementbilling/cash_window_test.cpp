// The cash window as a person uses it: opened by the statement's "Tahsilat"
// and its cash rows, the currency steps, the amount step, the Enter order, the
// save with its messages, the load by number and the delete, the postings read
// back by named fields.
#include "cashtest.h"
#include "statements/CARIEKSTRE.h"
#include "support/failureinjection.h"
#include "support/publishedrates.h"
#include "support/windows/contents.h"

namespace cashtest {
namespace {

// Plays the cash window through simulated keys and clicks and compares the fields shown, the
// messages recorded and the postings in the database. A test reaches the window either directly,
// with cash() and prepare(), or through the statement, with statement() and its button. saved()
// stores a transaction without the window, which gives the load and delete tests something to
// open. Input is followed by keys::settle() before results are read, and errors collects failures
// that are not shown as messages.
class CashWindow : public CashTest {
protected:
    CashWindow() { registerStandIn<1>(QStringLiteral("CARIHESAPEKSTRESI")); }

    // The statement of the customer as the account picker hands it over.
    CARIEKSTRE* statement() {
        CARIEKSTRE* w = ui::forms().get<CARIEKSTRE>();
        if (!w) return nullptr;
        w->TxtAhs->setText(QStringLiteral("120"));
        w->TxtGrp->setText(QStringLiteral("01"));
        w->TxtHsp->setText(QStringLiteral("0001"));
        w->TxtHspAd->setText(QStringLiteral("ABC LTD"));
        w->showWindow();
        keys::settle();
        // The start date has to be in place before FILTRELE, as the filter is not run again here.
        w->DtBas->setValue(QDate(2009, 1, 1));
        w->FILTRELE();
        return w;
    }
    KASAISLEM* collectionFromStatement() {
        CARIEKSTRE* s = statement();
        if (!s) return nullptr;
        keys::click(s->StyleButon10);
        keys::settle();
        // find gives null for a form that is not loaded, so the caller sees whether the button
        // really opened the window.
        return ui::forms().find<KASAISLEM>();
    }
    // Posts straight through saveAsRead, not through the window. The check is an EXPECT because a
    // gtest ASSERT cannot be used in a function that returns a value; after a refusal the entry is
    // still returned and the test goes on.
    qint64 saved(const cs::CashTransaction& t) {
        const cs::CashSaveOutcome out = saveAsRead(db(), t);
        EXPECT_FALSE(out.refusal);
        return out.entry;
    }
};

TEST_F(CashWindow, TheStatementsCollectionOpensANewCollectionThatSaves) {
    KASAISLEM* w = collectionFromStatement();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbPrBrm->text(), "YTL");
    // amounts() gives the local, USD and EURO boxes and then the rate: 100 USD at 1,5 reads
    // 150,00, 100,00, 0,00, 1,5000.
    EXPECT_EQ(amounts(w), QStringList({"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(w->DtTrh->value(), ui::WorkDate());
    EXPECT_EQ(w->DtVade->value(), ui::WorkDate());
    EXPECT_EQ(w->CmbIslm->text(), "Tahsilat");
    EXPECT_EQ(w->CmbBrcHsp->text(), "YTL KASA");
    EXPECT_EQ(w->CmbAlcHsp->text(), "ABC LTD");
    EXPECT_EQ(items(w->CmbIslm), QStringList({"Tahsilat", "Tediye"}));
    EXPECT_FALSE(w->CmbIslm->isVisible());
    EXPECT_TRUE(w->TxtYtl->isEnabled());
    EXPECT_FALSE(w->TxtUsd->isEnabled());

    // Leaving the box is what formats the amount: 250 becomes 250,00 once the focus is in TxtAck.
    keys::typeAndLeave(w->TxtYtl, QStringLiteral("250"), w->TxtAck);
    EXPECT_EQ(w->TxtYtl->text(), "250,00");
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(w->TxtEvrNo->text(), "K1");
    // The save writes the new key into KytNo. That key is what makes the second click below a
    // rewrite and not another posting.
    const qint64 entry = w->KytNo->text().toLongLong();
    expectCashPosting(entry, {.documentNumber = "K1", .transactionType = 19, .documentType = 9, .debit = kYtlCash,
                              .credit = kCustomer, .currency = "YTL", .local = 250});
    // A second click rewrites the same transaction.
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(lines(), 1);
    // The first save took 1 for K1 and moved the counter to 2; had the second save drawn a number,
    // it would read 3.
    EXPECT_EQ(counterK(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CashWindow, AStatementsCashRowLoadsItsTransactionIntoTheWindow) {
    cs::CashTransaction t = collection(QStringLiteral("75,00"));
    // A document number of its own lets the test find the row in the statement by its text.
    t.documentNumber = QStringLiteral("K-7");
    t.description = QStringLiteral("Avans");
    const qint64 entry = saved(t);
    CARIEKSTRE* s = statement();
    ASSERT_NE(s, nullptr);
    int row = 0;
    // Row 0 is skipped, so row == 0 can stand for "not found" in the assertion below.
    for (int r = 1; r < s->GRID1->Rows(); ++r)
        if (s->GRID1->TextMatrix(r, 3) == u"K-7") row = r;
    ASSERT_GT(row, 0);
    // The click helper counts rows one lower than TextMatrix: the row read as 1 there is clicked
    // as 0.
    keys::doubleClickCell(s->GRID1, row - 1, 3);
    keys::settle();
    KASAISLEM* w = ui::forms().find<KASAISLEM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->KytNo->text(), QString::number(entry));
    EXPECT_EQ(w->TxtEvrNo->text(), "K-7");
    EXPECT_EQ(w->TxtAck->text(), "Avans");
    EXPECT_EQ(w->TxtYtl->text(), "75,00");
    EXPECT_EQ(w->CmbAlcHsp->text(), "ABC LTD");
    // The window had no edits, so loading into it asks nothing.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// "Tahsilat" into a window holding a loaded transaction starts a new one: the
// save posts a second transaction and leaves the loaded one as it was.
TEST_F(CashWindow, ACollectionIntoAWindowHoldingATransactionSavesANewOne) {
    cs::CashTransaction t = collection(QStringLiteral("75,00"));
    t.documentNumber = QStringLiteral("K-7");
    const qint64 entry = saved(t);
    // Taken before the window touches the transaction, to prove at the end that the second save
    // left it unchanged.
    const testposted::PostedEntry before = posted(entry);
    KASAISLEM* w = collectionFromStatement();
    ASSERT_NE(w, nullptr);
    // Loads as a user would: the number in the box, then Enter.
    w->KytNo->setText(QString::number(entry));
    keys::focus(w->KytNo);
    keys::press(Qt::Key_Return);
    keys::settle();
    ASSERT_EQ(w->TxtEvrNo->text(), "K-7");

    keys::click(statement()->StyleButon10);
    keys::settle();
    // The empty key is what turns the next save into a new posting; with the old key left in place
    // it would rewrite K-7.
    EXPECT_EQ(w->KytNo->text(), "");
    EXPECT_EQ(w->TxtEvrNo->text(), "");
    // The amount that stays is also what lets the save below pass without typing one.
    EXPECT_EQ(w->TxtYtl->text(), "75,00");   // the other fields as they were
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(posted(entry), before);
    EXPECT_NE(w->KytNo->text(), QString::number(entry));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Without a dashboard the currency step still takes the day's published rate.
TEST_F(CashWindow, WithoutADashboardAForeignCurrencyTakesTheDaysRate) {
    // The assertion after the unload makes sure that the rate below cannot come from a dashboard
    // still loaded.
    if (MAIN* m = ui::forms().find<MAIN>()) m->unload();
    ASSERT_EQ(ui::forms().find<MAIN>(), nullptr);
    // These rates differ from the 1,5000 and 2,0000 that the window takes in the next test, so a
    // rate from there would be noticed. The object is held to the end of the test.
    const testrates::PublishedDayRates rates(QStringLiteral("1,7500"), QStringLiteral("2,2500"));
    // Opened by its name, which gives a general form pointer; the cast yields null if another type
    // of form comes back, and the assertion catches it.
    auto* w = dynamic_cast<KASAISLEM*>(ui::forms().open(QStringLiteral("KASAISLEM")));
    ASSERT_NE(w, nullptr);
    keys::settle();
    prepare(w);
    keys::focus(w->CmbPrBrm);
    w->CmbPrBrm->setListIndex(2);   // "EURO" from the list
    keys::settle();
    EXPECT_EQ(w->TxtKur->text(), "2,2500");
    w->CmbPrBrm->setListIndex(1);   // "USD"
    keys::settle();
    EXPECT_EQ(w->TxtKur->text(), "1,7500");
}

TEST_F(CashWindow, CurrencyStepsSetRateBoxesAndTheCashAccountOfTheirSide) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    prepare(w);
    keys::focus(w->CmbPrBrm);
    w->CmbPrBrm->setListIndex(1);   // "USD" from the list
    keys::settle();
    EXPECT_EQ(w->TxtKur->text(), "1,5000");
    // Only the box of the chosen currency can be typed in; the local amount is then worked out
    // from the rate.
    EXPECT_EQ(QList<bool>({w->TxtYtl->isEnabled(), w->TxtUsd->isEnabled(), w->TxtEuro->isEnabled()}),
              QList<bool>({false, true, false}));
    // In a collection the cash account is on the debit side, so that one follows the currency
    // while the customer on the credit side stays.
    EXPECT_EQ(w->CmbBrcHsp->text(), "USD KASA");
    EXPECT_EQ(w->CmbAlcHsp->text(), "ABC LTD");

    // 100 USD at 1,5000.
    keys::typeAndLeave(w->TxtUsd, QStringLiteral("100"), w->TxtAck);
    EXPECT_EQ(amounts(w), QStringList({"150,00", "100,00", "0,00", "1,5000"}));

    keys::focus(w->CmbPrBrm);
    w->CmbPrBrm->setListIndex(0);   // "YTL"
    keys::settle();
    // Going back to "YTL" also clears the amounts: the 150,00 worked out from the dollars must not
    // stay behind as a local amount.
    EXPECT_EQ(amounts(w), QStringList({"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(w->CmbBrcHsp->text(), "YTL KASA");

    // Typed "EURO" and Enter: the EURO box opens as it does for a pick.
    keys::retype(w->CmbPrBrm, QStringLiteral("EURO"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtEuro);
    EXPECT_TRUE(w->TxtEuro->isEnabled());
    EXPECT_EQ(w->TxtKur->text(), "2,0000");
    EXPECT_EQ(w->CmbBrcHsp->text(), "EURO KASA");

    // A name that is no currency becomes "YTL" when left; "u" completes to "USD".
    keys::retype(w->CmbPrBrm, QStringLiteral("TL"));
    keys::focus(w->TxtAck);
    keys::settle();
    EXPECT_EQ(w->CmbPrBrm->text(), "YTL");
    keys::retype(w->CmbPrBrm, QStringLiteral("u"));
    // Read before the focus is moved away: the completion does not wait for the box to be left,
    // unlike the replacement of "TL" above.
    EXPECT_EQ(w->CmbPrBrm->text(), "USD");

    // A payment: the cash account goes to the credit side, the payee stays.
    prepare(w, QStringLiteral("Tediye"), QStringLiteral("YTL KASA"), QStringLiteral("TEDARİK AŞ"));
    keys::focus(w->CmbPrBrm);
    w->CmbPrBrm->setListIndex(2);   // "EURO"
    keys::settle();
    EXPECT_EQ(w->CmbAlcHsp->text(), "EURO KASA");
    EXPECT_EQ(w->CmbBrcHsp->text(), "TEDARİK AŞ");
}

TEST_F(CashWindow, EnterLeadsToTheAmountOfTheCurrencyAndYeniClears) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    prepare(w);
    keys::focus(w->TxtEvrNo);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAck);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->CmbPrBrm);
    // The currency is "YTL" here, so Enter leads to TxtYtl; with "EURO" typed in the test above it
    // led to TxtEuro.
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtYtl);

    // Filled and enabled from code, so that "Yeni" has something to clear and a box to disable
    // again.
    w->TxtEvrNo->setText(QStringLiteral("K5"));
    w->KytNo->setText(QStringLiteral("5"));
    w->TxtAck->setText(QStringLiteral("x"));
    w->TxtUsd->setEnabled(true);
    keys::click(w->YENI);
    keys::settle();
    EXPECT_EQ(QStringList({w->TxtEvrNo->text(), w->KytNo->text(), w->CmbIslm->text(), w->CmbBrcHsp->text(),
                           w->CmbAlcHsp->text(), w->TxtAck->text(), w->CmbPrBrm->text()}),
              QStringList({"", "", "", "", "", "", "YTL"}));
    // After "Yeni" the rate reads 0,0000 with four decimals, whereas a collection opened from the
    // statement shows 0,00.
    EXPECT_EQ(amounts(w), QStringList({"0,00", "0,00", "0,00", "0,0000"}));
    EXPECT_FALSE(w->TxtUsd->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Enter in an amount box goes on to the rate (the next box Tab reaches), and
// from the rate to "Kaydet": a second value typed never joins the first.
// A USD transaction at the dashboard's "0,0000" is refused on the rate box.
TEST_F(CashWindow, EnterGoesOnFromTheAmountsAndARefusalFocusesItsBox) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    // Has to be set before the currency is chosen, because that choice copies the dashboard's rate
    // into TxtKur.
    if (MAIN* m = ui::forms().get<MAIN>()) m->TxtDvz1Kur->setText(QStringLiteral("0,0000"));
    prepare(w);
    keys::focus(w->CmbPrBrm);
    w->CmbPrBrm->setListIndex(1);   // "USD"
    keys::settle();
    // Choosing from the list already moves the focus to the amount box, without Enter.
    ASSERT_EQ(QApplication::focusWidget(), w->TxtUsd);
    keys::retype(w->TxtUsd, QStringLiteral("100"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtKur);
    EXPECT_EQ(w->TxtUsd->text(), "100,00");
    // Enter passes over a zero rate without complaint; only the save checks it.
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->KAYDET);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"USD Kuru Geçersiz. Lütfen Kontrol Ediniz."});
    EXPECT_EQ(keys::focusedName(), "TxtKur");
    // The refusal comes before anything is written: no header, and the counter still at 1.
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(counterK(), 1);

    messages.clear();
    keys::retype(w->TxtKur, QStringLiteral("1,5"));
    keys::press(Qt::Key_Return);
    keys::settle();
    // Enter recalculates the local amount, 100 x 1,5 = 150,00. The rate box keeps the text as
    // typed, 1,5 and not 1,5000.
    EXPECT_EQ(amounts(w), QStringList({"150,00", "100,00", "0,00", "1,5"}));
    // The focus is on "Kaydet" again after the rate, so this Enter is the save.
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    const testposted::PostedEntry e = posted(w->KytNo->text().toLongLong());
    EXPECT_EQ(e.currency, "USD");
    EXPECT_EQ(e.rate, 1.5);
    EXPECT_EQ(e.local, 150);
    EXPECT_EQ(e.usd, 100);
    EXPECT_EQ(e.euro, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CashWindow, RefusedSavesDrawNoNumberAndTheCorrectedOnePostsIt) {
    // A counter away from its usual 1 shows that the number really comes from it: the first save
    // that passes must give K57.
    setCounterK(57);
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    // The third argument is the credit account, here a name missing from the lists. With no amount
    // either, the first save stops at the amount and, once 10 is typed, the second stops at the
    // account.
    prepare(w, QStringLiteral("Tahsilat"), QStringLiteral("YOK LTD"));
    keys::click(w->KAYDET);
    keys::settle();
    keys::typeAndLeave(w->TxtYtl, QStringLiteral("10"), w->TxtAck);
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({cs::kNoAmount, cs::kWrongTypeOrAccount}));
    EXPECT_EQ(w->TxtEvrNo->text(), "");
    EXPECT_EQ(counterK(), 57);
    EXPECT_EQ(headers(), 0);

    messages.clear();
    // Only the account is corrected; the amount of 10 is still there. The apostrophe in the name
    // also checks that the account lookup copes with a quote.
    w->CmbAlcHsp->setText(QStringLiteral("O'NEIL LTD"));
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(w->TxtEvrNo->text(), "K57");
    // Two refusals and one posting moved the counter by one, from 57 to 58.
    EXPECT_EQ(counterK(), 58);
    EXPECT_EQ(posted(w->KytNo->text().toLongLong()).credit,
              core::PostingAccount({120, QStringLiteral("01"), QStringLiteral("0002")}));

    // A key that names nothing is refused, not rewritten.
    messages.clear();
    w->KytNo->setText(QStringLiteral("999"));
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({cs::kNotFound}));
    EXPECT_EQ(headers(), 1);
}

TEST_F(CashWindow, AFailedPostingIsReportedOnceAndShowsNoNumber) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    prepare(w);
    keys::typeAndLeave(w->TxtYtl, QStringLiteral("10"), w->TxtAck);
    // Set up only after the window is filled, so that the save is what meets the failing insert.
    // It stays in force until the test ends.
    FailingWrites failing(db(), {QStringLiteral("Cari_H")}, 1, FailingWrites::Insert);
    keys::click(w->KAYDET);
    keys::settle();
    // A database failure goes to errors, once, and not to the user messages that refusals use.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w->TxtEvrNo->text(), "");
    EXPECT_EQ(w->KytNo->text(), "");
    // No header is left and the counter is back at 1, so the number and the posting must succeed
    // or fail together.
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(counterK(), 1);
}

TEST_F(CashWindow, LoadFillsTheFieldsAndTheListsOfTheType) {
    cs::CashTransaction pay = payment();
    pay.currency = QStringLiteral("USD");
    pay.usd = QStringLiteral("10");
    pay.local = QStringLiteral("15,00");   // 10 USD at 1,5
    pay.rate = QStringLiteral("1,5");
    const qint64 p = saved(pay);
    const qint64 c = saved(collection());
    // Emptied directly in the table, so that the load meets a row without Vade; DtVade then shows
    // the day of the transaction.
    db().execute(QStringLiteral("UPDATE Cari_H SET Vade = NULL WHERE Kayit_No = ?"), {p});
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    loadNumber(w, QString::number(p));
    EXPECT_EQ(w->DtVade->value(), day());
    EXPECT_EQ(w->TxtKur->text(), "1,5000");
    EXPECT_EQ(w->CmbPrBrm->text(), "USD");
    // The fourth value, the rate, is left out because it was checked above: stored as 1,5 and
    // shown as 1,5000.
    EXPECT_EQ(amounts(w).mid(0, 3), QStringList({"15,00", "10,00", "0,00"}));
    EXPECT_EQ(w->CmbBrcHsp->text(), "TEDARİK AŞ");
    EXPECT_EQ(w->CmbAlcHsp->text(), "YTL KASA");
    // The lists follow the type. A payment offers payees on the debit side; the collection loaded
    // next offers the cash accounts there and the customers on the credit side.
    EXPECT_EQ(items(w->CmbBrcHsp), QStringList({"TEDARİK AŞ"}));

    loadNumber(w, QString::number(c));
    EXPECT_EQ(items(w->CmbBrcHsp), QStringList({"YTL KASA", "USD KASA", "EURO KASA"}));
    EXPECT_EQ(items(w->CmbAlcHsp), QStringList({"PERAKENDE SATIŞLAR", "ABC LTD", "O'NEIL LTD"}));
    EXPECT_EQ(w->CmbAlcHsp->text(), "ABC LTD");

    // Texts that are no number load nothing.
    for (const QString& key : {QStringLiteral("abc"), QStringLiteral("1 OR 1=1"), QStringLiteral("999")}) {
        messages.clear();
        // 999 is a number but belongs to no entry, and "1 OR 1=1" would match every row if the
        // text were pasted into the SQL. In each case the collection loaded before stays on
        // screen.
        loadNumber(w, key);
        EXPECT_EQ(messages.texts(), QStringList({cs::kNotFound}));
        EXPECT_EQ(w->CmbAlcHsp->text(), "ABC LTD");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CashWindow, DeleteAsksMarksAndClearsAndADeletedTransactionIsNotSavedAgain) {
    const qint64 entry = saved(collection());
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    loadNumber(w, QString::number(entry));
    // Given before the click, because the question is answered while the click is being handled.
    messages.answer(ui::Answer::Yes);
    keys::click(w->Sil_);
    keys::settle();
    // Kept in a variable because the second delete below must ask with exactly the same words.
    const QString asked =
        QStringLiteral("%1 No.lu İşlem (ABC LTD, 100,00 YTL) Silinecektir. Devam Edilsin mi?").arg(entry);
    EXPECT_EQ(messages.texts(), QStringList({asked, "Silme İşlemi Tamamlandı."}));
    // Deleting only marks the transaction. Its row stays, which is why it can be loaded by number
    // again below.
    EXPECT_TRUE(posted(entry).cancelled);
    EXPECT_EQ(QStringList({w->TxtEvrNo->text(), w->KytNo->text(), w->CmbIslm->text(), w->TxtAck->text(), w->CmbPrBrm->text()}),
              QStringList({"", "", "", "", "YTL"}));
    EXPECT_EQ(amounts(w), QStringList({"0,00", "0,00", "0,00", "0,0000"}));

    // Loaded again and saved: refused, saying it was deleted, the number box
    // focused, nothing written; deleted again: said so, nothing changed.
    loadNumber(w, QString::number(entry));
    // A copy of the database contents after the first delete; comparing with it catches a write to
    // any table it covers, not just to the cash rows.
    const QStringList deleted = contentsOf(db());
    messages.clear();
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList({"Bu İşlem Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz."}));
    EXPECT_EQ(keys::focusedName(), "KytNo");
    EXPECT_EQ(contentsOf(db()), deleted);
    messages.clear();
    // The second delete asks first as well; only after "Yes" does the window report that the
    // transaction was deleted before.
    messages.answer(ui::Answer::Yes);
    keys::click(w->Sil_);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({asked, "Bu İşlem Daha Önce Silinmiş. Silme İşlemi Yapılmadı."}));
    EXPECT_EQ(contentsOf(db()), deleted);
    EXPECT_TRUE(posted(entry).cancelled);

    // An empty key: nothing to ask about, nothing done.
    keys::click(w->YENI);
    // Cleared after "Yeni", so that only what "Sil" does with the empty key is counted.
    messages.clear();
    const QStringList before = contentsOf(db());
    keys::click(w->Sil_);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(contentsOf(db()), before);

    // Read-only: nothing is written.
    loadNumber(w, QString::number(entry));
    w->setReadOnly(true);
    messages.clear();
    keys::click(w->Sil_);
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CashWindow, Screenshot) {
    // The picture is taken only when the variable names a folder; otherwise the test is skipped
    // and writes no file.
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    frame->showMaximized();
    keys::settle();
    KASAISLEM* w = collectionFromStatement();
    ASSERT_NE(w, nullptr);
    keys::typeAndLeave(w->TxtYtl, QStringLiteral("1250"), w->TxtAck);
    keys::retype(w->TxtAck, QStringLiteral("Temmuz navlun tahsilatı"));
    keys::settle();
    // Prefers the subwindow, so that the picture includes its frame and title bar, and falls back
    // to the form itself. The casts give both branches of the conditional the same type.
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/cash-window.png"));
}

}  // namespace
}  // namespace cashtest
