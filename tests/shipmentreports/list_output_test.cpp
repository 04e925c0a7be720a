// The shipment list's "Excel" and "İcmal Grupları": the listed rows in the
// SefListYD workbook (read back with the layer and with openpyxl), the
// per-trip summary rows from the store, and the summary window filled by
// code through a stand-in registered as ICMALGRUPLARI.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/formats.h"
#include "listfixture.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/net/net.h"
#include "shell/MAIN.h"
#include "shipmentreports/SEFERLIST.h"
#include "shipmentreports/store_list.h"
#include "support/platform/httpserver.h"
#include "support/platform/keys.h"
#include "summaries/ICMALGRUPLARI.h"
#include "support/platform/xlsxcheck.h"

namespace {

namespace store = shipmentreports::store;
using listfixture::ListTest;

const QDate kOutputDay{2009, 7, 15};

// The summary window as the list sees it: a window of that code with a grid named GRID1.
class SummaryStandIn : public ui::Form {
public:
    ui::FlexGrid* GRID1;
    SummaryStandIn() : Form(QStringLiteral("ICMALGRUPLARI")) {
        setCaption(QStringLiteral("İcmal Grupları"));
        setFormSize(14130, 9225);
        ui::place(this, {{GRID1, "GRID1", QString(), 240, 720, 13695, 7695}});
    }
};

class ListOutput : public ListTest {
protected:
    ListOutput() {
        // The template as the build makes it, with merged rows 5 and 7 so that
        // the unmerging shows; served by a loopback update server.
        excel::Workbook t = excel::buildFromSourceFile(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/SefListYD.tpl"));
        t.sheet(1).merge("A5:S5");
        t.sheet(1).merge("A7:S7");
        const QString built = scratch.filePath(QStringLiteral("SefListYD.xlsx"));
        t.save(built);
        QFile f(built);
        f.open(QIODevice::ReadOnly);
        templateBytes = f.readAll();
        server.route("/update/SefListYD.xlsx", 200, templateBytes);
        net::setUpdateBaseUrl(server.url(QStringLiteral("/update")));
        catchWorkbooks();
    }
    ~ListOutput() override {
        net::setUpdateBaseUrl(QString());
        ui::forms().unregisterWindow(QStringLiteral("ICMALGRUPLARI"));
    }

    SEFERLIST* openList() {
        MAIN* dashboard = ui::forms().show<MAIN>();
        if (!dashboard) return nullptr;
        keys::click(dashboard->Command3);
        keys::settle();
        SEFERLIST* w = ui::forms().find<SEFERLIST>();
        if (w) show(w);
        return w;
    }
    static void show(SEFERLIST* w) {
        w->DTBas->setValue({2009, 7, 13});
        w->DTBit->setValue({2009, 7, 18});
        keys::click(w->BtnFltr);
        keys::settle();
    }
    void exportList(SEFERLIST* w) {
        messages.clear();
        keys::click(w->Command3);
        keys::settle();
    }
    QString sablonFile() const { return folder.filePath(QStringLiteral("Sablon/SefListYD.xlsx")); }
    QStringList outputs() const {
        return QDir(scratch.filePath(QStringLiteral("Belgeler"))).entryList(QDir::Files);
    }
    static bool mergedRow(const excel::Sheet& s, int row) {
        for (const excel::RangeAddress& m : s.merges())
            if (m.top <= row && row <= m.bottom) return true;
        return false;
    }

    HttpServer server;
    QByteArray templateBytes;
};

// ---- the export ----------------------------------------------------------------------------

TEST_F(ListOutput, AnEmptyListFetchesTheTemplateAndSaysSo) {
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    exportList(w);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt Bulunamadı.")});
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().last().target, QByteArray("/update/SefListYD.xlsx"));
    EXPECT_TRUE(QFile::exists(sablonFile()));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
}

TEST_F(ListOutput, OneRowFillsRowFourAndUnmergesRowFive) {
    QStringList row = shipmentdata::lineRow(kOutputDay);
    row[11] = QStringLiteral("1.234,50");
    saveShipment({row}, kOutputDay);
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    w->GRID1->setTextMatrix(1, 19, QStringLiteral("KONTEYNER-TİPİ"));
    exportList(w);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(errors, QStringList());
    ASSERT_EQ(opened.size(), 1);
    excel::Workbook book = excel::Workbook::open(opened.first());
    const excel::Sheet s = book.sheet(1);
    EXPECT_EQ(s.value("A4"), QVariant(kOutputDay));
    EXPECT_EQ(s.value("B4").toString(), w->GRID1->TextMatrix(1, 1));
    EXPECT_EQ(s.value("D4").toString(), QStringLiteral("GÖNDEREN A.Ş."));
    EXPECT_DOUBLE_EQ(s.value("L4").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(s.value("I4").toDouble(), 2.5);
    EXPECT_EQ(s.value("O4").toString(), QStringLiteral("YTL"));
    EXPECT_EQ(s.value("S4").toString(), QStringLiteral("KNT-1"));
    EXPECT_FALSE(s.value("A5").isValid() && !s.value("A5").toString().isEmpty());
    EXPECT_FALSE(mergedRow(s, 5));
    EXPECT_TRUE(mergedRow(s, 7));
    for (int r = 1; r <= s.lastRow(); ++r)
        for (int c = 1; c <= s.lastColumn(); ++c)
            EXPECT_NE(s.text(excel::CellAddress(r, c)), QStringLiteral("KONTEYNER-TİPİ"));
    // The template itself is unchanged.
    QFile f(sablonFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), templateBytes);

    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.first());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "A4"), QStringLiteral("d:2009-07-15T00:00:00"));
    EXPECT_EQ(d.cell(1, "L4"), QStringLiteral("n:1234.5"));
    EXPECT_EQ(d.cell(1, "A3"), QStringLiteral("s:Tarih"));
    EXPECT_EQ(d.cell(1, "S3"), QStringLiteral("s:Konteyner No."));
    EXPECT_EQ(d.numberFormat(1, "L4"), QStringLiteral("#,##0.00"));
    EXPECT_FALSE(d.merges(1).contains(QStringLiteral("A5:S5")));
}

