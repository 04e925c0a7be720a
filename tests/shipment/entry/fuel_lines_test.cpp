// The fuel tab as a clerk uses it: quantity, price and amount worked from one
// another, the item and unit checks, the lists, the options, adding, picking
// and deleting lines, and a saved line deleted at once with both postings
// cancelled together.
#include "core/formats.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_costs.h"
#include "support/failureinjection.h"
#include "support/platform/keys.h"
#include "support/windows/savefixture.h"

using namespace shipment::columns;

namespace fuellinestest {

// "Ekle" asks this when the line names no account for an outside vehicle. No ends the attempt,
// while Yes only moves on to the later checks, so a missing warehouse or amount can still refuse
// the line.
const QString kQuestion = QStringLiteral("Dış araç için Cari hesap seçmediniz.\n"
                                         "Genel Gider Hesabı kullanılarak devam edilsin mi?");

// The defaults form a complete line that agrees with itself: 100 LT at 30,00 gives 3.000,00. A
// test names only the fields it changes, and those designated initializers must follow the order
// of declaration here. The amount is plain text, so changing the price or quantity does not change
// it.
struct Line {
    QString item = QStringLiteral("MOTORİN");
    QString firm = QStringLiteral("PETROL OFİSİ");
    QString charged;
    QString warehouse = QStringLiteral("01 MERKEZ DEPO");
    QString quantity = QStringLiteral("100"), unit = QStringLiteral("LT");
    QString price = QStringLiteral("30,00"), amount = QStringLiteral("3.000,00");
};

// Rows of GRID4 are counted as the grid counts them: row 0 holds the headings and the first line
// is row 1. TxtRow4 carries the picked row between calls, so what add() does depends on an earlier
// pick().
class FuelLines : public savefixture::SaveTest {
protected:
    FuelLines() {
        // The expected texts such as "30,00" and "2,25" need two decimals for price and amount.
        // The formats are loaded again after the update so that they take up these values.
        db().execute(QStringLiteral("UPDATE PARATANIM SET FIYATKURUS = 2, TUTARKURUS = 2"));
        core::LoadNumberFormats();
        // BENZİN has two units and a warehouse, ADBLUE has one unit, another group and no
        // warehouse, and ESKİ YAKIT is marked deleted. The list, unit and warehouse checks rest on
        // these differences.
        db().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, Birim1, Birim2, "
                                    "Birim_Carpan, KDV, A_Hs, Sil, Depo_Kodu) VALUES "
                                    "('Y4', 'Y4', 'BENZİN', '01', 'LT', 'KG', 1, 18, 153, 0, '01'), "
                                    "('Y5', 'Y5', 'ADBLUE', '06', 'LT', '', 1, 8, 0, 0, NULL), "
                                    "('Y6', 'Y6', 'ESKİ YAKIT', '01', 'LT', '', 1, 18, 153, 1, NULL)"));
    }
    // Returns null when the window did not open, so each caller asserts on the result before using
    // it.
    SEFERTANIM* openTab() {
        SEFERTANIM* w = open();
        if (w) {
            w->TabKontrol1->setTab(3);
            keys::settle();
        }
        return w;
    }
    // The checks run when a box loses the focus, so the text is set while the box has it and the
    // focus then goes to DtPet. DtPet itself cannot be tested this way. The two casts cover the
    // two box types; another kind of widget would get no text.
    static void typeAndLeave(SEFERTANIM* w, QWidget* box, const QString& text) {
        keys::focus(box);
        if (auto* c = dynamic_cast<ui::ComboBox*>(box)) c->setText(text);
        if (auto* t = dynamic_cast<ui::TextBox*>(box)) t->setText(text);
        keys::focus(w->DtPet);
        keys::settle();
    }
    // Sets the texts without visiting the boxes, so price and amount stay as given even where they
    // disagree, as with an amount of -50,00 beside 100 at 30,00.
    static void fill(SEFERTANIM* w, const Line& l) {
        w->CmbStk->setText(l.item);
        w->CmbPet->setText(l.firm);
        w->CmbPetCr->setText(l.charged);
        w->CmbDp->setText(l.warehouse);
        w->TxtMktr1->setText(l.quantity);
        w->CmbYktBrm->setText(l.unit);
        w->TxtPetBf->setText(l.price);
        w->TxtPetTtr->setText(l.amount);
    }
    // With TxtRow4 empty the click appends a line; with a row number in it the click rewrites that
    // line. Tests that picked a row and then want a new line must empty TxtRow4 first.
    void add(SEFERTANIM* w, const Line& l = {}) {
        fill(w, l);
        keys::click(w->StyleButon9);
        keys::settle();
    }
    static void pick(SEFERTANIM* w, int row) {
        // clickCell counts from the first row below the headings, hence one less than the grid's
        // own row number.
        keys::clickCell(w->GRID4, row - 1, grid4::Date);
        keys::settle();
    }
    void remove(SEFERTANIM* w, int row) {
        pick(w, row);
        // The answer has to be waiting before the click, because the question comes up while the
        // click is being handled.
        messages.answer(ui::Answer::Yes);
        keys::click(w->StyleButon10);
        keys::settle();
    }
    static QStringList listOf(const ui::ComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->listCount(); ++i) out << c->list(i);
        return out;
    }
    // A line counts as used when its date is filled. Counting starts below the headings and stops
    // at the first blank date, so lines after a gap are not counted. A grid of two rows can give
    // at most 1.
    static int used(const ui::FlexGrid* g) {
        int n = 0;
        while (n + 1 < g->Rows() && !g->TextMatrix(n + 1, grid4::Date).isEmpty()) ++n;
        return n;
    }
    // A saved shipment with one fuel line bought from the petrol firm.
    SEFERTANIM* savedWithFuel() {
        SEFERTANIM* w = open();
        if (!w) return nullptr;
        header(w);
        addLine(w);
        w->TabKontrol1->setTab(3);
        keys::settle();
        add(w);
        // The purchase and issue numbers that the cancelling tests read from the row are there
        // after this save. The save is not checked here, so callers check what they depend on.
        save(w);
        return w;
    }
    // Gives "1" for each posting, purchase first, whose header is still live, and "0" for one that
    // is cancelled. The numbers come from the grid row, so this works only while the row is still
    // there.
    QStringList liveHeaders(const SEFERTANIM* w, int row) {
        QStringList out;
        for (int col : {int(grid4::Purchase), int(grid4::Issue)})
            out << QString::number(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ? AND Sil = 0"),
                                        {w->GRID4->TextMatrix(row, col).toLongLong()}));
        return out;
    }
};

