// The cards a shipment's rows name are held by key, row by row: two lines
// naming two cards of one title keep their own cards through every later save
// (at this desk and at another, a process of its own under clerk "002"); a card
// another desk renamed to the title of a card another box names stays the card
// it was; a card another desk marked deleted while another live card has its
// title is refused by name, nothing written; a title typed anew that several
// live cards have is never taken for one of them. Stored forms another tool
// left: a value read as the program reads it elsewhere is used, one the save
// could not use stops the load naming the line, the column and the value.
#include <QDate>
#include <QString>

#include "masterdata/accounts/CKARTLIST.h"
#include "platform/apperror.h"
#include "platform/forms/picktargets.h"
#include "shipment/columns.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "support/windows/cardlist.h"
#include "support/platform/typist.h"
#include "shipment/entry/cardkeys.h"
#include "support/twodesks.h"
#include "support/windows/loadfixture.h"
#include "support/windows/shipmentdata.h"

using namespace shipment::columns;

namespace heldcardstest {

void putRow(ui::FlexGrid* g, int row, const QStringList& cells) {
    for (int col = 0; col < cells.size(); ++col) g->setTextMatrix(row, col, cells[col]);
}

// Desk B runs the statements it is given, as another workstation's card or
// code window (or another tool) writes them.
DESK_B_ACTION(HeldCardsStatements) {
    for (const QString& statement : args) b.execute(statement);
}

// Desk B saves the shipment args[0] as it reads it, unchanged.
DESK_B_ACTION(HeldCardsUnchangedSave) {
    const auto out = shipment::save::saveShipment(b, shipmentdata::asLoaded(b, args.value(0).toLongLong()));
    if (out.refusal) throw AppError(out.refusal->error, QStringLiteral("desk B refused: ") + out.refusal->message);
}

const QString kShared = QStringLiteral("ORTAK LTD");

class HeldCards : public loadfixture::LoadTest {
protected:
    HeldCards() {
        // Two branches of one firm under one title, and a supplier.
        db().execute(QStringLiteral(
            "INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
            "('A6', '120.01.006', 'ORTAK LTD', 'ORTAK LİMİTED İSTANBUL', 120, '01', 0), "
            "('A7', '120.01.007', 'ORTAK LTD', 'ORTAK LİMİTED İZMİR', 120, '01', 0), "
            "('A8', '320.01.008', 'TEDARİKÇİ', 'TEDARİKÇİ A.Ş.', 320, '01', 0)"));
    }

    // The clerk's pick from the card list (the list's cells: code, full title, title).
    static void pickCard(const char* tag, const QString& code, const QString& title) {
        EXPECT_EQ(ui::deliverPick("CKARTLIST", QLatin1String(tag), {code, QString(), title}), ui::Delivery::Delivered);
    }

    // The cards a line is stored under and its revenue posting's debit.
    QString lineCards(qint64 number) {
        QStringList out;
        db().each(QStringLiteral("SELECT s.Gond, s.Alici, s.Ftr_MID1, k.B_MID, k.Sil FROM Sefer_H_Yd s "
                                 "JOIN Kayit k ON k.Kayit_No = s.Kayit_No WHERE s.Sefer_No = ? ORDER BY s.Kayit_No"),
                  {number}, [&](const db::Row& r) {
                      out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join(',');
                  });
        return out.join('|');
    }
    // The credit side of every live posting of a transaction type, in entry order.
    QString credits(int transactionType) {
        QStringList out;
        db().each(QStringLiteral("SELECT A_Hs || '-' || A_MID FROM Kayit WHERE islem_Kod = ? AND Sil = 0 "
                                 "ORDER BY Kayit_No"),
                  {transactionType}, [&](const db::Row& r) { out << r.text(0); });
        return out.join('|');
    }

    // Saved, cleared with "Yeni" and loaded again by its number.
    qint64 savedAndReloaded(SEFERTANIM* w) {
        save(w);
        const qint64 number = w->TxtSfrNo->text().toLongLong();
        EXPECT_GT(number, 0) << messages.texts().join('\n').toStdString();
        keys::click(w->BtnYeni);
        keys::settle();
        load(w, QString::number(number));
        EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        return number;
    }
    void expectSaved(SEFERTANIM* w) {
        save(w);
        ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("Kaydedilmiştir.")))
            << messages.texts().first().toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    }
};