TEST_F(ListOutput, ThreeRowsCarryTheFirstRowsLookDown) {
    saveShipment(kOutputDay, 3);
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID1->Rows(), 4);
    exportList(w);
    ASSERT_EQ(opened.size(), 1);
    excel::Workbook book = excel::Workbook::open(opened.first());
    const excel::Sheet s = book.sheet(1);
    for (int r = 4; r <= 6; ++r) {
        EXPECT_EQ(s.value(excel::CellAddress(r, 1)), QVariant(kOutputDay)) << r;
        EXPECT_EQ(s.format(excel::CellAddress(r, 12)).numberFormat, QStringLiteral("#,##0.00")) << r;
        EXPECT_EQ(s.format(excel::CellAddress(r, 1)).numberFormat, s.format("A4").numberFormat) << r;
        EXPECT_FALSE(mergedRow(s, r)) << r;
    }
    EXPECT_FALSE(mergedRow(s, 7));
    EXPECT_TRUE(s.text("A7").isEmpty());
}

// A unit price the list shows empty (as a zero price does without price
// decimals): its cell stays empty and the export goes on. A date that cannot
// be read stops it, leaving no file.
TEST_F(ListOutput, AnEmptyNumberIsAnEmptyCellAnUnreadableDateStops) {
    const qint64 n = saveShipment(kOutputDay);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET B_Fiyat = NULL WHERE Sefer_No = ?"), {n});
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID1->TextMatrix(1, 8), QString());
    exportList(w);
    EXPECT_EQ(errors, QStringList());
    ASSERT_EQ(opened.size(), 1);
    {
        excel::Workbook book = excel::Workbook::open(opened.first());
        EXPECT_TRUE(book.sheet(1).text("I4").isEmpty());
        EXPECT_DOUBLE_EQ(book.sheet(1).value("L4").toDouble(), 25.0);
    }

    opened.clear();
    QDir(scratch.filePath(QStringLiteral("Belgeler"))).removeRecursively();
    w->GRID1->setTextMatrix(1, 0, QStringLiteral("32.13.2009"));
    exportList(w);
    EXPECT_EQ(reportedNumbers(), QList<int>{13});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
}

// ---- the summary rows -----------------------------------------------------------------------

class TripSummary : public ListOutput {
protected:
    // A load line of trip `seferNo` with a distance, a weight and amounts.
    qint64 add(qint64 seferNo, double distance, double kg = 1000, double ytl = 100, double usd = 50,
               const QString& goods = QStringLiteral("20001")) {
        shipment::store::LoadLine l = line(seferNo, kOutputDay);
        l.MESAFE = distance;
        l.MiktarKG = kg;
        l.Tutar_Ytl = ytl;
        l.Tutar_Usd = usd;
        l.Mal_Kodu = goods;
        return writeLine(l);
    }
    static QStringList trips(std::initializer_list<int> numbers) {
        QStringList out;
        for (int n : numbers) out << QString::number(n);
        return out;
    }
};

