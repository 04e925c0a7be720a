// What a clerk saved before must save again: a stored cost line keeps the
// amounts and the rate it was posted with unless the clerk changes that line
// (the rate box moved to another day's rate, retyped, or a shipment without a
// rates row), a loaded foreign expense keeps its VAT rate, a shipment an
// earlier build stored saves unchanged, and a VAT typed from the paper (a
// receipt that mixes rates, a VAT that rounds to 0) is posted as typed.
#include <QDate>
#include <QString>

#include "billing/invoicing/store_lines.h"
#include "core/ledger.h"
#include "expenses/vouchers/store.h"
#include "platform/apperror.h"
#include "shipment/columns.h"
#include "support/windows/shipmentdata.h"
#include "shipment/store_lines.h"
#include "support/platform/typist.h"
#include "support/twodesks.h"
#include "support/windows/loadfixture.h"

using namespace shipment::columns;

namespace stillsavestest {

void putRow(ui::FlexGrid* g, int row, const QStringList& cells) {
    for (int col = 0; col < cells.size(); ++col) g->setTextMatrix(row, col, cells[col]);
}

// A trip expense as the editor writes it: a toll with VAT paid from the cash box.
QStringList expenseWithVat(const QString& currency, const QString& gross, const QString& vat) {
    return {"02.03.2009", "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "1", "E-1", gross, "", currency,
            "22   Gider Faturası", "02.03.2009", "18", vat, "", "TÜRKİYE", "İSTANBUL", "0", "KASA", ""};
}


class StillSaves : public loadfixture::LoadTest {
protected:
    // The books: every header, money and goods line.
    QStringList ledger() {
        QStringList out;
        for (const char* table : {"Kayit", "Cari_H", "Stok_H"})
            db().each(QStringLiteral("SELECT * FROM ") + QLatin1String(table), {}, [&](const db::Row& r) {
                QStringList cells{QLatin1String(table)};
                for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                out << cells.join('|');
            });
        return out;
    }
    // What the books say of money: every money line's amounts, currency and
    // rate, with its header's sides and state.
    QStringList money() {
        QStringList out;
        db().each(QStringLiteral("SELECT H.Kayit_No, K.Sil, K.B_Hs, K.A_Hs, H.islem_Dvz, H.Doviz_Kuru, H.Tutar_Ytl, "
                                 "H.Tutar_Dvz1, H.Tutar_Dvz2, H.KDV FROM Cari_H H JOIN Kayit K ON K.Kayit_No = "
                                 "H.Kayit_No ORDER BY H.ID"),
                  {}, [&](const db::Row& r) {
                      QStringList cells;
                      for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                      out << cells.join('|');
                  });
        return out;
    }
    // "Kaydet" answered by its closing message alone.
    void expectSaved(SEFERTANIM* w, const QString& number) {
        save(w);
        ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(messages.texts().first().contains(QStringLiteral(" Sefer No ile ")))
            << messages.texts().first().toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(w->TxtSfrNo->text(), number);
        EXPECT_EQ(w->UnsavedChanges, 0);
    }
};

// A saved shipment with a foreign advance or expense, loaded again, the rate
// box then changed in each way a clerk meets it: "Kaydet" saves, and no
// amount, rate or VAT rate of the books moves. Unchanged, nothing stored moves.
TEST_F(StillSaves, AnUnchangedResaveAfterTheDaysRateChanged) {
    db().execute(QStringLiteral("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Alis, D_Satis) VALUES "
                                "('2009-03-09', 'USD', 1.7, 1.75), ('2009-03-09', 'EURO', 2.2, 2.25)"));
    const struct {
        const char* name;
        int grid;   // 2 expenses, 3 advances
        QStringList row;
        const char* vatRate;   // the rate the loaded expense shows
    } lines[] = {
        {"USD advance", 3, {"", "01.03.2009", "AVANS", "150,00", "100,00", "75,00", "USD", ""}, nullptr},
        {"EURO return", 3, {"", "01.03.2009", "İADE", "200,00", "133,33", "100,00", "EURO", ""}, nullptr},
        {"USD expense 120,00 with 18,31 VAT", 2, expenseWithVat("USD", "120,00", "18,31"), "18,00"},
        {"EURO expense 100,00 with 15,25 VAT", 2, expenseWithVat("EURO", "100,00", "15,25"), "18,00"},
    };
    enum class Change { None, Retyped, AnotherDay, NoRatesRow };
    const std::pair<Change, const char*> changes[] = {{Change::None, "unchanged"},
                                                      {Change::Retyped, "rate retyped"},
                                                      {Change::AnotherDay, "dispatch date on another day's rate"},
                                                      {Change::NoRatesRow, "no rates row"}};
    for (const auto& line : lines) {
        for (const auto& [change, changeName] : changes) {
            SCOPED_TRACE(std::string(line.name) + ", " + changeName);
            SEFERTANIM* w = open();
            ASSERT_NE(w, nullptr);
            header(w);
            addLine(w);
            putRow(line.grid == 2 ? w->GRID2 : w->GRID3, 1, line.row);
            save(w);
            const QString number = w->TxtSfrNo->text();
            ASSERT_FALSE(number.isEmpty()) << messages.texts().join('\n').toStdString();
            const QStringList books = ledger(), stored = everything();
            if (change == Change::NoRatesRow) db().execute(QStringLiteral("DELETE FROM Sefer_Kur"));
            keys::click(w->BtnYeni);
            keys::settle();
            w->TxtDvz1Kur->setText(QStringLiteral("1,6000"));
            w->TxtDvz2Kur->setText(QStringLiteral("2,1000"));
            load(w, number);
            ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
            if (line.vatRate) { EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::VatRate), line.vatRate); }
            if (change == Change::Retyped) {
                w->TxtDvz1Kur->setText(QStringLiteral("1,9"));
                w->TxtDvz2Kur->setText(QStringLiteral("2,4"));
            } else if (change == Change::AnotherDay) {
                w->DtIrs->setValue(QDate(2009, 3, 9));
                keys::settle();
                ASSERT_EQ(w->TxtDvz1Kur->text(), "1,7500");
            }
            expectSaved(w, number);
            if (change == Change::None)
                EXPECT_EQ(everything(), stored);
            else
                EXPECT_EQ(ledger(), books);
            w->UnsavedChanges = 0;
            ui::forms().unload<SEFERTANIM>();
        }
    }
}