// Line 1 names branch A6, line 2 branch A7, both "ORTAK LTD", each picked from
// the card list. Saved, loaded again, saved unchanged at desk B, then saved
// at desk A with only a position typed, and once more after line 1 was picked
// back into the editor and added again: each line keeps its sender, debtor
// and revenue posting on its own branch.
TEST_F(HeldCards, TwoCardsOfOneTitleOnOneShipmentKeepTheirOwnLines) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    savefixture::Line line;
    line.sender = kShared;
    pickCard("SfrGnd", QStringLiteral("120.01.006"), kShared);
    addLine(w, line);
    pickCard("SfrGnd", QStringLiteral("120.01.007"), kShared);
    addLine(w, line);
    const qint64 number = savedAndReloaded(w);
    const QString asPicked = QStringLiteral("A6,A2,A6,A6,0|A7,A2,A7,A7,0");
    EXPECT_EQ(lineCards(number), asPicked);

    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    deskB.run(QStringLiteral("HeldCardsUnchangedSave"), QStringLiteral("002"), {QString::number(number)});
    EXPECT_EQ(lineCards(number), asPicked) << "desk B's unchanged save";

    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    w->UnsavedChanges = 1;
    expectSaved(w);
    EXPECT_EQ(lineCards(number), asPicked);

    // Line 1 back into the editor and added again as it is.
    keys::clickCell(w->GRID1, 0, grid1::Goods);
    keys::settle();
    EXPECT_EQ(w->CmbGon->text(), kShared);
    keys::focus(w->TxtIrs);
    keys::click(w->BtnEkle);
    keys::settle();
    expectSaved(w);
    EXPECT_EQ(lineCards(number), asPicked);
    w->UnsavedChanges = 0;
}

// Across the boxes of one shipment: the advance's account is branch A6, the
// fuel's charged card branch A7, each picked from the card list into its
// editor and added with its "Ekle". Saved, loaded again and saved with only a
// position typed, each posting stays on its own branch.
TEST_F(HeldCards, TwoCardsOfOneTitleAcrossBoxesKeepTheirOwnPostings) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);

    w->TabKontrol1->setTab(2);
    keys::settle();
    w->CmbAv->setText(QStringLiteral("AVANS"));
    w->TxtAv->setText(QStringLiteral("100"));
    w->CmbAvP->setText(QStringLiteral("YTL"));
    pickCard("SfrAVCr", QStringLiteral("120.01.006"), kShared);
    keys::click(w->StyleButon7);
    keys::settle();
    ASSERT_EQ(w->GRID3->TextMatrix(1, grid3::Account), kShared);

    w->TabKontrol1->setTab(3);
    keys::settle();
    w->CmbStk->setText(QStringLiteral("MOTORİN"));
    w->CmbPet->setText(QStringLiteral("PETROL OFİSİ"));
    pickCard("SfrPetCr", QStringLiteral("120.01.007"), kShared);
    w->CmbDp->setText(QStringLiteral("01 MERKEZ DEPO"));
    w->TxtMktr1->setText(QStringLiteral("100"));
    w->CmbYktBrm->setText(QStringLiteral("LT"));
    w->TxtPetBf->setText(QStringLiteral("30,00"));
    w->TxtPetTtr->setText(QStringLiteral("3.000,00"));
    keys::click(w->StyleButon9);
    keys::settle();
    ASSERT_EQ(w->GRID4->TextMatrix(1, grid4::Charged), kShared) << messages.texts().join('\n').toStdString();

    const auto postings = [&] {
        QStringList out;
        db().each(QStringLiteral("SELECT islem_Kod || ':' || B_Hs || '-' || B_MID FROM Kayit WHERE islem_Kod IN (25, 63) "
                                 "AND Sil = 0 ORDER BY islem_Kod"),
                  {}, [&](const db::Row& r) { out << r.text(0); });
        return out.join('|');
    };
    const qint64 number = savedAndReloaded(w);
    ASSERT_GT(number, 0);
    EXPECT_EQ(postings(), "25:120-A7|63:120-A6");
    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    w->UnsavedChanges = 1;
    expectSaved(w);
    EXPECT_EQ(postings(), "25:120-A7|63:120-A6");
    w->UnsavedChanges = 0;
}

