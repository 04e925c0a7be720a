// Vouchers and shipments share Masraf_H_Yd and the ledger: a fuel voucher that
// names a shipment is no trip expense of it, and the shipment's save and load
// leave it as it is.
#include "voucherwindows.h"

#include "expenses/vouchers/store.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "shipment/store_deletion.h"
#include "support/windows/shipmentdata.h"

namespace {

class VoucherShipments : public VoucherWindows {
public:
    // A fuel voucher of 118 + 18 (or as given) on the shipment's date.
    expenses::store::ExpenseVoucher fuelVoucher(const QString& number, const QDate& date, const QString& gross = "118",
                                                const QString& vat = "18") {
        expenses::store::ExpenseVoucher v;
        v.kind = expenses::store::VoucherKind::Fuel;
        v.plate = shipmentdata::kPlate;
        v.expenseType = "MAZOT";
        v.supplier = "GENEL GİDERLER";
        v.documentNumber = number;
        v.gross = gross;
        v.vatAmount = vat;
        v.vatRate = "18";
        v.currency = "YTL";
        v.usdRate = v.euroRate = "0";
        v.date = v.dueDate = date;
        return v;
    }
    void prepare() {
        logIn();
        shipmentdata::prepareCompany(core::companyDb());
        c().execute("INSERT OR REPLACE INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) "
                    "VALUES (3, 'OTOYOL VE KÖPRÜ', 'Araç Gideri')");
    }
    QStringList voucherRows(qint64 entry, qint64 vat) {
        return rowsOf("SELECT k.*, ch.* FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
                      "WHERE k.Kayit_No IN (?, ?) ORDER BY k.Kayit_No",
                      {entry, vat}) +
               rowsOf("SELECT * FROM Masraf_H_Yd WHERE Kayit_No = ?", {entry});
    }
};

TEST_F(VoucherShipments, AFuelVoucherOfAShipmentIsNoTripExpenseOfIt) {
    logIn();
    db::Connection& db = core::companyDb();
    shipmentdata::prepareCompany(db);
    c().execute("INSERT OR REPLACE INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) "
                "VALUES (3, 'OTOYOL VE KÖPRÜ', 'Araç Gideri')");
    shipment::save::ShipmentSnapshot s = shipmentdata::shipment(1, 1);
    const auto first = shipment::save::saveShipment(db, s);
    ASSERT_FALSE(first.refusal) << first.refusal->message.toStdString();
    const qint64 number = first.shipmentNumber;

    expenses::store::ExpenseVoucher v;
    v.kind = expenses::store::VoucherKind::Fuel;
    v.plate = shipmentdata::kPlate;
    v.expenseType = "MAZOT";
    v.supplier = "GENEL GİDERLER";
    v.shipmentNumber = QString::number(number);
    v.documentNumber = "E1";   // the trip expense's number, on the shipment's date
    v.gross = "118";
    v.vatAmount = "18";
    v.vatRate = "18";
    v.currency = "YTL";
    v.usdRate = v.euroRate = "0";
    v.date = v.dueDate = s.shipmentDate;
    const auto voucher = expenses::store::saveExpenseVoucher(db, v);
    ASSERT_TRUE(voucher.vatEntry);
    const QStringList before = voucherRows(voucher.entry, *voucher.vatEntry);

    // Loaded: only the trip expense, with its own VAT.
    auto loaded = shipment::save::readShipment(db, number);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->expenses.size(), 1u);
    EXPECT_EQ(loaded->expenses[0][4], "E1");
    EXPECT_EQ(loaded->expenses[0][11], "18,00") << "the trip expense's VAT, not the voucher's";

    // Saved again as loaded: the voucher untouched.
    shipment::save::ShipmentSnapshot again = s;
    again.number = again.knownNumber = QString::number(number);
    again.basis = loaded->basis;
    again.lines = loaded->lines;
    again.expenses = loaded->expenses;
    const auto second = shipment::save::saveShipment(db, again);
    ASSERT_FALSE(second.refusal) << second.refusal->message.toStdString();
    EXPECT_EQ(voucherRows(voucher.entry, *voucher.vatEntry), before);
    loaded = shipment::save::readShipment(db, number);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->expenses.size(), 1u);
}

