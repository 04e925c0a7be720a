#include "expenses/vouchers/store.h"

#include "core/basis.h"
#include "core/cardkey.h"
#include "core/catalogue.h"
#include "core/context.h"
#include "core/elsewhere.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/ledgertables.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/tables.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/store_expenses.h"
#include "masterdata/fleet/store.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"
#include "platform/text/input.h"
#include "platform/text/turkish.h"
#include "shipment/store_lines.h"

namespace expenses::store {

const char* const VatJoinSql =
    "LEFT JOIN Kayit vk ON vk.Sil = 0 AND vk.Kayit_No = CASE WHEN m.Kdv_Kayit_No IS NOT NULL THEN m.Kdv_Kayit_No "
    "ELSE (SELECT x.Kayit_No FROM Kayit x WHERE k.Evrak_No <> '' AND x.Evrak_No = k.Evrak_No AND x.Tarih = m.tarih "
    "AND x.B_Hs = 191 AND x.Sil = 0 "
    "AND NOT EXISTS (SELECT 1 FROM Masraf_H_Yd o WHERE o.Kdv_Kayit_No = x.Kayit_No) "
    "ORDER BY x.Kayit_No LIMIT 1) END "
    "LEFT JOIN Cari_H vc ON vc.Kayit_No = vk.Kayit_No ";

namespace {

// The captions that differ by window, and the supplier's box.
struct WindowCaptions {
    QString expenseType, supplier, supplierBox, dueDate;
};

WindowCaptions captionsOf(VoucherKind kind) {
    switch (kind) {
    case VoucherKind::Fuel:
        return {QStringLiteral("Yakıt Türü"), QStringLiteral("Alınan Firma"), QStringLiteral("TxtAlFrm"), QStringLiteral("Vade")};
    case VoucherKind::Vehicle:
        return {QStringLiteral("Yapılan İşlem"), QStringLiteral("Cari İşlem"), QStringLiteral("CmbAlFrm"),
                QStringLiteral("Vade Tarihi")};
    case VoucherKind::Other: break;
    }
    return {QStringLiteral("Masraf Türü"), QStringLiteral("Cari Adı"), QStringLiteral("CmbAlFrm"), QStringLiteral("Vade Tarihi")};
}

core::RecordKind rowKindOf(VoucherKind kind) {
    const WindowCaptions w = captionsOf(kind);
    const bool fuel = kind == VoucherKind::Fuel, other = kind == VoucherKind::Other;
    // A column the window has no box for is still named by its caption (a
    // vehicle given to an other expense by another tool); the focus stays.
    const auto boxIf = [](bool has, const char* box) { return has ? QString::fromLatin1(box) : QString(); };
    // Each column read as the table reads it (core/tables.h): the row a trip
    // expense's shipment shows reads the same.
    const core::tables::Table& t = core::tables::expenseRows();
    const auto shown = [&](const char* name, const QString& label, const QString& box) {
        return t.shown(QString::fromLatin1(name), label, box);
    };
    core::RecordKind k{t.table, QStringLiteral("Kayit_No")};
    k.columns = {
        // In the order the window stands their boxes: a refusal names the first that reads otherwise.
        shown("Arac_No", QStringLiteral("Araç"), boxIf(!other, "CmbPlk")),
        shown("tarih", QStringLiteral("Tarih"), QStringLiteral("DTMsrf")),
        shown("Masraf_Kod", w.expenseType, QStringLiteral("CmbYkt")),
        shown("Alinan_Firma", w.supplier, w.supplierBox),
        shown("Sefer_No", QStringLiteral("Sefer No."), boxIf(fuel, "SfrNo")),
        shown("Km", QStringLiteral("Km."), boxIf(!other, "TxtKm")),
        shown("Miktar", QStringLiteral("Litre"), boxIf(fuel, "TxtLt")),
        shown("Kdv_Kayit_No", QStringLiteral("Kdv Tutarı"), QStringLiteral("TxtKdvTtr")),
        shown("Aciklama", QStringLiteral("Açıklama"), QStringLiteral("TxtAck")),
        shown("Evrak_No", QStringLiteral("Evrak No."), QStringLiteral("TxtEvr")),
        shown("Yer1", QStringLiteral("Ülke"), boxIf(!other, "CmbYer1")),
        shown("Yer2", QStringLiteral("Şehir"), boxIf(!other, "CmbYer2")),
    };
    // The key: written, not a box, not stood on.
    core::Column key = t.shown(QStringLiteral("Kayit_No"));
    key.noted = false;
    k.columns.push_back(key);
    k.ignored = {QStringLiteral("Odeme_Kayit_No")};
    k.part = QStringLiteral("Bu Fiş");
    k.reopenWhat = QStringLiteral("Fişi Listeden");
    return k;
}

// What the window shows of the voucher's postings, described the same way to
// label a refusal: the ledger writes and notes them (core::BasisWrite), so
// none of their columns is written here.
core::RecordKind postingKindOf(VoucherKind kind, const QString& table) {
    const WindowCaptions w = captionsOf(kind);
    const auto shown = [](const QString& name, const QString& label, const QString& box) {
        return core::Column{name, core::Reads::AsStored, label, box, {}, false};
    };
    core::RecordKind k{table, QStringLiteral("Kayit_No")};
    if (table == QLatin1String("Kayit")) {
        k.columns = {shown(QStringLiteral("Tarih"), QStringLiteral("Tarih"), QStringLiteral("DTMsrf")),
                     shown(QStringLiteral("A_Hs"), w.supplier, w.supplierBox),
                     shown(QStringLiteral("A_Gr"), w.supplier, w.supplierBox),
                     shown(QStringLiteral("A_MID"), w.supplier, w.supplierBox),
                     shown(QStringLiteral("Evrak_No"), QStringLiteral("Evrak No."), QStringLiteral("TxtEvr")),
                     shown(QStringLiteral("Evrak_Kodu"), QStringLiteral("Evrak Türü"), QStringLiteral("CmbEvrTur"))};
    } else {
        const QString gross = QStringLiteral("Tutar"), grossBox = QStringLiteral("TxtTtr");
        k.columns = {shown(QStringLiteral("Tutar_Ytl"), gross, grossBox),
                     shown(QStringLiteral("Tutar_Dvz1"), gross, grossBox),
                     shown(QStringLiteral("Tutar_Dvz2"), gross, grossBox),
                     shown(QStringLiteral("islem_Dvz"), QStringLiteral("Pr.Brm."), QStringLiteral("CmbPrBrm")),
                     shown(QStringLiteral("Doviz_Kuru"), QStringLiteral("Usd Kuru"), QStringLiteral("TxtDvz1Kur")),
                     shown(QStringLiteral("Aciklama"), QStringLiteral("Açıklama"), QStringLiteral("TxtAck")),
                     shown(QStringLiteral("Vade"), w.dueDate, QStringLiteral("DtVade")),
                     // The VAT posting's rate.
                     shown(QStringLiteral("KDV"), QStringLiteral("Kdv İşle"), QStringLiteral("CmbKdv"))};
    }
    k.part = QStringLiteral("Bu Fiş");
    k.reopenWhat = QStringLiteral("Fişi Listeden");
    return k;
}

int windowIndex(VoucherKind kind) { return kind == VoucherKind::Fuel ? 0 : kind == VoucherKind::Vehicle ? 1 : 2; }

const core::RecordKind& headerKind(VoucherKind kind) {
    static const core::RecordKind kinds[] = {postingKindOf(VoucherKind::Fuel, QStringLiteral("Kayit")),
                                             postingKindOf(VoucherKind::Vehicle, QStringLiteral("Kayit")),
                                             postingKindOf(VoucherKind::Other, QStringLiteral("Kayit"))};
    return kinds[windowIndex(kind)];
}

const core::RecordKind& lineKind(VoucherKind kind) {
    static const core::RecordKind kinds[] = {postingKindOf(VoucherKind::Fuel, QStringLiteral("Cari_H")),
                                             postingKindOf(VoucherKind::Vehicle, QStringLiteral("Cari_H")),
                                             postingKindOf(VoucherKind::Other, QStringLiteral("Cari_H"))};
    return kinds[windowIndex(kind)];
}

// The rate of a voucher posted in EURO: the same column, the other box.
const core::Column kEuroRate{QStringLiteral("Doviz_Kuru"), core::Reads::AsStored, QStringLiteral("Euro Kuru"),
                             QStringLiteral("TxtDvz2Kur"), {}, false};

// Where each field of the voucher is stored: its kind (0 the row, 1 the
// header, 2 the money line) and column.
struct StoredAs {
    int part;
    const char* column;
};

const QHash<QString, StoredAs>& storedAs() {
    static const QHash<QString, StoredAs> fields = {
        {field::Plate, {0, "Arac_No"}},          {field::ExpenseType, {0, "Masraf_Kod"}},
        {field::Supplier, {0, "Alinan_Firma"}},  {field::Description, {0, "Aciklama"}},
        {field::DocumentNumber, {0, "Evrak_No"}}, {field::DocumentType, {1, "Evrak_Kodu"}},
        {field::ShipmentNumber, {0, "Sefer_No"}}, {field::Km, {0, "Km"}},
        {field::Litres, {0, "Miktar"}},          {field::Gross, {2, "Tutar_Ytl"}},
        {field::VatAmount, {0, "Kdv_Kayit_No"}}, {field::VatRate, {2, "KDV"}},
        {field::Currency, {2, "islem_Dvz"}},     {field::UsdRate, {2, "Doviz_Kuru"}},
        {field::Country, {0, "Yer1"}},           {field::City, {0, "Yer2"}},
        {field::Date, {0, "tarih"}},             {field::DueDate, {2, "Vade"}},
    };
    return fields;
}

// The column of the window's kinds that shows a field; nullptr for none.
const core::Column* columnOfField(VoucherKind kind, const QString& f) {
    if (f == field::EuroRate) return &kEuroRate;
    const auto it = storedAs().constFind(f);
    if (it == storedAs().cend()) return nullptr;
    const core::RecordKind& k = it->part == 0 ? voucherRowKind(kind) : it->part == 1 ? headerKind(kind) : lineKind(kind);
    return k.column(QString::fromLatin1(it->column));
}

}  // namespace

const core::RecordKind& voucherRowKind(VoucherKind kind) {
    static const core::RecordKind kinds[] = {rowKindOf(VoucherKind::Fuel), rowKindOf(VoucherKind::Vehicle),
                                             rowKindOf(VoucherKind::Other)};
    return kinds[windowIndex(kind)];
}

// The postings as rows: the same columns their stamps digest.
const core::RowGroup VoucherHeader{QStringLiteral("Kayit"), QStringLiteral("Kayit_No")};
const core::RowGroup VoucherLine{QStringLiteral("Cari_H"), QStringLiteral("Kayit_No"), {QStringLiteral("ID")}};

const QString kDeletedElsewhere = core::deletedElsewhere(QStringLiteral("Bu Fiş"), core::Undone::Save, core::enterAnew());
const QString kChangedElsewhere =
    core::changedElsewhere(QStringLiteral("Bu Fiş"), {}, core::Undone::Save, core::reopen(QStringLiteral("Fişi Listeden")));
const QString kChangedNotDeleted = core::changedElsewhere(QStringLiteral("Bu Fiş"), {}, core::Undone::Delete,
                                                          core::reopen(QStringLiteral("Fişi Listeden")));

QString boxLabel(VoucherKind kind, const QString& f) {
    const core::Column* col = columnOfField(kind, f);
    return col ? col->label : QString();
}

namespace {

const QString kCash = QStringLiteral("GENEL GİDERLER");
const QString kDefaultDocumentType = QStringLiteral("22   Gider Faturası");

// Whether the posting of an entry is a trip expense (debit 740-01-001).
bool isTripExpense(db::Connection& c, qint64 entry) {
    const core::PostingAccount& trip = core::accounts::TripCosts;
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit WHERE Kayit_No = ? AND B_Hs = ? "
                                                "AND B_Gr = ? AND B_MID = ?"),
                                 {entry, trip.cls, trip.group, trip.id}));
}

