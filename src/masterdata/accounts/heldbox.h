#pragma once
// A box that names a card by its title holds the card's id (MID1) beside the
// title it was picked or handed over with: two cards of one title (branches
// of one firm) stay apart while the box shows that title. A text typed since
// lets the id go; typed back, the title names no card until one is chosen.
#include <QString>
#include <optional>

namespace ui { class ComboBox; }

namespace accounts::heldbox {

// The box holds the card `id` while it shows `title` (an empty id: none).
void hold(ui::ComboBox* box, const QString& title, const QString& id);
// The id the box holds; nullopt when it holds none or shows another text.
std::optional<QString> held(const ui::ComboBox* box);

}  // namespace accounts::heldbox
