#pragma once
// The route picker "Güzergah Listesi": lists the routes with the names of their
// four places (picker.h), narrows the list as the user types into the grid, and
// hands the picked route to the shipment entry window (the pick target it
// registers without a tag, picktargets.h): the transport type, the departure and
// arrival countries and cities and the distance. The list is read
// again at an activation that finds a route or place written since it was read. "Güzergahlar" opens the route finder under the
// user's rights and sends the picker behind it. With the shipment entry window
// closed nothing is picked.
#include <QList>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class GUZERGAHLIST : public ui::Form {
public:
    GUZERGAHLIST();

    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;        // shows the search text; the user cannot type into it
    ui::Button* StyleButon1;    // "Güzergahlar"

    ui::Picker& picker() { return *picker_; }

    // The list for the current search text.
    void FILTRELE();
    // The grid's seven columns: headers, widths and alignments.
    void GRD1DZN();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool pick(int row);
    void StyleButon1Click();

    std::unique_ptr<ui::Picker> picker_;
    QList<quint64> readAt_;   // db::tableChanges of the list's tables when it was read
};
