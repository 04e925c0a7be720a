#include "masterdata/accounts/CARIKART.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabBar>

#include "core/context.h"
#include "core/dialect.h"
#include "core/doorrefusal.h"
#include "core/ledger.h"
#include "core/formats.h"
#include "core/places.h"
#include "masterdata/accounts/carddelete.h"
#include "masterdata/accounts/cardquestion.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/accounts/store.h"
#include "platform/apperror.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/basics.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picktargets.h"
#include "platform/text/format.h"
#include "platform/text/input.h"

namespace {

const QString kHomeCountry = QStringLiteral("0052");
const QString kDefaultGroup = QStringLiteral("01  Genel");

// The class of a class text: its first three characters, trimmed.
QString classOf(const QString& classText) { return classText.trimmed().left(3).trimmed(); }

// The group code of a group text, as the save reads it: its first two characters.
QString groupOf(const QString& groupText) { return groupText.trimmed().left(2); }

// A list box given a default by the program: the text stands selected when
// the caret enters the box, so what the clerk types at once takes its place.
// `filled` keeps the text while the clerk has chosen no other ("" none).
void fillAsDefault(ui::ComboBox* box, const QString& text, QString& filled)
{
    box->setText(text);
    filled = text;
    box->setSelectOnFocus(true);
}

// The box's text is the clerk's from now on: the caret stays where it is put.
void keepAsChosen(ui::ComboBox* box, QString& filled)
{
    filled.clear();
    box->setSelectOnFocus(false);
}

// Leaving a box the program filled: what the clerk typed after the filled
// text (a click put the caret there) wins over it. Called before the box's
// own check of its text.
void takeTypedOverDefault(ui::ComboBox* box, const QString& filled)
{
    const QString typed = box->text();
    if (!filled.isEmpty() && typed.size() > filled.size() && typed.startsWith(filled))
        box->setText(typed.mid(filled.size()).trimmed());
}

}  // namespace

CARIKART::CARIKART() : Form(QStringLiteral("CARIKART"))
{
    setCaption(QStringLiteral("Cari Kartlar"));
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(10005 + 90, 7500 + 375);
    // Enter moves to the next field; MID2TEXT's Enter loads the card instead.
    placeControls();
    styleControls();
    connectHandlers();
    noteShownCard();
}

