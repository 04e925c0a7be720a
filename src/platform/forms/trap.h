#pragma once
// The error trap every event handler of a window runs under: a failure ends the
// handler, becomes an error number and goes once to the reporter that the
// session layer plugs in (the default one writes to stderr).
#include <QString>
#include <functional>

namespace ui {

using ErrorReporter = std::function<void(int number, const QString& text)>;

// Installs the reporter; returns the one it replaces. An empty function restores the default.
ErrorReporter setErrorReporter(ErrorReporter reporter);

// Hands a failure to the reporter (a reporter that fails is logged, never re-reported).
void reportError(int number, const QString& text);

// Runs fn; an AppError or std::exception (or anything else thrown) ends it and is
// reported. Returns true when fn ran to its end.
bool trap(const std::function<void()>& fn);

// Runs fn and ignores an AppError (the handlers and stretches that the system
// lets fail quietly). Returns true when fn ran to its end. Any other failure (a
// programming error: a bad index, an allocation failure) goes on to the error
// trap of the handler and is reported.
bool ignoreErrors(const std::function<void()>& fn);

// The number a caught exception stands for: AppError's own, 9 for an index out of
// range, 5 for any other failure.
int errorNumber(std::exception_ptr e, QString* text = nullptr);

}  // namespace ui
