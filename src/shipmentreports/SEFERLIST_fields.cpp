// The filter frame of the shipment list: its fields, their lists and Enter
// chains, and the criteria they hold.
#include "shipmentreports/SEFERLIST.h"

#include "core/context.h"
#include "core/places.h"
#include "core/transport.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/store.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/basics.h"
#include "platform/forms/trap.h"
#include "platform/text/turkish.h"
#include "shipment/store_suggestions.h"
#include "shipmentreports/store_list.h"

namespace {

// More live vehicles than this and the plate list stays empty (typing still filters).
constexpr int kShipmentListMostPlates = 5000;

// A goods item as the list and the goods picker write it: the code padded with
// blanks to seven characters, then the description. A longer code stands
// unpadded, followed by one blank; a missing description is empty.
QString shipmentListGoodsItem(const QString& code, const QString& description) {
    // Both parts are trimmed before the padding, so blanks stored around the code don't shift the
    // description. Code "AB12" with "Cement" gives "AB12", three blanks and "Cement", the
    // description starting at the eighth character.
    const QString c = code.trimmed();
    const QString d = description.trimmed();
    // A code of exactly seven characters runs straight into its description. Such a code can't be
    // cut out of the item again by looking for a blank, which is why fillGoods keeps the code of
    // each item text in goodsCodes_.
    if (c.size() >= 7) return c.size() == 7 ? c + d : c + u' ' + d;
    return c + QString(7 - c.size(), u' ') + d;
}

// A whole number typed into a number criterion; anything else is a type mismatch.
qint64 shipmentListWholeNumber(const QString& typed) {
    // Blanks around the number are accepted, so " 120 " gives 120. "12a", "1,5", a number beyond
    // 64 bits and a text without digits all throw. Callers must therefore test for an unused field
    // before they come here.
    bool ok = false;
    const qint64 n = typed.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Tür uyuşmazlığı: %1").arg(typed));
    return n;
}

// Only a truly empty field counts as no criterion. Anything else goes on exactly as it stands,
// blanks at either end included.
std::optional<QString> shipmentListUntrimmed(const QString& s) {
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

// Here a field holding nothing but blanks counts as unused, and the value passed on has no blanks
// at its ends.
std::optional<QString> shipmentListTrimmed(const QString& s) {
    const QString t = s.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

void SEFERLIST::placeFilterFields()
{
    // Four columns of label and field, five rows.
    constexpr int r1 = 330, r2 = 750, r3 = 1170, r4 = 1590, r5 = 2040, h = 315, lh = 255;
    // Labels sit 30 below the top of their row because they are 255 high beside fields of 315:
    // (315 - 255) / 2 = 30 centres them. Frame2 and Frame3 are entries of this table, so this call
    // has to come before the two that put the option buttons into them.
    ui::place(Frame1, {
        {LblGon, "LblGon", QStringLiteral("Gönderen"), 120, r1 + 30, 1000, lh},
        {CmbGon, "CmbGon", QString(), 1150, r1, 1950, h},
        {LblAl, "LblAl", QStringLiteral("Alıcı"), 120, r2 + 30, 1000, lh},
        {CmbAl, "CmbAl", QString(), 1150, r2, 1950, h},
        {LblPlk, "LblPlk", QStringLiteral("Araç "), 120, r3 + 30, 1000, lh},
        {CmbPlk, "CmbPlk", QString(), 1150, r3, 1950, h},
        {LblIrs, "LblIrs", QStringLiteral("Karne No."), 120, r4 + 30, 1000, lh},
        {TxtIrs, "TxtIrs", QString(), 1150, r4, 1950, h},
        {LblMl, "LblMl", QStringLiteral("Malın Cinsi"), 120, r5 + 30, 1000, lh},
        {CmbMl, "CmbMl", QString(), 1150, r5, 3900, h},
        {Command4, "Command4", QStringLiteral("Yük Listesi"), 5150, r5 - 30, 1455, 375},
        {LblBas, "LblBas", QStringLiteral("Baş.Tarihi"), 3250, r1 + 30, 1050, lh},
        {DTBas, "DTBas", QString(), 4350, r1, 1800, h},
        {LblBit, "LblBit", QStringLiteral("Bitiş Tarihi"), 3250, r2 + 30, 1050, lh},
        {DTBit, "DTBit", QString(), 4350, r2, 1800, h},
        {LblSfBas, "LblSfBas", QStringLiteral("Baş.Sevk.No."), 3250, r3 + 30, 1050, lh},
        {TxtSfBas, "TxtSfBas", QString(), 4350, r3, 1800, h},
        {LblSfBit, "LblSfBit", QStringLiteral("Bit.Sevk.No."), 3250, r4 + 30, 1050, lh},
        {TxtSfBit, "TxtSfBit", QString(), 4350, r4, 1800, h},
        {LblPozNo, "LblPozNo", QStringLiteral("Poz.No."), 6350, r1 + 30, 1300, lh},
        {TxtPozNo, "TxtPozNo", QString(), 7700, r1, 2300, h},
        {LblKnt, "LblKnt", QStringLiteral("Konteyner No."), 6350, r2 + 30, 1300, lh},
        {TxtKnt, "TxtKnt", QString(), 7700, r2, 2300, h},
        {LblKBilg, "LblKBilg", QStringLiteral("Konteyner Tipi"), 6350, r3 + 30, 1300, lh},
        {CmbKBilg, "CmbKBilg", QString(), 7700, r3, 2300, h},
        {LblTasTur, "LblTasTur", QStringLiteral("Taşıma Türü"), 6350, r4 + 30, 1300, lh},
        {CmbTasTur, "CmbTasTur", QString(), 7700, r4, 2300, h},
        {Frame2, "Frame2", QString(), 6700, r5 - 60, 3300, 420},
        {LblYuk, "LblYuk", QStringLiteral("Çıkış Ülke"), 10150, r1 + 30, 1050, lh},
        {CmbYuk, "CmbYuk", QString(), 11250, r1, 2400, h},
        {LblYukIlce, "LblYukIlce", QStringLiteral("Şehir"), 10150, r2 + 30, 1050, lh},
        {CmbYukIlce, "CmbYukIlce", QString(), 11250, r2, 2400, h},
        {LblBos, "LblBos", QStringLiteral("Varış Ülke"), 10150, r3 + 30, 1050, lh},
        {CmbBos, "CmbBos", QString(), 11250, r3, 2400, h},
        {LblBosIlce, "LblBosIlce", QStringLiteral("Şehir"), 10150, r4 + 30, 1050, lh},
        {CmbBosIlce, "CmbBosIlce", QString(), 11250, r4, 2400, h},
        {Frame3, "Frame3", QString(), 10150, r5 - 60, 3550, 420},
    });
    // The frames start at r5 - 60 and their buttons 60 further down, which brings the buttons
    // level with the fifth row at 2040.
    ui::place(Frame2, {
        {Option2, "Option2", QStringLiteral("Tümü"), 0, 60, 850, h},
        {Option3, "Option3", QStringLiteral("Faturalı"), 900, 60, 1050, h},
        {Option4, "Option4", QStringLiteral("Faturasız"), 2000, 60, 1250, h},
    });
    ui::place(Frame3, {
        {Option1, "Option1", QStringLiteral("Tümü"), 0, 60, 850, h},
        {OpGrpjGstr, "OpGrpjGstr", QStringLiteral("Grupaj"), 900, 60, 1000, h},
        {OpGrpjGzl, "OpGrpjGzl", QStringLiteral("Grp.Olmayan"), 1950, 60, 1550, h},
    });
    for (ui::Frame* f : {Frame2, Frame3}) {
        f->setFlat(true);
        f->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    }
    // Both groups start on "Tümü", the choice for which criteria() leaves invoiced and groupage
    // without a value.
    Option2->setValue(true);
    Option1->setValue(true);
    TxtPozNo->setMaxLength(20);
    TxtKnt->setMaxLength(20);
    for (ui::ComboBox* sorted : {CmbKBilg, CmbYuk, CmbYukIlce, CmbBos, CmbBosIlce}) sorted->setSorted(true);
    // The items are names, not numbers; criteria() turns the chosen one into its number through
    // core::transportTypeNumber.
    for (const QString& type : core::transportTypes()) CmbTasTur->addItem(type);
}

void SEFERLIST::connectFilterFields()
{
    // The main chain is a ring: sender, receiver, carnet number, goods, loading country and city,
    // unloading country and city, then the sender again. The plate leads into it, but no field
    // leads back to the plate.
    CmbGon->setSuccessor(CmbAl);
    CmbAl->setSuccessor(TxtIrs);
    CmbPlk->setSuccessor(CmbGon);
    // Enter in the carnet number goes on to the goods below it.
    TxtIrs->setSuccessor(CmbMl);
    CmbMl->setSuccessor(CmbYuk);
    CmbYuk->setSuccessor(CmbYukIlce);
    CmbYukIlce->setSuccessor(CmbBos);
    CmbBos->setSuccessor(CmbBosIlce);
    CmbBosIlce->setSuccessor(CmbGon);
    // A second chain runs from the first shipment number over the last one and the container
    // number to the container type. It ends there, as Enter doesn't move on from that field.
    TxtSfBas->setSuccessor(TxtSfBit);
    TxtSfBit->setSuccessor(TxtKnt);
    TxtKnt->setSuccessor(CmbKBilg);
    TxtKnt->setSelectOnFocus(false);
    TxtPozNo->setSelectOnFocus(false);
    CmbKBilg->setEnterMoves(false);
    TxtPozNo->setEnterMoves(false);
    CmbTasTur->setEnterMoves(false);

    // Leaving a country field empties and refills its city field every time, even if the country
    // stayed the same. A city therefore has to be chosen after its country, which is the order the
    // Enter chain follows.
    CmbYuk->onLostFocus = [this] { refillCities(true); };
    CmbBos->onLostFocus = [this] { refillCities(false); };
    CmbKBilg->setSelectOnFocus(false);
    // The types are read again each time the field gets the focus, so a type added meanwhile shows
    // up without reopening the window.
    CmbKBilg->onGotFocus = [this] { refillContainerTypes(); };
}

void SEFERLIST::fillGoods()
{
    goodsCodes_.clear();
    QStringList items;
    codes::store::eachGoods(core::companyDb(), QString(), [&](const codes::store::Goods& g) {
        // Without a code the item would start with seven blanks and leave goodsCodeOf no code to
        // find.
        if (g.Mal_Kodu.trimmed().isEmpty()) return;
        const QString item = shipmentListGoodsItem(g.Mal_Kodu, g.Mal_Bilgisi);
        // The code is stored as read, not trimmed as in the item text. If two goods yield the same
        // item text, the one read last supplies the code.
        goodsCodes_.insert(item, g.Mal_Kodu);
        items << item;
    });
    CmbMl->addItems(items);
}

void SEFERLIST::fillPlates()
{
    // The list is filled completely or not at all; a cut-off list would look complete and hide
    // plates.
    if (const auto plates = fleet::store::livePlatesUpTo(core::companyDb(), kShipmentListMostPlates))
        CmbPlk->addItems(*plates);
}

void SEFERLIST::fillCards()
{
    // Sender and receiver offer the same titles, so one read serves both fields.
    QStringList titles;
    accounts::store::eachLiveCardTitle(core::companyDb(), [&](const QString& t) { titles << t; });
    CmbGon->addItems(titles);
    CmbAl->addItems(titles);
}

void SEFERLIST::fillPlaces()
{
    // Clearing first keeps a repeated call from listing each name twice.
    CmbYuk->clearList();
    CmbBos->clearList();
    QStringList names;
    core::eachCountryOrAreaName(core::companyDb(), [&](const QString& name) { names << name; });
    CmbYuk->addItems(names);
    CmbBos->addItems(names);
}

void SEFERLIST::refillCities(bool loading)
{
    ui::trap([&] {
        ui::ComboBox* country = loading ? CmbYuk : CmbBos;
        ui::ComboBox* city = loading ? CmbYukIlce : CmbBosIlce;
        using shipmentreports::store::PlaceSide;
        // Read first: a failed read leaves the city field as it was.
        const QStringList cities = shipmentreports::store::citiesOfPlace(
            core::companyDb(), loading ? PlaceSide::Loading : PlaceSide::Unloading, country->text());
        city->clearList();
        // criteria() takes the city from the field's text, not from its list. A city left over
        // from the previous country would otherwise go on filtering.
        city->setText(QString());
        city->addItems(cities);
    });
}

void SEFERLIST::refillContainerTypes()
{
    ui::trap([&] {
        // The text has to be saved before the list and the field are emptied below.
        const QString kept = CmbKBilg->text().trimmed();
        QStringList types;
        shipment::store::eachContainerType(core::companyDb(), [&](const QString& t) { types << t; });
        CmbKBilg->clearList();
        CmbKBilg->setText(QString());
        CmbKBilg->addItems(types);
        // The remembered text comes back as if typed: completed to the first
        // type it begins, unless completion is paused.
        if (!kept.isEmpty() && ui::AutoCompleteSkip != 1) {
            // With "40" kept and "40 HC" as the first type beginning so, the field shows "40 HC"
            // with the last three characters selected (start 2, length 3), and further typing
            // replaces them. Case is ignored in the comparison, and the item's own spelling is
            // what stays in the field.
            for (int i = 0; i < CmbKBilg->listCount(); ++i) {
                const QString item = CmbKBilg->list(i);
                if (!text::startsWithNoCase(item, kept)) continue;
                CmbKBilg->setText(item);
                CmbKBilg->setSelStart(int(kept.size()));
                CmbKBilg->setSelLength(int(item.size() - kept.size()));
                return;
            }
        }
        // Reached when nothing was kept, completion is paused or no listed type begins with the
        // text. A type that isn't in the list thus survives the refill.
        CmbKBilg->setText(kept);
    });
}

QString SEFERLIST::goodsCodeOf(const QString& fieldText) const
{
    // The whole text is looked up first because the first word isn't always the code:
    // "ABCDEFGCement" has no blank after its seven-character code, yet the lookup returns
    // "ABCDEFG". The match is exact, including case and padding.
    const auto it = goodsCodes_.constFind(fieldText);
    if (it != goodsCodes_.constEnd()) return *it;
    const QString t = fieldText.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    // Text that matches no item is taken as a typed code: "AB12 cem" gives "AB12", and a single
    // word is used whole.
    return blank < 0 ? t : t.left(blank);
}

shipmentreports::store::ListCriteria SEFERLIST::criteria() const
{
    using namespace shipmentreports::store;
    // Criteria whose fields are empty keep the default state of a fresh ListCriteria; the lines
    // below set only what the fields supply.
    ListCriteria k;
    k.from = DTBas->value();
    k.to = DTBit->value();
    // Each bound stands on its own, so a range may be open at either end. The test for empty text
    // is needed because shipmentListWholeNumber throws on it.
    if (!TxtSfBas->text().isEmpty()) k.seferFrom = shipmentListWholeNumber(TxtSfBas->text());
    if (!TxtSfBit->text().isEmpty()) k.seferTo = shipmentListWholeNumber(TxtSfBit->text());
    k.irsNo = shipmentListUntrimmed(TxtIrs->text());
    k.sender = shipmentListUntrimmed(CmbGon->text());
    k.receiver = shipmentListUntrimmed(CmbAl->text());
    k.loadingPlace = shipmentListUntrimmed(CmbYuk->text());
    k.unloadingPlace = shipmentListUntrimmed(CmbBos->text());
    if (!CmbMl->text().isEmpty()) k.goodsCode = goodsCodeOf(CmbMl->text());
    k.plate = shipmentListUntrimmed(CmbPlk->text());
    k.loadingCity = shipmentListUntrimmed(CmbYukIlce->text());
    k.unloadingCity = shipmentListUntrimmed(CmbBosIlce->text());
    // Three states: true for "Grupaj", false for "Grp.Olmayan", and no value when neither is
    // chosen. False is a criterion of its own and must not be read as "not set"; invoiced below
    // works the same way.
    if (OpGrpjGstr->value()) k.groupage = true;
    else if (OpGrpjGzl->value()) k.groupage = false;
    if (Option3->value()) k.invoiced = true;
    else if (Option4->value()) k.invoiced = false;
    k.container = shipmentListTrimmed(TxtKnt->text());
    k.containerType = shipmentListTrimmed(CmbKBilg->text());
    // The field's text is first mapped to its transport type number, and that result must be a
    // whole number, else the type mismatch leaves criteria() and no criteria are returned.
    if (const auto type = shipmentListTrimmed(CmbTasTur->text()))
        k.transportType = int(shipmentListWholeNumber(core::transportTypeNumber(*type)));
    k.position = shipmentListTrimmed(TxtPozNo->text());
    return k;
}
