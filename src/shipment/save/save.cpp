#include "shipment/save/save.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/elsewhere.h"
#include "core/money.h"
#include "core/transport.h"
#include "documents/carnets/store.h"
#include "masterdata/accounts/store.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "platform/text/input.h"
#include "platform/text/turkish.h"
#include "shipment/save/stages.h"
#include "shipment/store_cards.h"
#include "shipment/store_changed.h"
#include "shipment/store_costs.h"
#include "shipment/store_invoicing.h"
#include "shipment/store_kinds.h"
#include "shipment/store_lines.h"
#include "shipment/columns.h"

namespace shipment::save {

namespace {

std::function<void(const char*)>& saveStepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

const QString InvalidNumberText = QStringLiteral("Sefer No Geçersiz. Lütfen Kontrol Ediniz.");

Refusal headerRefusal(const QString& message, HeaderBox box = HeaderBox::None) {
    Refusal r = detail::refusal(message, Tab::Lines, 0);
    r.box = box;
    return r;
}

QString tooLong(const char* label) {
    return QString::fromUtf8(label) + QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(TextColumnSize);
}

// The header texts the load lines store, with their labels and boxes.
struct HeaderText {
    QString ShipmentSnapshot::*field;
    const char* label;
    HeaderBox box;
};
constexpr HeaderText headerTexts[] = {
    {&ShipmentSnapshot::plate, "Plaka", HeaderBox::Plate},
    {&ShipmentSnapshot::trailerPlate, "Plaka 2", HeaderBox::TrailerPlate},
    {&ShipmentSnapshot::driver, "Şoför", HeaderBox::Driver},
    {&ShipmentSnapshot::carnet, "Karne No.", HeaderBox::Carnet},
    {&ShipmentSnapshot::container, "Konteyner No.", HeaderBox::Container},
    {&ShipmentSnapshot::containerSerial, "Seri No.", HeaderBox::ContainerSerial},
    {&ShipmentSnapshot::containerType, "Konteyner Tipi", HeaderBox::ContainerType},
    {&ShipmentSnapshot::position, "Poz.No.", HeaderBox::Position},
};

// The load line cells stored as text, with the labels of their editor boxes.
constexpr std::pair<int, const char*> lineTexts[] = {
    {columns::grid1::Sender, "Gönderen Ünvanı"},
    {columns::grid1::Receiver, "Alıcı Ünvanı"},
    {columns::grid1::LoadPlace, "Çıkış Ülke"},
    {columns::grid1::LoadCity, "Çıkış Şehir"},
    {columns::grid1::UnloadPlace, "Varış Ülke"},
    {columns::grid1::UnloadCity, "Varış Şehir"},
    {columns::grid1::Goods, "Yük Cinsi"},
    {columns::grid1::Unit, "Birim"},
    {columns::grid1::PriceCurrency, "P.Birim"},
    {columns::grid1::WaybillNo, "Karne No."},
    {columns::grid1::ExitCustoms, "Çıkış Gümrüğü"},
    {columns::grid1::ExitCustomsAddress, "Çıkış Gümrüğü Adresi"},
    {columns::grid1::ArrivalCustoms, "Varış Gümrüğü"},
    {columns::grid1::ArrivalCustomsAddress, "Varış Gümrüğü Adresi"},
    {columns::grid1::Intermediary, "Aracı Firma"},
};

// A text without control characters, the text itself when it holds none.
void dropControls(QString& t) {
    if (!t.isEmpty() && std::none_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.category() == QChar::Other_Control; }))
        return;
    t = text::withoutControls(t);
}

// The snapshot without control characters in any text: a NUL pasted into a
// box neither reaches a row nor keeps a name from being found.
ShipmentSnapshot withoutControls(const ShipmentSnapshot& typed) {
    ShipmentSnapshot s = typed;
    dropControls(s.transportType);
    for (const HeaderText& h : headerTexts) dropControls(s.*h.field);
    for (ShipmentSnapshot::Grid* grid : {&s.lines, &s.expenses, &s.advances, &s.fuel})
        for (QStringList& row : *grid)
            for (QString& cell : row) dropControls(cell);
    return s;
}

}  // namespace

