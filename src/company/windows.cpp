#include "company/windows.h"

#include <QCalendarWidget>
#include <QMdiArea>

#include "company/EVRAKBAS.h"
#include "company/FIRMA.h"
#include "company/FORMDIZAYN.h"
#include "company/FORMEKLE.h"
#include "company/RPR.h"
#include "company/SABLONYENILE.h"
#include "company/SIRKETAC.h"
#include "company/SIRKETBILGILERI.h"
#include "company/SIRKETLIST.h"
#include "core/context.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace company {

void registerCompanyWindows()
{
    ui::Forms& f = ui::forms();
    f.registerWindow<SIRKETAC>(QStringLiteral("SIRKETAC"));
    f.registerWindow<SIRKETBILGILERI>(QStringLiteral("SIRKETBILGILERI"));
    f.registerWindow<SIRKETLIST>(QStringLiteral("SIRKETLIST"));
    f.registerWindow<FIRMA>(QStringLiteral("FIRMA"));
    f.registerWindow<FORMDIZAYN>(QStringLiteral("FORMDIZAYN"));
    f.registerWindow<FORMEKLE>(QStringLiteral("FORMEKLE"));
    f.registerWindow<RPR>(QStringLiteral("RPR"));
    f.registerWindow<SABLONYENILE>(QStringLiteral("SABLONYENILE"));
    f.registerWindow<EVRAKBAS>(QStringLiteral("EVRAKBAS"));
}

void unloadByCode(const QString& code)
{
    for (ui::Form* w : ui::forms().loaded())
        if (w->codeName() == code)
            w->unload();
}

void setMainWindowEnabled(bool on)
{
    if (QMdiArea* area = ui::forms().mdiArea())
        area->window()->setEnabled(on);
}

void sendDashboardBack()
{
    for (ui::Form* w : ui::forms().loaded())
        if (w->codeName() == QLatin1String("MAIN"))
            w->sendToBack();
}

void onDayChosen(ui::DatePicker* picker, QObject* context, std::function<void()> picked)
{
    QCalendarWidget* calendar = picker->calendarWidget();
    if (!calendar)
        return;
    QObject::connect(calendar, &QCalendarWidget::clicked, context, [picked] { picked(); });
    QObject::connect(calendar, &QCalendarWidget::activated, context, [picked] { picked(); });
}

bool sessionReady()
{
    const core::Session& s = core::session();
    return !s.WorkingYear.isEmpty() && !s.CompanyConnectionString.isEmpty();
}

}  // namespace company
