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
    LoadingSide = {w.CmbYuk, w.CmbYukIlce};
    UnloadingSide = {w.CmbBos, w.CmbBosIlce};
    // The loading side lists in the order read, the unloading side alphabetically.
    w.CmbBos->setSorted(true);
    w.CmbBosIlce->setSorted(true);
    for (const PlaceSide* side : {&LoadingSide, &UnloadingSide}) {
        side->place->setSuccessor(side->city, ui::EnterKey::PassOn);
        side->place->onLostFocus = [this, side] { checkPlace(*side); };
        side->city->onLostFocus = [this] { suggestDistance(); };
    }
    w.CmbYukIlce->setSuccessor(w.CmbAl, ui::EnterKey::PassOn);
    w.CmbBosIlce->setSuccessor(w.TxtMsf, ui::EnterKey::PassOn);

    // Customs offices: lists rebuilt at each focus (the text kept, not selected),
    // the address suggested on leaving. Both boxes complete and handle keys alike.
    const struct {
        ui::ComboBox* customs;
        ui::ComboBox* place;
        ui::TextBox* address;
        QWidget* afterAddress;
    } customs[] = {{w.CmbGmrk1, w.CmbYuk, w.CmbGmrkAdr1, w.CmbGmrk2}, {w.CmbGmrk2, w.CmbBos, w.CmbGmrkAdr2, w.TxtMsf}};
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
    w.CmbKBilg->setSuccessor(w.CmbGon);
    w.CmbKBilg->onGotFocus = [this] { fillContainerTypes(); };

    // Goods, unit and price currency.
    w.CmbMl->setSorted(true);
    w.CmbMl->setSuccessor(w.TxtMktr, ui::EnterKey::PassOn);
    w.CmbMl->onGotFocus = [this] { fillGoodsList(); };
    // The items begin with their codes: a goods name typed is completed by
    // Enter or when the box is left, as the trip expense's type is.
    w.CmbMl->onKeyPress = [this](int& key) {
        if (key == 13) completeGoodsName();
    };
    w.CmbMl->onLostFocus = [this] {
        completeGoodsName();
        refuseGoodsGroup();
    };
    w.CmbBrm->setSuccessor(w.TxtMktrKg, ui::EnterKey::PassOn);
    w.CmbBrm->onGotFocus = [this] { fillUnitList(); };
    w.CmbBrm->onLostFocus = [this] { unitLeft(); };
    // The price's currency stands between the price and the amount, on the way.
    w.CmbPr->setSuccessor(w.TxtTutar);

    // The number boxes and their Enter chain; the amount's Enter adds the line.
    w.TxtMktr->setSuccessor(w.CmbBrm);
    w.TxtMktrKg->setSuccessor(w.TxtBrmFyt);
    w.TxtBrmFyt->setSuccessor(w.CmbPr);
    w.TxtMsf->setSuccessor(w.CmbMl);
    w.TxtTutar->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        // Leaving the box runs the amount step; an amount it refuses is not
        // added: the focus goes back to the amount.
        if (!amountLeft()) {
            w.TxtTutar->setFocus(Qt::OtherFocusReason);
            return;
        }
        skipAmountStep_ = true;
        w.BtnEkle->setFocus(Qt::OtherFocusReason);
        skipAmountStep_ = false;
        ui::postKey(w.BtnEkle, Qt::Key_Return);
    };
    w.TxtMktr->onLostFocus = [this] { quantityLeft(); };
    w.TxtMktrKg->onLostFocus = [this] { weightLeft(); };
    w.TxtBrmFyt->onLostFocus = [this] { priceLeft(); };
    w.TxtTutar->onLostFocus = [this] {
        if (!skipAmountStep_) amountLeft();
    };
    w.TxtTutar->onChange = [this] { amountRefused_ = false; };
    w.TxtMsf->onLostFocus = [this] { distanceLeft(); };

    // Pickers ("Güzergah" and "Yeni Yük" are connected with the window).
    w.Command4->onClick = [this] { Command4Click(); };
    w.Command5->onClick = [this] { Command5Click(); };
    w.StyleButon4->onClick = [this] { StyleButon4Click(); };
    w.StyleButon6->onClick = [this] { StyleButon6Click(); };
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
    if (w.CmbYuk->text().trimmed().isEmpty() && w.CmbBos->text().trimmed().isEmpty()) return;
    db::Connection& c = core::companyDb();
    // From here on a failing step only means no suggestion.
    try {
        if (const auto d = shipment::store::suggestedDistance(c, w.CmbYuk->text(), w.CmbBos->text(), w.CmbYukIlce->text(),
                                                              w.CmbBosIlce->text()))
            w.TxtMsf->setText(linefields::plainNumber(*d));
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
    if (w.CmbMl->listCount() > 0 && db::tableChanges(GoodsTable) == GoodsFilledAt) return;
    ui::Hourglass busy;
    const QString typed = w.CmbMl->text();
    w.CmbMl->clearList();
    GoodsFilledAt = db::tableChanges(GoodsTable);
    codes::store::eachGoods(core::companyDb(), QString(), [this](const codes::store::Goods& g) {
        w.CmbMl->addItem(g.Mal_Kodu + QStringLiteral("   ") + g.Mal_Bilgisi);
    });
    if (w.CmbMl->text() != typed) w.CmbMl->setText(typed);
}

