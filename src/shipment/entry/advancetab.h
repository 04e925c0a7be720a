#pragma once
// The driver-advance tab of the shipment entry window ("Avans Bilgisi"): the
// editor's field checks, the account-title list and check the fuel tab and the
// intermediary share, picking a row of GRID3, "Ekle", "Yeni" and "Sil". The
// window owns it and hooks it in from its constructor; it works on the
// window's controls.
#include <QString>

class SEFERTANIM;
namespace ui { class ComboBox; }

namespace shipment::entry {

class AdvanceTab {
public:
    explicit AdvanceTab(SEFERTANIM& window) : w(window) {}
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
};

}  // namespace shipment::entry
