/*
 * Asks for a second person's name and password and, when they belong to an administrator, grants a
 * module to the user already logged in. The constructor wires the buttons; Approve does the work
 * against the configuration database. The opener must put the module code in TxtFrm before Approve
 * runs, since it is read only at the grant.
 */
#include "session/ADMINONAYI.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "session/store.h"

ADMINONAYI::ADMINONAYI() : Form(QStringLiteral("ADMINONAYI"))
{
    setCaption(QStringLiteral("Yönetici Onayı"));
    setBackColor(ui::color(0x00C5E8EB));
    declare({.left = 30, .top = 30});
    ui::place(this, {
        {Label3, "Label3", QStringLiteral("Kullanıcının bu modülü kullanma yetkisi"), 240, 120, 4560, 255},
        {Label4, "Label4", QStringLiteral("tanımlanmadığı için Yönetici denetimine tabi tutuldu."), 240, 420, 4560, 255},
        {Label5, "Label5", QStringLiteral("Lütfen Devam etmek için yönetici iznini onaylayınız."), 240, 720, 4560, 255},
        {Label1, "Label1", QStringLiteral("Kullanıcı Adı"), 240, 1200, 1500, 255},
        {Text1, "Text1", QString(), 1920, 1140, 2880, 360},
        {Label2, "Label2", QStringLiteral("Şifre"), 240, 1680, 1500, 255},
        {Text2, "Text2", QString(), 1920, 1620, 2880, 360},
        {command1, "command1", QStringLiteral("Onayla"), 240, 2280, 2160, 495},
        {command2, "command2", QStringLiteral("Çıkış"), 2640, 2280, 2160, 495},
        {TxtFrm, "TxtFrm", QString(), 0, 0, 100, 100},
    });
    command1->onClick = [this] { Approve(); };
    command2->onClick = [this] { unload(); };
}

void ADMINONAYI::onLoad()
{
    setFormSize(5175, 3645);
}

void ADMINONAYI::Approve()
{
    const core::Session& s = core::session();
    db::Connection& config = db::Connection::open(s.ConfigConnectionString);
    // Name and password are bound values, and the password is compared letter
    // by letter here, so no typed text can widen the match.
    bool found = false;
    bool isAdmin = false;
    for (const session::store::User& u : session::store::usersNamed(config, Text1->text())) {
        // A user with no stored password never matches, not even when the box is left empty.
        if (!u.Password || *u.Password != Text2->text())
            continue;
        found = true;
        isAdmin = u.ADM == 1;
        // When several users share the name, the first whose password matches decides; ADM is not
        // looked at in later ones.
        break;
    }
    if (!found) {
        ui::msgBox(QStringLiteral("Yönetici Bilgisi Bulunamadı."));
        return;
    }
    // Both refusals leave the window open with its entries, so another attempt can follow.
    if (!isAdmin) {
        ui::msgBox(QStringLiteral("Yönetici Yetkiniz Yok."));
        return;
    }
    // The right goes to the session's UserCode, not to the name typed in Text1.
    session::store::grantModule(config, s.UserCode, TxtFrm->text());
    ui::msgBox(QStringLiteral("Onaylama İşlemi Tamamlandı."));
    unload();
}