// The controls where the card shows them, and what the window declares of them.
void CARIKART::placeControls()
{
    // Rows in tab order: the header, the pages, then the buttons (which stand
    // at the top but come last), then the boxes nobody sees.
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Cari Kodu"), 120, 690, 1335, 255},
        {MID2TEXT, "MID2TEXT", QString(), 1500, 660, 1500, 315},
        {Label2, "Label2", QStringLiteral("Ünvanı"), 120, 1090, 1335, 255},
        {UNVANTEXT, "UNVANTEXT", QString(), 1500, 1060, 3300, 315},
        {Label3, "Label3", QStringLiteral("Tam Ünvanı"), 120, 1490, 1335, 255},
        {TAMUNVANTEXT, "TAMUNVANTEXT", QString(), 1500, 1460, 3300, 315},
        {Label4, "Label4", QStringLiteral("Vergi Dairesi"), 120, 1890, 1335, 255},
        {VDTEXT, "VDTEXT", QString(), 1500, 1860, 3300, 315},
        {Label5, "Label5", QStringLiteral("Vergi No."), 120, 2290, 1335, 255},
        {VNTEXT, "VNTEXT", QString(), 1500, 2260, 3300, 315},
        {Label6, "Label6", QStringLiteral("Cari Türü"), 5040, 690, 1455, 255},
        {CARITURCOMBO, "CARITURCOMBO", QString(), 6540, 660, 3345, 315},
        {Label7, "Label7", QStringLiteral("Grup"), 5040, 1090, 1455, 255},
        {GRUPCOMBO, "GRUPCOMBO", QString(), 6540, 1060, 3345, 315},
        {Label8, "Label8", QStringLiteral("Para Birimi"), 5040, 1490, 1455, 255},
        {PARACOMBO, "PARACOMBO", QStringLiteral("YTL"), 6540, 1460, 1500, 315},
        {Label9, "Label9", QStringLiteral("Yetkili Adı"), 5040, 1890, 1455, 255},
        {YETKILITEXT, "YETKILITEXT", QString(), 6540, 1860, 3345, 315},
        {Label10, "Label10", QStringLiteral("Kdv Dahil/Hariç"), 5040, 2290, 1455, 255},
        {KDV, "KDV", QString(), 6540, 2290, 255, 255},
        {TabKontrol1, "TabKontrol1", QStringLiteral("Detay Bilgileri|Devir Bakiyesi|Notlar|İskontolar"),
         120, 2760, 9765, 4620},
    });
    ui::place(TabKontrol1->page(0), {
        {Label11, "Label11", QStringLiteral("Adres"), 120, 270, 1215, 255},
        {ADRTEXT, "ADRTEXT", QString(), 1380, 240, 3600, 315},
        {Label12, "Label12", QStringLiteral("Ülke"), 120, 670, 1215, 255},
        {CmbUlke, "CmbUlke", QString(), 1380, 640, 3600, 315},
        {Label13, "Label13", QStringLiteral("İl"), 120, 1070, 1215, 255},
        {ILCOMBO, "ILCOMBO", QString(), 1380, 1040, 3600, 315},
        {Label14, "Label14", QStringLiteral("İlçe"), 120, 1470, 1215, 255},
        {ILCETEXT, "ILCETEXT", QString(), 1380, 1440, 3600, 315},
        {Label15, "Label15", QStringLiteral("E-mail"), 120, 1870, 1215, 255},
        {EMAILTEXT, "EMAILTEXT", QString(), 1380, 1840, 3600, 315},
        {Label16, "Label16", QStringLiteral("Web Sitesi"), 120, 2270, 1215, 255},
        {WEBTEXT, "WEBTEXT", QString(), 1380, 2240, 3600, 315},
        {Label17, "Label17", QStringLiteral("Tel No. 1"), 5280, 270, 1095, 255},
        {TEL1TEXT, "TEL1TEXT", QString(), 6420, 240, 3000, 315},
        {Label18, "Label18", QStringLiteral("Tel No. 2"), 5280, 670, 1095, 255},
        {TEL2TEXT, "TEL2TEXT", QString(), 6420, 640, 3000, 315},
        {Label19, "Label19", QStringLiteral("Fax No."), 5280, 1070, 1095, 255},
        {FAXTEXT, "FAXTEXT", QString(), 6420, 1040, 3000, 315},
        {Label20, "Label20", QStringLiteral("Cep No."), 5280, 1470, 1095, 255},
        {GSMTEXT, "GSMTEXT", QString(), 6420, 1440, 3000, 315},
    });
    ui::place(TabKontrol1->page(1), {
        {Label21, "Label21", QStringLiteral("BORÇ BAKİYE"), 1500, 270, 2400, 255},
        {Label22, "Label22", QStringLiteral("ALACAK BAKİYE"), 4080, 270, 2400, 255},
        {Label23, "Label23", QStringLiteral("YTL"), 240, 670, 1095, 255},
        {YTLBORC, "YTLBORC", QString(), 1500, 640, 2400, 315},
        {YTLALACAK, "YTLALACAK", QString(), 4080, 640, 2400, 315},
        {Label24, "Label24", QStringLiteral("USD"), 240, 1070, 1095, 255},
        {DVZ1BORC, "DVZ1BORC", QString(), 1500, 1040, 2400, 315},
        {DVZ1ALACAK, "DVZ1ALACAK", QString(), 4080, 1040, 2400, 315},
        {Label25, "Label25", QStringLiteral("EURO"), 240, 1470, 1095, 255},
        {DVZ2BORC, "DVZ2BORC", QString(), 1500, 1440, 2400, 315},
        {DVZ2ALACAK, "DVZ2ALACAK", QString(), 4080, 1440, 2400, 315},
    });
    ui::place(TabKontrol1->page(2), {
        {NOTLARTEXT, "NOTLARTEXT", QString(), 120, 120, 9360, 3720},
    });
    ui::place(TabKontrol1->page(3), {
        {Label26, "Label26", QStringLiteral("İskonto Oranı 1"), 240, 270, 1695, 255},
        {ISKTEXT1, "ISKTEXT1", QString(), 2040, 240, 1500, 315},
        {Label27, "Label27", QStringLiteral("İskonto Oranı 2"), 240, 670, 1695, 255},
        {ISKTEXT2, "ISKTEXT2", QString(), 2040, 640, 1500, 315},
        {Label28, "Label28", QStringLiteral("İskonto Oranı 3"), 240, 1070, 1695, 255},
        {ISKTEXT3, "ISKTEXT3", QString(), 2040, 1040, 1500, 315},
    });
    ui::place(this, {
        {YENI, "YENI", QStringLiteral("Yeni"), 120, 120, 1095, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Bul"), 1320, 120, 1095, 375},
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 2520, 120, 1095, 375},
        {SIL, "SIL", QStringLiteral("Sil"), 3720, 120, 1095, 375},
        {CIK, "CIK", QStringLiteral("Çıkış"), 4920, 120, 1095, 375},
        {Knm, "Knm", QString(), 0, 0, 0, 0},
        {DUZENLE, "DUZENLE", QString(), 0, 0, 0, 0},
        {TxtUlke, "TxtUlke", QString(), 0, 0, 0, 0},
        {TxtIl, "TxtIl", QString(), 0, 0, 0, 0},
        {CKD1, "CKD1", QString(), 0, 0, 0, 0},
        {CKD2, "CKD2", QString(), 0, 0, 0, 0},
        {CKD3, "CKD3", QString(), 0, 0, 0, 0},
    });
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true,
             .writing = {KAYDET, SIL, YENI},
             .edits = {MID2TEXT, UNVANTEXT, TAMUNVANTEXT, VDTEXT, VNTEXT, CARITURCOMBO, GRUPCOMBO, PARACOMBO,
                       YETKILITEXT, KDV, ADRTEXT, CmbUlke, ILCOMBO, ILCETEXT, EMAILTEXT, WEBTEXT, TEL1TEXT, TEL2TEXT,
                       FAXTEXT, GSMTEXT, YTLBORC, YTLALACAK, DVZ1BORC, DVZ1ALACAK, DVZ2BORC, DVZ2ALACAK, NOTLARTEXT,
                       ISKTEXT1, ISKTEXT2, ISKTEXT3}});
}

