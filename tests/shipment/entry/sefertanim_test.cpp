// The shipment entry window: opening, its pages and dates, closing, the grid
// layouts and totals, clearing for a new shipment and the place lists.
#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/formats.h"
#include "core/transport.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"
#include "shipment/columns.h"
#include "core/clock.h"

using namespace shipment::columns;

namespace {

// Today's day and month in the fixture's working year (2009), as the window sets them.
QDate workDate() { return ui::workDate(QStringLiteral("2009"), core::today()); }

// Reads the titles from row 0. Hidden columns are included, so an index in the result is the
// grid's own column number, which the comparisons with .mid(0, 3), .first() and .at(1) rely on.
QStringList headers(const ui::FlexGrid* g) {
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(0, c);
    return out;
}

// A column counts as hidden when its width is 0. The indexes come out in ascending order, so the
// expected lists in the layout test must be written in that order too.
QList<int> hiddenColumns(const ui::FlexGrid* g) {
    QList<int> out;
    for (int c = 0; c < g->Cols(); ++c)
        if (g->ColWidth(c) == 0) out << c;
    return out;
}

// The window's own controls of one kind (not the parts Qt builds inside them).
template <class T>
QList<T*> controls(QWidget* w) {
    // findChildren searches the whole widget tree, so controls lying on the tab pages are found as
    // well as direct children. The dynamic_cast picks the kind, and the name test drops helpers
    // that are nameless or carry Qt's own "qt_" prefix.
    QList<T*> out;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(c); t && !c->objectName().isEmpty() && !c->objectName().startsWith("qt_"))
            out << t;
    return out;
}

// Writes just the columns named in the map, keyed by column number. Other cells of the row keep
// their text, so a second call on the same row adds to the first instead of replacing it.
void fillRow(ui::FlexGrid* g, int row, const QMap<int, QString>& cells) {
    for (auto it = cells.begin(); it != cells.end(); ++it) g->setTextMatrix(row, it.key(), it.value());
}

}  // namespace

// Fixture of the window tests: a logged-in user, an open company "TEST" and a few places to choose
// from. The window is opened by each test itself, so a test can change the login or the rights
// first, as the read-only test does.
class ShipmentEntry : public WindowTest {
protected:
    ShipmentEntry() {
        logIn();
        db::Connection& c = company(QStringLiteral("TEST"));
        // The last argument decides which list a place belongs to: the two rows with 0 come back
        // among the countries, the row with 1 as the customs area. TÜRKİYE is not added here, it
        // comes with the company, so the country list has three entries.
        testshipments::addPlace(c, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        testshipments::addPlace(c, QStringLiteral("33"), QStringLiteral("FRANSA"), 0);
        testshipments::addPlace(c, QStringLiteral("9001"), QStringLiteral("HALKALI GÜMRÜK"), 1);
    }
    // Returns a value, so it can use EXPECT but not ASSERT, whose failure is a plain return from a
    // void function. A failed opening is recorded here and still hands back null, which is why the
    // tests check the pointer again before using it.
    SEFERTANIM* open() {
        SEFERTANIM* w = testshipments::openFromDashboard();
        EXPECT_NE(w, nullptr);
        return w;
    }
};

TEST_F(ShipmentEntry, OpensFromTheDashboardAtTheCornerWithItsPagesRatesAndDates) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Sevkiyat Girişi");
    EXPECT_EQ(w->formLeftTwips(), 0);
    EXPECT_EQ(w->formTopTwips(), 0);
    // Sizes are in twips, 1440 to the inch. At 96 dots per inch that is 15 to the pixel, so 15375
    // by 9960 stands for 1025 by 664 pixels.
    EXPECT_EQ(w->formWidthTwips(), 15375);
    EXPECT_EQ(w->formHeightTwips(), 9960);
    EXPECT_EQ(w->TabKontrol1->tab(), 0);
    QStringList captions;
    for (int i = 0; i < w->TabKontrol1->tabs(); ++i) captions << w->TabKontrol1->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Yükleme Bilgisi", "Masraf Bilgisi", "Avans Bilgisi", "Yakıt Takibi"}));
    // The dashboard's texts of the moment, as they stand; later changes stay there.
    EXPECT_EQ(w->TxtDvz1Kur->text(), "34,5000");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,1234");
    ui::forms().find<MAIN>()->TxtDvz1Kur->setText(QStringLiteral("35,0000"));
    EXPECT_EQ(w->TxtDvz1Kur->text(), "34,5000");
    // Every date at the working date of 2009, not today's.
    for (ui::DatePicker* d : {w->DtSefer, w->DtIrs, w->DtMsrf, w->DtBos, w->DtVade, w->DTAv, w->DtPet, w->DTC, w->DTV})
        EXPECT_EQ(d->value(), workDate()) << d->objectName().toStdString();
    EXPECT_EQ(w->UnsavedChanges, 0);
    EXPECT_EQ(w->CmbPr->text(), "YTL");
    // The list counts from 0 while the types count from 1: nine entries, and index 4 holds the
    // type that begins with "5".
    EXPECT_EQ(w->CmbTasTur->listCount(), 9);
    EXPECT_EQ(w->CmbTasTur->list(4), "5 - Gümrük Bölg.Arasında Yapılan Millileşmemiş Taşıma");
    // The place lists are filled with countries at the load; nothing else reads a list.
    EXPECT_EQ(w->CmbYuk->listCount(), 3);   // the shipped home country and two more
    EXPECT_EQ(w->CmbMl->listCount(), 0);
    // Two boxes start locked. CmbPetCr stays so until Option4 is chosen; Option3 and Option1,
    // checked below, are the starting choices of two independent option pairs, so both can be on
    // at once.
    EXPECT_FALSE(w->CmbAraci->isEnabled());
    EXPECT_FALSE(w->CmbPetCr->isEnabled());
    EXPECT_TRUE(w->Option3->value());
    EXPECT_TRUE(w->Option1->value());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ShipmentEntry, WithoutAnOpenCompanyItUnloadsSaysNothing) {
    // A second login with an empty company name takes the place of the fixture's. show then has to
    // return null and leave no half-loaded window behind, without a message or a reported error.
    logIn({.company = QString()});
    EXPECT_EQ(ui::forms().show<SEFERTANIM>(), nullptr);
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ShipmentEntry, NewShipmentFromTheMenuStartsEmptyWithTheFocusOnTheCarnet) {
    frame->YENISEFER->trigger();
    keys::settle();
    auto* w = ui::forms().find<SEFERTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->TxtSfrNo->text().isEmpty());
    // The caption tells which path ran last: a new shipment ends with "Kayıt", while temizle alone
    // leaves "Kaydet", as the clearing test expects.
    EXPECT_EQ(w->BtnKyt->text(), "Kayıt");
    EXPECT_EQ(QApplication::focusWidget(), w->TxtIrs);
    EXPECT_EQ(w->UnsavedChanges, 0);
    EXPECT_EQ(headers(w->GRID1).first(), "Gönderen");
    EXPECT_TRUE(w->GRID1->TextMatrix(1, grid1::Sender).isEmpty());
    EXPECT_EQ(w->GRID1->Rows(), SEFERTANIM::Grid1Rows);
}

