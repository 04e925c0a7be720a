#include "platform/forms/application.h"

#include <exception>

#include "platform/forms/trap.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QString text;
        const int number = errorNumber(std::current_exception(), &text);
        reportError(number, text);
        return false;
    }
}

}  // namespace ui
