#include "update/Inet.h"

#include <QUrl>
#include <utility>

#include "shell/frame/BoundedFetch.h"
#include "update/UpdateEnv.h"

namespace update {

using shell::FetchResult;

namespace {
// The most read from the connection at once: a server that sends faster than the body
// is taken waits on its socket. Every hop of a redirect has the same bound.
constexpr qint64 kPieceBytes = 64LL * 1024;

QString tooLarge(qint64 maxBytes) {
    return QStringLiteral("文件超过允许的大小（%1 字节），已停止下载。").arg(maxBytes);
}

QString unverified(FetchResult::Tls why) {
    switch (why) {
    case FetchResult::Tls::Untrusted: return QStringLiteral("它的证书不是由受信任的机构签发的");
    case FetchResult::Tls::OtherHost: return QStringLiteral("它的证书是为另一个主机签发的");
    case FetchResult::Tls::Expired: return QStringLiteral("它的证书已过期或尚未生效");
    case FetchResult::Tls::OldProtocol: return QStringLiteral("它只支持比 TLS 1.2 更旧的协议");
    case FetchResult::Tls::None: break;
    }
    return {};
}

// A proxy as a message names it: by its address and variable, or by its variable alone
// when its value does not parse.
QString proxyNamed(const shell::ProxyChoice& proxy) {
    if (proxy.address.isEmpty()) return QStringLiteral("环境变量 %1 所设的代理服务器").arg(proxy.variable);
    return QStringLiteral("代理服务器 %1（取自环境变量 %2）").arg(proxy.address, proxy.variable);
}

// The proxy's own answer: its status and reason.
QString proxyAnswer(const FetchResult& r) {
    return QStringLiteral("它的回答是 %1").arg(r.proxyStatus) +
           (r.proxyReason.isEmpty() ? QString() : u' ' + r.proxyReason);
}

// The network's failure, in the program's words, libcurl's after them.
QString failure(const FetchResult& r) {
    const QString words =
        r.networkError.isEmpty() ? QString() : QStringLiteral("（") + r.networkError + QStringLiteral("）");
    if (r.tls != FetchResult::Tls::None) {
        const QString whose = r.proxyFailed ? proxyNamed(r.proxy) : QStringLiteral("更新服务器");
        return QStringLiteral("无法验证") + whose + QStringLiteral("的身份：") + unverified(r.tls) + words;
    }
    if (r.proxyFailed) {
        const QString proxy = proxyNamed(r.proxy);
        // A gateway's answers: the proxy could not reach the server itself.
        if (r.proxyStatus == 502 || r.proxyStatus == 503 || r.proxyStatus == 504)
            return proxy + QStringLiteral("无法连接到 %1，").arg(r.url.host()) + proxyAnswer(r) + words;
        if (r.proxyStatus != 0)
            return proxy + QStringLiteral("拒绝了到 %1 的连接，").arg(r.url.host()) + proxyAnswer(r) + words;
        return QStringLiteral("无法连接") + proxy + words;
    }
    return QStringLiteral("无法连接更新服务器 %1").arg(r.url.host()) + words;
}

QString incomplete(const FetchResult& r) {
    if (r.announced >= 0)
        return QStringLiteral("下载不完整：收到 %1 字节，应为 %2 字节，连接就断开了。")
            .arg(r.received)
            .arg(r.announced);
    return QStringLiteral("下载不完整：收到 %1 字节后连接就断开了。").arg(r.received);
}
}  // namespace

Inet::Inet(QObject* parent) : QObject(parent), fetch_(new shell::BoundedFetch(this)) {
    connect(fetch_, &shell::BoundedFetch::progress, this, &Inet::progress);
    connect(fetch_, &shell::BoundedFetch::finished, this, &Inet::finished);
}

Inet::~Inet() { Cancel(); }

void Inet::OpenURL(const QString& address, qint64 maxBytes, Sink sink) {
    Cancel();
    maxBytes_ = maxBytes;
    body_.clear();
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        Transfer t;
        t.error = QStringLiteral("没有设置更新服务器的地址。");
        // Reported after the caller has finished starting the request, like a real one.
        QMetaObject::invokeMethod(
            this, [this, t] { emit done(t); }, Qt::QueuedConnection);
        return;
    }
    shell::FetchLimits limits;
    limits.maxBytes = maxBytes;
    limits.pieceBytes = kPieceBytes;
    limits.idleTimeoutMs = transferTimeoutMs();
    limits.deadlineMs = transferDeadlineMs();
    // A redirect may not lead to another server, nor from https to http.
    limits.redirects = shell::RedirectRule::SameServer;
    // With a sink, the body goes to it as it arrives; without one it is kept here.
    if (!sink) {
        sink = [this](const QByteArray& piece, QString*) {
            body_ += piece;
            return true;
        };
    }
    fetch_->start(url, limits, std::move(sink));
}

