#include "platform/net/net.h"

#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <functional>

namespace net {

namespace {

QString g_updateBaseUrl;
bool g_busy = false;

// Receives the body piece by piece; may throw (the throw is carried past the
// event loop and raised again once the transfer has stopped).
using Sink = std::function<void(const Response& head, const QByteArray& chunk)>;

[[noreturn]] void fail(const QString& text) { throw AppError(err::TransferFailed, text); }

QString seconds(int ms) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(ms / 1000.0, 'g', 6);
}

bool isSuccess(int status) { return status >= 200 && status < 300; }

// Marks one transfer as running; a second one started from the event loop
// while the first waits is refused (the system carries one request at a time).
struct BusyGuard {
    BusyGuard() {
        if (g_busy)
            fail(QStringLiteral("Önceki aktarım sürerken yeni aktarım başlatılamaz."));
        g_busy = true;
    }
    ~BusyGuard() { g_busy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

QUrl checkedUrl(const QString& url) {
    const QUrl u(url.trimmed());
    if (url.trimmed().isEmpty() || !u.isValid() || u.scheme().isEmpty())
        fail(QStringLiteral("Geçersiz adres: '%1'").arg(url));
    const QString scheme = u.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file"))
        fail(QStringLiteral("Desteklenmeyen adres: %1").arg(url));
    return u;
}

QString megabytes(qint64 bytes) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(bytes / (1024.0 * 1024.0), 'f', 1);
}

[[noreturn]] void failTooLarge(const Limits& limits, const QString& url) {
    fail(QStringLiteral("Yanıt çok büyük (en çok %1 MB alınır): %2").arg(megabytes(limits.maxBytes), url));
}

// A file URL: the local file read in pieces, as a server would send it.
Response readLocal(const QUrl& url, const Limits& limits, const Sink& sink) {
    const QString path = url.toLocalFile();
    QFile file(path);
    if (!file.exists())
        fail(QStringLiteral("Dosya bulunamadı: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Dosya okunamadı: %1 (%2)").arg(path, file.errorString()));
    if (limits.maxBytes > 0 && file.size() > limits.maxBytes) failTooLarge(limits, path);
    Response head;
    head.status = 200;
    head.headers.insert("content-length", QByteArray::number(file.size()));
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            fail(QStringLiteral("Dosya okunamadı: %1 (%2)").arg(path, file.errorString()));
        sink(head, chunk);
    }
    return head;
}

void takeHead(QNetworkReply* reply, Response& head) {
    head.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    head.headers.clear();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        head.headers.insert(name.toLower(), value);
}

// Errors after which the reply still is a complete HTTP answer with a status
// (404, 500, ...): those are the caller's to judge, not a failed transfer.
bool isStatusError(QNetworkReply::NetworkError e) {
    return e == QNetworkReply::NoError || (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
           || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

QNetworkRequest httpRequest(const QUrl& url, const QHash<QByteArray, QByteArray>& headers) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // Unencoded bodies, so that Content-Length and Range count the bytes we keep.
    request.setRawHeader("Accept-Encoding", "identity");
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key(), it.value());
    return request;
}

// One GET in flight: the reply, its two clocks and what has arrived. The
// event loop runs until the reply finishes; the timers and the size limit
// abort it, and what went wrong is judged after the loop.
class HttpTransfer {
public:
    HttpTransfer(QNetworkReply* reply, const Limits& limits, const Sink& sink)
        : m_reply(reply), m_sink(sink),
          m_idleMs(limits.idleMs > 0 ? limits.idleMs : DefaultTimeoutMs),
          m_deadlineMs(limits.deadlineMs > 0 ? limits.deadlineMs : DefaultDeadlineMs),
          m_maxBytes(limits.maxBytes > 0 ? limits.maxBytes : DefaultMaxBytes) {}

    void run() {
        connectSignals();
        m_idle.start();
        m_deadline.start();
        // A reply's own read buffer is bounded too: what it holds is taken at each readyRead.
        m_reply->setReadBufferSize(qMin<qint64>(m_maxBytes + 1, 4 * 1024 * 1024));
        if (!m_reply->isFinished())
            m_loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_idle.stop();
        m_deadline.stop();
        if (!m_timedOut && !m_pastDeadline)
            deliver();   // anything left unread when the reply finished
    }

