#pragma once
// "İcmal Grupları": the per-shipment figures behind the summary table for the
// shipments the shipment list shows. The window fills nothing itself: the
// list's button loads it by code, finds GRID1 by its object name, clears and
// fills it (rows, captions, widths, alignments) and shows it. Alignment -1 of
// the amount columns shows right-aligned. It writes nothing.
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class ICMALGRUPLARI : public ui::Form {
public:
    ICMALGRUPLARI();

    ui::Button* BtnCik;
    ui::FlexGrid* GRID1;
};
