#pragma once
// Turkish letter case, alphabetical order and LIKE matching, whatever the
// machine's locale. Shared by the database collation, the completing combo
// boxes and every procedure that upper-cases a text.
#include <QString>

namespace text {

QString upper(const QString& s);   // i -> İ, ı -> I
QString lower(const QString& s);   // I -> ı, İ -> i

// Case-insensitive comparison in Turkish alphabetical order
// (a b c ç d e f g ğ h ı i j k l m n o ö p r s ş t u ü v y z); <0, 0, >0.
int compare(const QString& a, const QString& b);
// Builds the collation's table of letter weights (65,536 entries, a few
// milliseconds), which the first comparison would otherwise build on its
// thread. Thread-safe; a program calls it on a thread of its own at start.
void prepareCollation();
// The same over borrowed UTF-16 (e.g. the buffers a database collation gets),
// so that no QString has to be built per call.
int compare(QStringView a, QStringView b);
inline bool equalNoCase(const QString& a, const QString& b) { return compare(a, b) == 0; }

// True when s starts with prefix, letter case ignored by Turkish rules.
bool startsWithNoCase(const QString& s, const QString& prefix);

// SQL LIKE with % and _, case-insensitive, and forgiving the dot of I/i
// (I, ı, İ and i all match each other).
bool like(const QString& value, const QString& pattern);
bool like(QStringView value, QStringView pattern);

}  // namespace text
