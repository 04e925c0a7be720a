// The invoice panel's two outputs: "Fatura Yazdır" (the invoice the panel
// shows, into the currency's template) and "Detay Ekstre" (the letter listing
// the marked shipments). Both hand over what the window shows; the outputs
// themselves read, fill and show the books (billing/invoicing/paneloutput.h).
#include "billing/invoicing/paneloutput.h"
#include "core/context.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "statements/CARIEKSTRE.h"

namespace bi = billing::invoicing;

namespace {

void showOutcome(bi::PanelOutput o) {
    if (o != bi::PanelOutput::Shown) ui::msgBox(bi::panelOutputMessage(o));
}

}  // namespace

void CARIEKSTRE::printInvoiceClick() {
    ui::trap([this] {
        bi::PanelInvoice p;
        p.accountId = TxtHsp->text().trimmed();
        p.number = TxtFtr->text();
        p.date = DtFtr->value();
        p.currency = CmbPr->text();
        p.service = Cmbİcr->text();
        const ui::TextBox* boxes[3][3] = {{TxtTplm, TxtKdv, TxtgTplm},
                                          {TxtTplmUsd, TxtKdvUsd, TxtgTplmUsd},
                                          {TxtTplmEuro, TxtKdvEuro, TxtgTplmEuro}};
        for (int k = 0; k < 3; ++k) {
            p.net[k] = boxes[k][0]->text();
            p.vat[k] = boxes[k][1]->text();
            p.gross[k] = boxes[k][2]->text();
        }
        showOutcome(bi::printPanelInvoice(core::companyDb(), p));
    });
}

void CARIEKSTRE::letterClick() {
    ui::trap([this] {
        bi::PanelLetter l;
        l.accountId = TxtHsp->text().trimmed();
        l.accountTitle = TxtHspAd->text();
        l.from = DtBas->value();
        l.to = DtBit->value();
        l.number = TxtFtr->text();
        l.date = DtFtr->value();
        const ui::FlexGrid* grid = bi::letterTakesInternationalList(TxtDrm->text()) ? GRID6 : GRID7;
        for (int row = 1; row < grid->Rows(); ++row) {
            if (!isMarked(grid, row)) continue;
            QStringList cells;
            for (int col = 0; col <= 12; ++col) cells << grid->TextMatrix(row, col);
            l.marked.append({row, cells});
        }
        l.net = TxtTplm->text();
        l.vat = TxtKdv->text();
        l.gross = TxtgTplm->text();
        showOutcome(bi::writePanelLetter(core::companyDb(), l));
    });
}
