#include "masterdata/accounts/heldbox.h"

#include <QVariant>

#include "platform/forms/combobox.h"

namespace accounts::heldbox {

namespace {

const char* const HeldTitle = "heldCardTitle";
const char* const HeldId = "heldCardId";
const char* const Watched = "heldCardWatched";

}  // namespace

void hold(ui::ComboBox* box, const QString& title, const QString& id) {
    if (!box->property(Watched).toBool()) {
        box->setProperty(Watched, true);
        // A text other than the held title lets the key go: typed over and
        // typed back, the title names no key.
        QObject::connect(box, &QComboBox::editTextChanged, box, [box](const QString& text) {
            if (text != box->property(HeldTitle).toString()) {
                box->setProperty(HeldTitle, QVariant());
                box->setProperty(HeldId, QVariant());
            }
        });
    }
    box->setProperty(HeldTitle, title);
    box->setProperty(HeldId, id.isEmpty() ? QVariant() : QVariant(id));
}

std::optional<QString> held(const ui::ComboBox* box) {
    const QVariant id = box->property(HeldId);
    if (!id.isValid() || box->text() != box->property(HeldTitle).toString()) return std::nullopt;
    return id.toString();
}

}  // namespace accounts::heldbox
