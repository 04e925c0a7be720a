#include "masterdata/accounts/HIZMETTANIM.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>

#include "company/store.h"
#include "company/store_files.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/money.h"
#include "masterdata/accounts/carddelete.h"
#include "masterdata/accounts/cardquestion.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"

namespace {

const QString kItemLocalCurrency = QStringLiteral("YTL");
const int kItemF10Key = ui::key::F1 + 9;

// A number as the card shows a stored value: plain, no grouping, decimal comma.
QString itemPlainNumber(double v) { return text::format(QVariant(v), {}); }

// The amount pattern of a price's currency; any other text keeps the pattern
// chosen last anywhere in the program.
QString itemCurrencyPattern(const QString& currency)
{
    const QString c = currency.trimmed();
    if (c == QLatin1String("YTL")) return core::SelectAmountFormat();
    if (c == QLatin1String("USD")) return core::SelectCurrency1AmountFormat();
    if (c == QLatin1String("EURO")) return core::SelectCurrency2AmountFormat();
    return core::formats().CurrentFormat;
}

void itemCurrencies(ui::PlainCombo* box)
{
    box->clearList();
    for (const char* currency : {"YTL", "USD", "EURO"}) box->addItem(QLatin1String(currency));
    box->setText(kItemLocalCurrency);
}

// A picture file read by its content, whatever its name says; a null image
// when it cannot be read.
QImage itemPictureFile(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

}  // namespace

HIZMETTANIM::HIZMETTANIM() : Form(QStringLiteral("HIZMETTANIM"))
{
    setCaption(QStringLiteral("Stok Karları"));
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(8940, 3450);
    setEnterNavigation(false);
    setKeyPreview(true);
    placeControls();
    styleControls();
    setFieldRules();
    connectHandlers();
    noteShownItem();
}

// The controls where the card shows them, and what the window declares of them.
void HIZMETTANIM::placeControls()
{
    // Rows in tab order: the service part, the buttons, then the stock fields nobody sees.
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Hizmet Kodu"), 120, 990, 1455, 255},
        {STOKKODTEXT, "STOKKODTEXT", QString(), 1680, 960, 1215, 315},
        {Label2, "Label2", QStringLiteral("Hizmet Adı"), 120, 1440, 1455, 255},
        {STOKADTEXT, "STOKADTEXT", QString(), 1680, 1410, 3495, 315},
        {Label3, "Label3", QStringLiteral("Grubu"), 120, 1890, 1455, 255},
        {GRUPCOMBO, "GRUPCOMBO", QString(), 1680, 1860, 2460, 315},
        {Label4, "Label4", QStringLiteral("Birim"), 120, 2340, 1455, 255},
        {BIRIM1COMBO, "BIRIM1COMBO", QString(), 1680, 2310, 1095, 315},
        {Label5, "Label5", QStringLiteral("Kdv Oranı"), 3000, 2340, 1215, 255},
        {KDVCOMBO, "KDVCOMBO", QString(), 4320, 2310, 1095, 315},
        {ChHzmt, "ChHzmt", QStringLiteral("Hizmet"), 5520, 990, 1335, 255},
        {Label6, "Label6", QStringLiteral("Depo"), 5520, 1440, 735, 255},
        {DEPOCOMBO, "DEPOCOMBO", QString(), 6300, 1410, 2415, 315},
        {YENI, "YENI", QStringLiteral("Yeni"), 60, 60, 1335, 615},
        {StyleButon1, "StyleButon1", QStringLiteral("Bul"), 1515, 60, 1335, 615},
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 2970, 60, 1335, 615},
        {SIL, "SIL", QStringLiteral("Sil"), 4425, 60, 1335, 615},
        {CIK, "CIK", QStringLiteral("Çıkış"), 5880, 60, 1335, 615},
        {StyleButon2, "StyleButon2", QStringLiteral("Yardım"), 7335, 60, 1335, 615},
        {SIDTEXT, "SIDTEXT", QString(), 3000, 960, 1215, 315},
        {STOKIMAGE, "STOKIMAGE", QString(), 5520, 780, 3255, 2295},
        {IMAGE_PATH, "IMAGE_PATH", QString(), 5520, 780, 1095, 315},
        {STOKKOD2TEXT, "STOKKOD2TEXT", QString(), 1680, 2760, 3495, 315},
        {ENTEXT, "ENTEXT", QString(), 1680, 960, 1695, 315},
        {BOYTEXT, "BOYTEXT", QString(), 1680, 1410, 1695, 315},
        {YUKSEKLIKTEXT, "YUKSEKLIKTEXT", QString(), 1680, 1860, 1695, 315},
        {BARKODTEXT, "BARKODTEXT", QString(), 1680, 2760, 3375, 315},
        {TxtAlisFyt, "TxtAlisFyt", QString(), 3600, 960, 1335, 315},
        {FYT1TEXT, "FYT1TEXT", QString(), 1680, 960, 1815, 315},
        {PARABIRIM1, "PARABIRIM1", kItemLocalCurrency, 3600, 960, 975, 315},
        {FYT2TEXT, "FYT2TEXT", QString(), 1680, 1410, 1815, 315},
        {PARABIRIM2, "PARABIRIM2", kItemLocalCurrency, 3600, 1410, 975, 315},
        {FYT3TEXT, "FYT3TEXT", QString(), 1680, 1860, 1815, 315},
        {PARABIRIM3, "PARABIRIM3", kItemLocalCurrency, 3600, 1860, 975, 315},
        {BAKIYETEXT, "BAKIYETEXT", QString(), 3600, 1410, 1335, 315},
        {KYT, "KYT", QString(), 5100, 1410, 375, 315},
        {TxtLotNo, "TxtLotNo", QString(), 3600, 2310, 1335, 315},
        {TxtMin, "TxtMin", QString(), 1680, 2310, 1815, 315},
        {TxtMax, "TxtMax", QString(), 3600, 2310, 1815, 315},
        {BIRIM2COMBO, "BIRIM2COMBO", QString(), 1680, 2310, 1095, 315},
        {CARPAN, "CARPAN", QString(), 3000, 2310, 855, 315},
    });
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true,
             .writing = {KAYDET, SIL, YENI}});
}