// The line the clerk does change is posted at the rate the box holds then.
TEST_F(StillSaves, AChangedForeignLineTakesTheRateOfTheBox) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    putRow(w->GRID2, 1, expenseWithVat("USD", "120,00", "18,31"));
    putRow(w->GRID3, 1, {"", "01.03.2009", "AVANS", "150,00", "100,00", "75,00", "USD", ""});
    save(w);
    const QString number = w->TxtSfrNo->text();
    ASSERT_FALSE(number.isEmpty());
    w->TxtDvz1Kur->setText(QStringLiteral("2"));
    w->GRID2->setTextMatrix(1, grid2::Gross, QStringLiteral("240,00"));
    w->GRID2->setTextMatrix(1, grid2::VatAmount, QStringLiteral("36,61"));
    w->GRID3->setTextMatrix(1, grid3::AmountYtl, QStringLiteral("400,00"));
    w->GRID3->setTextMatrix(1, grid3::AmountUsd, QStringLiteral("200,00"));
    expectSaved(w, number);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                          "WHERE K.Sil = 0 AND H.islem_Dvz = 'USD' AND H.Doviz_Kuru = 2"),
              4);   // the expense, its VAT, its payment and the advance
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"),
                                 {w->GRID3->TextMatrix(1, grid3::Entry)})
                         .toDouble(),
                     400);
}

// A shipment an earlier build stored, without a rates row and with a USD
// advance posted at 1,4: it loads and saves with its books as they were.
TEST_F(StillSaves, AShipmentStoredByAnEarlierBuild) {
    storeLine(baseLine(7));
    loadfixture::Posting p;
    p.transactionType = 63;
    p.documentType = 23;
    p.documentNumber = QStringLiteral("K9");
    p.debitClass = 195;
    p.creditClass = 100;
    p.currency = QStringLiteral("USD");
    p.rate = 1.4;
    p.ytl = 140;
    p.usd = 100;
    p.euro = 70;
    const qint64 k = post(p);
    db().execute(QStringLiteral("INSERT INTO Avans_YD (Sefer_No, Tutar, P_Birim, Durum, Kayit_No) "
                                "VALUES (7, 140, 'USD', 'B', ?)"),
                 {k});
    const QStringList books = money();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("7"));
    ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    ASSERT_EQ(w->GRID3->TextMatrix(1, grid3::Currency), "USD");
    expectSaved(w, QStringLiteral("7"));
    EXPECT_EQ(money(), books);
}

