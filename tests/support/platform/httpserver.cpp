/*
 * Answers HTTP requests from a table of routes, driven by socket signals alone. Bytes gather per
 * socket until a head is complete; the request is then parsed, recorded, shown to the hook and
 * answered. Nothing here blocks, so the thread's event loop must run for an answer to go out. A
 * connection is closed once its answer is sent, unless the route never answers.
 */
#include <QTimer>
#include <memory>

#include "httpserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

namespace {

// Clients go by the number, so a status without an entry here still works.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

HttpServer::HttpServer() : m_server(new QTcpServer(this)) {
    // Port 0 lets the system choose a free one, so tests running side by side do not collide;
    // port() tells which.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("loopback HTTP server: cannot listen: " + m_server->errorString().toStdString());
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
}

// abort() sets off the disconnected handler, which uses m_pending; here the members still exist.
HttpServer::~HttpServer() {
    // Sockets are children of the server; closing them here keeps a client that
    // still waits from hanging on a half-dead connection.
    for (QTcpSocket* s : m_server->findChildren<QTcpSocket*>())
        s->abort();
}

quint16 HttpServer::port() const { return m_server->serverPort(); }

QString HttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// A second route for the same path replaces the first, also between two requests.
void HttpServer::route(const QByteArray& path, const Route& answer) { m_routes.insert(path, answer); }

void HttpServer::route(const QByteArray& path, int status, const QByteArray& body) {
    Route r;
    r.status = status;
    r.body = body;
    route(path, r);
}

void HttpServer::redirect(const QByteArray& path, const QString& location, int status) {
    Route r;
    r.status = status;
    r.withHeader("Location", location.toUtf8());
    route(path, r);
}

void HttpServer::accept() {
    // One newConnection signal can stand for several waiting clients, hence the loop.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

// A head may arrive in pieces: "GET /a HT" stays in the buffer until a later read brings the rest
// and the blank line.
void HttpServer::readFrom(QTcpSocket* socket) {
    QByteArray& buffer = m_pending[socket];
    buffer += socket->readAll();
    // Requests of the clients under test carry no body: the head is all there is.
    for (qsizetype end; (end = buffer.indexOf("\r\n\r\n")) >= 0;) {
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        Request request;
        // Splitting at the line feed leaves a carriage return at each line's end, which trimmed()
        // removes. value() gives an empty text for a missing part, so a malformed first line does
        // not index out of range.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Recorded and shown to the hook before the route is looked up, so a hook can still change
        // the answer to this very request.
        m_requests.append(request);
        if (m_hook)
            m_hook(request);
        answer(socket, request);
    }
}

void HttpServer::answer(QTcpSocket* socket, const Request& request) {
    Route r;
    const QByteArray path = request.target.left(request.target.indexOf('?'));
    // With only "/f" routed, "/f?x=1" falls through to it; a route for "/f?x=1" itself would win.
    if (m_routes.contains(request.target))
        r = m_routes.value(request.target);
    else if (m_routes.contains(path))
        r = m_routes.value(path);
    else
        {
        r.status = 404;
        r.body = "<html><body>404 Not Found</body></html>";
        r.withHeader("Content-Type", "text/html");
    }

    if (r.neverAnswer)
        return;

    // A declared length of 100 with a body of 10 bytes lets a client see a transfer that ends too
    // early.
    const qint64 length = r.declaredLength >= 0 ? r.declaredLength : r.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonPhrase(r.status) + "\r\n";
    for (const auto& [name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    if (!r.unannounced)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (r.trickleMs > 0) {
        // The timer is the socket's child and goes with it. The body is copied and the position
        // shared, because the route is gone when the first tick comes. Three bytes at 20 ms leave
        // at about 20, 40 and 60 ms, and the tick at 80 closes the connection. breakAfter has no
        // effect on this path.
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qint64>(0);
        const QByteArray body = r.body;
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
            if (*sent >= body.size() || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(r.trickleMs);
        return;
    }
    socket->write(r.breakAfter >= 0 ? r.body.left(r.breakAfter) : r.body);
    // Closing after every answer keeps each request on a fresh connection; for a
    // broken-off transfer it is the break.
    socket->disconnectFromHost();
}
