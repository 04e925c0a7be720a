// Two workstations on one shipment: desk A holds it open with all its tabs
// while desk B deletes it, takes one of its lines out or changes a money line;
// desk A's "Kaydet" then writes nothing and says another workstation deleted
// or changed it (its rows stay for the clerk to reopen). A card another desk
// deleted meanwhile, and any refusal of the ledger's door, is named at the
// line it stands on as a message, never an error report.
#include <QDate>
#include <QString>

#include "core/ledger.h"
#include "shipment/columns.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "shipment/store_costs.h"
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
#include "support/twodesks.h"
#include "support/windows/loadfixture.h"

using namespace shipment::columns;

namespace twodeskstest {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

void putRow(ui::FlexGrid* g, int row, const QStringList& cells) {
    for (int col = 0; col < cells.size(); ++col) g->setTextMatrix(row, col, cells[col]);
}

qint64 entryAt(const ui::FlexGrid* g, int row, int col) { return g->TextMatrix(row, col).toLongLong(); }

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
    } cases[] = {
        {"deletes it",
         [](db::Connection& b, SEFERTANIM*, qint64 n) { shipment::store::deleteShipment(b, n); }},
        {"takes a trip expense out",
         [](db::Connection& b, SEFERTANIM* w, qint64) {
             shipment::store::removeTripExpense(b, entryAt(w->GRID2, 1, grid2::ExpenseEntry),
                                                entryAt(w->GRID2, 1, grid2::VatEntry),
                                                entryAt(w->GRID2, 1, grid2::PaymentEntry));
         }},
        {"cancels the advance",
         [](db::Connection& b, SEFERTANIM* w, qint64) {
             shipment::store::cancelAdvance(b, entryAt(w->GRID3, 1, grid3::Entry));
         }},
        {"cancels the fuel line",
         [](db::Connection& b, SEFERTANIM* w, qint64) {
             shipment::store::cancelFuelLine(b, entryAt(w->GRID4, 1, grid4::Purchase),
                                             entryAt(w->GRID4, 1, grid4::Issue));
         }},
        {"removes the load line",
         [](db::Connection& b, SEFERTANIM* w, qint64 n) {
             shipment::store::removeLoadLine(b, entryAt(w->GRID1, 1, grid1::EntryNo), n, false);
         }},
        {"changes the advance's amount",
         [](db::Connection& b, SEFERTANIM*, qint64 n) {
             saveAtDeskB(b, n, [](shipment::save::ShipmentSnapshot& s) {
                 s.advances[0][grid3::AmountYtl] = QStringLiteral("150,00");
             });
         }},
        {"changes an expense's amount",
         [](db::Connection& b, SEFERTANIM*, qint64 n) {
             saveAtDeskB(b, n, [](shipment::save::ShipmentSnapshot& s) {
                 s.expenses[1][grid2::Gross] = QStringLiteral("236,00");
                 s.expenses[1][grid2::VatAmount] = QStringLiteral("36,00");
             });
         }},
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
        EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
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
    EXPECT_NE(messages.texts().first(), core::ChangedElsewhereMessage);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-10'", {number}), 2);
    // Saved again at desk A: its own save is what it holds now.
    w->TxtPozNo->setText(QStringLiteral("POZ-11"));
    save(w);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Poz_No = 'POZ-11'", {number}), 2);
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
