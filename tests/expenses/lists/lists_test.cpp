// The voucher windows' lists and workbooks as a person uses them: a plate
// picked, a date changed, "Excel" pressed; rows, VAT, totals, consumption and
// the workbooks read back; and nothing of either database changed by them.
#include "expenses/vouchers/voucherwindows.h"

#include <QDir>
#include <QFile>

#include "core/clock.h"
#include "core/posting.h"
#include "expenses/vouchers/store.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "shipment/store_costs.h"
#include "support/platform/xlsxcheck.h"

namespace {

using expenses::store::VoucherKind;

// Fixture shared by the tests below: it saves vouchers through the store, opens a list window over
// a date range, and reads back grid rows, total boxes and whole databases as text, so that
// expectations can be written as plain strings.
class VoucherLists : public VoucherWindows {
public:
    VoucherLists() {
        for (const char* t : {"ikmalYD", "bakimkartYD", "GiderDkmYD"})
            serveTemplate(QString::fromLatin1(t));
        catchWorkbooks();
    }
    // A voucher through the store; rate "0" without VAT.
    expenses::store::SaveOutcome add(VoucherKind kind, const QDate& day, const QString& gross, const QString& vat,
                                     const QString& rate, const QString& currency = "YTL", const QString& km = "0",
                                     const QString& litres = "0", const QString& type = {}) {
        expenses::store::ExpenseVoucher v;
        v.kind = kind;
        v.plate = "34 ABC 01";
        // Without an explicit type the kind picks one that belongs in its own list: Fuel gives
        // MAZOT, Vehicle LASTİK and Other HARCIRAH. The kind alone therefore decides which window
        // shows the voucher.
        v.expenseType = !type.isEmpty()                ? type
                        : kind == VoucherKind::Fuel    ? "MAZOT"
                        : kind == VoucherKind::Vehicle ? "LASTİK"
                                                       : "HARCIRAH";
        v.supplier = "GENEL GİDERLER";
        v.gross = gross;
        v.vatAmount = vat;
        v.vatRate = rate;
        // The comparison is with the exact text "0"; a rate written "0,00" would count as ticked.
        v.vatTicked = rate != "0";
        v.currency = currency;
        // The same rates go on every voucher, so a USD amount of 10 is worth 15,00 in local
        // currency.
        v.usdRate = "1,5";
        v.euroRate = "2";
        v.km = km;
        v.litres = litres;
        v.date = day;
        v.dueDate = day;
        return expenses::store::saveExpenseVoucher(core::companyDb(), v);
    }
    // The window opens on the month after `from`'s, so that setting the range
    // is a change, and a read, on every day of the year.
    template <class W>
    W* openOn(const QDate& from, const QDate& to, const QString& plate = {}) {
        // The pinned clock is a local of this lambda, so it covers only the opening of the window.
        // For a range from 1 March 2009 the window opens as if on 15 April 2027.
        W* w = [&] {
            const QDate other = from.addMonths(1);
            core::ClockAt opening(QDate(2027, other.month(), 15));
            return open<W>();
        }();
        // A window that did not open comes back as null; callers must check it before touching a
        // control.
        if (!w) return nullptr;
        // Plate and end date go in before the start date, so the read that the last change sets
        // off already sees both. The null check lets the same helper serve a window without a
        // plate box.
        if (w->CmbPlk) w->CmbPlk->setText(plate);
        w->DtBit->setValue(to);
        // Cleared between the two dates: whatever the opening and the end date reported is
        // dropped, and a test sees just the messages of the final read. The errors list is not
        // cleared here.
        messages.clear();
        w->DtBas->setValue(from);
        keys::settle();
        return w;
    }
    // Takes every column, hidden ones included, as text. Row 0 is the header, so the first voucher
    // is row 1.
    QStringList row(ui::FlexGrid* g, int r) {
        QStringList out;
        for (int col = 0; col < g->Cols(); ++col) out << g->TextMatrix(r, col);
        return out;
    }
    QStringList totals(expenses::ExpenseVoucherForm* w) {
        return {w->TxtYtlDvr->text(), w->TxtDvz1Dvr->text(), w->TxtDvz2Dvr->text()};
    }
    // Flattens a database to one "table: cell|cell" line per row, so two snapshots can be compared
    // with a single equality. Views and indexes are left out; duplicate rows stay as duplicate
    // lines.
    QStringList contentsOf(db::Connection& db) {
        QStringList out;
        QStringList names;
        db.each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {},
                [&](const db::Row& r) { names << r.text(0); });
        for (const QString& t : names)
            db.each(QString("SELECT * FROM \"%1\"").arg(t), {}, [&](const db::Row& r) {
                QStringList cells;
                for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                out << t + ": " + cells.join(u'|');
            });
        // SELECT without ORDER BY promises no order, so the lines are sorted; otherwise two
        // snapshots of the same data could differ.
        out.sort();
        return out;
    }
};

