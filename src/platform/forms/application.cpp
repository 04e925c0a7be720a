#include "platform/forms/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <exception>

#include "platform/db/db.h"
#include "platform/forms/trap.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The program speaks Turkish whatever the machine's language: the date
    // fields' calendars name months and days in Turkish and weeks start on Monday.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // A save waiting for another workstation's write lock shows the hourglass.
    db::setWriteLockWaitingHook([](bool waiting) {
        if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    });
}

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

namespace {
QPointer<QTranslator>& qtTranslator() {
    static QPointer<QTranslator> t;
    return t;
}
}  // namespace

bool installQtTranslations() {
    if (qtTranslator()) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // qt_tr pulls in the Turkish texts of every installed Qt module (qtbase_tr, ...).
    if (!t->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qtTranslator() = t;
    return true;
}

void removeQtTranslations() {
    if (QTranslator* t = qtTranslator()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace ui