TEST_F(TripSummary, OneRowPerTripInTheListsOrderWithAllItsLines) {
    for (int i = 0; i < 5; ++i) add(12, 1000 + 100 * i, 800, 100, 10);
    add(15, 800, 800, 200, 20);
    add(15, 1200, 450, 300, 30);
    add(15, 1200, 0, 0, 0, QStringLiteral("20002"));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET islem_Dvz = 'EURO' WHERE Sefer_No = 15"));
    const store::Summary s = store::tripSummary(db(), trips({12, 12, 12, 12, 12, 15, 15}) << QString());
    ASSERT_FALSE(s.failure.has_value()) << s.failure->text.toStdString();
    ASSERT_EQ(s.rows.size(), 2);
    const core::NumberFormats& f = core::formats();
    EXPECT_EQ(s.rows[0], (QStringList{"12", "20001", "TEKSTİL", "0052", "İSTANBUL", "49", "KÖLN", "1400", "4",
                                      text::format(500.0, f.LocalAmountFormat),
                                      text::format(50.0, f.Currency1AmountFormat)}));
    // Trip 15 listed by one line only: all three lines summed, the longest
    // distance, the first longest line whose goods exist leading; 800 + 450 kg
    // are 1,25 tons; EURO lines add their YTL and USD amounts.
    EXPECT_EQ(s.rows[1], (QStringList{"15", "20001", "TEKSTİL", "0052", "İSTANBUL", "49", "KÖLN", "1200", "1,25",
                                      text::format(500.0, f.LocalAmountFormat),
                                      text::format(50.0, f.Currency1AmountFormat)}));
}

TEST_F(TripSummary, GroupageEmptyCitiesAndDecimalDistances) {
    add(20, 900);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Grupaj = 1, Yuk_ilce = '', Bos_ilce = NULL WHERE Sefer_No = 20"));
    add(21, 1200.5);
    const store::Summary s = store::tripSummary(db(), trips({20, 21}));
    ASSERT_FALSE(s.failure.has_value()) << s.failure->text.toStdString();
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_EQ(s.rows[0].mid(1, 6), (QStringList{"", "Grupaj", "0052", "TÜRKİYE", "49", "ALMANYA"}));
    EXPECT_EQ(s.rows[1][7], QStringLiteral("1200,5"));
}

// A trip whose only longest line names goods that do not exist ends the run
// with its error; the rows before it stay.
TEST_F(TripSummary, AFailingTripEndsTheRunKeepingTheRowsBefore) {
    add(30, 500);
    add(31, 700, 1000, 100, 50, QStringLiteral("99999"));
    add(31, 300);
    add(32, 500);
    const store::Summary s = store::tripSummary(db(), trips({30, 31, 32}));
    ASSERT_TRUE(s.failure.has_value());
    EXPECT_EQ(s.failure->number, 3021);
    ASSERT_EQ(s.rows.size(), 1);
    EXPECT_EQ(s.rows[0][0], QStringLiteral("30"));
}

// The first line of the longest distance names unknown goods, a later one of
// the same distance known goods: the later one leads.
TEST_F(TripSummary, ALaterLineOfTheLongestDistanceLeadsWhenTheFirstsGoodsAreUnknown) {
    add(50, 900, 1000, 100, 50, QStringLiteral("99999"));
    add(50, 900, 1000, 100, 50, QStringLiteral("20002"));
    add(50, 400);
    const store::Summary s = store::tripSummary(db(), trips({50}));
    ASSERT_FALSE(s.failure.has_value()) << s.failure->text.toStdString();
    ASSERT_EQ(s.rows.size(), 1);
    EXPECT_EQ(s.rows[0].mid(0, 3), (QStringList{"50", "20002", "CAM"}));
    EXPECT_EQ(s.rows[0][8], QStringLiteral("3"));
}

// An empty city whose place code names no place cannot be shown: the run ends there.
TEST_F(TripSummary, AnEmptyCityOfAnUnknownPlaceEndsTheRun) {
    add(40, 500);
    add(41, 500);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Bos_Yeri = '999', Bos_ilce = NULL WHERE Sefer_No = 41"));
    const store::Summary s = store::tripSummary(db(), trips({40, 41}));
    ASSERT_TRUE(s.failure.has_value());
    EXPECT_EQ(s.failure->number, 3021);
    EXPECT_EQ(s.rows.size(), 1);
}

// ---- the summary window -----------------------------------------------------------------------

