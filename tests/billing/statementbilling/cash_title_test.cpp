// The cash window shows whose collection or payment it is, and opens on the
// first box the clerk types into.
#include "cashtest.h"
#include "statements/CARIEKSTRE.h"
#include "support/platform/typist.h"

namespace cashtest {
namespace {

class CashTitle : public CashTest {
protected:
    CashTitle() { registerStandIn<1>(QStringLiteral("CARIHESAPEKSTRESI")); }

    // "Tahsilat" on the customer's statement.
    KASAISLEM* collectionFromStatement() {
        CARIEKSTRE* s = ui::forms().get<CARIEKSTRE>();
        if (!s) return nullptr;
        s->TxtAhs->setText(QStringLiteral("120"));
        s->TxtGrp->setText(QStringLiteral("01"));
        s->TxtHsp->setText(QStringLiteral("0001"));
        s->TxtHspAd->setText(QStringLiteral("ABC LTD"));
        s->showWindow();
        keys::settle();
        keys::click(s->StyleButon10);
        keys::settle();
        return ui::forms().find<KASAISLEM>();
    }
};

}  // namespace

TEST_F(CashTitle, TheStatementsCollectionShowsTheCustomerAndTakesTypingAtOnce) {
    KASAISLEM* w = collectionFromStatement();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->TxtCari->isVisible());
    EXPECT_EQ(w->TxtCari->text(), "ABC LTD");
    EXPECT_EQ(w->Label10->caption(), "Cari Hesap");
    // Shown only: the clerk cannot type over it.
    EXPECT_TRUE(w->TxtCari->isReadOnly());
    // The first keys go into the document number, not onto "Yeni".
    EXPECT_EQ(keys::focusedName(), "TxtEvrNo");
    keys::type(QStringLiteral("K9"));
    keys::settle();
    EXPECT_EQ(w->TxtEvrNo->text(), "K9");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();

    // Typed on and saved, the collection is posted to the statement's card
    // under the number typed; the next one, typed where the save left the
    // caret, is posted beside it.
    messages.clear();
    messages.showBoxes();
    keys::Typist t;
    t.press(Qt::Key_Return).type("Nakit").focus(w->TxtYtl).press(Qt::Key_A, Qt::ControlModifier).type("250");
    t.click(w->KAYDET).press(Qt::Key_Return);
    t.type("K10").press(Qt::Key_Return).type("Havale").focus(w->TxtYtl).press(Qt::Key_A, Qt::ControlModifier);
    t.type("75").click(w->KAYDET).press(Qt::Key_Return).run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı", "Kayıt İşlemi Tamamlandı"}))
        << t.into().toStdString();
    QStringList stored;
    for (const QString& number : {QStringLiteral("K9"), QStringLiteral("K10")})
        for (const testposted::PostedEntry& e : testposted::livePostingsOfNumber(db(), number))
            stored << QStringLiteral("%1|%2-%3-%4|%5|%6")
                          .arg(e.documentNumber)
                          .arg(e.credit.cls)
                          .arg(e.credit.group, e.credit.id)
                          .arg(e.local)
                          .arg(e.description);
    EXPECT_EQ(stored, QStringList({"K9|120-01-0001|250|Nakit", "K10|120-01-0001|75|Havale"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// The title follows the side the cash account does not take: the credit of a
// collection, the debit of a payment; a loaded transaction shows its own, and
// "Yeni" empties it.
TEST_F(CashTitle, TheTitleIsTheAccountBesideTheCash) {
    const cs::CashSaveOutcome out = saveAsRead(db(), payment());
    ASSERT_FALSE(out.refusal);
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtCari->text(), "");
    prepare(w);
    EXPECT_EQ(w->TxtCari->text(), "ABC LTD");
    prepare(w, QStringLiteral("Tediye"), QStringLiteral("YTL KASA"), QStringLiteral("TEDARİK AŞ"));
    EXPECT_EQ(w->TxtCari->text(), "TEDARİK AŞ");

    keys::click(w->YENI);
    keys::settle();
    EXPECT_EQ(w->TxtCari->text(), "");
    w->KytNo->setText(QString::number(out.entry));
    keys::focus(w->KytNo);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->CmbIslm->text(), "Tediye");
    EXPECT_EQ(w->TxtCari->text(), "TEDARİK AŞ");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

}  // namespace cashtest
