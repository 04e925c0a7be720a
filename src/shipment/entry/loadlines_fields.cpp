// The load-line editor's fields: the two place sides with their cities and the
// distance suggestion, customs offices and container types, goods and units,
// the five number boxes, and the pickers opened from the window.
#include "company/store.h"
#include "core/money.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/places.h"
#include "core/transport.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/ADRESLIST.h"
#include "masterdata/codes/MALLIST.h"
#include "masterdata/codes/store.h"
#include "platform/apperror.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/cardkeys.h"
#include "shipment/store_cards.h"
#include "shipment/store_suggestions.h"

using shipment::entry::LoadLines;

namespace shipment::linefields {

// A box that holds no number ends the step that reads it.
struct NotANumber {};

double numberIn(const QString& text) {
    const auto n = core::shownNumberIfAny(text);
    if (!n) throw NotANumber{};
    return *n;
}

// A number as plain text: Turkish decimal comma, no grouping, no trailing zeros.
QString plainNumber(double value) { return text::format(QVariant(value), {}); }

const QString kAmountPattern = QStringLiteral("###,##0.00");
const QString kUnitPricePattern = QStringLiteral("###,##0.0000");
const QString kInvalidValue = QStringLiteral("Lütfen Geçerli Değer Giriniz");

}  // namespace shipment::linefields

namespace linefields = shipment::linefields;

void LoadLines::connectLineFields() {
    LoadingSide = {ctl.CmbYuk, ctl.CmbYukIlce};
    UnloadingSide = {ctl.CmbBos, ctl.CmbBosIlce};
    // The loading side lists in the order read, the unloading side alphabetically.
    ctl.CmbBos->setSorted(true);
    ctl.CmbBosIlce->setSorted(true);
    for (const PlaceSide* side : {&LoadingSide, &UnloadingSide}) {
        side->place->setSuccessor(side->city, ui::EnterKey::PassOn);
        side->place->onLostFocus = [this, side] { checkPlace(*side); };
        side->city->onLostFocus = [this] { suggestDistance(); };
    }
    ctl.CmbYukIlce->setSuccessor(ctl.CmbAl, ui::EnterKey::PassOn);
    ctl.CmbBosIlce->setSuccessor(ctl.TxtMsf, ui::EnterKey::PassOn);

    // Customs offices: lists rebuilt at each focus (the text kept, not selected),
    // the address suggested on leaving. Both boxes complete and handle keys alike.
    const struct {
        ui::ComboBox* customs;
        ui::ComboBox* place;
        ui::TextBox* address;
        QWidget* afterAddress;
    } customs[] = {{ctl.CmbGmrk1, ctl.CmbYuk, ctl.CmbGmrkAdr1, ctl.CmbGmrk2}, {ctl.CmbGmrk2, ctl.CmbBos, ctl.CmbGmrkAdr2, ctl.TxtMsf}};
    for (const auto& c : customs) {
        c.customs->setSorted(true);
        c.customs->setSelectOnFocus(false);
        c.customs->setSuccessor(c.address, ui::EnterKey::PassOn);
        c.address->setSuccessor(c.afterAddress);
        ui::ComboBox* box = c.customs;
        ui::ComboBox* place = c.place;
        ui::TextBox* address = c.address;
        box->onGotFocus = [this, box, place] { fillCustomsList(box, place); };
        box->onLostFocus = [this, box, address] { suggestCustomsAddress(box, address); };
    }
    w.CmbKBilg->setSorted(true);
    w.CmbKBilg->setSelectOnFocus(false);
    w.CmbKBilg->setCompletion(ui::Completion::Off);
    w.CmbKBilg->setSuccessor(ctl.CmbGon);
    w.CmbKBilg->onGotFocus = [this] { fillContainerTypes(); };

    // Goods, unit and price currency.
    ctl.CmbMl->setSorted(true);
    ctl.CmbMl->setSuccessor(ctl.TxtMktr, ui::EnterKey::PassOn);
    ctl.CmbMl->onGotFocus = [this] { fillGoodsList(); };
    // The items begin with their codes: a goods name typed is completed by
    // Enter or when the box is left, as the trip expense's type is.
    ctl.CmbMl->onKeyPress = [this](int& key) {
        if (key == 13) completeGoodsName();
    };
    ctl.CmbMl->onLostFocus = [this] {
        completeGoodsName();
        refuseGoodsGroup();
    };
    ctl.CmbBrm->setSuccessor(ctl.TxtMktrKg, ui::EnterKey::PassOn);
    ctl.CmbBrm->onGotFocus = [this] { fillUnitList(); };
    ctl.CmbBrm->onLostFocus = [this] { unitLeft(); };
    // The price's currency stands between the price and the amount, on the way.
    ctl.CmbPr->setSuccessor(ctl.TxtTutar);

    // The number boxes and their Enter chain; the amount's Enter adds the line.
    ctl.TxtMktr->setSuccessor(ctl.CmbBrm);
    ctl.TxtMktrKg->setSuccessor(ctl.TxtBrmFyt);
    ctl.TxtBrmFyt->setSuccessor(ctl.CmbPr);
    ctl.TxtMsf->setSuccessor(ctl.CmbMl);
    ctl.TxtTutar->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        // Leaving the box runs the amount step; an amount it refuses is not
        // added: the focus goes back to the amount.
        if (!amountLeft()) {
            ctl.TxtTutar->setFocus(Qt::OtherFocusReason);
            return;
        }
        skipAmountStep_ = true;
        ctl.BtnEkle->setFocus(Qt::OtherFocusReason);
        skipAmountStep_ = false;
        ui::postKey(ctl.BtnEkle, Qt::Key_Return);
    };
    ctl.TxtMktr->onLostFocus = [this] { quantityLeft(); };
    ctl.TxtMktrKg->onLostFocus = [this] { weightLeft(); };
    ctl.TxtBrmFyt->onLostFocus = [this] { priceLeft(); };
    ctl.TxtTutar->onLostFocus = [this] {
        if (!skipAmountStep_) amountLeft();
    };
    ctl.TxtTutar->onChange = [this] { amountRefused_ = false; };
    ctl.TxtMsf->onLostFocus = [this] { distanceLeft(); };

    // Pickers ("Güzergah" and "Yeni Yük" are connected with the window).
    ctl.Command4->onClick = [this] { Command4Click(); };
    w.Command5->onClick = [this] { Command5Click(); };
    ctl.StyleButon4->onClick = [this] { StyleButon4Click(); };
    ctl.StyleButon6->onClick = [this] { StyleButon6Click(); };
}