TEST_F(ShipmentEntry, ExitClosesAtOnceUnlessALoadLineIsUnsaved) {
    // Right after opening and after "Yeni": no question.
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    w = open();
    ASSERT_NE(w, nullptr);
    // "Yeni" is pressed with nothing unsaved, so it asks nothing and must not raise the flag
    // itself. If it did, the exit that follows would ask and the window would still be loaded.
    keys::click(w->BtnYeni);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_TRUE(messages.messages().isEmpty());

    // With an unsaved line: No keeps everything, Yes closes and writes nothing.
    w = open();
    ASSERT_NE(w, nullptr);
    w->GRID1->setTextMatrix(1, grid1::Sender, QStringLiteral("ABC LTD"));
    // The cell is written straight into the grid, not through the line editor, so the test raises
    // the flag by hand to stand for an unsaved load line.
    w->UnsavedChanges = 1;
    // The answer is laid down before the click, because the question comes up and is answered
    // while the click and the settling run.
    messages.answer(ui::Answer::No);
    keys::click(w->Command3);
    keys::settle();
    ASSERT_TRUE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "ABC LTD");
    EXPECT_EQ(w->UnsavedChanges, 1);
    messages.answer(ui::Answer::Yes);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    const auto asked = messages.messages();
    // One question for each of the two clicks. This is an ASSERT because asked[0] is read next and
    // would be out of range on an empty list.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text,
              "Değişiklikleri Kaydetmeden Çıkış İşlemi Yapıyorsunuz. Çıkış İşlemi Yapılsın mı?");
    EXPECT_EQ(asked[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(count(company(QStringLiteral("TEST")), QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd")), 0);
    EXPECT_EQ(count(company(QStringLiteral("TEST")), QStringLiteral("SELECT COUNT(*) FROM Kayit")), 0);
}

TEST_F(ShipmentEntry, TheGridLayoutsReadBackAndKeepTheRowsOfAGrownGrid) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const struct {
        ui::FlexGrid* grid;
        int cols, rows;
        QList<int> hidden;
        QStringList firstHeaders;
    } layouts[] = {
        {w->GRID1, 30, 40, {3, 5, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28}, {"Gönderen", "Alıcı", "Yükleme Yeri"}},
        {w->GRID2, 18, 20, {6, 12, 16, 17}, {"Tarih", "Masraf Cinsi", "Alınan Firma"}},
        {w->GRID3, 8, 40, {0}, {"KytNo", "Tarih", "İşlem Türü"}},
        {w->GRID4, 13, 40, {0, 1}, {"", "", "Tarih"}},
    };
    // The hidden columns are compared as a whole list, so a column that becomes visible fails here
    // just as one that disappears does. The loader and the save use hidden cells too, for example
    // the entry number in column 16 of GRID1.
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.grid->objectName().toStdString());
        EXPECT_EQ(l.grid->Cols(), l.cols);
        EXPECT_EQ(l.grid->Rows(), l.rows);
        EXPECT_EQ(hiddenColumns(l.grid), l.hidden);
        EXPECT_EQ(headers(l.grid).mid(0, 3), l.firstHeaders);
    }
    // Every header and width, as the grids are laid out.
    const struct { ui::FlexGrid* grid; QStringList headers; QList<int> widths; } full[] = {
        {w->GRID1,
         {"Gönderen", "Alıcı", "Yükleme Yeri", "Şehir", "Boşaltma Yeri", "Şehir", "Yükün Cinsi", "Miktar", "Birim",
          "Miktar (Kg)", "Birim Fiyat", "Tutar YTL", "Tutar USD", "Tutar EURO", "Mesafe", "Ö.H.", "KytNo", "İrsNo",
          "İrsTrh", "Pr.Brm.", "Boş.Tarihi", "Gmrk1", "Gmrk1adr", "Gmrk1trh", "Gmrk2", "Gmrk2adr", "Gmrk2trh",
          "YukAdr", "BosAdr", "AracıFrm"},
         {1500, 1500, 1200, 0, 1200, 0, 2000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 500, 0, 0, 0, 1000,
          1000, 0, 0, 0, 0, 0, 0, 0, 0}},
        {w->GRID2,
         {"Tarih", "Masraf Cinsi", "Alınan Firma", "Miktar", "Evrak No", "Tutar", "Kyt", "Para Birimi", "Evrak Türü",
          "Vade Tarihi", "Kdv %", "Kdv Tutarı", "KdvkYT", "Yer Bilgisi 1", "Yer Bilgisi 2", "Km.", "ÖdemeYeri",
          "ÖdKyt"},
         {1500, 2000, 2000, 1500, 1500, 1500, 0, 1500, 1500, 1500, 1000, 1500, 0, 2000, 2000, 2000, 0, 0}},
        {w->GRID3,
         {"KytNo", "Tarih", "İşlem Türü", "Tutar (YTL)", "Tutar (USD)", "Tutar (EUR)", "P.Birim", "Cari"},
         {0, 1200, 2500, 2000, 2000, 2000, 1500, 1500}},
        {w->GRID4,
         {"", "", "Tarih", "Cari Hesap", "Açıklama", "Yakıt", "Miktar", "Birim", "B.Fiyat", "Tutar", "Evrak No.",
          "Depo", "Petrol Firması"},
         {0, 0, 1500, 2500, 2500, 2500, 1000, 1000, 1200, 1200, 1000, 1000, 1500}},
    };
    // The width loop runs over the listed widths, not over the grid's columns: GRID1 has 30
    // columns but 29 widths here. Column 29 is checked on its own below, for being visible and not
    // for an exact figure.
    for (const auto& f : full) {
        SCOPED_TRACE(f.grid->objectName().toStdString());
        EXPECT_EQ(headers(f.grid), f.headers);
        for (int c = 0; c < f.widths.size(); ++c) EXPECT_EQ(f.grid->ColWidth(c), f.widths[c]) << c;
    }
    EXPECT_EQ(w->GRID1->TextMatrix(0, grid1::Intermediary), "AracıFrm");
    EXPECT_GT(w->GRID1->ColWidth(29), 0);   // no width of its own: the grid's default shows it
    EXPECT_EQ(w->GRID1->ColWidth(15), 500);
    EXPECT_EQ(w->GRID1->ColAlignment(11), ui::align::Numbers);
    EXPECT_EQ(w->GRID2->ColAlignment(5), ui::align::Numbers);
    EXPECT_EQ(w->GRID3->ColWidth(2), 2500);
    EXPECT_EQ(headers(w->GRID4).last(), "Petrol Firması");

    // Laid out again over grids the loader grew (and GRID3 with its sort column).
    w->GRID1->setRows(55);
    // Row 50 lies beyond the usual 40 rows, so a layout that set the row count back to 40 would
    // lose this text.
    w->GRID1->setTextMatrix(50, grid1::Sender, QStringLiteral("SON"));
    w->GRID3->setCols(9);
    w->GRID3->setTextMatrix(5, grid3::Date, QStringLiteral("01.02.2009"));
    // Laying out again rewrites columns but must leave lines alone: GRID1 keeps its 55 rows, and
    // GRID3 goes from 9 columns back to 8 with the date in row 5 still there.
    w->GRD1DZN();
    w->GRD3DZN();
    EXPECT_EQ(w->GRID1->Rows(), 55);
    EXPECT_EQ(w->GRID1->TextMatrix(50, grid1::Sender), "SON");
    EXPECT_EQ(w->GRID3->Cols(), 8);
    EXPECT_EQ(w->GRID3->TextMatrix(5, grid3::Date), "01.02.2009");
    // The fuel grid alone gets its 40 rows back from its layout.
    w->GRID4->RemoveItem(1);
    w->GRID4->RemoveItem(1);
    EXPECT_EQ(w->GRID4->Rows(), 38);
    // The 40 rows act as a lower limit: 38 rows are raised to 40 here, while the 45 rows set
    // further down stay 45.
    w->GRD4DZN();
    EXPECT_EQ(w->GRID4->Rows(), 40);
    // A fuel grid the loader grew past its rows keeps every line.
    w->GRID4->setRows(45);
    w->GRID4->setTextMatrix(44, grid4::Date, QStringLiteral("44. SATIR"));
    w->GRD4DZN();
    EXPECT_EQ(w->GRID4->Rows(), 45);
    EXPECT_EQ(w->GRID4->TextMatrix(44, grid4::Date), "44. SATIR");
}

