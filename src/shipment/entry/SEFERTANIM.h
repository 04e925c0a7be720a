#pragma once
// The shipment entry window: one shipment (a trip of one tractor, its trailer
// and driver) with its load lines, trip expenses, driver advances and fuel,
// held in the window's controls and four grids until it is saved.
//
// One class over several files, all in this folder:
//   SEFERTANIM.cpp           the controls and the window's life (load, activation, closing)
//   SEFERTANIM_header.cpp    the header and vehicle fields
//   SEFERTANIM_parties.cpp   the parties (sender, receiver, debtor) and their addresses
//   SEFERTANIM_line.cpp      the load-line editor's fields (places, customs, goods, prices)
//   SEFERTANIM_lines.cpp     adding, picking and removing a load line (the steps of "Ekle"
//                            in lineadding.cpp, a helper class of their own)
//   SEFERTANIM_expense.cpp   the trip-expense editor's number boxes
//   SEFERTANIM_expenses.cpp  the trip-expense tab's lists, VAT switch and lines (GRID2)
//   advancetab.cpp           AdvanceTab, the driver-advance tab (GRID3) and the account-title check
//   fueltab.cpp              FuelTab, the fuel tab: options, the editor's lists, checks and arithmetic, "Yeni", lines (GRID4)
//   SEFERTANIM_grids.cpp     the four grids' layouts, their totals and the clearing procedures
//   SEFERTANIM_save.cpp      "Kaydet": the window read into a snapshot and the save's outcome shown
//   SEFERTANIM_load.cpp      Enter in the shipment number: a saved shipment loaded
//   SEFERTANIM_delete.cpp    "Sil": a saved shipment deleted
//   SEFERTANIM_documents.cpp "CMR", "Raporlar": the shipment handed to the CMR and AVIS windows, the notices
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
#include "shipment/entry/fueltab.h"
#include "shipment/entry/advancetab.h"
#include "shipment/save/save.h"

namespace shipment::lineadd { class LineAdding; }

