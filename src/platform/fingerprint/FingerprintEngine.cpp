/*
 * Turns a FingerSensor's presses into fingerprint templates. onPress extracts features from each
 * image: during an enrolment started by beginEnroll it collects good presses until finishEnroll
 * picks one, and otherwise it emits a good press as a captured template. Templates are compared
 * one to one, or loaded into numbered caches that identify searches, in parallel slices when
 * large. initialise opens the sensor, creating a LibfprintSensor when none was set.
 */
#include "platform/fingerprint/FingerprintEngine.h"

#include <QPainter>
#include <algorithm>
#include <thread>

#include "platform/fingerprint/LibfprintSensor.h"

namespace fp {

FingerprintEngine::FingerprintEngine(QObject* parent) : QObject(parent) {}

FingerprintEngine::~FingerprintEngine() {
    if (sensor_) sensor_->close();
}

void FingerprintEngine::setSensor(FingerSensor* sensor) {
    if (sensor_ == sensor) return;
    // The engine owns its sensor: the previous one is deleted, and the new one becomes a child
    // object. Passing the current sensor again returns early so it is not deleted.
    delete sensor_;
    sensor_ = sensor;
    if (sensor_) {
        sensor_->setParent(this);
        connect(sensor_, &FingerSensor::pressed, this, &FingerprintEngine::onPress);
        // An unreadable press still tells the user how the finger lay.
        connect(sensor_, &FingerSensor::pressFailed, this, [this] { emit quality(QualityUnreadable); });
    }
}

int FingerprintEngine::initialise() {
    if (!sensor_) setSensor(new LibfprintSensor);
    enrolling_ = false;
    presses_.clear();
    // Enrolment state is reset even when opening fails.
    if (!sensor_->open(sensorIndex_)) return NoSensor;
    return Ready;
}

bool FingerprintEngine::isInitialised() const { return sensor_ && sensor_->isOpen(); }

void FingerprintEngine::beginEnroll() {
    enrolling_ = true;
    pressesNeeded_ = enrollCount_;
    presses_.clear();
}

void FingerprintEngine::cancelEnroll() {
    enrolling_ = false;
    presses_.clear();
}

void FingerprintEngine::onPress(const QImage& image) {
    // lastImage_ keeps the grey image for drawImage.
    lastImage_ = image.convertToFormat(QImage::Format_Grayscale8);
    Features f = extractFeatures(lastImage_);
    const bool good = f.quality == QualityGood;
    // A press belongs to the enrolment it arrived in, even when a listener of the
    // signals below ends that enrolment: it is then neither counted nor captured.
    const bool enrolPress = good && enrolling_;
    if (enrolPress) {
        presses_.push_back(f);
        --pressesNeeded_;
    }
    emit quality(good ? 0 : f.quality);
    emit imageTaken();
    if (!good) return;
    if (enrolPress) {
        // enrolling_ is checked again because a listener of the signals above may have cancelled
        // the enrolment.
        if (enrolling_ && pressesNeeded_ <= 0) finishEnroll();
        return;
    }
    templateText_ = encodeTemplate(f);
    emit captured(true, templateText_);
}

void FingerprintEngine::finishEnroll() {
    enrolling_ = false;
    // Every press must be of the one finger; the template is the press that agrees
    // best with the others.
    std::vector<PreparedTemplate> prepared;
    for (const auto& p : presses_) prepared.emplace_back(p);
    const size_t n = prepared.size();
    size_t best = 0;
    long bestSum = -1;
    bool consistent = true;
    // Each press is scored against every other. Any pair below oneToOneThreshold_ fails the
    // enrolment, and on equal sums the earlier press wins.
    for (size_t i = 0; i < n; ++i) {
        long sum = 0;
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const int s = matchScore(prepared[i], prepared[j]);
            if (s < oneToOneThreshold_) consistent = false;
            sum += s;
        }
        if (sum > bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    // An enrolment with no presses fails.
    const bool ok = consistent && n > 0;
    if (ok) templateText_ = encodeTemplate(presses_[best]);
    presses_.clear();
    emit enrollFinished(ok, ok ? templateText_ : QString());
}

int FingerprintEngine::compareScore(const QString& a, const QString& b) const {
    const auto fa = decodeTemplate(a), fb = decodeTemplate(b);
    // A template that does not decode scores 0.
    if (!fa || !fb) return 0;
    return matchScore(PreparedTemplate(*fa), PreparedTemplate(*fb));
}

bool FingerprintEngine::compare(const QString& storedTemplate, const QString& capturedTemplate) const {
    return compareScore(storedTemplate, capturedTemplate) >= oneToOneThreshold_;
}

int FingerprintEngine::createCache() {
    // Handles count up from nextHandle_ and are never reused.
    const int h = nextHandle_++;
    caches_.insert(h, std::make_shared<std::vector<Entry>>());
    return h;
}

void FingerprintEngine::freeCache(int handle) { caches_.remove(handle); }

int FingerprintEngine::cacheSize(int handle) const {
    const auto c = caches_.value(handle);
    return c ? int(c->size()) : 0;
}

bool FingerprintEngine::addToCache(int handle, int id, const QString& templateText) {
    const auto c = caches_.value(handle);
    if (!c) return false;
    const auto f = decodeTemplate(templateText);
    if (!f) return false;
    c->push_back({id, PreparedTemplate(*f)});
    return true;
}

int FingerprintEngine::identify(int handle, const QString& templateText, int* score, int* processed) const {
    if (score) *score = 0;
    if (processed) *processed = 0;
    const auto c = caches_.value(handle);
    const auto f = decodeTemplate(templateText);
    // No match gives -1, with score and processed left at 0.
    if (!c || !f || c->empty()) return -1;
    const PreparedTemplate probe(*f);
    const std::vector<Entry>& entries = *c;

    // Large caches are searched in parallel slices; the first best entry wins.
    struct Best {
        int score = -1;
        size_t index = 0;
    };
    const size_t n = entries.size();
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    // Fewer than 512 entries are searched on the calling thread; otherwise there is one slice per
    // hardware thread, at most 16. With n = 1000 and 4 slices, the bounds are 0, 250, 500, 750,
    // 1000.
    const size_t slices = n < 512 ? 1 : std::min<size_t>(hw, 16);
    std::vector<Best> best(slices);
    auto run = [&](size_t s) {
        const size_t from = n * s / slices, to = n * (s + 1) / slices;
        for (size_t i = from; i < to; ++i) {
            const int sc = matchScore(probe, entries[i].tmpl);
            // Each slice writes only its own best[s], and the strict > keeps a slice's earliest
            // top score.
            if (sc > best[s].score) best[s] = {sc, i};
        }
    };
    if (slices == 1) {
        run(0);
    } else {
        std::vector<std::thread> threads;
        for (size_t s = 1; s < slices; ++s) threads.emplace_back(run, s);
        // Slice 0 runs on the calling thread while the others work.
        run(0);
        for (auto& t : threads) t.join();
    }
    Best top;
    for (const Best& b : best)
        if (b.score > top.score) top = b;
    if (score) *score = std::max(0, top.score);
    if (processed) *processed = int(n);
    // Identification uses threshold_; compare uses oneToOneThreshold_.
    return top.score >= threshold_ ? entries[top.index].id : -1;
}

void FingerprintEngine::drawImage(QPainter& painter, const QRect& target) const {
    if (lastImage_.isNull()) return;
    painter.drawImage(target, lastImage_);
}

}  // namespace fp
