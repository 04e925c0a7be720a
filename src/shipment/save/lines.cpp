// The load lines of a save: one Sefer_H_Yd row per GRID1 line, each with its
// revenue header (debit the line's debtor, credit 600-01-001, no money line).
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/formats.h"
#include "core/money.h"
#include "core/places.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/columns.h"
#include "shipment/save/stages.h"
#include "shipment/store_kinds.h"
#include "shipment/store_lines.h"
#include "shipment/store_loading.h"

namespace shipment::save::detail {

namespace {

// GRID1's columns.
using namespace shipment::columns::grid1;

struct PlannedLine {
    store::LoadLine row;     // every column but the numbers and the groupage
    Account debtor;
    QDate postDate;
};

// The goods code of a goods text: its first five characters, blanks trimmed.
QString goodsCode(const QString& goodsText) { return goodsText.left(5).trimmed(); }

// Groupage: a line whose goods begin with "90", or whose goods differ in their
// first five characters from the first line's; an empty goods cell ends the scan.
bool shipmentIsGroupage(const ShipmentSnapshot::Grid& lines) {
    const QString reference = lines.empty() ? QString() : cell(lines.front(), Goods).trimmed().left(5);
    for (const QStringList& line : lines) {
        const QString goods = cell(line, Goods).trimmed();
        if (goods.startsWith(QLatin1String("90")) || (!goods.isEmpty() && goods.left(5) != reference)) return true;
        if (goods.isEmpty()) return false;
    }
    return false;
}

// Whether a country code a cell held still stands, read once a save.
bool placeStands(Context& x, const QString& code) {
    auto known = x.standingPlaces.find(code);
    if (known == x.standingPlaces.end())
        known = x.standingPlaces.emplace(code, core::countryNameByCode(x.c, code).has_value()).first;
    return known->second;
}

// The code of a line's country. A cell still showing the name its code was
// held with (the load, the last save) is the place of that code as the line
// stores it, blanks and all, while that code stands (the country renamed at
// another workstation since, or another country of its name); a name typed
// anew, or a code gone, is looked up by name once per save.
std::optional<QString> placeCodeOf(Context& x, const CardCell& place) {
    std::optional<QString> code;
    if (const auto held = heldKey(x, place); held && placeStands(x, held->trimmed())) {
        code = *held;
    } else {
        auto known = x.places.find(place.title);
        if (known == x.places.end()) known = x.places.emplace(place.title, core::placeCode(x.c, place.title)).first;
        code = known->second;
    }
    if (code) noteHeld(x, place, *code);
    return code;
}

class LoadLines final : public Stage {
public:
    std::optional<Refusal> plan(Context& x) override {
        const QString transport = x.in.transportType.trimmed().left(2).trimmed();
        for (std::size_t i = 0; i < x.in.lines.size(); ++i) {
            const QStringList& g = x.in.lines[i];
            const int row = int(i) + 1;
            PlannedLine p;
            if (auto refused = readLine(x, g, row, p)) return refused;
            p.row.Tasima_Tur = transport.toInt();
            planned_.push_back(std::move(p));
        }
        return std::nullopt;
    }

