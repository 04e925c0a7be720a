// "Ekle", the grid click and "Sil" of the shipment entry window as a person
// uses them: the checks, the money cells, the places turned into codes (cities
// and routes added), editing a picked line, picking saved lines and removing
// them; rows checked in SQL.
#include <QDate>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/forms/wheel.h"
#include "platform/text/format.h"
#include "platform/text/input.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_basis.h"
#include "shipment/store_lines.h"
#include "support/failureinjection.h"
#include "support/ledger.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace loadlinestest {

// A load line as the editor holds it.
struct Line {
    // The defaults form a line that passes the checks of "Ekle", so a test changes just the fields
    // it is about. Both cities and the goods are in the tables after the fixture's constructor, so
    // adding the default line writes no city, only a route if none matches.
    QString currency = QStringLiteral("YTL");
    QString sender = QStringLiteral("GÖNDEREN A.Ş."), receiver = QStringLiteral("ALICI GMBH");
    QString loading = QStringLiteral("TÜRKİYE"), loadingCity = QStringLiteral("İSTANBUL");
    QString unloading = QStringLiteral("ALMANYA"), unloadingCity = QStringLiteral("KÖLN");
    QString distance = QStringLiteral("2500");
    // The first five characters are the goods code, as savedLine() cuts it; the name follows after
    // blanks.
    QString goods = QStringLiteral("20001   TEKSTİL");
    QString quantity = QStringLiteral("10"), unit = QStringLiteral("KG"), weight = QStringLiteral("1000");
    // Numbers are typed with a decimal comma, and the three fit together: quantity 10 x price 2,5
    // = amount 25,00. A test that changes one of them may need to change the others.
    QString price = QStringLiteral("2,5"), amount = QStringLiteral("25,00");
    // The number in front is the transport type: a route added from this line has 1 in Tasima_Tur.
    QString type = QStringLiteral("1 - Avrupa - İhracat");
};

// Compared whole with the texts shown. The question comes before anything is removed, kRemovalDone
// after it, so a list with the question alone means the removal did not finish.
const QString kRemovalQuestion = QStringLiteral("Seçili Yük Sefer Hareketinden Silinecek. Devam Edilsin mi?");
const QString kRemovalDone = QStringLiteral("Silme İşlemi Tamamlandı.");

// Takes the row's cells from column 0 on. Joined without a separator they give "" exactly when no
// cell holds anything, which is how the refusal tests show that not even part of a line was
// written.
QStringList lineCells(const ui::FlexGrid* g, int row) {
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(row, c);
    return out;
}

}  // namespace loadlinestest

using namespace loadlinestest;

// Base of the tests below. A test opens the window, brings lines in through the editor (fill, add)
// or straight into the grid (gridLine, savedLine), then acts through the buttons and reads the
// grid, the messages, the reported error numbers and the tables. Lines from gridLine() bypass
// "Ekle", so they bring no route or city and do not count as unsaved changes.
class LoadLines : public WindowTest {
protected:
    // Logs in first, then fills the company's tables with what the lines refer to. The counts and
    // codes expected further down rest on these rows, so a city added here changes them.
    LoadLines() {
        logIn();
        db::Connection& c = db();
        testshipments::addPlace(c, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        testshipments::addPlace(c, QStringLiteral("33"), QStringLiteral("FRANSA"), 0);
        // These two bring Plk_Kod_Yi to the 83 rows the tests expect. 101 is the highest code, so
        // the first city a line adds gets 102 and the next 103.
        c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('49', 'KÖLN', '100'), "
                                 "('33', 'PARİS', '101')"));
        // 20001 and 20002 are two ordinary kinds of goods; 90001 begins with "90", which the
        // groupage test needs.
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                                 "('20002', 'CAM'), ('90001', 'KARIŞIK')"));
    }
    db::Connection& db() { return company(QStringLiteral("TEST")); }
    // The default rates, 1,5 for USD and 2 for EURO, are behind the money cells expected below. A
    // gtest ASSERT cannot be used in a function that returns a value, so a failure here does not
    // stop the test; callers assert the pointer themselves before using it.
    SEFERTANIM* open(const QString& usd = QStringLiteral("1,5000"), const QString& euro = QStringLiteral("2,0000")) {
        SEFERTANIM* w = testshipments::openFromDashboard(usd, euro);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The editor filled as the pickers and boxes leave it, the focus in the carnet box.
    static void fill(SEFERTANIM* w, const Line& l) {
        // Sets the boxes directly, without the Enter steps that calculate between them, so price
        // and amount stay exactly as given. The customs, address, intermediary and date boxes are
        // not touched and keep what the test put there.
        w->CmbPr->setText(l.currency);
        w->CmbGon->setText(l.sender);
        w->CmbAl->setText(l.receiver);
        w->CmbYuk->setText(l.loading);
        w->CmbYukIlce->setText(l.loadingCity);
        w->CmbBos->setText(l.unloading);
        w->CmbBosIlce->setText(l.unloadingCity);
        w->TxtMsf->setText(l.distance);
        w->CmbMl->setText(l.goods);
        w->TxtMktr->setText(l.quantity);
        w->CmbBrm->setText(l.unit);
        w->TxtMktrKg->setText(l.weight);
        w->TxtBrmFyt->setText(l.price);
        w->TxtTutar->setText(l.amount);
        w->CmbTasTur->setText(l.type);
        // The click on "Ekle" then moves the focus to the button, and a line that goes in brings
        // it back to TxtIrs. The tests tell the two outcomes apart by this.
        keys::focus(w->TxtIrs);
    }
    static void add(SEFERTANIM* w) {
        keys::click(w->BtnEkle);
        keys::settle();
    }
    static void pick(SEFERTANIM* w, int row) {
        // Rows are counted here as TextMatrix counts them, with the captions in row 0, while
        // clickCell counts from the first line. pick(w, 3) therefore clicks cell row 2, and the
        // window shows "3" in TxtRow.
        keys::clickCell(w->GRID1, row - 1, 0);
        keys::settle();
    }
    // Picks the row, then drops the messages so far, so that the list afterwards holds those of
    // the removal alone. The Yes has to be in place before the click, because the question is
    // asked during it. For a No, or a row reached without a click, the tests go through the steps
    // themselves.
    void remove(SEFERTANIM* w, int row) {
        pick(w, row);
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->Command1);
        keys::settle();
    }
    // The table name goes into the SQL as it is, so pass fixed names only.
    int rows(const QString& table) { return count(db(), "SELECT COUNT(*) FROM " + table); }
    // Gives the routes in the order they were added, each as loading country, unloading country,
    // loading city, unloading city, distance and type. The default line gives
    // "0052|49|34|100|2500|1".
    QStringList routes() {
        QStringList out;
        db().each(QStringLiteral("SELECT Yuk_Ulke, Bos_Ulke, Yuk_Yeri, Bos_Yeri, MESAFE, Tasima_Tur FROM Guzergah "
                                 "ORDER BY ID"),
                  {}, [&](const db::Row& r) {
                      // The distance goes through text::format so that it reads as in the grid,
                      // 2600,5 with a comma.
                      out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3),
                                         text::format(r[4], QString()), r.text(5)}.join('|');
                  });
        return out;
    }
    // Looks the city up by its name alone, so the name must stand once in the table for the answer
    // to mean anything.
    QString cityCode(const QString& name) {
        return db().scalar(QStringLiteral("SELECT Plaka_Kod FROM Plk_Kod_Yi WHERE il = ?"), {name}).toString();
    }
    QString cityCountry(const QString& name) {
        return db().scalar(QStringLiteral("SELECT Ulke_Kod FROM Plk_Kod_Yi WHERE il = ?"), {name}).toString();
    }
    // A line invoiced as the invoicing window leaves it: a live sale under its invoice number.
    void invoice(qint64 line) {
        // The number comes from the line's own Kayit_No, so two invoiced lines in one test have
        // different invoices. The sale and the load line are tied by this text alone: it is the
        // posting's documentNumber and then the line's Ftr_No.
        const QString number = QStringLiteral("F-%1").arg(line);
        testledger::seededMoneyLine(db(), core::Posting{.date = QDate(2009, 3, 4),
                                                        .debit = {120, QStringLiteral("01"), QStringLiteral("A1")},
                                                        .credit = {600, QStringLiteral("01"), QStringLiteral("001")},
                                                        .documentType = 1,
                                                        .documentNumber = number,
                                                        .transactionType = 2,
                                                        .amountLocal = 25});
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_No = ? WHERE Kayit_No = ?"), {number, line});
    }
    // A saved line of shipment 5 with its revenue header, and its grid row as
    // the loader shows it, the window holding it as a load would (its basis).
    qint64 savedLine(SEFERTANIM* w, int row, const QString& goods, int grupaj = 0, int invoiced = 0) {
        // Writes the line to the tables first and to the grid last. The shipment is always number
        // 5, whatever TxtSfrNo holds; a test that needs the box to agree sets it itself.
        shipment::store::LoadLine l;
        l.Sefer_No = 5;
        l.Grupaj = grupaj;
        // Cuts the code from the grid's text, so "20001   TEKSTİL" and the same with a blank at
        // the end are stored under one code but stay different texts in the grid.
        l.Mal_Kodu = goods.left(5);
        const qint64 k = testshipments::writeLoadLine(db(), l);
        // Ftr is set on its own after the insert. An invoiced line gets its posting and invoice
        // number as well, so flag, number and ledger agree.
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = ? WHERE Kayit_No = ?"), {invoiced, k});
        if (invoiced) invoice(k);
        gridLine(w, row, goods, QString::number(k));
        // The basis is noted after the flag and the invoice number are stored, so it matches the
        // row as it stands in the table. With several lines, the last call notes the rows of the
        // whole shipment again, the earlier lines included.
        w->ShownBasis.notePosting(db(), k);
        w->ShownBasis.noteRows(db(), shipment::store::rows::LoadLines, l.Sefer_No);
        return k;
    }
    // Fills columns 0 to 29 of one row. An empty kayit leaves the entry number blank, which marks
    // a line that was never saved. The debtor is "G" and there is no delivery date, so tests that
    // need others overwrite those cells.
    static void gridLine(SEFERTANIM* w, int row, const QString& goods, const QString& kayit = {}) {
        const QString day = text::displayDate(QDate(2009, 3, 4));
        // A USD line at the default rates: the price 3,75 is 2,50 x 1,5, and 1.500,00 YTL is
        // 1.000,00 USD at 1,5 and 750,00 EURO at 2.
        const QStringList cells{"GÖNDEREN A.Ş.", "ALICI GMBH", "TÜRKİYE", "İSTANBUL", "ALMANYA", "KÖLN", goods,
                                "10", "KG", "1000", "3,75", "1.500,00", "1.000,00", "750,00", "2500", "G", kayit,
                                "K1", day, "USD", "", "", "", day, "", "", day, "0", "0", ""};
        for (int c = 0; c < cells.size(); ++c) w->GRID1->setTextMatrix(row, c, cells[c]);
    }
};

