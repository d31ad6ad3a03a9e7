// GLib's headers use the word "signals": they come before any Qt header.
#include <fprint.h>

#include "platform/fingerprint/Minutiae.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace fp {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = 12;          // foreground blocks, pixels
constexpr double kMinBlockSd = 16;  // grey spread of a block with ridges on it
constexpr int kEdgeMargin = 14;     // minutiae this close to the finger's edge are dropped
constexpr int kClusterDist = 7;     // two minutiae this close are a break or a bridge

// Foreground map at block resolution: at() maps a pixel to its 12 × 12 block and treats anything
// outside the image as background. The explicit x < 0 test matters because integer division sends
// -1 … -11 to block 0.
struct Mask {
    int bw = 0, bh = 0;
    std::vector<uint8_t> fg;
    bool at(int x, int y) const {
        const int bx = x / kBlock, by = y / kBlock;
        if (x < 0 || y < 0 || bx >= bw || by >= bh) return false;
        return fg[size_t(by) * bw + bx] != 0;
    }
};

// A block counts as finger when its grey standard deviation reaches 16, meaning ridges and valleys
// alternate in it; blank or flat blocks do not. Edge blocks cover only the pixels left, so n is
// never zero. For example, 256 × 360 pixels give 22 × 30 blocks.
Mask foreground(const uchar* px, int w, int h, double* fraction) {
    Mask m;
    m.bw = (w + kBlock - 1) / kBlock;
    m.bh = (h + kBlock - 1) / kBlock;
    m.fg.assign(size_t(m.bw) * m.bh, 0);
    int count = 0;
    for (int by = 0; by < m.bh; ++by) {
        for (int bx = 0; bx < m.bw; ++bx) {
            double s = 0, s2 = 0;
            int n = 0;
            for (int y = by * kBlock; y < std::min(h, (by + 1) * kBlock); ++y)
                for (int x = bx * kBlock; x < std::min(w, (bx + 1) * kBlock); ++x) {
                    const double v = px[size_t(y) * w + x];
                    s += v;
                    s2 += v * v;
                    ++n;
                }
            const double mean = s / n;
            const double sd = std::sqrt(std::max(0.0, s2 / n - mean * mean));
            if (sd >= kMinBlockSd) {
                m.fg[size_t(by) * m.bw + bx] = 1;
                ++count;
            }
        }
    }
    // Close single-block holes (a dry patch inside the finger is still finger).
    std::vector<uint8_t> closed = m.fg;
    // Holes are judged on the unclosed map, so a filled block never helps fill its neighbour, and
    // border blocks are never filled.
    for (int by = 1; by + 1 < m.bh; ++by)
        for (int bx = 1; bx + 1 < m.bw; ++bx) {
            const auto f = [&](int x, int y) { return m.fg[size_t(y) * m.bw + x]; };
            if (!f(bx, by) && f(bx - 1, by) + f(bx + 1, by) + f(bx, by - 1) + f(bx, by + 1) >= 3) {
                closed[size_t(by) * m.bw + bx] = 1;
                ++count;
            }
        }
    m.fg.swap(closed);
    *fraction = double(count) / (m.bw * m.bh);
    return m;
}

// Ridge direction (0..π) around a point, from the averaged squared gradients.
double ridgeOrientation(const uchar* px, int w, int h, int cx, int cy, int r) {
    // Gaussian-weighted sums of central-difference gradient products over a (2r+1)-pixel square,
    // clipped to [1, w-2] × [1, h-2] so every difference stays inside the image. At r = 9, a pixel
    // 9 away weighs e^-2 ≈ 0.14.
    double gxx = 0, gyy = 0, gxy = 0;
    for (int y = std::max(1, cy - r); y <= std::min(h - 2, cy + r); ++y) {
        for (int x = std::max(1, cx - r); x <= std::min(w - 2, cx + r); ++x) {
            const double gx = double(px[size_t(y) * w + x + 1]) - px[size_t(y) * w + x - 1];
            const double gy = double(px[size_t(y + 1) * w + x]) - px[size_t(y - 1) * w + x];
            const double wgt = std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (0.5 * r * r));
            gxx += wgt * gx * gx;
            gyy += wgt * gy * gy;
            gxy += wgt * gx * gy;
        }
    }
    // Half the doubled-angle atan2 gives the dominant gradient direction. Ridges run across it,
    // hence the + π/2, and the result is then folded into [0, π).
    double t = 0.5 * std::atan2(2 * gxy, gxx - gyy) + kPi / 2;
    t = std::fmod(t, kPi);
    if (t < 0) t += kPi;
    return t;
}

