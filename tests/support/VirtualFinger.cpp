/*
 * Feeds images to a virtual fingerprint sensor through a local socket whose path goes into
 * FP_VIRTUAL_IMAGE on construction and leaves it on destruction. press() goes through send(),
 * which connects only when no socket is connected and then writes the width and height header
 * followed by the grey rows.
 */
#include "support/VirtualFinger.h"

#include <QLocalSocket>
#include <cstdint>

VirtualFinger::VirtualFinger() {
    path_ = dir_.path() + "/sensor";
    qputenv("FP_VIRTUAL_IMAGE", path_.toLocal8Bit());
}

VirtualFinger::~VirtualFinger() {
    disconnect();
    qunsetenv("FP_VIRTUAL_IMAGE");
}

void VirtualFinger::disconnect() {
    if (!socket_) return;
    socket_->abort();
    delete socket_;
    socket_ = nullptr;
}

bool VirtualFinger::press(const QImage& image) {
    // A device opened anew (another window's) listens afresh: connect again once.
    return send(image) || (disconnect(), send(image));
}

bool VirtualFinger::send(const QImage& image) {
    if (!socket_ || socket_->state() != QLocalSocket::ConnectedState) {
        disconnect();
        socket_ = new QLocalSocket;
        socket_->connectToServer(path_);
        // A sensor that is not listening within 2 s leaves socket_ null, so the next send starts
        // from scratch.
        if (!socket_->waitForConnected(2000)) {
            disconnect();
            return false;
        }
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int32_t header[2] = {grey.width(), grey.height()};
    QByteArray data(reinterpret_cast<const char*>(header), sizeof header);
    // Each row is copied with only width bytes because a scanline may be padded: a 3-pixel
    // Grayscale8 row occupies 4 bytes in the image.
    for (int y = 0; y < grey.height(); ++y)
        data.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    if (socket_->write(data) != data.size()) return false;
    // The device reads in this thread's event loop: hand the bytes to the kernel now.
    while (socket_->bytesToWrite() > 0) {
        if (!socket_->waitForBytesWritten(2000)) return false;
    }
    return true;
}
