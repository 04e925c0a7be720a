// The fuel lines of a shipment save: the purchase from a petrol firm and the
// issue to the own vehicle or to an account, their shared document number and
// invoice extras, the unit rule, a line that came from the depot after all,
// an empty amount, and the lookups that refuse the save.
#include <QDate>
#include <gtest/gtest.h>

#include "core/posting.h"
#include "support/ledger.h"
#include "support/windows/savefixture.h"
#include "shipment/save/save.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace fueltest {

namespace sf = savefixture;

const QString kFirm = QStringLiteral("PETROL OFİSİ");      // card 320-01-A3 of the fixture
const QString kCharged = QStringLiteral("NAKLİYE LTD.");   // card 120-02-A9

// One GRID4 line as the fuel editor writes it.
struct Fuel {
    QString date = QStringLiteral("15.03.2009");
    QString charged;                               // "Dış Araç": the account charged
    QString text = QStringLiteral(" Mazot ");
    QString item = QStringLiteral("MOTORİN");
    QString quantity = QStringLiteral("100");
    QString unit = QStringLiteral("LT");
    QString price = QStringLiteral("2,50");
    QString amount = QStringLiteral("250,00");
    QString warehouse = QStringLiteral("01   MERKEZ DEPO");
    QString firm;                                  // "Firmadan": the petrol firm
};

class ShipmentFuel : public sf::SaveTest {
protected:
    ShipmentFuel() {
        db::Connection& c = db();
        // Besides the diesel of the company rows (tonnes and litres, 20 litres to
        // the tonne, in warehouse 01): a service item, a retired item, a second warehouse.
        c.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, Birim1, Birim2, "
                                 "Birim_Carpan, KDV, A_Hs, Sil) VALUES "
                                 "('Y2', 'Y2', 'ADBLUE', '06', 'LT', '', 1, 8, 0, 0), "
                                 "('Y3', 'Y3', 'BENZİN', '01', 'LT', '', 1, 18, 153, 1)"));
        c.execute(QStringLiteral("INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs, Sil) VALUES ('02', 'YEDEK DEPO', 157, 0)"));
        c.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                 "('A9', ?, ?, 120, '02', 0)"),
                  {kCharged, kCharged});
    }

    // A new shipment with one load line and these fuel lines, saved.
    SEFERTANIM* saveWith(const QList<Fuel>& lines) {
        SEFERTANIM* w = open();
        header(w);
        addLine(w);
        for (const Fuel& f : lines) put(w, f);
        save(w);
        return w;
    }

    // Writes the line into the first free row; columns 0, 1 and 10 stay as they are.
    static void put(SEFERTANIM* w, const Fuel& f, int row = 0) {
        if (row == 0) {
            row = 1;
            while (!w->GRID4->TextMatrix(row, grid4::Date).isEmpty()) ++row;
        }
        const QString cells[] = {f.date,   f.charged, f.text,   f.item,      f.quantity,
                                 f.unit,   f.price,   f.amount, QString(),   f.warehouse, f.firm};
        for (int col = 2; col <= 12; ++col)
            if (col != 10) w->GRID4->setTextMatrix(row, col, cells[col - 2]);
    }

    // A whole row of a table keyed by Kayit_No, as text.
    QString row(const QString& table, const QString& columns, const QString& kayitNo) {
        QString out = QStringLiteral("none");
        db().each(QStringLiteral("SELECT %1 FROM %2 WHERE Kayit_No = ?").arg(columns, table), {kayitNo},
                  [&](const db::Row& r) {
                      QStringList cells;
                      for (int i = 0; i < r.fieldCount(); ++i) cells << (db::isNull(r[i]) ? "NULL" : r.text(i));
                      out = cells.join('|');
                  });
        return out;
    }
    QString ledgerHeader(const QString& kayitNo) {
        return row("Kayit", "islem_Kod, Evrak_Kodu, Evrak_No, B_Hs || '-' || B_Gr || '-' || B_MID, "
                            "A_Hs || '-' || A_Gr || '-' || A_MID, Tarih, Sil",
                   kayitNo);
    }
    QString goods(const char* table, const QString& kayitNo) {
        return row(table, "Stok_Kodu, Giren1, Giren2, Cikan1, Cikan2, Birim1, Birim2, Aciklama1, Aciklama2, "
                          "Depo_Kodu, KDV",
                   kayitNo);
    }
    QString evr() { return db().scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki = 'K'")).toString(); }
    QString extras() {
        QStringList out;
        db().each(QStringLiteral("SELECT Evrak_No, Kdv_Dahil, Genel_Toplam_Isk, Toplam_Isk, Isk_BrmFyt, Kdv_Var "
                                 "FROM Fatura ORDER BY ID"),
                  {}, [&](const db::Row& r) {
                      QStringList cells;
                      for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                      out << cells.join('|');
                  });
        return out.join(' ');
    }

    // What an earlier posting left in the shared record must not reach a fuel posting.
    static void staleRecord() {
        core::PostingRecord& p = core::posting();
        p.PostRate = 9;
        p.PostDueDate = QDate(2009, 1, 1);
        p.PostUnit1 = QStringLiteral("ESKİ1");
        p.PostUnit2 = QStringLiteral("ESKİ2");
        p.PostQtyOut1 = 7;
        p.PostDiscount = 3;
        p.PostLineText2 = QStringLiteral("eski");
    }
};

}  // namespace fueltest

