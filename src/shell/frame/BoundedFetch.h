#pragma once
// One capped download over http or https that holds little memory whatever the server
// answers: the body is read through a small buffer in pieces as it arrives and counted
// against the cap, and redirects are followed here, one new request per hop, so that
// every hop keeps the same bound (the network layer drops a reply's read-buffer limit
// once it follows a redirect itself, and reads the redirect's own body too).
// The update wizard's transfers and the start-up's version check both go through it.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace shell {

// Where a redirect may lead, besides http or https only:
enum class RedirectRule {
    SameServer,  // the same scheme, host and port only
    NoLessSafe,  // any server, but never from https to http
};

struct FetchLimits {
    qint64 maxBytes = 0;                     // > 0: a body announced or grown beyond it is given up
    qint64 readBufferBytes = 1024LL * 1024;  // what the network layer may hold for a hop
    qint64 pieceBytes = 64LL * 1024;         // the most read at once
    int idleTimeoutMs = 0;                   // > 0: a hop that exchanges no data for this long ends
    int deadlineMs = 0;                      // > 0: the whole transfer, every hop, ends then
    RedirectRule redirects = RedirectRule::SameServer;
    int maxRedirects = 50;  // QNetworkRequest's own default
};

struct FetchResult {
    enum class End {
        Ok,                // a 200 answer read whole
        TooLarge,          // past maxBytes
        Deadline,          // deadlineMs passed
        Stopped,           // the sink could not keep a piece (why)
        OtherServer,       // a redirect the rule does not allow (target)
        NotWeb,            // a redirect to an address that is not http or https (target)
        TooManyRedirects,  // more than maxRedirects (target: the one refused)
        TimedOut,          // idleTimeoutMs without data
        Incomplete,        // fewer or more bytes than announced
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
    // why. Other answers' bodies are read and counted, but not handed on.
    using Sink = std::function<bool(const QByteArray& piece, QString* why)>;

    explicit BoundedFetch(QObject* parent = nullptr);
    ~BoundedFetch() override;

    // Starts a transfer; a running one is cancelled first. An address that is not http
    // or https is refused (NotWeb) without a request. finished() always follows, never
    // before start() has returned.
    void start(const QUrl& address, const FetchLimits& limits, Sink sink = {});
    bool running() const { return running_; }
    // Stops the running transfer; it reports nothing.
    void cancel();
    // The bytes of the current (or last) answer's body read so far.
    qint64 received() const { return received_; }
    // The redirects followed in the current (or last) transfer.
    int redirects() const { return redirects_; }

    // Whether a redirect from one address to another may be followed, and if not, why.
    static FetchResult::End redirectVerdict(const QUrl& from, const QUrl& to, RedirectRule rule);

signals:
    void progress(qint64 received, qint64 total);
    void finished(const shell::FetchResult& result);

private:
    void request(const QUrl& url);
    // Acts on a hop's headers once they are in: true when the hop was a redirect and
    // has been left (followed, or the transfer ended).
    bool headers();
    void readBody();
    void hopFinished();
    void end(const FetchResult& r);
    void giveUp(FetchResult::End why, const QString& sinkWhy = QString());
    void dropHop();
    FetchResult base() const;

    QNetworkAccessManager* net_ = nullptr;
    QTimer* deadline_ = nullptr;
    QPointer<QNetworkReply> hop_;
    FetchLimits limits_;
    Sink sink_;
    QUrl url_;  // the current hop's address
    bool running_ = false;
    bool headed_ = false;  // the current hop's headers have been acted on
    bool wanted_ = false;  // the current hop's body goes to the sink
    int redirects_ = 0;
    qint64 received_ = 0;
    quint64 generation_ = 0;  // tells a queued report of an earlier transfer
};

}  // namespace shell
