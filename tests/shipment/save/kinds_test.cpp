// The shipment's own rows written through their record kinds: a save writes
// only the columns whose shown value the clerk changed since the load, so a
// shipment an earlier build left (Nulls, a date with a time of day, a unit
// with trailing blanks) keeps every column nobody touched, and another desk's
// unchanged save refuses no one. Desk B is a process of its own under clerk
// "002".
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "shipment/columns.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "shipment/store_kinds.h"
#include "support/programfolder.h"
#include "support/twodesks.h"
#include "support/windows/shipmentcompany.h"
#include "support/windows/shipmentdata.h"

namespace kindstest {

using shipment::save::ShipmentSnapshot;

// Every stored value of the shipment's own rows, as SQLite quotes it (type
// and value): "<table> <row> <column>" to the value.
QMap<QString, QString> storedCells(db::Connection& c, qint64 number) {
    QMap<QString, QString> out;
    for (const char* table : {"Sefer_H_Yd", "Masraf_H_Yd", "Avans_YD", "Sefer_Kur"}) {
        QStringList columns;
        c.each(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {QString::fromLatin1(table)},
               [&](const db::Row& r) { columns << r.text(0); });
        QStringList quoted;
        for (const QString& col : std::as_const(columns)) quoted << QStringLiteral("quote(\"%1\")").arg(col);
        int row = 0;
        c.each(QStringLiteral("SELECT %1 FROM %2 WHERE Sefer_No = ? ORDER BY rowid")
                   .arg(quoted.join(QStringLiteral(", ")), QString::fromLatin1(table)),
               {number}, [&](const db::Row& r) {
                   ++row;
                   for (int i = 0; i < columns.size(); ++i)
                       out.insert(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(table)).arg(row).arg(columns[i]),
                                  r.text(i));
               });
    }
    return out;
}

// The save's outcome as a test line: "" when saved.
QString refusalOf(const shipment::save::SaveOutcome& out) {
    if (!out.refusal) return {};
    return out.refusal->message.isEmpty() ? QStringLiteral("error %1").arg(out.refusal->error) : out.refusal->message;
}

}  // namespace kindstest

using namespace kindstest;

// Desk B loads the shipment (args[0]) and saves it as loaded.
DESK_B_ACTION(ResaveShipmentAsLoaded) {
    core::LoadNumberFormats();
    const auto out = shipment::save::saveShipment(b, shipmentdata::asLoaded(b, args.value(0).toLongLong()));
    if (out.refusal) throw AppError(out.refusal->error, QStringLiteral("desk B refused: ") + out.refusal->message);
}

// Desk B loads the shipment (args[0]) and saves it with the text args[3] in
// row args[1] (from 0), column args[2] of its load lines.
DESK_B_ACTION(ResaveShipmentWithLineCell) {
    core::LoadNumberFormats();
    ShipmentSnapshot s = shipmentdata::asLoaded(b, args.value(0).toLongLong());
    s.lines[std::size_t(args.value(1).toInt())][args.value(2).toInt()] = args.value(3);
    const auto out = shipment::save::saveShipment(b, s);
    if (out.refusal) throw AppError(out.refusal->error, QStringLiteral("desk B refused: ") + out.refusal->message);
}

class ShipmentKinds : public ::testing::Test {
protected:
    ShipmentKinds() {
        shipmentdata::openPreparedCompany(folder);
    }

    db::Connection& c() { return folder.company(QStringLiteral("TEST")); }

    // A shipment of two load lines, a trip expense and an advance, saved
    // through the save, then left as an earlier build or another tool leaves
    // one: Nulls where the window shows "" or 0, a date with a time of day, a
    // unit and an advance's currency with trailing blanks.
    qint64 earlierBuildsShipment() {
        const auto saved = shipment::save::saveShipment(c(), shipmentdata::shipment(2, 1, 1));
        EXPECT_EQ(refusalOf(saved), QString());
        const qint64 n = saved.shipmentNumber;
        c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2026-03-04 08:30:00', Brm = 'KG  ', MiktarKG = NULL, "
                                   "MESAFE = NULL, K_No = NULL, KS_No = NULL, Gmrk1 = NULL, Gmrk1Adr = NULL, "
                                   "Yuk_ilce = 'İSTANBUL ', Poz_No = NULL WHERE Sefer_No = ?"),
                    {n});
        c().execute(QStringLiteral("UPDATE Masraf_H_Yd SET tarih = '2026-03-04 00:00:00', Km = NULL, Yer2 = NULL "
                                   "WHERE Sefer_No = ?"),
                    {n});
        c().execute(QStringLiteral("UPDATE Avans_YD SET P_Birim = 'USD ' WHERE Sefer_No = ?"), {n});
        return n;
    }

    TestProgramFolder folder;
};

