#pragma once
// A fingerprint image sensor: once open, it reports every press as an image.

#include <QImage>
#include <QObject>
#include <memory>

namespace fp {

class FingerSensor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FingerSensor() override = default;

    // Opens the index-th sensor and starts waiting for presses; false when there is none.
    virtual bool open(int index) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

signals:
    // One press: 8-bit grey, dark ridges on a light ground.
    void pressed(const QImage& image);
    // A press the sensor could not read (too short, off centre, smudged).
    void pressFailed();
};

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