// A load line an older tool left under a cancelled revenue header loads and
// saves: the line the clerk saves is posted anew and its row follows it.
TEST_F(StillSaves, ALoadLineUnderAHeaderCancelledBeforeTheLoad) {
    const qint64 cancelled = testshipments::writeLoadLine(db(), baseLine(9), false);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("9"));
    ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    expectSaved(w, QStringLiteral("9"));
    const qint64 now = w->GRID1->TextMatrix(1, grid1::EntryNo).toLongLong();
    EXPECT_NE(now, cancelled);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 9 AND Kayit_No = ?", {now}), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ? AND Sil = 0", {now}), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ? AND Sil = 1", {cancelled}), 1);
    // Saved again, it is rewritten in place.
    expectSaved(w, QStringLiteral("9"));
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo).toLongLong(), now);
}

// A VAT typed from the paper is posted as typed: a receipt that mixes rates
// (the rate worked back shows 17,14 or 12,35) and a VAT that rounds to 0.
TEST_F(StillSaves, AVatTypedFromThePaperIsPostedAsTyped) {
    const struct {
        const char* gross;
        const char* vat;   // typed; empty: as the switch splits it
        const char* rate;  // shown after the VAT box is left
        double postedVat, postedNet;
    } cases[] = {
        {"123000", "18000", "17,14", 18000, 105000},
        {"224691,36", "24691,36", "12,35", 24691.36, 200000},
        {"0,01", "", "18,00", 0, 0.01},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.gross);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        w->TabKontrol1->setTab(1);
        keys::settle();
        w->CmbMasraf->setText(QStringLiteral("3     -   OTOYOL VE KÖPRÜ"));
        w->CmbPrBrm->setText(QStringLiteral("YTL"));
        w->TxtEvrNo->setText(QStringLiteral("F-1"));
        messages.clear();
        keys::Typist t;
        t.focus(w->TxtMsrfTtr).type(QString::fromUtf8(k.gross)).click(w->Check2);
        if (*k.vat) t.focus(w->TxtKdvTtr).type(QString::fromUtf8(k.vat));
        t.focus(w->CmbYer1).run();
        EXPECT_EQ(w->CmbKdv->text(), k.rate);
        keys::Typist add;
        add.click(w->BtnEkleMsrf).run();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        ASSERT_FALSE(w->GRID2->TextMatrix(1, grid2::Date).isEmpty());
        save(w);
        ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
        const QVariant vatEntry = w->GRID2->TextMatrix(1, grid2::VatEntry);
        const QVariant expenseEntry = w->GRID2->TextMatrix(1, grid2::ExpenseEntry);
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"), {vatEntry})
                             .toDouble(),
                         k.postedVat);
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"),
                                     {expenseEntry})
                             .toDouble(),
                         k.postedNet);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

}  // namespace stillsavestest