// A voucher row under a live header.
bool voucherLive(db::Connection& c, qint64 key) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                                                "WHERE m.Kayit_No = ? AND k.Sil = 0"),
                                 {key}));
}

// A key the store may act on: a Masraf_H_Yd row under a live header that is no trip expense.
void checkVoucherKey(db::Connection& c, qint64 key) {
    if (isTripExpense(c, key)) throw TripExpenseKey();
    const bool stored = !db::isEmpty(c.scalar(
        QStringLiteral("SELECT 1 FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                       "WHERE m.Kayit_No = ? AND k.Sil = 0"),
        {key}));
    // Deleted at another workstation while this one held it.
    if (!stored) throw core::PostingChangedElsewhere();
}

// What the save resolved the boxes to, for the row.
struct RowResolved {
    qint64 shipment = 0;
    double km = 0, litres = 0;
    std::optional<qint64> typeCode, vehicleId;
    QString documentNumber;
    std::optional<qint64> vatLink;
};

// The row's written columns for a voucher as typed (texts as stored); a value
// not resolved is left out. The other-expense window has no places: an edited
// row keeps its own.
core::Values rowValuesOf(const ExpenseVoucher& v, const RowResolved& r) {
    const bool fuel = v.kind == VoucherKind::Fuel;
    core::Values row{
        {QStringLiteral("Sefer_No"), r.shipment},
        {QStringLiteral("tarih"), v.date},
        {QStringLiteral("Km"), r.km},
        {QStringLiteral("Miktar"), r.litres},
        {QStringLiteral("Alinan_Firma"), fuel ? v.supplier.trimmed() : v.supplier},
        {QStringLiteral("Aciklama"), fuel ? v.description.trimmed() : v.description},
    };
    if (!r.documentNumber.isEmpty()) row.insert(QStringLiteral("Evrak_No"), r.documentNumber);
    if (r.typeCode) row.insert(QStringLiteral("Masraf_Kod"), *r.typeCode);
    if (r.vehicleId) row.insert(QStringLiteral("Arac_No"), *r.vehicleId);
    if (r.vatLink) row.insert(QStringLiteral("Kdv_Kayit_No"), *r.vatLink);
    if (v.kind != VoucherKind::Other) {
        row.insert(QStringLiteral("Yer1"), v.country);
        row.insert(QStringLiteral("Yer2"), v.city);
    }
    return row;
}

std::optional<VatPosting> readVat(db::Connection& c, const QString& sql, const QVariantList& params) {
    std::optional<VatPosting> vat;
    c.each(sql, params, [&](const db::Row& r) {
        vat = VatPosting{r.integer(0), r.number(1), r.number(2), r.number(3)};
    });
    return vat;
}

}  // namespace

