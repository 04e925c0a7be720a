// What a save of a stored shipment writes: the rows whose values changed and
// nothing else. The ledger's rewrite writes a posting's columns only where they
// differ from what is stored, and the saving clerk's code on the headers; an
// unchanged save under another clerk code stamps every header with it.
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/db/observers.h"
#include "shipment/columns.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "support/programfolder.h"
#include "support/windows/shipmentdata.h"

namespace savewrites {

// The rows written per table while it lives (SQLite's update hook: every row
// an INSERT, UPDATE or DELETE touched, with the same values or not).
class RowsWritten : private db::WriteObserver {
public:
    RowsWritten() { db::addWriteObserver(this); }
    ~RowsWritten() override { db::removeWriteObserver(this); }
    RowsWritten(const RowsWritten&) = delete;
    RowsWritten& operator=(const RowsWritten&) = delete;
    int of(const char* table) const { return rows.value(QString::fromLatin1(table)); }

private:
    void rowWritten(const QString&, const char* table) override { rows[QString::fromLatin1(table)] += 1; }
    QMap<QString, int> rows;
};

// The document's tables and the ledger's: what a save of a shipment may write.
const char* const Tables[] = {"Kayit",       "Cari_H",   "Stok_H", "Cari_Sip", "Stok_Sip", "Sefer_H_Yd",
                              "Masraf_H_Yd", "Avans_YD", "Fatura", "Sefer_Kur", "Karne_Tanim"};

// Every ledger row of the entries, each column as SQLite quotes it, the
// clerk code left out: "<table> <entry> <column>" to the value.
QMap<QString, QString> ledgerRows(db::Connection& c, const QString& entries) {
    QMap<QString, QString> out;
    for (const char* table : {"Kayit", "Cari_H", "Stok_H", "Cari_Sip", "Stok_Sip"}) {
        QStringList columns;
        c.each(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name <> 'User_Code'"),
               {QString::fromLatin1(table)}, [&](const db::Row& r) { columns << r.text(0); });
        QStringList quoted;
        for (const QString& col : std::as_const(columns)) quoted << QStringLiteral("quote(\"%1\")").arg(col);
        c.each(QStringLiteral("SELECT Kayit_No, %1 FROM %2 WHERE Kayit_No IN (%3) ORDER BY rowid")
                   .arg(quoted.join(QStringLiteral(", ")), QString::fromLatin1(table), entries),
               {}, [&](const db::Row& r) {
                   for (int i = 0; i < columns.size(); ++i)
                       out.insert(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(table), r.text(0), columns[i]),
                                  r.text(i + 1));
               });
    }
    return out;
}

}  // namespace savewrites

using namespace savewrites;

class ShipmentSaveWrites : public ::testing::Test {
protected:
    ShipmentSaveWrites() {
        folder.createCompany(QStringLiteral("TEST"));
        core::session().CompanyConnectionString = folder.companyConnectionString(QStringLiteral("TEST"));
        core::session().UserCode = QStringLiteral("001");
        shipmentdata::prepareCompany(c());
        core::LoadNumberFormats(c());
        // Three load lines, two trip expenses (each a posting, its VAT and its
        // payment), an advance and a fuel line (bought and issued).
        const auto saved = shipment::save::saveShipment(c(), shipmentdata::shipment(3, 2, 1, 1));
        EXPECT_FALSE(saved.refusal) << (saved.refusal ? saved.refusal->message.toStdString() : std::string());
        number = saved.shipmentNumber;
        c().each(QStringLiteral("SELECT Kayit_No FROM Kayit ORDER BY Kayit_No"), {},
                 [&](const db::Row& r) { entries << r.text(0); });
    }
    ~ShipmentSaveWrites() override { core::session().UserCode = QStringLiteral("001"); }

    db::Connection& c() { return folder.company(QStringLiteral("TEST")); }
    QString entryList() const { return entries.join(QLatin1Char(',')); }

