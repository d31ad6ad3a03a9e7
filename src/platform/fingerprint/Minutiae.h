#pragma once
// Features of one fingerprint image: minutiae found by libfprint's detector, each
// given a full direction from the ridge flow around it, and the press's quality.

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace fp {

struct Minutia {
    float x = 0;
    float y = 0;
    float angle = 0;  // radians, 0..2π: along the ridge flow, towards the open side
};

// Quality codes of a press (0 = acceptable).
enum Quality {
    QualityGood = 0,
    QualityNoFinger = 1,     // too little ridge area on the sensor
    QualityFewFeatures = 2,  // too few minutiae to tell the finger
    QualityUnreadable = 3    // the detector gave up on the image
};

struct Features {
    int width = 0;
    int height = 0;
    int quality = QualityNoFinger;
    std::vector<Minutia> minutiae;
};

// Fewest minutiae of an acceptable press.
inline constexpr int kMinMinutiae = 12;

// Detects the features of a grey image with dark ridges (any format; converted to
// 8-bit grey). Synchronous: runs libfprint's detector on a private main context,
// so it may be called from any thread.
Features extractFeatures(const QImage& image);

// Template text: a versioned, base64 minutiae set. decodeTemplate() refuses text of
// another form or version.
QString encodeTemplate(const Features& f);
std::optional<Features> decodeTemplate(const QString& text);

}  // namespace fp
