// The statement's invoice panel typed at a person's pace: a rate that is no
// number is said once, on its box; a service picked at 0 % VAT shows its
// figures at once.
#include "statementbillingtest.h"
#include "support/platform/typist.h"

namespace {

class HumanTypingInvoicePanel : public StatementBillingTest {
protected:
    HumanTypingInvoicePanel() {
        db().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, A_Hs, KDV, Sil) "
                                    "VALUES ('0105', 'TRANSİT HİZMET', '01', 'ADET', 0, 0, 0)"));
    }
    ~HumanTypingInvoicePanel() override { messages.showBoxes(false); }
};

TEST_F(HumanTypingInvoicePanel, ARateThatIsNoNumberIsSaidOnceOnItsBox) {
    store(line("0001", kDay, 100));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    ASSERT_EQ(w->CmbPr->text(), "USD");
    mark(w, 1);
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    for (const char* typed : {"abc", "1,2,3"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        t.focus(w->TxtDvzKur).press(Qt::Key_A, Qt::ControlModifier).type(QString::fromLatin1(typed));
        // The invoice date left on the way (a day with no stored rate) works nothing out of it.
        t.focus(w->DtFtr).focus(w->TxtAck);
        t.click(w->BtnKyt).press(Qt::Key_Return);   // the message's OK
        t.run();
        messages.showBoxes(false);
        EXPECT_EQ(messages.texts(), QStringList{"USD Kuru Geçersiz. Lütfen Kontrol Ediniz."});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(keys::focusedName(), "TxtDvzKur");
        EXPECT_EQ(w->TxtDvzKur->text(), QString::fromLatin1(typed)) << "the typed rate stays to be corrected";
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '1'"), 0);
        errors.clear();
    }
}

TEST_F(HumanTypingInvoicePanel, AServiceAtZeroVatShowsItsFiguresAtOnce) {
    store(line("0001", kDay, 100));   // 50,00 USD
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    mark(w, 1);
    ASSERT_EQ(totals(w).mid(3, 3), QStringList({"50,00", "9,00", "59,00"}));
    keys::Typist t;
    t.focus(w->Cmbİcr).type("TRANSİT HİZMET").focus(w->TxtAck);
    t.run();
    EXPECT_EQ(w->CmbKdv->text(), "0");
    EXPECT_EQ(totals(w).mid(3, 3), QStringList({"50,00", "0,00", "50,00"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(',').toStdString();

    // And back to an 18 % service.
    keys::Typist back;
    back.focus(w->Cmbİcr).press(Qt::Key_A, Qt::ControlModifier).type("NAKLİYE HİZMETİ").focus(w->TxtAck);
    back.run();
    EXPECT_EQ(w->CmbKdv->text(), "18");
    EXPECT_EQ(totals(w).mid(3, 3), QStringList({"50,00", "9,00", "59,00"}));
}

}  // namespace
