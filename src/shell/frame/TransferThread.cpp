#include "shell/frame/TransferThread.h"

#include <arpa/inet.h>
#include <openssl/x509_vfy.h>

#include <QRegularExpression>
#include <chrono>
#include <optional>
#include <utility>

namespace shell::transfer {

namespace {

// libcurl reads no more than this from a connection at once, whatever is asked.
constexpr qint64 kLargestPiece = 512LL * 1024;

// The answers that send the client elsewhere (with a Location).
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isHttps(const QUrl& url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

// A variable's bytes as the environment holds them: a proxy's credentials reach the
// proxy as written, whatever the locale makes of them.
QByteArray environment(const char* name) { return qgetenv(name).trimmed(); }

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

// no_proxy as command-line programs read it: "*" alone, or names, domains (a leading dot
// optional), addresses and networks, separated by commas or spaces. A "*" inside a list
// is a name like any other, which no host has.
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

}  // namespace

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ProxyVariables ProxyVariables::ofTheEnvironment() {
    ProxyVariables v;
    v.https = environment("https_proxy");
    v.HTTPS = environment("HTTPS_PROXY");
    v.http = environment("http_proxy");
    v.all = environment("all_proxy");
    v.ALL = environment("ALL_PROXY");
    v.noProxy = QString::fromLocal8Bit(environment("no_proxy"));
    if (v.noProxy.isEmpty()) v.noProxy = QString::fromLocal8Bit(environment("NO_PROXY"));
    return v;
}

RawProxy ProxyVariables::choose(const QUrl& address) const {
    if (bypassed(address.host(), noProxy)) return {};
    // http_proxy in upper case is left alone: a web server's programs may be handed it
    // by a request's Proxy header.
    QList<std::pair<const QByteArray*, const char*>> names;
    if (isHttps(address)) names = {{&https, "https_proxy"}, {&HTTPS, "HTTPS_PROXY"}};
    else names = {{&http, "http_proxy"}};
    names += {{&all, "all_proxy"}, {&ALL, "ALL_PROXY"}};
    for (const auto& [value, name] : names)
        if (!value->isEmpty()) return {*value, QString::fromLatin1(name)};
    return {};
}

ProxyValue readProxy(const QByteArray& value) {
    ProxyValue v;
    const qsizetype schemeEnd = value.indexOf("://");
    const QByteArray scheme = schemeEnd < 0 ? QByteArray("http") : value.left(schemeEnd);
    QByteArray rest = schemeEnd < 0 ? value : value.mid(schemeEnd + 3);
    qsizetype authorityEnd = rest.size();
    for (const char mark : {'/', '?', '#'}) {
        const qsizetype at = rest.indexOf(mark);
        if (at >= 0) authorityEnd = qMin(authorityEnd, at);
    }
    const qsizetype at = rest.lastIndexOf('@');
    if (at >= 0) {
        // An "@" past the authority: libcurl would take the user information to end at
        // the first "@" and send it to the host before the "/", this reading to the host
        // after it. Neither is sure to be meant.
        if (at > authorityEnd) return {};
        const QByteArray userInfo = rest.left(at);
        const qsizetype colon = userInfo.indexOf(':');
        v.credentials = true;
        v.user = colon < 0 ? userInfo : userInfo.left(colon);
        if (colon >= 0) v.password = userInfo.mid(colon + 1);
        // What libcurl would refuse, or cut short at a NUL, once decoded.
        for (const QByteArray& written : {v.user, v.password})
            for (const char c : QByteArray::fromPercentEncoding(written))
                if (uchar(c) < 0x20) return {};
        rest = rest.mid(at + 1);
    }
    const QByteArray address = scheme + "://" + rest;
    const QUrl url = QUrl::fromEncoded(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    v.readable = true;
    v.scheme = url.scheme();
    v.address = address;
    v.shown = url.toString();
    if (schemeEnd < 0) v.shown = v.shown.mid(v.scheme.size() + 3);
    return v;
}

ProxyChoice shown(const RawProxy& raw) {
    if (!raw.used()) return {};
    const ProxyValue v = readProxy(raw.value);
    return {v.readable ? v.shown : QString(), raw.variable};
}

void Shared::stopNow() {
    stop = true;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        piecesCame = nullptr;
        reports = nullptr;
        pieces.clear();
        if (multi) curl_multi_wakeup(multi);
    }
    room.notify_all();
}

void initLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }

namespace {

// A transfer's thread: every hop, its libcurl callbacks, and its report.
struct Worker {
    std::shared_ptr<Shared> shared;
    Order order;
    QUrl url;
    char error[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
    int redirects = 0;

    // The current hop.
    ProxyChoice proxy;        // as shown
    ProxyValue proxyValue;    // as libcurl is given it; credentials apart
    bool tunnel = false;      // the hop asks its proxy for a tunnel (CONNECT) first
    bool tunnelOpen = false;  // the proxy has opened it
    bool proxyHttps = false;  // the proxy is spoken to over TLS
    qint64 headerBytes = 0;   // of the head being read: the proxy's answer, then the server's
    int connectStatus = 0;    // the proxy's answer to CONNECT
    QString connectReason;
    int status = 0;
    QString reason;
    QByteArray location;
    qint64 announced = -1;
    qint64 received = 0;
    bool headed = false;
    std::optional<FetchResult> verdict;
    std::optional<QUrl> follow;

    const FetchLimits& limits() const { return order.limits; }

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
    // The proxy refused what was asked of it, with a head of its own.
    void refusedByProxy(FetchResult::End end, int answer, const QString& words) {
        endWith(end);
        verdict->proxyFailed = true;
        verdict->proxyStatus = answer;
        verdict->proxyReason = words;
    }
    void touch() { shared->lastData = nowMs(); }

    static int onProgress(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Worker*>(userp)->shared->stop ? 1 : 0;
    }

    // A header line, whole (libcurl keeps at most one, of bounded length, before it
    // comes here): the status line, a header, or the empty line that ends them. Through
    // a tunnel, the proxy's answer to CONNECT comes first.
    static size_t onHeader(char* data, size_t size, size_t count, void* userp) {
        auto* w = static_cast<Worker*>(userp);
        const size_t bytes = size * count;
        if (w->shared->stop || w->verdict || w->follow) return 0;
        w->touch();
        w->headerBytes += qint64(bytes);
        const bool ofProxy = w->tunnel && !w->tunnelOpen;
        if (w->limits().maxHeaderBytes > 0 && w->headerBytes > w->limits().maxHeaderBytes) {
            if (ofProxy) w->refusedByProxy(FetchResult::End::HeaderTooLarge, w->connectStatus, w->connectReason);
            else w->endWith(FetchResult::End::HeaderTooLarge);
            return 0;
        }
        // Trailers after a chunked body come here too: counted, nothing more.
        if (w->headed) return bytes;
        const QByteArray line(data, qsizetype(bytes));
        if (line.startsWith("HTTP/")) {
            // A new answer: an interim one (1xx) is followed by the real one.
            const QList<QByteArray> parts = line.trimmed().split(' ');
            const int answer = parts.size() > 1 ? parts[1].toInt() : 0;
            const qsizetype at = line.indexOf(' ', line.indexOf(' ') + 1);
            const QString words = at < 0 ? QString() : QString::fromLatin1(line.mid(at + 1).trimmed());
            if (ofProxy) {
                w->connectStatus = answer;
                w->connectReason = words;
            } else {
                w->status = answer;
                w->reason = words;
                w->location.clear();
            }
            return bytes;
        }
        if (line.trimmed().isEmpty()) {
            if (ofProxy) {
                if (w->connectStatus >= 100 && w->connectStatus < 200) return bytes;
                if (w->connectStatus >= 200 && w->connectStatus < 300) {
                    // The tunnel is open: the server's own head follows, with a cap of its own.
                    w->tunnelOpen = true;
                    w->headerBytes = 0;
                    return bytes;
                }
                // Refused: ended with its head, however its body comes.
                w->refusedByProxy(FetchResult::End::Failed, w->connectStatus, w->connectReason);
                return 0;
            }
            if (w->status >= 100 && w->status < 200) return bytes;
            w->headed = true;
            return w->headersIn() ? bytes : 0;
        }
        if (!ofProxy && line.size() > 9 && qstrnicmp(line.constData(), "location:", 9) == 0)
            w->location = line.mid(9).trimmed();
        return bytes;
    }

    // Acts on a hop's headers: false when the hop ends with them.
    bool headersIn() {
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        announced = length >= 0 ? qint64(length) : -1;
        if (isRedirect(status) && !location.isEmpty()) {
            const QUrl target = url.resolved(QUrl::fromEncoded(location));
            FetchResult::End v = BoundedFetch::redirectVerdict(url, target, limits().redirects);
            if (v == FetchResult::End::Ok && redirects >= limits().maxRedirects) v = FetchResult::End::TooManyRedirects;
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
            // Without a tunnel a proxy passes the server's answers on; a 407 is its own.
            if (status == 407 && proxy.used() && !tunnel) {
                verdict->proxyFailed = true;
                verdict->proxyStatus = status;
                verdict->proxyReason = reason;
            }
            return false;
        }
        if (limits().maxBytes > 0 && announced > limits().maxBytes) {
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
        const qint64 cap = w->limits().maxBytes;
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
        // A sink slower than the server: the server waits on its socket. The wait is not
        // the network's silence: the idle time counts again from its end.
        s.waitingForRoom = true;
        s.room.wait(lock, [&s] { return s.stop || s.pieces.size() < size_t(kPiecesOnTheirWay); });
        w->touch();
        s.waitingForRoom = false;
        if (s.stop || !s.piecesCame) return CURL_WRITEFUNC_ERROR;
        s.pieces.push_back(std::move(piece));
        if (!s.handing) {
            s.handing = true;
            s.piecesCame();
        }
        return size_t(bytes);
    }

    // The hop's proxy, chosen for its own address, and what the window names it by.
    void chooseProxy() {
        const RawProxy raw = order.proxies.choose(url);
        proxyValue = readProxy(raw.value);
        proxy = shown(raw);
        const bool http = proxyValue.scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
        proxyHttps = proxy.used() && proxyValue.scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        tunnel = proxy.used() && isHttps(url) && (http || proxyHttps);
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->hop = {url, redirects, proxy};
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
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, long(qBound<qint64>(1024, limits().pieceBytes, kLargestPiece)));
        for (const auto& [peer, host, version] :
             {std::tuple{CURLOPT_SSL_VERIFYPEER, CURLOPT_SSL_VERIFYHOST, CURLOPT_SSLVERSION},
              std::tuple{CURLOPT_PROXY_SSL_VERIFYPEER, CURLOPT_PROXY_SSL_VERIFYHOST, CURLOPT_PROXY_SSLVERSION}}) {
            curl_easy_setopt(e, peer, 1L);
            curl_easy_setopt(e, host, 2L);
            curl_easy_setopt(e, version, long(CURL_SSLVERSION_TLSv1_2));
        }
        if (!order.pem.isEmpty()) {
            curl_blob blob{order.pem.data(), size_t(order.pem.size()), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
            curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr));
            curl_easy_setopt(e, CURLOPT_PROXY_CAINFO_BLOB, &blob);
            curl_easy_setopt(e, CURLOPT_PROXY_CAPATH, static_cast<char*>(nullptr));
        }
        // The credentials never stand in the address, so that libcurl's words, which may
        // repeat it, hold none of them.
        curl_easy_setopt(e, CURLOPT_PROXY, proxy.used() ? proxyValue.address.constData() : "");
        if (proxy.used() && proxyValue.credentials) {
            // As written: libcurl decodes them, once.
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxyValue.user.constData());
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxyValue.password.constData());
        }
        curl_easy_setopt(e, CURLOPT_NOPROXY, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Mozilla/5.0");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
        // The proxy's answer to CONNECT comes to onHeader too, so that a refusal ends
        // with its head.
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 0L);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
        return e;
    }

