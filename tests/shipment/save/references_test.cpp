// The shipment's checks of master records in use, asked through core as the
// master-data stores ask them (registered by the program's registration, which
// this test executable runs before its tests): each kind finds the one live
// shipment row that carries the record and nothing else.
#include <gtest/gtest.h>

#include "core/references.h"
#include "platform/db/db.h"
#include "support/programfolder.h"

using core::MasterRecord;

class ShipmentReferences : public ::testing::Test {
protected:
    ShipmentReferences() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}

    qint64 header(bool live) {
        const qint64 n = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit")).toLongLong();
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (?, ?)"), {n, live ? 0 : 1});
        return n;
    }

    TestProgramFolder folder;
    db::Connection& c;
};

TEST_F(ShipmentReferences, AVehicleUsedOnlyAsATrailerIsReferencedAndOneUsedNowhereIsNot) {
    c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka) VALUES (1, '34 CK 1'), (2, '34 DR 2'), (3, '34 BOS 3')"));
    // Vehicle 2 is only the trailer (Arac_No2) of one live load line; vehicle 1 its tractor.
    c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Arac_No, Arac_No2) VALUES (?, 1, 1, 2)"),
              {header(true)});
    EXPECT_TRUE(core::isReferenced(c, MasterRecord::Vehicle, qint64(2)));
    EXPECT_FALSE(core::isReferenced(c, MasterRecord::Vehicle, qint64(3)));
    // Under a deleted header the trailer counts no more.
    c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1"));
    EXPECT_FALSE(core::isReferenced(c, MasterRecord::Vehicle, qint64(2)));
}

TEST_F(ShipmentReferences, EachKindTheShipmentCarries) {
    c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Gond, Alici, Ftr_MID1, Mal_Kodu) "
                             "VALUES (?, 1, '120.01', '120.02', '120.03', 'ELMA')"),
              {header(true)});
    c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Gond, Mal_Kodu) VALUES (?, 2, '120.09', 'ARMUT')"),
              {header(false)});
    c.execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Masraf_Kod, Arac_No) VALUES (?, 1, 4, 8)"),
              {header(true)});
    struct Case {
        const char* name;
        MasterRecord kind;
        QVariant key;
        bool referenced;
    } cases[] = {
        {"sender", MasterRecord::Account, "120.01", true},
        {"receiver", MasterRecord::Account, "120.02", true},
        {"debtor", MasterRecord::Account, "120.03", true},
        {"account of a deleted shipment", MasterRecord::Account, "120.09", false},
        {"goods", MasterRecord::Goods, "ELMA", true},
        {"goods of a deleted shipment", MasterRecord::Goods, "ARMUT", false},
        {"expense type", MasterRecord::ExpenseType, qint64(4), true},
        {"another expense type", MasterRecord::ExpenseType, qint64(5), false},
        {"vehicle of a trip expense", MasterRecord::Vehicle, qint64(8), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(core::isReferenced(c, k.kind, k.key), k.referenced);
    }
}
