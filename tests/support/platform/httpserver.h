#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of everything that downloads.
// It runs on the event loop of the thread that made it, which spins while a
// blocking transfer waits, so the test and the server share one thread.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

class HttpServer : public QObject {
public:
    // What the server answers on one path.
    struct Route {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;   // sent as given, in order
        // Content-Length is the body's size unless declaredLength says otherwise.
        qint64 declaredLength = -1;
        // Send no Content-Length: the body ends where the connection closes.
        bool unannounced = false;
        // Send only this many bytes of the body, then close the connection.
        qint64 breakAfter = -1;
        // Read the request and never answer (for time-outs).
        bool neverAnswer = false;
        // Send the body one byte at a time, this many milliseconds apart.
        int trickleMs = 0;

        Route& withHeader(const QByteArray& name, const QByteArray& value) {
            headers.append(qMakePair(name, value));
            return *this;
        }
    };

    // One request as it arrived. Header names are lower case.
    struct Request {
        QByteArray method;
        QByteArray target;                       // path with query, as sent
        QHash<QByteArray, QByteArray> headers;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    HttpServer();
    ~HttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by path (which starts with '/').
    QString url(const QString& path) const;

    // Paths are matched exactly with their query first, then without it.
    // An unknown path answers 404 with a short HTML page.
    void route(const QByteArray& path, const Route& answer);
    void route(const QByteArray& path, int status, const QByteArray& body);
    void redirect(const QByteArray& path, const QString& location, int status = 302);

    // Every request received so far, oldest first.
    const QList<Request>& requests() const { return m_requests; }
    // Called for each request before it is answered.
    void onRequest(std::function<void(const Request&)> hook) { m_hook = std::move(hook); }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QTcpServer* m_server;
    QHash<QByteArray, Route> m_routes;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;   // bytes of a request not yet complete
    std::function<void(const Request&)> m_hook;
};
