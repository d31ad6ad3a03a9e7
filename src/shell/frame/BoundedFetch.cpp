#include "shell/frame/BoundedFetch.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "shell/frame/BoundedFetchTesting.h"
#include "shell/frame/TransferThread.h"

namespace shell {

using transfer::Shared;

namespace {

bool isWeb(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int defaultPort(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// The most of the window's time one turn of handing pieces on takes: a sink slower than
// the network leaves the deadline, the idle time-out, Cancel and the progress their turn.
constexpr qint64 kSliceMs = 25;
// progress() at most this often: what it drives is read by a person, and redrawn.
constexpr int kProgressMs = 100;

std::mutex g_pemMutex;
QByteArray g_pem;  // under g_pemMutex

// The transfer threads until they are joined, and a wait for them when the program
// ends, so that none is cut off inside the libraries' own clean-up.
struct Running {
    std::function<void()> stop;
    std::thread thread;
    bool done = false;  // its work is over: a join waits only for its exit
};
std::mutex g_liveMutex;
std::condition_variable g_liveChanged;
quint64 g_lastThread = 0;  // under g_liveMutex
// Under g_liveMutex. Never destroyed: a thread that outlives the program's exit may
// still mark itself done.
std::map<quint64, Running>& g_threads = *new std::map<quint64, Running>;
std::atomic<int> g_lingerMs{0};  // tests only: a pause between done and the exit

// Joins the threads whose work is over. A thread that is done joins nothing more, so
// threads reaping each other never wait in a circle.
void reap() {
    std::vector<std::thread> over;
    {
        const std::lock_guard<std::mutex> lock(g_liveMutex);
        for (auto it = g_threads.begin(); it != g_threads.end();) {
            if (it->second.done) {
                over.push_back(std::move(it->second.thread));
                it = g_threads.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::thread& t : over)
        if (t.joinable()) t.join();
}

void waitForThreads() {
    std::vector<std::function<void()>> stops;
    {
        const std::lock_guard<std::mutex> lock(g_liveMutex);
        for (const auto& [id, running] : g_threads) stops.push_back(running.stop);
    }
    for (const auto& stop : stops) stop();
    {
        std::unique_lock<std::mutex> lock(g_liveMutex);
        // Stopped threads end within moments; one that does not is left to the exit.
        g_liveChanged.wait_for(lock, std::chrono::milliseconds(500), [] {
            for (const auto& [id, running] : g_threads)
                if (!running.done) return false;
            return true;
        });
    }
    reap();
}

void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        transfer::initLibrary();
        // Runs before the libraries' own exit handlers, registered before it.
        std::atexit(waitForThreads);
    });
}

}  // namespace

BoundedFetch::BoundedFetch(QObject* parent)
    : QObject(parent),
      deadline_(new QTimer(this)),
      idle_(new QTimer(this)),
      progressDue_(new QTimer(this)),
      handDue_(new QTimer(this)) {
    initOnce();
    deadline_->setSingleShot(true);
    idle_->setSingleShot(true);
    progressDue_->setSingleShot(true);
    // A timer, not a posted call: the event loop runs a posted call before the timers that
    // came due, and those of a timer after them.
    handDue_->setSingleShot(true);
    handDue_->setInterval(0);
    connect(handDue_, &QTimer::timeout, this, &BoundedFetch::hand);
    // A coarse timer may fire a twentieth early: a deadline is kept to the millisecond.
    deadline_->setTimerType(Qt::PreciseTimer);
    idle_->setTimerType(Qt::PreciseTimer);
    connect(deadline_, &QTimer::timeout, this, [this] { giveUp(FetchResult::End::Deadline); });
    connect(idle_, &QTimer::timeout, this, &BoundedFetch::idleCheck);
    connect(progressDue_, &QTimer::timeout, this, [this] {
        if (running_ && unreported_) tellProgress();
    });
}

BoundedFetch::~BoundedFetch() { detach(); }

void BoundedFetch::setTrustedCertificates(const QByteArray& pem) {
    const std::lock_guard<std::mutex> lock(g_pemMutex);
    g_pem = pem;
}

int BoundedFetch::threadsAtWork() {
    reap();
    const std::lock_guard<std::mutex> lock(g_liveMutex);
    return int(g_threads.size());
}

void testing::setLingerWhenDone(int ms) { g_lingerMs = ms; }

FetchResult::End BoundedFetch::redirectVerdict(const QUrl& from, const QUrl& to, RedirectRule rule) {
    if (!to.isValid() || !isWeb(to.scheme()) || to.host().isEmpty()) return FetchResult::End::NotWeb;
    const bool sameScheme = to.scheme().compare(from.scheme(), Qt::CaseInsensitive) == 0;
    switch (rule) {
    case RedirectRule::SameServer:
        if (!sameScheme || to.host().compare(from.host(), Qt::CaseInsensitive) != 0 ||
            to.port(defaultPort(to)) != from.port(defaultPort(from)))
            return FetchResult::End::OtherServer;
        break;
    case RedirectRule::NoLessSafe:
        if (!sameScheme && from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            return FetchResult::End::OtherServer;
        break;
    }
    return FetchResult::End::Ok;
}

ProxyChoice BoundedFetch::proxyFor(const QUrl& address) {
    return transfer::shown(transfer::ProxyVariables::ofTheEnvironment().choose(address));
}

void BoundedFetch::start(const QUrl& address, const FetchLimits& limits, Sink sink) {
    cancel();
    reap();
    limits_ = limits;
    sink_ = std::make_shared<const Sink>(std::move(sink));
    redirects_ = 0;
    received_ = 0;
    running_ = true;
    const quint64 generation = generation_;
    auto later = [this, generation](const FetchResult& r) {
        // Reported after the caller has finished starting, like a real answer.
        QMetaObject::invokeMethod(
            this,
            [this, r, generation] {
                if (generation == generation_ && running_) end(r);
            },
            Qt::QueuedConnection);
    };
    if (!address.isValid() || !isWeb(address.scheme()) || address.host().isEmpty()) {
        FetchResult r;
        r.end = FetchResult::End::NotWeb;
        r.url = address;
        return later(r);
    }
    transfer::Order order;
    order.url = address;
    order.limits = limits;
    {
        const std::lock_guard<std::mutex> lock(g_pemMutex);
        order.pem = g_pem;
    }
    order.proxies = transfer::ProxyVariables::ofTheEnvironment();
    auto shared = std::make_shared<Shared>();
    shared->lastData = transfer::nowMs();
    shared->hop = {address, 0, transfer::shown(order.proxies.choose(address))};
    // The thread's two calls post to this fetch; a fetch deleted meanwhile drops them.
    shared->piecesCame = [this] { QMetaObject::invokeMethod(this, &BoundedFetch::piecesCame, Qt::QueuedConnection); };
    shared->reports = [this, weak = std::weak_ptr<Shared>(shared)](const FetchResult& r) {
        QMetaObject::invokeMethod(
            this,
            [this, weak, r] {
                if (const std::shared_ptr<Shared> s = weak.lock()) reported(s, r);
            },
            Qt::QueuedConnection);
    };
    try {
        // Stopped when the program ends, should this fetch outlive it.
        const std::lock_guard<std::mutex> lock(g_liveMutex);
        const quint64 id = ++g_lastThread;
        Running& running = g_threads[id];
        running.stop = [weak = std::weak_ptr<Shared>(shared)] {
            if (const std::shared_ptr<Shared> s = weak.lock()) s->stopNow();
        };
        try {
            running.thread = std::thread([s = shared, order, id]() mutable {
                transfer::run(s, order);
                s.reset();
                reap();
                {
                    const std::lock_guard<std::mutex> done(g_liveMutex);
                    g_threads[id].done = true;
                    g_liveChanged.notify_all();
                }
                if (const int ms = g_lingerMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            });
        } catch (...) {
            g_threads.erase(id);
            throw;
        }
    } catch (const std::system_error& e) {
        FetchResult r;
        r.url = address;
        r.networkError = QString::fromLocal8Bit(e.what());
        return later(r);
    }
    shared_ = std::move(shared);
    if (limits_.deadlineMs > 0) deadline_->start(limits_.deadlineMs);
    if (limits_.idleTimeoutMs > 0) idle_->start(limits_.idleTimeoutMs);
}

void BoundedFetch::piecesCame() {
    if (!running_) return;
    // After a slice that outran its time, the deadline, Cancel, the window's input and its
    // timers have their turn before the next piece.
    if (yielding_) handDue_->start();
    else hand();
}

void BoundedFetch::hand() {
    const std::shared_ptr<Shared> s = shared_;
    if (!s || !running_) return;
    const QPointer<BoundedFetch> alive(this);
    const quint64 generation = generation_;
    const auto same = [&] { return alive && generation == generation_ && running_; };
    // The pieces there, and those that come meanwhile, for a slice of time at most; the
    // rest after the window's other events.
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        QByteArray piece;
        {
            const std::lock_guard<std::mutex> lock(s->mutex);
            if (s->pieces.empty()) break;
            piece = std::move(s->pieces.front());
            s->pieces.pop_front();
        }
        s->room.notify_one();
        received_ += piece.size();
        unreported_ = true;
        const qint64 before = slice.elapsed();
        // Kept alive while it runs, whatever it does to this fetch.
        const std::shared_ptr<const Sink> sink = sink_;
        if (sink && *sink) {
            QString why;
            const bool kept = (*sink)(piece, &why);
            if (!same()) return;
            if (!kept) return giveUp(FetchResult::End::Stopped, why);
        }
        // No piece begun that would likely end past the slice.
        const qint64 now = slice.elapsed();
        if (now + (now - before) >= kSliceMs) break;
    }
    yielding_ = slice.elapsed() >= kSliceMs;
    bool more = false;
    {
        const std::lock_guard<std::mutex> lock(s->mutex);
        more = !s->pieces.empty();
        if (!more) s->handing = false;
    }
    if (more) {
        handDue_->start();
    } else if (pending_) {
        return end(*std::exchange(pending_, std::nullopt));
    }
    if (unreported_) {
        // At most every kProgressMs; a count held back is told when the interval ends.
        const qint64 since = sinceProgress_.isValid() ? sinceProgress_.elapsed() : kProgressMs;
        if (since >= kProgressMs) tellProgress();
        else if (!progressDue_->isActive()) progressDue_->start(int(kProgressMs - since));
    }
}

void BoundedFetch::tellProgress() {
    unreported_ = false;
    sinceProgress_.start();
    progressDue_->stop();
    qint64 total = -1;
    if (shared_) {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        total = shared_->announced;
    }
    emit progress(received_, total);
}

void BoundedFetch::reported(const std::shared_ptr<Shared>& from, const FetchResult& r) {
    if (from != shared_ || !running_) return;
    // Whatever came before the report is handed on first.
    pending_ = r;
    bool handing = false;
    {
        const std::lock_guard<std::mutex> lock(from->mutex);
        handing = from->handing;
    }
    if (!handing) piecesCame();
}

void BoundedFetch::idleCheck() {
    if (!running_ || !shared_ || limits_.idleTimeoutMs <= 0) return;
    // Only time in which the network could have sent and did not is silence: not the
    // time the thread waits for the window (in the sink, or elsewhere) to take a piece.
    const qint64 quiet = shared_->waitingForRoom ? 0 : transfer::nowMs() - shared_->lastData;
    if (quiet < limits_.idleTimeoutMs) {
        idle_->start(int(limits_.idleTimeoutMs - quiet));
        return;
    }
    giveUp(FetchResult::End::TimedOut);
}

void BoundedFetch::giveUp(FetchResult::End end, const QString& why) {
    if (!running_) return;
    FetchResult r;
    r.end = end;
    r.received = received_;
    if (end == FetchResult::End::Stopped) {
        r.status = 200;
        r.why = why;
    }
    if (shared_) {
        // Named by the hop at work.
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        r.url = shared_->hop.url;
        r.redirects = shared_->hop.redirects;
        r.proxy = shared_->hop.proxy;
        r.announced = shared_->announced;
    }
    this->end(r);
}

void BoundedFetch::end(const FetchResult& r) {
    if (unreported_) {
        // The count told last is the count handed on, however the transfer ends.
        const QPointer<BoundedFetch> alive(this);
        const quint64 generation = generation_;
        tellProgress();
        if (!alive || generation != generation_ || !running_) return;  // cancelled, started anew or deleted
    }
    detach();
    running_ = false;
    redirects_ = r.redirects;
    if (r.end != FetchResult::End::Stopped) received_ = qMax(received_, r.received);
    sink_.reset();
    pending_.reset();
    ++generation_;
    emit finished(r);  // may start the next transfer, or delete this fetch
}

void BoundedFetch::detach() {
    deadline_->stop();
    idle_->stop();
    progressDue_->stop();
    handDue_->stop();
    yielding_ = false;
    sinceProgress_.invalidate();
    unreported_ = false;
    pending_.reset();
    if (const std::shared_ptr<Shared> s = std::exchange(shared_, nullptr)) s->stopNow();
}

bool BoundedFetch::idle() const {
    return !shared_ && !deadline_->isActive() && !idle_->isActive() && !progressDue_->isActive() &&
           !handDue_->isActive();
}

void BoundedFetch::cancel() {
    ++generation_;
    running_ = false;
    // The sink may be the caller: the running one is kept alive by its caller's copy.
    sink_.reset();
    detach();
}

}  // namespace shell
