#pragma once
// The fuel tab of the shipment entry window ("Yakıt Takibi"): the source and
// vehicle options, the editor's lists, checks and arithmetic, "Yeni", and the
// lines of GRID4. The window owns it, places the fuel page's controls, hands
// them to it (FuelControls) and hooks it in from its constructor; the tab
// works on its own controls and reaches the window only for what the window
// keeps (the shipment date, the totals, the basis, the advance tab's title list).
#include <optional>

#include "masterdata/accounts/itemstore.h"

class SEFERTANIM;
namespace ui { class Button; class ComboBox; class DatePicker; class FlexGrid; class HiddenBox; class OptionButton; class TextBox; }

namespace shipment::entry {

// The controls of the fuel page the tab works on.
struct FuelControls {
    ui::OptionButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    ui::DatePicker* DtPet = nullptr;
    ui::ComboBox *CmbPetCr = nullptr, *CmbPet = nullptr, *CmbDp = nullptr, *CmbStk = nullptr, *CmbYktBrm = nullptr;
    ui::TextBox *TxtPetAck = nullptr, *TxtMktr1 = nullptr, *TxtPetBf = nullptr, *TxtPetTtr = nullptr;
    ui::Button *StyleButon9 = nullptr, *StyleButon10 = nullptr;
    ui::FlexGrid* GRID4 = nullptr;
    ui::HiddenBox* TxtRow4 = nullptr;   // the grid row in the editor
};

class FuelTab {
public:
    explicit FuelTab(SEFERTANIM& window) : w(window) {}
    // The fuel page's controls, handed over once the window placed them.
    void takeControls(const FuelControls& controls) { ctl = controls; }
    // Hooked in by the window's constructor: the options, then the editor and its lines.
    void connectFuelOptions();
    void connectFuelLines();

    void Option1Click();   // "Firma Aracı"
    void Option2Click();   // "Depodan"
    void Option3Click();   // "Firmadan"
    void Option4Click();   // "Dış Araç"
    void StyleButon11Click();   // "Yeni": empties the fuel editor

    // The item and warehouse lists, filled on focus while empty.
    void fillFuelItems();
    void fillFuelWarehouses();
    // Leaving the item (its units and warehouse) and the unit.
    void CmbStkCheck();
    void CmbYktBrmCheck();
    std::optional<accounts::store::PostingItem> itemOfBox() const;
    // Leaving quantity, unit price and amount: each worked from the others as shown.
    void fuelQuantityLeft();
    void fuelPriceLeft();
    void fuelAmountLeft();
    // The amount = quantity x unit price; nothing when either box is no number.
    void PETHESAPLA();
    // A click on GRID4: the line into the editor (TxtRow4).
    void GRID4Click();
    // "Ekle" and "Sil" of the fuel editor.
    void StyleButon9Click();
    void StyleButon10Click();

private:
    // "Depo" as the fuel's check filled it: the fuel's warehouse, which follows
    // the fuel while nobody else writes the box (the clerk, a picked line,
    // "Ekle" emptying it).
    void fillDepotOfFuel(const QString& shown);
    bool depotOfFuel_ = false;
    bool fillingDepot_ = false;

    SEFERTANIM& w;
    FuelControls ctl;
};

}  // namespace shipment::entry
