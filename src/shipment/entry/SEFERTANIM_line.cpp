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
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_suggestions.h"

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

void SEFERTANIM::connectLineFields() {
    LoadingSide = {CmbYuk, CmbYukIlce};
    UnloadingSide = {CmbBos, CmbBosIlce};
    // The loading side lists in the order read, the unloading side alphabetically.
    CmbBos->setSorted(true);
    CmbBosIlce->setSorted(true);
    for (const PlaceSide* side : {&LoadingSide, &UnloadingSide}) {
        side->place->setSuccessor(side->city, ui::EnterKey::PassOn);
        side->place->onLostFocus = [this, side] { checkPlace(*side); };
        side->city->onLostFocus = [this] { suggestDistance(); };
    }
    CmbYukIlce->setSuccessor(CmbAl, ui::EnterKey::PassOn);
    CmbBosIlce->setSuccessor(TxtMsf, ui::EnterKey::PassOn);

    // Customs offices: lists rebuilt at each focus (the text kept, not selected),
    // the address suggested on leaving. Both boxes complete and handle keys alike.
    const struct {
        ui::ComboBox* customs;
        ui::ComboBox* place;
        ui::TextBox* address;
        QWidget* afterAddress;
    } customs[] = {{CmbGmrk1, CmbYuk, CmbGmrkAdr1, CmbGmrk2}, {CmbGmrk2, CmbBos, CmbGmrkAdr2, TxtMsf}};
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
    CmbKBilg->setSorted(true);
    CmbKBilg->setSelectOnFocus(false);
    CmbKBilg->setCompletion(ui::Completion::Off);
    CmbKBilg->setSuccessor(CmbGon);
    CmbKBilg->onGotFocus = [this] { fillContainerTypes(); };

    // Goods, unit and price currency.
    CmbMl->setSorted(true);
    CmbMl->setSuccessor(TxtMktr, ui::EnterKey::PassOn);
    CmbMl->onGotFocus = [this] { fillGoodsList(); };
    CmbMl->onLostFocus = [this] { refuseGoodsGroup(); };
    CmbBrm->setSuccessor(TxtMktrKg, ui::EnterKey::PassOn);
    CmbBrm->onGotFocus = [this] { fillUnitList(); };
    CmbBrm->onLostFocus = [this] { unitLeft(); };
    // The price's currency stands between the price and the amount, on the way.
    CmbPr->setSuccessor(TxtTutar);

    // The number boxes and their Enter chain; the amount's Enter adds the line.
    TxtMktr->setSuccessor(CmbBrm);
    TxtMktrKg->setSuccessor(TxtBrmFyt);
    TxtBrmFyt->setSuccessor(CmbPr);
    TxtMsf->setSuccessor(CmbMl);
    TxtTutar->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        // Leaving the box runs the amount step; an amount it refuses is not
        // added: the focus goes back to the amount.
        if (!amountLeft()) {
            TxtTutar->setFocus(Qt::OtherFocusReason);
            return;
        }
        skipAmountStep_ = true;
        BtnEkle->setFocus(Qt::OtherFocusReason);
        skipAmountStep_ = false;
        ui::postKey(BtnEkle, Qt::Key_Return);
    };
    TxtMktr->onLostFocus = [this] { quantityLeft(); };
    TxtMktrKg->onLostFocus = [this] { weightLeft(); };
    TxtBrmFyt->onLostFocus = [this] { priceLeft(); };
    TxtTutar->onLostFocus = [this] {
        if (!skipAmountStep_) amountLeft();
    };
    TxtTutar->onChange = [this] { amountRefused_ = false; };
    TxtMsf->onLostFocus = [this] { distanceLeft(); };

    // Pickers ("Güzergah" and "Yeni Yük" are connected with the window).
    Command4->onClick = [this] { Command4Click(); };
    Command5->onClick = [this] { Command5Click(); };
    StyleButon4->onClick = [this] { StyleButon4Click(); };
    StyleButon6->onClick = [this] { StyleButon6Click(); };
}

