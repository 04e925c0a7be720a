// What the cards must still save under the ledger's rules: cards and items as
// an earlier build stored them, and the openings the ledger allows. Each row is
// loaded and saved as a person does; the card then reloads as saved.
#include "itemwindows.h"

namespace {

const QString kItemSaved = QStringLiteral("Kayıt İşlemi Tamamlandı");
const QString kCardSaved = QStringLiteral("Kayıt İşlemi Tamamlandı.");

class StillSaves : public ItemWindows {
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

}  // namespace