const QDate kMar1(2009, 3, 1), kMar31(2009, 3, 31);

// Rows show the amount with VAT while totals and consumption use it without: 118 with 18 VAT
// appears as 118,00 but adds 100. Three further vouchers must stay out, each for a different
// reason.
TEST_F(VoucherLists, TheFuelListShowsVatInTheRowsAndCountsWithoutIt) {
    logIn();
    const auto a = add(VoucherKind::Fuel, QDate(2009, 3, 5), "118", "18", "18", "YTL", "1000", "40");
    const auto b = add(VoucherKind::Fuel, QDate(2009, 3, 20), "59", "9", "18", "YTL", "1500", "20");
    const auto usd = add(VoucherKind::Fuel, QDate(2009, 3, 25), "10", "0", "0", "USD", "1600", "5");
    add(VoucherKind::Fuel, QDate(2009, 4, 1), "10", "0", "0");                       // out of range
    add(VoucherKind::Vehicle, QDate(2009, 3, 6), "10", "0", "0");                    // another group
    const auto gone = add(VoucherKind::Fuel, QDate(2009, 3, 7), "10", "0", "0");
    // Only the header in Kayit is marked; the voucher's own row stays in Masraf_H_Yd, so the list
    // has to look at the header to leave it out.
    c().execute("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?", {gone.entry});       // a deleted header
    auto* w = openOn<YAKITALIM>(kMar1, kMar31, "34 ABC 01");
    ASSERT_NE(w, nullptr);
    // Column 7 holds the entry number. Comparing the whole column checks the order and also that
    // none of the three unwanted vouchers slipped in.
    EXPECT_EQ(column(w->GRID1, 7), QStringList({QString::number(usd.entry), QString::number(b.entry), QString::number(a.entry)}))
        << "newest first";
    // The oldest voucher is in the last row. With no earlier reading to subtract, its three
    // consumption columns stay empty.
    EXPECT_EQ(row(w->GRID1, 3), QStringList({a.documentNumber, "05.03.2009", "1000", "40,00", "118,00", "0,00", "0,00",
                                             QString::number(a.entry), "YTL", "GENEL GİDERLER", "MAZOT", "", "", "", ""}));
    // Consumption from the amounts without VAT: 500 km for 50 YTL and 20 litres.
    EXPECT_EQ(row(w->GRID1, 2).mid(12), QStringList({"500", "0,10 YTL", "0,04 Lt/Km"}));
    EXPECT_EQ(row(w->GRID1, 2)[4], "59,00");
    // 10 USD at the voucher's rate of 1,5.
    EXPECT_EQ(row(w->GRID1, 1)[4], "15,00") << "the USD voucher's local equivalent";
    EXPECT_EQ(totals(w), QStringList({"150,00", "10,00", "0,00"})) << "100 + 50 without VAT; USD only in its own";
}

