#include "update/PacedBar.h"

#include <QScreen>
#include <QTimer>

namespace update {

PacedBar::PacedBar(QWidget* parent) : QProgressBar(parent), frame_(new QTimer(this)) {
    frame_->setSingleShot(true);
    connect(frame_, &QTimer::timeout, this, &PacedBar::drawn);
}

void PacedBar::setValue(int value) {
    // Out of range is ignored, as QProgressBar ignores it.
    if ((value < minimum() || value > maximum()) && (minimum() != 0 || maximum() != 0)) return;
    if (frame_->isActive()) {
        pending_ = value;
        waiting_ = true;
        return;
    }
    waiting_ = false;
    QProgressBar::setValue(value);
    const qreal hz = screen() && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60;
    frame_->start(qMax(1, int(1000 / hz)));
}

void PacedBar::drawn() {
    if (!waiting_) return;
    setValue(pending_);
}

}  // namespace update
