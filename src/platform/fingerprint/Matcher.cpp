/*
 * Turns a print's minutiae into bit descriptors that do not change when the finger shifts or
 * turns, then compares two prints with them. The PreparedTemplate constructor does all per-print
 * work once: it builds the convex hull that bounds the print's area, the cosine and sine of every
 * direction, and for each minutia a 600-bit descriptor, a mask of the bits that fall inside the
 * print, and a usable flag. matchEvidence reads those arrays directly as a friend, so a template
 * prepared once, as in a cache, can be compared many times cheaply. matchScore only scales
 * matchEvidence's result by both prints' sizes.
 */
#include "platform/fingerprint/Matcher.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace fp {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 70;                         // descriptor radius, pixels
// 14 pixels: the descriptor's 140-pixel square is split into 10 × 10 cells.
constexpr double kCell = 2 * kRadius / kCellsPerSide;  // cell side
constexpr double kSigmaS = 6.5;                        // spatial spread of a neighbour
constexpr double kSigmaD = 0.55;                       // directional spread, radians
constexpr double kBitOn = 0.3;                         // evidence that sets a bit
constexpr double kAreaMargin = 24;                     // a print's area: hull of its minutiae, widened
constexpr double kMaxRotation = 70 * kPi / 180;        // two presses differ by less than this
constexpr double kMinCommonCells = 0.55;               // share of a descriptor both prints must cover
constexpr int kAnchors = 10;                           // descriptor pairs tried as alignments
constexpr double kPairDist = 14;                       // aligned minutiae this close pair up
constexpr double kPairAngle = 30 * kPi / 180;
constexpr float kMinPairSim = 0.15f;  // weaker descriptor pairs are ignored
constexpr int kScoreMinCount = 20;    // small prints are scored as if this large
constexpr double kScoreScale = 400;   // puts the decision at 10

// fmod keeps the sign of a - b, so its result lies in (-2π, 2π) and one fold brings it into range;
// for example a - b = 3π/2 folds to -π/2.
double angleDiff(double a, double b) {  // -π..π
    double d = std::fmod(a - b, 2 * kPi);
    if (d > kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    return d;
}

// Counts the cells whose centre lies within kRadius of the descriptor's centre, computed once.
// Centres sit at ±7, ±21 … ±63 pixels, and 80 of the 100 qualify (rows of 4, 8, 8, 10 and 10 cells
// on each half). This is the cell count of a descriptor lying wholly inside a print.
int cellsInCircle() {
    static const int n = [] {
        int c = 0;
        for (int i = 0; i < kCellsPerSide; ++i)
            for (int j = 0; j < kCellsPerSide; ++j) {
                const double u = (i + 0.5) * kCell - kRadius, v = (j + 0.5) * kCell - kRadius;
                if (u * u + v * v <= kRadius * kRadius) ++c;
            }
        return c;
    }();
    return n;
}

// Total set bits of a descriptor; the constructor requires at least two before a minutia counts as
// usable.
template <size_t N>
int popcount(const std::array<uint64_t, N>& a) {
    int c = 0;
    for (uint64_t w : a) c += std::popcount(w);
    return c;
}

}  // namespace

bool PreparedTemplate::insideArea(float x, float y, float margin) const {
    // False whenever the hull has fewer than three corners, which happens with fewer than three
    // distinct minutiae or all of them on one line; such a print has no area, so none of its
    // descriptor cells is valid.
    if (hull_.size() < 3) return false;
    // Inside the hull widened by margin: inside every edge's half-plane, moved out by margin.
    for (size_t i = 0; i < hull_.size(); ++i) {
        const Point& p = hull_[i];
        const Point& q = hull_[(i + 1) % hull_.size()];
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double len = std::hypot(ex, ey);
        // Repeated corners give zero-length edges, which bound nothing and would divide by zero.
        if (len < 1e-6) continue;
        // Hull is counter-clockwise: inside is to the left.
        const double cross = (ex * (y - p.y) - ey * (x - p.x)) / len;
        // cross is the signed distance from the edge's line, positive inside; a point may lie up
        // to margin pixels outside each edge and still count.
        if (cross < -margin) return false;
    }
    return true;
}