std::optional<VatPosting> vatPostingOf(db::Connection& c, qint64 key) {
    return readVat(c,
                   QStringLiteral("SELECT vk.Kayit_No, vc.Tutar_Ytl, vc.Tutar_Dvz1, vc.Tutar_Dvz2 "
                                  "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No ") +
                       QLatin1String(VatJoinSql) +
                       QStringLiteral("WHERE m.Kayit_No = ? AND vk.Kayit_No IS NOT NULL AND vc.Kayit_No IS NOT NULL"),
                   {key});
}

namespace {

using Refused = std::optional<core::Refusal>;

Refused refusal(const QString& message, const QString& field) { return core::Refusal{message, field}; }

// The boxes each window asks for first, in its own words.
Refused missingField(const ExpenseVoucher& v) {
    switch (v.kind) {
    case VoucherKind::Fuel:
        if (v.plate.isEmpty()) return refusal(QStringLiteral("Lütfen Araç Seçimini Yapınız"), field::Plate);
        if (v.expenseType.isEmpty()) return refusal(QStringLiteral("Lütfen Yakıt Seçimini Yapınız"), field::ExpenseType);
        if (v.gross.isEmpty()) return refusal(QStringLiteral("Lütfen Tutar Girişi Yapınız"), field::Gross);
        break;
    case VoucherKind::Vehicle:
        if (v.plate.trimmed().isEmpty()) return refusal(QStringLiteral("Lütfen Araç Seçimini Yapınız"), field::Plate);
        if (v.expenseType.trimmed().isEmpty())
            return refusal(QStringLiteral("Lütfen Yapılan İşlemi Giriniz"), field::ExpenseType);
        if (v.gross.isEmpty()) return refusal(QStringLiteral("Lütfen Tutarı Giriniz"), field::Gross);
        break;
    case VoucherKind::Other:
        if (v.expenseType.isEmpty()) return refusal(QStringLiteral("Lütfen Masraf Türünü Giriniz"), field::ExpenseType);
        if (v.gross.isEmpty()) return refusal(QStringLiteral("Lütfen Tutarı Giriniz"), field::Gross);
        break;
    }
    return std::nullopt;
}

// The texts as stored: without control characters, each within its column.
Refused storedTexts(ExpenseVoucher& typed) {
    for (QString* t : {&typed.plate, &typed.expenseType, &typed.supplier, &typed.description, &typed.documentNumber,
                       &typed.documentType, &typed.shipmentNumber, &typed.country, &typed.city})
        *t = text::withoutControls(*t);
    const struct {
        const QString& text;
        const char* label;
        const QString& field;
    } stored[] = {
        {typed.description, "Açıklama", field::Description},
        {typed.documentNumber, "Evrak No.", field::DocumentNumber},
        {typed.country, "Ülke", field::Country},
        {typed.city, "Şehir", field::City},
    };
    for (const auto& s : stored)
        if (!text::forColumn(s.text, text::UndeclaredColumnSize))
            return refusal(QString::fromUtf8(s.label) +
                               QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize),
                           s.field);
    return std::nullopt;
}

