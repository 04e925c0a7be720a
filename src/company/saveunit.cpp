/*
 * Ties file changes to a database transaction: the SQL runs first, then the file steps in the
 * order they were added, then the commit. When something throws before the commit is through,
 * completed steps are undone, the clean-ups run and the exception goes on to the caller.
 * After-commit steps come last, and their errors are swallowed because the save already stands.
 */
#include "company/saveunit.h"

#include <QFile>
#include <QFileInfo>

#include "platform/apperror.h"
#include "platform/db/db.h"

namespace company {

void SaveUnit::fileStep(std::function<void()> step, std::function<void()> undo)
{
    steps_.push_back({std::move(step), std::move(undo)});
}

void SaveUnit::onFailure(std::function<void()> cleanup) { cleanups_.push_back(std::move(cleanup)); }

void SaveUnit::afterCommit(std::function<void()> step) { after_.push_back(std::move(step)); }

// `done` counts completed steps, so a step that throws must tidy up after itself. If the third
// step throws, done is 2 and steps 1 and 0 are undone in that order. Errors are swallowed so the
// remaining undos still run.
void SaveUnit::fail(std::size_t done) noexcept
{
    for (std::size_t i = done; i-- > 0;) {
        try {
            if (steps_[i].undo)
                steps_[i].undo();
        } catch (...) {
        }
    }
    for (auto it = cleanups_.rbegin(); it != cleanups_.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
        }
    }
}

void SaveUnit::finish() noexcept
{
    for (auto& step : after_) {
        try {
            step();
        } catch (...) {
        }
    }
}

void SaveUnit::run(db::Connection& c, const std::function<void()>& sql)
{
    if (c.inTransaction()) {
        // Joined, the commit would come after the file steps could be undone.
        fail(0);
        throw AppError(err::InvalidProcedureCall,
                       QStringLiteral("Dosya adımları olan bir kayıt başka bir işlemin (transaction) içinde yapılamaz."));
    }
    std::size_t done = 0;
    try {
        // Leaves scope before the catch block runs, so the transaction has ended when the files
        // are brought back. A throwing commit undoes all steps.
        db::Transaction t(c);
        sql();
        for (; done < steps_.size(); ++done)
            steps_[done].step();
        t.commit();
    } catch (...) {
        fail(done);
        throw;
    }
    finish();
}

// The same order of steps and undos for saves without a database transaction.
void SaveUnit::run()
{
    std::size_t done = 0;
    try {
        for (; done < steps_.size(); ++done)
            steps_[done].step();
    } catch (...) {
        fail(done);
        throw;
    }
    finish();
}

void renameNoReplace(const QString& from, const QString& to)
{
    // QFile::rename refuses an existing target (atomically where the system can).
    if (QFileInfo::exists(to) || !QFile::rename(from, to))
        throw AppError(err::PathFileAccess,
                       QStringLiteral("Dosyanın adı değiştirilemedi: %1 -> %2").arg(from, to));
}

}  // namespace company