// Each voucher is 100 without VAT, so cost per kilometre is 100 over the distance since the
// previous reading. From 1200 to 1600 km that is 100 / 400 = 0,25 YTL and 40 / 400 = 0,10 litres.
// A falling reading gives negative figures; equal readings leave the cells empty, as there is no
// distance to divide by.
TEST_F(VoucherLists, ConsumptionAsATable) {
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> readings;   // km, litres, oldest first
        QList<QStringList> consumption;            // newest first
    };
    const QList<Case> cases = {
        {"one voucher", {{"1000", "40"}}, {{"", "", ""}}},
        {"several", {{"1000", "40"}, {"1200", "20"}, {"1600", "40"}},
         {{"400", "0,25 YTL", "0,10 Lt/Km"}, {"200", "0,50 YTL", "0,10 Lt/Km"}, {"", "", ""}}},
        {"a lower newer reading", {{"1000", "40"}, {"900", "20"}}, {{"-100", "-1,00 YTL", "-0,20 Lt/Km"}, {"", "", ""}}},
        {"equal readings", {{"1000", "40"}, {"1000", "20"}}, {{"", "", ""}, {"", "", ""}}},
    };
    logIn();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        closeAll();
        // Removes the previous case's voucher rows. Their headers remain in Kayit, which is enough
        // to keep them out of the next list.
        c().execute("DELETE FROM Masraf_H_Yd");
        int day = 1;
        // Every reading gets the next day, so "newest first" has one possible order even when the
        // kilometres fall or repeat.
        for (const auto& [km, litres] : k.readings) add(VoucherKind::Fuel, QDate(2009, 3, day++), "100", "0", "0", "YTL", km, litres);
        auto* w = openOn<YAKITALIM>(kMar1, kMar31, "34 ABC 01");
        ASSERT_NE(w, nullptr);
        QList<QStringList> got;
        for (int r = 1; r < w->GRID1->Rows(); ++r) got << row(w->GRID1, r).mid(12);
        EXPECT_EQ(got, k.consumption);
    }
}

// Four ways to a voucher's VAT: the key in Kdv_Kayit_No, a lookup when the key is NULL, none when
// it is 0, and none when the lookup has no document number. The net amounts are 100, 200, 50 and
// 10, so a missing or borrowed VAT shows in the figure.
TEST_F(VoucherLists, VatThroughTheKeyTheLookupOrNone) {
    logIn();
    const QDate day(2009, 3, 10);
    const auto keyed = add(VoucherKind::Other, day, "118", "18", "18");
    const auto nullKey = add(VoucherKind::Other, day, "236", "36", "18");
    const auto zero = add(VoucherKind::Other, day, "59", "9", "18");
    c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No = ?", {nullKey.entry});
    c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = 0 WHERE Kayit_No = ?", {zero.entry});
    // Two vouchers of one number and date keep their own VAT.
    c().execute("UPDATE Kayit SET Evrak_No = 'AYNI' WHERE Kayit_No IN (?, ?, ?, ?)",
                {keyed.entry, *keyed.vatEntry, nullKey.entry, *nullKey.vatEntry});
    c().execute("UPDATE Masraf_H_Yd SET Evrak_No = 'AYNI'");
    // A voucher without a document number gets no VAT.
    const auto noDoc = add(VoucherKind::Other, day, "11,8", "1,8", "18");
    c().execute("UPDATE Kayit SET Evrak_No = '' WHERE Kayit_No IN (?, ?)", {noDoc.entry, *noDoc.vatEntry});
    // With the key gone the lookup is the one way left, and the blank number has to stop it.
    c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No = ?", {noDoc.entry});
    // A type with an empty group is in no list; Personel and Ofis in this one.
    add(VoucherKind::Other, day, "5", "0", "0", "YTL", "0", "0", "BOŞ GRUP");
    add(VoucherKind::Other, day, "7", "0", "0", "YTL", "0", "0", "KIRTASİYE");
    auto* w = openOn<GENELGIDER>(kMar1, kMar31);
    ASSERT_NE(w, nullptr);
    // In this list column 4 holds the entry number and column 3 the amount, unlike the fuel list's
    // 7 and 4.
    const auto amountOf = [&](qint64 key) { return w->GRID1->TextMatrix(rowOf(w->GRID1, QString::number(key), 4), 3); };
    EXPECT_EQ(amountOf(keyed.entry), "118,00");
    EXPECT_EQ(amountOf(nullKey.entry), "236,00") << "the lookup passes over the VAT another row names";
    EXPECT_EQ(amountOf(zero.entry), "50,00");
    EXPECT_EQ(amountOf(noDoc.entry), "10,00");
    // The four VAT cases plus KIRTASİYE; the header row is subtracted.
    EXPECT_EQ(w->GRID1->Rows() - 1, 5);
    EXPECT_FALSE(column(w->GRID1, 1).contains("BOŞ GRUP"));
    EXPECT_TRUE(column(w->GRID1, 1).contains("KIRTASİYE"));
}

