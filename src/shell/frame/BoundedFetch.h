#pragma once
// One capped download over http or https that holds little memory whatever the server
// answers, and never holds the window. The transfer runs through libcurl on a thread of
// its own (TransferThread.h); each piece of a 200 answer's body is counted against the cap
// there and handed to the sink in the window's thread, for a slice of its time at a time
// between its other events, with at most a few pieces on their way, so a server faster
// than the sink waits on its socket. A hop's headers are counted against a
// cap of their own; an answer other than 200 or a redirect to follow ends with its head,
// its body unread. Redirects are followed here, one new connection per hop, each with
// the same bounds. The update wizard's transfers and the start-up's version check both
// go through it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace shell {

namespace transfer {
struct Shared;
}

// Where a redirect may lead, besides http or https only:
enum class RedirectRule {
    SameServer,  // the same scheme, host and port only
    NoLessSafe,  // any server, but never from https to http
};

struct FetchLimits {
    qint64 maxBytes = 0;                  // > 0: a body announced or grown beyond it is given up
    qint64 pieceBytes = 64LL * 1024;      // the most read from the connection at once
    qint64 maxHeaderBytes = 64LL * 1024;  // a hop's status line and headers together
    int idleTimeoutMs = 0;                // > 0: a hop that exchanges no data for this long ends
    int deadlineMs = 0;                   // > 0: the whole transfer, every hop, ends then
    RedirectRule redirects = RedirectRule::SameServer;
    int maxRedirects = 50;
};

// The proxy a transfer goes through, as the environment names it.
struct ProxyChoice {
    QString address;   // as the variable gives it, without credentials; empty when it does not parse
    QString variable;  // the variable it came from, e.g. "https_proxy"; empty: no proxy
    bool used() const { return !variable.isEmpty(); }
};

struct FetchResult {
    enum class End {
        Ok,                // a 200 answer read whole
        TooLarge,          // past maxBytes
        HeaderTooLarge,    // a hop's headers past maxHeaderBytes (or the proxy's answer to CONNECT: proxyFailed)
        Deadline,          // deadlineMs passed
        Stopped,           // the sink could not keep a piece (why)
        OtherServer,       // a redirect the rule does not allow (target)
        NotWeb,            // a redirect to an address that is not http or https (target)
        TooManyRedirects,  // more than maxRedirects (target: the one refused)
        TimedOut,          // idleTimeoutMs without data
        Incomplete,        // the connection closed before the body's end (received; announced when known)
        Failed,            // the network's error (networkError; tls, proxyFailed), or the proxy's
                           // refusal of the tunnel (proxyStatus, no networkError)
        Status,            // an answer other than 200 (status, reason), its body unread
    };
    // Why a server's identity could not be verified.
    enum class Tls {
        None,
        Untrusted,    // its certificate is signed by nobody trusted here
        OtherHost,    // its certificate is made for another host
        Expired,      // its certificate has expired (or is not valid yet)
        OldProtocol,  // it speaks no TLS as new as 1.2
    };
    End end = End::Failed;
    QUrl url;     // the address of the hop that ended
    QUrl target;  // a refused redirect's target
    int status = 0;
    QString reason;         // the server's reason phrase
    qint64 received = 0;    // the bytes of the last answer's body read
    qint64 announced = -1;  // its announced length, -1 when none
    int redirects = 0;      // the redirects followed before that hop
    QString networkError;   // libcurl's words, with Failed
    Tls tls = Tls::None;
    ProxyChoice proxy;         // the proxy of the hop that ended, chosen for its address
    bool proxyFailed = false;  // the proxy could not be reached, was not trusted, or refused
    int proxyStatus = 0;       // the proxy's refusal: its answer to CONNECT, or its own 407
    QString proxyReason;       // ... and its reason phrase
    QString why;               // the sink's, with Stopped
    bool ok() const { return end == End::Ok; }
};

class BoundedFetch : public QObject {
    Q_OBJECT
public:
    // Takes the next piece of a 200 answer's body, in the window's thread; false when it
    // cannot keep it, with why.
    //
    // The sink and the handlers of progress() and finished() may cancel(), start() anew
    // (the old transfer ends first, its sink kept alive until it returns) or
    // deleteLater() the fetch; finished()'s handler may also delete it.
    using Sink = std::function<bool(const QByteArray& piece, QString* why)>;

    explicit BoundedFetch(QObject* parent = nullptr);
    ~BoundedFetch() override;

    // Starts a transfer; a running one is cancelled first. An address that is not http
    // or https is refused (NotWeb) without a request. finished() always follows, never
    // before start() has returned.
    void start(const QUrl& address, const FetchLimits& limits, Sink sink = {});
    bool running() const { return running_; }
    // Stops the running transfer at once; it reports nothing. Its thread closes the
    // connection and ends by itself, a name lookup under way left behind.
    void cancel();
    // The bytes of the current (or last) answer's body handed on so far.
    qint64 received() const { return received_; }
    // The redirects followed in the last transfer.
    int redirects() const { return redirects_; }
    // Whether this fetch holds anything of a transfer: a thread's results to wait for, a timer.
    bool idle() const;

    // Whether a redirect from one address to another may be followed, and if not, why.
    static FetchResult::End redirectVerdict(const QUrl& from, const QUrl& to, RedirectRule rule);
    // The proxy the environment names for an address: https_proxy or HTTPS_PROXY for
    // https, http_proxy (lower case only) for http, else all_proxy or ALL_PROXY; none
    // when no_proxy (or NO_PROXY) names its host, its domain or its network.
    static ProxyChoice proxyFor(const QUrl& address);

    // The certificates (PEM) that https servers are verified against instead of the
    // system's; empty: the system's again.
    static void setTrustedCertificates(const QByteArray& pem);
    // The transfer threads still running in the process (those cancelled close their
    // connection and end within moments).
    static int threadsAtWork();

signals:
    // The body's bytes handed on so far and its announced length (-1: none); at most every
    // tenth of a second. However the transfer ends, a count not yet told is told just
    // before finished(); cancel() tells nothing.
    void progress(qint64 received, qint64 total);
    void finished(const shell::FetchResult& result);

private:
    void piecesCame();    // the thread's call: pieces are there and nobody hands them on
    void hand();          // hands the pieces that came to the sink, for a slice of time
    void tellProgress();  // emits progress() and starts the interval before the next
    void reported(const std::shared_ptr<transfer::Shared>& from, const FetchResult& r);
    void idleCheck();
    void end(const FetchResult& r);
    // Ends the transfer from the window's side, named by the hop at work; why: the sink's
    // words, with Stopped.
    void giveUp(FetchResult::End end, const QString& why = {});
    void detach();  // lets the running thread go: it stops and reports nothing

    std::shared_ptr<transfer::Shared> shared_;  // the running transfer's
    std::shared_ptr<const Sink> sink_;
    std::optional<FetchResult> pending_;  // the thread's report, given once its pieces are handed on
    FetchLimits limits_;
    class QTimer* deadline_;
    class QTimer* idle_;
    class QTimer* progressDue_;    // the end of the interval, for a count held back
    class QTimer* handDue_;        // the next hand(), once the window's other events had their turn
    bool yielding_ = false;        // the last hand() outran its slice: the next waits its turn
    QElapsedTimer sinceProgress_;  // since the last progress()
    bool unreported_ = false;      // pieces handed on since the last progress()
    bool running_ = false;
    int redirects_ = 0;
    qint64 received_ = 0;
    quint64 generation_ = 0;  // tells a queued report of an earlier transfer
};

}  // namespace shell
