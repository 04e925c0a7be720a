// What the clerk did not touch stays as it is stored. A card or item an
// earlier build or another tool left (Nulls where the card shows "" or 0, a
// key stored with blanks after it, a code in the other letter case) is loaded
// at desk A; desk B, a process of its own under clerk "002", loads it and
// saves it unchanged as its window would; then desk A saves one change. It is
// saved, and every column desk A did not touch reads as it was stored.
#include "deskcards.h"

// Desk B's account card: the card of code args[0] loaded and saved unchanged,
// as the card window gathers it (the boxes as the load filled them, which is
// also what the save compares with).
DESK_B_ACTION(CardUnchangedAtDeskB) {
    core::session().WorkingYear = QStringLiteral("2009");
    const auto l = accounts::store::loadCard(b, args.at(0));
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no card %1").arg(args.at(0)));
    accounts::store::CardSave s = cardAsLoaded(*l);
    accounts::store::saveCard(b, s);
}

// Desk B's item card: the item of code args[0] loaded and saved unchanged, as
// the item card gathers it.
DESK_B_ACTION(ItemUnchangedAtDeskB) {
    const auto i = accounts::store::itemCardByCode(b, args.at(0));
    if (!i) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no item %1").arg(args.at(0)));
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
    // A warehouse the card lists shows; the card is a service only for class 0.
    s.Depo_Kodu = i->warehouse ? i->warehouse->Depo_Kodu : QString();
    s.Min_St = i->Min_St;
    s.Max_St = i->Max_St;
    s.service = i->A_Hs && *i->A_Hs == 0;
    s.KDV = i->KDV ? QString::number(*i->KDV) : QString();
    s.KYT = i->openingEntry ? QString::number(*i->openingEntry) : QString();
    s.openingQuantity = i->openingQuantity;
    s.openingChanged = false;
    s.workDate = QDate(2009, 6, 1);
    s.basis = i->basis;
    s.loaded = std::make_shared<const accounts::store::ItemSave>(s);
    accounts::store::saveItem(b, s);
}

namespace {

class Untouched : public DeskCards {
protected:
    ~Untouched() override { core::setAfterLoadHook({}); }

    // Every column of the row as stored, Nulls and blanks told apart.
    QStringList rowOf(const QString& table, const QString& where, const QVariant& key) {
        QStringList out;
        c().each(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, where), {key}, [&](const db::Row& r) {
            for (int i = 0; i < r.fieldCount(); ++i)
                out << r.fieldName(i) + QLatin1Char('=') +
                           (db::isNull(r[i]) ? QStringLiteral("Null") : QLatin1Char('[') + r.text(i) + QLatin1Char(']'));
        });
        return out;
    }
    // The columns of `after` that read otherwise than in `before`.
    static QStringList changed(const QStringList& before, const QStringList& after) {
        QStringList out;
        for (const QString& column : after)
            if (!before.contains(column)) out << column;
        return out;
    }
};

}  // namespace