std::optional<double> numberIn(const QString& t) { return text::parseNumber(t.trimmed()); }

// Everything the save reads and looks up before its first write.
struct Prepared {
    ExpenseVoucher typed;   // the texts as stored
    core::Currency currency = core::Currency::YTL;
    double gross = 0, vat = 0, rate = 0, postingRate = 0;
    bool vatWanted = false, vatCancel = false;
    double km = 0, litres = 0;
    qint64 shipment = 0;
    int documentCode = 0;
    core::PostingAccount credit, vatAccount;
    qint64 typeCode = 0, vehicleId = 0;
};

// The money as it could stand on paper; only the rate the voucher posts with is read.
Refused readMoney(Prepared& p) {
    const ExpenseVoucher& typed = p.typed;
    const auto grossRead = numberIn(typed.gross);
    if (const auto why = core::amountRefusal(grossRead)) return refusal(*why, field::Gross);
    p.gross = *grossRead;
    const auto vatRead = numberIn(typed.vatAmount);
    if (const auto why = core::vatRefusal(vatRead, p.gross)) return refusal(*why, field::VatAmount);
    p.vat = *vatRead;
    const auto rateRead = numberIn(typed.vatRate);
    if (!rateRead) return refusal(*core::vatRateRefusal(rateRead), field::VatRate);
    p.rate = *rateRead;
    // The other-expense window posts VAT by its tick; the fuel and vehicle
    // windows by a rate above 0 with the tick or a VAT amount: a rate left at
    // 18 beside an unticked box and no VAT posted a VAT of 0 at 18 %.
    p.vatWanted = typed.kind == VoucherKind::Other ? typed.vatTicked : p.rate > 0 && (typed.vatTicked || p.vat != 0);
    if (p.vatWanted) {
        // The VAT is posted as typed from the paper: a receipt that mixes rates
        // carries a VAT no single rate gives, so only its bounds are held
        // (from 0, below the gross) and the rate box's (0 to 100).
        if (const auto why = core::vatRateRefusal(p.rate)) return refusal(*why, field::VatRate);
    } else if (p.vat != 0) {
        // Without a VAT posting the VAT part of the gross would be posted nowhere.
        return refusal(*core::vatRefusal(std::nullopt, p.gross), field::VatAmount);
    }
    p.vatCancel = !p.vatWanted && (p.rate == 0 || (p.rate > 0 && !typed.vatTicked)) && typed.vatKey;
    if (p.currency != core::Currency::YTL) {
        const bool usd = p.currency == core::Currency::USD;
        const auto read = numberIn(usd ? typed.usdRate : typed.euroRate);
        if (const auto why = core::rateRefusal(p.currency, read)) return refusal(*why, usd ? field::UsdRate : field::EuroRate);
        p.postingRate = *read;
    }
    return std::nullopt;
}

// The km, litres and shipment: a box that holds no number, a negative one or
// one past the limit is refused naming it, as is a shipment that does not exist.
Refused readMeasures(db::Connection& c, Prepared& p) {
    const ExpenseVoucher& typed = p.typed;
    const QString invalid = QStringLiteral("Lütfen Geçerli Değer Giriniz.");
    const auto measure = [&](const QString& t) -> std::optional<double> {
        if (t.trimmed().isEmpty()) return 0.0;
        const auto n = numberIn(t);
        if (core::sizeRefusal(n)) return std::nullopt;
        return n;
    };
    if (typed.kind != VoucherKind::Other) {
        const auto read = measure(typed.km);
        if (!read) return refusal(invalid, field::Km);
        p.km = *read;
    }
    if (typed.kind == VoucherKind::Fuel) {
        const auto read = measure(typed.litres);
        if (!read) return refusal(invalid, field::Litres);
        p.litres = *read;
    }
    if (typed.kind == VoucherKind::Fuel && !typed.shipmentNumber.trimmed().isEmpty()) {
        const auto n = measure(typed.shipmentNumber);
        // 0 is a voucher of no shipment, as a reloaded one shows it.
        if (!n || *n != qint64(*n)) return refusal(invalid, field::ShipmentNumber);
        if (*n > 0 && !::shipment::store::shipmentExists(c, qint64(*n)))
            return refusal(QStringLiteral("Sefer Bilgisi Bulunamadı."), field::ShipmentNumber);
        p.shipment = qint64(*n);
    }
    return std::nullopt;
}

