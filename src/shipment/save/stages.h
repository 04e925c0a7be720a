#pragma once
// The steps of a shipment save, inside its one transaction. Each step is a
// Stage with two halves: plan() makes every lookup and reads every cell it will
// need, writing nothing and drawing no number; write() then stores its rows and
// postings and writes the numbers it gave into the outcome's grid rows. The save
// plans every step before the first write, so a refusal leaves nothing behind.
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "core/ledger.h"
#include "core/money.h"
#include "shipment/save/save.h"
#include "masterdata/accounts/itemstore.h"
#include "shipment/store_cards.h"

namespace db { class Connection; }

namespace shipment::save::detail {

// A posting account: class, group and account id.
using Account = core::PostingAccount;

// What every step shares in one save.
struct Context {
    db::Connection& c;
    const ShipmentSnapshot& in;
    SaveOutcome& out;           // grid rows as saved; steps write their numbers here

    // Known after planning (the header's lookups), before any write.
    qint64 vehicleId = 0;       // CmbPlk
    qint64 trailerId = 0;       // CmbPlk2, 0 none
    qint64 driverId = 0;        // CmbSfr
    double usdRate = 0, euroRate = 0;

    // Known when the writes begin.
    qint64 shipmentNumber = 0;
    QString numberText() const { return QString::number(shipmentNumber); }
    bool newShipment = true;    // no stored row had the number ("YENI")

    // The step hook of save.h, called with the step's name.
    void step(const char* name) const;
    // The grid row (from 1) whose postings the writing step is posting, so a
    // refusal of the ledger's door names it; 0 outside the lines.
    int writingRow = 0;

    // Lookups made once per save.
    // The code of each country name typed anew, looked up once a save.
    std::map<QString, std::optional<QString>> places;
    // Whether each country code a cell held still stands, asked once a save
    // (a save writes no country).
    std::map<QString, bool> standingPlaces;
    // The goods code each load line's goods text was saved under.
    std::map<QString, QString> goods;
    // The live card of each key a cell held, as the save found it (a save
    // writes no card: one read a key).
    std::map<QString, std::optional<store::NamedCard>> liveCards;
    // Likewise the fuel items by code ("c" + code) and by name ("n" + name),
    // the warehouses by code, and what the goods check said of a code shown
    // as a text (a save writes no item, warehouse or goods).
    std::map<QString, std::optional<accounts::store::PostingItem>> liveItems;
    std::map<QString, std::optional<accounts::store::Warehouse>> warehouses;
    std::map<std::pair<QString, QString>, std::optional<QString>> goneGoods;

    // The save's write, standing on the shipment's basis: the rewrite of a
    // posting the window shows and the cancel of one it takes out.
    core::BasisWrite* write = nullptr;
};

class Stage {
public:
    virtual ~Stage() = default;
    // Every lookup of the step; a refusal names the tab and row at fault.
    virtual std::optional<Refusal> plan(Context& x) = 0;
    // The step's rows and postings; failures throw AppError.
    virtual void write(Context& x) = 0;
};

// The steps in the order the save writes them.
std::unique_ptr<Stage> loadLineStage();        // lines with their revenue headers
std::unique_ptr<Stage> expenseStage();         // trip expenses, their VAT and payments
std::unique_ptr<Stage> advanceStage();         // AVANSISLE: driver advances
std::unique_ptr<Stage> fuelPurchaseStage();    // YKTALISSIP: fuel bought from petrol firms
std::unique_ptr<Stage> fuelIssueStage();       // YKTDGRSATIS: fuel issued or charged

// ---- what every step uses ----

// A grid cell, "" past the row's end.
QString cell(const QStringList& row, int col);
// A cell's number in the users' format; nullopt when it is no number. An empty
// cell is 0 when emptyIsZero.
std::optional<double> cellNumber(const QString& text, bool emptyIsZero = true);
// A cell's date; nullopt when it is no date.
std::optional<QDate> cellDate(const QString& text);
// A refusal that reports error 3021 (nothing found) at a grid row, or shows a message.
Refusal notFound(Tab tab, int row, int column = -1);
Refusal refusal(const QString& message, Tab tab, int row, int column = -1);

// A line's card (debtor, supplier, advance account) that is not, or no longer, a live card.
inline const QString CardNotFound = QStringLiteral("Cari Hesap Bulunamadı.");

// A grid cell that names a card: where it is and the title it shows.
struct CardCell {
    Tab tab;
    int row;        // grid row from 1
    int column;     // grid column
    QString title;  // the cell's text
};

// The card a cell names, as the save posts to it and stores it.
struct FoundCard {
    Account account;   // the live card's posting account, its id as the card stores it
    QString id;        // the id the row stores: the key the cell held, as it held it, else the card's
};

// The card of a cell. A cell that still shows the title its key was held with
// (ShownNames) names the card of that key, renamed since or not; a card no
// longer live is refused, naming the cell's row and title. A title typed anew
// names the one live card with that short title (with `fullTitleToo` the full
// title as well); several live cards with it are never taken one for the
// other: refused, naming their codes. Nothing found and no refusal: no live
// card has the title (the caller refuses in its own words). Every cell's
// card, once found, is noted for the window's next save (SaveOutcome::shown).
std::optional<Refusal> findCard(Context& x, const CardCell& cell, bool fullTitleToo, std::optional<FoundCard>& found);

// The key a cell holds (ShownNames, per row) while it shows the title it was
// held with: a card's id, a fuel item's code.
std::optional<QString> heldKey(const Context& x, const CardCell& cell);
// The cell names the record of `key` for the window's next save.
void noteHeld(Context& x, const CardCell& cell, const QString& key);
// How a refusal names a cell: "<row>. <row kind>, <column caption>".
QString cellName(const CardCell& cell);

// The id a cell holds, as it holds it, when it names the live card `card`
// stands for; `fallback` otherwise (a row keeps the spelling of a key it stores).
QString heldSpelling(Context& x, const CardCell& cell, const Account& card, const QString& fallback);

// A currency cell read as the program reads the currency elsewhere: "YTL",
// "USD", "EURO" in either Turkish case, blanks around not counted.
std::optional<core::Currency> cellCurrency(const QString& text);

}  // namespace shipment::save::detail
