// The flood server's own process (support::FloodServer starts it): an HTTP server on
// the loopback interface that sends a body without end as fast as the socket takes it,
// so that what the tested program holds is measured apart from the server's own.
// Started with a certificate and its key (PEM files) it speaks https only; a third
// argument "tls1.1" makes it offer TLS 1.1 at most.
//
// A connection stays open after a whole answer for the next request, as servers keep
// them, until the client closes it or stays silent for 15 s (longer than a test waits
// for the client to close it). A CONNECT request (as to a proxy) is answered as the
// tunnel command says.
//
// Prints its port on a line, then takes commands on standard input, each answered on
// standard output, and ends when standard input closes (its parent has gone):
//   answer <path length> <status> <location length> <body length> <how> <delay ms> <close>\n
//       followed by the path, the location and the body; how: 0 the body whole with its
//       length, 1 a body without end after the head, 2 the body names a file sent whole,
//       3 a Location header without a line end that never ends, 4 header lines without
//       end, 5 a Location header of 64 MB, then the head's end, 6 a chunked body of a few
//       bytes followed by trailer lines without end; the answer starts after the delay;
//       close 1: a whole answer says "Connection: close" and its connection ends.
//       Answered "ok".
//   tunnel <how>\n  how CONNECT requests are answered from now on: 0 (the default) 200,
//       then the bytes relayed both ways to the target, which must be on this machine;
//       407 with 1 a chunked body without end, 2 a chunked body of a small chunk every
//       100 ms for 20 s, 3 a Content-Length of a petabyte and a body without end; 4 no
//       answer at all for 20 s (a stalling proxy); 407 with a head that never ends: 5 a
//       header line every 100 ms for 20 s, 6 header lines as fast as the socket takes them;
//       "tunnel 7 <bytes> [<line>]": 200 with a head of exactly that many bytes (its status
//       line, padding header lines of at most <line> bytes (1000), the empty line), then
//       relayed as 0.
//       Bodies without end count as sent without end. Answered "ok".
//   count\n   answered with the bytes sent without end so far, over every connection.
//   open\n    answered with the connections open now.
//   tunnelled\n answered with the CONNECT requests answered so far.
//   authorization\n answered with the Proxy-Authorization header of the last request that
//             had one (as sent, e.g. "Basic bWU6czNjcmV0"), or "-" when none had.
//   hold\n    from now on a request to be answered without end waits, unanswered, until
//             release; answered "ok".
//   waiting\n answered with the number of requests waiting so.
//   release\n lets them go, and those after them; answered "ok".
// A path without an answer is a 200 without end.

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

enum How {
    Whole = 0,
    Endless = 1,
    File = 2,
    EndlessLocation = 3,
    EndlessHeaders = 4,
    HugeLocation = 5,
    EndlessTrailers = 6
};

enum Tunnel {
    Open = 0,
    RefusedEndless = 1,
    RefusedDribbled = 2,
    RefusedHugeLength = 3,
    Silent = 4,
    RefusedHeadDribbled = 5,
    RefusedHeadEndless = 6,
    OpenPadded = 7
};

// How long a connection may stay silent: longer than a test waits for a client to close
// one, so that a client that keeps it open is seen doing so.
constexpr int kSilenceS = 15;

struct Answer {
    int status = 200;
    std::string location;
    std::shared_ptr<const std::string> body;
    int how = Endless;
    int delayMs = 0;
    bool close = false;
    bool floods() const {
        return how == Endless || how == EndlessLocation || how == EndlessHeaders || how == EndlessTrailers;
    }
};

std::mutex g_mutex;
std::map<std::string, Answer> g_answers;
std::atomic<long long> g_flooded{0};
std::atomic<int> g_open{0};
std::atomic<int> g_tunnel{Open};
std::atomic<int> g_tunnels{0};        // CONNECT requests answered
std::atomic<int> g_tunnelHead{0};     // OpenPadded: the bytes of the answer's head
std::atomic<int> g_tunnelLine{1000};  // ... and of its longest line
std::string g_authorization = "-";    // under g_mutex: the last Proxy-Authorization
std::condition_variable g_released;
bool g_hold = false;  // under g_mutex
int g_waiting = 0;    // under g_mutex
SSL_CTX* g_tls = nullptr;

