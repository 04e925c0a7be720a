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
#include "core/elsewhere.h"
#include "core/ledger.h"
#include "deskcards.h"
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
    accounts::store::CardSave s = cardAsLoaded(*l);
    s.loaded = {};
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

class TwoDesks : public DeskCards {
protected:
    // What desk A is told: the card changed at the box `field` ("" for none
    // the card shows; at a save, or at "Sil": `undone`), or deleted (at a
    // save: to enter it again).
    static QString changed(const QString& field, core::Undone undone = core::Undone::Save) {
        return core::changedElsewhere(QStringLiteral("Bu Kart"), field, undone, core::reopen(QStringLiteral("Kartı")));
    }
    static QString deleted() {
        return core::deletedElsewhere(QStringLiteral("Bu Kart"), core::Undone::Save, core::enterAnew());
    }
    TwoDesks() { addGroup(120, "05", "İHRACAT"); }
    ~TwoDesks() override { core::setAfterLoadHook({}); }

    // The card of the code loaded at desk A as a clerk loads it, another balance typed.
    void loadCardAndType(CARIKART* w, const QString& code, const QString& entry) {
        loadCard(w, code);
        ASSERT_EQ(w->CKD1->text(), entry);
        keys::retype(w->YTLBORC, "300");
    }
    void loadItemAndType(HIZMETTANIM* w, const QString& code, const QString& entry) {
        load(w, code);
        ASSERT_EQ(w->KYT->text(), entry);
        w->BAKIYETEXT->setText("7");   // the hidden box, as a picker or a later tab fills it
    }
};

}  // namespace

