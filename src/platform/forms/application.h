#pragma once
// The application object of the program (and of the tests): a QApplication
// whose event delivery ends in the error trap. A failure that escapes an event
// handler outside any trapped handler (a timer, a widget's own event code) goes
// to the error reporter like a trapped one, and the program goes on. It makes
// Turkish the default locale, whatever the machine's language.
#include <QApplication>

namespace ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's own texts (context menus, file dialogs, standard buttons) in Turkish
// from Qt's translations folder, so they speak the program's language whatever the
// machine's locale. False when the translations are not installed: Qt's texts
// then stay English.
bool installQtTranslations();
// Takes them out again (tests).
void removeQtTranslations();

}  // namespace ui
