#pragma once
// Saving a shipment: the window's header and its four grids, read into a plain
// snapshot, written in one transaction on the company connection. Every row and
// posting of the shipment is stored, or nothing is: a refused save (a check or
// a lookup that found nothing) writes nothing and draws no number, and a failing
// one (AppError) rolls everything back before it reaches the caller.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/basis.h"
#include "core/ledger.h"
#include "core/recordkind.h"
#include "platform/text/input.h"
#include "shipment/store_basis.h"

namespace db { class Connection; }

namespace shipment::save {

// A card a grid cell names, held by its key: the title the cell showed when
// the key was taken (by the load, the last save or the clerk's pick from the
// card list) and the card's id (MID1) as the row stores it. While the cell
// still shows that title the card is the one of the key, renamed at another
// workstation meanwhile or not; one deleted meanwhile is refused by name.
struct HeldCard {
    QString title;
    QString id;
};
// The cards one grid row names, by grid column.
using RowCards = QHash<int, HeldCard>;

// The names the window shows for the records it names (cards and countries,
// the driver, the vehicles, goods and fuel items), with the keys they stood
// for when the load or the last save read them. A name still shown as it was
// read is found by its key, so a country renamed at another workstation
// meanwhile is saved under as it stands now; a name typed anew is looked up
// by name.
struct ShownNames {
    // The cards, per grid row (index 0 is grid row 1) and column: two rows
    // may name two cards of one title. GRID1: sender, receiver, intermediary
    // (the debtor's card), and the loading and unloading countries (their
    // Plaka_Kod as the line stores it: two lines keep their own codes of one
    // name, and their own spelling of one code); GRID2: the supplier; GRID3:
    // the account; GRID4: the
    // account charged, the petrol firm and the fuel item (its code, SID2: two
    // rows may name two items of one name; one renamed meanwhile is saved
    // under its code, one deleted meanwhile is refused).
    QList<RowCards> lineCards, expenseCards, advanceCards, fuelCards;
    // The driver's name to his ID (Sofor_Yd), the same rule: a driver renamed
    // meanwhile is saved under his ID while the box still shows the old name.
    QHash<QString, qint64> drivers;
    // The tractor's and the trailer's plates to their IDs (Arac_Tanim_Yd): a
    // plate changed meanwhile is saved under the vehicle's ID while the box
    // still shows the plate as read; a vehicle deleted meanwhile is refused.
    QHash<QString, qint64> vehicles;
    // A load line's goods text ("<code> <name>") to the goods code as stored:
    // goods renamed meanwhile, or a code stored with blanks, keep their code.
    QHash<QString, QString> goods;
    // The shipment's own rows as the load or the last save found them, by the
    // Kayit_No of each (the rates by the shipment): what the save would have
    // written for each right after, as the window shows it. A save writes
    // only the columns whose value differs now (core::updateRecord), so a
    // column the clerk did not change keeps its stored form, and an unchanged
    // save writes no row at all.
    QHash<qint64, core::Values> lines, expenses, advances;
    std::optional<core::Values> rates;
};

// The window as the save reads it. Grids hold their line rows only, from grid
// row 1 to the end of the lines (GRID1 and GRID2: the first row whose column 0
// is empty; GRID3: column 1; GRID4: column 2), every column as text.
struct ShipmentSnapshot {
    QString transportType;      // CmbTasTur
    QString plate;              // CmbPlk
    QString trailerPlate;       // CmbPlk2
    QString driver;             // CmbSfr
    QString number;             // TxtSfrNo: empty for a new shipment
    // The number this window loaded (SfrNo) or saved last; empty when none.
    // A number in TxtSfrNo that is neither must not name stored rows.
    QString knownNumber;
    QString carnet;             // TxtIrs
    QString container;          // TxtKnt
    QString containerSerial;    // TxtKSNo
    QString containerType;      // CmbKBilg
    QString position;           // TxtPozNo
    QDate shipmentDate;         // DtSefer
    QDate dispatchDate;         // DtIrs
    QString usdRate, euroRate;  // TxtDvz1Kur, TxtDvz2Kur
    QString totalWeight;        // TxtTpKg, for the closing message

