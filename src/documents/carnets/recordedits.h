#pragma once
// The document windows' record under the form's unsaved-edits watch: the
// controls of the record on screen, and the questions asked before "Yeni" or
// a load drops what the user typed (the close question is the form's own).
#include <QString>

class QWidget;
namespace ui { class Form; }

namespace documents {

extern const QString NewQuestion;    // before "Yeni" drops unsaved edits
extern const QString LoadQuestion;   // before loading another record does

// Watches the named boxes, lists, dates and ticks of `record` (the window or
// one of its frames) but the key box, which lists and hand-offs write before
// they ask for a load. A date counts as edited only when its day changes while
// the user is at it: the date field re-reads its own text when it gets or
// leaves the focus or takes an Enter, and that leaves the record as it was.
void watchRecord(ui::Form* form, QWidget* record, const QWidget* keyBox);

}  // namespace documents