TEST_F(VoucherLists, EmptyAndFailurePaths) {
    // The doubled quote is SQL escaping; the stored plate is O'NEIL 34.
    c().execute("UPDATE Arac_Tanim_Yd SET Plaka = 'O''NEIL 34' WHERE ID = 2");
    logIn();
    // The fuel list: an empty plate asks for one; an unknown plate is reported.
    auto* y = openOn<YAKITALIM>(kMar1, kMar31);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Araç Seçimi Yapınız."}));
    y->CmbPlk->setText("YOK 1");
    // The start date moves by a day because a changed date is what makes the window read again
    // with the new plate.
    y->DtBas->setValue(QDate(2009, 3, 2));
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>({3021}));
    // A plate with an apostrophe is only data: its list, empty here, is laid out.
    errors.clear();
    y->CmbPlk->setText("O'NEIL 34");
    y->DtBas->setValue(QDate(2009, 3, 3));
    keys::settle();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(y->GRID1->TextMatrix(0, 0), "Evrak No.");
    // An empty list still has two rows: the header and one blank row.
    EXPECT_EQ(y->GRID1->Rows(), 2);
    closeAll();
    // The vehicle list: an unknown plate clears the grid's rows silently; its header row stays.
    add(VoucherKind::Vehicle, QDate(2009, 3, 5), "10", "0", "0");
    auto* a = openOn<ARACGIDER>(kMar1, kMar31, "34 ABC 01");
    ASSERT_NE(a, nullptr);
    // Shows that the list was filled first; without this the empty cell checked below would prove
    // nothing.
    EXPECT_EQ(a->GRID1->TextMatrix(1, 1), "LASTİK");
    messages.clear();
    // Here leaving the plate box triggers the read, with no date change.
    keys::typeAndLeave(a->CmbPlk, "YOK 1", a->TxtAck);
    EXPECT_EQ(a->GRID1->TextMatrix(0, 0), "Tarih");
    EXPECT_EQ(a->GRID1->TextMatrix(1, 1), "");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Runs all three windows through Excel in turn. The list of opened workbooks is never reset, so