std::optional<Refusal> checkShipmentTexts(const ShipmentSnapshot& s) {
    // Only a type of the list is stored: its number alone would let 0, 12 or -3 in.
    const QString type = text::withoutControls(s.transportType).trimmed();
    if (type.isEmpty() || !core::transportTypes().contains(type))
        return headerRefusal(QStringLiteral("Lütfen Taşıma Türü Seçiniz."), HeaderBox::TransportType);
    if (s.plate.isEmpty()) return headerRefusal(QStringLiteral("Lütfen Araç Bilgilerini Giriniz"), HeaderBox::Plate);
    if (s.driver.isEmpty()) return headerRefusal(QStringLiteral("Lütfen Şoför Bilgilerini Giriniz"), HeaderBox::Driver);
    if (s.lines.empty() || detail::cell(s.lines.front(), columns::grid1::Sender).isEmpty())
        return headerRefusal(QStringLiteral("Lütfen Sevkiyat Bilgilerini Giriniz"));
    for (const HeaderText& h : headerTexts)
        if (!text::forColumn(s.*h.field, TextColumnSize)) return headerRefusal(tooLong(h.label), h.box);
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        for (const auto& [col, label] : lineTexts)
            if (!text::forColumn(detail::cell(s.lines[i], col), TextColumnSize))
                return detail::refusal(tooLong(label), Tab::Lines, int(i) + 1, col);
    return std::nullopt;
}

