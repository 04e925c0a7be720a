// Two workstations on one company, desk B a process of its own under another
// clerk code: desk A has an account card or an item card loaded with its
// opening posting and types another balance; desk B loads the same card and
// saves it through the store as its window would (unchanged, with another
// address or name, with another balance), deletes the card or cancels the
// opening; then desk A saves. Where desk B changed anything the card stands on
// (its row, its opening) desk A's save is refused with the message, the
// clerk's typing stays on screen and nothing of it is written; an unchanged
// save at desk B refuses nothing.
#include "core/basis.h"
#include "core/context.h"
#include "core/ledger.h"
#include "itemwindows.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

// Desk B's card save: the card of code args[0] loaded as the card window loads
// it and saved as args[1] says: "unchanged", "row" (another address),
// "balance" (another YTL opening); or "delete" (the card retired), "cancel"
// (its YTL opening cancelled).
DESK_B_ACTION(CardAtDeskB) {
    core::session().WorkingYear = QStringLiteral("2009");
    const QString what = args.at(1);
    const auto l = accounts::store::loadCard(b, args.at(0));
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no card %1").arg(args.at(0)));
    if (what == QLatin1String("delete")) {
        accounts::store::deleteCard(b, l->card.MID1);
        return;
    }
    if (what == QLatin1String("cancel")) {
        core::CancelPosting(b, l->openings[core::Currency::YTL]->Kayit_No);
        return;
    }
    accounts::store::CardSave s;
    s.card = l->card;
    s.DUZENLE = l->card.MID1;
    for (int i = 0; i < accounts::store::kCurrencies; ++i)
        if (const auto& o = l->openings[size_t(i)])
            s.balances[size_t(i)] = {o->cardCredited ? 0 : o->amount, o->cardCredited ? o->amount : 0,
                                     QString::number(o->Kayit_No)};
    s.basis = l->basis;
    if (what == QLatin1String("row")) s.card.Adres = QStringLiteral("Yeni Adres 5");
    else if (what == QLatin1String("balance")) s.balances[core::Currency::YTL].debit = 250;
    else if (what != QLatin1String("unchanged"))
        throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(what));
    accounts::store::saveCard(b, s);
}

// Desk B's item save: the item of code args[0] loaded as the item card loads
// it and saved as args[1] says: "unchanged", "row" (another name), "quantity"
// (another opening stock), "zero" (the opening set to 0: cancelled); or
// "delete" (the item retired).
DESK_B_ACTION(ItemAtDeskB) {
    const QString what = args.at(1);
    const auto i = accounts::store::itemCardByCode(b, args.at(0));
    if (!i) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no item %1").arg(args.at(0)));
    if (what == QLatin1String("delete")) {
        accounts::store::deleteItem(b, i->SID2);
        return;
    }
    accounts::store::ItemSave s;
    s.SIDTEXT = i->SID2;
    s.Stok_Kodu = i->Stok_Kodu;
    s.Stok_Adi = i->Stok_Adi;
    s.Stok_Grubu = i->Stok_Grubu;
    s.Fiyat1 = i->Fiyat1.value_or(0);
    s.Fiyat2 = i->Fiyat2.value_or(0);
    s.Fiyat3 = i->Fiyat3.value_or(0);
    s.Fyt1_Birim = i->Fyt1_Birim;
    s.Fyt2_Birim = i->Fyt2_Birim;
    s.Fyt3_Birim = i->Fyt3_Birim;
    s.Birim1 = i->Birim1;
    s.Birim2 = i->Birim2;
    s.Birim_Carpan = i->Birim_Carpan;
    s.Barkod = i->Barkod;
    s.Stok_Kodu2 = i->Stok_Kodu2;
    s.En = i->En;
    s.Boy = i->Boy;
    s.Yukseklik = i->Yukseklik;
    s.Depo_Kodu = i->Depo_Kodu;
    s.Min_St = i->Min_St;
    s.Max_St = i->Max_St;
    s.service = i->A_Hs && *i->A_Hs == 0;
    s.KDV = QString::number(i->KDV.value_or(0));
    s.KYT = i->openingEntry ? QString::number(*i->openingEntry) : QString();
    s.openingQuantity = i->openingQuantity;
    s.purchasePrice = i->openingValue && i->openingQuantity != 0 ? *i->openingValue / i->openingQuantity : 0;
    s.openingChanged = false;
    s.workDate = QDate(2009, 6, 1);
    s.basis = i->basis;
    if (what == QLatin1String("row")) {
        s.Stok_Adi = QStringLiteral("YENİ AD");
    } else if (what == QLatin1String("quantity")) {
        s.openingQuantity = 8;
        s.openingChanged = true;
    } else if (what == QLatin1String("zero")) {
        s.openingQuantity = 0;
        s.openingChanged = true;
    } else if (what != QLatin1String("unchanged")) {
        throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(what));
    }
    accounts::store::saveItem(b, s);
}

