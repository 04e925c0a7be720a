// Account keys an earlier build or another tool stored with blanks around
// them are the keys the clerk types: a card's id with blanks after it still
// has its opening balance (a save rewrites it, never posts a second one), a
// card's code with blanks is found when typed and never given to a second
// card, and the addresses stored under an id with blanks are the card's.
#include "deskcards.h"
#include "masterdata/codes/ADRESLIST.h"
#include "masterdata/codes/store_addresses.h"

// Desk B's account card: the card of code args[0] loaded and saved with a YTL
// debit opening of args[1], as the card window gathers it.
DESK_B_ACTION(CardOpeningTypedAtDeskB) {
    core::session().WorkingYear = QStringLiteral("2009");
    const auto l = accounts::store::loadCard(b, args.at(0));
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no card %1").arg(args.at(0)));
    accounts::store::CardSave s = cardAsLoaded(*l);
    s.balances[core::Currency::YTL].debit = args.at(1).toDouble();
    accounts::store::saveCard(b, s);
}

namespace {

class BlankKeys : public DeskCards {
protected:
    // A live card of class 120, group 01, its id and code as given (blanks kept).
    void addCard(int number, const QString& mid1, const QString& mid2, const QString& fullTitle) {
        c().execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, TAMUNVAN, UNVAN, Ana_Hs, Grupkod, "
                                   "Para_Birim, KDV, isk1, isk2, isk3, Sil) VALUES (?, ?, ?, ?, ?, 120, '01', 'YTL', 0, "
                                   "0, 0, 0, 0)"),
                    {number, mid1, mid2, fullTitle, fullTitle.left(30)});
    }
    // A YTL opening debiting the account id as written (transaction type 1,
    // document type 0, against 500-01-001), as an earlier build posted it.
    qint64 addCardOpening(const QString& mid1, double amount) {
        const qint64 no = c().scalar("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit").toLongLong();
        c().execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
                    "islem_Kod, User_Code, Sil) VALUES (?, '2009-01-01', 120, '01', ?, 500, '01', '001', 0, '', 1, "
                    "'001', 0)",
                    {no, mid1});
        c().execute("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                    "VALUES (?, '', 'YTL', ?, 0, 0)",
                    {no, amount});
        return no;
    }
    // The live openings of the card (its id by the Turkish rules, blanks around
    // not counted): "Kayit_No amount" each.
    QStringList liveOpenings(const QString& id) {
        QStringList out;
        c().each("SELECT K.Kayit_No, C.Tutar_Ytl FROM Kayit K JOIN Cari_H C ON C.Kayit_No = K.Kayit_No "
                 "WHERE K.islem_Kod = 1 AND K.Sil = 0 AND trim(K.B_MID) = ? ORDER BY K.Kayit_No",
                 {id}, [&](const db::Row& r) { out << r.text(0) + ' ' + r.text(1); });
        return out;
    }
};

}  // namespace