// ---- places, cities and the distance --------------------------------------------------

void LoadLines::checkPlace(const PlaceSide& side) {
    const QString name = side.place->text().trimmed();
    if (name.isEmpty()) return;
    db::Connection& c = core::companyDb();
    if (!core::placeCode(c, name)) {
        // A read-only window neither asks nor adds; the place stays unknown.
        if (w.fullRights()) {
            const QString question = QStringLiteral("Ülke Tanımı Bulunamadı. Yeni Tanım Kaydedilsin mi?");
            if (ui::msgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes) {
                // Added with the flag the place lists offer under this transport
                // type, so the next list of the type shows it.
                if (core::movesBetweenCustomsAreas(w.CmbTasTur->text()))
                    core::AddCustomsPlace(name);
                else
                    core::AddForeignPlace(name);
            } else {
                side.city->setText(QString());
            }
        }
    }
    QStringList cities;
    if (const auto code = core::placeCode(c, name))
        core::eachCityNameOf(c, *code, [&](const QString& city) { cities << city; });
    if (cities.isEmpty()) {
        side.city->clearList();
        side.city->setText(QString());
        return;
    }
    const QString typed = side.city->text();
    side.city->clearList();
    for (const QString& city : cities) side.city->addItem(city);
    side.city->setText(typed);
}

void LoadLines::suggestDistance() {
    if (ctl.CmbYuk->text().trimmed().isEmpty() && ctl.CmbBos->text().trimmed().isEmpty()) return;
    db::Connection& c = core::companyDb();
    // From here on a failing step only means no suggestion.
    try {
        if (const auto d = shipment::store::suggestedDistance(c, ctl.CmbYuk->text(), ctl.CmbBos->text(), ctl.CmbYukIlce->text(),
                                                              ctl.CmbBosIlce->text()))
            ctl.TxtMsf->setText(linefields::plainNumber(*d));
    } catch (const AppError&) {
    }
}