namespace {

class TwoDesks : public ItemWindows {
protected:
    TwoDesks() { addGroup(120, "05", "İHRACAT"); }
    ~TwoDesks() override { core::setAfterLoadHook({}); }
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }

    // A card of class 120 with an opening balance in YTL, stored as the card's save stores it.
    QString cardWithOpening(const QString& code, double debit) {
        accounts::store::CardSave s;
        s.card.MID2 = code;
        s.card.UNVAN = code;
        s.card.TAMUNVAN = code + " LTD.";
        s.card.Ana_Hs = 120;
        s.card.Grupkod = "05";
        s.card.Para_Birim = "YTL";
        s.balances[core::Currency::YTL] = {debit, 0, {}};
        return accounts::store::saveCard(c(), s).entries[core::Currency::YTL];
    }
    // An item of group 30 with an opening stock, stored as the item card's save stores it.
    QString itemWithOpening(const QString& code, double quantity, double price) {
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
        return QString::number(*accounts::store::saveItem(c(), s).openingEntry);
    }
    // The card of the code loaded at desk A as a clerk loads it, another balance typed.
    void loadCardAndType(CARIKART* w, const QString& code, const QString& entry) {
        keys::retype(w->MID2TEXT, code);
        keys::press(Qt::Key_Return);
        keys::settle();
        ASSERT_EQ(w->CKD1->text(), entry);
        keys::retype(w->YTLBORC, "300");
    }
    void loadItemAndType(HIZMETTANIM* w, const QString& code, const QString& entry) {
        load(w, code);
        ASSERT_EQ(w->KYT->text(), entry);
        w->BAKIYETEXT->setText("7");   // the hidden box, as a picker or a later tab fills it
    }
    static void press(ui::Button* b) {
        keys::click(b);
        keys::settle();
    }
};

}  // namespace

