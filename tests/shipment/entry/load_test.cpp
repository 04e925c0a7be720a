// Loading a saved shipment by its number (Enter in TxtSfrNo): the header, the
// load lines, the trip expenses with their VAT and payments, the advances and
// the fuel, the totals and the stored rates; shipments written through the
// save or posted as the save posts them.
#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

#include "core/formats.h"
#include "support/windows/loadfixture.h"
#include "platform/forms/basics.h"
#include "platform/text/format.h"
#include "shipment/save/load.h"
#include "shipment/store_loading.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace loadtest {

using loadfixture::kDay;
using loadfixture::Posting;
namespace sf = savefixture;

}  // namespace loadtest

using namespace loadtest;

class ShipmentLoad : public loadfixture::LoadTest {};

// The main road: a shipment entered and saved in the window, "Yeni", then its
// number and Enter give back every cell the save stored; saving again at once
// changes nothing.
TEST_F(ShipmentLoad, SavedShipmentComesBackAndResavesUnchanged) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    sf::Line second;
    second.goods = QStringLiteral("20002   CAM");
    second.debtor = sf::Line::Debtor::Receiver;
    second.amount = QStringLiteral("1.250,50");
    addLine(w, second);
    sf::Line third;
    third.currency = QStringLiteral("USD");
    third.amount = QStringLiteral("100,00");
    addLine(w, third);
    save(w);
    const QString number = w->TxtSfrNo->text();
    ASSERT_FALSE(number.isEmpty()) << messages.texts().join('\n').toStdString();

    // What the load must show: the saved rows, the carnet column left empty and
    // the debtor's title in column 29.
    QList<QStringList> expected;
    for (int r = 1; !w->GRID1->TextMatrix(r, grid1::Sender).isEmpty(); ++r)
        expected << QString::fromStdString(cells(w->GRID1, r)).split('|');
    ASSERT_EQ(expected.size(), 3);
    const QStringList debtors{QStringLiteral("GÖNDEREN A.Ş."), QStringLiteral("ALICI GMBH"),
                              QStringLiteral("GÖNDEREN A.Ş.")};
    const QStringList goods{QStringLiteral("20001 TEKSTİL"), QStringLiteral("20002 CAM"),
                            QStringLiteral("20001 TEKSTİL")};
    for (int i = 0; i < expected.size(); ++i) {
        expected[i][grid1::Goods] = goods[i];
        expected[i][grid1::WaybillNo] = QString();
        expected[i][grid1::Intermediary] = debtors[i];
    }
    const QString weight = w->TxtTpKg->text(), total = w->TxtTpTtr->text();
    const QStringList stored = everything();

    keys::click(w->BtnYeni);
    keys::settle();
    w->TxtDvz1Kur->setText(QStringLiteral("9,9999"));
    load(w, number);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(lines(w->GRID1, 0), joined(expected));
    EXPECT_EQ(w->SfrNo->text(), number);
    EXPECT_EQ(w->CmbPlk->text(), sf::kPlate);
    EXPECT_EQ(w->CmbPlk2->text(), sf::kTrailer);
    EXPECT_EQ(w->CmbSfr->text(), sf::kDriver);
    EXPECT_EQ(w->TxtIrs->text(), sf::kCarnet);
    EXPECT_EQ(w->TxtKnt->text(), QStringLiteral("KNT-1"));
    EXPECT_EQ(w->TxtKSNo->text(), QStringLiteral("SR-3"));
    EXPECT_EQ(w->CmbKBilg->text(), QStringLiteral("40HC"));
    EXPECT_EQ(w->TxtPozNo->text(), QStringLiteral("POZ-9"));
    EXPECT_EQ(w->CmbTasTur->text(), sf::kType);
    EXPECT_EQ(w->TxtTpKg->text(), weight);
    EXPECT_EQ(w->TxtTpTtr->text(), total);
    EXPECT_EQ(w->TxtDvz1Kur->text(), QStringLiteral("1,5000"));
    EXPECT_EQ(w->TxtDvz2Kur->text(), QStringLiteral("2,0000"));

    save(w);
    EXPECT_EQ(everything(), stored);
}

