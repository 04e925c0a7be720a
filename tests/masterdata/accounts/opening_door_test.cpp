// The openings of the cards stand on paper: an account's opening balances and
// an item's opening stock past the one limit, not finite, or (for stock)
// below nothing are refused through the stores, naming the box, with nothing
// written; the card windows focus that box.
#include <cmath>
#include <limits>

#include "itemwindows.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "support/windows/contents.h"

namespace {

// Feeds bad opening figures to the account and item stores and to the account card window, and
// checks that each is turned away. The fixture builds one card and one item that are complete
// apart from the figure under test, so a refusal can only come from that figure. The store tests
// compare the exception's field and the company's contents with a snapshot taken before the saves,
// then end with a save that must succeed. The window test takes the same refusal through typed
// keys and the save button.
class OpeningDoor : public ItemWindows {
protected:
    static accounts::store::CardSave card() {
        accounts::store::CardSave s;
        s.card.TAMUNVAN = QStringLiteral("DEPO A.Ş.");
        s.card.Ana_Hs = 120;
        s.card.Grupkod = QStringLiteral("01");
        s.card.Para_Birim = QStringLiteral("USD");
        return s;
    }
    static accounts::store::ItemSave item() {
        accounts::store::ItemSave s;
        s.Stok_Kodu = QStringLiteral("A1");
        s.Stok_Adi = QStringLiteral("MAL A1");
        s.Stok_Grubu = QStringLiteral("30");
        s.Birim1 = QStringLiteral("ADET");
        s.KDV = QStringLiteral("18");
        s.service = false;
        s.Depo_Kodu = QStringLiteral("01");
        s.workDate = QDate(2009, 6, 1);
        s.openingQuantity = 4;
        s.purchasePrice = 2.5;
        return s;
    }
};

}  // namespace

TEST_F(OpeningDoor, AnOpeningBalanceThatCannotStandOnPaperIsRefusedAtItsBox) {
    logIn();
    using F = accounts::store::CardField;
    struct Case { const char* what; core::Currency currency; double debit, credit; F field; };
    // NaN compares false with everything, so neither "below nothing" nor "past the limit" catches
    // it by comparison alone. In the last case the net counts: 6e10 - (-6e10) = 1.2e11, and the
    // debit box is the one named.
    const Case cases[] = {
        {"40 digits owed in YTL", core::Currency::YTL, 1e39, 0, F::Debit},
        {"a USD credit of 1e23", core::Currency::USD, 0, 1e23, F::Credit},
        {"a EURO debit that is no number", core::Currency::EURO, std::numeric_limits<double>::quiet_NaN(), 0, F::Debit},
        {"an infinite credit", core::Currency::YTL, 0, -std::numeric_limits<double>::infinity(), F::Credit},
        {"two sides whose net passes the limit", core::Currency::USD, 6e10, -6e10, F::Debit},
    };
    // One snapshot serves every case, since none may write; a row left by one case would fail the
    // later ones too.
    const QStringList before = contentsOf(c());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        accounts::store::CardSave s = card();
        s.balances[k.currency] = {k.debit, k.credit, {}};
        try {
            accounts::store::saveCard(c(), s);
            // Does not end the test, so the contents are still compared and the remaining cases
            // run.
            ADD_FAILURE() << "saved";
        } catch (const accounts::store::CardRefused& e) {
            EXPECT_EQ(e.field, k.field);
            EXPECT_EQ(e.currency, k.currency);
            EXPECT_EQ(e.text, QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz."));
        }
        EXPECT_EQ(contentsOf(c()), before);
    }
    // A negative box moves the balance to the other side, as before.
    accounts::store::CardSave s = card();
    s.balances[core::Currency::YTL] = {-250, 0, {}};
    // Number 1 after all the refusals above: none of them left an entry behind.
    EXPECT_EQ(accounts::store::saveCard(c(), s).entries[core::Currency::YTL], QStringLiteral("1"));
}

TEST_F(OpeningDoor, TheCardWindowFocusesTheRefusedBalanceBox) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TAMUNVANTEXT, QStringLiteral("ANKARA NAKLİYAT A.Ş."));
    keys::retype(w->CARITURCOMBO, QStringLiteral("120   ALICILAR"));
    leaveTo(w->UNVANTEXT);
    keys::retype(w->DVZ1ALACAK, QStringLiteral("1234567890123456789012345678901234567890"));
    // Taken after the typing and just before the click, so the comparison below covers the save
    // alone.
    const QStringList before = contentsOf(c());
    messages.clear();
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.")});
    EXPECT_EQ(QApplication::focusWidget(), w->DVZ1ALACAK);
    // The refusal reaches the user as a message and not as a runtime error.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(contentsOf(c()), before);
}

TEST_F(OpeningDoor, AnOpeningStockThatCannotStandOnPaperIsRefusedAtItsBox) {
    using F = accounts::store::ItemField;
    struct Case { const char* what; double quantity, price; F field; };
    // The last case multiplies out to 1e6 * 1e6 = 1e12, and the price box is blamed, not the
    // quantity.
    const Case cases[] = {
        {"a stock below nothing", -1, 2.5, F::OpeningQuantity},
        {"a quantity of 1e39", 1e39, 2.5, F::OpeningQuantity},
        {"a quantity that is no number", std::numeric_limits<double>::quiet_NaN(), 2.5, F::OpeningQuantity},
        {"a negative price", 4, -2.5, F::PurchasePrice},
        {"a value past the limit", 1e6, 1e6, F::PurchasePrice},
    };
    const QStringList before = contentsOf(c());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        accounts::store::ItemSave s = item();
        s.openingQuantity = k.quantity;
        s.purchasePrice = k.price;
        try {
            accounts::store::saveItem(c(), s);
            ADD_FAILURE() << "saved";
        } catch (const accounts::store::ItemRefused& e) {
            EXPECT_EQ(e.field, k.field);
        }
        EXPECT_EQ(contentsOf(c()), before);
    }
    // The unchanged item, 4 at 2.5, is accepted and gets its opening entry, so the refusals above
    // came from the figures replaced.
    EXPECT_TRUE(accounts::store::saveItem(c(), item()).openingEntry.has_value());
}
