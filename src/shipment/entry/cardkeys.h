#pragma once
// The cards (and a fuel row's item, a line's countries) the shipment
// window's boxes and grid cells name, held by key. A
// grid row keeps the key of each card cell beside it (SEFERTANIM::ShownNames,
// per row), the way the load, the last save or the clerk's pick found it, so
// two rows may name two cards of one title and a card renamed or deleted at
// another workstation stays the card it was; an editor box holds the key of
// the card picked into it (from the card list, or with a row picked back).
// A key counts while its box or cell shows the title it was held with: a
// title typed anew names no key, and the save looks it up (shipment/save).
#include <QString>
#include <optional>

class SEFERTANIM;
namespace ui { class ComboBox; class FlexGrid; }

namespace shipment::entry::cardkeys {

// Keeps the held cards of the four grids beside their rows: a row removed
// takes its keys with it, a row inserted has none, a cell whose text changes
// from its held title lets its key go. Once, from the window's constructor.
void followRows(SEFERTANIM& w);

// The box holds the card `id` while it shows `title`; a text typed since
// lets it go.
void holdInBox(ui::ComboBox* box, const QString& title, const QString& id);
// The key the box holds; nullopt when it holds none or shows another text.
std::optional<QString> heldInBox(const ui::ComboBox* box);

// After "Ekle" wrote a box's text into a cell: the cell holds the box's key
// (none when the box holds none).
void boxToCell(SEFERTANIM& w, ui::FlexGrid* grid, int row, int column, const ui::ComboBox* box);
// After a row was picked into the editor: the box holds the cell's key.
void cellToBox(SEFERTANIM& w, const ui::FlexGrid* grid, int row, int column, ui::ComboBox* box);

// The card a party box or a line's card cell names for what is read of the
// card (its address for paper, its country and city): the card it holds;
// else the one live card of its short title. `sharedTitle`, when several live
// cards have the title and the box or cell holds none, is the message that
// names their codes and `where` (the caller refuses with it).
struct NamedCard {
    std::optional<QString> id;
    QString sharedTitle;
};
NamedCard cardOfBox(const ui::ComboBox* box, const QString& where);
NamedCard cardOfCell(SEFERTANIM& w, const ui::FlexGrid* grid, int row, int column, const QString& where);

// Whether several live cards have the title a box shows while it holds no
// key: the clerk chooses one from the card list.
bool needsChoice(const ui::ComboBox* box);
// The card list opened for the box's title under the box's tag (its pick
// writes the title and holds the key): the live cards of the title alone, for
// the clerk to choose from (CKARTLIST::chooseAmong).
void chooseCard(const ui::ComboBox* box, const QString& tag);

}  // namespace shipment::entry::cardkeys
