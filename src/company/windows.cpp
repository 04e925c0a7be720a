/*
 * Connects the company subsystem to the rest of the program: its window classes go into the forms
 * registry under text names, and the session receives three functions over the company files. A
 * separate helper turns a calendar's signals into one callback.
 */
#include "company/windows.h"

#include <QCalendarWidget>
#include <QDir>

#include "company/EVRAKBAS.h"
#include "company/FIRMA.h"
#include "company/FORMDIZAYN.h"
#include "company/FORMEKLE.h"
#include "company/RPR.h"
#include "company/SABLONYENILE.h"
#include "company/SIRKETAC.h"
#include "company/SIRKETBILGILERI.h"
#include "company/SIRKETLIST.h"
#include "company/store.h"
#include "company/store_files.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "session/companyfiles.h"

namespace company {

// The functions given to the session capture nothing; folder and connection arrive with each call.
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
    // The login's steps over the company files.
    session::setCompanyFiles({
        .repairLeftovers =
            [](const QString& programFolder) {
                repairCompanyLeftovers();
                // With a program folder of C:/app this passes C:/app/images.
                removeImageLeftovers(QDir(programFolder).filePath(QStringLiteral("images")));
            },
        .withoutAccess = [] { return companiesWithoutAccess(); },
        .workingYear = [](db::Connection& c) { return store::workingYear(c); },
    });
}

void onDayChosen(ui::DatePicker* picker, QObject* context, std::function<void()> picked)
{
    QCalendarWidget* calendar = picker->calendarWidget();
    // Without a calendar nothing is connected, and the caller is not told.
    if (!calendar)
        return;
    // Destroying context ends both connections; each holds its own copy of picked.
    QObject::connect(calendar, &QCalendarWidget::clicked, context, [picked] { picked(); });
    // Covers Enter and double-click, so picked should tolerate repeated calls.
    QObject::connect(calendar, &QCalendarWidget::activated, context, [picked] { picked(); });
}

}  // namespace company