// A title typed anew that two live cards have is not taken for either: the
// save is refused naming their codes, nothing written; leaving the sender box
// with it opens the card list for the clerk to choose.
TEST_F(HeldCards, ATypedTitleTwoLiveCardsHaveIsChosenNotGuessed) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    savefixture::Line line;
    line.sender = kShared;
    addLine(w, line);
    const QStringList before = everything();
    save(w);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("\"ORTAK LTD\" Ünvanlı Birden Fazla Cari Hesap Var (120.01.006, 120.01.007). "
                                         "Lütfen Cari Hesabı Listeden Seçiniz. (1. Yük Satırı, Gönderen)")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->GRID1->Col(), grid1::Sender);

    // Left with the title, a party, intermediary or supplier box opens the
    // card list under its own tag; the card picked there is the one it holds.
    const struct {
        int tab;
        ui::ComboBox* box;
        QWidget* next;
        ui::OptionButton* first;   // clicked first: the intermediary is typed with its option
    } boxes[] = {{0, w->CmbGon, w->CmbYuk, nullptr},
                 {0, w->CmbAraci, w->CmbYuk, w->OpAr},
                 {1, w->CmbAlFrm, w->TxtEvrNo, nullptr}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        w->TabKontrol1->setTab(b.tab);
        keys::settle();
        if (b.first) keys::click(b.first);
        keys::settle();
        keys::focus(b.box);
        b.box->setText(kShared);
        keys::focus(b.next);
        keys::settle();
        EXPECT_TRUE(ui::forms().isLoaded<CKARTLIST>());
        ui::forms().unload<CKARTLIST>();
        b.box->setText(QString());
    }
    w->UnsavedChanges = 0;
}

// "ORTAK LTD" typed into the sender box, then Enter and the clerk's next Enter
// at typing pace: the card list shows the two branches alone (their full
// titles do not hold the short title), each code whole, and the Enter typed on
// takes no card. The branch the clerk walks to and takes is the line's.
TEST_F(HeldCards, TheCardListOfASharedTitleShowsItsCardsAndWaitsForAChoice) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbGon).type(kShared).press(Qt::Key_Return).press(Qt::Key_Return).run();
    messages.showBoxes(false);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    CKARTLIST* list = ui::forms().find<CKARTLIST>();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(cardlist::listedCodes(), (QStringList{"120.01.006", "120.01.007"}));
    const QFontMetrics metrics = list->GRID1->fontMetrics();
    EXPECT_GT(list->GRID1->ColWidth(0), metrics.horizontalAdvance(QStringLiteral("120.01.006")) * 15)
        << "the code column shows each code whole";
    EXPECT_FALSE(shipment::entry::cardkeys::heldInBox(w->CmbGon).has_value()) << "the Enter typed on took a card";

    ASSERT_TRUE(cardlist::pickInList(QStringLiteral("120.01.007")));
    EXPECT_EQ(w->CmbGon->text(), kShared);
    EXPECT_EQ(shipment::entry::cardkeys::heldInBox(w->CmbGon), std::optional<QString>(QStringLiteral("A7")));
    savefixture::Line line;
    line.sender = kShared;
    addLine(w, line);
    const qint64 number = savedAndReloaded(w);
    ASSERT_GT(number, 0);
    EXPECT_EQ(lineCards(number), QStringLiteral("A7,A2,A7,A7,0"));
    w->UnsavedChanges = 0;
}

// Desk B gives the petrol firm's card the expense supplier's title; desk A
// then loads the shipment and saves it: the expense and its VAT stay on the
// supplier, the fuel bought on the petrol firm.
TEST_F(HeldCards, ACardRenamedToAnotherBoxsTitleStaysTheCardItWas) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    const QDate day(2009, 3, 2);
    QStringList expense = shipmentdata::expenseRow(day, "E-1");
    expense[grid2::Supplier] = QStringLiteral("TEDARİKÇİ");
    expense[grid2::PaymentMode] = QString();
    putRow(w->GRID2, 1, expense);
    putRow(w->GRID4, 1, shipmentdata::fuelRow(day));
    save(w);
    const qint64 number = w->TxtSfrNo->text().toLongLong();
    ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
    // The expense and its VAT (both of type 36) credit the supplier.
    const QString expenseCredits = credits(36), fuelCredits = credits(6);
    ASSERT_EQ(expenseCredits, "320-A8|320-A8");
    ASSERT_EQ(fuelCredits, "320-A3");

    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    deskB.run(QStringLiteral("HeldCardsStatements"), QStringLiteral("002"),
              {QStringLiteral("UPDATE Hesaplar SET UNVAN = 'TEDARİKÇİ' WHERE MID1 = 'A3'")});
    keys::click(w->BtnYeni);
    keys::settle();
    load(w, QString::number(number));
    ASSERT_EQ(w->GRID4->TextMatrix(1, grid4::Firm), "TEDARİKÇİ");
    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    w->UnsavedChanges = 1;
    expectSaved(w);
    EXPECT_EQ(credits(36), expenseCredits);
    EXPECT_EQ(credits(6), fuelCredits);
    w->UnsavedChanges = 0;
}

