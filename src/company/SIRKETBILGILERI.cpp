/*
 * Shows the open company's settings (decimal counts, currencies, VAT rates, units, document data)
 * and writes them back to its database. Activation posts Return to the code box, whose handler
 * runs loadSettings(); showSettings() then fills the boxes from one snapshot and keeps basis_ and
 * loadedDocumentData_, which save() hands on with the new values. Added rates and units stay in
 * the lists until a save, while deletions go to the database at once. DATAYOL, set by a load,
 * decides through editedDatabase() which file the deletions and the save work on.
 */
#include "company/SIRKETBILGILERI.h"

#include "core/doorrefusal.h"

#include <QDate>
#include <QDir>

#include "company/saveunit.h"
#include "company/store.h"
#include "company/store_files.h"
#include "company/templates.h"
#include "company/windows.h"
#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "core/clock.h"

namespace {

// A number's plain text: 3 for "03", 1,5 for "1,5".
QString plainNumber(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

// The highest rate accepted, itself included. addRate() and save() both test against it, and it is
// also the largest whole number that fits the two characters KDVTEXT takes.
constexpr double MaxVatRate = 99;

}  // namespace

// The controls have to be placed first, because the three steps after it work through the control
// pointers.
SIRKETBILGILERI::SIRKETBILGILERI() : Form(QStringLiteral("SIRKETBILGILERI"))
{
    placeControls();
    styleControls();
    setUpDigitBoxes();
    connectHandlers();
    declare({.left = 30, .top = 30, .sendsBackdropBack = true,
             .writing = {KAYDET, XPButon1, XPButon2, XPButon3, XPButon4}});
}

// The controls where the window shows them.
void SIRKETBILGILERI::placeControls()
{
    setCaption(QStringLiteral("Şirket Bilgileri"));
    setBackColor(ui::color(0x00C5E8EBu));
    setFormSize(9870, 8760);
    setEnterNavigation(false);
    ui::place(this, {
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 120, 120, 1215, 435},
        {CIK, "CIK", QStringLiteral("Çıkış"), 1335, 120, 1215, 435},
        {StyleButon2, "StyleButon2", QStringLiteral("Yardım"), 2550, 120, 1215, 435},
        {xxx, "xxx", QStringLiteral("X"), 9400, -400, 255, 255},
        {Label1, "Label1", QStringLiteral("Şirket Kodu"), 120, 720, 2580, 285},
        {CODETEXT, "CODETEXT", QString(), 2760, 720, 1815, 315},
        {Label2, "Label2", QStringLiteral("Şirket Adı"), 120, 1080, 2580, 285},
        {ADTEXT, "ADTEXT", QString(), 2760, 1080, 4815, 315},
        {Label3, "Label3", QStringLiteral("Dönemi"), 120, 1440, 2580, 285},
        {DONEM, "DONEM", QString(), 2760, 1440, 915, 315},
        {Label4, "Label4", QStringLiteral("Fatura Şablon Dosyası"), 120, 1800, 2580, 285},
        {TxtFtr, "TxtFtr", QString(), 2760, 1800, 5415, 315},
        {XPButon5, "XPButon5", QStringLiteral("Seç"), 8220, 1780, 735, 355},
        {Label5, "Label5", QStringLiteral("TL. Tutar Kuruş Hanesi"), 120, 2280, 2580, 285},
        {TUTARKRSTEXT, "TUTARKRSTEXT", QString(), 2760, 2280, 435, 315},
        {Label6, "Label6", QStringLiteral("TL. Fiyat Kuruş Hanesi"), 120, 2640, 2580, 285},
        {FIYATKRSTEXT, "FIYATKRSTEXT", QString(), 2760, 2640, 435, 315},
        {Label7, "Label7", QStringLiteral("Döviz 1 Tutar Kuruş Hanesi"), 120, 3000, 2580, 285},
        {DVZ1TUTARTEXT, "DVZ1TUTARTEXT", QString(), 2760, 3000, 435, 315},
        {Label8, "Label8", QStringLiteral("Döziv 1 Fiyat Kuruş Hanesi"), 120, 3360, 2580, 285},
        {DVZ1FYTTEXT, "DVZ1FYTTEXT", QString(), 2760, 3360, 435, 315},
        {Label9, "Label9", QStringLiteral("Döviz 2 Tutar Kuruş Hanesi"), 120, 3720, 2580, 285},
        {DVZ2TUTARTEXT, "DVZ2TUTARTEXT", QString(), 2760, 3720, 435, 315},
        {Label10, "Label10", QStringLiteral("Döziv 2 Fiyat Kuruş Hanesi"), 120, 4080, 2580, 285},
        {DVZ2FYTTEXT, "DVZ2FYTTEXT", QString(), 2760, 4080, 435, 315},
        {Label11, "Label11", QStringLiteral("Miktarda Kusurat"), 120, 4440, 2580, 285},
        {MKTRKSR, "MKTRKSR", QString(), 2760, 4440, 435, 315},
        {Label12, "Label12", QStringLiteral("Varsayılan Para Birimi"), 3300, 2280, 2580, 285},
        {PARACOMBO, "PARACOMBO", QString(), 5940, 2280, 1215, 315},
        {Label13, "Label13", QStringLiteral("Kullanılacak 1.Döviz Birimi"), 3300, 2640, 2580, 285},
        {DVZ1COMBO, "DVZ1COMBO", QString(), 5940, 2640, 1215, 315},
        {Label14, "Label14", QStringLiteral("Kullanılacak 2.Döviz Birimi"), 3300, 3000, 2580, 285},
        {DVZ2COMBO, "DVZ2COMBO", QString(), 5940, 3000, 1215, 315},
        {Label15, "Label15", QStringLiteral("U-Net"), 120, 4920, 2580, 285},
        {TxtUnet, "TxtUnet", QString(), 2760, 4920, 2235, 315},
        {Label16, "Label16", QStringLiteral("İcmal Belgesi Türü"), 120, 5280, 2580, 285},
        {TxtIcmTur, "TxtIcmTur", QString(), 2760, 5280, 2235, 315},
        {Label17, "Label17", QStringLiteral("İcmal Belgesi No."), 120, 5640, 2580, 285},
        {TxtBelNo, "TxtBelNo", QString(), 2760, 5640, 2235, 315},
        {Label18, "Label18", QStringLiteral("Firma Yetki Belgesi"), 120, 6000, 2580, 285},
        {TxtFirmBel, "TxtFirmBel", QString(), 2760, 6000, 2235, 315},
        {Label19, "Label19", QStringLiteral("Yetki Belge No."), 120, 6360, 2580, 285},
        {TxtYetNo, "TxtYetNo", QString(), 2760, 6360, 2235, 315},
        {Label20, "Label20", QStringLiteral("Yetki Tarihi"), 120, 6720, 2580, 285},
        {DtYet, "DtYet", QString(), 2760, 6720, 1455, 315},
        {Label21, "Label21", QStringLiteral("İcmal Türü"), 120, 7080, 2580, 285},
        {Frame1, "Frame1", QString(), 2760, 7080, 1455, 435},
        {Label22, "Label22", QStringLiteral("Kullanılacak Kdv Oranları"), 5160, 3480, 2400, 285},
        {KDVTEXT, "KDVTEXT", QString(), 5160, 3780, 615, 315},
        {XPButon1, "XPButon1", QStringLiteral("Ekle"), 5820, 3760, 675, 355},
        {XPButon2, "XPButon2", QStringLiteral("Sil"), 6540, 3760, 675, 355},
        {KDVLER, "KDVLER", QString(), 5160, 4200, 2055, 1695},
        {Label23, "Label23", QStringLiteral("Kullanılacak Birimler"), 7620, 3480, 2040, 285},
        {BRMTEXT, "BRMTEXT", QString(), 7620, 3780, 855, 315},
        {XPButon3, "XPButon3", QStringLiteral("Ekle"), 8520, 3760, 675, 355},
        {XPButon4, "XPButon4", QStringLiteral("Sil"), 8520, 4200, 675, 355},
        {BRMLER, "BRMLER", QString(), 7620, 4620, 1575, 1695},
        {DATAYOL, "DATAYOL", QString(), 0, 0, 0, 0},
    });
    // These two are placed inside Frame1, so their positions count from the frame's corner: the
    // second one ends at 720 + 555 = 1275, within the frame's width of 1455.
    ui::place(Frame1, {
        {OpicmF, "OpicmF", QStringLiteral("F"), 120, 120, 555, 255},
        {OpicmT, "OpicmT", QStringLiteral("T"), 720, 120, 555, 255},
    });
}

