#pragma once
// The wizard's transfer control: fetches one address at a time into a byte array.
// The request runs while the window keeps handling events; done() brings the result.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace update {

struct Transfer {
    bool ok = false;
    QByteArray data;
    QString error;  // for the user, when not ok
};

class Inet : public QObject {
    Q_OBJECT
public:
    explicit Inet(QObject* parent = nullptr);
    ~Inet() override;

    // Starts a request; a running one is cancelled first. maxBytes > 0: a body
    // announced or grown beyond it is given up. Every request also ends at the
    // transfer deadline, and a redirect to another server is refused.
    void OpenURL(const QString& address, qint64 maxBytes = 0);
    bool StillExecuting() const;
    // Stops the running request; it reports nothing.
    void Cancel();

signals:
    void done(const update::Transfer& result);
    void progress(qint64 received, qint64 total);

private:
    void finished();
    void giveUp(const QString& why);
    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QTimer* deadline_ = nullptr;
    qint64 maxBytes_ = 0;
    QString gaveUp_;  // why the running request was given up
};

}  // namespace update
