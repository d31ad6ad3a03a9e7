#pragma once
// Synthetic fingerprints for tests and the accuracy benchmark: a master print grown
// from an orientation field by iterated oriented filtering of noise, and captures of
// it as an image sensor would take them (shifted, rotated, distorted, noisy, cropped).

#include <QImage>
#include <QtGlobal>
#include <vector>

namespace fp {

struct CaptureOptions {
    int width = 260;  // sensor window, pixels (500 dpi)
    int height = 300;
    double maxShift = 25;     // pixels, each axis
    double maxRotation = 20;  // degrees, either way
    double distortion = 2.0;  // amplitude of the smooth elastic warp, pixels
    double noise = 14;        // grey-level standard deviation
    double pressure = 0.2;    // spread of the ridge-thickness bias
    int dropouts = 2;         // at most this many faint (dry) patches
    double contrast = 1.0;    // 0 gives an empty, grey sensor
};

class FingerSynth {
public:
    // The same seed always gives the same finger.
    explicit FingerSynth(quint32 seed);

    // One press of the finger; the same seed gives the same capture.
    QImage capture(quint32 seed, const CaptureOptions& o = {}) const;
    // A press without any variation: centred, upright, no noise.
    QImage cleanCapture(int width = 260, int height = 300) const;
    // The whole master print (grey, dark ridges).
    QImage master() const;

    int masterWidth() const { return w_; }
    int masterHeight() const { return h_; }

private:
    float ridgeAt(double x, double y) const;  // bilinear, -1..1 (ridge positive)
    float maskAt(double x, double y) const;   // 1 inside the finger, fading to 0
    int w_ = 380;
    int h_ = 420;
    std::vector<float> ridge_;
    double cx_ = 0, cy_ = 0, ax_ = 0, ay_ = 0;  // finger ellipse
};

}  // namespace fp
