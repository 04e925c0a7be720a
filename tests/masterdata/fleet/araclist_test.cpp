// The vehicle list as a person uses it: the list in plate order, keys typed
// into the grid narrowing it, a pick by click or Enter writing the vehicle
// into the card with the card's Null rules, and the refusals (header row,
// blank row, a vehicle deleted meanwhile).
#include <gtest/gtest.h>

#include "masterdata/fleet/store.h"
#include "vehiclecard.h"

namespace {

using Answer = ui::Answer;

// Reads one column from row 1 down, because row 0 holds the headings. A list without a hit keeps
// one blank row, so the result is then a single empty string and not an empty list, which is why
// the tests compare with {""}.
QStringList cells(const ui::FlexGrid* g, int col) {
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

// Finds a vehicle by its key in column 0, since the plate order moves rows about. The result
// counts the header as row 0: setRow takes it as it is, while clickCell needs one less. A vehicle
// not in the list gives -1, so look for that before using the result as a row.
int rowOfVehicle(const ui::FlexGrid* g, qint64 id) {
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == QString::number(id)) return r;
    return -1;
}

// Seven vehicles' worth of edge cases are not needed here: five live ones and a deleted one, added
// out of plate order so that a list left in the order of entry would fail. Tests name a vehicle by
// the key kept in its member, not by its row.
class VehicleList : public VehicleTest {
protected:
    VehicleList() {
        // The drivers come first, because the vehicles below store their keys in Sofor_No.
        ahmet = addDriver({{"Ad_Soyad", "Ahmet Yılmaz"}});
        // Marked deleted, yet still named by the vehicle "34 CA 1", to show that the mark does not
        // take the name out of the list or the card.
        gone = addDriver({{"Ad_Soyad", "Eski Şoför"}, {"Sil", 1}});
        cek = addVehicle(QStringLiteral("34 ÇA 2"), {{"Marka", "VOLVO"}, {"Model", "FH 12"}, {"Sofor_No", ahmet}});
        ca = addVehicle(QStringLiteral("34 CA 1"), {{"Marka", "MAN"}, {"Model", "TGX"}, {"Sofor_No", gone}});
        // The apostrophe in the model is there for the search test: typed as "o'x" it has to find
        // this row and raise no database error.
        ist = addVehicle(QStringLiteral("İST 5"), {{"Marka", "DAF"}, {"Model", "O'XF"}});
        iz = addVehicle(QStringLiteral("IZ 4"), {{"Marka", "SCANİA"}, {"Model", "R"}, {"Sofor_No", ahmet}});
        sa = addVehicle(QStringLiteral("ŞA 6"), {{"Marka", "IVECO"}});
        // Shares the make VOLVO with "34 ÇA 2" and has a plate that would sort first, so it would
        // show up both in the opening order and in a search by make if deleted vehicles were let
        // in. Its key is not needed.
        addVehicle(QStringLiteral("06 SİLİNDİ"), {{"Marka", "VOLVO"}, {"Sil", 1}});
    }
    qint64 ahmet = 0, gone = 0, cek = 0, ca = 0, ist = 0, iz = 0, sa = 0;
};

TEST_F(VehicleList, OpensWithTheLiveVehiclesInTurkishPlateOrderAndTheirDrivers) {
    ARACTANIM* card = openCard();
    ASSERT_NE(card, nullptr);
    ARACLIST* list = openList(card);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Araç Listesi");
    EXPECT_EQ(list->formWidthTwips(), 5265);
    EXPECT_EQ(list->formHeightTwips(), 4125);
    EXPECT_EQ(list->GRID1->TextMatrix(0, 0), "Araç No.");
    EXPECT_EQ(list->GRID1->TextMatrix(0, 1), "Plaka No.");
    EXPECT_EQ(list->GRID1->TextMatrix(0, 2), "Şoför Adı");
    EXPECT_EQ(list->GRID1->ColWidth(0), 800);
    EXPECT_EQ(list->GRID1->ColWidth(1), 1500);
    EXPECT_EQ(list->GRID1->ColWidth(2), 2000);
    EXPECT_EQ(list->GRID1->ColAlignment(0), ui::align::CenterTop);
    EXPECT_EQ(cells(list->GRID1, 1), (QStringList{"34 CA 1", "34 ÇA 2", "IZ 4", "İST 5", "ŞA 6"}));
    // A deleted driver's name still shows; a vehicle without one shows none.
    EXPECT_EQ(cells(list->GRID1, 2), (QStringList{"Eski Şoför", "Ahmet Yılmaz", "Ahmet Yılmaz", "", ""}));
    EXPECT_EQ(list->GRID1->TextMatrix(1, 0), QString::number(ca));
    EXPECT_EQ(list->TxtAra->text(), "");
    // The search box cannot be entered: the keys go to the grid, and the box only shows what has
    // been typed so far.
    EXPECT_FALSE(list->TxtAra->isEnabled());
}

TEST_F(VehicleList, TypingNarrowsTheListByPlateMakeOrModel) {
    ARACLIST* list = openList(openCard());
    ASSERT_NE(list, nullptr);
    // Each case is told apart by what it must leave out. "volvo" fits two rows but one is deleted;
    // "34%2" needs a 2 somewhere after 34, so "34 CA 1" drops out; "scania" has to meet the İ of
    // SCANİA; "ahmet" finds nothing although he drives two of the vehicles.
    struct Case {
        const char* name;
        QString typed;   // after the search box was emptied
        QStringList expected;
    } cases[] = {
        {"part of a plate", "ça", {"34 ÇA 2"}},
        {"a make", "volvo", {"34 ÇA 2"}},
        {"a model", "tgx", {"34 CA 1"}},
        {"Turkish letters in either case", "scania", {"IZ 4"}},
        {"an apostrophe is searched for", "o'x", {"İST 5"}},
        {"a wildcard", "34%2", {"34 ÇA 2"}},
        {"deleted vehicles never show", "silindi", {""}},
        {"drivers are not searched", "ahmet", {""}},
    };
    // All cases run on the same open list, so each first takes back the text of the one before it,
    // a character per Backspace, until the box is empty.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        while (!list->TxtAra->text().isEmpty()) keys::press(Qt::Key_Backspace);
        keys::type(k.typed);
        keys::settle();
        EXPECT_EQ(list->TxtAra->text(), k.typed);
        EXPECT_EQ(cells(list->GRID1, 1), k.expected);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Every column reaches its control, each number before its date; a pick by
// Enter after typing takes the first row of the narrowed list and closes it.
TEST_F(VehicleList, EnterAfterTypingLoadsTheVehicleIntoTheCardAndCloses) {
    // Every document number here has its date except Vize, which is left without one to show the
    // fallback among filled neighbours. Distinct values in each column reveal two columns swapped
    // on their way to the controls.
    const qint64 full = addVehicle(
        QStringLiteral("06 TAM 1"),
        {{"Marka", "MERCEDES"},         {"Model", "ACTROS"},           {"Tonaj", 40.5},
         {"Sahibi", "Kaya Nakliyat"},   {"Sofor_No", ahmet},           {"Sirket_Araci", 1},
         {"Tescil_Tarihi", "2005-03-14"}, {"Karne_No", "KR-1"},        {"Karne_Tarihi", "2009-02-02"},
         {"Don_Karne_No", "KD-1"},      {"Don_Karne_Tarihi", "2009-03-03"},
         {"Uyg_No", "UY-1"},            {"Uyg_Tarihi", "2010-01-01"},  {"Vize", "VZ-1"},
         {"Trf_Sigorta", "TR-1"},       {"Trf_Tarihi", "2010-03-03"},  {"Kasko", "KS-1"},
         {"Kasko_Tarihi", "2010-04-04"}, {"Yesil_Kart", "YK-1"},       {"Ykart_Tarihi", "2010-05-05"},
         {"roder", "RD-1"},             {"Roder_Tarihi", "2010-06-06"}, {"LMotor", "LM-1"},
         {"LMotor_Tarihi", "2010-07-07"}, {"Tako_Tuv", "TK-1"},        {"Tako_Tarihi", "2010-08-08"},
         {"Dorse", 0}});
    ARACTANIM* card = openCard();
    ASSERT_NE(card, nullptr);
    ARACLIST* list = openList(card);
    ASSERT_NE(list, nullptr);
    // Only "06 TAM 1" contains this text. Enter follows with no settle between, so the pick has to
    // act on the narrowed list and not on the row that was first before the typing.
    keys::type(QStringLiteral("tam"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<ARACLIST>());
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(card->KytNo->text(), QString::number(full));
    EXPECT_EQ(card->TxtPlaka->text(), "06 TAM 1");
    EXPECT_EQ(card->TxtMrk->text(), "MERCEDES");
    EXPECT_EQ(card->TxtMdl->text(), "ACTROS");
    EXPECT_EQ(card->TxtTon->text(), "40,5");
    EXPECT_EQ(card->CmbShb->text(), "Kaya Nakliyat");
    EXPECT_EQ(card->CmbSfr->text(), "Ahmet Yılmaz");
    // The driver's key travels in a box of its own beside the name shown in the combo.
    EXPECT_EQ(card->TxtSfrNo->text(), QString::number(ahmet));
    EXPECT_EQ(card->ChkSrktArc->value(), 1);
    EXPECT_EQ(card->DtTes->value(), QDate(2005, 3, 14));
    EXPECT_EQ(card->TxtKrn->text(), "KR-1");
    EXPECT_EQ(card->DtKrn->value(), QDate(2009, 2, 2));
    EXPECT_EQ(card->TxtKrnDon->text(), "KD-1");
    EXPECT_EQ(card->DtKrnDon->value(), QDate(2009, 3, 3));
    const QStringList numbers{"UY-1", "VZ-1", "TR-1", "KS-1", "YK-1", "RD-1", "LM-1", "TK-1"};
    // The second entry belongs to Vize, whose date column is Null: the picker then holds the work
    // date.
    const QList<QDate> dates{QDate(2010, 1, 1), workDate(),        QDate(2010, 3, 3), QDate(2010, 4, 4),
                             QDate(2010, 5, 5), QDate(2010, 6, 6), QDate(2010, 7, 7), QDate(2010, 8, 8)};
    // The card's number boxes and date pickers run in parallel, so one index means the same
    // document in both, and in the two lists above. A new document on the card has to be added at
    // the same place in all of them.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(card->documentNumbers()[i]->text(), numbers[i]);
        EXPECT_EQ(card->documentPickers()[i]->value(), dates[i]) << i;
        EXPECT_FALSE(card->documentPickers()[i]->isHidden()) << i;
    }
    EXPECT_TRUE(card->OpCek->value());
    EXPECT_FALSE(card->OpDors->value());
    // The carnets never go back through the card's save.
    db().execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Karne_No = 'KR-2' WHERE ID = ?"), {full});
    // The table now says KR-2 while the card still shows the KR-1 it loaded. A save that wrote the
    // carnet box would put KR-1 back.
    keys::click(card->BtnKyt);
    EXPECT_EQ(value("SELECT Karne_No FROM Arac_Tanim_Yd WHERE ID = ?", {full}).toString(), "KR-2");
}

// The Null rules of the card's load, checked on its controls.
TEST_F(VehicleList, NullColumnsReachTheCardAsItsRulesSay) {
    // The columns are what a row gets besides its plate; those not named stay Null. The check runs
    // on the card after that row has replaced a filled one.
    struct Case {
        const char* name;
        QVariantMap columns;
        std::function<void(ARACTANIM*)> check;
    } cases[] = {
        {"a bare row",
         {},
         [this](ARACTANIM* w) {
             EXPECT_EQ(w->TxtMrk->text(), "");
             EXPECT_EQ(w->TxtTon->text(), "0");
             EXPECT_EQ(w->CmbShb->text(), "");
             EXPECT_EQ(w->CmbSfr->text(), "");
             EXPECT_EQ(w->TxtSfrNo->text(), "0");
             EXPECT_EQ(w->ChkSrktArc->value(), 0);
             EXPECT_EQ(w->DtTes->value(), workDate());
             EXPECT_EQ(w->DtKrn->value(), workDate());
             EXPECT_EQ(w->DtKrnDon->value(), workDate());
             EXPECT_TRUE(shownPickers(w).isEmpty());
             for (ui::DatePicker* p : w->documentPickers()) EXPECT_EQ(p->value(), workDate());
             EXPECT_TRUE(w->OpDors->value());   // Null is a trailer
         }},
        {"a number without its date",
         {{"Uyg_No", "UY-9"}, {"Dorse", 2}, {"Sirket_Araci", 2}},
         [this](ARACTANIM* w) {
             // The number alone decides whether a picker is shown; the missing date only makes it
             // start at the work date.
             EXPECT_EQ(shownPickers(w), QStringList{"DtUyg"});
             EXPECT_EQ(w->DtUyg->value(), workDate());
             // Dorse 0 selects the other option; 2 is treated like Null here.
             EXPECT_TRUE(w->OpDors->value());
             // The box is ticked for 1, as the full vehicle shows; 2 here and -1 in the next case
             // both leave it clear.
             EXPECT_EQ(w->ChkSrktArc->value(), 0);
         }},
        {"a date without its number",
         {{"Uyg_No", ""}, {"Uyg_Tarihi", "2010-01-01"}, {"Dorse", 0}, {"Sirket_Araci", -1}},
         [](ARACTANIM* w) {
             // The date is still loaded behind the hidden picker, so hiding must not be taken to
             // mean that the value was dropped.
             EXPECT_TRUE(w->DtUyg->isHidden());
             EXPECT_EQ(w->DtUyg->value(), QDate(2010, 1, 1));
             EXPECT_TRUE(w->OpCek->value());
             EXPECT_EQ(w->ChkSrktArc->value(), 0);
         }},
        {"a deleted driver",
         {{"Sofor_No", gone}},
         [this](ARACTANIM* w) {
             EXPECT_EQ(w->CmbSfr->text(), "Eski Şoför");
             EXPECT_EQ(w->TxtSfrNo->text(), QString::number(gone));
         }},
        {"a driver row that is gone",
         {{"Sofor_No", 999}},
         [](ARACTANIM* w) {
             // The name cannot be found, but the stored key stays in its box instead of falling
             // back to 0.
             EXPECT_EQ(w->CmbSfr->text(), "");
             EXPECT_EQ(w->TxtSfrNo->text(), "999");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 id = addVehicle(QStringLiteral("00 NULL"), k.columns);
        ARACTANIM* card = openCard();
        ASSERT_NE(card, nullptr);
        // The card showed another vehicle with every field filled before.
        load(card, cek);
        // The vehicle just loaded has no carnet or document numbers, so these boxes would be empty
        // anyway. Filling them by hand proves that the next load clears them.
        card->TxtKrn->setText(QStringLiteral("X"));
        for (ui::TextBox* b : card->documentNumbers()) b->setText(QStringLiteral("D"));
        load(card, id);
        EXPECT_EQ(card->TxtKrn->text(), "");
        k.check(card);
        card->unload();
        // The plate is reused by each case, so the row is marked deleted to leave no more than one
        // live vehicle under it.
        db().execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Sil = 1 WHERE ID = ?"), {id});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(VehicleList, AClickLoadsTheClickedVehicle) {
    ARACTANIM* card = openCard();
    ASSERT_NE(card, nullptr);
    ARACLIST* list = openList(card);
    ASSERT_NE(list, nullptr);
    // "IZ 4" stands in grid row 3, below the two plates beginning with 34, so the click goes to
    // data row 2.
    keys::clickCell(list->GRID1, rowOfVehicle(list->GRID1, iz) - 1, 1);   // clickCell counts data rows from 0
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<ARACLIST>());
    EXPECT_EQ(card->KytNo->text(), QString::number(iz));
    EXPECT_EQ(card->TxtMrk->text(), "SCANİA");
}

// The header row, the blank row of an empty list and a vehicle deleted since
// the list was read are refused with the list's message; the card and its key
// stay as they were. A click keeps the rows; Enter reads the list again.
TEST_F(VehicleList, RefusedPicksLeaveTheCardAndItsKeyAsTheyWere) {
    ARACTANIM* card = openCard();
    ASSERT_NE(card, nullptr);
    // Gives the card a known vehicle, so that the checks at the end can tell whether any of the
    // four refused picks touched it.
    load(card, sa);
    ARACLIST* list = openList(card);
    ASSERT_NE(list, nullptr);
    const QString refused = QStringLiteral("Lütfen Geçerli bir Kayıt Seçiniz");

    keys::clickHeader(list->GRID1, 1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{refused});
    EXPECT_TRUE(ui::forms().isLoaded<ARACLIST>());

    // Deleted meanwhile, by click: the rows stay as they were read.
    db().execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Sil = 1 WHERE ID = ?"), {ca});
    messages.clear();
    // The row is still on screen although its vehicle is now marked deleted, so the pick has to
    // look at the table again and not rely on what the grid shows.
    keys::clickCell(list->GRID1, rowOfVehicle(list->GRID1, ca) - 1, 1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{refused});
    EXPECT_TRUE(ui::forms().isLoaded<ARACLIST>());
    EXPECT_NE(rowOfVehicle(list->GRID1, ca), -1);
    // By Enter: the list is read again and the vehicle is gone from it.
    messages.clear();
    keys::focus(list->GRID1);
    // The click left the old rows in place, so the deleted vehicle still has a row to be selected
    // here.
    list->GRID1->setRow(rowOfVehicle(list->GRID1, ca));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{refused});
    EXPECT_TRUE(ui::forms().isLoaded<ARACLIST>());
    EXPECT_EQ(rowOfVehicle(list->GRID1, ca), -1);

    // The blank row of an empty list.
    keys::type(QStringLiteral("zzz"));
    keys::settle();
    ASSERT_EQ(cells(list->GRID1, 1), QStringList{""});
    messages.clear();
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{refused});
    // The refusal leaves the search as typed, so the clerk can correct it.
    EXPECT_EQ(list->TxtAra->text(), "zzz");

    EXPECT_EQ(card->KytNo->text(), QString::number(sa));
    EXPECT_EQ(card->TxtPlaka->text(), "ŞA 6");
    EXPECT_EQ(card->TxtMrk->text(), "IVECO");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A card closed while the list stays open is loaded again by the pick (its
// load runs), gets the vehicle and is shown, so that it is not the menu's
// opening that first shows it (and clears it).
TEST_F(VehicleList, APickIntoAClosedCardLoadsTheCardAgain) {
    ARACTANIM* card = openCard();
    ASSERT_NE(card, nullptr);
    ARACLIST* list = openList(card);
    ASSERT_NE(list, nullptr);
    // The old pointer is not used after this; the card that the pick opens is looked up afresh
    // below.
    card->unload();
    keys::settle();
    // Added after the first card had filled its driver list, so finding this name in the combo
    // shows that the lists were read again.
    addDriver({{"Ad_Soyad", "Sonradan Gelen"}});
    keys::focus(list->GRID1);
    list->GRID1->setRow(rowOfVehicle(list->GRID1, cek));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<ARACLIST>());
    auto* fresh = ui::forms().find<ARACTANIM>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_TRUE(listOf(fresh->CmbSfr).contains("Sonradan Gelen"));   // its load ran
    EXPECT_EQ(fresh->KytNo->text(), QString::number(cek));
    EXPECT_EQ(fresh->TxtPlaka->text(), "34 ÇA 2");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(VehicleList, ListeOnAnOpenListBringsItForwardUnchangedAndEscClosesIt) {
    ARACTANIM* card = openCard();
    ASSERT_NE(card, nullptr);
    load(card, iz);
    ARACLIST* list = openList(card);
    ASSERT_NE(list, nullptr);
    keys::type(QStringLiteral("34"));
    keys::settle();
    // This plate fits the search "34" as well, so its absence below shows that the open list was
    // neither read again nor replaced.
    addVehicle(QStringLiteral("34 YENİ 9"));
    card->bringToFront();
    keys::click(card->Command4);
    keys::settle();
    EXPECT_EQ(ui::forms().find<ARACLIST>(), list);
    EXPECT_EQ(list->TxtAra->text(), "34");
    EXPECT_EQ(cells(list->GRID1, 1), (QStringList{"34 CA 1", "34 ÇA 2"}));
    // The click on the card's button took the keys away from the grid, so the focus is put back
    // before Esc.
    keys::focus(list->GRID1);
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<ARACLIST>());
    EXPECT_EQ(card->KytNo->text(), QString::number(iz));
    EXPECT_TRUE(messages.messages().isEmpty());
}

}  // namespace