// One accepted connection, plain or TLS.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) { ++g_open; }
    ~Connection() {
        if (ssl_) SSL_free(ssl_);
        ::close(fd_);
        --g_open;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd() const { return fd_; }
    bool tls() const { return ssl_ != nullptr; }
    bool handshake() {
        if (!g_tls) return true;
        ssl_ = SSL_new(g_tls);
        return ssl_ && SSL_set_fd(ssl_, fd_) == 1 && SSL_accept(ssl_) == 1;
    }
    long receive(char* buf, size_t size) {
        if (ssl_) return SSL_read(ssl_, buf, int(size));
        return long(::recv(fd_, buf, size, 0));
    }
    // Sends it all; what went out is added to sent as it goes (a TLS record at a time),
    // so a client that stops early still leaves its part counted.
    bool sendAll(const char* data, size_t size, std::atomic<long long>* sent = nullptr) {
        while (size > 0) {
            const long n = ssl_ ? SSL_write(ssl_, data, int(std::min<size_t>(size, 16 * 1024)))
                                : long(::send(fd_, data, size, MSG_NOSIGNAL));
            if (n <= 0) return false;
            if (sent) *sent += n;
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    bool send(const std::string& s) { return sendAll(s.data(), s.size()); }
    // Sends what is counted as flood, as long as the client takes it.
    void flood(const std::string& block) {
        while (sendAll(block.data(), block.size(), &g_flooded)) {
        }
    }
    // The answer is whole and the connection ends: waits until the client has read it
    // and closed (or stayed silent too long).
    void finish() {
        if (ssl_) SSL_shutdown(ssl_);
        ::shutdown(fd_, SHUT_WR);
        char buf[4096];
        while (receive(buf, sizeof buf) > 0) {
        }
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
};

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    default: return "Error";
    }
}

// Whether the request asks for its connection to end with the answer.
bool asksToClose(const std::string& request) {
    std::string lower(request);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return lower.find("\r\nconnection: close") != std::string::npos;
}

// Relays bytes both ways until either side closes or both stay silent too long.
void relay(int a, int b) {
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    char buf[16384];
    while (::poll(fds, 2, kSilenceS * 1000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) continue;
            const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            for (ssize_t sent = 0; sent < n;) {
                const ssize_t m = ::send(fds[1 - i].fd, buf + sent, size_t(n - sent), MSG_NOSIGNAL);
                if (m <= 0) return;
                sent += m;
            }
        }
    }
}

// A connection to host:port, which must be on this machine (a test's server); -1 when none.
int connectLocally(const std::string& target) {
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos) return -1;
    std::string host = target.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), target.c_str() + colon + 1, &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* at = found; at && fd < 0; at = at->ai_next) {
        const bool loopback =
            (at->ai_family == AF_INET &&
             (ntohl(reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr.s_addr) >> 24) == 127) ||
            (at->ai_family == AF_INET6 &&
             IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(at->ai_addr)->sin6_addr));
        if (!loopback) continue;
        fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// A CONNECT to target; early: what the client sent after the request. True when the
// connection stays open for another request.
bool tunnel(Connection& c, const std::string& target, const std::string& early) {
    ++g_tunnels;
    static const std::string refusal = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                       "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"
                                       "Content-Type: text/html\r\n";
    static const std::string block(size_t(256) * 1024, 'x');
    switch (g_tunnel.load()) {
    case RefusedEndless: {
        if (!c.send(refusal + "Transfer-Encoding: chunked\r\n\r\n")) return false;
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", block.size());
        c.flood(size + block + "\r\n");
        return false;
    }
    case RefusedDribbled: {
        if (!c.send(refusal + "Transfer-Encoding: chunked\r\n\r\n")) return false;
        const std::string chunk = "10\r\n<p>407 proxy</p>\r\n";
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!c.send(chunk)) return false;
            g_flooded += (long long)chunk.size();
        }
        return c.send("0\r\n\r\n");
    }
    case RefusedHugeLength:
        if (!c.send(refusal + "Content-Length: 1000000000000000\r\n\r\n")) return false;
        c.flood(block);
        return false;
    case Silent: {
        // Until the client gives up (its end of the connection closes) or 20 s pass.
        pollfd p{c.fd(), POLLIN, 0};
        ::poll(&p, 1, 20000);
        return false;
    }
    case RefusedHeadDribbled: {
        if (!c.send(refusal)) return false;
        const std::string line = "X-Padding: 0123456789abcdef\r\n";
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!c.send(line)) return false;
            g_flooded += (long long)line.size();
        }
        return false;
    }
    case RefusedHeadEndless: {
        if (!c.send(refusal)) return false;
        std::string lines;
        while (lines.size() < block.size()) lines += "X-Padding: 0123456789abcdef\r\n";
        c.flood(lines);
        return false;
    }
    default: break;
    }
    std::string opened = "HTTP/1.1 200 Connection established\r\n";
    if (g_tunnel == OpenPadded) {
        // Header lines of at most g_tunnelLine bytes, none shorter than its name and line end.
        const std::string name = "X-Padding: ";
        const size_t least = name.size() + 2;
        const size_t want = size_t(std::max(0, g_tunnelHead.load()));
        size_t left = want > opened.size() + 2 ? want - opened.size() - 2 : 0;
        while (left >= least) {
            size_t line = std::min<size_t>(left, size_t(std::max<int>(g_tunnelLine, int(2 * least))));
            if (left - line > 0 && left - line < least) line = left - least;
            opened += name + std::string(line - least, 'x') + "\r\n";
            left -= line;
        }
    }
    opened += "\r\n";
    const int to = c.tls() ? -1 : connectLocally(target);
    if (to < 0) {
        c.send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        c.finish();
        return false;
    }
    if (c.send(opened) &&
        (early.empty() || ::send(to, early.data(), early.size(), MSG_NOSIGNAL) == ssize_t(early.size())))
        relay(c.fd(), to);
    ::close(to);
    return false;
}

