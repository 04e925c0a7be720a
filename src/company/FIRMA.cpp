/*
 * Edits the firm's single identity record. The list from fields() ties each text column to its box
 * and drives both filling the boxes and collecting them again, while the certificate date is
 * handled apart with two flags. onLoad fills the window and then keeps a snapshot of it in
 * loaded_; save collects the boxes anew and passes the new data, that snapshot and basis_ to the
 * store. The window stays open after a save, so snapshot and basis must move on with each
 * successful one.
 */
#include "company/FIRMA.h"

#include "company/windows.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "platform/forms/msgbox.h"

FIRMA::FIRMA() : Form(QStringLiteral("FIRMA"))
{
    setCaption(QStringLiteral("Firma Bilgileri"));
    setBackColor(ui::windowBackground());
    setFormSize(6870, 6240);
    setEnterNavigation(false);
    declare({.needs = core::companyOpen, .left = 0, .top = 0, .sendsBackdropBack = true});
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 120, 1215, 435},
        {CIK, "CIK", QStringLiteral("Çıkış"), 1335, 120, 1215, 435},
        {Label1, "Label1", QStringLiteral("Firma Ünvanı"), 120, 720, 1695, 285},
        {TxtUnv, "TxtUnv", QString(), 1860, 720, 4695, 315},
        {Label2, "Label2", QStringLiteral("Tam Ünvan"), 120, 1080, 1695, 285},
        {TxtTamUnv, "TxtTamUnv", QString(), 1860, 1080, 4695, 315},
        {Label3, "Label3", QStringLiteral("Vergi No."), 120, 1440, 1695, 285},
        {TxtVn, "TxtVn", QString(), 1860, 1440, 2415, 315},
        {Label4, "Label4", QStringLiteral("Vergi Dairesi"), 120, 1800, 1695, 285},
        {TxtVd, "TxtVd", QString(), 1860, 1800, 2415, 315},
        {Label5, "Label5", QStringLiteral("Adres"), 120, 2160, 1695, 285},
        {TxtAdr, "TxtAdr", QString(), 1860, 2160, 4695, 315},
        {Label6, "Label6", QStringLiteral("U-Net Firma No."), 120, 2520, 1695, 285},
        {TxtUnet, "TxtUnet", QString(), 1860, 2520, 2415, 315},
        {Label7, "Label7", QStringLiteral("İcmal Belge No."), 120, 2880, 1695, 285},
        {TxtİcmlNo, "TxtİcmlNo", QString(), 1860, 2880, 2415, 315},
        {Label8, "Label8", QStringLiteral("Tel 1"), 120, 3240, 1695, 285},
        {TxtTel1, "TxtTel1", QString(), 1860, 3240, 2415, 315},
        {Label9, "Label9", QStringLiteral("Tel 2"), 120, 3600, 1695, 285},
        {TxtTel2, "TxtTel2", QString(), 1860, 3600, 2415, 315},
        {Label10, "Label10", QStringLiteral("Fax"), 120, 3960, 1695, 285},
        {TxtFax, "TxtFax", QString(), 1860, 3960, 2415, 315},
        {Label11, "Label11", QStringLiteral("Firma Yetki Belgesi"), 120, 4320, 1695, 285},
        {TxtYetBel, "TxtYetBel", QString(), 1860, 4320, 2415, 315},
        {Label12, "Label12", QStringLiteral("Belge No."), 120, 4680, 1695, 285},
        {TxtYetBelNo, "TxtYetBelNo", QString(), 1860, 4680, 2415, 315},
        {Label13, "Label13", QStringLiteral("Yenileme Tarihi"), 120, 5040, 1695, 285},
        {DtYet, "DtYet", QString(), 1860, 5040, 1455, 315},
        {Label14, "Label14", QStringLiteral("İcmal Belgesi Türü"), 7000, 720, 1695, 285},
        {Txtİcml, "Txtİcml", QString(), 8700, 720, 2415, 315},
        {Label15, "Label15", QStringLiteral("Genel Müdür"), 7000, 1080, 1695, 285},
        {TxtGenMud, "TxtGenMud", QString(), 8700, 1080, 2415, 315},
        {Label16, "Label16", QStringLiteral("Sevkiyat Sorumlusu"), 7000, 1440, 1695, 285},
        {TxtSevkS, "TxtSevkS", QString(), 8700, 1440, 2415, 315},
    });
    // These controls sit at 7000 and beyond, outside the form's width of 6870, and are hidden as
    // well. Their boxes still belong to fields(), so their columns are loaded and collected like
    // the visible ones and keep their values through a save.
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, Txtİcml, Label15, TxtGenMud, Label16, TxtSevkS})
        w->setVisible(false);
    const QList<QPair<ui::TextBox*, int>> lengths = {
        {TxtUnv, 50}, {TxtTamUnv, 100}, {TxtVn, 25}, {TxtVd, 25}, {TxtAdr, 255}, {TxtUnet, 25}, {TxtİcmlNo, 25},
        {TxtTel1, 17}, {TxtTel2, 17}, {TxtFax, 17}, {Txtİcml, 50}, {TxtGenMud, 50}, {TxtSevkS, 50}};
    for (const auto& [box, length] : lengths)
        box->setMaxLength(length);
    for (const auto& [column, box] : fields())
        box->setSelectOnFocus(false);
    // Setting the picker from code must not count as the user's choice. onLoad raises settingDate_
    // around its own setValue, and only changes outside that span mark the date as set.
    DtYet->onChange = [this] {
        if (!settingDate_)
            yetkiDateSet_ = true;
    };
    // Choosing the day already shown sets the date too.
    company::onDayChosen(DtYet, this, [this] { yetkiDateSet_ = true; });
    BtnKyt->onClick = [this] { save(); };
    CIK->onClick = [this] { unload(); };
}

