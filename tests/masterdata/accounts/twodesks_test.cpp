// Two workstations on one company: desk A has an account card or an item card
// loaded with its opening posting; desk B deletes the card, cancels the opening
// or saves another amount over it; then desk A saves. The save is refused with
// the message that another workstation changed it, the focus stays in the
// window, and nothing of desk A's save is written.
#include "core/ledger.h"
#include "itemwindows.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

namespace {

class TwoDesks : public ItemWindows {
protected:
    TwoDesks() { addGroup(120, "05", "İHRACAT"); }
    DeskB deskB{folder.companyConnectionString(QStringLiteral("TEST"))};

    // A card of class 120 with an opening balance in YTL, stored as the card's
    // save stores it.
    accounts::store::CardSave cardWithOpening(const QString& code, double debit, double credit) {
        accounts::store::CardSave s;
        s.card.MID2 = code;
        s.card.UNVAN = code;
        s.card.TAMUNVAN = code + " LTD.";
        s.card.Ana_Hs = 120;
        s.card.Grupkod = "05";
        s.card.Para_Birim = "YTL";
        s.balances[core::Currency::YTL] = {debit, credit, {}};
        const accounts::store::SavedCard saved = accounts::store::saveCard(c(), s);
        s.DUZENLE = saved.MID1;
        s.card.MID2 = saved.MID2;
        s.balances[core::Currency::YTL].entry = saved.entries[core::Currency::YTL];
        return s;
    }
    accounts::store::ItemSave itemWithOpening(const QString& code, double quantity, double price) {
        accounts::store::ItemSave s;
        s.Stok_Kodu = code;
        s.Stok_Adi = "MAL " + code;
        s.Stok_Grubu = "30";
        s.Birim1 = "ADET";
        s.KDV = "18";
        s.service = false;
        s.Depo_Kodu = "01";
        s.workDate = QDate(2009, 6, 1);
        s.openingQuantity = quantity;
        s.purchasePrice = price;
        const accounts::store::SavedItem saved = accounts::store::saveItem(c(), s);
        s.SIDTEXT = saved.SID2;
        s.KYT = QString::number(*saved.openingEntry);
        return s;
    }
    static void press(ui::Button* b) {
        keys::click(b);
        keys::settle();
    }
};

// The account card's opening: every change desk B makes meanwhile refuses desk
// A's save of another balance.
TEST_F(TwoDesks, TheAccountOpeningIsNotSavedOverAChangeElsewhere) {
    struct Case {
        const char* name;
        std::function<void(db::Connection&, const accounts::store::CardSave&)> atB;
    } cases[] = {
        {"deletes the card", [](db::Connection& b, const accounts::store::CardSave& s) {
             accounts::store::deleteCard(b, s.DUZENLE);
         }},
        {"cancels its opening", [](db::Connection& b, const accounts::store::CardSave& s) {
             core::CancelPosting(b, s.balances[core::Currency::YTL].entry.toLongLong());
         }},
        {"saves another balance", [](db::Connection& b, const accounts::store::CardSave& s) {
             accounts::store::CardSave other = s;
             other.balances[core::Currency::YTL].debit = 250;
             accounts::store::saveCard(b, other);
         }},
    };
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        const accounts::store::CardSave stored = cardWithOpening(QStringLiteral("K%1").arg(++n), 100, 0);
        keys::retype(w->MID2TEXT, stored.card.MID2);
        keys::press(Qt::Key_Return);
        keys::settle();
        ASSERT_EQ(w->CKD1->text(), stored.balances[core::Currency::YTL].entry);
        keys::retype(w->YTLBORC, "300");
        keys::retype(w->UNVANTEXT, "DEĞİŞTİ");
        deskB.run([&](db::Connection& b) { k.atB(b, stored); });
        const QStringList before = contentsOf(c());
        press(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
        EXPECT_EQ(contentsOf(c()), before);
        EXPECT_EQ(w->YTLBORC->text(), "300,00") << "the clerk's typing stays on screen";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // Opened again, the card saves as it now stands.
        w->YENIClick();
    }
}

// The item card's opening stock: desk B deletes the item, sets its opening to 0
// (the posting cancelled) or saves another quantity; desk A's save of another
// quantity is refused, and the item and its opening stay as desk B left them.
TEST_F(TwoDesks, TheItemOpeningIsNotSavedOverAChangeElsewhere) {
    struct Case {
        const char* name;
        std::function<void(db::Connection&, const accounts::store::ItemSave&)> atB;
        const char* opening;   // Sil|Giren1|Tutar_Ytl after desk A's try
    } cases[] = {
        {"deletes the item", [](db::Connection& b, const accounts::store::ItemSave& s) {
             accounts::store::deleteItem(b, s.SIDTEXT);
         }, "1|5.0|10.0"},
        {"sets its opening to 0", [](db::Connection& b, const accounts::store::ItemSave& s) {
             accounts::store::ItemSave zero = s;
             zero.openingQuantity = 0;
             accounts::store::saveItem(b, zero);
         }, "1|5.0|10.0"},
        {"saves another quantity", [](db::Connection& b, const accounts::store::ItemSave& s) {
             accounts::store::ItemSave other = s;
             other.openingQuantity = 8;
             accounts::store::saveItem(b, other);
         }, "0|8.0|16.0"},
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        const accounts::store::ItemSave stored = itemWithOpening(QStringLiteral("S%1").arg(++n), 5, 2);
        load(w, stored.Stok_Kodu);
        ASSERT_EQ(w->KYT->text(), stored.KYT);
        w->BAKIYETEXT->setText("7");   // the hidden box, as a picker or a later tab fills it
        deskB.run([&](db::Connection& b) { k.atB(b, stored); });
        const QStringList before = contentsOf(c());
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
        EXPECT_EQ(contentsOf(c()), before);
        EXPECT_EQ(c().scalar("SELECT K.Sil || '|' || S.Giren1 || '|' || C.Tutar_Ytl FROM Kayit K "
                             "JOIN Stok_H S ON S.Kayit_No = K.Kayit_No JOIN Cari_H C ON C.Kayit_No = K.Kayit_No "
                             "WHERE K.Kayit_No = ?",
                             {stored.KYT})
                      .toString(),
                  k.opening);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        w->temizle();
    }
}

// Nothing changed elsewhere: a card and an item saved twice from the same
// window both save, the second time over what the first wrote.
TEST_F(TwoDesks, ASecondSaveFromTheSameWindowIsNoChangeElsewhere) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    const accounts::store::CardSave stored = cardWithOpening("K1", 100, 0);
    keys::retype(w->MID2TEXT, stored.card.MID2);
    keys::press(Qt::Key_Return);
    keys::settle();
    for (const char* amount : {"150", "175"}) {
        keys::retype(w->YTLBORC, amount);
        press(w->KAYDET);
    }
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı.", "Kayıt İşlemi Tamamlandı."}));
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?", {stored.balances[0].entry}).toDouble(), 175);
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
