#pragma once
// What the tests of the downloads watch from the window's thread: how long its event loop
// is held, and which proxy the environment names.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace support {

// Beats every 20 ms in the window's thread: the longest gap between beats is the longest
// the event loop was held. A loop held for 10 s ends the program with a message, as a
// transfer that holds it for good would hang the test.
class Heartbeat {
public:
    Heartbeat();
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;
    // Printed, so that it can be quoted.
    qint64 longestGapMs() const;

private:
    QElapsedTimer clock_;
    QTimer timer_;
    std::atomic<qint64> last_{0};
    qint64 longest_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;  // under mutex_
    std::thread watchdog_;
};

// The proxy variables set as given for a while, every other one unset; put back after.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(const QList<std::pair<const char*, QByteArray>>& set = {});
    ~ProxyEnvironment();
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

}  // namespace support
