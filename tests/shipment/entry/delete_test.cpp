// "Sil" of the shipment entry window: the loaded shipment deleted in one
// transaction with its costs, the refusals, and what stays in place.
#include <QDate>
#include <gtest/gtest.h>

#include "shipment/columns.h"
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
#include "support/failureinjection.h"
#include "support/twodesks.h"
#include "support/windows/loadfixture.h"

using namespace shipment::columns;

namespace deletetest {

using loadfixture::kDay;
using loadfixture::Posting;

const QString kDeleteQuestion = QStringLiteral("Dikkat Sefer Kaydı Silinecektir. Devam Edilsin mi?");
const QString kDone = QStringLiteral("Silme İşlemi Tamamlandı.");

// The postings of a stored shipment, by kind.
struct Stored {
    QList<qint64> lines, expenses, vats, payments, advances, fuel;
    QList<qint64> otherFuel;   // fuel of shipments whose number only ends the same
    qint64 voucher = 0;        // an expense voucher carrying the number
};

}  // namespace deletetest

using namespace deletetest;

class ShipmentDelete : public loadfixture::LoadTest {
protected:
    // Shipment 5: two lines, an expense with VAT and cash payment (keys stored),
    // one whose VAT and payment are found by number and date, two advances,
    // fuel bought and charged and depot fuel; fuel of 15 and 25; a voucher.
    Stored store5() {
        Stored s;
        db::Transaction t(db());
        s.lines << storeLine(baseLine(5)) << storeLine(baseLine(5));
        // Shipments 15 and 25, whose fuel only ends in the same digits.
        storeLine(baseLine(15));
        storeLine(baseLine(25));
        Posting e1;
        e1.ytl = 100;
        e1.documentNumber = QStringLiteral("E-1");
        s.vats << vat(e1, 18, 18);
        s.payments << payment(e1, 100, 118);
        s.expenses << expense(5, e1, s.vats[0], s.payments[0]);
        Posting e2;
        e2.ytl = 50;
        e2.documentNumber = QStringLiteral("E-2");
        s.vats << vat(e2, 9, 18);
        s.payments << payment(e2, 195, 59);
        s.expenses << expense(5, e2, std::nullopt, std::nullopt);
        s.advances << advance(5, kDay, true, 500) << advance(5, kDay, false, 100, QStringLiteral("A5"));
        const auto [bought, charged] = fuel(QStringLiteral("57YD5"), QStringLiteral("A4"), QStringLiteral("A3"));
        s.fuel << bought << charged << fuel(QStringLiteral("58YD5"), QString(), QString()).second;
        s.otherFuel << fuel(QStringLiteral("59YD15"), QString(), QString()).second
                    << fuel(QStringLiteral("60YD25"), QString(), QString()).second;
        Posting voucher;
        voucher.debitClass = 770;
        voucher.ytl = 40;
        voucher.documentNumber = QStringLiteral("V-1");
        s.voucher = expense(5, voucher, 0, 0, 1);
        shipment::store::saveRates(db(), {5, 1.5, 2.0});
        t.commit();
        return s;
    }
    int sil(qint64 k) { return rows(QStringLiteral("SELECT Sil FROM Kayit WHERE Kayit_No = ?"), {k}); }
    void pressSil(SEFERTANIM* w, ui::Answer answer = ui::Answer::Yes) {
        messages.clear();
        messages.answer(answer);
        keys::click(w->BtnSil);
        keys::settle();
    }
};