TEST_F(FuelLines, QuantityPriceAndAmount) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // The price and amount boxes use this text with its full stop. The quantity box's message has
    // none, so that step spells out its own.
    const QString bad = QStringLiteral("Lütfen Geçerli Değer Giriniz.");
    // The fixture fixes the decimals of price and amount but not of quantity, so the expected
    // quantity goes through the loaded format.
    const QString q20 = text::formatNumber(20, core::formats().QuantityFormat);
    const QString q0 = text::formatNumber(0, core::formats().QuantityFormat);
    // Each step starts from what the one before left, so the order matters. Price 1,5 at quantity
    // 20 gives 30,00; amount 45 then gives a price of 45 / 20 = 2,25. A price of letters becomes
    // 0,00 and leaves the amount at 45,00, and a new quantity at price 0 leaves it too. At
    // quantity 0 no price can be worked back, so the amount falls to 0,00 and the price stays.
    struct Step {
        const char* name;
        ui::TextBox* box;
        QString typed;
        QString quantity, price, amount;   // after
        QStringList said;
    } steps[] = {
        {"quantity", w->TxtMktr1, "20", q20, "0,00", "0,00", {}},
        {"price", w->TxtPetBf, "1,5", q20, "1,50", "30,00", {}},
        {"amount", w->TxtPetTtr, "45", q20, "2,25", "45,00", {}},
        {"price letters", w->TxtPetBf, "abc", q20, "0,00", "45,00", {bad}},
        {"new quantity", w->TxtMktr1, "10", text::formatNumber(10, core::formats().QuantityFormat), "0,00", "45,00", {}},
        {"price again", w->TxtPetBf, "2", text::formatNumber(10, core::formats().QuantityFormat), "2,00", "20,00", {}},
        {"quantity letters", w->TxtMktr1, "x", q0, "2,00", "20,00", {"Lütfen Geçerli Değer Giriniz"}},
        {"amount at quantity 0", w->TxtPetTtr, "20", q0, "2,00", "0,00", {bad}},
        {"amount 0 at quantity 0", w->TxtPetTtr, "0", q0, "2,00", "0,00", {bad}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        messages.clear();
        typeAndLeave(w, s.box, s.typed);
        EXPECT_EQ((QStringList{w->TxtMktr1->text(), w->TxtPetBf->text(), w->TxtPetTtr->text()}),
                  (QStringList{s.quantity, s.price, s.amount}));
        EXPECT_EQ(messages.texts(), s.said);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FuelLines, ItemUnitAndWarehouse) {
    // The warehouse without a code comes before 03, so the absence of 03 from the list shows that
    // filling stops at that row instead of skipping it.
    db().execute(QStringLiteral("INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs, Tur, Sil) VALUES "
                                "(NULL, 'KODSUZ', 153, 0, 0), ('03', 'SONRAKİ', 153, 0, 0)"));
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // Lists: stock items only, live; warehouses up to the first without a code.
    keys::focus(w->CmbStk);
    keys::settle();
    // ADBLUE is live but not offered here, yet the cases below accept it when it is typed.
    EXPECT_EQ(listOf(w->CmbStk), (QStringList{"MOTORİN", "BENZİN"}));
    keys::focus(w->CmbDp);
    keys::settle();
    // The list puts four spaces between code and name, while the text filled in from an item has
    // one.
    EXPECT_EQ(listOf(w->CmbDp), QStringList{"01    MERKEZ DEPO"});

    // The item's warehouse fills an empty "Depo"; a depot the clerk chose
    // before the fuel (the box's Enter leads to it) stays.
    struct Case {
        const char* name;
        // A unit that belongs to the item is kept, as KG is for BENZİN; TON is not one of its
        // units and gives way to the first, LT. A warehouse of one space counts as empty.
        QString unitBefore, warehouseBefore, item;
        // Where no warehouse is found the box ends up holding one space, not an empty text.
        QString itemAfter, unitAfter, warehouseAfter;
        QStringList said;
    } cases[] = {
        {"keeps its unit", "KG", "", "BENZİN", "BENZİN", "KG", "01 MERKEZ DEPO", {}},
        {"other unit", "TON", " ", "BENZİN", "BENZİN", "LT", "01 MERKEZ DEPO", {}},
        {"depot chosen stays", "LT", "03    SONRAKİ", "BENZİN", "BENZİN", "LT", "03    SONRAKİ", {}},
        {"typed depot stays", "LT", "ELLE YAZILAN", "BENZİN", "BENZİN", "LT", "ELLE YAZILAN", {}},
        {"no warehouse", "", "", "ADBLUE", "ADBLUE", "LT", " ", {}},
        {"no warehouse, depot chosen stays", "", "03    SONRAKİ", "ADBLUE", "ADBLUE", "LT", "03    SONRAKİ", {}},
        {"unknown", "LT", " ", "YOK BÖYLE", "", "", " ", {"Stok Tanımı Bulunamadı."}},
        {"retired", "LT", " ", "ESKİ YAKIT", "", "", " ", {"Stok Tanımı Bulunamadı."}},
        {"emptied", "LT", " ", "", "", "", " ", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        // Unit and warehouse go in first, because leaving the item box is what judges them.
        w->CmbYktBrm->setText(k.unitBefore);
        w->CmbDp->setText(k.warehouseBefore);
        typeAndLeave(w, w->CmbStk, k.item);
        EXPECT_EQ((QStringList{w->CmbStk->text(), w->CmbYktBrm->text(), w->CmbDp->text()}),
                  (QStringList{k.itemAfter, k.unitAfter, k.warehouseAfter}));
        EXPECT_EQ(messages.texts(), k.said);
    }

    // The unit: one of the item's two, else "Geçersiz Birim." and the first.
    typeAndLeave(w, w->CmbStk, QStringLiteral("BENZİN"));
    EXPECT_EQ(listOf(w->CmbYktBrm), (QStringList{"LT", "KG"}));
    messages.clear();
    typeAndLeave(w, w->CmbYktBrm, QStringLiteral("TON"));
    EXPECT_EQ(messages.texts(), QStringList{"Geçersiz Birim."});
    EXPECT_EQ(w->CmbYktBrm->text(), "LT");
    // Without an item: the message, the unit emptied, the focus to the item.
    w->CmbStk->setText(QString());
    messages.clear();
    typeAndLeave(w, w->CmbYktBrm, QStringLiteral("LT"));
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Önce Stok Tanımı Seçiniz."});
    EXPECT_EQ(w->CmbYktBrm->text(), QString());
    // typeAndLeave moved the focus to DtPet, so finding it on the item shows that the check took
    // it back.
    EXPECT_EQ(keys::focused(), w->CmbStk);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FuelLines, EkleChecksInOrder) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    keys::click(w->Option4);   // an outside vehicle: the account box opens
    keys::settle();
    // Each refused line shows only the first thing wrong with it, which pins the order: item,
    // firm, account question, warehouse, amount. A negative amount has its own message, apart from
    // the one for zero.
    struct Case {
        const char* name;
        Line line;
        // Chooses between Option3, which needs a firm, and Option2, where the empty firm of the
        // last case is accepted.
        bool fromFirm;
        QList<ui::Answer> answers;
        QStringList said;
        bool added;
    } cases[] = {
        {"no item", {.item = ""}, true, {}, {"Lütfen Yakıt Türünü Seçiniz"}, false},
        {"no firm", {.firm = ""}, true, {}, {"Lütfen Petrol Firmasını Seçiniz."}, false},
        {"no account, No", {}, true, {ui::Answer::No}, {kQuestion}, false},
        {"Yes, blank warehouse", {.warehouse = " "}, true, {ui::Answer::Yes}, {kQuestion, "Lütfen Depo Giriniz."}, false},
        {"Yes, zero amount", {.amount = "0,00"}, true, {ui::Answer::Yes}, {kQuestion, "Lütfen Tutar Giriniz"}, false},
        {"warehouse blank", {.charged = "ALICI GMBH", .warehouse = "  "}, true, {}, {"Lütfen Depo Giriniz."}, false},
        {"amount 0", {.charged = "ALICI GMBH", .amount = "0"}, true, {}, {"Lütfen Tutar Giriniz"}, false},
        {"negative", {.charged = "ALICI GMBH", .amount = "-50,00"}, true, {}, {"Tutar Geçersiz. Lütfen Kontrol Ediniz."},
         false},
        {"charged", {.charged = "ALICI GMBH"}, true, {}, {}, true},
        {"from the warehouse, Yes", {.firm = ""}, false, {ui::Answer::Yes}, {kQuestion}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        (k.fromFirm ? w->Option3 : w->Option2)->setValue(true);
        keys::settle();
        messages.clear();
        // Queued before add(), since the question is asked during the click.
        for (ui::Answer a : k.answers) messages.answer(a);
        const int before = used(w->GRID4);
        add(w, k.line);
        EXPECT_EQ(messages.texts(), k.said);
        EXPECT_EQ(used(w->GRID4), before + (k.added ? 1 : 0));
    }
    // From the warehouse: no firm on the line; the account box kept for the next line.
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Amount), "3.000,00");
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Charged), "ALICI GMBH");
    EXPECT_EQ(w->GRID4->TextMatrix(2, grid4::Firm), QString());
    EXPECT_EQ(w->GRID4->TextMatrix(2, grid4::Warehouse), "01 MERKEZ DEPO");
    // Two lines of 3.000,00 each; the refused ones left nothing in the total.
    EXPECT_EQ(w->TxtPetTp->text(), "6.000,00");
    EXPECT_EQ(w->DtPet->value(), ui::WorkDate());
    // Still 1 after two added lines, so it marks that something changed and does not count lines.
    EXPECT_EQ(w->UnsavedChanges, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FuelLines, OptionsAndPicking) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // A company vehicle: the account box disabled and empty, lines without an account.
    w->CompanyVehicle = true;
    keys::click(w->Option1);
    keys::settle();
    EXPECT_FALSE(w->CmbPetCr->isEnabled());
    EXPECT_EQ(w->CmbPetCr->text(), QString());
    add(w);
    add(w, {.firm = ""});   // refused under "Firmadan"
    w->Option2->setValue(true);
    add(w, {.firm = ""});
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Charged), QString());
    // Written straight into the cell, so that picking row 2 meets this text as the line's account.
    w->GRID4->setTextMatrix(2, grid4::Charged, QStringLiteral("ŞİRKET ARACI"));

    // Picking: the firm's line chooses "Firmadan" and shows it; the warehouse line "Depodan".
    w->CmbPetCr->setText(QStringLiteral("ELDE"));
    // Row 1 has no account, so the "ELDE" put in the box beforehand must survive the pick.
    pick(w, 1);
    EXPECT_TRUE(w->Option3->value());
    EXPECT_EQ(w->CmbPet->text(), "PETROL OFİSİ");
    EXPECT_TRUE(w->CmbPet->isEnabled());
    EXPECT_EQ(w->CmbPetCr->text(), "ELDE");
    EXPECT_EQ(w->TxtRow4->text(), "1");
    w->CompanyVehicle = false;
    pick(w, 2);
    EXPECT_TRUE(w->Option2->value());
    EXPECT_EQ(w->CmbPet->text(), QString());
    EXPECT_FALSE(w->CmbPet->isEnabled());
    EXPECT_EQ(w->CmbPetCr->text(), "ELDE");   // "ŞİRKET ARACI" is not an account
    EXPECT_EQ(w->TxtMktr1->text(), "100");
    // An empty row keeps the earlier pick; "Ekle" rewrites the picked line.
    pick(w, 5);
    EXPECT_EQ(w->TxtRow4->text(), "2");
    w->TxtPetAck->setText(QStringLiteral("DEĞİŞTİ"));
    // TxtRow4 still holds 2, so the click rewrites that line and the number of used lines stays at
    // 2.
    keys::click(w->StyleButon9);
    keys::settle();
    EXPECT_EQ(w->GRID4->TextMatrix(2, grid4::Text), "DEĞİŞTİ");
    EXPECT_EQ(used(w->GRID4), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FuelLines, DeletingAndCapacity) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // "Sil" with nothing picked asks and changes nothing.
    messages.answer(ui::Answer::Yes);
    keys::click(w->StyleButon10);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Seçilen Kayıt silinecektir. Devam edilsin mi?"});

    // Fills every row below the headings and writes each row's own number in its text, so that
    // later checks can tell which rows moved.
    for (int i = 1; i < w->GRID4->Rows(); ++i) {
        const QStringList row = shipmentdata::fuelRow(QDate(2009, 3, 2));
        for (int c = 0; c < row.size(); ++c) w->GRID4->setTextMatrix(i, c, row[c]);
        w->GRID4->setTextMatrix(i, grid4::Text, QString::number(i));
    }
    const QStringList before = everything();
    errors.clear();
    // No row is free and none is picked, so the line has nowhere to go: one error is raised and
    // the clerk's entry stays in the boxes.
    add(w);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("9 "))) << errors.first().toStdString();
    EXPECT_EQ(w->CmbStk->text(), "MOTORİN");

    // Three unsaved lines deleted: nothing in the database, three rows fewer.
    for (int i = 0; i < 3; ++i) remove(w, 2);
    EXPECT_EQ(everything(), before);
    // Each deletion moves the rows below up by one, so deleting row 2 three times removes the
    // lines numbered 2, 3 and 4 and brings 5 into their place.
    EXPECT_EQ(w->GRID4->TextMatrix(2, grid4::Text), "5");
    EXPECT_EQ(w->GRID4->Rows(), SEFERTANIM::Grid4Rows - 3);
    // Blanking the dates is enough to make the rows free again, while the grid keeps its reduced
    // size.
    for (int r = 1; r < w->GRID4->Rows(); ++r) w->GRID4->setTextMatrix(r, grid4::Date, QString());
    // A row number left here would make every add rewrite that one row instead of filling the
    // next.
    w->TxtRow4->setText(QString());
    errors.clear();
    for (int i = 0; i < 37; ++i) add(w);
    // The grid is down to 37 rows, one of them the headings, so 36 lines fit and the 37th add
    // gives the single error.
    EXPECT_EQ(used(w->GRID4), 36);
    EXPECT_EQ(errors.size(), 1);

    // The only line of a shrunk grid: cleared, and the grid has its 40 rows back.
    w->GRID4->setRows(2);
    remove(w, 1);
    EXPECT_EQ(w->GRID4->Rows(), SEFERTANIM::Grid4Rows);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Date), QString());
    EXPECT_EQ(w->GRID4->TextMatrix(0, grid4::Date), "Tarih");
}