// Two fuel rows issued from the company's own depot, of items Y1 and Y2; desk
// B gives Y2 the name of Y1 at its item card. Desk B's unchanged save (its own
// process, clerk "002"), then desk A's save of the reloaded shipment with only
// a position typed: each row's issue and goods line stay on its own item,
// Y1 -5 TON and Y2 -2,5 TON. A row typed anew with the name both items have
// is refused naming the row and the codes, nothing written.
TEST_F(HeldCards, TwoFuelItemsOfOneNameKeepTheirOwnRows) {
    db().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, Birim1, Birim2, "
                                "Birim_Carpan, KDV, A_Hs, Sil) VALUES ('Y2', 'Y2', 'MOTORİN EURO', '01', 'TON', "
                                "'LT', 20, 18, 153, 0)"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    const QDate day(2009, 3, 2);
    QStringList first = shipmentdata::fuelRow(day), second = first;
    for (QStringList* row : {&first, &second}) {
        (*row)[grid4::Unit] = QStringLiteral("TON");
        (*row)[grid4::UnitPrice] = QStringLiteral("600,00");
        (*row)[grid4::Firm] = QString();
    }
    first[grid4::Quantity] = QStringLiteral("5");
    first[grid4::Amount] = QStringLiteral("3.000,00");
    second[grid4::Item] = QStringLiteral("MOTORİN EURO");
    second[grid4::Quantity] = QStringLiteral("2,5");
    second[grid4::Amount] = QStringLiteral("1.500,00");
    putRow(w->GRID4, 1, first);
    putRow(w->GRID4, 2, second);
    const qint64 number = savedAndReloaded(w);
    ASSERT_GT(number, 0);
    // Every live goods line of the shipment's fuel: item, quantity out, amount of its posting.
    const auto issued = [&] {
        QStringList out;
        db().each(QStringLiteral("SELECT s.Stok_Kodu, s.Cikan1, c.Tutar_Ytl, k.A_MID FROM Stok_H s "
                                 "JOIN Kayit k ON k.Kayit_No = s.Kayit_No JOIN Cari_H c ON c.Kayit_No = k.Kayit_No "
                                 "WHERE k.Sil = 0 ORDER BY k.Kayit_No"),
                  {}, [&](const db::Row& r) {
                      out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3)}.join(',');
                  });
        return out.join('|');
    };
    const QString asSaved = issued();
    ASSERT_EQ(asSaved, "Y1,5,3000,Y1|Y2,2.5,1500,Y2");

    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    deskB.run(QStringLiteral("HeldCardsStatements"), QStringLiteral("002"),
              {QStringLiteral("UPDATE Stok_Tanim SET Stok_Adi = 'MOTORİN' WHERE SID2 = 'Y2'")});
    deskB.run(QStringLiteral("HeldCardsUnchangedSave"), QStringLiteral("002"), {QString::number(number)});
    EXPECT_EQ(issued(), asSaved) << "desk B's unchanged save";

    keys::click(w->BtnYeni);
    keys::settle();
    load(w, QString::number(number));
    ASSERT_EQ(w->GRID4->TextMatrix(2, grid4::Item), QStringLiteral("MOTORİN"));
    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    w->UnsavedChanges = 1;
    expectSaved(w);
    EXPECT_EQ(issued(), asSaved);

    // Row 2 picked back into the editor and added again as it is: still Y2.
    w->TabKontrol1->setTab(3);
    keys::settle();
    keys::clickCell(w->GRID4, 1, grid4::Quantity);
    keys::settle();
    ASSERT_EQ(w->CmbStk->text(), QStringLiteral("MOTORİN"));
    keys::click(w->StyleButon9);
    keys::settle();
    messages.clear();
    expectSaved(w);
    EXPECT_EQ(issued(), asSaved);

    // The name typed anew on row 1: neither item is taken for it.
    w->GRID4->setTextMatrix(1, grid4::Item, QStringLiteral("MOTORİN "));
    w->GRID4->setTextMatrix(1, grid4::Item, QStringLiteral("MOTORİN"));
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("\"MOTORİN\" Adlı Birden Fazla Stok Kartı Var (Y1, Y2). Lütfen Stok Kartını "
                                         "Listeden Seçiniz. (1. Yakıt Satırı, Stok)")});
    EXPECT_EQ(issued(), asSaved);
    w->UnsavedChanges = 0;
}

