// SQL functions and the collation registered on every connection: Turkish letter
// rules for NOCASE and LIKE, and the Jet functions the system's queries use.
#include <sqlite3.h>

#include <QByteArray>
#include <cmath>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <cstring>
#include <memory>
#include <QVariant>

#include "platform/db/db.h"
#include "platform/db/sqlite_glue.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"

namespace db::detail {
namespace {

// Jet counts dates in days from 30 December 1899.
const QDate kSerialDateBase(1899, 12, 30);

QString textOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT:
        // 120.0 reads "120", as the runtime turns a whole number into text.
        return QString::number(sqlite3_value_double(v), 'g', 15);
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

QVariant variantOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return db::Null();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return textOf(v);
    }
}

bool isNullArg(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// A short text (a formatted amount a row) is encoded on the stack.
void resultText(sqlite3_context* ctx, const QString& s) {
    if (s.size() <= 128) {
        char bytes[3 * 128];
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const char* end = utf8.appendToBuffer(bytes, s);
        sqlite3_result_text(ctx, bytes, int(end - bytes), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, int number, const QString& what) {
    const QByteArray m = QStringLiteral("AppError %1: %2").arg(number).arg(what).toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

QString isoOf(const QDateTime& dt) {
    return dt.time() == QTime(0, 0) ? text::isoDate(dt.date()) : text::isoDateTime(dt);
}

// Every function body runs behind this guard: nothing may unwind through SQLite.
template <typename F>
void guarded(sqlite3_context* ctx, const char* name, F&& body) {
    try {
        body();
    } catch (const AppError& e) {
        resultError(ctx, e.number, QString::fromLatin1(name) + ": " + e.text);
    } catch (const std::exception& e) {
        resultError(ctx, err::InvalidProcedureCall, QString::fromLatin1(name) + ": " + e.what());
    }
}

// Registered for UTF-8, the encoding of our files: SQLite prefers a collation in
// the database's encoding, so only a UTF-8 one replaces the built-in NOCASE.
// Sorting and grouping call it for every pair, so equal bytes return at once and
// short texts are decoded on the stack.
int collateNoCase(void*, int na, const void* a, int nb, const void* b) {
    if (na == nb && std::memcmp(a, b, size_t(na)) == 0) return 0;
    QVarLengthArray<QChar, 256> bufA(na), bufB(nb);   // UTF-16 never needs more units than UTF-8 bytes
    QStringDecoder decodeA(QStringDecoder::Utf8), decodeB(QStringDecoder::Utf8);
    const QChar* endA = decodeA.appendToBuffer(bufA.data(), QByteArrayView(static_cast<const char*>(a), na));
    const QChar* endB = decodeB.appendToBuffer(bufB.data(), QByteArrayView(static_cast<const char*>(b), nb));
    return text::compare(QStringView(bufA.data(), endA), QStringView(bufB.data(), endB));
}

// X LIKE Y calls like(Y, X): the pattern comes first.
void likeFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, "LIKE", [&] {
        if (isNullArg(argv[0]) || isNullArg(argv[1])) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, text::like(textOf(argv[1]), textOf(argv[0])) ? 1 : 0);
    });
}

// The pattern argument is almost always a constant: it is decoded and worked
// out once per statement and kept with it (auxiliary data), so a value of a
// numeric column is formatted without a look-up or a heap string.
struct KeptPattern {
    QString text;
    text::NumberFormatter formatter;
};

void formatFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, "FORMAT", [&] {
        auto* kept = static_cast<KeptPattern*>(sqlite3_get_auxdata(ctx, 1));
        std::unique_ptr<KeptPattern> local;
        if (!kept) {
            const QString pattern = textOf(argv[1]);
            local = std::make_unique<KeptPattern>(KeptPattern{pattern, text::NumberFormatter(pattern)});
            kept = local.get();
            sqlite3_set_auxdata(ctx, 1, new KeptPattern(*local), [](void* p) { delete static_cast<KeptPattern*>(p); });
            if (auto* back = static_cast<KeptPattern*>(sqlite3_get_auxdata(ctx, 1))) kept = back;
        }
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            if (!kept->text.isEmpty()) {
                QVarLengthArray<char, 256> bytes;
                kept->formatter.utf8(sqlite3_value_double(argv[0]), bytes);
                return sqlite3_result_text(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            }
            break;
        default: break;
        }
        resultText(ctx, text::format(variantOf(argv[0]), kept->text));
    });
}

// MID(s, start[, length]), start counted from 1 as the runtime does.
void midFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, "MID", [&] {
        if (isNullArg(argv[0])) return sqlite3_result_null(ctx);
        const qint64 start = sqlite3_value_int64(argv[1]);
        const qint64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
        if (start < 1 || (argc > 2 && length < 0))
            throw AppError(err::InvalidProcedureCall, "geçersiz başlangıç veya uzunluk");
        resultText(ctx, textOf(argv[0]).mid(start - 1, length));
    });
}

void valFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, "VAL", [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return sqlite3_result_value(ctx, argv[0]);
        default: sqlite3_result_double(ctx, text::val(textOf(argv[0])));
        }
    });
}

// NZ(v[, default]): in a query a missing default gives the empty text.
void nzFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (!isNullArg(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// CDATE(v): Turkish date text or a day number to the stored ISO form.
void cdateFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, "CDATE", [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double serial = sqlite3_value_double(argv[0]);
            const qint64 days = qint64(std::floor(serial));
            const QDateTime dt(kSerialDateBase.addDays(days),
                               QTime(0, 0).addSecs(int(std::llround((serial - days) * 86400.0))));
            return resultText(ctx, isoOf(dt));
        }
        default: {
            const QString s = textOf(argv[0]);
            const auto dt = text::parseDateTime(s.trimmed());
            if (!dt) throw AppError(err::TypeMismatch, "tarih değil: " + s);
            resultText(ctx, isoOf(*dt));
        }
        }
    });
}

template <QString (*Convert)(const QString&)>
void caseFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, "UCASE/LCASE", [&] {
        if (isNullArg(argv[0])) return sqlite3_result_null(ctx);
        resultText(ctx, Convert(textOf(argv[0])));
    });
}

void addFunction(sqlite3* h, const char* name, int nArgs, void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
    const int rc = sqlite3_create_function_v2(h, name, nArgs, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw mapError(rc, sqlite3_errmsg(h), QString::fromLatin1(name));
}

}  // namespace

void registerFunctions(sqlite3* h) {
    // TURKCE is the name the columns are declared with; NOCASE is replaced too,
    // for queries that name it and for files not yet upgraded.
    for (const char* name : {"TURKCE", "NOCASE"}) {
        const int rc = sqlite3_create_collation_v2(h, name, SQLITE_UTF8, nullptr, collateNoCase, nullptr);
        if (rc != SQLITE_OK) throw mapError(rc, sqlite3_errmsg(h), QString::fromLatin1(name));
    }
    addFunction(h, "like", 2, likeFn);
    addFunction(h, "FORMAT", 2, formatFn);
    addFunction(h, "MID", 2, midFn);
    addFunction(h, "MID", 3, midFn);
    addFunction(h, "VAL", 1, valFn);
    addFunction(h, "NZ", 1, nzFn);
    addFunction(h, "NZ", 2, nzFn);
    addFunction(h, "CDATE", 1, cdateFn);
    addFunction(h, "UCASE", 1, caseFn<text::upper>);
    addFunction(h, "LCASE", 1, caseFn<text::lower>);
}

}  // namespace db::detail
