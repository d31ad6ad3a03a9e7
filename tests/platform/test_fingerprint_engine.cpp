// The fingerprint engine on libfprint's virtual image device, fed with synthetic fingers.
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <memory>

#include "platform/fingerprint/FingerprintEngine.h"
#include "platform/fingerprint/Minutiae.h"
#include "support/FingerSynth.h"
#include "support/VirtualFinger.h"

// Registers CaptureOptions so that addColumn and QFETCH can carry it in the oneToOne rows.
Q_DECLARE_METATYPE(fp::CaptureOptions)

using fp::CaptureOptions;
using fp::FingerprintEngine;
using fp::FingerSynth;

// init gives every test function a fresh sensor and an initialised engine, and cleanup destroys
// them. The synthetic fingers, though, live as long as the test object.
class TestFingerprintEngine : public QObject {
    Q_OBJECT

    std::map<int, std::unique_ptr<FingerSynth>> fingers_;
    // Created before the engine in init and destroyed after it in cleanup, so the engine never
    // outlives the sensor it reads.
    std::unique_ptr<VirtualFinger> sensor_;
    std::unique_ptr<FingerprintEngine> engine_;

    // Creates each finger lazily, seeded with its number, and keeps it. The same number therefore
    // gives the same synthetic finger in every test.
    const FingerSynth& finger(int n) {
        auto& f = fingers_[n];
        if (!f) f = std::make_unique<FingerSynth>(quint32(n));
        return *f;
    }
    // The capture number seeds the press, so pressOf(5, 10) and pressOf(5, 11) are two different
    // presses of one finger.
    QImage pressOf(int fingerNo, int captureNo, const CaptureOptions& o = {}) {
        return finger(fingerNo).capture(quint32(captureNo), o);
    }
    // Presses an image and waits until the engine has judged it.
    void press(const QImage& img) {
        // The spy exists before the press, so a quality signal emitted at once is not missed. If
        // the wait of up to 10 s fails, the QVERIFY returns only from this helper and the calling
        // test goes on.
        QSignalSpy quality(engine_.get(), &FingerprintEngine::quality);
        QVERIFY(sensor_->press(img));
        QVERIFY(quality.wait(10000));
    }
    // A capture's template, outside an enrolment.
    QString capture(const QImage& img) {
        // The template is the second argument of captured. The result is empty when the press gave
        // no capture, as with a poor press or one taken by an enrolment.
        QSignalSpy cap(engine_.get(), &FingerprintEngine::captured);
        press(img);
        if (cap.isEmpty()) return QString();
        return cap.first().at(1).toString();
    }
    // Uses three consecutive captures starting at firstCapture, so enrol(6, 4) presses captures 4
    // to 6, unlike enrol(6) with 1 to 3. It returns a template only if exactly one enrollFinished
    // arrived and it reported success.
    QString enrol(int fingerNo, int firstCapture = 1) {
        QSignalSpy done(engine_.get(), &FingerprintEngine::enrollFinished);
        engine_->beginEnroll();
        for (int i = 0; i < 3; ++i) press(pressOf(fingerNo, firstCapture + i));
        if (done.size() != 1 || !done.first().at(0).toBool()) return QString();
        return done.first().at(1).toString();
    }

private slots:
    // init has already run for this test, so the fixture's engine is initialised. A second engine
    // made after FP_VIRTUAL_IMAGE, libfprint's virtual image device variable, is unset finds no
    // sensor and must report a nonzero code.
    void noSensorFailsInitialisation() {
        qunsetenv("FP_VIRTUAL_IMAGE");
        FingerprintEngine e;
        QVERIFY(e.initialise() != 0);
        QVERIFY(!e.isInitialised());
    }

    void init() {
        sensor_ = std::make_unique<VirtualFinger>();
        engine_ = std::make_unique<FingerprintEngine>();
        QCOMPARE(engine_->initialise(), 0);
        QVERIFY(engine_->isInitialised());
    }
    void cleanup() {
        engine_.reset();
        sensor_.reset();
    }

