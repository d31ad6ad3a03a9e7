#pragma once
// A refresh clock that tests can turn by hand.

#include <QObject>

class QTimer;

namespace shopfloor::wip {

// The alert's refresh clock: ticks every interval while it is enabled and its interval is
// above 0. On the manual clock (tests) nothing runs by itself: advance() moves the
// clock on and ticks for every interval that passes.
class RefreshTimer : public QObject {
    Q_OBJECT
public:
    explicit RefreshTimer(QObject* parent = nullptr);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);
    // Whether the timer would tick now.
    bool isRunning() const { return enabled_ && interval_ > 0; }

    // Timers made from now on run on the manual clock (true) or the real one.
    static void useManualClock(bool on);
    // The manual clock: ms pass on every timer made while it is on.
    static void advance(int ms);

signals:
    void tick();

private:
    void apply();
    void pass(int ms);
    bool enabled_ = true;
    int interval_ = 0;
    int elapsed_ = 0;
    QTimer* timer_ = nullptr;  // null on the manual clock
};

}  // namespace shopfloor::wip