// The locked boxes, the lengths, the template dialog and the grey path box.
void SIRKETBILGILERI::styleControls()
{
    // The choice before the first load; documentData() gathers it as icmal_Tur 0.
    OpicmT->setValue(true);
    xxx->hide();   // placed above the window's edge: never seen, only pressed by code
    for (ui::TextBox* b : std::initializer_list<ui::TextBox*>{CODETEXT, ADTEXT, DONEM, DATAYOL})
        b->setLocked(true);
    for (ui::ComboBox* c : {PARACOMBO, DVZ1COMBO, DVZ2COMBO})
        c->setLocked(true);
    for (ui::TextBox* b : {TxtFtr, KDVTEXT, BRMTEXT})
        b->setSelectOnFocus(false);
    // Two characters hold whole rates up to 99. A longer one such as "1,5" cannot be typed here,
    // but the list still shows it when the database holds it.
    KDVTEXT->setMaxLength(2);
    KDVTEXT->setAlignment(Qt::AlignRight);
    BRMTEXT->setMaxLength(6);
    LOGOAC.DialogTitle = QStringLiteral("Lütfen Şablon Dosyasını seçiniz");
    LOGOAC.Filter = company::templateFilter();
    // The template path box is grey: the system's scroll-bar colour.
    QPalette grey = TxtFtr->palette();
    grey.setColor(QPalette::Base, ui::color(0x80000000u));
    TxtFtr->setPalette(grey);
}