// ---- the checks ---------------------------------------------------------------------------------

// Each case empties (or blanks) one box of a valid line; the first failing
// check's message alone is shown, nothing is written, and only the last check
// moves the focus.
TEST_F(LoadLines, TheChecksInTheirOrder) {
    // change works on a fresh default line, so a case shows the effect of its own edit and not of
    // an earlier one.
    struct Case {
        const char* name;
        std::function<void(Line&)> change;
        QString message;   // empty: the line is added
        const char* focused = nullptr;   // the box a message puts the focus on; nullptr: "Ekle" keeps it
    };
    // One character over the limit of 255 that the messages name.
    const QString tooLong(256, QLatin1Char('K'));
    // The case without currency and sender shows that the currency is checked first. Types 0, 12
    // and -3 are refused although they are numbers, so the number must also be in range. The NUL
    // case has 256 characters but passes, because control characters are taken out before the
    // length is checked. Blanks count as empty for cities, unit and type, but not for the sender.
    const QList<Case> cases = {
        {"no currency", [](Line& l) { l.currency.clear(); }, "Lütfen Para Birimini Belirtiniz"},
        {"an unknown currency", [](Line& l) { l.currency = "GBP"; }, "Lütfen Para Birimini Belirtiniz"},
        {"no currency nor sender", [](Line& l) { l.currency.clear(); l.sender.clear(); },
         "Lütfen Para Birimini Belirtiniz"},
        {"no sender", [](Line& l) { l.sender.clear(); }, "Lütfen Gönderen Bilgilerini giriniz"},
        {"no receiver", [](Line& l) { l.receiver.clear(); }, "Lütfen Alıcı Bilgilerini giriniz"},
        {"no loading place", [](Line& l) { l.loading.clear(); }, "Lütfen Yükleme Yeri Bilgilerini giriniz"},
        {"no unloading place", [](Line& l) { l.unloading.clear(); }, "Lütfen Boşaltma Yeri Bilgilerini giriniz"},
        {"no distance", [](Line& l) { l.distance.clear(); }, "Lütfen Mesafe Bilgisini giriniz", "TxtMsf"},
        {"no goods", [](Line& l) { l.goods.clear(); }, "Lütfen Yük Bilgisini giriniz"},
        {"no weight", [](Line& l) { l.weight.clear(); }, "Lütfen Miktar Bilgisini giriniz"},
        {"no amount", [](Line& l) { l.amount.clear(); }, "Lütfen Tutar Bilgisini giriniz"},
        {"no loading city", [](Line& l) { l.loadingCity.clear(); }, "Lütfen Şehir Bilgilerini giriniz"},
        {"an unloading city of blanks", [](Line& l) { l.unloadingCity = "   "; }, "Lütfen Şehir Bilgilerini giriniz"},
        {"a unit of blanks", [](Line& l) { l.unit = "  "; }, "Lütfen Yük Birimini giriniz."},
        {"a transport type of blanks", [](Line& l) { l.type = " "; }, "Lütfen Taşıma Türünü giriniz.", "CmbTasTur"},
        {"transport type 0", [](Line& l) { l.type = "0"; }, "Lütfen Taşıma Türünü giriniz.", "CmbTasTur"},
        {"transport type 12", [](Line& l) { l.type = "12 - Avrupa"; }, "Lütfen Taşıma Türünü giriniz.", "CmbTasTur"},
        {"transport type -3", [](Line& l) { l.type = "-3"; }, "Lütfen Taşıma Türünü giriniz.", "CmbTasTur"},
        {"a sender too long", [&](Line& l) { l.sender = tooLong; }, "Gönderen Ünvanı En Fazla 255 Karakter Olabilir.",
         "CmbGon"},
        {"an unloading city too long", [&](Line& l) { l.unloadingCity = tooLong; },
         "Varış Şehir En Fazla 255 Karakter Olabilir.", "CmbBosIlce"},
        {"goods too long", [&](Line& l) { l.goods = "20001" + tooLong; }, "Yük Cinsi En Fazla 255 Karakter Olabilir.",
         "CmbMl"},
        {"a unit too long", [&](Line& l) { l.unit = tooLong; }, "Birim En Fazla 255 Karakter Olabilir.", "CmbBrm"},
        {"255 characters and a NUL pass", [&](Line& l) { l.sender = tooLong.left(255) + QChar(u'\0'); }, ""},
        {"a sender of blanks passes", [](Line& l) { l.sender = "  "; }, ""},
        {"a distance of 0 passes", [](Line& l) { l.distance = "0"; }, ""},
    };
    // A new window for each case, since a refused line stays in the editor and a line that went in
    // would push the next one to row 2.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        Line l;
        k.change(l);
        fill(w, l);
        messages.clear();
        add(w);
        if (k.message.isEmpty()) {
            EXPECT_EQ(messages.texts(), QStringList{});
            // The sender is compared without its control characters because of the NUL case; for
            // the other passing cases this changes nothing.
            EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), text::withoutControls(l.sender));
            EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Distance), l.distance);
            EXPECT_EQ(keys::focusedName(), "TxtIrs");
        } else {
            // The whole list is compared, so a second message from a later check would fail the
            // case.
            EXPECT_EQ(messages.texts(), QStringList{k.message});
            EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "");
            EXPECT_EQ(w->CmbGon->text(), l.sender);   // the editor kept
            EXPECT_EQ(keys::focusedName(), k.focused ? k.focused : "BtnEkle");
        }
        EXPECT_EQ(reportedNumbers(), QList<int>{});
        ui::forms().unload<SEFERTANIM>();
        // The cases that pass add a route; it is removed so that the next case starts with none.
        db().execute(QStringLiteral("DELETE FROM Guzergah"));
    }
    // No case adds a city: the refused lines stop before that, and the lines that pass name cities
    // already there.
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
}