    TestProgramFolder folder;
    qint64 number = 0;
    QStringList entries;   // every posting of the shipment
};

// The rows a save writes, per table, by what the clerk changed since the load.
TEST_F(ShipmentSaveWrites, ASaveWritesTheRowsThatChangedAndNoOther) {
    using namespace shipment::columns;
    ASSERT_EQ(entries.size(), 3 + 2 * 3 + 1 + 2);
    struct Case {
        const char* what;
        const char* clerk;
        void (*edit)(shipment::save::ShipmentSnapshot&);
        QMap<QString, int> written;   // tables not named: no row written
    };
    const Case cases[] = {
        {"nothing changed, the same clerk", "001", [](shipment::save::ShipmentSnapshot&) {}, {}},
        {"the distance of a load line", "001",
         [](shipment::save::ShipmentSnapshot& s) { s.lines[1][grid1::Distance] = QStringLiteral("2600"); },
         {{"Sefer_H_Yd", 1}}},
        // The VAT stays as typed: the expense's net and its payment change.
        {"the gross of a trip expense", "001",
         [](shipment::save::ShipmentSnapshot& s) { s.expenses[0][grid2::Gross] = QStringLiteral("236,00"); },
         {{"Cari_H", 2}}},
        // Another clerk's unchanged save: his code on every header of the
        // shipment, in one statement, and no line rewritten.
        {"nothing changed, another clerk", "002", [](shipment::save::ShipmentSnapshot&) {}, {{"Kayit", 12}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        core::session().UserCode = QString::fromLatin1(k.clerk);
        auto s = shipmentdata::asLoaded(c(), number);
        k.edit(s);
        RowsWritten written;
        const auto out = shipment::save::saveShipment(c(), s);
        ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
        for (const char* table : Tables) EXPECT_EQ(written.of(table), k.written.value(QString::fromLatin1(table))) << table;
    }
}

// The expense's new gross stands in its net and its payment, the VAT as typed,
// and every other value of the ledger reads as before, whoever saved.
TEST_F(ShipmentSaveWrites, APostingRewrittenInPartReadsAsWrittenWhole) {
    using namespace shipment::columns;
    const auto before = ledgerRows(c(), entryList());
    auto s = shipmentdata::asLoaded(c(), number);
    s.expenses[0][grid2::Gross] = QStringLiteral("236,00");
    core::session().UserCode = QStringLiteral("002");
    const auto out = shipment::save::saveShipment(c(), s);
    ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();

    const QString expense = out.expenses[0][grid2::ExpenseEntry], vat = out.expenses[0][grid2::VatEntry],
                  payment = out.expenses[0][grid2::PaymentEntry];
    const auto amount = [&](const QString& entry) {
        return c().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"), {entry}).toDouble();
    };
    EXPECT_DOUBLE_EQ(amount(expense), 218.0);
    EXPECT_DOUBLE_EQ(amount(vat), 18.0);
    EXPECT_DOUBLE_EQ(amount(payment), 236.0);

    // Every other value of the ledger as it was; every header under clerk 002.
    auto after = ledgerRows(c(), entryList());
    for (const QString& entry : {expense, payment}) {
        const QString amountCell = QStringLiteral("Cari_H %1 Tutar_Ytl").arg(entry);
        EXPECT_NE(after.value(amountCell), before.value(amountCell));
        after.insert(amountCell, before.value(amountCell));
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE Kayit_No IN (%1) AND User_Code = '002'")
                             .arg(entryList()))
                  .toInt(),
              entries.size());
    // Saved again unchanged by 002: nothing to write, the stamp stays.
    auto again = shipmentdata::asLoaded(c(), number);
    RowsWritten written;
    ASSERT_FALSE(shipment::save::saveShipment(c(), again).refusal);
    for (const char* table : Tables) EXPECT_EQ(written.of(table), 0) << table;
}
