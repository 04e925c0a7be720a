#pragma once
// The driver-advance tab of the shipment entry window ("Avans Bilgisi"): the
// editor's field checks, the account-title list and check the fuel tab and the
// intermediary share, picking a row of GRID3, "Ekle", "Yeni" and "Sil". The
// window owns it, places the advance page's controls, hands them to it
// (AdvanceControls) and hooks it in from its constructor; the tab works on its
// own controls and reaches the window only for what the window keeps.
#include <QString>

class SEFERTANIM;
namespace ui { class Button; class ComboBox; class DatePicker; class FlexGrid; class HiddenBox; class TextBox; }

namespace shipment::entry {

// The controls of the advance page the tab works on.
struct AdvanceControls {
    ui::DatePicker* DTAv = nullptr;
    ui::ComboBox *CmbAv = nullptr, *CmbAvP = nullptr, *CmbAvCr = nullptr;
    ui::TextBox* TxtAv = nullptr;
    ui::Button *StyleButon7 = nullptr, *StyleButon8 = nullptr, *StyleButon12 = nullptr;
    ui::FlexGrid* GRID3 = nullptr;
    ui::HiddenBox* TxtRow3 = nullptr;   // the grid row in the editor
};

class AdvanceTab {
public:
    explicit AdvanceTab(SEFERTANIM& window) : w(window) {}
    // The advance page's controls, handed over once the window placed them.
    void takeControls(const AdvanceControls& controls) { ctl = controls; }
    // Hooked in by the window's constructor.
    void connectAdvances();

    // The checks on leaving the kind, the currency and the amount.
    void CmbAvCheck();
    void CmbAvPCheck();
    void TxtAvCheck();
    // Fills an account-title box once with the titles of every live card, sorted.
    void fillAccountTitles(ui::ComboBox* box);
    // A typed title no live card has is handed to the picker (or the card) by
    // tag and the box emptied; an empty text or a known title stays.
    void checkAccountTitle(ui::ComboBox* box, const QString& tag);
    // A click on GRID3: the row into the editor (TxtRow3).
    void GRID3Click();
    // "Ekle", "Yeni" and "Sil" of the advance editor.
    void StyleButon7Click();
    void StyleButon12Click();
    void StyleButon8Click();

private:
    SEFERTANIM& w;
    AdvanceControls ctl;
};

}  // namespace shipment::entry
