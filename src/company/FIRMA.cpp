#include "company/FIRMA.h"

#include "company/windows.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"

FIRMA::FIRMA() : Form(QStringLiteral("FIRMA"))
{
    setCaption(QStringLiteral("Firma Bilgileri"));
    setBackColor(ui::windowBackground());
    setFormSize(6870, 6240);
    setEnterNavigation(false);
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
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, Txtİcml, Label15, TxtGenMud, Label16, TxtSevkS})
        w->setVisible(false);
    const QList<QPair<ui::TextBox*, int>> lengths = {
        {TxtUnv, 50}, {TxtTamUnv, 100}, {TxtVn, 25}, {TxtVd, 25}, {TxtAdr, 255}, {TxtUnet, 25}, {TxtİcmlNo, 25},
        {TxtTel1, 17}, {TxtTel2, 17}, {TxtFax, 17}, {Txtİcml, 50}, {TxtGenMud, 50}, {TxtSevkS, 50}};
    for (const auto& [box, length] : lengths)
        box->setMaxLength(length);
    for (const auto& [column, box] : fields())
        box->setSelectOnFocus(false);
    DtYet->onChange = [this] {
        if (!settingDate_)
            yetkiDateSet_ = true;
    };
    // Choosing the day already shown sets the date too.
    company::onDayChosen(DtYet, this, [this] { yetkiDateSet_ = true; });
    BtnKyt->onClick = [this] { save(); };
    CIK->onClick = [this] { unload(); };
}

QList<QPair<QString, ui::TextBox*>> FIRMA::fields() const
{
    return {{QStringLiteral("UNVAN"), TxtUnv},         {QStringLiteral("TAMUNVAN"), TxtTamUnv},
            {QStringLiteral("Vergi_No"), TxtVn},       {QStringLiteral("Vergi_D"), TxtVd},
            {QStringLiteral("Adres"), TxtAdr},         {QStringLiteral("U_Net"), TxtUnet},
            {QStringLiteral("icmal_Belge_No"), TxtİcmlNo}, {QStringLiteral("Tel1"), TxtTel1},
            {QStringLiteral("Tel2"), TxtTel2},         {QStringLiteral("Fax"), TxtFax},
            {QStringLiteral("Yetki_Belgesi"), TxtYetBel}, {QStringLiteral("Yetki_No"), TxtYetBelNo},
            {QStringLiteral("icmal_Belge"), Txtİcml},  {QStringLiteral("Gen_Mud"), TxtGenMud},
            {QStringLiteral("Sevkiyat_Sor"), TxtSevkS}};
}

void FIRMA::onLoad()
{
    if (!company::sessionReady()) {
        unload();
        return;
    }
    setFormPosition(0, 0);
    db::Recordset rs(core::companyDb(), QStringLiteral("select * from Firma_Bilgileri"));
    if (rs.Eof())
        throw AppError(err::NoCurrentRecord, QStringLiteral("Firma bilgileri bulunamadı."));
    for (const auto& [column, box] : fields()) {
        const QVariant v = rs[column];
        box->setText(db::isNull(v) ? QString() : v.toString());
    }
    const QVariant date = rs[QStringLiteral("Yetki_Tarihi")];
    const auto d = db::isNull(date) || db::isEmpty(date) ? std::nullopt : text::parseDate(date.toString());
    settingDate_ = true;
    DtYet->setValue(d ? *d : ui::WorkDate());
    settingDate_ = false;
    yetkiDateSet_ = d.has_value();
}

void FIRMA::onResize() { company::sendDashboardBack(); }

void FIRMA::save()
{
    db::Connection& c = core::companyDb();
    db::Transaction t(c);
    db::Recordset rs(c, QStringLiteral("select * from Firma_Bilgileri"));
    if (rs.Eof())
        throw AppError(err::NoCurrentRecord, QStringLiteral("Firma bilgileri bulunamadı."));
    rs.Edit();
    for (const auto& [column, box] : fields())
        rs.set(column, box == TxtGenMud ? box->text() : box->text().trimmed());
    rs.set(QStringLiteral("Yetki_Tarihi"), yetkiDateSet_ ? QVariant(text::isoDate(DtYet->value())) : db::Null());
    rs.Update();
    t.commit();
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
}