// The same road with every kind of cost: expenses, advances and fuel.
TEST_F(ShipmentLoad, SavedCostsComeBackAndResaveUnchanged) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    for (int i = 0; i < 3; ++i) addLine(w);
    // The cost grids as their editors fill them.
    const QList<QStringList> expenseRows{
        {"02.03.2009", "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "0", "E-1", "118,00", "", "YTL",
         "22   Gider Faturası", "02.03.2009", "18", "18,00", "", "ALMANYA", "KÖLN", "0", "KASA", ""},
        {"03.03.2009", "5     -   LASTİK", "LASTİKÇİ", "0", "E-2", "236,00", "", "YTL", "22   Gider Faturası",
         "03.03.2009", "18", "36,00", "", "", "", "0", "AVANS", ""},
    };
    for (int r = 0; r < expenseRows.size(); ++r)
        for (int col = 0; col < expenseRows[r].size(); ++col) w->GRID2->setTextMatrix(r + 1, col, expenseRows[r][col]);
    const QList<QStringList> advanceRows{
        {"", "01.03.2009", "AVANS", "1.000,00", "0,00", "0,00", "YTL", ""},
        {"", "05.03.2009", "İADE", "150,00", "0,00", "0,00", "YTL", "LASTİKÇİ"},
    };
    for (int r = 0; r < advanceRows.size(); ++r)
        for (int col = 0; col < advanceRows[r].size(); ++col) w->GRID3->setTextMatrix(r + 1, col, advanceRows[r][col]);
    const QList<QStringList> fuelRows{
        {"", "", "02.03.2009", "", "YOL", "MOTORİN", "100", "TON", "2,50", "250,00", "", "01 MERKEZ DEPO",
         "PETROL OFİSİ"},
        {"", "", "03.03.2009", "", "DEPO", "MOTORİN", "50", "TON", "2,00", "100,00", "", "01 MERKEZ DEPO", ""},
    };
    for (int r = 0; r < fuelRows.size(); ++r)
        for (int col = 0; col < fuelRows[r].size(); ++col) w->GRID4->setTextMatrix(r + 1, col, fuelRows[r][col]);
    save(w);
    const QString number = w->TxtSfrNo->text();
    ASSERT_FALSE(number.isEmpty()) << messages.texts().join('\n').toStdString();
    ASSERT_FALSE(w->GRID2->TextMatrix(1, grid2::ExpenseEntry).isEmpty());
    ASSERT_FALSE(w->GRID3->TextMatrix(1, grid3::Entry).isEmpty());
    ASSERT_FALSE(w->GRID4->TextMatrix(1, grid4::Issue).isEmpty());

    // What the load shows: the saved rows, the VAT rate with two decimals, the
    // fuel price in the company's pattern (its quantity as stored).
    const core::NumberFormats& f = core::formats();
    const auto reformatted = [](const ui::FlexGrid* g, int keyCol, const QList<std::pair<int, QString>>& patterns) {
        std::vector<std::string> out;
        for (int r = 1; r < g->Rows() && !g->TextMatrix(r, keyCol).isEmpty(); ++r) {
            QStringList row = QString::fromStdString(cells(g, r)).split('|');
            for (const auto& [col, pattern] : patterns)
                row[col] = text::formatNumber(text::parseNumber(row[col]).value_or(0), pattern);
            out.push_back(joined(row));
        }
        return out;
    };
    const auto expenses = reformatted(w->GRID2, 0, {{10, QStringLiteral("###,##0.00")}});
    const auto advances = lines(w->GRID3, 1);
    const auto fuel = reformatted(w->GRID4, 2, {{8, f.LocalPriceFormat}});
    const QStringList stored = everything();
    keys::click(w->BtnYeni);
    keys::settle();
    load(w, number);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(lines(w->GRID2, 0), expenses);
    EXPECT_EQ(lines(w->GRID3, 1), advances);
    EXPECT_EQ(lines(w->GRID4, 2), fuel);
    EXPECT_EQ(w->TxtMsYtl->text(), QStringLiteral("354,00"));
    EXPECT_EQ(w->TxtAvMsrf->text(), QStringLiteral("236,00"));
    EXPECT_EQ(w->TxtFark->text(), QStringLiteral("614,00"));
    EXPECT_EQ(w->TxtPetTp->text(), QStringLiteral("350,00"));
    save(w);
    EXPECT_EQ(everything(), stored);
}

