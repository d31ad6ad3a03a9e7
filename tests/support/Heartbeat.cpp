/*
 * Measures how long the window's thread goes without running its event loop. A 20 ms timer in that
 * thread stamps the time of each beat, and a second thread checks every 100 ms whether the last
 * stamp is more than 10 s old. The destructor stops and joins that thread through the flag and
 * condition variable before the timer and clock are destroyed. ProxyEnvironment saves and unsets
 * eight proxy variables, applies the given ones, and restores the saved state when it is
 * destroyed.
 */
#include "support/Heartbeat.h"

#include <QtGlobal>
#include <algorithm>
#include <chrono>

namespace support {

Heartbeat::Heartbeat() {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        const qint64 now = clock_.elapsed();
        // last_ starts at 0, so the first beat's gap is the time since construction; last_ is
        // atomic because the watchdog thread reads it too.
        longest_ = std::max(longest_, now - last_.load());
        last_ = now;
    });
    timer_.start(20);
    watchdog_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate form returns true once stop_ is set, which ends the loop; each 100 ms
        // timeout without it runs the check again.
        while (!stopped_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; }))
            if (clock_.elapsed() - last_ > 10000) qFatal("The event loop has been held for 10 s.");
    });
}

Heartbeat::~Heartbeat() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    watchdog_.join();
}

qint64 Heartbeat::longestGapMs() const {
    // Counts the gap still open since the last beat, so a hold that is still going when this is
    // called is included.
    const qint64 longest = std::max(longest_, clock_.elapsed() - last_.load());
    qInfo("the event loop was held %lld ms at most", longest);
    return longest;
}

ProxyEnvironment::ProxyEnvironment(const QList<std::pair<const char*, QByteArray>>& set) {
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        // Whether the variable was set is kept apart from its value, so one that was set to an
        // empty text comes back set rather than unset.
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qunsetenv(name);
    }
    // Applied after every listed variable is cleared, so a given value replaces the cleared one.
    for (const auto& [name, value] : set) qputenv(name, value);
}

ProxyEnvironment::~ProxyEnvironment() {
    for (const Saved& s : saved_) {
        if (s.set) qputenv(s.name, s.value);
        else qunsetenv(s.name);
    }
}

}  // namespace support