namespace shipment::lines { struct LinePlaces; }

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
    shipment::entry::FuelTab Fuel{*this};   // fueltab.cpp
    shipment::entry::AdvanceTab Advances{*this};   // advancetab.cpp

    // ---- window state ----
    // 1 while a load line, expense, advance or fuel line was added or changed
    // and not saved ("Çıkış", the close button, "Yeni" and loading another
    // number ask then).
    int UnsavedChanges = 0;
    // Whether the shipment's tractor is a company vehicle (steers the fuel options).
    bool CompanyVehicle = false;

    // Whether the window may write: opened with full rights, "Kaydet" left enabled.
    bool fullRights() const;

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
    // The questions asked before unsaved load lines are dropped: by a close, by
    // "Yeni", by loading another shipment.
    static const QString CloseQuestion, NewQuestion, LoadQuestion;
    // True when nothing unsaved would be lost or the user agrees to lose it.
    bool mayDropUnsaved(const QString& question);

    // ---- load-line fields, pickers and expense amounts (SEFERTANIM_line.cpp, SEFERTANIM_expense.cpp) ----
    // One place side of the load-line editor: a place box (a country or customs
    // area, by name) and its city box. Both sides behave alike; they differ in
    // the order of their lists and where Enter leads.
    struct PlaceSide {
        ui::ComboBox* place = nullptr;
        ui::ComboBox* city = nullptr;
    };
    PlaceSide LoadingSide, UnloadingSide;   // CmbYuk/CmbYukIlce and CmbBos/CmbBosIlce
    // Leaving a place box: an unknown place may be added (asked, with full
    // rights only); the city list becomes the place's cities, the typed city kept.
    void checkPlace(const PlaceSide& side);
    // Leaving a city box: the longest distance of earlier lines between the same
    // places and cities into TxtMsf; silent when nothing is found or a step fails.
    void suggestDistance();
    // Entering a customs box: its list rebuilt from the offices used at the
    // place, the text kept. Leaving it: the office's earlier address.
    void fillCustomsList(ui::ComboBox* customs, const ui::ComboBox* place);
    void suggestCustomsAddress(const ui::ComboBox* customs, ui::TextBox* address);
    // Entering the container type: the list rebuilt, the text trimmed.
    void fillContainerTypes();
    // Goods and unit lists (filled at the first focus, again at a focus or an
    // activation after another window wrote their table), the goods-group
    // refusal and the weight and amount worked out on leaving the unit.
    void fillGoodsList();
    void refuseGoodsGroup();
    void fillUnitList();
    quint64 GoodsFilledAt = 0, UnitsFilledAt = 0;   // db::tableChanges when filled
    void unitLeft();
    // Whether a goods text names a goods group: its first six characters trimmed
    // are fewer than five.
    static bool isGoodsGroup(const QString& goodsText);
    // The five number boxes of the load line, each checked on leaving.
    void quantityLeft();
    void refuseQuantity(bool quantityItself);
    void weightLeft();
    void priceLeft();
    // The amount step; false when it refused the amount (the box set to 0).
    bool amountLeft();
    void distanceLeft();
    // Sets core::formats().CurrentFormat from a currency text: "YTL", "USD",
    // "EURO" give the local, first and second foreign amount patterns; any other
    // text leaves it.
    static void selectCurrencyFormat(const QString& currency);
    // Pickers: goods (MALLIST, "SFT"), carnets (KARNELIST), the sender's and the
    // receiver's delivery addresses (ADRESLIST, "SFTYUK" / "SFTBOS").
    void Command4Click();
    void Command5Click();
    void StyleButon4Click();
    void StyleButon6Click();
    // The expense editor's boxes checked on leaving, and "Yeni Masraf".
    void expenseAmountLeft();   // the VAT split
    void vatAmountLeft();       // the rate worked back
    void litresLeft();
    void kmLeft();
    void StyleButon5Click();

    // ==== header, vehicle and party fields (SEFERTANIM_header.cpp, SEFERTANIM_parties.cpp) ====
    // The text CmbPlk held when it last got the focus with a text: the plate
    // check puts it back when it refuses a vehicle.
    QString PreviousPlate;
    // The driver "Şoför" held when the focus came to it: kept when a plate is typed there.
    QString DriverOnFocus;
    // Whether the last plate-list fill found more live vehicles than
    // PlateListLimit (1) and left the list empty, or filled it (0); none before.
    std::optional<int> PlateListTooLong;
    static constexpr int PlateListLimit = 1000;
    // Sets a date field from code. DtIrs set so runs none of the dispatch-date
    // steps: every date the window sets by itself goes through here.
    void setDateByProgram(ui::DatePicker* picker, const QDate& day);
    // The dispatch-date steps, run when the user changes DtIrs.
    void DtIrsChosen();
    // The tractor plate check (leaving CmbPlk), the trailer check (CmbPlk2) and the driver check (CmbSfr).
    void CmbPlkCheck();
    void CmbPlk2Check();
    void CmbSfrCheck();
    // The party lookup of the sender (leaving CmbGon) and the receiver (CmbAl),
    // and the intermediary check (leaving CmbAraci).
    void CmbGonCheck();
    void CmbAlCheck();
    void CmbAraciCheck();

private:
    void connectHeaderFields();
    void connectPartyFields();
    void checkRate(ui::TextBox* box, bool usd);
    void fillPlateList(ui::ComboBox* field);
    void fillDriverList();
    void fillTitleList(ui::ComboBox* field);
    void checkPlate(ui::ComboBox* field, const QString& tag, bool tractor);
    // The fuel options of the vehicle kind, as the loader and the plate check set
    // them; whether "Firma Aracı" can be chosen is the plate check's own step.
    void switchFuelOptions();
    void lookUpParty(ui::ComboBox* field, ui::HiddenBox* address, ui::ComboBox* country, ui::ComboBox* city,
                     const QString& tag);
    void handTitleOver(ui::ComboBox* field, const QString& tag);
    bool programDate_ = false;
    // ==== end of the header, vehicle and party fields ====
