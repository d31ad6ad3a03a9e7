// GLib's headers use the word "signals": they come before any Qt header.
#include <fprint.h>

#include "platform/fingerprint/LibfprintSensor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace fp {

namespace {

// Capture-capable devices of a context, in the context's order.
QList<FpDevice*> imageDevices(FpContext* ctx) {
    // open(index) and sensorNames() both use this list, so an index names the same device in both;
    // devices without the capture feature are left out.
    QList<FpDevice*> out;
    GPtrArray* devs = fp_context_get_devices(ctx);
    for (guint i = 0; devs && i < devs->len; ++i) {
        auto* dev = static_cast<FpDevice*>(g_ptr_array_index(devs, i));
        if (fp_device_has_feature(dev, FP_DEVICE_FEATURE_CAPTURE)) out << dev;
    }
    return out;
}

bool qtServesGlib() {
    // Qt's GLib-based event dispatcher, recognised by its class name, already iterates GLib's
    // default context, so libfprint's callbacks arrive without the pump timer.
    auto* ed = QAbstractEventDispatcher::instance();
    return ed && QByteArray(ed->metaObject()->className()).contains("Glib");
}

}  // namespace

struct LibfprintSensor::Impl {
    LibfprintSensor* q = nullptr;
    FpContext* ctx = nullptr;
    FpDevice* dev = nullptr;
    GCancellable* cancel = nullptr;
    QTimer* pump = nullptr;   // turns GLib's context when Qt's loop does not
    QTimer* retry = nullptr;  // restarts a capture after a device error
    // True from fp_device_capture until its callback runs; it stops startCapture from issuing a
    // second capture and lets close() wait for the outstanding one.
    bool capturing = false;

    // The callback may outlive the sensor: it holds a guarded pointer.
    struct Pending {
        QPointer<LibfprintSensor> sensor;
    };

    void startCapture() {
        if (!dev || capturing) return;
        capturing = true;
        // The callback takes ownership of p and frees it whatever the outcome.
        auto* p = new Pending{QPointer<LibfprintSensor>(q)};
        fp_device_capture(dev, TRUE, cancel, &Impl::captured, p);
    }

    static void captured(GObject* src, GAsyncResult* res, gpointer data) {
        std::unique_ptr<Pending> p(static_cast<Pending*>(data));
        GError* err = nullptr;
        FpImage* img = fp_device_capture_finish(FP_DEVICE(src), res, &err);
        LibfprintSensor* s = p->sensor.data();
        // If the sensor was destroyed or its Impl is gone, only the image and the error are
        // released.
        if (!s || !s->d_) {
            if (img) g_object_unref(img);
            if (err) g_error_free(err);
            return;
        }
        Impl* d = s->d_.get();
        d->capturing = false;
        if (err) {
            // Cancellation comes from close(), which also clears dev first; neither case restarts
            // capture.
            const bool cancelled = g_error_matches(err, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            // FP_DEVICE_RETRY marks a press the device could not use: capture restarts at once and
            // the press is reported as failed. Any other error waits 500 ms on the retry timer.
            const bool retry = err->domain == FP_DEVICE_RETRY;
            g_error_free(err);
            if (cancelled || !d->dev) return;
            if (retry) {
                d->startCapture();
                emit s->pressFailed();
            } else {
                d->retry->start();
            }
            return;
        }
        QImage out;
        if (img) {
            const int w = int(fp_image_get_width(img)), h = int(fp_image_get_height(img));
            gsize len = 0;
            const guchar* px = fp_image_get_data(img, &len);
            // Copies row by row into a packed 8-bit grey image only when the buffer holds at least
            // w × h bytes, for example 92160 for 256 × 360; otherwise capture restarts and no
            // press is emitted.
            if (px && w > 0 && h > 0 && len >= gsize(w) * h) {
                out = QImage(w, h, QImage::Format_Grayscale8);
                for (int y = 0; y < h; ++y) memcpy(out.scanLine(y), px + size_t(y) * w, size_t(w));
            }
            g_object_unref(img);
        }
        // Wait for the next press first, so that a handler may close the sensor.
        d->startCapture();
        if (!out.isNull()) emit s->pressed(out);
    }
};

// The retry timer is created once and owned by the sensor, so it survives close() and open().
LibfprintSensor::LibfprintSensor(QObject* parent) : FingerSensor(parent), d_(std::make_unique<Impl>()) {
    d_->q = this;
    d_->retry = new QTimer(this);
    d_->retry->setSingleShot(true);
    d_->retry->setInterval(500);
    connect(d_->retry, &QTimer::timeout, this, [this] { d_->startCapture(); });
}

LibfprintSensor::~LibfprintSensor() { close(); }

bool LibfprintSensor::open(int index) {
    // Reopening starts from a closed state; close() also frees the context, so each open gets a
    // fresh one.
    close();
    if (!d_->ctx) d_->ctx = fp_context_new();
    const QList<FpDevice*> devs = imageDevices(d_->ctx);
    if (index < 0 || index >= devs.size()) return false;
    FpDevice* dev = devs.at(index);
    GError* err = nullptr;
    if (!fp_device_open_sync(dev, nullptr, &err)) {
        if (err) g_error_free(err);
        return false;
    }
    // The sensor holds its own reference to the device in addition to the context's.
    d_->dev = FP_DEVICE(g_object_ref(dev));
    d_->cancel = g_cancellable_new();
    // Only when Qt does not serve GLib: every 10 ms, drain GLib's default context without
    // blocking.
    if (!qtServesGlib() && !d_->pump) {
        d_->pump = new QTimer(this);
        d_->pump->setInterval(10);
        connect(d_->pump, &QTimer::timeout, this, [] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
        d_->pump->start();
    }
    d_->startCapture();
    return true;
}

void LibfprintSensor::close() {
    if (!d_) return;
    // The retry timer stops first so that it cannot start a capture on a device being closed.
    d_->retry->stop();
    if (d_->pump) {
        d_->pump->stop();
        delete d_->pump;
        d_->pump = nullptr;
    }
    if (d_->dev) {
        FpDevice* dev = d_->dev;
        // dev is cleared before cancelling so that the callback sees a closed sensor and does not
        // restart capture.
        d_->dev = nullptr;
        if (d_->cancel) g_cancellable_cancel(d_->cancel);
        // Let the cancelled capture finish before closing the device.
        for (int i = 0; d_->capturing && i < 2000; ++i) g_main_context_iteration(nullptr, TRUE);
        // After the wait loop the flag is cleared whether or not the callback has run.
        d_->capturing = false;
        fp_device_close_sync(dev, nullptr, nullptr);
        g_object_unref(dev);
    }
    if (d_->cancel) {
        g_object_unref(d_->cancel);
        d_->cancel = nullptr;
    }
    // The context goes last, after the device it enumerated has been closed and released.
    if (d_->ctx) {
        g_object_unref(d_->ctx);
        d_->ctx = nullptr;
    }
}

bool LibfprintSensor::isOpen() const { return d_->dev != nullptr; }

QStringList LibfprintSensor::sensorNames() {
    QStringList names;
    // Uses a temporary context of its own, leaving any open device's context untouched.
    FpContext* ctx = fp_context_new();
    for (FpDevice* dev : imageDevices(ctx))
        names << QString::fromUtf8(fp_device_get_driver(dev)) + ": " + QString::fromUtf8(fp_device_get_name(dev));
    g_object_unref(ctx);
    return names;
}

}  // namespace fp