// ---- customs and container --------------------------------------------------------------

void LoadLines::fillCustomsList(ui::ComboBox* customs, const ui::ComboBox* place) {
    const QString kept = customs->text();
    customs->clearList();
    shipment::store::eachCustomsOfPlace(core::companyDb(), place->text().trimmed(),
                                        [customs](const QString& office) { customs->addItem(office); });
    customs->setText(kept);
}

void LoadLines::suggestCustomsAddress(const ui::ComboBox* customs, ui::TextBox* address) {
    if (const auto a = shipment::store::customsAddress(core::companyDb(), customs->text().trimmed()))
        address->setText(*a);
}

void LoadLines::fillContainerTypes() {
    const QString kept = w.CmbKBilg->text().trimmed();
    db::Connection& c = core::companyDb();
    w.CmbKBilg->clearList();
    shipment::store::eachContainerType(c, [this](const QString& type) { w.CmbKBilg->addItem(type); });
    w.CmbKBilg->setText(kept);
}

// ---- goods and units ----------------------------------------------------------------------

bool LoadLines::isGoodsGroup(const QString& goodsText) { return goodsText.left(6).trimmed().size() < 5; }

namespace {
const QString GoodsTable = QStringLiteral("Mal_Tanim_Yd");
const QString UnitTable = QStringLiteral("BRM");
}  // namespace

void LoadLines::fillGoodsList() {
    // Filled once, and again after another window saved goods.
    if (ctl.CmbMl->listCount() > 0 && db::tableChanges(GoodsTable) == GoodsFilledAt) return;
    ui::Hourglass busy;
    const QString typed = ctl.CmbMl->text();
    ctl.CmbMl->clearList();
    GoodsFilledAt = db::tableChanges(GoodsTable);
    codes::store::eachGoods(core::companyDb(), QString(), [this](const codes::store::Goods& g) {
        ctl.CmbMl->addItem(g.Mal_Kodu + QStringLiteral("   ") + g.Mal_Bilgisi);
    });
    if (ctl.CmbMl->text() != typed) ctl.CmbMl->setText(typed);
}

void LoadLines::completeGoodsName() {
    const QString name = ctl.CmbMl->text().trimmed();
    if (name.isEmpty() || ctl.CmbMl->listIndex() >= 0) return;
    for (int i = 0; i < ctl.CmbMl->listCount(); ++i) {
        const QString item = ctl.CmbMl->list(i);
        const qsizetype gap = item.indexOf(QStringLiteral("   "));
        if (gap >= 0 && text::startsWithNoCase(item.mid(gap).trimmed(), name)) {
            ctl.CmbMl->setText(item);
            return;
        }
    }
}

void LoadLines::refuseGoodsGroup() {
    if (ctl.CmbMl->text().isEmpty() || !isGoodsGroup(ctl.CmbMl->text())) return;
    ui::msgBox(QStringLiteral("Seçtiğiniz Tanım Yük Grubu"));
    ctl.CmbMl->setText(QString());
    ctl.CmbMl->setFocus(Qt::OtherFocusReason);
}

void LoadLines::fillUnitList() {
    if (ctl.CmbBrm->listCount() > 0 && db::tableChanges(UnitTable) == UnitsFilledAt) return;
    const QString typed = ctl.CmbBrm->text();
    ctl.CmbBrm->clearList();
    UnitsFilledAt = db::tableChanges(UnitTable);
    company::store::eachUnitRow(core::companyDb(),
                                [this](const company::store::UnitRow& u) { ctl.CmbBrm->addItem(u.Birim); });
    if (ctl.CmbBrm->text() != typed) ctl.CmbBrm->setText(typed);
}

void LoadLines::selectCurrencyFormat(const QString& currency) {
    core::NumberFormats& f = core::formats();
    const auto cur = core::currencyOf(currency);
    if (cur == core::Currency::YTL)
        f.CurrentFormat = f.LocalAmountFormat;
    else if (cur == core::Currency::USD)
        f.CurrentFormat = f.Currency1AmountFormat;
    else if (cur == core::Currency::EURO)
        f.CurrentFormat = f.Currency2AmountFormat;
}