// The card the voucher credits: the supplier's, or the cash account of its
// currency. A supplier still shown as it was read back is the card read back,
// where it stands now (renamed or moved to another group since).
Refused creditOf(db::Connection& c, Prepared& p) {
    const ExpenseVoucher& typed = p.typed;
    const QString supplierTest = typed.kind == VoucherKind::Fuel ? typed.supplier : typed.supplier.trimmed();
    if (supplierTest == kCash || supplierTest.isEmpty()) {
        p.credit = core::accounts::cashOf(p.currency);
        return std::nullopt;
    }
    if (typed.loadedSupplier && typed.loadedSupplier->title == typed.supplier &&
        typed.loadedSupplier->account != core::accounts::cashOf(p.currency)) {
        p.credit = core::currentCardKey(c, typed.loadedSupplier->account);
        return std::nullopt;
    }
    // A title typed anew names a card only when one live card has it: of
    // several, the clerk picks one from the card list.
    const QString label = boxLabel(typed.kind, field::Supplier);
    const std::vector<accounts::store::TitledCard> cards = accounts::store::liveCardsOfTitle(c, typed.supplier.trimmed());
    if (cards.size() > 1)
        return refusal(accounts::store::sharedTitleRefusal(typed.supplier, cards, label), field::Supplier);
    const auto card = cards.empty() ? std::nullopt : std::optional<core::PostingAccount>(cards.front().account);
    if (!card) {
        // Named by the box's caption: the window shows three account boxes under three names.
        return refusal(QStringLiteral("%1 Kutusundaki Hesap Bulunamadı.").arg(label), field::Supplier);
    }
    p.credit = *card;
    return std::nullopt;
}

// Whether the expense type is one the voucher's window lists: a fuel voucher
// of a vehicle expense type would stand in no window's list.
bool typeOfWindow(db::Connection& c, VoucherKind kind, const QString& name) {
    bool found = false;
    const auto see = [&](const QString& t) { found = found || text::equalNoCase(t, name); };
    switch (kind) {
    case VoucherKind::Fuel: codes::store::eachExpenseTypeNameOfGroup(c, QStringLiteral("Yakıt Gideri"), see); break;
    case VoucherKind::Vehicle: codes::store::eachExpenseTypeNameOfGroup(c, QStringLiteral("Araç Gideri"), see); break;
    case VoucherKind::Other:
        codes::store::eachExpenseTypeNameOutside(c, QStringLiteral("Araç Gideri"), QStringLiteral("Yakıt Gideri"), see);
        break;
    }
    return found;
}

// Whether an expense type's group is one the voucher's window lists.
bool groupOfWindow(VoucherKind kind, const QString& group) {
    const QString fuel = QStringLiteral("Yakıt Gideri"), vehicle = QStringLiteral("Araç Gideri");
    switch (kind) {
    case VoucherKind::Fuel: return group == fuel;
    case VoucherKind::Vehicle: return group == vehicle;
    case VoucherKind::Other: break;
    }
    return !group.isEmpty() && group != fuel && group != vehicle;
}

// The expense type: the one read back while its box still shows it, under its
// code where it stands now (renamed since saves; gone or moved out of the
// window's groups is refused naming it); else the type the box names.
Refused expenseTypeOf(db::Connection& c, Prepared& p) {
    const ExpenseVoucher& typed = p.typed;
    const auto& loaded = typed.loadedExpenseType;
    if (typed.key && loaded && loaded->name == typed.expenseType) {
        const auto now = codes::store::expenseType(c, loaded->key);
        const QString named = QStringLiteral("\"%1\" Masraf Tanımı").arg(loaded->name);
        if (!now) return refusal(core::deletedElsewhere(named, core::Undone::Save, {}), field::ExpenseType);
        if (!groupOfWindow(typed.kind, now->Gider_Bilgisi))
            return refusal(core::changedElsewhere(named, QStringLiteral("Gider Bilgisi"), core::Undone::Save, {}),
                           field::ExpenseType);
        p.typeCode = loaded->key;
        return std::nullopt;
    }
    const auto typeCode = codes::store::expenseCodeByName(c, typed.expenseType);
    if (!typeCode || !typeOfWindow(c, typed.kind, typed.expenseType))
        return refusal(QStringLiteral("Masraf Tanımı Bulunamadı."), field::ExpenseType);
    p.typeCode = *typeCode;
    return std::nullopt;
}

// The vehicle: the one read back while the plate box still shows its plate,
// by its id where it stands now (a plate changed since saves; a vehicle gone
// is refused naming it); else the live vehicle of the plate typed.
Refused vehicleOf(db::Connection& c, Prepared& p) {
    const ExpenseVoucher& typed = p.typed;
    const auto& loaded = typed.loadedVehicle;
    if (typed.key && loaded && loaded->key > 0 && loaded->name == typed.plate) {
        if (!fleet::store::vehicle(c, loaded->key))
            return refusal(core::deletedElsewhere(QStringLiteral("\"%1\" Aracı").arg(loaded->name), core::Undone::Save, {}),
                           field::Plate);
        p.vehicleId = loaded->key;
        return std::nullopt;
    }
    const auto id = fleet::store::liveVehicleIdByPlate(c, typed.plate);
    if (!id) return refusal(QStringLiteral("Araç Bilgisi Bulunamadı."), field::Plate);
    p.vehicleId = *id;
    return std::nullopt;
}

// The document type, the credit, the expense type, the vehicle and the VAT account.
Refused lookUp(db::Connection& c, Prepared& p) {
    const ExpenseVoucher& typed = p.typed;
    QString documentType = typed.documentType.trimmed();
    if (documentType.isEmpty()) documentType = kDefaultDocumentType;
    bool typeIsNumber = false;
    p.documentCode = documentType.left(2).trimmed().toInt(&typeIsNumber);
    if (!typeIsNumber || !core::documentTypeExists(c, p.documentCode))
        return refusal(QStringLiteral("Lütfen Geçerli Değer Giriniz."), field::DocumentType);
    if (auto no = creditOf(c, p)) return no;
    if (auto no = expenseTypeOf(c, p)) return no;
    if (typed.kind != VoucherKind::Other)
        if (auto no = vehicleOf(c, p)) return no;
    // The VAT goes to the account of transaction type 7; without it the
    // voucher is not saved at all rather than posted without its VAT.
    if (p.vatWanted) {
        const auto packed = core::transactionTypeDebit(c, 7);
        if (!packed) throw AppError(err::NoCurrentRecord, QStringLiteral("İşlem tanımı bulunamadı: 7"));
        const auto account = core::splitAccount(*packed);
        if (!account) throw AppError(err::TypeMismatch, QStringLiteral("KDV hesabı okunamadı."));
        p.vatAccount = *account;
    }
    return std::nullopt;
}

