#pragma once
// The statement window's invoicing panel: the uninvoiced shipments of the
// account on the "Sevkiyatlar" tab and the invoice panel Frames2 behind the
// tab frame. The panel belongs to the statement billing, which knows this
// window; the window knows the panel only through this interface, made by the
// factory the billing sets when it registers its windows. Without one the
// shipment lists stay empty and the panel's controls are not made.
#include <functional>
#include <memory>

class CARIEKSTRE;

namespace statements {

class InvoicingPanel {
public:
    virtual ~InvoicingPanel() = default;
    // Lists the account's uninvoiced international shipments into GRID6.
    virtual void listShipments() = 0;
    // The totals of the ticked lines into the panel and the footer, the list as it is.
    virtual void showTotals() = 0;
};

// Called in the window's constructor, after the tab frame and Frames2 are
// placed: the panel places its controls and connects their handlers.
using InvoicingPanelFactory = std::function<std::unique_ptr<InvoicingPanel>(CARIEKSTRE& window)>;
void setInvoicingPanelFactory(InvoicingPanelFactory factory);
std::unique_ptr<InvoicingPanel> makeInvoicingPanel(CARIEKSTRE& window);

}  // namespace statements
