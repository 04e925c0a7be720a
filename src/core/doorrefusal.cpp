#include "core/doorrefusal.h"

#include <QWidget>

#include "core/ledger.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"

namespace core {

void showRefusal(QWidget* window, const Refusal& refusal, const RefusalBoxes& boxes)
{
    ui::msgBox(refusal.message);
    if (refusal.field.isEmpty()) return;
    QWidget* box = boxes.value(refusal.field);
    if (!box && window) box = window->findChild<QWidget*>(refusal.field);
    // The focus goes to the box named, not back to the button pressed.
    if (box && box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

bool saveShowingRefusals(QWidget* window, const std::function<void()>& save, const RefusalBoxes& boxes)
{
    try {
        // Its reads before its write are the save's: a read another
        // workstation's repair keeps out refuses the save, said as such.
        const db::SaveUnderWay saving;
        save();
        return true;
    } catch (const PostingRefused& e) {
        showRefusal(window, e.refusal, boxes);
        return false;
    }
}

}  // namespace core
