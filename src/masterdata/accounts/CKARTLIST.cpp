#include "masterdata/accounts/CKARTLIST.h"

#include "core/context.h"
#include "core/dialect.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/combobox.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picktargets.h"

CKARTLIST::CKARTLIST() : Form(QStringLiteral("CKARTLIST"))
{
    setCaption(QStringLiteral("Cari Kart Listesi"));
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(4350 + 90, 4350 + 375);
    ui::place(this, {
        {Knm, "Knm", QString(), 720, 0, 735, 285},
        {GRID1, "GRID1", QString(), 120, 360, 4095, 3375},
        {ARATEXT, "ARATEXT", QString(), 120, 3720, 4095, 435},
    });
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    picker_ = std::make_unique<ui::Picker>(
        GRID1, ARATEXT, QList<ui::GridColumn>{{"Cari Kod", 1000}, {"Ticari Ünvan", 2500}, {"Ünvan", 0}},
        ui::Picker::byKey([this](const QString& search, db::KeyPage& page, const ui::Picker::AddRow& add) {
            if (onlyTitle_) {
                // The cards of the title, all at once: a handful.
                for (const accounts::store::ListedAccount& a :
                     accounts::store::listedCardsOfTitle(core::companyDb(), *onlyTitle_))
                    add({a.MID2, a.TAMUNVAN, a.UNVAN});
                return false;
            }
            // Blanks around the text are not searched for (the box keeps them),
            // and an apostrophe is searched as a blank, as the card stores it.
            return accounts::store::eachListedAccountPage(core::companyDb(), core::SqlQuote(search.trimmed()), page,
                                                          [&](const accounts::store::ListedAccount& a) {
                                                              add({a.MID2, a.TAMUNVAN, a.UNVAN});
                                                          });
        }),
        [this](int row, ui::Picker::By by) {
            if (by == ui::Picker::By::Enter) return false;   // decided below, before the picker sees it
            switch (decide(row, by)) {
            case Decision::Handed: return true;
            case Decision::Refused: ui::msgBox(QStringLiteral("Kayıt Bulunamadı")); return false;
            case Decision::NotHandled: return false;
            }
            return false;
        });
    // Enter: a pick handed on closes the picker, a refusal is said and ends the
    // key; only a pick that goes nowhere lets the key search again.
    GRID1->onKeyDown = [this, before = GRID1->onKeyDown](int& keyCode, int shift) {
        namespace key = ui::key;
        if (keyCode == key::Up || keyCode == key::Down || keyCode == key::PageUp || keyCode == key::PageDown ||
            keyCode == key::Home || keyCode == key::End)
            moved_ = true;
        if (before) before(keyCode, shift);
    };
    GRID1->onKeyPress = [this, search = GRID1->onKeyPress](int& ascii) {
        if (onlyTitle_ && !moved_) {
            // Typed on from the box that opened the list: no card chosen, the
            // list stays as it is.
            if (ascii == ui::key::Return) ascii = 0;
            if (ascii == 0) return;
        }
        if (onlyTitle_ && ascii != ui::key::Return) {
            // Typing does not narrow the cards of the title.
            ascii = 0;
            return;
        }
        if (ascii == ui::key::Return && GRID1->Row() >= 1 && GRID1->Row() < GRID1->Rows()) {
            switch (decide(GRID1->Row(), ui::Picker::By::Enter)) {
            case Decision::Handed:
                ascii = 0;
                unload();
                return;
            case Decision::Refused:
                ascii = 0;
                ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
                return;
            case Decision::NotHandled:
                break;
            }
        }
        search(ascii);
    };
}

void CKARTLIST::onLoad()
{
    picker_->load();
}

void CKARTLIST::setSearchText(const QString& text)
{
    picker_->setSearchText(text);
}

void CKARTLIST::applyKey(int ascii)
{
    if (GRID1->onKeyPress) GRID1->onKeyPress(ascii);
}

void CKARTLIST::chooseAmong(const QString& title)
{
    onlyTitle_ = title.trimmed();
    moved_ = false;
    picker_->setSearchText(QString());
    picker_->requery();
    // Each code whole: the code column as wide as its widest code.
    int widest = 0;
    for (int row = 1; row < GRID1->Rows(); ++row)
        widest = std::max(widest, GRID1->fontMetrics().horizontalAdvance(GRID1->TextMatrix(row, 0)));
    const int twips = (widest + 2 * GRID1->fontMetrics().averageCharWidth()) * ui::kTwipsPerPixel;
    if (twips > GRID1->ColWidth(0)) GRID1->setColWidth(0, twips);
}

QString CKARTLIST::firstTitle() const
{
    return GRID1->Rows() > 1 ? GRID1->TextMatrix(1, 1) : QString();
}

CKARTLIST::Decision CKARTLIST::decide(int row, ui::Picker::By by)
{
    const QString code = GRID1->TextMatrix(row, 0);
    const bool retail = code == accounts::store::RetailSalesAccount;
    // A caller's tag (the shipment's "SfrGnd", ...): cells {code, trade title, title}.
    if (const std::optional<ui::PickTarget> target = ui::pickTarget(codeName(), Knm->text())) {
        ui::Form* caller = target->window();
        if (!caller) return Decision::NotHandled;
        if (retail) return Decision::Refused;
        target->fill(caller, ui::gridRowCells(GRID1, row), false);
        return Decision::Handed;
    }
    CARIKART* card = ui::forms().find<CARIKART>();
    if (!card || !card->isVisible()) return Decision::NotHandled;
    // The card's own load refuses the retail-sales account when it comes by Enter.
    if (retail && by == ui::Picker::By::Click) return Decision::Refused;
    card->MID2TEXT->setText(code);
    card->showWindow();
    card->MID2TEXT->setFocus(Qt::OtherFocusReason);
    ui::postKey(nullptr, Qt::Key_Return);
    return Decision::Handed;
}
