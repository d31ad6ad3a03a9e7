// Accuracy and speed of the fingerprint engine on synthetic fingers.
//
//   bench_finger [fingers=100] [captures=8] [cache=10000]
//
// Every capture of every finger is compared with every other capture of the same
// finger (false rejects) and the first capture of every finger with every capture
// of every other finger (false accepts), at the engine's threshold. Then the first
// captures of the fingers, with templates of other fingers as filler, make a cache
// of the given size, and the next three captures are identified against it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "BenchKit.h"
#include "platform/fingerprint/FingerprintEngine.h"
#include "platform/fingerprint/Matcher.h"
#include "platform/fingerprint/Minutiae.h"
#include "support/FingerSynth.h"

namespace {

// Features of captures 1..captures of fingers [first, first + count), in parallel.
std::vector<fp::Features> makeFeatures(int first, int count, int captures, double* seconds) {
    // Results are stored finger by finger: finger f, capture c sits at f * captures + c. Slots
    // start at c = 0, but the synthesiser is asked for capture number c + 1. No two threads ever
    // write the same slot.
    std::vector<fp::Features> out(size_t(count) * captures);
    std::atomic<int> next{0};
    QElapsedTimer t;
    t.start();
    auto work = [&] {
        // The atomic counter gives each finger index to exactly one thread. Every thread stops
        // once the counter reaches count.
        for (int f; (f = next++) < count;) {
            const fp::FingerSynth finger(quint32(first + f));
            for (int c = 0; c < captures; ++c)
                out[size_t(f) * captures + c] = fp::extractFeatures(finger.capture(quint32(c + 1)));
        }
    };
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0, so at least one worker is started.
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(work);
    for (auto& th : threads) th.join();
    *seconds = t.elapsed() / 1000.0;
    return out;
}

// A copy of a print as if pressed elsewhere on the sensor: turned and moved.
fp::Features moved(const fp::Features& f, std::mt19937& rng) {
    std::uniform_real_distribution<double> U(-1, 1);
    // The turn is up to ±0.5 radians and the shift up to ±20 on each axis. All three come from the
    // caller's generator, so a fixed seed repeats the same moves.
    const double a = U(rng) * 0.5, dx = U(rng) * 20, dy = U(rng) * 20;
    const double c = std::cos(a), s = std::sin(a), cx = f.width / 2.0, cy = f.height / 2.0;
    fp::Features out = f;
    out.minutiae.clear();
    for (const auto& m : f.minutiae) {
        // Each point is rotated about the image centre and then shifted. The minutia angle is
        // turned by the same amount.
        const double x = cx + c * (m.x - cx) - s * (m.y - cy) + dx;
        const double y = cy + s * (m.x - cx) + c * (m.y - cy) + dy;
        // Minutiae that land outside the image are dropped, so the copy can hold fewer points than
        // the source.
        if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
        out.minutiae.push_back({float(x), float(y), float(m.angle + a)});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least 2 fingers and 2 captures keep both pair counts above zero. The cache is never
    // smaller than the number of fingers, so every enrolled first capture fits.
    const int fingers = argc > 1 ? std::max(2, atoi(argv[1])) : bench::sized(100, 4);
    const int captures = argc > 2 ? std::max(2, atoi(argv[2])) : bench::sized(8, 2);
    const int cacheSize = argc > 3 ? std::max(fingers, atoi(argv[3])) : bench::sized(10000, 50);

    fp::FingerprintEngine engine;
    std::printf("fingerprint engine: %d fingers x %d captures, threshold %d\n", fingers, captures,
                engine.oneToOneThreshold());

    double secs = 0;
    const auto feats = makeFeatures(1, fingers, captures, &secs);
    int poor = 0;
    size_t minutiae = 0;
    for (const auto& f : feats) {
        if (f.quality != fp::QualityGood) ++poor;
        minutiae += f.minutiae.size();
    }
    std::printf("  synthesis and extraction: %.1f s (%.1f ms per capture), %.1f minutiae per capture, %d poor\n", secs,
                secs * 1000 / double(feats.size()), double(minutiae) / double(feats.size()), poor);

    // Each capture is prepared once here, so the timed loops below measure only matchScore.
    std::vector<fp::PreparedTemplate> prepared;
    prepared.reserve(feats.size());
    for (const auto& f : feats) prepared.emplace_back(f);
    const int thr = engine.oneToOneThreshold();

    long genuine = 0, rejects = 0, impostor = 0, accepts = 0;
    int maxImpostor = 0;
    QElapsedTimer t;
    t.start();
    // Each unordered pair of one finger's captures is scored once: fingers * captures * (captures
    // - 1) / 2 pairs. With the defaults that is 100 * 8 * 7 / 2 = 2800.
    for (int f = 0; f < fingers; ++f)
        for (int a = 0; a < captures; ++a)
            for (int b = a + 1; b < captures; ++b) {
                ++genuine;
                if (fp::matchScore(prepared[size_t(f * captures + a)], prepared[size_t(f * captures + b)]) < thr)
                    ++rejects;
            }
    // Only the first capture of finger f is set against all captures of every other finger:
    // fingers * (fingers - 1) * captures pairs. With the defaults that is 100 * 99 * 8 = 79200.
    for (int f = 0; f < fingers; ++f)
        for (int g = 0; g < fingers; ++g) {
            if (g == f) continue;
            for (int b = 0; b < captures; ++b) {
                ++impostor;
                const int s = fp::matchScore(prepared[size_t(f * captures)], prepared[size_t(g * captures + b)]);
                maxImpostor = std::max(maxImpostor, s);
                if (s >= thr) ++accepts;
            }
        }
    // Nanoseconds become microseconds, spread over both loops' comparisons.
    const double perCompare = t.nsecsElapsed() / 1000.0 / double(genuine + impostor);
    const double frr = 100.0 * double(rejects) / double(genuine);
    const double far = 100.0 * double(accepts) / double(impostor);
    std::printf("  false rejects: %ld of %ld genuine pairs = %.2f %% (target < 5 %%)\n", rejects, genuine, frr);
    std::printf("  false accepts: %ld of %ld impostor pairs = %.4f %% (target < 0.1 %%), highest impostor score %d\n",
                accepts, impostor, far, maxImpostor);
    std::printf("  one comparison: %.1f us\n", perCompare);

    // Identification: first captures of the fingers among fillers from other fingers.
    const int fillerFingers = std::min(50, std::max(1, (cacheSize - fingers) / captures));
    // The synthesis time of the fillers overwrites secs and is not printed.
    const auto fillers = makeFeatures(100000, fillerFingers, captures, &secs);
    const int handle = engine.createCache();
    std::vector<int> order;
    std::mt19937 rng(7);
    // k walks the fillers cyclically. The first pass adds them unchanged; later passes add moved
    // copies, so repeats differ. Filler ids start at 100000, clear of the enrolled ids 1..fingers.
    for (int i = 0, k = 0; i < cacheSize - fingers; ++i, ++k) {
        const fp::Features& src = fillers[size_t(k) % fillers.size()];
        engine.addToCache(handle, 100000 + i, fp::encodeTemplate(k < int(fillers.size()) ? src : moved(src, rng)));
    }
    // The first capture of each finger is enrolled under id f + 1. Probes are judged against this
    // id.
    for (int f = 0; f < fingers; ++f) engine.addToCache(handle, f + 1, fp::encodeTemplate(feats[size_t(f * captures)]));
    long probes = 0, right = 0, wrong = 0;
    double worst = 0;
    t.start();
    for (int f = 0; f < fingers; ++f)
        for (int c = 1; c < std::min(captures, 4); ++c) {
            QElapsedTimer one;
            one.start();
            const int id = engine.identify(handle, fp::encodeTemplate(feats[size_t(f * captures + c)]));
            worst = std::max(worst, one.nsecsElapsed() / 1e6);
            ++probes;
            // -1 counts as no match; it is neither right nor wrong.
            if (id == f + 1) ++right;
            else if (id != -1) ++wrong;
        }
    const double perIdentify = t.nsecsElapsed() / 1e6 / double(probes);
    // A finger that is not in the cache: every template is compared.
    const fp::FingerSynth stranger(999999);
    const QString probe = fp::encodeTemplate(fp::extractFeatures(stranger.capture(1)));
    t.start();
    const int strangerId = engine.identify(handle, probe);
    const double strangerMs = t.nsecsElapsed() / 1e6;
    std::printf("  identification against %d templates (%u threads): %.1f ms mean, %.1f ms worst, "
                "%.1f ms for a finger not enrolled (target < 1000 ms)\n",
                engine.cacheSize(handle), std::max(1u, std::thread::hardware_concurrency()), perIdentify, worst,
                strangerMs);
    std::printf("  identified %ld of %ld probes rightly, %ld wrongly, stranger %s\n", right, probes, wrong,
                strangerId == -1 ? "not found" : "FOUND");
    // The verdict is only printed; main returns 0 whatever it is.
    const bool ok = far < 0.1 && frr < 5 && strangerMs < 1000 && perIdentify < 1000;
    std::printf("  %s\n", ok ? "all targets met" : "TARGETS MISSED");
    return 0;
}
