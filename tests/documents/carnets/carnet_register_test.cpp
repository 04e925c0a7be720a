// The carnet register driven as a person: the three states saved and loaded, a
// carnet the shipment save handed out, the refusals and the delete, "Yeni",
// the list's filters and its blank row, read-only rights; the store without a
// window; and the mended faults (a second save rewrites, a key that is no
// number loads and deletes nothing, a quote in the number search).
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/store.h"
#include "documentwindows.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "shipment/save/save.h"
#include "support/windows/shipmentdata.h"

namespace {

namespace cs = documents::carnets::store;

class CarnetRegister : public DocumentWindows {
protected:
    KARNETANIM* open(const QVariant& read = 1, const QVariant& write = 1) {
        logInWith(QStringLiteral("KARNETANIM"), read, write);
        pressOnDashboard(&MAIN::StyleButon8);
        return ui::forms().find<KARNETANIM>();
    }
    void addVehicle(const QString& plate, const QVariant& dorse, int sil = 0) {
        c().execute("INSERT INTO Arac_Tanim_Yd (Plaka, Dorse, Sil) VALUES (?, ?, ?)", {plate, dorse, sil});
    }
    void addDriver(const QString& name, int sil = 0) {
        c().execute("INSERT INTO Sofor_Yd (Ad_Soyad, Sil) VALUES (?, ?)", {name, sil});
    }
    qint64 addCarnet(const QString& no, const QString& plate = {}, const QString& trailer = {}, int teslim = 0) {
        c().execute("INSERT INTO Karne_Tanim (Karne_No, Bas_Trh, Bit_Trh, Ver_Trh, Plaka, Dorse_Plaka, Teslim, SOFOR, "
                    "Gidis) VALUES (?, '2009-01-02', '2009-12-31', '2009-02-03', ?, ?, ?, 'ALİ', 1)",
                    {no, plate, trailer, teslim});
        return c().lastInsertRowid();
    }
    QStringList carnets() {
        return rowsOf("SELECT ID, Karne_No, Bas_Trh, Bit_Trh, Ver_Trh, iade_Trh, Plaka, Dorse_Plaka, Teslim, SOFOR, "
                      "Gidis FROM Karne_Tanim ORDER BY ID");
    }
    static void loadByEnter(KARNETANIM* w, const QString& key) {
        keys::retype(w->TxtId, key);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static QStringList fields(KARNETANIM* w) {
        return {w->TxtId->text(), w->TxtKrn->text(), w->DTBas->text(), w->DtBit->text(), w->DtVer->text(),
                w->Check2->value() ? w->Dtiade->text() : QStringLiteral("-"), w->CmbPlk->text(), w->CmbDrs->text(),
                w->CmbSfr->text(), w->OpGd->value() ? QStringLiteral("Gidiş") : QStringLiteral("Dönüş")};
    }
    static void setDate(ui::DatePicker* d, const QString& typed) {
        keys::focus(d);
        keys::type(typed);
        keys::press(Qt::Key_Tab);
    }
};

TEST_F(CarnetRegister, OpensInTheNewCarnetStateWithTheFleetLists) {
    addVehicle("34 ABC 01", 0);
    addVehicle("34 DRS 02", 1);
    addVehicle("34 NUL 03", QVariant());
    addVehicle("34 SIL 04", 0, 1);
    addDriver("AHMET YILMAZ");
    addDriver("SİLİNMİŞ", 1);
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbPlk->listCount(), 1);
    EXPECT_EQ(w->CmbPlk->list(0), "34 ABC 01");
    ASSERT_EQ(w->CmbDrs->listCount(), 2) << "a Null Dorse is a trailer";
    EXPECT_EQ(w->CmbDrs->list(1), "34 NUL 03");
    ASSERT_EQ(w->CmbSfr->listCount(), 1);
    EXPECT_EQ(w->CmbSfr->list(0), "AHMET YILMAZ");
    EXPECT_EQ(w->DTBas->value(), ui::WorkDate());
    EXPECT_FALSE(w->Dtiade->isVisible());
    EXPECT_TRUE(w->OpGd->value());
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_FALSE(w->enterNavigation());
}

// The three states typed, saved and loaded back: unassigned, handed out, returned.
TEST_F(CarnetRegister, TheThreeStatesRoundTrip) {
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        QString no, plate, trailer, driver;
        bool returned, outbound;
        QString row;   // Karne_No .. Gidis
        QStringList loaded;   // TxtKrn, CmbPlk, CmbDrs, CmbSfr as a load shows them
    };
    const QList<Case> cases = {
        {"unassigned", "TR-1", "", "", "", false, true, "TR-1|2009-01-05|2010-01-05|2009-01-06||||0||1", {"TR-1", "", "", ""}},
        {"handed out", " TR-2 ", " 34 ABC 01 ", "34 DRS 02", " VELİ ", false, false,
         "TR-2|2009-01-05|2010-01-05|2009-01-06||34 ABC 01|34 DRS 02|0| VELİ |0",
         {"TR-2", "34 ABC 01", "34 DRS 02", " VELİ "}},
        {"returned", "TR-3", "34 ABC 01", "", "VELİ", true, true,
         "TR-3|2009-01-05|2010-01-05|2009-01-06|2009-02-07|34 ABC 01||1|VELİ|1",
         {"TR-3", "34 ABC 01", "", "VELİ"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        keys::click(w->BtnYeni);
        keys::retype(w->TxtKrn, k.no);
        keys::retype(w->CmbPlk, k.plate);
        keys::retype(w->CmbDrs, k.trailer);
        keys::retype(w->CmbSfr, k.driver);
        setDate(w->DTBas, "05012009");
        setDate(w->DtBit, "05012010");
        setDate(w->DtVer, "06012009");
        if ((w->Check2->value() == 1) != k.returned) keys::click(w->Check2);
        EXPECT_EQ(w->Dtiade->isVisible(), k.returned);
        if (k.returned) setDate(w->Dtiade, "07022009");
        keys::click(k.outbound ? w->OpGd : w->OpDn);
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        const QString id = w->TxtId->text();
        ASSERT_FALSE(id.isEmpty()) << "the new carnet's ID is shown";
        EXPECT_EQ(rowsOf("SELECT Karne_No, Bas_Trh, Bit_Trh, Ver_Trh, iade_Trh, Plaka, Dorse_Plaka, Teslim, SOFOR, Gidis "
                         "FROM Karne_Tanim WHERE ID = ?",
                         {id}),
                  QStringList{k.row});
        QStringList shown = fields(w);
        shown[1] = k.loaded[0];
        shown[6] = k.loaded[1];
        shown[7] = k.loaded[2];
        shown[8] = k.loaded[3];
        keys::click(w->BtnYeni);
        loadByEnter(w, id);
        EXPECT_EQ(fields(w), shown);
    }
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 3);
}

// The mended fault: after a new carnet is saved a second "Kaydet" rewrites it.
TEST_F(CarnetRegister, ASecondSaveRewritesTheNewCarnet) {
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TxtKrn, "TR-9");
    keys::click(w->BtnKyt);
    keys::retype(w->CmbPlk, "06 XYZ 99");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT Karne_No, Plaka FROM Karne_Tanim"), QStringList{"TR-9|06 XYZ 99"});
}