// Line 1 unloads in ALMANYA (49), line 2 in POLONYA (48). Desk B names 48
// "ALMANYA" too and stores line 1's code with a blank after it ('49 ', as
// another tool may). Desk A loads the shipment again; desk B saves it unchanged
// (its own process, clerk "002"): nothing is written, so desk A's save with
// a position typed is taken, and each line keeps its own code as stored.
TEST_F(HeldCards, TwoCountriesOfOneNameKeepTheirOwnLines) {
    db().execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('48', 'POLONYA', 0)"));
    db().execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('48', 'VARŞOVA', '101')"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    savefixture::Line second;
    second.unloading = QStringLiteral("POLONYA");
    second.unloadingCity = QStringLiteral("VARŞOVA");
    addLine(w, second);
    const qint64 number = savedAndReloaded(w);
    ASSERT_GT(number, 0);
    const auto unloading = [&] {
        QStringList out;
        db().each(QStringLiteral("SELECT '[' || Bos_Yeri || ']' FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"),
                  {number}, [&](const db::Row& r) { out << r.text(0); });
        return out.join('|');
    };
    ASSERT_EQ(unloading(), "[49]|[48]");

    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    deskB.run(QStringLiteral("HeldCardsStatements"), QStringLiteral("002"),
              {QStringLiteral("UPDATE Plk_Kod SET il = 'ALMANYA' WHERE Plaka_Kod = '48'"),
               QStringLiteral("UPDATE Sefer_H_Yd SET Bos_Yeri = '49 ' WHERE Kayit_No = (SELECT MIN(Kayit_No) FROM "
                              "Sefer_H_Yd WHERE Sefer_No = %1)")
                   .arg(number)});
    keys::click(w->BtnYeni);
    keys::settle();
    load(w, QString::number(number));
    ASSERT_EQ(w->GRID1->TextMatrix(2, grid1::UnloadPlace), QStringLiteral("ALMANYA"));
    deskB.run(QStringLiteral("HeldCardsUnchangedSave"), QStringLiteral("002"), {QString::number(number)});
    EXPECT_EQ(unloading(), "[49 ]|[48]") << "desk B's unchanged save";

    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    w->UnsavedChanges = 1;
    expectSaved(w);
    EXPECT_EQ(unloading(), "[49 ]|[48]");

    // Line 2 back into the editor and added again as it is: still 48.
    keys::clickCell(w->GRID1, 1, grid1::Goods);
    keys::settle();
    ASSERT_EQ(w->CmbBos->text(), QStringLiteral("ALMANYA"));
    keys::focus(w->TxtIrs);
    keys::click(w->BtnEkle);
    keys::settle();
    expectSaved(w);
    EXPECT_EQ(unloading(), "[49 ]|[48]");
    w->UnsavedChanges = 0;
}