// Control characters pasted into the editor never reach the grid, nor the
// city the line adds; the goods are found without them.
TEST_F(LoadLines, ControlCharactersAreStrippedFromTheLine) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    // The NUL goes in as a QChar, because inside a plain literal it would end the text.
    l.sender = "GÖNDEREN" + QString(QChar(u'\0')) + " A.Ş.";
    // The control character stands before the goods code, so the first five characters would no
    // longer be 20001 if the line were looked up as typed.
    l.goods = QChar(u'\x02') + l.goods;
    l.unit = "K" + QString(QChar(u'\t')) + "G";
    // BONN is not among the cities, so this line adds it. The count below looks for the bare name
    // and would be 0 had the last character been stored with it.
    l.unloadingCity = "BONN" + QString(QChar(u'\x7f'));
    fill(w, l);
    messages.clear();
    add(w);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "GÖNDEREN A.Ş.");
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Goods), "20001   TEKSTİL");
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Unit), "KG");
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::UnloadCity), "BONN");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Plk_Kod_Yi WHERE il = 'BONN'"), 1);
    EXPECT_EQ(reportedNumbers(), QList<int>{});
}

TEST_F(LoadLines, AnEmptyPriceBecomesZero) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    // An empty price, unlike an empty amount, raises no message. The amount stays as typed, 25,00:
    // it is not worked out again from the price of 0.
    l.price.clear();
    fill(w, l);
    add(w);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::UnitPrice), "0,00");
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::AmountYtl), "25,00");
}

// ---- the money cells -----------------------------------------------------------------------------

// Price 2,3456 and amount 1000 at 1,5 USD and 2 EURO: column 10 the price in YTL
// with the line currency's price decimals, 11 the YTL amount, 12 and 13 that
// amount divided out.
TEST_F(LoadLines, TheMoneyCellsByCurrencyAndPriceDecimals) {
    struct Case {
        QString currency;
        int priceDecimals;
        QStringList cells;   // columns 10 to 13, then 19
    };
    // EURO at 2 decimals: 2,3456 x 2 = 4,6912, shown as 4,69. Rounding the price before
    // multiplying would give 2,35 x 2 = 4,70, so the case also fixes the order. The amount is 1000
    // x 2 = 2.000,00 YTL, then 2000 / 1,5 = 1.333,33 USD and 2000 / 2 = 1.000,00 EURO.
    const QList<Case> cases = {
        {"YTL", 2, {"2,35", "1.000,00", "666,67", "500,00", "YTL"}},
        {"USD", 2, {"3,52", "1.500,00", "1.000,00", "750,00", "USD"}},
        {"EURO", 2, {"4,69", "2.000,00", "1.333,33", "1.000,00", "EURO"}},
        {"YTL", 4, {"2,3456", "1.000,00", "666,67", "500,00", "YTL"}},
        {"USD", 4, {"3,5184", "1.500,00", "1.000,00", "750,00", "USD"}},
        {"EURO", 4, {"4,6912", "2.000,00", "1.333,33", "1.000,00", "EURO"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.currency + " " + QString::number(k.priceDecimals)).toStdString());
        db().execute(QStringLiteral("UPDATE PARATANIM SET FIYATKURUS = ?, DVZ1FIYATKURUS = ?, DVZ2FIYATKURUS = ?"),
                     {k.priceDecimals, k.priceDecimals, k.priceDecimals});
        // Must come after the update and before the window opens, so that the window formats with
        // this case's decimals.
        core::LoadNumberFormats(db());
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        Line l;
        l.currency = k.currency;
        l.price = "2,3456";
        l.amount = "1000";
        fill(w, l);
        add(w);
        // The inner parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        EXPECT_EQ((QStringList{w->GRID1->TextMatrix(1, grid1::UnitPrice), w->GRID1->TextMatrix(1, grid1::AmountYtl),
                               w->GRID1->TextMatrix(1, grid1::AmountUsd), w->GRID1->TextMatrix(1, grid1::AmountEuro),
                               w->GRID1->TextMatrix(1, grid1::PriceCurrency)}),
                  k.cells);
        // With one line in the grid, the total box equals that line's YTL amount, not the amount
        // in its own currency.
        EXPECT_EQ(w->TxtTpTtr->text(), k.cells[1]);
        ui::forms().unload<SEFERTANIM>();
    }
}

