// The driver advances (GRID3): one posting with its money line and one
// Avans_YD row per line. A new line is posted; a saved line whose posting is
// still live is rewritten in place under its number; a saved line whose
// posting is gone or marked deleted is posted anew and its Avans_YD row
// follows it to the new number, so the line is never lost on a later load.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "shipment/columns.h"
#include "shipment/save/stages.h"
#include "shipment/store_costs.h"
#include "shipment/store_kinds.h"

namespace shipment::save::detail {

namespace {

namespace grid3 = shipment::columns::grid3;

// One advance line as planned: every cell read, every lookup made.
struct AdvanceLine {
    int row = 0;                    // index into the grid
    QDate date;
    bool given = true;              // "AVANS"; any other type is a return
    double ytl = 0, usd = 0, euro = 0;
    QString currency;               // "YTL", "USD" or "EURO"
    Account card;                   // the account column's card, or the job-advance account
    std::optional<qint64> saved;    // the entry column: the posting of an earlier save
    bool live = false;              // that posting is live: rewritten, its number kept
    QString keptNumber;             // its document number
    std::optional<double> keptRate; // the rate it was posted with, while the line is unchanged
};

// Whether a line's amounts are those its posting holds, each at its currency's decimals.
bool samePostedAmounts(Context& x, const AdvanceLine& l, const store::PostedMoney& posted) {
    if (cellCurrency(posted.currency) != cellCurrency(l.currency)) return false;
    const std::pair<double, double> pairs[] = {{l.ytl, posted.ytl}, {l.usd, posted.usd}, {l.euro, posted.euro}};
    const core::Currency currencies[] = {core::Currency::YTL, core::Currency::USD, core::Currency::EURO};
    for (int k = 0; k < 3; ++k) {
        const QString pattern = core::amountPattern(x.c, currencies[k]);
        if (!(core::Amount::ofPattern(pairs[k].first, pattern) == core::Amount::ofPattern(pairs[k].second, pattern)))
            return false;
    }
    return true;
}

std::optional<double> advanceAmount(const QStringList& row, int col) { return cellNumber(cell(row, col)); }

class AVANSISLE final : public Stage {
public:
    std::optional<Refusal> plan(Context& x) override {
        lines_.clear();
        for (int i = 0; i < int(x.in.advances.size()); ++i) {
            const QStringList& row = x.in.advances[i];
            if (cell(row, grid3::Date).isEmpty()) break;
            const int gridRow = i + 1;
            const Refusal badCell{QString(), err::TypeMismatch, Tab::Advances, gridRow};
            AdvanceLine l;
            l.row = i;
            const auto date = cellDate(cell(row, grid3::Date));
            const auto ytl = advanceAmount(row, grid3::AmountYtl), usd = advanceAmount(row, grid3::AmountUsd),
                       euro = advanceAmount(row, grid3::AmountEuro);
            if (!date || !ytl || !usd || !euro) return badCell;
            l.date = *date;
            l.ytl = *ytl;
            l.usd = *usd;
            l.euro = *euro;
            l.given = cell(row, grid3::Kind) == QLatin1String("AVANS");
            // The currency as shown: a stored "usd" is USD and keeps its spelling.
            l.currency = cell(row, grid3::Currency).trimmed();
            if (!cellCurrency(l.currency)) return badCell;
            // The amount of the line's currency changes hands: above 0; the
            // others are its conversions, never below 0. A line an earlier
            // build stored otherwise loads, and its save names the cell.
            const core::Currency own = *cellCurrency(l.currency);
            const std::pair<double, int> amounts[] = {
                {l.ytl, grid3::AmountYtl}, {l.usd, grid3::AmountUsd}, {l.euro, grid3::AmountEuro}};
            for (int k = 0; k < 3; ++k) {
                const bool isOwn = k == int(own == core::Currency::YTL ? 0 : own == core::Currency::USD ? 1 : 2);
                const auto no = isOwn ? core::amountRefusal(amounts[k].first) : core::sizeRefusal(amounts[k].first);
                if (no) return refusal(*no, Tab::Advances, gridRow, amounts[k].second);
            }
            const QString title = cell(row, grid3::Account);
            if (title.trimmed().isEmpty()) {
                l.card = core::accounts::JobAdvances;
            } else {
                std::optional<FoundCard> card;
                if (auto refused = findCard(x, {Tab::Advances, gridRow, grid3::Account, title}, false, card))
                    return refused;
                if (!card) return refusal(CardNotFound, Tab::Advances, gridRow, grid3::Account);
                l.card = card->account;
            }
            const QString key = cell(row, grid3::Entry).trimmed();
            if (!key.isEmpty()) {
                bool whole = false;
                l.saved = key.toLongLong(&whole);
                if (!whole) return badCell;
                if (const core::EntryState posting = x.write->entryState(*l.saved); posting.live) {
                    // A live header without its money line cannot be rewritten.
                    if (!posting.moneyLine) return notFound(Tab::Advances, gridRow);
                    l.live = true;
                    l.keptNumber = posting.documentNumber.trimmed();
                    // Unchanged, the line keeps the rate it was posted with
                    // whatever the rate box says now.
                    if (const auto posted = store::postedMoney(*x.write, x.c, *l.saved);
                        posted && posted->rate > 0 && samePostedAmounts(x, l, *posted))
                        l.keptRate = posted->rate;
                }
            }
            // A new or changed foreign line's YTL amount is its own amount at
            // the header's rate (a rate changed after the line was added leaves
            // it behind).
            if (own != core::Currency::YTL && !l.keptRate)
                if (const auto no = core::conversionRefusal(
                        l.ytl, own == core::Currency::USD ? l.usd : l.euro,
                        core::postingRate(own, x.usdRate, x.euroRate),
                        core::decimalsOfPattern(core::amountPattern(x.c, core::Currency::YTL)),
                        core::decimalsOfPattern(core::amountPattern(x.c, own))))
                    return refusal(*no, Tab::Advances, gridRow, grid3::AmountYtl);
            lines_.push_back(l);
        }
        return std::nullopt;
    }

