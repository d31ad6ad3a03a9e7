#include "shell/frame/BoundedFetch.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace shell {

namespace {

bool isWeb(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int defaultPort(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// The answers that send the client elsewhere (with a Location).
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::mutex g_pemMutex;
QByteArray g_pem;  // under g_pemMutex

// The transfer threads still running, and a wait for them when the program ends, so
// that none is cut off inside the libraries' own clean-up.
std::mutex g_liveMutex;
std::condition_variable g_liveChanged;
quint64 g_lastThread = 0;  // under g_liveMutex
// Under g_liveMutex: each running thread's stop, one a thread. Never destroyed: a thread
// that outlives the program's exit may still take itself off.
std::map<quint64, std::function<void()>>& g_stoppers = *new std::map<quint64, std::function<void()>>;

void waitForThreads() {
    std::map<quint64, std::function<void()>> stoppers;
    {
        const std::lock_guard<std::mutex> lock(g_liveMutex);
        stoppers = g_stoppers;
    }
    for (const auto& [thread, stop] : stoppers) stop();
    std::unique_lock<std::mutex> lock(g_liveMutex);
    // Stopped threads end within moments; one that does not is left to the exit.
    g_liveChanged.wait_for(lock, std::chrono::milliseconds(500), [] { return g_stoppers.empty(); });
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Runs before the libraries' own exit handlers, registered before it.
        std::atexit(waitForThreads);
    });
}

// libcurl reads no more than this from a connection at once, whatever is asked.
constexpr qint64 kLargestPiece = 512LL * 1024;
// The pieces on their way to the sink: past this the thread waits for the window.
constexpr int kPiecesOnTheirWay = 4;

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString environment(const char* name) { return QString::fromLocal8Bit(qgetenv(name)).trimmed(); }

// An address's bytes (4 or 16); empty when the text is no address.
QByteArray addressBytes(const QString& text) {
    const QByteArray latin = text.toLatin1();
    unsigned char bytes[16] = {};
    if (inet_pton(AF_INET, latin.constData(), bytes) == 1) return {reinterpret_cast<const char*>(bytes), 4};
    if (inet_pton(AF_INET6, latin.constData(), bytes) == 1) return {reinterpret_cast<const char*>(bytes), 16};
    return {};
}

// Whether an address lies in a network written as address/bits.
bool inNetwork(const QByteArray& host, const QString& network) {
    const qsizetype slash = network.indexOf(u'/');
    const QByteArray net = addressBytes(network.left(slash));
    bool ok = false;
    const int bits = network.mid(slash + 1).toInt(&ok);
    if (!ok || net.size() != host.size() || bits < 0 || bits > host.size() * 8) return false;
    for (int i = 0; i < bits; ++i) {
        const int mask = 0x80 >> (i % 8);
        if ((host[i / 8] & mask) != (net[i / 8] & mask)) return false;
    }
    return true;
}

// no_proxy as command-line programs read it: "*", or names, domains (a leading dot
// optional), addresses and networks, separated by commas or spaces.
bool bypassed(const QString& rawHost, const QString& noProxy) {
    if (noProxy.isEmpty()) return false;
    if (noProxy == QLatin1String("*")) return true;
    QString host = rawHost;
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    if (host.endsWith(u'.')) host.chop(1);
    const QByteArray address = addressBytes(host);
    const bool isAddress = !address.isEmpty();
    const QStringList tokens = noProxy.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    for (QString token : tokens) {
        if (token == QLatin1String("*")) return true;
        if (isAddress) {
            if (token.startsWith(u'[') && token.endsWith(u']')) token = token.mid(1, token.size() - 2);
            if (token.contains(u'/') ? inNetwork(address, token) : addressBytes(token) == address) return true;
            continue;
        }
        if (token.startsWith(u'.')) token = token.mid(1);
        if (token.endsWith(u'.')) token.chop(1);
        if (token.isEmpty()) continue;
        if (host.compare(token, Qt::CaseInsensitive) == 0 || host.endsWith(u'.' + token, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A proxy address as shown: without the credentials it may carry.
QString shown(const QString& proxy) {
    const QUrl url = QUrl::fromUserInput(proxy);
    if (!url.isValid() || url.userInfo().isEmpty()) return proxy;
    return url.toString(QUrl::RemoveUserInfo);
}

// The proxy the environment names for an address, credentials and all.
ProxyChoice environmentProxy(const QUrl& address) {
    ProxyChoice none;
    const QString scheme = address.scheme().toLower();
    QString noProxy = environment("no_proxy");
    if (noProxy.isEmpty()) noProxy = environment("NO_PROXY");
    if (bypassed(address.host(), noProxy)) return none;
    // http_proxy in upper case is left alone: a web server's programs may be handed it
    // by a request's Proxy header.
    QList<QByteArray> names;
    if (scheme == QLatin1String("https")) names = {"https_proxy", "HTTPS_PROXY"};
    else names = {"http_proxy"};
    names += {"all_proxy", "ALL_PROXY"};
    for (const QByteArray& name : names) {
        const QString value = environment(name.constData());
        if (!value.isEmpty()) return {value, QString::fromLatin1(name)};
    }
    return none;
}

}  // namespace

// What the window's thread and a transfer's thread share. The thread owns the libcurl
// handles; the window hands it nothing but the stop.
struct BoundedFetch::Shared {
    std::mutex mutex;
    std::condition_variable room;   // a piece was taken, or the transfer stopped
    BoundedFetch* owner = nullptr;  // under mutex; none once let go
    CURLM* multi = nullptr;         // under mutex, to wake the thread's wait
    std::atomic<bool> stop{false};
    std::deque<QByteArray> pieces;  // under mutex
    bool handing = false;           // under mutex: the window has been told of pieces
    qint64 announced = -1;          // under mutex
    std::atomic<qint64> lastData{0};

    void stopNow() {
        stop = true;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            owner = nullptr;
            pieces.clear();
            if (multi) curl_multi_wakeup(multi);
        }
        room.notify_all();
    }
};

// A transfer's thread: every hop, its libcurl callbacks, and its report.
struct BoundedFetch::Worker {
    std::shared_ptr<Shared> shared;
    QUrl url;
    FetchLimits limits;
    QByteArray pem;
    ProxyChoice proxy;
    QString proxyUrl;  // as libcurl is given it, credentials and all
    char error[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
    int redirects = 0;

    // The current hop.
    qint64 headerBytes = 0;
    qint64 beforeHead = 0;  // progress calls before the server's head
    int status = 0;
    QString reason;
    QByteArray location;
    qint64 announced = -1;
    qint64 received = 0;
    bool headed = false;
    std::optional<FetchResult> verdict;
    std::optional<QUrl> follow;

    FetchResult base() const {
        FetchResult r;
        r.url = url;
        r.status = status;
        r.reason = reason;
        r.received = received;
        r.announced = announced;
        r.redirects = redirects;
        r.proxy = proxy;
        return r;
    }
    void endWith(FetchResult::End end) {
        FetchResult r = base();
        r.end = end;
        verdict = r;
    }
    void touch() { shared->lastData = nowMs(); }

    static int onProgress(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* w = static_cast<Worker*>(userp);
        if (w->shared->stop) return 1;
        // Called inside libcurl's own loops too: a proxy's answer to CONNECT, which never
        // reaches the callbacks, is read a byte at a time, each byte a call. Before the
        // server's head, that answer is held to the header cap like a head.
        if (w->proxy.used() && w->status == 0 && w->limits.maxHeaderBytes > 0 &&
            ++w->beforeHead > w->limits.maxHeaderBytes) {
            w->endWith(FetchResult::End::HeaderTooLarge);
            w->verdict->proxyFailed = true;
            return 1;
        }
        return 0;
    }

    // A header line, whole (libcurl keeps at most one, of bounded length, before it
    // comes here): the status line, a header, or the empty line that ends them.
    static size_t onHeader(char* data, size_t size, size_t count, void* userp) {
        auto* w = static_cast<Worker*>(userp);
        const size_t bytes = size * count;
        if (w->shared->stop || w->verdict || w->follow) return 0;
        w->touch();
        w->headerBytes += qint64(bytes);
        if (w->limits.maxHeaderBytes > 0 && w->headerBytes > w->limits.maxHeaderBytes) {
            w->endWith(FetchResult::End::HeaderTooLarge);
            return 0;
        }
        // Trailers after a chunked body come here too: counted, nothing more.
        if (w->headed) return bytes;
        const QByteArray line(data, qsizetype(bytes));
        if (line.startsWith("HTTP/")) {
            // A new answer: an interim one (1xx) is followed by the real one.
            const QList<QByteArray> parts = line.trimmed().split(' ');
            w->status = parts.size() > 1 ? parts[1].toInt() : 0;
            const qsizetype at = line.indexOf(' ', line.indexOf(' ') + 1);
            w->reason = at < 0 ? QString() : QString::fromLatin1(line.mid(at + 1).trimmed());
            w->location.clear();
            return bytes;
        }
        if (line.trimmed().isEmpty()) {
            if (w->status >= 100 && w->status < 200) return bytes;
            w->headed = true;
            return w->headersIn() ? bytes : 0;
        }
        if (line.size() > 9 && qstrnicmp(line.constData(), "location:", 9) == 0) w->location = line.mid(9).trimmed();
        return bytes;
    }

    // Acts on a hop's headers: false when the hop ends with them.
    bool headersIn() {
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        announced = length >= 0 ? qint64(length) : -1;
        if (isRedirect(status) && !location.isEmpty()) {
            const QUrl target = url.resolved(QUrl::fromEncoded(location));
            FetchResult::End v = redirectVerdict(url, target, limits.redirects);
            if (v == FetchResult::End::Ok && redirects >= limits.maxRedirects) v = FetchResult::End::TooManyRedirects;
            if (v != FetchResult::End::Ok) {
                endWith(v);
                verdict->target = target;
                return false;
            }
            // The redirect's own body is left unread: the hop ends with its headers.
            follow = target;
            return false;
        }
        // Any other answer but 200 is told by its head: its body is not read.
        if (status != 200) {
            endWith(FetchResult::End::Status);
            return false;
        }
        if (limits.maxBytes > 0 && announced > limits.maxBytes) {
            endWith(FetchResult::End::TooLarge);
            return false;
        }
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->announced = announced;
        return true;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* userp) {
        auto* w = static_cast<Worker*>(userp);
        const qint64 bytes = qint64(size) * qint64(count);
        if (w->shared->stop || w->verdict || !w->headed) return CURL_WRITEFUNC_ERROR;
        w->touch();
        const qint64 cap = w->limits.maxBytes;
        if (cap > 0 && w->received + bytes > cap) {
            // The byte past the cap tells it is passed; nothing of this piece is kept.
            w->received = cap + 1;
            w->endWith(FetchResult::End::TooLarge);
            return CURL_WRITEFUNC_ERROR;
        }
        w->received += bytes;
        QByteArray piece(data, qsizetype(bytes));
        Shared& s = *w->shared;
        std::unique_lock<std::mutex> lock(s.mutex);
        // A sink slower than the server: the server waits on its socket.
        s.room.wait(lock, [&s] { return s.stop || s.pieces.size() < size_t(kPiecesOnTheirWay); });
        if (s.stop || !s.owner) return CURL_WRITEFUNC_ERROR;
        s.pieces.push_back(std::move(piece));
        if (!s.handing) {
            s.handing = true;
            QMetaObject::invokeMethod(s.owner, &BoundedFetch::hand, Qt::QueuedConnection);
        }
        return size_t(bytes);
    }

    CURL* makeHop() {
        CURL* e = curl_easy_init();
        if (!e) return nullptr;
        curl_easy_setopt(e, CURLOPT_URL, url.toEncoded().constData());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, each hop checked and bounded alike.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A lookup still under way when the hop ends is left behind, not waited for.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        // Each hop's connection is closed when it ends: nothing is left talking to a server.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, long(qBound<qint64>(1024, limits.pieceBytes, kLargestPiece)));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        if (!pem.isEmpty()) {
            curl_blob blob{pem.data(), size_t(pem.size()), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
            curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr));
        }
        // The proxy is chosen here, as the environment names it, so a failure can name it.
        curl_easy_setopt(e, CURLOPT_PROXY, proxyUrl.toLocal8Bit().constData());
        curl_easy_setopt(e, CURLOPT_NOPROXY, "");
        // A proxy's own answer to CONNECT is not the server's.
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Mozilla/5.0");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
        return e;
    }

    // How a hop that libcurl ended ends the transfer.
    FetchResult outcome(CURLcode code) {
        long connectCode = 0;
        curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        if (verdict) {
            if (verdict->proxyFailed && (connectCode < 200 || connectCode > 299))
                verdict->proxyStatus = int(connectCode);
            return *verdict;
        }
        FetchResult r = base();
        if (code == CURLE_OK) {
            r.end = status == 200 ? FetchResult::End::Ok : FetchResult::End::Status;
            return r;
        }
        if (code == CURLE_PARTIAL_FILE) {
            r.end = FetchResult::End::Incomplete;
            return r;
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            r.end = FetchResult::End::TimedOut;
            return r;
        }
        if (!headed && code == CURLE_OUT_OF_MEMORY) {
            // libcurl's words for a header line longer than it keeps (100 KB): it keeps no more.
            r.end = FetchResult::End::HeaderTooLarge;
            return r;
        }
        r.end = FetchResult::End::Failed;
        r.networkError = QString::fromLocal8Bit(error[0] ? error : curl_easy_strerror(code)).trimmed();
        if (code == CURLE_PEER_FAILED_VERIFICATION) {
            long check = 0;
            curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &check);
            // OpenSSL's X509_V_ERR_*: 9 not yet valid, 10 expired, 62 host name; libcurl
            // checks the name itself once the chain is found good, in words of its own.
            if (check == 62 || r.networkError.contains(QLatin1String("target host name")))
                r.tls = FetchResult::Tls::OtherHost;
            else if (check == 9 || check == 10) r.tls = FetchResult::Tls::Expired;
            else r.tls = FetchResult::Tls::Untrusted;
        } else if (code == CURLE_SSL_CONNECT_ERROR &&
                   (r.networkError.contains(QLatin1String("protocol version"), Qt::CaseInsensitive) ||
                    r.networkError.contains(QLatin1String("unsupported protocol"), Qt::CaseInsensitive) ||
                    r.networkError.contains(QLatin1String("no protocols available"), Qt::CaseInsensitive))) {
            r.tls = FetchResult::Tls::OldProtocol;
        }
        if (proxy.used()) {
            // With a proxy, the connection made is to the proxy; the server is reached through it.
            r.proxyFailed = code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT ||
                            code == CURLE_PROXY || (connectCode != 0 && (connectCode < 200 || connectCode > 299));
            if (connectCode < 200 || connectCode > 299) r.proxyStatus = int(connectCode);
        }
        return r;
    }

    // Runs one hop to its end; the code libcurl ended it with.
    CURLcode runHop(CURLM* multi) {
        headerBytes = 0;
        beforeHead = 0;
        status = 0;
        reason.clear();
        location.clear();
        announced = -1;
        received = 0;
        headed = false;
        error[0] = '\0';
        touch();
        curl_multi_add_handle(multi, easy);
        CURLcode code = CURLE_OK;
        for (;;) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            bool done = false;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg == CURLMSG_DONE && m->easy_handle == easy) {
                    code = m->data.result;
                    done = true;
                }
            }
            if (done || shared->stop) break;
            // Woken by the stop; the timeout only bounds the wait.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        curl_multi_remove_handle(multi, easy);
        return code;
    }

    void run() {
        CURLM* multi = curl_multi_init();
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->multi = multi;
        }
        std::optional<FetchResult> result;
        while (multi && !shared->stop) {
            verdict.reset();
            follow.reset();
            easy = makeHop();
            if (!easy) break;
            const CURLcode code = runHop(multi);
            if (!shared->stop && !follow) result = outcome(code);
            curl_easy_cleanup(std::exchange(easy, nullptr));  // closes the hop's connection
            if (!follow || shared->stop) break;
            url = *std::exchange(follow, std::nullopt);
            ++redirects;
        }
        if (!result && !shared->stop) {
            result = base();
            result->networkError = QStringLiteral("The network library could not start a transfer.");
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->multi = nullptr;
        }
        if (multi) curl_multi_cleanup(multi);
        if (result && !shared->stop) {
            // The report goes after every piece already on its way.
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (BoundedFetch* owner = shared->owner) {
                QMetaObject::invokeMethod(
                    owner, [owner, s = shared, r = *result] { owner->reported(s, r); }, Qt::QueuedConnection);
            }
        }
    }
};