// What a load gives for stored shipments of many shapes, one case each.
TEST_F(ShipmentLoad, StoredShipmentsLoadAsStored) {
    struct Case {
        const char* name;
        std::function<void(shipment::store::LoadLine&)> shape;   // the stored line
        bool rates;                                              // a Sefer_Kur row
        QString typed;
        std::function<void(SEFERTANIM*)> check;
    };
    const Case cases[] = {
        {"typed with blanks around it", nullptr, true, QStringLiteral(" 12 "),
         [](SEFERTANIM* w) {
             EXPECT_EQ(w->SfrNo->text(), QStringLiteral("12"));
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Goods), QStringLiteral("20001 TEKSTİL"));
             EXPECT_EQ(w->TxtDvz1Kur->text(), QStringLiteral("1,4567"));
             EXPECT_EQ(w->TxtDvz2Kur->text(), QStringLiteral("2,0500"));
         }},
        {"a soft-deleted sender, also the debtor",
         [](auto& l) {
             l.Gond = QStringLiteral("A9");
             l.Ftr_MID1 = QStringLiteral("A9");
         },
         true, QStringLiteral("12"),
         [](SEFERTANIM* w) {
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), QStringLiteral("SİLİNMİŞ HESAP"));
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Receiver), QStringLiteral("ALICI GMBH"));
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Intermediary), QStringLiteral("SİLİNMİŞ"));
         }},
        {"no trailer", [](auto& l) { l.Arac_No2 = 0; }, true, QStringLiteral("12"),
         [](SEFERTANIM* w) { EXPECT_EQ(w->CmbPlk2->text(), QString()); }},
        {"a transport type outside 1 to 9", [](auto& l) { l.Tasima_Tur = 12; }, true, QStringLiteral("12"),
         [](SEFERTANIM* w) { EXPECT_EQ(w->CmbTasTur->text(), QStringLiteral("3 - Asya - İhracat")); }},
        {"no rates row: the day's stored rates do not come in with the dispatch date", nullptr, false,
         QStringLiteral("12"),
         [](SEFERTANIM* w) {
             EXPECT_EQ(w->DtIrs->value(), kDay);
             EXPECT_EQ(w->TxtDvz1Kur->text(), QStringLiteral("7,7777"));
             EXPECT_EQ(w->TxtDvz2Kur->text(), QStringLiteral("8,8888"));
         }},
        {"no delivery date, no customs dates", nullptr, true, QStringLiteral("12"),
         [](SEFERTANIM* w) {
             EXPECT_EQ(w->ChkBos->value(), 0);
             EXPECT_FALSE(w->DtBos->isVisibleTo(w));
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::DeliveryDate), QString());
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::ExitCustomsDate), QString());
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::ArrivalCustomsDate), QString());
         }},
        {"a delivery date and customs dates",
         [](auto& l) {
             l.Bos_Tarihi = QDate(2009, 3, 9);
             l.Gmrk1Trh = QDate(2009, 3, 4);
             l.Gmrk2Trh = QDate(2009, 3, 6);
             l.tarih = QDate(2009, 3, 1);
         },
         true, QStringLiteral("12"),
         [](SEFERTANIM* w) {
             EXPECT_EQ(w->ChkBos->value(), 1);
             EXPECT_TRUE(w->DtBos->isVisibleTo(w));
             EXPECT_EQ(w->DtBos->value(), QDate(2009, 3, 9));
             EXPECT_EQ(w->DtSefer->value(), QDate(2009, 3, 1));
             EXPECT_EQ(w->DtIrs->value(), kDay);
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::DeliveryDate), QStringLiteral("09.03.2009"));
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::ExitCustomsDate), QStringLiteral("04.03.2009"));
             EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::ArrivalCustomsDate), QStringLiteral("06.03.2009"));
         }},
        {"a company tractor", nullptr, true, QStringLiteral("12"),
         [](SEFERTANIM* w) {
             EXPECT_TRUE(w->CompanyVehicle);
             EXPECT_TRUE(w->Option1->value());
             EXPECT_TRUE(w->Option2->value());
             EXPECT_FALSE(w->Option4->isEnabled());
             EXPECT_FALSE(w->CmbPetCr->isEnabled());
             EXPECT_FALSE(w->CmbPet->isEnabled());
         }},
        {"a hired tractor", [](auto& l) { l.Arac_No = 13; }, true, QStringLiteral("12"),
         [](SEFERTANIM* w) {
             EXPECT_FALSE(w->CompanyVehicle);
             EXPECT_EQ(w->CmbPlk->text(), QStringLiteral("06 KR 300"));
             EXPECT_TRUE(w->Option3->value());
             EXPECT_TRUE(w->Option4->value());
             EXPECT_TRUE(w->Option4->isEnabled());
             EXPECT_TRUE(w->CmbPetCr->isEnabled());
             EXPECT_TRUE(w->CmbPet->isEnabled());
             // The shipment has no fuel: the fuel account is emptied.
             EXPECT_EQ(w->CmbPetCr->text(), QString());
             EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Date), QString());
             EXPECT_EQ(w->GRID4->Rows(), SEFERTANIM::Grid4Rows);
         }},
    };
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Ana_Hs, Grupkod, Sil) "
                                "VALUES ('A9', 'SİLİNMİŞ', 120, '01', 1)"));
    db().execute(QStringLiteral("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Alis, D_Satis) VALUES "
                                "('2009-03-02', 'USD', 3, 3.1), ('2009-03-02', 'EURO', 4, 4.1)"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The case before's shipment deleted: its headers cancelled, its rows gone.
        db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No IN (SELECT Kayit_No FROM Sefer_H_Yd)"));
        db().execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
        db().execute(QStringLiteral("DELETE FROM Sefer_Kur"));
        shipment::store::LoadLine l = baseLine(12);
        if (k.shape) k.shape(l);
        storeLine(l);
        if (k.rates) shipment::store::saveRates(db(), {12, 1.4567, 2.05});
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        w->CmbTasTur->setText(QStringLiteral("3 - Asya - İhracat"));
        w->TxtDvz1Kur->setText(QStringLiteral("7,7777"));
        w->TxtDvz2Kur->setText(QStringLiteral("8,8888"));
        w->CmbPetCr->setText(QStringLiteral("ESKİ HESAP"));
        // The load leaves Option1's enabled state as it finds it.
        w->Option1->setEnabled(!w->Option1->isEnabled());
        const bool option1 = w->Option1->isEnabled();
        // What another shipment's load would have left in the window: shown as stored, nothing to ask about.
        w->nothingUnsaved();
        load(w, k.typed);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::Sender), QString());
        EXPECT_EQ(w->Option1->isEnabled(), option1);
        k.check(w);
        ui::forms().unload<SEFERTANIM>();
    }
}