// Everything of the shipment is cancelled at once; what the deletion leaves in
// place stays, and the window is empty with nothing left to ask about.
TEST_F(ShipmentDelete, LoadedShipmentIsDeletedWithItsCosts) {
    const Stored s = store5();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("5"));
    ASSERT_EQ(w->SfrNo->text(), QStringLiteral("5"));
    // An expense line entered but never saved, and an edited load line.
    w->GRID2->setTextMatrix(3, grid2::Date, QStringLiteral("04.03.2009"));
    w->GRID2->setTextMatrix(3, grid2::Gross, QStringLiteral("10,00"));
    w->UnsavedChanges = 1;
    // The number box changed after the load does not steer the deletion.
    w->TxtSfrNo->setText(QStringLiteral("1"));
    ASSERT_NE(w->TxtTpTtr->text(), QStringLiteral("0,00"));

    pressSil(w);
    EXPECT_EQ(messages.texts(), (QStringList{kDeleteQuestion, kDone}));
    for (const QList<qint64>& kind : {s.lines, s.expenses, s.vats, s.payments, s.advances, s.fuel})
        for (qint64 k : kind) EXPECT_EQ(sil(k), 1) << k;
    for (qint64 k : s.otherFuel) EXPECT_EQ(sil(k), 0) << k;
    EXPECT_EQ(sil(s.voucher), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 5"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Masraf_H_Yd WHERE Sefer_No = 5"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Avans_YD WHERE Sefer_No = 5"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_Kur WHERE Sefer_No = 5"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = ?", {s.expenses[0]}), 1);

    EXPECT_EQ(w->SfrNo->text(), QString());
    EXPECT_EQ(w->TxtSfrNo->text(), QString()) << "the deleted number goes with its shipment";
    // The totals of the emptied grids.
    EXPECT_EQ(w->TxtTpKg->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtTpTtr->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->TxtMsYtl->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->TxtTpAv->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Sender), QString());
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Date), QString());
    EXPECT_EQ(w->UnsavedChanges, 0);
    // Loading the number again finds nothing.
    load(w, QStringLiteral("5"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt Bulunamadı")});
    // "Çıkış" asks nothing.
    messages.clear();
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
}

// A trip expense whose posting another tool removed, its VAT and cash
// payment left live: the shipment's save refuses it, and "Sil" takes that VAT
// and payment with the shipment before it says it is done.
TEST_F(ShipmentDelete, TakesTheVatAndPaymentOfAnExpenseWhosePostingWasRemoved) {
    const Stored s = store5();
    // Another tool removed the expense's posting, header and money line.
    for (const char* table : {"Kayit", "Cari_H"})
        db().execute(QStringLiteral("DELETE FROM %1 WHERE Kayit_No = ?").arg(QLatin1String(table)), {s.expenses[0]});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("5"));
    ASSERT_EQ(w->SfrNo->text(), QStringLiteral("5"));
    ASSERT_EQ(sil(s.vats[0]), 0);
    pressSil(w);
    EXPECT_EQ(messages.texts(), (QStringList{kDeleteQuestion, kDone}));
    EXPECT_EQ(sil(s.vats[0]), 1);
    EXPECT_EQ(sil(s.payments[0]), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// The same on a shipment with an invoiced line: "Kaydet" and "Sil" both say
// that the invoice goes first; once it is taken off, "Sil" takes the VAT and
// payment with the shipment.
TEST_F(ShipmentDelete, AnInvoicedShipmentWithAnExpenseWhosePostingWasRemovedSaysTheInvoiceGoesFirst) {
    const Stored s = store5();
    for (const char* table : {"Kayit", "Cari_H"})
        db().execute(QStringLiteral("DELETE FROM %1 WHERE Kayit_No = ?").arg(QLatin1String(table)), {s.expenses[0]});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = 'F-5' WHERE Kayit_No = ?"), {s.lines[1]});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("5"));
    ASSERT_EQ(w->SfrNo->text(), QStringLiteral("5"));
    const QStringList before = everything();

    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(messages.texts().first().contains(
        QStringLiteral("Sefer kaydedilemez. Önce seferin F-5 No.lu faturasını iptal ediniz; ardından \"Sil\" ile")))
        << messages.texts().first().toStdString();
    pressSil(w);
    EXPECT_EQ(messages.texts(),
              (QStringList{kDeleteQuestion,
                           QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez. Sefer Masrafının Kalan KDV ve "
                                          "Ödeme Kayıtlarıyla Silinmesi İçin Önce F-5 No.lu Faturayı İptal Ediniz.")}));
    EXPECT_EQ(everything(), before);

    // The invoice taken off (as the invoice's "Sil" leaves the line): "Sil" deletes.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0 WHERE Kayit_No = ?"), {s.lines[1]});
    load(w, QStringLiteral("5"));
    pressSil(w);
    EXPECT_EQ(messages.texts(), (QStringList{kDeleteQuestion, kDone}));
    EXPECT_EQ(sil(s.vats[0]), 1);
    EXPECT_EQ(sil(s.payments[0]), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// A line another tool marked invoiced as -1 is invoiced in the window too:
// picked, it can be looked at, neither changed nor removed; with an expense
// whose posting was removed, "Kaydet" and "Sil" name its invoice to take off
// first, as for a line the invoicing window marked.
TEST_F(ShipmentDelete, ALineMarkedInvoicedAsMinusOneIsLockedAndItsInvoiceNamed) {
    const Stored s = store5();
    for (const char* table : {"Kayit", "Cari_H"})
        db().execute(QStringLiteral("DELETE FROM %1 WHERE Kayit_No = ?").arg(QLatin1String(table)), {s.expenses[0]});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = -1, Ftr_No = 'F-6' WHERE Kayit_No = ?"), {s.lines[0]});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("5"));
    ASSERT_EQ(w->SfrNo->text(), QStringLiteral("5"));
    keys::clickCell(w->GRID1, 0, grid1::Goods);
    keys::settle();
    EXPECT_FALSE(w->BtnEkle->isEnabled());
    EXPECT_FALSE(w->Command1->isEnabled());
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Önce seferin F-6 No.lu faturasını iptal ediniz")))
        << messages.texts().first().toStdString();
    const QStringList before = everything();
    pressSil(w);
    EXPECT_EQ(messages.texts(),
              (QStringList{kDeleteQuestion,
                           QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez. Sefer Masrafının Kalan KDV ve "
                                          "Ödeme Kayıtlarıyla Silinmesi İçin Önce F-6 No.lu Faturayı İptal Ediniz.")}));
    EXPECT_EQ(everything(), before);

    // The invoice taken off: "Sil" takes the VAT and payment with the shipment.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0 WHERE Kayit_No = ?"), {s.lines[0]});
    load(w, QStringLiteral("5"));
    pressSil(w);
    EXPECT_EQ(messages.texts(), (QStringList{kDeleteQuestion, kDone}));
}

// A shipment whose load lines were all removed in the window (its "Sil" of
// each line) still has its costs cancelled.
TEST_F(ShipmentDelete, CostsGoAlsoWhenNoLineIsLeft) {
    const Stored s = store5();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("5"));
    for (qsizetype i = 0; i < s.lines.size(); ++i) {
        w->GRID1->setRow(1);
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->Command1);
        keys::settle();
        ASSERT_EQ(messages.texts(), (QStringList{QStringLiteral("Seçili Yük Sefer Hareketinden Silinecek. Devam Edilsin "
                                                                "mi?"),
                                                 kDone}));
    }
    ASSERT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 5"), 0);
    pressSil(w);
    EXPECT_EQ(messages.texts(), (QStringList{kDeleteQuestion, kDone}));
    for (const QList<qint64>& kind : {s.expenses, s.vats, s.payments, s.advances, s.fuel})
        for (qint64 k : kind) EXPECT_EQ(sil(k), 1) << k;
}