// The card's id and its opening's differ by blanks (either way round): the
// load shows the opening, a YTL balance typed over it is saved into that
// opening, and the card's live openings stay one.
TEST_F(BlankKeys, AnOpeningPostedUnderTheIdWithoutItsBlanksIsTheCardsOpening) {
    const struct {
        const char* name;
        const char* cardId;      // Hesaplar.MID1 as stored
        const char* postedId;    // Kayit.B_MID of its opening
    } cases[] = {
        {"card id with blanks after it", "0009  ", "0009"},
        {"opening id with blanks around it", "0010", " 0010 "},
    };
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    int number = 9;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString code = QStringLiteral("KOD%1").arg(number);
        addCard(number++, k.cardId, code, QStringLiteral("DEVİRLİ CARİ ") + code);
        const qint64 opening = addCardOpening(k.postedId, 100);

        loadCard(w, code);
        ASSERT_EQ(w->TAMUNVANTEXT->text(), QStringLiteral("DEVİRLİ CARİ ") + code);
        EXPECT_EQ(w->CKD1->text(), QString::number(opening));
        EXPECT_EQ(w->YTLBORC->text(), "100,00");

        messages.clear();
        keys::retype(w->YTLBORC, "250");
        press(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(liveOpenings(QString::fromLatin1(k.cardId).trimmed()),
                  QStringList{QStringLiteral("%1 250").arg(opening)});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Desk B gives a card that had no opening its first one after desk A loaded
// it: desk A's opening typed then is refused naming the balances, never
// posted beside desk B's.
TEST_F(BlankKeys, AnOpeningPostedAtAnotherDeskIsNeverDoubled) {
    addCard(9, "0009 ", "KOD9", "DEVİRSİZ CARİ");
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    loadCard(w, "KOD9");
    ASSERT_EQ(w->TAMUNVANTEXT->text(), "DEVİRSİZ CARİ");
    ASSERT_TRUE(w->CKD1->text().isEmpty());

    deskB().run("CardOpeningTypedAtDeskB", "002", {"KOD9", "70"});
    ASSERT_EQ(liveOpenings("0009").size(), 1);

    messages.clear();
    keys::retype(w->YTLBORC, "50");
    press(w->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{"Bu Kart Başka Bir İş İstasyonunda Değiştirilmiş (Devir Bakiyesi). "
                                            "Kayıt Yapılmadı. Lütfen Kartı Yeniden Açınız."});
    const QStringList openings = liveOpenings("0009");
    ASSERT_EQ(openings.size(), 1);
    EXPECT_TRUE(openings.first().endsWith(" 70")) << openings.first().toStdString();
    EXPECT_EQ(w->YTLBORC->text(), "50,00") << "the typing is kept";
}

// A code stored with blanks around it is the code typed: typed without them
// (in either letter case) it loads that card, and a new card or another
// card's changed code under it is refused as the code of another, not
// stored a second time.
TEST_F(BlankKeys, ACodeStoredWithBlanksIsOneCode) {
    const struct {
        const char* name;
        const char* stored;   // MID2 as stored
        const char* typed;
    } cases[] = {
        {"blanks after it", "120.05.001  ", "120.05.001"},
        {"a blank before it", " 120.05.002", "120.05.002"},
        {"blanks after it, typed in other case", "ANK.001 ", "ank.001"},
    };
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    addCard(20, "0020", "BAŞKA", "BAŞKA CARİ");
    int number = 9;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString title = QStringLiteral("KAYITLI CARİ %1").arg(number);
        addCard(number, QStringLiteral("%1").arg(number, 4, 10, QChar('0')), k.stored, title);
        ++number;

        press(w->YENI);
        loadCard(w, k.typed);
        EXPECT_EQ(w->TAMUNVANTEXT->text(), title);
        EXPECT_FALSE(w->DUZENLE->text().isEmpty()) << "offered as a new card";

        const auto before = c().scalar("SELECT COUNT(*) FROM Hesaplar").toInt();
        // A new card under the code, as a save from outside the window gives it.
        accounts::store::CardSave s;
        s.card.MID2 = k.typed;
        s.card.TAMUNVAN = "İKİNCİ CARİ";
        s.card.Ana_Hs = 120;
        s.card.Grupkod = "01";
        s.card.Para_Birim = "YTL";
        EXPECT_THROW(accounts::store::saveCard(c(), s), accounts::store::DuplicateCode);
        // Another card given the code on the window, "Kaydet" pressed without Enter.
        loadCard(w, "BAŞKA");
        ASSERT_EQ(w->TAMUNVANTEXT->text(), "BAŞKA CARİ");
        messages.clear();
        keys::retype(w->MID2TEXT, k.typed);
        press(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{"Bu Koda Ait Zaten bir Kayıt Bulunmakta"});
        EXPECT_EQ(keys::focusedName(), "MID2TEXT");
        EXPECT_EQ(c().scalar("SELECT MID2 FROM Hesaplar WHERE MID1 = '0020'").toString(), "BAŞKA");
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Hesaplar").toInt(), before);
        // The refused code stays typed: "Yeni" asks before it drops it.
        messages.answer(ui::Answer::Yes);
    }
}

// Addresses stored under the card's id with blanks after it are the card's:
// the address list shows them and makes no second "ADRES-1".
TEST_F(BlankKeys, AddressesStoredUnderTheIdWithBlanksAreTheCards) {
    addCard(9, "AD1", "AD1", "ADRESLİ CARİ");
    c().execute("INSERT INTO Adr (MID1, Adr_Kd, Adres, Ulke, il) VALUES ('AD1 ', 'ADRES-1', 'MERKEZ SOK. 1', '0052', '6')");
    c().execute("INSERT INTO Adr (MID1, Adr_Kd, Adres, Ulke, il) VALUES ('ad1', 'DEPO', 'DEPO YOLU 2', '0052', '6')");
    c().execute("INSERT INTO Adr (MID1, Adr_Kd, Adres, Ulke, il) VALUES ('AD10', 'ADRES-1', 'BAŞKA', '0052', '6')");
    logIn();
    auto* list = ui::forms().show<ADRESLIST>();
    ASSERT_NE(list, nullptr);
    // As the shipment hands the card over.
    list->TxtMID->setText("AD1");
    list->FILTRELE();
    keys::settle();
    QStringList shown;
    for (int r = 1; r < list->GRID1->Rows(); ++r) shown << list->GRID1->TextMatrix(r, 1) + '|' + list->GRID1->TextMatrix(r, 2);
    EXPECT_EQ(shown, (QStringList{"ADRES-1|MERKEZ SOK. 1", "DEPO|DEPO YOLU 2"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Adr").toInt(), 3);
    // Nor does the store itself, for a card that has one.
    EXPECT_FALSE(codes::store::addFirstAddress(c(), "AD1"));
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Adr").toInt(), 3);
    // A third address typed with its code left blank takes the next free one.
    codes::store::AddressEntry e;
    e.MID1 = "AD1";
    e.Adres = "YENİ SOK. 3";
    e.country = "TÜRKİYE";
    e.city = "ANKARA";
    const codes::store::AddressSaved saved = codes::store::saveAddress(c(), e);
    EXPECT_EQ(saved.refusal, codes::store::AddressRefusal::None);
    EXPECT_EQ(saved.Adr_Kd, "ADRES-3");
}
