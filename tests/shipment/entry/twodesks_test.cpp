// Two workstations on one shipment: desk A holds it open with all its tabs
// while desk B deletes it, takes one of its lines out or changes a money line;
// desk A's "Kaydet" then writes nothing and says another workstation deleted
// or changed it (its rows stay for the clerk to reopen). A card another desk
// deleted meanwhile, and any refusal of the ledger's door, is named at the
// line it stands on as a message, never an error report.
#include <QDate>
#include <QString>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "shipment/columns.h"
#include "shipment/save/load.h"
#include "support/windows/shipmentdata.h"
#include "shipment/save/save.h"
#include "shipment/store_costs.h"
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
#include "support/failureinjection.h"
#include "support/twodesks.h"
#include "support/windows/loadfixture.h"

using namespace shipment::columns;

namespace twodeskstest {

void putRow(ui::FlexGrid* g, int row, const QStringList& cells) {
    for (int col = 0; col < cells.size(); ++col) g->setTextMatrix(row, col, cells[col]);
}

qint64 entryAt(const ui::FlexGrid* g, int row, int col) { return g->TextMatrix(row, col).toLongLong(); }

// The refusal of a "Kaydet" or "Sil" over what another desk changed, naming it.
QString refusedSave(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(". Kayıt Yapılmadı. Lütfen Seferi Yeniden Açınız.");
}
QString refusedDelete(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(". Silme İşlemi Yapılmadı. Lütfen Seferi Yeniden Açınız.");
}

// The save's own closing message ("... Sefer No ile ... Kaydedilmiştir."): the
// shipment was written, not refused in any words.
bool savedAsShown(const QString& message) {
    return message.contains(QStringLiteral(" Sefer No ile ")) && message.endsWith(QStringLiteral("Kaydedilmiştir."));
}

// Desk B's own save of the shipment as it reads it, one figure changed first.
void saveAtDeskB(db::Connection& b, qint64 number,
                 const std::function<void(shipment::save::ShipmentSnapshot&)>& change) {
    const auto stored = shipment::save::readShipment(b, number);
    ASSERT_TRUE(stored.has_value());
    shipment::save::ShipmentSnapshot s;
    s.transportType = stored->transportType.value_or(QString());
    s.plate = stored->plate;
    s.trailerPlate = stored->trailerPlate;
    s.driver = stored->driver;
    s.number = s.knownNumber = QString::number(number);
    s.carnet = stored->carnet;
    s.container = stored->container;
    s.containerSerial = stored->containerSerial;
    s.containerType = stored->containerType;
    s.position = stored->position;
    s.shipmentDate = stored->shipmentDate.value_or(QDate());
    s.dispatchDate = stored->dispatchDate.value_or(QDate());
    s.usdRate = text::format(QVariant(stored->usdRate.value_or(0)), {});
    s.euroRate = text::format(QVariant(stored->euroRate.value_or(0)), {});
    s.totalWeight = QStringLiteral("1000");
    s.lines = stored->lines;
    s.expenses = stored->expenses;
    s.advances = stored->advances;
    s.fuel = stored->fuel;
    s.basis = stored->basis;
    change(s);
    const shipment::save::SaveOutcome out = shipment::save::saveShipment(b, s);
    ASSERT_FALSE(out.refusal.has_value()) << out.refusal->message.toStdString() << " " << out.refusal->error;
}

class TwoDesks : public loadfixture::LoadTest {
protected:
    // A shipment saved with two load lines, two trip expenses paid from the
    // cash box, an advance and a fuel line, then opened again by its number.
    SEFERTANIM* heldOpen(qint64& number) {
        SEFERTANIM* w = open();
        if (!w) return nullptr;
        header(w);
        addLine(w);
        addLine(w);
        const QDate day(2009, 3, 2);
        putRow(w->GRID2, 1, shipmentdata::expenseRow(day, "E-1"));
        putRow(w->GRID2, 2, shipmentdata::expenseRow(day, "E-2"));
        putRow(w->GRID3, 1, {"", "01.03.2009", "AVANS", "100,00", "66,67", "50,00", "YTL", ""});
        putRow(w->GRID4, 1,
               {"", "", "02.03.2009", "", "YOL", "MOTORİN", "100", "TON", "2,50", "250,00", "", "01 MERKEZ DEPO",
                "PETROL OFİSİ"});
        save(w);
        number = w->TxtSfrNo->text().toLongLong();
        if (number <= 0) return nullptr;
        keys::click(w->BtnYeni);
        keys::settle();
        load(w, QString::number(number));
        return w;
    }
};

// Whatever desk B did, desk A's save is refused with nothing written: the
// shipment B deleted is not listed again, no posting B cancelled or removed
// comes back live, no expense gets a VAT or payment of its own again.
TEST_F(TwoDesks, AShipmentChangedAtAnotherDeskIsNotWrittenOver) {
    using Work = std::function<void(db::Connection&, SEFERTANIM*, qint64)>;
    const struct {
        const char* name;
        Work deskB;
        QString said;   // the refusal, naming what changed
    } cases[] = {
        {"deletes it",
         [](db::Connection& b, SEFERTANIM*, qint64 n) { shipment::store::deleteShipment(b, n); },
         // It cannot be opened again: what the clerk typed can be entered anew.
         core::deletedElsewhere(QStringLiteral("Bu Sefer"), core::Undone::Save, core::enterAnew())},
        {"takes a trip expense out",
         [](db::Connection& b, SEFERTANIM* w, qint64) {
             shipment::store::removeTripExpense(b, entryAt(w->GRID2, 1, grid2::ExpenseEntry),
                                                entryAt(w->GRID2, 1, grid2::VatEntry),
                                                entryAt(w->GRID2, 1, grid2::PaymentEntry));
         },
         refusedSave("1. Sefer Masrafı Başka Bir İş İstasyonunda Silinmiş")},
        {"cancels the advance",
         [](db::Connection& b, SEFERTANIM* w, qint64) {
             shipment::store::cancelAdvance(b, entryAt(w->GRID3, 1, grid3::Entry));
         },
         refusedSave("1. Avans Satırı Başka Bir İş İstasyonunda Silinmiş")},
        {"cancels the fuel line",
         [](db::Connection& b, SEFERTANIM* w, qint64) {
             shipment::store::cancelFuelLine(b, entryAt(w->GRID4, 1, grid4::Purchase),
                                             entryAt(w->GRID4, 1, grid4::Issue));
         },
         refusedSave("1. Yakıt Satırı Başka Bir İş İstasyonunda Silinmiş")},
        {"removes the load line",
         [](db::Connection& b, SEFERTANIM* w, qint64 n) {
             shipment::store::removeLoadLine(b, entryAt(w->GRID1, 1, grid1::EntryNo), n, false);
         },
         refusedSave("1. Yük Satırı Başka Bir İş İstasyonunda Silinmiş")},
        {"changes the advance's amount",
         [](db::Connection& b, SEFERTANIM*, qint64 n) {
             saveAtDeskB(b, n, [](shipment::save::ShipmentSnapshot& s) {
                 s.advances[0][grid3::AmountYtl] = QStringLiteral("150,00");
             });
         },
         refusedSave("1. Avans Satırı Başka Bir İş İstasyonunda Değiştirilmiş (Tutar (YTL))")},
        {"changes an expense's amount",
         [](db::Connection& b, SEFERTANIM*, qint64 n) {
             saveAtDeskB(b, n, [](shipment::save::ShipmentSnapshot& s) {
                 s.expenses[1][grid2::Gross] = QStringLiteral("236,00");
                 s.expenses[1][grid2::VatAmount] = QStringLiteral("36,00");
             });
         },
         refusedSave("2. Sefer Masrafı Başka Bir İş İstasyonunda Değiştirilmiş")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        qint64 number = 0;
        SEFERTANIM* w = heldOpen(number);
        ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run([&](db::Connection& b) { k.deskB(b, w, number); });
        const QStringList afterB = everything();

        w->TxtPozNo->setText(QStringLiteral("POZ-10"));
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(everything(), afterB);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Desk B saved the shipment without changing it: desk A's save goes through,
// the shipment and its postings as desk A holds them.
TEST_F(TwoDesks, AnUnchangedSaveAtAnotherDeskLeavesTheShipmentSaveable) {
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr);
    DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    deskB.run([&](db::Connection& b) { saveAtDeskB(b, number, [](shipment::save::ShipmentSnapshot&) {}); });
    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    save(w);
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(savedAsShown(messages.texts().first())) << messages.texts().first().toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-10'", {number}), 2);
    // Saved again at desk A: its own save is what it holds now.
    w->TxtPozNo->setText(QStringLiteral("POZ-11"));
    save(w);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-11'", {number}), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// A line's "Sil" whose commit fails changes nothing, the window's basis
// included: it still holds the line, and the next "Kaydet" saves.
TEST_F(TwoDesks, ALineRemovalWhoseCommitFailsLeavesTheWindowsBasisAsLoaded) {
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr);
    const qint64 line = entryAt(w->GRID1, 1, grid1::EntryNo);
    ASSERT_GT(line, 0);
    {
        FailingCommits failing(db(), {QStringLiteral("Sefer_H_Yd")}, FailingWrites::Delete);
        EXPECT_THROW(shipment::store::deleteLoadLine(db(), line, number, true, &w->ShownBasis), AppError);
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ?", {number}), 2);
    EXPECT_TRUE(w->ShownBasis.holdsPosting(line));
    w->TxtPozNo->setText(QStringLiteral("POZ-12"));
    save(w);
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(savedAsShown(messages.texts().first())) << messages.texts().first().toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-12'", {number}), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// A card desk B deleted while desk A held the shipment: its line is named,
// "Cari Hesap Bulunamadı.", nothing written, no error report.
TEST_F(TwoDesks, ACardDeletedMeanwhileIsNamedAtItsLine) {
    const struct {
        const char* name;
        const char* card;   // MID1
        int tab, column;
    } cases[] = {
        {"the load line's debtor", "A1", 0, grid1::Sender},
        {"a trip expense's supplier", "A5", 1, grid2::Supplier},
        {"the advance's account", "A4", 2, grid3::Account},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0"));
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        QStringList expense = shipmentdata::expenseRow(QDate(2009, 3, 2), "E-1");
        expense[grid2::Supplier] = QStringLiteral("LASTİKÇİ");
        putRow(w->GRID2, 1, expense);
        putRow(w->GRID3, 1, {"", "01.03.2009", "AVANS", "100,00", "66,67", "50,00", "YTL", "NAKLİYECİ LTD"});
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run([&](db::Connection& b) {
            b.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = ?"), {QString::fromUtf8(k.card)});
        });
        const QStringList before = everything();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Cari Hesap Bulunamadı.")});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(w->TabKontrol1->tab(), k.tab);
        ui::FlexGrid* grids[] = {w->GRID1, w->GRID2, w->GRID3, w->GRID4};
        EXPECT_EQ(grids[k.tab]->Row(), 1);
        EXPECT_EQ(grids[k.tab]->Col(), k.column);
        EXPECT_EQ(everything(), before);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0"));
}

// A line's "Sil" whose commit fails removed nothing: the window's basis is
// the one it had, so the clerk's next "Kaydet" (the line still shown) saves
// and is not refused as changed elsewhere; the line is still there to delete.
TEST_F(TwoDesks, ALineRemovalWhoseCommitFailsLeavesTheBasisAsItWas) {
    const struct {
        const char* name;
        std::function<void(SEFERTANIM*)> sil;
        std::function<int(SEFERTANIM*)> liveLines;   // lines of that grid still shown
        bool asks;                                  // "Sil" asks first
    } cases[] = {
        {"a load line",
         [](SEFERTANIM* w) {
             w->GRID1->setRow(2);
             keys::click(w->Command1);
         },
         [](SEFERTANIM* w) { return int(!w->GRID1->TextMatrix(2, grid1::EntryNo).isEmpty()); }, true},
        {"a trip expense",
         [](SEFERTANIM* w) {
             w->GRID2->setRow(2);
             keys::click(w->Command2);
         },
         [](SEFERTANIM* w) { return int(!w->GRID2->TextMatrix(2, grid2::ExpenseEntry).isEmpty()); }, true},
        {"an advance",
         [](SEFERTANIM* w) {
             w->TxtRow3->setText(QStringLiteral("1"));
             keys::click(w->StyleButon8);
         },
         [](SEFERTANIM* w) { return int(!w->GRID3->TextMatrix(1, grid3::Entry).isEmpty()); }, false},
        {"a fuel line",
         [](SEFERTANIM* w) {
             w->TxtRow4->setText(QStringLiteral("1"));
             keys::click(w->StyleButon10);
         },
         [](SEFERTANIM* w) { return int(!w->GRID4->TextMatrix(1, grid4::Purchase).isEmpty()); }, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        qint64 number = 0;
        SEFERTANIM* w = heldOpen(number);
        ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
        const QStringList before = everything();
        {
            const FailingCommits failing(db(), {QStringLiteral("Kayit")});
            messages.clear();
            if (k.asks) messages.answer(ui::Answer::Yes);
            k.sil(w);
            keys::settle();
        }
        EXPECT_EQ(everything(), before) << "the failed commit wrote nothing";
        EXPECT_EQ(k.liveLines(w), 1) << "the line is still shown";
        errors.clear();
        messages.clear();
        w->TxtPozNo->setText(QStringLiteral("POZ-10"));
        save(w);
        ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(savedAsShown(messages.texts().first())) << messages.texts().first().toStdString();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-10'", {number}), 2);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// ---- desk B as another workstation: a process of its own, clerk "002" ----------------------

// Desk B loads the shipment (args[0]) and saves it through the store the
// window calls, each following triple (grid 1 to 4, row from 0, column)
// given the next text first: none saves it unchanged.
static void saveShipmentAtDeskB(db::Connection& b, const QStringList& args, bool whole) {
    core::LoadNumberFormats();
    shipment::save::ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    if (whole) {
        // An earlier build's save: every row written whole, as the boxes show it.
        s.shown.lines.clear();
        s.shown.expenses.clear();
        s.shown.advances.clear();
        s.shown.rates.reset();
    }
    shipment::save::ShipmentSnapshot::Grid* grids[] = {&s.lines, &s.expenses, &s.advances, &s.fuel};
    for (int i = 1; i + 3 < args.size(); i += 4)
        (*grids[args[i].toInt() - 1])[std::size_t(args[i + 1].toInt())][args[i + 2].toInt()] = args[i + 3];
    const shipment::save::SaveOutcome out = shipment::save::saveShipment(b, s);
    if (out.refusal) throw AppError(out.refusal->error, QStringLiteral("desk B refused: ") + out.refusal->message);
}

DESK_B_ACTION(SaveShipment) { saveShipmentAtDeskB(b, args, false); }
DESK_B_ACTION(SaveShipmentWhole) { saveShipmentAtDeskB(b, args, true); }

// Desk B invoices the load line of the entry (args[0]) under the invoice number
// args[1]: the sale posted to the line's debtor for its amount, the line stamped.
DESK_B_ACTION(InvoiceShipmentLine) {
    const qint64 entry = args.value(0).toLongLong();
    const auto line = shipment::store::loadLine(b, entry);
    if (!line) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no line %1").arg(entry));
    core::PostingAccount debtor;
    b.each(QStringLiteral("SELECT Ana_Hs, Grupkod, MID1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0"), {line->Ftr_MID1},
           [&](const db::Row& r) { debtor = {int(r.integer(0)), r.text(1), r.text(2)}; });
    const QDate day(2009, 3, 20);
    core::post(b,
               core::Posting{.date = day,
                             .debit = debtor,
                             .credit = {600, QStringLiteral("01"), QStringLiteral("001")},
                             .documentType = 1,
                             .documentNumber = args.value(1),
                             .transactionType = 2,
                             .amountLocal = line->Tutar_Ytl},
               core::Kind::MoneyLine);
    const QList<qint64> refused = shipmentdata::stampInvoiced(b, {{entry, true}}, args.value(1), day);
    if (!refused.isEmpty()) throw AppError(err::ValidationRule, QStringLiteral("desk B could not invoice the line"));
}

// Desk B loads the shipment (args[0]) and takes its load line of the entry (args[1]) out, as "Sil" does.
DESK_B_ACTION(RemoveShipmentLine) {
    core::LoadNumberFormats();
    shipment::save::ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    shipment::store::removeLoadLine(b, args.value(1).toLongLong(), args.value(0).toLongLong(), false, &s.basis);
}

// Desk B loads the shipment (args[0]) and saves it with the Poz.No. args[1].
DESK_B_ACTION(SaveShipmentPosition) {
    core::LoadNumberFormats();
    shipment::save::ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    s.position = args.value(1);
    const shipment::save::SaveOutcome out = shipment::save::saveShipment(b, s);
    if (out.refusal) throw AppError(out.refusal->error, QStringLiteral("desk B refused: ") + out.refusal->message);
}

// Desk B loads the shipment (args[0]) and saves it with an advance more.
DESK_B_ACTION(AddShipmentAdvance) {
    core::LoadNumberFormats();
    shipment::save::ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    s.advances.push_back({"", "05.03.2009", "AVANS", "50,00", "33,33", "25,00", "YTL", ""});
    const shipment::save::SaveOutcome out = shipment::save::saveShipment(b, s);
    if (out.refusal) throw AppError(out.refusal->error, QStringLiteral("desk B refused: ") + out.refusal->message);
}

// Desk B loads the shipment (args[0]) and cancels its advance of the entry (args[1]), as the advance's "Sil" does.
DESK_B_ACTION(CancelShipmentAdvance) {
    shipment::save::ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    shipment::store::cancelAdvance(b, args.value(1).toLongLong(), &s.basis);
}

// Desk B loads the shipment (args[0]) and cancels its fuel line of the purchase and issue (args[1], args[2]).
DESK_B_ACTION(CancelShipmentFuelLine) {
    shipment::save::ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    shipment::store::cancelFuelLine(b, args.value(1).toLongLong(), args.value(2).toLongLong(), &s.basis);
}

// Desk B loads the shipment (args[0]) and saves it with a fuel line more.
DESK_B_ACTION(AddShipmentFuelLine) {
    core::LoadNumberFormats();
    shipment::save::ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    s.fuel.push_back({"", "", "04.03.2009", "", "YOL", "MOTORİN", "40", "TON", "2,50", "100,00", "", "01 MERKEZ DEPO",
                      "PETROL OFİSİ"});
    const shipment::save::SaveOutcome out = shipment::save::saveShipment(b, s);
    if (out.refusal) throw AppError(out.refusal->error, QStringLiteral("desk B refused: ") + out.refusal->message);
}

// Desk B stores a load line under the shipment number args[0], its revenue
// header posted to the account args[1] for 25,00, as another tool that writes
// a line by its number does (the shipment has no line the window could load).
DESK_B_ACTION(AddShipmentLine) {
    core::PostingAccount debtor;
    b.each(QStringLiteral("SELECT Ana_Hs, Grupkod, MID1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0"), {args.value(1)},
           [&](const db::Row& r) { debtor = {int(r.integer(0)), r.text(1), r.text(2)}; });
    const QDate day(2009, 3, 2);
    shipment::store::LoadLine line;
    line.Kayit_No = core::post(b,
                               core::Posting{.date = day,
                                             .debit = debtor,
                                             .credit = {600, QStringLiteral("01"), QStringLiteral("001")},
                                             .amountLocal = 25},
                               core::Kind::Header);
    line.Sefer_No = args.value(0).toLongLong();
    line.tarih = day;
    line.Ftr_MID1 = args.value(1);
    line.Tutar_Ytl = 25;
    line.islem_Dvz = QStringLiteral("YTL");
    line.BORCLU = QStringLiteral("G");
    shipment::store::saveLoadLine(b, line);
}

// Desk B renames, in their own cards, every record the shipment names: the
// tractor's and trailer's plates, the goods, the countries and cities, the
// route between them, both customers' and the petrol firm's titles and the
// fuel item.
DESK_B_ACTION(RenameShipmentRecords) {
    b.execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Plaka = '34 AB 101' WHERE ID = 11"));
    b.execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Plaka = '34 TR 201' WHERE ID = 12"));
    b.execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'TEKSTİL ÜRÜNLERİ' WHERE Mal_Kodu = '20001'"));
    b.execute(QStringLiteral("UPDATE Plk_Kod SET il = 'DEUTSCHLAND' WHERE Plaka_Kod = '49'"));
    b.execute(QStringLiteral("UPDATE Plk_Kod_Yi SET il = 'KOELN' WHERE il = 'KÖLN'"));
    b.execute(QStringLiteral("UPDATE Guzergah SET MESAFE = 2600"));
    b.execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = UNVAN || ' YENİ' WHERE MID1 IN ('A1', 'A2', 'A3')"));
    b.execute(QStringLiteral("UPDATE Stok_Tanim SET Stok_Adi = 'MOTORİN EURO' WHERE SID2 = 'Y1'"));
}

// Desk B deletes the vehicle of the ID args[0] as another tool would, past
// the card's check that it is in use.
DESK_B_ACTION(DeleteShipmentVehicle) {
    b.execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Sil = 1 WHERE ID = ?"), {args.value(0).toLongLong()});
}

// Desk B posts a fuel purchase numbered for the shipment args[0] with no issue
// beside it: the fuel grid shows no line for it.
DESK_B_ACTION(PostLoneFuelPurchase) {
    core::post(b,
               core::Posting{.date = QDate(2009, 3, 4),
                             .debit = {153, QStringLiteral("01"), QStringLiteral("Y1")},
                             .credit = {320, QStringLiteral("01"), QStringLiteral("A3")},
                             .documentType = 8,
                             .documentNumber = QStringLiteral("99YD") + args.value(0),
                             .transactionType = 6,
                             .unitPrice = 2.5,
                             .amountLocal = 100,
                             .stockCode = QStringLiteral("Y1"),
                             .qtyIn1 = 40,
                             .unit1 = QStringLiteral("TON"),
                             .unit2 = QStringLiteral("LT"),
                             .warehouse = QStringLiteral("01")},
               core::Kind::OrderGoodsLine);
}

class TwoDesksInTwoProcesses : public TwoDesks {
protected:
    ~TwoDesksInTwoProcesses() override {
        core::setAfterLoadHook({});
        shipment::store::setDeletionHook({});
    }
    DeskBProcess deskB{folder.companyConnectionString(QStringLiteral("TEST"))};
    QString lineCell(qint64 number, const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No LIMIT 1")
                               .arg(QLatin1String(column)),
                           {number})
            .toString();
    }
};

// Desk B, another workstation (the same clerk at a second program window, or
// another clerk), saves the shipment desk A holds open: a change of its own
// rows alone (a load line re-priced, a trip expense's km or amount, the head's
// Poz.No.), a line invoiced or removed, the advance or the fuel line
// cancelled. Desk A's "Kaydet" (a text changed, or the invoiced line
// re-priced) is refused naming what desk B changed, by its row as desk A shows
// it, and writes nothing: desk B's work stands whole.
TEST_F(TwoDesksInTwoProcesses, WhatAnotherClerkChangedIsNeverSavedOver) {
    using Touch = std::function<void(SEFERTANIM*)>;
    const Touch aText = [](SEFERTANIM* w) { w->TxtPozNo->setText(QStringLiteral("POZ-10")); };
    const Touch aPrice = [](SEFERTANIM* w) {
        w->GRID1->setTextMatrix(1, grid1::UnitPrice, QStringLiteral("2,80"));
        w->GRID1->setTextMatrix(1, grid1::AmountYtl, QStringLiteral("28,00"));
        w->UnsavedChanges = 1;
    };
    const struct {
        const char* name;
        const char* clerk;   // desk B's clerk code ("001": the same clerk at a second program window)
        const char* action;
        std::function<QStringList(SEFERTANIM*, qint64)> args;
        Touch deskA;
        const char* priceAfter;   // the first line's B_Fiyat as desk B left it
        const char* said;         // what changed, as the refusal names it
    } cases[] = {
        {"B re-prices a load line", "001", "SaveShipment",
         [](SEFERTANIM*, qint64 n) {
             return QStringList{QString::number(n), "1", "0", QString::number(grid1::UnitPrice), "3,00",
                                "1", "0", QString::number(grid1::AmountYtl), "30,00"};
         },
         aText, "3", "1. Yük Satırı Başka Bir İş İstasyonunda Değiştirilmiş (Birim Fiyat)"},
        {"another clerk re-prices the second load line", "002", "SaveShipment",
         [](SEFERTANIM*, qint64 n) {
             return QStringList{QString::number(n), "1", "1", QString::number(grid1::UnitPrice), "3,00",
                                "1", "1", QString::number(grid1::AmountYtl), "30,00"};
         },
         aText, "2.5", "2. Yük Satırı Başka Bir İş İstasyonunda Değiştirilmiş (Birim Fiyat)"},
        {"B changes a trip expense's km", "002", "SaveShipment",
         [](SEFERTANIM*, qint64 n) {
             return QStringList{QString::number(n), "2", "0", QString::number(grid2::Odometer), "120"};
         },
         aText, "2.5", "1. Sefer Masrafı Başka Bir İş İstasyonunda Değiştirilmiş (Km.)"},
        {"B changes a trip expense's amount", "002", "SaveShipment",
         [](SEFERTANIM*, qint64 n) {
             return QStringList{QString::number(n), "2", "1", QString::number(grid2::Gross), "236,00",
                                "2", "1", QString::number(grid2::VatAmount), "36,00"};
         },
         aText, "2.5", "2. Sefer Masrafı Başka Bir İş İstasyonunda Değiştirilmiş"},
        {"B invoices the line A re-prices", "002", "InvoiceShipmentLine",
         [](SEFERTANIM* w, qint64) { return QStringList{w->GRID1->TextMatrix(1, grid1::EntryNo), "F-77"}; }, aPrice,
         "2.5", "1. Yük Satırı Başka Bir İş İstasyonunda F-77 No.lu Faturaya Kaydedilmiş"},
        {"B removes the second load line", "002", "RemoveShipmentLine",
         [](SEFERTANIM* w, qint64 n) { return QStringList{QString::number(n), w->GRID1->TextMatrix(2, grid1::EntryNo)}; },
         aText, "2.5", "2. Yük Satırı Başka Bir İş İstasyonunda Silinmiş"},
        {"B cancels the advance", "002", "CancelShipmentAdvance",
         [](SEFERTANIM* w, qint64 n) { return QStringList{QString::number(n), w->GRID3->TextMatrix(1, grid3::Entry)}; },
         aText, "2.5", "1. Avans Satırı Başka Bir İş İstasyonunda Silinmiş"},
        {"B adds an advance", "002", "AddShipmentAdvance",
         [](SEFERTANIM*, qint64 n) { return QStringList{QString::number(n)}; }, aText, "2.5",
         "Sefere Başka Bir İş İstasyonunda Avans Eklenmiş"},
        {"B cancels the fuel line", "002", "CancelShipmentFuelLine",
         [](SEFERTANIM* w, qint64 n) {
             return QStringList{QString::number(n), w->GRID4->TextMatrix(1, grid4::Purchase),
                                w->GRID4->TextMatrix(1, grid4::Issue)};
         },
         aText, "2.5", "1. Yakıt Satırı Başka Bir İş İstasyonunda Silinmiş"},
        {"B changes the shipment's Poz.No.", "002", "SaveShipmentPosition",
         [](SEFERTANIM*, qint64 n) { return QStringList{QString::number(n), "POZ-B"}; },
         [](SEFERTANIM* w) {
             w->GRID1->setTextMatrix(1, grid1::Distance, QStringLiteral("900"));
             w->UnsavedChanges = 1;
         },
         "2.5", "Sefer Başka Bir İş İstasyonunda Değiştirilmiş (Poz.No.)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        qint64 number = 0;
        SEFERTANIM* w = heldOpen(number);
        ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
        deskB.run(QString::fromLatin1(k.action), QString::fromLatin1(k.clerk), k.args(w, number));
        const QStringList afterB = everything();

        k.deskA(w);
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{refusedSave(k.said)});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(everything(), afterB);
        EXPECT_EQ(lineCell(number, "B_Fiyat"), QString::fromLatin1(k.priceAfter));
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Desk B renames every record the shipment desk A holds names (vehicles,
// goods, places, route, customers, the petrol firm, the fuel item): desk A's
// save, a Poz.No. typed, is saved under the keys it loaded, every line keeping
// its tractor, trailer, goods, places, cities and parties, the fuel line its
// firm and item. A trailer deleted there meanwhile is refused,
// named, with nothing written.
TEST_F(TwoDesksInTwoProcesses, RecordsRenamedElsewhereAreHeldByTheirKeys) {
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
    const QString keys = QStringLiteral(
        "SELECT group_concat(Arac_No || '|' || Arac_No2 || '|' || Sofor_Kod || '|' || Mal_Kodu || '|' || Yuk_Yeri || "
        "'|' || Bos_Yeri || '|' || Yuk_ilce || '|' || Bos_ilce || '|' || MESAFE || '|' || Gond || '|' || Alici || "
        "'|' || Ftr_MID1, ' ') FROM (SELECT * FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No)");
    const QString before = db().scalar(keys, {number}).toString();
    ASSERT_TRUE(before.startsWith(QStringLiteral("11|12|21|20001|"))) << before.toStdString();
    // The fuel line's purchase and issue: their sides and item.
    const QString fuelKeys = QStringLiteral(
        "SELECT group_concat(k.Kayit_No || '|' || k.B_MID || '|' || k.A_MID || '|' || k.Sil || '|' || "
        "COALESCE(s.Stok_Kodu, '') || '|' || COALESCE(o.Stok_Kodu, ''), ' ') FROM Kayit k "
        "LEFT JOIN Stok_H s ON s.Kayit_No = k.Kayit_No LEFT JOIN Stok_Sip o ON o.Kayit_No = k.Kayit_No "
        "WHERE k.Kayit_No IN (?, ?)");
    const QVariantList fuelEntries{w->GRID4->TextMatrix(1, grid4::Purchase), w->GRID4->TextMatrix(1, grid4::Issue)};
    const QString fuelBefore = db().scalar(fuelKeys, fuelEntries).toString();
    ASSERT_TRUE(fuelBefore.contains(QStringLiteral("|A3|0|")) && fuelBefore.contains(QStringLiteral("|Y1")))
        << fuelBefore.toStdString();

    deskB.run(QStringLiteral("RenameShipmentRecords"), QStringLiteral("002"));
    w->TxtPozNo->setText(QStringLiteral("POZ-A"));
    save(w);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(savedAsShown(messages.texts().value(0))) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    EXPECT_EQ(db().scalar(keys, {number}).toString(), before);
    EXPECT_EQ(db().scalar(fuelKeys, fuelEntries).toString(), fuelBefore);
    EXPECT_EQ(lineCell(number, "Poz_No"), "POZ-A");

    // The next save too: the window holds what this save found.
    w->TxtPozNo->setText(QStringLiteral("POZ-A2"));
    save(w);
    EXPECT_TRUE(savedAsShown(messages.texts().value(0))) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(db().scalar(keys, {number}).toString(), before);

    deskB.run(QStringLiteral("DeleteShipmentVehicle"), QStringLiteral("002"), {QStringLiteral("12")});
    const QStringList stored = everything();
    w->TxtPozNo->setText(QStringLiteral("POZ-A3"));
    save(w);
    EXPECT_EQ(messages.texts(),
              QStringList{core::deletedElsewhere(QStringLiteral("Araç (34 TR 200)"), core::Undone::Save,
                                                 QStringLiteral("Lütfen Araç Bilgilerini Kontrol Ediniz."))});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    EXPECT_EQ(everything(), stored) << "nothing written";
    w->UnsavedChanges = 0;
}

// Desk B saves the shipment exactly as it reads it, under its own clerk
// code: nothing desk A holds changed, so desk A's save goes through, and so
// do both desks' next saves.
TEST_F(TwoDesksInTwoProcesses, AnotherClerksUnchangedSaveDoesNotRefuse) {
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
    deskB.run(QStringLiteral("SaveShipment"), QStringLiteral("002"), {QString::number(number)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE User_Code = '002'"), rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0"))
        << "desk B wrote every live posting under its own clerk code";
    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    save(w);
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(savedAsShown(messages.texts().first())) << messages.texts().first().toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-10'", {number}), 2);
    deskB.run(QStringLiteral("SaveShipment"), QStringLiteral("002"), {QString::number(number)});
    w->TxtPozNo->setText(QStringLiteral("POZ-11"));
    save(w);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-11'", {number}), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// A shipment an earlier build stored with Nulls (Konteyner No., Poz.No., the
// exit customs) and an empty text for an address, shown at both desks as
// empty: desk B's unchanged save writes "" and 0 back, which changes nothing
// desk A shows, so desk A's next save goes through.
TEST_F(TwoDesksInTwoProcesses, NullsWrittenBackAsEmptyAreNotAChange) {
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
    keys::click(w->BtnYeni);
    keys::settle();
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET K_No = NULL, Poz_No = NULL, Gmrk1 = NULL, Yuk_Adr = '' "
                                "WHERE Sefer_No = ?"),
                 {number});
    load(w, QString::number(number));
    ASSERT_TRUE(w->TxtKnt->text().isEmpty());
    deskB.run(QStringLiteral("SaveShipmentWhole"), QStringLiteral("002"), {QString::number(number)});
    ASSERT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND K_No = '' AND Poz_No = '' AND Gmrk1 = '' "
                   "AND Yuk_Adr = 0",
                   {number}),
              2)
        << "desk B wrote the empty values back";
    w->TxtKnt->setText(QStringLiteral("KNT-1"));
    save(w);
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(savedAsShown(messages.texts().first())) << messages.texts().first().toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND K_No = 'KNT-1'", {number}), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    w->UnsavedChanges = 0;
}

// The shipment's postings as another tool writes them back (sqlite3 and the
// like): dated and due with a time of day, the document numbers and texts with
// a blank after them, the currencies in small letters. Both desks show them
// alike: desk B's unchanged save writes none of those forms over (its clerk
// code aside), and desk A's next save goes through.
TEST_F(TwoDesksInTwoProcesses, PostingsAnotherToolWroteBackAreNotAChange) {
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
    keys::click(w->BtnYeni);
    keys::settle();
    db().execute(QStringLiteral("UPDATE Kayit SET Tarih = Tarih || ' 10:00:00', Evrak_No = Evrak_No || ' '"));
    db().execute(QStringLiteral("UPDATE Cari_H SET Vade = Vade || ' 10:00:00', islem_Dvz = lower(islem_Dvz), "
                                "Aciklama = Aciklama || ' '"));
    db().execute(QStringLiteral("UPDATE Cari_Sip SET Vade = Vade || ' 10:00:00', islem_Dvz = lower(islem_Dvz), "
                                "Evrak_No = Evrak_No || ' '"));
    const QString forms = QStringLiteral(
        "SELECT group_concat(k.Kayit_No || k.Tarih || k.Evrak_No || '|' || COALESCE(h.Vade, '') || "
        "COALESCE(h.islem_Dvz, '') || COALESCE(h.Aciklama, '') || '|' || COALESCE(o.Vade, '') || "
        "COALESCE(o.islem_Dvz, '') || COALESCE(o.Evrak_No, ''), ';') FROM Kayit k "
        "LEFT JOIN Cari_H h ON h.Kayit_No = k.Kayit_No LEFT JOIN Cari_Sip o ON o.Kayit_No = k.Kayit_No");
    const QString asStored = db().scalar(forms).toString();
    ASSERT_TRUE(asStored.contains(QStringLiteral(" 10:00:00"))) << asStored.toStdString();
    load(w, QString::number(number));
    ASSERT_EQ(w->TxtSfrNo->text(), QString::number(number));
    deskB.run(QStringLiteral("SaveShipment"), QStringLiteral("002"), {QString::number(number)});
    EXPECT_EQ(db().scalar(forms).toString(), asStored) << "desk B wrote the forms over";
    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    save(w);
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(savedAsShown(messages.texts().first())) << messages.texts().first().toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-10'", {number}), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    w->UnsavedChanges = 0;
}

// The shipment's "Sil" at desk A over what desk B (another clerk, a process of
// its own) changed meanwhile: refused naming it, nothing deleted, the window
// keeping what it shows. Opened again, the shipment is deleted whole, what
// desk B added with it: no posting of it stays live.
TEST_F(TwoDesksInTwoProcesses, TheShipmentsSilStandsOnWhatTheWindowShows) {
    const QString delQuestion = QStringLiteral("Dikkat Sefer Kaydı Silinecektir. Devam Edilsin mi?");
    const QString deleted = QStringLiteral("Silme İşlemi Tamamlandı.");
    const struct {
        const char* name;
        const char* action;
        std::function<QStringList(SEFERTANIM*, qint64)> args;
        const char* said;
    } cases[] = {
        {"B re-prices a load line", "SaveShipment",
         [](SEFERTANIM*, qint64 n) {
             return QStringList{QString::number(n), "1", "0", QString::number(grid1::UnitPrice), "3,00",
                                "1", "0", QString::number(grid1::AmountYtl), "30,00"};
         },
         "1. Yük Satırı Başka Bir İş İstasyonunda Değiştirilmiş (Birim Fiyat)"},
        {"B removes the second load line", "RemoveShipmentLine",
         [](SEFERTANIM* w, qint64 n) { return QStringList{QString::number(n), w->GRID1->TextMatrix(2, grid1::EntryNo)}; },
         "2. Yük Satırı Başka Bir İş İstasyonunda Silinmiş"},
        {"B gives the second trip expense a VAT", "SaveShipment",
         [](SEFERTANIM*, qint64 n) {
             return QStringList{QString::number(n), "2", "1", QString::number(grid2::VatRate), "18",
                                "2", "1", QString::number(grid2::VatAmount), "18,00"};
         },
         "2. Sefer Masrafına Başka Bir İş İstasyonunda KDV Kaydı Eklenmiş"},
        {"B changes a trip expense's km", "SaveShipment",
         [](SEFERTANIM*, qint64 n) {
             return QStringList{QString::number(n), "2", "0", QString::number(grid2::Odometer), "120"};
         },
         "1. Sefer Masrafı Başka Bir İş İstasyonunda Değiştirilmiş (Km.)"},
        {"B cancels the advance", "CancelShipmentAdvance",
         [](SEFERTANIM* w, qint64 n) { return QStringList{QString::number(n), w->GRID3->TextMatrix(1, grid3::Entry)}; },
         "1. Avans Satırı Başka Bir İş İstasyonunda Silinmiş"},
        {"B cancels the fuel line", "CancelShipmentFuelLine",
         [](SEFERTANIM* w, qint64 n) {
             return QStringList{QString::number(n), w->GRID4->TextMatrix(1, grid4::Purchase),
                                w->GRID4->TextMatrix(1, grid4::Issue)};
         },
         "1. Yakıt Satırı Başka Bir İş İstasyonunda Silinmiş"},
        {"B changes the shipment's Poz.No.", "SaveShipmentPosition",
         [](SEFERTANIM*, qint64 n) { return QStringList{QString::number(n), "POZ-B"}; },
         "Sefer Başka Bir İş İstasyonunda Değiştirilmiş (Poz.No.)"},
        // A fuel line the window never showed is not cancelled unseen.
        {"B adds a fuel line", "AddShipmentFuelLine",
         [](SEFERTANIM*, qint64 n) { return QStringList{QString::number(n)}; },
         "Sefere Başka Bir İş İstasyonunda Yakıt Satırı Eklenmiş"},
        // Nor a purchase without an issue, which the grid does not show at all.
        {"B posts a fuel purchase without an issue", "PostLoneFuelPurchase",
         [](SEFERTANIM*, qint64 n) { return QStringList{QString::number(n)}; },
         "Sefere Başka Bir İş İstasyonunda Yakıt Satırı Eklenmiş"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const int liveBefore = rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0");
        qint64 number = 0;
        SEFERTANIM* w = heldOpen(number);
        ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
        // The second expense without VAT, saved so at desk A: the window stands on that.
        w->GRID2->setTextMatrix(2, grid2::VatRate, QStringLiteral("0"));
        w->GRID2->setTextMatrix(2, grid2::VatAmount, QStringLiteral("0,00"));
        save(w);
        ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
        ASSERT_TRUE(w->GRID2->TextMatrix(2, grid2::VatEntry).isEmpty() ||
                    w->GRID2->TextMatrix(2, grid2::VatEntry) == QStringLiteral("0"))
            << w->GRID2->TextMatrix(2, grid2::VatEntry).toStdString();
        deskB.run(QString::fromLatin1(k.action), QStringLiteral("002"), k.args(w, number));
        const QStringList afterB = everything();
        const std::string shown = loadfixture::LoadTest::cells(w->GRID1, 1);

        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(messages.texts(), (QStringList{delQuestion, refusedDelete(k.said)}));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(everything(), afterB) << "nothing deleted";
        EXPECT_EQ(loadfixture::LoadTest::cells(w->GRID1, 1), shown);
        EXPECT_EQ(w->SfrNo->text(), QString::number(number));

        // Opened again: deleted whole, desk B's work with it.
        load(w, QString::number(number));
        ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(messages.texts(), (QStringList{delQuestion, deleted}));
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ?", {number}), 0);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0"), liveBefore) << "no posting of it stays live";
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit k JOIN Masraf_H_Yd e ON k.Kayit_No IN (e.Kdv_Kayit_No, "
                       "e.Odeme_Kayit_No) WHERE e.Sefer_No = ? AND k.Sil = 0",
                       {number}),
                  0)
            << "no VAT or payment left alone";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Desk B takes every load line out of the shipment desk A holds: the
// shipment can no longer be opened to be seen again, so desk A's "Sil" does
// not refuse; it cancels what is left of it (its expenses with their VAT and
// payments, its advance and fuel), and nothing of it stays live.
TEST_F(TwoDesksInTwoProcesses, TheShipmentsSilTakesWhatIsLeftWhenEveryLineWentElsewhere) {
    const int liveBefore = rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0");
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
    const QString first = w->GRID1->TextMatrix(1, grid1::EntryNo), second = w->GRID1->TextMatrix(2, grid1::EntryNo);
    deskB.run(QStringLiteral("RemoveShipmentLine"), QStringLiteral("002"), {QString::number(number), first});
    deskB.run(QStringLiteral("RemoveShipmentLine"), QStringLiteral("002"), {QString::number(number), second});
    ASSERT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ?", {number}), 0);
    ASSERT_GT(rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0"), liveBefore) << "its costs are still live";

    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Dikkat Sefer Kaydı Silinecektir. Devam Edilsin mi?"),
                                             QStringLiteral("Silme İşlemi Tamamlandı.")}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0"), liveBefore) << "no posting of it stays live";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    w->UnsavedChanges = 0;
    ui::forms().unload<SEFERTANIM>();
}

// Desk B takes every load line out of the shipment desk A holds, and then
// adds a line under its number, or had changed a trip expense before: desk
// A's "Sil" takes only what its window showed. A line added at any moment of
// the "Sil" stands with its revenue, the clerk told; a changed expense is
// named and nothing is deleted, and the clerk's second "Sil", told, takes
// what is left as it stands then.
TEST_F(TwoDesksInTwoProcesses, TheShipmentsSilOverLinesGoneElsewhereTakesOnlyWhatTheWindowShowed) {
    const QString question = QStringLiteral("Dikkat Sefer Kaydı Silinecektir. Devam Edilsin mi?");
    const QString deleted = QStringLiteral("Silme İşlemi Tamamlandı.");
    const struct {
        const char* name;
        int lineAddedAt;     // the delete's begin at which desk B adds a line (from 1), 0: none
        bool kmChanged;      // desk B changed the first expense's km before taking the lines out
        QString said;        // the refusal when nothing was added at a begin that never came
    } cases[] = {
        {"a line added as the Sil begins", 1, false,
         refusedDelete("1. Yük Satırı Başka Bir İş İstasyonunda Silinmiş")},
        {"a line added after the Sil's first look", 2, false, deleted},
        {"an expense's km changed", 0, true,
         QStringLiteral("1. Sefer Masrafı Başka Bir İş İstasyonunda Değiştirilmiş (Km.). Silme İşlemi Yapılmadı. "
                        "Kalanını Silmek İçin Lütfen \"Sil\" Düğmesine Yeniden Basınız.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const int liveBefore = rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0");
        qint64 number = 0;
        SEFERTANIM* w = heldOpen(number);
        ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
        const QString n = QString::number(number);
        const QString debtor = db().scalar(QStringLiteral("SELECT Ftr_MID1 FROM Sefer_H_Yd WHERE Sefer_No = ? LIMIT 1"),
                                           {number}).toString();
        if (k.kmChanged)
            deskB.run(QStringLiteral("SaveShipment"), QStringLiteral("002"),
                      {n, "2", "0", QString::number(grid2::Odometer), "250"});
        for (int row : {1, 2})
            deskB.run(QStringLiteral("RemoveShipmentLine"), QStringLiteral("002"),
                      {n, w->GRID1->TextMatrix(row, grid1::EntryNo)});
        int begun = 0;
        bool added = false;
        shipment::store::setDeletionHook([&] {
            if (++begun != k.lineAddedAt) return;
            deskB.run(QStringLiteral("AddShipmentLine"), QStringLiteral("002"), {n, debtor});
            added = true;
        });
        const QStringList before = everything();

        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        shipment::store::setDeletionHook({});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        if (added) {
            EXPECT_EQ(messages.texts().value(1), refusedDelete("1. Yük Satırı Başka Bir İş İstasyonunda Silinmiş"));
            EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
                           "WHERE h.Sefer_No = ? AND k.Sil = 0",
                           {number}),
                      1)
                << "the line desk B added stands with its revenue";
        } else {
            EXPECT_EQ(messages.texts(), (QStringList{question, k.said}));
        }
        if (!added && k.said != deleted) {
            EXPECT_EQ(everything(), before) << "nothing deleted";
        }
        if (!added && k.said == deleted) {
            EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0"), liveBefore) << "no posting of it stays live";
        }
        if (k.kmChanged) {
            // Told, the clerk presses "Sil" again: what is left goes as it stands.
            messages.clear();
            messages.answer(ui::Answer::Yes);
            keys::click(w->BtnSil);
            keys::settle();
            EXPECT_EQ(messages.texts(), (QStringList{question, deleted}));
            EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0"), liveBefore) << "no posting of it stays live";
        }
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Desk B's change lands after desk A's load has read the shipment and before
// its window shows it: what desk A shows is what it read, and its save is
// refused, desk B's price standing.
TEST_F(TwoDesksInTwoProcesses, AChangeBetweenTheLoadAndTheFirstPaintIsNotSavedOver) {
    qint64 number = 0;
    SEFERTANIM* w = heldOpen(number);
    ASSERT_NE(w, nullptr) << messages.texts().join('\n').toStdString();
    keys::click(w->BtnYeni);
    keys::settle();
    const QStringList reprice{QString::number(number), "1", "0", QString::number(grid1::UnitPrice), "3,00",
                              "1", "0", QString::number(grid1::AmountYtl), "30,00"};
    bool changed = false;   // once: desk B's own load calls no hook of this process
    core::setAfterLoadHook([&] {
        if (changed) return;
        changed = true;
        deskB.run(QStringLiteral("SaveShipment"), QStringLiteral("002"), reprice);
    });
    load(w, QString::number(number));
    ASSERT_TRUE(changed);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::AmountYtl), QStringLiteral("25,00")) << "shown as read";
    const QStringList afterB = everything();
    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    save(w);
    EXPECT_EQ(messages.texts(),
              QStringList{refusedSave("1. Yük Satırı Başka Bir İş İstasyonunda Değiştirilmiş (Birim Fiyat)")});
    EXPECT_EQ(everything(), afterB);
    EXPECT_EQ(lineCell(number, "B_Fiyat"), QStringLiteral("3"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    w->UnsavedChanges = 0;
}

class ShipmentDoorRefusal : public loadfixture::LoadTest {
protected:
    ~ShipmentDoorRefusal() override { shipment::save::setSaveStepHook({}); }
};

// A posting the ledger's door refuses while the save writes it is shown as a
// message at its line and cell, the save rolled back; never an error report.
TEST_F(ShipmentDoorRefusal, IsShownAtTheLineItRefused) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    putRow(w->GRID4, 1,
           {"", "", "02.03.2009", "", "YOL", "MOTORİN", "100", "TON", "2,50", "250,00", "", "01 MERKEZ DEPO",
            "PETROL OFİSİ"});
    putRow(w->GRID4, 2,
           {"", "", "03.03.2009", "", "DEPO", "MOTORİN", "50", "TON", "2,50", "125,00", "", "01 MERKEZ DEPO", ""});
    int issues = 0;
    shipment::save::setSaveStepHook([&](const char* step) {
        if (QLatin1String(step) == QLatin1String("fuel-issue") && ++issues == 2)
            throw core::PostingRefused(
                core::Refusal{QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz."), core::field::QtyOut1});
    });
    const QStringList before = everything();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    EXPECT_EQ(w->TabKontrol1->tab(), 3);
    EXPECT_EQ(w->GRID4->Row(), 2);
    EXPECT_EQ(w->GRID4->Col(), grid4::Quantity);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(w->TxtSfrNo->text().isEmpty());
    EXPECT_TRUE(w->GRID4->TextMatrix(1, grid4::Issue).isEmpty());
    w->UnsavedChanges = 0;
}

}  // namespace twodeskstest