// The boxes' lengths, caret habits, lists and amount patterns.
void CARIKART::styleControls()
{
    // The tabs are chosen by the mouse; the Tab key goes from field to field.
    TabKontrol1->setFocusPolicy(Qt::NoFocus);
    TabKontrol1->tabBar()->setFocusPolicy(Qt::NoFocus);

    MID2TEXT->setMaxLength(10);
    UNVANTEXT->setMaxLength(30);
    // After a save the caret waits in the title, selected: the first key typed
    // over the whole of it begins the next card (emptied as "Yeni" empties
    // it), so the card just saved is never renamed by the next one's title.
    // A key typed within the title corrects the saved card.
    UNVANTEXT->onKeyPress = [this](int& ascii) {
        if (!justSaved_ || ascii < 32) return;
        justSaved_ = false;
        // Typed elsewhere since the save, the clerk is correcting the saved card.
        if (hasUnsavedEdits() || UNVANTEXT->selectedText() != UNVANTEXT->text()) return;
        YENIClick();
    };
    TAMUNVANTEXT->setMaxLength(100);
    VDTEXT->setMaxLength(25);
    VNTEXT->setMaxLength(25);
    YETKILITEXT->setMaxLength(50);
    ADRTEXT->setMaxLength(255);
    ILCETEXT->setMaxLength(25);
    EMAILTEXT->setMaxLength(50);
    WEBTEXT->setMaxLength(50);
    for (ui::TextBox* phone : {TEL1TEXT, TEL2TEXT, FAXTEXT, GSMTEXT}) phone->setMaxLength(17);
    NOTLARTEXT->setMaxLength(255);

    // The contact person and the class, group and currency boxes keep the caret where it is.
    YETKILITEXT->setSelectOnFocus(false);
    for (ui::ComboBox* c : {CARITURCOMBO, GRUPCOMBO, PARACOMBO}) c->setSelectOnFocus(false);
    CmbUlke->setSorted(true);
    ILCOMBO->setSorted(true);
    for (const char* currency : {"YTL", "USD", "EURO"}) PARACOMBO->addItem(QLatin1String(currency));
    fillAsDefault(PARACOMBO, QStringLiteral("YTL"), currencyFilled_);

    for (accounts::AmountField* f : {YTLBORC, YTLALACAK, ISKTEXT1, ISKTEXT2, ISKTEXT3})
        f->setPatternSource([] { return core::SelectAmountFormat(); });
    for (accounts::AmountField* f : {DVZ1BORC, DVZ1ALACAK})
        f->setPatternSource([] { return core::SelectCurrency1AmountFormat(); });
    for (accounts::AmountField* f : {DVZ2BORC, DVZ2ALACAK})
        f->setPatternSource([] { return core::SelectCurrency2AmountFormat(); });
}

// The buttons, the Enter on the code, the caret keeper and the list boxes' checks.
void CARIKART::connectHandlers()
{
    // "Yeni" (the dashboard and the menu press it too) asks before it drops what is typed.
    YENI->onClick = [this] {
        const ui::KeptCaret kept = caret_.keep();
        if (mayDropUnsavedEdits(NewRecordQuestion)) YENIClick();
        else ui::restoreCaret(kept);   // "Hayır": the clerk types on where they were
    };
    StyleButon1->onClick = [] {
        // The card's own search: no caller tag, so every pick comes back here.
        if (auto* list = ui::forms().show<CKARTLIST>()) list->Knm->setText(QString());
    };
    CIK->onClick = [this] { unload(); };
    KAYDET->onClick = [this] { KAYDETClick(); };
    SIL->onClick = [this] { SILClick(); };
    connectEnterWalk();
    // Enter on the code loads its card, or keeps the code for a new one; the
    // clerk goes on with the title either way (a title typed on must not join the code).
    MID2TEXT->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        const bool keptTitle = DUZENLE->text().trimmed().isEmpty() && !UNVANTEXT->text().trimmed().isEmpty();
        // "Hayır" to the question: the card and its code stay, the caret in the code.
        if (!LoadByNumber()) return;
        // A title typed before the code stays; the clerk goes on past it.
        const bool past = keptTitle && DUZENLE->text().trimmed().isEmpty() && !UNVANTEXT->text().trimmed().isEmpty();
        (past ? TAMUNVANTEXT : UNVANTEXT)->setFocus(Qt::TabFocusReason);
    };
    // "Cari Türü" and "Grup" never keep a text that names nothing when left.
    // Each is read as the save reads it: the class by its number, the group by its code.
    CARITURCOMBO->onLostFocus = [this] {
        if (listBoxLeft(CARITURCOMBO, QStringLiteral("Lütfen Cari Türünü Seçiniz"), classOf)) classLeft();
    };
    GRUPCOMBO->onLostFocus = [this] {
        takeTypedOverDefault(GRUPCOMBO, groupFilled_);
        listBoxLeft(GRUPCOMBO, QStringLiteral("Lütfen Cari Grubunu Seçiniz"), groupOf);
        if (GRUPCOMBO->text() != groupFilled_) keepAsChosen(GRUPCOMBO, groupFilled_);
    };
    // A new card's "YTL" is the program's: a currency typed over it wins.
    PARACOMBO->onLostFocus = [this] {
        takeTypedOverDefault(PARACOMBO, currencyFilled_);
        if (const int item = PARACOMBO->itemNamedBy(PARACOMBO->text().trimmed());
            item >= 0 && PARACOMBO->list(item) != PARACOMBO->text())
            PARACOMBO->setText(PARACOMBO->list(item));
        if (PARACOMBO->text() != currencyFilled_) keepAsChosen(PARACOMBO, currencyFilled_);
    };
    CmbUlke->onLostFocus = [this] { countryLeft(); };
    ILCOMBO->onLostFocus = [this] { cityLeft(); };
    // A city added meanwhile is offered at the next visit, the typed text kept.
    ILCOMBO->onGotFocus = [this] {
        if (!citiesOf_) return;
        const QString typed = ILCOMBO->text();
        listCities(*citiesOf_);
        if (ILCOMBO->text() != typed) ILCOMBO->setText(typed);
    };
}