    // Throws what went wrong; the response's head otherwise.
    Response judge(const QUrl& url, const Limits& limits) {
        const auto error = m_reply->error();
        const QString errorText = m_reply->errorString();
        takeHead(m_reply, m_head);
        if (m_sinkError)
            std::rethrow_exception(m_sinkError);
        if (m_tooLarge)
            failTooLarge(limits, url.toString());
        if (m_pastDeadline)
            fail(QStringLiteral("Aktarım %1 sn içinde bitmedi: %2").arg(seconds(m_deadlineMs), url.toString()));
        if (m_timedOut)
            fail(QStringLiteral("Aktarım zaman aşımına uğradı (%1 sn içinde yanıt gelmedi): %2")
                     .arg(seconds(m_idleMs), url.toString()));
        if (m_head.status <= 0)
            fail(QStringLiteral("Sunucuya bağlanılamadı: %1 (%2)").arg(url.toString(), errorText));
        // The answer had begun. A connection closed early may end with an error or,
        // depending on timing, without one: the announced length tells.
        bool numeric = false;
        const qint64 announced = m_head.header("content-length").toLongLong(&numeric);
        if (numeric && announced != m_received)
            fail(QStringLiteral("Aktarım yarıda kesildi (%1 bayt beklenirken %2 bayt alındı): %3")
                     .arg(announced).arg(m_received).arg(url.toString()));
        if (!isStatusError(error))
            fail(QStringLiteral("Aktarım yarıda kesildi: %1 (%2)").arg(url.toString(), errorText));
        return m_head;
    }

private:
    void connectSignals() {
        m_idle.setSingleShot(true);
        m_idle.setInterval(m_idleMs);
        m_deadline.setSingleShot(true);
        m_deadline.setInterval(m_deadlineMs);
        QObject::connect(&m_idle, &QTimer::timeout, &m_loop, [this] {
            m_timedOut = true;
            m_reply->abort();
        });
        QObject::connect(&m_deadline, &QTimer::timeout, &m_loop, [this] {
            m_pastDeadline = true;
            m_reply->abort();
        });
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &m_loop, [this] {
            m_idle.start();
            refuseAnnouncedExcess();
        });
        QObject::connect(m_reply, &QNetworkReply::readyRead, &m_loop, [this] {
            m_idle.start();
            deliver();
        });
        QObject::connect(m_reply, &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
    }

    // An answer that announces more than the limit is refused before its body.
    void refuseAnnouncedExcess() {
        bool numeric = false;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&numeric);
        if (numeric && announced > m_maxBytes && !m_tooLarge) {
            m_tooLarge = true;
            m_reply->abort();
        }
    }

    // Hands what has arrived to the sink; a throw must not cross the event loop.
    void deliver() {
        if (m_sinkError || m_tooLarge)
            return;
        const QByteArray chunk = m_reply->readAll();
        if (chunk.isEmpty())
            return;
        m_received += chunk.size();
        if (m_received > m_maxBytes) {
            m_tooLarge = true;
            m_reply->abort();
            return;
        }
        takeHead(m_reply, m_head);
        try {
            m_sink(m_head, chunk);
        } catch (...) {
            m_sinkError = std::current_exception();
            m_reply->abort();
        }
    }

    QNetworkReply* m_reply;
    const Sink& m_sink;
    const int m_idleMs;
    const int m_deadlineMs;
    const qint64 m_maxBytes;
    QEventLoop m_loop;
    QTimer m_idle;
    QTimer m_deadline;
    bool m_timedOut = false;
    bool m_pastDeadline = false;
    bool m_tooLarge = false;
    std::exception_ptr m_sinkError;
    Response m_head;
    qint64 m_received = 0;
};

Response readHttp(const QUrl& url, const QHash<QByteArray, QByteArray>& headers, const Limits& limits,
                  const Sink& sink) {
    QNetworkAccessManager manager;
    // The reply belongs to the manager, which goes with this call.
    HttpTransfer transfer(manager.get(httpRequest(url, headers)), limits, sink);
    transfer.run();
    return transfer.judge(url, limits);
}

Response transfer(const QString& url, const QHash<QByteArray, QByteArray>& headers, const Limits& limits,
                  const Sink& sink) {
    const QUrl u = checkedUrl(url);
    BusyGuard busy;
    return u.isLocalFile() ? readLocal(u, limits, sink) : readHttp(u, headers, limits, sink);
}