void LoadLines::completeGoodsName() {
    const QString name = w.CmbMl->text().trimmed();
    if (name.isEmpty() || w.CmbMl->listIndex() >= 0) return;
    for (int i = 0; i < w.CmbMl->listCount(); ++i) {
        const QString item = w.CmbMl->list(i);
        const qsizetype gap = item.indexOf(QStringLiteral("   "));
        if (gap >= 0 && text::startsWithNoCase(item.mid(gap).trimmed(), name)) {
            w.CmbMl->setText(item);
            return;
        }
    }
}

void LoadLines::refuseGoodsGroup() {
    if (w.CmbMl->text().isEmpty() || !isGoodsGroup(w.CmbMl->text())) return;
    ui::msgBox(QStringLiteral("Seçtiğiniz Tanım Yük Grubu"));
    w.CmbMl->setText(QString());
    w.CmbMl->setFocus(Qt::OtherFocusReason);
}

void LoadLines::fillUnitList() {
    if (w.CmbBrm->listCount() > 0 && db::tableChanges(UnitTable) == UnitsFilledAt) return;
    const QString typed = w.CmbBrm->text();
    w.CmbBrm->clearList();
    UnitsFilledAt = db::tableChanges(UnitTable);
    company::store::eachUnitRow(core::companyDb(),
                                [this](const company::store::UnitRow& u) { w.CmbBrm->addItem(u.Birim); });
    if (w.CmbBrm->text() != typed) w.CmbBrm->setText(typed);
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
    const auto quantity = text::parseNumber(w.TxtMktr->text().trimmed());
    const auto weight = text::parseNumber(w.TxtMktrKg->text().trimmed());
    return (w.TxtMktr->text().trimmed().isEmpty() || (quantity && *quantity == 0)) && weight && *weight != 0;
}

bool LoadLines::applyAmountRule() {
    const core::NumberFormats& f = core::formats();
    try {
        // The price enters as shown, with the decimals of the price pattern.
        const double price = core::roundToPattern(linefields::numberIn(w.TxtBrmFyt->text()), f.LocalPriceFormat);
        if (!w.TxtMktr->text().isEmpty() && !pricedByWeight())
            w.TxtTutar->setText(text::formatNumber(price * linefields::numberIn(w.TxtMktr->text()), f.CurrentFormat));
        else if (!w.TxtMktrKg->text().isEmpty())
            w.TxtTutar->setText(text::formatNumber(price * linefields::numberIn(w.TxtMktrKg->text()), f.CurrentFormat));
        return true;
    } catch (const linefields::NotANumber&) {
        return false;
    }
}

void LoadLines::unitLeft() {
    const QString unit = w.CmbBrm->text();
    if (!unit.isEmpty()) {
        // A unit not on file, without a factor or a quantity that is no number
        // leave the weight as it is; the amount is still worked out.
        try {
            const auto factor = company::store::unitFactor(core::companyDb(), unit);
            if (factor) w.TxtMktrKg->setText(linefields::plainNumber(*factor * linefields::numberIn(w.TxtMktr->text())));
        } catch (const linefields::NotANumber&) {
        } catch (const AppError&) {
        }
    }
    selectCurrencyFormat(w.CmbPr->text());
    const auto price = text::parseNumber(w.TxtBrmFyt->text().trimmed());
    if (!price) return;
    w.TxtBrmFyt->setText(text::formatNumber(*price, core::formats().LocalPriceFormat));
    applyAmountRule();
}

// ---- the number boxes -----------------------------------------------------------------------