// The account card: every change desk B makes to the card or its opening
// refuses desk A's save of another balance.
TEST_F(TwoDesks, TheAccountCardIsNotSavedOverAChangeElsewhere) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* deskBDoes;
        QString message;
    } cases[] = {{"row", changed("Adres")},
                 {"balance", changed("Devir Bakiyesi")},
                 {"cancel", changed("Devir Bakiyesi")},
                 {"delete", deleted()}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        const QString code = QStringLiteral("K%1").arg(++n);
        const QString entry = cardWithOpening(code, 100);
        loadCardAndType(w, code, entry);
        deskB().run("CardAtDeskB", "002", {code, k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        press(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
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
        QString message;
    } cases[] = {{"row", "0|5.0|10.0", changed("Hizmet Adı")},
                 {"quantity", "0|8.0|16.0", changed("Mevcut Bakiye")},
                 {"zero", "1|5.0|10.0", changed("Mevcut Bakiye")},
                 {"delete", "1|5.0|10.0", deleted()}};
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
        EXPECT_EQ(messages.texts(), QStringList{k.message});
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

// An item without opening stock is given one at desk B after desk A loaded
// it: desk A's quantity is refused naming the box, never posted as a second
// opening beside desk B's.
TEST_F(TwoDesks, AnItemsOpeningPostedElsewhereIsNeverDoubled) {
    addItem("S9");
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "S9");
    ASSERT_EQ(w->SIDTEXT->text(), sidOf("S9"));
    ASSERT_TRUE(w->KYT->text().isEmpty());
    w->BAKIYETEXT->setText("7");   // the hidden box, as a picker or a later tab fills it
    deskB().run("ItemAtDeskB", "002", {"S9", "quantity"});
    const QStringList before = contentsOf(c());
    messages.clear();
    press(w->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{changed("Mevcut Bakiye")});
    EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Stok_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                         "WHERE H.Stok_Kodu = ? AND K.islem_Kod = 1 AND K.Sil = 0",
                         {sidOf("S9")})
                  .toInt(),
              1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Desk B saves the card exactly as it loads it, under its own clerk code:
// desk A's save of another balance goes through.
TEST_F(TwoDesks, AnotherClerksUnchangedSaveRefusesNothing) {
    CARIKART* card = AccountWindows::openCard();
    ASSERT_NE(card, nullptr);
    const QString cardEntry = cardWithOpening("K1", 100);
    loadCardAndType(card, "K1", cardEntry);
    deskB().run("CardAtDeskB", "002", {"K1", "unchanged"});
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

// A card and an item an earlier build stored with Nulls where the cards show an
// empty box or 0 (and, for the item, its description, which the card never
// shows): desk B saves it unchanged, writing "" and 0 back; desk A, which
// loaded it before, then types another balance and saves: saved, and what
// desk B wrote stays.
TEST_F(TwoDesks, ARecordLeftWithNullsAndSavedUnchangedElsewhereStillSaves) {
    // The window opened first: it logs in for the working year the save posts in.
    CARIKART* card = AccountWindows::openCard();
    ASSERT_NE(card, nullptr);
    const QString cardEntry = cardWithOpening("N1", 100);
    c().execute("UPDATE Hesaplar SET YETKILI = NULL, Ilce = NULL, Tel2 = NULL, Fax = NULL, Gsm = NULL, email = NULL, "
                "Vergi_D = NULL, Vergi_No = NULL, \"Not\" = NULL, Web = NULL WHERE MID2 = 'N1'");
    loadCardAndType(card, "N1", cardEntry);
    deskB().run("CardAtDeskB", "002", {"N1", "unchanged"});
    messages.clear();
    press(card->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?", {cardEntry}).toDouble(), 300);
    EXPECT_EQ(c().scalar("SELECT UNVAN || '|' || TAMUNVAN || '|' || YETKILI || '|' || \"Not\" FROM Hesaplar "
                         "WHERE MID2 = 'N1'")
                  .toString(),
              "N1|N1 LTD.||");
    card->unload();
    keys::settle();

    HIZMETTANIM* item = openCard();
    ASSERT_NE(item, nullptr);
    const QString itemEntry = itemWithOpening("N2", 5, 2);
    c().execute("UPDATE Stok_Tanim SET Aciklama = NULL, Fiyat1 = NULL, Fiyat2 = NULL, Fiyat3 = NULL, Min_St = NULL, "
                "Max_St = NULL, IMAGE_PATH = NULL WHERE Stok_Kodu = 'N2'");
    loadItemAndType(item, "N2", itemEntry);
    deskB().run("ItemAtDeskB", "002", {"N2", "unchanged"});
    messages.clear();
    press(item->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(c().scalar("SELECT Giren1 FROM Stok_H WHERE Kayit_No = ?", {itemEntry}).toDouble(), 7);
    EXPECT_EQ(c().scalar("SELECT Stok_Adi || '|' || Fiyat1 || '|' || Aciklama FROM Stok_Tanim WHERE Stok_Kodu = 'N2'")
                  .toString(),
              "MAL N2|0.0|");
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
        deskB().run("CardAtDeskB", "002", {"K1", "balance"});
    });
    loadCardAndType(card, "K1", cardEntry);
    core::setAfterLoadHook({});
    ASSERT_TRUE(ran);
    QStringList before = contentsOf(c());
    messages.clear();
    press(card->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{changed("Devir Bakiyesi")});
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
    EXPECT_EQ(messages.texts(), QStringList{changed("Mevcut Bakiye")});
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

// "Sil" of a card desk A loaded, after desk B changed or deleted it: a change
// to the card's row or its opening refuses the delete with the message and
// deletes nothing; loaded again, "Sil" deletes the card as it stands now, desk
// B's change included. A card desk B deleted says it is not found and writes
// nothing.
TEST_F(TwoDesks, SilOfACardChangedOrDeletedAtAnotherDeskStandsOnWhatWasShown) {
    const QString done = QStringLiteral("Silme İşlemi Tamamlandı.");
    const QString gone = QStringLiteral("Kayıt Bulunamadı.");
    const struct {
        bool item;
        const char* deskBDoes;
        bool refused;
        const char* field;   // the box the refusal names
    } cases[] = {
        {false, "row", true, "Adres"},     {false, "balance", true, "Devir Bakiyesi"},
        {false, "cancel", true, "Devir Bakiyesi"}, {false, "delete", false, ""},
        {true, "row", true, "Hizmet Adı"}, {true, "quantity", true, "Mevcut Bakiye"},
        {true, "zero", true, "Mevcut Bakiye"}, {true, "delete", false, ""},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.item ? "item, " : "card, ") + k.deskBDoes);
        ui::forms().unloadAll();
        keys::settle();
        const QString code = QStringLiteral("D%1").arg(++n);
        CARIKART* card = nullptr;
        HIZMETTANIM* item = nullptr;
        QString entry;
        // The window opened first: it logs in for the working year the save posts in.
        if (k.item) {
            item = openCard();
            ASSERT_NE(item, nullptr);
            entry = itemWithOpening(code, 5, 2);
            load(item, code);
            ASSERT_EQ(item->KYT->text(), entry);
        } else {
            card = AccountWindows::openCard();
            ASSERT_NE(card, nullptr);
            entry = cardWithOpening(code, 100);
            loadCard(card, code);
            ASSERT_EQ(card->CKD1->text(), entry);
        }
        ui::Button* sil = k.item ? item->SIL : card->SIL;
        const QString question = k.item ? QStringLiteral("Seçilen Stok Tanımı ve ilgili tüm hareketler silinecektir. Devam Edilsin mi?")
                                        : QStringLiteral("Seçilen Hesap ve ilgili tüm cari kayıtlar silinecektir. Devam Edilsin mi?");
        deskB().run(k.item ? "ItemAtDeskB" : "CardAtDeskB", "002", {code, k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        messages.answer(ui::Answer::Yes);
        press(sil);
        EXPECT_EQ(messages.texts(),
                  QStringList({question, k.refused ? changed(k.field, core::Undone::Delete) : gone}));
        EXPECT_EQ(contentsOf(c()), before) << "nothing deleted";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        if (!k.refused) continue;

        // Loaded again, the card is deleted whole: its row and its openings.
        if (k.item) load(item, code);
        else loadCard(card, code);
        messages.clear();
        messages.answer(ui::Answer::Yes);
        press(sil);
        EXPECT_EQ(messages.texts(), QStringList({question, done}));
        const QString liveRows = k.item ? QStringLiteral("SELECT COUNT(*) FROM Stok_Tanim WHERE Stok_Kodu = ? AND Sil = 0")
                                        : QStringLiteral("SELECT COUNT(*) FROM Hesaplar WHERE MID2 = ? AND Sil = 0");
        EXPECT_EQ(c().scalar(liveRows, {code}).toInt(), 0) << "the card stays";
        const QString id = k.item ? sidOf(code)
                                  : c().scalar("SELECT MID1 FROM Hesaplar WHERE MID2 = ?", {code}).toString();
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Kayit WHERE Sil = 0 AND islem_Kod = 1 AND (A_MID = ?1 OR B_MID = ?1)",
                             {id})
                      .toInt(),
                  0)
            << "an opening stays";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}
