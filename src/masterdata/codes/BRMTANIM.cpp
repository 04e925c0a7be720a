#include "masterdata/codes/BRMTANIM.h"

#include "company/store.h"
#include "masterdata/codes/definition.h"
#include "masterdata/codes/store_units.h"
#include "platform/text/input.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "platform/apperror.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"

namespace {

// The factor as the grid and the editor show it: the plain Turkish number, empty for none.
QString unitsFactorText(const std::optional<double>& factor) {
    return factor ? text::format(QVariant(*factor), {}) : QString();
}

}  // namespace

BRMTANIM::BRMTANIM() : Form(QStringLiteral("BRMTANIM"))
{
    setCaption(QStringLiteral("Birim Tanımları"));
    setBackColor(ui::windowBackground());
    setFormSizeResizable(3630, 4125);
    setEnterNavigation(false);
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 120, 735, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 960, 120, 735, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 1800, 120, 735, 375},
        {Command2, "Command2", QStringLiteral("Çıkış"), 2640, 120, 735, 375},
        {Label1, "Label1", QStringLiteral("Birim Tanımı"), 240, 720, 1275, 255},
        {TxtBrm, "TxtBrm", QString(), 1560, 600, 975, 315},
        {Label2, "Label2", QStringLiteral("Ağırlığı (Kg)"), 240, 1080, 1275, 255},
        {TxtKg, "TxtKg", QString(), 1560, 960, 975, 315},
        {ID, "ID", QString(), 0, 0, 0, 0},
        {GRID1, "GRID1", QString(), 120, 1440, 3255, 2175},
    });
    declare({.needs = core::companyOpen, .left = 0, .top = 0, .sendsBackdropBack = true, .wheelPaging = true,
             .writing = {BtnKyt, BtnSil, BtnYeni}, .edits = {TxtBrm, TxtKg}});
    TxtBrm->setMaxLength(10);
    // Leaving the factor checks it: a number is written back plain ("2,50" -> "2,5"),
    // anything else (an empty box too) says so and becomes "0".
    TxtKg->setInvalidMessage(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
    TxtKg->setMessageWhenEmpty(true);

    // Enter goes from the name to the factor and on to "Kaydet".
    TxtBrm->setSuccessor(TxtKg, ui::EnterKey::Swallow);
    TxtKg->setSuccessor(BtnKyt, ui::EnterKey::Swallow);

    GRID1->onClick = [this] { pick(); };
    BtnKyt->onClick = [this] { save(); };
    // "Yeni" and a pick from the grid ask before they drop what the clerk typed.
    BtnYeni->onClick = [this] {
        if (mayDropUnsavedEdits(NewRecordQuestion)) clear();
        else typingSpot_.restore();
    };
    BtnSil->onClick = [this] { remove(); };
    // Kept open ("Hayır" to the close question), the clerk types on where they were.
    Command2->onClick = [this] {
        if (!unload()) typingSpot_.restore();
    };
}

void BRMTANIM::onLoad() { fill(); }

void BRMTANIM::fill()
{
    GRID1->setColumns({{QStringLiteral("Birim No"), 800}, {QStringLiteral("Birim Adı"), 1200},
                       {QStringLiteral("Kg Çarpan"), 1000}});
    GRID1->fill([](const ui::FlexGrid::RowSink& add) {
        company::store::eachUnitRow(core::companyDb(), [&](const company::store::UnitRow& u) {
            add({QString::number(u.ID), u.Birim, unitsFactorText(u.CARPAN)});
        });
    });
}

void BRMTANIM::pick()
{
    const int row = GRID1->MouseRow();
    if (row < 1 || row >= GRID1->Rows()) return;   // the header row
    // The unit as it stands now, with what the window stands on: the grid may
    // be older than another workstation's change.
    core::Basis basis;
    std::optional<company::store::UnitRow> u;
    ui::ignoreErrors([&] { u = company::store::unitRow(core::companyDb(), GRID1->TextMatrix(row, 0).toLongLong(), basis); });
    core::afterLoad();
    if (!u) {
        // Nothing was being saved: the clerk is told the unit is gone and what to do.
        ui::msgBox(codes::pickedGoneText(company::store::unitKind()));
        fill();
        return;
    }
    if (!mayDropUnsavedEdits(codes::LoadQuestion)) return typingSpot_.restore();
    basis_ = std::move(basis);
    savedHold_.release();
    ID->setText(QString::number(u->ID));
    TxtBrm->setText(u->Birim);
    TxtKg->setText(unitsFactorText(u->CARPAN));
    loaded_ = shown();
    setUnsavedEdits(false);
}

core::Values BRMTANIM::shown() const
{
    // A factor that is no number (an empty box) reads as Null, as stored.
    try {
        return codes::store::unitValues({0, TxtBrm->text(), text::parseNumber(TxtKg->text().trimmed())});
    } catch (const AppError&) {
        return {};
    }
}

void BRMTANIM::save()
{
    const QString factorText = TxtKg->text().trimmed();
    const std::optional<double> factor = text::parseNumber(factorText);
    // A factor never entered (the box not visited) is refused as leaving it would be.
    if (!factor) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        TxtKg->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A unit another workstation deleted or changed since the pick is refused
    // with the message, nothing written and the boxes kept.
    qint64 id = 0;
    core::Basis saved;
    if (!core::saveShowingRefusals(this, [&] {
            // A name typed anew over the unit just saved is the next unit: it is
            // added, and the saved one keeps its name.
            if (savedHold_.startsNext(TxtBrm->text()))
                id = codes::store::saveUnit(core::companyDb(), {0, TxtBrm->text(), factor}, {}, {}, &saved);
            else
                id = codes::store::saveUnit(core::companyDb(), {ID->text().toLongLong(), TxtBrm->text(), factor},
                                            basis_, loaded_, &saved);
        }))
        return;
    basis_ = std::move(saved);
    loaded_ = shown();
    setUnsavedEdits(false);
    // The unit on screen is the one stored: a second "Kaydet" of the same name
    // changes it.
    ID->setText(QString::number(id));
    savedHold_.saved(TxtBrm->text());
    fill();
    // The clerk goes on in the name, not on "Kaydet".
    focusNewRecordField();
    ui::msgBox(QStringLiteral("Kayıt Tamamlandı."));
}

void BRMTANIM::remove()
{
    if (ui::msgBox(QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?"), ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    if (ID->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    // A unit another workstation changed since it was picked is refused with
    // the message, nothing deleted.
    bool deleted = false;
    if (!core::saveShowingRefusals(this, [&] {
            deleted = company::store::deleteUnitRow(core::companyDb(), ID->text().toLongLong(),
                                                    basis_.isEmpty() ? nullptr : &basis_);
        }))
        return;
    fill();
    // The name and the factor stay: "Kaydet" would add them back as a new unit.
    ID->setText(QString());
    savedHold_.release();
    basis_.clear();
    loaded_.clear();
    setUnsavedEdits(false);
    focusNewRecordField();
    ui::msgBox(deleted ? QStringLiteral("Silme İşlemi Tamamlandı.") : QStringLiteral("Kayıt Bulunamadı."));
}

void BRMTANIM::clear()
{
    TxtBrm->setText(QString());
    TxtKg->setText(QString());
    ID->setText(QString());
    savedHold_.release();
    basis_.clear();
    loaded_.clear();
    setUnsavedEdits(false);
    // "Yeni" (the menu presses it when it opens the window) leaves the clerk in the name.
    if (isVisible()) TxtBrm->setFocus(Qt::OtherFocusReason);
}