void LoadLines::quantityLeft() {
    bool quantityRead = false;
    try {
        selectCurrencyFormat(w.CmbPr->text());
        const double quantity = linefields::numberIn(w.TxtMktr->text());
        quantityRead = true;
        w.TxtMktr->setText(linefields::plainNumber(quantity));
        db::Connection& c = core::companyDb();
        if (w.CmbBrm->text().trimmed().isEmpty()) return;
        const auto factor = company::store::unitFactor(c, w.CmbBrm->text());
        if (!factor) throw linefields::NotANumber{};
        w.TxtMktrKg->setText(linefields::plainNumber(*factor * quantity));
        const double price = linefields::numberIn(w.TxtBrmFyt->text());
        w.TxtBrmFyt->setText(text::formatNumber(price, core::formats().LocalPriceFormat));
        if (!applyAmountRule()) throw linefields::NotANumber{};
    } catch (const linefields::NotANumber&) {
        refuseQuantity(!quantityRead);
    } catch (const AppError&) {
        refuseQuantity(!quantityRead);
    }
}

void LoadLines::refuseQuantity(bool quantityItself) {
    const bool told = !w.TxtMktr->text().isEmpty();
    if (told) ui::msgBox(linefields::kInvalidValue);
    w.TxtMktr->setText(QStringLiteral("0"));
    // A quantity that is no number is typed again, not the unit; a unit or price
    // that spoils the sums is mended in its own box.
    if (told && quantityItself && w.TxtMktr->isVisible() && w.TxtMktr->isEnabled())
        w.TxtMktr->setFocus(Qt::OtherFocusReason);
}

void LoadLines::weightLeft() {
    if (const auto n = text::parseNumber(w.TxtMktrKg->text().trimmed())) {
        w.TxtMktrKg->setText(linefields::plainNumber(*n));
        return;
    }
    ui::msgBox(linefields::kInvalidValue + QLatin1Char('.'));
    w.TxtMktrKg->setText(QStringLiteral("0"));
}

void LoadLines::priceLeft() {
    selectCurrencyFormat(w.CmbPr->text());
    try {
        const double price = linefields::numberIn(w.TxtBrmFyt->text());
        w.TxtBrmFyt->setText(text::formatNumber(price, core::formats().LocalPriceFormat));
        if (!applyAmountRule()) throw linefields::NotANumber{};
    } catch (const linefields::NotANumber&) {
        if (!w.TxtBrmFyt->text().isEmpty()) ui::msgBox(linefields::kInvalidValue);
        w.TxtBrmFyt->setText(text::formatNumber(0, core::formats().CurrentFormat));
    }
}

bool LoadLines::amountLeft() {
    try {
        const double amount = core::roundToPattern(linefields::numberIn(w.TxtTutar->text()), linefields::kAmountPattern);
        w.TxtTutar->setText(text::formatNumber(amount, linefields::kAmountPattern));
        // A line priced by weight gets its price per kilogram, as the price
        // step gives it price x weight.
        const double divisor =
            linefields::numberIn(pricedByWeight() ? w.TxtMktrKg->text() : w.TxtMktr->text());
        if (divisor == 0) throw linefields::NotANumber{};
        w.TxtBrmFyt->setText(text::formatNumber(amount / divisor, linefields::kUnitPricePattern));
        amountRefused_ = false;
        return true;
    } catch (const linefields::NotANumber&) {
        if (!w.TxtTutar->text().isEmpty()) ui::msgBox(linefields::kInvalidValue);
        w.TxtTutar->setText(QStringLiteral("0"));
        amountRefused_ = true;
        return false;
    }
}

void LoadLines::distanceLeft() {
    if (const auto n = text::parseNumber(w.TxtMsf->text().trimmed())) {
        w.TxtMsf->setText(linefields::plainNumber(*n));
        return;
    }
    if (!w.TxtMsf->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Bilgi Girişi Yapınız"));
    w.TxtMsf->setText(QStringLiteral("0"));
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

void LoadLines::StyleButon4Click() { openAddresses(w.CmbGon, QStringLiteral("SFTYUK")); }

void LoadLines::StyleButon6Click() { openAddresses(w.CmbAl, QStringLiteral("SFTBOS")); }

void LoadLines::openAddresses(const ui::ComboBox* party, const QString& tag) {
    // The list may make the account's first address.
    if (!w.fullRights()) return;
    const auto mid1 = accounts::store::liveAccountIdByTitle(core::companyDb(), party->text().trimmed());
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