TEST_F(ListOutput, TheClickFillsAndShowsTheSummaryWindow) {
    const qint64 a = saveShipment(kOutputDay, 3);
    const qint64 b = saveShipment(kOutputDay, 2);
    ui::forms().registerWindow<SummaryStandIn>(QStringLiteral("ICMALGRUPLARI"));
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    for (int click = 0; click < 2; ++click) {
        keys::click(w->Command2);
        keys::settle();
    }
    EXPECT_EQ(errors, QStringList());
    SummaryStandIn* s = ui::forms().find<SummaryStandIn>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->GRID1->Cols(), 11);
    EXPECT_EQ(s->GRID1->Rows(), 4);
    QStringList captions;
    for (int c = 0; c < 11; ++c) captions << s->GRID1->TextMatrix(0, c);
    EXPECT_EQ(captions, (QStringList{"Sfr.No.", "Yk.Kd.", "Yük Bilgisi", "Ülke Kd.", "Çıkış Şehir", "Ülke Kd.",
                                     "Varış Şehir", "Mesafe(Km.)", "Miktar(Ton)", "Tutar YTL", "Tutar USD"}));
    EXPECT_EQ(s->GRID1->TextMatrix(1, 0), QString::number(a));
    EXPECT_EQ(s->GRID1->TextMatrix(1, 8), QStringLiteral("3"));
    EXPECT_EQ(s->GRID1->TextMatrix(2, 0), QString::number(b));
    EXPECT_EQ(s->GRID1->TextMatrix(3, 0), QString());
    EXPECT_EQ(s->GRID1->ColWidth(2), 2500);
}

TEST_F(ListOutput, AFailedSummaryReportsAndShowsRowsWithoutCaptions) {
    const qint64 a = saveShipment(kOutputDay);
    const qint64 b = saveShipment(kOutputDay);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET MESAFE = NULL WHERE Sefer_No = ?"), {b});
    ui::forms().registerWindow<SummaryStandIn>(QStringLiteral("ICMALGRUPLARI"));
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    keys::click(w->Command2);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{94});
    SummaryStandIn* s = ui::forms().find<SummaryStandIn>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->GRID1->TextMatrix(1, 0), QString::number(a));
    EXPECT_EQ(s->GRID1->TextMatrix(0, 0), QString());
}

// Without a summary window, or with an empty list, the click does nothing and says nothing.
TEST_F(ListOutput, NoSummaryWindowOrAnEmptyListDoNothing) {
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    ui::forms().registerWindow<SummaryStandIn>(QStringLiteral("ICMALGRUPLARI"));
    messages.clear();
    keys::click(w->Command2);
    keys::settle();
    EXPECT_EQ(ui::forms().find<SummaryStandIn>(), nullptr);
    ui::forms().unregisterWindow(QStringLiteral("ICMALGRUPLARI"));

    saveShipment(kOutputDay);
    show(w);
    keys::click(w->Command2);
    keys::settle();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(errors, QStringList());
}

// Neither the export nor the summary writes: both databases as before.
// The real summary groups window through the list: one row per shipment in
// the list's order and one empty row; "Çıkış" closes it and the next click
// opens it afresh; a list showing no shipment leaves it closed.
TEST_F(ListOutput, TheSummaryGroupsWindowOpensFromTheList) {
    const qint64 a = saveShipment(kOutputDay, 3);
    const qint64 b = saveShipment(kOutputDay, 1);
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    const auto summary = [&] {
        keys::click(w->Command2);
        keys::settle();
        return ui::forms().find<ICMALGRUPLARI>();
    };
    ICMALGRUPLARI* s = summary();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    ASSERT_EQ(s->GRID1->Rows(), 4);
    EXPECT_EQ(s->GRID1->TextMatrix(1, 0), QString::number(a));
    EXPECT_EQ(s->GRID1->TextMatrix(1, 8), QStringLiteral("3"));
    EXPECT_EQ(s->GRID1->TextMatrix(2, 0), QString::number(b));
    EXPECT_EQ(s->GRID1->TextMatrix(3, 0), QString());
    keys::click(s->BtnCik);
    keys::settle();
    EXPECT_EQ(ui::forms().find<ICMALGRUPLARI>(), nullptr);
    s = summary();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GRID1->Rows(), 4);
    keys::click(s->BtnCik);
    keys::settle();

    w->DTBas->setValue({2009, 8, 1});
    w->DTBit->setValue({2009, 8, 31});
    keys::click(w->BtnFltr);
    keys::settle();
    EXPECT_EQ(summary(), nullptr) << "no shipment listed";
    EXPECT_EQ(errors, QStringList());
}

TEST_F(ListOutput, ExportAndSummaryWriteNothing) {
    saveShipment(kOutputDay, 2);
    ui::forms().registerWindow<SummaryStandIn>(QStringLiteral("ICMALGRUPLARI"));
    const QStringList config0 = contentsOf(config()), company0 = contentsOf(db());
    SEFERLIST* w = openList();
    ASSERT_NE(w, nullptr);
    exportList(w);
    keys::click(w->Command2);
    keys::settle();
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(contentsOf(config()), config0);
    EXPECT_EQ(contentsOf(db()), company0);
}

}  // namespace