// The decimal-count boxes: two digits, bold, a count that is no number made 2.
void SIRKETBILGILERI::setUpDigitBoxes()
{
    for (ui::TextBox* b : digitBoxes()) {
        b->setMaxLength(2);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // A count that is no number becomes 2, the usual number of decimals.
        b->onLostFocus = [b] {
            // "03" is rewritten as "3", and text that cannot be read as a number becomes "2". A
            // negative count is a number and stays in the box; save() is what refuses it.
            const auto n = text::parseNumber(b->text());
            b->setText(n ? plainNumber(*n) : QStringLiteral("2"));
        };
    }
}

void SIRKETBILGILERI::connectHandlers()
{
    // Return also arrives here without the user, posted by onActivate(), so this handler is the
    // window's way of loading. Setting the key to 0 uses it up.
    CODETEXT->onKeyPress = [this](int& key) {
        if (key == ui::key::Return) {
            key = 0;
            loadSettings();
        }
    };
    // setYetkiDate() raises settingDate_ while it fills the picker. Without that test, loading a
    // company that has no date would mark today's date as entered, and the next save would store
    // it.
    DtYet->onChange = [this] {
        if (!settingDate_)
            yetkiDateSet_ = true;
    };
    // Choosing the day already shown sets the date too.
    company::onDayChosen(DtYet, this, [this] { yetkiDateSet_ = true; });
    XPButon5->onClick = [this] {
        // An empty result means nothing was chosen, and the earlier path stays. The file itself is
        // only worked on in save().
        const QString chosen = LOGOAC.ShowOpen(this);
        if (!chosen.isEmpty())
            TxtFtr->setText(chosen);
    };
    KAYDET->onClick = [this] { save(); };
    CIK->onClick = [this] { unload(); };
    xxx->onClick = [this] { unload(); };
    XPButon1->onClick = [this] { addRate(); };
    XPButon2->onClick = [this] { deleteRate(); };
    XPButon3->onClick = [this] { addUnit(); };
    XPButon4->onClick = [this] { deleteUnit(); };
}

// The order is a contract: showSettings() pairs these boxes by index with the stored values, and
// save() gathers the digits in the same order. A box moved or added here must move in those places
// too, or a count ends up under another setting.
QList<ui::TextBox*> SIRKETBILGILERI::digitBoxes() const
{
    return {TUTARKRSTEXT, FIYATKRSTEXT, DVZ1TUTARTEXT, DVZ1FYTTEXT, DVZ2TUTARTEXT, DVZ2FYTTEXT, MKTRKSR};
}