TEST_F(FuelLines, DatesAndEnterInTheAmount) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    w->DtSefer->setValue(QDate(2009, 2, 1));
    // This button copies the trip's date into the fuel date.
    keys::click(w->StyleButon11);
    keys::settle();
    EXPECT_EQ(w->DtPet->value(), QDate(2009, 2, 1));

    // Enter in the amount: the price worked back, then the line added.
    fill(w, {.price = QStringLiteral("0,00"), .amount = QString()});
    // Replaces the 100 that fill() put in, so the price worked back is 45 / 20 = 2,25.
    w->TxtMktr1->setText(QStringLiteral("20"));
    keys::focus(w->TxtPetTtr);
    keys::type(QStringLiteral("45"));
    // No button is clicked: Return must both work out the price and add the line, in that order,
    // or the row would keep the price 0,00.
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(used(w->GRID4), 1);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::UnitPrice), "2,25");
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Amount), "45,00");
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Date), "01.02.2009");
    // The line took the copied date, and only then did the box go back to the work date.
    EXPECT_EQ(w->DtPet->value(), ui::WorkDate());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A saved line deleted: both headers cancelled at once, gone after a reload.
TEST_F(FuelLines, DeletingASavedLineCancelsBothPostings) {
    SEFERTANIM* w = savedWithFuel();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->TxtSfrNo->text(), "1");
    ASSERT_EQ(liveHeaders(w, 1), (QStringList{"1", "1"}));
    // Both numbers are read before the deletion, because the row that holds them goes with it.
    const QString purchase = w->GRID4->TextMatrix(1, grid4::Purchase);
    const QString issue = w->GRID4->TextMatrix(1, grid4::Issue);
    remove(w, 1);
    // Cancelling marks the headers with Sil = 1 and leaves the records in the table.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Kayit_No IN (?, ?) AND Sil = 1",
                   {purchase.toLongLong(), issue.toLongLong()}),
              2);
    w->UnsavedChanges = 0;
    // Loading the shipment again by its number makes the blank row below speak for the database
    // and not just for the grid.
    keys::focus(w->TxtSfrNo);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Date), QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The second cancel refused: both headers stay live and the row stays, through