namespace stillsavestest {

// A saved shipment whose cards, goods, places or route were renamed or moved
// since, in the card and code windows (which move none of its rows): loaded
// again, it saves unchanged, posting to each card where it stands now.
TEST_F(StillSaves, AShipmentWhoseCardsGoodsOrPlacesWereRenamedOrMoved) {
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"the debtor's card moved to another group", "UPDATE Hesaplar SET Grupkod = '02' WHERE MID1 = 'A1'"},
        {"the debtor's card renamed", "UPDATE Hesaplar SET UNVAN = 'GÖNDEREN YENİ A.Ş.' WHERE MID1 = 'A1'"},
        {"the expense supplier's card renamed", "UPDATE Hesaplar SET UNVAN = 'LASTİK DÜNYASI' WHERE MID1 = 'A5'"},
        {"the expense supplier's card moved", "UPDATE Hesaplar SET Grupkod = '02' WHERE MID1 = 'A5'"},
        {"the advance card moved", "UPDATE Hesaplar SET Grupkod = '02' WHERE MID1 = 'A4'"},
        {"the petrol firm renamed", "UPDATE Hesaplar SET UNVAN = 'PETROL OFİSİ YENİ' WHERE MID1 = 'A3'"},
        {"the goods renamed", "UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'TEKSTİL ÜRÜNÜ' WHERE Mal_Kodu = '20001'"},
        {"the unloading country renamed", "UPDATE Plk_Kod SET il = 'DEUTSCHLAND' WHERE Plaka_Kod = '49'"},
        {"the unloading city renamed", "UPDATE Plk_Kod_Yi SET il = 'COLOGNE' WHERE il = 'KÖLN'"},
        {"the route's distance changed", "UPDATE Guzergah SET MESAFE = MESAFE + 100"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 before = db().scalar(QStringLiteral("SELECT IFNULL(MAX(Kayit_No), 0) FROM Kayit")).toLongLong();
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        QStringList expense = shipmentdata::expenseRow(QDate(2009, 3, 2), "E-1");
        expense[grid2::Supplier] = QStringLiteral("LASTİKÇİ");
        putRow(w->GRID2, 1, expense);
        putRow(w->GRID3, 1, {"", "01.03.2009", "AVANS", "100,00", "66,67", "50,00", "YTL", "NAKLİYECİ LTD"});
        putRow(w->GRID4, 1,
               {"", "", "02.03.2009", "", "YOL", "MOTORİN", "100", "TON", "2,50", "250,00", "", "01 MERKEZ DEPO",
                "PETROL OFİSİ"});
        save(w);
        const QString number = w->TxtSfrNo->text();
        ASSERT_FALSE(number.isEmpty()) << messages.texts().join('\n').toStdString();
        db().execute(QString::fromUtf8(k.sql));

        keys::click(w->BtnYeni);
        keys::settle();
        load(w, number);
        ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        w->TxtPozNo->setText(QStringLiteral("POZ-10"));
        w->UnsavedChanges = 1;
        expectSaved(w, number);
        // Each live posting of the shipment names on its card side a live card by its whole key.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit k WHERE k.Kayit_No > ? AND k.Sil = 0 AND EXISTS (SELECT 1 "
                       "FROM Ana_Hesaplar a WHERE a.Ana_Hs IN (k.B_Hs, k.A_Hs)) AND NOT EXISTS (SELECT 1 FROM "
                       "Hesaplar h WHERE h.Sil = 0 AND ((h.Ana_Hs = k.B_Hs AND h.Grupkod = k.B_Gr AND h.MID1 = "
                       "k.B_MID) OR (h.Ana_Hs = k.A_Hs AND h.Grupkod = k.A_Gr AND h.MID1 = k.A_MID)))",
                       {before}),
                  0);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
        // The next case starts from the names and groups the fixture gave.
        db().execute(QStringLiteral("UPDATE Hesaplar SET Grupkod = '01'"));
        db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'GÖNDEREN A.Ş.' WHERE MID1 = 'A1'"));
        db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'LASTİKÇİ' WHERE MID1 = 'A5'"));
        db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'PETROL OFİSİ' WHERE MID1 = 'A3'"));
        db().execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'TEKSTİL' WHERE Mal_Kodu = '20001'"));
        db().execute(QStringLiteral("UPDATE Plk_Kod SET il = 'ALMANYA' WHERE Plaka_Kod = '49'"));
        db().execute(QStringLiteral("UPDATE Plk_Kod_Yi SET il = 'KÖLN' WHERE il = 'COLOGNE'"));
    }
}

}  // namespace stillsavestest

