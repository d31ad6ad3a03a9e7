#pragma once
// One capped download over http or https that holds little memory whatever the server
// answers. The transfer runs through libcurl on the window's event loop: each piece
// goes from the socket read straight to the cap count and the sink, a hop's headers are
// counted against a cap of their own, and nothing else is buffered, whatever the status
// (an authentication answer's body too) or however long a header line. Redirects are
// followed here, one new connection per hop, each with the same bounds.
// The update wizard's transfers and the start-up's version check both go through it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace shell {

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

struct FetchResult {
    enum class End {
        Ok,                // a 200 answer read whole
        TooLarge,          // past maxBytes
        HeaderTooLarge,    // a hop's headers past maxHeaderBytes
        Deadline,          // deadlineMs passed
        Stopped,           // the sink could not keep a piece (why)
        OtherServer,       // a redirect the rule does not allow (target)
        NotWeb,            // a redirect to an address that is not http or https (target)
        TooManyRedirects,  // more than maxRedirects (target: the one refused)
        TimedOut,          // idleTimeoutMs without data
        Incomplete,        // fewer bytes than announced
        Failed,            // the network's error (networkError)
        Status,            // an answer other than 200 (status, reason)
    };
    End end = End::Failed;
    QUrl url;     // the address of the last request
    QUrl target;  // a refused redirect's target
    int status = 0;
    QString reason;         // the server's reason phrase
    qint64 received = 0;    // the bytes of the last answer's body read
    qint64 announced = -1;  // its announced length, -1 when none
    QString networkError;
    QString why;  // the sink's, with Stopped
    bool ok() const { return end == End::Ok; }
};

class BoundedFetch : public QObject {
    Q_OBJECT
public:
    // Takes the next piece of a 200 answer's body; false when it cannot keep it, with
    // why. Other answers' bodies are read and counted, but not handed on. It runs inside
    // the transfer: it must not wait for the event loop.
    using Sink = std::function<bool(const QByteArray& piece, QString* why)>;

    explicit BoundedFetch(QObject* parent = nullptr);
    ~BoundedFetch() override;

    // Starts a transfer; a running one is cancelled first. An address that is not http
    // or https is refused (NotWeb) without a request. finished() always follows, never
    // before start() has returned.
    void start(const QUrl& address, const FetchLimits& limits, Sink sink = {});
    bool running() const { return running_; }
    // Stops the running transfer at once and closes its connection; it reports nothing.
    void cancel();
    // The bytes of the current (or last) answer's body read so far.
    qint64 received() const { return received_; }
    // The redirects followed in the current (or last) transfer.
    int redirects() const { return redirects_; }
    // Whether anything of a transfer is still at work: a connection, a timer.
    bool idle() const;

    // Whether a redirect from one address to another may be followed, and if not, why.
    static FetchResult::End redirectVerdict(const QUrl& from, const QUrl& to, RedirectRule rule);

    // The certificates (PEM) that https servers are verified against instead of the
    // system's; empty: the system's again.
    static void setTrustedCertificates(const QByteArray& pem);

signals:
    void progress(qint64 received, qint64 total);
    void finished(const shell::FetchResult& result);

private:
    struct Transfer;

    void request(const QUrl& url);
    // Data came: the hop is not idle.
    void activity();
    // Acts on a hop's headers once they are in: false when the hop ends with them (a
    // redirect to follow or refuse, a body announced past the cap).
    bool headersIn();
    void drive(qintptr socket, int events);
    void afterTransferStep();
    void end(const FetchResult& r);
    void giveUp(FetchResult::End why);
    void dropHop();
    FetchResult base() const;

    std::unique_ptr<Transfer> t_;
    FetchLimits limits_;
    Sink sink_;
    QUrl url_;  // the current hop's address
    bool running_ = false;
    int redirects_ = 0;
    qint64 received_ = 0;
    quint64 generation_ = 0;  // tells a queued report of an earlier transfer
};

}  // namespace shell
