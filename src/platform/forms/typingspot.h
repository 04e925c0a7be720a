#pragma once
// Where the clerk was typing in a window, and the record a save left on screen.
//
// TypingSpot: the box the focus last left with its caret: one of the window's
// declared `edits` (any line or combo box of the window when it declares
// none). A click on "Yeni" or "Çıkış", or the menu pressing "Yeni", takes the
// focus to the button; asked first and answered "Hayır", the clerk types on
// in that box, the caret where it was, never on the button (a space there
// would press it again). A question or another top-level window taking the
// focus is no move of the clerk's.
//
// SavedHold: whether the record on screen is there because it was just saved,
// and under which code (name, plate): a window that keeps the saved record
// after "Kaydet" lets the next save of the same code correct it, while a code
// typed anew begins the next record, which is added, never written over the
// saved one. Only a record the clerk loaded or picked is renamed by a changed code.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QWidget>

class QLineEdit;

namespace ui {

class Form;

struct KeptCaret {
    QPointer<QWidget> widget;
    int cursor = -1, selStart = -1, selLength = 0;
    QTextCursor memo;   // a memo's caret
};

// The box the clerk types in for a focused widget (a combo for its edit
// field, a memo), nullptr for none; and the line a box's caret lives in.
QWidget* typingBoxOf(QWidget* w);
QLineEdit* lineOf(QWidget* w);
KeptCaret caretOf(QWidget* w);

// Puts the focus and caret back as kept; when the window gets the focus back
// only later (a question just closed), the caret is put again then.
void restoreCaret(const KeptCaret& k);

class TypingSpot {
public:
    explicit TypingSpot(Form* window);
    // The box focused now (when it is one of the window's typing boxes), else
    // the one the focus last left, with its caret: taken before a question.
    KeptCaret keep() const;
    // Back to the box the focus last left, the caret where it was, unless the
    // focus already stands in one of the window's boxes other than `leaving`
    // (or the box is gone, hidden or disabled).
    void restore(const QWidget* leaving = nullptr) const;

private:
    // The window's box that `w` is or lies in, nullptr for none.
    QWidget* boxOf(QWidget* w) const;
    Form* window_;
    QObject watch_;   // the focus watch ends with this
    KeptCaret last_;
};

class SavedHold {
public:
    void saved(const QString& code) {
        code_ = code;
        held_ = true;
    }
    // Loaded, picked, emptied or deleted: no longer the saved record's.
    void release() { held_ = false; }
    // The record on screen came from a save and `sameRecord` says whether the
    // code now typed still names it.
    bool startsNext(bool sameRecord) const { return held_ && !sameRecord; }
    bool startsNext(const QString& code) const { return startsNext(code == code_); }

private:
    QString code_;
    bool held_ = false;
};

}  // namespace ui
