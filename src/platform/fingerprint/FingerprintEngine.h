#pragma once
// The fingerprint engine of the fingerprint windows: a sensor's presses turned into
// quality, image, enrolment and capture events; templates as text; one-to-one
// comparison and one-to-many identification against template caches.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "platform/fingerprint/Matcher.h"
#include "platform/fingerprint/Minutiae.h"

class QPainter;

namespace fp {

class FingerSensor;

class FingerprintEngine : public QObject {
    Q_OBJECT
public:
    explicit FingerprintEngine(QObject* parent = nullptr);
    ~FingerprintEngine() override;

    // Design settings.
    int enrollCount() const { return enrollCount_; }
    void setEnrollCount(int n) { enrollCount_ = qMax(1, n); }
    int sensorIndex() const { return sensorIndex_; }
    void setSensorIndex(int i) { sensorIndex_ = i; }
    int threshold() const { return threshold_; }  // one-to-many
    void setThreshold(int t) { threshold_ = t; }
    int oneToOneThreshold() const { return oneToOneThreshold_; }
    void setOneToOneThreshold(int t) { oneToOneThreshold_ = t; }

    // Uses this sensor in place of libfprint's (the engine takes it over).
    void setSensor(FingerSensor* sensor);

    // Opens the sensor at sensorIndex(): 0 when ready, otherwise a failure code.
    enum InitResult { Ready = 0, NoSensor = 1 };
    int initialise();
    bool isInitialised() const;

    // Enrolment of enrollCount() presses of one finger.
    void beginEnroll();
    bool isEnrolling() const { return enrolling_; }
    void cancelEnroll();
    int pressesNeeded() const { return enrolling_ ? pressesNeeded_ : 0; }

    // Template of the last finished enrolment or capture.
    QString templateText() const { return templateText_; }

    // One-to-one: true when both texts are templates of the same finger.
    bool compare(const QString& storedTemplate, const QString& capturedTemplate) const;
    // Score of the comparison (0 when either text is no template).
    int compareScore(const QString& a, const QString& b) const;

    // Template caches, named by handle.
    int createCache();
    void freeCache(int handle);
    bool hasCache(int handle) const { return caches_.contains(handle); }
    int cacheSize(int handle) const;
    // False when the handle or the template text is unknown.
    bool addToCache(int handle, int id, const QString& templateText);
    // The id of the best template scoring threshold() or more, or -1. score receives
    // the best score found, processed the number of templates compared.
    int identify(int handle, const QString& templateText, int* score = nullptr, int* processed = nullptr) const;

    // The last image.
    int imageWidth() const { return lastImage_.width(); }
    int imageHeight() const { return lastImage_.height(); }
    QImage lastImage() const { return lastImage_; }
    void drawImage(QPainter& painter, const QRect& target) const;

signals:
    void quality(int code);  // 0 = acceptable, otherwise a fault code
    void imageTaken();
    void enrollFinished(bool success, const QString& templateText);
    void captured(bool success, const QString& templateText);

private:
    void onPress(const QImage& image);
    void finishEnroll();

    int enrollCount_ = 3;
    int sensorIndex_ = 0;
    int threshold_ = 10;
    int oneToOneThreshold_ = 10;

    FingerSensor* sensor_ = nullptr;
    bool enrolling_ = false;
    int pressesNeeded_ = 0;
    std::vector<Features> presses_;
    QString templateText_;
    QImage lastImage_;

    struct Entry {
        int id = 0;
        PreparedTemplate tmpl;
    };
    QHash<int, std::shared_ptr<std::vector<Entry>>> caches_;
    int nextHandle_ = 1;
};

}  // namespace fp