// The whole row of a line, and the editor afterwards: emptied, the header, the
// debtor option and the delivery date carried over.
TEST_F(LoadLines, TheRowAndTheClearedEditor) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtIrs->setText("K-7");
    w->DtIrs->setValue(QDate(2009, 5, 6));
    // The click switches the delivery date on, so that the date set next reaches the row; an
    // unticked box leaves that column empty.
    keys::click(w->ChkBos);
    w->DtBos->setValue(QDate(2009, 5, 9));
    w->OpAl->setValue(true);
    w->CmbGmrk1->setText("KAPIKULE");
    w->CmbGmrkAdr1->setText("EDİRNE");
    w->TxtAdr1->setText("12");
    // The blanks around the intermediary are taken off on the way to the grid, unlike those around
    // a country name, which stay.
    w->CmbAraci->setText("  ARACI  ");
    fill(w, Line{});
    add(w);
    // 25,00 YTL gives 25 / 1,5 = 16,67 USD and 25 / 2 = 12,50 EURO. The entry number in column 16
    // is empty because the line is not saved yet, and the "A" before it comes from OpAl. The first
    // address id is 12; the second was not set and stays empty.
    EXPECT_EQ(lineCells(w->GRID1, 1),
              (QStringList{"GÖNDEREN A.Ş.", "ALICI GMBH", "TÜRKİYE", "İSTANBUL", "ALMANYA", "KÖLN", "20001   TEKSTİL",
                           "10", "KG", "1000", "2,50", "25,00", "16,67", "12,50", "2500", "A", "", "K-7",
                           "06.05.2009", "YTL", "09.05.2009", "KAPIKULE", "EDİRNE",
                           text::displayDate(w->DTC->value()), "", "", text::displayDate(w->DTV->value()), "12", "",
                           "ARACI"}));
    EXPECT_EQ(w->UnsavedChanges, 1);
    // Boxes from different parts of the editor, among them ones fill() does not set: left-over
    // customs or address values would go into the next line unseen.
    for (QString t : {w->CmbGon->text(), w->CmbYuk->text(), w->CmbYukIlce->text(), w->CmbMl->text(),
                      w->TxtTutar->text(), w->TxtAdr1->text(), w->CmbGmrk1->text(), w->CmbAraci->text()})
        EXPECT_EQ(t, "");
    EXPECT_EQ(w->CmbPr->text(), "YTL");
    EXPECT_EQ(w->TxtIrs->text(), "K-7");
    EXPECT_TRUE(w->OpAl->value());
    EXPECT_EQ(w->ChkBos->value(), 1);
    EXPECT_EQ(w->DtBos->value(), QDate(2009, 5, 9));
    EXPECT_EQ(keys::focusedName(), "TxtIrs");
    EXPECT_EQ(w->TxtTpTtr->text(), "25,00");
    // The next line goes to row 2.
    fill(w, Line{});
    // With no row picked, "Ekle" takes the first free row and leaves row 1 alone.
    add(w);
    EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::Sender), "GÖNDEREN A.Ş.");
}

// ---- places, cities and routes ------------------------------------------------------------------

TEST_F(LoadLines, KnownPlacesAndRouteWriteNothing) {
    // The very route of the default line: TÜRKİYE 0052, İSTANBUL 34, ALMANYA 49, KÖLN 100, 2500,
    // type 1.
    db().execute(QStringLiteral("INSERT INTO Guzergah (Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, MESAFE) "
                                "VALUES (1, '0052', '34', '49', '100', 2500)"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    fill(w, Line{});
    add(w);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(routes(), QStringList{"0052|49|34|100|2500|1"});
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    // Another type finds the same route; another distance adds one.
    Line other;
    // A route is matched by its places and distance; the type is not part of the match. Type 2
    // therefore reuses the stored route and leaves its type at 1, while 2600,5 adds a second route
    // that takes type 9 from its line.
    other.type = "2 - Avrupa - İthalat";
    fill(w, other);
    add(w);
    other.distance = "2600,5";
    other.type = "9 - Boş Taşıma";
    fill(w, other);
    add(w);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(routes(), (QStringList{"0052|49|34|100|2500|1", "0052|49|34|100|2600,5|9"}));
    // Row 3, because each of the three clicks added a line although only one added a route.
    EXPECT_EQ(w->GRID1->TextMatrix(3, grid1::Distance), "2600,5");
}

TEST_F(LoadLines, MissingCitiesAreAddedWithConsecutiveCodes) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    // The blanks are cut before the lookup and before the city is stored: the country is found as
    // 49, and the new city and its message read MÜNİH.
    l.loading = " ALMANYA ";
    l.loadingCity = " MÜNİH ";
    l.unloading = "FRANSA";
    l.unloadingCity = "LYON";
    fill(w, l);
    add(w);
    // One message for each city added, the loading side first. The codes follow the same order:
    // 102 for MÜNİH, 103 for LYON.
    EXPECT_EQ(messages.texts(), (QStringList{"MÜNİH Şehir Tanımı Kaydedildi.", "LYON Şehir Tanımı Kaydedildi."}));
    EXPECT_EQ(cityCode("MÜNİH"), "102");
    EXPECT_EQ(cityCountry("MÜNİH"), "49");
    EXPECT_EQ(cityCode("LYON"), "103");
    EXPECT_EQ(cityCountry("LYON"), "33");
    EXPECT_EQ(routes(), QStringList{"49|33|102|103|2500|1"});
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::LoadPlace), " ALMANYA ");   // the grid keeps the names as typed
}

TEST_F(LoadLines, ACityKnownUnderAnotherCountryIsUsed) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    l.unloadingCity = "PARİS";   // a city of France, on a line to Germany
    fill(w, l);
    add(w);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    // The route keeps the country typed, 49, beside the code 101 of a city stored under 33. A city
    // is searched by name alone, so PARİS is not added a second time for Germany.
    EXPECT_EQ(routes(), QStringList{"0052|49|34|101|2500|1"});
}

TEST_F(LoadLines, AnUnknownCountryLeavesTheDatabaseUnchanged) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // In the second case the loading side is fine and its city is new, and only the unloading
    // country fails. The unchanged city count below shows that the loading city is not left
    // behind.
    const struct {
        QString loading, unloading, message;
    } cases[] = {{"NARNİA", "ALMANYA", "Çıkış Ülkesi Tanımsız."}, {"ALMANYA", "NARNİA", "Varış Ülkesi Tanımsız."}};
    for (const auto& k : cases) {
        Line l;
        l.loading = k.loading;
        l.loadingCity = "YENİ ŞEHİR";
        l.unloading = k.unloading;
        fill(w, l);
        messages.clear();
        add(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "");
    }
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    EXPECT_EQ(rows("Guzergah"), 0);
}

