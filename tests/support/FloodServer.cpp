/*
 * Drives a loopback HTTP(S) server that runs as a process of its own. The constructor makes a
 * self-signed certificate when needed and spawns the server program with one end of a Unix socket
 * pair as its stdin and stdout. It then reads the listening port from the first line the server
 * sends. Each later call writes a text command over that socket and reads one newline-ended
 * answer, so each call blocks until the server answers. port_ > 0 gates every command, so a server
 * that did not start makes them do nothing and return empty or zero. BusyAtTheFlood drives hold,
 * waiting and release from a timer. watchAfterTheEnd() and HeapPeak measure this process's own CPU
 * time and heap.
 */
#include "support/FloodServer.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimer>

#include "shell/frame/BoundedFetch.h"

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
// send() may write only part of the data, so it loops. MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE. A result of 0 or an error yields false.
bool sendAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}
// What was written to a memory BIO; frees it.
QByteArray takeText(BIO* bio) {
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text is copied into the QByteArray before the
    // BIO is freed.
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray text(data, qsizetype(size));
    BIO_free(bio);
    return text;
}

// A self-signed certificate for the host (P-256, valid from an hour ago for a day, or when
// expired, from two days ago until yesterday) and its key, both PEM; empty on failure.
bool makeCertificate(const QByteArray& host, bool expired, QByteArray* certificate, QByteArray* key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x = X509_new();
    // Each later step runs only while ok holds; whatever fails, x and pkey are freed at the end.
    bool ok = pkey && x;
    if (ok) {
        // Value 2 means X.509 version 3, the version that carries extensions.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x),
                         long(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
        // Offsets are in seconds: when expired, valid from two days ago until one day ago;
        // otherwise from an hour ago until a day from now.
        X509_gmtime_adj(X509_getm_notBefore(x), expired ? -2 * 86400 : -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), expired ? -86400 : 86400);
        X509_set_pubkey(x, pkey);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.constData()),
                                   -1, -1, 0);
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // Issuer and subject are both x, so extensions that refer to the issuer resolve to the
        // certificate itself.
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        const QByteArray alt = (QHostAddress(QString::fromLatin1(host)).isNull() ? "DNS:" : "IP:") + host;
        const std::pair<int, QByteArray> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                         {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                                         {NID_ext_key_usage, "serverAuth"},
                                                         {NID_subject_alt_name, alt}};
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
            ok = ok && e && X509_add_ext(x, e, -1) == 1;
            X509_EXTENSION_free(e);
        }
        ok = ok && X509_sign(x, pkey, EVP_sha256()) > 0;
    }
    if (ok) {
        BIO* cert = BIO_new(BIO_s_mem());
        BIO* secret = BIO_new(BIO_s_mem());
        ok = cert && secret && PEM_write_bio_X509(cert, x) == 1 &&
             PEM_write_bio_PrivateKey(secret, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (cert) *certificate = takeText(cert);
        if (secret) *key = takeText(secret);
        // An empty PEM text also counts as failure.
        ok = ok && !certificate->isEmpty() && !key->isEmpty();
    }
    X509_free(x);
    EVP_PKEY_free(pkey);
    return ok;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A short write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
}  // namespace

FloodServer::FloodServer(Scheme scheme, const QByteArray& certifiedHost)
    : FloodServer(Options{scheme, certifiedHost, false, false}) {}

FloodServer::FloodServer(const Options& options) : scheme_(options.scheme) {
    QByteArray certFile, keyFile;
    QByteArray protocol = options.oldProtocol ? "tls1.1" : "";
    if (scheme_ == Scheme::Https) {
        keys_ = std::make_unique<QTemporaryDir>();
        QByteArray key;
        // Any failure here returns with port_ still 0, so the server counts as not started and
        // baseAddress() is empty.
        if (!keys_->isValid() || !makeCertificate(options.certifiedHost, options.expired, &certificate_, &key) ||
            !writeFile(keys_->filePath("cert.pem"), certificate_) || !writeFile(keys_->filePath("key.pem"), key))
            return;
        certFile = QFile::encodeName(keys_->filePath("cert.pem"));
        keyFile = QFile::encodeName(keys_->filePath("key.pem"));
    }
    // One socket pair carries the commands and the answers (a send to a server that has
    // gone fails instead of raising SIGPIPE).
    int ends[2] = {-1, -1};
    // SOCK_CLOEXEC keeps both ends out of other spawned programs; the child's dup2 copies of
    // ends[1] have close-on-exec cleared, so only stdin and stdout survive.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    char program[] = FLOOD_SERVER_PATH;
    // Over http certFile is empty, so argv[1] is null and ends the list; the server then gets no
    // arguments. Over https the protocol is a third argument only when set.
    char* argv[] = {program, certFile.isEmpty() ? nullptr : certFile.data(), keyFile.data(),
                    protocol.isEmpty() ? nullptr : protocol.data(), nullptr};
    const int spawned = ::posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    control_ = ends[0];
    if (spawned != 0) {
        pid_ = -1;
        return;
    }
    // Blocks until the server's first line. A server that exits without one gives an empty line,
    // so port_ stays 0.
    port_ = line().toInt();
}

