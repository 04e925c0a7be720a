#pragma once
// How GoogleTest prints the Qt values a failed comparison names: texts as
// text (UTF-8, in quotes), lists of texts and variants by their texts, not as
// dumps of their bytes. Every test source has it through the tests'
// precompiled header (tests/CMakeLists.txt); found by argument-dependent
// lookup, as Qt's types are in the global namespace.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(l.at(i), os);
    }
    *os << ']';
}

inline void PrintTo(const QVariant& v, std::ostream* os) {
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << v.typeName() << ", ";
    PrintTo(v.toString(), os);
    *os << ')';
}
