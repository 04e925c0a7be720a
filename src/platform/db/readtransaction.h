#pragma once
// A read snapshot: every read inside one sees the file as it stood at its
// first read, whatever other workstations commit meanwhile. A document's load
// reads its rows and the stamps of what it stands on inside one, so the two
// agree.
#include <QtGlobal>

namespace db {

class Connection;

class ReadTransaction {
public:
    // Begins a deferred transaction (no lock until the first read; a shared
    // lock from then until the end). Inside a transaction already open on the
    // connection (a save's, or an outer snapshot) it joins: its reads see that
    // transaction's state.
    explicit ReadTransaction(Connection& c);
    // Ends the snapshot when this one began it. A write transaction begun on
    // the connection while it is open throws (Connection::begin): a load that
    // starts a save would leave its snapshot without a word, and the save
    // would stand on rows the load never read.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& c_;
    bool own_ = false;
};

// A number that names the write transaction open on the connection: the same
// for every call inside one outermost transaction, another for the next; 0
// outside a write transaction. A value checked inside a transaction can be
// trusted for the rest of that transaction.
quint64 writeTransactionSerial(Connection& c);

namespace detail {
// Whether a ReadTransaction of its own is open on the connection (this thread).
bool readSnapshotOpen(const Connection& c);
}  // namespace detail

}  // namespace db
