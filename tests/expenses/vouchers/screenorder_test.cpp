// The voucher windows typed as a clerk reads them: down the first column, then
// the next. Enter must walk the boxes in that order, so a value typed for the
// box the clerk sees next lands there.
#include "support/platform/typist.h"
#include "voucherwindows.h"

namespace {

class HumanTypingInScreenOrder : public VoucherWindows {
protected:
    ~HumanTypingInScreenOrder() override { messages.showBoxes(false); }
};

// The third of its window a box stands in: the windows set their boxes in
// three columns, each with its captions at its left.
int columnOf(const QWidget* box, const QWidget* form) {
    return box->mapTo(form, QPoint(0, 0)).x() * 3 / form->width();
}

// Column by column, top to bottom, and along a row left to right: a box in a
// column further right, or lower in the same column, or beside the other on
// its row (a currency beside its amount, a rate beside its tick).
bool readsAfter(const QWidget* next, const QWidget* previous) {
    const QWidget* form = next->parentWidget();
    while (form && !dynamic_cast<const ui::Form*>(form)) form = form->parentWidget();
    if (!form) form = next->window();
    const QRect a(next->mapTo(form, QPoint(0, 0)), next->size());
    const QRect b(previous->mapTo(form, QPoint(0, 0)), previous->size());
    const int ca = columnOf(next, form), cb = columnOf(previous, form);
    if (ca != cb) return ca > cb;
    const bool oneRow = a.top() <= b.bottom() && b.top() <= a.bottom();
    if (oneRow) return a.left() > b.left();
    return a.top() > b.top();
}

// The boxes a typist's keys landed in, in order, each once per visit.
QList<QWidget*> walkedBoxes(const QWidget* w, const keys::Typist& t) {
    QList<QWidget*> walked;
    for (const auto& l : t.landings())
        if (auto* box = w->findChild<QWidget*>(l.widget); box && (walked.isEmpty() || walked.last() != box))
            walked << box;
    return walked;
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
    t.press(Qt::Key_Return);   // "Evrak Türü" as it stands
    t.press(Qt::Key_Return);   // "Kdv İşle" as it stands
    t.type("2500").press(Qt::Key_Return);
    t.press(Qt::Key_Return);   // the message's OK
    t.run();
    messages.showBoxes(false);
    const QList<QWidget*> walked = walkedBoxes(w, t);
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

// Typed top to bottom as the screen reads, a vehicle voucher reaches its
// document type and "Kdv İşle" before "Tutar", whose Enter saves: the voucher
// is saved with the type chosen and its VAT, and no box the save needs stands
// after "Tutar" on the screen.
TEST_F(HumanTypingInScreenOrder, AVehicleVoucherTypedTopToBottomIsSavedWithItsTypeAndVat) {
    auto* w = open<ARACGIDER>();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbPlk).type("34 ABC 01").press(Qt::Key_Return);
    t.type("LASTİK").press(Qt::Key_Return);
    t.type("BORA SERVİS").press(Qt::Key_Return);
    t.type("125000").press(Qt::Key_Return);
    t.type("ön lastikler").press(Qt::Key_Return);
    t.type("F-78").press(Qt::Key_Return);
    t.type("2").press(Qt::Key_Return);             // "Evrak Türü": 2   Alış Faturası
    t.press(Qt::Key_Space).press(Qt::Key_Return);  // "Kdv İşle" ticked
    t.type("1180").press(Qt::Key_Return);          // "Tutar": saved
    t.press(Qt::Key_Return);                       // the message's OK
    t.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << t.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT k.Evrak_Kodu, k.Evrak_No, ch.Tutar_Ytl FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                     "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No"),
              QStringList{"2|F-78|1000"});
    EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl, ch.KDV FROM Masraf_H_Yd m JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No"),
              QStringList{"180|18"})
        << "the VAT posted beside the expense";
    // What the save reads stands before "Tutar" as the screen reads.
    for (QWidget* box : std::initializer_list<QWidget*>{w->CmbPlk, w->CmbYkt, w->CmbAlFrm, w->TxtKm, w->TxtAck,
                                                        w->TxtEvr, w->CmbEvrTur, w->Check2, w->CmbKdv, w->DtVade,
                                                        w->CmbYer1, w->CmbYer2})
        EXPECT_TRUE(readsAfter(w->TxtTtr, box)) << box->objectName().toStdString() << " stands after Tutar";

    // The next voucher of the same vehicle, typed from the plate the save left
    // the caret in: it starts unticked with no VAT beside it, and is saved so,
    // the voucher before it untouched.
    messages.clear();
    messages.showBoxes();
    keys::Typist next;
    next.then([&] {
        EXPECT_EQ(keys::focusedName(), "CmbPlk");
        EXPECT_EQ(w->Check2->value(), 0) << "the VAT tick went with the voucher saved";
        EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");
    });
    next.press(Qt::Key_Return);                       // the plate as it stands
    next.type("LASTİK").press(Qt::Key_Return);
    next.type("BORA SERVİS").press(Qt::Key_Return);
    next.type("125400").press(Qt::Key_Return);
    next.type("arka lastik").press(Qt::Key_Return);
    next.type("F-79").press(Qt::Key_Return);
    next.type("2").press(Qt::Key_Return);             // "Evrak Türü": 2   Alış Faturası
    next.press(Qt::Key_Return);                       // "Kdv İşle" as it stands: unticked
    next.type("500").press(Qt::Key_Return);           // "Tutar": saved
    next.press(Qt::Key_Return);                       // the message's OK
    next.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << next.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT k.Evrak_No, m.Km, m.Aciklama, ch.Tutar_Ytl, m.Kdv_Kayit_No <> 0 FROM Masraf_H_Yd m "
                     "JOIN Kayit k ON k.Kayit_No = m.Kayit_No JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No "
                     "ORDER BY m.Kayit_No"),
              QStringList({"F-78|125000|ön lastikler|1000|1", "F-79|125400|arka lastik|500|0"}))
        << next.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT k.Evrak_No, ch.Tutar_Ytl, ch.KDV FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                     "JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No"),
              QStringList{"F-78|180|18"})
        << "only the ticked voucher has VAT posted";
}