TEST_F(ShipmentEntry, AnEditorFindsTheFirstFreeRowAndAFullGridRefuses) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // The second argument is the column that decides whether a row is free. Row 0 holds the
    // headers, so the first free row of an empty grid is 1.
    EXPECT_EQ(SEFERTANIM::freeRow(w->GRID2, 0), 1);
    for (int row = 1; row < w->GRID2->Rows(); ++row) w->GRID2->setTextMatrix(row, grid2::Date, QStringLiteral("01.01.2009"));
    try {
        // A full grid is reported by an AppError, not by growing the grid or returning a special
        // row number. Callers must therefore expect the throw. ADD_FAILURE is reached just when
        // nothing was thrown.
        SEFERTANIM::freeRow(w->GRID2, 0);
        ADD_FAILURE() << "a full grid gave a row";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::SubscriptOutOfRange);
    }
    w->GRID2->RemoveItem(3);   // a removal takes one row away for good
    EXPECT_EQ(w->GRID2->Rows(), SEFERTANIM::Grid2Rows - 1);
}

TEST_F(ShipmentEntry, LoadLineTotalsCountWeightAndLocalAmountUpToTheFirstEmptyLine) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Called first on an empty grid, where row 1 already ends the loop. The two boxes differ even
    // at zero: the weight is a plain "0", the amount follows the company's format as "0,00".
    w->TPLMHSP();
    EXPECT_EQ(w->TxtTpKg->text(), "0");
    EXPECT_EQ(w->TxtTpTtr->text(), "0,00");

    // Column 0 tells whether a line exists, column 9 is the weight and column 11 the local amount.
    // The weights give 1250,5 + 0 + 0,25 = 1250,75 and the amounts 1000 + 250,25 + 0 = 1250,25.
    // Row 4 is left empty, so row 5 with its 9.999 is not reached.
    fillRow(w->GRID1, 1, {{0, "A"}, {9, "1.250,5"}, {11, "1.000,00"}});
    fillRow(w->GRID1, 2, {{0, "B"}, {9, ""}, {11, "250,25"}});       // no weight: "0"
    fillRow(w->GRID1, 3, {{0, "C"}, {9, "0,25"}, {11, ""}});         // no amount: a formatted 0
    fillRow(w->GRID1, 5, {{0, "D"}, {9, "9.999"}, {11, "9.999,00"}}); // below the first empty line
    w->TPLMHSP();
    EXPECT_EQ(w->TxtTpKg->text(), "1250,75");   // a plain number, decimals as they come
    EXPECT_EQ(w->TxtTpTtr->text(), "1.250,25");
    // Adding up also changes the grid: an empty weight or amount in a counted line is filled in
    // with its zero. Code that reads the cells afterwards finds a number there.
    EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::Weight), "0");
    EXPECT_EQ(w->GRID1->TextMatrix(3, grid1::AmountYtl), "0,00");

    // A cell that is no number ends the totals with the boxes as they were.
    w->GRID1->setTextMatrix(2, grid1::AmountYtl, QStringLiteral("on iki"));
    keys::settle();
    // The trap takes the error thrown by the bad cell and has it reported, so the test can read
    // its number. Row 1 was already added by then; a box written after each line would show
    // 1.000,00 instead of the earlier total.
    ui::trap([&] { w->TPLMHSP(); });
    EXPECT_EQ(reportedNumbers(), QList<int>{err::TypeMismatch});
    EXPECT_EQ(w->TxtTpTtr->text(), "1.250,25");
}

