#pragma once
// The wizard's transfer control: fetches one address at a time into a byte array.
// The request runs while the window keeps handling events; done() brings the result.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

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

    // Starts a request; a running one is cancelled first.
    void OpenURL(const QString& address);
    bool StillExecuting() const;
    // Stops the running request; it reports nothing.
    void Cancel();

signals:
    void done(const update::Transfer& result);
    void progress(qint64 received, qint64 total);

private:
    void finished();
    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> reply_;
};

}  // namespace update
