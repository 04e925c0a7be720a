// The shipment notices, run from the chooser as a person runs them ("Raporlar",
// an option, "Gönder") and read back from the file each run hands to the
// user: the Toplu Avis with and without load lines, the arrival and departure
// notices' cells, a sender without a card, two runs, and no database touched.
#include <QDir>

#include "shipmentpapers.h"
#include "support/platform/xlsxcheck.h"

namespace {

using namespace papers;
using shipmentdata::kCarnet;
using shipmentdata::kDriver;
using shipmentdata::kPlate;

class Notices : public ShipmentPapers {
protected:
    Notices() {
        prepare();
        c().execute("UPDATE SIRKET SET SIRKETAD = 'DRAVONİK LOJİSTİK', Adres = 'Liman Yolu 3', il = 'MERSİN', "
                    "Tel1 = '0324 000 00 00', Fax = '0324 000 00 01'");
    }
    static void pick(SEFERTANIM* w, int row) { clickRow(w->GRID1, row, g1::Goods); }
    // The cells of a sheet, "A1=value" for each address given, to compare as one table.
    static QStringList cells(const excel::Sheet& s, const QStringList& addresses) {
        QStringList out;
        for (const QString& a : addresses) out << a + "=" + s.text(excel::CellAddress(a));
        return out;
    }
};

// Three load lines: rows 9 to 11, the customs cells only where customs are
// given, the unloading address with and without a chosen one.
TEST_F(Notices, TopluAvisWritesOneRowPerLoadLine) {
    SEFERTANIM* w = onScreen({line("KAPIKULE", {}, "7", "8"), line(), line({}, "KÖLN GÜMRÜK")});
    ASSERT_NE(w, nullptr);
    const QString weight = w->GRID1->TextMatrix(1, g1::Weight);
    const QStringList company = contentsOf(c());
    const QStringList config = contentsOf(folder.config());

    sendNotice(w, &RPR::OpTAvis);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const excel::Sheet s = lastOutput();
    EXPECT_EQ(at(s, "D4").toDate(), kDay);
    EXPECT_EQ(at(s, "A9").toDouble(), 1);
    EXPECT_EQ(at(s, "A11").toDouble(), 3);
    const QString sender = "GÖNDEREN A.Ş. / Büyükdere Cad. 1 İSTANBUL TÜRKİYE";
    const QString receiver = "ALICI GMBH / Hafenstr. 4 KÖLN ALMANYA";
    EXPECT_EQ(cells(s, {"B3", "B4", "B5", "D5"}),
              (QStringList{"B3=" + kPlate, "B4=" + kCarnet, "B5=" + w->TxtSfrNo->text().trimmed(), "D5=" + kDriver}));
    EXPECT_EQ(cells(s, {"B9", "C9", "D9", "E9", "F9", "G9"}),
              (QStringList{"B9=" + sender, "C9= / " + weight + " KG.", "D9=" + receiver,
                           "E9=KAPIKULE / Kapıkule Gümrüğü", "F9=", "G9=ALICI GMBH / ADRES-2 Lager 3 Köln KÖLN ALMANYA"}));
    EXPECT_EQ(cells(s, {"B10", "E10", "F10", "G10"}),
              (QStringList{"B10=" + sender, "E10=", "F10=", "G10=ALICI GMBH /  Hafenstr. 4 KÖLN ALMANYA"}));
    EXPECT_EQ(cells(s, {"E11", "F11", "A12", "B12"}),
              (QStringList{"E11=", "F11=KÖLN GÜMRÜK / Zollamt Köln", "A12=", "B12="}));
    EXPECT_EQ(contentsOf(c()), company);
    EXPECT_EQ(contentsOf(folder.config()), config);

    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened[0]);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_TRUE(d.cell(1, "D4").startsWith("d:" + kDay.toString(Qt::ISODate)));
    EXPECT_EQ(d.cell(1, "C9"), "s: / " + weight + " KG.");
    EXPECT_EQ(d.cell(1, "A1"), "s:AVIS");
}