// ---- editing a picked line ------------------------------------------------------------------------

TEST_F(LoadLines, EkleRewritesThePickedRowAndKeepsItsNumber) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Three lines differing in the sender, so that a rewrite of the wrong row would show.
    for (int i = 0; i < 3; ++i) {
        Line l;
        l.sender = QStringLiteral("GÖNDEREN %1").arg(i + 1);
        fill(w, l);
        add(w);
    }
    // Makes row 3 look like a saved line with a delivery date. The editor has no box for the entry
    // number among those filled here, so "Ekle" has to leave that cell alone when it rewrites the
    // row; a lost 77 would cut the line off from its saved record.
    w->GRID1->setTextMatrix(3, grid1::EntryNo, "77");
    w->GRID1->setTextMatrix(3, grid1::DeliveryDate, "09.05.2009");
    pick(w, 3);
    EXPECT_EQ(w->TxtRow->text(), "3");
    EXPECT_EQ(w->ChkBos->value(), 1);
    keys::click(w->ChkBos);   // the delivery date taken away
    w->CmbGon->setText("YENİ GÖNDEREN");
    keys::focus(w->TxtIrs);
    add(w);
    EXPECT_EQ(w->GRID1->TextMatrix(3, grid1::Sender), "YENİ GÖNDEREN");
    EXPECT_EQ(w->GRID1->TextMatrix(3, grid1::EntryNo), "77");
    EXPECT_EQ(w->GRID1->TextMatrix(3, grid1::DeliveryDate), "");
    // The line was rewritten in place and not added a second time. The empty TxtRow below means
    // that the next "Ekle" adds a new line instead of rewriting row 3 again.
    EXPECT_EQ(w->GRID1->TextMatrix(4, grid1::Sender), "");
    EXPECT_EQ(w->TxtRow->text(), "");
}

// ---- picking ----------------------------------------------------------------------------------------

TEST_F(LoadLines, PickingLocksInvoicedLinesUntilYeniYuk) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    savedLine(w, 1, "20001   TEKSTİL", 0, 1);
    gridLine(w, 2, "20002   CAM");
    // From here on the name open means this entry number and hides the fixture's open(), so the
    // window has to be opened before.
    const qint64 open = savedLine(w, 3, "20002   CAM");
    pick(w, 1);
    EXPECT_FALSE(w->BtnEkle->isEnabled());
    EXPECT_FALSE(w->Command1->isEnabled());
    pick(w, 2);   // not saved: the buttons stay as they are
    EXPECT_FALSE(w->BtnEkle->isEnabled());
    EXPECT_FALSE(w->Command1->isEnabled());
    // Leaves the picked line and gives both buttons back; picking the unsaved row 2 did not.
    keys::click(w->Command6);
    EXPECT_TRUE(w->BtnEkle->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    // Locks the buttons again first, so that the next pick shows that a saved line without an
    // invoice unlocks them.
    pick(w, 1);
    pick(w, 3);   // saved, not invoiced
    EXPECT_TRUE(w->BtnEkle->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_EQ(w->TxtRow->text(), "3");
    EXPECT_GT(open, 0);
    EXPECT_EQ(reportedNumbers(), QList<int>{});
}

// A USD line comes back in YTL; the dispatch date is set and nothing else moves;
// "R" selects the intermediary firm; addresses by their ids, "0" or empty for none.
TEST_F(LoadLines, PickingCopiesTheLineIntoTheEditor) {
    db().execute(QStringLiteral("INSERT INTO Adr (ID, MID1, Adr_Kd, Adres) VALUES (4, 'M1', 'ADRES-1', 'Köln Hafen 3')"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    gridLine(w, 1, "20001   TEKSTİL");
    // The id of the address inserted above. Picking has to turn it into the name in the box and
    // the full address in the tool tip.
    w->GRID1->setTextMatrix(1, grid1::LoadAddress, "4");
    w->GRID1->setTextMatrix(1, grid1::DeliveryDate, "09.03.2009");
    gridLine(w, 2, "20002   CAM");
    w->GRID1->setTextMatrix(2, grid1::Debtor, "R");
    w->GRID1->setTextMatrix(2, grid1::Intermediary, "ARACI LTD");
    w->GRID1->setTextMatrix(2, grid1::LoadAddress, "");
    // Taken before the pick, to compare the shipment date and both rates afterwards: they belong
    // to the header, not to the line.
    const QDate shipmentDate = w->DtSefer->value(), exitDate = w->DTC->value();
    const QString usd = w->TxtDvz1Kur->text(), euro = w->TxtDvz2Kur->text();
    w->CmbPr->setText("USD");
    w->CmbAraci->setText("ÖNCEKİ");

    pick(w, 1);
    // A USD line comes back in USD: the YTL price at the header's rate 1,5.
    EXPECT_EQ(w->CmbPr->text(), "USD");
    // The row holds 1.500,00 YTL and a price of 3,75; at the rate 1,5 these are 1.000,00 and 2,50
    // in USD.
    EXPECT_EQ(w->TxtTutar->text(), "1.000,00");
    EXPECT_EQ(w->TxtBrmFyt->text(), "2,50");
    EXPECT_EQ(w->CmbMl->text(), "20001   TEKSTİL");
    EXPECT_EQ(w->CmbBosIlce->text(), "KÖLN");
    EXPECT_EQ(w->DtIrs->value(), QDate(2009, 3, 4));
    EXPECT_EQ(w->DtBos->value(), QDate(2009, 3, 9));
    EXPECT_EQ(w->ChkBos->value(), 1);
    EXPECT_EQ(w->DtSefer->value(), shipmentDate);
    EXPECT_EQ(w->TxtDvz1Kur->text(), usd);
    EXPECT_EQ(w->TxtDvz2Kur->text(), euro);
    // This date does follow the picked row, which holds 4 March 2009, while the shipment date
    // above stays.
    EXPECT_EQ(w->DTC->value(), QDate(2009, 3, 4));
    EXPECT_NE(exitDate, QDate());
    EXPECT_TRUE(w->OpGon->value());
    EXPECT_EQ(w->CmbAraci->text(), "ÖNCEKİ");   // "G" leaves the intermediary box
    EXPECT_EQ(w->TxtAdr1->text(), "4");
    EXPECT_EQ(w->TxtYukAdr->text(), "ADRES-1");
    EXPECT_EQ(w->TxtYukAdr->toolTip(), "Köln Hafen 3");
    EXPECT_EQ(w->TxtAdr2->text(), "0");
    EXPECT_EQ(w->TxtBosAdr->text(), "");

    pick(w, 2);
    EXPECT_TRUE(w->OpAr->value());
    EXPECT_EQ(w->CmbAraci->text(), "ARACI LTD");
    // Row 2 has no delivery date, so the date box that row 1 filled is hidden and its tick
    // removed. Otherwise adding the line again would give it the date of row 1.
    EXPECT_FALSE(w->DtBos->isVisible());
    EXPECT_EQ(w->ChkBos->value(), 0);
    // An empty address column shows no address, not the one of the line before.
    EXPECT_EQ(w->TxtAdr1->text(), "0");
    EXPECT_EQ(w->TxtYukAdr->text(), "");
    EXPECT_EQ(w->TxtYukAdr->toolTip(), "");
    EXPECT_EQ(w->TxtRow->text(), "2");
    EXPECT_EQ(reportedNumbers(), QList<int>{});
}

// A line picked and added again unchanged keeps its currency and its money
// cells, whatever its currency; picked back, it shows what was typed.
TEST_F(LoadLines, APickedLineComesBackInItsOwnCurrency) {
    // The values survive the way to YTL and back. USD: 2,35 x 1,5 = 3,525 is rounded to two
    // decimals in the grid, and divided by 1,5 it still shows 2,35. EURO: 333,33 x 2 = 666,66, and
    // half of that is 333,33 again.
    const struct {
        const char* currency;
        const char* price;
        const char* amount;
    } cases[] = {{"YTL", "2,35", "1.000,00"}, {"USD", "2,35", "1.000,00"}, {"EURO", "0,73", "333,33"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.currency);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        Line l;
        l.currency = QString::fromLatin1(k.currency);
        l.price = QString::fromLatin1(k.price);
        l.amount = QString::fromLatin1(k.amount);
        fill(w, l);
        add(w);
        // Reads the cells anew at each call, so it serves both before and after the second "Ekle".
        // The currency comes last, which the assertion below relies on.
        const auto money = [&] {
            QStringList out;
            for (int c : {grid1::UnitPrice, grid1::AmountYtl, grid1::AmountUsd, grid1::AmountEuro, grid1::PriceCurrency})
                out << w->GRID1->TextMatrix(1, c);
            return out;
        };
        const QStringList added = money();
        ASSERT_EQ(added.last(), k.currency);
        pick(w, 1);
        EXPECT_EQ(w->CmbPr->text(), k.currency);
        EXPECT_EQ(w->TxtBrmFyt->text(), k.price);
        EXPECT_EQ(w->TxtTutar->text(), k.amount);
        // The row is still picked, so this rewrites row 1. A drift by rounding would show in the
        // money cells, and a second copy in row 2.
        add(w);
        EXPECT_EQ(money(), added);
        EXPECT_EQ(w->GRID1->TextMatrix(2, 0), "");
        ui::forms().unload<SEFERTANIM>();
    }
}

TEST_F(LoadLines, PickingAnEmptyRowLoadsNothing) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    gridLine(w, 1, "20001   TEKSTİL");
    w->CmbGon->setText("YAZILAN");
    // Row 5 lies below the one line in the grid. TxtRow stays empty, so a following "Ekle" adds
    // what was typed and rewrites nothing.
    pick(w, 5);
    EXPECT_EQ(w->CmbGon->text(), "YAZILAN");
    EXPECT_EQ(w->TxtRow->text(), "");
}

// ---- removing ------------------------------------------------------------------------------------------

TEST_F(LoadLines, RemovingALineNeverSavedTouchesOnlyTheGrid) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    gridLine(w, 1, "20001   TEKSTİL");
    gridLine(w, 2, "20002   CAM");
    w->GRID1->setTextMatrix(2, grid1::Sender, "İKİNCİ");
    // One sum for both tables, the load lines and their headers, compared again after the removal.
    const int before = rows("Sefer_H_Yd") + rows("Kayit");
    remove(w, 1);
    EXPECT_EQ(messages.texts(), (QStringList{kRemovalQuestion, kRemovalDone}));
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "İKİNCİ");
    // The row itself leaves the grid and the lines below move up, so the grid is one row shorter.
    EXPECT_EQ(w->GRID1->Rows(), SEFERTANIM::Grid1Rows - 1);
    EXPECT_EQ(w->TxtRow->text(), "");
    // The total is worked out again from the lines that remain: one line of 1.500,00.
    EXPECT_EQ(w->TxtTpTtr->text(), "1.500,00");
    EXPECT_EQ(rows("Sefer_H_Yd") + rows("Kayit"), before);
}

