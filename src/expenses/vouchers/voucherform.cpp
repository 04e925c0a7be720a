#include "expenses/vouchers/voucherform.h"

#include <QScopedValueRollback>

#include "core/catalogue.h"
#include "core/context.h"
#include "core/dayrates.h"
#include "core/places.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/store_expenses.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/picktargets.h"

namespace expenses {

namespace {

using Kind = store::VoucherKind;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// Rows of the entry half, in twips.
constexpr int kRow[] = {840, 1260, 1680, 2100, 2520, 2940};
constexpr int kCol1 = 1680, kCol2 = 6120, kCol3 = 10560;
constexpr int kField = 2640, kShort = 1560, kH = 315;
constexpr int kWideLabel = 600;   // what a first-column box gives up for a long caption

// Where each control stands in every kind of the window, unless the kind's own table places it.
const QHash<QString, Rect>& voucherFixedRects() {
    static const QHash<QString, Rect> rects = {
        {"BtnKyt", {120, 120, 1095, 375}},
        {"Command5", {3720, 120, 1095, 375}},
        {"Command6", {4920, 120, 1095, 375}},
        {"Command2", {4920, 120, 1095, 375}},
        {"Command4", {6120, 120, 1300, 375}},
        {"TxtDvz1Kur", {12000, 120, 1300, kH}},
        {"TxtDvz2Kur", {12000, 480, 1300, kH}},
        {"CmbPlk", {kCol1, kRow[0], kField, kH}},
        {"DTMsrf", {kCol1, kRow[1], 1500, kH}},
        {"CmbYkt", {kCol1, kRow[2], kField, kH}},
        {"TxtLt", {kCol1, kRow[3], kField, kH}},
        {"TxtTtr", {kCol1, kRow[4], kShort, kH}},
        {"CmbPrBrm", {kCol1 + kShort + 60, kRow[4], 1020, kH}},
        {"TxtAlFrm", {kCol1, kRow[5], kField, kH}},
        {"CmbAlFrm", {kCol1, kRow[5], kField, kH}},
        {"SfrNo", {kCol2, kRow[0], kField, kH}},
        {"TxtMrk", {kCol2, kRow[0], kField, kH}},
        {"TxtMdl", {kCol2, kRow[1], kField, kH}},
        {"TxtAck", {kCol2, kRow[2], kField, kH}},
        {"Check2", {kCol2 - 1560, kRow[3], 1400, kH}},
        {"CmbKdv", {kCol2, kRow[3], 1020, kH}},
        {"TxtKdvTtr", {kCol2, kRow[4], kShort, kH}},
        {"TxtTon", {kCol2, kRow[5], kShort, kH}},
        {"TxtEvr", {kCol3, kRow[0], kField, kH}},
        {"CmbEvrTur", {kCol3, kRow[1], kField, kH}},
        {"DtVade", {kCol3, kRow[2], 1500, kH}},
        {"CmbYer1", {kCol3, kRow[3], kField, kH}},
        {"CmbYer2", {kCol3, kRow[4], kField, kH}},
        {"DtBas", {2400, 3420, 1500, kH}},
        {"DtBit", {6480, 3420, 1500, kH}},
        {"GRID1", {120, 3840, 14340, 3900}},
        {"TxtYtlDvr", {8400, 8080, 1800, kH}},
        {"TxtDvz1Dvr", {10300, 8080, 1800, kH}},
        {"TxtDvz2Dvr", {12200, 8080, 1800, kH}},
        {"KytNo", {0, 0, 0, 0}},
        {"TxtKdvKyt", {0, 0, 0, 0}},
    };
    return rects;
}

// The vehicle window stands its boxes in the order Enter walks them, read
// down each column: Araç, Yapılan İşlem, Cari İşlem, Km., Açıklama; the
// vehicle's details, due date and places beside them; then the paper:
// Evrak No., Evrak Türü, Kdv İşle (its rate beside it) and last Tutar,
// whose Enter saves, with the VAT worked out of it below.
const QHash<QString, Rect>& vehicleVoucherRects() {
    static const QHash<QString, Rect> rects = {
        {"CmbAlFrm", {kCol1, kRow[3], kField, kH}},
        {"TxtKm", {kCol1, kRow[4], kField, kH}},
        {"TxtAck", {kCol1, kRow[5], kField, kH}},
        {"TxtTon", {kCol2, kRow[2], kShort, kH}},
        {"DtVade", {kCol2, kRow[3], 1500, kH}},
        {"CmbYer1", {kCol2, kRow[4], kField, kH}},
        {"CmbYer2", {kCol2, kRow[5], kField, kH}},
        {"TxtEvr", {kCol3, kRow[0], kField, kH}},
        {"CmbEvrTur", {kCol3, kRow[1], kField, kH}},
        {"Check2", {kCol3, kRow[2], 1400, kH}},
        {"CmbKdv", {kCol3 + 1460, kRow[2], 1020, kH}},
        {"TxtTtr", {kCol3, kRow[3], kShort, kH}},
        {"CmbPrBrm", {kCol3 + kShort + 60, kRow[3], 1020, kH}},
        {"TxtKdvTtr", {kCol3, kRow[4], kShort, kH}},
    };
    return rects;
}

// The fuel window likewise: Araç, Yakıt Türü, Litre, Tutar, Alınan Firma
// down the first column; Açıklama with the due date and places in the
// second; then the paper (Evrak No., Evrak Türü, Kdv İşle with its rate,
// the VAT amount) and last the shipment and "Km.", whose Enter saves.
const QHash<QString, Rect>& fuelVoucherRects() {
    static const QHash<QString, Rect> rects = {
        {"TxtAck", {kCol2, kRow[0], kField, kH}},
        {"DtVade", {kCol2, kRow[1], 1500, kH}},
        {"CmbYer1", {kCol2, kRow[2], kField, kH}},
        {"CmbYer2", {kCol2, kRow[3], kField, kH}},
        {"TxtEvr", {kCol3, kRow[0], kField, kH}},
        {"CmbEvrTur", {kCol3, kRow[1], kField, kH}},
        {"Check2", {kCol3, kRow[2], 1400, kH}},
        {"CmbKdv", {kCol3 + 1460, kRow[2], 1020, kH}},
        {"TxtKdvTtr", {kCol3, kRow[3], kShort, kH}},
        {"SfrNo", {kCol3, kRow[4], kField, kH}},
        {"TxtKm", {kCol3, kRow[5], kField, kH}},
    };
    return rects;
}

// The other-expense window likewise: the date, the type (its box leaving
// its long caption "Masraf Türü Seçiniz" room to show whole) and its
// description with the due date down the first column; the paper (Evrak
// No., Evrak Türü, Cari Adı) in the second; the money (Tutar with its
// currency, Kdv İşle with its rate, the VAT amount) in the third.
const QHash<QString, Rect>& otherVoucherRects() {
    static const QHash<QString, Rect> rects = {
        {"CmbYkt", {kCol1 + kWideLabel, kRow[2], kField - kWideLabel, kH}},
        {"TxtAck", {kCol1, kRow[3], kField, kH}},
        {"DtVade", {kCol1, kRow[4], 1500, kH}},
        {"TxtEvr", {kCol2, kRow[1], kField, kH}},
        {"CmbEvrTur", {kCol2, kRow[2], kField, kH}},
        {"CmbAlFrm", {kCol2, kRow[3], kField, kH}},
        {"TxtTtr", {kCol3, kRow[1], kShort, kH}},
        {"CmbPrBrm", {kCol3 + kShort + 60, kRow[1], 1020, kH}},
        {"Check2", {kCol3, kRow[2], 1400, kH}},
        {"CmbKdv", {kCol3 + 1460, kRow[2], 1020, kH}},
        {"TxtKdvTtr", {kCol3, kRow[3], kShort, kH}},
    };
    return rects;
}

// Where a control stands in the window of the kind: the kind's own table first.
Rect rectOf(const QString& name, Kind kind) {
    const bool other = kind == Kind::Other;
    if (kind == Kind::Vehicle && vehicleVoucherRects().contains(name)) return vehicleVoucherRects().value(name);
    if (kind == Kind::Fuel && fuelVoucherRects().contains(name)) return fuelVoucherRects().value(name);
    if (other && otherVoucherRects().contains(name)) return otherVoucherRects().value(name);
    // The other-expense window orders its buttons "Kaydet", "Sil", "Yeni".
    if (name == QLatin1String("BtnYeni")) return {other ? 2520 : 1320, 120, 1095, 375};
    if (name == QLatin1String("BtnSil")) return {other ? 1320 : 2520, 120, 1095, 375};
    return voucherFixedRects().value(name);
}

// The label beside a field: left of it, as wide as the gap allows.
Rect labelOf(const Rect& field, const QString& name) {
    if (name == QLatin1String("DtBas") || name == QLatin1String("DtBit"))
        return {field.left - 2280, field.top + 60, 2220, 255};
    if (name.startsWith(QLatin1String("TxtDvz"))) return {field.left - 1100, field.top + 60, 1040, 255};
    // A first-column box set right for its caption: the caption from the window's margin.
    if (name == QLatin1String("CmbYkt") && field.left > kCol1) return {120, field.top + 60, field.left - 180, 255};
    return {field.left - 1560, field.top + 60, 1500, 255};
}

}  // namespace

ExpenseVoucherForm::ExpenseVoucherForm(const VoucherDescriptor& d) : Form(d.code), d_(d) {
    setCaption(d.caption);
    setBackColor(QColor(0xEB, 0xE8, 0xC5));   // &H00C5E8EB&
    setFormSize(14760, 9060);
    setEnterNavigation(false);
    build();
    declare({.needs = core::companyOpen,
             .left = 30,
             .top = 30,
             .sendsBackdropBack = true,
             .wheelPaging = true,
             .writing = {BtnKyt, BtnSil, BtnYeni},
             // The plate is left out: typed alone it only chooses the vehicle
             // whose vouchers the list shows.
             .edits = {DTMsrf, CmbYkt, TxtAlFrm, CmbAlFrm, SfrNo, TxtKm, TxtLt, TxtTtr, CmbPrBrm, Check2,
                       CmbKdv, TxtKdvTtr, TxtAck, TxtEvr, CmbEvrTur, DtVade, CmbYer1, CmbYer2, TxtDvz1Kur,
                       TxtDvz2Kur}});
    connectAmounts();
    connectFields();
    // The account list hands its pick ({code, trade title, title}) to this window's supplier.
    const QString code = d.code;
    ui::registerPickTarget(QStringLiteral("CKARTLIST"), supplierPickTag(code),
                           {[code] { return ui::forms().findLoaded(code); },
                            [](ui::Form* w, const QStringList& values, bool) {
                                static_cast<ExpenseVoucherForm*>(w)->takePickedSupplier(values.value(0));
                            }});
}

void ExpenseVoucherForm::build() {
    placeFields();
    placeLabels();
    setDesignValues();
    connectButtons();
}

// The fields in the kind's tab order, then the ones never focused.
void ExpenseVoucherForm::placeFields() {
    const Kind kind = d_.kind;
    const auto placeOne = [&](auto*& member, const QString& name, const QString& text) {
        const Rect r = rectOf(name, kind);
        const QByteArray n = name.toLatin1();
        ui::place(this, {{member, n.constData(), text, r.left, r.top, r.width, r.height}});
    };
    const auto combo = [&](ui::ComboBox*& m, const QString& name) { placeOne(m, name, QString()); };
    const auto box = [&](ui::TextBox*& m, const QString& name, const QString& text = {}) { placeOne(m, name, text); };
    for (const QString& name : d_.tabOrder) {
        if (name == "BtnKyt") placeOne(BtnKyt, name, QStringLiteral("Kaydet"));
        else if (name == "BtnYeni") placeOne(BtnYeni, name, QStringLiteral("Yeni"));
        else if (name == "BtnSil") placeOne(BtnSil, name, QStringLiteral("Sil"));
        else if (name == "Command5") placeOne(Command5, name, QStringLiteral("Excel"));
        else if (name == "Command6") placeOne(Command6, name, QStringLiteral("Çıkış"));
        else if (name == "Command2") placeOne(Command2, name, QStringLiteral("Çıkış"));
        else if (name == "CmbPlk") combo(CmbPlk, name);
        else if (name == "TxtMrk") box(TxtMrk, name);
        else if (name == "TxtMdl") box(TxtMdl, name);
        else if (name == "TxtTon") box(TxtTon, name);
        else if (name == "DTMsrf") placeOne(DTMsrf, name, QString());
        else if (name == "CmbYkt") combo(CmbYkt, name);
        else if (name == "TxtAlFrm") combo(TxtAlFrm, name);
        else if (name == "CmbAlFrm") combo(CmbAlFrm, name);
        else if (name == "SfrNo") box(SfrNo, name);
        else if (name == "TxtKm") box(TxtKm, name);
        else if (name == "TxtLt") box(TxtLt, name);
        else if (name == "TxtTtr") box(TxtTtr, name);
        else if (name == "CmbPrBrm") combo(CmbPrBrm, name);
        else if (name == "Check2") placeOne(Check2, name, QStringLiteral("Kdv İşle"));
        else if (name == "CmbKdv") combo(CmbKdv, name);
        else if (name == "TxtKdvTtr") box(TxtKdvTtr, name);
        else if (name == "TxtAck") box(TxtAck, name);
        else if (name == "TxtEvr") box(TxtEvr, name);
        else if (name == "CmbEvrTur") combo(CmbEvrTur, name);
        else if (name == "DtVade") placeOne(DtVade, name, QString());
        else if (name == "CmbYer1") combo(CmbYer1, name);
        else if (name == "CmbYer2") combo(CmbYer2, name);
        else if (name == "TxtDvz1Kur") box(TxtDvz1Kur, name, QStringLiteral("0,0000"));
        else if (name == "TxtDvz2Kur") box(TxtDvz2Kur, name, QStringLiteral("0,0000"));
        else if (name == "DtBas") placeOne(DtBas, name, QString());
        else if (name == "DtBit") placeOne(DtBit, name, QString());
        else if (name == "GRID1") placeOne(GRID1, name, QString());
        else if (name == "TxtYtlDvr") box(TxtYtlDvr, name);
        else if (name == "TxtDvz1Dvr") box(TxtDvz1Dvr, name);
        else if (name == "TxtDvz2Dvr") box(TxtDvz2Dvr, name);
    }
    // Never focused: the two keys and the hidden export button.
    placeOne(KytNo, QStringLiteral("KytNo"), QString());
    placeOne(TxtKdvKyt, QStringLiteral("TxtKdvKyt"), QString());
    placeOne(Command4, QStringLiteral("Command4"), QStringLiteral("Open Office"));
    Command4->setVisible(false);
    Command4->setFocusPolicy(Qt::NoFocus);
}

// Labels, after every field (they are no tab stops).
void ExpenseVoucherForm::placeLabels() {
    const Kind kind = d_.kind;
    int n = 0;
    const auto label = [&](const QString& name, Rect r, const QString& caption) {
        if (n >= int(std::size(labels))) return;
        const QByteArray id = QStringLiteral("Label%1").arg(n + 1).toLatin1();
        ui::place(this, {{labels[n], id.constData(), caption, r.left, r.top, r.width, r.height}});
        labels[n]->setFocusPolicy(Qt::NoFocus);
        ++n;
        Q_UNUSED(name);
    };
    for (const auto& [field, caption] : d_.labels) label(field, labelOf(rectOf(field, kind), field), caption);
    label(QString(), {8400, 7820, 1800, 240}, QStringLiteral("YTL"));
    label(QString(), {10300, 7820, 1800, 240}, QStringLiteral("USD"));
    label(QString(), {12200, 7820, 1800, 240}, QStringLiteral("EURO"));
    label(QString(), {6500, 8120, 1800, 255}, QStringLiteral("TOPLAM GİDER"));
}

// The design's values: the currencies, the VAT rate, alignments, locked boxes, the grid's shape.
void ExpenseVoucherForm::setDesignValues() {
    const Kind kind = d_.kind;
    CmbPrBrm->addItem(QStringLiteral("YTL"));
    CmbPrBrm->addItem(QStringLiteral("USD"));
    CmbPrBrm->addItem(QStringLiteral("EURO"));
    CmbPrBrm->setText(QStringLiteral("YTL"));
    CmbKdv->setText(kind == Kind::Other ? QStringLiteral("0") : QStringLiteral("18"));
    CmbKdv->setEnabled(false);
    TxtKdvTtr->setEnabled(false);
    for (ui::TextBox* b : {TxtTtr, TxtLt, TxtDvz1Kur, TxtDvz2Kur, TxtYtlDvr, TxtDvz1Dvr, TxtDvz2Dvr})
        if (b) b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (ui::TextBox* b : {TxtYtlDvr, TxtDvz1Dvr, TxtDvz2Dvr}) b->setLocked(true);
    for (ui::TextBox* b : {TxtMrk, TxtMdl, TxtTon}) {
        if (!b) continue;
        b->setLocked(true);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        b->setPalette(p);
    }
    if (CmbYer1) CmbYer1->setSorted(true);
    if (CmbYer2) CmbYer2->setSorted(true);
    GRID1->setFixedRows(1);
    GRID1->setRows(2);
    GRID1->setCols(d_.columns.size());
    GRID1->setFlexSelectionMode(1);
}

void ExpenseVoucherForm::connectButtons() {
    BtnKyt->onClick = [this] { BtnKytClick(); };
    BtnYeni->onClick = [this] {
        if (!mayDropUnsavedEdits(NewQuestion)) return;
        BtnYeniClick();
    };
    BtnSil->onClick = [this] { BtnSilClick(); };
    Command5->onClick = [this] { Command5Click(); };
    Command4->onClick = [this] { Command4Click(); };
    exitButton()->onClick = [this] { unload(); };
    GRID1->onClick = [this] { GRID1Click(); };
    DtBas->onChange = [this] { listDateChanged(); };
    DtBit->onChange = [this] { listDateChanged(); };
}

void ExpenseVoucherForm::setDateByProgram(ui::DatePicker* picker, const QDate& day) {
    QScopedValueRollback guard(programDate_, true);
    picker->setValue(day);
}

void ExpenseVoucherForm::listDateChanged() {
    if (programDate_) return;
    FILTRELE();
}

void ExpenseVoucherForm::onLoad() {
    const auto copyRates = [this] {
        if (const auto rates = core::dayRates()) {
            TxtDvz1Kur->setText(rates->usd);
            TxtDvz2Kur->setText(rates->euro);
        }
    };
    if (kind() == Kind::Other) copyRates();
    const QDate day = ui::WorkDate();
    DTMsrf->setValue(day);
    DtVade->setValue(day);
    setDateByProgram(DtBas, QDate(day.year(), day.month(), 1));
    setDateByProgram(DtBit, QDate(day.year(), day.month(), day.daysInMonth()));
    if (kind() != Kind::Other) copyRates();
    fillLists();
    if (kind() == Kind::Other) FILTRELE();
    else DZN();
}

void ExpenseVoucherForm::fillLists() {
    db::Connection& c = core::companyDb();
    if (CmbYer1) {
        QStringList countries;
        core::eachPlaceName(c, false, [&](const QString& name) { countries << name; });
        CmbYer1->addItems(countries);
    }
    // Document types as code, three blanks and text; the list is replaced only when the table gives any.
    QStringList types;
    core::eachDocumentTypeText(c, [&](const QString& t) {
        const int blank = t.indexOf(u' ');
        const QString code = blank < 0 ? t : t.left(blank);
        const QString text = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
        if (!text.isEmpty()) types << code + QStringLiteral("   ") + text;
    });
    if (!types.isEmpty()) {
        CmbEvrTur->clearList();
        CmbEvrTur->addItems(types);
    }
    if (CmbPlk) {
        QStringList plates;
        fleet::store::eachLivePlate(c, [&](const QString& p) { plates << p; });
        CmbPlk->addItems(plates);
    }
    QStringList suppliers{QStringLiteral("GENEL GİDERLER")};
    const auto addTitle = [&](const QString& t) { suppliers << t; };
    if (kind() == Kind::Vehicle) accounts::store::eachLiveTitleByTitle(c, addTitle);
    else accounts::store::eachLiveTitle(c, addTitle);
    supplier()->addItems(suppliers);
    QStringList expenseTypes;
    const auto addType = [&](const QString& t) { expenseTypes << t; };
    switch (kind()) {
    case Kind::Fuel: codes::store::eachExpenseTypeNameOfGroup(c, QStringLiteral("Yakıt Gideri"), addType); break;
    case Kind::Vehicle: codes::store::eachExpenseTypeNameOfGroup(c, QStringLiteral("Araç Gideri"), addType); break;
    case Kind::Other:
        codes::store::eachExpenseTypeNameOutside(c, QStringLiteral("Araç Gideri"), QStringLiteral("Yakıt Gideri"), addType);
        break;
    }
    CmbYkt->addItems(expenseTypes);
}

}  // namespace expenses