    void write(Context& x) override {
        const int groupage = shipmentIsGroupage(x.in.lines) ? 1 : 0;
        const QString carnet = x.in.carnet.trimmed();
        const QSet<qint64> stored = x.newShipment ? QSet<qint64>() : store::loadLineNumbers(x.c, x.shipmentNumber);
        const QVariant headDate = store::headShipmentDate(x.in.shown.lines);
        // The lines carry the same shipment date: compared with the head's once.
        std::optional<std::pair<QVariant, bool>> headShown;
        for (std::size_t i = 0; i < planned_.size(); ++i) {
            PlannedLine& line = planned_[i];
            x.writingRow = int(i) + 1;
            QStringList& shown = x.out.lines[i];
            // The revenue header: the debtor against 600-01-001, under the carnet.
            core::Posting p{.date = line.postDate,
                            .debit = line.debtor,
                            .credit = {600, QStringLiteral("01"), QStringLiteral("001")},
                            .documentType = 0,
                            .documentNumber = carnet,
                            .transactionType = 0};

            const QString entry = cell(shown, EntryNo).trimmed();
            const qint64 earlier = (x.newShipment || entry.isEmpty()) ? 0 : entry.toLongLong();
            // A row stored under a header that was already cancelled when the
            // window loaded it (an older tool left it so; a change since is
            // refused before this) is posted anew: the line the clerk saves counts.
            bool rewritable = earlier > 0 && stored.contains(earlier);
            if (rewritable) {
                const core::EntryState header = x.write->entryState(earlier);
                rewritable = header.live || !header.exists;
                // The header keeps its spelling of the carnet (another tool's letter case or blanks).
                if (store::sameStoredKey(header.documentNumber, carnet)) p.documentNumber = header.documentNumber;
            }
            const qint64 number = rewritable ? x.write->rewrite(earlier, p, core::Kind::Header)
                                             : core::post(x.c, p, core::Kind::Header);

            store::LoadLine& r = line.row;
            r.Kayit_No = number;
            r.Grupaj = groupage;
            r.Sefer_No = x.shipmentNumber;
            r.Arac_No = x.vehicleId;
            r.Arac_No2 = x.trailerId;
            r.Sofor_Kod = x.driverId;
            // A stored line is written in the columns whose value differs from
            // what this save would have written right after the load: what the
            // clerk did not change keeps its stored form. A header stored anew
            // (gone, or cancelled before) stands under another number: its
            // line follows it, the number among the changed columns.
            core::Values now = store::kinds::values(r);
            const auto loaded = x.in.shown.lines.constFind(earlier);
            const bool storedLine = earlier > 0 && stored.contains(earlier);
            // While the head shows the shipment date it showed at the load, a
            // stored line keeps its own (another date, none, a form no date).
            const QVariant day = now.value(QStringLiteral("tarih"));
            if (!headShown || headShown->first.typeId() != day.typeId() || headShown->first != day)
                headShown = std::pair{day, core::sameValue(day, headDate)};
            if (storedLine && loaded != x.in.shown.lines.cend() && headShown->second)
                now.insert(QStringLiteral("tarih"), loaded->value(QStringLiteral("tarih")));
            store::kinds::writeRow(x.c, store::kinds::loadLine(), storedLine ? earlier : number,
                                   loaded != x.in.shown.lines.cend() && storedLine ? &*loaded : nullptr, now);
            x.out.shown.lines.insert(number, now);

            while (shown.size() <= Intermediary) shown << QString();
            shown[EntryNo] = QString::number(number);
            if (shown[LoadAddress].trimmed().isEmpty()) shown[LoadAddress] = QStringLiteral("0");
            if (shown[UnloadAddress].trimmed().isEmpty()) shown[UnloadAddress] = QStringLiteral("0");
        }
    }

private:
    // Every cell of one line read and every name looked up, step by step in
    // the order a refusal names them; a refusal names the row.
    static std::optional<Refusal> readLine(Context& x, const QStringList& g, int row, PlannedLine& p) {
        if (auto refused = readCards(x, g, row, p)) return refused;
        if (auto refused = readPlaces(x, g, row, p.row)) return refused;
        if (auto refused = readDatesAndFigures(g, row, p)) return refused;
        if (x.in.shipmentDate.isValid()) p.row.tarih = x.in.shipmentDate;
        if (auto refused = readGoods(x, g, row, p.row)) return refused;
        p.row.Brm = cell(g, Unit);
        takeHead(x, g, p.row);
        return std::nullopt;
    }

