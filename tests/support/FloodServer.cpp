#include "support/FloodServer.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTimer>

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

FloodServer::FloodServer() {
    // One socket pair carries the commands and the answers (a send to a server that has
    // gone fails instead of raising SIGPIPE).
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    char program[] = FLOOD_SERVER_PATH;
    char* argv[] = {program, nullptr};
    const int spawned = ::posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    control_ = ends[0];
    if (spawned != 0) {
        pid_ = -1;
        return;
    }
    port_ = line().toInt();
}

FloodServer::~FloodServer() {
    // The server ends when its input closes.
    if (control_ >= 0) ::close(control_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

QString FloodServer::baseAddress() const {
    return port_ <= 0 ? QString() : QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

QByteArray FloodServer::line() const {
    QByteArray got;
    char c = 0;
    while (::recv(control_, &c, 1, 0) == 1 && c != '\n') got += c;
    return got;
}

bool FloodServer::command(const QByteArray& path, int status, const QByteArray& location, const QByteArray& body,
                          int how, int delayMs) {
    if (port_ <= 0) return false;
    const QByteArray head = "answer " + QByteArray::number(path.size()) + ' ' + QByteArray::number(status) + ' ' +
                            QByteArray::number(location.size()) + ' ' + QByteArray::number(body.size()) + ' ' +
                            QByteArray::number(how) + ' ' + QByteArray::number(delayMs) + '\n';
    for (const QByteArray* part : {&head, &path, &location, &body})
        if (!sendAll(control_, part->constData(), part->size())) return false;
    return line() == "ok";
}

void FloodServer::serve(const QByteArray& path, const QByteArray& body) { command(path, 200, {}, body, 0); }

void FloodServer::serveFile(const QByteArray& path, const QString& file) {
    command(path, 200, {}, QFile::encodeName(file), 2);
}

void FloodServer::redirect(const QByteArray& path, const QByteArray& location, bool endlessBody, int status,
                           int delayMs) {
    command(path, status, location, {}, endlessBody ? 1 : 0, delayMs);
}

void FloodServer::flood(const QByteArray& path, int status) { command(path, status, {}, {}, 1); }

void FloodServer::hold() {
    if (port_ > 0 && sendAll(control_, "hold\n", 5)) line();
}

int FloodServer::waiting() const {
    if (port_ <= 0 || !sendAll(control_, "waiting\n", 8)) return 0;
    return line().toInt();
}

void FloodServer::release() {
    if (port_ > 0 && sendAll(control_, "release\n", 8)) line();
}

BusyAtTheFlood::BusyAtTheFlood(FloodServer& server, int busyMs) : server_(server) {
    server_.hold();
    auto* timer = new QTimer;
    poll_ = timer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, busyMs] {
        if (server_.waiting() == 0) return;
        timer->stop();
        server_.release();
        happened_ = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
    });
    timer->start();
}

BusyAtTheFlood::~BusyAtTheFlood() {
    delete poll_;
    server_.release();
}

qint64 FloodServer::flooded() const {
    if (port_ <= 0 || !sendAll(control_, "count\n", 6)) return 0;
    return line().toLongLong();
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
