/*
 * Turns whatever is thrown under trap() into a number and a text for one process-wide reporter.
 * trap() catches, errorNumber() rethrows the captured exception to sort it by type, and
 * reportError() calls the installed reporter, falling back to stderr when that one throws or is
 * already running.
 */
#include "platform/forms/trap.h"

#include <QDebug>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/apperror.h"

namespace ui {

namespace {

void defaultReporter(int number, const QString& text) {
    std::fprintf(stderr, "error %d: %s\n", number, text.toUtf8().constData());
}

// Built on first call, so a reporter can be installed even during static initialization.
ErrorReporter& reporterStore() {
    static ErrorReporter reporter = defaultReporter;
    return reporter;
}

bool reporting = false;  // a failure inside the reporter is never reported again

}  // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter) {
    ErrorReporter previous = reporterStore();
    reporterStore() = reporter ? std::move(reporter) : ErrorReporter(defaultReporter);
    return previous;
}

int errorNumber(std::exception_ptr e, QString* text) {
    QString t;
    int n = err::InvalidProcedureCall;
    try {
        // e must not be null here. std::out_of_range is caught ahead of its base std::exception,
        // otherwise a bad index would give 5, not 9.
        std::rethrow_exception(e);
    } catch (const AppError& a) {
        n = a.number;
        t = a.text;
    } catch (const std::out_of_range& x) {
        n = err::SubscriptOutOfRange;
        t = QString::fromUtf8(x.what());
    } catch (const std::exception& x) {
        t = QString::fromUtf8(x.what());
    } catch (...) {
        t = QStringLiteral("unknown failure");
    }
    if (text) *text = t;
    return n;
}

void reportError(int number, const QString& text) {
    // Reached when the reporter's own code reports a failure; stderr ends the recursion.
    if (reporting) {
        defaultReporter(number, text);
        return;
    }
    reporting = true;
    try {
        reporterStore()(number, text);
    } catch (...) {
        QString t;
        const int n = errorNumber(std::current_exception(), &t);
        std::fprintf(stderr, "error reporter failed (%d: %s) while reporting %d: %s\n", n,
                     t.toUtf8().constData(), number, text.toUtf8().constData());
    }
    // Also reached after a throwing reporter; left set, later errors would bypass the reporter.
    reporting = false;
}

bool trap(const std::function<void()>& fn) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!fn) return true;
    try {
        fn();
        return true;
    } catch (...) {
        QString t;
        const int n = errorNumber(std::current_exception(), &t);
        reportError(n, t);
        return false;
    }
}

bool ignoreErrors(const std::function<void()>& fn) {
    if (!fn) return true;
    try {
        fn();
        return true;
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace ui