    // The sender and the receiver by their short or full titles, the
    // intermediary by its short title; the debtor is the card of its column,
    // its id as the line stores it while it names that card.
    static std::optional<Refusal> readCards(Context& x, const QStringList& g, int row, PlannedLine& p) {
        store::LoadLine& r = p.row;
        const QString debtor = cell(g, Debtor);
        const int debtorColumn = debtor == QLatin1String("G")   ? Sender
                                 : debtor == QLatin1String("A") ? Receiver
                                                                : Intermediary;
        std::optional<FoundCard> sender, receiver, account;
        if (auto refused = findCard(x, {Tab::Lines, row, Sender, cell(g, Sender)}, true, sender)) return refused;
        if (auto refused = findCard(x, {Tab::Lines, row, Receiver, cell(g, Receiver)}, true, receiver)) return refused;
        if (debtorColumn == Intermediary) {
            if (auto refused = findCard(x, {Tab::Lines, row, Intermediary, cell(g, Intermediary)}, false, account))
                return refused;
        } else {
            account = debtorColumn == Sender ? sender : receiver;
        }
        if (!account) return refusal(CardNotFound, Tab::Lines, row, debtorColumn);
        p.debtor = account->account;
        if (!sender) return refusal(CardNotFound, Tab::Lines, row, Sender);
        if (!receiver) return refusal(CardNotFound, Tab::Lines, row, Receiver);
        r.Ftr_MID1 = debtorColumn == Intermediary
                         ? account->id
                         : heldSpelling(x, {Tab::Lines, row, Intermediary, cell(g, Intermediary)}, account->account,
                                        account->id);
        r.Gond = sender->id;
        r.Alici = receiver->id;
        r.BORCLU = debtor;
        return std::nullopt;
    }

    // The loading and unloading countries by their codes, and the cities.
    static std::optional<Refusal> readPlaces(Context& x, const QStringList& g, int row, store::LoadLine& r) {
        const auto loadPlace = placeCodeOf(x, {Tab::Lines, row, LoadPlace, cell(g, LoadPlace)});
        const auto unloadPlace = placeCodeOf(x, {Tab::Lines, row, UnloadPlace, cell(g, UnloadPlace)});
        if (!loadPlace) return refusal(QStringLiteral("Çıkış Ülkesi Tanımsız."), Tab::Lines, row, LoadPlace);
        if (!unloadPlace) return refusal(QStringLiteral("Varış Ülkesi Tanımsız."), Tab::Lines, row, UnloadPlace);
        r.Yuk_Yeri = *loadPlace;
        r.Bos_Yeri = *unloadPlace;
        r.Yuk_ilce = cell(g, LoadCity).trimmed();
        r.Bos_ilce = cell(g, UnloadCity).trimmed();
        return std::nullopt;
    }

    // The dispatch date the revenue is posted on, the optional dates, the
    // quantities and amounts (within the one limit of amounts), the addresses
    // and the currency; a cell that reads as none of its kind is error 13.
    static std::optional<Refusal> readDatesAndFigures(const QStringList& g, int row, PlannedLine& p) {
        const auto badValue = [&] { return Refusal{QString(), err::TypeMismatch, Tab::Lines, row}; };
        store::LoadLine& r = p.row;
        const auto posted = cellDate(cell(g, DispatchDate));
        if (!posted) return badValue();
        p.postDate = *posted;
        // Optional dates: empty is none, anything else must be a date.
        const auto optionalDate = [&](int col, std::optional<QDate>& into) {
            const QString t = cell(g, col).trimmed();
            if (t.isEmpty()) return true;
            into = cellDate(t);
            return into.has_value();
        };
        if (!optionalDate(DeliveryDate, r.Bos_Tarihi) || !optionalDate(ExitCustomsDate, r.Gmrk1Trh) ||
            !optionalDate(ArrivalCustomsDate, r.Gmrk2Trh))
            return badValue();

        double* numbers[] = {&r.Miktar, &r.MiktarKG, &r.B_Fiyat, &r.Tutar_Ytl, &r.Tutar_Usd, &r.Tutar_Euro, &r.MESAFE};
        const int numberCols[] = {Quantity, Weight, UnitPrice, AmountYtl, AmountUsd, AmountEuro, Distance};
        for (std::size_t k = 0; k < std::size(numberCols); ++k) {
            const auto v = cellNumber(cell(g, numberCols[k]));
            if (!v) return badValue();
            *numbers[k] = *v;
        }
        const core::NumberFormats& f = core::formats();
        r.B_Fiyat = core::roundToPattern(r.B_Fiyat, f.LocalPriceFormat);
        r.Tutar_Ytl = core::roundToPattern(r.Tutar_Ytl, f.LocalAmountFormat);
        r.Tutar_Usd = core::roundToPattern(r.Tutar_Usd, f.Currency1AmountFormat);
        r.Tutar_Euro = core::roundToPattern(r.Tutar_Euro, f.Currency2AmountFormat);
        // Within the one limit of amounts, so that the kept sums of the lines stay exact.
        for (std::size_t k = 0; k + 1 < std::size(numberCols); ++k)
            if (!(std::fabs(*numbers[k]) < core::HighestAmount))
                return refusal(k < 2 ? QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.")
                                     : QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz."),
                               Tab::Lines, row, numberCols[k]);
        const auto loadAddress = cellNumber(cell(g, LoadAddress));
        const auto unloadAddress = cellNumber(cell(g, UnloadAddress));
        if (!loadAddress || !unloadAddress) return badValue();
        r.Yuk_Adr = qint64(*loadAddress);
        r.Bos_Adr = qint64(*unloadAddress);
        // The currency as shown: a stored "ytl" is YTL and keeps its spelling.
        r.islem_Dvz = cell(g, PriceCurrency);
        if (!cellCurrency(r.islem_Dvz)) return badValue();
        return std::nullopt;
    }

