// The invoice panel's two outputs: "Fatura Yazdır" (the invoice the panel
// shows, into the currency's template) and "Detay Ekstre" (the letter listing
// the marked shipments). Both hand over what the window shows; the outputs
// themselves read, fill and show the books (billing/invoicing/paneloutput.h).
#include "billing/invoicing/paneloutput.h"
#include "billing/statementbilling/statementinvoicing.h"
#include "core/context.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace bi = billing::invoicing;

namespace {

void showOutcome(bi::PanelOutput o) {
    if (o != bi::PanelOutput::Shown) ui::msgBox(bi::panelOutputMessage(o));
}

}  // namespace

void StatementInvoicing::printInvoiceClick() {
    ui::trap([this] {
        bi::PanelInvoice p;
        p.accountId = w.TxtHsp->text().trimmed();
        p.number = w.TxtFtr->text();
        p.date = w.DtFtr->value();
        p.currency = w.CmbPr->text();
        p.service = w.Cmbİcr->text();
        const ui::TextBox* boxes[3][3] = {{w.TxtTplm, w.TxtKdv, w.TxtgTplm},
                                          {w.TxtTplmUsd, w.TxtKdvUsd, w.TxtgTplmUsd},
                                          {w.TxtTplmEuro, w.TxtKdvEuro, w.TxtgTplmEuro}};
        for (int k = 0; k < 3; ++k) {
            p.net[k] = boxes[k][0]->text();
            p.vat[k] = boxes[k][1]->text();
            p.gross[k] = boxes[k][2]->text();
        }
        showOutcome(bi::printPanelInvoice(core::companyDb(), p));
    });
}

void StatementInvoicing::letterClick() {
    ui::trap([this] {
        bi::PanelLetter l;
        l.accountId = w.TxtHsp->text().trimmed();
        l.accountTitle = w.TxtHspAd->text();
        l.from = w.DtBas->value();
        l.to = w.DtBit->value();
        l.number = w.TxtFtr->text();
        l.date = w.DtFtr->value();
        const ui::FlexGrid* grid = bi::letterTakesInternationalList(w.TxtDrm->text()) ? w.GRID6 : w.GRID7;
        for (int row = 1; row < grid->Rows(); ++row) {
            if (!isMarked(grid, row)) continue;
            QStringList cells;
            for (int col = 0; col <= 12; ++col) cells << grid->TextMatrix(row, col);
            l.marked.append({row, cells});
        }
        l.net = w.TxtTplm->text();
        l.vat = w.TxtKdv->text();
        l.gross = w.TxtgTplm->text();
        showOutcome(bi::writePanelLetter(core::companyDb(), l));
    });
}