BoundedFetch::BoundedFetch(QObject* parent) : QObject(parent), deadline_(new QTimer(this)), idle_(new QTimer(this)) {
    initCurlOnce();
    deadline_->setSingleShot(true);
    idle_->setSingleShot(true);
    // A coarse timer may fire a twentieth early: a deadline is kept to the millisecond.
    deadline_->setTimerType(Qt::PreciseTimer);
    idle_->setTimerType(Qt::PreciseTimer);
    connect(deadline_, &QTimer::timeout, this, [this] { giveUp(FetchResult::End::Deadline); });
    connect(idle_, &QTimer::timeout, this, &BoundedFetch::idleCheck);
}

BoundedFetch::~BoundedFetch() { detach(); }

void BoundedFetch::setTrustedCertificates(const QByteArray& pem) {
    const std::lock_guard<std::mutex> lock(g_pemMutex);
    g_pem = pem;
}

int BoundedFetch::threadsAtWork() {
    const std::lock_guard<std::mutex> lock(g_liveMutex);
    return int(g_stoppers.size());
}

FetchResult::End BoundedFetch::redirectVerdict(const QUrl& from, const QUrl& to, RedirectRule rule) {
    if (!to.isValid() || !isWeb(to.scheme()) || to.host().isEmpty()) return FetchResult::End::NotWeb;
    const bool sameScheme = to.scheme().compare(from.scheme(), Qt::CaseInsensitive) == 0;
    switch (rule) {
    case RedirectRule::SameServer:
        if (!sameScheme || to.host().compare(from.host(), Qt::CaseInsensitive) != 0 ||
            to.port(defaultPort(to)) != from.port(defaultPort(from)))
            return FetchResult::End::OtherServer;
        break;
    case RedirectRule::NoLessSafe:
        if (!sameScheme && from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            return FetchResult::End::OtherServer;
        break;
    }
    return FetchResult::End::Ok;
}

ProxyChoice BoundedFetch::proxyFor(const QUrl& address) {
    const ProxyChoice raw = environmentProxy(address);
    return {shown(raw.address), raw.variable};
}

void BoundedFetch::start(const QUrl& address, const FetchLimits& limits, Sink sink) {
    cancel();
    limits_ = limits;
    sink_ = std::make_shared<const Sink>(std::move(sink));
    redirects_ = 0;
    received_ = 0;
    url_ = address;
    proxy_ = {};
    running_ = true;
    const quint64 generation = generation_;
    auto later = [this, generation](const FetchResult& r) {
        // Reported after the caller has finished starting, like a real answer.
        QMetaObject::invokeMethod(
            this,
            [this, r, generation] {
                if (generation == generation_ && running_) end(r);
            },
            Qt::QueuedConnection);
    };
    if (!address.isValid() || !isWeb(address.scheme()) || address.host().isEmpty()) {
        FetchResult r;
        r.end = FetchResult::End::NotWeb;
        r.url = address;
        return later(r);
    }
    auto shared = std::make_shared<Shared>();
    shared->owner = this;
    shared->lastData = nowMs();
    auto worker = std::make_unique<Worker>();
    worker->shared = shared;
    worker->url = address;
    worker->limits = limits;
    {
        const std::lock_guard<std::mutex> lock(g_pemMutex);
        worker->pem = g_pem;
    }
    const ProxyChoice proxy = environmentProxy(address);
    worker->proxyUrl = proxy.address;
    proxy_ = {shown(proxy.address), proxy.variable};
    worker->proxy = proxy_;
    quint64 thread = 0;
    {
        // Stopped when the program ends, should this fetch outlive it.
        const std::lock_guard<std::mutex> lock(g_liveMutex);
        thread = ++g_lastThread;
        g_stoppers[thread] = [weak = std::weak_ptr<Shared>(shared)] {
            if (const std::shared_ptr<Shared> s = weak.lock()) s->stopNow();
        };
    }
    const auto gone = [thread] {
        const std::lock_guard<std::mutex> lock(g_liveMutex);
        g_stoppers.erase(thread);
        g_liveChanged.notify_all();
    };
    try {
        std::thread([w = std::move(worker), gone] {
            w->run();
            gone();
        }).detach();
    } catch (const std::system_error& e) {
        gone();
        FetchResult r;
        r.url = address;
        r.networkError = QString::fromLocal8Bit(e.what());
        return later(r);
    }
    shared_ = std::move(shared);
    if (limits_.deadlineMs > 0) deadline_->start(limits_.deadlineMs);
    if (limits_.idleTimeoutMs > 0) idle_->start(limits_.idleTimeoutMs);
}

void BoundedFetch::hand() {
    const std::shared_ptr<Shared> s = shared_;
    if (!s || !running_) return;
    const QPointer<BoundedFetch> alive(this);
    const quint64 generation = generation_;
    bool any = false;
    for (;;) {
        QByteArray piece;
        {
            const std::lock_guard<std::mutex> lock(s->mutex);
            if (s->pieces.empty()) {
                s->handing = false;
                break;
            }
            piece = std::move(s->pieces.front());
            s->pieces.pop_front();
        }
        s->room.notify_one();
        any = true;
        received_ += piece.size();
        s->lastData = nowMs();  // the sink's own time is not the network's idleness
        // Kept alive while it runs, whatever it does to this fetch.
        const std::shared_ptr<const Sink> sink = sink_;
        if (!sink || !*sink) continue;
        QString why;
        const bool kept = (*sink)(piece, &why);
        if (!alive || generation != generation_ || !running_) return;
        if (!kept) {
            FetchResult r;
            r.end = FetchResult::End::Stopped;
            r.url = url_;
            r.status = 200;
            r.received = received_;
            r.why = why;
            return end(r);
        }
    }
    if (!any) return;
    qint64 total = -1;
    {
        const std::lock_guard<std::mutex> lock(s->mutex);
        total = s->announced;
    }
    emit progress(received_, total);
}

void BoundedFetch::reported(const std::shared_ptr<Shared>& from, const FetchResult& r) {
    if (from != shared_ || !running_) return;
    const QPointer<BoundedFetch> alive(this);
    const quint64 generation = generation_;
    hand();  // whatever came before the report
    if (!alive || generation != generation_ || !running_) return;
    end(r);
}

void BoundedFetch::idleCheck() {
    if (!running_ || !shared_ || limits_.idleTimeoutMs <= 0) return;
    const qint64 quiet = nowMs() - shared_->lastData;
    if (quiet < limits_.idleTimeoutMs) {
        idle_->start(int(limits_.idleTimeoutMs - quiet));
        return;
    }
    giveUp(FetchResult::End::TimedOut);
}

void BoundedFetch::giveUp(FetchResult::End why) {
    if (!running_) return;
    FetchResult r;
    r.end = why;
    r.url = url_;
    r.received = received_;
    if (shared_) {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        r.announced = shared_->announced;
    }
    r.redirects = redirects_;
    r.proxy = proxy_;
    end(r);
}

void BoundedFetch::end(const FetchResult& r) {
    detach();
    running_ = false;
    redirects_ = r.redirects;
    if (r.end != FetchResult::End::Stopped) received_ = qMax(received_, r.received);
    sink_.reset();
    ++generation_;
    emit finished(r);  // may start the next transfer, or delete this fetch
}

void BoundedFetch::detach() {
    deadline_->stop();
    idle_->stop();
    if (const std::shared_ptr<Shared> s = std::exchange(shared_, nullptr)) s->stopNow();
}

bool BoundedFetch::idle() const { return !shared_ && !deadline_->isActive() && !idle_->isActive(); }

void BoundedFetch::cancel() {
    ++generation_;
    running_ = false;
    // The sink may be the caller: the running one is kept alive by its caller's copy.
    sink_.reset();
    detach();
}

}  // namespace shell