// The refusals: "No", nothing loaded (also a shipment saved in the window but
// not loaded by its number), an invoiced line, a read-only window. Nothing
// changes and the window keeps what it shows.
TEST_F(ShipmentDelete, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(SEFERTANIM*)> prepare;
        ui::Answer answer;
        QStringList messages;
    };
    const Case cases[] = {
        {"answered No", [this](SEFERTANIM* w) { load(w, QStringLiteral("5")); }, ui::Answer::No,
         QStringList{kDeleteQuestion}},
        {"nothing loaded, a new shipment saved",
         [this](SEFERTANIM* w) {
             header(w);
             addLine(w);
             save(w);
         },
         ui::Answer::Yes, QStringList{kDeleteQuestion, QStringLiteral("Kayıt Bulunamadı")}},
        {"one invoiced line",
         [this](SEFERTANIM* w) {
             // Invoiced as the invoicing window leaves it: a live sale of the line's invoice number.
             Posting sale;
             sale.debitClass = 120;
             sale.debitId = QStringLiteral("A1");
             sale.creditClass = 600;
             sale.documentType = 1;
             sale.transactionType = 2;
             sale.documentNumber = QStringLiteral("F-77");
             sale.ytl = 25;
             post(sale);
             db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = 'F-77' WHERE Kayit_No = "
                                         "(SELECT MAX(Kayit_No) FROM Sefer_H_Yd WHERE Sefer_No = 5)"));
             load(w, QStringLiteral("5"));
         },
         ui::Answer::Yes, QStringList{kDeleteQuestion, QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez")}},
        {"one line another tool marked invoiced as -1",
         [this](SEFERTANIM* w) {
             Posting sale;
             sale.debitClass = 120;
             sale.debitId = QStringLiteral("A1");
             sale.creditClass = 600;
             sale.documentType = 1;
             sale.transactionType = 2;
             sale.documentNumber = QStringLiteral("F-78");
             sale.ytl = 25;
             post(sale);
             // The flag as another tool writes it (the line before taken off
             // its invoice): anything but 0 is invoiced.
             db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0 WHERE Sefer_No = 5"));
             db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = -1, Ftr_No = 'F-78' WHERE Kayit_No = "
                                         "(SELECT MIN(Kayit_No) FROM Sefer_H_Yd WHERE Sefer_No = 5)"));
             load(w, QStringLiteral("5"));
         },
         ui::Answer::Yes, QStringList{kDeleteQuestion, QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez")}},
    };
    store5();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        k.prepare(w);
        const QStringList before = everything();
        const std::string shown = cells(w->GRID1, 1);
        pressSil(w, k.answer);
        EXPECT_EQ(messages.texts(), k.messages);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(cells(w->GRID1, 1), shown);
        EXPECT_FALSE(w->GRID1->TextMatrix(1, grid1::Sender).isEmpty());
        ui::forms().unload<SEFERTANIM>();
    }
}

