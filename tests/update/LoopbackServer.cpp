/*
 * Answers HTTP requests on the loopback interface from a path-to-route table that a test fills,
 * route by route or as a whole release through serveRelease. Each connection collects its bytes in
 * a socket property until the header is complete. serve then records the path in requests, looks
 * up the route and writes a reply shaped by the route's mode: the full body, a truncated body, a
 * chunked half, nothing at all, or a timer-fed stream. Disconnected sockets delete themselves.
 */
#include "LoopbackServer.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QTimer>

LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting clients, so the loop drains them
        // all.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

// Port 0 lets the system pick a free port. baseAddress reads that port back, so start must come
// first.
bool LoopbackServer::start() { return server_.listen(QHostAddress::LocalHost, 0); }

QString LoopbackServer::baseAddress() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

QByteArray LoopbackServer::digestFileOf(const QByteArray& archive) {
    // Gives a single line: the hex digest, two spaces, the archive's file name and a newline.
    return QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex() + "  Fenwarel.zip\n";
}

void LoopbackServer::serveRelease(const QString& version, const QByteArray& archive, const QString& pageText,
                                  const QByteArray& digest) {
    Route doc;
    doc.contentType = "text/xml";
    doc.body = "<?xml version=\"1.0\"?><root><SoftVersion>" + version.toUtf8() + "</SoftVersion></root>";
    setRoute(kVersionDocument, doc);
    Route page;
    page.contentType = "text/html; charset=utf-8";
    // The link is relative to the page's folder. Three levels up from /Soft/UpdateInfo/Fenwarel/
    // is the root, so it resolves to kArchive.
    page.body = "<html><head><meta charset=\"utf-8\"><title>Fenwarel</title></head><body><p>" + pageText.toUtf8() +
                "</p><a href=\"../../../download/Fenwarel.zip\">Fenwarel.zip</a></body></html>";
    setRoute(kInformationPage, page);
    Route zip;
    zip.body = archive;
    setRoute(kArchive, zip);
    // A null digest drops any digest route left from an earlier release. An empty but non-null
    // digest still serves an empty file.
    if (digest.isNull()) {
        removeRoute(kDigest);
    } else {
        Route d;
        d.contentType = "text/plain";
        d.body = digest;
        setRoute(kDigest, d);
    }
}

void LoopbackServer::serve(QTcpSocket* s) {
    // A request can arrive over several readyRead calls, so the bytes so far are kept on the
    // socket itself.
    QByteArray request = s->property("request").toByteArray() + s->readAll();
    s->setProperty("request", request);
    // Waits for the blank line that ends the header. The "answered" flag stops later bytes, such
    // as a request body, from producing a second reply.
    if (!request.contains("\r\n\r\n") || s->property("answered").toBool()) return;
    s->setProperty("answered", true);

    // Splits the request line "GET /path HTTP/1.1" on spaces. A query string stays part of the
    // path, so it will not match a plain route.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromUtf8(line.value(1));
    // Every request is logged, including unknown and hanging ones.
    requests << path;
    const auto it = routes_.constFind(path);
    Route r;
    if (it == routes_.constEnd()) {
        r.status = 404;
        r.body = "not found";
        r.contentType = "text/plain";
    } else {
        r = *it;
    }
    // A hanging socket is held by a QPointer, so the pointer clears itself if the socket is
    // deleted; nothing is ever written to it.
    if (r.mode == Mode::Hang) {
        hanging_ << s;
        return;
    }
    const QByteArray reason = r.status == 200   ? "OK"
                              : r.status == 404 ? "Not Found"
                              : r.status == 302 ? "Found"
                              : r.status == 401 ? "Unauthorized"
                                                : "Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + r.contentType + "\r\n";
    if (!r.location.isEmpty()) head += "Location: " + r.location + "\r\n";
    // Chunked and Endless replies carry no Content-Length, so the client can only find the end
    // when the connection closes. Short and Drip announce the full length.
    if (r.mode == Mode::ShortChunked) head += "Transfer-Encoding: chunked\r\n";
    else if (r.mode != Mode::Endless) head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    s->write(head);
    if (r.mode == Mode::Endless || r.mode == Mode::Drip) {
        // Fed from a timer until the client goes away.
        auto* feed = new QTimer(s);
        const QByteArray chunk = r.mode == Mode::Endless ? QByteArray(64 * 1024, 'x') : QByteArray(1, 'x');
        connect(feed, &QTimer::timeout, s, [s, chunk] {
            if (s->state() == QAbstractSocket::ConnectedState) s->write(chunk);
        });
        // Endless writes 64 KiB every millisecond and Drip one byte every 100 ms. Both send 'x'
        // filler, not the route body, and only stop when the timer dies with its parent socket.
        feed->start(r.mode == Mode::Endless ? 1 : 100);
        return;
    }
    if (r.mode == Mode::ShortChunked) {
        // For a 10-byte body this writes "5\r\n", five bytes and "\r\n", with no closing zero-size
        // chunk, then closes.
        const QByteArray half = r.body.left(r.body.size() / 2);
        s->write(QByteArray::number(half.size(), 16) + "\r\n" + half + "\r\n");
        s->disconnectFromHost();
        return;
    }
    // Short sends size/2 bytes, rounded down, after announcing the whole length.
    s->write(r.mode == Mode::Short ? r.body.left(r.body.size() / 2) : r.body);
    s->disconnectFromHost();
}