namespace {

// Whether any grid row carries the entry number of a stored posting (load
// lines, expenses with their VAT and payments, advances, fuel purchases and issues).
bool carriesEntryNumbers(const ShipmentSnapshot& s) {
    const auto any = [](const ShipmentSnapshot::Grid& grid, std::initializer_list<int> cols) {
        for (const QStringList& row : grid)
            for (int col : cols)
                if (!detail::cell(row, col).trimmed().isEmpty()) return true;
        return false;
    };
    using namespace columns;
    return any(s.lines, {grid1::EntryNo}) ||
           any(s.expenses, {grid2::ExpenseEntry, grid2::VatEntry, grid2::PaymentEntry}) ||
           any(s.advances, {grid3::Entry}) || any(s.fuel, {grid4::Purchase, grid4::Issue});
}

// One save, one shipment: the number in the box is the one this window loaded
// or saved, or, while no grid row carries a stored posting's number, empty (a
// new shipment) or a whole number no stored shipment has. A window showing a
// saved shipment under another number would move that shipment's costs.
std::optional<Refusal> checkNumber(db::Connection& c, const ShipmentSnapshot& s, const core::BasisWrite& w,
                                   qint64& number) {
    const QString typed = s.number.trimmed();
    number = 0;
    bool whole = typed.isEmpty();
    if (!whole) number = typed.toLongLong(&whole);
    if (!whole || number < 0 || (!typed.isEmpty() && number == 0)) return headerRefusal(InvalidNumberText);
    if (!typed.isEmpty() && typed == s.knownNumber.trimmed()) {
        // The shipment this window loaded or saved: its rows are held by the basis.
        w.requireHolds(store::rows::LoadLines, number);
        return std::nullopt;
    }
    if (carriesEntryNumbers(s)) return headerRefusal(InvalidNumberText);
    if (number > 0 && store::shipmentExists(c, number)) return headerRefusal(InvalidNumberText);
    return std::nullopt;
}

// The rates: a rate the cost lines post with (expenses and advances in USD or
// EURO) is read and must pass the money rule; a rate box no line posts with is
// not required to hold a number, and stores 0 when it holds none.
std::optional<Refusal> readRates(detail::Context& x) {
    const auto usd = detail::cellNumber(x.in.usdRate);
    const auto euro = detail::cellNumber(x.in.euroRate);
    bool postsUsd = false, postsEuro = false;
    const auto note = [&](const QString& currency) {
        const auto posted = detail::cellCurrency(currency);
        postsUsd = postsUsd || posted == core::Currency::USD;
        postsEuro = postsEuro || posted == core::Currency::EURO;
    };
    for (const QStringList& row : x.in.expenses) note(detail::cell(row, columns::grid2::Currency));
    for (const QStringList& row : x.in.advances) note(detail::cell(row, columns::grid3::Currency));
    if (const auto text = postsUsd ? core::rateRefusal(core::Currency::USD, usd) : std::nullopt) {
        Refusal r = headerRefusal(*text);
        r.box = HeaderBox::UsdRate;
        return r;
    }
    if (const auto text = postsEuro ? core::rateRefusal(core::Currency::EURO, euro) : std::nullopt) {
        Refusal r = headerRefusal(*text);
        r.box = HeaderBox::EuroRate;
        return r;
    }
    x.usdRate = usd.value_or(0);
    x.euroRate = euro.value_or(0);
    return std::nullopt;
}

// A vehicle box: the vehicle the plate shown stood for when the load or the
// last save read it, by its ID (its plate changed at another workstation
// meanwhile or not); a plate typed anew is looked up as `typed`. Nullopt in
// `id` for a plate that names no live vehicle; a refusal for a vehicle held
// by its ID that another workstation deleted meanwhile.
std::optional<Refusal> findVehicle(detail::Context& x, const QString& plate, const QString& typed, HeaderBox box,
                                   std::optional<qint64>& id) {
    id.reset();
    if (const auto shown = x.in.shown.vehicles.constFind(plate); shown != x.in.shown.vehicles.cend()) {
        if (!fleet::store::vehicleIsLive(x.c, shown.value()))
            return headerRefusal(core::deletedElsewhere(QStringLiteral("Araç (%1)").arg(plate.trimmed()),
                                                        core::Undone::Save,
                                                        QStringLiteral("Lütfen Araç Bilgilerini Kontrol Ediniz.")),
                                 box);
        id = shown.value();
        return std::nullopt;
    }
    id = fleet::store::liveVehicleIdByPlate(x.c, typed);
    return std::nullopt;
}

// The header's lookups: the driver (its own message; a name shown as read is
// found by its ID), the tractor (it must be a live vehicle) and the trailer
// (0 when the plate names none); a vehicle shown as read is found by its ID.
std::optional<Refusal> findHeader(detail::Context& x) {
    // The name still shown as the load or the last save read it: its driver,
    // renamed at another workstation meanwhile or not, while he is live.
    std::optional<qint64> driver;
    if (const auto shown = x.in.shown.drivers.constFind(x.in.driver); shown != x.in.shown.drivers.cend())
        if (fleet::store::driver(x.c, shown.value())) driver = shown.value();
    if (!driver) driver = fleet::store::liveDriverNamed(x.c, x.in.driver.trimmed());
    if (!driver) return headerRefusal(QStringLiteral("Lütfen Şoför Bilgisini Kontrol Ediniz."), HeaderBox::Driver);
    x.driverId = *driver;
    std::optional<qint64> vehicle;
    if (auto refused = findVehicle(x, x.in.plate, x.in.plate, HeaderBox::Plate, vehicle)) return refused;
    if (!vehicle) return headerRefusal(QStringLiteral("Araç Bilgisi Bulunamadı."), HeaderBox::Plate);
    x.vehicleId = *vehicle;
    x.trailerId = 0;
    if (!x.in.trailerPlate.trimmed().isEmpty()) {
        std::optional<qint64> trailer;
        if (auto refused =
                findVehicle(x, x.in.trailerPlate, x.in.trailerPlate.trimmed(), HeaderBox::TrailerPlate, trailer))
            return refused;
        x.trailerId = trailer.value_or(0);
    }
    return std::nullopt;
}

// "<weight> Kg. Yük <number> Sefer No ile ..." from the first stored line whose
// goods are known; empty when none is.
QString closingMessage(detail::Context& x) {
    const auto first = store::firstLineWithGoods(x.c, x.shipmentNumber);
    if (!first) return {};
    const QString head = x.in.totalWeight + QStringLiteral(" Kg. Yük ") + QString::number(x.shipmentNumber);
    if (first->Grupaj == 1) return head + QStringLiteral(" Sefer No ile Grupaj Olarak Kaydedilmiştir.");
    return head + QStringLiteral(" Sefer No ile ") + first->Mal_Kodu + QLatin1Char(' ') + first->Mal_Bilgisi +
           QStringLiteral(" Tanımıyla Kaydedilmiştir.");
}

}  // namespace

