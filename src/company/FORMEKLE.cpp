/*
 * Takes one form name, trims it, refuses an empty one and stores it through addForm, then closes
 * the window.
 */
#include "company/FORMEKLE.h"

#include "company/store.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"

FORMEKLE::FORMEKLE() : Form(QStringLiteral("FORMEKLE"))
{
    setCaption(QStringLiteral("Form Ekle"));
    setBackColor(ui::windowBackground());
    setFormSize(4125, 2130);
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true});
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Form Adı"), 120, 300, 1095, 285},
        {TxtFrm, "TxtFrm", QString(), 1260, 300, 2535, 315},
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 1260, 900, 1215, 435},
        {CIK, "CIK", QStringLiteral("Çıkış"), 2580, 900, 1215, 435},
    });
    KAYDET->onClick = [this] { save(); };
    CIK->onClick = [this] { unload(); };
}

void FORMEKLE::save()
{
    const QString name = TxtFrm->text().trimmed();
    if (name.isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Form Adı Giriniz."));
        TxtFrm->setFocus();
        return;
    }
    // The names live in the configuration database, so a connection is opened from the session's
    // string instead of using core::companyDb(). If this line throws, the success message and the
    // unload are skipped.
    company::store::addForm(db::Connection::open(core::session().ConfigConnectionString), name);
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    unload();
}
