#pragma once
// Where the clerk was typing on a card, kept across a question: a click on
// "Yeni" (or a dashboard's press) takes the focus to a button, and "Hayır"
// must put the caret back in the box typed in, where it was, so that the keys
// typed next land there and not on the button (a space would press it again).
#include <QPointer>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace accounts {

struct KeptCaret {
    QPointer<QWidget> widget;
    int cursor = -1, selStart = -1, selLength = 0;
};

// The box the clerk types in for a focused widget (a combo for its edit
// field), nullptr for none; and the line a box's caret lives in.
QWidget* typingBoxOf(QWidget* w);
QLineEdit* lineOf(QWidget* w);
KeptCaret caretOf(QWidget* w);

// Keeps, for the window `form`, the box the focus last left with its caret;
// keep() gives the box focused now (when it is one of the window's) or that one.
class CaretKeeper {
public:
    explicit CaretKeeper(QWidget* form);
    KeptCaret keep() const;

private:
    QWidget* form_;
    // Shared with the focus watcher, which may still run while the window's
    // widgets are destroyed after the keeper.
    std::shared_ptr<KeptCaret> lastTyped_ = std::make_shared<KeptCaret>();
};

// Puts the focus and caret back as kept; when the window gets the focus back
// only later (a question just closed), the caret is put again then.
void restoreCaret(const KeptCaret& k);

}  // namespace accounts
