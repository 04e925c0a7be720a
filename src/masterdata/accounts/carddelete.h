#pragma once
// The "Sil" of the account and item cards: nothing loaded says "Kayıt
// Bulunamadı."; otherwise the question, then the store's delete. A refusal
// because the card is in use (the store's InUse error) shows its text, one
// because another workstation changed it since its load the refusal; a card
// another workstation deleted meanwhile says "Kayıt Bulunamadı."; a delete
// done says "Silme İşlemi Tamamlandı." and presses the window's "Yeni".
#include <QString>
#include <QWidget>
#include <functional>

#include "core/doorrefusal.h"
#include "platform/forms/forms.h"

namespace accounts {

template <class InUse>
void deleteLoadedCard(const QString& key, const QString& question, const std::function<bool(const QString&)>& remove,
                      QWidget* newButton) {
    if (key.isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    if (ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) return;
    ui::Form* form = nullptr;
    for (QWidget* w = newButton->parentWidget(); w && !form; w = w->parentWidget()) form = dynamic_cast<ui::Form*>(w);
    bool deleted = false;
    try {
        // A card another workstation changed since it was loaded is refused
        // with the message, nothing deleted.
        if (!core::saveShowingRefusals(form, [&] { deleted = remove(key); })) return;
    } catch (const InUse& e) {
        ui::msgBox(e.text);
        return;
    }
    if (!deleted) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    // What was typed on a card that is gone has nothing left to be saved into.
    if (form) form->setUnsavedEdits(false);
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    newButton->setFocus(Qt::OtherFocusReason);
    ui::postKey(nullptr, Qt::Key_Return);
}

}  // namespace accounts