    void enrolmentTakesThreePresses() {
        QSignalSpy quality(engine_.get(), &FingerprintEngine::quality);
        QSignalSpy done(engine_.get(), &FingerprintEngine::enrollFinished);
        QSignalSpy cap(engine_.get(), &FingerprintEngine::captured);
        engine_->beginEnroll();
        QVERIFY(engine_->isEnrolling());
        QCOMPARE(engine_->pressesNeeded(), 3);
        QList<int> needed;
        // The lambda runs at each quality emission and reads the count after that press was
        // counted, so three good presses record 2, 1, 0.
        connect(engine_.get(), &FingerprintEngine::quality, this, [&] { needed << engine_->pressesNeeded(); });
        for (int i = 1; i <= 3; ++i) press(pressOf(1, i));
        QCOMPARE(needed, (QList<int>{2, 1, 0}));
        QCOMPARE(quality.size(), 3);
        // Code 0 is the quality of a good press.
        for (const auto& q : quality) QCOMPARE(q.at(0).toInt(), 0);
        QCOMPARE(done.size(), 1);
        QVERIFY(done.first().at(0).toBool());
        const QString tmpl = done.first().at(1).toString();
        QCOMPARE(engine_->templateText(), tmpl);
        QVERIFY(fp::decodeTemplate(tmpl).has_value());
        QVERIFY(!engine_->isEnrolling());
        QVERIFY(cap.isEmpty());  // presses of an enrolment are no captures
        QCOMPARE(engine_->imageWidth(), 260);
        QCOMPARE(engine_->imageHeight(), 300);
    }

    // Two presses of finger 2 and then one of finger 3: the enrolment must still end once, with
    // failure.
    void enrolmentOfMixedFingersFails() {
        QSignalSpy done(engine_.get(), &FingerprintEngine::enrollFinished);
        engine_->beginEnroll();
        press(pressOf(2, 1));
        press(pressOf(2, 2));
        press(pressOf(3, 1));
        QCOMPARE(done.size(), 1);
        QVERIFY(!done.first().at(0).toBool());
    }

    void cancelledEnrolmentCapturesAgain() {
        QSignalSpy done(engine_.get(), &FingerprintEngine::enrollFinished);
        engine_->beginEnroll();
        press(pressOf(1, 1));
        // After a cancel the count drops to 0, the next press becomes an ordinary capture, and no
        // enrollFinished is ever sent.
        engine_->cancelEnroll();
        QVERIFY(!engine_->isEnrolling());
        QCOMPARE(engine_->pressesNeeded(), 0);
        QVERIFY(!capture(pressOf(1, 2)).isEmpty());
        QVERIFY(done.isEmpty());
    }

    // A window that ends the enrolment as it hears of a press: the press is neither
    // captured (its features went to the enrolment) nor finishes anything.
    void enrolmentEndedByAListenerTakesThePress() {
        QSignalSpy done(engine_.get(), &FingerprintEngine::enrollFinished);
        QSignalSpy cap(engine_.get(), &FingerprintEngine::captured);
        engine_->beginEnroll();
        const auto stop =
            connect(engine_.get(), &FingerprintEngine::quality, engine_.get(), [this] { engine_->cancelEnroll(); });
        press(pressOf(1, 1));
        // Disconnected before the next press, so the later capture is not handed to the cancelling
        // handler.
        disconnect(stop);
        QVERIFY(!engine_->isEnrolling());
        QVERIFY(cap.isEmpty());
        QVERIFY(done.isEmpty());
        QVERIFY(!capture(pressOf(1, 2)).isEmpty());
    }

