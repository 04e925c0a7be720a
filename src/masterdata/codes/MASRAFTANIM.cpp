#include "masterdata/codes/MASRAFTANIM.h"

#include "core/context.h"
#include "masterdata/codes/MASRAFLIST.h"
#include "masterdata/codes/store_expenses.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"

#include <utility>

namespace {

using Outcome = codes::Definition::Outcome;

// A code box text as a code; anything else names no type.
qint64 expenseCodeOf(const QString& text) {
    bool ok = false;
    const qint64 code = text.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(err::NoCurrentRecord, QStringLiteral("Masraf tanımı bulunamadı: \"%1\"").arg(text));
    return code;
}

}  // namespace

MASRAFTANIM::MASRAFTANIM() : Form(QStringLiteral("MASRAFTANIM"))
{
    setCaption(QStringLiteral("Masraf Tanımları"));
    setBackColor(ui::windowBackground());
    setFormSizeResizable(6375, 2775);
    setEnterNavigation(false);
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 120, 1095, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 1320, 120, 1095, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 2520, 120, 1095, 375},
        {Command4, "Command4", QStringLiteral("Liste"), 3720, 120, 1095, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 4920, 120, 1215, 375},
        {Label1, "Label1", QStringLiteral("Masraf Kodu"), 120, 840, 1400, 255},
        {TxtMsrfKod, "TxtMsrfKod", QString(), 1560, 720, 1095, 315},
        {Label2, "Label2", QStringLiteral("Masraf Bilgisi"), 120, 1320, 1400, 255},
        {TxtMsrfBilg, "TxtMsrfBilg", QString(), 1560, 1200, 4455, 315},
        {Label3, "Label3", QStringLiteral("Grubu"), 120, 1800, 1400, 255},
        {CmbSnf, "CmbSnf", QString(), 1560, 1680, 2415, 315},
        {MsrfKod, "MsrfKod", QString(), 0, 0, 0, 0},
    });
    // No position: the frame's place for a new child window.
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .writing = {BtnKyt, BtnSil, BtnYeni},
             .edits = {TxtMsrfBilg, CmbSnf}});
    TxtMsrfKod->setLocked(true);
    TxtMsrfBilg->setMaxLength(50);
    resetGroups();

    codes::Definition::Table types;
    types.load = [this](QString& code, core::Basis& basis) { return showType(code, basis); };
    types.shown = [this] {
        try {
            return codes::store::expenseTypeValues(
                {TxtMsrfKod->text().trimmed().toLongLong(), TxtMsrfBilg->text().trimmed(), CmbSnf->text().trimmed()});
        } catch (const AppError&) {
            return core::Values();   // a name too long for its column: every column counts as changed
        }
    };
    types.clearValues = [this] {
        TxtMsrfBilg->setText(QString());
        resetGroups();
        if (!keptCode_.isEmpty()) TxtMsrfKod->setText(std::exchange(keptCode_, QString()));
    };
    types.save = [this](const QString& key, const core::Basis& basis, const core::Values& loaded, core::Basis& after,
                        QString& savedKey) {
        if (CmbSnf->text().trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("Lütfen Masraf Grubunu Seçiniz."));
            CmbSnf->setFocus();
            return Outcome::Refused;
        }
        const qint64 shown = expenseCodeOf(TxtMsrfKod->text());
        const qint64 stored = codes::store::saveExpenseType(
            core::companyDb(), key.isEmpty() ? std::nullopt : std::optional<qint64>(expenseCodeOf(key)),
            {shown, TxtMsrfBilg->text().trimmed(), CmbSnf->text().trimmed()}, basis, &after, loaded);
        savedKey = QString::number(stored);
        if (stored != shown) {
            // Another workstation took the code meanwhile: the type went under the next one.
            TxtMsrfKod->setText(QString::number(stored));
            ui::msgBox(QStringLiteral("%1 Nolu Masraf Kodu Başka Bir Kullanıcı Tarafından Kullanıldı. "
                                      "Kayıt %2 Nolu Kod İle Yapıldı.")
                           .arg(shown)
                           .arg(stored));
        }
        return Outcome::Done;
    };
    types.remove = [this](const QString& key, const core::Basis* shown) {
        try {
            if (!codes::store::deleteExpenseType(core::companyDb(), expenseCodeOf(key), shown)) return Outcome::NotFound;
        } catch (const codes::store::ExpenseTypeInUse& e) {
            ui::msgBox(e.text);
            return Outcome::Refused;
        }
        keptCode_ = TxtMsrfKod->text();
        return Outcome::Done;
    };
    // The code is the program's, the name the clerk's: after a save the next
    // keys typed are the next type's name, so the save proposes the next code
    // as "Yeni" does (the saved type is opened again from the list).
    types.startNew = [this] { newType(); };
    types.newAfterSave = true;
    types.list = [] { ui::forms().show<MASRAFLIST>(); };
    types.codeMissing = QStringLiteral("Lütfen Yeni Masraf Kodu Alınız.");
    definition_ = std::make_unique<codes::Definition>(
        codes::Definition::Controls{this, TxtMsrfKod, MsrfKod, BtnKyt, BtnYeni, BtnSil, Command4, Command3},
        std::move(types));

    // Where this window differs from the pattern: "Yeni" proposes the next code
    // (once the clerk agreed to drop what was typed), and a code without a type
    // is an error the reporter shows.
    BtnYeni->onClick = [this] {
        if (mayDropUnsavedEdits(NewRecordQuestion)) newType();
        else definition_->backToTyping();
    };
    TxtMsrfKod->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        loadByCode();
    };
}

void MASRAFTANIM::resetGroups()
{
    CmbSnf->clearList();
    for (const QString& g : codes::store::expenseGroups()) CmbSnf->addItem(g);
    CmbSnf->setListIndex(-1);
}

void MASRAFTANIM::newType()
{
    const qint64 next = codes::store::nextExpenseCode(core::companyDb());
    definition_->clear();
    TxtMsrfKod->setText(QString::number(next));
    // The code is proposed (its box is locked): the clerk types the name.
    if (isVisible()) TxtMsrfBilg->setFocus(Qt::OtherFocusReason);
}

bool MASRAFTANIM::showType(const QString& code, core::Basis& basis)
{
    const std::optional<codes::store::ExpenseType> t =
        codes::store::expenseType(core::companyDb(), expenseCodeOf(code), &basis);
    if (!t) return false;
    TxtMsrfBilg->setText(t->Masraf_Tanim);
    CmbSnf->setText(t->Gider_Bilgisi);
    return true;
}

void MASRAFTANIM::loadByCode()
{
    const QString code = TxtMsrfKod->text();
    core::Basis basis;
    const bool found = showType(code, basis);
    core::afterLoad();
    if (!found) throw AppError(err::NoCurrentRecord, QStringLiteral("Masraf tanımı bulunamadı: %1").arg(code));
    definition_->holdBasis(std::move(basis));
    MsrfKod->setText(code);
}