TEST_F(ShipmentEntry, ExpenseTotalsCountEachCurrencyAndThePartPaidFromTheAdvance) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const struct { QString amount, currency, payment; } rows[] = {
        {"100,00", "YTL", "KASA"},
        {"300,00", "YTL", "AVANS"},
        {"50,00", "USD", "AVANS"},
        {"20,00", "USD", "KASA"},
        {"999,00", "usd", "AVANS"},   // counts nowhere: the comparison is exact
        {"999,00", "", "AVANS"},
        {"", "", ""},                 // an empty row in between
        {"70,00", "EURO", "CARİ"},    // below an empty row: still counted
    };
    int row = 1;
    // Column 5 is the amount, 7 the currency and 16 the place of payment. A row without an amount
    // gets no date either, so it is really empty; the row below it must still count, unlike in the
    // load line totals, which stop at the first gap.
    for (const auto& r : rows) fillRow(w->GRID2, row++, {{0, r.amount.isEmpty() ? "" : "01.03.2009"}, {5, r.amount}, {7, r.currency}, {16, r.payment}});
    // YTL gives 100 + 300 = 400, of which 300 was paid from the advance; USD gives 50 + 20 = 70,
    // of which 50 was. The EURO line was paid elsewhere, so its advance part is 0. The two rows of
    // 999 fail the currency comparison and appear in no box.
    w->MSRFHSP();
    EXPECT_EQ(w->TxtMsYtl->text(), "400,00");
    EXPECT_EQ(w->TxtAvMsrf->text(), "300,00");
    EXPECT_EQ(w->TxtMsUsd->text(), "70,00");
    EXPECT_EQ(w->TxtAvMsrfUsd->text(), "50,00");
    EXPECT_EQ(w->TxtMsEuro->text(), "70,00");
    EXPECT_EQ(w->TxtAvMsrfEur->text(), "0,00");
    // It ends in the advance balance: nothing handed out, the spent part open below zero.
    EXPECT_EQ(w->TxtFark->text(), "-300,00");
    EXPECT_EQ(w->TxtFarkUsd->text(), "-50,00");
}