QList<QPair<QString company::store::Firm::*, ui::TextBox*>> FIRMA::fields() const
{
    using F = company::store::Firm;
    // Each entry is a pointer to a member of Firm, used as f.*field. A new text column needs its
    // pair here, or it is neither shown on load nor collected for the save.
    return {{&F::UNVAN, TxtUnv},         {&F::TAMUNVAN, TxtTamUnv},        {&F::Vergi_No, TxtVn},
            {&F::Vergi_D, TxtVd},        {&F::Adres, TxtAdr},              {&F::U_Net, TxtUnet},
            {&F::icmal_Belge_No, TxtİcmlNo}, {&F::Tel1, TxtTel1},          {&F::Tel2, TxtTel2},
            {&F::Fax, TxtFax},           {&F::Yetki_Belgesi, TxtYetBel},   {&F::Yetki_No, TxtYetBelNo},
            {&F::icmal_Belge, Txtİcml},  {&F::Gen_Mud, TxtGenMud},         {&F::Sevkiyat_Sor, TxtSevkS}};
}

void FIRMA::onLoad()
{
    const company::store::Firm f = company::store::readFirm(core::companyDb(), &basis_);
    for (const auto& [field, box] : fields())
        box->setText(f.*field);
    // The picker needs some day to show, so a record without a certificate date gets the working
    // date. The flag must be up before setValue and down right after it, or later choices by the
    // user would be ignored.
    settingDate_ = true;
    DtYet->setValue(f.Yetki_Tarihi ? *f.Yetki_Tarihi : ui::WorkDate());
    settingDate_ = false;
    // A stored date counts as set, so that saving other changes keeps it. Without one the flag is
    // false and gathered() leaves the date empty, whatever day the picker shows.
    yetkiDateSet_ = f.Yetki_Tarihi.has_value();
    // The snapshot comes last because gathered() reads the boxes and yetkiDateSet_. It is taken
    // from the boxes and not from f, so that trimming does not look like an edit: a stored "Ankara
    // " becomes "Ankara" both here and in save.
    loaded_ = gathered();
}

company::store::Firm FIRMA::gathered() const
{
    company::store::Firm f;
    // The text of TxtGenMud is kept with its outer spaces; the other boxes are trimmed.
    for (const auto& [field, box] : fields())
        f.*field = box == TxtGenMud ? box->text() : box->text().trimmed();
    if (yetkiDateSet_)
        f.Yetki_Tarihi = DtYet->value();
    return f;
}

void FIRMA::save()
{
    const company::store::Firm f = gathered();
    // Data another workstation changed since it was shown is refused, naming the box.
    // A window that found no row stands on nothing (the save then reports the missing row).
    const core::Basis* shown = basis_.isEmpty() ? nullptr : &basis_;
    // basis_ is passed twice: through shown as the state the save stands on, and by address so the
    // store can bring it up to date. After a refusal the method returns with loaded_ unchanged and
    // the entries still in their boxes, so the user can try again.
    if (!core::saveShowingRefusals(this, [&] { company::store::saveFirm(core::companyDb(), f, shown, &basis_, &loaded_); }))
        return;
    // The next save must compare with what was just stored. With the old snapshot, a value changed
    // and then put back to its first text would look unchanged and not be written.
    loaded_ = f;
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
}