void CARIKART::onLoad()
{
    try {
        TabKontrol1->setTabText(0, QStringLiteral("Detay Bilgileri"));
        TabKontrol1->setTabText(1, QStringLiteral("Devir Bakiyesi"));
        TabKontrol1->setTabText(2, QStringLiteral("Notlar"));
        TabKontrol1->setTabText(3, QStringLiteral("İskontolar"));
        db::Connection& c = core::companyDb();
        fillClasses();
        showHomeCountry();
        core::eachCountryOrAreaName(c, [this](const QString& name) { CmbUlke->addItem(name); });
        citiesOf_.reset();
        fillCities(kHomeCountry);
        noteShownCard();
    } catch (const AppError&) {
        // The company's tables cannot be read: the user logs in anew.
        ui::msgBox(QStringLiteral("Lütfen Şirket Tanımlarınızı Kontrol Ediniz"));
        unload();
        if (QWidget* main = ui::mainWindow()) main->hide();
        ui::forms().unload(QStringLiteral("GIRIS"));
        ui::forms().open(QStringLiteral("GIRIS"));
    }
}

void CARIKART::fillClasses()
{
    CARITURCOMBO->clearList();
    CARITURCOMBO->setText(QString());
    accounts::store::eachOfferedClass(core::companyDb(), [this](const accounts::store::AccountClass& k) {
        CARITURCOMBO->addItem(QString::number(k.Ana_Hs) + QStringLiteral("   ") + k.Hesap_Adi);
    });
}

void CARIKART::showHomeCountry()
{
    CmbUlke->setText(core::countryNameByCode(core::companyDb(), kHomeCountry).value_or(QString()));
    TxtUlke->setText(kHomeCountry);
}

void CARIKART::fillCities(const QString& countryCode)
{
    ILCOMBO->setText(QString());
    listCities(countryCode);
}

void CARIKART::listCities(const QString& countryCode)
{
    // Read once per country while nobody adds a city: thousands of names.
    const quint64 changes = db::tableChanges(QStringLiteral("Plk_Kod_Yi"));
    if (citiesOf_ == countryCode && citiesFilledAt_ == changes) return;
    ILCOMBO->clearList();
    QStringList names;
    core::eachCityNameOf(core::companyDb(), countryCode, [&names](const QString& name) { names.push_back(name); });
    ILCOMBO->addItems(names);
    citiesOf_ = countryCode;
    citiesFilledAt_ = changes;
}

void CARIKART::YENIClick()
{
    fillClasses();
    showHomeCountry();
    for (ui::TextBox* box : {static_cast<ui::TextBox*>(DUZENLE), MID2TEXT, UNVANTEXT, TAMUNVANTEXT, VDTEXT, VNTEXT,
                             YETKILITEXT, WEBTEXT, ADRTEXT, EMAILTEXT, TEL1TEXT, TEL2TEXT, FAXTEXT, GSMTEXT})
        box->setText(QString());
    for (ui::TextBox* box : {YTLALACAK, YTLBORC, DVZ1ALACAK, DVZ1BORC, DVZ2ALACAK, DVZ2BORC}) box->setText(QString());
    NOTLARTEXT->setText(QString());
    for (ui::TextBox* box : {CKD1, CKD2, CKD3}) box->setText(QString());
    basis_.clear();
    // Left over from the card before otherwise, and saved with the new one.
    fillCities(kHomeCountry);
    TxtIl->setText(QString());
    ILCETEXT->setText(QString());
    for (ui::TextBox* box : {ISKTEXT1, ISKTEXT2, ISKTEXT3}) box->setText(QString());
    GRUPCOMBO->clearList();
    GRUPCOMBO->setText(QString());
    groupsClass_.reset();
    keepAsChosen(GRUPCOMBO, groupFilled_);
    fillAsDefault(PARACOMBO, QStringLiteral("YTL"), currencyFilled_);
    KDV->setValue(0);
    justSaved_ = false;
    UNVANTEXT->setFocus(Qt::OtherFocusReason);
    setUnsavedEdits(false);
    noteShownCard();
}

void CARIKART::takeFromShipment(const QString& tag, const QString& typedName, const QString& countryName)
{
    // A new card, so that its save never rewrites the card that was on screen.
    YENIClick();
    Knm->setText(tag);
    UNVANTEXT->setText(typedName);
    // The country of the shipment's line, when it names one; else the home country stays.
    const QString name = countryName.trimmed();
    if (name.isEmpty()) return;
    if (const std::optional<QString> code = core::countryCodeByName(core::companyDb(), name)) {
        CmbUlke->setText(name);
        TxtUlke->setText(*code);
        fillCities(*code);
        TxtIl->setText(QString());
    }
}