// The expense posting and the VAT posting beside it, in the voucher's currency
// and in local money. The gross is converted once and the VAT apart; the net
// takes the difference, so that the two local parts add up to the converted gross.
std::pair<core::Posting, core::Posting> postingsOf(db::Connection& c, const Prepared& p, const QString& documentNumber) {
    const QString localPattern = core::amountPattern(c, core::Currency::YTL);
    const double toLocal = p.currency == core::Currency::YTL ? 1 : p.postingRate;
    const QList<core::Amount> localParts = core::split(core::Amount::ofPattern(p.gross * toLocal, localPattern),
                                                       {p.vat * toLocal, (p.gross - p.vat) * toLocal});
    const double vatLocal = localParts[0].value(), netLocal = localParts[1].value();
    const auto amounts = [&](core::Posting& q, double amount, double local) {
        q.currency = p.currency;
        q.amountLocal = local;
        q.amountCurrency1 = p.currency == core::Currency::USD ? amount : 0;
        q.amountCurrency2 = p.currency == core::Currency::EURO ? amount : 0;
        q.rate = p.currency == core::Currency::YTL ? 0 : p.postingRate;
    };
    const ExpenseVoucher& typed = p.typed;
    core::Posting expense;
    expense.date = typed.date;
    expense.dueDate = typed.dueDate;
    expense.debit = core::accounts::GeneralExpenses;
    expense.credit = p.credit;
    expense.documentType = p.documentCode;
    expense.documentNumber = documentNumber;
    expense.transactionType = 36;
    expense.description = typed.kind == VoucherKind::Fuel ? typed.description.trimmed() : typed.description;
    amounts(expense, p.gross - p.vat, netLocal);
    expense.vat = 0;
    core::Posting vat = expense;
    vat.debit = p.vatAccount;
    amounts(vat, p.vat, vatLocal);
    vat.vat = p.rate;
    vat.unitPrice = 0;
    return {expense, vat};
}

// What a voucher stands on: its postings, its row and its postings' rows.
void noteVoucher(db::Connection& c, core::Basis& basis, VoucherKind kind, qint64 entry, qint64 vatEntry) {
    basis.notePostings(c, {entry, vatEntry});
    core::noteRecord(c, basis, voucherRowKind(kind), entry);
    QVariantList entries{entry};
    if (vatEntry > 0) entries << vatEntry;
    basis.noteRows(c, VoucherHeader, entries);
    basis.noteRows(c, VoucherLine, entries);
}

// The column whose box shows what another workstation changed in the voucher
// of `key` since `shown` was read (nullptr when nothing shown reads
// otherwise): the first labelled column of its row, then of its header, then
// of its money line, that reads otherwise, each in its kind's order (the
// boxes as the windows stand them); else its VAT posting (changed, cancelled,
// added) at the VAT amount's place. The VAT posting repeats the expense's
// date, document and description: it is named only when nothing of the
// voucher's own reads otherwise.
const core::Column* changedShownColumn(db::Connection& c, VoucherKind kind, const core::Basis& shown, qint64 key) {
    const struct {
        const core::RecordKind& kind;
        core::RowGroup group;
    } parts[] = {{voucherRowKind(kind), voucherRowKind(kind).group()},
                 {headerKind(kind), VoucherHeader},
                 {lineKind(kind), VoucherLine}};
    for (const auto& part : parts) {
        if (!shown.holdsRows(part.group, key)) continue;
        const core::RowValues now = core::rowValues(c, part.group, key).value(0);
        const core::ColumnChange change =
            core::changedColumnOf(part.kind, shown.notedRows(part.group, key).value(0), now);
        if (!change.column) continue;
        // The rate of the currency the voucher posts in now.
        if (change.column->name == QLatin1String("Doviz_Kuru") && now.value(QStringLiteral("islem_Dvz")).contains("EURO"))
            return &kEuroRate;
        return change.column;
    }
    for (qint64 e : shown.postings())
        if (e != key && core::entryStamps(c, {e}).value(e) != shown.postingStamp(e))
            return voucherRowKind(kind).column(QStringLiteral("Kdv_Kayit_No"));
    return nullptr;
}

// The refusal of a voucher another workstation changed: the box named and
// focused by its objectName.
core::Refusal changedRefusal(VoucherKind kind, const core::Column* changed, core::Undone undone) {
    if (!changed || changed->label.isEmpty())
        return {undone == core::Undone::Save ? kChangedElsewhere : kChangedNotDeleted, {}};
    const core::Found found{core::RecordStanding::Changed, {}, changed->label, changed->box};
    return {core::refusalText(voucherRowKind(kind), found, undone), changed->box};
}

// A stored voucher may be rewritten only as it was read: nothing another
// workstation deleted or changed since, nothing the basis does not hold.
void requireBasis(db::Connection& c, const core::BasisWrite& t, const ExpenseVoucher& typed) {
    for (const auto& key : {typed.key, typed.vatKey})
        if (key && isTripExpense(c, *key)) throw TripExpenseKey();
    if (typed.key) {
        t.requireHolds(voucherRowKind(typed.kind).group(), *typed.key);
        t.requireHoldsPosting(*typed.key);
        checkVoucherKey(c, *typed.key);
    }
    if (typed.vatKey) t.requireHoldsPosting(*typed.vatKey);
}