// its size tells whether a press produced a new one, and the last item is the one to read.
TEST_F(VoucherLists, WorkbooksAreWrittenFromTheGrid) {
    logIn();
    add(VoucherKind::Vehicle, QDate(2009, 3, 5), "1.180", "180", "18", "YTL", "1.250");
    add(VoucherKind::Vehicle, QDate(2009, 3, 6), "10", "0", "0", "USD", "1300");
    add(VoucherKind::Fuel, QDate(2009, 3, 7), "100", "0", "0", "YTL", "1000", "40");
    add(VoucherKind::Other, QDate(2009, 3, 8), "50", "0", "0");
    // Taken after the vouchers are saved and before a window opens, so that everything the windows
    // do falls between the two snapshots.
    const QStringList companyBefore = contentsOf(c());

    auto* a = openOn<ARACGIDER>(kMar1, kMar31);
    ASSERT_NE(a, nullptr);
    // Taken with the window already open, so whatever opening it stores in the configuration is
    // not counted as a change.
    const QStringList configBefore = contentsOf(config());
    keys::typeAndLeave(a->CmbPlk, "34 ABC 01", a->TxtAck);
    keys::click(a->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 1) << errors.join(u'|').toStdString();
    {
        excel::Workbook book = excel::Workbook::open(opened.last());
        excel::Sheet s = book.sheet(1);
        EXPECT_EQ(s.text("C2"), "34 ABC 01");
        EXPECT_EQ(s.text("E2"), "MERCEDES");
        EXPECT_EQ(s.text("G2"), "ACTROS");
        // The list starts at row 5, newest first: the USD voucher of 6 March is there and the tyre
        // voucher of 5 March in row 6.
        EXPECT_EQ(s.value("A5").toDouble(), 1);
        EXPECT_EQ(s.value("A6").toDouble(), 2);
        EXPECT_EQ(s.value("B6").toDate(), QDate(2009, 3, 5));
        EXPECT_EQ(s.text("C6"), "LASTİK");
        EXPECT_EQ(s.value("E6").toDouble(), 1250);
        EXPECT_EQ(s.value("F6").toDouble(), 1180) << "the row's amount with VAT";
        // The USD amount goes to column G, while the YTL amount of the other row is in F.
        EXPECT_EQ(s.value("G5").toDouble(), 10);
        EXPECT_TRUE(s.text("A7").isEmpty()) << "nothing below the list";
        EXPECT_EQ(s.text("A4"), "SIRA") << "the template's headings stay";
    }
    // The dump of the written file: the date and number forms.
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
    // Checks the stored cell itself: "1.250" was entered with a thousands dot and must arrive as
    // the number 1250, not as text.
    EXPECT_EQ(d.cell(1, "E6"), "n:1250.0");
    closeAll();
    keys::settle();
    EXPECT_EQ(contentsOf(config()), configBefore) << "a list, a workbook and closing";

    // Fuel: rows from 3, every value as text; an empty list writes empty texts into A3..I3.
    auto* y = openOn<YAKITALIM>(kMar1, kMar31, "34 ABC 01");
    ASSERT_NE(y, nullptr);
    keys::click(y->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 2);
    {
        excel::Workbook book = excel::Workbook::open(opened.last());
        excel::Sheet s = book.sheet(1);
        // The workbook begins with the date, though the grid's first column is the document
        // number.
        EXPECT_EQ(s.text("A3"), "07.03.2009");
        EXPECT_EQ(s.text("B3"), "1000");
        EXPECT_EQ(s.value("D3").toString(), "100,00") << "text, as the list shows it";
        EXPECT_EQ(s.text("H3"), "MAZOT");
        EXPECT_TRUE(s.text("J3").isEmpty()) << "no hidden or consumption columns";
    }
    // The only fuel voucher is of 7 March, so this empties the list; unlike the general list, the
    // fuel window still produces a workbook.
    y->DtBas->setValue(QDate(2009, 3, 20));
    keys::settle();
    keys::click(y->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 3);
    {
        excel::Workbook book = excel::Workbook::open(opened.last());
        EXPECT_TRUE(book.sheet(1).text("A3").isEmpty());
    }
    closeAll();

    // Other: rows from 5, A..G; an empty list answers "Kayıt Bulunamadı."; so does an empty first date.
    auto* g = openOn<GENELGIDER>(kMar1, kMar31);
    ASSERT_NE(g, nullptr);
    keys::click(g->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 4);
    {
        excel::Workbook book = excel::Workbook::open(opened.last());
        excel::Sheet s = book.sheet(1);
        EXPECT_EQ(s.value("A5").toDouble(), 1);
        EXPECT_EQ(s.text("C5"), "HARCIRAH");
        EXPECT_EQ(s.value("E5").toDouble(), 50);
        EXPECT_TRUE(s.text("H5").isEmpty());
    }
    messages.clear();
    // The voucher's row is still in the grid; blanking its date alone is enough for the export to
    // treat the list as empty.
    g->GRID1->setTextMatrix(1, 0, "");
    keys::click(g->Command5);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt Bulunamadı."}));
    // Past the voucher of 8 March, so this time the list is really empty. The count of opened
    // workbooks stays at 4 after both presses.
    g->DtBas->setValue(QDate(2009, 3, 30));
    keys::settle();
    messages.clear();
    keys::click(g->Command5);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt Bulunamadı."}));
    EXPECT_EQ(opened.size(), 4);
    // The hidden export, made visible, ends in the reporter.
    errors.clear();
    closeAll();
    auto* y2 = open<YAKITALIM>();
    ASSERT_NE(y2, nullptr);
    y2->Command4->setVisible(true);
    keys::click(y2->Command4);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>({429}));
    // Windows are closed and pending events handled before the last comparison, so anything
    // written on closing would show up in it.
    closeAll();
    keys::settle();

    // Lists, workbooks and closing left the company file as it was.
    EXPECT_EQ(contentsOf(c()), companyBefore);
}

}  // namespace
