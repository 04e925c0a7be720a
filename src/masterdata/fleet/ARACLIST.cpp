#include "masterdata/fleet/ARACLIST.h"

#include "core/basis.h"

#include "session/rights.h"

#include "core/context.h"
#include "masterdata/accounts/cardquestion.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace {

const QList<ui::GridColumn>& vehicleColumns() {
    static const QList<ui::GridColumn> columns{
        {QStringLiteral("Araç No."), 800, ui::align::CenterTop},
        {QStringLiteral("Plaka No."), 1500, ui::align::LeftCenter},
        {QStringLiteral("Şoför Adı"), 2000, ui::align::LeftCenter},
    };
    return columns;
}

void refuse() { ui::msgBox(QStringLiteral("Lütfen Geçerli bir Kayıt Seçiniz")); }

// A stored number in the text form the card's boxes hold: decimal comma, no grouping.
QString numberText(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

}  // namespace

ARACLIST::ARACLIST() : Form(QStringLiteral("ARACLIST"))
{
    setCaption(QStringLiteral("Araç Listesi"));
    setBackColor(ui::windowBackground());
    setFormSizeResizable(5265, 4125);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 4935, 3135},
        {TxtAra, "TxtAra", QString(), 120, 3240, 4935, 375},
    });
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    TxtAra->setFont(arial);
    // Esc reaches the window before the grid, which would take it as a search key.
    setKeyPreview(true);
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    picker_ = std::make_unique<ui::Picker>(
        GRID1, TxtAra, vehicleColumns(),
        [](const QString& search, const ui::Picker::AddRow& add) {
            fleet::store::eachVehicle(core::companyDb(), search, [&](const fleet::store::VehicleListRow& r) {
                add({QString::number(r.ID), r.Plaka, r.Ad_Soyad});
            });
        },
        [this](int row, ui::Picker::By by) { return pick(row, by); });
    // A click on the header row is refused with the list's message; the picker
    // takes every other click.
    auto pickerClick = GRID1->onClick;
    GRID1->onClick = [this, pickerClick] {
        if (GRID1->MouseRow() == 0) {
            refuse();
            return;
        }
        if (pickerClick) pickerClick();
    };
}

void ARACLIST::onLoad()
{
    picker_->load();
    setFormSizeResizable(5265, 4125);
}

void ARACLIST::onKeyPress(int& keyAscii)
{
    if (keyAscii != ui::key::Escape) return;
    keyAscii = 0;
    unload();
}

bool ARACLIST::pick(int row, ui::Picker::By)
{
    bool ok = false;
    const qint64 id = GRID1->TextMatrix(row, 0).toLongLong(&ok);
    std::optional<fleet::store::StoredVehicle> v;
    if (ok) v = fleet::store::vehicle(core::companyDb(), id);
    core::afterLoad();
    if (!v) {
        refuse();
        return false;
    }
    // A card closed meanwhile is opened again with its own rights check (its
    // load runs) and shown with the vehicle: a card loaded hidden would be
    // cleared by the next opening from the menu, and the pick lost.
    ARACTANIM* card = ui::forms().find<ARACTANIM>();
    if (!card) {
        rights::Opening o;
        o.windowCode = o.moduleCode = QStringLiteral("ARACTANIM");
        o.treatment = rights::Treatment::Show;
        card = dynamic_cast<ARACTANIM*>(OpenWithRights(o));
    }
    if (!card) return false;
    // Another vehicle never takes the place of what the clerk typed on the
    // card unasked; "Hayır" closes the list and leaves the card as typed.
    if (!card->mayDropUnsavedEdits(accounts::OtherCardQuestion)) return true;
    fillCard(card, *v);
    card->holdBasis(v->basis);
    card->showWindow();
    return true;
}

void ARACLIST::fillCard(ARACTANIM* card, const fleet::store::StoredVehicle& v)
{
    const QDate workDate = ui::WorkDate();
    const auto date = [&](ui::DatePicker* p, const std::optional<QDate>& d) {
        ui::ignoreErrors([&] { p->setValue(d && d->isValid() ? *d : workDate); });
    };
    const auto text = [](ui::TextBox* b, const QString& t) { ui::ignoreErrors([&] { b->setText(t); }); };
    text(card->KytNo, QString::number(v.ID));
    text(card->TxtPlaka, v.Plaka);
    text(card->TxtMrk, v.Marka);
    text(card->TxtMdl, v.Model);
    text(card->TxtTon, v.Tonaj ? numberText(*v.Tonaj) : QStringLiteral("0"));
    ui::ignoreErrors([&] { card->CmbShb->setText(v.Sahibi); });
    ui::ignoreErrors([&] { card->CmbSfr->setText(v.driverName); });
    text(card->TxtSfrNo, v.Sofor_No ? QString::number(*v.Sofor_No) : QStringLiteral("0"));
    ui::ignoreErrors([&] { card->ChkSrktArc->setValue(v.Sirket_Araci && *v.Sirket_Araci == 1 ? 1 : 0); });
    date(card->DtTes, v.Tescil_Tarihi);
    text(card->TxtKrn, v.Karne_No);
    date(card->DtKrn, v.Karne_Tarihi);
    text(card->TxtKrnDon, v.Don_Karne_No);
    date(card->DtKrnDon, v.Don_Karne_Tarihi);
    const auto numbers = card->documentNumbers();
    const auto pickers = card->documentPickers();
    for (int i = 0; i < fleet::store::VehicleDocumentCount; ++i) {
        text(numbers[i], v.documents[i].number);
        date(pickers[i], v.documents[i].date);
    }
    ui::ignoreErrors([&] {
        const bool tractor = v.Dorse && *v.Dorse == 0;
        // Options exclude each other: choosing one clears the other.
        (tractor ? card->OpCek : card->OpDors)->setValue(true);
    });
}
