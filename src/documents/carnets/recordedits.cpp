/*
 * Holds the two questions and collects the input controls that make up a record, in whatever frame
 * the caller passes.
 */
#include "documents/carnets/recordedits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace documents {

const QString NewQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");
const QString LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Kayıt Açıyorsunuz. Kayıt Açılsın mı?");

// The search is recursive, so controls inside nested frames are found too.
QList<QWidget*> recordControls(QWidget* record, const QWidget* keyBox) {
    QList<QWidget*> out;
    // Named controls only: a combo's own edit field has no name and is watched through its combo.
    for (QWidget* w : record->findChildren<QWidget*>()) {
        // Qt names a date field's inner editor with the "qt_" prefix; without this test the date
        // would be listed twice.
        if (w == keyBox || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        // Plain push buttons hold no record value, so only checkable ones count.
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QDateTimeEdit*>(w) || (button && button->isCheckable()))
            out << w;
    }
    return out;
}

}  // namespace documents