void setSaveStepHook(std::function<void(const char*)> hook) { saveStepHook() = std::move(hook); }

QList<int> missingTransactionTypes(db::Connection& c, const ShipmentSnapshot& s) {
    bool vat = false, bought = false;
    for (const QStringList& row : s.expenses)
        vat = vat || detail::cellNumber(detail::cell(row, columns::grid2::VatRate)).value_or(0) > 0;
    for (const QStringList& row : s.fuel) bought = bought || !detail::cell(row, columns::grid4::Firm).trimmed().isEmpty();
    QList<int> needed;
    if (vat) needed << 7;
    if (bought) needed << 6;
    if (!s.fuel.empty()) needed << 25;
    QList<int> missing;
    for (int code : needed)
        if (!core::transactionTypeDebit(c, code)) missing << code;
    return missing;
}

namespace {

// A trip expense whose posting another tool removed, its VAT or payment left
// live: the window cannot show it, and a save would leave them standing alone
// for good. The save is refused naming it and saying what to do: the
// shipment's "Sil" takes that VAT and payment with it, once the shipment's
// invoice (which "Sil" refuses) is taken off.
std::optional<Refusal> expenseWithoutPosting(db::Connection& c, qint64 number) {
    if (number <= 0) return std::nullopt;
    const std::vector<store::Expense> orphans = store::tripExpensesWithoutPosting(c, number);
    if (orphans.empty()) return std::nullopt;
    const store::Expense& e = orphans.front();
    // "Sil" refuses a shipment with an invoiced line: its invoice goes first.
    const std::optional<QString> invoice = store::firstInvoiceOf(c, number);
    const QString first = !invoice ? QString()
                          : invoice->isEmpty()
                              ? QStringLiteral("Önce seferin faturasını iptal ediniz; ardından ")
                              : QStringLiteral("Önce seferin %1 No.lu faturasını iptal ediniz; ardından ").arg(*invoice);
    return detail::refusal(
        QStringLiteral("Sefer masrafının muhasebe kaydı silinmiş; KDV ya da ödeme kaydı duruyor (Evrak No: %1, "
                       "Tarih: %2). Sefer kaydedilemez. %3\"Sil\" ile seferi bu KDV ve ödeme kayıtlarıyla "
                       "birlikte silip yeniden giriniz.")
            .arg(e.Evrak_No, e.tarih ? text::displayDate(*e.tarih) : QString(), first),
        Tab::Expenses, 0);
}

// The grid column of a posting field the door refused, on the tab being written.
int refusedColumn(const ShipmentSnapshot& s, Tab tab, int row, const QString& field) {
    namespace f = core::field;
    switch (tab) {
    case Tab::Lines: {
        if (field != f::Debit) return -1;
        const QString debtor = detail::cell(s.lines.size() >= std::size_t(row) && row > 0 ? s.lines[row - 1] : QStringList(),
                                            columns::grid1::Debtor);
        return debtor == QLatin1String("A")   ? columns::grid1::Receiver
               : debtor == QLatin1String("R") ? columns::grid1::Intermediary
                                              : columns::grid1::Sender;
    }
    case Tab::Expenses:
        if (field == f::Debit || field == f::Credit) return columns::grid2::Supplier;
        if (field == f::Vat) return columns::grid2::VatRate;
        if (field == f::AmountLocal || field == f::AmountCurrency1 || field == f::AmountCurrency2)
            return columns::grid2::Gross;
        return -1;
    case Tab::Advances:
        if (field == f::Debit || field == f::Credit) return columns::grid3::Account;
        if (field == f::AmountLocal) return columns::grid3::AmountYtl;
        if (field == f::AmountCurrency1) return columns::grid3::AmountUsd;
        if (field == f::AmountCurrency2) return columns::grid3::AmountEuro;
        return -1;
    case Tab::Fuel:
        if (field == f::Debit) return columns::grid4::Charged;
        if (field == f::Credit) return columns::grid4::Firm;
        if (field == f::StockCode) return columns::grid4::Item;
        if (field == f::UnitPrice) return columns::grid4::UnitPrice;
        if (field == f::AmountLocal) return columns::grid4::Amount;
        if (field.startsWith(QLatin1String("qty"))) return columns::grid4::Quantity;
        return -1;
    }
    return -1;
}

// The cell of the first trip expense, advance or fuel row whose posting reads
// otherwise than the basis noted (changed, cancelled or gone at another
// workstation), as the refusal's message names that row: the row's cell that
// shows the posting (the expense's gross, its VAT, its payment; the advance's
// YTL amount; the fuel line's amount). Nullopt when the message names
// another part or no such row is found.
std::optional<Refusal> changedCostCell(db::Connection& c, const ShipmentSnapshot& s, const QString& message) {
    struct Cell {
        Tab tab;
        int row, column;
        qint64 entry;
        const char* part;
    };
    std::vector<Cell> cells;
    const auto take = [&](const ShipmentSnapshot::Grid& grid, Tab tab, const char* part,
                          std::initializer_list<std::pair<int, int>> entryAndShown) {
        for (std::size_t i = 0; i < grid.size(); ++i)
            for (const auto& [entryColumn, shownColumn] : entryAndShown) {
                bool whole = false;
                const qint64 entry = detail::cell(grid[i], entryColumn).trimmed().toLongLong(&whole);
                if (whole && entry > 0 && s.basis.holdsPosting(entry))
                    cells.push_back({tab, int(i) + 1, shownColumn, entry, part});
            }
    };
    using namespace columns;
    take(s.expenses, Tab::Expenses, "Sefer Masrafı",
         {{grid2::ExpenseEntry, grid2::Gross}, {grid2::VatEntry, grid2::VatAmount}, {grid2::PaymentEntry, grid2::PaymentMode}});
    take(s.advances, Tab::Advances, "Avans Satırı", {{grid3::Entry, grid3::AmountYtl}});
    take(s.fuel, Tab::Fuel, "Yakıt Satırı", {{grid4::Purchase, grid4::Amount}, {grid4::Issue, grid4::Amount}});
    if (cells.empty()) return std::nullopt;
    QList<qint64> entries;
    for (const Cell& k : cells) entries << k.entry;
    const QHash<qint64, core::EntryStamp> now = core::entryStamps(c, entries);
    for (const Cell& k : cells) {
        if (now.value(k.entry) == s.basis.postingStamp(k.entry)) continue;
        if (!message.startsWith(QStringLiteral("%1. %2").arg(k.row).arg(QString::fromUtf8(k.part)))) return std::nullopt;
        return Refusal{message, 0, k.tab, k.row, k.column};
    }
    return std::nullopt;
}

// The window's rows by the entry numbers they carry, for a refusal to name.
store::ShownRows shownRows(const ShipmentSnapshot& s) {
    store::ShownRows rows;
    const auto take = [](QHash<qint64, int>& to, const ShipmentSnapshot::Grid& grid, std::initializer_list<int> cols) {
        for (std::size_t i = 0; i < grid.size(); ++i)
            for (int col : cols) {
                bool whole = false;
                const qint64 entry = detail::cell(grid[i], col).trimmed().toLongLong(&whole);
                if (whole && entry > 0 && !to.contains(entry)) to.insert(entry, int(i) + 1);
            }
    };
    using namespace columns;
    take(rows.lines, s.lines, {grid1::EntryNo});
    take(rows.expenses, s.expenses, {grid2::ExpenseEntry});
    take(rows.advances, s.advances, {grid3::Entry});
    take(rows.fuel, s.fuel, {grid4::Purchase, grid4::Issue});
    return rows;
}

// Whether the carnet's hand-out (its tractor, dispatch date and driver) differs
// from the one a line of the shown shipment was loaded or last saved with: a
// save that changed none of them leaves the carnet register as it stands (the
// carnet window may have handed the carnet on meanwhile).
bool handOutChanged(const detail::Context& x, const QString& carnet) {
    store::LoadLine now;
    now.irs_Tarih = x.in.dispatchDate;
    const QVariant day = store::kinds::values(now).value(QStringLiteral("irs_Tarih"));
    for (const core::Values& line : x.in.shown.lines)
        if (core::sameValue(line.value(QStringLiteral("irs_No")), carnet) &&
            core::sameValue(line.value(QStringLiteral("Arac_No")), x.vehicleId) &&
            core::sameValue(line.value(QStringLiteral("Sofor_Kod")), x.driverId) &&
            core::sameValue(line.value(QStringLiteral("irs_Tarih")), day))
            return false;
    return true;
}

// The save inside its transaction; a refusal of the ledger's door is thrown
// out of it, which rolls everything back.
void saveInTransaction(db::Connection& c, const ShipmentSnapshot& s, SaveOutcome& out, Tab& writing, int& row);

}  // namespace

