#pragma once
// The record kinds the program writes through their door alone, each once,
// with the table its records stand in.
//
// A registered kind's table is written only through core/recordkind.h
// (insertRecord, updateRecord, deleteRecord), which write what the clerk
// changed and nothing around it. The write check of the tests reads every
// source file for a statement, a recordset or an upsert that writes one of
// these tables otherwise, and names the few writers that may (the ledger's
// door for postings, the db layer) with their reason. A kind is registered
// once every write of its table goes through the door.
#include <QString>
#include <vector>

namespace core {

struct RegisteredKind {
    QString table;   // the table its records stand in
    QString what;    // the record, as its window calls it
};

// Every registered kind; each table once.
const std::vector<RegisteredKind>& registeredKinds();

// The registered kind of the table (its name compared ignoring letter case,
// as SQL compares names); nullptr when the table is no registered kind's.
const RegisteredKind* registeredKind(const QString& table);

}  // namespace core