// A number that names no loadable shipment leaves the window as it was, the
// number selected for typing over.
TEST_F(ShipmentLoad, UnknownNumbersChangeNothing) {
    storeLine(baseLine(12));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    const std::string before = cells(w->GRID1, 1);
    for (const QString& typed : {QStringLiteral("13"), QStringLiteral("abc"), QStringLiteral("12abc"),
                                 QStringLiteral("-12")}) {
        SCOPED_TRACE(typed.toStdString());
        load(w, typed);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt Bulunamadı")});
        EXPECT_EQ(cells(w->GRID1, 1), before);
        EXPECT_EQ(w->CmbPlk->text(), sf::kPlate);
        EXPECT_EQ(w->SfrNo->text(), QString());
        EXPECT_EQ(keys::focused(), static_cast<QWidget*>(w->TxtSfrNo));
        EXPECT_EQ(w->TxtSfrNo->selectedText(), typed);
    }
    // A blank box loads nothing and says nothing.
    load(w, QStringLiteral("  "));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(cells(w->GRID1, 1), before);
}

// A load line stored without its dispatch date (Null, or an empty text) has no
// date to post its revenue on: the load stops, naming the line and the
// column, and the window keeps what it showed (no shipment that every save
// then fails on without a word).
TEST_F(ShipmentLoad, ALineWithoutItsDispatchDateStopsTheLoadNamingIt) {
    for (const char* stored : {"NULL", "''"}) {
        SCOPED_TRACE(stored);
        const qint64 number = stored[0] == 'N' ? 16 : 17;
        storeLine(baseLine(number));
        const qint64 second = storeLine(baseLine(number));
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET irs_Tarih = %1 WHERE Kayit_No = ?").arg(QLatin1String(stored)),
                     {second});
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        const std::string before = cells(w->GRID1, 1);
        errors.clear();
        load(w, QString::number(number));
        ASSERT_EQ(errors.size(), 1) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("94 ")));
        EXPECT_TRUE(errors[0].contains(QStringLiteral("Sefer_H_Yd.irs_Tarih")) &&
                    errors[0].contains(QStringLiteral("2. yük satırı")) &&
                    errors[0].contains(QString::number(second)))
            << errors[0].toStdString();
        EXPECT_EQ(cells(w->GRID1, 1), before);
        EXPECT_EQ(w->SfrNo->text(), QString());
        errors.clear();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Unsaved load lines are never dropped without the question: not by loading
