// The vehicle window typed as a clerk reads it: down the first column, then
// the next. Enter must walk the boxes in that order, so a value typed for the
// box the clerk sees next lands there.
#include "support/platform/typist.h"
#include "voucherwindows.h"

namespace {

class HumanTypingInScreenOrder : public VoucherWindows {
protected:
    ~HumanTypingInScreenOrder() override { messages.showBoxes(false); }
};

// Column by column, top to bottom: a box in a column further right, or lower
// in the same column.
bool readsAfter(const QWidget* next, const QWidget* previous) {
    const QPoint a = next->mapTo(next->window(), QPoint(0, 0));
    const QPoint b = previous->mapTo(previous->window(), QPoint(0, 0));
    if (a.x() != b.x()) return a.x() > b.x();
    return a.y() > b.y();
}

}  // namespace

TEST_F(HumanTypingInScreenOrder, EnterInTheVehicleWindowWalksTheBoxesAsTheyStandOnTheScreen) {
    auto* w = open<ARACGIDER>();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    // One value per box, typed in the order the boxes read on the screen.
    keys::Typist t;
    t.focus(w->CmbPlk).type("34 ABC 01").press(Qt::Key_Return);
    t.type("LASTİK").press(Qt::Key_Return);
    t.type("BORA SERVİS").press(Qt::Key_Return);
    t.type("125000").press(Qt::Key_Return);
    t.type("ön lastikler").press(Qt::Key_Return);
    t.type("F-77").press(Qt::Key_Return);
    t.type("2500").press(Qt::Key_Return);
    t.press(Qt::Key_Return);   // the message's OK
    t.run();
    QList<QWidget*> walked;
    messages.showBoxes(false);
    for (const auto& l : t.landings())
        if (auto* box = w->findChild<QWidget*>(l.widget); box && (walked.isEmpty() || walked.last() != box))
            walked << box;
    const QStringList names = [&] {
        QStringList n;
        for (QWidget* b : walked) n << b->objectName();
        return n;
    }();
    ASSERT_GE(walked.size(), 7) << names.join(u',').toStdString();
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(readsAfter(walked[i], walked[i - 1]))
            << walked[i]->objectName().toStdString() << " stands before " << walked[i - 1]->objectName().toStdString();

    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rowsOf("SELECT m.Km, m.Alinan_Firma, m.Aciklama, m.Evrak_No, ch.Tutar_Ytl FROM Masraf_H_Yd m "
                     "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No"),
              QStringList{"125000|BORA SERVİS|ön lastikler|F-77|2500"});
}