// The lengths, the hidden stock fields and the list boxes' habits.
void HIZMETTANIM::styleControls()
{
    STOKKODTEXT->setMaxLength(10);
    STOKADTEXT->setMaxLength(50);
    STOKKOD2TEXT->setMaxLength(30);
    BARKODTEXT->setMaxLength(50);

    // The other stock fields are not shown: the load fills them and the save
    // reads them. The service box and the warehouse are, so that a stock item
    // (the fuel of a shipment is one) can be made at all.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             STOKIMAGE, ENTEXT, BOYTEXT, YUKSEKLIKTEXT, TxtAlisFyt, FYT1TEXT, PARABIRIM1, FYT2TEXT,
             PARABIRIM2, FYT3TEXT, PARABIRIM3, BAKIYETEXT, TxtLotNo, BIRIM2COMBO, CARPAN})
        hidden->hide();

    // Completion: the group list with the key convention; units and VAT rates
    // pause as the last key handler that set the flag left it; the warehouses
    // complete after every change; the second unit and the currencies never.
    BIRIM1COMBO->setKeys(ui::ComboKeys::None);
    KDVCOMBO->setKeys(ui::ComboKeys::None);
    DEPOCOMBO->setCompletion(ui::Completion::TypingAlways);
    DEPOCOMBO->setKeys(ui::ComboKeys::None);
    DEPOCOMBO->setSelectOnFocus(false);
    BIRIM2COMBO->setSelectOnFocus(false);
    for (ui::PlainCombo* currency : {PARABIRIM1, PARABIRIM2, PARABIRIM3}) {
        currency->setSelectOnFocus(false);
        itemCurrencies(currency);
    }
}