// Answers one request (its head); early: what the client sent after it. True when the
// connection stays open for the next one.
bool answer(Connection& c, const std::string& request, const std::string& early) {
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, path;
    line >> method >> path;
    std::string lower(request);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    const size_t at = lower.find("\r\nproxy-authorization:");
    if (at != std::string::npos) {
        const size_t from = request.find_first_not_of(' ', at + 22);
        const std::string value = request.substr(from, request.find("\r\n", from) - from);
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_authorization = value;
    }
    if (method == "CONNECT") return tunnel(c, path, early);
    Answer a;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        const auto it = g_answers.find(path);
        if (it != g_answers.end()) a = it->second;
        if (a.floods() && g_hold) {
            ++g_waiting;
            g_released.wait(lock, [] { return !g_hold; });
            --g_waiting;
        }
    }
    if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
    const std::string statusLine = "HTTP/1.1 " + std::to_string(a.status) + ' ' + reasonOf(a.status) + "\r\n";
    static const std::string block(size_t(256) * 1024, 'x');
    if (a.how == EndlessLocation) {
        if (c.send(statusLine + "Location: /")) c.flood(block);
        return false;
    }
    if (a.how == EndlessHeaders || a.how == EndlessTrailers) {
        const std::string start =
            a.how == EndlessHeaders ? statusLine : statusLine + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n";
        if (!c.send(start)) return false;
        std::string lines;
        for (int i = 0; lines.size() < block.size(); ++i) lines += "X-Filler-" + std::to_string(i) + ": xxxxxxxx\r\n";
        c.flood(lines);
        return false;
    }
    std::string head = statusLine;
    head += a.how == Endless ? "Content-Type: text/html\r\n" : "Content-Type: application/octet-stream\r\n";
    // What asks a client for credentials (the client has none to give).
    if (a.status == 401) head += "WWW-Authenticate: Basic realm=\"updates\"\r\n";
    if (a.status == 407) head += "Proxy-Authenticate: Basic realm=\"proxy\"\r\n";
    if (!a.location.empty()) head += "Location: " + a.location + "\r\n";
    if (a.how == HugeLocation) {
        if (!c.send(head + "Location: /")) return false;
        for (size_t sent = 0; sent < size_t(64) * 1024 * 1024; sent += block.size()) {
            if (!c.sendAll(block.data(), block.size())) return false;
            g_flooded += (long long)block.size();
        }
        head = "\r\n";
    }
    if (a.how != Endless) head += "Content-Length: " + std::to_string(a.body ? a.body->size() : 0) + "\r\n";
    // A body without a length ends with the connection.
    const bool close = a.how == Endless || a.close || asksToClose(request);
    if (close) head += "Connection: close\r\n";
    if (!c.send(head + "\r\n")) return false;
    if (a.how == Endless) {
        c.flood(block);
        return false;
    }
    if (a.body && !c.sendAll(a.body->data(), a.body->size())) return false;
    if (!close) return true;
    c.finish();
    return false;
}