void CARIKART::connectEnterWalk()
{
    // Enter walks the card as it reads. Past "Yetkili Adı" it goes over the VAT
    // tick box to the shown page's first field: a space of the address typed
    // next must not toggle the tick. Enter on the tick box (reached by Tab or a
    // click) goes on the same way; each page's last field goes on to "Kaydet".
    const auto ontoThePage = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        if (QWidget* first = firstFieldOfShownPage(); first && first->isVisible())
            first->setFocus(Qt::TabFocusReason);
    };
    YETKILITEXT->onKeyPress = ontoThePage;
    KDV->onKeyPress = ontoThePage;
    for (ui::Control* last : std::initializer_list<ui::Control*>{GSMTEXT, DVZ2ALACAK, ISKTEXT3})
        last->setSuccessor(KAYDET);
}

QWidget* CARIKART::firstFieldOfShownPage() const
{
    switch (TabKontrol1->tab()) {
    case 1: return YTLBORC;
    case 2: return NOTLARTEXT;
    case 3: return ISKTEXT1;
    default: return ADRTEXT;
    }
}

void CARIKART::showClassAndGroup(const QString& classText, const QString& groupText)
{
    CARITURCOMBO->setText(classText);
    fillGroups(classOf(classText));
    GRUPCOMBO->setText(groupText);
    keepAsChosen(GRUPCOMBO, groupFilled_);
}

bool CARIKART::fillGroups(const QString& cls)
{
    GRUPCOMBO->clearList();
    GRUPCOMBO->setText(QString());
    groupsClass_.reset();
    bool number = false;
    const int anaHs = cls.toInt(&number);
    if (number)
        accounts::store::eachGroupOf(core::companyDb(), anaHs, [this](const accounts::store::Group& g) {
            GRUPCOMBO->addItem(g.Grup.trimmed() + QStringLiteral("   ") + g.Grupadi.trimmed());
        });
    groupsClass_ = cls;
    return number;
}

void CARIKART::emptyCardBoxes()
{
    for (ui::TextBox* box : {static_cast<ui::TextBox*>(DUZENLE), UNVANTEXT, TAMUNVANTEXT, VDTEXT, VNTEXT, YETKILITEXT,
                             WEBTEXT, ADRTEXT, EMAILTEXT, TEL1TEXT, TEL2TEXT, FAXTEXT, GSMTEXT})
        box->setText(QString());
    for (ui::TextBox* box : {YTLALACAK, YTLBORC, DVZ1ALACAK, DVZ1BORC, DVZ2ALACAK, DVZ2BORC}) box->setText(QString());
    NOTLARTEXT->setText(QString());
    for (ui::TextBox* box : {CKD1, CKD2, CKD3}) box->setText(QString());
    basis_.clear();
}