namespace {

// The fuel window typed top to bottom with Enter: after "Evrak No." comes its
// type, then "Kdv İşle", and only then the shipment and "Km.", whose Enter
// saves. A 4.500,00 voucher ticked for VAT is stored as 3.813,56 of cost and
// 686,44 of VAT, under the type typed after its number.
TEST_F(HumanTypingInScreenOrder, AFuelVoucherTypedTopToBottomIsSavedWithItsTypeAndVat) {
    auto* w = open<YAKITALIM>();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbPlk).type("34 ABC 01").press(Qt::Key_Return);
    t.type("MAZOT").press(Qt::Key_Return);
    t.type("300").press(Qt::Key_Return);             // "Litre"
    t.type("4500").press(Qt::Key_Return);            // "Tutar"
    t.type("ADA PETROL").press(Qt::Key_Return);      // "Alınan Firma"
    t.type("mazot alımı").press(Qt::Key_Return);     // "Açıklama"
    t.type("F-90").press(Qt::Key_Return);            // "Evrak No."
    t.type("2").press(Qt::Key_Return);               // "Evrak Türü": 2   Alış Faturası
    t.press(Qt::Key_Space).press(Qt::Key_Return);    // "Kdv İşle" ticked
    t.press(Qt::Key_Return);                         // "Sefer No.": none
    t.type("125000").press(Qt::Key_Return);          // "Km.": saved
    t.press(Qt::Key_Return);                         // the message's OK
    t.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << t.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT k.Evrak_Kodu, k.Evrak_No, m.Sefer_No, m.Km, m.Miktar, ch.Tutar_Ytl FROM Masraf_H_Yd m "
                     "JOIN Kayit k ON k.Kayit_No = m.Kayit_No JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No"),
              QStringList{"2|F-90|0|125000|300|3813.56"})
        << t.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl, ch.KDV FROM Masraf_H_Yd m JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No"),
              QStringList{"686.44|18"})
        << "the VAT posted beside the expense";
    // Enter walked the boxes as the screen reads them, and what the save reads
    // stands before "Km." there.
    const QList<QWidget*> walked = walkedBoxes(w, t);
    for (int i = 1; i < walked.size(); ++i) {
        if (walked[i] == w->BtnKyt) continue;
        EXPECT_TRUE(readsAfter(walked[i], walked[i - 1]))
            << walked[i]->objectName().toStdString() << " stands before " << walked[i - 1]->objectName().toStdString();
    }
    for (QWidget* box : std::initializer_list<QWidget*>{w->CmbPlk, w->CmbYkt, w->TxtLt, w->TxtTtr, w->TxtAlFrm,
                                                        w->TxtAck, w->TxtEvr, w->CmbEvrTur, w->Check2, w->CmbKdv,
                                                        w->DtVade, w->CmbYer1, w->CmbYer2, w->SfrNo})
        EXPECT_TRUE(readsAfter(w->TxtKm, box)) << box->objectName().toStdString() << " stands after Km.";

    // The next fill of the same vehicle, typed from the plate the save left the
    // caret in: unticked, no VAT beside its amount, and saved so beside the one before.
    messages.clear();
    messages.showBoxes();
    keys::Typist next;
    next.then([&] {
        EXPECT_EQ(keys::focusedName(), "CmbPlk");
        EXPECT_EQ(w->Check2->value(), 0) << "the VAT tick went with the voucher saved";
        EXPECT_EQ(w->TxtKdvTtr->text(), "");
    });
    next.press(Qt::Key_Return);                       // the plate as it stands
    next.type("MAZOT").press(Qt::Key_Return);
    next.type("200").press(Qt::Key_Return);           // "Litre"
    next.type("3000").press(Qt::Key_Return);          // "Tutar"
    next.then([&] { EXPECT_EQ(w->TxtKdvTtr->text(), "0,00") << "no VAT beside an unticked amount"; });
    next.type("ADA PETROL").press(Qt::Key_Return);    // "Alınan Firma"
    next.type("ikinci alım").press(Qt::Key_Return);   // "Açıklama"
    next.type("F-92").press(Qt::Key_Return);          // "Evrak No."
    next.press(Qt::Key_Return);                       // "Evrak Türü" as it stands
    next.press(Qt::Key_Return);                       // "Kdv İşle" as it stands: unticked
    next.press(Qt::Key_Return);                       // "Sefer No.": none
    next.type("125600").press(Qt::Key_Return);        // "Km.": saved
    next.press(Qt::Key_Return);                       // the message's OK
    next.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << next.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT k.Evrak_Kodu, k.Evrak_No, m.Km, m.Miktar, ch.Tutar_Ytl, m.Kdv_Kayit_No <> 0 "
                     "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                     "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No ORDER BY m.Kayit_No"),
              QStringList({"2|F-90|125000|300|3813.56|1", "2|F-92|125600|200|3000|0"}))
        << next.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT k.Evrak_No, ch.Tutar_Ytl FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                     "JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No"),
              QStringList{"F-90|686.44"})
        << "only the ticked voucher has VAT posted";
}

}  // namespace

