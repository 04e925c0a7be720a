#include "masterdata/codes/definition.h"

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

Definition::Definition(Controls controls, Table table) : c_(controls), t_(std::move(table)) {
    c_.code->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        loadByCode();
    };
    c_.save->onClick = [this] { save(); };
    // "Yeni" (the dashboard and the menu press it too) asks before it drops
    // what is typed, and leaves the clerk in the code box.
    c_.fresh->onClick = [this] {
        if (c_.window->mayDropUnsavedEdits(ui::Form::NewRecordQuestion)) clear();
        c_.code->setFocus(Qt::OtherFocusReason);
    };
    c_.remove->onClick = [this] { remove(); };
    c_.list->onClick = [this] { t_.list(); };
    c_.exit->onClick = [this] { c_.window->unload(); };
}

void Definition::loadByCode() {
    const QString code = c_.code->text();
    if (code.isEmpty()) {
        t_.clearValues();
        return;
    }
    // A code that is not on file changes nothing and says nothing.
    ui::ignoreErrors([&] {
        core::Basis loaded;
        QString stored = code;
        const bool found = t_.load(stored, loaded);
        core::afterLoad();
        if (!found) return;
        basis_ = std::move(loaded);
        c_.key->setText(stored);
        holdShown();
        c_.window->setUnsavedEdits(false);
    });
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
    if (!core::saveShowingRefusals(c_.window,
                                   [&] { outcome = t_.save(c_.key->text(), basis_, loaded_, after, savedKey); }) ||
        outcome != Outcome::Done)
        return;
    basis_ = std::move(after);
    c_.key->setText(savedKey);
    holdShown();
    c_.window->setUnsavedEdits(false);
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
        ui::msgBox(t_.deleted);
        return;
    }
}

void Definition::clear() {
    c_.code->setText(QString());
    c_.key->setText(QString());
    basis_.clear();
    loaded_.clear();
    t_.clearValues();
    c_.window->setUnsavedEdits(false);
}

void Definition::holdBasis(core::Basis basis) {
    basis_ = std::move(basis);
    holdShown();
}

void Definition::holdShown() { loaded_ = t_.shown ? t_.shown() : core::Values(); }

}  // namespace codes
