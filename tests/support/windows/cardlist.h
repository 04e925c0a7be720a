#pragma once
// The card list ("Cari Kart Listesi") a window opens for a title several live
// cards share, as a clerk reads and answers it.
#include <QStringList>

#include "masterdata/accounts/CKARTLIST.h"
#include "platform/forms/form.h"
#include "support/platform/keys.h"

namespace cardlist {

// The codes the open list shows, top to bottom; none when it is not open.
inline QStringList listedCodes() {
    CKARTLIST* list = ui::forms().find<CKARTLIST>();
    QStringList out;
    if (!list || !list->isVisible()) return out;
    for (int r = 1; r < list->GRID1->Rows(); ++r) out << list->GRID1->TextMatrix(r, 0);
    return out;
}

// The clerk walks the open list with the arrow keys to the row of `code` and
// presses Enter (an Enter before any move takes no card).
inline bool pickInList(const QString& code) {
    CKARTLIST* list = ui::forms().find<CKARTLIST>();
    if (!list || !list->isVisible()) return false;
    keys::focus(list->GRID1);
    int target = 0;
    for (int row = 1; row < list->GRID1->Rows() && target == 0; ++row)
        if (list->GRID1->TextMatrix(row, 0) == code) target = row;
    if (target == 0) return false;
    list->GRID1->setRow(1);
    if (target == 1 && list->GRID1->Rows() > 2) {
        keys::press(Qt::Key_Down);
        keys::press(Qt::Key_Up);
    }
    for (int row = 1; row < target; ++row) keys::press(Qt::Key_Down);
    keys::settle();
    if (list->GRID1->Row() != target) return false;
    keys::press(Qt::Key_Return);
    keys::settle();
    return true;
}

}  // namespace cardlist
