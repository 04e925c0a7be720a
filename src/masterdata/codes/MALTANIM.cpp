/*
 * Builds the goods window and hands codes::Definition a table of callbacks, through which that
 * object loads, compares, saves, deletes and lists goods. On a load, values run from the store
 * into the boxes; on a save, gather() reads the boxes back into a Goods for the store. The
 * callbacks keep `this` and work on the live controls. The definition must exist before the code
 * box's key handler is wrapped, since the wrapper keeps the handler it finds there.
 */
#include "masterdata/codes/MALTANIM.h"

#include "core/context.h"
#include "masterdata/codes/MALLIST.h"
#include "masterdata/codes/store.h"
#include "platform/forms/msgbox.h"

namespace {

using Outcome = codes::Definition::Outcome;

// A goods in use is refused with the store's own words, as a message of the window.
template <class F>
Outcome unlessInUse(F&& write) {
    // Only GoodsInUse becomes Refused; any other exception passes on to the caller of the
    // callback.
    try {
        return write();
    } catch (const codes::store::GoodsInUse& e) {
        ui::msgBox(e.text);
        return Outcome::Refused;
    }
}

}  // namespace

MALTANIM::MALTANIM() : Form(QStringLiteral("MALTANIM"))
{
    setCaption(QStringLiteral("Mal Tanımları"));
    setBackColor(ui::windowBackground());
    setFormSize(6240, 2850);
    // Enter moves to the next field; the code box's Enter loads the record instead.
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 120, 1095, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 1320, 120, 1095, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 2520, 120, 1095, 375},
        {Command4, "Command4", QStringLiteral("Liste"), 3720, 120, 1095, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Çıkış"), 4920, 120, 1095, 375},
        {Label1, "Label1", QStringLiteral("Mal Kodu"), 240, 630, 1150, 255},
        {TxtMalKod, "TxtMalKod", QString(), 1440, 600, 1215, 315},
        {Label2, "Label2", QStringLiteral("Mal Bilgisi"), 240, 1110, 1150, 255},
        {TxtMalBilg, "TxtMalBilg", QString(), 1440, 1080, 4575, 735},
        {Label3, "Label3", QStringLiteral("Grubu"), 240, 1950, 1150, 255},
        {TxtGrub, "TxtGrub", QString(), 1440, 1920, 4575, 315},
        {Label4, "Label4", QStringLiteral("Birimi"), 240, 2430, 1150, 255},
        {TxtBrm, "TxtBrm", QString(), 1440, 2400, 1215, 315},
        {MalKod, "MalKod", QString(), 0, 0, 0, 0},
    });
    declare({.needs = core::companyOpen, .left = 0, .top = 0, .sendsBackdropBack = true,
             .writing = {BtnKyt, BtnSil, BtnYeni}, .edits = {TxtMalKod, TxtMalBilg, TxtGrub, TxtBrm}});
    TxtMalKod->setMaxLength(10);
    TxtMalBilg->setMaxLength(255);
    TxtGrub->setMaxLength(255);
    TxtBrm->setMaxLength(6);
    TxtBrm->setSelectOnFocus(false);

    // Reads the boxes at each call, not once here. The order is that of Goods: code, description,
    // group, unit.
    const auto gather = [this] {
        return codes::store::Goods{TxtMalKod->text(), TxtMalBilg->text(), TxtGrub->text(), TxtBrm->text()};
    };
    codes::Definition::Table goods;
    // `code` goes in as typed and comes out as the store spells it. When nothing is found, the
    // return comes before any box is written, so the screen keeps its texts.
    goods.load = [this](QString& code, core::Basis& basis) {
        const std::optional<codes::store::Goods> g = codes::store::findGoods(core::companyDb(), code, &basis);
        if (!g) return false;
        code = g->Mal_Kodu;
        TxtMalBilg->setText(g->Mal_Bilgisi);
        TxtGrub->setText(g->Grubu);
        TxtBrm->setText(g->Birim);
        return true;
    };
    goods.clearValues = [this] {
        TxtMalBilg->setText(QString());
        TxtGrub->setText(QString());
        TxtBrm->setText(QString());
    };
    goods.shown = [gather] { return codes::store::goodsValues(gather()); };
    goods.valueTexts = [this] { return QStringList{TxtMalBilg->toPlainText(), TxtGrub->text(), TxtBrm->text()}; };
    // Looks a code up without touching the boxes or taking a basis.
    goods.names = [](const QString& code) -> std::optional<QString> {
        if (const std::optional<codes::store::Goods> g = codes::store::findGoods(core::companyDb(), code))
            return g->Mal_Kodu;
        return std::nullopt;
    };
    // The key is passed apart from the code in gather(), so the two may differ. savedKey is
    // assigned only once saveGoods has returned; a refusal leaves it as it was.
    goods.save = [gather](const QString& key, const core::Basis& basis, const core::Values& loaded, core::Basis& after,
                          QString& savedKey) {
        return unlessInUse([&] {
            savedKey = codes::store::saveGoods(core::companyDb(), key, gather(), basis, &after, loaded);
            return Outcome::Done;
        });
    };
    goods.remove = [](const QString& key, const core::Basis* shown) {
        return unlessInUse([&] {
            return codes::store::deleteGoods(core::companyDb(), key, shown) ? Outcome::Done : Outcome::NotFound;
        });
    };
    // MALLIST reads the tag at the pick, so setting it after the window is shown is early enough.
    goods.list = [] {
        if (auto* list = ui::forms().show<MALLIST>()) list->TxtFrm->setText(QStringLiteral("MLT"));
    };
    goods.codeMissing = QStringLiteral("Lütfen Mal Kodu Giriniz.");
    definition_ = std::make_unique<codes::Definition>(
        codes::Definition::Controls{this, TxtMalKod, MalKod, BtnKyt, BtnYeni, BtnSil, Command4, StyleButon1},
        std::move(goods));
    // The code's Enter loads the goods and then moves on, so the description
    // typed next does not join the code ("TKS01Tekst").
    TxtMalKod->onKeyPress = [this, load = TxtMalKod->onKeyPress](int& ascii) {
        // Noted before the call, because the inner handler gets `ascii` by reference and may
        // change it.
        const bool enter = ascii == ui::key::Return;
        if (load) load(ascii);
        // The focus moves on only from the code box of a window still loaded; if the load sent it
        // elsewhere, it stays there.
        if (enter && isLoaded() && TxtMalKod->hasFocus()) TxtMalBilg->setFocus(Qt::TabFocusReason);
    };
}
