/*
 * Remembers the line edit or combo typed in, with its cursor and selection, and puts them back
 * later. A focus watcher records a box of the form as the focus leaves it; keep() prefers the box
 * focused now and falls back on that record. restoreCaret() then sets focus and caret from the
 * result.
 */
#include "masterdata/accounts/keptcaret.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "platform/forms/basics.h"

namespace accounts {

QWidget* typingBoxOf(QWidget* w)
{
    // A combo's edit field stands for its combo: the focus is the combo's.
    if (!w) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w) return combo;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) return w;
    return nullptr;
}

QLineEdit* lineOf(QWidget* w)
{
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

KeptCaret caretOf(QWidget* w)
{
    KeptCaret k;
    k.widget = w;
    // A combo that is not editable has no line, so cursor stays -1 and restoring gives it the
    // focus alone.
    if (QLineEdit* line = lineOf(w)) {
        k.cursor = line->cursorPosition();
        k.selStart = line->selectionStart();
        k.selLength = int(line->selectedText().size());
    }
    return k;
}

CaretKeeper::CaretKeeper(QWidget* form) : form_(form)
{
    QObject::connect(qApp, &QApplication::focusChanged, form,
                     [last = lastTyped_, watched = QPointer<QWidget>(form)](QWidget* old, QWidget*) {
                         // A button losing the focus yields no box, so the last box typed in stays
                         // recorded.
                         if (QWidget* box = typingBoxOf(old); box && watched && watched->isAncestorOf(box))
                             *last = caretOf(box);
                     });
}

KeptCaret CaretKeeper::keep() const
{
    QWidget* f = typingBoxOf(QApplication::focusWidget());
    if (f && form_->isAncestorOf(f)) return caretOf(f);
    return *lastTyped_;
}

void restoreCaret(const KeptCaret& k)
{
    if (!k.widget || !k.widget->isVisible() || !k.widget->isEnabled()) return;
    if (typingBoxOf(QApplication::focusWidget()) != k.widget) k.widget->setFocus(Qt::OtherFocusReason);
    QLineEdit* line = lineOf(k.widget.data());
    if (!line) return;
    // Captures by value because it may run after this function has returned, when the line may be
    // gone.
    const auto put = [box = QPointer<QLineEdit>(line), k] {
        if (!box) return;
        // The selection wins over the cursor: start 2 with length 3 leaves the caret at 5.
        if (k.selStart >= 0 && k.selLength > 0) box->setSelection(k.selStart, k.selLength);
        else if (k.cursor >= 0) {
            box->deselect();
            box->setCursorPosition(k.cursor);
        }
    };
    put();
    // Not focused yet: the window takes the focus back when the question has
    // gone (a combo for its edit field), and the caret is put again then.
    if (typingBoxOf(QApplication::focusWidget()) != k.widget) ui::afterNextFocusIn(k.widget, put);
}

}  // namespace accounts
