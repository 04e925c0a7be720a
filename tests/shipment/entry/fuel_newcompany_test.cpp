// Fuel on a company as the setup and the company window make it: the fuel item
// is made as a stock item on the item card, the warehouse is the company's own
// (none lacks a code), and a shipment with one line bought from the petrol firm
// and one issued from the warehouse is entered on the fuel tab, saved and loaded.
#include "masterdata/accounts/HIZMETTANIM.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/savefixture.h"

using namespace shipment::columns;

namespace fuelnewcompany {

class FuelOnANewCompany : public savefixture::SaveTest {
protected:
    // Typed into the box and left, as a person does.
    static void enter(SEFERTANIM* w, QWidget* box, const QString& text) {
        keys::focus(box);
        if (auto* c = dynamic_cast<ui::ComboBox*>(box)) c->setText(text);
        if (auto* t = dynamic_cast<ui::TextBox*>(box)) t->setText(text);
        keys::focus(w->DtPet);
        keys::settle();
    }
    static QStringList listOf(const ui::ComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->listCount(); ++i) out << c->list(i);
        return out;
    }
    static QStringList fuelRow(SEFERTANIM* w, int row) {
        QStringList out;
        for (int col : {int(grid4::Item), int(grid4::Quantity), int(grid4::Warehouse), int(grid4::Firm)})
            out << w->GRID4->TextMatrix(row, col);
        return out;
    }
};

TEST_F(FuelOnANewCompany, FuelBoughtFromTheFirmAndIssuedFromTheWarehouseIsSavedAndLoaded) {
    // Only the company's own warehouse and no stock item: the fuel item is made on the card.
    db().execute(QStringLiteral("DELETE FROM Stok_Tanim"));
    ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Depo WHERE Depo_Kodu IS NULL")), 0);

    HIZMETTANIM* card = ui::forms().show<HIZMETTANIM>();
    ASSERT_NE(card, nullptr);
    keys::settle();
    keys::retype(card->STOKKODTEXT, QStringLiteral("MOT"));
    keys::retype(card->STOKADTEXT, QStringLiteral("MOTORİN"));
    keys::retype(card->GRUPCOMBO, QStringLiteral("30"));
    keys::retype(card->BIRIM1COMBO, QStringLiteral("TON"));
    keys::retype(card->KDVCOMBO, QStringLiteral("18"));
    keys::click(card->ChHzmt);
    keys::retype(card->DEPOCOMBO, QStringLiteral("01 - MERKEZ DEPO"));
    keys::click(card->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı")});
    card->unload();
    keys::settle();
    messages.clear();

    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    w->TabKontrol1->setTab(3);
    keys::settle();
    keys::click(w->Option1);   // the company's own vehicle

    // Bought from the petrol firm.
    keys::click(w->Option3);
    enter(w, w->CmbPet, QStringLiteral("PETROL OFİSİ"));
    keys::focus(w->CmbStk);
    keys::settle();
    EXPECT_EQ(listOf(w->CmbStk), QStringList{QStringLiteral("MOTORİN")});
    enter(w, w->CmbStk, QStringLiteral("MOTORİN"));
    enter(w, w->TxtMktr1, QStringLiteral("10"));
    enter(w, w->TxtPetBf, QStringLiteral("2,5"));
    keys::focus(w->CmbDp);
    keys::settle();
    ASSERT_EQ(listOf(w->CmbDp), QStringList{QStringLiteral("01    MERKEZ DEPO")});
    w->CmbDp->setText(w->CmbDp->list(0));
    keys::click(w->StyleButon9);
    keys::settle();

    // Issued from the warehouse.
    keys::click(w->Option2);
    enter(w, w->CmbStk, QStringLiteral("MOTORİN"));
    enter(w, w->TxtMktr1, QStringLiteral("4"));
    enter(w, w->TxtPetBf, QStringLiteral("2,5"));
    keys::click(w->StyleButon9);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    ASSERT_EQ(fuelRow(w, 1).constFirst(), QStringLiteral("MOTORİN"));
    ASSERT_EQ(fuelRow(w, 2).constFirst(), QStringLiteral("MOTORİN"));

    save(w);
    const QString number = w->TxtSfrNo->text();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE Sil = 0 AND Evrak_Kodu = 8")), 1)
        << "the purchase from the petrol firm";
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Stok_H S JOIN Stok_Tanim T ON T.SID2 = S.Stok_Kodu "
                                  "WHERE T.Stok_Adi = 'MOTORİN' AND S.Cikan1 > 0")),
              2)
        << "both lines issued";

    w->unload();
    keys::settle();
    SEFERTANIM* again = open();
    ASSERT_NE(again, nullptr);
    keys::focus(again->TxtSfrNo);
    again->TxtSfrNo->setText(number);
    keys::press(again->TxtSfrNo, Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(fuelRow(again, 1), (QStringList{"MOTORİN", "10", "01 MERKEZ DEPO", "PETROL OFİSİ"}));
    EXPECT_EQ(fuelRow(again, 2), (QStringList{"MOTORİN", "4", "01 MERKEZ DEPO", ""}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Enter in the description moves on in tab order, so the next value typed does
// not join the description.
TEST_F(FuelOnANewCompany, EnterInTheDescriptionMovesOn) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->TabKontrol1->setTab(3);
    keys::settle();
    keys::focus(w->TxtPetAck);
    keys::type(QStringLiteral("MAZOT"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_NE(keys::focused(), w->TxtPetAck);
    keys::type(QStringLiteral("7"));
    keys::settle();
    EXPECT_EQ(w->TxtPetAck->text(), QStringLiteral("MAZOT"));
}

}  // namespace fuelnewcompany