// A voucher typed with a number ending in "YD" and a shipment's number is no
// fuel document of that shipment: the shipment's saves and its delete leave it.
TEST_F(VoucherShipments, AVoucherNumberedLikeAShipmentsFuelSurvivesTheShipment) {
    prepare();
    db::Connection& db = core::companyDb();
    shipment::save::ShipmentSnapshot s = shipmentdata::shipment(1, 1);
    const auto first = shipment::save::saveShipment(db, s);
    ASSERT_FALSE(first.refusal) << first.refusal->message.toStdString();
    const qint64 number = first.shipmentNumber;

    expenses::store::ExpenseVoucher v = fuelVoucher("A7YD" + QString::number(number), s.shipmentDate);
    v.shipmentNumber = QString::number(number);
    const auto voucher = expenses::store::saveExpenseVoucher(db, v);
    ASSERT_TRUE(voucher.vatEntry);
    const QStringList before = voucherRows(voucher.entry, *voucher.vatEntry);

    auto loaded = shipment::save::readShipment(db, number);
    ASSERT_TRUE(loaded);
    shipment::save::ShipmentSnapshot again = s;
    again.number = again.knownNumber = QString::number(number);
    again.basis = loaded->basis;
    again.lines = loaded->lines;
    again.expenses = loaded->expenses;
    again.fuel = loaded->fuel;
    const auto second = shipment::save::saveShipment(db, again);
    ASSERT_FALSE(second.refusal) << second.refusal->message.toStdString();
    EXPECT_EQ(voucherRows(voucher.entry, *voucher.vatEntry), before);

    ASSERT_EQ(shipment::store::deleteShipment(db, number), shipment::store::ShipmentDeletion::Deleted);
    EXPECT_EQ(voucherRows(voucher.entry, *voucher.vatEntry), before);
    const auto back = expenses::store::readExpenseVoucher(db, expenses::store::VoucherKind::Fuel, voucher.entry);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->vat);
    EXPECT_EQ(back->vat->entry, *voucher.vatEntry);
}

// A voucher and a trip expense of one document number and date: where one of
// the two rows names its VAT posting and the other does not (Null, as rows of
// older files), the lookup of the other passes over the named posting, whichever
// of the two was entered first. The voucher's VAT is 36, the trip expense's 18.
class VoucherShipmentVat : public VoucherShipments {
public:
    void expectOwnVat(bool voucherFirst, bool voucherKnown) {
        prepare();
        db::Connection& db = core::companyDb();
        const shipment::save::ShipmentSnapshot s = shipmentdata::shipment(1, 1);
        const auto saveVoucher = [&] {
            return expenses::store::saveExpenseVoucher(db, fuelVoucher("E1", s.shipmentDate, "236", "36"));
        };
        std::optional<expenses::store::SaveOutcome> voucher;
        if (voucherFirst) voucher = saveVoucher();
        const auto saved = shipment::save::saveShipment(db, s);
        ASSERT_FALSE(saved.refusal) << saved.refusal->message.toStdString();
        if (!voucherFirst) voucher = saveVoucher();
        ASSERT_TRUE(voucher->vatEntry);
        db.execute(voucherKnown ? "UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No <> ?"
                                : "UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No = ?",
                   {voucher->entry});

        const auto loaded = shipment::save::readShipment(db, saved.shipmentNumber);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->expenses.size(), 1u);
        EXPECT_EQ(loaded->expenses[0][11], "18,00");
        const auto back = expenses::store::readExpenseVoucher(db, expenses::store::VoucherKind::Fuel, voucher->entry);
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->vat);
        EXPECT_EQ(back->vat->entry, *voucher->vatEntry);
        EXPECT_EQ(back->vat->local, 36);
    }
};

TEST_F(VoucherShipmentVat, ATripExpenseOfUnknownVatPassesOverTheVouchersEarlierOne) { expectOwnVat(true, true); }
TEST_F(VoucherShipmentVat, AVoucherOfUnknownVatPassesOverTheTripExpensesEarlierOne) { expectOwnVat(false, false); }

}  // namespace