// Posts (or rewrites) the expense and its VAT, writes the row; inside the save's transaction.
SaveOutcome writeVoucher(db::Connection& c, core::BasisWrite& t, const Prepared& p) {
    const ExpenseVoucher& typed = p.typed;
    QString documentNumber = typed.documentNumber.trimmed();
    if (documentNumber.isEmpty())
        documentNumber = QStringLiteral("K") + QString::number(core::NextDocumentNumber(c, QStringLiteral("K"), true));
    const auto [expense, vat] = postingsOf(c, p, documentNumber);
    const qint64 entry = typed.key ? t.rewrite(*typed.key, expense, core::Kind::MoneyLine)
                                   : core::post(c, expense, core::Kind::MoneyLine);
    std::optional<qint64> vatEntry;
    qint64 vatLink = 0;
    if (p.vatWanted) {
        vatEntry = typed.vatKey ? t.rewrite(*typed.vatKey, vat, core::Kind::MoneyLine)
                                : core::post(c, vat, core::Kind::MoneyLine);
        vatLink = *vatEntry;
    } else if (p.vatCancel) {
        t.cancel(*typed.vatKey);
    } else if (typed.vatKey) {
        // A negative rate: the VAT posting stays as it was.
        vatLink = *typed.vatKey;
        if (core::entryState(c, *typed.vatKey).live) vatEntry = *typed.vatKey;
    }
    // The row through its kind's door: a voucher rewritten under its own
    // number writes only the columns the clerk changed since the load; a new
    // one (or one the ledger gave another number) is inserted whole under
    // the expense posting's number.
    const core::RecordKind& kind = voucherRowKind(typed.kind);
    const core::Values row =
        rowValuesOf(typed, RowResolved{p.shipment, p.km, p.litres, p.typeCode, p.vehicleId, documentNumber, vatLink});
    if (typed.key && entry == *typed.key) {
        core::updateRecord(c, kind, entry, typed.loadedRow.value_or(core::Values{}), row);
    } else {
        if (typed.key) core::deleteRecord(c, kind, *typed.key);
        // The posting is new: a row left under its number belonged to a
        // posting gone before it (removed by another tool, its number given
        // again) and is replaced, as it always was.
        core::deleteRecord(c, kind, entry);
        core::insertRecord(c, kind, entry, row);
    }
    SaveOutcome out;
    out.documentNumber = documentNumber;
    out.entry = entry;
    out.vatEntry = vatEntry;
    return out;
}

}  // namespace

bool supplierTitleShared(db::Connection& c, VoucherKind kind, const QString& supplier) {
    // As the save reads the box (creditOf): the cash account's title or none is no card's.
    const QString test = kind == VoucherKind::Fuel ? supplier : supplier.trimmed();
    if (test == kCash || test.trimmed().isEmpty()) return false;
    return accounts::store::liveCardsOfTitle(c, supplier.trimmed()).size() > 1;
}

core::Values voucherRowAsShown(const ExpenseVoucher& shown) {
    ExpenseVoucher v = shown;
    for (QString* t : {&v.supplier, &v.description, &v.documentNumber, &v.shipmentNumber, &v.country, &v.city})
        *t = text::withoutControls(*t);
    // A box left empty is 0; one holding no number is not resolved.
    const auto measure = [](const QString& t) -> std::optional<double> {
        if (t.trimmed().isEmpty()) return 0.0;
        return numberIn(t);
    };
    const std::optional<double> km = v.kind == VoucherKind::Other ? 0.0 : measure(v.km);
    const std::optional<double> litres = v.kind == VoucherKind::Fuel ? measure(v.litres) : 0.0;
    const std::optional<double> shipment = v.kind == VoucherKind::Fuel ? measure(v.shipmentNumber) : 0.0;
    RowResolved r;
    r.km = km.value_or(0);
    r.litres = litres.value_or(0);
    r.shipment = shipment ? qint64(*shipment) : 0;
    // A document number left empty draws a new one.
    r.documentNumber = v.documentNumber.trimmed();
    if (v.loadedExpenseType && v.loadedExpenseType->name == v.expenseType) r.typeCode = v.loadedExpenseType->key;
    if (v.kind == VoucherKind::Other) r.vehicleId = 0;
    else if (v.loadedVehicle && v.loadedVehicle->key > 0 && v.loadedVehicle->name == v.plate) r.vehicleId = v.loadedVehicle->key;
    r.vatLink = v.vatKey.value_or(0);
    core::Values row = rowValuesOf(v, r);
    if (!km) row.remove(QStringLiteral("Km"));
    if (!litres) row.remove(QStringLiteral("Miktar"));
    if (!shipment || *shipment != qint64(*shipment)) row.remove(QStringLiteral("Sefer_No"));
    return row;
}

