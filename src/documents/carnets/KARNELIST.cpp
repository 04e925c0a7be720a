/*
 * Wires a grid, a search box and a tick box to a shared picker, which calls back for rows and for
 * picks. The query callback reads the tick each time it runs, and the pick callback reads the
 * opener's tag only at the click. The opener can therefore show the window first and write the tag
 * afterwards.
 */
#include "documents/carnets/KARNELIST.h"

#include "core/context.h"
#include "documents/carnets/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/picktargets.h"

KARNELIST::KARNELIST() : Form(QStringLiteral("KARNELIST"))
{
    setCaption(QStringLiteral("Karne Listesi"));
    setBackColor(ui::windowBackground());
    setTopLevel(true);
    setFormSize(6525, 3660);
    ui::place(this, {
        {OpAll, "OpAll", QStringLiteral("Tümünü Göster"), 120, 120, 2295, 255},
        {GRID1, "GRID1", QString(), 120, 360, 6255, 2775},
        {TxtAra, "TxtAra", QString(), 120, 3120, 6255, 375},
        {TxtFrm, "TxtFrm", QString(), 0, 0, 0, 0},
    });
    OpAll->setLayoutDirection(Qt::RightToLeft);   // its text left of the box
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    using ui::align::CenterTop;
    using ui::align::LeftCenter;
    // The column order here, the order of the cells added below and the cells handed to the opener
    // are one and the same. The ID has zero width: unseen, but still read by pick() and passed on
    // with the row.
    picker_ = std::make_unique<ui::Picker>(
        GRID1, TxtAra,
        QList<ui::GridColumn>{{QStringLiteral("ID"), 0, LeftCenter},
                              {QStringLiteral("Karne No."), 1200, CenterTop},
                              {QStringLiteral("Baş.Tarihi"), 1200, CenterTop},
                              {QStringLiteral("Bit.Tarihi"), 1200, CenterTop},
                              {QStringLiteral("Plaka"), 1500, LeftCenter},
                              {QStringLiteral("Dorse"), 1500, LeftCenter}},
        [this](const QString& search, const ui::Picker::AddRow& add) {
            documents::carnets::store::eachPickableCarnet(
                core::companyDb(), search, OpAll->value() == 1,
                [&](const documents::carnets::store::CarnetRow& k) {
                    add({k.ID, k.Karne_No, k.Bas_Trh, k.Bit_Trh, k.Plaka, k.Dorse_Plaka});
                });
        },
        [this](int row, ui::Picker::By by) { return pick(row, by); });
    // The new setting counts from the next key typed into the grid.
    OpAll->onClick = [this] { GRID1->setFocus(Qt::OtherFocusReason); };
}

void KARNELIST::onLoad() { picker_->load(); }

// Goes through the same query callback as typing does, so the current tick applies here too.
void KARNELIST::FILTRELE() { picker_->requery(); }

// True only when the row was delivered; a key, a heading or blank row, or a delivery that did not
// succeed gives false.
bool KARNELIST::pick(int row, ui::Picker::By by)
{
    // Enter lists again; only a click picks. The blank row of an empty list hands on nothing.
    if (by != ui::Picker::By::Click || row < 1 || row >= GRID1->Rows()) return false;
    // A row without an ID stands for no carnet, so it stops here before the target is looked up.
    if (GRID1->TextMatrix(row, 0).isEmpty()) return false;
    return ui::deliverPick(codeName(), TxtFrm->text(), ui::gridRowCells(GRID1, row), true) == ui::Delivery::Delivered;
}
