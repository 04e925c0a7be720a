#pragma once
// The module rights check every opener asks before it opens a module window,
// and the one protocol by which openers act on the answer.
#include <QString>
#include <QStringList>
#include <functional>

namespace ui { class Form; }

namespace rights {
// Answers of GetModuleRights.
constexpr int NoAccess = 0;
constexpr int Full = 1;
constexpr int ReadOnly = 2;
constexpr int NeedsApproval = 3;   // no SECRET row for the user and the module
// The session was ended by an administrator: the program is closing, the
// opener opens nothing and says nothing.
constexpr int SessionEnded = -1;

// How an opener treats the window it opens (the buttons it switches are set
// after the window's load and before it is shown).
enum class Treatment {
    LockNewRecord,  // switched buttons set; full rights: focus the new-record button and press Enter
    Lock,           // switched buttons set
    LockEnter,      // switched buttons set; full rights: one Enter to the focused control
    ShowEnter,      // full rights: one Enter to the focused control
    Show,           // shown as it is
};

// What the opener does after answers 1 and 2, and after answer 3 answered No.
enum class Afterwards { ToBack, WatchListToFront, Stays };

struct Opening {
    QString windowCode;           // registered code of the window to open
    QString moduleCode;           // the module asked for
    Treatment treatment = Treatment::Show;
    QStringList switched;         // the window's buttons enabled/disabled by the answer
    Afterwards afterwards = Afterwards::Stays;
    // The objectName of the button a new record starts with; empty: the first
    // of "BtnYeni", "YENI" present.
    QString newRecordButtonName;
    // Extra steps of a few openers: before the refusal message (answer 0), and
    // after the window is shown (answer 1 or 2; the argument is the answer).
    std::function<void()> beforeRefusal;
    std::function<void(ui::Form*, int)> afterShown;
};
}  // namespace rights

// Closes the program when an administrator has ended this user's session
// (CONNECTED = 0). Returns true when it did. A failure is reported and the
// check goes on (false).
bool CheckForcedLogout();

// The answer for the module (rights:: above) from SECRET joined to USERS for the
// session's UserCode. A failure is reported and answers NoAccess.
int GetModuleRights(const QString& moduleCode);

// Writes the module code into the approval window and shows it.
void ModuleApproval(const QString& moduleCode);

// Asks the rights check and acts on the answer: 0 refuses with "Bu modüle Giriş
// Yetkiniz Yoktur.", 3 asks for administrator approval, 1 and 2 open the window
// by its treatment. Returns the opened window, nullptr when none was opened.
// A window code that is not registered does nothing (no check, no message).
ui::Form* OpenWithRights(const rights::Opening& o);
ui::Form* OpenWithRights(const QString& windowCode, const QString& moduleCode, rights::Treatment t,
                         const QStringList& switched = {},
                         rights::Afterwards after = rights::Afterwards::Stays);
