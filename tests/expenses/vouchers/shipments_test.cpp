// Vouchers and shipments share Masraf_H_Yd and the ledger: a fuel voucher that
// names a shipment is no trip expense of it, and the shipment's save and load
// leave it as it is.
#include "voucherwindows.h"

#include "expenses/vouchers/store.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "support/windows/shipmentdata.h"

namespace {

class VoucherShipments : public VoucherWindows {
public:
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
    again.lines = loaded->lines;
    again.expenses = loaded->expenses;
    const auto second = shipment::save::saveShipment(db, again);
    ASSERT_FALSE(second.refusal) << second.refusal->message.toStdString();
    EXPECT_EQ(voucherRows(voucher.entry, *voucher.vatEntry), before);
    loaded = shipment::save::readShipment(db, number);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->expenses.size(), 1u);
}

}  // namespace