    // Each row is a press that must be rejected, paired with the quality code expected for it.
    void poorPressesReportTheirQuality_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("code");
        QImage blank(260, 300, QImage::Format_Grayscale8);
        blank.fill(230);
        // libfprint itself finds nothing on an empty sensor.
        QTest::newRow("blank") << blank << int(fp::QualityUnreadable);
        // Contrast 0.05 leaves ridges too faint for a finger to be found.
        CaptureOptions faint;
        faint.contrast = 0.05;
        QTest::newRow("faint") << pressOf(4, 1, faint) << int(fp::QualityNoFinger);
        // A fingertip barely touching a corner of the sensor.
        QImage edge = blank.copy();
        QPainter p(&edge);
        // Copies a 150 by 120 corner of a real press into the top left of the blank image.
        p.drawImage(QPoint(0, 0), pressOf(4, 2).copy(0, 0, 150, 120));
        p.end();
        QTest::newRow("edge only") << edge << int(fp::QualityNoFinger);
        // Straight ridges with one break: two minutiae only.
        QImage straight(260, 300, QImage::Format_Grayscale8);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 260; ++x) {
                // Rows where y % 9 is below 4 are ridge, so each band of 9 rows has 4 dark ones.
                // In band 16 (rows 144 to 147), x from 121 to 139 is left light. That makes the
                // break and its two ridge endings: for example y = 145 gives 145 / 9 = 16 and 145
                // % 9 = 1.
                const bool ridge = (y % 9) < 4 && !(y / 9 == 16 && x > 120 && x < 140);
                straight.setPixel(x, y, ridge ? 0x404040 : 0xe0e0e0);
            }
        QTest::newRow("too few features") << straight << int(fp::QualityFewFeatures);
    }
    // A poor press during an enrolment emits one quality signal with its code, captures nothing
    // and finishes nothing.
    void poorPressesReportTheirQuality() {
        QFETCH(QImage, image);
        QFETCH(int, code);
        QSignalSpy quality(engine_.get(), &FingerprintEngine::quality);
        QSignalSpy cap(engine_.get(), &FingerprintEngine::captured);
        QSignalSpy done(engine_.get(), &FingerprintEngine::enrollFinished);
        engine_->beginEnroll();
        press(image);
        QCOMPARE(quality.size(), 1);
        QCOMPARE(quality.first().at(0).toInt(), code);
        QVERIFY(cap.isEmpty());
        QCOMPARE(engine_->pressesNeeded(), 3);  // a poor press does not count
        QVERIFY(done.isEmpty());
    }

    // Finger 5 is enrolled. Its probes vary by shift alone (up to 45), mostly by rotation (up to
    // 35 with a shift of 5), by noise and dropouts, or by a 200 by 220 image. Fingers 6 to 8 must
    // never match it.
    void oneToOne_data() {
        QTest::addColumn<int>("probeFinger");
        QTest::addColumn<CaptureOptions>("options");
        QTest::addColumn<bool>("same");
        CaptureOptions o;
        CaptureOptions shifted = o;
        shifted.maxShift = 45;
        shifted.maxRotation = 0;
        CaptureOptions rotated = o;
        rotated.maxShift = 5;
        rotated.maxRotation = 35;
        CaptureOptions noisy = o;
        noisy.noise = 30;
        noisy.dropouts = 4;
        CaptureOptions small = o;
        small.width = 200;
        small.height = 220;
        QTest::newRow("same finger") << 5 << o << true;
        QTest::newRow("same finger, shifted") << 5 << shifted << true;
        QTest::newRow("same finger, rotated") << 5 << rotated << true;
        QTest::newRow("same finger, noisy and patchy") << 5 << noisy << true;
        QTest::newRow("same finger, small window") << 5 << small << true;
        QTest::newRow("other finger") << 6 << o << false;
        QTest::newRow("other finger, rotated") << 7 << rotated << false;
        QTest::newRow("other finger, noisy") << 8 << noisy << false;
    }
    void oneToOne() {
        QFETCH(int, probeFinger);
        QFETCH(CaptureOptions, options);
        QFETCH(bool, same);
        const QString stored = enrol(5);
        QVERIFY(!stored.isEmpty());
        // Captures 10 to 12 are never part of the enrolment's captures 1 to 3. Each capture also
        // becomes the engine's templateText.
        for (int c = 10; c < 13; ++c) {
            const QString probe = capture(pressOf(probeFinger, c, options));
            QVERIFY(!probe.isEmpty());
            QCOMPARE(engine_->templateText(), probe);
            QCOMPARE(engine_->compare(stored, probe), same);
            // The score is checked against oneToOneThreshold, which belongs to compare, and not
            // against threshold, which identify uses.
            if (same) QVERIFY(engine_->compareScore(stored, probe) >= engine_->oneToOneThreshold());
        }
    }

    void badTemplateTextsNeverMatch_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("no template") << QString("hello");
        QTest::newRow("other version") << QString("HF9:AAAA");
        QTest::newRow("cut short") << QString("HF1:AQEB");
    }
    // A bad text must fail in either argument position, be refused by the cache, leave the cache
    // empty and identify as -1.
    void badTemplateTextsNeverMatch() {
        QFETCH(QString, text);
        const QString good = capture(pressOf(1, 5));
        QVERIFY(!engine_->compare(text, good));
        QVERIFY(!engine_->compare(good, text));
        const int h = engine_->createCache();
        QVERIFY(!engine_->addToCache(h, 1, text));
        QCOMPARE(engine_->cacheSize(h), 0);
        QCOMPARE(engine_->identify(h, text), -1);
    }

    // Seven entries: fingers 1 to 6 under ids 101 to 106, plus finger 6 again from captures 4 to 6
    // under id 206.
    void identificationAgainstCache() {
        const int h = engine_->createCache();
        QCOMPARE(engine_->identify(h, capture(pressOf(1, 20))), -1);  // empty cache
        // Fingers 1..6 enrolled under ids 101..106, the last one twice.
        for (int f = 1; f <= 6; ++f) QVERIFY(engine_->addToCache(h, 100 + f, enrol(f)));
        QVERIFY(engine_->addToCache(h, 206, enrol(6, 4)));
        QCOMPARE(engine_->cacheSize(h), 7);
        for (int f = 1; f <= 5; ++f) {
            CaptureOptions o;
            o.maxRotation = 30;
            int score = -1, processed = -1;
            const int id = engine_->identify(h, capture(pressOf(f, 30 + f, o)), &score, &processed);
            QCOMPARE(id, 100 + f);
            QVERIFY(score >= engine_->threshold());
            // A processed count of 7 means identify examined every entry before returning the best
            // one.
            QCOMPARE(processed, 7);
        }
        const int six = engine_->identify(h, capture(pressOf(6, 40)));
        // Finger 6 is in the cache twice, so either id is a correct answer.
        QVERIFY(six == 106 || six == 206);
        int score = -1;
        QCOMPARE(engine_->identify(h, capture(pressOf(9, 1)), &score), -1);  // never enrolled
        // The score is written even when nothing matches, and it stays below the identification
        // threshold.
        QVERIFY(score < engine_->threshold());

        // A second cache is separate; a freed cache is gone.
        const int h2 = engine_->createCache();
        QVERIFY(h2 != h);
        QCOMPARE(engine_->identify(h2, capture(pressOf(1, 41))), -1);
        // Freeing one cache leaves h2 in place. Afterwards the freed handle refuses additions and
        // identifies nothing.
        engine_->freeCache(h);
        QVERIFY(!engine_->hasCache(h));
        QVERIFY(!engine_->addToCache(h, 1, enrol(1)));
        QCOMPARE(engine_->identify(h, capture(pressOf(1, 42))), -1);
        engine_->freeCache(h);  // twice: nothing happens
    }

    // The canvas is the image size plus 180 by 60, here 440 by 360. Sampling every fourth pixel
    // gives 110 × 90 = 9900 samples, and more than 100 of them must have a grey level under 100.
    void drawsTheLastImage() {
        capture(pressOf(1, 1));
        QImage canvas(engine_->imageWidth() + 180, engine_->imageHeight() + 60, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        engine_->drawImage(p, canvas.rect());
        p.end();
        int dark = 0;
        for (int y = 0; y < canvas.height(); y += 4)
            for (int x = 0; x < canvas.width(); x += 4)
                if (qGray(canvas.pixel(x, y)) < 100) ++dark;
        QVERIFY(dark > 100);  // ridges are on the canvas
    }
};

QTEST_MAIN(TestFingerprintEngine)
#include "test_fingerprint_engine.moc"
