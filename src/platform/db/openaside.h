#pragma once
// Opening a file off the thread, within a StepAside (see db.h).
namespace db {

// While one lives on a thread, a connection first opened inside a StepAside
// there reads its file's schema off the thread too: the first statement's
// preparation parses every table, index, trigger and view of the file, and
// the scope breathes meanwhile. The connection is not set up until the
// opening ends, so only where nothing breathe handles opens or reads that file.
class OpenAside {
public:
    OpenAside();
    ~OpenAside();
    OpenAside(const OpenAside&) = delete;
    OpenAside& operator=(const OpenAside&) = delete;
};

}  // namespace db
