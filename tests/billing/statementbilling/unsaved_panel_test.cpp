// The statement's shipments tab holds an invoice being made: the lines ticked
// and what is typed in the panel. Each way the list is read again (its search,
// its tab, the panel's "Çıkış", a return after the period changed) and the
// window's close ask first; "Hayır" keeps the ticks and the typed number,
// "Evet" reads the list afresh. Typed as a person does, the event loop
// running between the keys.
#include <functional>

#include "statementbillingtest.h"
#include "support/platform/typist.h"

using namespace statementbilling;
namespace col = billing::statementbilling::store::col;

namespace {

const QString kListAgain =
    QStringLiteral("Değişiklikleri Kaydetmeden Listeyi Yeniden Alıyorsunuz. Liste Yeniden Alınsın mı?");

class HumanTypingStatementUnsaved : public StatementBillingTest {
protected:
    static bool marked(const CARIEKSTRE* w, int row) { return w->GRID6->TextMatrix(row, col::Mark) == "."; }
};

TEST_F(HumanTypingStatementUnsaved, EveryReadOfTheListAsksBeforeItDropsTheTickedLines) {
    store(line("0001", kDay, 60));
    store(line("0001", kDay, 40));
    const struct {
        const char* what;
        std::function<void(CARIEKSTRE*)> readAgain;
    } cases[] = {
        {"Ara", [](CARIEKSTRE* w) { keys::click(w->BtnAra); }},
        {"the tab again", [](CARIEKSTRE* w) { keys::click(w->StyleButon6); }},
        {"the statement, then the tab",
         [](CARIEKSTRE* w) {
             keys::click(w->StyleButon1);
             keys::settle();
             keys::click(w->StyleButon6);
         }},
        {"a return after the period changed",
         [](CARIEKSTRE* w) {
             w->DtBit->setValue(w->DtBit->value().addDays(-1));
             ui::forms().show<MAIN>();
             keys::settle();
             w->showWindow();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CARIEKSTRE* w = openShipments();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GRID6->Rows(), 3);
        mark(w, 1);
        ASSERT_TRUE(marked(w, 1));
        const QString ticked = w->TxtYtlTplm->text();

        messages.answer(ui::Answer::No);
        c.readAgain(w);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{kListAgain});
        EXPECT_TRUE(marked(w, 1)) << "Hayır keeps the ticked line";
        EXPECT_TRUE(w->GRID6->isVisible());
        // The footer shows the ticked line's invoice, not the statement's balances.
        EXPECT_EQ(w->LblDvrBky->caption(), "TOPLAM");
        EXPECT_EQ(w->TxtYtlTplm->text(), ticked);
        messages.clear();

        // Nothing moved since: a return asks nothing and keeps the tick.
        ui::forms().show<MAIN>();
        keys::settle();
        w->showWindow();
        keys::settle();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(marked(w, 1));

        messages.answer(ui::Answer::Yes);
        c.readAgain(w);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{kListAgain});
        EXPECT_FALSE(marked(w, 1));
        EXPECT_FALSE(w->hasUnsavedEdits());
        messages.clear();
        ui::forms().unload<CARIEKSTRE>();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(HumanTypingStatementUnsaved, AnInvoiceNumberTypedIsAskedForByThePanelsExitAndTheWindowsClose) {
    const qint64 ticked = store(line("0001", kDay, 100));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    mark(w, 1);
    openPanel(w);
    keys::Typist t;
    t.focus(w->TxtFtr).press(Qt::Key_A, Qt::ControlModifier).type("245");
    t.click(w->StyleButon7);   // the panel's "Çıkış": "Hayır"
    messages.answer(ui::Answer::No);
    t.run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::DefaultCloseQuestion});
    EXPECT_EQ(w->TxtFtr->text(), "245");
    EXPECT_TRUE(marked(w, 1));
    EXPECT_FALSE(w->BtnAra->isVisible()) << "the panel stays in front";
    messages.clear();

    // The window's "Çıkış": "Hayır" keeps it as it is, "Evet" closes it.
    keys::Typist close;
    close.click(w->CIK);
    messages.answer(ui::Answer::No);
    close.run();
    ASSERT_TRUE(ui::forms().isLoaded<CARIEKSTRE>());
    EXPECT_EQ(w->TxtFtr->text(), "245");
    EXPECT_TRUE(marked(w, 1));

    // The panel's "Çıkış" again, "Evet": the list afresh, the typed number gone.
    keys::Typist exit;
    exit.click(w->StyleButon7);
    messages.answer(ui::Answer::Yes);
    exit.run();
    EXPECT_EQ(w->TxtFtr->text(), "");
    EXPECT_FALSE(marked(w, 1));
    EXPECT_TRUE(w->BtnAra->isVisible());
    EXPECT_EQ(messages.texts(), QStringList(2, ui::Form::DefaultCloseQuestion));
    messages.clear();

    // A saved invoice leaves nothing to ask.
    mark(w, 1);
    openPanel(w);
    keys::Typist save;
    save.focus(w->TxtFtr).press(Qt::Key_A, Qt::ControlModifier).type("246");
    save.focus(w->Cmbİcr).type("NAKLİYE HİZMETİ").focus(w->TxtAck);
    save.click(w->BtnKyt);
    save.run();
    ASSERT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    // Stored under the number typed last, never the one dropped.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = ? AND Ftr = 1 AND Ftr_No = '246'", {ticked}), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '246' AND islem_Kod IN (2, 3) AND Sil = 0"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245'"), 0);
    messages.clear();
    keys::Typist after;
    after.click(w->StyleButon7).click(w->CIK);
    after.run();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<CARIEKSTRE>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

}  // namespace
