#include "masterdata/codes/definition.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include "core/doorrefusal.h"
#include "core/elsewhere.h"
#include "platform/forms/basics.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace codes {

QString pickedGoneText(const core::RecordKind& kind) {
    return core::goneElsewhere(kind.part) + QStringLiteral(" Lütfen Başka Bir Kayıt Seçiniz.");
}

Definition::Definition(Controls controls, Table table) : c_(controls), t_(std::move(table)), spot_(c_.window) {
    if (t_.valueTexts) valuesAtRest_ = t_.valueTexts();
    c_.code->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        loadByCode();
    };
    c_.save->onClick = [this] { save(); };
    // "Yeni" (the dashboard and the menu press it too) asks before it drops
    // what is typed, and leaves the clerk in the code box; "Hayır" leaves the
    // clerk typing on where they were.
    c_.fresh->onClick = [this] {
        if (!c_.window->mayDropUnsavedEdits(ui::Form::NewRecordQuestion)) return spot_.restore();
        startNew();
        c_.code->setFocus(Qt::OtherFocusReason);
    };
    c_.remove->onClick = [this] { remove(); };
    c_.list->onClick = [this] { t_.list(); };
    // Kept open ("Hayır" to the close question), the clerk types on where they were.
    c_.exit->onClick = [this] {
        if (!c_.window->unload()) spot_.restore();
    };
}

void Definition::loadByCode() {
    const QString code = c_.code->text();
    if (code.isEmpty()) {
        if (!mayReplaceTyping(ui::Form::NewRecordQuestion)) return;
        t_.clearValues();
        if (t_.valueTexts) valuesAtRest_ = t_.valueTexts();
        return;
    }
    // A code that is not on file changes nothing and says nothing. One that
    // is replaces what the clerk typed in the value boxes only when asked:
    // "Hayır" keeps the typing, under the code of the record on screen. The
    // code of the record on screen keeps what was typed on it: the clerk is
    // walking its boxes, not opening another.
    ui::ignoreErrors([&] {
        if (t_.names) {
            const std::optional<QString> stored = t_.names(code);
            if (!stored) return;
            if (*stored == c_.key->text() && valuesTyped()) return;
        }
        if (!mayReplaceTyping(LoadQuestion)) {
            if (!c_.key->text().isEmpty()) c_.code->setText(c_.key->text());
            spot_.restore(c_.code);   // back to the value box the clerk typed in
            return;
        }
        core::Basis loaded;
        QString stored = code;
        const bool found = t_.load(stored, loaded);
        core::afterLoad();
        if (!found) return;
        basis_ = std::move(loaded);
        c_.key->setText(stored);
        savedHold_.release();
        holdShown();
        c_.window->setUnsavedEdits(false);
    });
}

bool Definition::valuesTyped() const
{
    return c_.window->hasUnsavedEdits() && t_.valueTexts && t_.valueTexts() != valuesAtRest_;
}

bool Definition::mayReplaceTyping(const QString& question)
{
    return !valuesTyped() || c_.window->mayDropUnsavedEdits(question);
}

void Definition::save() {
    if (c_.code->text().trimmed().isEmpty()) {
        ui::msgBox(t_.codeMissing);
        c_.code->setFocus();
        return;
    }
    // The key box follows only a save that went through: after a refused one it
    // still names the row on screen, never a row the code box happens to name.
    Outcome outcome = Outcome::Refused;
    core::Basis after;
    QString savedKey = c_.code->text();
    if (!core::saveShowingRefusals(c_.window, [&] {
            // A code typed anew over the record just saved is the next record:
            // it is added, and the saved one stays as it was.
            const QString code = c_.code->text(), key = c_.key->text();
            const bool next =
                !key.isEmpty() && savedHold_.startsNext(code == key || (t_.names && t_.names(code) == key));
            if (next)
                outcome = t_.save(QString(), core::Basis(), core::Values(), after, savedKey);
            else
                outcome = t_.save(key, basis_, loaded_, after, savedKey);
        }) ||
        outcome != Outcome::Done)
        return;
    basis_ = std::move(after);
    c_.key->setText(savedKey);
    savedHold_.saved(savedKey);
    holdShown();
    c_.window->setUnsavedEdits(false);
    if (t_.newAfterSave) startNew();
    // The clerk goes on where the next record begins, not on "Kaydet".
    c_.window->focusNewRecordField();
    ui::msgBox(t_.saved);
}

void Definition::remove() {
    if (ui::msgBox(t_.question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
    const QString key = c_.key->text();
    if (key.isEmpty()) {
        ui::msgBox(t_.notFound);
        return;
    }
    Outcome outcome = Outcome::Refused;
    if (!core::saveShowingRefusals(c_.window, [&] { outcome = t_.remove(key, basis_.isEmpty() ? nullptr : &basis_); }))
        return;
    switch (outcome) {
    case Outcome::Refused:
        return;
    case Outcome::NotFound:
        ui::msgBox(t_.notFound);
        return;
    case Outcome::Done:
        clear();
        c_.window->focusNewRecordField();
        ui::msgBox(t_.deleted);
        return;
    }
}

void Definition::startNew() {
    if (t_.startNew) t_.startNew();
    else clear();
}

void Definition::clear() {
    c_.code->setText(QString());
    c_.key->setText(QString());
    savedHold_.release();
    basis_.clear();
    loaded_.clear();
    t_.clearValues();
    if (t_.valueTexts) valuesAtRest_ = t_.valueTexts();
    c_.window->setUnsavedEdits(false);
}

void Definition::holdBasis(core::Basis basis) {
    basis_ = std::move(basis);
    savedHold_.release();
    holdShown();
    c_.window->setUnsavedEdits(false);
}

void Definition::holdShown()
{
    loaded_ = t_.shown ? t_.shown() : core::Values();
    if (t_.valueTexts) valuesAtRest_ = t_.valueTexts();
}

}  // namespace codes