namespace stillsavestest {

// ---- another desk meanwhile, outside what the shipment shows -------------------------------

// Desk B lists the uninvoiced lines of the card args[0] as the invoicing
// windows do and invoices line args[1] under number args[2]: the sale posted,
// the listed lines stamped by the invoice save's own rule (the marked line 1,
// the number and the date; every other listed line 0, "" and the date).
DESK_B_ACTION(InvoiceOneOfTheListedLines) {
    const auto listed =
        billing::invoicing::store::uninvoicedLines(b, {args.value(0), QDate(2000, 1, 1), QDate(2099, 12, 31)});
    const qint64 marked = args.value(1).toLongLong();
    const auto line = shipment::store::loadLine(b, marked);
    if (!line) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no line %1").arg(marked));
    core::PostingAccount debtor;
    b.each(QStringLiteral("SELECT Ana_Hs, Grupkod, MID1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0"), {line->Ftr_MID1},
           [&](const db::Row& r) { debtor = {int(r.integer(0)), r.text(1), r.text(2)}; });
    const QDate day(2009, 3, 20);
    core::Posting sale;
    sale.date = day;
    sale.debit = debtor;
    sale.credit = {600, QStringLiteral("01"), QStringLiteral("001")};
    sale.documentType = 1;
    sale.documentNumber = args.value(2);
    sale.transactionType = 2;
    sale.amountLocal = line->Tutar_Ytl;
    core::post(b, sale, core::Kind::MoneyLine);
    QList<QPair<qint64, bool>> stamps;
    for (const QStringList& cells : listed.rows) {
        const qint64 k = cells.at(billing::invoicing::store::col::KayitNo).toLongLong();
        stamps << QPair<qint64, bool>{k, k == marked};
    }
    if (stamps.size() < 2) throw AppError(err::ValidationRule, QStringLiteral("desk B listed one line only"));
    if (!shipmentdata::stampInvoiced(b, stamps, args.value(2), day).isEmpty())
        throw AppError(err::ValidationRule, QStringLiteral("desk B could not invoice the line"));
}

// Desk B saves a fuel voucher in "Yakıt Alım" with the shipment number args[0] in "SfrNo".
DESK_B_ACTION(SaveFuelVoucherOfShipment) {
    expenses::store::ExpenseVoucher v;
    v.kind = expenses::store::VoucherKind::Fuel;
    v.plate = shipmentdata::kPlate;
    v.expenseType = QStringLiteral("MAZOT");
    v.supplier = QStringLiteral("GENEL GİDERLER");
    v.shipmentNumber = args.value(0);
    v.km = QStringLiteral("1200");
    v.litres = QStringLiteral("100");
    v.gross = QStringLiteral("118");
    v.vatAmount = QStringLiteral("18");
    v.vatRate = QStringLiteral("18");
    v.vatTicked = true;
    v.currency = QStringLiteral("YTL");
    v.usdRate = QStringLiteral("1,5");
    v.euroRate = QStringLiteral("2");
    v.date = v.dueDate = QDate(2009, 3, 10);
    const auto out = expenses::store::saveExpenseVoucher(b, v);
    if (out.refusal) throw AppError(err::ValidationRule, QStringLiteral("desk B refused: ") + out.refusal->message);
}

// Desk B's card or code window renames a card or a country (the statement args[0]).
DESK_B_ACTION(RenameAtDeskB) { b.execute(args.value(0)); }

// Desk B, another workstation under clerk "002", does what the shipment desk
// A holds neither shows nor writes: invoices another shipment of the same
// customer (its listing stamps this shipment's lines as not invoiced, "" for
// Null and the invoice's date), saves a fuel voucher under this shipment's
// number, or renames a card or a country the lines show or the driver the
// header shows. Desk A's "Kaydet" saves, under the cards, countries and
// driver as they stand now.
TEST_F(StillSaves, WhatAnotherDeskDidBesideTheShipment) {
    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    const struct {
        const char* name;
        const char* action;
        std::function<QStringList(qint64 number, qint64 otherLine)> args;
        const char* undo;   // the fixture's name again, for the next case
    } cases[] = {
        {"B invoices another shipment of the customer", "InvoiceOneOfTheListedLines",
         [](qint64, qint64 other) { return QStringList{QStringLiteral("A1"), QString::number(other), "F-88"}; }, ""},
        {"B saves a fuel voucher under the shipment's number", "SaveFuelVoucherOfShipment",
         [](qint64 number, qint64) { return QStringList{QString::number(number)}; }, ""},
        {"B renames the debtor's card", "RenameAtDeskB",
         [](qint64, qint64) { return QStringList{"UPDATE Hesaplar SET UNVAN = 'GÖNDEREN YENİ A.Ş.' WHERE MID1 = 'A1'"}; },
         "UPDATE Hesaplar SET UNVAN = 'GÖNDEREN A.Ş.' WHERE MID1 = 'A1'"},
        {"B renames the receiver's card", "RenameAtDeskB",
         [](qint64, qint64) { return QStringList{"UPDATE Hesaplar SET UNVAN = 'ALICI YENİ GMBH' WHERE MID1 = 'A2'"}; },
         "UPDATE Hesaplar SET UNVAN = 'ALICI GMBH' WHERE MID1 = 'A2'"},
        {"B renames the loading country", "RenameAtDeskB",
         [](qint64, qint64) { return QStringList{"UPDATE Plk_Kod SET il = 'TÜRKİYE CUMHURİYETİ' WHERE il = 'TÜRKİYE'"}; },
         "UPDATE Plk_Kod SET il = 'TÜRKİYE' WHERE il = 'TÜRKİYE CUMHURİYETİ'"},
        {"B renames the driver", "RenameAtDeskB",
         [](qint64, qint64) { return QStringList{"UPDATE Sofor_Yd SET Ad_Soyad = 'ALİ VELİ KAYA' WHERE ID = 21"}; },
         "UPDATE Sofor_Yd SET Ad_Soyad = 'ALİ VELİ' WHERE ID = 21"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 otherLine = storeLine(baseLine(900));
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        addLine(w);
        save(w);
        const QString number = w->TxtSfrNo->text();
        ASSERT_FALSE(number.isEmpty()) << messages.texts().join('\n').toStdString();
        const QString keys = QStringLiteral("SELECT group_concat(Ftr_MID1 || Gond || Alici || Yuk_Yeri || Bos_Yeri || Sofor_Kod) "
                                            "FROM Sefer_H_Yd WHERE Sefer_No = ?");
        const QString keysBefore = db().scalar(keys, {number}).toString();
        keys::click(w->BtnYeni);
        keys::settle();
        load(w, number);
        ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();

        deskB.run(QString::fromLatin1(k.action), QStringLiteral("002"), k.args(number.toLongLong(), otherLine));
        w->TxtPozNo->setText(QStringLiteral("POZ-10"));
        w->UnsavedChanges = 1;
        expectSaved(w, number);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-10'", {number}), 2);
        EXPECT_EQ(db().scalar(keys, {number}).toString(), keysBefore) << "saved under the same cards, places, driver";
        // And again: what the save handed back is what the next save stands on.
        w->TxtPozNo->setText(QStringLiteral("POZ-11"));
        w->UnsavedChanges = 1;
        expectSaved(w, number);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
        if (*k.undo) db().execute(QString::fromUtf8(k.undo));
    }
}

}  // namespace stillsavestest

namespace stillsavestest {

// The shipment's "Sil" stands on what the window shows, and only on that:
// desk B (another clerk, a process of its own) saves the shipment unchanged,
// invoices another shipment of the customer (the listing stamps this
// shipment's lines not invoiced, "" where an earlier build left Null, and the
// invoice's date), saves a fuel voucher under the shipment's number, or
// records new rates for its days. Desk A's "Sil" deletes the shipment it
// holds, nothing refused.
TEST_F(StillSaves, TheShipmentsSilOverWhatAnotherDeskDidBesideIt) {
    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    const struct {
        const char* name;
        const char* action;
        std::function<QStringList(qint64 number, qint64 otherLine)> args;
        bool earlierBuildNulls;   // the lines' invoice columns Null, as an earlier build left them
    } cases[] = {
        {"B saves it unchanged", "SaveShipment", [](qint64 number, qint64) { return QStringList{QString::number(number)}; },
         false},
        {"B saves unchanged the lines an earlier build left with Nulls", "SaveShipment",
         [](qint64 number, qint64) { return QStringList{QString::number(number)}; }, true},
        {"B invoices another shipment of the customer", "InvoiceOneOfTheListedLines",
         [](qint64, qint64 other) { return QStringList{QStringLiteral("A1"), QString::number(other), "F-88"}; }, true},
        {"B saves a fuel voucher under the shipment's number", "SaveFuelVoucherOfShipment",
         [](qint64 number, qint64) { return QStringList{QString::number(number)}; }, false},
        {"B records new rates for the shipment's days", "RenameAtDeskB",
         [](qint64, qint64) {
             return QStringList{"INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Alis, D_Satis) "
                                "SELECT DISTINCT substr(S.tarih, 1, 10), K.c, 1.9, 1.95 FROM Sefer_H_Yd S, "
                                "(SELECT 'USD' AS c UNION SELECT 'EURO') K"};
         },
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 otherLine = storeLine(baseLine(900));
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        addLine(w);
        putRow(w->GRID2, 1, expenseWithVat("YTL", "118,00", "18,00"));
        save(w);
        const QString number = w->TxtSfrNo->text();
        ASSERT_FALSE(number.isEmpty()) << messages.texts().join('\n').toStdString();
        if (k.earlierBuildNulls)
            db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_No = NULL, Ftr_Tarih = NULL WHERE Sefer_No = ?"),
                         {number});
        keys::click(w->BtnYeni);
        keys::settle();
        load(w, number);
        ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        const QString expense = w->GRID2->TextMatrix(1, grid2::ExpenseEntry);
        const QString line = w->GRID1->TextMatrix(1, grid1::EntryNo);

        deskB.run(QString::fromLatin1(k.action), QStringLiteral("002"), k.args(number.toLongLong(), otherLine));
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Dikkat Sefer Kaydı Silinecektir. Devam Edilsin mi?"),
                                                 QStringLiteral("Silme İşlemi Tamamlandı.")}));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ?", {number}), 0);
        for (const QString& entry : {expense, line})
            EXPECT_EQ(rows("SELECT Sil FROM Kayit WHERE Kayit_No = ?", {entry}), 1) << entry.toStdString();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

}  // namespace stillsavestest