// The number fields' rules and the prices' patterns by their currencies.
void HIZMETTANIM::setFieldRules()
{
    // The field rules applied on leaving.
    using Rule = accounts::ItemNumberField::Rule;
    for (accounts::ItemNumberField* plain : {ENTEXT, BOYTEXT, YUKSEKLIKTEXT, BAKIYETEXT, TxtLotNo})
        plain->setRule(Rule::Quiet);
    CARPAN->setRule(Rule::Checked);
    CARPAN->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CARPAN->setInvalidMessage(QStringLiteral("Lütfen Sayısal Değer Giriniz."));
    CARPAN->setEmptyValue(QStringLiteral("1"));
    CARPAN->setMessageWhenEmpty(true);
    TxtAlisFyt->setRule(Rule::Quiet);
    TxtAlisFyt->setPatternSource([] { return core::SelectAmountFormat(); });
    FYT1TEXT->setRule(Rule::Checked);
    FYT1TEXT->setInvalidMessage(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
    FYT1TEXT->setEmptyValue(QStringLiteral("0"));
    FYT2TEXT->setRule(Rule::Formatted);
    FYT3TEXT->setRule(Rule::Formatted);
    const std::pair<ui::PlainCombo*, accounts::ItemNumberField*> prices[] = {
        {PARABIRIM1, FYT1TEXT}, {PARABIRIM2, FYT2TEXT}, {PARABIRIM3, FYT3TEXT}};
    for (const auto& [currency, price] : prices) {
        price->setPatternSource([currency = currency] { return itemCurrencyPattern(currency->text()); });
        // A currency chosen formats its price as it stands in the new pattern, price 1 too.
        currency->onClick = [price = price] { price->formatText(); };
    }
}

// The picture, the service box, the buttons and the Enter walk of the card.
void HIZMETTANIM::connectHandlers()
{
    STOKIMAGE->setStretch(true);
    STOKIMAGE->setFrameShape(QFrame::Box);
    STOKIMAGE->onDblClick = [this] { choosePicture(); };

    // A new card is a service.
    ChHzmt->setValue(1);
    showServiceState();
    ChHzmt->onClick = [this] { showServiceState(); };

    // "Yeni" asks before it empties a card the clerk typed on. Either way the
    // caret waits where the clerk types next, never on "Yeni" (a space typed
    // at once would press it again): in the new item's code, or for "Hayır"
    // back in the box typed in, where it was.
    YENI->onClick = [this] {
        const ui::KeptCaret kept = caret_.keep();
        if (!mayDropShownCard(NewRecordQuestion)) {
            ui::restoreCaret(kept);
            return;
        }
        temizle();
        ui::restoreCaret(ui::KeptCaret{STOKKODTEXT});
    };
    KAYDET->onClick = [this] { KAYDETClick(); };
    SIL->onClick = [this] { SILClick(); };
    StyleButon1->onClick = [this] { openPicker(); };
    // "Çıkış" asks before it drops what the clerk typed on the card.
    CIK->onClick = [this] {
        if (mayDropShownCard(DefaultCloseQuestion)) unload();
    };
    // Enter on the code loads its item, or starts a new one under the code
    // typed; either way the clerk goes on with the name. The rest of the card
    // is reached by Enter too, ending on "Kaydet".
    STOKKODTEXT->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        // Another item, or a new one, never takes the place of changes typed
        // on the card without a question; "Hayır" keeps the card under its code.
        if (!mayLeaveShownItem()) {
            STOKKODTEXT->setText(shownCode_);
            STOKKODTEXT->setFocus(Qt::OtherFocusReason);
            STOKKODTEXT->setSelStart(int(shownCode_.size()));
            return;
        }
        if (!LoadByNumber()) {
            const QString code = STOKKODTEXT->text();
            temizle();
            STOKKODTEXT->setText(code);
            // The code taken for the new item is part of the card now.
            shownCode_ = code;
        }
        STOKADTEXT->setFocus(Qt::TabFocusReason);
    };
    STOKADTEXT->setSuccessor(GRUPCOMBO, ui::EnterKey::Swallow);
    GRUPCOMBO->setSuccessor(BIRIM1COMBO, ui::EnterKey::Swallow);
    BIRIM1COMBO->setSuccessor(KDVCOMBO, ui::EnterKey::Swallow);
    KDVCOMBO->setSuccessor(KAYDET, ui::EnterKey::Swallow);
}

