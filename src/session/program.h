#pragma once
// What the session steps do to the program as a whole: the status-bar panels
// of the main window, and ending the program.
#include <QString>
#include <functional>

namespace session {

// Status-bar panels of the main frame (1..6; 2 user code, 4 login name, 6 working
// year). Nothing is written, and the empty text read, while there is no frame.
void setPanel(int panel, const QString& text);
QString panel(int panel);
constexpr int UserCodePanel = 2;
constexpr int UserNamePanel = 4;
constexpr int WorkingYearPanel = 6;

// Ends the program through the main window's own closing path (its unload ends
// the session). Without a main window every window is unloaded and the event
// loop told to quit. Tests replace it to see that the program would end.
void EndProgram();
using ProgramEnd = std::function<void()>;
// Returns the handler it replaces; an empty function restores the default.
ProgramEnd setProgramEndHandler(ProgramEnd handler);

// The end of a session at shutdown: CONNECTED = 0 for the logged-in user.
// Does nothing before a login (no UserCode or no configuration database).
// Throws AppError when the configuration database cannot be written.
void MarkSessionEnded();

}  // namespace session
