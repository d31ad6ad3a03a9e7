#include "update/PacedBar.h"

#include <QScreen>
#include <QTimer>

namespace update {

PacedBar::PacedBar(QWidget* parent) : QProgressBar(parent), frame_(new QTimer(this)), put_(value()) {
    frame_->setSingleShot(true);
    connect(frame_, &QTimer::timeout, this, &PacedBar::frameOver);
}

int PacedBar::paced() const { return waiting_ && !setElsewhere() ? pending_ : value(); }

void PacedBar::pace(int value) {
    if ((value < minimum() || value > maximum()) && (minimum() != 0 || maximum() != 0)) return;
    // A value set otherwise meanwhile is the one this one follows.
    put_ = this->value();
    if (frame_->isActive()) {
        pending_ = value;
        waiting_ = true;
        return;
    }
    waiting_ = false;
    setValue(value);
    put_ = this->value();
    const qreal hz = screen() && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60;
    frame_->start(qMax(1, int(1000 / hz)));
}

void PacedBar::frameOver() {
    // reset() tells nothing, so the bar's value says whether it was set otherwise.
    if (!waiting_ || setElsewhere()) {
        waiting_ = false;
        return;
    }
    pace(pending_);
}

}  // namespace update