// ---- places, cities and the distance --------------------------------------------------

void SEFERTANIM::checkPlace(const PlaceSide& side) {
    const QString name = side.place->text().trimmed();
    if (name.isEmpty()) return;
    db::Connection& c = core::companyDb();
    if (!core::placeCode(c, name)) {
        // A read-only window neither asks nor adds; the place stays unknown.
        if (fullRights()) {
            const QString question = QStringLiteral("Ülke Tanımı Bulunamadı. Yeni Tanım Kaydedilsin mi?");
            if (ui::msgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes) {
                // Added with the flag the place lists offer under this transport
                // type, so the next list of the type shows it.
                if (core::movesBetweenCustomsAreas(CmbTasTur->text()))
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

void SEFERTANIM::suggestDistance() {
    if (CmbYuk->text().trimmed().isEmpty() && CmbBos->text().trimmed().isEmpty()) return;
    db::Connection& c = core::companyDb();
    // From here on a failing step only means no suggestion.
    try {
        if (const auto d = shipment::store::suggestedDistance(c, CmbYuk->text(), CmbBos->text(), CmbYukIlce->text(),
                                                              CmbBosIlce->text()))
            TxtMsf->setText(linefields::plainNumber(*d));
    } catch (const AppError&) {
    }
}

// ---- customs and container --------------------------------------------------------------

void SEFERTANIM::fillCustomsList(ui::ComboBox* customs, const ui::ComboBox* place) {
    const QString kept = customs->text();
    customs->clearList();
    shipment::store::eachCustomsOfPlace(core::companyDb(), place->text().trimmed(),
                                        [customs](const QString& office) { customs->addItem(office); });
    customs->setText(kept);
}

void SEFERTANIM::suggestCustomsAddress(const ui::ComboBox* customs, ui::TextBox* address) {
    if (const auto a = shipment::store::customsAddress(core::companyDb(), customs->text().trimmed()))
        address->setText(*a);
}

void SEFERTANIM::fillContainerTypes() {
    const QString kept = CmbKBilg->text().trimmed();
    db::Connection& c = core::companyDb();
    CmbKBilg->clearList();
    shipment::store::eachContainerType(c, [this](const QString& type) { CmbKBilg->addItem(type); });
    CmbKBilg->setText(kept);
}

// ---- goods and units ----------------------------------------------------------------------

bool SEFERTANIM::isGoodsGroup(const QString& goodsText) { return goodsText.left(6).trimmed().size() < 5; }

namespace {
const QString GoodsTable = QStringLiteral("Mal_Tanim_Yd");
const QString UnitTable = QStringLiteral("BRM");
}  // namespace

void SEFERTANIM::fillGoodsList() {
    // Filled once, and again after another window saved goods.
    if (CmbMl->listCount() > 0 && db::tableChanges(GoodsTable) == GoodsFilledAt) return;
    ui::Hourglass busy;
    const QString typed = CmbMl->text();
    CmbMl->clearList();
    GoodsFilledAt = db::tableChanges(GoodsTable);
    codes::store::eachGoods(core::companyDb(), QString(), [this](const codes::store::Goods& g) {
        CmbMl->addItem(g.Mal_Kodu + QStringLiteral("   ") + g.Mal_Bilgisi);
    });
    if (CmbMl->text() != typed) CmbMl->setText(typed);
}

void SEFERTANIM::refuseGoodsGroup() {
    if (CmbMl->text().isEmpty() || !isGoodsGroup(CmbMl->text())) return;
    ui::msgBox(QStringLiteral("Seçtiğiniz Tanım Yük Grubu"));
    CmbMl->setText(QString());
    CmbMl->setFocus(Qt::OtherFocusReason);
}

void SEFERTANIM::fillUnitList() {
    if (CmbBrm->listCount() > 0 && db::tableChanges(UnitTable) == UnitsFilledAt) return;
    const QString typed = CmbBrm->text();
    CmbBrm->clearList();
    UnitsFilledAt = db::tableChanges(UnitTable);
    company::store::eachUnitRow(core::companyDb(),
                                [this](const company::store::UnitRow& u) { CmbBrm->addItem(u.Birim); });
    if (CmbBrm->text() != typed) CmbBrm->setText(typed);
}

void SEFERTANIM::selectCurrencyFormat(const QString& currency) {
    core::NumberFormats& f = core::formats();
    const auto cur = core::currencyOf(currency);
    if (cur == core::Currency::YTL)
        f.CurrentFormat = f.LocalAmountFormat;
    else if (cur == core::Currency::USD)
        f.CurrentFormat = f.Currency1AmountFormat;
    else if (cur == core::Currency::EURO)
        f.CurrentFormat = f.Currency2AmountFormat;
}

bool SEFERTANIM::pricedByWeight() const {
    const auto quantity = text::parseNumber(TxtMktr->text().trimmed());
    const auto weight = text::parseNumber(TxtMktrKg->text().trimmed());
    return (TxtMktr->text().trimmed().isEmpty() || (quantity && *quantity == 0)) && weight && *weight != 0;
}

bool SEFERTANIM::applyAmountRule() {
    const core::NumberFormats& f = core::formats();
    try {
        // The price enters as shown, with the decimals of the price pattern.
        const double price = core::roundToPattern(linefields::numberIn(TxtBrmFyt->text()), f.LocalPriceFormat);
        if (!TxtMktr->text().isEmpty() && !pricedByWeight())
            TxtTutar->setText(text::formatNumber(price * linefields::numberIn(TxtMktr->text()), f.CurrentFormat));
        else if (!TxtMktrKg->text().isEmpty())
            TxtTutar->setText(text::formatNumber(price * linefields::numberIn(TxtMktrKg->text()), f.CurrentFormat));
        return true;
    } catch (const linefields::NotANumber&) {
        return false;
    }
}

void SEFERTANIM::unitLeft() {
    const QString unit = CmbBrm->text();
    if (!unit.isEmpty()) {
        // A unit not on file, without a factor or a quantity that is no number
        // leave the weight as it is; the amount is still worked out.
        try {
            const auto factor = company::store::unitFactor(core::companyDb(), unit);
            if (factor) TxtMktrKg->setText(linefields::plainNumber(*factor * linefields::numberIn(TxtMktr->text())));
        } catch (const linefields::NotANumber&) {
        } catch (const AppError&) {
        }
    }
    selectCurrencyFormat(CmbPr->text());
    const auto price = text::parseNumber(TxtBrmFyt->text().trimmed());
    if (!price) return;
    TxtBrmFyt->setText(text::formatNumber(*price, core::formats().LocalPriceFormat));
    applyAmountRule();
}

// ---- the number boxes -----------------------------------------------------------------------

void SEFERTANIM::quantityLeft() {
    bool quantityRead = false;
    try {
        selectCurrencyFormat(CmbPr->text());
        const double quantity = linefields::numberIn(TxtMktr->text());
        quantityRead = true;
        TxtMktr->setText(linefields::plainNumber(quantity));
        db::Connection& c = core::companyDb();
        if (CmbBrm->text().trimmed().isEmpty()) return;
        const auto factor = company::store::unitFactor(c, CmbBrm->text());
        if (!factor) throw linefields::NotANumber{};
        TxtMktrKg->setText(linefields::plainNumber(*factor * quantity));
        const double price = linefields::numberIn(TxtBrmFyt->text());
        TxtBrmFyt->setText(text::formatNumber(price, core::formats().LocalPriceFormat));
        if (!applyAmountRule()) throw linefields::NotANumber{};
    } catch (const linefields::NotANumber&) {
        refuseQuantity(!quantityRead);
    } catch (const AppError&) {
        refuseQuantity(!quantityRead);
    }
}

void SEFERTANIM::refuseQuantity(bool quantityItself) {
    const bool told = !TxtMktr->text().isEmpty();
    if (told) ui::msgBox(linefields::kInvalidValue);
    TxtMktr->setText(QStringLiteral("0"));
    // A quantity that is no number is typed again, not the unit; a unit or price
    // that spoils the sums is mended in its own box.
    if (told && quantityItself && TxtMktr->isVisible() && TxtMktr->isEnabled())
        TxtMktr->setFocus(Qt::OtherFocusReason);
}

void SEFERTANIM::weightLeft() {
    if (const auto n = text::parseNumber(TxtMktrKg->text().trimmed())) {
        TxtMktrKg->setText(linefields::plainNumber(*n));
        return;
    }
    ui::msgBox(linefields::kInvalidValue + QLatin1Char('.'));
    TxtMktrKg->setText(QStringLiteral("0"));
}

void SEFERTANIM::priceLeft() {
    selectCurrencyFormat(CmbPr->text());
    try {
        const double price = linefields::numberIn(TxtBrmFyt->text());
        TxtBrmFyt->setText(text::formatNumber(price, core::formats().LocalPriceFormat));
        if (!applyAmountRule()) throw linefields::NotANumber{};
    } catch (const linefields::NotANumber&) {
        if (!TxtBrmFyt->text().isEmpty()) ui::msgBox(linefields::kInvalidValue);
        TxtBrmFyt->setText(text::formatNumber(0, core::formats().CurrentFormat));
    }
}

bool SEFERTANIM::amountLeft() {
    try {
        const double amount = core::roundToPattern(linefields::numberIn(TxtTutar->text()), linefields::kAmountPattern);
        TxtTutar->setText(text::formatNumber(amount, linefields::kAmountPattern));
        // A line priced by weight gets its price per kilogram, as the price
        // step gives it price x weight.
        const double divisor =
            linefields::numberIn(pricedByWeight() ? TxtMktrKg->text() : TxtMktr->text());
        if (divisor == 0) throw linefields::NotANumber{};
        TxtBrmFyt->setText(text::formatNumber(amount / divisor, linefields::kUnitPricePattern));
        amountRefused_ = false;
        return true;
    } catch (const linefields::NotANumber&) {
        if (!TxtTutar->text().isEmpty()) ui::msgBox(linefields::kInvalidValue);
        TxtTutar->setText(QStringLiteral("0"));
        amountRefused_ = true;
        return false;
    }
}

void SEFERTANIM::distanceLeft() {
    if (const auto n = text::parseNumber(TxtMsf->text().trimmed())) {
        TxtMsf->setText(linefields::plainNumber(*n));
        return;
    }
    if (!TxtMsf->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Bilgi Girişi Yapınız"));
    TxtMsf->setText(QStringLiteral("0"));
}

// ---- pickers ------------------------------------------------------------------------------------

void SEFERTANIM::Command4Click() {
    if (auto* list = ui::forms().show<MALLIST>()) list->TxtFrm->setText(QStringLiteral("SFT"));
}

// The picker hands its pick to the window that named itself in its tag box.
void SEFERTANIM::Command5Click() {
    if (ui::Form* list = ui::forms().open(QStringLiteral("KARNELIST")))
        if (auto* tag = list->findChild<ui::HiddenBox*>(QStringLiteral("TxtFrm"))) tag->setText(QStringLiteral("SFT"));
}

void SEFERTANIM::StyleButon4Click() { openAddresses(CmbGon, QStringLiteral("SFTYUK")); }

void SEFERTANIM::StyleButon6Click() { openAddresses(CmbAl, QStringLiteral("SFTBOS")); }

void SEFERTANIM::openAddresses(const ui::ComboBox* party, const QString& tag) {
    // The list may make the account's first address.
    if (!fullRights()) return;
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