void HIZMETTANIM::onLoad()
{
    // The currencies show "YTL" before any list is read: a list that fails
    // leaves no design text for a save to store as a currency.
    for (ui::PlainCombo* currency : {PARABIRIM1, PARABIRIM2, PARABIRIM3}) currency->setText(kItemLocalCurrency);

    db::Connection& c = core::companyDb();
    fillUnitLists();
    KDVCOMBO->clearList();
    for (double rate : company::store::vatRates(c)) KDVCOMBO->addItem(itemPlainNumber(rate));
    GRUPCOMBO->clearList();
    accounts::store::eachItemGroup(c, [this](const accounts::store::Group& g) {
        GRUPCOMBO->addItem(g.Grup + QStringLiteral(" - ") + g.Grupadi);
    });
    DEPOCOMBO->clearList();
    accounts::store::eachListedWarehouse(c, [this](const accounts::store::Warehouse& w) {
        DEPOCOMBO->addItem(w.Depo_Kodu + QStringLiteral(" - ") + w.Depo_Adi);
    });
    noteShownItem();
    bringToFront();
}

void HIZMETTANIM::fillUnitLists()
{
    unitsFilledAt_ = db::tableChanges(QStringLiteral("BRM"));
    const QStringList units = company::store::units(core::companyDb());
    for (ui::ComboBox* combo : {BIRIM1COMBO, static_cast<ui::ComboBox*>(BIRIM2COMBO)}) {
        const QString typed = combo->text();
        combo->clearList();
        for (const QString& unit : units) combo->addItem(unit);
        if (combo->text() != typed) combo->setText(typed);
    }
}

void HIZMETTANIM::onActivate()
{
    // Units saved meanwhile by another window join the lists; what is typed stays.
    if (db::tableChanges(QStringLiteral("BRM")) != unitsFilledAt_) fillUnitLists();
}

void HIZMETTANIM::onKeyDown(int& keyCode, int)
{
    if (keyCode == kItemF10Key && activeControl() == STOKKODTEXT) openPicker();
}

void HIZMETTANIM::openPicker()
{
    // The stock picker hands its pick back through STOKKODTEXT and Enter.
    ui::forms().open(QStringLiteral("STOKLISTKISA"));
}

void HIZMETTANIM::showServiceState()
{
    const bool service = ChHzmt->value() == 1;
    if (service) {
        DEPOCOMBO->setText(QString());
        TxtLotNo->setText(QStringLiteral("0"));
    }
    DEPOCOMBO->setEnabled(!service);
    TxtLotNo->setEnabled(!service);
}

void HIZMETTANIM::temizle()
{
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{TxtLotNo, BAKIYETEXT, TxtAlisFyt, STOKKODTEXT, SIDTEXT,
                                                                 KYT, STOKADTEXT, FYT1TEXT, FYT2TEXT, FYT3TEXT})
        box->setText(QString());
    for (ui::PlainCombo* currency : {PARABIRIM1, PARABIRIM2, PARABIRIM3}) itemCurrencies(currency);
    for (ui::ComboBox* box : std::initializer_list<ui::ComboBox*>{KDVCOMBO, BIRIM1COMBO, BIRIM2COMBO})
        box->setText(QString());
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{CARPAN, BARKODTEXT, STOKKOD2TEXT, ENTEXT, BOYTEXT,
                                                                 YUKSEKLIKTEXT, BAKIYETEXT})
        box->setText(QString());
    // A new item never takes the class, warehouse or picture of the item before
    // unseen: it is a service again, and no picture is chosen.
    ChHzmt->setValue(1);
    showServiceState();
    IMAGE_PATH->setText(QString());
    RESIMAC.FileName.clear();
    STOKIMAGE->clearPicture();
    loadedQuantity_.reset();
    loadedPrice_.reset();
    basis_.clear();
    noteShownItem();
}