// Builds everything matchEvidence needs, so that a comparison does no geometry of its own beyond
// one rotation per anchor.
PreparedTemplate::PreparedTemplate(const Features& f) : m_(f.minutiae), width_(f.width), height_(f.height) {
    const int n = int(m_.size());
    // Convex hull (monotone chain), counter-clockwise in image coordinates seen as y-up.
    std::vector<Point> pts;
    for (const auto& m : m_) pts.push_back({m.x, m.y});
    std::sort(pts.begin(), pts.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain pops every point that makes no left turn (cross ≤ 0), so collinear points are
    // dropped. The lower and upper chains both end on the first point, and resize(k - 1) removes
    // that repeat.
    if (pts.size() >= 3) {
        std::vector<Point> h(2 * pts.size());
        size_t k = 0;
        auto cross = [](const Point& o, const Point& a, const Point& b) {
            return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
        };
        for (size_t i = 0; i < pts.size(); ++i) {
            while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
            h[k++] = pts[i];
        }
        for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
            while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
            h[k++] = pts[i - 1];
        }
        h.resize(k - 1);
        hull_ = h;
    }

    bits_.assign(size_t(n), Bits{});
    valid_.assign(size_t(n), Bits{});
    usable_.assign(size_t(n), 0);
    for (const auto& m : m_) {
        cos_.push_back(std::cos(m.angle));
        sin_.push_back(std::sin(m.angle));
    }
    // With six bins the centres are -5π/6, -π/2, -π/6, π/6, π/2 and 5π/6, each spanning π/3.
    const double dirCentre0 = -kPi + kPi / kDirBins;  // centre of the first direction bin
    for (int i = 0; i < n; ++i) {
        const Minutia& a = m_[size_t(i)];
        const double c = std::cos(a.angle), s = std::sin(a.angle);
        std::vector<int> near;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const double dx = m_[size_t(j)].x - a.x, dy = m_[size_t(j)].y - a.y;
            // Only neighbours within kRadius + 3σ = 89.5 pixels can reach a cell at the
            // descriptor's rim, so only they are tested per cell.
            if (dx * dx + dy * dy <= (kRadius + 3 * kSigmaS) * (kRadius + 3 * kSigmaS)) near.push_back(j);
        }
        int validCells = 0;
        for (int ci = 0; ci < kCellsPerSide; ++ci) {
            for (int cj = 0; cj < kCellsPerSide; ++cj) {
                const double u = (ci + 0.5) * kCell - kRadius, v = (cj + 0.5) * kCell - kRadius;
                if (u * u + v * v > kRadius * kRadius) continue;
                // Cell centre in image coordinates, in the minutia's own frame.
                const double px = a.x + c * u - s * v, py = a.y + s * u + c * v;
                // Cells off the image or outside the print's widened hull stay invalid because the
                // descriptor says nothing there; matchEvidence only compares bits that both prints
                // mark valid.
                if (px < 0 || py < 0 || px >= width_ || py >= height_ ||
                    !insideArea(float(px), float(py), float(kAreaMargin)))
                    continue;
                ++validCells;
                const int cell = ci * kCellsPerSide + cj;
                double sum[kDirBins] = {};
                for (int j : near) {
                    const Minutia& b = m_[size_t(j)];
                    const double dx = b.x - px, dy = b.y - py;
                    const double d2 = dx * dx + dy * dy;
                    // Beyond 3σ = 19.5 pixels a neighbour's Gaussian weight is about 1% or less,
                    // so it is skipped.
                    if (d2 > 9 * kSigmaS * kSigmaS) continue;
                    const double gs = std::exp(-d2 / (2 * kSigmaS * kSigmaS));
                    // Each neighbour votes into every direction bin by how close its direction,
                    // relative to this minutia's, lies to the bin centre, weighted by its distance
                    // from the cell centre.
                    const double rel = angleDiff(b.angle, a.angle);
                    for (int k = 0; k < kDirBins; ++k) {
                        const double dd = angleDiff(rel, dirCentre0 + k * 2 * kPi / kDirBins);
                        sum[k] += gs * std::exp(-dd * dd / (2 * kSigmaD * kSigmaD));
                    }
                }
                for (int k = 0; k < kDirBins; ++k) {
                    // Bit cell × 6 + k lies in word bit / 64; the largest, 599, is bit 23 of word
                    // 9, the last of the 10 words.
                    const int bit = cell * kDirBins + k;
                    valid_[size_t(i)][size_t(bit / 64)] |= uint64_t(1) << (bit % 64);
                    if (sum[k] >= kBitOn) bits_[size_t(i)][size_t(bit / 64)] |= uint64_t(1) << (bit % 64);
                }
            }
        }
        // A minutia is usable only when at least 55% of the circle's cells (44 of 80) lie in the
        // print, it has two or more neighbours and its descriptor sets at least two bits. Unusable
        // minutiae never enter a comparison.
        usable_[size_t(i)] =
            validCells >= kMinCommonCells * cellsInCircle() && near.size() >= 2 && popcount(bits_[size_t(i)]) >= 2;
    }
}

