// Places, vehicles and the keyboard: the city list of a country, the vehicle
// window's details, completion with its pause keys, and each window's Enter chain.
#include "platform/forms/fit.h"
#include "voucherwindows.h"

namespace {

class VoucherFields : public VoucherWindows {
public:
    VoucherFields() {
        c().execute("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('0049', 'ALMANYA', 0), ('0149', 'ALMANYA', 0), "
                    "('0033', 'FRANSA', 0), ('0090', 'KOTE D''İVUAR', 0)");
        c().execute("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il) VALUES ('0049', 'MÜNİH'), ('0049', 'BERLİN'), "
                    "('0149', 'KÖLN'), ('0033', 'PARİS'), ('0049', NULL), ('0090', 'ABİDJAN')");
    }
};

TEST_F(VoucherFields, LeavingTheCountryListsItsCities) {
    struct Case {
        QString typed;
        QStringList cities;
    };
    const QList<Case> cases = {
        {"ALMANYA", {"BERLİN", "KÖLN", "MÜNİH"}},   // two rows of one name, sorted
        {"  FRANSA ", {"PARİS"}},
        {"KOTE D'İVUAR", {"ABİDJAN"}},            // an apostrophe is only data
        {"YOK", {}},
        {"", {}},
    };
    for (const bool fuel : {true, false}) {
        closeAll();
        expenses::ExpenseVoucherForm* w = fuel ? static_cast<expenses::ExpenseVoucherForm*>(open<YAKITALIM>())
                                               : open<ARACGIDER>();
        ASSERT_NE(w, nullptr);
        for (const Case& k : cases) {
            SCOPED_TRACE((fuel ? "fuel " : "vehicle ") + k.typed.toStdString());
            w->CmbYer2->setText("ESKİ");
            keys::typeAndLeave(w->CmbYer1, k.typed, w->TxtAck);
            EXPECT_EQ(items(w->CmbYer2), k.cities);
            EXPECT_EQ(w->CmbYer2->text(), "");
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

TEST_F(VoucherFields, TheVehicleWindowShowsTheVehicleOfThePlateLeft) {
    vehicle(4, "34 O'K 04", 0, "DAF", "XF", QVariant(26));
    auto* w = open<ARACGIDER>();
    ASSERT_NE(w, nullptr);
    struct Case {
        QString plate;
        QStringList shown;   // make, model, tonnage
    };
    const QList<Case> cases = {
        {"34 ABC 01", {"MERCEDES", "ACTROS", "40"}},
        {"34 DRS 02", {"KRONE", "SD", "0"}},        // no tonnage
        {"34 SIL 03", {"VOLVO", "FH", "38"}},       // deleted, typed by hand
        {"34 O'K 04", {"DAF", "XF", "26"}},         // an apostrophe is only data
        {"YOK 99", {"", "", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.plate.toStdString());
        keys::typeAndLeave(w->CmbPlk, k.plate, w->TxtAck);
        EXPECT_EQ(QStringList({w->TxtMrk->text(), w->TxtMdl->text(), w->TxtTon->text()}), k.shown);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
}

// "Yeni" and a delete empty the plate with the vehicle's details: the same
// plate typed again shows them again (the workbook's header reads them).
TEST_F(VoucherFields, TheSamePlateTypedAgainAfterTheClearShowsItsVehicle) {
    auto* w = open<ARACGIDER>();
    ASSERT_NE(w, nullptr);
    const QStringList actros{"MERCEDES", "ACTROS", "40"};
    const auto shown = [&] { return QStringList({w->TxtMrk->text(), w->TxtMdl->text(), w->TxtTon->text()}); };
    keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
    ASSERT_EQ(shown(), actros);
    keys::click(w->BtnYeni);
    keys::settle();
    ASSERT_EQ(shown(), QStringList({"", "", ""}));
    keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
    EXPECT_EQ(shown(), actros) << "after Yeni";

    // A voucher of the vehicle deleted: the clear after it, then the plate again.
    w->CmbYkt->setText("LASTİK");
    keys::typeAndLeave(w->TxtTtr, "100", w->TxtAck);
    w->CmbKdv->setText("0");
    keys::click(w->BtnKyt);
    keys::settle();
    keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
    ASSERT_EQ(shown(), actros);
    VoucherWindows::clickRow(w->GRID1, 1);
    ASSERT_FALSE(w->KytNo->text().isEmpty());
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    ASSERT_EQ(shown(), QStringList({"", "", ""}));
    keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
    EXPECT_EQ(shown(), actros) << "after a delete";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The list keeps its titles when a save or an unknown plate leaves it empty.
TEST_F(VoucherFields, TheVehicleListKeepsItsTitlesWhenEmpty) {
    auto* w = open<ARACGIDER>();
    ASSERT_NE(w, nullptr);
    const QStringList titles = headers(w->GRID1);
    ASSERT_EQ(titles.value(0), "Tarih");
    keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
    w->CmbYkt->setText("LASTİK");
    keys::typeAndLeave(w->TxtTtr, "100", w->TxtAck);
    w->CmbKdv->setText("0");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(headers(w->GRID1), titles) << "after Kaydet";
    keys::typeAndLeave(w->CmbPlk, "YOK 99", w->TxtAck);
    EXPECT_EQ(headers(w->GRID1), titles) << "an unknown plate";
}

TEST_F(VoucherFields, TheSupplierCompletesAndBackspacePausesIt) {
    for (const bool fuel : {true, false}) {
        SCOPED_TRACE(fuel ? "fuel" : "vehicle");
        closeAll();
        expenses::ExpenseVoucherForm* w = fuel ? static_cast<expenses::ExpenseVoucherForm*>(open<YAKITALIM>())
                                               : open<ARACGIDER>();
        ASSERT_NE(w, nullptr);
        ui::ComboBox* s = w->supplier();
        keys::focus(s);
        keys::type("g");
        EXPECT_EQ(s->text(), "GENEL GİDERLER");
        EXPECT_EQ(s->selStart(), 1);
        EXPECT_EQ(s->selText(), "ENEL GİDERLER");
        keys::press(Qt::Key_Backspace);
        EXPECT_EQ(s->text(), "GENEL GİDERLE") << "the last character of the item, nothing completed";
        keys::press(Qt::Key_Backspace);
        EXPECT_EQ(s->text(), "GENEL GİDERL");
        keys::type("E");
        EXPECT_EQ(s->text(), "GENEL GİDERLER");
        // Delete removes the selected tail and the completion puts it back.
        keys::press(Qt::Key_A, Qt::ControlModifier);
        keys::type("A");
        keys::press(Qt::Key_Delete);
        EXPECT_EQ(s->text(), "ADA PETROL");
    }
}

TEST_F(VoucherFields, EachWindowsEnterChain) {
    struct Step {
        const char* from;
        const char* to;
    };
    const auto walk = [&](expenses::ExpenseVoucherForm* w, const QList<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.from);
            keys::focus(w->findChild<QWidget*>(s.from));
            keys::press(Qt::Key_Return);
            keys::settle();
            EXPECT_EQ(keys::focusedName(), s.to);
        }
    };
    auto* y = open<YAKITALIM>();
    ASSERT_NE(y, nullptr);
    y->TxtTtr->setText("1");
    walk(y, {{"CmbPlk", "CmbYkt"}, {"CmbYkt", "TxtLt"}, {"TxtLt", "TxtTtr"}, {"TxtTtr", "TxtAlFrm"},
             {"TxtAlFrm", "TxtAck"}, {"TxtAck", "TxtEvr"}, {"TxtEvr", "CmbEvrTur"}, {"CmbEvrTur", "Check2"},
             {"Check2", "SfrNo"}, {"SfrNo", "TxtKm"}, {"CmbYer1", "CmbYer1"}});
    // Right arrow moves on from the plate and the document type (both on the
    // Enter path), and only moves the caret in the country.
    keys::focus(y->CmbPlk);
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "CmbYkt");
    keys::focus(y->CmbEvrTur);
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "Check2");
    keys::focus(y->CmbYer1);
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "CmbYer1");
    // The fuel km box does not select its text; the vehicle one does.
    y->TxtKm->setText("123");
    keys::focus(y->TxtKm);
    EXPECT_EQ(y->TxtKm->selectedText(), "");
    closeAll();

    auto* a = open<ARACGIDER>();
    ASSERT_NE(a, nullptr);
    a->TxtKm->setText("1");
    walk(a, {{"CmbPlk", "CmbYkt"}, {"CmbYkt", "CmbAlFrm"}, {"CmbAlFrm", "TxtKm"}, {"TxtKm", "TxtAck"},
             {"TxtAck", "TxtEvr"}, {"TxtEvr", "CmbEvrTur"}, {"CmbEvrTur", "Check2"}, {"Check2", "TxtTtr"},
             {"CmbPrBrm", "CmbPrBrm"}});
    a->TxtKm->setText("123");
    keys::focus(a->TxtKm);
    EXPECT_EQ(a->TxtKm->selectedText(), "123");
    closeAll();

    auto* g = open<GENELGIDER>();
    ASSERT_NE(g, nullptr);
    g->TxtTtr->setText("1");
    g->CmbYkt->setText("HARCIRAH");
    messages.clear();
    walk(g, {{"CmbYkt", "TxtAck"}, {"TxtAck", "TxtEvr"}, {"TxtEvr", "CmbEvrTur"}, {"CmbEvrTur", "CmbAlFrm"},
             {"CmbAlFrm", "TxtTtr"}, {"TxtTtr", "CmbPrBrm"}, {"CmbPrBrm", "Check2"}, {"Check2", "BtnKyt"}});
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM Masraf_H_Yd"), 0)
        << "Enter in the other window's last box rests on Kaydet and saves nothing";
}

// Every caption beside a box shows whole in the window's own font: none is
// drawn smaller to fit ("Masraf Türü Seçiniz" of the other expenses).
TEST_F(VoucherFields, EveryLabelShowsWholeInTheWindowsFont) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        expenses::ExpenseVoucherForm* w = openKind(k);
        ASSERT_NE(w, nullptr);
        for (ui::Label* label : w->labels)
            if (label && label->isVisible()) {
                EXPECT_EQ(ui::captionFont(label).pointSizeF(), label->font().pointSizeF())
                    << label->text().toStdString() << " drawn smaller";
            }
    }
}

TEST_F(VoucherFields, EnterInTheLastBoxSavesAfterItsLostFocusStep) {
    // Fuel: Enter in TxtKm; the km text is rewritten before the save reads it.
    auto* y = open<YAKITALIM>();
    ASSERT_NE(y, nullptr);
    y->CmbPlk->setText("34 ABC 01");
    y->CmbYkt->setText("MAZOT");
    keys::typeAndLeave(y->TxtTtr, "100", y->TxtAck);
    keys::retype(y->TxtKm, "1.250");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rowsOf("SELECT Km FROM Masraf_H_Yd"), QStringList({"1250"}));
    closeAll();
    messages.clear();

    // Vehicle: Enter in TxtTtr; the amount is rewritten first.
    auto* a = open<ARACGIDER>();
    ASSERT_NE(a, nullptr);
    a->CmbPlk->setText("34 ABC 01");
    a->CmbYkt->setText("LASTİK");
    keys::retype(a->TxtTtr, "250");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl FROM Masraf_H_Yd m JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No "
                     "JOIN Masraf_Tanim_Yd t ON t.Masraf_Kod = m.Masraf_Kod WHERE t.Masraf_Tanim = 'LASTİK'"),
              QStringList({"250"}));
}

}  // namespace
