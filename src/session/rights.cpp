#include "session/rights.h"

#include <QAbstractButton>
#include <QPushButton>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/db/folderlock.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/ADMINONAYI.h"
#include "session/program.h"
#include "session/store.h"

namespace {

void afterwards(rights::Afterwards a)
{
    if (a == rights::Afterwards::ToBack) {
        if (ui::Form* dashboard = ui::forms().findLoaded(QStringLiteral("MAIN")))
            dashboard->sendToBack();
    } else if (a == rights::Afterwards::WatchListToFront) {
        if (ui::Form* watch = ui::forms().findLoaded(QStringLiteral("BELGEKONTROL")))
            watch->bringToFront();
    }
}

QWidget* newRecordButtonOf(ui::Form* f, const QString& name)
{
    if (!name.isEmpty())
        return f->findChild<QWidget*>(name);
    for (const char* n : {"BtnYeni", "YENI"})
        if (QWidget* w = f->findChild<QWidget*>(QString::fromLatin1(n)))
            return w;
    return nullptr;
}

// The field a window starts on: the first named control in its tab order that
// takes the focus and is no button.
QWidget* startingField(ui::Form* f)
{
    for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain()) {
        if (!f->isAncestorOf(w) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || w->isHidden())
            continue;
        return w;
    }
    return nullptr;
}

// Where an opener's Enter goes. A window just loaded takes it on the field its
// load focused. A window that was open already may have its focus on "Kayıt",
// "Yeni" or "Excel", where an Enter would store, wipe or print unasked: it takes
// the Enter on its starting field instead.
QWidget* enterTarget(ui::Form* f, bool wasOpen)
{
    if (!wasOpen) {
        QWidget* focused = f->focusWidget();
        if (focused && f->isAncestorOf(focused) && !qobject_cast<QAbstractButton*>(focused))
            return focused;
    }
    return startingField(f);
}

}  // namespace

bool CheckForcedLogout()
{
    bool ended = false;
    ui::trap([&] {
        const core::Session& s = core::session();
        // A folder that is only read keeps no live-session mark, so nobody can
        // have been signed off there.
        if (db::writesRefused(db::dataSource(s.ConfigConnectionString)))
            return;
        if (session::store::connectedFlag(db::Connection::open(s.ConfigConnectionString), s.UserCode) == 0) {
            ended = true;
            session::EndProgram();
        }
    });
    return ended;
}

int GetModuleRights(const QString& moduleCode)
{
    if (CheckForcedLogout())
        return rights::SessionEnded;
    int answer = rights::NoAccess;
    ui::trap([&] {
        const core::Session& s = core::session();
        const auto row = session::store::moduleAnswer(db::Connection::open(s.ConfigConnectionString), s.UserCode,
                                                      moduleCode);
        if (!row) {
            answer = rights::NeedsApproval;
            return;
        }
        const int read = row->OKUMA;
        const int write = row->YAZMA;
        if (row->ADM == 1 || (read == 1 && write == 1))
            answer = rights::Full;
        else if (read == 1 && write == 0)
            answer = rights::ReadOnly;
        else
            answer = rights::NoAccess;
    });
    return answer;
}

void ModuleApproval(const QString& moduleCode)
{
    ADMINONAYI* w = ui::forms().get<ADMINONAYI>();
    if (!w)
        return;
    w->TxtFrm->setText(moduleCode);
    w->showWindow();
}

ui::Form* OpenWithRights(const rights::Opening& o)
{
    if (!ui::forms().isRegistered(o.windowCode))
        return nullptr;
    const int answer = GetModuleRights(o.moduleCode);
    switch (answer) {
    case rights::SessionEnded:
        return nullptr;
    case rights::NeedsApproval:
        if (ui::msgBox(QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"), ui::Buttons::YesNo,
                       ui::Icon::Question)
            == ui::Answer::Yes) {
            ModuleApproval(o.moduleCode);
            return nullptr;
        }
        // Declined: the dashboard goes back as usual, but nothing was opened
        // that would bring the watch list forward.
        if (o.afterwards != rights::Afterwards::WatchListToFront)
            afterwards(o.afterwards);
        return nullptr;
    case rights::Full:
    case rights::ReadOnly:
        break;
    default:
        if (o.beforeRefusal)
            o.beforeRefusal();
        ui::msgBox(QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur."));
        return nullptr;
    }

    const bool full = answer == rights::Full;
    const bool wasOpen = ui::forms().findLoaded(o.windowCode) != nullptr;
    ui::Form* f = ui::forms().load(o.windowCode);
    if (!f)
        return nullptr;   // its load unloaded it again
    f->setReadOnly(!full);   // its declared writing controls (none: nothing changes)
    const bool switches = o.treatment == rights::Treatment::LockNewRecord || o.treatment == rights::Treatment::Lock
                          || o.treatment == rights::Treatment::LockEnter;
    if (switches)
        for (const QString& name : o.switched)
            if (QWidget* b = f->findChild<QWidget*>(name))
                b->setEnabled(full);
    f->showWindow();
    if (full) {
        switch (o.treatment) {
        case rights::Treatment::LockNewRecord:
            if (QWidget* b = newRecordButtonOf(f, o.newRecordButtonName)) {
                b->setFocus();
                ui::postKey(b, Qt::Key_Return);
            }
            break;
        case rights::Treatment::LockEnter:
        case rights::Treatment::ShowEnter:
            // Aimed now, so that nothing the opener writes afterwards moves it.
            if (QWidget* target = enterTarget(f, wasOpen))
                ui::postKey(target, Qt::Key_Return);
            break;
        default:
            break;
        }
    }
    if (o.afterShown)
        o.afterShown(f, answer);
    afterwards(o.afterwards);
    return f;
}

ui::Form* OpenWithRights(const QString& windowCode, const QString& moduleCode, rights::Treatment t,
                         const QStringList& switched, rights::Afterwards after)
{
    rights::Opening o;
    o.windowCode = windowCode;
    o.moduleCode = moduleCode;
    o.treatment = t;
    o.switched = switched;
    o.afterwards = after;
    return OpenWithRights(o);
}
