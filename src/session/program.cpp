/*
 * Passes status-bar texts to and from the main frame, ends the program, and records the end of a
 * session in the configuration database. EndProgram() tries the installed handler first, then the
 * main window's close, then a direct quit. MarkSessionEnded() lifts the session check before its
 * own write.
 */
#include "session/program.h"

#include <QCoreApplication>
#include <QWidget>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/form.h"
#include "platform/forms/mainframe.h"
#include "session/store.h"

namespace session {

namespace {

ProgramEnd& endHandler()
{
    // Built on first use, so a handler can be set whatever the initialization order of other
    // globals.
    static ProgramEnd h;
    return h;
}

}  // namespace

void setPanel(int panel, const QString& text)
{
    if (ui::MainFrame* f = ui::mainFrame())
        f->setPanelText(panel, text);
}

QString panel(int panel)
{
    ui::MainFrame* f = ui::mainFrame();
    return f ? f->panelText(panel) : QString();
}

ProgramEnd setProgramEndHandler(ProgramEnd handler)
{
    ProgramEnd old = std::move(endHandler());
    endHandler() = std::move(handler);
    return old;
}

void EndProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    if (QWidget* w = ui::mainWindow()) {
        w->close();
        return;
    }
    ui::forms().unloadAll();
    QCoreApplication::quit();
}

void MarkSessionEnded()
{
    const core::Session& s = core::session();
    if (s.ConfigConnectionString.isEmpty() || s.UserCode.isEmpty())
        return;
    // Ended by this program itself: its last writes are not refused for it.
    db::setSessionCheck({});
    store::markDisconnected(db::Connection::open(s.ConfigConnectionString), s.UserCode);
}

}  // namespace session