// the window and on the store alone; read-only writes nothing; an added line
// is asked about on "Çıkış"; a firm title with an apostrophe is only text.
TEST_F(FuelLines, RefusedCancelReadOnlyAndTheUnsavedQuestion) {
    SEFERTANIM* w = savedWithFuel();
    ASSERT_NE(w, nullptr);
    const qint64 purchase = w->GRID4->TextMatrix(1, grid4::Purchase).toLongLong();
    const qint64 issue = w->GRID4->TextMatrix(1, grid4::Issue).toLongLong();
    const QStringList before = everything();
    // Refuses the second update of Kayit, when one header has already been marked. An unchanged
    // database therefore shows that the first mark was undone as well.
    FailingWrites refused(db(), {"Kayit"}, 2, FailingWrites::Update);
    remove(w, 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(liveHeaders(w, 1), (QStringList{"1", "1"}));
    // The window turned the failure into one reported error; the store call lets it through as an
    // exception and must undo its own first update.
    EXPECT_ANY_THROW(shipment::store::cancelFuelLine(db(), purchase, issue));
    EXPECT_EQ(everything(), before);
    refused.heal();

    w->setReadOnly(true);
    w->TxtRow4->setText(QStringLiteral("1"));
    // Yes to any question, so an unanswered confirmation cannot be what stops the deletion.
    messages.byDefault(ui::Answer::Yes);
    // The handlers are called directly, so it is their own read-only check that is tested and not
    // whether the buttons take a click.
    w->Fuel.StyleButon10Click();
    fill(w, {});
    w->Fuel.StyleButon9Click();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(used(w->GRID4), 1);
    w->setReadOnly(false);

    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                "('A8', '320.01.008', 'SHELL''S', 'SHELL''S PETROL', 320, '01', 0)"));
    keys::click(w->Option3);
    // A full title is accepted as typed and no picker opens. The later "S PETROL" is only part of
    // the longer title, so it opens the picker and the firm box is emptied.
    typeAndLeave(w, w->CmbPet, QStringLiteral("SHELL'S"));
    EXPECT_EQ(w->CmbPet->text(), "SHELL'S");
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    typeAndLeave(w, w->CmbPet, QStringLiteral("S PETROL"));
    CKARTLIST* picker = ui::forms().find<CKARTLIST>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Knm->text(), "SfrPet");
    EXPECT_EQ(w->CmbPet->text(), QString());
    picker->unload();

    // The row number set by hand for the read-only part is still here; without this the next add
    // would rewrite the saved line instead of making a second one.
    w->TxtRow4->setText(QString());
    add(w, {.firm = QStringLiteral("SHELL'S")});
    EXPECT_EQ(used(w->GRID4), 2);
    messages.clear();
    // With No the window has to stay open, which the find() below confirms.
    messages.answer(ui::Answer::No);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::CloseQuestion});
    EXPECT_NE(ui::forms().find<SEFERTANIM>(), nullptr);
    w->UnsavedChanges = 0;
}

}  // namespace fuellinestest
