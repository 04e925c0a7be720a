/*
 * Fetches fresh copies of the ticked spreadsheet templates from the update server into the local
 * template store. templates() links each check box to a file name; refresh() counts the ticks to
 * size the progress bar, then downloads the files one after another and gathers the failures for a
 * single message at the end. The window closes itself on load when the session is not ready.
 */
#include "company/SABLONYENILE.h"

#include "company/templates.h"
#include "company/windows.h"
#include "platform/excel/output.h"
#include "platform/forms/msgbox.h"
#include "platform/net/net.h"

SABLONYENILE::SABLONYENILE() : Form(QStringLiteral("SABLONYENILE"))
{
    setCaption(QStringLiteral("Şablon Güncelleme Sihirbazı"));
    setBackColor(ui::windowBackground());
    setFormSize(5400, 4245);
    ui::place(this, {
        {Check1, "Check1", QStringLiteral("İcmal"), 240, 240, 2295, 285},
        {Check2, "Check2", QStringLiteral("Toplu AVIS"), 240, 600, 2295, 285},
        {Check3, "Check3", QStringLiteral("AVIS"), 240, 960, 2295, 285},
        {Check4, "Check4", QStringLiteral("Bakım Kartı"), 240, 1320, 2295, 285},
        {Check5, "Check5", QStringLiteral("Gelir Gider Tablosu"), 240, 1680, 2295, 285},
        {Check6, "Check6", QStringLiteral("Gider Dökümü"), 240, 2040, 2295, 285},
        {Check7, "Check7", QStringLiteral("İkmal Listesi"), 2760, 240, 2295, 285},
        {Check8, "Check8", QStringLiteral("Sevkiyat Listesi"), 2760, 600, 2295, 285},
        {Check9, "Check9", QStringLiteral("Müşteri Listesi"), 2760, 960, 2295, 285},
        {Check10, "Check10", QStringLiteral("Sevk Detay Ekstresi"), 2760, 1320, 2295, 285},
        {Check12, "Check12", QStringLiteral("Çıkış İhbarnamesi"), 2760, 1680, 2295, 285},
        {Check11, "Check11", QStringLiteral("Varış İhbarnamesi"), 2760, 2040, 2295, 285},
        {MESGUL, "MESGUL", QString(), 240, 2460, 4815, 555},
        {command1, "command1", QStringLiteral("Güncelle"), 2520, 3180, 1215, 435},
        {command2, "command2", QStringLiteral("Çıkış"), 3840, 3180, 1215, 435},
    });
    // Bar is placed inside MESGUL, so its position counts from that frame and not from the form.
    ui::place(MESGUL, {{Bar, "Bar", QString(), 60, 120, 4695, 375}});
    // An empty bar until "Güncelle": a range of 0 to 0 is Qt's busy bar.
    Bar->setRange(0, 1);
    Bar->setValue(0);
    command1->onClick = [this] { refresh(); };
    command2->onClick = [this] { unload(); };
    setWritingControls({command1});
}

QList<QPair<ui::CheckBox*, QString>> SABLONYENILE::templates() const
{
    // The pairing follows the captions, not the places on screen: Check12 stands above Check11 in
    // the window, but Check11 is the arrival notice and Check12 the departure notice. The order
    // here is also the order of download and of the names in the failure message.
    return {{Check1, QStringLiteral("icmalYd.xls")},     {Check2, QStringLiteral("AVIS.xls")},
            {Check3, QStringLiteral("AVISYD.xls")},      {Check4, QStringLiteral("bakimkartYD.xls")},
            {Check5, QStringLiteral("KarZrrYi.xls")},    {Check6, QStringLiteral("GiderDkmYD.xls")},
            {Check7, QStringLiteral("ikmalYD.xls")},     {Check8, QStringLiteral("SefListYD.xls")},
            {Check9, QStringLiteral("MstrLstYD.xls")},   {Check10, QStringLiteral("SevkDty.xls")},
            {Check11, QStringLiteral("Vrsihb.xls")},     {Check12, QStringLiteral("Cksihb.xls")}};
}

void SABLONYENILE::onLoad()
{
    // The return matters: without it the window would still be positioned after it was told to
    // unload.
    if (!company::sessionReady()) {
        unload();
        return;
    }
    setFormPosition(30, 30);
}

void SABLONYENILE::refresh()
{
    const auto all = templates();
    int ticked = 0;
    // The comparison adds 1 for a ticked box and 0 otherwise, so three ticks give a bar running
    // from 0 to 3.
    for (const auto& [box, name] : all)
        ticked += box->value() == 1;
    // Qt shows a range of 0 to 0 as a busy bar; nothing to fetch is an empty one.
    Bar->setRange(0, qMax(ticked, 1));
    Bar->setValue(0);
    if (ticked == 0)
        return;
    QStringList failed;
    int done = 0;
    for (const auto& [box, name] : all) {
        if (box->value() != 1)
            continue;
        // "icmalYd.xls" is the server's and the outputs' "icmalYD.xls".
        const QString known = catalogueName(name);
        // The catalogue name serves both the server address and the local path, while the failure
        // list keeps the name from templates(). Any result other than 1 counts as a failure, and
        // the loop goes on, so one missing file does not hold up the rest.
        if (DownloadFile(net::updateUrl(excel::storedTemplateName(known)), templatePath(known)) != 1)
            failed << name;
        // The bar counts files dealt with, failed ones included. With three ticked and one failing
        // it still reaches 3, so a full bar alone does not mean success.
        Bar->setValue(++done);
    }
    Bar->setValue(Bar->maximum());
    // Only failures are reported; when every download succeeds, the full bar is the only sign. The
    // window stays open, so the user can tick again and retry.
    if (!failed.isEmpty())
        ui::msgBox(QStringLiteral("Aşağıdaki şablonlar güncellenemedi:\n%1").arg(failed.join(u'\n')),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
}
