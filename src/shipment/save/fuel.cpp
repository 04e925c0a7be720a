#include "shipment/save/fuel.h"

#include <QStringList>

#include "core/elsewhere.h"
#include "core/money.h"
#include "core/numbering.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/input.h"

namespace shipment::save::detail {

namespace {
constexpr int FuelDivisionByZero = 11;
}  // namespace

int fuelLineCount(const Context& x) {
    int n = 0;
    while (n < int(x.in.fuel.size()) && !cell(x.in.fuel[n], fuelcol::Date).isEmpty()) ++n;
    return n;
}

std::optional<Refusal> readFuelLine(Context& x, int i, FuelLine& l) {
    const QStringList& row = x.in.fuel[i];
    const int gridRow = i + 1;
    l = FuelLine{};
    l.row = i;
    const auto date = cellDate(cell(row, fuelcol::Date));
    const auto quantity = cellNumber(cell(row, fuelcol::Quantity));
    const auto price = cellNumber(cell(row, fuelcol::UnitPrice));
    const auto amount = cellNumber(cell(row, fuelcol::Amount));
    if (!date || !quantity || !price || !amount) return Refusal{QString(), err::TypeMismatch, Tab::Fuel, gridRow};
    // Fuel stands on paper: a quantity above 0 (a quantity of 0 carries no
    // amount), a price and an amount from 0. A line an earlier build stored
    // otherwise loads, and its save names the cell.
    if (const auto no = core::quantityRefusal(*quantity)) return refusal(*no, Tab::Fuel, gridRow, fuelcol::Quantity);
    if (const auto no = core::sizeRefusal(*price)) return refusal(*no, Tab::Fuel, gridRow, fuelcol::UnitPrice);
    if (const auto no = core::sizeRefusal(*amount)) return refusal(*no, Tab::Fuel, gridRow, fuelcol::Amount);
    if (!text::forColumn(cell(row, fuelcol::Text), text::UndeclaredColumnSize))
        return refusal(QStringLiteral("Açıklama En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize),
                       Tab::Fuel, gridRow, fuelcol::Text);
    l.date = *date;
    l.quantity = *quantity;
    l.unitPrice = *price;
    l.amount = *amount;
    l.unit = cell(row, fuelcol::Unit);
    l.warehouse = cell(row, fuelcol::Warehouse).trimmed().left(2).trimmed();
    // An item the row holds (as the load, the last save or the clerk's pick
    // found it) is the item of its code, renamed at another workstation
    // meanwhile or not; one deleted there is named. A name typed anew names
    // the one live item of that name; several live items of it are never
    // taken one for the other: refused, naming the row and their codes.
    const CardCell itemCell{Tab::Fuel, gridRow, fuelcol::Item, cell(row, fuelcol::Item)};
    const QString name = itemCell.title.trimmed();
    std::optional<accounts::store::PostingItem> item;
    if (const auto held = heldKey(x, itemCell)) {
        const QString key = QLatin1Char('c') + *held;
        auto known = x.liveItems.find(key);
        if (known == x.liveItems.end())
            known = x.liveItems.emplace(key, accounts::store::liveItemByCode(x.c, *held)).first;
        item = known->second;
        if (!item || item->SID2 != *held)
            return refusal(core::deletedElsewhere(QStringLiteral("Stok Kartı (%1)").arg(name),
                                                  core::Undone::Save,
                                                  QStringLiteral("Lütfen Yakıt Satırını Kontrol Ediniz.")),
                           Tab::Fuel, gridRow, fuelcol::Item);
    } else {
        const std::vector<accounts::store::PostingItem> named = accounts::store::liveItemsByName(x.c, name);
        if (named.size() > 1) {
            QStringList codes;
            for (const accounts::store::PostingItem& i : named) codes << i.SID2.trimmed();
            return refusal(QStringLiteral("\"%1\" Adlı Birden Fazla Stok Kartı Var (%2). Lütfen Stok Kartını "
                                          "Listeden Seçiniz. (%3)")
                               .arg(name, codes.join(QStringLiteral(", ")), cellName(itemCell)),
                           Tab::Fuel, gridRow, fuelcol::Item);
        }
        if (!named.empty()) item = named.front();
    }
    if (!item) return notFound(Tab::Fuel, gridRow);
    l.item = *item;
    noteHeld(x, itemCell, l.item.SID2);
    // A unit that is neither of the item's would post the line with no
    // quantity while it carries an amount: refused at its cell.
    if (l.unit != l.item.Birim1 && l.unit != l.item.Birim2)
        return refusal(QStringLiteral("Birim Geçersiz. Lütfen Kontrol Ediniz."), Tab::Fuel, gridRow, fuelcol::Unit);
    // A quantity in the second unit needs the factor to reach the first.
    if (l.unit != l.item.Birim1 && l.unit == l.item.Birim2 && l.item.Birim_Carpan == 0)
        return Refusal{QString(), FuelDivisionByZero, Tab::Fuel, gridRow};
    return std::nullopt;
}

std::optional<Refusal> fuelEntryNumber(const Context& x, int i, int col, std::optional<qint64>& entry) {
    entry.reset();
    const QString key = cell(x.in.fuel[i], col).trimmed();
    if (key.isEmpty()) return std::nullopt;
    bool whole = false;
    entry = key.toLongLong(&whole);
    if (!whole) return Refusal{QString(), err::TypeMismatch, Tab::Fuel, i + 1};
    return std::nullopt;
}

FuelUnits fuelUnits(const FuelLine& l) {
    if (l.unit == l.item.Birim1) return FuelUnits{l.quantity, 0, l.item.Birim1, l.item.Birim2};
    if (l.unit == l.item.Birim2) return FuelUnits{l.quantity / l.item.Birim_Carpan, l.quantity, l.item.Birim1, l.unit};
    return FuelUnits{};
}

QStringList& fuelRow(Context& x, int row) {
    QStringList& out = x.out.fuel[row];
    while (out.size() < fuelcol::Count) out << QString();
    return out;
}

QString drawFuelNumber(Context& x) {
    return QString::number(core::NextDocumentNumber(x.c, QStringLiteral("K"), true)) + QStringLiteral("YD") +
           x.numberText();
}

core::Posting fuelGoods(const FuelLine& l, const QString& number, const QString& description, const QString& lineText,
                        bool incoming) {
    const FuelUnits units = fuelUnits(l);
    core::Posting p{.date = l.date,
                    .documentNumber = number,
                    .description = description,
                    .currency = core::Currency::YTL,
                    .unitPrice = l.unitPrice,
                    .vat = l.item.KDV,
                    .stockCode = l.item.SID2,
                    .unit1 = units.unit1,
                    .unit2 = units.unit2,
                    .lineText1 = lineText,
                    .warehouse = l.warehouse};
    (incoming ? p.qtyIn1 : p.qtyOut1) = units.first;
    (incoming ? p.qtyIn2 : p.qtyOut2) = units.second;
    return p;
}

}  // namespace shipment::save::detail