// A plate longer than 20 characters keeps its first 20, trailing blanks dropped.
TEST_F(CarnetRegister, PlatesAreTrimmedAndCut) {
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TxtKrn, "TR-1");
    keys::retype(w->CmbPlk, "  34 ABC 0123456789 Z TAIL");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT '[' || Plaka || ']' FROM Karne_Tanim"), QStringList{"[34 ABC 0123456789 Z]"});
    EXPECT_EQ(cs::storedPlate("  12345678901234567 9 X"), "12345678901234567 9");
}

// A carnet the shipment save handed out shows its return date as it was, with
// the returned box empty; saved unticked, iade_Trh is Null.
TEST_F(CarnetRegister, AHandedOutCarnetSavedUntickedClearsTheReturnDate) {
    // A fresh carnet handed out by a shipment's save.
    shipmentdata::prepareCompany(c());
    const qint64 fresh = rowsOf("SELECT ID FROM Karne_Tanim WHERE Karne_No = ?", {shipmentdata::kCarnet}).value(0).toLongLong();
    shipment::save::saveShipment(c(), shipmentdata::shipment(1, 0, 0, 0, QDate(2009, 3, 4)));
    ASSERT_EQ(rowsOf("SELECT Plaka, Ver_Trh, SOFOR FROM Karne_Tanim WHERE ID = ?", {fresh}),
              QStringList{shipmentdata::kPlate + "|2009-03-04|" + shipmentdata::kDriver});
    // One with a return date stored, handed out again.
    const qint64 stamped = addCarnet("K-2");
    c().execute("UPDATE Karne_Tanim SET iade_Trh = '2009-03-04' WHERE ID = ?", {stamped});
    ASSERT_TRUE(cs::handOut(c(), "K-2", "34 ABC 02", QDate(2009, 3, 5), "ALİ"));
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->OpAll);
    keys::click(w->Fltr);
    keys::settle();
    const int freshRow = rowOf(w->GRID1, QString::number(fresh));
    const int stampedRow = rowOf(w->GRID1, QString::number(stamped));
    ASSERT_GT(freshRow, 0);
    EXPECT_EQ(w->GRID1->TextMatrix(freshRow, 5), "");
    EXPECT_EQ(w->GRID1->TextMatrix(freshRow, 6), shipmentdata::kPlate);
    EXPECT_EQ(w->GRID1->TextMatrix(freshRow, 10), "");
    EXPECT_EQ(w->GRID1->TextMatrix(stampedRow, 5), "04.03.2009");
    EXPECT_EQ(w->GRID1->TextMatrix(stampedRow, 10), "");
    clickRow(w->GRID1, stampedRow);
    EXPECT_EQ(w->TxtKrn->text(), "K-2");
    EXPECT_EQ(w->Check2->value(), 0);
    EXPECT_FALSE(w->Dtiade->isVisible());
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT Plaka, SOFOR, Ver_Trh, quote(iade_Trh), Teslim FROM Karne_Tanim WHERE ID = ?", {stamped}),
              QStringList{"34 ABC 02|ALİ|2009-03-05|NULL|0"});
}

