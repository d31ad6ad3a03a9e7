#pragma once
// An HTTP server on the loopback interface, in a thread of its own, that sends a body
// without end as fast as the socket takes it: the fastest server a download can meet.
// Paths given a body are answered with it whole; every other path floods. Plain
// blocking sockets, so the server itself holds one block, whatever the client does.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace support {

class FloodServer {
public:
    FloodServer();  // listens on a free port at once
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    // "http://127.0.0.1:<port>/"; empty when it could not listen.
    QString baseAddress() const;
    // path: from the first "/", e.g. "/download/Fenwarel.zip.sha256".
    void serve(const QByteArray& path, const QByteArray& body);
    // The bytes sent by floods, over every connection.
    qint64 flooded() const { return flooded_; }

private:
    void acceptLoop();
    void answer(int fd);
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> flooded_{0};
    std::mutex mutex_;
    QMap<QByteArray, QByteArray> bodies_;
    std::set<int> open_;  // connections not yet closed
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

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