// The sender box holds branch A7, picked from the card list: leaving it fills
// the loading country and city of A7's card (POLONYA, VARŞOVA), not of A6, the
// first card of the title, and the line is saved under A7's country code.
TEST_F(HeldCards, TheLoadingPlaceComesFromTheCardHeld) {
    db().execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('48', 'POLONYA', 0)"));
    db().execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('48', 'VARŞOVA', '101')"));
    db().execute(QStringLiteral("UPDATE Hesaplar SET Ulke = '49', Sehir = '100' WHERE MID1 = 'A6'"));
    db().execute(QStringLiteral("UPDATE Hesaplar SET Ulke = '48', Sehir = '101' WHERE MID1 = 'A7'"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    keys::focus(w->CmbGon);
    pickCard("SfrGnd", QStringLiteral("120.01.007"), kShared);
    keys::focus(w->CmbGon);
    keys::focus(w->CmbYuk);
    keys::settle();
    EXPECT_EQ(w->CmbGon->text(), kShared);
    EXPECT_EQ(w->CmbYuk->text(), QStringLiteral("POLONYA"));
    EXPECT_EQ(w->CmbYukIlce->text(), QStringLiteral("VARŞOVA"));
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());

    savefixture::Line line;
    line.sender = kShared;
    line.loading = w->CmbYuk->text();
    line.loadingCity = w->CmbYukIlce->text();
    addLine(w, line);
    const qint64 number = savedAndReloaded(w);
    ASSERT_GT(number, 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Gond || ':' || Yuk_Yeri FROM Sefer_H_Yd WHERE Sefer_No = ?"), {number})
                  .toString(),
              QStringLiteral("A7:48"));
    w->UnsavedChanges = 0;
}

// Desk A holds a saved shipment open; desk B adds a card with the title of a
// card the shipment names and marks that card deleted ("Sil"). Desk A's save
// is refused naming the row and the card, nothing written, for each box that
// names a card.
TEST_F(HeldCards, ACardDeletedElsewhereIsNotReplacedByAnotherOfItsTitle) {
    const struct {
        const char* name;
        const char* id;        // the card deleted at desk B
        const char* title;
        const char* named;     // the refusal's place
    } cases[] = {
        {"the sender and debtor", "A1", "GÖNDEREN A.Ş.", "1. Yük Satırı, Gönderen"},
        {"the receiver", "A2", "ALICI GMBH", "1. Yük Satırı, Alıcı"},
        {"the expense supplier", "A8", "TEDARİKÇİ", "1. Sefer Masrafı, Alınan Firma"},
        {"the advance's account", "A5", "LASTİKÇİ", "1. Avans Satırı, Cari"},
        {"the fuel's charged card", "A4", "NAKLİYECİ LTD", "1. Yakıt Satırı, Cari Hesap"},
        {"the petrol firm", "A3", "PETROL OFİSİ", "1. Yakıt Satırı, Petrol Firması"},
    };
    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    int added = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        const QDate day(2009, 3, 2);
        QStringList expense = shipmentdata::expenseRow(day, "E-1");
        expense[grid2::Supplier] = QStringLiteral("TEDARİKÇİ");
        putRow(w->GRID2, 1, expense);
        putRow(w->GRID3, 1, {"", "01.03.2009", "AVANS", "100,00", "66,67", "50,00", "YTL", "LASTİKÇİ"});
        QStringList fuel = shipmentdata::fuelRow(day);
        fuel[grid4::Charged] = QStringLiteral("NAKLİYECİ LTD");
        putRow(w->GRID4, 1, fuel);
        const qint64 number = savedAndReloaded(w);
        ASSERT_GT(number, 0);

        const QString twin = QStringLiteral("Z%1").arg(++added);
        deskB.run(QStringLiteral("HeldCardsStatements"), QStringLiteral("002"),
                  {QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) "
                                  "SELECT '%1', '999.%1', UNVAN, TAMUNVAN, Ana_Hs, Grupkod, 0 FROM Hesaplar "
                                  "WHERE MID1 = '%2'")
                       .arg(twin, QLatin1String(k.id)),
                   QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '%1'").arg(QLatin1String(k.id))});
        const QStringList afterB = everything();
        w->TxtPozNo->setText(QStringLiteral("POZ-10"));
        w->UnsavedChanges = 1;
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Cari Hesap Bulunamadı. (%1: %2)")
                                                    .arg(QString::fromUtf8(k.named), QString::fromUtf8(k.title))});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(everything(), afterB);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE (B_MID = ? OR A_MID = ?)", {twin, twin}), 0);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = ?"), {QLatin1String(k.id)});
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = ?"), {twin});
    }
}

// ---- stored forms another tool left ---------------------------------------------------------

class StoredForms : public loadfixture::LoadTest {
protected:
    QStringList rowsOf(const char* table) {
        QStringList out;
        db().each(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" ORDER BY rowid"), {},
                  [&](const db::Row& r) {
                      QStringList cells;
                      for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                      out << cells.join('|');
                  });
        return out;
    }
};

