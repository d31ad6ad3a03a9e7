#pragma once
// Putting a downloaded release in place of the installed one, so that a failure at
// any point leaves the installation as it was: the archive is checked against its
// digest and unpacked into a staging folder first, the program file is set aside
// only then, and every change after that is undone when a later step fails.

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace update {

class Installer {
public:
    Installer(const QString& archive, const QByteArray& expectedDigest);
    ~Installer();  // puts everything back unless committed
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    // Checks the digest, unpacks into the staging folder and checks that the archive
    // holds the program file. The installation is not touched.
    bool prepare();
    // Sets the program file aside and moves the staged files into place.
    bool swap();
    // Starts the new program file.
    bool start();
    // Keeps the new release: deletes the archive, the staging folder and the files it replaced.
    void commit();

    // What went wrong, and whether the installation is as it was.
    QString error() const { return error_; }

private:
    struct Change {
        enum Kind { Renamed, MadeFolder } kind;
        QString from;
        QString to;
    };
    bool fail(const QString& what);
    void rollback();
    bool setAside(const QString& path, const QString& rel);

    QString archive_;
    QByteArray expectedDigest_;
    QString folder_;
    QString newDir_;
    QString oldDir_;
    std::unique_ptr<QTemporaryDir> staging_;
    QFileDevice::Permissions programPermissions_;
    QList<Change> journal_;
    bool committed_ = false;
    QString error_;
};

}  // namespace update