TEST_F(ShipmentEntry, AdvanceBalancesEachCurrencyOnItsOwn) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->AVANSHESAPLA();   // an empty grid: zeros everywhere
    for (ui::TextBox* b : {w->TxtTpAv, w->TxtTpAvA, w->TxtFark, w->TxtTpAvUsd, w->TxtFarkUsd, w->TxtFarkEur})
        EXPECT_EQ(b->text(), "0,00") << b->objectName().toStdString();

    // Each line carries three amount columns, and its currency text decides which of them counts.
    // The type decides the direction: AVANS is money handed out, anything else is money brought
    // back.
    const struct { QString date, type, ytl, usd, eur, currency; } lines[] = {
        {"01.03.2009", "AVANS", "1.000,00", "0", "0", "YTL"},
        {"02.03.2009", "AVANS", "300,00", "200,00", "0", "USD"},   // its YTL value counts nowhere
        {"03.03.2009", "İADE", "150,00", "0", "0", "YTL"},
        {"04.03.2009", "GERİ", "0", "0", "25,00", "EURO"},          // any text but AVANS is a return
        {"", "AVANS", "5.000,00", "0", "0", "YTL"},                  // ends the list
        {"06.03.2009", "AVANS", "7.000,00", "0", "0", "YTL"},
    };
    int row = 1;
    for (const auto& l : lines) fillRow(w->GRID3, row++, {{1, l.date}, {2, l.type}, {3, l.ytl}, {4, l.usd}, {5, l.eur}, {6, l.currency}});
    // The spent part is read from this box, not from the expense grid, so a balance is right only
    // after MSRFHSP has filled the box. Here the test sets it directly.
    w->TxtAvMsrf->setText(QStringLiteral("300,00"));
    w->AVANSHESAPLA();
    // 1.000,00 and not 1.300,00, because the USD line's 300,00 in the YTL column is left out. The
    // empty date in row 5 ends the list, so the 5.000,00 and 7.000,00 are not reached.
    EXPECT_EQ(w->TxtTpAv->text(), "1.000,00");
    EXPECT_EQ(w->TxtTpAvA->text(), "150,00");
    // Handed out less brought back less spent: 1000 - 150 - 300 = 550. The EURO balance follows
    // the same way as 0 - 25 = -25, so a balance may go below zero.
    EXPECT_EQ(w->TxtFark->text(), "550,00");
    EXPECT_EQ(w->TxtTpAvUsd->text(), "200,00");
    EXPECT_EQ(w->TxtTpAvAUsd->text(), "0,00");
    EXPECT_EQ(w->TxtFarkUsd->text(), "200,00");
    EXPECT_EQ(w->TxtTpAvAEur->text(), "25,00");
    EXPECT_EQ(w->TxtFarkEur->text(), "-25,00");
}

TEST_F(ShipmentEntry, FuelTotalsAndTheCompanysDecimals) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Column 2 is the date, 6 the quantity and 9 the amount. The sums are 100 + 50 = 150 and 250 +
    // 125 = 375. Row 3 has no date and ends the list, so row 4 adds nothing.
    fillRow(w->GRID4, 1, {{2, "01.03.2009"}, {6, "100"}, {9, "250,00"}});
    fillRow(w->GRID4, 2, {{2, "02.03.2009"}, {6, "50"}, {9, "125,00"}});
    fillRow(w->GRID4, 4, {{2, "04.03.2009"}, {6, "1000"}, {9, "1000,00"}});   // below an empty date
    w->GRD4HSP();
    EXPECT_EQ(w->TxtPet->text(), text::formatNumber(150, core::formats().QuantityFormat));
    EXPECT_EQ(w->TxtPetTp->text(), "375,00");

    // Three decimals for amounts: every total follows the pattern.
    company(QStringLiteral("TEST")).execute(
        QStringLiteral("UPDATE PARATANIM SET TUTARKURUS = 3, DVZ1TUTARKURUS = 3, DVZ2TUTARKURUS = 3"));
    // The formats are reloaded after the update so that the totals use the new number of decimals.
    // The same 375 that was shown as 375,00 then reads 375,000.
    core::LoadNumberFormats();
    w->GRD4HSP();
    EXPECT_EQ(w->TxtPetTp->text(), "375,000");
    fillRow(w->GRID1, 1, {{0, "A"}, {9, "10"}, {11, "12,5"}});
    w->TPLMHSP();
    EXPECT_EQ(w->TxtTpTtr->text(), "12,500");
    // The row has no date and is counted all the same: an expense needs an amount and a known
    // currency. Paid from the advance with nothing handed out, it leaves -7,250 in USD and does
    // not touch the YTL balance.
    fillRow(w->GRID2, 1, {{5, "7,25"}, {7, "USD"}, {16, "AVANS"}});
    w->MSRFHSP();
    EXPECT_EQ(w->TxtMsUsd->text(), "7,250");
    EXPECT_EQ(w->TxtFarkUsd->text(), "-7,250");
    EXPECT_EQ(w->TxtFark->text(), "0,000");
}