// The lists are emptied before filling so that a second load does not double the codes. The combos
// stay blank until showSettings() puts the stored currencies in.
void SIRKETBILGILERI::onLoad()
{
    for (ui::ComboBox* c : {PARACOMBO, DVZ1COMBO, DVZ2COMBO}) {
        c->clearList();
        for (const char* code : {"YTL", "USD", "EURO"})
            c->addItem(QLatin1String(code));
        c->setText(QString());
    }
    bringToFront();
}

void SIRKETBILGILERI::onActivate()
{
    // The session's company is taken only when the box is blank, so a code already shown stays.
    if (CODETEXT->text().trimmed().isEmpty())
        CODETEXT->setText(core::session().CompanyName);
    // With no code there is nothing to load. Otherwise each activation posts Return, so the
    // settings are read again then, not just the first time.
    if (!CODETEXT->text().trimmed().isEmpty()) {
        CODETEXT->setFocus();
        ui::postKey(CODETEXT, Qt::Key_Return);
    }
}

// Runs whether or not anything was saved. An error while the formats are read is swallowed, so it
// does not get in the way of closing.
void SIRKETBILGILERI::onUnload(bool&)
{
    // The patterns follow the digits saved; a company without them keeps the old ones.
    ui::ignoreErrors([] { core::LoadNumberFormats(); });
}

// Gives the database that deletions and the save write to. DATAYOL is blank until a load has
// succeeded, and then the session's open company is meant; after that it holds a name such as
// "ABC.MDB" for the code ABC, looked up in the company folder. A file that is not found throws
// instead of falling back to the open company.
db::Connection& SIRKETBILGILERI::editedDatabase()
{
    const QString file = DATAYOL->text().trimmed();
    if (file.isEmpty())
        return core::companyDb();
    const QString found = company::findFile(company::companyFolder(), file);
    if (found.isEmpty())
        throw AppError(err::DatabaseFileNotFound, QStringLiteral("Şirket veritabanı bulunamadı: %1").arg(file));
    return db::Connection::open(db::connectionString(found));
}

// Shows a stored date, or today's when there is none. The picker cannot look empty, so
// yetkiDateSet_ carries the difference, and documentData() leaves the date out while it is false.
// The flag is set last, from the argument alone.
void SIRKETBILGILERI::setYetkiDate(const std::optional<QDate>& date)
{
    settingDate_ = true;
    DtYet->setValue(date ? *date : core::today());
    settingDate_ = false;
    yetkiDateSet_ = date.has_value();
}

// Reads the session's open company whatever the code box says; the record then replaces the code
// shown.
void SIRKETBILGILERI::loadSettings() { showSettings(core::companyDb()); }

void SIRKETBILGILERI::showSettings(db::Connection& c)
{
    namespace store = company::store;
    // What the window shows and what its save stands on, in one snapshot.
    store::SettingsShown shown = store::readSettings(c);
    core::afterLoad();
    const std::optional<store::Company>& company = shown.company;
    // Checked before any box, DATAYOL or basis_ is touched, so a failed load leaves the window as
    // it was.
    if (!company)
        throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı bulunamadı."));
    CODETEXT->setText(company->SIRKETCODE);
    ADTEXT->setText(company->SIRKETAD);
    DONEM->setText(company->DONEM);
    (company->icmal_Tur == 1 ? OpicmF : OpicmT)->setValue(true);
    // From here on editedDatabase() looks for this file, so it must follow the code just shown.
    DATAYOL->setText(CODETEXT->text() + QStringLiteral(".MDB"));
    // Only the basis is moved out; company still refers into shown and is read further down.
    basis_ = std::move(shown.basis);
    // Without a currency row the digit boxes and combos keep what they held. The user is warned,
    // and the rest of the window is still filled.
    if (const auto& settings = shown.currency) {
        // Same order as digitBoxes(), since the loop pairs the two lists by index.
        const QStringList digits = {settings->TUTARKURUS,     settings->FIYATKURUS,     settings->DVZ1TUTARKURUS,
                                    settings->DVZ1FIYATKURUS, settings->DVZ2TUTARKURUS, settings->DVZ2FIYATKURUS,
                                    settings->MIKTARKSR};
        const QList<ui::TextBox*> boxes = digitBoxes();
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(digits[i]);
        PARACOMBO->setText(settings->PARABIRIM);
        DVZ1COMBO->setText(settings->DVZ1BIRIM);
        DVZ2COMBO->setText(settings->DVZ2BIRIM);
    } else {
        ui::msgBox(QStringLiteral("Dikkat! Cari Parametreler Tanımlanmamış"), ui::Buttons::Ok, ui::Icon::Critical);
    }
    fillLists(shown.vatRates, shown.units);
    TxtUnet->setText(company->U_Net);
    TxtIcmTur->setText(company->icmal_Belge);
    TxtBelNo->setText(company->icmal_Belge_No);
    TxtFirmBel->setText(company->Yetki_Belgesi);
    TxtYetNo->setText(company->Yetki_No);
    setYetkiDate(company->Yetki_Tarihi);
    // Taken from the boxes, not from the record read, so that it has the same trimmed form a save
    // gathers and an untouched box compares equal. It has to come after all the document fields,
    // the date and the option button are set.
    loadedDocumentData_ = documentData();
}