namespace {

// A stored number as the card shows it, unformatted: Turkish decimal comma.
QString acctPlainNumber(double v)
{
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString acctPatternOf(core::Currency currency)
{
    switch (currency) {
    case core::Currency::USD: return core::SelectCurrency1AmountFormat();
    case core::Currency::EURO: return core::SelectCurrency2AmountFormat();
    case core::Currency::YTL: break;
    }
    return core::SelectAmountFormat();
}

// A balance box read for the save: empty is 0; text that is no number is error 13.
double acctBoxAmount(const ui::TextBox* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return 0;
    if (const std::optional<double> n = text::parseNumber(t)) return *n;
    throw AppError(err::TypeMismatch, QStringLiteral("%1 sayı değil: %2").arg(box->objectName(), t));
}

}  // namespace

void CARIKART::showOpening(core::Currency currency, const std::optional<accounts::store::OpeningPosting>& p,
                           ui::TextBox* credit, ui::TextBox* debit, ui::TextBox* key)
{
    if (!p) return;
    const QString shown = text::formatNumber(p->amount, acctPatternOf(currency));
    (p->cardCredited ? credit : debit)->setText(shown);
    key->setText(QString::number(p->Kayit_No));
}

bool CARIKART::LoadByNumber()
{
    try {
        // A new card's typing stays as typed, and unsaved, when its code is no card's.
        switch (loadByNumber()) {
        case CodeEntered::TypingKept: return true;
        case CodeEntered::Shown:
            setUnsavedEdits(false);
            return true;
        case CodeEntered::Declined:
            // The card shown stays under its own code; what was typed on it
            // stays unsaved.
            MID2TEXT->setText(shownCode_);
            MID2TEXT->setFocus(Qt::OtherFocusReason);
            MID2TEXT->setSelStart(int(shownCode_.size()));
            return false;
        }
    } catch (const AppError&) {
        // Half a card on screen would be saved over the new key with the card
        // before's class, group and balances: the window starts empty instead.
        YENIClick();
        throw;
    }
    return true;
}

QStringList CARIKART::shownTexts() const
{
    // Every box the clerk types or chooses in but the code; the number boxes
    // by their numbers, as leaving one formats it.
    QStringList texts;
    for (const ui::TextBox* box : {UNVANTEXT, TAMUNVANTEXT, VDTEXT, VNTEXT, YETKILITEXT, ADRTEXT, ILCETEXT, EMAILTEXT,
                                   WEBTEXT, TEL1TEXT, TEL2TEXT, FAXTEXT, GSMTEXT})
        texts << box->text();
    for (const ui::ComboBox* box : {CARITURCOMBO, GRUPCOMBO, PARACOMBO, CmbUlke, ILCOMBO}) texts << box->text();
    for (const ui::TextBox* box : std::initializer_list<const ui::TextBox*>{YTLBORC, YTLALACAK, DVZ1BORC, DVZ1ALACAK,
                                                                              DVZ2BORC, DVZ2ALACAK, ISKTEXT1, ISKTEXT2,
                                                                              ISKTEXT3})
        texts << accounts::shownNumberText(box->text());
    texts << NOTLARTEXT->text() << QString::number(KDV->value());
    return texts;
}

void CARIKART::noteShownCard()
{
    shownTexts_ = shownTexts();
    shownCode_ = MID2TEXT->text();
    loaded_.reset();
    if (DUZENLE->text().trimmed().isEmpty()) return;
    try {
        loaded_ = cardInBoxes();
    } catch (const AppError&) {
        // Not readable as the save reads it: the save writes the whole row.
    }
}

bool CARIKART::mayLeaveShownCard()
{
    if (readOnly() || shownTexts() == shownTexts_) return true;
    return ui::msgBox(accounts::OtherCardQuestion, ui::Buttons::YesNo) == ui::Answer::Yes;
}

CARIKART::CodeEntered CARIKART::loadByNumber()
{
    db::Connection& c = core::companyDb();
    const std::optional<accounts::store::LoadedCard> found =
        accounts::store::loadCard(c, core::SqlQuote(MID2TEXT->text().trimmed()));
    if (!found) {
        // A new card typed so far keeps everything typed (a title typed first, the
        // title a shipment handed over) and carries the code. A stored card on
        // screen becomes a new card with the code: its values were the stored card's.
        if (DUZENLE->text().trimmed().isEmpty()) return CodeEntered::TypingKept;
        if (!mayLeaveShownCard()) return CodeEntered::Declined;
        emptyCardBoxes();
        noteShownCard();
        return CodeEntered::Shown;
    }
    const accounts::store::Account& a = found->card;
    if (a.MID1 == accounts::store::RetailSalesAccount) {
        ui::msgBox(QStringLiteral("Perakende Satışlar Hesabı Düzenlenemez"));
        return CodeEntered::Shown;
    }
    if (!mayLeaveShownCard()) return CodeEntered::Declined;
    // Read before any box changes: a class or group without its row stops here.
    const QString cls = accounts::store::classText(c, a.Ana_Hs);
    const QString grp = accounts::store::groupText(c, a.Ana_Hs, a.Grupkod);
    for (ui::TextBox* box : {CKD1, CKD2, CKD3}) box->setText(QString());
    DUZENLE->setText(a.MID1);
    MID2TEXT->setText(a.MID2);
    UNVANTEXT->setText(a.UNVAN);
    TAMUNVANTEXT->setText(a.TAMUNVAN);
    YETKILITEXT->setText(a.YETKILI);
    ADRTEXT->setText(a.Adres);
    TxtIl->setText(a.Sehir);
    WEBTEXT->setText(a.Web);
    ILCETEXT->setText(a.Ilce);
    TEL1TEXT->setText(a.Tel1);
    TEL2TEXT->setText(a.Tel2);
    FAXTEXT->setText(a.Fax);
    GSMTEXT->setText(a.Gsm);
    EMAILTEXT->setText(a.email);
    VDTEXT->setText(a.Vergi_D);
    VNTEXT->setText(a.Vergi_No);
    NOTLARTEXT->setText(a.Not);
    KDV->setValue(a.KDV);
    ISKTEXT1->setText(acctPlainNumber(a.isk1));
    ISKTEXT2->setText(acctPlainNumber(a.isk2));
    ISKTEXT3->setText(acctPlainNumber(a.isk3));
    PARACOMBO->setText(a.Para_Birim);
    keepAsChosen(PARACOMBO, currencyFilled_);
    TxtUlke->setText(a.Ulke);
    showClassAndGroup(cls, grp);
    for (ui::TextBox* box : {YTLALACAK, YTLBORC, DVZ1ALACAK, DVZ1BORC, DVZ2ALACAK, DVZ2BORC})
        box->setText(QStringLiteral("0"));
    showOpening(core::Currency::YTL, found->openings[core::Currency::YTL], YTLALACAK, YTLBORC, CKD1);
    if (const std::optional<QString> country = core::countryNameByCode(c, a.Ulke)) CmbUlke->setText(*country);
    ILCOMBO->setText(core::cityNameByCode(c, a.Sehir).value_or(QString()));
    showOpening(core::Currency::USD, found->openings[core::Currency::USD], DVZ1ALACAK, DVZ1BORC, CKD2);
    showOpening(core::Currency::EURO, found->openings[core::Currency::EURO], DVZ2ALACAK, DVZ2BORC, CKD3);
    basis_ = found->basis;
    justSaved_ = false;
    noteShownCard();
    return CodeEntered::Shown;
}

void CARIKART::KAYDETClick()
{
    if (!boxesAccepted()) return;
    std::optional<accounts::store::CardSave> card = cardOnScreen();
    if (!card) return;
    const std::optional<accounts::store::SavedCard> saved = saveShowingRefusals(*card);
    if (!saved) return;
    showSaved(*saved);
    // The caret waits where the window opens, in the title (selected): never
    // on "Kaydet", whose Enter would save this card again.
    justSaved_ = true;
    if (UNVANTEXT->isVisible()) UNVANTEXT->setFocus(Qt::OtherFocusReason);
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));

    // A caller's tag (the shipment's "SfrGnd", "SfrAlc"): values {code, title}.
    ui::deliverPick(codeName(), Knm->text(), {saved->MID2, saved->UNVAN});
}