FloodServer::~FloodServer() {
    // The server ends when its input closes.
    if (control_ >= 0) ::close(control_);
    // Reaps the server once its input is closed; a failed spawn left pid_ at -1 and is skipped.
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

QString FloodServer::baseAddress() const {
    if (port_ <= 0) return {};
    return QStringLiteral("%1://127.0.0.1:%2/").arg(scheme_ == Scheme::Https ? "https" : "http").arg(port_);
}

// Reads one byte at a time so nothing after the newline, which belongs to a later answer, is
// consumed. Stops at a newline, end of file or error.
QByteArray FloodServer::line() const {
    QByteArray got;
    char c = 0;
    while (::recv(control_, &c, 1, 0) == 1 && c != '\n') got += c;
    return got;
}

bool FloodServer::command(const QByteArray& path, int status, const QByteArray& location, const QByteArray& body,
                          int how, int delayMs, Connection after) {
    if (port_ <= 0) return false;
    // The head carries the path, location and body lengths, the status, the how code, the delay
    // and a close flag. The raw bytes then follow back to back, split by those lengths.
    // serve("/a","hi") sends "answer 2 200 0 2 0 0 0\n", then "/a", then "hi".
    const QByteArray head = "answer " + QByteArray::number(path.size()) + ' ' + QByteArray::number(status) + ' ' +
                            QByteArray::number(location.size()) + ' ' + QByteArray::number(body.size()) + ' ' +
                            QByteArray::number(how) + ' ' + QByteArray::number(delayMs) + ' ' +
                            (after == Connection::Close ? '1' : '0') + '\n';
    for (const QByteArray* part : {&head, &path, &location, &body})
        if (!sendAll(control_, part->constData(), part->size())) return false;
    return line() == "ok";
}

void FloodServer::serve(const QByteArray& path, const QByteArray& body, Connection after) {
    command(path, 200, {}, body, 0, 0, after);
}

void FloodServer::serveFile(const QByteArray& path, const QString& file) {
    // how 2: the body carries the encoded file name for the server to read.
    command(path, 200, {}, QFile::encodeName(file), 2);
}

void FloodServer::redirect(const QByteArray& path, const QByteArray& location, bool endlessBody, int status,
                           int delayMs) {
    command(path, status, location, {}, endlessBody ? 1 : 0, delayMs);
}

// how 1 is the endless body that redirect() also uses for endlessBody.
void FloodServer::flood(const QByteArray& path, int status) { command(path, status, {}, {}, 1); }

void FloodServer::endlessHead(const QByteArray& path, EndlessHead how) {
    // how codes 3 to 6 select the endless head variants.
    switch (how) {
    case EndlessHead::LocationWithoutEnd: command(path, 302, {}, {}, 3); break;
    case EndlessHead::LinesWithoutEnd: command(path, 200, {}, {}, 4); break;
    case EndlessHead::HugeLocation: command(path, 302, {}, {}, 5); break;
    case EndlessHead::TrailersWithoutEnd: command(path, 200, {}, {}, 6); break;
    }
}

void FloodServer::tunnels(Tunnel how, int headBytes, int longestLine) {
    // The mode is sent as the enum's integer, so the order of Tunnel's enumerators is part of the
    // protocol.
    if (port_ > 0)
        ask("tunnel " + QByteArray::number(int(how)) + ' ' + QByteArray::number(headBytes) + ' ' +
            QByteArray::number(longestLine));
}

void FloodServer::hold() {
    // The answer is read and dropped to keep commands and answers paired.
    if (port_ > 0 && sendAll(control_, "hold\n", 5)) line();
}

int FloodServer::waiting() const {
    if (port_ <= 0 || !sendAll(control_, "waiting\n", 8)) return 0;
    // 0 both when none wait and when the server cannot be reached.
    return line().toInt();
}

void FloodServer::release() {
    if (port_ > 0 && sendAll(control_, "release\n", 8)) line();
}

BusyAtTheFlood::BusyAtTheFlood(FloodServer& server, int busyMs) : server_(server) {
    server_.hold();
    // The timer has no parent; poll_ owns it and the destructor deletes it. It fires every 1 ms
    // from the constructing thread's event loop.
    auto* timer = new QTimer;
    poll_ = timer;
    timer->setInterval(1);
    // The lambda captures this, so the timer must not outlive the object; the destructor deletes
    // it first.
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, busyMs] {
        if (server_.waiting() == 0) return;
        timer->stop();
        server_.release();
        happened_ = true;
        // Sleeping inside the slot blocks the thread running the event loop for busyMs.
        std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
    });
    timer->start();
}