TEST_F(CarnetRegister, RefusalsAndTheDelete) {
    const qint64 id = addCarnet("K-1");
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TxtKrn, "   ");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Karne No. Giriniz."});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 1);

    // No carnet loaded: the question first, then "Kayıt Bulunamadı.".
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", "Kayıt Bulunamadı."}));

    messages.answer(ui::Answer::Yes);   // the blank number typed is dropped
    loadByEnter(w, QString::number(id));
    ASSERT_EQ(w->TxtKrn->text(), "K-1");
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 1);

    keys::click(w->OpAll);
    keys::click(w->Fltr);
    keys::settle();
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Seçilen Kayıt Silinecektir. Devam Edilsin mi?"});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 0);
    EXPECT_EQ(column(w->GRID1, 1), QStringList{"K-1"}) << "a deleted carnet stays listed until Göster";
    EXPECT_EQ(w->TxtId->text(), QString::number(id));
    keys::click(w->Fltr);
    keys::settle();
    EXPECT_EQ(column(w->GRID1, 1), QStringList{""});

    // Saved again without "Yeni": the row is gone, the reporter says so, nothing is written.
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::NoCurrentRecord});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 0);
}

TEST_F(CarnetRegister, YeniKeepsTheReturnedBoxAndTheDirection) {
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TxtKrn, "K-1");
    keys::retype(w->CmbSfr, "VELİ");
    keys::click(w->Check2);
    keys::click(w->OpDn);
    keys::click(w->BtnKyt);
    keys::settle();
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(w->TxtId->text(), "");
    EXPECT_EQ(w->TxtKrn->text(), "");
    EXPECT_EQ(w->CmbSfr->text(), "");
    EXPECT_EQ(w->Check2->value(), 1);
    EXPECT_TRUE(w->Dtiade->isVisible());
    EXPECT_TRUE(w->OpDn->value());
}