SaveOutcome saveShipment(db::Connection& c, const ShipmentSnapshot& asTyped) {
    const ShipmentSnapshot s = withoutControls(asTyped);
    SaveOutcome out;
    out.lines = s.lines;
    out.expenses = s.expenses;
    out.advances = s.advances;
    out.fuel = s.fuel;
    if ((out.refusal = checkShipmentTexts(s))) return out;
    Tab writing = Tab::Lines;
    int row = 0;
    try {
        saveInTransaction(c, s, out, writing, row);
    } catch (const core::PostingRefused& refused) {
        // Rolled back: the window keeps its rows as they were.
        QString message = refused.refusal.message;
        if (dynamic_cast<const core::PostingChangedElsewhere*>(&refused) && message == core::ChangedElsewhereMessage) {
            // Changed at another workstation: named as the window shows it.
            bool whole = false;
            qint64 number = s.knownNumber.trimmed().toLongLong(&whole);
            if (!whole) number = s.number.trimmed().toLongLong();
            message = store::changedElsewhereMessage(c, s.basis, number, store::RefusedAct::Save, shownRows(s));
        }
        SaveOutcome back;
        back.lines = s.lines;
        back.expenses = s.expenses;
        back.advances = s.advances;
        back.fuel = s.fuel;
        back.refusal = Refusal{message, 0, writing, row,
                               row > 0 ? refusedColumn(s, writing, row, refused.refusal.field) : -1};
        // A cost row's posting changed elsewhere: named at the row's cell that shows it.
        if (row == 0 && dynamic_cast<const core::PostingChangedElsewhere*>(&refused))
            if (const auto cell = changedCostCell(c, s, message)) back.refusal = cell;
        return back;
    }
    return out;
}