BusyAtTheFlood::~BusyAtTheFlood() {
    delete poll_;
    // Releases also when the timer never saw a waiting request, so no held request stays held.
    server_.release();
}

// One line out, one line back; empty when not started or when the send fails, which toInt() turns
// into 0.
QByteArray FloodServer::ask(const QByteArray& verb) const {
    const QByteArray command = verb + '\n';
    if (port_ <= 0 || !sendAll(control_, command.constData(), command.size())) return {};
    return line();
}

qint64 FloodServer::flooded() const { return ask("count").toLongLong(); }

int FloodServer::openConnections() const { return ask("open").toInt(); }

int FloodServer::tunnelled() const { return ask("tunnelled").toInt(); }

QByteArray FloodServer::proxyAuthorization() const {
    const QByteArray value = ask("authorization");
    // The server answers "-" when no request carried the header.
    return value == "-" ? QByteArray() : value;
}

namespace {
// A nested loop, so timers and sockets keep being served during the wait.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 cpuMsNow() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // User plus system CPU in ms: 1.5 s user and 0.2 s system give 1700.
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}
}  // namespace

AfterTheEnd watchAfterTheEnd(const FloodServer& server, int ms) {
    AfterTheEnd a;
    QElapsedTimer waited;
    waited.start();
    // The heap is read once the transfer threads are gone: a thread's own allocations
    // are counted with it, and one that is ending may be counted nowhere for a moment.
    while (((a.openConnections = server.openConnections()) > 0 ||
            (a.threadsAtWork = shell::BoundedFetch::threadsAtWork()) > 0) &&
           waited.elapsed() < 5000)
        runEventsFor(20);
    // These readings are taken after the wait, as baselines for the deltas measured over ms.
    const qint64 cpu = cpuMsNow();
    const qint64 heap = heapInUse();
    const qint64 sent = server.flooded();
    runEventsFor(ms);
    a.watchedMs = ms;
    a.cpuMs = cpuMsNow() - cpu;
    a.heapGrowth = heapInUse() - heap;
    a.flooded = server.flooded() - sent;
    return a;
}

QString AfterTheEnd::text() const {
    // QString::arg fills the lowest remaining placeholder first, so the six calls fill %1 to %6 in
    // order and threadsAtWork lands in %6.
    return QStringLiteral("after the end: %1 connections open, %6 transfer threads at work, %2 ms of CPU in %3 "
                          "ms, heap grown by %4 bytes, %5 bytes flooded")
        .arg(openConnections)
        .arg(cpuMs)
        .arg(watchedMs)
        .arg(heapGrowth)
        .arg(flooded)
        .arg(threadsAtWork);
}

qint64 heapInUse() {
#ifdef SUPPORT_ASAN
    // ASan's allocator reports its own count of live bytes.
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    // uordblks is the bytes allocated in the arenas and hblkhd the bytes in mmap-ed blocks;
    // together they are the heap held.
    return qint64(m.uordblks + m.hblkhd);
#endif
}

HeapPeak::HeapPeak() : start_(heapInUse()), peak_(start_) {
    // Only this thread writes peak_, so the read-compare-store needs no lock; the atomic lets
    // aboveStart() read it from another thread.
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
    // Joins before the members are destroyed, so the sampler never touches a dead object.
    sampler_.join();
}

}  // namespace support