// A value the program reads elsewhere is read so here: the shipment loads
// showing the record the key names, its save goes through and, unchanged,
// writes nothing into the shipment's own rows.
TEST_F(StoredForms, AValueReadAsElsewhereLoadsAndSavesUnchanged) {
    const struct {
        const char* name;
        const char* statement;   // over the stored line (Sefer_No 5) or its advance
        int column;              // a GRID1 cell the load shows; -1 none
        const char* shown;
    } cases[] = {
        {"a currency in small letters", "UPDATE Sefer_H_Yd SET islem_Dvz = 'ytl' WHERE Sefer_No = %1", grid1::PriceCurrency, "ytl"},
        {"an advance's currency in small letters", "UPDATE Avans_YD SET P_Birim = 'ytl' WHERE Sefer_No = %1", -1, ""},
        {"a loading place's code with a blank after it", "UPDATE Sefer_H_Yd SET Yuk_Yeri = '0052 ' WHERE Sefer_No = %1", grid1::LoadPlace,
         "TÜRKİYE"},
        {"a sender's id with a blank after it", "UPDATE Sefer_H_Yd SET Gond = 'A1 ' WHERE Sefer_No = %1", grid1::Sender, "GÖNDEREN A.Ş."},
        {"a debtor's id in the other case", "UPDATE Sefer_H_Yd SET Ftr_MID1 = 'a1', Gond = 'a1' WHERE Sefer_No = %1", grid1::Sender,
         "GÖNDEREN A.Ş."},
    };
    qint64 number = 10;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ++number;
        storeLine(baseLine(number));
        advance(number, loadfixture::kDay, true, 150);
        db().execute(QString::fromUtf8(k.statement).arg(number));
        const auto stored = shipment::save::readShipment(db(), number);
        ASSERT_TRUE(stored.has_value());
        if (k.column >= 0) {
            EXPECT_EQ(stored->lines.at(0).at(k.column), QString::fromUtf8(k.shown));
        }
        const QStringList lines = rowsOf("Sefer_H_Yd"), advances = rowsOf("Avans_YD");
        const auto out = shipment::save::saveShipment(db(), shipmentdata::asLoaded(db(), number));
        ASSERT_FALSE(out.refusal.has_value()) << out.refusal->message.toStdString() << " " << out.refusal->error;
        EXPECT_EQ(rowsOf("Sefer_H_Yd"), lines);
        EXPECT_EQ(rowsOf("Avans_YD"), advances);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit k JOIN Sefer_H_Yd s ON s.Kayit_No = k.Kayit_No "
                       "WHERE s.Sefer_No = ? AND k.Sil = 0 AND k.B_MID = 'A1' AND k.B_Hs = 120",
                       {number}),
                  1)
            << "the revenue posted to the sender's card";
    }
}

// A value the save could not use stops the load with error 13 naming the
// table's column, the value and the line; a card or country gone is named
// by the save at its cell, never a bare error.
TEST_F(StoredForms, AValueTheSaveCannotUseIsNamed) {
    const struct {
        const char* name;
        const char* statement;
        QString said;   // the load's refusal, %1 the Kayit_No of the row named
        bool advanceNamed;
    } unreadable[] = {
        {"a distance that is no number", "UPDATE Sefer_H_Yd SET MESAFE = 'abc' WHERE Sefer_No = %1",
         "Sefer_H_Yd.MESAFE alanındaki değer okunamadı: 'abc' (1. yük satırı, Kayit_No %1).", false},
        {"a distance with letters after it", "UPDATE Sefer_H_Yd SET MESAFE = '12abc' WHERE Sefer_No = %1",
         "Sefer_H_Yd.MESAFE alanındaki değer okunamadı: '12abc' (1. yük satırı, Kayit_No %1).", false},
        {"a currency of none of the three", "UPDATE Sefer_H_Yd SET islem_Dvz = 'GBP' WHERE Sefer_No = %1",
         "Sefer_H_Yd.islem_Dvz alanındaki değer okunamadı: 'GBP' (1. yük satırı, Kayit_No %1).", false},
        {"an advance's currency of none of the three", "UPDATE Avans_YD SET P_Birim = 'GBP' WHERE Sefer_No = %1",
         "Avans_YD.P_Birim alanındaki değer okunamadı: 'GBP' (1. avans satırı, Kayit_No %1).", true},
    };
    qint64 number = 20;
    for (const auto& k : unreadable) {
        SCOPED_TRACE(k.name);
        ++number;
        const qint64 line = storeLine(baseLine(number));
        const qint64 given = advance(number, loadfixture::kDay, true, 150);
        db().execute(QString::fromUtf8(k.statement).arg(number));
        try {
            shipment::save::readShipment(db(), number);
            ADD_FAILURE() << "loaded";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::TypeMismatch);
            EXPECT_EQ(e.text, k.said.arg(k.advanceNamed ? given : line));
        }
    }

    const struct {
        const char* name;
        const char* statement;
        const char* undo;
        QString said;
        int column;
    } gone[] = {
        {"a receiver's card deleted", "UPDATE Hesaplar SET Sil = 1 WHERE MID1 = 'A2'",
         "UPDATE Hesaplar SET Sil = 0 WHERE MID1 = 'A2'", "Cari Hesap Bulunamadı. (1. Yük Satırı, Alıcı: SİLİNMİŞ HESAP)",
         grid1::Receiver},
        {"an unloading country deleted", "DELETE FROM Plk_Kod WHERE Plaka_Kod = '49'",
         "INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0)", "Varış Ülkesi Tanımsız.",
         grid1::UnloadPlace},
    };
    for (const auto& k : gone) {
        SCOPED_TRACE(k.name);
        ++number;
        storeLine(baseLine(number));
        db().execute(QString::fromUtf8(k.statement));
        const QStringList lines = rowsOf("Sefer_H_Yd");
        const auto out = shipment::save::saveShipment(db(), shipmentdata::asLoaded(db(), number));
        ASSERT_TRUE(out.refusal.has_value());
        EXPECT_EQ(out.refusal->message, k.said);
        EXPECT_EQ(out.refusal->row, 1);
        EXPECT_EQ(out.refusal->column, k.column);
        EXPECT_EQ(rowsOf("Sefer_H_Yd"), lines);
        db().execute(QString::fromUtf8(k.undo));
    }
}

