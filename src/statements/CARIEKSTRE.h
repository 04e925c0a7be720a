#pragma once
// The account statement "Cari Ekstre ve Sevkiyat Detayları": one customer or
// supplier account (the four read-only boxes the account picker fills) over a
// period, its ledger money lines by document with the carry-over, period and
// general balances in YTL, USD and EURO, and a second tab of the account's
// uninvoiced shipments, which the invoice panel Frames2 bills.
//
// The statement stands on two per-user views (statements/store.h), named
// "EKS" + user code + 1 / 2: view 1 is made at the load, view 2 at every
// activation for the account then in the boxes, both dropped at the unload.
// An activation lists the current tab again only when the tab, the account,
// the period or the ledger (committed writes in this process) changed since
// it was last listed: postings made meanwhile in other windows show at once,
// a mere return reads nothing.
//
// The statement invoicing (the panel billing/statementbilling makes through
// statements/invoicingpanel.h) places the rest of the panel and holds the
// shipment lists, the panel's handlers, the totals and the save. Its controls
// are declared here, as the window's.
//
// CARIEKSTRE_drill.cpp: the double click on GRID1 (an invoice into CARI, a cash
// voucher into KASAISLEM), "Tahsilat" (StyleButon10) and "Cari Bilgileri" (YENIKART).
#include <memory>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "statements/invoicingpanel.h"
#include "statements/store.h"

class CARIEKSTRE : public ui::Form {
public:
    CARIEKSTRE();

    // ---- the account (written by the account picker only) and the period ----
    ui::Label *Label1, *Label2, *Label3, *Label4;
    ui::TextBox *TxtAhs, *TxtGrp, *TxtHsp, *TxtHspAd;
    ui::DatePicker *DtBas, *DtBit;
    ui::CheckBox *OpShwDvz1, *OpShwDvz2;   // "USD Sütunu", "EURO Sütunu"
    ui::Button *BtnAra;                    // lists the current tab again
    ui::Button *BtnYzdr, *YENIKART, *StyleButon10, *CIK;

    // ---- the tab frame ----
    ui::Frame* Tb1;
    ui::Button *StyleButon1, *StyleButon6, *StyleButon8;   // "Ekstre", "Sevkiyatlar", the hidden domestic tab
    ui::Button* BtnFtr;                                    // "Faturalandır"
    ui::HiddenBox* TxtDrm;                                 // the current tab: "Ekstre" or "Sevkiyat"
    ui::FlexGrid *GRID1, *GRID6;
    ui::Label *LblYtl, *LblUsd, *LblEuro, *LblDvrBky, *LblDonBky, *LblGenBky;
    ui::TextBox *TxtYtlDvr, *TxtYtlDnm, *TxtYtlTplm;
    ui::TextBox *TxtDvz1Dvr, *TxtDvz1Dnm, *TxtDvz1Tplm;
    ui::TextBox *TxtDvz2Dvr, *TxtDvz2Dnm, *TxtDvz2Tplm;

    // ---- the invoice panel, behind Tb1 at the same place ----
    ui::Frame* Frames2;
    ui::Label *Label5, *Label6, *Label7, *Label8, *Label9;
    ui::TextBox *TxtDvzKur, *TxtDvz2Kur;
    ui::ComboBox* Cmbİcr;
    ui::DatePicker *DtFtr, *DtVade;

    // ---- the statement invoicing's: the domestic list, marks and the rest of the panel ----
    ui::FlexGrid* GRID7;
    ui::CheckBox* ChkAll;                                  // "Tümünü Seç"
    ui::PictureBox *PicOn, *PicOff;
    ui::Button *BtnKyt, *Command6, *Command2, *StyleButon7;
    ui::Label *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19;
    ui::TextBox *TxtFtr, *TxtAck;
    ui::ComboBox *CmbPr, *CmbKdv;
    ui::OptionButton *OpKdvD, *OpKdvH;
    ui::TextBox *TxtTplm, *TxtKdv, *TxtgTplm, *TxtTplmUsd, *TxtKdvUsd, *TxtgTplmUsd, *TxtTplmEuro, *TxtKdvEuro,
        *TxtgTplmEuro;
    ui::Label* LblKyt;
    ui::Frame* MESGUL;
    ui::ProgressBar* Bar;

    // The statement of the period into GRID1, laid out, balances computed.
    void FILTRELE();
    // The invoice panel brought in front of the tabs, or sent behind them. The
    // statement's column switches and its refresh button stand over the tabs'
    // top strip: they are hidden while the panel is in front, so none of them
    // stands clipped over it.
    void invoicePanelInFront(bool front);
    // GRID1's columns; 8 and 9 by the currency switches.
    void GRD1DZN();
    // What a statement read gathers as its lines come: the credit lines, the
    // period's sums per currency, the carry-over before it.
    struct Tally;
    // Credit lines red, the nine balance boxes.
    void GRD1HSP(Tally& t);
    // The balances of the last statement listing, as numbers: what the boxes
    // showed after it, whatever a tab or the invoice panel wrote there since.
    statements::store::StatementBalances Balances;

    // The trimmed mode of TxtDrm.
    QString mode() const;

    // Lines ticked and an invoice typed in the panel are the window's unsaved
    // record: a close asks the close question, and these are asked before a
    // read of the shipments or another account drops them.
    static const QString ListQuestion, OpenQuestion;
    // True when nothing ticked or typed would be lost, or the clerk answers
    // "Evet" to the question.
    bool mayListAgain() { return mayDropUnsavedEdits(ListQuestion); }
    bool mayOpenAnother() { return mayDropUnsavedEdits(OpenQuestion); }

    // The double click on GRID1: the document of the current row opened.
    void openDocument();
    // "Tahsilat": the cash window prepared for a collection from the account.
    void StyleButon10Click();
    // "Cari Bilgileri": the account card of the statement's account.
    void YENIKARTClick();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void connectHandlers();
    // The panel of the statement invoicing; none while no factory is set.
    std::unique_ptr<statements::InvoicingPanel> invoicing_;
    // The account's uninvoiced shipments into GRID6, by the panel.
    void listShipments();

    statements::store::StatementAccount account() const;
    void showEkstre();
    // The shipments tab in front; read again unless the clerk keeps the
    // ticked lines ("Hayır"), which the tab then shows as they were.
    void showSevkiyat();
    void switchChanged(ui::CheckBox* box, const QString& column);
    void connectDrillDown();
    bool loadingSwitches_ = false;
    // The service names of the invoicing panel, read once a load, when their
    // box first takes the focus.
    bool serviceNamesDue_ = false;
};
