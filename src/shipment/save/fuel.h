#pragma once
// What the two fuel steps share: a fuel line of GRID4 read and looked up, the
// unit rule, the fuel document number and its invoice extras.
#include <QDate>
#include <QString>
#include <optional>
#include <QStringList>

#include "core/ledger.h"
#include "masterdata/accounts/itemstore.h"
#include "shipment/columns.h"
#include "shipment/save/stages.h"

namespace shipment::save::detail {

// GRID4's columns.
namespace fuelcol = shipment::columns::grid4;

// One fuel line: the cells both steps read, checked, and the fuel item.
struct FuelLine {
    int row = 0;              // index into the grid
    QDate date;
    double quantity = 0, unitPrice = 0, amount = 0;
    QString unit;             // the unit column as entered
    QString warehouse;        // the warehouse code: the warehouse column's first two characters
    accounts::store::PostingItem item;
};

// The number of fuel lines: the rows up to the first one without a date.
int fuelLineCount(const Context& x);

// Reads fuel line `row` (an index into the grid): its cells (a date or number
// that does not read is error 13), its warehouse code and its item among the
// live items (none: error 3021).
std::optional<Refusal> readFuelLine(Context& x, int row, FuelLine& line);

// An entry-number column of a fuel line: empty (nullopt), or a whole number
// (else error 13).
std::optional<Refusal> fuelEntryNumber(const Context& x, int row, int col, std::optional<qint64>& entry);

// The quantities and units of a goods line by the unit rule: the item's first
// unit takes the quantity as it is; its second unit takes it as the second
// quantity and divided by the factor as the first; any other unit gives no
// quantity and no units.
struct FuelUnits {
    double first = 0, second = 0;
    QString unit1, unit2;
};
FuelUnits fuelUnits(const FuelLine& l);

// The posting fields both fuel postings set alike: date, document number,
// description, YTL without rate, discounts or due date, unit price, no foreign
// amounts, the item with its VAT, the quantities and units by the unit rule
// going in (a purchase) or out (an issue), the line texts and the warehouse.
// The accounts, types and the YTL amount are the caller's.
core::Posting fuelGoods(const FuelLine& l, const QString& number, const QString& description, const QString& lineText,
                        bool incoming);

// The row of the outcome's fuel grid, with all its columns.
QStringList& fuelRow(Context& x, int row);

// A new fuel document number: the "K" series' current number (the series
// moves on), "YD" and the shipment number.
QString drawFuelNumber(Context& x);

}  // namespace shipment::save::detail
