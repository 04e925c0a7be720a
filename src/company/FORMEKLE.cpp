#include "company/FORMEKLE.h"

#include "company/windows.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"

FORMEKLE::FORMEKLE() : Form(QStringLiteral("FORMEKLE"))
{
    setCaption(QStringLiteral("Form Ekle"));
    setBackColor(ui::windowBackground());
    setFormSize(4125, 2130);
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Form Adı"), 120, 300, 1095, 285},
        {TxtFrm, "TxtFrm", QString(), 1260, 300, 2535, 315},
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 1260, 900, 1215, 435},
        {CIK, "CIK", QStringLiteral("Çıkış"), 2580, 900, 1215, 435},
    });
    KAYDET->onClick = [this] { save(); };
    CIK->onClick = [this] { unload(); };
}

void FORMEKLE::onLoad()
{
    if (!company::sessionReady()) {
        unload();
        return;
    }
    setFormPosition(30, 30);
}

void FORMEKLE::onResize() { company::sendDashboardBack(); }

void FORMEKLE::save()
{
    const QString name = TxtFrm->text().trimmed();
    if (name.isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Form Adı Giriniz."));
        TxtFrm->setFocus();
        return;
    }
    db::Connection& c = db::Connection::open(core::session().ConfigConnectionString);
    db::Transaction t(c);
    if (c.execute(QStringLiteral("UPDATE FORMLAR SET FORMADI=? WHERE FORMADI=?"), {name, name}) == 0)
        c.execute(QStringLiteral("INSERT INTO FORMLAR (FORMADI) VALUES (?)"), {name});
    t.commit();
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    unload();
}
