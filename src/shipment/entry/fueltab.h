#pragma once
// The fuel tab of the shipment entry window ("Yakıt Takibi"): the source and
// vehicle options, the editor's lists, checks and arithmetic, "Yeni", and the
// lines of GRID4. The window owns it and hooks it in from its constructor; it
// works on the window's controls.
class SEFERTANIM;

namespace shipment::entry {

class FuelTab {
public:
    explicit FuelTab(SEFERTANIM& window) : w(window) {}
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
    SEFERTANIM& w;
};

}  // namespace shipment::entry
