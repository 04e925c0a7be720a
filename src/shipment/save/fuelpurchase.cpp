// Fuel bought from petrol firms (GRID4 lines with a firm in column 12): one
// order posting per line (header, Cari_Sip and Stok_Sip) debiting the fuel
// item, crediting the firm, under the line's fuel document number. A line that
// came from the depot since its last save has its purchase posting cancelled.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "billing/invoicing/store.h"
#include "core/formats.h"
#include "core/catalogue.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/save/fuel.h"
#include "shipment/save/stages.h"
#include "shipment/store_costs.h"

namespace shipment::save::detail {

namespace {

const QString PetrolFirmNotFound = QStringLiteral("Petrol Firması Cari Hesabı Bulunamadı.");

bool boughtFromFirm(const QStringList& row) { return !cell(row, fuelcol::Firm).trimmed().isEmpty(); }

// A line bought from a firm, as planned.
struct PurchaseLine {
    FuelLine line;
    Account firm;
    std::optional<qint64> posted;   // column 0: the purchase posting of an earlier save
};

// The debit class of a purchase, islem's whole text: a number when it reads as one.
// The class of the purchase's debit side: the transaction type's debit text
// as a whole number (0 when it is none).
int purchaseClass(const QString& stored) {
    return stored.trimmed().toInt();
}

class YKTALISSIP final : public Stage {
public:
    std::optional<Refusal> plan(Context& x) override {
        purchases_.clear();
        cancels_.clear();
        debitClass_.reset();
        for (int i = 0, n = fuelLineCount(x); i < n; ++i) {
            const QStringList& row = x.in.fuel[i];
            const int gridRow = i + 1;
            std::optional<qint64> posted;
            if (auto r = fuelEntryNumber(x, i, fuelcol::Purchase, posted)) return r;
            if (!boughtFromFirm(row)) {
                // From the depot: a purchase posting of an earlier save goes.
                if (posted) cancels_.push_back({i, *posted});
                continue;
            }
            PurchaseLine p{{}, {}, posted};
            if (!debitClass_) {
                debitClass_ = core::transactionTypeDebit(x.c, 6);
                if (!debitClass_) return notFound(Tab::Fuel, gridRow);
            }
            std::optional<FoundCard> firm;
            if (auto refused = findCard(x, {Tab::Fuel, gridRow, fuelcol::Firm, cell(row, fuelcol::Firm)}, false, firm))
                return refused;
            if (!firm) return refusal(PetrolFirmNotFound, Tab::Fuel, gridRow);
            p.firm = firm->account;
            if (auto r = readFuelLine(x, i, p.line)) return r;
            purchases_.push_back(p);
        }
        return std::nullopt;
    }

    void write(Context& x) override {
        for (const auto& [row, entry] : cancels_) {
            x.write->cancel(entry);
            fuelRow(x, row)[fuelcol::Purchase].clear();
        }
        const QString description = x.numberText() + QStringLiteral(" Sef.No.\\") + x.in.plate + QStringLiteral("\\") +
                                    x.in.driver + QStringLiteral("\\Yakıt Alımı");
        for (const PurchaseLine& pl : purchases_) {
            const FuelLine& l = pl.line;
            x.writingRow = l.row + 1;
            QStringList& out = fuelRow(x, l.row);
            QString number = out[fuelcol::Number].trimmed();
            if (number.isEmpty()) {
                number = drawFuelNumber(x);
                billing::invoicing::store::saveInvoiceExtras(x.c, {number, 0, 0, 0, 0, std::nullopt});
                out[fuelcol::Number] = number;
            }
            if (out[fuelcol::Amount].trimmed().isEmpty()) out[fuelcol::Amount] = QStringLiteral("0");

            core::Posting p = fuelGoods(l, number, description, cell(x.in.fuel[l.row], fuelcol::Text).trimmed(), true);
            p.debit = {l.item.service ? 0 : purchaseClass(*debitClass_), l.item.Stok_Grubu, l.item.SID2};
            p.credit = pl.firm;
            p.documentType = 8;
            p.transactionType = 6;
            p.amountLocal = core::roundToPattern(l.amount, core::formats().LocalPriceFormat);
            const qint64 entry = pl.posted ? x.write->rewrite(*pl.posted, p, core::Kind::OrderGoodsLine)
                                           : core::post(x.c, p, core::Kind::OrderGoodsLine);
            out[fuelcol::Purchase] = QString::number(entry);
        }
    }

private:
    std::optional<QString> debitClass_;
    std::vector<PurchaseLine> purchases_;
    std::vector<std::pair<int, qint64>> cancels_;
};

}  // namespace

std::unique_ptr<Stage> fuelPurchaseStage() { return std::make_unique<YKTALISSIP>(); }

}  // namespace shipment::save::detail