TEST_F(ShipmentEntry, ThePlaceListsFollowTheTransportType) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // The loading list in the table's order, the unloading list sorted.
    const QStringList countries{"TÜRKİYE", "ALMANYA", "FRANSA"}, customs{"HALKALI GÜMRÜK"};
    const QStringList sortedCountries{"ALMANYA", "FRANSA", "TÜRKİYE"};
    QList<std::tuple<QString, QStringList, QStringList>> cases;
    // Types 5 and 7 offer customs areas, the others countries. The expected lists are built from
    // the program's own type list, so a type added there is tested here without further work.
    for (const QString& type : core::transportTypes()) {
        const bool areas = type.startsWith(u'5') || type.startsWith(u'7');
        cases.append({type, areas ? customs : countries, areas ? customs : sortedCountries});
    }
    // An empty type and a number outside the list both fall back to the countries, so a half-typed
    // transport type does not leave the place boxes without choices.
    cases.append({QString(), countries, sortedCountries});
    cases.append({QStringLiteral("12 x"), countries, sortedCountries});
    for (const auto& [type, expected, expectedSorted] : cases) {
        SCOPED_TRACE(type.toStdString());
        w->CmbTasTur->setText(type);
        w->CmbYuk->setText(QStringLiteral("YAZILAN YER"));   // typed, in no list
        w->CmbYukIlce->addItem(QStringLiteral("KÖLN"));
        w->CmbBosIlce->setText(QStringLiteral("PARİS"));
        // Refilling replaces the lists but not what the user typed: the loading place keeps a text
        // that is in no list. The loading district list is emptied, because its entries belonged
        // to the earlier place list, and the unloading district keeps its text.
        w->DOLDUR();
        for (ui::ComboBox* c : {w->CmbYuk, w->CmbBos}) {
            QStringList items;
            for (int i = 0; i < c->listCount(); ++i) items << c->list(i);
            EXPECT_EQ(items, c == w->CmbYuk ? expected : expectedSorted);
        }
        EXPECT_EQ(w->CmbYuk->text(), "YAZILAN YER");
        EXPECT_EQ(w->CmbYukIlce->listCount(), 0);
        EXPECT_EQ(w->CmbBosIlce->text(), "PARİS");
    }
}

