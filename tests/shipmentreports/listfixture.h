#pragma once
// A company with shipments saved through the real shipment save, for the
// shipment list's store and window tests, and every table of both databases
// as text to show that the list writes nothing.
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/dialect.h"
#include "platform/db/db.h"
#include "shipment/save/save.h"
#include "support/windows/contents.h"
#include "support/windows/shipmentdata.h"
#include "shipment/store_lines.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace listfixture {


class ListTest : public WindowTest {
protected:
    ListTest() {
        // A clerk, not an administrator, so that every rights answer can be given.
        logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("SEFERLIST"), 1, 1}, {QStringLiteral("IRSALIYELIST"), 1, 1}}});
        core::SetSqlDialect();   // as the login sets it
        shipmentdata::prepareCompany(db());
    }

    db::Connection& db() { return company(QStringLiteral("TEST")); }

    // A shipment of the given load lines (GRID1 rows) on a day, through the save; its number.
    qint64 saveShipment(const QList<QStringList>& lines, const QDate& day,
                        const QString& type = shipmentdata::kType) {
        shipment::save::ShipmentSnapshot s = shipmentdata::shipment(0, 0, 0, 0, day);
        s.transportType = type;
        for (const QStringList& l : lines) s.lines.push_back(l);
        s.totalWeight = QString::number(lines.size() * 1000);
        const shipment::save::SaveOutcome o = shipment::save::saveShipment(db(), s);
        EXPECT_FALSE(o.refusal.has_value()) << (o.refusal ? o.refusal->message.toStdString() : std::string());
        return o.shipmentNumber;
    }
    qint64 saveShipment(const QDate& day, int lines = 1) {
        QList<QStringList> rows;
        for (int i = 0; i < lines; ++i) rows << shipmentdata::lineRow(day);
        return saveShipment(rows, day);
    }

    // A load line as saved, with a goods code the save would cut (written straight).
    qint64 writeLine(shipment::store::LoadLine line) { return testshipments::writeLoadLine(db(), line); }
    static shipment::store::LoadLine line(qint64 seferNo, const QDate& day) {
        shipment::store::LoadLine l;
        l.Sefer_No = seferNo;
        l.tarih = day;
        l.Mal_Kodu = QStringLiteral("20001");
        l.Miktar = 10;
        l.Brm = QStringLiteral("KG");
        l.MiktarKG = 1000;
        l.Tutar_Ytl = 25;
        l.islem_Dvz = QStringLiteral("YTL");
        l.Gond = QStringLiteral("A1");
        l.Alici = QStringLiteral("A2");
        l.Yuk_Yeri = QStringLiteral("0052");
        l.Bos_Yeri = QStringLiteral("49");
        l.Yuk_ilce = QStringLiteral("İSTANBUL");
        l.Bos_ilce = QStringLiteral("KÖLN");
        l.MESAFE = 2500;
        l.Arac_No = 11;
        l.Sofor_Kod = 21;
        l.Tasima_Tur = 1;
        return l;
    }
};

}  // namespace listfixture
