/*
 * Real-clock timers drive tick from a QTimer; manual-clock timers sit in a shared list that
 * advance walks. g_manual is read only at construction, so switching clocks leaves existing timers
 * where they are.
 */
#include "shopfloor/wip/RefreshTimer.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace shopfloor::wip {

namespace {
bool g_manual = false;
QList<QPointer<RefreshTimer>>& manualTimers() {
    static QList<QPointer<RefreshTimer>> timers;
    return timers;
}
}  // namespace

RefreshTimer::RefreshTimer(QObject* parent) : QObject(parent) {
    if (g_manual) {
        manualTimers().append(this);
    } else {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, &RefreshTimer::tick);
    }
}

void RefreshTimer::setEnabled(bool on) {
    enabled_ = on;
    apply();
}

void RefreshTimer::setInterval(int ms) {
    interval_ = ms;
    apply();
}

void RefreshTimer::apply() {
    elapsed_ = 0;
    if (!timer_) return;
    if (isRunning()) timer_->start(interval_);
    else timer_->stop();
}

void RefreshTimer::useManualClock(bool on) { g_manual = on; }

void RefreshTimer::advance(int ms) {
    // Walks a copy because a tick handler may make or destroy timers; destroyed ones turn null and
    // are dropped after.
    const QList<QPointer<RefreshTimer>> timers = manualTimers();
    for (const QPointer<RefreshTimer>& t : timers)
        if (t) t->pass(ms);
    manualTimers().removeAll(QPointer<RefreshTimer>());
}

void RefreshTimer::pass(int ms) {
    QPointer<RefreshTimer> self(this);
    while (self && isRunning() && ms > 0) {
        // Moves at most to the next tick: interval 100, elapsed 30 and ms 250 tick twice and leave
        // elapsed 80. self and isRunning are rechecked because a handler may delete or stop the
        // timer.
        const int step = std::min(ms, interval_ - elapsed_);
        elapsed_ += step;
        ms -= step;
        if (elapsed_ >= interval_) {
            elapsed_ = 0;
            emit tick();
        }
    }
}

}  // namespace shopfloor::wip