    // Goods shown as the load or the last save read them keep the code they
    // were stored under; a text typed anew names its code. Goods gone are
    // refused at the cell.
    static std::optional<Refusal> readGoods(Context& x, const QStringList& g, int row, store::LoadLine& r) {
        const QString goodsText = cell(g, Goods);
        const auto held = x.in.shown.goods.constFind(goodsText);
        r.Mal_Kodu = held != x.in.shown.goods.cend() ? held.value() : goodsCode(goodsText);
        // A stored line keeps its own spelling of the code (another tool's blanks or letter case).
        const auto loaded = x.in.shown.lines.constFind(cell(g, EntryNo).trimmed().toLongLong());
        const QString stored =
            loaded != x.in.shown.lines.cend() ? loaded->value(QStringLiteral("Mal_Kodu")).toString() : QString();
        if (store::sameStoredKey(stored, r.Mal_Kodu)) r.Mal_Kodu = stored;
        x.goods[goodsText] = r.Mal_Kodu;
        auto checked = x.goneGoods.find({r.Mal_Kodu, goodsText});
        if (checked == x.goneGoods.end())
            checked = x.goneGoods.emplace(std::pair{r.Mal_Kodu, goodsText}, store::goodsGoneRefusal(x.c, r.Mal_Kodu, goodsText))
                          .first;
        if (const auto& gone = checked->second) return refusal(*gone, Tab::Lines, row, Goods);
        return std::nullopt;
    }

    // What every line takes from the head, and the customs of the line.
    static void takeHead(const Context& x, const QStringList& g, store::LoadLine& r) {
        r.irs_Tarih = x.in.dispatchDate;
        r.irs_No = x.in.carnet.trimmed();
        r.K_No = x.in.container.trimmed();
        r.KS_No = x.in.containerSerial.trimmed();
        r.K_Bilgisi = x.in.containerType.trimmed();
        r.Poz_No = x.in.position.trimmed();
        r.Gmrk1 = cell(g, ExitCustoms).trimmed();
        r.Gmrk1Adr = cell(g, ExitCustomsAddress).trimmed();
        r.GMRK2 = cell(g, ArrivalCustoms).trimmed();
        r.Gmrk2Adr = cell(g, ArrivalCustomsAddress).trimmed();
    }

    std::vector<PlannedLine> planned_;
};

}  // namespace

std::unique_ptr<Stage> loadLineStage() { return std::make_unique<LoadLines>(); }

}  // namespace shipment::save::detail
