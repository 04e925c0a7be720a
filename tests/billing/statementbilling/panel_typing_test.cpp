// The statement's invoice panel typed at a person's pace: a rate that is no
// number is said once, on its box; a service picked at 0 % VAT shows its
// figures at once. Each goes on to the save and reads the invoice posted.
#include "statementbillingtest.h"
#include "support/platform/typist.h"
#include "support/queryrows.h"

namespace {

class HumanTypingInvoicePanel : public StatementBillingTest {
protected:
    HumanTypingInvoicePanel() {
        db().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, A_Hs, KDV, Sil) "
                                    "VALUES ('0105', 'TRANSİT HİZMET', '01', 'ADET', 0, 0, 0)"));
    }
    ~HumanTypingInvoicePanel() override { messages.showBoxes(false); }
    QStringList rowsOf(const QString& sql, const QVariantList& params = {}) { return queryRows(db(), sql, params); }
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

    // Put right and saved: the invoice is posted in USD at the rate typed, its
    // 50,00 USD (the line's 100 YTL at the line's rate 2) worth 80 YTL at 1,6.
    messages.clear();
    messages.showBoxes();
    const QString number = w->TxtFtr->text();
    keys::Typist t;
    t.focus(w->TxtDvzKur).press(Qt::Key_A, Qt::ControlModifier).type("1,6").focus(w->TxtAck);
    t.click(w->BtnKyt).press(Qt::Key_Return).run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << t.into().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    EXPECT_EQ(rowsOf("SELECT k.islem_Kod, ch.islem_Dvz, ch.Doviz_Kuru, ch.Tutar_Ytl, ch.Tutar_Dvz1 FROM Cari_H ch "
                     "JOIN Kayit k ON k.Kayit_No = ch.Kayit_No WHERE k.Evrak_No = ? AND k.Sil = 0 ORDER BY k.islem_Kod",
                     {number}),
              QStringList({"2|USD|1.6|80|50", "3|USD|1.6|14.4|9"}));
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

    // Set to the 0 % service again and saved: the sale is posted without VAT
    // (the invoice's VAT entry stands at nothing).
    const QString number = w->TxtFtr->text();
    keys::Typist save;
    save.focus(w->Cmbİcr).press(Qt::Key_A, Qt::ControlModifier).type("TRANSİT HİZMET").focus(w->TxtAck);
    save.click(w->BtnKyt).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rowsOf("SELECT k.islem_Kod, ch.islem_Dvz, ch.Tutar_Dvz1, ch.KDV FROM Cari_H ch "
                     "JOIN Kayit k ON k.Kayit_No = ch.Kayit_No WHERE k.Evrak_No = ? AND k.Sil = 0 ORDER BY k.islem_Kod",
                     {number}),
              QStringList({"2|USD|50|0", "3|USD|0|0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stok_H WHERE Stok_Kodu = '0105' AND Cikan1 = 1"), 1) << "the service sold";
}

}  // namespace