namespace {

void saveInTransaction(db::Connection& c, const ShipmentSnapshot& s, SaveOutcome& out, Tab& writing, int& row) {
    // First of all, before any read the save acts on: what the window shows
    // as stored is still as it was loaded or saved (its postings and its rows:
    // a line another workstation re-priced, invoiced or removed refuses).
    core::BasisWrite t(c, s.basis);
    detail::Context x{c, s, out};
    x.write = &t;
    qint64 typed = 0;
    if ((out.refusal = findHeader(x))) return;
    if ((out.refusal = checkNumber(c, s, t, typed))) return;
    if ((out.refusal = expenseWithoutPosting(c, typed))) return;
    if ((out.refusal = readRates(x))) return;

    // Every lookup of every step before the first write.
    std::unique_ptr<detail::Stage> stages[] = {detail::loadLineStage(), detail::expenseStage(),
                                               detail::advanceStage(), detail::fuelPurchaseStage(),
                                               detail::fuelIssueStage()};
    for (auto& stage : stages)
        if ((out.refusal = stage->plan(x))) return;

    const QString carnet = s.carnet.trimmed();
    if (!carnet.isEmpty() && handOutChanged(x, carnet))
        documents::carnets::store::handOut(c, carnet, s.plate.trimmed(), s.dispatchDate, s.driver.trimmed());
    x.shipmentNumber = typed > 0 ? typed : store::nextShipmentNumber(c);
    x.newShipment = !store::shipmentExists(c, x.shipmentNumber);

    static const char* const names[] = {"lines", "expenses", "advances", "fuel-purchases", "fuel-issues"};
    static const Tab tabs[] = {Tab::Lines, Tab::Expenses, Tab::Advances, Tab::Fuel, Tab::Fuel};
    for (std::size_t i = 0; i < std::size(stages); ++i) {
        x.step(names[i]);
        writing = tabs[i];
        x.writingRow = 0;
        try {
            stages[i]->write(x);
        } catch (const core::PostingRefused&) {
            row = x.writingRow;
            throw;
        }
    }
    row = 0;

    x.step("rates");
    // The rates row, written in the rates the clerk changed since the load
    // (a box left as shown keeps the stored rate), added for a new shipment.
    const core::Values rates = store::kinds::values(store::Rates{x.shipmentNumber, x.usdRate, x.euroRate});
    const bool sameShipment =
        s.shown.rates && core::sameValue(s.shown.rates->value(QStringLiteral("Sefer_No")), x.shipmentNumber);
    store::kinds::writeRow(c, store::kinds::rates(), x.shipmentNumber, sameShipment ? &*s.shown.rates : nullptr, rates);
    out.shown.rates = rates;
    out.closingMessage = closingMessage(x);
    // The basis of what was written, read before the commit: no other desk's
    // change can slip in between and be taken for this save's.
    t.next() = shipmentBasis(c, x.shipmentNumber, out.lines, out.expenses, out.advances, out.fuel);
    // The names the saved grids show, with the keys this save found them under.
    out.shown.drivers.insert(s.driver, x.driverId);
    out.shown.vehicles.insert(s.plate, x.vehicleId);
    if (x.trailerId != 0) out.shown.vehicles.insert(s.trailerPlate, x.trailerId);
    for (const auto& [text, code] : x.goods) out.shown.goods.insert(text, code);
    x.step("commit");
    out.basis = t.commit();
    out.shipmentNumber = x.shipmentNumber;
}

}  // namespace