// The descriptor comparisons are popcounts: use the processor's instruction where it has one.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("popcnt", "default")))
#endif
MatchEvidence
matchEvidence(const PreparedTemplate& A, const PreparedTemplate& B) {
    // Returns zero evidence when either print has fewer than two minutiae or when no candidate
    // pair survives.
    MatchEvidence ev;
    const int na = A.size(), nb = B.size();
    if (na < 2 || nb < 2) return ev;
    // 44 cells × 6 bins = 264 bits that both descriptors must mark valid before their similarity
    // is trusted.
    const int minCommonBits = int(kMinCommonCells * cellsInCircle() * kDirBins);
    // cos 70° ≈ 0.34: pairs whose directions differ by more than this are skipped before any
    // popcount.
    const float cosMaxRot = float(std::cos(kMaxRotation));
    const float cosPairAngle = float(std::cos(kPairAngle));

    // Descriptor similarity of every pair that could be one minutia; the weak ones
    // are left out, they would add next to nothing.
    struct Cand {
        float s;
        int i, j;
    };
    std::vector<Cand> cands;
    cands.reserve(size_t(na) * 4);
    for (int i = 0; i < na; ++i) {
        if (!A.usable_[size_t(i)]) continue;
        const auto& ba = A.bits_[size_t(i)];
        const auto& va = A.valid_[size_t(i)];
        for (int j = 0; j < nb; ++j) {
            if (!B.usable_[size_t(j)]) continue;
            if (A.cos_[size_t(i)] * B.cos_[size_t(j)] + A.sin_[size_t(i)] * B.sin_[size_t(j)] < cosMaxRot) continue;
            const auto& bb = B.bits_[size_t(j)];
            const auto& vb = B.valid_[size_t(j)];
            int common = 0, x = 0, den = 0;
            // Only bits valid in both prints are compared, and s = 1 - x / den is the overlap of
            // the set bits. For example, with 10 set bits each and 8 shared, x = 4, den = 20 and s
            // = 0.8.
            for (int w = 0; w < kDescWords; ++w) {
                const uint64_t mask = va[size_t(w)] & vb[size_t(w)];
                const uint64_t ca = ba[size_t(w)] & mask, cb = bb[size_t(w)] & mask;
                common += std::popcount(mask);
                x += std::popcount(ca ^ cb);
                den += std::popcount(ca) + std::popcount(cb);
            }
            // den == 0 means neither descriptor has a set bit in the shared area, which would
            // divide by zero.
            if (common < minCommonBits || den == 0) continue;
            const float s = 1.f - float(x) / float(den);
            if (s >= kMinPairSim) cands.push_back({s, i, j});
        }
    }
    if (cands.empty()) return ev;
    // partial_sort moves the ten most similar candidates, or all of them if there are fewer, to
    // the front; the rest stay unordered and are still used as pair candidates.
    const int anchors = std::min<int>(kAnchors, int(cands.size()));
    std::partial_sort(cands.begin(), cands.begin() + anchors, cands.end(),
                      [](const Cand& p, const Cand& q) { return p.s > q.s; });

    // Each strong pair, tried as the alignment of the whole prints: the pairs that
    // then coincide in place and direction count, each minutia once.
    struct Pair {
        float d;
        float s;
        int k, l;
    };
    std::vector<Pair> pairs;
    pairs.reserve(cands.size());
    std::vector<uint8_t> usedA(static_cast<size_t>(na)), usedB(static_cast<size_t>(nb));
    for (int t = 0; t < anchors; ++t) {
        const Cand c = cands[size_t(t)];
        const Minutia& a = A.m_[size_t(c.i)];
        const Minutia& b = B.m_[size_t(c.j)];
        // Rotation from A to B.
        const float cr = A.cos_[size_t(c.i)] * B.cos_[size_t(c.j)] + A.sin_[size_t(c.i)] * B.sin_[size_t(c.j)];
        // cr and sr are the cosine and sine of b's direction minus a's, taken from the
        // angle-difference identities.
        const float sr = A.cos_[size_t(c.i)] * B.sin_[size_t(c.j)] - A.sin_[size_t(c.i)] * B.cos_[size_t(c.j)];
        pairs.clear();
        for (const Cand& p : cands) {
            const Minutia& ma = A.m_[size_t(p.i)];
            const Minutia& mb = B.m_[size_t(p.j)];
            const float dx = ma.x - a.x, dy = ma.y - a.y;
            // ma's offset from anchor a is rotated and placed at b, then mb's position is
            // subtracted: this is ma's misfit under this alignment.
            const float ex = b.x + cr * dx - sr * dy - mb.x, ey = b.y + sr * dx + cr * dy - mb.y;
            const float d2 = ex * ex + ey * ey;
            if (d2 > float(kPairDist * kPairDist)) continue;
            // Direction of ma turned by the rotation, against mb's.
            const float ac = A.cos_[size_t(p.i)] * cr - A.sin_[size_t(p.i)] * sr;
            const float as = A.sin_[size_t(p.i)] * cr + A.cos_[size_t(p.i)] * sr;
            if (ac * B.cos_[size_t(p.j)] + as * B.sin_[size_t(p.j)] < cosPairAngle) continue;
            pairs.push_back({d2, p.s, p.i, p.j});
        }
        // The closest pairs claim their minutiae first; later pairs that share a minutia of either
        // print are skipped, so each minutia pairs at most once per alignment.
        std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) { return p.d < q.d; });
        std::fill(usedA.begin(), usedA.end(), 0);
        std::fill(usedB.begin(), usedB.end(), 0);
        int m = 0;
        double ssum = 0;
        for (const Pair& p : pairs) {
            if (usedA[size_t(p.k)] || usedB[size_t(p.l)]) continue;
            usedA[size_t(p.k)] = usedB[size_t(p.l)] = 1;
            ++m;
            ssum += p.s;
        }
        // Alignments are ranked by summed similarity, not by count; paired always comes from the
        // same winning alignment.
        if (ssum > ev.similarity) {
            ev.paired = m;
            ev.similarity = ssum;
        }
    }
    return ev;
}

int matchScore(const PreparedTemplate& a, const PreparedTemplate& b) {
    const MatchEvidence ev = matchEvidence(a, b);
    // Sizes below 20 count as 20, so small prints cannot score high from a few pairs. For example,
    // two prints of 30 minutiae with summed similarity 6 score round(400 × 36 / 900) = 16; with at
    // most 20 minutiae each, the score is round(s²) and reaches 10 at s ≈ 3.2.
    const double na = std::max(a.size(), kScoreMinCount), nb = std::max(b.size(), kScoreMinCount);
    return int(std::lround(kScoreScale * ev.similarity * ev.similarity / (na * nb)));
}

}  // namespace fp