// The shipment typed into its number box and opened: a stored value the load
// cannot read is told to the clerk as what it is, the line, its record and
// the value named and what to do, not as error 13's stored text that sends
// him to the fields he typed.
TEST_F(StoredForms, AValueTheLoadCannotReadIsShownToTheClerkNamed) {
    showReports();
    const QString todo = QStringLiteral("\nKayıt Açılmadı. Değer Programın Dışında Yazılmış: Lütfen Sistem Yöneticinize "
                                        "Düzelttiriniz.");
    const struct {
        const char* name;
        const char* statement;   // over the second line's Kayit_No, or the advance's
        QString shown;           // %1 that Kayit_No
        bool advance;
    } cases[] = {
        {"a distance that is no number", "UPDATE Sefer_H_Yd SET MESAFE = 'abc' WHERE Kayit_No = %1",
         "Kayıtlı Bir Değer Okunamadı: 2. Yük Satırı (Kayıt No. %1), Sefer_H_Yd.MESAFE Alanı: 'abc'.", false},
        {"a date that is no date", "UPDATE Sefer_H_Yd SET tarih = '2009-02-30' WHERE Kayit_No = %1",
         "Kayıtlı Bir Değer Okunamadı: 2. Yük Satırı (Kayıt No. %1), Sefer_H_Yd.tarih Alanı: '2009-02-30'.", false},
        {"an advance's currency", "UPDATE Avans_YD SET P_Birim = 'GBP' WHERE Kayit_No = %1",
         "Kayıtlı Bir Değer Okunamadı: 1. Avans Satırı (Kayıt No. %1), Avans_YD.P_Birim Alanı: 'GBP'.", true},
    };
    qint64 number = 40;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ++number;
        storeLine(baseLine(number));
        const qint64 second = storeLine(baseLine(number));
        const qint64 given = advance(number, loadfixture::kDay, true, 150);
        const qint64 named = k.advance ? given : second;
        db().execute(QString::fromUtf8(k.statement).arg(named));
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        messages.clear();
        keys::focus(w->TxtSfrNo);
        keys::type(w->TxtSfrNo, QString::number(number));
        keys::press(w->TxtSfrNo, Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.shown.arg(named) + todo});
        EXPECT_EQ(reportedNumbers().value(0), err::TypeMismatch);
        EXPECT_TRUE(w->GRID1->TextMatrix(1, grid1::Sender).isEmpty()) << "nothing of the shipment shown";
        ui::forms().unload<SEFERTANIM>();
    }
}

// The head's line too: its date, read for the shipment's date, is named with
// its line and record like any other line's value (the load reads the first
// line's values before the head takes its own from that line).
TEST_F(StoredForms, ADateTheLoadCannotReadOnTheHeadsLineNamesTheLine) {
    showReports();
    const qint64 number = 60;
    const qint64 first = storeLine(baseLine(number));
    storeLine(baseLine(number));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2009-02-30' WHERE Kayit_No = ?"), {first});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    messages.clear();
    keys::focus(w->TxtSfrNo);
    keys::type(w->TxtSfrNo, QString::number(number));
    keys::press(w->TxtSfrNo, Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Kayıtlı Bir Değer Okunamadı: 1. Yük Satırı (Kayıt No. %1), Sefer_H_Yd.tarih "
                                         "Alanı: '2009-02-30'.\nKayıt Açılmadı. Değer Programın Dışında Yazılmış: "
                                         "Lütfen Sistem Yöneticinize Düzelttiriniz.")
                              .arg(first)});
}

}  // namespace heldcardstest
