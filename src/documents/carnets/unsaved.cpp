/*
 * Tells whether the boxes of a record differ from what they held at the last markClean(). state()
 * turns the named input controls into "name=value" texts, markClean() keeps that list, and dirty()
 * builds it afresh and compares. The owner has to call markClean() after each load, save or
 * clearing, or the question keeps coming for changes already dealt with.
 */
#include "documents/carnets/unsaved.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/forms/msgbox.h"

namespace documents {

const QString CloseQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Çıkış İşlemi Yapıyorsunuz. Çıkış İşlemi Yapılsın mı?");
const QString NewQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");
const QString LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Kayıt Açıyorsunuz. Kayıt Açılsın mı?");

namespace {

// Empty when the key box is null or no line edit.
QString keyText(const QWidget* box) {
    if (const auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    return {};
}

}  // namespace

UnsavedChanges::UnsavedChanges(const QWidget* record, const QWidget* keyBox) : record_(record), keyBox_(keyBox) {}

QStringList UnsavedChanges::state() const {
    QStringList out;
    // Named controls only: a combo's own edit field has no name and counts as its combo.
    for (const QWidget* w : record_->findChildren<QWidget*>()) {
        // Names beginning with "qt_" are Qt's own inner widgets, not boxes of the record.
        if (w == keyBox_ || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (const auto* c = qobject_cast<const QComboBox*>(w)) out << w->objectName() + u'=' + c->currentText();
        else if (const auto* e = qobject_cast<const QLineEdit*>(w)) out << w->objectName() + u'=' + e->text();
        else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) out << w->objectName() + u'=' + p->toPlainText();
        else if (const auto* d = qobject_cast<const QDateTimeEdit*>(w))
            out << w->objectName() + u'=' + d->date().toString(Qt::ISODate);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            out << w->objectName() + (b->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
    }
    return out;
}

void UnsavedChanges::markClean() {
    clean_ = state();
    cleanKey_ = keyText(keyBox_);
}

// Before the first markClean() the kept list is empty, so a record with named boxes counts as
// changed.
bool UnsavedChanges::dirty() const { return state() != clean_; }

bool UnsavedChanges::mayDrop(const QString& question) const {
    // The question appears only when something changed; an answer other than Yes keeps the edits.
    return !dirty() || ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes;
}

}  // namespace documents
