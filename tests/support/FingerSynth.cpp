/*
 * Builds one synthetic fingerprint per seed and renders grey images of it. The constructor first
 * draws a finger ellipse. It then gives each master pixel an orientation angle, from singular
 * points or an arch formula plus slow waves. Each angle is rounded to a bin of an oriented filter
 * bank, and ridges are grown by filtering sparse random seeds with each pixel's kernel, over and
 * over. The result is stored in ridge_. capture() maps each sensor pixel back into master
 * coordinates and shades it from ridgeAt() and maskAt(), while master() shades ridge_ directly.
 */
#include "support/FingerSynth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

namespace fp {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBins = 32;   // orientation bins of the filter bank
constexpr int kRadius = 7;  // filter half-size
// With kRadius 7 each kernel is 15 by 15 samples.
constexpr int kSide = 2 * kRadius + 1;

// A point of the zero-pole model adds half its sign times the angle seen from it, so one turn
// around a core turns the orientation by +pi and one around a delta by -pi.
struct Singular {
    double x, y;
    int sign;  // +1 core, -1 delta
};

}  // namespace

FingerSynth::FingerSynth(quint32 seed) {
    std::mt19937 rng(seed * 2654435761u + 12345u);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    auto uni = [&](double a, double b) { return a + (b - a) * U(rng); };

    // The ellipse centre lies within 8 pixels of the master's centre; with 380 by 420 that is x in
    // 182..198. maskAt() reaches 0 at the ellipse edge, so ax_ and ay_ set the finger's half-width
    // and half-height.
    cx_ = w_ / 2.0 + uni(-8, 8);
    cy_ = h_ / 2.0 + uni(-8, 8);
    ax_ = uni(165, 185);
    ay_ = uni(195, 215);

    // Orientation field: singular points (zero-pole model) of a random class,
    // bent by a smooth random perturbation so that no two fingers flow alike.
    std::vector<Singular> sp;
    // kind picks the class: below 0.35 a loop (35%), then the other loop (20%), then a whorl
    // (30%), else an arch (15%).
    const double kind = U(rng);
    const double coreX = cx_ + uni(-35, 35), coreY = cy_ + uni(-70, 10);
    bool arch = false;
    if (kind < 0.35) {  // loop, opening to one side
        const double side = U(rng) < 0.5 ? -1 : 1;
        sp.push_back({coreX, coreY, +1});
        // The delta lies 110 to 170 pixels below the core and 70 to 120 to one side.
        sp.push_back({coreX + side * uni(70, 120), coreY + uni(110, 170), -1});
    } else if (kind < 0.55) {  // the other loop
        const double side = U(rng) < 0.5 ? -1 : 1;
        sp.push_back({coreX, coreY, +1});
        sp.push_back({coreX - side * uni(40, 100), coreY + uni(120, 180), -1});
    } else if (kind < 0.85) {  // whorl
        // Whorl: two cores (2*dx, dy) apart around the core point, with a delta on each side below
        // them.
        const double dx = uni(-12, 12), dy = uni(18, 40);
        sp.push_back({coreX - dx, coreY - dy / 2, +1});
        sp.push_back({coreX + dx, coreY + dy / 2, +1});
        sp.push_back({coreX - uni(90, 140), coreY + uni(110, 170), -1});
        sp.push_back({coreX + uni(90, 140), coreY + uni(110, 170), -1});
    } else {
        arch = true;
    }
    const double theta0 = uni(-0.15, 0.15);
    struct Wave {
        double fx, fy, ph, amp;
    };
    std::vector<Wave> waves;
    // Four plane waves, each wavelength at least 260 pixels per axis and amplitude 0.05 to 0.16
    // radians, bend the field so no two fingers flow alike.
    for (int i = 0; i < 4; ++i)
        waves.push_back({uni(-1, 1) * 2 * kPi / 260, uni(-1, 1) * 2 * kPi / 260, uni(0, 2 * kPi), uni(0.05, 0.16)});
    const double archAmp = uni(0.6, 1.1), archY = coreY + uni(-20, 60);

    std::vector<float> orient(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            double t = theta0;
            if (arch) {
                const double u = (x - cx_) / 120.0;
                // The angle grows with horizontal offset, decays below archY over 140 pixels and
                // is cut to zero from 200 pixels below archY.
                t += std::atan(archAmp * u * std::exp(-std::max(0.0, (y - archY)) / 140.0)) *
                     (y < archY + 200 ? 1.0 : 0.0) * -1.0;
            } else {
                // For a single core at (0,0), a pixel straight right of it gets t=0 and one
                // straight below gets pi/4.
                for (const auto& s : sp) t += 0.5 * s.sign * std::atan2(y - s.y, x - s.x);
            }
            for (const auto& wv : waves) t += wv.amp * std::sin(wv.fx * x + wv.fy * y + wv.ph);
            // Angles are stored unwrapped and only reduced modulo pi when binned.
            orient[size_t(y) * w_ + x] = float(t);
        }
    }

    // Oriented filter bank: a Gabor-like kernel per orientation bin.
    const double period = uni(8.2, 10.0);
    // period is 8.2 to 10 pixels, so sigma is about 4.5 to 5.5.
    const double sigma = period * 0.55;
    std::vector<float> bank(size_t(kBins) * kSide * kSide);
    for (int b = 0; b < kBins; ++b) {
        // Bins cover only half a turn, pi/32 (about 5.6 degrees) apart, since a ridge orientation
        // repeats every pi.
        const double t = kPi * b / kBins;
        const double c = std::cos(t), s = std::sin(t);
        double sum = 0;
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            for (int dx = -kRadius; dx <= kRadius; ++dx) {
                // across is the distance perpendicular to direction (c,s); the cosine varies along
                // it, so the kernel's stripes run along the bin's orientation.
                const double across = -s * dx + c * dy;
                const double g =
                    std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma)) * std::cos(2 * kPi * across / period);
                bank[(size_t(b) * kSide + (dy + kRadius)) * kSide + (dx + kRadius)] = float(g);
                sum += std::abs(g);
            }
        }
        // Dividing by the sum of absolute weights keeps each output no larger in magnitude than
        // the largest input under the kernel, whatever the bin.
        for (int i = 0; i < kSide * kSide; ++i) bank[size_t(b) * kSide * kSide + i] /= float(sum);
    }
    std::vector<int> bin(size_t(w_) * h_);
    for (size_t i = 0; i < bin.size(); ++i) {
        double t = std::fmod(double(orient[i]), kPi);
        if (t < 0) t += kPi;
        // Rounds to the nearest bin, and the modulo folds the top back to bin 0: t=3.10 gives
        // 31.58, rounded to 32, giving bin 0.
        bin[i] = int(std::lround(t / kPi * kBins)) % kBins;
    }

    // Grow ridges from sparse random seeds.
    const int pw = w_ + 2 * kRadius, ph = h_ + 2 * kRadius;
    // cur is padded by kRadius on each side with zeros, so kernels at the border read zeros
    // instead of running off the buffer; next is unpadded.
    std::vector<float> cur(size_t(pw) * ph, 0.f), next(size_t(w_) * h_, 0.f);
    // One seed per 900 pixels, 177 for a 380 by 420 master.
    const int seeds = int(w_ * h_ / 900);
    for (int i = 0; i < seeds; ++i) {
        const int x = int(U(rng) * w_), y = int(U(rng) * h_);
        cur[size_t(y + kRadius) * pw + x + kRadius] = U(rng) < 0.5 ? -1.f : 1.f;
    }
    // Each pass filters the whole field, rescales it to an RMS of 2 and clamps to ±1. The gain
    // drives values into saturation, so stripes become nearly two-valued. The last pass uses 1.6,
    // leaving softer edges.
    for (int it = 0; it < 14; ++it) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const float* k = &bank[size_t(bin[size_t(y) * w_ + x]) * kSide * kSide];
                double acc = 0;
                for (int dy = 0; dy < kSide; ++dy) {
                    // Padded row y+dy starting at padded x is image row y+dy-kRadius starting at
                    // x-kRadius, so the kernel is centred on (x,y).
                    const float* row = &cur[size_t(y + dy) * pw + x];
                    const float* kr = k + dy * kSide;
                    for (int dx = 0; dx < kSide; ++dx) acc += double(row[dx]) * kr[dx];
                }
                next[size_t(y) * w_ + x] = float(acc);
            }
        }
        double rms = 0;
        for (float v : next) rms += double(v) * v;
        // The 1e-9 keeps the gain finite when the field is all zero, as with no seeds.
        rms = std::sqrt(rms / next.size()) + 1e-9;
        const float gain = float((it < 13 ? 2.0 : 1.6) / rms);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                cur[size_t(y + kRadius) * pw + x + kRadius] = std::clamp(next[size_t(y) * w_ + x] * gain, -1.f, 1.f);
    }
    ridge_.resize(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) ridge_[size_t(y) * w_ + x] = cur[size_t(y + kRadius) * pw + x + kRadius];
}

