// The load line's address buttons for a party box that holds no card: a title
// two live cards have opens the card list to choose from, never the first
// card's addresses; the card picked there is the one whose addresses open.
#include "masterdata/accounts/CKARTLIST.h"
#include "support/windows/cardlist.h"
#include "masterdata/codes/ADRESLIST.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace sharedtitleaddresses {

class SharedTitleAddresses : public WindowTest {
protected:
    SharedTitleAddresses() {
        logIn();
        company(QStringLiteral("TEST"))
            .execute(QStringLiteral(
                "INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Adres, Ana_Hs, Grupkod, Para_Birim, Sil) VALUES "
                "('C6', '120.01.006', 'ORTAK LTD', 'ORTAK LTD İSTANBUL', 'Cad. 6', 120, '01', 'YTL', 0), "
                "('C7', '120.01.007', 'ORTAK LTD', 'ORTAK LTD İZMİR', 'Cad. 7', 120, '01', 'YTL', 0)"));
    }
    static QStringList listedCodes() { return cardlist::listedCodes(); }
    static bool pickInList(const QString& code) { return cardlist::pickInList(code); }
};

TEST_F(SharedTitleAddresses, ASharedTitleOpensTheCardListAndThePickedCardsAddresses) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    const struct {
        ui::ComboBox* party;
        ui::Button* button;
        const char* tag;
    } sides[] = {{w->CmbGon, w->StyleButon4, "SFTYUK"}, {w->CmbAl, w->StyleButon6, "SFTBOS"}};
    for (const auto& k : sides) {
        SCOPED_TRACE(k.tag);
        k.party->setText(QStringLiteral("ORTAK LTD"));
        messages.clear();
        keys::click(k.button);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<ADRESLIST>());
        EXPECT_EQ(listedCodes(), (QStringList{"120.01.006", "120.01.007"}));
        ASSERT_TRUE(pickInList(QStringLiteral("120.01.007")));
        EXPECT_EQ(k.party->text(), "ORTAK LTD");

        // The box holds the card picked: its addresses open.
        messages.clear();
        keys::click(k.button);
        keys::settle();
        auto* list = ui::forms().find<ADRESLIST>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->TxtFrm->text(), QString::fromLatin1(k.tag));
        EXPECT_EQ(list->TxtMID->text(), "C7");
        ui::forms().unload<ADRESLIST>();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace sharedtitleaddresses
