#pragma once
// One blocking transfer at a time over Qt Network. The calls wait in a local
// event loop, so the user interface keeps painting while they run.
//
// Failures throw AppError err::TransferFailed with a Turkish text that names
// the address and the cause (status, time-out, deadline, size, connection,
// broken transfer). The calls taking a time-out in milliseconds use it as the
// idle limit and the default deadline and size limit.
// http, https and file URLs are understood; a file URL reads the local file.
#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/apperror.h"

namespace net {

// Time without any progress after which a transfer gives up.
constexpr int DefaultTimeoutMs = 30000;
// Time after which a transfer gives up even while bytes still arrive (a server
// that trickles must not hold the program).
constexpr int DefaultDeadlineMs = 300000;
// The most bytes a transfer takes: well above the largest workbook template
// and the updater, far below what would strain memory.
constexpr qint64 DefaultMaxBytes = 64 * 1024 * 1024;

// The limits of one transfer; every transfer has all three. Going over any of
// them fails the transfer with err::TransferFailed.
struct Limits {
    int idleMs = DefaultTimeoutMs;        // without any progress
    int deadlineMs = DefaultDeadlineMs;   // from the start to the last byte
    qint64 maxBytes = DefaultMaxBytes;    // of the body (announced or received)
};
// For a small page read while the user waits (a few seconds, a few MB).
constexpr Limits SmallPageLimits{5000, 8000, 4 * 1024 * 1024};
// Redirects followed before a transfer counts as failed.
constexpr int MaxRedirects = 10;

// Sets up what the first https transfer of the process would otherwise set up
// on the thread that asks for it: the TLS backend (a plugin loaded from disk)
// and the system's certificate store, tens of milliseconds. Blocking; the
// program calls it on a thread of its own long before its first transfer
// (see session's login), and a transfer that comes first waits for it.
void prepareSecureTransfers();

struct Response {
    int status = 0;                             // HTTP status; 200 for a file URL
    QByteArray body;
    QHash<QByteArray, QByteArray> headers;      // names in lower case
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// GET of url with the given request headers. Any status comes back in the
// response; only a transfer that could not be completed throws (connection,
// time-out, a body shorter than its Content-Length, a missing file).
Response get(const QString& url, const QHash<QByteArray, QByteArray>& headers = {},
             int timeoutMs = DefaultTimeoutMs);
Response get(const QString& url, const QHash<QByteArray, QByteArray>& headers, const Limits& limits);

// The body of a successful (2xx) GET as text (see decodeText). Any other
// status throws, naming it.
QString getText(const QString& url, int timeoutMs = DefaultTimeoutMs);
QString getText(const QString& url, const Limits& limits);

// Fetches url into targetPath with "Range: bytes=0-". Only a complete 200 or
// 206 answer counts; the body is written into a temporary file beside the
// target, which then replaces the target in one step. On any failure the
// target stays as it was (a good file is never replaced or removed) and the
// call throws. Returns the number of bytes written.
qint64 download(const QString& url, const QString& targetPath, int timeoutMs = DefaultTimeoutMs);
qint64 download(const QString& url, const QString& targetPath, const Limits& limits);

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped),
// otherwise Windows-1254, the Turkish code page of older servers: the same as
// Latin-1 except for the six Turkish letters and the 0x80-0x9F block.
QString decodeText(const QByteArray& bytes);

// The update server: a base URL naming its update folder. Empty until the
// program sets it at start (its own update folder as a file URL).
QString updateBaseUrl();
void setUpdateBaseUrl(const QString& baseUrl);
// The base URL joined with a file name or relative path by exactly one '/'.
// Empty while no base URL is set.
QString updateUrl(const QString& relative);

} // namespace net
