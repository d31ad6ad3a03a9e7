#pragma once
// The wizard's transfer control: fetches one address at a time into a byte array, or
// hands the body on piece by piece as it comes in. The request runs while the window
// keeps handling events; done() brings the result.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace shell {
class BoundedFetch;
struct FetchResult;
}  // namespace shell

namespace update {

struct Transfer {
    bool ok = false;
    QByteArray data;  // empty when the body went to a sink
    QString error;    // for the user, when not ok
};

// Takes the next piece of a body; false when it cannot keep it, with why for the user.
using Sink = std::function<bool(const QByteArray& piece, QString* why)>;

class Inet : public QObject {
    Q_OBJECT
public:
    explicit Inet(QObject* parent = nullptr);
    ~Inet() override;

    // Starts a request; a running one is cancelled first. maxBytes > 0: a body
    // announced or grown beyond it is given up as soon as it is seen, before the
    // bytes past it are kept or handed on. Every request also ends at the transfer
    // deadline; redirects are followed on the same server only, each hop with the same
    // bounds (shell::BoundedFetch), and another server is refused. With a sink, the body of
    // a successful answer goes to it as it arrives and is not kept here, so a body of
    // any size takes little memory; without one, the body is kept up to the cap.
    void OpenURL(const QString& address, qint64 maxBytes = 0, Sink sink = {});
    bool StillExecuting() const;
    // The bytes of the body read so far (of the last request once it has ended).
    qint64 received() const;
    // Stops the running request; it reports nothing.
    void Cancel();

signals:
    void done(const update::Transfer& result);
    void progress(qint64 received, qint64 total);

private:
    void finished(const shell::FetchResult& r);
    shell::BoundedFetch* fetch_ = nullptr;
    qint64 maxBytes_ = 0;
    QByteArray body_;  // the body read so far, without a sink
};

}  // namespace update
