#pragma once
// A fingerprint image sensor: once open, it reports every press as an image.

#include <QImage>
#include <QObject>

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

}  // namespace fp