// Each kind stands on every column of its table but the ids a save renews:
// a column left out of its kind would be a change no desk is told of.
TEST_F(ShipmentKinds, EachKindDescribesEveryColumnOfItsTable) {
    namespace kinds = shipment::store::kinds;
    for (const core::RecordKind* kind : {&kinds::loadLine(), &kinds::tripExpense(), &kinds::advance(), &kinds::rates()}) {
        SCOPED_TRACE(kind->table.toStdString());
        QStringList table, described;
        c().each(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {kind->table},
                 [&](const db::Row& r) { table << r.text(0); });
        for (const core::Column& col : kind->columns) described << col.name;
        described << kind->ignored;
        table.sort();
        described.sort();
        EXPECT_EQ(described, table);
        for (const core::Column& col : kind->columns) {
            if (!col.label.isEmpty() && col.written) { EXPECT_FALSE(col.box.isEmpty()) << col.name.toStdString(); }
        }
    }
}

// Desk B saves an earlier build's shipment unchanged: no row of it is
// written. Desk A, holding it since before, changes the Poz.No. and saves:
// saved, and every column A did not touch reads as it was stored. A's next
// unchanged save, standing on what its last save wrote, writes nothing.
TEST_F(ShipmentKinds, AnEarlierBuildsShipmentKeepsWhatNobodyTouched) {
    const qint64 number = earlierBuildsShipment();
    const QMap<QString, QString> stored = storedCells(c(), number);
    ShipmentSnapshot atA = shipmentdata::asLoaded(c(), number);

    DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST")))
        .run(QStringLiteral("ResaveShipmentAsLoaded"), QStringLiteral("002"), {QString::number(number)});
    EXPECT_EQ(storedCells(c(), number), stored) << "desk B's unchanged save wrote a row";

    atA.position = QStringLiteral("P-9");
    const auto out = shipment::save::saveShipment(c(), atA);
    ASSERT_EQ(refusalOf(out), QString());
    QMap<QString, QString> expected = stored;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (it.key().startsWith(QLatin1String("Sefer_H_Yd ")) && it.key().endsWith(QLatin1String(" Poz_No")))
            it.value() = QStringLiteral("'P-9'");
    EXPECT_EQ(storedCells(c(), number), expected);

    ShipmentSnapshot again = atA;
    again.basis = out.basis;
    again.shown = out.shown;
    again.lines = out.lines;
    again.expenses = out.expenses;
    again.advances = out.advances;
    again.fuel = out.fuel;
    ASSERT_EQ(refusalOf(shipment::save::saveShipment(c(), again)), QString());
    EXPECT_EQ(storedCells(c(), number), expected);
}

// The basis stands on the shipment's rows, not on single columns: a column of
// a line desk B changed refuses desk A's save even where A changed another
// box of that line, naming what B changed, and A writes nothing.
TEST_F(ShipmentKinds, AnotherColumnOfTheSameLineChangedElsewhereStillRefuses) {
    const qint64 number = earlierBuildsShipment();
    ShipmentSnapshot atA = shipmentdata::asLoaded(c(), number);

    DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST")))
        .run(QStringLiteral("ResaveShipmentWithLineCell"), QStringLiteral("002"),
             {QString::number(number), QStringLiteral("0"), QString::number(shipment::columns::grid1::Unit),
              QStringLiteral("TON")});
    const QMap<QString, QString> afterB = storedCells(c(), number);
    EXPECT_EQ(afterB.value(QStringLiteral("Sefer_H_Yd 1 Brm")), QStringLiteral("'TON'"));

    atA.lines[0][shipment::columns::grid1::Distance] = QStringLiteral("2600");
    EXPECT_EQ(refusalOf(shipment::save::saveShipment(c(), atA)),
              QStringLiteral("1. Yük Satırı Başka Bir İş İstasyonunda Değiştirilmiş (Birim). Kayıt Yapılmadı. "
                             "Lütfen Seferi Yeniden Açınız."));
    EXPECT_EQ(storedCells(c(), number), afterB);
}
