#include "documents/cmr/recordedits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace documents {

const QString NewQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");
const QString LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Kayıt Açıyorsunuz. Kayıt Açılsın mı?");

namespace {

// A date field: edited when its day changes while it has the focus or its
// calendar is open, judged against the day it showed before.
void watchDate(ui::Form* form, QDateTimeEdit* date) {
    auto shown = std::make_shared<QDate>(date->date());
    QObject::connect(date, &QDateTimeEdit::dateTimeChanged, form, [form, date, shown] {
        const QDate now = date->date();
        const bool byUser = date->hasFocus() || ui::calendarOpen(date);
        if (now != *shown && byUser && form->isLoaded()) form->setUnsavedEdits(true);
        *shown = now;
    });
}

}  // namespace

void watchRecord(ui::Form* form, QWidget* record, const QWidget* keyBox) {
    QList<QWidget*> watched;
    // Named controls only: a combo's own edit field has no name and is watched through its combo.
    for (QWidget* w : record->findChildren<QWidget*>()) {
        if (w == keyBox || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            watchDate(form, date);
            continue;
        }
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            (button && button->isCheckable()))
            watched << w;
    }
    form->setEditControls(watched);
}

}  // namespace documents
