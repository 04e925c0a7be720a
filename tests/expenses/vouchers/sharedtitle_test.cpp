// Two live cards of one title (two branches of a firm) as a voucher's
// supplier: the title typed anew credits the card the clerk picks from the
// card list, or is refused naming both cards with nothing written; never the
// first of them without a word.
#include "masterdata/accounts/CKARTLIST.h"
#include "support/windows/cardlist.h"
#include "support/platform/typist.h"
#include "voucherwindows.h"

namespace vouchersharedtitle {

class SharedSupplierTitle : public VoucherWindows {
protected:
    SharedSupplierTitle() {
        c().execute("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, Sil) VALUES "
                    "('B6', '320.01.006', 'ORTAK LTD', 'ORTAK LTD İSTANBUL', 320, '01', 'YTL', 0), "
                    "('B7', '320.01.007', 'ORTAK LTD', 'ORTAK LTD İZMİR', 320, '01', 'YTL', 0)");
    }
    ~SharedSupplierTitle() override { messages.showBoxes(false); }

    // Plate, type, km and amount of a voucher of the window's kind, the supplier left to the test.
    static void fillAllButSupplier(expenses::ExpenseVoucherForm* w, int window) {
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->CmbYkt->setText(window == 0 ? "MAZOT" : window == 1 ? "LASTİK" : "HARCIRAH");
        if (w->TxtKm) w->TxtKm->setText("1000");
        keys::typeAndLeave(w->TxtTtr, "100", w->TxtAck);
    }
    // The clerk types the title into the supplier box and leaves it with Tab.
    static void typeSupplier(expenses::ExpenseVoucherForm* w, const QString& title) {
        keys::Typist t;
        t.focus(w->supplier()).press(Qt::Key_A, Qt::ControlModifier).type(title).press(Qt::Key_Tab).run();
    }
    static QStringList listedCodes() { return cardlist::listedCodes(); }
    static bool pickInList(const QString& code) { return cardlist::pickInList(code); }
    int written() { return countOf("SELECT COUNT(*) FROM Masraf_H_Yd") + countOf("SELECT COUNT(*) FROM Kayit") +
                           countOf("SELECT COUNT(*) FROM Cari_H"); }
    // The card each voucher row's expense posting credits.
    QStringList credited() {
        return rowsOf("SELECT k.A_Hs, k.A_Gr, k.A_MID FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                      "ORDER BY m.rowid");
    }
};

TEST_F(SharedSupplierTitle, AnUnpickedTitleIsRefusedNamingBothCardsAndThePickedCardIsCredited) {
    const struct {
        int window;
        const char* box;      // the supplier box's caption
        const char* picked;   // the code picked from the list
        const char* credit;
    } cases[] = {
        {0, "Alınan Firma", "320.01.007", "320|01|B7"},
        {1, "Cari İşlem", "320.01.007", "320|01|B7"},
        {2, "Cari Adı", "320.01.006", "320|01|B6"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.window);
        c().execute("DELETE FROM Masraf_H_Yd");
        expenses::ExpenseVoucherForm* w = openKind(k.window);
        ASSERT_NE(w, nullptr);
        const QString boxName = w->supplier()->objectName();
        fillAllButSupplier(w, k.window);
        typeSupplier(w, "ORTAK LTD");
        // The card list opens narrowed to the title, each card by its code.
        EXPECT_EQ(listedCodes(), (QStringList{"320.01.006", "320.01.007"}));
        // Closed unpicked: the save names both cards and writes nothing.
        if (ui::forms().isLoaded<CKARTLIST>()) ui::forms().unload<CKARTLIST>();
        keys::settle();
        const int before = written();
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(),
                  QStringList{QString("\"ORTAK LTD\" Ünvanlı Birden Fazla Cari Hesap Var (320.01.006, 320.01.007). "
                                      "Lütfen Cari Hesabı Listeden Seçiniz. (%1)")
                                  .arg(QString::fromUtf8(k.box))});
        EXPECT_EQ(written(), before);
        EXPECT_EQ(keys::focusedName(), boxName);
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>() && ui::forms().find<CKARTLIST>()->isVisible());

        // Left again, the list is there to choose from; the card picked is the one credited.
        typeSupplier(w, "ORTAK LTD");
        ASSERT_TRUE(pickInList(QString::fromLatin1(k.picked)));
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>() && ui::forms().find<CKARTLIST>()->isVisible());
        EXPECT_EQ(w->supplier()->text(), "ORTAK LTD");
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(credited(), QStringList{QString::fromLatin1(k.credit)});

        // Read back from the list, the voucher holds its card: the box left
        // with the title opens no list and the save keeps crediting it.
        clickRow(w->GRID1, 1);
        ASSERT_FALSE(w->KytNo->text().isEmpty());
        typeSupplier(w, "ORTAK LTD");
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>() && ui::forms().find<CKARTLIST>()->isVisible());
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(credited(), QStringList{QString::fromLatin1(k.credit)});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// A title one live card has is taken without a list, as before.
TEST_F(SharedSupplierTitle, ATitleOfOneCardOpensNoListAndCreditsThatCard) {
    for (int window : {0, 1, 2}) {
        SCOPED_TRACE(window);
        c().execute("DELETE FROM Masraf_H_Yd");
        expenses::ExpenseVoucherForm* w = openKind(window);
        ASSERT_NE(w, nullptr);
        fillAllButSupplier(w, window);
        typeSupplier(w, "BORA SERVİS");
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(credited(), QStringList{"320|01|320-01-002"});
    }
}

}  // namespace vouchersharedtitle
