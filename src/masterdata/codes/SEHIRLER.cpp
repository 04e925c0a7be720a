#include "masterdata/codes/SEHIRLER.h"

#include <QStyle>
#include <iterator>

#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/places.h"
#include "masterdata/codes/definition.h"
#include "masterdata/codes/store_cities.h"
#include "platform/apperror.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

SEHIRLER::SEHIRLER() : Form(QStringLiteral("SEHIRLER"))
{
    setCaption(QStringLiteral("Şehir Bilgileri"));
    setBackColor(ui::windowBackground());
    setFormSizeResizable(11175, 7590);
    setMinMaxButtons(true, true);
    // Enter walks the entry frame as it stands on screen: code, name, country, "Kaydet".
    setEnterNavigation(false);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 3120, 10815, 3855},
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 120, 1455, 375},
        {BtnDzn, "BtnDzn", QStringLiteral("Yeni"), 1680, 120, 1455, 375},
        {CIK, "CIK", QStringLiteral("Çıkış"), 3240, 120, 1455, 375},
        {Frames2, "Frames2", QString(), 120, 600, 10800, 1575},
        {Frames1, "Frames1", QStringLiteral("Filtre"), 120, 2190, 10800, 795},
    });
    ui::place(Frames2, {
        {Label1, "Label1", QStringLiteral("Kod"), 360, 240, 1335, 255},
        {TxtKd, "TxtKd", QString(), 1680, 120, 1455, 375},
        {Label2, "Label2", QStringLiteral("Şehir Adı"), 360, 720, 1455, 255},
        {TxtShr, "TxtShr", QString(), 1680, 600, 3255, 375},
        {Label3, "Label3", QStringLiteral("Ülkesi"), 360, 1200, 1215, 255},
        {CmbUlke, "CmbUlke", QString(), 1680, 1080, 3255, 360},
        {TxtId, "TxtId", QString(), 6960, 360, 375, 375},
    });
    ui::place(Frames1, {
        {Label4, "Label4", QStringLiteral("Şehir Adı"), 360, 360, 2055, 255},
        {TxtArail, "TxtArail", QString(), 1680, 240, 3255, 375},
        {Label5, "Label5", QStringLiteral("Ülke Adı"), 5400, 360, 1215, 255},
        {TxtAraUlke, "TxtAraUlke", QString(), 6600, 240, 3255, 375},
        {BtnAra, "BtnAra", QString(), 10080, 240, 495, 375},
    });
    // The grid first, so it has the focus when the window opens.
    QWidget* order[] = {GRID1, TxtId, CmbUlke, TxtShr, TxtKd, TxtArail, BtnKyt, BtnDzn, CIK, BtnAra, TxtAraUlke};
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true, .wheelPaging = true,
             .writing = {BtnKyt, BtnDzn}, .edits = {TxtKd, TxtShr, CmbUlke}});
    TxtKd->setSuccessor(TxtShr, ui::EnterKey::Swallow);
    TxtShr->setSuccessor(CmbUlke, ui::EnterKey::Swallow);
    CmbUlke->setSuccessor(BtnKyt, ui::EnterKey::Swallow);
    BtnAra->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnAra->setToolTip(QStringLiteral("Filtrele"));

    GRID1->onClick = [this] { pick(); };
    // "Yeni" and a pick from the grid ask before they drop what the clerk typed.
    BtnDzn->onClick = [this] {
        if (mayDropUnsavedEdits(NewRecordQuestion)) clear();
        else typingSpot_.restore();
    };
    BtnKyt->onClick = [this] { save(); };
    BtnAra->onClick = [this] { FILTRELE(); };
    // Kept open ("Hayır" to the close question), the clerk types on where they were.
    CIK->onClick = [this] {
        if (!unload()) typingSpot_.restore();
    };
}

void SEHIRLER::onLoad()
{
    FILTRELE();
    CmbUlke->clearList();
    core::eachPlaceName(core::companyDb(), false, [this](const QString& name) { CmbUlke->addItem(name); });
}

void SEHIRLER::FILTRELE()
{
    GRD1DZN();   // the rows go into its four columns
    const QString city = TxtArail->text().trimmed(), country = TxtAraUlke->text().trimmed();
    GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        codes::store::eachCity(core::companyDb(), city, country, [&](const codes::store::CityLine& c) {
            add({QString::number(c.ID), c.Plaka_Kod, c.il, c.country});
        });
    });
    if (GRID1->Rows() == 1) GRID1->setRows(2);
}