public:
    // ---- adding, picking and removing a load line (SEFERTANIM_lines.cpp) ----
    // "Ekle": the editor checked, its places resolved (missing cities and the
    // route added), the line written into its grid row and the editor cleared.
    void BtnEkleClick();
    // A click on GRID1: the current row's line into the editor, the editing
    // buttons locked while it is invoiced.
    void GRID1Click();
    // "Sil": the current row taken out of the shipment (a saved line deleted at once).
    void Command1Click();

private:
    void connectLoadLines();
    // "Ekle" runs its steps in a helper of its own (lineadding.h), on these controls.
    friend class shipment::lineadd::LineAdding;
    // A picked line's address column into the id box and the shown code.
    void showLineAddress(const QString& idText, ui::TextBox* idBox, ui::TextBox* shown);

    // ---- saving (SEFERTANIM_save.cpp) ----
public:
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
    friend class shipment::entry::FuelTab;
    friend class shipment::entry::AdvanceTab;
    void placeHeader();
    void placeLoadPage(QWidget* page);
    void placeExpensePage(QWidget* page);
    void placeAdvancePage(QWidget* page);
    void placeFuelPage(QWidget* page);
    void connectHandlers();
    // Writes a date field with the working date (through setDateByProgram).
    void setWorkDate(ui::DatePicker* picker);

    // ---- load-line fields, pickers and expense amounts ----
    void connectLineFields();      // SEFERTANIM_line.cpp
    void connectExpenseFields();   // SEFERTANIM_expense.cpp
    void openAddresses(const ui::ComboBox* party, const QString& tag);
    // The amount rule: price x quantity, or x weight without a quantity, in
    // CurrentFormat; false when a box is no number (nothing more written).
    bool applyAmountRule();
    // Whether the line is priced by weight: no quantity (empty or 0, as the
    // quantity step leaves an empty box) and a weight other than 0.
    bool pricedByWeight() const;
    // Set while Enter in the amount moves on after running the amount step itself.
    bool skipAmountStep_ = false;
    // Set when the amount step refused the amount, until the amount box changes:
    // "Ekle" does not take the line meanwhile.
    bool amountRefused_ = false;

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

    // ==== the trip-expense tab (SEFERTANIM_expenses.cpp) ====
public:
    // The lists, each read once per opening on its first focus; the city list
    // at every leave of the country.
    void fillExpenseTypes();
    void fillExpenseSuppliers();
    void fillDocumentTypes();
    void fillExpenseCountries();
    void fillExpenseCities();
    // The VAT switch (also when set from code) and the VAT split of the amount
    // at the rate (leaving the rate).
    void Check2Click();
    void splitExpenseVat();
    // "Ekle": the editor's line into its row (TxtRow2) or the first free one.
    void BtnEkleMsrfClick();
    // A click on GRID2: the current row's line into the editor.
    void GRID2Click();
    // "Sil": the current line removed, a saved one from the database at once.
    void Command2Click();

private:
    void connectExpenseLines();
    // ==== end of the trip-expense tab ====

    // ==== the transport papers (SEFERTANIM_documents.cpp) ====
public:
    // "Raporlar": the notice chooser RPR, whose "Gönder" runs one of the four below.
    void StyleButon1Click();
    // "CMR": the selected load line into the CMR window, under the rights of "CMR".
    void StyleButon3Click();
    // The open CMR window filled from the load line in the editor and the header.
    void CMRGONDER();
    // The AVIS window opened under the rights of "AVIS" and filled from the shipment.
    void GONDAVIS();
    // The notices into their templates, each run its own file shown to the user:
    // every load line ("AVIS.xls"), arrival ("Vrsihb.xls"), departure ("Cksihb.xls").
    void TOPLUAVIS();
    void VRSIHB();
    void CKSIHB();

private:
    void connectDocuments();
    void fillAvis(ui::Form* avis);
    void writeNotice(bool arrival);
    // ==== end of the transport papers ====
};
