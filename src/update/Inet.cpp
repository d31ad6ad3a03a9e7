#include "update/Inet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "update/UpdateEnv.h"

namespace update {

Inet::Inet(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)) {
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] {
        giveUp(QStringLiteral("下载超过了允许的时间（%1 秒），已停止。").arg(transferDeadlineMs() / 1000.0));
    });
}

Inet::~Inet() { Cancel(); }

namespace {
// What the network layer may hold before the window's loop takes it: a server that
// sends faster than the body is taken waits on its socket. The network layer reads the
// body of a redirect itself, so a redirect's body must fit as well.
constexpr qint64 kReadBufferBytes = 1024LL * 1024;
constexpr qint64 kPieceBytes = 64LL * 1024;

QString tooLarge(qint64 maxBytes) {
    return QStringLiteral("文件超过允许的大小（%1 字节），已停止下载。").arg(maxBytes);
}
}  // namespace

void Inet::OpenURL(const QString& address, qint64 maxBytes, Sink sink) {
    Cancel();
    maxBytes_ = maxBytes;
    sink_ = std::move(sink);
    received_ = 0;
    body_.clear();
    gaveUp_.clear();
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        Transfer t;
        t.error = QStringLiteral("没有设置更新服务器的地址。");
        // Reported after the caller has finished starting the request, like a real one.
        QMetaObject::invokeMethod(
            this, [this, t] { emit done(t); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A redirect may not lead to another server, nor from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    reply_ = net_->get(request);
    deadline_->start(transferDeadlineMs());
    // Every body is taken as it arrives and counted against the cap then, so what the
    // transfer holds stays small whatever the server's speed.
    reply_->setReadBufferSize(kReadBufferBytes);
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        if (!reply_ || !gaveUp_.isEmpty()) return;
        const QString why = drain(reply_);
        if (!why.isEmpty()) giveUp(why);
    });
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (maxBytes_ > 0 && total > maxBytes_) return giveUp(tooLarge(maxBytes_));
        emit progress(received, total);
    });
    connect(reply_, &QNetworkReply::finished, this, &Inet::finished);
}

bool Inet::StillExecuting() const { return reply_ && reply_->isRunning(); }

void Inet::Cancel() {
    deadline_->stop();
    sink_ = nullptr;
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

QString Inet::drain(QNetworkReply* r) {
    if (maxBytes_ > 0) {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes_) return tooLarge(maxBytes_);
    }
    // Only the body of the thing asked for is kept or handed on, not an error page.
    const bool wanted = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    while (r->bytesAvailable() > 0) {
        // Never more than one byte past the cap is read: that byte tells it is passed.
        const qint64 want = maxBytes_ > 0 ? qMin(kPieceBytes, maxBytes_ - received_ + 1) : kPieceBytes;
        const QByteArray piece = r->read(want);
        received_ += piece.size();
        if (maxBytes_ > 0 && received_ > maxBytes_) return tooLarge(maxBytes_);
        if (!wanted) continue;
        if (!sink_) {
            body_ += piece;
            continue;
        }
        QString why;
        if (!sink_(piece, &why)) return why.isEmpty() ? QStringLiteral("无法保存下载的文件。") : why;
    }
    return {};
}

void Inet::giveUp(const QString& why) {
    if (!reply_) return;
    gaveUp_ = why;
    reply_->abort();  // finished() follows and reports why
}

void Inet::finished() {
    QNetworkReply* r = reply_;
    if (!r) return;
    reply_ = nullptr;
    deadline_->stop();
    r->deleteLater();

    Transfer t;
    if (gaveUp_.isEmpty() && r->isOpen()) gaveUp_ = drain(r);
    if (!gaveUp_.isEmpty()) {
        t.error = gaveUp_;
        gaveUp_.clear();
        body_.clear();
        emit done(t);
        return;
    }
    t.data = std::exchange(body_, {});
    const qint64 got = received_;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
    if (r->error() == QNetworkReply::InsecureRedirectError) {
        t.error = QStringLiteral("服务器把请求转向了另一个服务器，已拒绝：") +
                  r->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString();
    } else if (r->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out cancels a request that we did not cancel ourselves.
        t.error = QStringLiteral("连接超时：") + r->url().toString();
    } else if (length.isValid() && length.toLongLong() != got) {
        t.error = QStringLiteral("下载不完整：收到 ") + QString::number(got) + QStringLiteral(" 字节，应为 ") +
                  QString::number(length.toLongLong()) + QStringLiteral(" 字节。");
    } else if (r->error() != QNetworkReply::NoError) {
        t.error = r->errorString();
    } else if (status != 200) {
        t.error = QStringLiteral("服务器的回答是 ") + QString::number(status) + u' ' +
                  r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString() + QStringLiteral("：") +
                  r->url().toString();
    } else {
        t.ok = true;
    }
    if (!t.ok) t.data.clear();
    emit done(t);
}

}  // namespace update
