#pragma once
// An HTTP server on the loopback interface, in a process of its own (flood_server),
// that sends a body without end as fast as the socket takes it: the fastest server a
// download can meet, whose own memory and work are not the tested program's.
// Paths given an answer are answered with it; every other path floods. Over https it
// shows a certificate of its own, made for it at the start (certificate()). A connection
// is kept open after a whole answer, as servers do, and closed by the server only after
// 15 s of silence: a client that leaves it open is seen by watchAfterTheEnd(). As a
// proxy it takes absolute addresses as paths, and CONNECT requests as tunnels() says.

#include <sys/types.h>
#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class QTemporaryDir;

class QObject;

namespace support {

class FloodServer {
public:
    enum class Scheme { Http, Https };
    struct Options {
        Scheme scheme = Scheme::Http;
        QByteArray certifiedHost = "127.0.0.1";  // over https, whom its certificate names
        bool expired = false;                    // over https, a certificate that ended yesterday
        bool oldProtocol = false;                // over https, TLS 1.1 at most, as servers of old
    };
    // Starts the server's process, listening on a free port of 127.0.0.1. Over https its
    // certificate is made for certifiedHost (an IP address or a host name).
    explicit FloodServer(Scheme scheme = Scheme::Http, const QByteArray& certifiedHost = "127.0.0.1");
    explicit FloodServer(const Options& options);
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    // "http://127.0.0.1:<port>/" (or https); empty when it could not be started.
    QString baseAddress() const;
    // Its port; 0 when it could not be started.
    int port() const { return port_; }
    // Over https, the server's certificate (PEM): self-signed, trusted by nobody unless
    // a test says so.
    QByteArray certificate() const { return certificate_; }
    // Whether the connection stays open for another request after a whole answer, or
    // the answer says "Connection: close" and the server closes it.
    enum class Connection { KeepAlive, Close };
    // path: from the first "/", e.g. "/download/Fenwarel.zip.sha256". Answered 200
    // with the body whole.
    void serve(const QByteArray& path, const QByteArray& body, Connection after = Connection::KeepAlive);
    // ... with the file's bytes, read by the server (the test need not hold them).
    void serveFile(const QByteArray& path, const QString& file);
    // Answered with a redirect to location (as it is sent: absolute or relative); with
    // endlessBody, the redirect's own body never ends; it is sent after delayMs.
    void redirect(const QByteArray& path, const QByteArray& location, bool endlessBody = false, int status = 302,
                  int delayMs = 0);
    // Answered with the status and a body without end (a 401 or 407 asks for
    // credentials as well).
    void flood(const QByteArray& path, int status);
    // Answered with a head that does not end: a redirect's Location without a line end,
    // header lines without end, or a Location of 64 MB that then ends; or with a short
    // chunked body whose trailer lines never end.
    enum class EndlessHead { LocationWithoutEnd, LinesWithoutEnd, HugeLocation, TrailersWithoutEnd };
    void endlessHead(const QByteArray& path, EndlessHead how);
    // How a CONNECT request (a tunnel asked of a proxy; its path host:port) is answered:
    // the tunnel opened, to a server of this machine only, and the bytes relayed both
    // ways; or refused with a 407 whose body is chunked without end, chunked in a small
    // chunk every 100 ms for 20 s, or announced as a petabyte long and sent without end;
    // or not answered at all for 20 s; or refused with a 407 whose head never ends, a
    // header line every 100 ms or lines as fast as the socket takes them; or opened with
    // an answer whose head is exactly headBytes long (at least 52), in lines of at most
    // longestLine bytes.
    enum class Tunnel {
        Open,
        RefusedEndless,
        RefusedDribbled,
        RefusedHugeLength,
        Silent,
        RefusedHeadDribbled,
        RefusedHeadEndless,
        OpenPadded
    };
    void tunnels(Tunnel how, int headBytes = 0, int longestLine = 1000);
    // The CONNECT requests answered so far.
    int tunnelled() const;
    // The Proxy-Authorization header of the last request that had one, as sent (e.g.
    // "Basic bWU6czNjcmV0"); empty when none had.
    QByteArray proxyAuthorization() const;
    // The bytes sent by floods, over every connection (a refused tunnel's body too).
    qint64 flooded() const;
    // The connections open now.
    int openConnections() const;
    // From now on a request to be answered without end waits, unanswered, until release().
    void hold();
    // The requests waiting so.
    int waiting() const;
    // Lets them go, and those after them.
    void release();

private:
    bool command(const QByteArray& path, int status, const QByteArray& location, const QByteArray& body, int how,
                 int delayMs = 0, Connection after = Connection::KeepAlive);
    QByteArray line() const;
    QByteArray ask(const QByteArray& verb) const;
    pid_t pid_ = -1;
    int control_ = -1;  // the socket to the server's process
    int port_ = 0;
    Scheme scheme_;
    QByteArray certificate_;
    std::unique_ptr<QTemporaryDir> keys_;  // the certificate and its key, for the server
};

// Keeps the program's thread busy for a moment (as drawing a window or a slow machine
// would) just as the first flood starts: the server holds its floods until the program
// has asked for one, then this lets them go and sleeps. Whatever the network layer
// takes from the socket meanwhile, it holds: a few buffers when the download's bound
// holds, the flood when it does not. Polls from the thread's own event loop (any loop,
// a nested one too) while it lives.
class BusyAtTheFlood {
public:
    BusyAtTheFlood(FloodServer& server, int busyMs = 300);
    ~BusyAtTheFlood();
    BusyAtTheFlood(const BusyAtTheFlood&) = delete;
    BusyAtTheFlood& operator=(const BusyAtTheFlood&) = delete;
    bool happened() const { return happened_; }

private:
    FloodServer& server_;
    QObject* poll_ = nullptr;  // the timer
    bool happened_ = false;
};

// What the process does once a download has ended: first waits (up to 5 s) for the
// server to see each of its connections closed and for the transfer threads to be gone,
// then watches for a while as the event loop runs.
struct AfterTheEnd {
    int openConnections = 0;  // at the end of the wait
    int threadsAtWork = 0;    // the transfer threads left at the end of the wait
    qint64 cpuMs = 0;         // the process's CPU time while watched
    qint64 heapGrowth = 0;    // the heap held at the end above its start
    qint64 flooded = 0;       // the bytes the server sent meanwhile
    int watchedMs = 0;
    // Nothing open or at work, nothing sent, a fifth of a core at most, and the heap flat.
    bool quiet() const {
        return openConnections == 0 && threadsAtWork == 0 && flooded == 0 && cpuMs * 5 < watchedMs &&
               heapGrowth < 1024LL * 1024;
    }
    QString text() const;
};
AfterTheEnd watchAfterTheEnd(const FloodServer& server, int ms = 2000);

// The heap bytes the process holds now (allocations not yet freed; under
// AddressSanitizer without its quarantine of freed blocks).
qint64 heapInUse();

// Samples heapInUse() every millisecond from its own thread while it lives.
class HeapPeak {
public:
    HeapPeak();
    ~HeapPeak();
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;
    // The most held above the start so far.
    qint64 aboveStart() const { return peak_ - start_; }

private:
    qint64 start_ = 0;
    std::atomic<qint64> peak_{0};
    std::atomic<bool> stop_{false};
    std::thread sampler_;
};

}  // namespace support
