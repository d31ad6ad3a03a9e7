#pragma once
// The fingerprint sensors that libfprint drives.

#include <QStringList>
#include <memory>

#include "platform/fingerprint/FingerSensor.h"

namespace fp {

// The image sensors that libfprint drives (the readers that deliver images; with
// FP_VIRTUAL_IMAGE set to a socket path, also libfprint's virtual image device).
// libfprint's callbacks run on GLib's default main context, which Qt's event loop
// serves on Linux; where it does not, the sensor turns that context itself.
class LibfprintSensor : public FingerSensor {
    Q_OBJECT
public:
    explicit LibfprintSensor(QObject* parent = nullptr);
    ~LibfprintSensor() override;

    bool open(int index) override;
    void close() override;
    bool isOpen() const override;

    // Names of the image sensors present ("driver: name"), in index order.
    static QStringList sensorNames();

private:
    struct Impl;
    friend struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace fp