bool CARIKART::boxesAccepted()
{
    const struct {
        QWidget* box;
        QString text;
        const char* message;
    } required[] = {
        {TAMUNVANTEXT, TAMUNVANTEXT->text(), "Lütfen Tam Cari Ünvanını Giriniz"},
        {CARITURCOMBO, CARITURCOMBO->text(), "Lütfen Cari Türünü Seçiniz"},
        {GRUPCOMBO, GRUPCOMBO->text(), "Lütfen Cari Grubunu Seçiniz"},
        {PARACOMBO, PARACOMBO->text(), "Lütfen Kullanılacak Para Birimini Seçiniz"},
    };
    for (const auto& r : required)
        if (r.text.trimmed().isEmpty()) {
            ui::msgBox(QString::fromUtf8(r.message));
            r.box->setFocus(Qt::OtherFocusReason);
            return false;
        }

    // Discounts are percentages: a rate from 0 to 100 (empty is 0).
    for (ui::TextBox* box : {ISKTEXT1, ISKTEXT2, ISKTEXT3})
        if (!box->text().trimmed().isEmpty() && !text::percentage(box->text())) {
            ui::msgBox(QStringLiteral("Lütfen Geçerli Bir İskonto Oranı Giriniz (0 - 100)"));
            TabKontrol1->setTab(3);
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }

    // The city shown is the city stored: a name its country lacks has no code,
    // and a save would keep the card without it while "İl" still shows it.
    // A city added in "Şehir Bilgileri" since "İl" was left is found now.
    if (!ILCOMBO->text().trimmed().isEmpty() && TxtIl->text().trimmed().isEmpty())
        TxtIl->setText(core::findCity(core::companyDb(), TxtUlke->text(), ILCOMBO->text().trimmed()).value_or(QString()));
    if (!ILCOMBO->text().trimmed().isEmpty() && TxtIl->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Seçilen Şehir Tanımı Bulunamadı."));
        TabKontrol1->setTab(0);
        ILCOMBO->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

std::optional<accounts::store::CardSave> CARIKART::cardOnScreen()
{
    accounts::store::CardSave s;
    const std::optional<accounts::store::Account> card = cardInBoxes();
    if (!card) {
        ui::msgBox(QStringLiteral("Lütfen Cari Türünü Seçiniz"));
        CARITURCOMBO->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    s.card = *card;
    s.DUZENLE = DUZENLE->text();
    for (int i = 0; i < accounts::store::kCurrencies; ++i)
        s.balances[size_t(i)] = {acctBoxAmount(debitBoxes()[i]), acctBoxAmount(creditBoxes()[i]),
                                 entryBoxes()[i]->text()};
    s.basis = basis_;
    s.loaded = loaded_;
    return s;
}

std::optional<accounts::store::Account> CARIKART::cardInBoxes() const
{
    accounts::store::Account a;
    a.MID2 = MID2TEXT->text();
    a.UNVAN = UNVANTEXT->text();
    a.TAMUNVAN = TAMUNVANTEXT->text();
    a.YETKILI = YETKILITEXT->text();
    a.Ulke = TxtUlke->text();
    a.Adres = ADRTEXT->text();
    a.Sehir = TxtIl->text();
    a.Ilce = ILCETEXT->text();
    a.Tel1 = TEL1TEXT->text();
    a.Tel2 = TEL2TEXT->text();
    a.Fax = FAXTEXT->text();
    a.Gsm = GSMTEXT->text();
    a.email = EMAILTEXT->text();
    const QString cls = classOf(CARITURCOMBO->text());
    bool classNumber = false;
    a.Ana_Hs = cls.toInt(&classNumber);
    if (!classNumber) return std::nullopt;
    a.Vergi_D = VDTEXT->text();
    a.Vergi_No = VNTEXT->text();
    a.Not = NOTLARTEXT->text();
    a.KDV = KDV->value() == 1 ? 1 : 0;
    a.isk1 = acctBoxAmount(ISKTEXT1);
    a.isk2 = acctBoxAmount(ISKTEXT2);
    a.isk3 = acctBoxAmount(ISKTEXT3);
    a.Grupkod = GRUPCOMBO->text().trimmed().left(2);
    a.Para_Birim = PARACOMBO->text();
    a.Web = WEBTEXT->text();
    return a;
}

std::optional<accounts::store::SavedCard> CARIKART::saveShowingRefusals(const accounts::store::CardSave& s)
{
    try {
        return accounts::store::saveCard(core::companyDb(), s);
    } catch (const core::PostingRefused& e) {
        // The ledger's refusal, or the card changed at another workstation: said
        // in the box it concerns (the amounts are on "Devir Bakiyesi").
        namespace f = core::field;
        const core::RefusalBoxes boxes{{f::AmountLocal, YTLBORC},      {f::AmountCurrency1, DVZ1BORC},
                                       {f::AmountCurrency2, DVZ2BORC}, {f::Debit, CARITURCOMBO},
                                       {f::Credit, CARITURCOMBO}};
        if (QWidget* box = boxes.value(e.refusal.field); box && TabKontrol1->isAncestorOf(box)) TabKontrol1->setTab(1);
        core::showRefusal(this, e.refusal, boxes);
    } catch (const accounts::store::DuplicateCode& e) {
        MID2TEXT->setText(e.code);
        ui::msgBox(e.text);
        // The clerk corrects the code where it stands, never on "Kaydet".
        if (MID2TEXT->isVisible()) MID2TEXT->setFocus(Qt::OtherFocusReason);
    } catch (const accounts::store::CardRefused& e) {
        ui::msgBox(e.text);
        using F = accounts::store::CardField;
        const int cur = std::clamp(int(e.currency), 0, accounts::store::kCurrencies - 1);
        QWidget* const box = e.field == F::Class    ? static_cast<QWidget*>(CARITURCOMBO)
                             : e.field == F::Group  ? static_cast<QWidget*>(GRUPCOMBO)
                             : e.field == F::Debit  ? static_cast<QWidget*>(debitBoxes()[cur])
                             : e.field == F::Credit ? static_cast<QWidget*>(creditBoxes()[cur])
                                                    : static_cast<QWidget*>(PARACOMBO);
        box->setFocus(Qt::OtherFocusReason);
    }
    return std::nullopt;
}

void CARIKART::showSaved(const accounts::store::SavedCard& saved)
{
    MID2TEXT->setText(saved.MID2);
    DUZENLE->setText(saved.MID1);
    for (int i = 0; i < accounts::store::kCurrencies; ++i) entryBoxes()[i]->setText(saved.entries[size_t(i)]);
    basis_ = saved.basis;   // the next save of the card on screen rewrites what this one wrote
    for (ui::TextBox* box : {YTLBORC, YTLALACAK, DVZ1BORC, DVZ1ALACAK, DVZ2BORC, DVZ2ALACAK})
        if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));
    setUnsavedEdits(false);
    noteShownCard();
}

std::array<ui::TextBox*, accounts::store::kCurrencies> CARIKART::debitBoxes() const { return {YTLBORC, DVZ1BORC, DVZ2BORC}; }
std::array<ui::TextBox*, accounts::store::kCurrencies> CARIKART::creditBoxes() const { return {YTLALACAK, DVZ1ALACAK, DVZ2ALACAK}; }
std::array<ui::TextBox*, accounts::store::kCurrencies> CARIKART::entryBoxes() const { return {CKD1, CKD2, CKD3}; }

void CARIKART::SILClick()
{
    accounts::deleteLoadedCard<accounts::store::CardInUse>(
        DUZENLE->text().trimmed(),
        QStringLiteral("Seçilen Hesap ve ilgili tüm cari kayıtlar silinecektir. Devam Edilsin mi?"),
        [this](const QString& mid1) { return accounts::store::deleteCard(core::companyDb(), mid1, basis_.isEmpty() ? nullptr : &basis_); }, YENI);
}

bool CARIKART::listBoxLeft(ui::ComboBox* box, const QString& message, QString (*codeOf)(const QString&))
{
    const QString typed = box->text();
    if (typed.trimmed().isEmpty()) return true;
    // The code an item of the list has, as typed ("120") or shown ("01  Genel"): kept as it is.
    const QString code = codeOf(typed);
    for (int i = 0; i < box->listCount(); ++i)
        if (codeOf(box->list(i)) == code) return true;
    const int item = box->itemNamedBy(typed.trimmed());
    if (item >= 0) {
        if (box->list(item) != typed) box->setText(box->list(item));
        return true;
    }
    // Left for a button: "Kaydet" says it by its own refusal, "Yeni" empties it.
    if (dynamic_cast<ui::Button*>(QApplication::focusWidget()) || typed == unnamedSaid_) return true;
    unnamedSaid_ = typed;
    ui::msgBox(message);
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus(Qt::OtherFocusReason);
        // The text that names nothing stands selected: a correction typed at
        // once takes its place instead of joining it.
        box->setSelStart(0);
        box->setSelLength(int(box->text().size()));
    }
    return false;
}