using namespace fueltest;

// Fuel bought from a firm and charged to an account: a purchase (type 6,
// document 8, the item against the firm) and an issue (type 25, document 16,
// the account against the item in the warehouse) under one drawn number, with
// one invoice-extras row marking VAT present; saved again, both are rewritten
// in place and no number is drawn.
TEST_F(ShipmentFuel, BoughtAndChargedLineGivesTwoPostingsUnderOneNumber) {
    Fuel f;
    f.firm = kFirm;
    f.charged = kCharged;
    staleRecord();
    SEFERTANIM* w = saveWith({f});
    ASSERT_EQ(errors, QStringList());
    ASSERT_EQ(w->TxtSfrNo->text(), "1");
    const QString purchase = w->GRID4->TextMatrix(1, grid4::Purchase), issue = w->GRID4->TextMatrix(1, grid4::Issue);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Number), "1YD1");
    EXPECT_EQ(evr(), "2");
    EXPECT_EQ(extras(), "1YD1|0|0|0|0|1");

    EXPECT_EQ(ledgerHeader(purchase), "6|8|1YD1|153-01-Y1|320-01-A3|2009-03-15|0");
    EXPECT_EQ(row("Cari_Sip", "Aciklama, islem_Dvz, Evrak_No, Vade, B_Fiyat, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, "
                              "iskonto_Oran, iskonto",
                  purchase),
              "1 Sef.No.\\" + sf::kPlate + "\\" + sf::kDriver + "\\Yakıt Alımı|YTL|1YD1|NULL|2.5|250|0|0|0|0");
    EXPECT_EQ(goods("Stok_Sip", purchase), "Y1|5|100|0|0|TON|LT|Mazot||01|18");

    // The charged account owes the fuel at its price, VAT rate 18, no due date.
    EXPECT_EQ(testledger::entryText(db(), issue.toLongLong()),
              ("120-02-A9 > 153-01-Y1 | 25/16 1YD1 2009-03-15 | YTL 0 | 250 0 0 | KDV 18 | 2.5 0 0 | - | 1 Sef.No.\\" +
               sf::kPlate + "\\" + sf::kDriver + "\\Verilen Yakıt | live")
                  .toStdString());
    EXPECT_EQ(goods("Stok_H", issue), "Y1|0|0|5|100|TON|LT| Mazot ||01|18");
    const core::PostingAccount charged{120, QStringLiteral("02"), QStringLiteral("A9")};
    EXPECT_DOUBLE_EQ(testledger::balance(db(), charged, core::Currency::YTL), 250);

    // Saved again: the same two postings, the same number.
    const int headers = rows(QStringLiteral("SELECT COUNT(*) FROM Kayit"));
    w->GRID4->setTextMatrix(1, grid4::Quantity, QStringLiteral("60"));
    save(w);
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Purchase), purchase);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Issue), issue);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Number), "1YD1");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit")), headers);
    EXPECT_EQ(evr(), "2");
    EXPECT_EQ(extras(), "1YD1|0|0|0|0|1");
    EXPECT_EQ(goods("Stok_Sip", purchase), "Y1|3|60|0|0|TON|LT|Mazot||01|18");
    EXPECT_EQ(goods("Stok_H", issue), "Y1|0|0|3|60|TON|LT| Mazot ||01|18");
    EXPECT_DOUBLE_EQ(testledger::balance(db(), charged, core::Currency::YTL), 250);
}

