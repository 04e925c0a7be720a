#pragma once
// How a window shows a refusal of the ledger's door: the one helper the windows
// call around their save. The door names the Posting's field (core::field);
// the window maps the fields it has a box for to its controls. The message is
// shown as the window's own messages are, and the focus goes to the box, never
// an error report. The one place of core that shows a message: it stands here
// so that every window maps the same vocabulary the same way.
#include <QHash>
#include <QString>
#include <functional>

#include "core/money.h"

class QWidget;

namespace core {

// Door field (core::field::Rate, ...) -> the control that shows it.
using RefusalBoxes = QHash<QString, QWidget*>;

// Shows the refusal's message and puts the focus on its box: the control
// mapped to its field in `boxes`, else the child of `window` whose objectName
// is the field itself (a store's refusal names the window's control), else
// none. A hidden or disabled box is not focused.
void showRefusal(QWidget* window, const Refusal& refusal, const RefusalBoxes& boxes = {});

// Runs the save; a core::PostingRefused thrown out of it (the door's rules,
// PostingChangedElsewhere) is shown through showRefusal and the answer is
// false. Any other failure goes on to the handler's error trap. True when the
// save ran to its end.
bool saveShowingRefusals(QWidget* window, const std::function<void()>& save, const RefusalBoxes& boxes = {});

}  // namespace core