void CARIKART::classLeft()
{
    // Only a changed class sets the group back to the default: tabbing through a
    // card keeps the group it was saved with. A text that names no class leaves
    // the group empty; the save asks for both.
    const QString cls = classOf(CARITURCOMBO->text());
    if (groupsClass_ && *groupsClass_ == cls) return;
    keepAsChosen(GRUPCOMBO, groupFilled_);
    if (fillGroups(cls)) fillAsDefault(GRUPCOMBO, kDefaultGroup, groupFilled_);
}

void CARIKART::countryLeft()
{
    const QString name = CmbUlke->text().trimmed();
    const std::optional<QString> code =
        name.isEmpty() ? std::nullopt : core::countryCodeByName(core::companyDb(), name);
    if (!code) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Bir Kayıt Seçiniz"));
        CmbUlke->setText(QString());
        return;
    }
    TxtUlke->setText(*code);
    // The city stays when the new country has a city of exactly that name, and
    // its code is then that country's; otherwise city and code go.
    const QString city = ILCOMBO->text();
    fillCities(*code);
    bool kept = false;
    for (int i = 0; i < ILCOMBO->listCount() && !kept; ++i) kept = !city.isEmpty() && ILCOMBO->list(i) == city;
    if (kept) {
        ILCOMBO->setText(city);
        TxtIl->setText(core::findCity(core::companyDb(), *code, city.trimmed()).value_or(QString()));
    } else {
        TxtIl->setText(QString());
    }
}

void CARIKART::cityLeft()
{
    const QString name = ILCOMBO->text().trimmed();
    const std::optional<QString> code =
        name.isEmpty() ? std::nullopt : core::findCity(core::companyDb(), TxtUlke->text(), name);
    if (!code) {
        ui::msgBox(QStringLiteral("Seçilen Şehir Tanımı Bulunamadı."));
        TxtIl->setText(QString());
        return;
    }
    TxtIl->setText(*code);
}
