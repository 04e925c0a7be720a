#pragma once
// What the document windows hand to the platform's unsaved-edits watch: the
// controls of the record on screen, and the questions asked before "Yeni" or
// a load drops what the user typed (the close question is the platform's).
#include <QList>
#include <QString>
#include <QWidget>

namespace documents {

extern const QString NewQuestion;    // before "Yeni" drops unsaved edits
extern const QString LoadQuestion;   // before loading another record does

// The named boxes, lists, dates and ticks of `record` (a window or one of its
// frames) but the key box, which lists and hand-offs write before they ask for
// a load.
QList<QWidget*> recordControls(QWidget* record, const QWidget* keyBox);

}  // namespace documents
