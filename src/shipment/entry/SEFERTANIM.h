#pragma once
// The shipment entry window: one shipment (a trip of one tractor, its trailer
// and driver) with its load lines, trip expenses, driver advances and fuel,
// held in the window's controls and four grids until it is saved.
//
// The window's own class holds its controls, its life (load, activation,
// closing), the grids, saving, loading by number and deleting; each other part
// is a class of its own that the window owns, hands the controls it owns once
// they are placed (HeadControls, LineControls, ExpenseControls,
// AdvanceControls, FuelControls) and hooks in from its constructor; a part
// reaches the window only for what the window keeps or another part owns.
// All in this folder:
//   SEFERTANIM.cpp           the controls and the window's life (load, activation, closing)
//   SEFERTANIM_grids.cpp     the four grids' layouts, their totals and the clearing procedures
//   SEFERTANIM_save.cpp      "Kaydet": the window read into a snapshot and the save's outcome shown
//   SEFERTANIM_load.cpp      Enter in the shipment number: a saved shipment loaded
//   SEFERTANIM_delete.cpp    "Sil": a saved shipment deleted
//   headfields.*             Head (HeadFields): the header, vehicle, driver and party fields
//   loadlines.*              Lines (LoadLines): the load-line editor's fields (loadlines_fields.cpp),
//                            adding, picking and removing a load line (loadlines.cpp; the steps
//                            of "Ekle" in lineadding.cpp, a helper class of their own)
//   expensetab.*             Expenses (ExpenseTab): the trip-expense editor's number boxes
//                            (expensetab_fields.cpp), its lists, VAT switch and lines (GRID2)
//   advancetab.*             Advances (AdvanceTab): the driver-advance tab (GRID3) and the account-title check
//   fueltab.*                Fuel (FuelTab): options, the editor's lists, checks and arithmetic, "Yeni", lines (GRID4)
//   papers.*                 Papers (TransportPapers): "CMR", "Raporlar": the shipment handed to
//                            the CMR and AVIS windows, the notices
// The save and the reader themselves run without widgets (shipment/save/); the
// tables' statements stand in the store headers (shipment/store_*.h). Other
// windows (pickers, cards, lists) write into the public controls directly.
#include <QDate>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/typingspot.h"
#include "shipment/entry/advancetab.h"
#include "shipment/entry/expensetab.h"
#include "shipment/entry/fueltab.h"
#include "shipment/entry/headfields.h"
#include "shipment/entry/loadlines.h"
#include "shipment/entry/papers.h"
#include "shipment/save/save.h"

namespace shipment::lineadd { class LineAdding; }

class SEFERTANIM : public ui::Form {
public:
    SEFERTANIM();

    // ---- the frame, its button bar and the shipment's rates ----
    ui::Frame* Frames1;
    ui::Button *BtnKyt, *BtnYeni, *BtnSil, *StyleButon2, *StyleButon3, *StyleButon1, *Command3;
    ui::Label *LblUsd, *LblEuro;
    ui::TextBox *TxtDvz1Kur, *TxtDvz2Kur;

    // ---- header ----
    ui::Frame* Frame1;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    ui::TextBox *TxtSfrNo, *TxtKnt, *TxtKSNo, *TxtIrs, *TxtPozNo;
    ui::ComboBox *CmbPlk, *CmbPlk2, *CmbSfr, *CmbKBilg, *CmbTasTur;
    ui::DatePicker* DtIrs;
    ui::Button* Command5;
    // The shipment date: not shown, it follows the dispatch date.
    ui::DatePicker* DtSefer;

    // ---- bookkeeping boxes the user never sees ----
    ui::HiddenBox *SfrNo, *TxtRow, *TxtRow2, *TxtRow3, *TxtRow4, *TxtAdr1, *TxtAdr2;

    ui::TabControl* TabKontrol1;

    // ---- page 0, "Yükleme Bilgisi": load lines ----
    ui::Frame *Frame4, *Frame5, *Frame6, *Frame10, *Frame9, *Frame8, *Frame7;
    ui::Label *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21,
        *Label22, *Label23, *Label24, *Label25, *Label26, *Label27, *Label28, *Label29, *Label30, *Label31,
        *Label32, *Label33, *Label34, *Label35;
    ui::ComboBox *CmbGon, *CmbYuk, *CmbYukIlce, *CmbAl, *CmbBos, *CmbBosIlce, *CmbGmrk1, *CmbGmrk2, *CmbMl, *CmbBrm,
        *CmbAraci, *CmbPr;
    ui::TextBox *TxtYukAdr, *TxtBosAdr, *CmbGmrkAdr1, *CmbGmrkAdr2, *TxtMsf, *TxtMktr, *TxtMktrKg, *TxtBrmFyt,
        *TxtTutar, *TxtTpKg, *TxtTpTtr;
    ui::TextBox* TxtTanimsiz;   // "TANIMSIZ" behind the delivery date while it is not ticked
    ui::Button *StyleButon4, *StyleButon6, *Command4, *BtnEkle, *Command6, *Command1;
    ui::DatePicker *DTC, *DTV, *DtBos;
    ui::CheckBox* ChkBos;
    ui::OptionButton *OpGon, *OpAl, *OpAr;
    ui::FlexGrid* GRID1;