// A window without load lines writes the header cells only.
TEST_F(Notices, TopluAvisWithoutLoadLines) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    w->CmbPlk->setText(" " + kPlate + " ");
    w->TxtIrs->setText(kCarnet);
    sendNotice(w, &RPR::OpTAvis);
    ASSERT_EQ(opened.size(), 1);
    const excel::Sheet s = lastOutput();
    EXPECT_EQ(cells(s, {"B3", "B4", "B5", "A9", "B9"}), (QStringList{"B3=" + kPlate, "B4=" + kCarnet, "B5=", "A9=", "B9="}));
    EXPECT_TRUE(at(s, "D4").toDate().isValid());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The arrival notice: the delivery date only while "Teslim Tarihi" is ticked,
// the chosen unloading address, the weight as a number, the company block.
TEST_F(Notices, ArrivalNoticeCells) {
    QStringList l = line("KAPIKULE", "KÖLN GÜMRÜK", "0", "8");
    l[g1::DeliveryDate] = shipmentdata::day(kDay.addDays(5));
    SEFERTANIM* w = onScreen({l});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    ASSERT_EQ(w->ChkBos->value(), 1);
    const QStringList company = contentsOf(c());

    sendNotice(w, &RPR::OpVrihb);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    excel::Sheet s = lastOutput();
    EXPECT_EQ(cells(s, {"B4", "B5", "E15", "E16", "E17", "E19", "E20", "E21", "A44", "A45", "A46", "A47", "A48"}),
              (QStringList{"B4=GÖNDEREN ANONİM ŞİRKETİ", "B5=AYŞE YILMAZ", "E15=GÖNDEREN ANONİM ŞİRKETİ",
                           "E16=ALICI GMBH KÖLN", "E17=" + kPlate, "E19=KAPIKULE", "E20=KÖLN GÜMRÜK",
                           "E21=Lager 3 Köln", "A44=DRAVONİK LOJİSTİK", "A45=Liman Yolu 3", "A46=MERSİN",
                           "A47=0324 000 00 00", "A48=0324 000 00 01"}));
    EXPECT_EQ(at(s, "G4").toDate(), ui::WorkDate());
    EXPECT_EQ(at(s, "E18").toDate(), kDay.addDays(5));
    EXPECT_EQ(at(s, "E24").typeId(), QMetaType::Double);
    EXPECT_EQ(at(s, "E24").toDouble(), 1000);

    // Not ticked: no delivery date; each run its own file.
    keys::click(w->ChkBos);
    ASSERT_EQ(w->ChkBos->value(), 0);
    sendNotice(w, &RPR::OpVrihb);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    s = lastOutput();
    EXPECT_FALSE(at(s, "E18").isValid());
    EXPECT_EQ(text(s, "E16"), "ALICI GMBH KÖLN");
    EXPECT_EQ(contentsOf(c()), company);
}

// The departure notice: the exit customs date always, no arrival customs,
// the address, weight and company block one row up.
TEST_F(Notices, DepartureNoticeCells) {
    SEFERTANIM* w = onScreen({line("KAPIKULE", "KÖLN GÜMRÜK", "0", "0")});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    const QStringList company = contentsOf(c());
    const QStringList config = contentsOf(folder.config());
    sendNotice(w, &RPR::OpCkihb);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const excel::Sheet s = lastOutput();
    EXPECT_EQ(cells(s, {"B4", "B5", "E15", "E16", "E17", "E19", "E20", "E21", "A29", "A30", "A31", "A32", "A33"}),
              (QStringList{"B4=GÖNDEREN ANONİM ŞİRKETİ", "B5=AYŞE YILMAZ", "E15=GÖNDEREN ANONİM ŞİRKETİ",
                           "E16=ALICI GMBH KÖLN", "E17=" + kPlate, "E19=KAPIKULE", "E20=Hafenstr. 4", "E21=",
                           "A29=DRAVONİK LOJİSTİK", "A30=Liman Yolu 3", "A31=MERSİN", "A32=0324 000 00 00",
                           "A33=0324 000 00 01"}));
    EXPECT_EQ(at(s, "E18").toDate(), kDay.addDays(1));
    EXPECT_EQ(at(s, "E23").toDouble(), 1000);
    EXPECT_FALSE(at(s, "E24").isValid());
    EXPECT_EQ(contentsOf(c()), company);
    EXPECT_EQ(contentsOf(folder.config()), config);

    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened[0]);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "E16"), "s:ALICI GMBH KÖLN");
    EXPECT_TRUE(d.cell(1, "E18").startsWith("d:" + kDay.addDays(1).toString(Qt::ISODate)));
}

