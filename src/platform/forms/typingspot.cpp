#include "platform/forms/typingspot.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/forms/basics.h"
#include "platform/forms/form.h"

namespace ui {

QWidget* typingBoxOf(QWidget* w)
{
    // A combo's edit field stands for its combo: the focus is the combo's.
    if (!w) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w) return combo;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
    // A memo's viewport.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w->parentWidget()); memo && memo->viewport() == w) return memo;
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
    if (QLineEdit* line = lineOf(w)) {
        k.cursor = line->cursorPosition();
        k.selStart = line->selectionStart();
        k.selLength = int(line->selectedText().size());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        k.memo = memo->textCursor();
    }
    return k;
}

void restoreCaret(const KeptCaret& k)
{
    if (!k.widget || !k.widget->isVisible() || !k.widget->isEnabled()) return;
    if (typingBoxOf(QApplication::focusWidget()) != k.widget) k.widget->setFocus(Qt::OtherFocusReason);
    QLineEdit* line = lineOf(k.widget.data());
    auto* memo = qobject_cast<QPlainTextEdit*>(k.widget.data());
    if (!line && !memo) return;
    // Taking the focus selects a box's text: the caret is put where it stood.
    const auto put = [box = QPointer<QLineEdit>(line), m = QPointer<QPlainTextEdit>(memo), k] {
        if (box) {
            if (k.selStart >= 0 && k.selLength > 0) box->setSelection(k.selStart, k.selLength);
            else if (k.cursor >= 0) {
                box->deselect();
                box->setCursorPosition(k.cursor);
            }
        }
        if (m && !k.memo.isNull()) m->setTextCursor(k.memo);
    };
    put();
    // Not focused yet: the window takes the focus back when the question has
    // gone (a combo for its edit field), and the caret is put again then.
    if (typingBoxOf(QApplication::focusWidget()) != k.widget)
        afterNextFocusIn(line && line != k.widget ? static_cast<QWidget*>(line) : k.widget.data(), put);
}

TypingSpot::TypingSpot(Form* window) : window_(window)
{
    QObject::connect(qApp, &QApplication::focusChanged, &watch_, [this](QWidget* old, QWidget* now) {
        // A question or another top-level window taking the focus is no move
        // of the clerk's: the box left then is not where they typed last.
        if (!old || !now || now->window() != old->window()) return;
        if (QWidget* box = boxOf(old)) last_ = caretOf(box);
    });
}

QWidget* TypingSpot::boxOf(QWidget* w) const
{
    if (!w || !window_->isAncestorOf(w)) return nullptr;
    const QList<QWidget*>& edits = window_->traits().edits;
    if (edits.isEmpty()) return typingBoxOf(w);
    for (QWidget* e : edits)
        if (e && (e == w || e->isAncestorOf(w))) return e;
    return nullptr;
}

KeptCaret TypingSpot::keep() const
{
    if (QWidget* f = boxOf(QApplication::focusWidget())) return caretOf(f);
    return last_;
}

void TypingSpot::restore(const QWidget* leaving) const
{
    const KeptCaret& k = last_;
    if (!k.widget || k.widget == leaving || !window_->isLoaded()) return;
    if (QWidget* now = boxOf(QApplication::focusWidget()); now && now != leaving) return;
    // The caret where it stood, not the box's text selected by the focus.
    KeptCaret at = caretOf(k.widget);
    at.selStart = -1;
    at.selLength = 0;
    restoreCaret(at);
}

}  // namespace ui
