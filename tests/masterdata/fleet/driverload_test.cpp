// A driver row holding a value the card cannot read (left by another tool) is
// refused at the load, naming its table, column and value (error 13), whether
// the list hands it on by Enter or by a click: the card keeps the driver it
// showed, whole. Enter in the card's number box over a row that became
// unreadable leaves the card empty, so nothing of the driver shown before is
// saved over it and no later save stands on a load that never happened.
#include <gtest/gtest.h>

#include "drivercard.h"
#include "masterdata/fleet/SOFORLIST.h"

namespace {

class DriverLoad : public FleetTest {};

}  // namespace

TEST_F(DriverLoad, ARowWithAValueTheCardCannotReadIsRefusedNamingIt) {
    const struct {
        const char* name;
        const char* column;
        QVariant value;
        const char* said;
        bool byClick;
    } cases[] = {
        {"a visa date in digits", "Vize1_Tarihi", "20090315",
         "13 Sofor_Yd.Vize1_Tarihi alanındaki değer tarih değil: '20090315'", false},
        {"a visa date as a day count", "Vize3_Tarihi", 39887,
         "13 Sofor_Yd.Vize3_Tarihi alanındaki değer tarih değil: '39887'", true},
        {"a premium rate that is no number", "Prim_Oran", "abc",
         "13 Sofor_Yd.Prim_Oran alanındaki değer sayı değil: 'abc'", false},
    };
    const qint64 good = addDriver({{"Ad_Soyad", "Ahmet Yılmaz"}, {"Ev_Tel", "0216 444"}});
    SOFORTANIM* card = open();
    ASSERT_NE(card, nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 bad = addDriver({{"Ad_Soyad", "Kötü Kayıt"}, {"Cep_Tel", "0532 999"}, {k.column, k.value}});
        load(card, good);
        ASSERT_EQ(card->TxtAdSyd->text(), "Ahmet Yılmaz");
        errors.clear();
        messages.clear();

        keys::click(card->Command4);
        auto* list = ui::forms().find<SOFORLIST>();
        ASSERT_NE(list, nullptr);
        keys::focus(list->GRID1);
        keys::type(QStringLiteral("kötü"));
        keys::settle();
        ASSERT_EQ(list->GRID1->Rows(), 2);
        if (k.byClick) keys::clickCell(list->GRID1, 0, 1);
        else keys::press(Qt::Key_Return);
        keys::settle();

        EXPECT_EQ(errors, QStringList{QString::fromUtf8(k.said)});
        EXPECT_EQ(card->KytNo->text(), QString::number(good));
        EXPECT_EQ(card->TxtAdSyd->text(), "Ahmet Yılmaz");
        EXPECT_EQ(card->TxtEvTel->text(), "0216 444");
        EXPECT_TRUE(card->TxtCpTel->text().isEmpty());

        // The number box's Enter, over the row of that number.
        if (auto* left = ui::forms().find<SOFORLIST>()) left->unload();
        errors.clear();
        card->KytNo->setText(QString::number(bad));
        keys::focus(card->KytNo);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(k.said)});
        EXPECT_TRUE(card->KytNo->text().isEmpty()) << card->KytNo->text().toStdString();
        EXPECT_TRUE(card->TxtAdSyd->text().isEmpty()) << card->TxtAdSyd->text().toStdString();
        EXPECT_TRUE(card->TxtEvTel->text().isEmpty());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        if (auto* left = ui::forms().find<SOFORLIST>()) left->unload();
        // The next case's list shows its own row alone.
        db().execute(QStringLiteral("UPDATE Sofor_Yd SET Sil = 1 WHERE ID = ?"), {bad});
    }
}