TEST_F(ShipmentDelete, AReadOnlyWindowDeletesNothing) {
    store5();
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("SEFERTANIM"), 1, 0}}});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("5"));
    ASSERT_EQ(w->SfrNo->text(), QStringLiteral("5"));
    const QStringList before = everything();
    messages.clear();
    w->BtnSilClick();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->SfrNo->text(), QStringLiteral("5"));
}

// A failure half-way (the cancellation of a fuel document refused) takes every
// earlier step back: the lines and headers are as before, one report, the
// window as it was.
TEST_F(ShipmentDelete, AFailureHalfWayChangesNothing) {
    const Stored s = store5();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("5"));
    const QStringList before = everything();
    const std::string shown = cells(w->GRID1, 1);
    {
        FailingWrites refused(db(), {"Kayit"}, 1,
                              {.kinds = FailingWrites::Update, .when = QStringLiteral("NEW.Kayit_No = %1").arg(s.fuel.last())});
        pressSil(w);
    }
    EXPECT_EQ(messages.texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(reportedNumbers().size(), 1);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(cells(w->GRID1, 1), shown);
    EXPECT_EQ(w->SfrNo->text(), QStringLiteral("5"));
    // With the refusal gone the same deletion goes through.
    pressSil(w);
    EXPECT_EQ(messages.texts(), (QStringList{kDeleteQuestion, kDone}));
    EXPECT_EQ(sil(s.fuel.last()), 1);
}

// Two workstations: desk A holds shipment 5 open while desk B deletes it, or
// the load line desk A picked. Desk A's "Sil" then deletes nothing and says it
// was gone, as the cash, invoice and voucher windows say it; the window keeps
// what it shows. A shipment desk B changed but did not delete is refused
// naming what changed (TwoDesksInTwoProcesses.TheShipmentsSilStandsOnWhatTheWindowShows).
TEST_F(ShipmentDelete, TwoDesksSilOverWhatAnotherDeskDeletedSaysItWasGone) {
    const struct {
        const char* name;
        std::function<void(db::Connection&, const Stored&)> deskB;
        bool line;   // desk A's "Sil" of its picked load line, else of the shipment
        QString said;
    } cases[] = {
        {"the shipment deleted, then the shipment's Sil",
         [](db::Connection& b, const Stored&) { shipment::store::deleteShipment(b, 5); }, false,
         shipment::store::kShipmentAlreadyDeleted},
        {"the shipment deleted, then the line's Sil",
         [](db::Connection& b, const Stored&) { shipment::store::deleteShipment(b, 5); }, true,
         shipment::store::kLoadLineAlreadyDeleted},
        {"the line taken out, then the line's Sil",
         [](db::Connection& b, const Stored& s) { shipment::store::removeLoadLine(b, s.lines[0], 5, false); }, true,
         shipment::store::kLoadLineAlreadyDeleted},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const Stored s = store5();
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        load(w, QStringLiteral("5"));
        ASSERT_EQ(w->SfrNo->text(), QStringLiteral("5"));
        if (k.line) {
            keys::clickCell(w->GRID1, 0, 0);
            keys::settle();
        }
        const std::string shown = cells(w->GRID1, 1);
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run([&](db::Connection& b) { k.deskB(b, s); });
        const QStringList afterB = everything();
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(k.line ? w->Command1 : w->BtnSil);
        keys::settle();
        ASSERT_EQ(messages.count(), 2) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(messages.texts().last(), k.said);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(everything(), afterB);
        EXPECT_EQ(cells(w->GRID1, 1), shown);
        EXPECT_EQ(w->SfrNo->text(), QStringLiteral("5"));
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}