// another number, not by "Yeni", not by the title bar's close. No keeps all.
TEST_F(ShipmentLoad, EveryWayOfDroppingUnsavedLinesAsksFirst) {
    storeLine(baseLine(12));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    ASSERT_EQ(w->UnsavedChanges, 1);
    const std::string before = cells(w->GRID1, 1);
    const QString totals = w->TxtTpTtr->text();
    ASSERT_NE(totals, QStringLiteral("0,00"));

    messages.answer(ui::Answer::No);
    load(w, QStringLiteral("12"));
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LoadQuestion});
    EXPECT_EQ(cells(w->GRID1, 1), before);
    EXPECT_EQ(w->SfrNo->text(), QString());
    EXPECT_EQ(w->TxtSfrNo->text(), QString()) << "the typed number is not the lines' number";

    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::NewQuestion});
    EXPECT_EQ(cells(w->GRID1, 1), before);
    EXPECT_EQ(w->CmbPlk->text(), sf::kPlate);

    messages.clear();
    messages.answer(ui::Answer::No);
    w->subWindow()->close();   // the title bar's close button
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::CloseQuestion});
    ASSERT_TRUE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_EQ(cells(w->GRID1, 1), before);
    EXPECT_EQ(w->UnsavedChanges, 1);

    // Yes: "Yeni" empties the window, its totals included.
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(w->GRID1->TextMatrix(1, grid1::Sender).isEmpty());
    EXPECT_EQ(w->TxtTpTtr->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->TxtTpKg->text(), QStringLiteral("0"));

    // A loaded shipment has nothing unsaved: the close asks nothing.
    addLine(w);
    messages.answer(ui::Answer::Yes);
    load(w, QStringLiteral("12"));
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LoadQuestion});
    EXPECT_EQ(w->SfrNo->text(), QStringLiteral("12"));
    EXPECT_EQ(w->UnsavedChanges, 0);
    messages.clear();
    w->subWindow()->close();
    keys::settle();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Another window hands a number over as the shipment list does: the number
// written, the box focused and an Enter posted.
TEST_F(ShipmentLoad, HandedOverNumberLoads) {
    storeLine(baseLine(12));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtSfrNo->setText(QStringLiteral("12"));
    w->TxtSfrNo->setFocus(Qt::OtherFocusReason);
    ui::postKey(w->TxtSfrNo, Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w->SfrNo->text(), QStringLiteral("12"));
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), QStringLiteral("GÖNDEREN A.Ş."));
}

