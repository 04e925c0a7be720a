/*
 * Reads a widget's text by its actual type and checks a list of such boxes against their column
 * sizes, stopping at the first that does not fit.
 */
#include "documents/cmr/fieldlengths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/forms/msgbox.h"
#include "platform/text/input.h"

namespace documents {

QString boxText(const QWidget* box) {
    if (const auto* c = qobject_cast<const QComboBox*>(box)) return c->currentText();
    if (const auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(box)) return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(box)) return t->toPlainText();
    // Other widget types, and a null box, read as empty text.
    return {};
}

bool fieldsFit(std::initializer_list<FieldLength> fields) {
    for (const FieldLength& f : fields) {
        const QString typed = boxText(f.box);
        // Trimmed first, so spaces around ten characters still fit a size of ten.
        if (text::forColumn(f.trimmed ? typed.trimmed() : typed, f.size, f.multiLine)) continue;
        ui::msgBox(QStringLiteral("%1 En Fazla %2 Karakter Olabilir.").arg(f.label).arg(f.size));
        f.box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

}  // namespace documents