QStringList HIZMETTANIM::shownTexts() const
{
    // The boxes the clerk types or chooses in, but the code, and the picture.
    QStringList texts;
    texts << STOKADTEXT->text();
    for (const ui::ComboBox* box : {GRUPCOMBO, BIRIM1COMBO, KDVCOMBO, DEPOCOMBO}) texts << box->text();
    texts << QString::number(ChHzmt->value()) << RESIMAC.FileName;
    return texts;
}

void HIZMETTANIM::noteShownItem()
{
    shownTexts_ = shownTexts();
    shownCode_ = STOKKODTEXT->text();
    loaded_.reset();
    if (SIDTEXT->text().trimmed().isEmpty()) return;
    try {
        loaded_ = std::make_shared<const accounts::store::ItemSave>(itemOnScreen());
    } catch (const AppError&) {
        // Not readable as the save reads it: the save writes the whole row.
    }
}

bool HIZMETTANIM::mayLeaveShownItem()
{
    if (readOnly() || shownTexts() == shownTexts_) return true;
    return ui::msgBox(accounts::OtherCardQuestion, ui::Buttons::YesNo) == ui::Answer::Yes;
}

bool HIZMETTANIM::mayDropShownCard(const QString& question)
{
    const bool changed = shownTexts() != shownTexts_ || STOKKODTEXT->text() != shownCode_;
    if (readOnly() || !changed) return true;
    return ui::msgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

void HIZMETTANIM::closeEvent(QCloseEvent* e)
{
    // The title bar's close button asks as "Çıkış" does.
    if (isLoaded() && !mayDropShownCard(DefaultCloseQuestion)) {
        e->ignore();
        return;
    }
    ui::Form::closeEvent(e);
}

bool HIZMETTANIM::LoadByNumber()
{
    try {
        const std::optional<accounts::store::ItemCard> found =
            accounts::store::itemCardByCode(core::companyDb(), STOKKODTEXT->text());
        if (!found) return false;
        const accounts::store::ItemCard& i = *found;
        KYT->setText(i.openingEntry ? QString::number(*i.openingEntry) : QString());
        SIDTEXT->setText(i.SID2);
        STOKADTEXT->setText(i.Stok_Adi);
        PARABIRIM1->setText(i.Fyt1_Birim);
        PARABIRIM2->setText(i.Fyt2_Birim);
        PARABIRIM3->setText(i.Fyt3_Birim);
        TxtMin->setText(itemPlainNumber(i.Min_St));
        TxtMax->setText(itemPlainNumber(i.Max_St));
        showPrice(FYT1TEXT, i.Fyt1_Birim, i.Fiyat1);
        showPrice(FYT2TEXT, i.Fyt2_Birim, i.Fiyat2);
        showPrice(FYT3TEXT, i.Fyt3_Birim, i.Fiyat3);
        // Text the program writes is never completed: a rate of 1 stays 1 beside 18.
        KDVCOMBO->setText(i.KDV ? itemPlainNumber(*i.KDV) : QString());
        BIRIM1COMBO->setText(i.Birim1);
        BIRIM2COMBO->setText(i.Birim2);
        CARPAN->setText(itemPlainNumber(i.Birim_Carpan));
        BARKODTEXT->setText(i.Barkod);
        STOKKOD2TEXT->setText(i.Stok_Kodu2);
        ENTEXT->setText(itemPlainNumber(i.En));
        BOYTEXT->setText(itemPlainNumber(i.Boy));
        YUKSEKLIKTEXT->setText(itemPlainNumber(i.Yukseklik));
        BAKIYETEXT->setText(itemPlainNumber(i.openingQuantity));
        TxtLotNo->setText(i.openingLot ? QString::number(*i.openingLot) : QString());

        ChHzmt->setValue(i.A_Hs && *i.A_Hs == 0 ? 1 : 0);
        showServiceState();
        showPicture(i.IMAGE_PATH);
        // A warehouse, group or purchase price the item has not shows empty,
        // never that of the item shown before.
        DEPOCOMBO->setText(i.warehouse ? i.warehouse->Depo_Kodu + QStringLiteral(" - ") + i.warehouse->Depo_Adi
                                       : QString());
        GRUPCOMBO->setText(i.group.Grup + QStringLiteral(" - ") + i.group.Grupadi);
        const QString pattern = core::SelectAmountFormat();
        TxtAlisFyt->setText(i.openingValue && i.openingQuantity != 0
                                ? text::formatNumber(*i.openingValue / i.openingQuantity, pattern)
                                : QString());
        loadedQuantity_ = text::parseNumber(BAKIYETEXT->text()).value_or(0);
        loadedPrice_ = text::parseNumber(TxtAlisFyt->text()).value_or(0);
        basis_ = i.basis;
        noteShownItem();
    } catch (...) {
        // Half a card would give the save one item's keys with another's values.
        temizle();
        throw;
    }
    return true;
}

void HIZMETTANIM::showPrice(ui::TextBox* box, const QString& currency, const std::optional<double>& price)
{
    const QString pattern = itemCurrencyPattern(currency);
    box->setText(price ? text::format(QVariant(*price), pattern) : QStringLiteral("0"));
}

void HIZMETTANIM::showPicture(const QString& storedPath)
{
    IMAGE_PATH->setText(storedPath);
    RESIMAC.FileName = storedPath;
    STOKIMAGE->clearPicture();
    if (storedPath.isEmpty()) return;
    // The copy lies in the program's images folder under a name whose letter
    // case may differ from the stored one; a picture that cannot be read stays
    // empty and the load goes on.
    const QFileInfo stored(QString(storedPath).replace(u'\\', u'/'));
    QString file = company::findFile(stored.path(), stored.fileName());
    if (file.isEmpty())
        file = company::findFile(core::session().AppFolder + QStringLiteral("/images"), stored.fileName());
    if (file.isEmpty()) return;
    const QImage picture = itemPictureFile(file);
    if (!picture.isNull()) STOKIMAGE->setPicture(QPixmap::fromImage(picture));
}

void HIZMETTANIM::choosePicture()
{
    const QString path = ui::openFileDialog(QStringLiteral("Lütfen Stok Resmini seçiniz"),
                                            QStringLiteral("Jpeg Resim Dosyaları|*.jpg;*.JPG"));
    if (path.isEmpty()) return;   // cancelled: the picture stays as it was
    const QImage picture = itemPictureFile(path);
    if (picture.isNull())
        throw AppError(err::FileNotFound, QStringLiteral("Resim dosyası okunamadı: ") + path);
    STOKIMAGE->setPicture(QPixmap::fromImage(picture));
    RESIMAC.FileName = path;
}

accounts::store::ItemSave HIZMETTANIM::itemOnScreen() const
{
    accounts::store::ItemSave s;
    s.SIDTEXT = SIDTEXT->text();
    s.Stok_Kodu = STOKKODTEXT->text();
    s.Stok_Adi = STOKADTEXT->text();
    s.Stok_Grubu = GRUPCOMBO->text().left(2);
    s.Fiyat1 = core::shownNumberOr(FYT1TEXT->text(), 0);
    s.Fiyat2 = core::shownNumberOr(FYT2TEXT->text(), 0);
    s.Fiyat3 = core::shownNumberOr(FYT3TEXT->text(), 0);
    s.Fyt1_Birim = PARABIRIM1->text();
    s.Fyt2_Birim = PARABIRIM2->text();
    s.Fyt3_Birim = PARABIRIM3->text();
    s.Birim1 = BIRIM1COMBO->text();
    s.Birim2 = BIRIM2COMBO->text();
    s.Birim_Carpan = core::shownNumberOr(CARPAN->text(), 1);
    s.Barkod = BARKODTEXT->text();
    s.Stok_Kodu2 = STOKKOD2TEXT->text();
    s.En = core::shownNumberOr(ENTEXT->text(), 0);
    s.Boy = core::shownNumberOr(BOYTEXT->text(), 0);
    s.Yukseklik = core::shownNumberOr(YUKSEKLIKTEXT->text(), 0);
    s.Depo_Kodu = DEPOCOMBO->text().left(2);
    s.Min_St = core::shownNumberOr(TxtMin->text(), 0);
    s.Max_St = core::shownNumberOr(TxtMax->text(), 0);
    s.service = ChHzmt->value() == 1;
    s.KDV = KDVCOMBO->text();
    s.KYT = KYT->text();
    s.openingQuantity = core::shownNumberOr(BAKIYETEXT->text(), 0);
    s.purchasePrice = core::shownNumberOr(TxtAlisFyt->text(), 0);
    s.openingChanged = !(loadedQuantity_ && loadedPrice_ && s.openingQuantity == *loadedQuantity_ &&
                         s.purchasePrice == *loadedPrice_);
    s.workDate = ui::WorkDate();
    if (RESIMAC.FileName != IMAGE_PATH->text()) s.picture = RESIMAC.FileName;
    s.imagesFolder = core::session().AppFolder + QStringLiteral("/images");
    s.basis = basis_;
    return s;
}

void HIZMETTANIM::KAYDETClick()
{
    for (ui::TextBox* box : {TxtMin, TxtMax})
        if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));

    accounts::store::ItemSave s = itemOnScreen();
    s.loaded = loaded_;

    try {
        accounts::store::saveItem(core::companyDb(), s);
    } catch (const core::PostingRefused& e) {
        // The ledger's refusal, or the item changed at another workstation.
        namespace f = core::field;
        core::showRefusal(this, e.refusal,
                          {{f::QtyIn1, BAKIYETEXT}, {f::AmountLocal, TxtAlisFyt}, {f::UnitPrice, TxtAlisFyt},
                           {f::Vat, KDVCOMBO}, {f::Debit, GRUPCOMBO}, {f::StockCode, STOKKODTEXT}});
        return;
    } catch (const accounts::store::ItemRefused& e) {
        using F = accounts::store::ItemField;
        if (e.field != F::Unit) {
            // Past the unit the empty number boxes show their defaults.
            for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{TxtAlisFyt, TxtLotNo, FYT1TEXT, FYT2TEXT, FYT3TEXT})
                if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
        }
        if (!e.code.isEmpty()) STOKKODTEXT->setText(e.code);
        ui::msgBox(e.text);
        QWidget* focus = nullptr;
        switch (e.field) {
        case F::Unit: focus = BIRIM1COMBO; break;
        case F::Vat: focus = KDVCOMBO; break;
        case F::Name: focus = STOKADTEXT; break;
        case F::Warehouse: focus = DEPOCOMBO; break;
        case F::Group: focus = GRUPCOMBO; break;
        case F::Code: focus = STOKKODTEXT; break;
        case F::Unit2: focus = BIRIM2COMBO; break;
        case F::Currency1: focus = PARABIRIM1; break;
        case F::Currency2: focus = PARABIRIM2; break;
        case F::Currency3: focus = PARABIRIM3; break;
        case F::OpeningQuantity: focus = BAKIYETEXT; break;
        case F::PurchasePrice: focus = TxtAlisFyt; break;
        }
        if (focus && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
        return;
    }
    temizle();
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
    // The caret waits where the next item begins, its code: a code typed at
    // once never reaches "Kaydet" (whose Enter would save the emptied card).
    if (STOKKODTEXT->isVisible()) STOKKODTEXT->setFocus(Qt::OtherFocusReason);
}

void HIZMETTANIM::SILClick()
{
    accounts::deleteLoadedCard<accounts::store::ItemInUse>(
        SIDTEXT->text().trimmed(),
        QStringLiteral("Seçilen Stok Tanımı ve ilgili tüm hareketler silinecektir. Devam Edilsin mi?"),
        [this](const QString& sid2) {
            const bool gone = accounts::store::deleteItem(core::companyDb(), sid2, basis_.isEmpty() ? nullptr : &basis_);
            // What was typed on an item that is gone has nothing left to be
            // saved into: the "Yeni" that follows asks nothing.
            if (gone) {
                shownTexts_ = shownTexts();
                shownCode_ = STOKKODTEXT->text();
            }
            return gone;
        },
        YENI);
}
