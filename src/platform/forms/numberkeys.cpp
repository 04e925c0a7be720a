/*
 * Filters the key presses of a line edit so that typing leaves only number characters, dropping
 * those that follow a foreign one.
 */
#include "platform/forms/numberkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

class NumberKeys : public QObject {
public:
    explicit NumberKeys(QLineEdit* box) : QObject(box) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            ended_ = false;
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) {
            ended_ = false;
            return false;
        }
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const QString t = k->text();
        // Arrows, Tab and Enter have no printable text and pass through.
        if (t.isEmpty() || t.at(0).unicode() < 32) return false;
        const QChar c = t.at(0);
        const bool numberKey = c.isDigit() || c == u',' || c == u'.' || c == u'-';
        if (numberKey && !ended_) return false;
        // In "80 m3" the blank is dropped, m sets ended_ and the 3 is then refused.
        if (!numberKey && c != u' ') ended_ = true;
        QApplication::beep();
        return true;
    }

private:
    bool ended_ = false;
};

}  // namespace

// The box owns the filter as its parent and deletes it.
void acceptNumberKeysOnly(QLineEdit* box) { box->installEventFilter(new NumberKeys(box)); }

}  // namespace ui