    using Grid = std::vector<QStringList>;
    Grid lines;       // GRID1, 30 columns
    Grid expenses;    // GRID2, 18 columns
    Grid advances;    // GRID3, 8 columns
    Grid fuel;        // GRID4, 13 columns

    // What the shown shipment stands on, as the load or the last save read it
    // (readShipment, SaveOutcome::basis): the stamps of its postings and of its
    // own rows. The save refuses, writing nothing, when another workstation has
    // changed any of them since (core::ChangedElsewhereMessage), and rewrites
    // only the shipment and postings it holds.
    core::Basis basis;
    // The cards and countries the grids show, as the load or the last save
    // found them (readShipment, SaveOutcome::shown), the cards per row as the
    // window keeps them beside its rows.
    ShownNames shown;
};

// The basis of a shipment as these grids show it: the postings their rows
// carry (load lines, expenses with VAT and payments, advances, fuel purchases
// and issues) and the shipment's row groups. Reads one statement per table;
// call it inside the load's snapshot or the save's transaction.
core::Basis shipmentBasis(db::Connection& c, qint64 number, const ShipmentSnapshot::Grid& lines,
                          const ShipmentSnapshot::Grid& expenses, const ShipmentSnapshot::Grid& advances,
                          const ShipmentSnapshot::Grid& fuel);

// The tabs of the window, as the refusal names them.
enum class Tab { Lines = 0, Expenses = 1, Advances = 2, Fuel = 3 };

// The header boxes a refusal can name, for the window to focus.
enum class HeaderBox {
    None, UsdRate, EuroRate, TransportType, Plate, TrailerPlate, Driver, Carnet, Container, ContainerSerial,
    ContainerType, Position
};

// The most characters a stored shipment text takes: the schema declares no
// size for the load lines' text columns, so one limit serves them all.
constexpr int TextColumnSize = text::UndeclaredColumnSize;

// Why a save wrote nothing: the message to show, or (message empty) the error
// number to report; where the fault is (a tab and a grid row from 1, row 0 for
// the header; the grid column of the cell at fault, -1 when not one cell; the
// header box at fault, if one).
struct Refusal {
    QString message;
    int error = 0;
    Tab tab = Tab::Lines;
    int row = 0;
    int column = -1;
    HeaderBox box = HeaderBox::None;
};

// What a committed save gives back: the shipment's number, the grid rows with
// the numbers and texts the save wrote into them (entry numbers, fuel document
// numbers, "0" for empty amounts and addresses, "GENEL GİDERLER" for a cash
// expense without a supplier) and the closing message (empty when the stored
// lines' goods are unknown, which the window reports as error 3021).
struct SaveOutcome {
    std::optional<Refusal> refusal;
    qint64 shipmentNumber = 0;
    ShipmentSnapshot::Grid lines, expenses, advances, fuel;
    QString closingMessage;
    // What the saved shipment stands on now, read inside the save's
    // transaction: the window's basis for its next save.
    core::Basis basis;
    // The cards and countries the saved grids name, with the keys the save
    // found them under: the window's names for its next save.
    ShownNames shown;
};

// The checks that need no database, in their order: a transport type from the
// list, a plate, a driver, a first load line, then every header text and load
// line text within TextColumnSize once its control characters are gone. The
// window asks them before anything else.
std::optional<Refusal> checkShipmentTexts(const ShipmentSnapshot& s);

// The save. Control characters are stripped from the header texts and every
// grid cell before anything is looked up or stored; the outcome's grid rows are
// the stripped ones. Refusals come back in the outcome, the ledger door's too
// (core::PostingRefused, named at the grid row whose posting it refused, and
// the refusal of postings changed elsewhere); other failures throw AppError
// after the rollback.
SaveOutcome saveShipment(db::Connection& c, const ShipmentSnapshot& s);

// The transaction types this shipment's save posts with that the company
// lacks: 7 for expenses with VAT, 6 for fuel bought, 25 for any fuel line, in
// this order. The window has them fetched before it saves.
QList<int> missingTransactionTypes(db::Connection& c, const ShipmentSnapshot& s);

// Called at named points of a save (for tests: "fuel-issue" before each fuel
// issue posting, ...); what it throws fails the save there. Empty: none.
void setSaveStepHook(std::function<void(const char* step)> hook);

}  // namespace shipment::save