// Each control before and after clearing: emptied, at the working date, or kept.
TEST_F(ShipmentEntry, ClearingEmptiesTheShipmentAndKeepsWhatTheNextOneReuses) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    QList<ui::TextBox*> boxes;
    QList<ui::ComboBox*> combos;
    // Each control is marked with its own name, so a control that temizle leaves alone can be told
    // from one it rewrites, and a text copied from another control would show as well.
    for (ui::TextBox* b : controls<ui::TextBox>(w)) b->setText(QStringLiteral("X-") + b->objectName());
    for (ui::ComboBox* c : controls<ui::ComboBox>(w)) c->setText(QStringLiteral("X-") + c->objectName());
    w->CmbMl->addItem(QStringLiteral("LİSTEDE"));
    // A date outside the working year 2009, so a picker that was reset cannot be mistaken for one
    // that was left as it stood.
    const QDate old(2008, 5, 17);
    for (ui::DatePicker* d : controls<ui::DatePicker>(w)) d->setValue(old);
    w->BtnEkle->setEnabled(false);
    w->Command1->setEnabled(false);
    w->UnsavedChanges = 1;
    fillRow(w->GRID1, 1, {{0, "A"}, {11, "5,00"}});
    fillRow(w->GRID3, 1, {{1, "01.01.2009"}});
    // Takes GRID1 from 40 rows to 39, so the row count checked after clearing shows that the
    // missing row was really put back.
    w->GRID1->RemoveItem(2);

    w->temizle();

    // Names of text boxes and combo boxes together; both loops below look themselves up in this
    // one list. A control that temizle should empty has to be added here, otherwise it is expected
    // to keep its marker text.
    const QStringList emptied{"CmbPetCr", "TxtRow4", "CmbPet", "CmbStk", "CmbYktBrm", "TxtPetAck", "CmbDp",
                              "TxtKSNo", "TxtPozNo", "TxtYukAdr", "TxtBosAdr", "TxtKnt", "CmbSfr", "CmbPlk",
                              "CmbPlk2", "CmbGon", "CmbAl", "CmbYuk", "CmbBos", "TxtMsf", "TxtIrs", "CmbMasraf",
                              "CmbAlFrm", "CmbMl", "TxtMktr", "CmbBrm", "TxtMktrKg", "TxtTutar", "TxtEvrNo",
                              "TxtMsrfTtr", "CmbBosIlce", "CmbYukIlce", "SfrNo", "TxtBrmFyt", "CmbGmrk1",
                              "CmbGmrkAdr1", "CmbGmrk2", "CmbGmrkAdr2"};
    const core::NumberFormats& f = core::formats();
    QMap<QString, QString> written{{"TxtAdr1", "0"}, {"TxtAdr2", "0"},
                                   {"TxtMktr1", text::formatNumber(0, f.QuantityFormat)},
                                   {"TxtPetBf", "0,00"}, {"TxtPetTtr", "0,00"},
                                   // The totals of the emptied grids.
                                   {"TxtTpKg", "0"}, {"TxtPet", text::formatNumber(0, f.QuantityFormat)}};
    for (const char* ytl : {"TxtTpTtr", "TxtMsYtl", "TxtAvMsrf", "TxtTpAv", "TxtTpAvA", "TxtFark", "TxtPetTp"})
        written.insert(ytl, text::formatNumber(0, f.LocalAmountFormat));
    for (const char* usd : {"TxtMsUsd", "TxtAvMsrfUsd", "TxtTpAvUsd", "TxtTpAvAUsd", "TxtFarkUsd"})
        written.insert(usd, text::formatNumber(0, f.Currency1AmountFormat));
    for (const char* euro : {"TxtMsEuro", "TxtAvMsrfEur", "TxtTpAvEur", "TxtTpAvAEur", "TxtFarkEur"})
        written.insert(euro, text::formatNumber(0, f.Currency2AmountFormat));
    for (ui::TextBox* b : controls<ui::TextBox>(w)) {
        const QString n = b->objectName();
        // Three outcomes in this order: emptied, written with a given value, or untouched with its
        // marker. TxtSfrNo is in neither list, so temizle must keep the shipment number; "Yeni" is
        // what empties it.
        const QString expected = emptied.contains(n) ? QString() : written.value(n, QStringLiteral("X-") + n);
        EXPECT_EQ(b->text(), expected) << n.toStdString();
    }
    for (ui::ComboBox* c : controls<ui::ComboBox>(w)) {
        const QString n = c->objectName();
        EXPECT_EQ(c->text(), emptied.contains(n) ? QString() : QStringLiteral("X-") + n) << n.toStdString();
    }
    EXPECT_EQ(w->CmbMl->listCount(), 1);   // lists stay
    // The fuel date follows the shipment date first, then the working date, as every reset date.
    const QStringList reset{"DtPet", "DtSefer", "DtIrs", "DtMsrf", "DTC", "DTV"};
    // DtBos, DtVade and DTAv are not among the reset dates and must still show 17.05.2008 after
    // clearing.
    for (ui::DatePicker* d : controls<ui::DatePicker>(w))
        EXPECT_EQ(d->value(), reset.contains(d->objectName()) ? workDate() : old) << d->objectName().toStdString();
    EXPECT_TRUE(w->BtnEkle->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    // temizle leaves the flag as it was. A caller that starts a new shipment has to reset it, as
    // "Yeni" does; otherwise the next exit would ask about lines that are gone.
    EXPECT_EQ(w->UnsavedChanges, 1);
    EXPECT_EQ(w->BtnKyt->text(), "Kaydet");
    // Every grid empty with its headers, and every line row back.
    for (ui::FlexGrid* g : {w->GRID1, w->GRID2, w->GRID3, w->GRID4}) EXPECT_TRUE(g->TextMatrix(1, g == w->GRID4 ? 2 : g == w->GRID3 ? 1 : 0).isEmpty());
    EXPECT_EQ(w->GRID1->Rows(), SEFERTANIM::Grid1Rows);
    EXPECT_EQ(headers(w->GRID3).at(1), "Tarih");
    EXPECT_TRUE(w->GRID1->TextMatrix(1, grid1::AmountYtl).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ShipmentEntry, NewShipmentAndNewLoadLine) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtSfrNo->setText(QStringLiteral("12"));
    w->CmbAraci->setText(QStringLiteral("ARACI FİRMA"));
    // Disabled beforehand so that its being enabled again can be seen as the work of "Yeni".
    w->BtnSil->setEnabled(false);
    w->UnsavedChanges = 1;
    messages.answer(ui::Answer::Yes);   // the unsaved line may go
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::NewQuestion});
    // The number and the intermediary box are left alone by temizle, so these two checks cover
    // what "Yeni" does beyond it, together with the flag going back to 0.
    EXPECT_TRUE(w->TxtSfrNo->text().isEmpty());
    EXPECT_TRUE(w->CmbAraci->text().isEmpty());
    EXPECT_TRUE(w->BtnSil->isEnabled());
    EXPECT_EQ(w->UnsavedChanges, 0);
    EXPECT_EQ(w->BtnKyt->text(), "Kayıt");
    EXPECT_EQ(QApplication::focusWidget(), w->TxtIrs);

    // "Yeni Yük" empties the line editor and the carnet, keeps the header.
    w->TxtIrs->setText(QStringLiteral("TR123"));
    w->CmbGon->setText(QStringLiteral("GÖNDEREN"));
    w->TxtTutar->setText(QStringLiteral("5,00"));
    w->TxtRow->setText(QStringLiteral("3"));
    w->CmbPr->setText(QStringLiteral("USD"));
    w->CmbPlk->setText(QStringLiteral("34 AB 12"));
    keys::click(w->Command6);
    keys::settle();
    // The static_cast requires every control in this list to be a ui::TextBox. Combo boxes such as
    // CmbGon are therefore checked separately.
    for (QWidget* c : QList<QWidget*>{w->TxtIrs, w->TxtTutar, w->TxtRow}) EXPECT_TRUE(static_cast<ui::TextBox*>(c)->text().isEmpty());
    EXPECT_TRUE(w->CmbGon->text().isEmpty());
    // The currency returns to its starting value YTL instead of being emptied, so the next load
    // line begins with a valid currency.
    EXPECT_EQ(w->CmbPr->text(), "YTL");
    EXPECT_EQ(w->CmbPlk->text(), "34 AB 12");
}