    // ---- page 1, "Masraf Bilgisi": trip expenses ----
    ui::Frame* Frame2;
    ui::Label *Label36, *Label37, *Label38, *Label39, *Label40, *Label41, *Label42, *Label43, *Label44, *Label45,
        *Label46, *Label47, *Label48, *Label49, *Label50, *Label51, *Label76, *Label77;
    ui::DatePicker *DtMsrf, *DtVade;
    ui::ComboBox *CmbMasraf, *CmbAlFrm, *CmbEvrTur, *CmbYer1, *CmbYer2, *CmbKdv, *CmbPrBrm, *CmbOd;
    ui::TextBox *TxtLt, *TxtMsrfTtr, *TxtEvrNo, *TxtKm, *TxtKdvTtr, *TxtMsYtl, *TxtMsUsd, *TxtMsEuro;
    ui::CheckBox* Check2;
    ui::Button *BtnEkleMsrf, *StyleButon5, *Command2;
    ui::FlexGrid* GRID2;

    // ---- page 2, "Avans Bilgisi": driver advances ----
    ui::Label *Label52, *Label53, *Label54, *Label55, *Label56, *Label57, *Label58, *Label59, *Label60, *Label61,
        *Label62, *Label63;
    ui::DatePicker* DTAv;
    ui::ComboBox *CmbAv, *CmbAvP, *CmbAvCr;
    ui::TextBox *TxtAv, *TxtAvAck;
    ui::Button *StyleButon7, *StyleButon8;
    ui::Button* StyleButon12;   // "Yeni": empties the advance editor
    ui::FlexGrid* GRID3;
    ui::TextBox *TxtAvMsrf, *TxtTpAv, *TxtTpAvA, *TxtFark, *TxtAvMsrfUsd, *TxtTpAvUsd, *TxtTpAvAUsd, *TxtFarkUsd,
        *TxtAvMsrfEur, *TxtTpAvEur, *TxtTpAvAEur, *TxtFarkEur;

    // ---- page 3, "Yakıt Takibi": fuel ----
    ui::Frame *Frames9, *Frames2, *Frames3;
    ui::OptionButton *Option3, *Option2, *Option1, *Option4;
    ui::Label *Label64, *Label65, *Label66, *Label67, *Label68, *Label69, *Label70, *Label71, *Label72, *Label73,
        *Label74, *Label75;
    ui::DatePicker* DtPet;
    ui::ComboBox *CmbPetCr, *CmbPet, *CmbDp, *CmbStk, *CmbYktBrm;
    ui::TextBox *TxtPetAck, *TxtMktr1, *TxtPetBf, *TxtPetTtr, *TxtPet, *TxtPetTp;
    ui::Button *StyleButon9, *StyleButon11, *StyleButon10;
    ui::FlexGrid* GRID4;

    // ---- the window's parts, each a class of its own in this folder ----
    shipment::entry::HeadFields Head{*this};          // headfields.cpp, headfields_parties.cpp
    shipment::entry::LoadLines Lines{*this};          // loadlines.cpp, loadlines_fields.cpp
    shipment::entry::ExpenseTab Expenses{*this};      // expensetab.cpp, expensetab_fields.cpp
    shipment::entry::AdvanceTab Advances{*this};      // advancetab.cpp
    shipment::entry::FuelTab Fuel{*this};             // fueltab.cpp
    shipment::entry::TransportPapers Papers{*this};   // papers.cpp

    // ---- window state ----
    // 1 while a load line, expense, advance or fuel line was added or changed
    // and not saved ("Çıkış", the close button, "Yeni" and loading another
    // number ask then, as they do while a header box reads otherwise than the
    // window last showed it stored or empty).
    int UnsavedChanges = 0;
    // The header's boxes (not the rates) as the window last showed a stored or
    // empty shipment: set with nothingUnsaved() once the window was opened,
    // cleared, loaded, saved or deleted.
    QStringList ShownHead;
    QStringList headTexts() const;
    void nothingUnsaved();
    // Whether the shipment's tractor is a company vehicle (steers the fuel options).
    bool CompanyVehicle = false;

    // Whether the window may write: opened with full rights, "Kaydet" left enabled.
    bool fullRights() const;
    // Sets a date field from code. DtIrs set so runs none of the dispatch-date
    // steps: every date the window sets by itself goes through here.
    void setDateByProgram(ui::DatePicker* picker, const QDate& day);
    // The shipment date DtSefer shows; nullopt where it shows that none is stored.
    std::optional<QDate> shownShipmentDate() const;

