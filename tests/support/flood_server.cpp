// The flood server's own process (support::FloodServer starts it): an HTTP server on
// the loopback interface that sends a body without end as fast as the socket takes it,
// so that what the tested program holds is measured apart from the server's own.
//
// Prints its port on a line, then takes commands on standard input, each answered on
// standard output, and ends when standard input closes (its parent has gone):
//   answer <path length> <status> <location length> <body length> <how> <delay ms>\n
//       followed by the path, the location and the body; how: 0 the body whole with its
//       length, 1 a body without end after the head, 2 the body names a file sent whole;
//       the answer starts after the delay. Answered "ok".
//   count\n   answered with the bytes sent without end so far, over every connection.
//   hold\n    from now on a request to be answered without end waits, unanswered, until
//             release; answered "ok".
//   waiting\n answered with the number of requests waiting so.
//   release\n lets them go, and those after them; answered "ok".
// A path without an answer is a 200 without end.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

struct Answer {
    int status = 200;
    std::string location;
    std::shared_ptr<const std::string> body;
    bool endless = true;
    int delayMs = 0;
};

std::mutex g_mutex;
std::map<std::string, Answer> g_answers;
std::atomic<long long> g_flooded{0};
std::condition_variable g_released;
bool g_hold = false;  // under g_mutex
int g_waiting = 0;    // under g_mutex

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    default: return "Error";
    }
}

void serve(int fd) {
    // A client that has gone is seen by the next send; one that stays silent by this.
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, size_t(n));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, path;
    line >> method >> path;
    Answer a;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        const auto it = g_answers.find(path);
        if (it != g_answers.end()) a = it->second;
        if (a.endless && g_hold) {
            ++g_waiting;
            g_released.wait(lock, [] { return !g_hold; });
            --g_waiting;
        }
    }
    if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
    std::string head = "HTTP/1.1 " + std::to_string(a.status) + ' ' + reasonOf(a.status) + "\r\n";
    head += a.endless ? "Content-Type: text/html\r\n" : "Content-Type: application/octet-stream\r\n";
    if (!a.location.empty()) head += "Location: " + a.location + "\r\n";
    if (!a.endless) head += "Content-Length: " + std::to_string(a.body ? a.body->size() : 0) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(fd, head.data(), head.size())) return;
    if (!a.endless) {
        if (a.body) sendAll(fd, a.body->data(), a.body->size());
        ::shutdown(fd, SHUT_WR);
        // Until the client has read it all and closed.
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
        return;
    }
    static const std::string block(size_t(256) * 1024, 'x');
    while (sendAll(fd, block.data(), block.size())) g_flooded += (long long)block.size();
}

bool readExactly(std::istream& in, size_t n, std::string* out) {
    out->assign(n, '\0');
    return n == 0 || bool(in.read(out->data(), std::streamsize(n)));
}

}  // namespace

int main() {
    ::signal(SIGPIPE, SIG_IGN);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test that started it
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
                serve(fd);
                ::close(fd);
            }).detach();
        }
    }).detach();

    std::string verb;
    while (std::cin >> verb) {
        if (verb == "count") {
            std::cout << g_flooded.load() << std::endl;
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
        if (verb != "answer") break;
        size_t pathLength = 0, locationLength = 0, bodyLength = 0;
        int status = 0, how = 0, delayMs = 0;
        std::cin >> pathLength >> status >> locationLength >> bodyLength >> how >> delayMs;
        std::cin.get();  // the line's end
        std::string path, location, body;
        if (!readExactly(std::cin, pathLength, &path) || !readExactly(std::cin, locationLength, &location) ||
            !readExactly(std::cin, bodyLength, &body))
            break;
        Answer answer;
        answer.status = status;
        answer.location = location;
        answer.endless = how == 1;
        answer.delayMs = delayMs;
        if (how == 2) {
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