    // Why a certificate was not accepted, from OpenSSL's verdict and libcurl's words.
    static FetchResult::Tls unverified(long check, const QString& words) {
        // libcurl checks the name itself once the chain is found good, in words of its own.
        if (check == X509_V_ERR_HOSTNAME_MISMATCH || words.contains(QLatin1String("target host name")) ||
            words.contains(QLatin1String("does not match target host")))
            return FetchResult::Tls::OtherHost;
        if (check == X509_V_ERR_CERT_NOT_YET_VALID || check == X509_V_ERR_CERT_HAS_EXPIRED)
            return FetchResult::Tls::Expired;
        return FetchResult::Tls::Untrusted;
    }

    // How a hop that libcurl ended ends the transfer.
    FetchResult outcome(CURLcode code) {
        if (verdict) return *verdict;
        long connectCode = 0;
        curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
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
        if (tunnel && !tunnelOpen && code == CURLE_RECV_ERROR && qstrcmp(error, "CONNECT response too large") == 0) {
            // A line of the proxy's answer longer than libcurl keeps (16 KB) is refused
            // by libcurl before it reaches onHeader, which counts whole lines.
            refusedByProxy(FetchResult::End::HeaderTooLarge, connectStatus, connectReason);
            return *verdict;
        }
        if (!headed && code == CURLE_OUT_OF_MEMORY) {
            // libcurl's words for a header line longer than it keeps (100 KB): it keeps no more.
            r.end = FetchResult::End::HeaderTooLarge;
            return r;
        }
        r.end = FetchResult::End::Failed;
        r.networkError = QString::fromLocal8Bit(error[0] ? error : curl_easy_strerror(code)).trimmed();
        // Before the tunnel is open (or without one), the only TLS spoken to an https
        // proxy is the proxy's own.
        const bool atProxy = proxyHttps && (!tunnel || !tunnelOpen);
        if (code == CURLE_PEER_FAILED_VERIFICATION) {
            long check = 0;
            curl_easy_getinfo(easy, atProxy ? CURLINFO_PROXY_SSL_VERIFYRESULT : CURLINFO_SSL_VERIFYRESULT, &check);
            r.tls = unverified(check, r.networkError);
        } else if (code == CURLE_SSL_CONNECT_ERROR &&
                   (r.networkError.contains(QLatin1String("protocol version"), Qt::CaseInsensitive) ||
                    r.networkError.contains(QLatin1String("unsupported protocol"), Qt::CaseInsensitive) ||
                    r.networkError.contains(QLatin1String("no protocols available"), Qt::CaseInsensitive))) {
            r.tls = FetchResult::Tls::OldProtocol;
        }
        if (proxy.used()) {
            // With a proxy, the connection made is to the proxy; the server is reached through it.
            r.proxyFailed = code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT ||
                            code == CURLE_PROXY || (r.tls != FetchResult::Tls::None && atProxy) ||
                            (connectCode != 0 && (connectCode < 200 || connectCode > 299));
            if (connectCode != 0 && (connectCode < 200 || connectCode > 299)) {
                r.proxyStatus = int(connectCode);
                r.proxyReason = connectReason;
            }
        }
        return r;
    }

    // Runs one hop to its end; the code libcurl ended it with.
    CURLcode runHop(CURLM* multi) {
        headerBytes = 0;
        tunnelOpen = false;
        connectStatus = 0;
        connectReason.clear();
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
        url = order.url;
        std::optional<FetchResult> result;
        while (multi && !shared->stop) {
            verdict.reset();
            follow.reset();
            // Chosen for this hop's address as the environment names it, so that a
            // failure can name it.
            chooseProxy();
            if (proxy.used() && !proxyValue.readable) {
                // Not handed to libcurl, whose words would repeat it, credentials and all.
                result = base();
                result->proxyFailed = true;
                result->networkError = QStringLiteral("该变量的值不是可用的代理服务器地址");
                break;
            }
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
            result->networkError = QStringLiteral("网络库无法开始传输。");
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->multi = nullptr;
        }
        if (multi) curl_multi_cleanup(multi);
        if (result && !shared->stop) {
            // The report goes after every piece already on its way.
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->reports) shared->reports(*result);
        }
    }
};

}  // namespace

void run(const std::shared_ptr<Shared>& shared, const Order& order) {
    Worker w;
    w.shared = shared;
    w.order = order;
    w.run();
}

}  // namespace shell::transfer
