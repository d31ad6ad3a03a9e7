#pragma once
// A small HTTP server on the loopback interface, started by a test: serves the
// version document, the information page, release archives and their digests.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

class LoopbackServer : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Normal,
        Short,         // announces the whole length, sends half, closes
        ShortChunked,  // chunked, without a length: sends half in a chunk, closes
        Hang,          // never answers
        Endless,       // no length, a body that never ends
        Drip,          // announces the whole length, then a byte at a time, slowly
    };
    struct Route {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        Mode mode = Mode::Normal;
        QByteArray location{};  // with a 3xx status: where the server sends the client
    };

    static inline const char* kVersionDocument = "/Soft/SoftXML/AllSoftDB/Fenwarel/Marvek/Fenwarel.xml";
    static inline const char* kInformationPage = "/Soft/UpdateInfo/Fenwarel/index.asp";
    static inline const char* kArchive = "/download/Fenwarel.zip";
    static inline const char* kDigest = "/download/Fenwarel.zip.sha256";
    static inline const char* kSignature = "/download/Fenwarel.zip.sha256.sig";

    explicit LoopbackServer(QObject* parent = nullptr);
    bool start();
    // "http://127.0.0.1:<port>/"
    QString baseAddress() const;

    void setRoute(const QString& path, const Route& route) { routes_[path] = route; }
    void removeRoute(const QString& path) { routes_.remove(path); }
    // Serves a release: the version document, an information page holding pageText,
    // the archive and (unless digest is null) its digest file.
    void serveRelease(const QString& version, const QByteArray& archive, const QString& pageText,
                      const QByteArray& digest);
    static QByteArray digestFileOf(const QByteArray& archive);

    QStringList requests;  // paths, in order

private:
    void serve(QTcpSocket* socket);
    QTcpServer server_;
    QMap<QString, Route> routes_;
    QList<QPointer<QTcpSocket>> hanging_;
};
