#include "update/Inet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "update/UpdateEnv.h"

namespace update {

Inet::Inet(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)) {}

Inet::~Inet() { Cancel(); }

void Inet::OpenURL(const QString& address) {
    Cancel();
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        Transfer t;
        t.error = QStringLiteral("没有设置更新服务器的地址。");
        // Reported after the caller has finished starting the request, like a real one.
        QMetaObject::invokeMethod(this, [this, t] { emit done(t); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_ = net_->get(request);
    connect(reply_, &QNetworkReply::downloadProgress, this, &Inet::progress);
    connect(reply_, &QNetworkReply::finished, this, &Inet::finished);
}

bool Inet::StillExecuting() const { return reply_ && reply_->isRunning(); }

void Inet::Cancel() {
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

void Inet::finished() {
    QNetworkReply* r = reply_;
    if (!r) return;
    reply_ = nullptr;
    r->deleteLater();

    Transfer t;
    if (r->isOpen()) t.data = r->readAll();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
    if (r->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out cancels a request that we did not cancel ourselves.
        t.error = QStringLiteral("连接超时：") + r->url().toString();
    } else if (length.isValid() && length.toLongLong() != t.data.size()) {
        t.error = QStringLiteral("下载不完整：收到 ") + QString::number(t.data.size()) +
                  QStringLiteral(" 字节，应为 ") + QString::number(length.toLongLong()) + QStringLiteral(" 字节。");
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
