#pragma once
// The statement invoicing: the panel of the statement window CARIEKSTRE that
// lists the account's uninvoiced shipment lines (GRID6 international, GRID7
// domestic, whose tab stays hidden), marks them, totals them in the invoice
// panel Frames2 and the statement's footer, and saves their invoice. The
// controls are the window's (their names are the window's table's); this
// object places them, handles them and holds the panel's state. The SQL is in
// billing/statementbilling/store.h.
//
// statementinvoicing.cpp: placing, the lists, the totals, the panel and the
// save. statementinvoicing_output.cpp: "Fatura Yazdır" and "Detay Ekstre".
#include <optional>

#include "billing/invoicing/serviceitem.h"
#include "billing/invoicing/store_lines.h"
#include "core/doorrefusal.h"
#include "platform/forms/flexgrid.h"
#include "statements/CARIEKSTRE.h"
#include "statements/invoicingpanel.h"

class StatementInvoicing : public statements::InvoicingPanel {
public:
    // Places the panel's controls on the window and connects them.
    explicit StatementInvoicing(CARIEKSTRE& window);
    // Takes its handlers off the window's controls, which outlive it.
    ~StatementInvoicing() override;
    StatementInvoicing(const StatementInvoicing&) = delete;
    StatementInvoicing& operator=(const StatementInvoicing&) = delete;

    void listShipments() override { NAKFILTRELE(); }
    void showTotals() override { modeTotals(); }

    // The account's uninvoiced international / domestic lines into GRID6 / GRID7.
    void NAKFILTRELE();
    void NAKYIFILTRELE();
    // Captions, widths and alignments of the two lists.
    void GRD6DZYN();
    void GRD7DZYN();
    // The totals of the marked lines into the panel and the footer.
    void NAKHESAPLA();
    void NAKYIHESAPLA();
    // The YTL boxes of a USD or EURO invoice at the rates in the rate boxes.
    void DVZHESAPLA();
    // Saves the invoice of the marked lines of GRID6 / GRID7.
    void FTR();
    void FTRYI();
    // Whether a list row is marked (its mark cell holds ".").
    static bool isMarked(const ui::FlexGrid* grid, int row);

private:
    CARIEKSTRE& w;
    bool settingPanel_ = false;
    // Each list (international, domestic) as the store read it; the save of
    // its marked lines stands on them.
    billing::invoicing::store::ShownLines listed_[2];
    // The service item the panel's box shows, as chosen there.
    billing::invoicing::ShownService service_;

    void placeInvoicing();
    void connectInvoicing();
    class ListTally;
    void loadList(bool domestic);
    // The list's columns; their cut cells fitted by the widest texts the read
    // measured, or by the grid's cells measured here.
    void layList(ui::FlexGrid* grid, bool domestic, const std::optional<QList<int>>& measured = std::nullopt);
    void listClick(ui::FlexGrid* grid);
    void markAll();
    void setMark(ui::FlexGrid* grid, int row, bool marked);
    void computeTotals(bool domestic);
    void modeTotals();
    void openPanel();
    void saveClick();
    void closePanel();
    // "Fatura Yazdır" and "Detay Ekstre" (statementinvoicing_output.cpp).
    void printInvoiceClick();
    void letterClick();
    void currencyChanged();
    void vatRateChanged();
    void leaveService();
    void leaveInvoiceDate();
    void saveInvoice(bool domestic);
    // The panel's boxes of the fields the store's and the door's refusals name.
    core::RefusalBoxes refusalBoxes() const;
    void showDomestic();
};

namespace billing {
// Makes the statement window's invoicing panel from now on.
void registerStatementInvoicing();
}  // namespace billing