// The account card: every change desk B makes to the card or its opening
// refuses desk A's save of another balance.
TEST_F(TwoDesks, TheAccountCardIsNotSavedOverAChangeElsewhere) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const char* deskBDoes : {"row", "balance", "cancel", "delete"}) {
        SCOPED_TRACE(deskBDoes);
        const QString code = QStringLiteral("K%1").arg(++n);
        const QString entry = cardWithOpening(code, 100);
        loadCardAndType(w, code, entry);
        deskB().run("CardAtDeskB", "001", {code, deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        press(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->YTLBORC->text(), "300,00") << "the clerk's typing stays on screen";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        w->YENIClick();
    }
}

// The item card: desk B renames the item, saves another opening quantity,
// sets it to 0 or deletes the item; desk A's save of another quantity is
// refused, and the item and its opening stay as desk B left them.
TEST_F(TwoDesks, TheItemCardIsNotSavedOverAChangeElsewhere) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* deskBDoes;
        const char* opening;   // Sil|Giren1|Tutar_Ytl after desk A's try
    } cases[] = {{"row", "0|5.0|10.0"}, {"quantity", "0|8.0|16.0"}, {"zero", "1|5.0|10.0"}, {"delete", "1|5.0|10.0"}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        const QString code = QStringLiteral("S%1").arg(++n);
        const QString entry = itemWithOpening(code, 5, 2);
        loadItemAndType(w, code, entry);
        deskB().run("ItemAtDeskB", "002", {code, k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        press(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(c().scalar("SELECT K.Sil || '|' || S.Giren1 || '|' || C.Tutar_Ytl FROM Kayit K "
                             "JOIN Stok_H S ON S.Kayit_No = K.Kayit_No JOIN Cari_H C ON C.Kayit_No = K.Kayit_No "
                             "WHERE K.Kayit_No = ?",
                             {entry})
                      .toString(),
                  k.opening);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        w->temizle();
    }
}

// Desk B saves the card exactly as it loads it, under its own clerk code:
// desk A's save of another balance goes through.
TEST_F(TwoDesks, AnotherClerksUnchangedSaveRefusesNothing) {
    CARIKART* card = AccountWindows::openCard();
    ASSERT_NE(card, nullptr);
    const QString cardEntry = cardWithOpening("K1", 100);
    loadCardAndType(card, "K1", cardEntry);
    deskB().run("CardAtDeskB", "001", {"K1", "unchanged"});
    messages.clear();
    press(card->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?", {cardEntry}).toDouble(), 300);
    card->unload();
    keys::settle();

    HIZMETTANIM* item = openCard();
    ASSERT_NE(item, nullptr);
    const QString itemEntry = itemWithOpening("S1", 5, 2);
    loadItemAndType(item, "S1", itemEntry);
    deskB().run("ItemAtDeskB", "002", {"S1", "unchanged"});
    messages.clear();
    press(item->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(c().scalar("SELECT Giren1 FROM Stok_H WHERE Kayit_No = ?", {itemEntry}).toDouble(), 7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Desk B saves another balance between desk A's read of the card and the
// boxes showing it: desk A shows what it read, so its save is refused.
TEST_F(TwoDesks, AChangeBetweenTheReadAndTheScreenIsNotSavedOver) {
    CARIKART* card = AccountWindows::openCard();
    ASSERT_NE(card, nullptr);
    const QString cardEntry = cardWithOpening("K1", 100);
    bool ran = false;
    core::setAfterLoadHook([&] {
        if (ran) return;
        ran = true;
        deskB().run("CardAtDeskB", "001", {"K1", "balance"});
    });
    loadCardAndType(card, "K1", cardEntry);
    core::setAfterLoadHook({});
    ASSERT_TRUE(ran);
    QStringList before = contentsOf(c());
    messages.clear();
    press(card->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
    EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
    card->YENIClick();
    card->unload();
    keys::settle();

    HIZMETTANIM* item = openCard();
    ASSERT_NE(item, nullptr);
    const QString itemEntry = itemWithOpening("S1", 5, 2);
    ran = false;
    core::setAfterLoadHook([&] {
        if (ran) return;
        ran = true;
        deskB().run("ItemAtDeskB", "002", {"S1", "quantity"});
    });
    loadItemAndType(item, "S1", itemEntry);
    core::setAfterLoadHook({});
    ASSERT_TRUE(ran);
    before = contentsOf(c());
    messages.clear();
    press(item->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
    EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Nothing changed elsewhere: a card saved twice from the same window saves
// both times, the second time over what the first wrote.
TEST_F(TwoDesks, ASecondSaveFromTheSameWindowIsNoChangeElsewhere) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    const QString entry = cardWithOpening("K1", 100);
    keys::retype(w->MID2TEXT, "K1");
    keys::press(Qt::Key_Return);
    keys::settle();
    for (const char* amount : {"150", "175"}) {
        keys::retype(w->YTLBORC, amount);
        press(w->KAYDET);
    }
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı.", "Kayıt İşlemi Tamamlandı."}));
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?", {entry}).toDouble(), 175);
    EXPECT_TRUE(errors.isEmpty());
}