void SEHIRLER::GRD1DZN()
{
    GRID1->setColumns({{QStringLiteral("ID"), 0, ui::align::CenterTop},
                       {QStringLiteral("Kodu"), 1500, ui::align::CenterTop},
                       {QStringLiteral("Şehir Adı"), 3000},
                       {QStringLiteral("Ülke Adı"), 3000}});
    for (int col : {2, 3}) {
        GRID1->setColAlignment(col, ui::align::LeftCenter);
        GRID1->setColAlignmentFixed(col, ui::align::CenterTop);
    }
}

void SEHIRLER::pick()
{
    const int row = GRID1->MouseRow();
    if (row < 1 || row >= GRID1->Rows() || GRID1->TextMatrix(row, 0).isEmpty()) return;
    // The city as it stands now, with what the window stands on: the grid may
    // be older than another workstation's change.
    std::optional<codes::store::StoredCity> city;
    ui::ignoreErrors([&] { city = codes::store::city(core::companyDb(), GRID1->TextMatrix(row, 0).toLongLong()); });
    core::afterLoad();
    if (!city) {
        // Nothing was being saved: the clerk is told the city is gone and what to do.
        ui::msgBox(codes::pickedGoneText(codes::store::cityKind()));
        FILTRELE();
        return;
    }
    if (!mayDropUnsavedEdits(codes::LoadQuestion)) return typingSpot_.restore();
    basis_ = city->basis;
    TxtId->setText(QString::number(city->city.ID));
    TxtKd->setText(city->city.Plaka_Kod);
    TxtShr->setText(city->city.il);
    CmbUlke->setText(city->country);
    loadedCountry_ = CmbUlke->text().trimmed();
    loadedCountryCode_ = city->city.Ulke_Kod;
    loaded_ = codes::store::cityValues(
        {city->city.ID, loadedCountryCode_, TxtShr->text().trimmed(), TxtKd->text()});
    setUnsavedEdits(false);
}

std::optional<QString> SEHIRLER::countryShown() const
{
    const QString name = CmbUlke->text().trimmed();
    if (!loaded_.isEmpty() && name == loadedCountry_) return loadedCountryCode_;
    return core::placeCode(core::companyDb(), name);
}

void SEHIRLER::clear()
{
    basis_.clear();
    loaded_.clear();
    loadedCountry_.clear();
    loadedCountryCode_.clear();
    TxtId->setText(QString());
    TxtKd->setText(QString());
    TxtShr->setText(QString());
    CmbUlke->setText(QString());
    setUnsavedEdits(false);
    // The clerk starts a new city with its code (empty: the next number).
    if (isVisible()) TxtKd->setFocus(Qt::OtherFocusReason);
}

void SEHIRLER::save()
{
    if (codes::store::digitCodeTooLong(TxtKd->text())) {
        ui::msgBox(QStringLiteral("Rakamlardan Oluşan Şehir Kodu En Fazla %1 Haneli Olabilir.")
                       .arg(codes::store::kLongestDigitCode));
        TxtKd->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<QString> country = countryShown();
    if (!country) {
        ui::msgBox(QStringLiteral("Ülke tanımı geçersiz Lütfen Geçerli bir Ülke seçiniz."));
        CmbUlke->setFocus();
        return;
    }
    // A new city without a typed code takes the next code of the one city numbering.
    // A city another workstation deleted or changed since the pick is refused
    // with the message, nothing written and the boxes kept.
    try {
        if (!core::saveShowingRefusals(this, [&] {
                codes::store::saveCity(core::companyDb(),
                                       {TxtId->text().toLongLong(), *country, TxtShr->text().trimmed(), TxtKd->text()},
                                       basis_, loaded_);
            }))
            return;
    } catch (const AppError& e) {
        if (e.number != err::DuplicateKey) throw;
        ui::msgBox(QStringLiteral("Bu Koda Ait Zaten bir Kayıt Bulunmakta"));
        TxtKd->setFocus(Qt::OtherFocusReason);
        return;
    }
    clear();
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    FILTRELE();
}