bool LoadLines::pricedByWeight() const {
    const auto quantity = text::parseNumber(ctl.TxtMktr->text().trimmed());
    const auto weight = text::parseNumber(ctl.TxtMktrKg->text().trimmed());
    return (ctl.TxtMktr->text().trimmed().isEmpty() || (quantity && *quantity == 0)) && weight && *weight != 0;
}

bool LoadLines::applyAmountRule() {
    const core::NumberFormats& f = core::formats();
    try {
        // The price enters as shown, with the decimals of the price pattern.
        const double price = core::roundToPattern(linefields::numberIn(ctl.TxtBrmFyt->text()), f.LocalPriceFormat);
        if (!ctl.TxtMktr->text().isEmpty() && !pricedByWeight())
            ctl.TxtTutar->setText(text::formatNumber(price * linefields::numberIn(ctl.TxtMktr->text()), f.CurrentFormat));
        else if (!ctl.TxtMktrKg->text().isEmpty())
            ctl.TxtTutar->setText(text::formatNumber(price * linefields::numberIn(ctl.TxtMktrKg->text()), f.CurrentFormat));
        return true;
    } catch (const linefields::NotANumber&) {
        return false;
    }
}

void LoadLines::unitLeft() {
    const QString unit = ctl.CmbBrm->text();
    if (!unit.isEmpty()) {
        // A unit not on file, without a factor or a quantity that is no number
        // leave the weight as it is; the amount is still worked out.
        try {
            const auto factor = company::store::unitFactor(core::companyDb(), unit);
            if (factor) ctl.TxtMktrKg->setText(linefields::plainNumber(*factor * linefields::numberIn(ctl.TxtMktr->text())));
        } catch (const linefields::NotANumber&) {
        } catch (const AppError&) {
        }
    }
    selectCurrencyFormat(ctl.CmbPr->text());
    const auto price = text::parseNumber(ctl.TxtBrmFyt->text().trimmed());
    if (!price) return;
    ctl.TxtBrmFyt->setText(text::formatNumber(*price, core::formats().LocalPriceFormat));
    applyAmountRule();
}

// ---- the number boxes -----------------------------------------------------------------------

void LoadLines::quantityLeft() {
    bool quantityRead = false;
    try {
        selectCurrencyFormat(ctl.CmbPr->text());
        const double quantity = linefields::numberIn(ctl.TxtMktr->text());
        quantityRead = true;
        ctl.TxtMktr->setText(linefields::plainNumber(quantity));
        db::Connection& c = core::companyDb();
        if (ctl.CmbBrm->text().trimmed().isEmpty()) return;
        const auto factor = company::store::unitFactor(c, ctl.CmbBrm->text());
        if (!factor) throw linefields::NotANumber{};
        ctl.TxtMktrKg->setText(linefields::plainNumber(*factor * quantity));
        const double price = linefields::numberIn(ctl.TxtBrmFyt->text());
        ctl.TxtBrmFyt->setText(text::formatNumber(price, core::formats().LocalPriceFormat));
        if (!applyAmountRule()) throw linefields::NotANumber{};
    } catch (const linefields::NotANumber&) {
        refuseQuantity(!quantityRead);
    } catch (const AppError&) {
        refuseQuantity(!quantityRead);
    }
}

void LoadLines::refuseQuantity(bool quantityItself) {
    const bool told = !ctl.TxtMktr->text().isEmpty();
    if (told) ui::msgBox(linefields::kInvalidValue);
    ctl.TxtMktr->setText(QStringLiteral("0"));
    // A quantity that is no number is typed again, not the unit; a unit or price
    // that spoils the sums is mended in its own box.
    if (told && quantityItself && ctl.TxtMktr->isVisible() && ctl.TxtMktr->isEnabled())
        ctl.TxtMktr->setFocus(Qt::OtherFocusReason);
}

void LoadLines::weightLeft() {
    if (const auto n = text::parseNumber(ctl.TxtMktrKg->text().trimmed())) {
        ctl.TxtMktrKg->setText(linefields::plainNumber(*n));
        return;
    }
    ui::msgBox(linefields::kInvalidValue + QLatin1Char('.'));
    ctl.TxtMktrKg->setText(QStringLiteral("0"));
}