// "bytes 0-99/100" is the whole of a 100-byte file; a range that starts later
// or ends early is a part only. An unknown total ("*") is taken on trust.
bool isWholeRange(const QByteArray& contentRange, qint64 received) {
    const QByteArray range = contentRange.trimmed();
    if (range.isEmpty())
        return true;
    if (!range.startsWith("bytes "))
        return false;
    const QList<QByteArray> parts = range.mid(6).split('/');
    const QList<QByteArray> bounds = parts.value(0).split('-');
    bool okFirst = false, okLast = false;
    const qint64 first = bounds.value(0).toLongLong(&okFirst);
    const qint64 last = bounds.value(1).toLongLong(&okLast);
    if (!okFirst || !okLast || first != 0 || last + 1 != received)
        return false;
    return parts.value(1) == "*" || parts.value(1).toLongLong() == received;
}

Limits withIdle(int timeoutMs) {
    Limits limits;
    limits.idleMs = timeoutMs;
    return limits;
}

} // namespace

Response get(const QString& url, const QHash<QByteArray, QByteArray>& headers, int timeoutMs) {
    return get(url, headers, withIdle(timeoutMs));
}

Response get(const QString& url, const QHash<QByteArray, QByteArray>& headers, const Limits& limits) {
    QByteArray body;
    Response response = transfer(url, headers, limits, [&](const Response&, const QByteArray& chunk) {
        body += chunk;
    });
    response.body = std::move(body);
    return response;
}

QString getText(const QString& url, int timeoutMs) { return getText(url, withIdle(timeoutMs)); }

QString getText(const QString& url, const Limits& limits) {
    const Response response = get(url, {}, limits);
    if (!isSuccess(response.status))
        fail(QStringLiteral("Sunucu hata döndürdü (HTTP %1): %2").arg(response.status).arg(url));
    return decodeText(response.body);
}

qint64 download(const QString& url, const QString& targetPath, int timeoutMs) {
    return download(url, targetPath, withIdle(timeoutMs));
}

qint64 download(const QString& url, const QString& targetPath, const Limits& limits) {
    // Checked before the temporary file is made, so a bad address leaves nothing behind.
    checkedUrl(url);
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(err::PathFileAccess,
                       QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(targetPath, file.errorString()));
    qint64 written = 0;
    const auto keep = [](int status) { return status == 200 || status == 206; };
    const Response head = transfer(url, {{"Range", "bytes=0-"}}, limits,
                                   [&](const Response& h, const QByteArray& chunk) {
        if (!keep(h.status))
            return;   // an error page: read and dropped
        if (file.write(chunk) != chunk.size())
            throw AppError(err::PathFileAccess,
                           QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(targetPath, file.errorString()));
        written += chunk.size();
    });
    // Leaving by a throw drops the temporary file (QSaveFile) and the target stays.
    if (!keep(head.status))
        fail(QStringLiteral("Sunucu dosyayı vermedi (HTTP %1): %2").arg(head.status).arg(url));
    if (head.status == 206 && !isWholeRange(head.header("content-range"), written))
        fail(QStringLiteral("Sunucu dosyanın yalnız bir bölümünü gönderdi (%1): %2")
                 .arg(QString::fromLatin1(head.header("content-range")), url));
    if (!file.commit())
        throw AppError(err::PathFileAccess,
                       QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(targetPath, file.errorString()));
    return written;
}

QString decodeText(const QByteArray& bytes) {
    // Stateless: a sequence cut off at the end is an error, not a wait for more.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder named("windows-1254");
    if (named.isValid())
        return named.decode(bytes);
    // Windows-1254 by table where the Qt build knows no such code page.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char16_t u = b;
        if (b >= 0x80 && b <= 0x9F) u = high[b - 0x80];
        else if (b == 0xD0) u = 0x011E;   // Ğ
        else if (b == 0xDD) u = 0x0130;   // İ
        else if (b == 0xDE) u = 0x015E;   // Ş
        else if (b == 0xF0) u = 0x011F;   // ğ
        else if (b == 0xFD) u = 0x0131;   // ı
        else if (b == 0xFE) u = 0x015F;   // ş
        out.append(QChar(u));
    }
    return out;
}

QString updateBaseUrl() { return g_updateBaseUrl; }

void setUpdateBaseUrl(const QString& baseUrl) { g_updateBaseUrl = baseUrl.trimmed(); }

QString updateUrl(const QString& relative) {
    if (g_updateBaseUrl.isEmpty())
        return {};
    QString base = g_updateBaseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString rel = relative.trimmed();
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return base + QLatin1Char('/') + rel;
}

void prepareSecureTransfers() {
    // Both are kept process-wide by Qt behind its own locks: the backend and
    // the default configuration with the system's certificates.
    if (!QSslSocket::supportsSsl()) return;
    (void)QSslConfiguration::defaultConfiguration().caCertificates();
}

} // namespace net