// An account card stored with its id followed by blanks, its code in capitals
// typed in small letters, every text the card shows as "" stored Null: desk B's
// unchanged save writes nothing, desk A's "Fax No." is saved alone.
TEST_F(Untouched, AnAccountCardAnEarlierBuildLeftKeepsWhatNobodyTyped) {
    c().execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, YETKILI, Ulke, Adres, Sehir, Ilce, Tel1, "
                "Tel2, Fax, Gsm, email, Ana_Hs, Vergi_D, Vergi_No, \"Not\", KDV, isk1, isk2, isk3, Grupkod, Para_Birim, "
                "Sil, Web) VALUES (9, '0009  ', 'İPEK1', NULL, 'İPEK TEKSTİL LTD.', NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, NULL, NULL, NULL, 120, NULL, NULL, NULL, 0, 0, 0, 0, '01', 'YTL', 0, NULL)");
    const QStringList stored = rowOf("Hesaplar", "Sira_No", 9);
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    loadCard(w, "ipek1");
    ASSERT_EQ(w->TAMUNVANTEXT->text(), "İPEK TEKSTİL LTD.");
    EXPECT_EQ(w->MID2TEXT->text(), "İPEK1");

    deskB().run("CardUnchangedAtDeskB", "002", {"ipek1"});
    EXPECT_EQ(rowOf("Hesaplar", "Sira_No", 9), stored) << "desk B's unchanged save wrote";

    messages.clear();
    keys::retype(w->FAXTEXT, "0212 555 11 22");
    press(w->KAYDET);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(changed(stored, rowOf("Hesaplar", "Sira_No", 9)), QStringList{"Fax=[0212 555 11 22]"});
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Hesaplar WHERE Sil = 0").toInt(), 2);   // "000" and this one
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Items an earlier build or another tool left: a stock item with no class
// (A_Hs Null), prices, limits and description Null; one whose number and code
// are stored with blanks after them, its code in capitals typed in small
// letters. Desk B's unchanged save writes nothing and refuses no one; desk A's
// new name is saved alone.
TEST_F(Untouched, AnItemAnEarlierBuildLeftKeepsWhatNobodyTyped) {
    const struct {
        const char* name;
        const char* code;    // as stored
        const char* sid2;    // as stored
        const char* typed;   // the code typed at both desks
    } cases[] = {
        {"no class, Nulls", "BOYA", "0001", "BOYA"},
        {"blanks after number and code, other case", "İŞÇİLİK ", "0002 ", "işçilik"},
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        addItem(k.code, {{"SID2", k.sid2}, {"Stok_Adi", "ESKİ AD"}, {"A_Hs", db::Null()}, {"Fiyat1", db::Null()},
                         {"Fiyat2", db::Null()}, {"Fiyat3", db::Null()}, {"Min_St", db::Null()}, {"Max_St", db::Null()},
                         {"Aciklama", db::Null()}, {"IMAGE_PATH", db::Null()}});
        const QStringList stored = rowOf("Stok_Tanim", "SID2", k.sid2);
        ASSERT_FALSE(stored.isEmpty());
        load(w, k.typed);
        ASSERT_EQ(w->SIDTEXT->text(), k.sid2);

        deskB().run("ItemUnchangedAtDeskB", "002", {k.typed});
        EXPECT_EQ(rowOf("Stok_Tanim", "SID2", k.sid2), stored) << "desk B's unchanged save wrote";

        messages.clear();
        keys::retype(w->STOKADTEXT, "YENİ AD");
        press(w->KAYDET);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(changed(stored, rowOf("Stok_Tanim", "SID2", k.sid2)), QStringList{"Stok_Adi=[YENİ AD]"});
    }
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Stok_Tanim").toInt(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A code stored with blanks after it is the same code: typed without them
// (in either letter case) it loads that item, and a new item under it is
// refused as the code of another, not saved beside it.
TEST_F(Untouched, AnItemCodeStoredWithBlanksAfterItIsOneCode) {
    addItem("KUM ", {{"Stok_Adi", "KUM"}});
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "kum");
    EXPECT_EQ(w->SIDTEXT->text(), sidOf("KUM "));

    accounts::store::ItemSave s;
    s.Stok_Kodu = "KUM";
    s.Stok_Adi = "İKİNCİ KUM";
    s.Stok_Grubu = "30";
    s.Birim1 = "ADET";
    s.KDV = "18";
    s.workDate = QDate(2009, 6, 1);
    try {
        accounts::store::saveItem(c(), s);
        ADD_FAILURE() << "a second item under the code was saved";
    } catch (const accounts::store::ItemRefused& e) {
        EXPECT_EQ(e.field, accounts::store::ItemField::Code);
        EXPECT_EQ(e.text, "Bu Stok Koduyla Zaten Tanımlama Yapılmış");
    }
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Stok_Tanim").toInt(), 1);
}