void LoadLines::priceLeft() {
    selectCurrencyFormat(ctl.CmbPr->text());
    try {
        const double price = linefields::numberIn(ctl.TxtBrmFyt->text());
        ctl.TxtBrmFyt->setText(text::formatNumber(price, core::formats().LocalPriceFormat));
        if (!applyAmountRule()) throw linefields::NotANumber{};
    } catch (const linefields::NotANumber&) {
        if (!ctl.TxtBrmFyt->text().isEmpty()) ui::msgBox(linefields::kInvalidValue);
        ctl.TxtBrmFyt->setText(text::formatNumber(0, core::formats().CurrentFormat));
    }
}

bool LoadLines::amountLeft() {
    try {
        const double amount = core::roundToPattern(linefields::numberIn(ctl.TxtTutar->text()), linefields::kAmountPattern);
        ctl.TxtTutar->setText(text::formatNumber(amount, linefields::kAmountPattern));
        // A line priced by weight gets its price per kilogram, as the price
        // step gives it price x weight.
        const double divisor =
            linefields::numberIn(pricedByWeight() ? ctl.TxtMktrKg->text() : ctl.TxtMktr->text());
        if (divisor == 0) throw linefields::NotANumber{};
        ctl.TxtBrmFyt->setText(text::formatNumber(amount / divisor, linefields::kUnitPricePattern));
        amountRefused_ = false;
        return true;
    } catch (const linefields::NotANumber&) {
        if (!ctl.TxtTutar->text().isEmpty()) ui::msgBox(linefields::kInvalidValue);
        ctl.TxtTutar->setText(QStringLiteral("0"));
        amountRefused_ = true;
        return false;
    }
}

void LoadLines::distanceLeft() {
    if (const auto n = text::parseNumber(ctl.TxtMsf->text().trimmed())) {
        ctl.TxtMsf->setText(linefields::plainNumber(*n));
        return;
    }
    if (!ctl.TxtMsf->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Bilgi Girişi Yapınız"));
    ctl.TxtMsf->setText(QStringLiteral("0"));
}

// ---- pickers ------------------------------------------------------------------------------------

void LoadLines::Command4Click() {
    if (auto* list = ui::forms().show<MALLIST>()) list->TxtFrm->setText(QStringLiteral("SFT"));
}

// The picker hands its pick to the window that named itself in its tag box.
void LoadLines::Command5Click() {
    if (ui::Form* list = ui::forms().open(QStringLiteral("KARNELIST")))
        if (auto* tag = list->findChild<ui::HiddenBox*>(QStringLiteral("TxtFrm"))) tag->setText(QStringLiteral("SFT"));
}

void LoadLines::StyleButon4Click() { openAddresses(ctl.CmbGon, QStringLiteral("SFTYUK")); }

void LoadLines::StyleButon6Click() { openAddresses(ctl.CmbAl, QStringLiteral("SFTBOS")); }

void LoadLines::openAddresses(const ui::ComboBox* party, const QString& tag) {
    // The list may make the account's first address. The addresses are those
    // of the card the box holds (another card may have its title), else of the
    // card of the title typed.
    if (!w.fullRights()) return;
    std::optional<QString> mid1;
    if (const auto held = shipment::entry::cardkeys::heldInBox(party))
        if (const auto card = shipment::store::liveCardById(core::companyDb(), *held)) mid1 = card->account.id;
    // A title several live cards have names none of them: the clerk picks the
    // card first (the box then holds it), not the first card's addresses.
    if (!mid1 && shipment::entry::cardkeys::needsChoice(party)) {
        shipment::entry::cardkeys::chooseCard(party, party == ctl.CmbGon ? QStringLiteral("SfrGnd")
                                                                         : QStringLiteral("SfrAlc"));
        return;
    }
    if (!mid1) mid1 = accounts::store::liveAccountIdByTitle(core::companyDb(), party->text().trimmed());
    if (!mid1) {
        ui::msgBox(QStringLiteral("Seçilen Heap Bilgisi Bulunamadı."));
        return;
    }
    auto* list = ui::forms().show<ADRESLIST>();
    if (!list) return;
    list->TxtMID->setText(*mid1);
    list->FILTRELE();
    list->TxtFrm->setText(tag);
}