TEST_F(LoadLines, NoKeepsTheLine) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const qint64 k = savedLine(w, 1, "20001   TEKSTİL");
    pick(w, 1);
    // remove() would answer Yes, so the steps are written out with a No.
    messages.answer(ui::Answer::No);
    keys::click(w->Command1);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo), QString::number(k));
    EXPECT_EQ(rows("Sefer_H_Yd"), 1);
}

TEST_F(LoadLines, RemovingASavedLineDeletesItsRowAndHeader) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtSfrNo->setText("5");
    const qint64 k = savedLine(w, 1, "20001   TEKSTİL", 1);
    // A second line of the same shipment with the same goods: it must survive, header included,
    // and move up to row 1.
    const qint64 kept = savedLine(w, 2, "20001   TEKSTİL", 1);
    remove(w, 1);
    EXPECT_EQ(messages.texts(), (QStringList{kRemovalQuestion, kRemovalDone}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = ?", {k}), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ?", {k}), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ?", {kept}), 1);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo), QString::number(kept));
}

// The groupage of the lines that remain: one kind of goods resets the stored
// flag at once, a first line of "90" goods keeps it, a new shipment writes nothing.
TEST_F(LoadLines, TheGroupageOfTheRemainingLines) {
    // The flag is judged by the goods texts left in the grid. After removing CAM from two lines
    // one kind is left, so 0 rows keep the flag. With "20001   TEKSTİL" left once with and once
    // without a blank at the end, the texts differ and count as two kinds, so both rows keep it.
    // In the new shipment the one saved row keeps its flag because the number box is empty.
    const struct {
        const char* name;
        QStringList goods;   // the lines, all saved with Grupaj 1 unless the shipment is new
        QString shipment;
        int removed;
        int keptFlags;   // remaining rows of the shipment with Grupaj 1
    } cases[] = {
        {"two kinds, one removed", {"20001   TEKSTİL", "20002   CAM"}, "5", 2, 0},
        {"the first remaining is 90", {"90001   KARIŞIK", "20002   CAM"}, "5", 2, 1},
        {"goods compared untrimmed", {"20001   TEKSTİL", "20001   TEKSTİL ", "20002   CAM"}, "5", 3, 2},
        {"one kind remains", {"20001   TEKSTİL", "20001   TEKSTİL", "20002   CAM"}, "5", 3, 0},
        {"a new shipment", {"20001   TEKSTİL", "20002   CAM"}, "", 2, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        w->TxtSfrNo->setText(k.shipment);
        for (int i = 0; i < k.goods.size(); ++i) {
            // The line of a new shipment being removed was never saved.
            if (k.shipment.isEmpty() && i + 1 == k.removed)
                gridLine(w, i + 1, k.goods[i]);
            else
                savedLine(w, i + 1, k.goods[i], 1);
        }
        remove(w, k.removed);
        EXPECT_EQ(messages.texts(), (QStringList{kRemovalQuestion, kRemovalDone}));
        // Counts over the whole table, without a shipment number, so it depends on the table being
        // emptied after each case.
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Grupaj = 1"), k.keptFlags);
        ui::forms().unload<SEFERTANIM>();
        // The window is closed before its rows are deleted. Cari_H is cleared along with the
        // headers, so no case starts with postings of the one before.
        db().execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
        db().execute(QStringLiteral("DELETE FROM Kayit"));
        db().execute(QStringLiteral("DELETE FROM Cari_H"));
    }
}

// ---- refusals instead of lost or half-written lines --------------------------------------------------

TEST_F(LoadLines, AZeroRateLeavesTheRowEmptyAndWritesNothing) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // The line is in YTL, but the EURO column still divides by this rate: 25 / 0.
    w->TxtDvz2Kur->setText("0,0000");
    Line l;
    // A city not in the table, so that a city added before the failure would show in the count of
    // 83.
    l.unloadingCity = "DORTMUND";
    fill(w, l);
    add(w);
    EXPECT_EQ(reportedNumbers(), QList<int>{11});
    EXPECT_EQ(lineCells(w->GRID1, 1).join(""), "");
    EXPECT_EQ(w->CmbGon->text(), l.sender);
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    EXPECT_EQ(rows("Guzergah"), 0);
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(LoadLines, AQuantityThatIsNoNumberLeavesTheRowEmpty) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    // No message covers an empty quantity: "Ekle" ends with a reported error and leaves the row
    // blank. In the editor's Enter chain the quantity step turns an empty box into 0 first.
    l.quantity.clear();
    fill(w, l);
    add(w);
    EXPECT_EQ(reportedNumbers(), QList<int>{13});
    EXPECT_EQ(lineCells(w->GRID1, 1).join(""), "");
    EXPECT_EQ(rows("Guzergah"), 0);
}