    void write(Context& x) override {
        const QString start = x.in.plate + QStringLiteral(" / S.No: ") + x.numberText();
        // New lines take the number of the line above them; the first one
        // without a number above draws one, and so does a line posted anew.
        QString held;
        for (const AdvanceLine& l : lines_) {
            x.writingRow = l.row + 1;
            if (l.live)
                held = l.keptNumber;
            else if (l.saved || held.isEmpty())
                held = QStringLiteral("K") + QString::number(core::NextDocumentNumber(x.c, QStringLiteral("K"), true));

            const core::Currency currency = cellCurrency(l.currency).value_or(core::Currency::YTL);
            const core::Posting p{
                .date = l.date,
                .debit = l.given ? l.card : core::accounts::Cash,
                .credit = l.given ? core::accounts::Cash : l.card,
                .documentType = 23,
                .documentNumber = held,
                .transactionType = l.given ? 63 : 64,
                .description = start + (l.given ? QStringLiteral("/ V.AVANS ") : QStringLiteral("/ A.İADE")),
                .currency = currency,
                .rate = l.keptRate && currency != core::Currency::YTL ? *l.keptRate
                                                                      : core::postingRate(currency, x.usdRate, x.euroRate),
                .dueDate = l.date,
                .amountLocal = l.ytl,
                .amountCurrency1 = l.usd,
                .amountCurrency2 = l.euro};
            const qint64 entry = l.live ? x.write->rewrite(*l.saved, p, core::Kind::MoneyLine)
                                        : core::post(x.c, p, core::Kind::MoneyLine);

            QStringList& out = x.out.advances[l.row];
            while (out.size() < 8) out << QString();
            out[0] = QString::number(entry);
            // The row of the line's earlier posting (a line posted anew takes
            // it over, its Kayit_No the new one), written in the columns whose
            // value differs from what this save would have written right after
            // the load; a new line adds its row.
            const core::Values now = store::kinds::values(store::Advance{
                entry, x.shipmentNumber, l.ytl, l.currency, l.given ? QStringLiteral("B") : QStringLiteral("A")});
            const auto loaded = l.saved ? x.in.shown.advances.constFind(*l.saved) : x.in.shown.advances.cend();
            store::kinds::writeRow(x.c, store::kinds::advance(), l.saved ? *l.saved : entry,
                                   loaded != x.in.shown.advances.cend() ? &*loaded : nullptr, now);
            x.out.shown.advances.insert(entry, now);
        }
    }

private:
    std::vector<AdvanceLine> lines_;
};

}  // namespace

std::unique_ptr<Stage> advanceStage() { return std::make_unique<AVANSISLE>(); }

}  // namespace shipment::save::detail