void serve(Connection& c) {
    // A client that has gone is seen by the next send; one that stays silent by this.
    timeval wait{kSilenceS, 0};
    ::setsockopt(c.fd(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (!c.handshake()) return;
    std::string received;
    char buf[4096];
    for (;;) {
        size_t end = 0;
        while ((end = received.find("\r\n\r\n")) == std::string::npos) {
            const long n = c.receive(buf, sizeof buf);
            if (n <= 0) return;
            received.append(buf, size_t(n));
        }
        const std::string request = received.substr(0, end + 4);
        received.erase(0, end + 4);
        if (!answer(c, request, received)) return;
    }
}

bool readExactly(std::istream& in, size_t n, std::string* out) {
    out->assign(n, '\0');
    return n == 0 || bool(in.read(out->data(), std::streamsize(n)));
}

}  // namespace

int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test that started it
    if (argc >= 3) {
        g_tls = SSL_CTX_new(TLS_server_method());
        if (!g_tls || SSL_CTX_use_certificate_chain_file(g_tls, argv[1]) != 1 ||
            SSL_CTX_use_PrivateKey_file(g_tls, argv[2], SSL_FILETYPE_PEM) != 1) {
            ERR_print_errors_fp(stderr);
            return 1;
        }
        // A server of old: OpenSSL 3 allows TLS 1.1 only at security level 0.
        if (argc >= 4 && std::strcmp(argv[3], "tls1.1") == 0 &&
            (SSL_CTX_set_max_proto_version(g_tls, TLS1_1_VERSION) != 1 ||
             SSL_CTX_set_cipher_list(g_tls, "DEFAULT:@SECLEVEL=0") != 1)) {
            ERR_print_errors_fp(stderr);
            return 1;
        }
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        std::perror("flood_server");
        return 1;
    }
    std::cout << ntohs(a.sin_port) << std::endl;

    std::thread([listener] {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            std::thread([fd] {
                Connection c(fd);
                serve(c);
            }).detach();
        }
    }).detach();

    std::string verb;
    while (std::cin >> verb) {
        if (verb == "count" || verb == "open" || verb == "tunnelled") {
            std::cout << (verb == "count"  ? g_flooded.load()
                          : verb == "open" ? (long long)g_open.load()
                                           : (long long)g_tunnels.load())
                      << std::endl;
            continue;
        }
        if (verb == "hold" || verb == "release") {
            {
                const std::lock_guard<std::mutex> lock(g_mutex);
                g_hold = verb == "hold";
            }
            g_released.notify_all();
            std::cout << "ok" << std::endl;
            continue;
        }
        if (verb == "waiting") {
            int waiting = 0;
            {
                const std::lock_guard<std::mutex> lock(g_mutex);
                waiting = g_waiting;
            }
            std::cout << waiting << std::endl;
            continue;
        }
        if (verb == "authorization") {
            const std::lock_guard<std::mutex> lock(g_mutex);
            std::cout << g_authorization << std::endl;
            continue;
        }
        if (verb == "tunnel") {
            int how = Open, head = 0, longest = 1000;
            std::string rest;
            std::getline(std::cin, rest);
            std::istringstream(rest) >> how >> head >> longest;
            g_tunnelHead = head;
            g_tunnelLine = longest;
            g_tunnel = how;
            std::cout << "ok" << std::endl;
            continue;
        }
        if (verb != "answer") break;
        size_t pathLength = 0, locationLength = 0, bodyLength = 0;
        int status = 0, how = 0, delayMs = 0, close = 0;
        std::string numbers;
        std::getline(std::cin, numbers);
        // close may be left out, as by a test built before it was known.
        std::istringstream(numbers) >> pathLength >> status >> locationLength >> bodyLength >> how >> delayMs >> close;
        std::string path, location, body;
        if (!readExactly(std::cin, pathLength, &path) || !readExactly(std::cin, locationLength, &location) ||
            !readExactly(std::cin, bodyLength, &body))
            break;
        Answer answer;
        answer.status = status;
        answer.location = location;
        answer.how = how;
        answer.delayMs = delayMs;
        answer.close = close != 0;
        if (how == File) {
            std::ifstream file(body, std::ios::binary | std::ios::ate);
            body.assign(size_t(std::max<std::streamoff>(file.tellg(), 0)), '\0');
            file.seekg(0);
            file.read(body.data(), std::streamsize(body.size()));
        }
        answer.body = std::make_shared<const std::string>(std::move(body));
        {
            const std::lock_guard<std::mutex> lock(g_mutex);
            g_answers[path] = answer;
        }
        std::cout << "ok" << std::endl;
    }
    // Standard input closed: the test is over. Connections still open end with the process.
    std::fflush(stdout);
    ::_exit(0);
}