    // ---- grid layouts and totals (SEFERTANIM_grids.cpp) ----
    void GRD1DZN();
    void GRD2DZN();
    void GRD3DZN();
    void GRD4DZN();
    void TPLMHSP();
    void MSRFHSP();
    void AVANSHESAPLA();
    void GRD4HSP();
    // The line rows each grid has while it is edited, the header row included.
    static constexpr int Grid1Rows = 40, Grid2Rows = 20, Grid3Rows = 40, Grid4Rows = 40;
    // The first row from row 1 whose column `col` is empty: where an editor adds a
    // line. A grid without one refuses with err::SubscriptOutOfRange.
    static int freeRow(const ui::FlexGrid* grid, int col);

    // ---- clearing (SEFERTANIM_grids.cpp) ----
    void temizle();
    void BtnYeniClick();
    void YENYUK();
    void DOLDUR();

    // "Çıkış": closes, asking first while a load line is unsaved.
    void Command3Click();
    // "Yeni Yük": the editor emptied for the next line, asking first while it
    // holds a line typed and not added.
    void Command6Click();
    // The questions asked before unsaved load lines are dropped: by a close, by
    // "Yeni", by loading another shipment.
    static const QString CloseQuestion, NewQuestion, LoadQuestion;
    // "Yeni Yük" over a load line typed into the editor and not added; over a
    // stored line picked into the editor and changed (the change is dropped,
    // the line stays).
    static const QString NewLineQuestion, LineChangeQuestion;
    // True when nothing unsaved (a line, a header box typed) would be lost or
    // the user agrees to lose it.
    bool mayDropUnsaved(const QString& question);

    // ---- saving (SEFERTANIM_save.cpp) ----
    // "Kaydet": the shipment read into a snapshot and saved in one transaction;
    // only a committed save writes its numbers back into the window.
    void BtnKytClick();
    shipment::save::ShipmentSnapshot saveSnapshot() const;
    // The number this window saved last; emptied by temizle.
    QString LastSavedNumber;
    // The rates of the shipment this window loaded or saved last, as stored,
    // and the texts the rate boxes showed for them. The boxes show four
    // decimals; while the number is the same and a box still reads as shown,
    // the save takes the stored rate with all its decimals.
    struct KeptRates {
        QString number;
        double usd = 0, euro = 0;
        QString usdShown, euroShown;
    };
    std::optional<KeptRates> StoredRates;
    // What the shown shipment stands on, as its load or this window's last
    // save (or removal of a line) read it: the save and the removals give it
    // to the store, which refuses when another workstation changed any of it
    // meanwhile, and take the new one back. The window never reads stamps.
    core::Basis ShownBasis;
    // The cards and countries the grids show with the keys the load or the
    // last save found them under: the save finds a card or country renamed
    // meanwhile by its key.
    shipment::save::ShownNames ShownNames;

private:
    void connectSave();
    bool transactionTypesReady(const shipment::save::ShipmentSnapshot& s);
    void showRefusalPlace(const shipment::save::Refusal& r);
    void focusRefusedField(const shipment::save::Refusal& r);
    // ---- end of saving ----

protected:
    void onLoad() override;
    void onActivate() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The box typed in last, for "Hayır" to "Yeni Yük".
    ui::TypingSpot typingSpot_{this};
    // The parts work on the window's controls and steps.
    friend class shipment::entry::HeadFields;
    friend class shipment::entry::LoadLines;
    friend class shipment::entry::ExpenseTab;
    friend class shipment::entry::AdvanceTab;
    friend class shipment::entry::FuelTab;
    friend class shipment::entry::TransportPapers;
    // "Ekle" of the load lines runs its steps in a helper of its own (lineadding.h).
    friend class shipment::lineadd::LineAdding;
    void placeHeader();
    void placeLoadPage(QWidget* page);
    void placeExpensePage(QWidget* page);
    void placeAdvancePage(QWidget* page);
    void placeFuelPage(QWidget* page);
    void connectHandlers();
    // Writes a date field with the working date (through setDateByProgram).
    void setWorkDate(ui::DatePicker* picker);
    bool programDate_ = false;   // set while setDateByProgram writes a date

    // ==== loading by number and deleting (SEFERTANIM_load.cpp, SEFERTANIM_delete.cpp) ====
public:
    // Enter in TxtSfrNo: the shipment of the typed number loaded into the
    // window ("Kayıt Bulunamadı" and nothing changed when there is none).
    void LoadByNumber();
    // "Sil": the loaded shipment (SfrNo) deleted, after a question.
    void BtnSilClick();

private:
    void connectLoad();
    void connectDelete();
    // ==== end of loading by number and deleting ====
};