namespace detail {

void Context::step(const char* name) const {
    if (const auto& hook = saveStepHook()) hook(name);
}

QString cell(const QStringList& row, int col) { return row.value(col); }

std::optional<double> cellNumber(const QString& text, bool emptyIsZero) {
    if (text.trimmed().isEmpty()) return emptyIsZero ? std::optional<double>(0.0) : std::nullopt;
    return core::shownNumberIfAny(text);
}

std::optional<QDate> cellDate(const QString& text) { return text::parseDate(text.trimmed()); }

Refusal notFound(Tab tab, int row, int column) { return Refusal{QString(), err::NoCurrentRecord, tab, row, column}; }

Refusal refusal(const QString& message, Tab tab, int row, int column) { return Refusal{message, 0, tab, row, column}; }

// How a refusal names a cell: its row and its column's caption.
QString cellName(const CardCell& cell) {
    using namespace columns;
    QString row, column;
    switch (cell.tab) {
    case Tab::Lines:
        row = QStringLiteral("Yük Satırı");
        column = cell.column == grid1::Sender     ? QStringLiteral("Gönderen")
                 : cell.column == grid1::Receiver ? QStringLiteral("Alıcı")
                                                  : QStringLiteral("Aracı Firma");
        break;
    case Tab::Expenses:
        row = QStringLiteral("Sefer Masrafı");
        column = QStringLiteral("Alınan Firma");
        break;
    case Tab::Advances:
        row = QStringLiteral("Avans Satırı");
        column = QStringLiteral("Cari");
        break;
    case Tab::Fuel:
        row = QStringLiteral("Yakıt Satırı");
        column = cell.column == grid4::Firm   ? QStringLiteral("Petrol Firması")
                 : cell.column == grid4::Item ? QStringLiteral("Stok")
                                              : QStringLiteral("Cari Hesap");
        break;
    }
    return QStringLiteral("%1. %2, %3").arg(cell.row).arg(row, column);
}

namespace {

QList<RowCards> ShownNames::*heldRows(Tab tab) {
    switch (tab) {
    case Tab::Lines: return &ShownNames::lineCards;
    case Tab::Expenses: return &ShownNames::expenseCards;
    case Tab::Advances: return &ShownNames::advanceCards;
    case Tab::Fuel: return &ShownNames::fuelCards;
    }
    return &ShownNames::lineCards;
}

// The live card of a key, read once a save.
std::optional<store::NamedCard> liveCard(Context& x, const QString& key) {
    const auto known = x.liveCards.find(key);
    if (known != x.liveCards.end()) return known->second;
    return x.liveCards.emplace(key, store::liveCardById(x.c, key)).first->second;
}

}  // namespace

std::optional<QString> heldKey(const Context& x, const CardCell& cell) {
    const QList<RowCards>& rows = x.in.shown.*heldRows(cell.tab);
    if (cell.row < 1 || cell.row > rows.size()) return std::nullopt;
    const auto held = rows[cell.row - 1].constFind(cell.column);
    if (held == rows[cell.row - 1].cend() || held->title != cell.title || held->id.isEmpty()) return std::nullopt;
    return held->id;
}

void noteHeld(Context& x, const CardCell& cell, const QString& id) {
    QList<RowCards>& rows = x.out.shown.*heldRows(cell.tab);
    while (rows.size() < cell.row) rows.append(RowCards());
    rows[cell.row - 1].insert(cell.column, HeldCard{cell.title, id});
}

std::optional<Refusal> findCard(Context& x, const CardCell& cell, bool fullTitleToo, std::optional<FoundCard>& found) {
    found.reset();
    if (const auto key = heldKey(x, cell)) {
        const auto card = liveCard(x, *key);
        if (!card)
            return refusal(CardNotFound + QStringLiteral(" (%1: %2)").arg(cellName(cell), cell.title.trimmed()), cell.tab,
                           cell.row, cell.column);
        found = FoundCard{card->account, *key};
    } else {
        std::vector<store::NamedCard> cards = store::liveCardsTitled(x.c, cell.title, fullTitleToo);
        if (cards.empty() && cell.title.trimmed() != cell.title)
            cards = store::liveCardsTitled(x.c, cell.title.trimmed(), fullTitleToo);
        if (cards.empty()) return std::nullopt;
        if (cards.size() > 1) {
            std::vector<accounts::store::TitledCard> titled;
            for (const store::NamedCard& c : cards) titled.push_back({c.account, c.code});
            return refusal(accounts::store::sharedTitleRefusal(cell.title, titled, cellName(cell)), cell.tab, cell.row,
                           cell.column);
        }
        found = FoundCard{cards.front().account, cards.front().account.id};
    }
    noteHeld(x, cell, found->id);
    return std::nullopt;
}

QString heldSpelling(Context& x, const CardCell& cell, const Account& card, const QString& fallback) {
    if (const auto key = heldKey(x, cell))
        if (const auto held = liveCard(x, *key); held && held->account == card) return *key;
    return fallback;
}

std::optional<core::Currency> cellCurrency(const QString& text) {
    return core::currencyOf(text::upper(text.trimmed()));
}

}  // namespace detail

}  // namespace shipment::save