SaveOutcome saveExpenseVoucher(db::Connection& c, const ExpenseVoucher& v) {
    if (auto no = missingField(v)) return SaveOutcome{.refusal = no};
    Prepared p;
    p.typed = v;
    const auto currency = core::currencyOf(v.currency.trimmed());
    if (!currency) return SaveOutcome{.refusal = refusal(QStringLiteral("Lütfen Geçerli Değer Giriniz."), field::Currency)};
    p.currency = *currency;
    if (auto no = storedTexts(p.typed)) return SaveOutcome{.refusal = no};
    if (auto no = readMoney(p)) return SaveOutcome{.refusal = no};
    if (auto no = readMeasures(c, p)) return SaveOutcome{.refusal = no};
    if (auto no = lookUp(c, p)) return SaveOutcome{.refusal = no};

    try {
        core::BasisWrite t(c, p.typed.basis);
        requireBasis(c, t, p.typed);
        SaveOutcome out = writeVoucher(c, t, p);
        t.commit();
        return out;
    } catch (core::PostingChangedElsewhere& e) {
        // Rolled back: said for what it is, the voucher deleted or changed at
        // another workstation since it was read, naming the box that reads otherwise.
        if (p.typed.key && !voucherLive(c, *p.typed.key)) {
            e.refusal.message = kDeletedElsewhere;
        } else {
            const core::Column* changed = nullptr;
            if (p.typed.key) {
                db::ReadTransaction snapshot(c);
                changed = changedShownColumn(c, p.typed.kind, p.typed.basis, *p.typed.key);
            }
            e.refusal = changedRefusal(p.typed.kind, changed, core::Undone::Save);
        }
        throw;
    }
}

namespace {

// The voucher, its VAT posting and its basis: the reads of one snapshot.
std::optional<LoadedVoucher> readVoucherRows(db::Connection& c, VoucherKind kind, qint64 key) {
    if (isTripExpense(c, key)) throw TripExpenseKey();
    const bool vehicle = kind != VoucherKind::Other;
    // The posting's columns as the ledger reads them (a currency in any letter
    // case, a due date with a time of day, a number with blanks after it).
    const auto posted = [](const char* table, const char* alias, const char* column) {
        return core::ledgertables::over(QLatin1String(table), QLatin1String(column), QLatin1String(alias));
    };
    const QString sql =
        QStringLiteral("SELECT m.Kayit_No, %1, m.tarih, m.Alinan_Firma, %3, m.Sefer_No, m.Km, m.Miktar, "
                       "%4, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, ch.Doviz_Kuru, %5, "
                       "trim(k.Evrak_Kodu) || '   ' || trim(v.Aciklama), t.Masraf_Tanim, m.Yer1, m.Yer2, m.Aciklama, "
                       "k.A_Hs, k.A_Gr, k.A_MID, m.Masraf_Kod, IFNULL(m.Arac_No, 0) "
                       "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No AND k.Sil = 0 "
                       "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No "
                       "JOIN Masraf_Tanim_Yd t ON t.Masraf_Kod = m.Masraf_Kod "
                       "JOIN Evrak_Turu v ON v.Evrak_Kodu = k.Evrak_Kodu %2"
                       "WHERE m.Kayit_No = ? LIMIT 1")
            .arg(vehicle ? QStringLiteral("a.Plaka") : QStringLiteral("''"),
                 vehicle ? QStringLiteral("JOIN Arac_Tanim_Yd a ON a.ID = m.Arac_No ") : QString(),
                 posted("Kayit", "k", "Evrak_No"), posted("Cari_H", "ch", "islem_Dvz"), posted("Cari_H", "ch", "Vade"));
    std::optional<LoadedVoucher> found;
    c.each(sql, {key}, [&](const db::Row& r) {
        LoadedVoucher l;
        l.key = r.integer(0);
        l.plate = r.text(1);
        l.date = r.date(2);
        l.supplier = r.text(3);
        l.documentNumber = r.text(4);
        l.shipmentNumber = r.integer(5);
        l.km = r.number(6);
        l.litres = r.number(7);
        l.currency = r.text(8);
        l.local = r.number(9);
        l.usd = r.number(10);
        l.euro = r.number(11);
        l.rate = r.number(12);
        l.dueDate = r.date(13);
        l.documentType = r.text(14);
        l.expenseType = r.text(15);
        l.country = r.text(16);
        l.city = r.text(17);
        l.description = r.text(18);
        l.credit = core::PostingAccount{int(r.integer(19)), r.text(20), r.text(21)};
        l.expenseCode = r.integer(22);
        l.vehicleId = r.integer(23);
        found = l;
    });
    if (!found) return found;
    found->vat = vatPostingOf(c, key);
    noteVoucher(c, found->basis, kind, key, found->vat ? found->vat->entry : 0);
    return found;
}

}  // namespace

std::optional<LoadedVoucher> readExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key) {
    std::optional<LoadedVoucher> found;
    {
        db::ReadTransaction snapshot(c);
        found = readVoucherRows(c, kind, key);
    }
    core::afterLoad();
    return found;
}

bool deleteExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key, std::optional<qint64> vatKey,
                          const core::Basis* shown) {
    // A voucher another workstation deleted meanwhile is gone, not changed:
    // asked before the basis is checked.
    core::BasisWrite t(c, shown ? *shown : core::Basis{}, core::BasisWrite::CheckLater{});
    if (isTripExpense(c, key) || (vatKey && isTripExpense(c, *vatKey))) throw TripExpenseKey();
    if (!voucherLive(c, key)) return false;
    try {
        t.requireUnchanged();
        if (shown) t.requireHoldsPosting(key);
    } catch (core::PostingChangedElsewhere& e) {
        e.refusal = changedRefusal(kind, shown ? changedShownColumn(c, kind, *shown, key) : nullptr, core::Undone::Delete);
        throw;
    }
    // The VAT the voucher has now: another workstation may have saved it again
    // with a VAT posting the window never read.
    const auto current = vatPostingOf(c, key);
    if (kind == VoucherKind::Vehicle) {
        t.cancel(key);
    } else {
        core::deleteRecord(c, voucherRowKind(kind), key);
        t.removeWithMoneyLine(key);
    }
    if (vatKey) t.cancel(*vatKey);
    if (current && current->entry != vatKey.value_or(0)) t.cancel(current->entry);
    t.commit();
    return true;
}

}  // namespace expenses::store