// The list over "Tümünü Göster" and the number filter; the number matches whole.
TEST_F(CarnetRegister, TheListFilters) {
    addCarnet("A-1");
    addCarnet("A-12");
    addCarnet("A-1", "34 ABC 01");
    addCarnet("B-2", "", "34 DRS 02", 1);
    addCarnet("O'1");
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        bool all;
        QString number;
        QStringList listed;
    };
    const QList<Case> cases = {
        {false, "", {"A-1", "A-12", "O'1"}},
        {false, " A-1 ", {"A-1"}},
        {false, "A", {""}},
        {false, "O'1", {"O'1"}},
        {true, "", {"A-1", "A-12", "A-1", "B-2", "O'1"}},
        {true, "A-1", {"A-1", "A-1"}},
        {true, "B-2", {"B-2"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.all ? "all " : "unassigned ") + k.number.toStdString());
        if ((w->OpAll->value() == 1) != k.all) keys::click(w->OpAll);
        keys::retype(w->TxtNoAra, k.number);
        keys::click(w->Fltr);
        keys::settle();
        EXPECT_EQ(column(w->GRID1, 1), k.listed);
    }
    EXPECT_TRUE(reportedNumbers().isEmpty());
    // The returned carnet's picture column: a dot in white over the ticked box.
    const int b2 = rowOf(w->GRID1, "B-2", 1);
    ASSERT_GT(b2, 0);
    EXPECT_EQ(w->GRID1->TextMatrix(b2, 10), ".");
    EXPECT_EQ(w->GRID1->ColWidth(0), 0);
    EXPECT_EQ(w->GRID1->ColWidth(9), 0);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 10), "İ");
}

// A carnet saved with a vehicle shows in the register at once, and "Göster"
// without "Tümünü Göster" shows every carnet, ticked, when none is free rather
// than an empty list.
TEST_F(CarnetRegister, ASavedCarnetShowsAndGosterNeverListsNothing) {
    addVehicle("34 ABC 01", 0);
    const qint64 held = addCarnet("TR-0001", "34 ABC 01");
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->OpAll->value(), 0);
    keys::click(w->Fltr);
    keys::settle();
    EXPECT_EQ(w->OpAll->value(), 1);
    EXPECT_GT(rowOf(w->GRID1, QString::number(held)), 0);

    keys::click(w->OpAll);
    ASSERT_EQ(w->OpAll->value(), 0);
    keys::retype(w->TxtKrn, "TR-0002");
    keys::retype(w->CmbPlk, "34 ABC 01");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(w->OpAll->value(), 1);
    EXPECT_GT(rowOf(w->GRID1, w->TxtId->text()), 0) << "the carnet just saved is listed";
    EXPECT_GT(rowOf(w->GRID1, QString::number(held)), 0);
}

TEST_F(CarnetRegister, AClickOnTheBlankRowOfAnEmptyList) {
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID1->Rows(), 2);
    clickRow(w->GRID1, 1);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı."});
}

// The mended fault: TxtId is read as a whole number, so other text loads and deletes nothing.
TEST_F(CarnetRegister, AKeyThatIsNoNumberLoadsAndDeletesNothing) {
    addCarnet("K-1");
    addCarnet("K-2");
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    for (const char* typed : {"1 OR 1=1", "abc", "1;"}) {
        SCOPED_TRACE(typed);
        keys::click(w->BtnYeni);
        loadByEnter(w, QString::fromLatin1(typed));
        EXPECT_EQ(w->TxtKrn->text(), "");
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(messages.texts(),
                  QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", "Kayıt Bulunamadı."}));
    }
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 2);
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

TEST_F(CarnetRegister, ReadOnlyListsAndLoadsButWritesNothing) {
    const qint64 id = addCarnet("K-1");
    KARNETANIM* w = open(1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->BtnSil->isEnabled());
    EXPECT_FALSE(w->BtnYeni->isEnabled());
    const QStringList before = contentsOf(c());
    EXPECT_EQ(column(w->GRID1, 1), QStringList{"K-1"});
    clickRow(w->GRID1, 1);
    EXPECT_EQ(w->TxtId->text(), QString::number(id));
    EXPECT_EQ(w->TxtKrn->text(), "K-1");
    keys::retype(w->TxtKrn, "DEĞİŞTİ");
    keys::click(w->BtnKyt);
    keys::click(w->BtnSil);
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(contentsOf(c()), before);
}

// Full rights open the window with "Yeni" pressed: a typed carnet is a new one.
TEST_F(CarnetRegister, FullRightsOpenOnANewCarnet) {
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->BtnKyt->isEnabled());
    EXPECT_EQ(w->TxtId->text(), "");
}

