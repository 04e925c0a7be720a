// What the cards must still save under the ledger's rules: cards and items as
// an earlier build stored them, and the openings the ledger allows. Each row is
// loaded and saved as a person does; the card then reloads as saved.
#include "deskcards.h"

namespace {

const QString kItemSaved = QStringLiteral("Kayıt İşlemi Tamamlandı");
const QString kCardSaved = QStringLiteral("Kayıt İşlemi Tamamlandı.");

class StillSaves : public DeskCards {
protected:
    void save(ui::Form* w, ui::Button* button) {
        (void)w;
        keys::click(button);
        keys::settle();
    }
    QString opening(qint64 no) {
        return c().scalar("SELECT K.Sil || '|' || S.Giren1 || '|' || C.Tutar_Ytl FROM Kayit K "
                          "JOIN Stok_H S ON S.Kayit_No = K.Kayit_No JOIN Cari_H C ON C.Kayit_No = K.Kayit_No "
                          "WHERE K.Kayit_No = ?",
                          {no})
            .toString();
    }
};

// An item an earlier build stored with an opening stock below 0 (hidden boxes
// the card cannot show): renamed, regrouped or given another VAT rate, it is
// saved, and its opening stays as it was stored.
TEST_F(StillSaves, AnItemWhoseStoredOpeningStockIsBelowZero) {
    struct Case {
        const char* name;
        std::function<void(HIZMETTANIM*)> change;
        QString stored;
    } cases[] = {
        {"renamed", [](HIZMETTANIM* w) { keys::retype(w->STOKADTEXT, "YENİ AD"); }, "YENİ AD|30|18.0"},
        {"saved unchanged", [](HIZMETTANIM*) {}, "ESKİ ADI|30|18.0"},
        {"another VAT rate", [](HIZMETTANIM* w) { keys::retype(w->KDVCOMBO, "8"); }, "ESKİ ADI|30|8.0"},
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        const QString code = QStringLiteral("ESKİ%1").arg(++n);
        addItem(code, {{"Stok_Adi", "ESKİ ADI"}});
        const qint64 no = addOpening(sidOf(code), -4, 1, -40);
        load(w, code);
        ASSERT_EQ(w->KYT->text(), QString::number(no));
        k.change(w);
        keys::settle();
        save(w, w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{kItemSaved});
        EXPECT_EQ(c().scalar("SELECT Stok_Adi || '|' || Stok_Grubu || '|' || KDV FROM Stok_Tanim WHERE Stok_Kodu = ?",
                             {code})
                      .toString(),
                  k.stored);
        EXPECT_EQ(opening(no), "0|-4.0|-40.0");
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The account card's openings the ledger allows: a credit balance typed on a
// new card, saved again unchanged and after the rate of the day changed; a card
// an earlier build stored, its opening without the fields the card's save now
// fills (a Null amount, no description), loaded and saved with another title.
TEST_F(StillSaves, AccountOpeningsTheLedgerAllows) {
    addGroup(120, "05", "İHRACAT");
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    const auto loadCard = [&](const QString& code) {
        keys::retype(w->MID2TEXT, code);
        keys::press(Qt::Key_Return);
        keys::settle();
    };
    const auto openingOf = [&](const QString& code) {
        return c().scalar("SELECT K.Sil || '|' || K.B_Hs || '-' || K.B_MID || '|' || K.A_Hs || '-' || K.A_MID || '|' || "
                          "COALESCE(C.Tutar_Ytl, 'Null') || '|' || C.islem_Dvz FROM Kayit K JOIN Cari_H C "
                          "ON C.Kayit_No = K.Kayit_No JOIN Hesaplar H ON H.MID1 IN (K.B_MID, K.A_MID) "
                          "WHERE H.MID2 = ? AND K.islem_Kod = 1 ORDER BY K.Kayit_No",
                          {code})
            .toString();
    };

    // A credit opening on a new card, then saved again as it stands.
    keys::retype(w->MID2TEXT, "ALC");
    keys::retype(w->TAMUNVANTEXT, "ALACAKLI A.Ş.");
    keys::retype(w->CARITURCOMBO, "120   ALICILAR");
    leaveTo(w->UNVANTEXT);
    keys::retype(w->YTLALACAK, "500");
    keys::click(w->KAYDET);
    keys::settle();
    keys::click(w->KAYDET);
    keys::settle();
    loadCard("ALC");
    EXPECT_EQ(w->YTLALACAK->text(), "500,00");
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts().count(kCardSaved), 3);
    EXPECT_EQ(openingOf("ALC"), "0|500-001|120-0001|500.0|YTL");

    // Stored by an earlier build: the opening's amount Null, its line without
    // the columns the save now fills.
    addAccount("0002", "ESK", "ESKİ KART LTD.", "ESKİ");
    c().execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, islem_Kod, Sil) "
                "VALUES (90, '2009-01-01', 120, '01', '0002', 500, '01', '001', 0, 1, 0)");
    c().execute("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl) VALUES (90, 'YTL', NULL)");
    messages.clear();
    loadCard("ESK");
    EXPECT_EQ(w->CKD1->text(), "90");
    keys::retype(w->UNVANTEXT, "ESKİ YENİ");
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kCardSaved});
    EXPECT_EQ(c().scalar("SELECT UNVAN FROM Hesaplar WHERE MID1 = '0002'").toString(), "ESKİ YENİ");
    EXPECT_EQ(openingOf("ESK"), "0|120-0002|500-001|0.0|YTL");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A card moved to another group without its opening (as "Grup" allows, or
// as an earlier build left it): loaded, it shows the opening it has, and saved
// with another balance the opening is rewritten under the card's group now,
// never a second opening beside it.
TEST_F(StillSaves, ACardMovedToAnotherGroupKeepsItsOneOpening) {
    addGroup(120, "05", "İHRACAT");
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    keys::retype(w->MID2TEXT, "GRP");
    keys::retype(w->TAMUNVANTEXT, "GRUPLU A.Ş.");
    keys::retype(w->CARITURCOMBO, "120   ALICILAR");
    leaveTo(w->UNVANTEXT);
    keys::retype(w->YTLBORC, "400");
    keys::click(w->KAYDET);
    keys::settle();
    w->YENIClick();
    const QString mid1 = c().scalar("SELECT MID1 FROM Hesaplar WHERE MID2 = 'GRP'").toString();
    c().execute("UPDATE Hesaplar SET Grupkod = '05' WHERE MID1 = ?", {mid1});
    messages.clear();
    keys::retype(w->MID2TEXT, "GRP");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->YTLBORC->text(), "400,00") << "the opening under the group the card left";
    keys::retype(w->YTLBORC, "450");
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kCardSaved});
    EXPECT_EQ(c().scalar("SELECT GROUP_CONCAT(K.Sil || '|' || K.B_Gr || '|' || C.Tutar_Ytl, ' ; ') FROM Kayit K "
                         "JOIN Cari_H C ON C.Kayit_No = K.Kayit_No WHERE K.islem_Kod = 1 AND ? IN (K.B_MID, K.A_MID)",
                         {mid1})
                  .toString(),
              "0|05|450.0");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace

// "Sil" of a loaded card still deletes it where nothing it shows changed: desk
// B (clerk 002) saved it unchanged, changed another card, or saved unchanged
// an item an earlier build stored (its picture Null, no opening). (The item
// card reads no Null in the boxes it shows: such a row is error 94 on load.)
TEST_F(StillSaves, SilDeletesACardNothingItShowsChanged) {
    addGroup(120, "05", "İHRACAT");
    postingGuard.allowSeparatePostings();   // the cards are stored straight through the store
    const QString done = QStringLiteral("Silme İşlemi Tamamlandı.");
    const struct {
        const char* name;
        bool item;
        const char* other;   // desk B works on this card, not the one shown ("" : the shown one)
        bool earlierBuild;
    } cases[] = {
        {"a card saved unchanged", false, "", false},
        {"another card changed", false, "X1", false},
        {"an item saved unchanged", true, "", false},
        {"another item changed", true, "X2", false},
        {"an item an earlier build stored without picture or opening, saved unchanged", true, "", true},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        keys::settle();
        const QString code = QStringLiteral("T%1").arg(++n);
        const QString other = QString::fromLatin1(k.other);
        ui::Button* sil = nullptr;
        // The window opened first: it logs in for the working year the saves post in.
        if (k.item) {
            HIZMETTANIM* w = openCard();
            ASSERT_NE(w, nullptr);
            if (!other.isEmpty()) (void)itemWithOpening(other, 1, 1);
            if (k.earlierBuild)
                addItem(code, {{"SID1", 900}, {"SID2", "0900"}});   // its picture Null, no opening
            else
                (void)itemWithOpening(code, 5, 2);
            load(w, code);
            ASSERT_FALSE(w->STOKADTEXT->text().isEmpty()) << messages.texts().join('|').toStdString() << " / "
                                                            << errors.join('|').toStdString();
            sil = w->SIL;
        } else {
            CARIKART* w = AccountWindows::openCard();
            ASSERT_NE(w, nullptr);
            if (!other.isEmpty()) (void)cardWithOpening(other, 10);
            (void)cardWithOpening(code, 100);
            loadCard(w, code);
            ASSERT_FALSE(w->CKD1->text().isEmpty());
            sil = w->SIL;
        }
        deskB().run(k.item ? "ItemAtDeskB" : "CardAtDeskB", "002",
                    {other.isEmpty() ? code : other, other.isEmpty() ? "unchanged" : "row"});
        messages.clear();
        messages.answer(ui::Answer::Yes);
        press(sil);
        EXPECT_EQ(messages.texts().value(1), done);
        const QString liveRows = k.item ? QStringLiteral("SELECT COUNT(*) FROM Stok_Tanim WHERE Stok_Kodu = ? AND Sil = 0")
                                        : QStringLiteral("SELECT COUNT(*) FROM Hesaplar WHERE MID2 = ? AND Sil = 0");
        EXPECT_EQ(c().scalar(liveRows, {code}).toInt(), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}