// Two branches of one firm under one title, the line's sender the second
// (A7, picked so): the notices and the Toplu Avis print A7's full title,
// contact and address, never the first card's of the title. A sender box
// showing the title typed anew (holding no card) is refused naming the codes.
TEST_F(Notices, PaperNamesTheCardTheLineHolds) {
    twoBranches();
    SEFERTANIM* w = onScreenSentByA7();
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    ASSERT_EQ(w->CmbGon->text(), QStringLiteral("ORTAK LTD"));
    messages.clear();

    sendNotice(w, &RPR::OpVrihb);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(cells(lastOutput(), {"B4", "B5", "E15"}),
              (QStringList{"B4=ORTAK LİMİTED İZMİR", "B5=VELİ", "E15=ORTAK LİMİTED İZMİR"}));
    sendNotice(w, &RPR::OpTAvis);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(cells(lastOutput(), {"B9"}), (QStringList{"B9=ORTAK LTD / Kordon 7 İSTANBUL TÜRKİYE"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The title typed anew into the sender box: no card is taken for it.
    w->CmbGon->setText(QString());
    w->CmbGon->setText(QStringLiteral("ORTAK LTD"));
    messages.clear();
    sendNotice(w, &RPR::OpCkihb);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("\"ORTAK LTD\" Ünvanlı Birden Fazla Cari Hesap Var (120.01.006, 120.01.007). "
                                         "Lütfen Cari Hesabı Listeden Seçiniz. (Gönderen)")});
}

// A sender without a card, or a receiver without one, is reported and nothing
// is written or shown; a title with an apostrophe finds its card.
TEST_F(Notices, PartiesWithoutACardWriteNothing) {
    c().execute("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, YETKILI, Ana_Hs, Grupkod, Sil) "
                "VALUES ('A8', 'O''NEIL LTD', 'O''NEIL LİMİTED', 'SEAN', 120, '01', 0)");
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    const QString outputs = scratch.filePath(QStringLiteral("Belgeler"));
    for (auto option : {&RPR::OpVrihb, &RPR::OpCkihb}) {
        w->CmbGon->setText(QStringLiteral("KAYITSIZ FİRMA"));
        errors.clear();
        sendNotice(w, option);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith("3021 ")) << errors[0].toStdString();
    }
    w->CmbGon->setText(QStringLiteral("GÖNDEREN A.Ş."));
    w->CmbAl->setText(QStringLiteral("KAYITSIZ ALICI"));
    errors.clear();
    sendNotice(w, &RPR::OpVrihb);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(QDir(outputs).entryList(QDir::Files).isEmpty());

    w->CmbGon->setText(QStringLiteral("O'NEIL LTD"));
    w->CmbAl->setText(QStringLiteral("ALICI GMBH"));
    errors.clear();
    sendNotice(w, &RPR::OpCkihb);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const excel::Sheet s = lastOutput();
    EXPECT_EQ(cells(s, {"B4", "B5"}), (QStringList{"B4=O'NEIL LİMİTED", "B5=SEAN"}));
}

}  // namespace
