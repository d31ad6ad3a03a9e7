#include "shell/frame/BoundedFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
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

}  // namespace

BoundedFetch::BoundedFetch(QObject* parent)
    : QObject(parent), net_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)) {
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] { giveUp(FetchResult::End::Deadline); });
}

BoundedFetch::~BoundedFetch() { cancel(); }

FetchResult::End BoundedFetch::redirectVerdict(const QUrl& from, const QUrl& to, RedirectRule rule) {
    // The network layer reads file: and other local addresses too.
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
    if (limits_.deadlineMs > 0) deadline_->start(limits_.deadlineMs);
    request(address);
}

void BoundedFetch::request(const QUrl& url) {
    url_ = url;
    headed_ = false;
    wanted_ = false;
    received_ = 0;
    QNetworkRequest req(url);
    if (limits_.idleTimeoutMs > 0) req.setTransferTimeout(limits_.idleTimeoutMs);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed here, each hop with the same bound.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    hop_ = net_->get(req);
    hop_->setReadBufferSize(limits_.readBufferBytes);
    connect(hop_, &QNetworkReply::metaDataChanged, this, [this] { headers(); });
    connect(hop_, &QNetworkReply::readyRead, this, [this] {
        if (!headers()) readBody();
    });
    connect(hop_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (headers()) return;  // a redirect's body is not read
        if (limits_.maxBytes > 0 && total > limits_.maxBytes) return giveUp(FetchResult::End::TooLarge);
        emit progress(received, total);
    });
    connect(hop_, &QNetworkReply::finished, this, &BoundedFetch::hopFinished);
}

bool BoundedFetch::headers() {
    if (!hop_) return true;
    if (headed_) return false;
    const QVariant code = hop_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid()) return false;  // not in yet
    headed_ = true;
    const int status = code.toInt();
    const QByteArray location = hop_->rawHeader("Location").trimmed();
    // A 3xx without a place to go is an answer like any other that is not 200.
    if (!isRedirect(status) || location.isEmpty()) {
        wanted_ = status == 200;
        return false;
    }
    const QUrl target = url_.resolved(QUrl::fromEncoded(location));
    FetchResult::End verdict = redirectVerdict(url_, target, limits_.redirects);
    if (verdict == FetchResult::End::Ok && redirects_ >= limits_.maxRedirects)
        verdict = FetchResult::End::TooManyRedirects;
    if (verdict != FetchResult::End::Ok) {
        FetchResult r = base();
        r.end = verdict;
        r.target = target;
        end(r);
        return true;
    }
    // The redirect's own body is left unread: the hop ends with its headers.
    ++redirects_;
    dropHop();
    request(target);
    return true;
}

void BoundedFetch::readBody() {
    if (!hop_) return;
    const qint64 cap = limits_.maxBytes;
    if (cap > 0) {
        const QVariant length = hop_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) return giveUp(FetchResult::End::TooLarge);
    }
    const QPointer<QNetworkReply> hop = hop_;
    while (hop && hop == hop_ && hop->bytesAvailable() > 0) {
        // Never more than one byte past the cap is read: that byte tells it is passed.
        const qint64 want = cap > 0 ? qMin(limits_.pieceBytes, cap - received_ + 1) : limits_.pieceBytes;
        const QByteArray piece = hop->read(want);
        received_ += piece.size();
        if (cap > 0 && received_ > cap) return giveUp(FetchResult::End::TooLarge);
        if (!wanted_ || !sink_) continue;
        QString why;
        if (!sink_(piece, &why)) return giveUp(FetchResult::End::Stopped, why);
    }
}

void BoundedFetch::hopFinished() {
    if (!hop_ || headers()) return;
    const QPointer<QNetworkReply> hop = hop_;
    if (hop->isOpen()) readBody();
    if (!running_ || hop != hop_) return;  // given up meanwhile
    FetchResult r = base();
    const QNetworkReply::NetworkError error = hop->error();
    if (error == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out cancels a request that was not cancelled here.
        r.end = FetchResult::End::TimedOut;
    } else if (r.announced >= 0 && r.announced != r.received) {
        r.end = FetchResult::End::Incomplete;
    } else if (error != QNetworkReply::NoError) {
        r.end = FetchResult::End::Failed;
        r.networkError = hop->errorString();
    } else if (r.status != 200) {
        r.end = FetchResult::End::Status;
    } else {
        r.end = FetchResult::End::Ok;
    }
    end(r);
}

FetchResult BoundedFetch::base() const {
    FetchResult r;
    r.url = url_;
    r.received = received_;
    if (!hop_) return r;
    r.status = hop_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.reason = hop_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QVariant length = hop_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) r.announced = length.toLongLong();
    return r;
}

void BoundedFetch::giveUp(FetchResult::End why, const QString& sinkWhy) {
    if (!running_) return;
    FetchResult r = base();
    r.end = why;
    r.why = sinkWhy;
    end(r);
}

void BoundedFetch::end(const FetchResult& r) {
    dropHop();
    deadline_->stop();
    running_ = false;
    sink_ = nullptr;
    ++generation_;
    emit finished(r);  // may start the next transfer
}

void BoundedFetch::dropHop() {
    if (!hop_) return;
    QNetworkReply* r = hop_;
    hop_ = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

void BoundedFetch::cancel() {
    ++generation_;
    deadline_->stop();
    sink_ = nullptr;
    running_ = false;
    dropHop();
}

}  // namespace shell
