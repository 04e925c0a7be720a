#pragma once
// The floors' stamps of what a document stands on, read by hand as a careful
// writer would to refuse a stale document: the rows of the ledger's five
// tables by entry number, and the rows of a document's own tables by their
// key, each read by one statement prepared once over the keys as a JSON
// array; every row's columns (type and text; the clerk code and the ids a save
// renews left out) digested into one SHA-1 per posting and per group.
#include <QByteArray>
#include <QCryptographicHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace rawbasis {

// The keys as a JSON array for json_each: numbers bare, texts quoted.
inline QByteArray numbers(const std::vector<qint64>& keys) {
    QByteArray out = "[";
    for (qint64 k : keys) out += QByteArray::number(k) + ',';
    if (out.size() > 1) out.chop(1);
    return out + ']';
}
inline QByteArray text(const char* key) { return QByteArray("[\"") + key + "\"]"; }

class Stamps {
public:
    struct Group {
        const char* table;
        const char* key;
        std::initializer_list<const char*> ignored = {};
    };

    // Prepares the ledger's statements and one for each of the document's groups.
    Stamps(benchmark::State& state, sqlite3* h, std::initializer_list<Group> own) {
        for (const char* table : {"Kayit", "Cari_H", "Stok_H", "Cari_Sip", "Stok_Sip"})
            // A header's number is its key; a line's own id is renewed by a rewrite.
            m_ledger.push_back(prepare(state, h, {table, "Kayit_No", {std::strcmp(table, "Kayit") ? "ID" : ""}}));
        for (const Group& g : own) m_own.push_back(prepare(state, h, g));
    }
    ~Stamps() {
        for (const Read& r : m_ledger) sqlite3_finalize(r.statement);
        for (const Read& r : m_own) sqlite3_finalize(r.statement);
    }
    Stamps(const Stamps&) = delete;
    Stamps& operator=(const Stamps&) = delete;

    // One stamp per key of `keys` (count of them): the posting's header and lines.
    std::vector<QByteArray> postings(const QByteArray& keys, std::size_t count) {
        std::vector<QByteArray> rows(count);
        for (Read& r : m_ledger) {
            for (QByteArray& row : rows) row += r.name;
            digest(r, keys, rows);
        }
        return hashed(rows);
    }
    // One stamp per key of the document's group `group`.
    std::vector<QByteArray> rows(std::size_t group, const QByteArray& keys, std::size_t count) {
        std::vector<QByteArray> rows(count);
        digest(m_own[group], keys, rows);
        return hashed(rows);
    }

private:
    struct Read {
        sqlite3_stmt* statement = nullptr;
        QByteArray name;
        std::vector<char> skipped;   // by column
    };

    static Read prepare(benchmark::State& state, sqlite3* h, const Group& g) {
        Read r;
        r.name = QByteArray(g.table) + '\x1e';
        const QByteArray sql = QByteArray("SELECT j.key, T.* FROM json_each(?) AS j JOIN \"") + g.table + "\" AS T ON T.\"" +
                               g.key + "\" = j.value ORDER BY j.key, T.rowid";
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &r.statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            return r;
        }
        const int columns = sqlite3_column_count(r.statement);
        r.skipped.assign(std::size_t(columns), 0);
        for (int i = 1; i < columns; ++i) {
            const char* name = sqlite3_column_name(r.statement, i);
            bool skip = sqlite3_stricmp(name, "User_Code") == 0;
            for (const char* ignored : g.ignored) skip = skip || (*ignored && sqlite3_stricmp(name, ignored) == 0);
            r.skipped[std::size_t(i)] = skip;
        }
        return r;
    }

    static void digest(Read& r, const QByteArray& keys, std::vector<QByteArray>& rows) {
        sqlite3_stmt* s = r.statement;
        if (!s) return;
        sqlite3_bind_text(s, 1, keys.constData(), int(keys.size()), SQLITE_STATIC);
        const int columns = int(r.skipped.size());
        while (sqlite3_step(s) == SQLITE_ROW) {
            QByteArray& out = rows[std::size_t(sqlite3_column_int(s, 0))];
            for (int i = 1; i < columns; ++i) {
                if (r.skipped[std::size_t(i)]) continue;
                out += QByteArray::number(sqlite3_column_type(s, i)) + ':';
                out.append(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
                out += '\x1f';
            }
            out += '\x1d';
        }
        sqlite3_reset(s);
    }

    static std::vector<QByteArray> hashed(std::vector<QByteArray>& rows) {
        for (QByteArray& r : rows) r = QCryptographicHash::hash(r, QCryptographicHash::Sha1);
        return rows;
    }

    std::vector<Read> m_ledger, m_own;
};

}  // namespace rawbasis