// The store without a window.
TEST_F(CarnetRegister, TheStoreSavesLoadsAndDeletes) {
    cs::Carnet k;
    k.Karne_No = " S-1 ";
    k.Bas_Trh = QDate(2009, 1, 1);
    k.Bit_Trh = QDate(2009, 6, 30);
    k.iade_Trh = QDate(2009, 2, 2);   // not returned: not stored
    k.Plaka = "34 ABC 01";
    k.SOFOR = " ALİ ";
    k.Gidis = false;
    const qint64 id = cs::saveCarnet(c(), std::nullopt, k, {}).ID;
    std::optional<cs::Carnet> back = cs::carnet(c(), id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Karne_No, "S-1");
    EXPECT_EQ(back->Bit_Trh, QDate(2009, 6, 30));
    EXPECT_FALSE(back->Ver_Trh);
    EXPECT_FALSE(back->iade_Trh);
    EXPECT_EQ(back->SOFOR, " ALİ ");
    EXPECT_FALSE(back->Gidis);
    EXPECT_FALSE(back->Teslim);

    k.Teslim = true;
    const cs::SavedCarnet saved = cs::saveCarnet(c(), id, k, cs::loadCarnet(c(), id)->basis);
    EXPECT_EQ(saved.ID, id);
    EXPECT_EQ(cs::carnet(c(), id)->iade_Trh, QDate(2009, 2, 2));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 1);

    EXPECT_TRUE(cs::deleteCarnet(c(), id, saved.basis));
    EXPECT_FALSE(cs::deleteCarnet(c(), id, {}));
    EXPECT_FALSE(cs::carnet(c(), id));
    try {
        cs::saveCarnet(c(), id, k, {});
        ADD_FAILURE() << "a carnet gone meanwhile is not written";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::NoCurrentRecord);
    }
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 0);
}

// The hand-out writes what it changes of the tractor, the day and the driver:
// a day stored with a time, a plate stored with blanks and the columns it does
// not hand out keep their stored form; a carnet of no number is no carnet.
TEST_F(CarnetRegister, TheHandOutWritesOnlyWhatItChanges) {
    const qint64 id = addCarnet("H-1", "34 ABC 01 ", "34 DRS 02");
    c().execute("UPDATE Karne_Tanim SET Ver_Trh = '2009-03-05 10:30:00', Bas_Trh = '2009-01-02 08:00:00' WHERE ID = ?",
                {id});
    const QString stored = "SELECT Plaka || '|' || Ver_Trh || '|' || SOFOR || '|' || Bas_Trh || '|' || Dorse_Plaka "
                           "FROM Karne_Tanim WHERE ID = ?";
    ASSERT_TRUE(cs::handOut(c(), "H-1", "34 ABC 01 ", QDate(2009, 3, 5), "ALİ"));
    EXPECT_EQ(rowsOf(stored, {id}), QStringList{"34 ABC 01 |2009-03-05 10:30:00|ALİ|2009-01-02 08:00:00|34 DRS 02"});
    ASSERT_TRUE(cs::handOut(c(), "H-1", "34 ABC 01 ", QDate(2009, 3, 5), "VELİ"));
    EXPECT_EQ(rowsOf(stored, {id}), QStringList{"34 ABC 01 |2009-03-05 10:30:00|VELİ|2009-01-02 08:00:00|34 DRS 02"});
    ASSERT_TRUE(cs::handOut(c(), "H-1", "06 BB 2", QDate(2009, 3, 6), "VELİ"));
    EXPECT_EQ(rowsOf(stored, {id}), QStringList{"06 BB 2|2009-03-06|VELİ|2009-01-02 08:00:00|34 DRS 02"});
    EXPECT_FALSE(cs::handOut(c(), "YOK", "06 BB 2", QDate(2009, 3, 6), "VELİ"));
}

}  // namespace

namespace {

// The register with a few carnets, saved as a picture for the reference page
// (run with DRAVONIK_SCREENSHOT_DIR set, under a virtual display).
TEST_F(CarnetRegister, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    addVehicle("34 ABC 01", 0);
    addVehicle("34 DRS 02", 1);
    addDriver("AHMET YILMAZ");
    addCarnet("TR-0001");
    addCarnet("TR-0002", "34 ABC 01", "34 DRS 02");
    addCarnet("TR-0003", "34 ABC 01", "", 1);
    addCarnet("TR-0004");
    frame->showMaximized();
    keys::settle();
    KARNETANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->OpAll);
    keys::click(w->Fltr);
    keys::settle();
    clickRow(w->GRID1, 2);
    keys::settle();
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    EXPECT_TRUE(framed->grab().save(dir + QStringLiteral("/carnet-register.png")));
}

}  // namespace
