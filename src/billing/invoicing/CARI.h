#pragma once
// The shipment invoicing window "Cari İşlemler": an account's uninvoiced load
// lines of a date range, marked into one invoice with its totals and VAT.
//
//   CARI.cpp          controls, load and activation, the list (FILTRELE, GRD1DZYN), marks
//   CARI_header.cpp   the header boxes: account, service, VAT rate, currency
//   CARI_totals.cpp   HESAPLA
//   CARI_save.cpp     FTR (the save), FTRAC (opening a saved invoice), "Sil", "Fatura Aç"
//   CARI_output.cpp   the invoice print and the shipment-detail letter
#include <QFont>
#include <QPixmap>
#include <optional>

#include "billing/invoicing/serviceitem.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_open.h"
#include "core/basis.h"
#include "core/doorrefusal.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class CARI : public ui::Form {
public:
    CARI();

    ui::Button *BtnKyt, *Command3, *Command6, *StyleButon1, *Fltr, *Command2, *CIK;
    ui::Frame* Frames1;
    ui::Label *Label4, *Label13, *Label5, *Label17, *Label11, *Label14, *Label6, *Label12, *Label15, *Label16,
        *Label1, *Label2;
    ui::ComboBox *CmbHsp, *Cmbİcr, *CmbKdv, *CmbPr;
    ui::OptionButton *OpKdvD, *OpKdvH;
    ui::DatePicker *DtVade, *DtFtr, *DtBas, *DtBit;
    ui::TextBox *TxtFtr, *TxtDvzKur, *TxtDvz2Kur, *TxtAck;
    ui::CheckBox* Chkİsr;
    ui::FlexGrid* GRID1;
    ui::Frame* MESGUL;
    ui::ProgressBar* Bar;
    ui::Label *Label30, *Label31, *Label32, *Label8, *Label7, *Label3;
    ui::TextBox *TxtTplm, *TxtTplmUsd, *TxtTplmEuro, *TxtKdv, *TxtKdvUsd, *TxtKdvEuro, *TxtgTplm, *TxtgTplmUsd,
        *TxtgTplmEuro;
    ui::HiddenBox *TxtKytNo, *TxtKdvKyt;
    ui::PictureBox *PicOn, *PicOff;

    // The account's uninvoiced lines of the date range into GRID1. False when
    // the read was ended before its last line (Esc): the list, its marks and
    // the account they were read for stay as they were.
    bool FILTRELE();
    // Captions, widths and alignments of GRID1's 18 columns, fitted to the
    // widest cells: `measured` as the list's read took them (WidestAsRead),
    // or measured here.
    void GRD1DZYN(const std::optional<QList<int>>& measured = std::nullopt);
    // The totals of the marked lines in the invoice currency.
    void HESAPLA();
    // The YTL boxes of a USD or EURO invoice from its own boxes and rate.
    void showLocalEquivalents();
    // Saves the invoice the window shows ("Fatura Kaydet").
    void FTR();
    // Shows the saved invoice of a number: its header, postings and lines.
    // Its openers ask mayOpenAnother() first.
    void FTRAC(const QString& number);
    // Whether another invoice or list may take the window's place: true when
    // nothing typed or marked is unsaved, or the clerk answers "Evet".
    bool mayOpenAnother() { return mayDropUnsavedEdits(OpenQuestion); }
    bool mayListAgain() { return mayDropUnsavedEdits(ListQuestion); }
    static const QString OpenQuestion, ListQuestion;
    // "Sil": deletes the invoice whose number is in TxtFtr, after asking.
    void deleteInvoice();
    // "Fatura Yazdır": the invoice into the currency's template.
    void printInvoice();
    // "Detay Ekstre": the letter listing the marked lines.
    void detailLetter();

    // Whether a grid row is marked (its mark cell holds ".").
    bool isMarked(int row) const;
    // Marks or unmarks a grid row: the text and the picture of its mark cell.
    void setMark(int row, bool marked);

    // The first and last day of a day's month: the list's default range.
    static std::pair<QDate, QDate> monthOf(const QDate& day);

    // A card picked from the card list (its code and title): the account box
    // shows the title and the list is that card's.
    void takePickedCard(const QString& code, const QString& title);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void placeControls();
    // Widens the window and its grid into the room the main window's area has
    // beside it, until every column shows; never narrows. `widest`: the widest
    // cell text of each column (ui::widestCells), read once for the layout.
    void widenToColumns(const QList<int>& widest);
    void connectList();
    void connectHeader();
    void connectSave();
    void leaveAccount();
    void serviceListOnFocus();
    void leaveService();
    void leaveVatRate();
    void gridClick();
    void gridDoubleClick();
    void markAll();
    // The dashboard's rates into the rate boxes (only while a new invoice is shown).
    void takeDashboardRates();

    // Back to a new invoice after a save or a delete: the invoice boxes emptied, the list refilled.
    void resetInvoice();

    bool settingDates_ = false;
    // A changed date over unsaved marks or typing asks first; "Hayır" puts
    // back the range the list was read for.
    void datesChanged();
    QDate listedFrom_, listedTo_;
    // Whether the invoice was unsaved before the focus entered the account
    // box: the account typed there alone asks nothing when it is left.
    bool editsBeforeAccount_ = false;
    // The boxes of the fields the store's and the door's refusals name.
    core::RefusalBoxes refusalBoxes() const;

    // What the invoice shown stands on, as the store read it with the opened
    // invoice (FTRAC): its postings and extras row; empty for a new one. The
    // save checks it.
    core::Basis basis_;
    // The listed lines as the list (FILTRELE) or the opened invoice showed
    // them; the save stands on the ones it invoices or takes off.
    billing::invoicing::store::ShownLines shown_;
    // The widest cells of the lines the last finished list read, in the grid's
    // font then: an activation lays them out without reading every row again
    // (the mark column, whose texts the marks change, is measured afresh).
    // Empty once other rows are shown.
    std::optional<QList<int>> listedWidest_;
    QFont listedFont_;
    // The card the list or the opened invoice was read for, and its title then.
    QString shownCardId_, shownTitle_;
    // The card the clerk picked from the card list for a title several live
    // cards have, and that title.
    QString chosenCardId_, chosenTitle_;
    // The card a title in the account box names: the card held for it (the
    // list's, the opened invoice's, the one picked) while the box shows the
    // title it was held under and the card is live, else its one live card;
    // nullopt for none or several unchosen.
    std::optional<QString> cardOfTitle(const QString& title) const;
    // Whether the title is several live cards' and none of them is held for it.
    bool titleNeedsChoice(const QString& title) const;
    // The card list opened on the account box's title.
    void chooseCard();
    // The list read for the account box's card, with its VAT option.
    void listAccount();
    // The service item the box shows, chosen there or opened with the invoice.
    billing::invoicing::ShownService service_;
    // The number FTRAC loaded: the lines it holds may be stamped again by a save.
    QString openedNumber_;
    // The invoice FTRAC opened as it was shown: a refusal names what changed since.
    std::optional<billing::invoicing::store::InvoiceShownAs> openedAs_;
};
