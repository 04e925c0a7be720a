// Fuel issued (every GRID4 line): one goods posting per line (header, Cari_H
// and Stok_H) crediting the fuel item in its warehouse and debiting the trip
// expense account for the company's own vehicle, or the account the fuel is
// charged to; under the line's fuel document number, drawn here for a line
// from the depot, whose invoice extras say VAT is present.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "billing/invoicing/store.h"
#include "core/catalogue.h"
#include "core/ledger.h"
#include "platform/db/db.h"
#include "shipment/save/fuel.h"
#include "shipment/save/stages.h"
#include "shipment/store_costs.h"

namespace shipment::save::detail {

namespace {

// A fuel line as the issue plans it.
struct IssueLine {
    FuelLine line;
    bool charged = false;           // to the account of column 3, else the own vehicle
    Account debit;
    int warehouseClass = 0;         // the stock class of the warehouse
    std::optional<qint64> posted;   // column 1: the issue posting of an earlier save
};

class YKTDGRSATIS final : public Stage {
public:
    std::optional<Refusal> plan(Context& x) override {
        lines_.clear();
        bool typeChecked = false;
        for (int i = 0, n = fuelLineCount(x); i < n; ++i) {
            const QStringList& row = x.in.fuel[i];
            const int gridRow = i + 1;
            IssueLine l;
            if (auto r = fuelEntryNumber(x, i, fuelcol::Issue, l.posted)) return r;
            if (!typeChecked) {
                if (!core::transactionTypeDebit(x.c, 25)) return notFound(Tab::Fuel, gridRow);
                typeChecked = true;
            }
            const QString charged = cell(row, fuelcol::Charged);
            l.charged = !charged.trimmed().isEmpty();
            if (l.charged) {
                std::optional<FoundCard> account;
                if (auto refused = findCard(x, {Tab::Fuel, gridRow, fuelcol::Charged, charged}, false, account))
                    return refused;
                if (!account) return notFound(Tab::Fuel, gridRow);
                l.debit = account->account;
            } else {
                l.debit = core::accounts::TripCosts;
            }
            if (auto r = readFuelLine(x, i, l.line)) return r;
            auto known = x.warehouses.find(l.line.warehouse);
            if (known == x.warehouses.end())
                known = x.warehouses.emplace(l.line.warehouse, accounts::store::warehouseByCode(x.c, l.line.warehouse))
                            .first;
            const std::optional<accounts::store::Warehouse>& warehouse = known->second;
            if (!warehouse) return notFound(Tab::Fuel, gridRow);
            l.warehouseClass = warehouse->Ana_Hs;
            lines_.push_back(l);
        }
        return std::nullopt;
    }

    void write(Context& x) override {
        const QString description = x.numberText() + QStringLiteral(" Sef.No.\\") + x.in.plate + QStringLiteral("\\") +
                                    x.in.driver + QStringLiteral("\\Verilen Yakıt");
        for (const IssueLine& il : lines_) {
            const FuelLine& l = il.line;
            x.writingRow = l.row + 1;
            // The number a purchase of this save gave the line is in the outcome already.
            QStringList& out = fuelRow(x, l.row);
            QString number = out[fuelcol::Number].trimmed();
            if (number.isEmpty()) number = drawFuelNumber(x);
            billing::invoicing::store::saveInvoiceExtras(x.c, {number, 0, 0, 0, 0, 1});
            out[fuelcol::Number] = number;
            if (out[fuelcol::Amount].trimmed().isEmpty()) out[fuelcol::Amount] = QStringLiteral("0");

            core::Posting p = fuelGoods(l, number, description, cell(x.in.fuel[l.row], fuelcol::Text), false);
            p.debit = il.debit;
            p.credit = {il.warehouseClass, l.item.Stok_Grubu, l.item.SID2};
            p.transactionType = il.charged ? 25 : 69;
            p.documentType = il.charged ? 16 : 30;
            p.amountLocal = l.amount;
            x.step("fuel-issue");
            const qint64 entry = il.posted ? x.write->rewrite(*il.posted, p, core::Kind::GoodsLine)
                                           : core::post(x.c, p, core::Kind::GoodsLine);
            out[fuelcol::Issue] = QString::number(entry);
        }
    }

private:
    std::vector<IssueLine> lines_;
};

}  // namespace

std::unique_ptr<Stage> fuelIssueStage() { return std::make_unique<YKTDGRSATIS>(); }

}  // namespace shipment::save::detail