// An expense voucher that carries the shipment's number is the voucher's: not
// shown, and a save of the loaded shipment leaves its postings as they are.
TEST_F(ShipmentLoad, AVoucherWithTheNumberKeepsItsPostingsThroughAResave) {
    storeLine(baseLine(12));
    Posting trip;
    trip.ytl = 100;
    trip.documentNumber = QStringLiteral("E-1");
    const qint64 tripKey = expense(12, trip, 0, 0);
    Posting voucher;
    voucher.debitClass = 770;
    voucher.creditClass = 100;
    voucher.ytl = 400;
    voucher.documentNumber = QStringLiteral("V-1");
    voucher.description = QStringLiteral("YAKIT FİŞİ");
    const qint64 voucherKey = expense(12, voucher, 0, 0, 1);
    const auto voucherRows = [&] {
        QStringList out;
        db().each(QStringLiteral("SELECT k.*, c.* FROM Kayit k JOIN Cari_H c ON c.Kayit_No = k.Kayit_No "
                                 "WHERE k.Evrak_No = 'V-1' ORDER BY k.Kayit_No"),
                  {}, [&](const db::Row& r) {
                      for (int i = 0; i < r.fieldCount(); ++i) out << r.text(i);
                  });
        db().each(QStringLiteral("SELECT * FROM Masraf_H_Yd WHERE Kayit_No = ?"), {voucherKey},
                  [&](const db::Row& r) {
                      for (int i = 0; i < r.fieldCount(); ++i) out << r.text(i);
                  });
        return out;
    };
    const QStringList before = voucherRows();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("12"));
    EXPECT_EQ(lines(w->GRID2, 0).size(), 1u);
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::ExpenseEntry), QString::number(tripKey));
    const int headers = rows(QStringLiteral("SELECT COUNT(*) FROM Kayit"));
    save(w);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].endsWith(QStringLiteral("Kaydedilmiştir."))) << messages.texts()[0].toStdString();
    EXPECT_EQ(voucherRows(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit")), headers);
}

// Expenses with their VAT and payments: by the keys the rows hold, by the
// exact lookup where they hold none, and only the shipment's own trip expenses.
TEST_F(ShipmentLoad, ExpensesComeWithTheirVatAndPayments) {
    storeLine(baseLine(12));
    db::Transaction t(db());
    // 1: cash, VAT 18 on 100, keys stored.
    Posting e1;
    e1.ytl = 100;
    e1.documentNumber = QStringLiteral("E-1");
    const qint64 v1 = vat(e1, 18, 18);
    const qint64 p1 = payment(e1, 100, 118);
    const qint64 k1 = expense(12, e1, v1, p1);
    // 2: from the advance, no VAT, keys unknown: both found by number and date.
    Posting e2;
    e2.ytl = 50;
    e2.documentNumber = QStringLiteral("E-2");
    const qint64 p2 = payment(e2, 195, 50);
    const qint64 k2 = expense(12, e2, std::nullopt, std::nullopt, 5);
    // 3: on account, keys unknown; its VAT and payment dated otherwise are not its own.
    Posting e3;
    e3.ytl = 200;
    e3.documentNumber = QStringLiteral("E-3");
    Posting elsewhen = e3;
    elsewhen.date = kDay.addDays(1);
    vat(elsewhen, 36, 18);
    payment(elsewhen, 100, 236);
    const qint64 k3 = expense(12, e3, std::nullopt, std::nullopt);
    // 4: net 0 with a VAT posting of rate 8: the rate comes from the posting.
    Posting e4;
    e4.ytl = 0;
    e4.documentNumber = QStringLiteral("E-4");
    const qint64 v4 = vat(e4, 8, 8);
    const qint64 k4 = expense(12, e4, v4, 0);
    // 5: USD, VAT found on the type-7 account that the company moved to class 193.
    db().execute(QStringLiteral("UPDATE islem SET B_Ana_Hs = '19301001' WHERE islem_Kod = 7"));
    Posting e5;
    e5.currency = QStringLiteral("USD");
    e5.rate = 1.5;
    e5.ytl = 150;
    e5.usd = 100;
    e5.documentNumber = QStringLiteral("E-5");
    e5.documentType = 99;   // no Evrak_Turu row
    Posting v5p = e5;
    v5p.debitClass = 193;
    v5p.ytl = 27;
    v5p.usd = 18;
    v5p.vat = 18;
    const qint64 v5 = post(v5p);
    const qint64 k5 = expense(12, e5, std::nullopt, 0);
    // A fuel voucher that carries the shipment's number: the voucher's, not shown.
    Posting voucher;
    voucher.debitClass = 770;
    voucher.creditClass = 100;
    voucher.ytl = 400;
    voucher.documentNumber = QStringLiteral("V-1");
    expense(12, voucher, 0, 0, 1);
    t.commit();

    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("12"));
    ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    const QList<QStringList> expected{
        {"02.03.2009", "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "0", "E-1", "118,00", QString::number(k1), "YTL",
         "22   Gider Faturası", "02.03.2009", "18,00", "18,00", QString::number(v1), "", "", "0", "KASA",
         QString::number(p1)},
        {"02.03.2009", "5     -   LASTİK", "GENEL GİDERLER", "0", "E-2", "50,00", QString::number(k2), "YTL",
         "22   Gider Faturası", "02.03.2009", "0", "0,00", "", "", "", "0", "AVANS", QString::number(p2)},
        {"02.03.2009", "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "0", "E-3", "200,00", QString::number(k3),
         "YTL", "22   Gider Faturası", "02.03.2009", "0", "0,00", "", "", "", "0", "CARİ", ""},
        {"02.03.2009", "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "0", "E-4", "8,00", QString::number(k4), "YTL",
         "22   Gider Faturası", "02.03.2009", "8,00", "8,00", QString::number(v4), "", "", "0", "CARİ", ""},
        {"02.03.2009", "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "0", "E-5", "118,00", QString::number(k5), "USD",
         "99", "02.03.2009", "18,00", "18,00", QString::number(v5), "", "", "0", "CARİ", ""},
    };
    EXPECT_EQ(lines(w->GRID2, 0), joined(expected));
    EXPECT_EQ(w->TxtMsYtl->text(), QStringLiteral("376,00"));
    EXPECT_EQ(w->TxtMsUsd->text(), QStringLiteral("118,00"));
    EXPECT_EQ(w->TxtAvMsrf->text(), QStringLiteral("50,00"));
}

