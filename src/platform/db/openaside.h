#pragma once
// Opening and closing a file off the thread, within a StepAside (see db.h).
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

// While one lives on a thread, a connection closed inside a StepAside there
// gives its page cache back off the thread first, the scope breathing
// meanwhile: a connection that has read a file of a gigabyte holds its whole
// cache (64 MB), and freeing it page by page took 100-250 ms on a busy
// machine. What breathe throws meanwhile is dropped (the close goes on and
// frees what is left), so only where breathe never ends a read that way.
class CloseAside {
public:
    CloseAside();
    ~CloseAside();
    CloseAside(const CloseAside&) = delete;
    CloseAside& operator=(const CloseAside&) = delete;
};

}  // namespace db