float FingerSynth::ridgeAt(double x, double y) const {
    // A point needs x0+1 and y0+1 inside the grid; anything else reads as -1, a valley.
    if (x < 0 || y < 0 || x >= w_ - 1 || y >= h_ - 1) return -1.f;
    const int x0 = int(x), y0 = int(y);
    const float fx = float(x - x0), fy = float(y - y0);
    const float* p = &ridge_[size_t(y0) * w_ + x0];
    // Bilinear blend: at x=10.25 on a grid row this gives 0.75 of p[0] plus 0.25 of p[1].
    return (p[0] * (1 - fx) + p[1] * fx) * (1 - fy) + (p[w_] * (1 - fx) + p[w_ + 1] * fx) * fy;
}

float FingerSynth::maskAt(double x, double y) const {
    const double dx = (x - cx_) / ax_, dy = (y - cy_) / ay_;
    // The mask is 1 up to r≈0.93 and 0 from r=1; with ax_ near 175 that fade spans about 12
    // pixels.
    const double r = std::sqrt(dx * dx + dy * dy);
    // Soft edge over a few ridges.
    return float(std::clamp((1.0 - r) * 14.0, 0.0, 1.0));
}

QImage FingerSynth::capture(quint32 seed, const CaptureOptions& o) const {
    // A generator of its own, so captures depend only on their seed and the finger.
    std::mt19937 rng(seed * 747796405u + 2891336453u);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    std::normal_distribution<double> N(0.0, 1.0);
    auto uni = [&](double a, double b) { return a + (b - a) * U(rng); };

    const double rot = uni(-o.maxRotation, o.maxRotation) * kPi / 180;
    const double sx = uni(-o.maxShift, o.maxShift), sy = uni(-o.maxShift, o.maxShift);
    // bias shifts the ridge threshold of the sigmoid below; a positive bias needs higher ridge
    // values to ink, giving thinner ridges.
    const double bias = uni(-o.pressure, o.pressure);
    const double cr = std::cos(rot), sr = std::sin(rot);
    struct Wave {
        double fx, fy, ph, ax, ay;
    };
    std::vector<Wave> warp;
    // Three warp waves with wavelengths of at least 300 pixels; each moves a pixel by up to
    // distortion per axis.
    for (int i = 0; i < 3; ++i)
        warp.push_back({uni(-1, 1) * 2 * kPi / 300, uni(-1, 1) * 2 * kPi / 300, uni(0, 2 * kPi),
                        uni(-1, 1) * o.distortion, uni(-1, 1) * o.distortion});
    struct Patch {
        double x, y, rx, ry, depth;
    };
    std::vector<Patch> patches;
    // U*(dropouts+1) truncated gives 0..dropouts with equal odds; with 2 that is 0, 1 or 2
    // patches.
    const int np = o.dropouts > 0 ? int(U(rng) * (o.dropouts + 1)) : 0;
    for (int i = 0; i < np; ++i)
        patches.push_back({uni(0, o.width), uni(0, o.height), uni(12, 35), uni(12, 35), uni(0.4, 0.8)});
    const double bg = uni(215, 240), ink = uni(25, 70);

    QImage img(o.width, o.height, QImage::Format_Grayscale8);
    const double ccx = o.width / 2.0, ccy = o.height / 2.0;
    // Each sensor pixel is found by mapping back into the master, so the image has no holes
    // whatever the rotation.
    for (int v = 0; v < o.height; ++v) {
        uchar* line = img.scanLine(v);
        for (int u = 0; u < o.width; ++u) {
            double du = u - ccx, dv = v - ccy;
            for (const auto& wv : warp) {
                const double s = std::sin(wv.fx * u + wv.fy * v + wv.ph);
                du += wv.ax * s;
                dv += wv.ay * s;
            }
            // The warped offset from the sensor centre is rotated and laid around the finger
            // centre moved by (sx,sy).
            const double mx = cx_ + sx + cr * du - sr * dv;
            const double my = cy_ + sy + sr * du + cr * dv;
            double m = maskAt(mx, my) * o.contrast;
            for (const auto& p : patches) {
                const double ex = (u - p.x) / p.rx, ey = (v - p.y) / p.ry;
                const double e = ex * ex + ey * ey;
                // Inside a patch's ellipse, contrast falls to 1-depth at its centre (e=0) and back
                // to unchanged at its edge (e=1).
                if (e < 1) m *= 1 - p.depth * (1 - e);
            }
            const double r = ridgeAt(mx, my);
            // Slope 5 logistic: r-bias of 0 gives 0.5 and of 1 gives about 0.993.
            const double inked = 1.0 / (1.0 + std::exp(-(r - bias) * 5.0));
            // Grey runs from bg where the mask or ink is 0 to ink at full strength, plus Gaussian
            // noise; contrast 0 leaves bg plus noise.
            double g = bg - (bg - ink) * inked * m + N(rng) * o.noise;
            line[u] = uchar(std::clamp(g, 0.0, 255.0));
        }
    }
    return img;
}

QImage FingerSynth::cleanCapture(int width, int height) const {
    CaptureOptions o;
    o.width = width;
    o.height = height;
    o.maxShift = 0;
    o.maxRotation = 0;
    o.distortion = 0;
    o.noise = 0;
    o.pressure = 0;
    o.dropouts = 0;
    // Zero ranges make every shift, angle and warp 0, and seed 1 fixes bg and ink, so each call
    // gives the same image.
    return capture(1, o);
}

// Drawn on the master grid with fixed greys, 235 for valleys and 35 for full ridges, and no bias.
QImage FingerSynth::master() const {
    QImage img(w_, h_, QImage::Format_Grayscale8);
    for (int y = 0; y < h_; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < w_; ++x) {
            const double m = maskAt(x, y);
            const double inked = 1.0 / (1.0 + std::exp(-ridge_[size_t(y) * w_ + x] * 5.0));
            line[x] = uchar(std::clamp(235 - 200 * inked * m, 0.0, 255.0));
        }
    }
    return img;
}

}  // namespace fp
