#pragma once
// The account picker "Cari Kart Listesi": lists the live account cards by code
// and full title, narrows the list as the user types into the grid (picker.h)
// and hands the picked card on:
//   - a caller tag in Knm that a subsystem registered as a pick target
//     (picktargets.h) hands the row {code, trade title, title} to the caller
//     while its window is loaded (even when the account card is open too); the
//     shipment window's tags write the short title into its fields:
//       "SfrGnd" CmbGon, "SfrAlc" CmbAl, "SfrAraci" CmbAraci,
//       "SfrAVCr" CmbAvCr, "SfrPet" CmbPet, "SfrPetCr" CmbPetCr;
//   - otherwise, while the account card is visible, the code goes into its
//     MID2TEXT, which gets the focus and an Enter (the card loads it).
// The retail-sales row "000" is refused with "Kayıt Bulunamadı" when clicked,
// and for the shipment fields by Enter too; the card's own load refuses it.
// Nothing is handed while the target window is not there: a click then does
// nothing and Enter only searches again.
#include <QString>
#include <memory>
#include <optional>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class CKARTLIST : public ui::Form {
public:
    CKARTLIST();

    ui::HiddenBox* Knm;      // the caller tag; empty unless the opener writes one
    ui::FlexGrid* GRID1;
    ui::TextBox* ARATEXT;    // shows the search text; the user cannot type into it

    ui::Picker& picker() { return *picker_; }

    // ---- for the shipment window's opener: a typed name no account has ----
    // Writes the caller tag.
    void setCallerTag(const QString& tag) { Knm->setText(tag); }
    // Writes the search text (the list follows it).
    void setSearchText(const QString& text);
    // Handles one typed key at once, as a key reaching the grid (a space, say).
    void applyKey(int ascii);
    // The full title of the first data row: empty when nothing matched.
    QString firstTitle() const;
    // The clerk chooses among the live cards of one short title (branches of
    // one firm): the list shows exactly those, each code whole, whatever is
    // typed into it. A card is taken by a click, or by Enter once the clerk
    // has moved on the list with the arrow keys: an Enter typed on from the
    // box that opened the list takes none.
    void chooseAmong(const QString& title);

protected:
    void onLoad() override;

private:
    enum class Decision { Handed, Refused, NotHandled };
    Decision decide(int row, ui::Picker::By by);

    std::unique_ptr<ui::Picker> picker_;
    // chooseAmong's title while the list shows its cards alone.
    std::optional<QString> onlyTitle_;
    // The clerk moved on the list since it was filled for chooseAmong.
    bool moved_ = false;
};