// The unit rule on both postings of a line: the item's first unit as it is,
// its second unit divided by the factor (not the units of the line before).
// Any other unit would post no quantity beside the line's amount: the save
// refuses it at the unit's cell. A service item is bought on class 0.
TEST_F(ShipmentFuel, UnitRuleOnPurchaseAndIssue) {
    struct Case {
        const char* name;
        QString item, quantity, unit;
        QString purchaseDebit;   // the purchase's debit account
        QString in;              // Stok_Sip: Giren1, Giren2, Birim1, Birim2
        QString out;             // Stok_H: Cikan1, Cikan2, Birim1, Birim2
    };
    const Case cases[] = {
        {"first unit", "MOTORİN", "3", "TON", "153-01-Y1", "3|0|TON|LT", "3|0|TON|LT"},
        {"second unit, 20 to the first", "MOTORİN", "100", "LT", "153-01-Y1", "5|100|TON|LT", "5|100|TON|LT"},
        {"a service item", "ADBLUE", "12,5", "LT", "0-06-Y2", "12.5|0|LT|", "12.5|0|LT|"},
    };
    QList<Fuel> lines;
    for (const Case& k : cases) {
        Fuel f;
        f.item = k.item;
        f.quantity = k.quantity;
        f.unit = k.unit;
        f.firm = kFirm;
        lines << f;
    }
    staleRecord();
    SEFERTANIM* w = saveWith(lines);
    ASSERT_EQ(errors, QStringList());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.name);
        const QString purchase = w->GRID4->TextMatrix(i + 1, grid4::Purchase), issue = w->GRID4->TextMatrix(i + 1, grid4::Issue);
        EXPECT_EQ(row("Kayit", "B_Hs || '-' || B_Gr || '-' || B_MID", purchase), k.purchaseDebit);
        EXPECT_EQ(row("Stok_Sip", "Giren1, Giren2, Birim1, Birim2", purchase), k.in);
        EXPECT_EQ(row("Stok_H", "Cikan1, Cikan2, Birim1, Birim2", issue), k.out);
        EXPECT_EQ(row("Stok_H", "Giren1, Giren2", issue), "0|0");
        EXPECT_EQ(w->GRID4->TextMatrix(i + 1, grid4::Number), QString::number(i + 1) + "YD1");
    }

    // Neither of the item's units: refused at the unit's cell, nothing written.
    ui::forms().unload<SEFERTANIM>();
    Fuel odd;
    odd.quantity = QStringLiteral("40");
    odd.unit = QStringLiteral("KG");
    odd.firm = kFirm;
    SEFERTANIM* v = open();
    header(v);
    addLine(v);
    put(v, odd);
    const QStringList before = everything();
    messages.clear();
    save(v);
    EXPECT_EQ(messages.texts(), QStringList{"Birim Geçersiz. Lütfen Kontrol Ediniz."});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(v->GRID4->Col(), int(grid4::Unit));
    EXPECT_EQ(errors, QStringList());
}

// Fuel from the depot for the own vehicle: only the issue (type 69, document
// 30, 740-01-001 against the item in its warehouse), its number drawn there;
// an empty amount is "0" in the grid and on the posting.
TEST_F(ShipmentFuel, DepotLineForTheOwnVehicleAndAnEmptyAmount) {
    Fuel f;
    f.amount = QString();
    f.warehouse = QStringLiteral(" 02 YEDEK DEPO");
    Fuel bought;
    bought.firm = kFirm;
    bought.amount = QString();
    SEFERTANIM* w = saveWith({f, bought});
    ASSERT_EQ(errors, QStringList());
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Purchase), QString());
    const QString issue = w->GRID4->TextMatrix(1, grid4::Issue);
    // The purchase draws its number first, the depot line's issue after it.
    EXPECT_EQ(w->GRID4->TextMatrix(2, grid4::Number), "1YD1");
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Number), "2YD1");
    EXPECT_EQ(extras(), "1YD1|0|0|0|0|1 2YD1|0|0|0|0|1");
    EXPECT_EQ(ledgerHeader(issue), "69|30|2YD1|740-01-001|157-01-Y1|2009-03-15|0");
    EXPECT_EQ(row("Stok_H", "Depo_Kodu", issue), "02");
    for (int r : {1, 2}) {
        EXPECT_EQ(w->GRID4->TextMatrix(r, grid4::Amount), "0");
        EXPECT_EQ(row("Cari_H", "Tutar_Ytl", w->GRID4->TextMatrix(r, grid4::Issue)), "0");
    }
    EXPECT_EQ(row("Cari_Sip", "Tutar_Ytl", w->GRID4->TextMatrix(2, grid4::Purchase)), "0");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE islem_Kod IN (6, 25, 69)")), 3);
}