bool Inet::StillExecuting() const { return fetch_->running(); }

qint64 Inet::received() const { return fetch_->received(); }

void Inet::Cancel() {
    fetch_->cancel();
    body_.clear();
}

void Inet::finished(const FetchResult& r) {
    Transfer t;
    switch (r.end) {
    case FetchResult::End::Ok:
        t.ok = true;
        t.data = std::exchange(body_, {});
        break;
    case FetchResult::End::TooLarge: t.error = tooLarge(maxBytes_); break;
    case FetchResult::End::HeaderTooLarge: {
        const qint64 cap = shell::FetchLimits{}.maxHeaderBytes;
        if (r.proxyFailed) {
            const QString status = r.proxyStatus ? QStringLiteral("（%1）").arg(r.proxyStatus) : QString();
            t.error = proxyNamed(r.proxy) +
                      QStringLiteral("对连接请求的回答%1超过了允许的大小（%2 字节），已停止：").arg(status).arg(cap) +
                      r.url.toString();
        } else {
            t.error =
                QStringLiteral("服务器回答的头部超过了允许的大小（%1 字节），已停止：").arg(cap) + r.url.toString();
        }
        break;
    }
    case FetchResult::End::Deadline:
        t.error = QStringLiteral("下载超过了允许的时间（%1 秒），已停止。").arg(transferDeadlineMs() / 1000.0);
        break;
    case FetchResult::End::Stopped: t.error = r.why.isEmpty() ? QStringLiteral("无法保存下载的文件。") : r.why; break;
    case FetchResult::End::OtherServer:
        t.error = QStringLiteral("服务器把请求转向了另一个服务器，已拒绝：") + r.target.toString();
        break;
    case FetchResult::End::NotWeb:
        t.error = r.target.isEmpty()
                      ? QStringLiteral("更新服务器的地址不是 http 或 https 的地址：") + r.url.toString()
                      : QStringLiteral("服务器把请求转向了不是 http 或 https 的地址，已拒绝：") + r.target.toString();
        break;
    case FetchResult::End::TooManyRedirects:
        t.error = QStringLiteral("服务器把请求转向的次数超过了 %1 次，已停止：").arg(r.redirects) + r.target.toString();
        break;
    case FetchResult::End::TimedOut: t.error = QStringLiteral("连接超时：") + r.url.toString(); break;
    case FetchResult::End::Incomplete: t.error = incomplete(r); break;
    case FetchResult::End::Failed: t.error = failure(r); break;
    case FetchResult::End::Status:
        // Without a tunnel, a 407 is the proxy's own answer, not the server's.
        if (r.proxyFailed)
            t.error = proxyNamed(r.proxy) + QStringLiteral("要求验证身份，") + proxyAnswer(r) + QStringLiteral("：") +
                      r.url.toString();
        else
            t.error = QStringLiteral("服务器的回答是 ") + QString::number(r.status) + u' ' + r.reason +
                      QStringLiteral("：") + r.url.toString();
        break;
    }
    // Whatever went wrong went through the proxy: the message says so.
    if (!t.ok && r.proxy.used() && !r.proxyFailed) {
        t.error += r.proxy.address.isEmpty()
                       ? QStringLiteral("（经环境变量 %1 所设的代理服务器）").arg(r.proxy.variable)
                       : QStringLiteral("（经代理服务器 %1，取自环境变量 %2）").arg(r.proxy.address, r.proxy.variable);
    }
    body_.clear();
    emit done(t);
}

}  // namespace update
