#pragma once
// libfprint's virtual image device as the sensor of a test: the constructor points
// FP_VIRTUAL_IMAGE at a socket of its own (before the engine opens its sensor), and
// press() sends an image through it as the device's protocol wants it: the width and
// the height as 32-bit integers in the machine's byte order, then the 8-bit grey pixels.

#include <QImage>
#include <QString>
#include <QTemporaryDir>

class QLocalSocket;

class VirtualFinger {
public:
    VirtualFinger();
    ~VirtualFinger();
    VirtualFinger(const VirtualFinger&) = delete;
    VirtualFinger& operator=(const VirtualFinger&) = delete;

    QString socketPath() const { return path_; }
    // Sends one press; false when the device is not listening.
    bool press(const QImage& image);
    // Drops the connection (the next press connects again).
    void disconnect();

private:
    bool send(const QImage& image);
    QTemporaryDir dir_;
    QString path_;
    QLocalSocket* socket_ = nullptr;
};
