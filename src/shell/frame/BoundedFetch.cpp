#include "shell/frame/BoundedFetch.h"

#include <curl/curl.h>

#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <mutex>
#include <optional>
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

QByteArray& trustedPem() {
    static QByteArray pem;
    return pem;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl reads no more than this from a connection at once, whatever is asked.
constexpr qint64 kLargestPiece = 512LL * 1024;

}  // namespace

// The libcurl side of a transfer: one multi handle for the fetch's life, one easy handle
// (one connection) per hop, driven from the event loop through socket notifiers and a
// timer, so that every piece is taken in the window's own thread.
struct BoundedFetch::Transfer {
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    explicit Transfer(BoundedFetch* owner)
        : self(owner), curlTimer(new QTimer(owner)), deadline(new QTimer(owner)), idle(new QTimer(owner)) {
        initCurlOnce();
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Transfer::onSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Transfer::onTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        for (QTimer* t : {curlTimer, deadline, idle}) t->setSingleShot(true);
    }
    ~Transfer() {
        if (multi) curl_multi_cleanup(multi);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void resetHop() {
        headerBytes = 0;
        status = 0;
        reason.clear();
        location.clear();
        announced = -1;
        headed = false;
        wanted = false;
        error[0] = '\0';
    }

    static int onSocket(CURL*, curl_socket_t s, int what, void* userp, void*) {
        auto* t = static_cast<Transfer*>(userp);
        if (what == CURL_POLL_REMOVE) {
            const auto it = t->watches.find(s);
            if (it == t->watches.end()) return 0;
            // Possibly the notifier that is reporting right now: gone once it has.
            for (QSocketNotifier* n : {it->second.read, it->second.write}) {
                n->setEnabled(false);
                n->deleteLater();
            }
            t->watches.erase(it);
            return 0;
        }
        Watch& w = t->watches[s];
        if (!w.read) {
            BoundedFetch* self = t->self;
            w.read = new QSocketNotifier(qintptr(s), QSocketNotifier::Read, self);
            w.write = new QSocketNotifier(qintptr(s), QSocketNotifier::Write, self);
            QObject::connect(w.read, &QSocketNotifier::activated, w.read,
                             [self, s] { self->drive(qintptr(s), CURL_CSELECT_IN); });
            QObject::connect(w.write, &QSocketNotifier::activated, w.write,
                             [self, s] { self->drive(qintptr(s), CURL_CSELECT_OUT); });
        }
        w.read->setEnabled((what & CURL_POLL_IN) != 0);
        w.write->setEnabled((what & CURL_POLL_OUT) != 0);
        return 0;
    }

    static int onTimer(CURLM*, long ms, void* userp) {
        auto* t = static_cast<Transfer*>(userp);
        if (ms < 0) t->curlTimer->stop();
        else t->curlTimer->start(int(qMin<long>(ms, 24L * 3600 * 1000)));
        return 0;
    }

    // A header line, whole (libcurl keeps at most one, of bounded length, before it
    // comes here): the status line, a header, or the empty line that ends them.
    static size_t onHeader(char* data, size_t size, size_t count, void* userp) {
        auto* t = static_cast<Transfer*>(userp);
        BoundedFetch* self = t->self;
        const size_t bytes = size * count;
        if (!self->running_ || t->pending()) return 0;
        self->activity();
        t->headerBytes += qint64(bytes);
        if (self->limits_.maxHeaderBytes > 0 && t->headerBytes > self->limits_.maxHeaderBytes) {
            t->endWith(FetchResult::End::HeaderTooLarge);
            return 0;
        }
        // Trailers after a chunked body come here too: counted, nothing more.
        if (t->headed) return bytes;
        const QByteArray line(data, qsizetype(bytes));
        if (line.startsWith("HTTP/")) {
            // A new answer: an interim one (1xx) is followed by the real one.
            const QList<QByteArray> parts = line.trimmed().split(' ');
            t->status = parts.size() > 1 ? parts[1].toInt() : 0;
            const qsizetype at = line.indexOf(' ', line.indexOf(' ') + 1);
            t->reason = at < 0 ? QString() : QString::fromLatin1(line.mid(at + 1).trimmed());
            t->location.clear();
            return bytes;
        }
        if (line.trimmed().isEmpty()) {
            if (t->status >= 100 && t->status < 200) return bytes;
            t->headed = true;
            return self->headersIn() ? bytes : 0;
        }
        if (line.size() > 9 && qstrnicmp(line.constData(), "location:", 9) == 0) t->location = line.mid(9).trimmed();
        return bytes;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* userp) {
        auto* t = static_cast<Transfer*>(userp);
        BoundedFetch* self = t->self;
        const qint64 bytes = qint64(size) * qint64(count);
        if (!self->running_ || t->pending()) return CURL_WRITEFUNC_ERROR;
        self->activity();
        const qint64 cap = self->limits_.maxBytes;
        if (cap > 0 && self->received_ + bytes > cap) {
            // The byte past the cap tells it is passed; nothing of this piece is kept.
            self->received_ = cap + 1;
            t->endWith(FetchResult::End::TooLarge);
            return CURL_WRITEFUNC_ERROR;
        }
        self->received_ += bytes;
        t->progressed = true;
        if (!t->wanted || !self->sink_) return size_t(bytes);
        QString why;
        if (!self->sink_(QByteArray(data, qsizetype(bytes)), &why)) {
            t->endWith(FetchResult::End::Stopped, why);
            return CURL_WRITEFUNC_ERROR;
        }
        return self->running_ ? size_t(bytes) : CURL_WRITEFUNC_ERROR;  // the sink may have cancelled
    }

    // Inside libcurl's calls a transfer cannot be ended: what is decided there waits.
    bool pending() const { return verdict.has_value() || follow.has_value(); }
    void endWith(FetchResult::End end, const QString& why = QString()) {
        FetchResult r = self->base();
        r.end = end;
        r.why = why;
        verdict = r;
    }

    BoundedFetch* self;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    QTimer* curlTimer;  // libcurl's own time-outs
    QTimer* deadline;
    QTimer* idle;
    std::map<curl_socket_t, Watch> watches;
    int inside = 0;  // > 0 while libcurl runs
    char error[CURL_ERROR_SIZE] = {};

    // The current hop.
    qint64 headerBytes = 0;
    int status = 0;
    QString reason;
    QByteArray location;
    qint64 announced = -1;
    bool headed = false;  // the head is in
    bool wanted = false;  // the body goes to the sink
    bool progressed = false;
    std::optional<FetchResult> verdict;  // how the transfer ends
    std::optional<QUrl> follow;          // the redirect to follow
};

BoundedFetch::BoundedFetch(QObject* parent) : QObject(parent), t_(std::make_unique<Transfer>(this)) {
    connect(t_->curlTimer, &QTimer::timeout, this, [this] { drive(qintptr(CURL_SOCKET_TIMEOUT), 0); });
    connect(t_->deadline, &QTimer::timeout, this, [this] { giveUp(FetchResult::End::Deadline); });
    connect(t_->idle, &QTimer::timeout, this, [this] { giveUp(FetchResult::End::TimedOut); });
}

BoundedFetch::~BoundedFetch() { cancel(); }

void BoundedFetch::setTrustedCertificates(const QByteArray& pem) { trustedPem() = pem; }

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

void BoundedFetch::start(const QUrl& address, const FetchLimits& limits, Sink sink) {
    cancel();
    limits_ = limits;
    sink_ = std::move(sink);
    redirects_ = 0;
    received_ = 0;
    url_ = address;
    running_ = true;
    if (!address.isValid() || !isWeb(address.scheme()) || address.host().isEmpty()) {
        FetchResult r;
        r.end = FetchResult::End::NotWeb;
        r.url = address;
        // Reported after the caller has finished starting, like a real answer.
        QMetaObject::invokeMethod(
            this,
            [this, r, generation = generation_] {
                if (generation == generation_ && running_) end(r);
            },
            Qt::QueuedConnection);
        return;
    }
    if (limits_.deadlineMs > 0) t_->deadline->start(limits_.deadlineMs);
    request(address);
}

void BoundedFetch::request(const QUrl& url) {
    Transfer& t = *t_;
    url_ = url;
    received_ = 0;
    t.resetHop();
    CURL* e = curl_easy_init();
    if (!e) {
        t.verdict = base();
        t.verdict->networkError = QStringLiteral("The network library could not start a transfer.");
        // Reported from the event loop, never before start() has returned.
        QTimer::singleShot(0, this, [this, generation = generation_] {
            if (generation == generation_ && running_) afterTransferStep();
        });
        return;
    }
    curl_easy_setopt(e, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, each hop checked and bounded alike.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Each hop's connection is closed when it ends: nothing is left talking to a server.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, long(qBound<qint64>(1024, limits_.pieceBytes, kLargestPiece)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!trustedPem().isEmpty()) {
        curl_blob blob{trustedPem().data(), size_t(trustedPem().size()), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    // A proxy's own answer to CONNECT is not the server's.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    t.easy = e;
    activity();
    // libcurl asks for its first turn through the timer: nothing happens before the
    // event loop runs.
    curl_multi_add_handle(t.multi, e);
}

void BoundedFetch::activity() {
    if (limits_.idleTimeoutMs > 0) t_->idle->start(limits_.idleTimeoutMs);
}

bool BoundedFetch::headersIn() {
    Transfer& t = *t_;
    curl_off_t length = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.announced = length >= 0 ? qint64(length) : -1;
    // A 3xx without a place to go is an answer like any other that is not 200.
    if (!isRedirect(t.status) || t.location.isEmpty()) {
        if (limits_.maxBytes > 0 && t.announced > limits_.maxBytes) {
            t.endWith(FetchResult::End::TooLarge);
            return false;
        }
        t.wanted = t.status == 200;
        return true;
    }
    const QUrl target = url_.resolved(QUrl::fromEncoded(t.location));
    FetchResult::End verdict = redirectVerdict(url_, target, limits_.redirects);
    if (verdict == FetchResult::End::Ok && redirects_ >= limits_.maxRedirects)
        verdict = FetchResult::End::TooManyRedirects;
    if (verdict != FetchResult::End::Ok) {
        t.endWith(verdict);
        t.verdict->target = target;
        return false;
    }
    // The redirect's own body is left unread: the hop ends with its headers.
    t.follow = target;
    return false;
}

void BoundedFetch::drive(qintptr socket, int events) {
    Transfer& t = *t_;
    if (!t.easy || t.inside) return;
    ++t.inside;
    int running = 0;
    curl_multi_socket_action(t.multi, curl_socket_t(socket), events, &running);
    --t.inside;
    afterTransferStep();
}

void BoundedFetch::afterTransferStep() {
    Transfer& t = *t_;
    if (!running_) {  // cancelled from within the transfer (by the sink)
        sink_ = nullptr;
        dropHop();
        return;
    }
    if (t.follow) {
        const QUrl next = *std::exchange(t.follow, std::nullopt);
        ++redirects_;
        dropHop();
        request(next);
        return;
    }
    if (t.verdict) return end(*std::exchange(t.verdict, std::nullopt));
    if (std::exchange(t.progressed, false)) {
        const quint64 generation = generation_;
        emit progress(received_, t.announced);
        if (generation != generation_ || !running_) return;  // stopped or started anew meanwhile
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(t.multi, &left)) {
        if (m->msg != CURLMSG_DONE || m->easy_handle != t.easy) continue;
        const CURLcode code = m->data.result;
        FetchResult r = base();
        if (code == CURLE_OK) {
            r.end = r.status == 200 ? FetchResult::End::Ok : FetchResult::End::Status;
        } else if (code == CURLE_PARTIAL_FILE) {
            r.end = FetchResult::End::Incomplete;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.end = FetchResult::End::TimedOut;
        } else if (!t.headed && code == CURLE_OUT_OF_MEMORY) {
            // libcurl's words for a header line longer than it keeps (100 KB): it keeps no more.
            r.end = FetchResult::End::HeaderTooLarge;
        } else {
            r.end = FetchResult::End::Failed;
            r.networkError = QString::fromLocal8Bit(t.error[0] ? t.error : curl_easy_strerror(code));
        }
        return end(r);
    }
}

FetchResult BoundedFetch::base() const {
    FetchResult r;
    r.url = url_;
    r.received = received_;
    r.status = t_->status;
    r.reason = t_->reason;
    r.announced = t_->announced;
    return r;
}

void BoundedFetch::giveUp(FetchResult::End why) {
    if (!running_) return;
    FetchResult r = base();
    r.end = why;
    end(r);
}

void BoundedFetch::end(const FetchResult& r) {
    if (t_->inside) {  // acted on once libcurl has returned
        if (!t_->verdict) t_->verdict = r;
        return;
    }
    dropHop();
    t_->deadline->stop();
    running_ = false;
    sink_ = nullptr;
    ++generation_;
    emit finished(r);  // may start the next transfer
}

void BoundedFetch::dropHop() {
    Transfer& t = *t_;
    t.idle->stop();
    t.follow.reset();
    t.verdict.reset();
    t.progressed = false;
    if (!t.easy || t.inside) return;
    CURL* e = std::exchange(t.easy, nullptr);
    // Closes the hop's connection: its socket notifiers go with it.
    curl_multi_remove_handle(t.multi, e);
    curl_easy_cleanup(e);
    t.curlTimer->stop();
}

bool BoundedFetch::idle() const {
    const Transfer& t = *t_;
    return !t.easy && t.watches.empty() && !t.curlTimer->isActive() && !t.deadline->isActive() && !t.idle->isActive();
}

void BoundedFetch::cancel() {
    ++generation_;
    running_ = false;
    t_->deadline->stop();
    // The sink may be the caller: it goes once the transfer's call has returned.
    if (!t_->inside) sink_ = nullptr;
    dropHop();
}

}  // namespace shell
