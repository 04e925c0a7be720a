#pragma once
// Loading a saved shipment: its header, load lines, trip expenses, advances
// and fuel read from the company database, each grid row as the window shows
// it, without widgets. The window clears itself and writes these in.
#include <QDate>
#include <QString>
#include <optional>

#include "shipment/save/save.h"

namespace db { class Connection; }

namespace shipment::save {

// A shipment as stored, as the entry window shows it. Texts the window writes
// as they are; grid rows from grid row 1, every column as text.
struct StoredShipment {
    qint64 number = 0;                  // SfrNo
    bool companyVehicle = false;        // the tractor's Sirket_Araci
    QString position;                   // TxtPozNo
    std::optional<QDate> shipmentDate;  // DtSefer
    std::optional<QDate> dispatchDate;  // DtIrs
    QString container, containerSerial, containerType;   // TxtKnt, TxtKSNo, CmbKBilg
    // CmbTasTur's item of the stored type; nullopt for a type outside 1 to 9,
    // which leaves the combo as it is.
    std::optional<QString> transportType;
    QString plate, driver, carnet;      // CmbPlk, CmbSfr, TxtIrs
    QString trailerPlate;               // CmbPlk2, empty without a trailer
    std::optional<QDate> deliveryDate;  // DtBos; nullopt: ChkBos cleared
    // The currencies of the lines in their order (CurrentFormat follows them).
    QStringList lineCurrencies;

    ShipmentSnapshot::Grid lines;       // GRID1, 30 columns
    ShipmentSnapshot::Grid expenses;    // GRID2, 18 columns
    ShipmentSnapshot::Grid advances;    // GRID3, 8 columns
    ShipmentSnapshot::Grid fuel;        // GRID4, 13 columns

    // The rates the shipment was saved with; nullopt without a Sefer_Kur row.
    std::optional<double> usdRate, euroRate;

    // What the shown shipment stands on, read in the same snapshot as the rows:
    // the window keeps it and gives it to the save (ShipmentSnapshot::basis).
    core::Basis basis;
    // The cards and countries the load lines show, with their keys as read.
    ShownNames shown;
};

// The shipment number a typed text names: a whole number above 0, blanks
// around it allowed; nullopt for any other text.
std::optional<qint64> shipmentNumber(const QString& typed);

// The stored shipment; nullopt when no load line of the number has its goods,
// tractor and driver rows. Amounts in the company's patterns (core::formats()).
// Everything is read in one snapshot (db::ReadTransaction); core::afterLoad()
// is called when it has ended, before the caller shows anything. A load line
// without its dispatch date (irs_Tarih Null) throws AppError 94 naming the
// line and the column: nothing is shown, the window stays as it was.
std::optional<StoredShipment> readShipment(db::Connection& c, qint64 number);

}  // namespace shipment::save
