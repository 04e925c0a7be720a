// A shipment's rows read as their tables read them, the same as the other
// windows that show them (the expense vouchers show Masraf_H_Yd, the invoices
// Sefer_H_Yd): another desk or tool that writes back what the windows show in
// another stored form (0 or "" where an earlier build left Null, a date with
// or without its time of day, a place with blanks around) refuses no desk
// holding the shipment; a value shown otherwise still does, naming its box.
#include <QString>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "support/programfolder.h"
#include "support/windows/shipmentcompany.h"
#include "support/windows/shipmentdata.h"

namespace tablereadings {

class ShipmentTableReadings : public ::testing::Test {
protected:
    ShipmentTableReadings() {
        shipmentdata::openPreparedCompany(folder);
    }

    db::Connection& c() { return folder.company(QStringLiteral("TEST")); }

    // A shipment of a load line and a trip expense, left as an earlier build
    // or a voucher's window left such rows: the expense's km, litres and
    // supplier Null, its date with a time of day, the line's date with one and
    // its loading city with a trailing blank.
    qint64 earlierBuildsShipment() {
        const auto saved = shipment::save::saveShipment(c(), shipmentdata::shipment(1, 1, 0));
        EXPECT_FALSE(saved.refusal.has_value());
        const qint64 n = saved.shipmentNumber;
        c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2026-03-04 08:30:00', Yuk_ilce = 'İSTANBUL ' "
                                   "WHERE Sefer_No = ?"),
                    {n});
        c().execute(QStringLiteral("UPDATE Masraf_H_Yd SET tarih = '2026-03-04 00:00:00', Km = NULL, Miktar = NULL, "
                                   "Alinan_Firma = NULL WHERE Sefer_No = ?"),
                    {n});
        return n;
    }

    TestProgramFolder folder;
};

}  // namespace tablereadings

using tablereadings::ShipmentTableReadings;

TEST_F(ShipmentTableReadings, AValueWrittenBackAsTheWindowsShowItRefusesNoDesk) {
    const QString expenseChanged =
        QStringLiteral("1. Sefer Masrafı Başka Bir İş İstasyonunda Değiştirilmiş (%1). Kayıt Yapılmadı. "
                       "Lütfen Seferi Yeniden Açınız.");
    const struct {
        const char* what;
        const char* elsewhere;   // run on the shipment's number
        QString refusal;         // "" saved
    } cases[] = {
        {"the expense's km and litres as 0 where Null was",
         "UPDATE Masraf_H_Yd SET Km = 0, Miktar = 0 WHERE Sefer_No = ?", {}},
        {"the expense's supplier as \"\" where Null was", "UPDATE Masraf_H_Yd SET Alinan_Firma = '' WHERE Sefer_No = ?",
         {}},
        {"the expense's date without its time of day", "UPDATE Masraf_H_Yd SET tarih = '2026-03-04' WHERE Sefer_No = ?",
         {}},
        {"the line's date without its time of day", "UPDATE Sefer_H_Yd SET tarih = '2026-03-04' WHERE Sefer_No = ?", {}},
        {"the line's loading city without its blank",
         "UPDATE Sefer_H_Yd SET Yuk_ilce = 'İSTANBUL' WHERE Sefer_No = ?", {}},
        {"the expense's km changed", "UPDATE Masraf_H_Yd SET Km = 5 WHERE Sefer_No = ?", expenseChanged.arg("Km.")},
        {"the expense's date changed", "UPDATE Masraf_H_Yd SET tarih = '2026-03-05' WHERE Sefer_No = ?",
         expenseChanged.arg("Tarih")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const qint64 number = earlierBuildsShipment();
        shipment::save::ShipmentSnapshot atA = shipmentdata::asLoaded(c(), number);
        c().execute(QString::fromUtf8(k.elsewhere), {number});
        atA.position = QStringLiteral("P-9");
        const auto out = shipment::save::saveShipment(c(), atA);
        EXPECT_EQ(out.refusal ? out.refusal->message : QString(), k.refusal);
    }
}
