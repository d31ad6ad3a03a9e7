#include "support/FloodServer.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUPPORT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SUPPORT_ASAN 1
#endif
#ifdef SUPPORT_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace support {

FloodServer::FloodServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FloodServer::~FloodServer() {
    stopping_ = true;
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);  // wakes accept()
    if (acceptor_.joinable()) acceptor_.join();
    {
        // Wakes a flood whose client holds the connection without reading.
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : connections_) t.join();
    if (listener_ >= 0) ::close(listener_);
}

QString FloodServer::baseAddress() const {
    return listener_ < 0 ? QString() : QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

void FloodServer::serve(const QByteArray& path, const QByteArray& body) {
    const std::lock_guard<std::mutex> lock(mutex_);
    bodies_[path] = body;
}

void FloodServer::acceptLoop() {
    while (!stopping_) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) break;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_.insert(fd);
        }
        connections_.emplace_back([this, fd] {
            answer(fd);
            const std::lock_guard<std::mutex> lock(mutex_);
            open_.erase(fd);
            ::close(fd);
        });
    }
}

namespace {
bool sendAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}
}  // namespace

void FloodServer::answer(int fd) {
    // A client that has gone is seen by the next send; one that stays silent by this.
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray request;
    char buf[4096];
    while (!request.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, n);
    }
    const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
    QByteArray body;
    bool whole = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = bodies_.constFind(path);
        whole = it != bodies_.constEnd();
        if (whole) body = *it;
    }
    if (whole) {
        const QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        if (sendAll(fd, head.constData(), head.size())) sendAll(fd, body.constData(), body.size());
        ::shutdown(fd, SHUT_WR);
    } else {
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n";
        const QByteArray block(qsizetype(256) * 1024, 'x');
        bool sent = sendAll(fd, head.constData(), head.size());
        while (sent && !stopping_) {
            sent = sendAll(fd, block.constData(), block.size());
            if (sent) flooded_ += block.size();
        }
    }
}

qint64 heapInUse() {
#ifdef SUPPORT_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#endif
}

HeapPeak::HeapPeak() : start_(heapInUse()), peak_(start_) {
    sampler_ = std::thread([this] {
        while (!stop_) {
            const qint64 now = heapInUse();
            if (now > peak_) peak_ = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

HeapPeak::~HeapPeak() {
    stop_ = true;
    sampler_.join();
}

}  // namespace support