struct DetectState {
    bool done = false;
    bool ok = false;
};

void detected(GObject* src, GAsyncResult* res, gpointer data) {
    // st lives on extractFeatures' stack, which waits for done before returning.
    auto* st = static_cast<DetectState*>(data);
    GError* err = nullptr;
    st->ok = fp_image_detect_minutiae_finish(FP_IMAGE(src), res, &err);
    if (err) g_error_free(err);
    st->done = true;
}

}  // namespace

Features extractFeatures(const QImage& image) {
    Features f;
    // Width and height are recorded even when the image is rejected below; a rejected image leaves
    // minutiae empty.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    f.width = w;
    f.height = h;
    if (w < 64 || h < 64) return f;
    std::vector<uchar> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) std::copy_n(grey.constScanLine(y), w, &px[size_t(y) * w]);

    double fraction = 0;
    const Mask mask = foreground(px.data(), w, h, &fraction);
    // With fewer than a quarter of the blocks being finger, the function returns with no minutiae
    // and does not assign quality here.
    if (fraction < 0.25) return f;  // QualityNoFinger

    FpImage* img = fp_image_new(w, h);
    gsize len = 0;
    // The image owns a w*h buffer from its construction; fill it with our pixels.
    auto* data = const_cast<guchar*>(fp_image_get_data(img, &len));
    if (!data || len < gsize(w) * h) {
        g_object_unref(img);
        f.quality = QualityUnreadable;
        return f;
    }
    std::copy(px.begin(), px.end(), data);

    // The detector reports through GLib's thread-default main context. A private context pushed
    // for the call makes the blocking loop below wait only on this detection, without dispatching
    // the default context's other sources such as the sensor's callbacks.
    GMainContext* ctx = g_main_context_new();
    g_main_context_push_thread_default(ctx);
    DetectState st;
    fp_image_detect_minutiae(img, nullptr, detected, &st);
    while (!st.done) g_main_context_iteration(ctx, TRUE);
    g_main_context_pop_thread_default(ctx);
    g_main_context_unref(ctx);
    if (!st.ok) {
        g_object_unref(img);
        f.quality = QualityUnreadable;
        return f;
    }

    gsize blen = 0;
    const guchar* bin = fp_image_get_binarized(img, &blen);
    // The binarized image is used only when it covers every pixel.
    const bool haveBin = bin && blen >= gsize(w) * h;
    // Ridge test of a pixel: the detector's binarized image where it gave one.
    auto ridge = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        if (haveBin) return bin[size_t(y) * w + x] ? 1 : 0;
        return px[size_t(y) * w + x] < 128 ? 1 : 0;
    };

    std::vector<Minutia> found;
    GPtrArray* list = fp_image_get_minutiae(img);
    for (guint i = 0; list && i < list->len; ++i) {
        gint x = 0, y = 0;
        fp_minutia_get_coords(static_cast<FpMinutia*>(g_ptr_array_index(list, i)), &x, &y);
        // Minutiae within 7 pixels of the image border are dropped outright.
        if (x < kEdgeMargin / 2 || y < kEdgeMargin / 2 || x >= w - kEdgeMargin / 2 || y >= h - kEdgeMargin / 2)
            continue;
        bool nearEdge = false;
        // The mask is sampled on a 5 × 5 grid in 7-pixel steps over ±14 pixels; any background
        // sample marks the minutia as near the finger's edge.
        for (int dy = -kEdgeMargin; dy <= kEdgeMargin && !nearEdge; dy += kEdgeMargin / 2)
            for (int dx = -kEdgeMargin; dx <= kEdgeMargin && !nearEdge; dx += kEdgeMargin / 2)
                if (!mask.at(x + dx, y + dy)) nearEdge = true;
        if (nearEdge) continue;

        const double t = ridgeOrientation(px.data(), w, h, x, y, 9);
        // Along the flow, the ridge (or, at a fork, the merged ridge) carries on at one
        // side only: the minutia points to the other, open side.
        const double c = std::cos(t), s = std::sin(t);
        int fwd = 0, back = 0;
        // Counts ridge pixels at distances 3 to 12 along the ridge direction, on three parallel
        // lines a pixel apart, giving 30 samples per side. For example, fwd 22 and back 5 mean the
        // ridge continues forward, so the minutia points to t + π.
        for (int d = 3; d <= 12; ++d) {
            for (int off = -1; off <= 1; ++off) {
                const double ox = -s * off, oy = c * off;
                fwd += ridge(int(std::lround(x + c * d + ox)), int(std::lround(y + s * d + oy)));
                back += ridge(int(std::lround(x - c * d + ox)), int(std::lround(y - s * d + oy)));
            }
        }
        const double a = fwd <= back ? t : t + kPi;
        found.push_back({float(x), float(y), float(a)});
    }
    g_object_unref(img);

    // Breaks and bridges show as close pairs of minutiae: drop both.
    std::vector<bool> drop(found.size(), false);
    // Every pair closer than 7 pixels (squared distance under 49) drops both members, and a
    // minutia close to several others is simply dropped once; the check is quadratic in the count.
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = i + 1; j < found.size(); ++j) {
            const double dx = found[i].x - found[j].x, dy = found[i].y - found[j].y;
            if (dx * dx + dy * dy < kClusterDist * kClusterDist) drop[i] = drop[j] = true;
        }
    for (size_t i = 0; i < found.size(); ++i)
        if (!drop[i]) f.minutiae.push_back(found[i]);
    // Quality depends only on how many minutiae survive the filters.
    f.quality = int(f.minutiae.size()) < kMinMinutiae ? QualityFewFeatures : QualityGood;
    return f;
}

