#pragma once
// The ledger's five tables described once: how each column a posting writes
// or a document shows reads. A stored value the windows show alike reads
// alike here, whatever tool stored it: a date with a time of day reads as its
// day, a text with blanks around as the text, a currency in any letter case
// as the currency (core::currencySpelling), a Null amount as 0.
//
// Every reader of a posting asks this one reading: the stamp a loaded document
// keeps digests each column by it (core/basis.h), the rewrite of a posting
// compares what it would write with what is stored by it and writes only a
// column that reads otherwise (core/posting.h), and a store that shows a
// posting's column asks over() for it. So another desk's unchanged save of a
// posting stored in a form the window does not write writes nothing and
// changes no stamp, and a change of what a document shows does both.
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace core::ledgertables {

// How a stored value of a column reads.
enum class Reading {
    AsStored,   // the value as stored, its type too (what a rewrite leaves alone)
    Text,       // a text: Null reads as "", blanks around do not count
    Key,        // a code naming another record (an account, an item): Null reads as "",
                // letter case by the Turkish rules as the keys' collation compares it;
                // blanks count (a code with a blank after it names another record)
    Day,        // a date, its day alone: a time of day does not count; Null and ""
                // stay a date not stored
    Money,      // an amount, rate or quantity: Null reads as 0, 0 and 0.0 alike (a
                // rewrite still writes the 0 over a Null: an amount column holds a number)
    Integer,    // a whole number (a class, a code): read as Money reads
    Currency,   // a currency's text, read by core::currencySpelling
};

struct Column {
    QString name;   // as the table spells it
    Reading reads = Reading::AsStored;
};

struct Table {
    QString name;                  // Kayit, Cari_H, Stok_H, Cari_Sip, Stok_Sip
    std::vector<Column> columns;   // the described columns; the others read as stored
    bool isHeader = false;         // Kayit; the others are a posting's lines, keyed by
                                   // Kayit_No, their own ID renewed by a rewrite

    // The column of the name (letter case ignored); nullptr for one read as stored.
    const Column* column(const QString& name) const;
    // How the column of the name reads (AsStored for one not described).
    Reading readingOf(const QString& name) const;

    QHash<QString, Reading> byName = {};   // as spelled and in lower case, filled by all()
};

// Kayit, Cari_H, Stok_H, Cari_Sip, Stok_Sip, in that order.
const std::array<Table, 5>& all();
// The table of the name (letter case ignored); a name of no ledger table is
// the program's fault and throws.
const Table& table(const QString& name);

// The reading as an SQL expression over `value` (the program's own text: a
// column of the statement, qualified or not).
QString readingSql(Reading reads, const QString& value);
// How a statement over the row named `alias` ("" for none) reads the column.
QString over(const QString& table, const QString& column, const QString& alias = {});

// Whether writing `written` over `stored` leaves the column reading as it
// does: the two read alike by the column's reading. A value whose reading the
// program cannot tell as SQL would (a date no ISO text, a text stored as a
// real) is alike only when stored exactly so: it is written. A Null amount is
// not alike to the number written over it: the ledger holds numbers there.
bool readsAlike(Reading reads, const QVariant& stored, const QVariant& written);

}  // namespace core::ledgertables