namespace {

// "Diğer Masraflar" typed top to bottom with Enter, down each column: the
// type and its description, then the paper (Evrak No., Evrak Türü, Cari Adı),
// then the money (Tutar, its currency, Kdv İşle). Enter after the tick rests
// on "Kaydet", which the next Enter presses: a 1.180,00 voucher ticked for VAT
// is stored as 1.000,00 of cost and 180,00 of VAT on the account typed, under
// the type typed after its number; every box Enter reaches stands after the
// one before it on the screen.
TEST_F(HumanTypingInScreenOrder, AnOtherExpenseTypedTopToBottomIsSavedWithItsTypeAccountAndVat) {
    auto* w = open<GENELGIDER>();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbYkt).type("HARCIRAH").press(Qt::Key_Return);
    t.type("yol gideri").press(Qt::Key_Return);      // "Açıklama"
    t.type("F-91").press(Qt::Key_Return);            // "Evrak No."
    t.type("2").press(Qt::Key_Return);               // "Evrak Türü": 2   Alış Faturası
    t.type("BORA").press(Qt::Key_Return);            // "Cari Adı": BORA SERVİS
    t.type("1180").press(Qt::Key_Return);            // "Tutar"
    t.press(Qt::Key_Return);                         // the currency as it stands
    t.press(Qt::Key_Space).press(Qt::Key_Return);    // "Kdv İşle" ticked
    t.then([&] { EXPECT_EQ(keys::focusedName(), "BtnKyt") << "Enter rests on Kaydet"; });
    t.press(Qt::Key_Return);                         // "Kaydet"
    t.press(Qt::Key_Return);                         // the message's OK
    t.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << t.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT k.Evrak_Kodu, k.Evrak_No, k.A_Hs || '-' || k.A_MID, m.Aciklama, ch.Tutar_Ytl "
                     "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                     "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No"),
              QStringList{"2|F-91|320-320-01-002|yol gideri|1000"})
        << t.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl, ch.KDV FROM Masraf_H_Yd m JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No"),
              QStringList{"180|18"})
        << "the VAT posted beside the expense";
    const QList<QWidget*> walked = walkedBoxes(w, t);
    QStringList names;
    for (QWidget* b : walked) names << b->objectName();
    EXPECT_EQ(names.join(u','), "CmbYkt,TxtAck,TxtEvr,CmbEvrTur,CmbAlFrm,TxtTtr,CmbPrBrm,Check2,BtnKyt")
        << "Enter reaches every box the paper fills";
    for (int i = 1; i < walked.size(); ++i) {
        if (walked[i] == w->BtnKyt || walked[i - 1] == w->BtnKyt) continue;
        EXPECT_TRUE(readsAfter(walked[i], walked[i - 1]))
            << walked[i]->objectName().toStdString() << " stands before " << walked[i - 1]->objectName().toStdString();
    }
}

}  // namespace
