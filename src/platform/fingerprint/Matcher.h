#pragma once
// Our minutiae matcher. Each minutia gets a local descriptor: a bit cylinder of
// which neighbours lie where around it and how they point, relative to its own
// position and direction, so shifts and rotations of the finger do not change it.
// Two prints are compared by the best-matching descriptor pairs, each tried as the
// alignment of the whole prints; the score grows with the descriptor similarity of
// the minutiae that then coincide in place and direction, against both prints' sizes.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/fingerprint/Minutiae.h"

namespace fp {

inline constexpr int kCellsPerSide = 10;
inline constexpr int kDirBins = 6;
inline constexpr int kDescWords = (kCellsPerSide * kCellsPerSide * kDirBins + 63) / 64;

class PreparedTemplate {
public:
    PreparedTemplate() = default;
    explicit PreparedTemplate(const Features& f);

    int size() const { return int(m_.size()); }
    bool empty() const { return m_.empty(); }

private:
    friend struct MatchEvidence matchEvidence(const PreparedTemplate& a, const PreparedTemplate& b);
    using Bits = std::array<uint64_t, kDescWords>;
    struct Point {
        float x, y;
    };
    bool insideArea(float x, float y, float margin) const;

    std::vector<Minutia> m_;
    std::vector<Bits> bits_;   // descriptor bits
    std::vector<Bits> valid_;  // which bits lie inside this print's area
    std::vector<uint8_t> usable_;
    std::vector<float> cos_, sin_;
    std::vector<Point> hull_;  // convex hull of the minutiae
    int width_ = 0, height_ = 0;
};

// What a comparison found under the best alignment: the minutiae paired and their
// summed descriptor similarity.
struct MatchEvidence {
    int paired = 0;
    double similarity = 0;
};
MatchEvidence matchEvidence(const PreparedTemplate& a, const PreparedTemplate& b);

// Similarity of two prints: 0 for unrelated fingers, growing with the evidence of
// one finger; the engine's thresholds (10) sit on this scale.
int matchScore(const PreparedTemplate& a, const PreparedTemplate& b);

}  // namespace fp