TEST_F(ShipmentEntry, TheFuelOptionsAndTheFuelEditorsNew) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->CmbPet->addItem(QStringLiteral("PETROL A.Ş."));
    w->CmbPet->setText(QStringLiteral("PETROL A.Ş."));
    // The options work in two pairs. Option2 and Option3 lock and open the fuel firm, Option1 and
    // Option4 the customer account. Locking also clears the box, so a firm chosen earlier cannot
    // stay behind in a box the user can no longer edit.
    keys::click(w->Option2);   // Depodan
    EXPECT_FALSE(w->CmbPet->isEnabled());
    EXPECT_EQ(w->CmbPet->listCount(), 0);
    EXPECT_TRUE(w->CmbPet->text().isEmpty());
    keys::click(w->Option3);   // Firmadan
    EXPECT_TRUE(w->CmbPet->isEnabled());
    keys::click(w->Option4);   // Dış Araç
    EXPECT_TRUE(w->CmbPetCr->isEnabled());
    w->CmbPetCr->setText(QStringLiteral("MÜŞTERİ"));
    keys::click(w->Option1);   // Firma Aracı
    EXPECT_FALSE(w->CmbPetCr->isEnabled());
    EXPECT_TRUE(w->CmbPetCr->text().isEmpty());

    w->DtSefer->setValue(QDate(2009, 2, 3));
    w->CmbStk->setText(QStringLiteral("MOTORİN"));
    w->TxtMktr1->setText(QStringLiteral("12"));
    w->TxtRow4->setText(QStringLiteral("2"));
    w->CmbDp->setText(QStringLiteral("01 MERKEZ"));
    keys::click(w->StyleButon11);
    EXPECT_TRUE(w->CmbStk->text().isEmpty());
    EXPECT_TRUE(w->TxtRow4->text().isEmpty());
    EXPECT_EQ(w->TxtMktr1->text(), text::formatNumber(0, core::formats().QuantityFormat));
    EXPECT_EQ(w->TxtPetTtr->text(), "0,00");
    // The fuel date returns to the shipment's date, here 03.02.2009, and not to the working date.
    EXPECT_EQ(w->DtPet->value(), QDate(2009, 2, 3));
    EXPECT_EQ(w->CmbDp->text(), "01 MERKEZ");   // the warehouse stays
}

// Opened under read-only rights every writing control is disabled and stays
// so; its procedures called directly write nothing. Full rights bring them back.
TEST_F(ShipmentEntry, ReadOnlyRightsDisableEveryWritingControl) {
    // Of the two figures in a right, the first lets the window open and the second allows writing:
    // 1, 0 opens it locked, and 1, 1 further down opens it with its controls enabled.
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("SEFERTANIM"), 1, 0}}});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Takes the window as a parameter because the test opens a second one later, and pointers
    // gathered from the first would no longer be valid after it closes.
    const auto writingOf = [](SEFERTANIM* w) {
        return QList<QWidget*>{w->BtnKyt, w->BtnSil, w->BtnYeni, w->Command1, w->BtnEkle, w->BtnEkleMsrf,
                               w->Command2, w->StyleButon8, w->StyleButon10, w->StyleButon4, w->StyleButon6};
    };
    for (QWidget* c : writingOf(w)) EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->fullRights());
    db::Connection& c = company(QStringLiteral("TEST"));
    const char* const tables[] = {"Sefer_H_Yd", "Sefer_Kur", "Masraf_H_Yd", "Kayit", "Evr"};
    const auto rows = [&] {
        QList<int> out;
        for (const char* table : tables) out << count(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        return out;
    };
    const QList<int> before = rows();
    // A marker for the direct calls that follow. With full rights BtnYeniClick would empty this
    // box; here the 7 must survive, which shows that the procedure checks the rights itself and
    // does not rely on its button being disabled.
    w->TxtSfrNo->setText(QStringLiteral("7"));
    w->BtnYeniClick();   // as the menu's new-shipment would
    w->YENYUK();         // clears the editor but enables no writing control
    // With full rights temizle enables BtnEkle and Command1 again, so it is the call most likely
    // to open a locked window. The loop after it checks the controls once more.
    w->temizle();
    for (QWidget* c : writingOf(w)) EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w->TxtSfrNo->text(), "7");
    EXPECT_EQ(rows(), before);
    // The exit button is not among the writing controls and still works under read-only rights.
    // The window is closed before the right is changed, so the full rights are tested on a newly
    // opened one.
    keys::click(w->Command3);
    keys::settle();

    setRight(QStringLiteral("SEFERTANIM"), 1, 1);
    w = open();
    ASSERT_NE(w, nullptr);
    for (QWidget* c : writingOf(w)) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->fullRights());
}

// Pictures of the four pages for the documentation, taken only when asked for.
TEST_F(ShipmentEntry, Screenshots) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    // GTEST_SKIP leaves the test at once and reports it as skipped, so an ordinary run opens no
    // maximised window and writes no files.
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    frame->showMaximized();
    keys::settle();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    for (int page = 0; page < 4; ++page) {
        w->TabKontrol1->setTab(page);
        keys::settle();
        // Inside the main window's work area the surrounding subwindow is grabbed, which brings
        // the title bar into the picture; otherwise the window itself is used. Both branches are
        // cast to QWidget* because the conditional needs one common type.
        QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
        // Pages count from 0 and the file names from 1, so the four pictures end in 1 to 4. A
        // later run with the same folder writes over them.
        framed->grab().save(dir + QStringLiteral("/shipment-entry-%1.png").arg(page + 1));
    }
}
