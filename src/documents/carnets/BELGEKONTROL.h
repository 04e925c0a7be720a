#pragma once
// The watch list "Süresi Biten Evraklar": every tracked document expiring
// between three days before today and five days after it (the computer's date,
// not the working year), read once at the load: carnets not returned, the
// vehicles', the drivers' and the company's documents, by expiry date. The
// documents of hired vehicles are grey. Esc in the grid closes it. It writes nothing.
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class BELGEKONTROL : public ui::Form {
public:
    BELGEKONTROL();

    ui::FlexGrid* GRID1;

    // Columns, headers and the grey rows of hired vehicles.
    void GRD1DZN();

protected:
    void onLoad() override;
};
