/*
 * Builds a borderless window from a close button and an eleven-column grid. Only the column count
 * is set here, so whoever shows the window must supply the grid's rows, captions, widths and
 * alignments.
 */
#include "summaries/ICMALGRUPLARI.h"

#include "core/context.h"
#include "platform/forms/basics.h"

ICMALGRUPLARI::ICMALGRUPLARI() : Form(QStringLiteral("ICMALGRUPLARI"))
{
    setCaption(QStringLiteral("İcmal Grupları"));
    setBorderStyle(ui::BorderStyle::None);
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(14130, 9225);
    setEnterNavigation(false);
    ui::place(this, {
        {BtnCik, "BtnCik", QStringLiteral("Çıkış"), 12360, 120, 1575, 375},
        {GRID1, "GRID1", QString(), 240, 720, 13695, 7695},
    });
    GRID1->setCols(11);
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true, .wheelPaging = true});
    BtnCik->onClick = [this] { unload(); };
}