TEST_F(LoadLines, UnknownGoodsAddNoCity) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    // With both the city and the goods unknown, the message about the goods comes alone and the
    // city is not stored, so a mistyped code leaves no city behind.
    l.unloadingCity = "DORTMUND";
    l.goods = "99999   YOK";
    fill(w, l);
    add(w);
    EXPECT_EQ(messages.texts(), QStringList{"Yük Bilgisi Bulunamadı."});
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    EXPECT_EQ(rows("Guzergah"), 0);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "");
}

TEST_F(LoadLines, AHomeCityAndAForeignCityGetDifferentCodes) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line home;
    home.loadingCity = "YENİ İLÇE";
    fill(w, home);
    add(w);
    Line foreign;
    foreign.unloadingCity = "DORTMUND";
    fill(w, foreign);
    add(w);
    // The new city in Türkiye is stored under 0052, yet its code comes from the same sequence as
    // the foreign ones: 102 here, 103 for DORTMUND. Codes do not start again for another country.
    EXPECT_EQ(cityCountry("YENİ İLÇE"), "0052");
    EXPECT_EQ(cityCode("YENİ İLÇE"), "102");
    EXPECT_EQ(cityCode("DORTMUND"), "103");
}

TEST_F(LoadLines, TheFortiethLineIsRefusedAndStaysInTheEditor) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Row 0 holds the captions, so lines fit in rows 1 to Grid1Rows - 1, and this fills them
    // without a gap.
    for (int row = 1; row < SEFERTANIM::Grid1Rows; ++row) gridLine(w, row, "20001   TEKSTİL");
    Line l;
    l.sender = "KIRKINCI";
    l.unloadingCity = "DORTMUND";
    fill(w, l);
    add(w);
    EXPECT_EQ(reportedNumbers(), QList<int>{9});
    EXPECT_EQ(w->CmbGon->text(), "KIRKINCI");
    EXPECT_EQ(w->CmbBosIlce->text(), "DORTMUND");
    EXPECT_EQ(w->GRID1->Rows(), SEFERTANIM::Grid1Rows);
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    // The rows were written straight into the grid and the refused line changed nothing, so there
    // is nothing to save.
    EXPECT_EQ(w->UnsavedChanges, 0);
}

TEST_F(LoadLines, AnInvoicedLineReachedByKeyboardIsNotRemoved) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    gridLine(w, 1, "20001   TEKSTİL");
    const qint64 k = savedLine(w, 2, "20001   TEKSTİL", 0, 1);
    // Row 1 was never saved, so the buttons stay enabled. The arrow key then moves to the invoiced
    // row 2 without the click that would lock them, and the removal has to check the invoice
    // itself.
    pick(w, 1);
    ASSERT_TRUE(w->Command1->isEnabled());
    keys::press(w->GRID1, Qt::Key_Down);
    ASSERT_EQ(w->GRID1->Row(), 2);
    messages.clear();
    // remove() cannot be used here: it clicks the row first, and that would lock the button.
    messages.answer(ui::Answer::Yes);
    keys::click(w->Command1);
    // The invoice is checked after the Yes, so the question still comes first and the refusal
    // takes the place of the closing message.
    EXPECT_EQ(messages.texts(), (QStringList{kRemovalQuestion, "Kayıtlar Faturalandırılmış İptal Edilemez"}));
    EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::EntryNo), QString::number(k));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ?", {k}), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = ?", {k}), 1);
}

TEST_F(LoadLines, AFailedRemovalLeavesRowHeaderAndGrid) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const qint64 k = savedLine(w, 1, "20001   TEKSTİL");
    {
        // Refuses the delete of the header row. The load line must then still be there too: the
        // two deletes hold together or not at all. The block limits the refusal to this removal.
        FailingWrites refused(core::companyDb(), {"Kayit"}, 1, FailingWrites::Delete);
        remove(w, 1);
    }
    EXPECT_EQ(reportedNumbers().size(), 1);
    EXPECT_EQ(messages.texts(), QStringList{kRemovalQuestion});
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo), QString::number(k));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = ?", {k}), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ?", {k}), 1);
}

TEST_F(LoadLines, TheGridSelectsWholeRowsAndTakesTheWheel) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Takes the setting away first, so that the click has to bring back the selection of whole
    // rows.
    w->GRID1->setFlexSelectionMode(0);
    keys::clickCell(w->GRID1, 0, 0);
    keys::settle();
    EXPECT_EQ(w->GRID1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(ui::WheelGrid.data(), w->GRID1);
}

