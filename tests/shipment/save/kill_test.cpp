// Shipment saves in other processes: one killed in the middle of its last fuel
// posting, and two workstations saving new shipments at the same moment. The
// children (support/platform/killloop.h) are given the company file's path and
// talk to the parent through their standard streams.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "core/context.h"
#include "core/formats.h"
#include "core/setup.h"
#include "platform/db/db.h"
#include "shipment/save/save.h"
#include "../../support/programfolder.h"
#include "support/platform/killloop.h"
#include "support/windows/shipmentdata.h"

#include <gtest/gtest.h>

namespace killtest {

constexpr int FuelLines = 10;

// The child's session on the parent's company file, whose path is its last argument.
db::Connection& childCompany() {
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    core::Session& s = core::session();
    s = core::Session{};
    s.CompanyConnectionString = db::connectionString(killloop::argument());
    s.UserCode = QStringLiteral("001");
    db::Connection& c = db::Connection::open(s.CompanyConnectionString);
    core::LoadNumberFormats(c);
    return c;
}

std::unique_ptr<killloop::Child> startChild(const char* role, const QString& file) {
    return std::make_unique<killloop::Child>("KillChild.*", role, QStringList{file});
}

QStringList tableRows(db::Connection& c, const QString& table) {
    QStringList out;
    c.each(QStringLiteral("SELECT * FROM ") + table, {}, [&](const db::Row& r) {
        QStringList cells;
        for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
        out << cells.join('|');
    });
    return out;
}

}  // namespace killtest

using namespace killtest;

// ---- the children -----------------------------------------------------------

// Saves a shipment of 40 lines with its costs and stops before its last fuel
// posting, saying "ready"; the parent kills it there.
TEST(KillChild, ShipmentSaveStopsAtItsLastFuelPosting) {
    if (!killloop::isChild("kill")) GTEST_SKIP() << "runs only as the child of a kill test";
    db::Connection& c = childCompany();
    int issues = 0;
    shipment::save::setSaveStepHook([&](const char* step) {
        if (std::string(step) != "fuel-issue" || ++issues < FuelLines) return;
        killloop::say("ready");
        std::string never;
        std::getline(std::cin, never);
        std::abort();
    });
    shipment::save::saveShipment(c, shipmentdata::shipment(40, 19, 10, FuelLines));
    killloop::say("finished");
}

// Waits for the parent's "go", saves one new shipment and writes its number.
TEST(KillChild, ShipmentSaveAtTheSameMoment) {
    if (!killloop::isChild("concurrent")) GTEST_SKIP() << "runs only as the child of a concurrency test";
    db::Connection& c = childCompany();
    killloop::say("ready");
    std::string go;
    std::getline(std::cin, go);
    const auto out = shipment::save::saveShipment(c, shipmentdata::shipment(3, 2, 2, 2));
    killloop::say(QByteArray::number(out.shipmentNumber).constData());
}

// ---- the parents ------------------------------------------------------------

TEST(ShipmentSaveKilled, LeavesNoRowOfTheShipment) {
    TestProgramFolder folder;
    const QString file = folder.createCompany(QStringLiteral("TEST"));
    {
        db::Connection& c = folder.company(QStringLiteral("TEST"));
        shipmentdata::prepareCompany(c);
    }
    db::Connection::closeAll();
    QStringList before;
    {
        auto c = db::Connection::openSeparate(folder.companyConnectionString(QStringLiteral("TEST")));
        for (const char* t : {"Kayit", "Evr", "Karne_Tanim"}) before << tableRows(*c, QLatin1String(t));
    }

    auto child = startChild("kill", folder.companyPath(QStringLiteral("TEST")));
    ASSERT_TRUE(child->started());
    ASSERT_EQ(child->nextWord(), QByteArray("ready"));
    child->kill();

    auto c = db::Connection::openSeparate(folder.companyConnectionString(QStringLiteral("TEST")));
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    for (const char* t : {"Sefer_H_Yd", "Sefer_Kur", "Masraf_H_Yd", "Avans_YD", "Cari_H", "Stok_H", "Cari_Sip",
                          "Stok_Sip", "Fatura"})
        EXPECT_EQ(tableRows(*c, QLatin1String(t)), QStringList{}) << t;
    QStringList after;
    for (const char* t : {"Kayit", "Evr", "Karne_Tanim"}) after << tableRows(*c, QLatin1String(t));
    EXPECT_EQ(after, before);
    c.reset();

    // The next save works and takes the first numbers.
    core::session().CompanyConnectionString = folder.companyConnectionString(QStringLiteral("TEST"));
    core::session().UserCode = QStringLiteral("001");
    db::Connection& again = folder.company(QStringLiteral("TEST"));
    core::LoadNumberFormats(again);
    const auto out = shipment::save::saveShipment(again, shipmentdata::shipment(2, 1, 1, 1));
    EXPECT_FALSE(out.refusal.has_value());
    EXPECT_EQ(out.shipmentNumber, 1);
    EXPECT_EQ(out.lines.front().value(16), QStringLiteral("1"));
}

TEST(ShipmentSaveConcurrent, TwoWorkstationsGetDifferentNumbers) {
    TestProgramFolder folder;
    folder.createCompany(QStringLiteral("TEST"));
    shipmentdata::prepareCompany(folder.company(QStringLiteral("TEST")));
    db::Connection::closeAll();
    const QString file = folder.companyPath(QStringLiteral("TEST"));
    std::unique_ptr<killloop::Child> children[] = {startChild("concurrent", file), startChild("concurrent", file)};
    for (auto& child : children) {
        ASSERT_TRUE(child->started());
        ASSERT_EQ(child->nextWord(), QByteArray("ready"));
    }
    for (auto& child : children) child->tell("go");
    for (auto& child : children) child->endInput();
    QList<qint64> numbers;
    for (auto& child : children) {
        numbers << child->nextWord().toLongLong();
        child->finished(60000);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<qint64>{1, 2}));

    auto c = db::Connection::openSeparate(folder.companyConnectionString(QStringLiteral("TEST")));
    for (qint64 n : {1, 2}) {
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ?"), {n}).toInt(), 3);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Masraf_H_Yd WHERE Sefer_No = ?"), {n}).toInt(), 2);
    }
    // No entry number was issued twice: every header carries its own rows only.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Kayit")).toInt(),
              c->scalar(QStringLiteral("SELECT COUNT(DISTINCT Kayit_No) FROM Kayit")).toInt());
}