// Gathers only the document fields; the other members of the record stay at their defaults. It
// runs after a load and again in save(), which passes both results on.
company::store::Company SIRKETBILGILERI::documentData() const
{
    company::store::Company d;
    d.U_Net = TxtUnet->text().trimmed();
    d.icmal_Belge = TxtIcmTur->text().trimmed();
    d.icmal_Belge_No = TxtBelNo->text().trimmed();
    d.Yetki_Belgesi = TxtFirmBel->text().trimmed();
    d.Yetki_No = TxtYetNo->text().trimmed();
    if (yetkiDateSet_)
        d.Yetki_Tarihi = DtYet->value();
    // The reverse of showSettings(): 1 selects OpicmF, and any other stored value shows as OpicmT
    // and is gathered as 0.
    d.icmal_Tur = OpicmF->value() ? 1 : 0;
    return d;
}

void SIRKETBILGILERI::fillLists(const QList<double>& rates, const QStringList& units)
{
    KDVLER->clear();
    // An empty list is only warned about; the window stays usable, so the first rates can be
    // entered.
    if (rates.isEmpty())
        ui::msgBox(QStringLiteral("Dikkat! Kdv Tanımlamaları Yapılmamış"), ui::Buttons::Ok, ui::Icon::Critical);
    // The list holds text, such as "1,5" for 1.5, and deleteRate() and save() parse it back into
    // numbers.
    for (double rate : rates)
        KDVLER->addItem(plainNumber(rate));

    if (units.isEmpty())
        ui::msgBox(QStringLiteral("Dikkat! Birim Tanımlamaları Yapılmamış"), ui::Buttons::Ok, ui::Icon::Critical);
    BRMLER->clear();
    for (const QString& unit : units)
        BRMLER->addItem(unit);
}

// Adds the typed rate to the list only; save() writes it.
void SIRKETBILGILERI::addRate()
{
    const auto rate = text::parseNumber(KDVTEXT->text());
    if (!rate || *rate < 0 || *rate > MaxVatRate) {
        ui::msgBox(QStringLiteral("Lütfen Sayısal Değer Giriniz"));
        KDVTEXT->setFocus();
        return;
    }
    // Compared as numbers, not as text, so "08" is refused when 8 is already listed.
    for (int i = 0; i < KDVLER->listCount(); ++i) {
        if (text::parseNumber(KDVLER->list(i)) == rate) {
            ui::msgBox(QStringLiteral("Bu Kdv Oranı Zaten Eklenmiş"));
            return;
        }
    }
    KDVLER->addItem(plainNumber(*rate));
    KDVTEXT->clear();
}

void SIRKETBILGILERI::addUnit()
{
    const QString unit = BRMTEXT->text().trimmed();
    if (unit.isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Birim Giriniz."));
        BRMTEXT->setFocus();
        return;
    }
    // An exact comparison, upper and lower case included: "Kg" and "KG" count as two units.
    for (int i = 0; i < BRMLER->listCount(); ++i) {
        if (BRMLER->list(i) == unit) {
            ui::msgBox(QStringLiteral("Bu Birim Zaten Eklenmiş"));
            return;
        }
    }
    BRMLER->addItem(unit);
    BRMTEXT->clear();
}

