#include "shipment/save/load.h"

#include <array>

#include "core/basis.h"
#include "core/money.h"
#include "core/formats.h"
#include "core/transport.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"
#include "core/catalogue.h"
#include "core/places.h"
#include "shipment/store_cards.h"
#include "shipment/store_costs.h"
#include "shipment/store_kinds.h"
#include "shipment/store_lines.h"
#include "shipment/store_loading.h"
#include "shipment/columns.h"
#include "core/clock.h"

namespace shipment::save {

// The helpers of this file, in a namespace of their own (unity batches share
// the anonymous one).
namespace loadreader {

const QString DeletedAccount = QStringLiteral("SİLİNMİŞ HESAP");
const QString TwoDecimals = QStringLiteral("###,##0.00");

// A stored number as the editors write it: plain, no grouping; Null empty.
QString plain(const QVariant& v) { return db::isNull(v) ? QString() : text::format(v, QString()); }

QString shownDate(const std::optional<QDate>& d) { return d ? text::displayDate(*d) : QString(); }

QString loadedKey(const QVariant& v) { return db::isNull(v) ? QString() : QString::number(v.toLongLong()); }

// A stored currency as the program reads it elsewhere: "ytl" is YTL.
std::optional<core::Currency> cellCurrencyOf(const QString& stored) {
    return core::currencyOf(text::upper(stored.trimmed()));
}

// The columns of the stored-lines statement the window shows, found by name
// once per read.
enum LineField {
    GONDID, ALID, Yuk, Yuk_ilce, Bos, Bos_ilce, MalKod, Mal_Bilgisi, Miktar, Brm, MiktarKG, B_Fiyat, Tutar_Ytl,
    Tutar_Usd, Tutar_Euro, MESAFE, BORCLU, Kayit_No, irs_Tarih, islem_Dvz, Bos_Tarihi, Gmrk1, Gmrk1Adr, Gmrk1Trh,
    GMRK2, Gmrk2Adr, Gmrk2Trh, Yuk_Adr, Bos_Adr, FTRID, Sefer_No, Sirket_Araci, Poz_No, tarih, K_No, KS_No,
    K_Bilgisi, Tasima_Tur, Plaka, Ad_Soyad, irs_No, Plaka2, LineFieldCount
};
const char* const LineFieldNames[LineFieldCount] = {
    "GONDID", "ALID", "Yuk", "Yuk_ilce", "Bos", "Bos_ilce", "MalKod", "Mal_Bilgisi", "Miktar", "Brm", "MiktarKG",
    "B_Fiyat", "Tutar_Ytl", "Tutar_Usd", "Tutar_Euro", "MESAFE", "BORCLU", "Kayit_No", "irs_Tarih", "islem_Dvz",
    "Bos_Tarihi", "Gmrk1", "Gmrk1Adr", "Gmrk1Trh", "GMRK2", "Gmrk2Adr", "Gmrk2Trh", "Yuk_Adr", "Bos_Adr", "FTRID",
    "Sefer_No", "Sirket_Araci", "Poz_No", "tarih", "K_No", "KS_No", "K_Bilgisi", "Tasima_Tur", "Plaka", "Ad_Soyad",
    "irs_No", "Plaka2"};

struct LineColumns {
    std::array<int, LineFieldCount> at{};
    explicit LineColumns(const db::Row& r) {
        for (int f = 0; f < LineFieldCount; ++f) at[f] = r.indexOf(QString::fromLatin1(LineFieldNames[f]));
    }
};

QStringList lineRow(const db::Row& r, const LineColumns& k) {
    const core::NumberFormats& f = core::formats();
    const auto text = [&](LineField field) { return r.text(k.at[field]); };
    const auto value = [&](LineField field) { return r[k.at[field]]; };
    const auto number = [&](LineField field) { return r.number(k.at[field]); };
    const auto date = [&](LineField field) { return shownDate(store::storedDate(r, k.at[field])); };
    const auto title = [&](LineField field) {
        const QVariant v = value(field);
        return db::isNull(v) ? DeletedAccount : v.toString();
    };
    QStringList row;
    row.reserve(columns::grid1::Count);
    row << title(GONDID) << title(ALID) << text(Yuk) << text(Yuk_ilce) << text(Bos) << text(Bos_ilce)
        << text(MalKod) + QLatin1Char(' ') + text(Mal_Bilgisi) << plain(value(Miktar)) << text(Brm)
        << plain(value(MiktarKG)) << text::formatNumber(number(B_Fiyat), f.LocalPriceFormat)
        << text::formatNumber(number(Tutar_Ytl), f.LocalAmountFormat)
        << text::formatNumber(number(Tutar_Usd), f.Currency1AmountFormat)
        << text::formatNumber(number(Tutar_Euro), f.Currency2AmountFormat) << plain(value(MESAFE)) << text(BORCLU)
        << text(Kayit_No) << QString() << date(irs_Tarih) << text(islem_Dvz) << date(Bos_Tarihi) << text(Gmrk1)
        << text(Gmrk1Adr) << date(Gmrk1Trh) << text(GMRK2) << text(Gmrk2Adr) << date(Gmrk2Trh)
        << plain(value(Yuk_Adr)) << plain(value(Bos_Adr)) << text(FTRID);
    return row;
}

// The countries, vehicles, goods and driver a line shows, with the keys they
// were read under; the line's cards (sender, receiver, the debtor's card in the
// intermediary's column) and countries by its row, each held by the key the
// line stores. A
// card or country the line names by a key stored with blanks around or in the
// other case (which the stored-lines statement does not match) is shown by the
// record of that key.
void noteShownNames(db::Connection& c, ShownNames& shown, QStringList& row, const db::Row& r, const LineColumns& k) {
    namespace grid1 = columns::grid1;
    RowCards cards;
    const auto card = [&](LineField title, const char* key, int column) {
        const QVariant id = r[QString::fromLatin1(key)];
        if (db::isNull(id) || id.toString().isEmpty()) return;
        if (db::isNull(r[k.at[title]]))
            if (const auto live = store::liveCardById(c, id.toString())) row[column] = live->title;
        cards.insert(column, HeldCard{row[column], id.toString()});
    };
    card(GONDID, "Gond", grid1::Sender);
    card(ALID, "Alici", grid1::Receiver);
    card(FTRID, "Ftr_MID1", grid1::Intermediary);
    // The countries by the codes the line stores, as stored (blanks kept): two
    // lines may name two countries of one name, or one country by two spellings.
    const auto place = [&](LineField name, const char* key, int column) {
        const QVariant v = r[k.at[name]];
        const QVariant code = r[QString::fromLatin1(key)];
        if (db::isNull(code)) return;
        if (db::isNull(v)) {
            const auto found = core::countryNameByCode(c, code.toString().trimmed());
            if (!found) return;
            row[column] = *found;
        }
        cards.insert(column, HeldCard{row[column], code.toString()});
    };
    place(Yuk, "Yuk_Yeri", grid1::LoadPlace);
    place(Bos, "Bos_Yeri", grid1::UnloadPlace);
    shown.lineCards.append(cards);
    const auto vehicle = [&](LineField plate, const char* key) {
        const QVariant v = r[k.at[plate]];
        const QVariant id = r[QString::fromLatin1(key)];
        if (!db::isNull(v) && !db::isNull(id) && id.toLongLong() != 0) shown.vehicles.insert(v.toString(), id.toLongLong());
    };
    vehicle(Plaka, "Arac_No");
    vehicle(Plaka2, "Arac_No2");
    const QVariant goodsCode = r[QStringLiteral("Mal_Kodu")];
    if (!db::isNull(goodsCode))
        shown.goods.insert(r.text(k.at[MalKod]) + QLatin1Char(' ') + r.text(k.at[Mal_Bilgisi]), goodsCode.toString());
    const QVariant driver = r[k.at[Ad_Soyad]];
    const QVariant driverId = r[QStringLiteral("Sofor_Kod")];
    if (!db::isNull(driver) && !db::isNull(driverId)) shown.drivers.insert(driver.toString(), driverId.toLongLong());
}

// What the save would write for a stored line right after the load, as the
// window shows it: texts the save trims trimmed, a Null text as "", a Null
// number or address as 0, an amount at its pattern's decimals, a date as its
// day (none where the window shows none), every record the line names by the
// key it is stored under. A value the save could not use (a number or date
// column that does not read as one, a currency none of the three) stops the
// load with error 13 naming the line, the column and the value: shown, the
// shipment could never be saved again, and no save would say why.
core::Values loadedLine(const db::Row& r, int lineNumber) {
    const core::NumberFormats& f = core::formats();
    QStringList unread;
    const auto typed = [&](const char* c, auto read) -> decltype(read(QString())) {
        try {
            return read(QString::fromLatin1(c));
        } catch (const AppError&) {
            unread << QString::fromLatin1(c);
            return {};
        }
    };
    const auto text = [&](const char* c) { return r.text(QString::fromLatin1(c)); };
    const auto trimmed = [&](const char* c) { return text(c).trimmed(); };
    const auto number = [&](const char* c) { return typed(c, [&](const QString& n) { return r.number(n); }); };
    const auto whole = [&](const char* c) { return typed(c, [&](const QString& n) { return r.integer(n); }); };
    const auto day = [&](const char* c) {
        return typed(c, [&](const QString& n) { return store::storedDate(r, r.indexOf(n)); });
    };
    store::LoadLine l;
    l.Kayit_No = whole("Kayit_No");
    l.Grupaj = int(whole("Grupaj"));
    l.tarih = day("tarih");
    l.Sefer_No = whole("Sefer_No");
    l.Mal_Kodu = text("Mal_Kodu");
    l.Miktar = number("Miktar");
    l.Brm = text("Brm");
    l.MiktarKG = number("MiktarKG");
    l.B_Fiyat = core::roundToPattern(number("B_Fiyat"), f.LocalPriceFormat);
    l.Tutar_Ytl = core::roundToPattern(number("Tutar_Ytl"), f.LocalAmountFormat);
    l.Tutar_Usd = core::roundToPattern(number("Tutar_Usd"), f.Currency1AmountFormat);
    l.Tutar_Euro = core::roundToPattern(number("Tutar_Euro"), f.Currency2AmountFormat);
    l.islem_Dvz = text("islem_Dvz");
    l.Ftr_MID1 = text("Ftr_MID1");
    l.Gond = text("Gond");
    l.Alici = text("Alici");
    l.Yuk_Yeri = text("Yuk_Yeri");
    l.Bos_Yeri = text("Bos_Yeri");
    l.Arac_No = whole("Arac_No");
    l.Arac_No2 = whole("Arac_No2");
    l.Yuk_ilce = trimmed("Yuk_ilce");
    l.Bos_ilce = trimmed("Bos_ilce");
    l.MESAFE = number("MESAFE");
    l.Sofor_Kod = whole("Sofor_Kod");
    l.BORCLU = text("BORCLU");
    l.irs_Tarih = day("irs_Tarih");
    l.irs_No = trimmed("irs_No");
    l.Tasima_Tur = int(whole("Tasima_Tur"));
    l.Bos_Tarihi = day("Bos_Tarihi");
    l.K_No = trimmed("K_No");
    l.KS_No = trimmed("KS_No");
    l.K_Bilgisi = trimmed("K_Bilgisi");
    l.Poz_No = trimmed("Poz_No");
    l.Gmrk1 = trimmed("Gmrk1");
    l.Gmrk1Adr = trimmed("Gmrk1Adr");
    l.Gmrk1Trh = day("Gmrk1Trh");
    l.GMRK2 = trimmed("GMRK2");
    l.Gmrk2Adr = trimmed("Gmrk2Adr");
    l.Gmrk2Trh = day("Gmrk2Trh");
    l.Yuk_Adr = qint64(number("Yuk_Adr"));
    l.Bos_Adr = qint64(number("Bos_Adr"));
    if (!cellCurrencyOf(l.islem_Dvz)) unread << QStringLiteral("islem_Dvz");
    if (!unread.isEmpty())
        throw AppError(err::TypeMismatch,
                       QStringLiteral("Sefer_H_Yd.%1 alanındaki değer okunamadı: '%2' (%3. yük satırı, Kayit_No %4).")
                           .arg(unread.first(), r.text(unread.first()))
                           .arg(lineNumber)
                           .arg(r.text(QStringLiteral("Kayit_No"))));
    return store::kinds::values(l);
}

// The same of a trip expense's row as the grid shows it: the supplier as
// shown, the VAT and payment postings the row shows (0 none).
core::Values loadedExpense(const store::TripExpense& e) {
    store::Expense row = e.row;
    row.Yer1 = row.Yer1.trimmed();
    row.Yer2 = row.Yer2.trimmed();
    row.Kdv_Kayit_No = e.vatKey.value_or(0);
    row.Odeme_Kayit_No = e.paymentKey.value_or(0);
    return store::kinds::values(row);
}

// The same of an advance's row: its YTL amount as the grid shows it.
core::Values loadedAdvance(const store::LoadedAdvance& a, qint64 number) {
    return store::kinds::values(store::Advance{a.Kayit_No, number,
                                               core::roundToPattern(a.Tutar_Ytl, core::formats().LocalAmountFormat),
                                               a.P_Birim.trimmed(),
                                               a.returned ? QStringLiteral("A") : QStringLiteral("B")});
}

void readHeader(StoredShipment& s, const db::Row& r, const LineColumns& k) {
    s.number = r.integer(k.at[Sefer_No]);
    s.companyVehicle = r.integer(k.at[Sirket_Araci]) != 0;
    s.position = r.text(k.at[Poz_No]);
    s.shipmentDate = store::storedDate(r, k.at[tarih]);
    s.dispatchDate = store::storedDate(r, k.at[irs_Tarih]);
    s.container = r.text(k.at[K_No]);
    s.containerSerial = r.text(k.at[KS_No]);
    s.containerType = r.text(k.at[K_Bilgisi]);
    const QString type = core::transportTypeItem(int(r.integer(k.at[Tasima_Tur])));
    if (!type.isEmpty()) s.transportType = type;
    s.plate = r.text(k.at[Plaka]);
    s.driver = r.text(k.at[Ad_Soyad]);
    s.carnet = r.text(k.at[irs_No]);
    s.trailerPlate = r.text(k.at[Plaka2]);
    s.deliveryDate = store::storedDate(r, k.at[Bos_Tarihi]);
}

// A number cell as the totals read it; an empty or foreign cell counts 0.
double numberOrZero(const QString& cell) { return core::shownNumberIfAny(cell).value_or(0); }

QStringList expenseRow(const store::TripExpense& e, const QDate& today) {
    namespace grid2 = columns::grid2;
    const core::NumberFormats& f = core::formats();
    const QString currency = e.currency.value_or(QStringLiteral("YTL"));
    const auto inCurrency = [&](const std::optional<double>& ytl, const std::optional<double>& usd,
                                const std::optional<double>& euro) -> std::optional<std::optional<double>> {
        const auto cur = cellCurrencyOf(currency);
        if (!cur) return std::nullopt;   // a currency the grid does not know
        return *cur == core::Currency::YTL ? ytl : *cur == core::Currency::USD ? usd : euro;
    };
    QStringList row(grid2::Count);
    row[grid2::Date] = text::displayDate(e.row.tarih.value_or(today));
    row[grid2::Type] = QString::number(e.row.Masraf_Kod) + QStringLiteral("     -   ") + e.typeName;
    row[grid2::Supplier] = e.row.Alinan_Firma;
    row[grid2::Quantity] = text::format(QVariant(e.row.Miktar), QString());
    row[grid2::Document] = e.row.Evrak_No;
    if (const auto net = inCurrency(e.ytl, e.usd, e.euro))
        row[grid2::Gross] = *net ? text::formatNumber(**net, TwoDecimals) : QStringLiteral("0");
    row[grid2::ExpenseEntry] = QString::number(e.row.Kayit_No);
    row[grid2::Currency] = currency;
    if (e.documentType) {
        row[grid2::DocumentType] = QString::number(*e.documentType);
        if (e.documentTypeText) row[grid2::DocumentType] += QStringLiteral("   ") + e.documentTypeText->trimmed();
    }
    // No due date stays none: a re-save stores none.
    row[grid2::DueDate] = e.due ? text::displayDate(*e.due) : QString();
    row[grid2::Place1] = e.row.Yer1;
    row[grid2::Place2] = e.row.Yer2;
    row[grid2::Odometer] = text::format(QVariant(e.row.Km), QString());
    if (e.paymentKey) {
        row[grid2::PaymentMode] = e.paymentClass == 195 ? QStringLiteral("AVANS") : QStringLiteral("KASA");
        row[grid2::PaymentEntry] = QString::number(*e.paymentKey);
    } else {
        row[grid2::PaymentMode] = QStringLiteral("CARİ");
    }
    if (!e.vatKey) {
        row[grid2::VatRate] = QStringLiteral("0");
        row[grid2::VatAmount] = text::formatNumber(0, f.LocalAmountFormat);
        return row;
    }
    // The gross amount as the editor enters it, and the rate the VAT was
    // posted with; only a VAT posting without a rate has it worked back from
    // the amounts shown (worked back from a converted or rounded VAT, 18 came
    // back as 18,01 and a re-save stored that).
    row[grid2::VatEntry] = QString::number(*e.vatKey);
    const std::optional<double> vat = inCurrency(e.vatYtl, e.vatUsd, e.vatEuro).value_or(std::nullopt);
    row[grid2::VatAmount] = text::formatNumber(vat ? core::roundToPattern(*vat, TwoDecimals) : 0.0, f.LocalAmountFormat);
    const double shownVat = numberOrZero(row[grid2::VatAmount]);
    row[grid2::Gross] = text::formatNumber(numberOrZero(row[grid2::Gross]) + shownVat, f.LocalAmountFormat);
    const double net = numberOrZero(row[grid2::Gross]) - shownVat;
    row[grid2::VatRate] =
        text::formatNumber(e.vatRate > 0 || net == 0 ? e.vatRate : shownVat * 100 / net, TwoDecimals);
    return row;
}

// In the order of GRID3's columns (shipment/columns.h).
QStringList advanceRow(const store::LoadedAdvance& a) {
    const core::NumberFormats& f = core::formats();
    return {QString::number(a.Kayit_No),
            shownDate(a.Tarih),
            a.returned ? QStringLiteral("İADE") : QStringLiteral("AVANS"),
            text::formatNumber(a.Tutar_Ytl, f.LocalAmountFormat),
            text::formatNumber(a.Tutar_Dvz1, f.Currency1AmountFormat),
            text::formatNumber(a.Tutar_Dvz2, f.Currency2AmountFormat),
            a.P_Birim,
            a.account};
}

// In the order of GRID4's columns (shipment/columns.h).
QStringList fuelRow(const db::Row& r) {
    const core::NumberFormats& f = core::formats();
    const QString depot = db::isNull(r[11]) ? QString() : r.text(11) + QLatin1Char(' ') + r.text(12);
    // The line comes back in the unit it was entered in: a quantity in the
    // second unit is stored as the second quantity. The quantity is shown as
    // stored, every decimal kept, so a re-save writes it back unchanged.
    const bool secondUnit = r.number(14) != 0 && !r.text(15).isEmpty();
    return {loadedKey(r[0]),
            loadedKey(r[1]),
            shownDate(store::storedDate(r, 2)),
            r.text(3),
            r.text(4),
            r.text(5),
            db::isNull(r[secondUnit ? 14 : 6]) ? QStringLiteral("0") : plain(r[secondUnit ? 14 : 6]),
            secondUnit ? r.text(15) : r.text(7),
            text::formatNumber(r.number(8), f.LocalPriceFormat),
            text::formatNumber(r.number(9), f.LocalAmountFormat),
            r.text(10),
            depot,
            r.text(13)};
}

}  // namespace loadreader

std::optional<qint64> shipmentNumber(const QString& typed) {
    bool whole = false;
    const qint64 n = typed.trimmed().toLongLong(&whole);
    if (!whole || n <= 0) return std::nullopt;
    return n;
}

core::Basis shipmentBasis(db::Connection& c, qint64 number, const ShipmentSnapshot::Grid& lines,
                          const ShipmentSnapshot::Grid& expenses, const ShipmentSnapshot::Grid& advances,
                          const ShipmentSnapshot::Grid& fuel) {
    QList<qint64> entries;
    const auto take = [&](const ShipmentSnapshot::Grid& grid, std::initializer_list<int> cols) {
        for (const QStringList& row : grid)
            for (int col : cols) {
                bool whole = false;
                const qint64 entry = row.value(col).trimmed().toLongLong(&whole);
                if (whole && entry > 0) entries << entry;
            }
    };
    using namespace columns;
    take(lines, {grid1::EntryNo});
    take(expenses, {grid2::ExpenseEntry, grid2::VatEntry, grid2::PaymentEntry});
    take(advances, {grid3::Entry});
    take(fuel, {grid4::Purchase, grid4::Issue});
    core::Basis basis;
    db::ReadTransaction snapshot(c);
    // Every fuel document of the shipment, a purchase without an issue (which
    // the grid does not show) too: what its "Sil" may take is what it read here.
    if (number > 0)
        for (qint64 entry : store::fuelDocumentPostings(c, number))
            if (!entries.contains(entry)) entries << entry;
    basis.notePostings(c, entries);
    for (const core::RowGroup& group : store::rows::All)
        basis.noteRows(c, group, number);
    return basis;
}

std::optional<StoredShipment> readShipment(db::Connection& c, qint64 number) {
    using namespace loadreader;
    StoredShipment s;
    {
        // The rows and the stamps of what they stand on, read in one snapshot:
        // another workstation's commit lands wholly before or after it.
        db::ReadTransaction snapshot(c);
        std::optional<LineColumns> columns;
        store::eachStoredLine(c, number, [&](const db::Row& r) {
            // Every value the save uses read first, the head's line too: one it
            // cannot use is named with its line before the head reads its dates.
            core::Values loaded = loadedLine(r, int(s.lines.size()) + 1);
            if (!columns) {
                columns.emplace(r);
                readHeader(s, r, *columns);
            }
            // Every line carries its dispatch date, the date its revenue is
            // posted on: a line stored without one stops the load, named, rather
            // than load and leave every save of the shipment failing unexplained.
            if (!store::storedDate(r, columns->at[irs_Tarih]))
                throw AppError(err::InvalidUseOfNull,
                               QStringLiteral("Sefer_H_Yd.irs_Tarih alanı boş: %1. yük satırı (Kayit_No %2).")
                                   .arg(s.lines.size() + 1)
                                   .arg(r.text(columns->at[Kayit_No])));
            s.lines.push_back(lineRow(r, *columns));
            s.shown.lines.insert(r.integer(columns->at[Kayit_No]), std::move(loaded));
            noteShownNames(c, s.shown, s.lines.back(), r, *columns);
            s.lineCurrencies << r.text(columns->at[islem_Dvz]);
        });
        if (!columns) return std::nullopt;

        const QDate today = core::today();
        // The cost lines' cards and fuel items are held by the keys they were read under too, row by row.
        for (const store::TripExpense& e : store::tripExpenses(c, number)) {
            s.expenses.push_back(expenseRow(e, today));
            s.shown.expenses.insert(e.row.Kayit_No, loadedExpense(e));
            // The supplier the expense was posted to, live or not: one deleted
            // meanwhile is named by the save, never taken for another of its title.
            RowCards cards;
            const auto credit = store::postedCredit(c, e.row.Kayit_No);
            const QString id = e.supplierId ? *e.supplierId
                               : credit && store::cardIdEverStored(c, credit->id) ? credit->id
                                                                                  : QString();
            if (!id.isEmpty()) cards.insert(columns::grid2::Supplier, HeldCard{s.expenses.back()[columns::grid2::Supplier], id});
            s.shown.expenseCards.append(cards);
        }
        store::eachAdvanceOfShipment(c, number, [&](const store::LoadedAdvance& a) {
            if (!cellCurrencyOf(a.P_Birim))
                throw AppError(err::TypeMismatch,
                               QStringLiteral("Avans_YD.P_Birim alanındaki değer okunamadı: '%1' (%2. avans satırı, "
                                              "Kayit_No %3).")
                                   .arg(a.P_Birim)
                                   .arg(s.advances.size() + 1)
                                   .arg(a.Kayit_No));
            s.advances.push_back(advanceRow(a));
            s.shown.advances.insert(a.Kayit_No, loadedAdvance(a, number));
            RowCards cards;
            if (a.accountId && !a.account.isEmpty())
                cards.insert(columns::grid3::Account, HeldCard{a.account, *a.accountId});
            s.shown.advanceCards.append(cards);
        });
        store::eachStoredFuelLine(c, number, [&](const db::Row& r) {
            s.fuel.push_back(fuelRow(r));
            RowCards cards;
            const auto card = [&](int name, int key, int column) {
                if (!db::isNull(r[name]) && !db::isNull(r[key])) cards.insert(column, HeldCard{r.text(name), r.text(key)});
            };
            card(3, 16, columns::grid4::Charged);   // the account charged
            card(13, 17, columns::grid4::Firm);     // the petrol firm
            card(5, 18, columns::grid4::Item);      // the fuel item, by its code
            s.shown.fuelCards.append(cards);
        });
        if (const auto rates = store::rates(c, number)) {
            s.usdRate = rates->Usd_Kur;
            s.euroRate = rates->Euro_Kur;
            s.shown.rates = store::kinds::values(*rates);
        }
        s.basis = shipmentBasis(c, number, s.lines, s.expenses, s.advances, s.fuel);
    }
    core::afterLoad();
    return s;
}

}  // namespace shipment::save
