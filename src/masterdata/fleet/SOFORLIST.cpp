#include "masterdata/fleet/SOFORLIST.h"

#include "core/context.h"
#include "masterdata/accounts/cardquestion.h"
#include "masterdata/fleet/SOFORTANIM.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/trap.h"

namespace {

const QList<ui::GridColumn>& listColumns() {
    static const QList<ui::GridColumn> columns{
        {QStringLiteral("Kayıt No"), 800, ui::align::LeftTop},
        {QStringLiteral("Adı Soyadı"), 2000},
        {QStringLiteral("Ev Tel.No."), 1000},
        {QStringLiteral("Cep Tel.No."), 1000},
    };
    return columns;
}

}  // namespace

SOFORLIST::SOFORLIST() : Form(QStringLiteral("SOFORLIST"))
{
    setCaption(QStringLiteral("Şoför Listesi"));
    setBackColor(ui::color(0x00C5E8EBu));
    // The client area of 5220 x 3720 twips inside the described frame.
    setFormSize(5220 + 2 * ui::toTwips(3), 3720 + 2 * ui::toTwips(3) + ui::toTwips(19));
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
        GRID1, TxtAra, listColumns(),
        ui::Picker::byKey([](const QString& search, db::KeyPage& page, const ui::Picker::AddRow& add) {
            return fleet::store::eachDriverPage(core::companyDb(), search, page, [&](const fleet::store::ListRow& r) {
                add({QString::number(r.ID), r.Ad_Soyad, r.Ev_Tel, r.Cep_Tel});
            });
        }),
        [this](int row, ui::Picker::By by) { return pick(row, by); });
}

void SOFORLIST::onLoad()
{
    picker_->load();
}

void SOFORLIST::GRD1DZN()
{
    GRID1->setColumns(listColumns());
}

void SOFORLIST::onKeyPress(int& keyAscii)
{
    if (keyAscii != ui::key::Escape) return;
    keyAscii = 0;
    unload();
}

bool SOFORLIST::pick(int row, ui::Picker::By by)
{
    const auto handOn = [&] {
        SOFORTANIM* card = ui::forms().find<SOFORTANIM>();
        if (!card || !card->isVisible()) return;
        bool ok = false;
        const qint64 id = GRID1->TextMatrix(row, 0).toLongLong(&ok);
        if (!ok || !fleet::store::driver(core::companyDb(), id)) return;
        // Another driver never takes the place of what the clerk typed on the
        // card unasked; "Hayır" leaves the card as typed.
        if (!card->mayDropUnsavedEdits(accounts::OtherCardQuestion)) return;
        card->KytNo->setText(QString::number(id));
        int enter = ui::key::Return;
        card->KytNo_KeyPress(enter);
    };
    // After Enter the list closes whatever fails on the way, the failure
    // reported (a driver whose row holds a value that cannot be read is named
    // with it); a click that fails leaves it open (the failure goes to the
    // handler's trap).
    if (by == ui::Picker::By::Enter)
        ui::trap(handOn);
    else
        handOn();
    return true;
}