// A line bought from a firm and then taken from the depot after all: its
// purchase is cancelled and column 0 emptied, its issue rewritten in place
// under the same number; another save changes nothing more.
TEST_F(ShipmentFuel, FirmTurnedDepotCancelsThePurchase) {
    Fuel f;
    f.firm = kFirm;
    SEFERTANIM* w = saveWith({f});
    ASSERT_EQ(errors, QStringList());
    const QString purchase = w->GRID4->TextMatrix(1, grid4::Purchase), issue = w->GRID4->TextMatrix(1, grid4::Issue);
    ASSERT_FALSE(purchase.isEmpty());

    w->GRID4->setTextMatrix(1, grid4::Firm, QString());
    save(w);
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Purchase), QString());
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Issue), issue);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Number), "1YD1");
    EXPECT_EQ(ledgerHeader(purchase), "6|8|1YD1|153-01-Y1|320-01-A3|2009-03-15|1");
    EXPECT_EQ(ledgerHeader(issue), "69|30|1YD1|740-01-001|153-01-Y1|2009-03-15|0");
    EXPECT_EQ(evr(), "2");

    const QStringList before = everything();
    save(w);
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(everything(), before);
}

// A lookup of a fuel line that finds nothing refuses the save at that line,
// with the firm's own message or error 3021; a cell that does not read is
// error 13. Nothing is written and no number drawn.
TEST_F(ShipmentFuel, LookupsRefuseAtTheirRow) {
    struct Case {
        const char* name;
        Fuel line;
        QString message;
        int error;
    };
    Fuel noFirm;
    noFirm.firm = QStringLiteral("BİLİNMEYEN PETROL");
    Fuel noAccount;
    noAccount.charged = QStringLiteral("BİLİNMEYEN CARİ");
    Fuel noItem;
    noItem.item = QStringLiteral("BENZİN");   // retired
    Fuel boughtNoItem = noItem;
    boughtNoItem.firm = kFirm;
    Fuel noWarehouse;
    noWarehouse.warehouse = QStringLiteral("09 YOK");
    Fuel badQuantity;
    badQuantity.quantity = QStringLiteral("yüz");
    Fuel badDate;
    badDate.date = QStringLiteral("31.02.2009");
    const Case cases[] = {
        {"an unknown petrol firm", noFirm, "Petrol Firması Cari Hesabı Bulunamadı.", 0},
        {"an unknown account charged", noAccount, "", 3021},
        {"an item that is not live", noItem, "", 3021},
        {"a bought item that is not live", boughtNoItem, "", 3021},
        {"an unknown warehouse", noWarehouse, "", 3021},
        {"a quantity that is no number", badQuantity, "", 13},
        {"a date that does not read", badDate, "", 13},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        header(w);
        addLine(w);
        put(w, Fuel{});
        put(w, k.line);
        const QStringList before = everything();
        const auto out = shipment::save::saveShipment(db(), w->saveSnapshot());
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, k.message);
        EXPECT_EQ(out.refusal->error, k.error);
        EXPECT_EQ(out.refusal->tab, shipment::save::Tab::Fuel);
        EXPECT_EQ(out.refusal->row, 2);
        EXPECT_EQ(everything(), before);
        ui::forms().unload<SEFERTANIM>();
    }

    // Through the window: the firm's message shown, the fuel page at the row.
    SEFERTANIM* w = open();
    header(w);
    addLine(w);
    put(w, Fuel{});
    put(w, noFirm);
    const QStringList before = everything();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Petrol Firması Cari Hesabı Bulunamadı."});
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->TabKontrol1->tab(), 3);
    EXPECT_EQ(w->GRID4->Row(), 2);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Number), QString());
    EXPECT_EQ(w->TxtSfrNo->text(), QString());
}