// Advances and returns by date, then entry; fuel bought and charged, and depot
// fuel for the own vehicle; another shipment's fuel is never shown.
TEST_F(ShipmentLoad, AdvancesAndFuelComeInOrder) {
    storeLine(baseLine(2));
    db::Transaction t(db());
    const qint64 late = advance(2, kDay.addDays(3), true, 300);
    const qint64 back = advance(2, kDay.addDays(1), false, 50, QStringLiteral("A5"));
    const qint64 early = advance(2, kDay, true, 1000);
    const qint64 sameDay = advance(2, kDay, true, 200, QStringLiteral("A4"), 120);
    const qint64 cancelled = advance(2, kDay, true, 999);
    db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?"), {cancelled});
    const auto [bought, charged] = fuel(QStringLiteral("57YD2"), QStringLiteral("A4"), QStringLiteral("A3"));
    const qint64 depot = fuel(QStringLiteral("58YD2"), QString(), QString(), 50, 2).second;
    // Fuel of shipments 12 and 22, whose numbers only end the same.
    storeLine(baseLine(12));
    storeLine(baseLine(22));
    fuel(QStringLiteral("59YD12"), QString(), QString());
    fuel(QStringLiteral("60YD22"), QString(), QString());
    // A second warehouse under the same code doubles no line; the first one's name shows.
    db().execute(QStringLiteral("INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs) VALUES ('01', 'İKİNCİ DEPO', 153)"));
    t.commit();

    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Blanks around the number hide nothing.
    load(w, QStringLiteral(" 2 "));
    ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    const auto adv = [](qint64 k, const char* date, const char* kind, const char* ytl, const char* card) {
        return QStringList{QString::number(k), date, kind, ytl, "0,00", "0,00", "YTL", card};
    };
    EXPECT_EQ(lines(w->GRID3, 1), joined(QList<QStringList>{adv(early, "02.03.2009", "AVANS", "1.000,00", ""),
                                                      adv(sameDay, "02.03.2009", "AVANS", "200,00", "NAKLİYECİ LTD"),
                                                      adv(back, "03.03.2009", "İADE", "50,00", "LASTİKÇİ"),
                                                      adv(late, "05.03.2009", "AVANS", "300,00", "")}));
    EXPECT_EQ(w->GRID3->Cols(), 8);
    EXPECT_EQ(w->TxtTpAv->text(), QStringLiteral("1.500,00"));
    EXPECT_EQ(w->TxtTpAvA->text(), QStringLiteral("50,00"));
    const core::NumberFormats& f = core::formats();
    // Quantities as stored, no pattern rounding them.
    const auto qty = [&](double v) { return text::format(QVariant(v), QString()); };
    const auto price = [&](double v) { return text::formatNumber(v, f.LocalPriceFormat); };
    EXPECT_EQ(lines(w->GRID4, 2),
              joined(QList<QStringList>{
                  {QString::number(bought), QString::number(charged), "02.03.2009", "NAKLİYECİ LTD", "YOL", "MOTORİN",
                   qty(100), "TON", price(2.5), "250,00", "57YD2", "01 MERKEZ DEPO", "PETROL OFİSİ"},
                  {"", QString::number(depot), "02.03.2009", "", "YOL", "MOTORİN", qty(50), "TON", price(2), "100,00",
                   "58YD2", "01 MERKEZ DEPO", ""}}));
    EXPECT_EQ(w->TxtPetTp->text(), QStringLiteral("350,00"));
}

// More lines, expenses and advances than the grids are made for load in full.
TEST_F(ShipmentLoad, LargeShipmentsLoadInFull) {
    db::Transaction t(db());
    for (int i = 0; i < 50; ++i) storeLine(baseLine(7));
    for (int i = 0; i < 25; ++i) {
        Posting e;
        e.ytl = 10 + i;
        e.documentNumber = QStringLiteral("E-%1").arg(i);
        expense(7, e, 0, 0);
    }
    for (int i = 0; i < 45; ++i) advance(7, kDay.addDays(i), true, 10);
    for (int i = 0; i < 42; ++i) fuel(QStringLiteral("%1YD7").arg(100 + i), QString(), QString(), 1, 1);
    t.commit();

    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("7"));
    ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(lines(w->GRID1, 0).size(), 50);
    EXPECT_EQ(lines(w->GRID2, 0).size(), 25);
    EXPECT_EQ(lines(w->GRID3, 1).size(), 45);
    EXPECT_EQ(lines(w->GRID4, 2).size(), 42);
    EXPECT_EQ(w->GRID2->TextMatrix(25, grid2::Document), QStringLiteral("E-24"));
    EXPECT_EQ(w->GRID3->TextMatrix(45, grid3::Date), text::displayDate(kDay.addDays(44)));
    EXPECT_EQ(w->TxtTpKg->text(), QStringLiteral("50000"));
    EXPECT_EQ(w->TxtTpAv->text(), QStringLiteral("450,00"));
    EXPECT_EQ(w->TxtPet->text(), text::formatNumber(42, core::formats().QuantityFormat));
    // A small shipment afterwards gets the grids' made rows back.
    storeLine(baseLine(8));
    load(w, QStringLiteral("8"));
    EXPECT_EQ(w->GRID1->Rows(), SEFERTANIM::Grid1Rows);
    EXPECT_EQ(w->GRID3->Rows(), SEFERTANIM::Grid3Rows);
}

