#pragma once
// The rows a company needs before shipments can be saved, and shipments as the
// window hands them to the save (its grids' rows as the editors write them).
// Shared by the save's tests, its kill test and its benchmark.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"

namespace shipmentdata {

inline const QString kPlate = QStringLiteral("34 AB 100");
inline const QString kTrailer = QStringLiteral("34 TR 200");
inline const QString kDriver = QStringLiteral("ALİ VELİ");
inline const QString kCarnet = QStringLiteral("TIR-77");
inline const QString kType = QStringLiteral("1 - Avrupa - İhracat");

// A place, cards (two customers, a petrol firm), the vehicles, the driver, the
// carnet, goods, a fuel item, its warehouse and the fuel transaction types (6 and 25, which
// the update server would add; 7 ships with a company).
inline void prepareCompany(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0)"));
    c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('49', 'KÖLN', '100')"));
    c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                             "('20002', 'CAM'), ('90001', 'KARIŞIK')"));
    c.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                             "('A1', '120.01.001', 'GÖNDEREN A.Ş.', 'GÖNDEREN ANONİM ŞİRKETİ', 120, '01', 0), "
                             "('A2', '120.01.002', 'ALICI GMBH', 'ALICI GMBH KÖLN', 120, '01', 0), "
                             "('A3', '320.01.001', 'PETROL OFİSİ', 'PETROL OFİSİ A.Ş.', 320, '01', 0)"));
    c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (11, ?, 1, 0), "
                             "(12, ?, 1, 0)"),
              {kPlate, kTrailer});
    c.execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (21, ?, 0)"), {kDriver});
    c.execute(QStringLiteral("INSERT INTO Karne_Tanim (Karne_No, Plaka, Dorse_Plaka, Teslim, iade_Trh) VALUES "
                             "(?, '', '', 0, NULL)"),
              {kCarnet});
    c.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, Birim1, Birim2, "
                             "Birim_Carpan, KDV, A_Hs, Sil) VALUES ('Y1', 'Y1', 'MOTORİN', '01', 'TON', 'LT', 20, 18, "
                             "153, 0)"));
    c.execute(QStringLiteral("INSERT INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs) VALUES "
                             "(6, 'Yakıt Alışı', '153', '320'), (25, 'Yakıt Verişi', '120', '153')"));
}

inline QString day(const QDate& d) { return text::displayDate(d); }

// A load line of GRID1 as "Ekle" writes it.
inline QStringList lineRow(const QDate& d, const QString& goods = QStringLiteral("20001   TEKSTİL")) {
    return {"GÖNDEREN A.Ş.", "ALICI GMBH", "TÜRKİYE", "İSTANBUL", "ALMANYA", "KÖLN", goods, "10", "KG", "1000",
            "2,50", "25,00", "16,67", "12,50", "2500", "G", "", kCarnet, day(d), "YTL", "", "", "", "", "", "", "",
            "0", "0", ""};
}

// A trip expense of GRID2: 118 YTL with 18 VAT, no supplier, paid from the cash box.
inline QStringList expenseRow(const QDate& d, const QString& document) {
    return {day(d), "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "1", document, "118,00", "", "YTL",
            "22   Gider Faturası", day(d), "18", "18,00", "", "TÜRKİYE", "İSTANBUL", "0", "KASA", ""};
}

// An advance of GRID3: 100 USD at 1,5.
inline QStringList advanceRow(const QDate& d) {
    return {"", day(d), "AVANS", "150,00", "100,00", "0,00", "USD", ""};
}

// A fuel line of GRID4: 100 litres bought from the petrol firm for the own vehicle.
inline QStringList fuelRow(const QDate& d) {
    return {"", "", day(d), "", "MAZOT", "MOTORİN", "100", "LT", "30,00", "3.000,00", "", "01   MERKEZ DEPO",
            "PETROL OFİSİ"};
}

// A new shipment of the given numbers of lines, expenses, advances and fuel lines.
inline shipment::save::ShipmentSnapshot shipment(int lines, int expenses = 0, int advances = 0, int fuel = 0,
                                                const QDate& d = QDate(2026, 3, 4)) {
    shipment::save::ShipmentSnapshot s;
    s.transportType = kType;
    s.plate = kPlate;
    s.trailerPlate = kTrailer;
    s.driver = kDriver;
    s.carnet = kCarnet;
    s.container = QStringLiteral("KNT-1");
    s.shipmentDate = d;
    s.dispatchDate = d;
    s.usdRate = QStringLiteral("1,5000");
    s.euroRate = QStringLiteral("2,0000");
    s.totalWeight = QString::number(lines * 1000);
    for (int i = 0; i < lines; ++i) s.lines.push_back(lineRow(d));
    for (int i = 0; i < expenses; ++i) s.expenses.push_back(expenseRow(d, QStringLiteral("E%1").arg(i + 1)));
    for (int i = 0; i < advances; ++i) s.advances.push_back(advanceRow(d));
    for (int i = 0; i < fuel; ++i) s.fuel.push_back(fuelRow(d));
    return s;
}

// A stored shipment as the window hands it to the save right after its load:
// the head, the grids, the basis and the names and rows as read (so an
// unchanged save writes nothing). The total weight box is the window's own.
inline shipment::save::ShipmentSnapshot asLoaded(db::Connection& c, qint64 number) {
    const auto stored = shipment::save::readShipment(c, number);
    if (!stored) throw AppError(err::NoCurrentRecord, QStringLiteral("no shipment %1").arg(number));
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
    s.shown = stored->shown;
    return s;
}

// Another desk's invoice of load lines, written as an invoicing window
// stamps them: a marked line 1, the number and the date, a listed one not
// marked 0, "" and the date; only lines no invoice holds. The marked lines it
// could not stamp.
inline QList<qint64> stampInvoiced(db::Connection& c, const QList<QPair<qint64, bool>>& lines, const QString& number,
                                   const QDate& date) {
    QList<qint64> taken;
    db::Transaction t(c);
    for (const auto& [entry, marked] : lines) {
        const int changed = c.execute(
            QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = ?, Ftr_No = ?, Ftr_Tarih = ? WHERE Kayit_No = ? AND Ftr = 0"),
            {marked ? 1 : 0, marked ? number : QString(), text::isoDate(date), entry});
        if (changed == 0 && marked) taken << entry;
    }
    t.commit();
    return taken;
}

}  // namespace shipmentdata
