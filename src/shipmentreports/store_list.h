#pragma once
// The shipment list's reads: the load lines of a date range under the list's
// criteria, the city names of a place for its city fields, and the per-trip
// summary of the listed trips. They join the tables of several subsystems
// (load lines, ledger headers, cards, goods, places, vehicles, drivers) and
// write nothing. Every typed value reaches SQL bound.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/apperror.h"

namespace db { class Connection; }

namespace shipmentreports::store {

// ---- the list ------------------------------------------------------------------------------

// The list's criteria, one member per filter field; an unset optional adds no
// condition. The window decides when a field holds something (texts tested
// untrimmed or trimmed, as each field is) and hands the value to compare with.
struct ListCriteria {
    QDate from, to;                          // both days included
    std::optional<qint64> seferFrom;         // TxtSfBas: Sefer_No >=
    std::optional<qint64> seferTo;           // TxtSfBit: Sefer_No <=
    std::optional<QString> irsNo;            // Txtİrs: irs_No
    std::optional<QString> sender;           // CmbGon: the live sender card's UNVAN
    std::optional<QString> receiver;         // CmbAl
    std::optional<QString> loadingPlace;     // CmbYuk: il of Yuk_Yeri
    std::optional<QString> unloadingPlace;   // CmbBos: il of Bos_Yeri
    std::optional<QString> goodsCode;        // CmbMl: Mal_Kodu
    std::optional<QString> plate;            // CmbPlk: the vehicle's Plaka
    std::optional<QString> loadingCity;      // CmbYukIlce: Yuk_ilce
    std::optional<QString> unloadingCity;    // CmbBosIlce: Bos_ilce
    std::optional<bool> groupage;            // Grupaj 1 (true) or 0 (false); unset: "Tümü"
    std::optional<bool> invoiced;            // Ftr 1 or 0
    std::optional<QString> container;        // TxtKnt: K_No
    std::optional<QString> containerType;    // CmbKBilg: K_Bilgisi
    std::optional<int> transportType;        // CmbTasTur: Tasima_Tur
    std::optional<QString> position;         // TxtPozNo: Poz_No
    bool operator==(const ListCriteria&) const = default;
};

// The tables eachListedLine reads (the number formats' included): a list read
// at their write counts (db::tableChanges) and the same criteria is current.
QStringList listedTables();

// The number of columns of a listed line, in the grid's order: date, shipment
// number, position, sender, receiver, loading place, unloading place, goods,
// unit price, quantity, unit, the YTL, USD and EURO amounts, currency,
// distance, plate, driver, container number, container type.
constexpr int ListColumns = 20;

// The load lines of live headers whose date lies in the range and that meet
// every given criterion, ordered by shipment number, then date: each as its 20
// texts, dates and amounts in the company's patterns (core::formats()). A line
// whose goods, vehicle or driver row is missing is not listed; a deleted card
// gives an empty title; a place, city or description that is Null gives an
// empty place or goods text.
void eachListedLine(db::Connection& c, const ListCriteria& criteria,
                    const std::function<void(QStringList& cells)>& onLine);

// The lines are read in slices of trips, each sorted in its first step, so
// that a fill reads the file's pages off the window's thread (db::StepAside);
// first the range's lowest and highest trip (tripBoundsSql, one row: Null
// when the range has no line).
// The statement of a slice and its parameters, for the plan test: the four
// number patterns, then the slice's first trip and the trip after its last
// (here the whole range of numbers), then the range and the criteria.
QString listSql(const ListCriteria& criteria, QVariantList& params);
QString tripBoundsSql(const ListCriteria& criteria, QVariantList& params);

// A number as the list and the summary show a stored value unformatted:
// decimal comma, no grouping ("1200", "1,25").
QString plainNumber(double v);

// ---- the city fields -------------------------------------------------------------------------

enum class PlaceSide { Loading, Unloading };
// The distinct non-Null cities that waybill lines (Irsaliye_Yd, deleted ones
// too) and load lines carry for the place named `placeName` (Plk_Kod.il, as
// the column compares), ascending.
QStringList citiesOfPlace(db::Connection& c, PlaceSide side, const QString& placeName);

// ---- the per-trip summary --------------------------------------------------------------------

// One trip's row of the summary window, 11 texts: trip number, goods code,
// goods, loading place code, loading city, unloading place code, unloading
// city, largest distance, tons, YTL and USD sums.
constexpr int SummaryColumns = 11;

// The summary rows of the trips, in the order each trip first occurs in
// `tripNumbers` (the list's column 1; empty texts are passed over). The
// figures come from all lines of each trip. The first trip that cannot be
// built (no line with a distance, no longest line whose goods exist, no place
// name for an empty city, a trip number that is no whole number) ends the run:
// the rows before it come back with the failure.
struct Summary {
    QList<QStringList> rows;
    std::optional<AppError> failure;
};
Summary tripSummary(db::Connection& c, const QStringList& tripNumbers);

}  // namespace shipmentreports::store
