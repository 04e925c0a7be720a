// A quick first look at the sources, before the write check every test runs
// under (tests/support/writecheck.h) judges the rows actually written: a
// registered record kind's table (core/kinds.h) is written through its door
// alone (core/recordkind.h). The check reads every source file under src/ as
// C++: comments left out, adjacent and added string literals joined into one
// text however many lines they span, a "%1" table (quoted or not) or one added
// from a name followed to the literal it stands for, recordsets that are
// written and upserts. Every write of a registered table, of a table the check
// cannot name, and of a table neither the schema steps nor the sources create
// (a name misread or misspelt) fails with its file and line unless the few
// writers that may are named below with their reason. What it cannot follow
// (a statement added to over two statements, a recordset a helper opened) the
// write check names when a test writes it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "core/kinds.h"

namespace {

// ---- reading a source file ----

struct Literal {
    qsizetype begin = 0;   // the token's first character (a prefix or the opening quote)
    qsizetype end = 0;     // one past its closing quote
    QString value;
};

// A source file's text with comments and the insides of string and character
// literals blanked (offsets and lines kept), and its string literals.
struct Source {
    QString file;
    QString text;
    QString code;
    std::vector<Literal> literals;

    int lineOf(qsizetype at) const { return int(text.left(at).count(u'\n')) + 1; }
};

bool isWordChar(QChar ch) { return ch.isLetterOrNumber() || ch == u'_'; }

QChar unescaped(QChar ch)
{
    switch (ch.unicode()) {
    case 'n': return u'\n';
    case 't': return u'\t';
    case 'r': return u'\r';
    case '0': return QChar(0);
    default: return ch;
    }
}

Source readSource(const QString& file, const QString& text)
{
    Source s{file, text, text, {}};
    QString& code = s.code;
    const qsizetype n = text.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < n; ++i)
            if (code[i] != u'\n') code[i] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (ch == u'/' && next == u'/') {
            const qsizetype end = text.indexOf(u'\n', i);
            blank(i, end < 0 ? n : end);
            i = end < 0 ? n : end;
        } else if (ch == u'/' && next == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            blank(i, end < 0 ? n : end + 2);
            i = end < 0 ? n : end + 2;
        } else if (ch == u'"') {
            // A prefix (u8, u, L, R and their mixes) belongs to the token.
            qsizetype begin = i;
            while (begin > 0 && QStringLiteral("uUL8R").contains(text[begin - 1]) &&
                   (begin < 2 || !isWordChar(text[begin - 2]) || QStringLiteral("uUL8R").contains(text[begin - 2])))
                --begin;
            const bool raw = begin < i && text[i - 1] == u'R';
            Literal lit;
            lit.begin = begin;
            if (raw) {
                const qsizetype open = text.indexOf(u'(', i);
                const QString close = u')' + text.mid(i + 1, open - i - 1) + u'"';
                const qsizetype end = text.indexOf(close, open);
                lit.value = text.mid(open + 1, end - open - 1);
                lit.end = end + close.size();
            } else {
                qsizetype j = i + 1;
                while (j < n && text[j] != u'"') {
                    if (text[j] == u'\\' && j + 1 < n) {
                        lit.value += unescaped(text[j + 1]);
                        j += 2;
                    } else {
                        lit.value += text[j++];
                    }
                }
                lit.end = j + 1;
            }
            blank(i + 1, lit.end - 1);
            s.literals.push_back(lit);
            i = lit.end;
        } else if (ch == u'\'' && !(i > 0 && text[i - 1].isDigit() && next.isLetterOrNumber())) {
            // A character literal; a quote between digits separates them.
            qsizetype j = i + 1;
            while (j < n && text[j] != u'\'') j += text[j] == u'\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return s;
}

// The constants of a file that hold a literal: `name = "..."` or
// `name = QStringLiteral("...")` (adjacent literals joined), by name.
QHash<QString, QString> literalConstants(const Source& s)
{
    QHash<QString, QString> out;
    static const QRegularExpression assigned(
        QStringLiteral("\\b(\\w+)\\s*(?:\\[\\s*\\])?\\s*(?:=|\\{)\\s*(?:QStringLiteral|QLatin1String|QLatin1StringView|"
                       "QString::fromUtf8|QString::fromLatin1)?\\s*\\(?\\s*$"));
    for (std::size_t k = 0; k < s.literals.size(); ++k) {
        const Literal& lit = s.literals[k];
        const qsizetype lineStart = s.code.lastIndexOf(u'\n', lit.begin - 1) + 1;
        const qsizetype from = std::max(lineStart - 200, qsizetype(0));
        const QRegularExpressionMatch m = assigned.match(s.code.mid(from, lit.begin - from));
        if (!m.hasMatch()) continue;
        QString value = lit.value;
        for (std::size_t j = k + 1; j < s.literals.size(); ++j) {
            if (!s.code.mid(s.literals[j - 1].end, s.literals[j].begin - s.literals[j - 1].end).trimmed().isEmpty()) break;
            value += s.literals[j].value;
        }
        out.insert(m.captured(1), value);
    }
    return out;
}

// ---- the writes of a file ----

struct Write {
    QString file;
    int line = 0;
    QString table;       // "" when the check cannot name it
    QString statement;   // what writes it, as the check read it
};

// What stands between two literals of one text: nothing but blanks, `+` and
// the wrappers of a literal.
bool joinsLiterals(QString gap)
{
    static const QRegularExpression wrappers(
        QStringLiteral("\\b(?:QStringLiteral|QLatin1StringView|QLatin1String|QString|fromUtf8|fromLatin1|u8|u|L|R)\\b|::"));
    gap.remove(wrappers);
    for (QChar ch : gap)
        if (!ch.isSpace() && ch != u'+' && ch != u'(' && ch != u')') return false;
    return true;
}

// The wrappers of a literal, and .arg().
bool isWrapper(const QString& word)
{
    static const QSet<QString> wrappers{"QStringLiteral", "QLatin1String", "QLatin1StringView", "QString", "fromUtf8",
                                        "fromLatin1", "u8", "u", "L", "R", "arg"};
    return wrappers.contains(word);
}

// The first name of an expression that is not a literal's wrapper.
QString firstName(const QString& expression)
{
    static const QRegularExpression name(QStringLiteral("[A-Za-z_]\\w*"));
    for (auto m = name.globalMatch(expression); m.hasNext();) {
        const QString word = m.next().captured();
        if (!isWrapper(word)) return word;
    }
    return {};
}

// The last name of an expression (`k.table`, `quotedName(kind.table)`: table).
QString lastName(const QString& expression)
{
    static const QRegularExpression name(QStringLiteral("([A-Za-z_]\\w*)\\W*$"));
    return name.match(expression).captured(1);
}

// Whether an expression calls a function other than a literal's wrapper:
// its literals are then the function's arguments, not the name it makes.
bool callsAFunction(const QString& expression)
{
    static const QRegularExpression call(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\("));
    for (auto m = call.globalMatch(expression); m.hasNext();)
        if (!isWrapper(m.next().captured(1))) return true;
    return false;
}

// A table as an expression names it: the literal in it, or the literal
// constant of the file its name stands for; "" when neither.
QString tableOf(const Source& s, const QHash<QString, QString>& constants, qsizetype from, qsizetype to)
{
    const QString expression = s.code.mid(from, to - from);
    if (!callsAFunction(expression))
        for (const Literal& lit : s.literals)
            if (lit.begin >= from && lit.end <= to) return QString(lit.value).remove(u'"').remove(u'[').remove(u']').trimmed();
    for (const QString& name : {lastName(expression), firstName(expression)})
        if (constants.contains(name)) return QString(constants.value(name)).remove(u'"').trimmed();
    return {};
}

// The arguments of the call whose opening parenthesis is at `open`, as
// [begin, end) ranges of the code; `end` receives the closing parenthesis.
std::vector<std::pair<qsizetype, qsizetype>> argumentsAt(const QString& code, qsizetype open, qsizetype* end = nullptr)
{
    std::vector<std::pair<qsizetype, qsizetype>> args;
    int depth = 0;
    qsizetype begin = open + 1;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'(' || ch == u'{' || ch == u'[') {
            ++depth;
        } else if (ch == u')' || ch == u'}' || ch == u']') {
            if (--depth == 0) {
                args.emplace_back(begin, i);
                if (end) *end = i;
                return args;
            }
        } else if (ch == u',' && depth == 1) {
            args.emplace_back(begin, i);
            begin = i + 1;
        }
    }
    if (end) *end = code.size();
    return args;
}

// The arguments of the `.arg(...)` calls that follow `at` within [at, to), in order.
std::vector<std::pair<qsizetype, qsizetype>> argArguments(const QString& code, qsizetype at, qsizetype to)
{
    static const QRegularExpression argCall(QStringLiteral("\\.\\s*arg\\s*\\("));
    std::vector<std::pair<qsizetype, qsizetype>> out;
    for (auto m = argCall.globalMatch(code.left(to), at); m.hasNext();) {
        const auto match = m.next();
        qsizetype close = 0;
        for (const auto& a : argumentsAt(code, match.capturedEnd() - 1, &close)) out.push_back(a);
    }
    return out;
}

// Where `name` is a parameter of the function whose body holds `at`: the
// table each call of that function in the file passes for it, with the
// call's line (a helper that writes the table it is given).
std::vector<std::pair<QString, int>> passedFor(const Source& s, const QHash<QString, QString>& constants,
                                               const QString& name, qsizetype at)
{
    static const QRegularExpression head(
        QStringLiteral("\\b(\\w+)\\s*(\\((?:[^;{}()]|\\([^()]*\\))*\\))\\s*(?:const\\s*)?\\{"));
    static const QSet<QString> statements{"if", "for", "while", "switch", "catch", "return"};
    QRegularExpressionMatch enclosing;
    for (auto m = head.globalMatch(s.code.left(at)); m.hasNext();) {
        const QRegularExpressionMatch h = m.next();
        if (statements.contains(h.captured(1))) continue;
        int depth = 0;   // still open at `at`?
        for (qsizetype i = h.capturedEnd() - 1; i < at; ++i) {
            if (s.code[i] == u'{') ++depth;
            else if (s.code[i] == u'}' && --depth == 0) break;
        }
        if (depth > 0) enclosing = h;
    }
    std::vector<std::pair<QString, int>> out;
    if (name.isEmpty() || !enclosing.hasMatch()) return out;
    const auto params = argumentsAt(s.code, enclosing.capturedStart(2));
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (lastName(s.code.mid(params[i].first, params[i].second - params[i].first)) == name) index = i;
    if (!index) return out;
    const QRegularExpression call(QStringLiteral("\\b%1\\s*\\(").arg(QRegularExpression::escape(enclosing.captured(1))));
    for (auto m = call.globalMatch(s.code); m.hasNext();) {
        const QRegularExpressionMatch c = m.next();
        if (c.capturedStart() == enclosing.capturedStart()) continue;
        const auto args = argumentsAt(s.code, c.capturedEnd() - 1);
        if (args.size() <= *index) continue;
        out.emplace_back(tableOf(s, constants, args[*index].first, args[*index].second), s.lineOf(c.capturedStart()));
    }
    return out;
}

// The tables an expression at [from, to) names, written at `at`: its own, or
// those the callers pass where it is the enclosing function's parameter; one
// "" (a table the check cannot name) when neither.
std::vector<std::pair<QString, int>> tablesOf(const Source& s, const QHash<QString, QString>& constants, qsizetype from,
                                              qsizetype to, qsizetype at)
{
    const QString table = tableOf(s, constants, from, to);
    if (!table.isEmpty()) return {{table, s.lineOf(at)}};
    std::vector<std::pair<QString, int>> passed = passedFor(s, constants, lastName(s.code.mid(from, to - from)), at);
    if (std::any_of(passed.begin(), passed.end(), [](const auto& p) { return !p.first.isEmpty(); })) return passed;
    return {{QString(), s.lineOf(at)}};
}

const QRegularExpression& writeStatement()
{
    // The table, after the name of its database if any: quoted, bracketed, a
    // placeholder, a piece the code adds, or a name.
    static const QRegularExpression re(
        QStringLiteral("(?<![\\w.])(INSERT(?:\\s+OR\\s+\\w+)?\\s+INTO|REPLACE\\s+INTO|UPDATE(?:\\s+OR\\s+\\w+)?|"
                       "DELETE(?:\\s+\\*)?\\s+FROM)\\s+(?:[\"`]?\\w+[\"`]?\\s*\\.\\s*)?"
                       "(?:[\"`']?(%\\d+)[\"`']?|[\"`']([^\"`']+)[\"`']|\\[([^\\]]+)\\]|\\x01(\\d+)\\x02|(\\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The statements, recordsets and upserts of a file that write a table.
std::vector<Write> writesIn(const QString& file, const QString& text)
{
    const Source s = readSource(file, text);
    const QHash<QString, QString> constants = literalConstants(s);
    std::vector<Write> out;

    // Statements: the literals of one C++ statement (up to ; { or }) joined
    // into one text, a piece of code between two of them marked by its number.
    qsizetype from = 0;
    std::size_t k = 0;
    while (from < s.code.size()) {
        qsizetype to = from;
        while (to < s.code.size() && s.code[to] != u';' && s.code[to] != u'{' && s.code[to] != u'}') ++to;
        QString sql;
        std::vector<qsizetype> at;                             // the code offset of each character of sql
        std::vector<std::pair<qsizetype, qsizetype>> pieces;   // code pieces between literals
        for (; k < s.literals.size() && s.literals[k].begin < to; ++k) {
            const Literal& lit = s.literals[k];
            if (lit.begin < from) continue;
            for (qsizetype j = 0; j < lit.value.size(); ++j) {
                sql += lit.value[j];
                at.push_back(lit.begin);
            }
            const qsizetype gapEnd = k + 1 < s.literals.size() && s.literals[k + 1].begin < to ? s.literals[k + 1].begin : to;
            if (!joinsLiterals(s.code.mid(lit.end, gapEnd - lit.end))) {
                const QString mark = QStringLiteral(" \x01%1\x02 ").arg(pieces.size());
                for (QChar ch : mark) {
                    sql += ch;
                    at.push_back(lit.end);
                }
                pieces.emplace_back(lit.end, gapEnd);
            }
        }
        for (auto m = writeStatement().globalMatch(sql); m.hasNext();) {
            const QRegularExpressionMatch w = m.next();
            // An update names its table before SET: "DO UPDATE SET" of an
            // upsert written out names none, a message's "update" is no statement.
            static const QRegularExpression set(QStringLiteral("^\\s+SET\\b"), QRegularExpression::CaseInsensitiveOption);
            if (w.captured(1).startsWith(QStringLiteral("UPDATE"), Qt::CaseInsensitive) &&
                !set.match(sql.mid(w.capturedEnd())).hasMatch())
                continue;
            const qsizetype where = at[std::size_t(w.capturedStart())];
            std::vector<std::pair<QString, int>> tables{{QString(), s.lineOf(where)}};
            if (w.hasCaptured(3)) tables = {{w.captured(3), s.lineOf(where)}};
            else if (w.hasCaptured(4)) tables = {{w.captured(4), s.lineOf(where)}};
            else if (w.hasCaptured(6)) tables = {{w.captured(6), s.lineOf(where)}};
            else if (w.hasCaptured(2)) {
                // "%N", quoted or not: the N-th argument of the .arg() calls after it.
                const int nth = w.captured(2).mid(1).toInt();
                const auto args = argArguments(s.code, at[std::size_t(w.capturedStart(2))], to);
                if (nth >= 1 && std::size_t(nth) <= args.size())
                    tables = tablesOf(s, constants, args[std::size_t(nth) - 1].first, args[std::size_t(nth) - 1].second, where);
            } else if (w.hasCaptured(5)) {
                const auto& piece = pieces[std::size_t(w.captured(5).toInt())];
                tables = tablesOf(s, constants, piece.first, piece.second, where);
            }
            QString statement = sql.mid(w.capturedStart(), 120);
            statement.remove(QRegularExpression(QStringLiteral("\\x01\\d+\\x02")));
            for (const auto& [table, line] : tables) out.push_back({file, line, table, statement.simplified()});
        }
        from = to + 1;
    }

    // Recordsets written through: the table of the query they open, or of
    // none the check can name (one passed in by reference).
    static const QRegularExpression recordset(QStringLiteral("\\bRecordset\\s*(&?)\\s*(\\w+)\\s*([({,)])"));
    for (auto m = recordset.globalMatch(s.code); m.hasNext();) {
        const QRegularExpressionMatch r = m.next();
        const QString name = r.captured(2);
        // Its writes, up to the end of the block it is declared in (of the
        // body of the function or lambda that takes it).
        const bool parameter = r.captured(3) == u")" || r.captured(3) == u",";
        qsizetype start = parameter ? s.code.indexOf(u'{', r.capturedEnd()) : r.capturedStart();
        if (start < 0) continue;
        qsizetype end = start;
        for (int depth = 0; end < s.code.size(); ++end) {
            const QChar ch = s.code[end];
            if (ch == u'{' || ch == u'(') ++depth;
            else if ((ch == u'}' || ch == u')') && (--depth < 0 || (parameter && depth == 0))) break;
        }
        const QRegularExpression written(QStringLiteral("\\b%1\\s*(?:\\.|->)\\s*(AddNew|Edit|Update|Delete)\\s*\\(")
                                             .arg(QRegularExpression::escape(name)));
        const QRegularExpressionMatch w = written.match(s.code.left(end), start);
        if (!w.hasMatch()) continue;
        std::vector<std::pair<QString, int>> tables;
        if (r.captured(1).isEmpty() && (r.captured(3) == u"(" || r.captured(3) == u"{")) {
            const auto args = argumentsAt(s.code, r.capturedEnd(3) - 1);
            if (args.size() >= 2) {
                // The table after FROM: a name, a "%1", or a piece the code adds.
                const Literal* fromLiteral = nullptr;
                for (const Literal& lit : s.literals)
                    if (lit.begin >= args[1].first && lit.end <= args[1].second &&
                        lit.value.contains(QRegularExpression(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption)))
                        fromLiteral = &lit;
                static const QRegularExpression fromTable(QStringLiteral("\\bFROM\\s+(\"?(\\w+)|%(\\d+)|$)"),
                                                          QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch f = fromLiteral ? fromTable.match(fromLiteral->value) : QRegularExpressionMatch();
                if (f.hasCaptured(2)) {
                    tables = {{f.captured(2), s.lineOf(w.capturedStart())}};
                } else if (f.hasCaptured(3)) {
                    const auto argArgs = argArguments(s.code, fromLiteral->begin, args[1].second);
                    const std::size_t nth = std::size_t(f.captured(3).toInt());
                    if (nth >= 1 && nth <= argArgs.size())
                        tables = tablesOf(s, constants, argArgs[nth - 1].first, argArgs[nth - 1].second, w.capturedStart());
                } else if (f.hasMatch()) {
                    tables = tablesOf(s, constants, fromLiteral->end, args[1].second, w.capturedStart());
                }
            }
        }
        if (tables.empty()) tables = {{QString(), s.lineOf(w.capturedStart())}};
        const QString statement = QStringLiteral("a recordset %1 written: %2()").arg(name, w.captured(1));
        for (const auto& [table, line] : tables)
            out.push_back({file, line, table, statement});
    }

    // Upserts: the table is the call's second argument.
    static const QRegularExpression upsert(QStringLiteral("\\bupsert\\s*\\("));
    for (auto m = upsert.globalMatch(s.code); m.hasNext();) {
        const QRegularExpressionMatch u = m.next();
        const auto args = argumentsAt(s.code, u.capturedEnd() - 1);
        if (args.size() < 2) continue;
        for (const auto& [table, line] : tablesOf(s, constants, args[1].first, args[1].second, u.capturedStart()))
            out.push_back({file, line, table, QStringLiteral("an upsert")});
    }
    return out;
}

// ---- who may write around a door ----

// A writer that may write a registered table (or one the check cannot name)
// otherwise than through its door: the file or folder, the tables ("*" any,
// "" one the check cannot name, several joined by "|"), the words of the statement ("" any of the
// file's writes of the table), and why.
struct Allowance {
    const char* where;
    const char* table;
    const char* statement;
    const char* why;
};

const Allowance OutsideTheDoor[] = {
    {"src/platform/", "*", "",
     "the db layer: it runs the schema steps and the repair's compaction, and writes the rows its callers name "
     "(recordsets, upserts), whose writes are checked where they are called"},
    {"src/core/recordkind.cpp", "", "", "the record kinds' door itself: each statement names its kind's table"},
    {"src/core/posting.cpp", "|Kayit|Cari_H", "",
     "the ledger's door for postings: a posting's header and the line tables a posting names"},
    {"src/core/ledger.cpp", "Kayit|Cari_H", "",
     "the ledger's door for postings: a posting's header and lines deleted or marked deleted with the document "
     "it posts"},
    {"src/summaries/store_keptsums.cpp", "", "",
     "the repair of the kept sums: their own tables, rebuilt from the ledger's lines, no record kind"},
};

bool matches(const Allowance& a, const Write& w)
{
    const QString where = QLatin1String(a.where);
    if (where.endsWith(u'/') ? !w.file.startsWith(where) : w.file != where) return false;
    const QString tables = QString::fromUtf8(a.table);
    if (tables != u"*" && !tables.split(u'|').contains(w.table, Qt::CaseInsensitive)) return false;
    const QString words = QString::fromUtf8(a.statement).simplified();
    return words.isEmpty() || w.statement.contains(words, Qt::CaseInsensitive);
}

// The tables the files have (lower case): those the schema steps create or
// rename to, and those the program creates itself (a scratch file's, a
// temporary table).
const QSet<QString>& knownTables()
{
    static const QSet<QString> known = [] {
        static const QRegularExpression created(
            QStringLiteral("\\b(?:CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+|VIRTUAL\\s+)?TABLE(?:\\s+IF\\s+NOT\\s+EXISTS)?|"
                           "RENAME\\s+TO)\\s+(?:\\w+\\.)?[\"`\\[]?(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        QSet<QString> out;
        const QDir root(QStringLiteral(DRAVONIK_SOURCE_DIR));
        for (const auto& [folder, patterns] :
             {std::pair{QStringLiteral("schema"), QStringList{QStringLiteral("*.sql")}},
              std::pair{QStringLiteral("src"), QStringList{QStringLiteral("*.cpp"), QStringLiteral("*.h")}}}) {
            QDirIterator it(root.filePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (!f.open(QIODevice::ReadOnly)) continue;
                const QString text = QString::fromUtf8(f.readAll());
                for (auto m = created.globalMatch(text); m.hasNext();) out.insert(m.next().captured(1).toLower());
            }
        }
        return out;
    }();
    return known;
}

// The writes that go around a registered kind's door, or write a table the
// files do not have (a name misread, or misspelt), as "file:line table: statement".
QStringList aroundTheDoor(const std::vector<Write>& writes, std::span<const Allowance> allowances)
{
    QStringList around;
    for (const Write& w : writes) {
        const bool unknown = !w.table.isEmpty() && !knownTables().contains(w.table.toLower());
        if (!w.table.isEmpty() && !core::registeredKind(w.table) && !unknown) continue;
        if (std::any_of(allowances.begin(), allowances.end(), [&](const Allowance& a) { return matches(a, w); })) continue;
        around << QStringLiteral("%1:%2 %3: %4")
                      .arg(w.file)
                      .arg(w.line)
                      .arg(w.table.isEmpty() ? QStringLiteral("(a table the check cannot name)")
                           : unknown         ? w.table + QStringLiteral(" (a table the schema does not have)")
                                             : w.table,
                           w.statement);
    }
    return around;
}

// Every C++ file under src/, relative to the source tree.
std::vector<Write> writesOfTheSources()
{
    const QDir root(QStringLiteral(DRAVONIK_SOURCE_DIR));
    std::vector<Write> writes;
    QDirIterator it(root.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << path.toStdString();
            continue;
        }
        for (Write& w : writesIn(root.relativeFilePath(path), QString::fromUtf8(f.readAll()))) writes.push_back(std::move(w));
    }
    return writes;
}

TEST(StoreWrites, NoStoreWritesAKindsTableAroundItsDoor)
{
    const std::vector<Write> writes = writesOfTheSources();
    ASSERT_GT(writes.size(), 10u) << "the check read no source";
    const QStringList around = aroundTheDoor(writes, OutsideTheDoor);
    EXPECT_TRUE(around.isEmpty()) << "written around the kind's door:\n" << around.join(u'\n').toStdString();
}

// Each writer allowed around a door still writes so, and says why.
TEST(StoreWrites, EachAllowanceStillStandsAndSaysWhy)
{
    const std::vector<Write> writes = writesOfTheSources();
    for (const Allowance& a : OutsideTheDoor) {
        EXPECT_GT(std::strlen(a.why), 20u) << a.where;
        EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [&](const Write& w) { return matches(a, w); }))
            << a.where << " " << a.table << ": no such write any longer";
    }
}

// The registry: each table once, each described as a record kind in the sources.
TEST(StoreWrites, EachRegisteredKindIsOnceAndDescribed)
{
    const QDir root(QStringLiteral(DRAVONIK_SOURCE_DIR));
    QString sources;
    QDirIterator it(root.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) sources += QString::fromUtf8(f.readAll());
    }
    QSet<QString> seen;
    ASSERT_FALSE(core::registeredKinds().empty());
    for (const core::RegisteredKind& k : core::registeredKinds()) {
        EXPECT_FALSE(seen.contains(k.table.toLower())) << k.table.toStdString() << " registered twice";
        seen << k.table.toLower();
        EXPECT_FALSE(k.what.isEmpty()) << k.table.toStdString();
        EXPECT_EQ(core::registeredKind(k.table.toUpper()), &k);
        const QRegularExpression described(
            QStringLiteral("RecordKind[^;]{0,400}\"%1\"").arg(QRegularExpression::escape(k.table)));
        EXPECT_TRUE(described.match(sources).hasMatch()) << k.table.toStdString() << " is no record kind's table";
    }
    EXPECT_EQ(core::registeredKind(QStringLiteral("Tablo_Yok")), nullptr);
}

// Writes planted in source text the check is given: each is named, with its line.
TEST(StoreWrites, TheCheckNamesEachWriteAroundTheDoor)
{
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        const char* named;   // "file:line table" the check names first
    };
    const Case cases[] = {
        {"a plain statement", "src/documents/carnets/store.cpp",
         "void f(db::Connection& c) {\n"
         "    c.execute(QStringLiteral(\"DELETE FROM Karne_Tanim WHERE ID = ?\"), {1});\n"
         "}\n",
         "src/documents/carnets/store.cpp:2 Karne_Tanim"},
        {"a statement over two lines", "src/documents/cmr/store.cpp",
         "// UPDATE CMR SET No_ = ? in a comment is no write\n"
         "void f(db::Connection& c) {\n"
         "    c.execute(QStringLiteral(\"UPDATE \"\n"
         "                             \"CMR SET No_ = ? WHERE ID = ?\"), {1, 2});\n"
         "}\n",
         "src/documents/cmr/store.cpp:3 CMR"},
        {"a %1 table", "src/documents/carnets/store_avis.cpp",
         "namespace { const char* const Table = \"Avis\"; }\n"
         "void f(db::Connection& c) {\n"
         "    c.execute(QStringLiteral(\"INSERT INTO %1 (absender) VALUES (?)\").arg(QLatin1String(Table)), {1});\n"
         "    c.execute(QStringLiteral(\"INSERT INTO %1 (Dok_No) VALUES (?)\").arg(QStringLiteral(\"Tasima_Soz1\")),\n"
         "              {1});\n"
         "}\n",
         "src/documents/carnets/store_avis.cpp:3 Avis"},
        {"a recordset", "src/documents/carnets/store_contracts.cpp",
         "void f(db::Connection& c) {\n"
         "    db::Recordset rs(c, QStringLiteral(\"SELECT * FROM Tasima_Soz1 WHERE ID = ?\"), {1});\n"
         "    rs.Edit();\n"
         "    rs.set(QStringLiteral(\"Plaka\"), QStringLiteral(\"34 A 1\"));\n"
         "    rs.Update();\n"
         "}\n",
         "src/documents/carnets/store_contracts.cpp:3 Tasima_Soz1"},
        {"a window's file", "src/documents/carnets/KARNETANIM.cpp",
         "void KARNETANIM::BtnKyt_Click() {\n"
         "    core::companyDb().execute(QStringLiteral(\"UPDATE main.`Karne_Tanim` SET Teslim = 1 WHERE ID = ?\"), {id});\n"
         "}\n",
         "src/documents/carnets/KARNETANIM.cpp:2 Karne_Tanim"},
        {"a quoted placeholder", "src/billing/invoicing/store_lines.cpp",
         "void f(db::Connection& c, const core::RecordKind& kind) {\n"
         "    c.execute(QStringLiteral(\"UPDATE \\\"%1\\\" SET Ftr = 1\").arg(kind.table));\n"
         "}\n",
         "src/billing/invoicing/store_lines.cpp:2 (a table the check cannot name)"},
        {"a table in single quotes", "src/documents/cmr/store.cpp",
         "void f(db::Connection& c) {\n"
         "    c.execute(QStringLiteral(\"DELETE FROM 'CMR' WHERE ID = ?\"), {1});\n"
         "}\n",
         "src/documents/cmr/store.cpp:2 CMR"},
        {"a table the schema does not have", "src/documents/carnets/store.cpp",
         "void f(db::Connection& c) {\n"
         "    c.execute(QStringLiteral(\"UPDATE Karne_Tanm SET Teslim = 1 WHERE ID = ?\"), {1});\n"
         "}\n",
         "src/documents/carnets/store.cpp:2 Karne_Tanm (a table the schema does not have)"},
        {"a named table in the ledger's door", "src/core/posting.cpp",
         "void f(db::Connection& c) {\n"
         "    c.execute(QStringLiteral(\"DELETE FROM %1 WHERE ID = ?\").arg(QLatin1String(table)), {1});\n"
         "    c.execute(QStringLiteral(\"DELETE FROM Plk_Kod_Yi WHERE ID = ?\"), {1});\n"
         "}\n",
         "src/core/posting.cpp:3 Plk_Kod_Yi"},
        {"a helper given the table", "src/masterdata/fleet/FRMSOFOR.cpp",
         "namespace {\n"
         "void clearAll(db::Connection& c, const QString& table) {\n"
         "    db::Recordset rs(c, QStringLiteral(\"SELECT * FROM \") + table);\n"
         "    for (; !rs.Eof(); rs.MoveNext()) rs.Delete();\n"
         "}\n"
         "}\n"
         "void FRMSOFOR::BtnSil_Click() {\n"
         "    clearAll(core::companyDb(), QStringLiteral(\"Sofor_Yd\"));\n"
         "}\n",
         "src/masterdata/fleet/FRMSOFOR.cpp:8 Sofor_Yd"},
        {"the company record's one row", "src/company/store_invoicing.cpp",
         "void setNextInvoiceNumber(db::Connection& c, qint64 next) {\n"
         "    c.execute(QStringLiteral(\"UPDATE SIRKET SET Ftr_Bas = ?\"), {next});\n"
         "}\n",
         "src/company/store_invoicing.cpp:2 SIRKET"},
        {"a layout's template upserted", "src/company/store.cpp",
         "void setLayoutTemplate(db::Connection& c, const QString& layout, const QString& name) {\n"
         "    db::upsert(c, QStringLiteral(\"Sablonlar\"), {QStringLiteral(\"Dzyn_Adi\")},\n"
         "               {{QStringLiteral(\"Dzyn_Adi\"), layout}, {QStringLiteral(\"Sablon\"), name}});\n"
         "}\n",
         "src/company/store.cpp:2 Sablonlar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList around =
            aroundTheDoor(writesIn(QString::fromUtf8(c.file), QString::fromUtf8(c.text)), OutsideTheDoor);
        ASSERT_FALSE(around.isEmpty());
        EXPECT_TRUE(around.first().startsWith(QString::fromUtf8(c.named) + u':')) << around.join(u'\n').toStdString();
    }
    // An allowance of one statement allows no other statement of its file and table.
    const Allowance fill[] = {{"src/shipment/store_references.cpp", "Sefer_H_Yd",
                               "UPDATE Sefer_H_Yd SET Yuk_Adr = ? WHERE Gond = ?", "a statement allowed for the case"}};
    const QStringList other = aroundTheDoor(
        writesIn(QStringLiteral("src/shipment/store_references.cpp"),
                 QStringLiteral("const char* const FillSql = \"UPDATE Sefer_H_Yd SET Yuk_Adr = ? WHERE Gond = ?\";\n"
                                "const char* const ClearFreightSql = \"UPDATE Sefer_H_Yd SET Tutar = 0 WHERE Gond = ?\";\n")),
        fill);
    EXPECT_EQ(other, QStringList{QStringLiteral("src/shipment/store_references.cpp:2 Sefer_H_Yd: "
                                                "UPDATE Sefer_H_Yd SET Tutar = 0 WHERE Gond = ?")});
    // Reads, a table no kind has and a message that says "update" write no kind's table.
    const QStringList none = aroundTheDoor(
        writesIn(QStringLiteral("src/documents/cmr/CMR.cpp"),
                 QStringLiteral("void f(db::Connection& c) {\n"
                                "    c.each(QStringLiteral(\"SELECT * FROM CMR WHERE ID = ?\"), {1}, row);\n"
                                "    c.execute(QStringLiteral(\"DELETE FROM Kurlar WHERE Tarih = ?\"), {1});\n"
                                "    db::Recordset rs(c, QStringLiteral(\"SELECT * FROM CMR\"));\n"
                                "    rs.MoveNext();\n"
                                "    ui::msgBox(QStringLiteral(\"Please update CMR first\"));\n"
                                "}\n")),
        OutsideTheDoor);
    EXPECT_TRUE(none.isEmpty()) << none.join(u'\n').toStdString();
}

}  // namespace