// Unlike addRate(), this takes effect without a save. The database comes first: if the deletion
// throws, the rate is still in the list.
void SIRKETBILGILERI::deleteRate()
{
    const int i = KDVLER->listIndex();
    if (i < 0) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    // A row that cannot be read as a number has no rate to delete in the database and only leaves
    // the list.
    const auto rate = text::parseNumber(KDVLER->list(i));
    if (rate)
        company::store::deleteVatRate(editedDatabase(), *rate, &basis_);
    KDVLER->removeItem(i);
    ui::msgBox(QStringLiteral("KDV Tanımı Silindi."));
}

void SIRKETBILGILERI::deleteUnit()
{
    const int i = BRMLER->listIndex();
    if (i < 0) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    // As with the rates, the row leaves the list only once the database call has returned.
    company::store::deleteUnit(editedDatabase(), BRMLER->list(i), &basis_);
    BRMLER->removeItem(i);
    ui::msgBox(QStringLiteral("Birim Tanımı Silindi."));
}

// Checks and gathers everything first, then converts a chosen template, and writes last, so a
// value refused by the checks stops the save before the database is opened.
void SIRKETBILGILERI::save()
{
    if (CODETEXT->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Şirket Seçiniz"));
        return;
    }
    QList<int> digits;
    for (ui::TextBox* b : digitBoxes()) {
        // A box left blank counts as 0 here, whereas leaving a box with unreadable text makes it
        // 2.
        if (b->text().trimmed().isEmpty())
            b->setText(QStringLiteral("0"));
        const auto n = text::parseNumber(b->text());
        // The cast drops the fraction, so a count of 2.5 becomes 2, differs from itself and is
        // refused.
        if (!n || *n < 0 || *n != int(*n)) {
            ui::msgBox(QStringLiteral("Kuruş haneleri 0 veya daha büyük tam sayı olmalıdır."));
            b->setFocus();
            return;
        }
        digits << int(*n);
    }
    company::store::Settings settings;
    settings.digits = digits;
    for (int i = 0; i < KDVLER->listCount(); ++i) {
        // Checked again because rates loaded from the database reached the list without passing
        // addRate().
        const auto rate = text::parseNumber(KDVLER->list(i));
        if (!rate || *rate < 0 || *rate > MaxVatRate) {
            ui::msgBox(QStringLiteral("Lütfen Sayısal Değer Giriniz"));
            return;
        }
        settings.vatRates << *rate;
    }
    for (int i = 0; i < BRMLER->listCount(); ++i)
        settings.units << BRMLER->list(i);
    settings.PARABIRIM = PARACOMBO->text();
    settings.DVZ1BIRIM = DVZ1COMBO->text();
    settings.DVZ2BIRIM = DVZ2COMBO->text();
    settings.documentData = documentData();
    // Goes along with the current data so that the two can be compared field by field.
    settings.documentDataLoaded = loadedDocumentData_;

    // Resolved ahead of the template, so a company file that is not found throws before a long
    // conversion starts.
    db::Connection& c = editedDatabase();
    // The chosen workbook is converted before the write transaction (the
    // spreadsheet program may take minutes); it replaces the template as the
    // save's last step, undone if the commit fails (saveunit.h).
    company::SaveUnit unit;
    // A blank path leaves invoiceTemplate unset. The same unit must be used for the conversion and
    // for the run below, since it carries the replacement of the template.
    if (const QString path = TxtFtr->text().trimmed(); !path.isEmpty())
        settings.invoiceTemplate = company::chosenTemplate(unit, path);
    settings.basis = basis_;
    // Settings another workstation changed since they were shown are refused
    // with the message, nothing written and the boxes kept.
    core::Basis saved;
    // The new basis is collected in a separate variable, so a refused save leaves basis_ as it was
    // loaded.
    if (!core::saveShowingRefusals(this, [&] { unit.run(c, [&] { company::store::saveSettings(c, settings, &saved); }); }))
        return;
    // Both now describe what was just written. Without this, a second save from the same window
    // would be measured against the state before the first one.
    basis_ = std::move(saved);
    loadedDocumentData_ = settings.documentData;
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
}