// Template layout (big-endian), base64 after the prefix "HF1:":
//   u16 width, u16 height, u16 count, then per minutia u16 x, u16 y, u16 angle (1/65536 turn)
namespace {
const char kPrefix[] = "HF1:";
}

QString encodeTemplate(const Features& f) {
    // The layout yields 6 + 6n bytes before base64. The count is capped at 65535, and coordinates
    // are clamped and truncated to whole pixels.
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    const int n = int(std::min<size_t>(f.minutiae.size(), 0xFFFF));
    out << quint16(f.width) << quint16(f.height) << quint16(n);
    for (int i = 0; i < n; ++i) {
        const Minutia& m = f.minutiae[size_t(i)];
        // The angle becomes a fraction of a turn in [0, 1); for example π gives 0.5, stored as
        // 32768, and a turn that rounds to 65536 wraps to 0 through the mask.
        double turn = m.angle / (2 * kPi);
        turn -= std::floor(turn);
        out << quint16(std::clamp(m.x, 0.f, 65535.f)) << quint16(std::clamp(m.y, 0.f, 65535.f))
            << quint16(int(std::lround(turn * 65536)) & 0xFFFF);
    }
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(b.toBase64());
}

std::optional<Features> decodeTemplate(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String(kPrefix))) return std::nullopt;
    // sizeof(kPrefix) - 1 skips the prefix without its terminating zero; any non-base64 character
    // rejects the text.
    const auto decoded = QByteArray::fromBase64Encoding(t.mid(int(sizeof(kPrefix)) - 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& b = *decoded;
    if (b.size() < 6) return std::nullopt;
    QDataStream in(b);
    in.setByteOrder(QDataStream::BigEndian);
    quint16 w, h, n;
    in >> w >> h >> n;
    // The length must match the count exactly: 25 minutiae need 6 + 150 = 156 bytes, and trailing
    // or missing bytes reject the template.
    if (b.size() != 6 + 6 * int(n)) return std::nullopt;
    Features f;
    f.width = w;
    f.height = h;
    f.minutiae.reserve(n);
    for (int i = 0; i < n; ++i) {
        quint16 x, y, a;
        in >> x >> y >> a;
        // Angles decode to [0, 2π); a round trip loses sub-pixel positions and angle steps finer
        // than 1/65536 of a turn.
        f.minutiae.push_back({float(x), float(y), float(a * 2 * kPi / 65536.0)});
    }
    // Quality is not stored, so it is recomputed from the count in the same way as
    // extractFeatures.
    f.quality = int(f.minutiae.size()) < kMinMinutiae ? QualityFewFeatures : QualityGood;
    return f;
}

}  // namespace fp