// The fuel lookup by shipment number uses its index, in the loader and in the deletion.
TEST_F(ShipmentLoad, FuelLookupUsesItsIndex) {
    const auto plan = [&](const QString& sql, const QVariantList& params) {
        QStringList steps;
        db().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params,
                  [&](const db::Row& r) { steps << r.text(QStringLiteral("detail")); });
        return steps.join('\n');
    };
    const QString fuel = plan(QString::fromLatin1(shipment::store::StoredFuelSql), {QStringLiteral("12")});
    EXPECT_TRUE(fuel.contains(QStringLiteral("INDEX Kayit_Fuel_Shipment"))) << fuel.toStdString();
    EXPECT_FALSE(fuel.contains(QStringLiteral("SCAN i"))) << fuel.toStdString();
    const QString cancel = plan(QStringLiteral("SELECT Kayit_No FROM Kayit WHERE Sil = 0 AND ") +
                                    QString::fromLatin1(shipment::store::FuelDocumentShipmentSql) +
                                    QStringLiteral(" = ?"),
                                {QStringLiteral("12")});
    EXPECT_TRUE(cancel.contains(QStringLiteral("INDEX Kayit_Fuel_Shipment"))) << cancel.toStdString();

    // What the expression takes from a document number.
    const struct {
        const char* number;
        QVariant shipment;
    } cases[] = {{"57YD12", "12"}, {"57yd2", "2"}, {"5YD5YD12", "12"}, {"YD12X", db::Null()},
                 {"5712", db::Null()}, {"57YD", ""}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.number);
        const QVariant v = db().scalar(QStringLiteral("SELECT ") +
                                           QString::fromLatin1(shipment::store::FuelDocumentShipmentSql)
                                               .replace(QLatin1String("Evrak_No"), QLatin1String("?")),
                                       {QString::fromLatin1(k.number), QString::fromLatin1(k.number),
                                        QString::fromLatin1(k.number)});
        EXPECT_EQ(db::isNull(v), db::isNull(k.shipment));
        if (!db::isNull(k.shipment)) { EXPECT_EQ(v.toString(), k.shipment.toString()); }
    }
}

// A picture of a loaded shipment for the documentation, taken only when asked for.
TEST_F(ShipmentLoad, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    db::Transaction t(db());
    // Figures that agree: tons times the price per ton, and the foreign amounts
    // at the shipment's rates.
    const double usdRate = 1.4567, euroRate = 2.0512;
    const auto cents = [](double v) { return std::round(v * 100) / 100; };
    for (int i = 0; i < 6; ++i) {
        shipment::store::LoadLine l = baseLine(57);
        l.Brm = QStringLiteral("TON");
        l.Miktar = 4 + 0.75 * i;
        l.MiktarKG = l.Miktar * 1000;
        l.B_Fiyat = 300;
        l.Tutar_Ytl = l.B_Fiyat * l.Miktar;
        l.Tutar_Usd = cents(l.Tutar_Ytl / usdRate);
        l.Tutar_Euro = cents(l.Tutar_Ytl / euroRate);
        if (i % 2) l.Alici = QStringLiteral("A4");
        storeLine(l);
    }
    shipment::store::saveRates(db(), {57, usdRate, euroRate});
    Posting e;
    e.ytl = 100;
    e.documentNumber = QStringLiteral("E-1");
    expense(57, e, vat(e, 18, 18), payment(e, 100, 118));
    advance(57, kDay, true, 1000);
    fuel(QStringLiteral("12YD57"), QString(), QString(), 400, 2.1);
    t.commit();
    frame->showMaximized();
    keys::settle();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("57"));
    keys::settle();
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/shipment-loaded.png"));
}

// The picture of the first-day guide: a new shipment with two load lines entered
// through the editor, before "Kaydet"; taken only when asked for.
TEST_F(ShipmentLoad, FirstDayScreenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    frame->showMaximized();
    keys::settle();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    sf::Line first;
    first.quantity = QStringLiteral("12,5");
    first.unit = QStringLiteral("TON");
    first.weight = QStringLiteral("12500");
    first.price = QStringLiteral("300");
    first.amount = QStringLiteral("3.750,00");
    addLine(w, first);
    sf::Line second = first;
    second.quantity = QStringLiteral("8");
    second.weight = QStringLiteral("8000");
    second.price = QStringLiteral("310");
    second.amount = QStringLiteral("2.480,00");
    addLine(w, second);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(w->TxtTpTtr->text(), QStringLiteral("6.230,00"));
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/first-day-shipment.png"));
}
