#pragma once
// The order of a save that touches files as well as rows, so that a failure or
// a killed program at any moment leaves either the old state or the new one:
//
//   1. prepare outside any transaction: conversions, downloads, other programs,
//      building new files under scratch names (slow work never holds the write
//      lock that every other workstation's save waits for);
//   2. in one write transaction, the SQL;
//   3. still inside it, the file steps, each a quick rename with its undo;
//   4. commit. When anything from 2 on fails (the commit too), the file steps
//      done are undone in reverse order and the failure cleanups run (scratch
//      files removed); after a commit, the after-commit steps run (removing what
//      the file steps put aside), their failures ignored.
#include <functional>
#include <QString>
#include <vector>

namespace db { class Connection; }

namespace company {

class SaveUnit {
public:
    // A file step and how to undo it once it is done.
    void fileStep(std::function<void()> step, std::function<void()> undo);
    // Runs when the save fails at any point after this call.
    void onFailure(std::function<void()> cleanup);
    // Runs after a successful commit; a failure there is ignored.
    void afterCommit(std::function<void()> step);

    // Runs sql in a write transaction of c, then the file steps, then commits.
    // The transaction must be c's outermost one: a joined transaction would
    // commit later, after the file steps could no longer be undone. Throws what
    // failed, after undoing.
    void run(db::Connection& c, const std::function<void()>& sql);
    // Only file steps: for saves that touch no database.
    void run();

private:
    struct Step {
        std::function<void()> step, undo;
    };
    std::vector<Step> steps_;
    std::vector<std::function<void()>> cleanups_, after_;
    void fail(std::size_t done) noexcept;
    void finish() noexcept;
};

// A rename that never replaces an existing file; throws AppError (75) naming
// both files when it cannot be done.
void renameNoReplace(const QString& from, const QString& to);

}  // namespace company