// A read-only window neither adds, nor unlocks, nor removes, even when its
// procedures are called by another step.
TEST_F(LoadLines, AReadOnlyWindowWritesNothing) {
    // A second login with fewer rights, in place of the constructor's; it comes before open() so
    // that the window is opened under it.
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("SEFERTANIM"), 1, 0}}});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const qint64 k = savedLine(w, 1, "20001   TEKSTİL");
    Line l;
    l.unloadingCity = "DORTMUND";
    fill(w, l);
    // Called directly, because a click on a disabled button would do nothing and prove nothing
    // about the procedure.
    w->Lines.BtnEkleClick();
    EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::Sender), "");
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    pick(w, 1);
    EXPECT_FALSE(w->BtnEkle->isEnabled());
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_EQ(w->CmbMl->text(), "20001   TEKSTİL");   // the line can still be looked at
    w->Lines.Command1Click();
    // Not even the question is asked: the procedure stops before it.
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo), QString::number(k));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ?", {k}), 1);
}

// The click's additions are one transaction: a route that cannot be stored
// takes the city added before it back, and no message tells of that city.
TEST_F(LoadLines, AFailedRouteTakesTheAddedCityBack) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    l.unloadingCity = "DORTMUND";
    fill(w, l);
    {
        // The city is inserted first and goes through; the insert of the route then fails. The
        // count of 83 below shows that the city went back with it.
        FailingWrites refused(core::companyDb(), {"Guzergah"}, 1, FailingWrites::Insert);
        add(w);
    }
    EXPECT_EQ(reportedNumbers().size(), 1);
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(rows("Plk_Kod_Yi"), 83);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "");
    // The line stays in the editor, so it can be added again once the cause is gone.
    EXPECT_EQ(w->CmbBosIlce->text(), "DORTMUND");
}

// Enter in the amount box adds the line through "Ekle".
TEST_F(LoadLines, EnterInTheAmountAddsTheLine) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    fill(w, Line{});
    // Quantity 10 and amount 25,00 give back the price 2,5, so the amount step has nothing to
    // object to and goes on to "Ekle".
    keys::focus(w->TxtTutar);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "GÖNDEREN A.Ş.");
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::AmountYtl), "25,00");
    EXPECT_EQ(keys::focusedName(), "TxtIrs");
}

// A line priced by weight (no quantity: the quantity step leaves an empty box
// at 0) gets its amount through the Enter chain: the price step gives price x
// weight, the amount step the price per kilogram back.
TEST_F(LoadLines, AWeightPricedLineGetsItsAmountThroughTheEnterChain) {
    // Run once with an empty amount and once with the amount already right: 0,05 x 20000 =
    // 1.000,00 must stand in the box both times.
    for (const char* amount : {"", "1.000,00"}) {
        SCOPED_TRACE(amount);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        Line l;
        l.quantity = "";
        l.weight = "";
        l.price = "0,05";
        l.amount = amount;
        fill(w, l);
        messages.clear();
        // Enter through the quantity and the unit, the weight typed, on through
        // the price and its currency to the amount.
        keys::focus(w->TxtMktr);
        keys::press(Qt::Key_Return);
        keys::press(Qt::Key_Return);
        keys::settle();
        // The 0 matters: left empty, the quantity would make "Ekle" fail, as the test of a
        // quantity that is no number shows.
        EXPECT_EQ(w->TxtMktr->text(), "0");
        // An assertion, because the keys that follow go to whichever box has the focus; from a
        // wrong one the rest of the chain would mean nothing.
        ASSERT_EQ(keys::focusedName(), "TxtMktrKg");
        w->TxtMktrKg->setText("20000");
        keys::press(Qt::Key_Return);
        keys::press(Qt::Key_Return);
        keys::press(Qt::Key_Return);
        keys::settle();
        ASSERT_EQ(keys::focusedName(), "TxtTutar");
        EXPECT_EQ(w->TxtTutar->text(), "1.000,00");
        // The amount step divides back, 1000 / 20000 = 0,05, and the same Enter adds the line.
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{});
        EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::AmountYtl), "1.000,00");
        EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::UnitPrice), "0,05");
        ui::forms().unload<SEFERTANIM>();
    }
}

// An amount the amount step refuses is not added, neither by the Enter that
// follows it nor by "Ekle", until the amount box holds another amount.
TEST_F(LoadLines, ARefusedAmountIsNotAdded) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    Line l;
    // With quantity and weight both 0 there is nothing to divide the amount by, so no unit price
    // can come of it.
    l.quantity = "0";
    l.weight = "0";
    l.amount = "250,00";
    fill(w, l);
    messages.clear();
    keys::focus(w->TxtTutar);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Değer Giriniz"});
    // The step puts 0 in the box and keeps the focus there. "Ekle" treats this 0 as no amount, so
    // the 250,00 cannot slip into the grid.
    EXPECT_EQ(w->TxtTutar->text(), "0");
    EXPECT_EQ(keys::focusedName(), "TxtTutar");
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "");

    messages.clear();
    // Called directly, so the focus does not leave the amount box on the way and the answer comes
    // from the check in "Ekle".
    w->Lines.BtnEkleClick();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Tutar Bilgisini giriniz"});
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), "");

    // A new amount and a quantity: the line goes in.
    w->TxtMktr->setText("10");
    keys::focus(w->TxtTutar);
    // Typed after the box has the focus, as a person would. With quantity 10 the amount can be
    // divided, 250 / 10 = 25, and the Enter adds the line.
    w->TxtTutar->setText("250,00");
    messages.clear();
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::AmountYtl), "250,00");
}

// Removing a saved line resets the groupage of the shipment the line belongs
// to, whatever number the box holds.
TEST_F(LoadLines, TheGroupageResetGoesToTheLinesOwnShipment) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    savedLine(w, 1, "20001   TEKSTİL", 1);
    savedLine(w, 2, "20002   CAM", 1);
    // Another shipment, a groupage, under the number typed in the box.
    shipment::store::LoadLine other;
    other.Sefer_No = 7;
    other.Grupaj = 1;
    other.Mal_Kodu = "20001";
    testshipments::writeLoadLine(db(), other);
    // The box now names shipment 7 while the lines in the grid belong to 5. A reset by the box
    // would clear the flag of 7 and leave that of 5.
    w->TxtSfrNo->setText("7");
    remove(w, 2);
    EXPECT_EQ(messages.texts(), (QStringList{kRemovalQuestion, kRemovalDone}));
    // One kind of goods remains in shipment 5, so its flag goes; shipment 7 keeps its own.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 5 AND Grupaj = 1"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 7 AND Grupaj = 1"), 1);
}

// "Sil" on a row without a line removes nothing, asks nothing and says nothing.
TEST_F(LoadLines, RemovingAnEmptyRowDoesNothing) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    gridLine(w, 1, "20001   TEKSTİL");
    // An empty row below the line in row 1. The steps are written out because remove() would
    // prepare a Yes for a question that must not come.
    pick(w, 5);
    messages.clear();
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Goods), "20001   TEKSTİL");
    // The grid keeps its length: not even the empty row was taken out.
    EXPECT_EQ(w->GRID1->Rows(), SEFERTANIM::Grid1Rows);
}
