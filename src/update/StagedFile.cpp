#include "update/StagedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "update/StagedFileTesting.h"

namespace update {

namespace {

std::atomic<int> g_syncDelayMs{0};
std::atomic<int> g_syncError{0};

// The file's data on the disk: 0, or the errno of the failure.
int syncFile(int fd) {
    if (const int ms = g_syncDelayMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (const int error = g_syncError.load()) return error;
    while (::fdatasync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

}  // namespace

namespace testing {
void setSyncDelay(int ms) { g_syncDelayMs = ms > 0 ? ms : 0; }
void setSyncError(int error) { g_syncError = error; }
}  // namespace testing

// What a commit's thread and the window share. Who moves the state on first decides the
// race: the thread, to rename once the sync is done, or the window, to discard while it
// still runs. The thread takes the lock for no longer than that decision, so the window
// never waits on the disk.
struct StagedCommit {
    // Renaming: the thread ends it, with the rename, or with the removal after a failure.
    enum class State { Syncing, Renaming, Discarded };
    std::mutex mutex;
    State state = State::Syncing;            // under mutex
    std::function<void(int error)> reports;  // under mutex; empty once nobody is to be told
    QByteArray staged;
    QByteArray destination;

    // The staged name goes at once, while the thread still holds the file open, so that
    // its blocks are freed as the thread closes it, not here. Once the rename has begun,
    // the file (synced and checked) takes the destination's name all the same.
    void discard() {
        const std::lock_guard<std::mutex> lock(mutex);
        reports = nullptr;
        if (state != State::Syncing) return;
        state = State::Discarded;
        ::unlink(staged.constData());
    }

    // On the commit's thread: fd is its own, closed here.
    void run(int fd) {
        const int synced = syncFile(fd);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (state == State::Discarded) {
                ::close(fd);  // the name is gone already
                return;
            }
            state = State::Renaming;
        }
        int error = synced;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(staged.constData(), destination.constData()) != 0) error = errno;
        if (error != 0) ::unlink(staged.constData());
        const std::lock_guard<std::mutex> lock(mutex);
        if (reports) reports(error);
    }
};

namespace {

// The commit threads until they are joined, and a wait for them when the program ends.
struct Running {
    std::shared_ptr<StagedCommit> job;
    std::thread thread;
    bool done = false;  // its work is over: a join waits only for its exit
};
struct Live {
    std::mutex mutex;
    std::condition_variable changed;
    quint64 last = 0;                    // under mutex
    std::map<quint64, Running> threads;  // under mutex
};
// Made on first use, whenever that is, and never destroyed: a thread cut off at the
// program's exit may still mark itself done.
Live& live() {
    static Live& l = *new Live;
    return l;
}

void reap() {
    Live& l = live();
    std::vector<std::thread> over;
    {
        const std::lock_guard<std::mutex> lock(l.mutex);
        for (auto it = l.threads.begin(); it != l.threads.end();) {
            if (it->second.done) {
                over.push_back(std::move(it->second.thread));
                it = l.threads.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::thread& t : over)
        if (t.joinable()) t.join();
}

// The program ends: what is still syncing loses its name first, so that nothing is left
// should the thread be cut off after the wait.
void waitForThreads() {
    Live& l = live();
    std::vector<std::shared_ptr<StagedCommit>> jobs;
    {
        const std::lock_guard<std::mutex> lock(l.mutex);
        for (const auto& [id, running] : l.threads) jobs.push_back(running.job);
    }
    for (const auto& job : jobs) job->discard();
    {
        std::unique_lock<std::mutex> lock(l.mutex);
        l.changed.wait_for(lock, std::chrono::milliseconds(500), [&l] {
            for (const auto& [id, running] : l.threads)
                if (!running.done) return false;
            return true;
        });
    }
    reap();
}

}  // namespace

StagedFile::StagedFile(const QString& destination, QObject* parent) : QObject(parent), destination_(destination) {}

StagedFile::~StagedFile() { discard(); }

bool StagedFile::open() {
    if (fd_ >= 0 || job_) return true;
    // A name no other writer uses, in the destination's folder, so the rename stays on
    // its file system; made as the destination would be made (0666 less the umask).
    for (int tries = 0; tries < 16; ++tries) {
        staged_ = destination_ +
                  QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd_ = ::open(QFile::encodeName(staged_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return true;
        if (errno != EEXIST) break;
    }
    error_ = qt_error_string(errno);
    staged_.clear();
    return false;
}

bool StagedFile::write(const QByteArray& bytes) {
    if (fd_ < 0) {
        error_ = qt_error_string(EBADF);
        return false;
    }
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, at, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = qt_error_string(n < 0 ? errno : ENOSPC);
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

void StagedFile::commit() {
    if (job_) return;
    if (fd_ < 0) {
        QMetaObject::invokeMethod(
            this, [this] { emit committed(false, qt_error_string(EBADF)); }, Qt::QueuedConnection);
        return;
    }
    static std::once_flag once;
    // Runs before the static objects of the program are destroyed.
    std::call_once(once, [] { std::atexit(waitForThreads); });
    reap();
    auto job = std::make_shared<StagedCommit>();
    job->staged = QFile::encodeName(staged_);
    job->destination = QFile::encodeName(destination_);
    // Under the job's lock, which discard() takes before this file can go.
    job->reports = [this](int error) {
        QMetaObject::invokeMethod(
            this, [this, error] { reported(error); }, Qt::QueuedConnection);
    };
    job_ = job;
    const int fd = std::exchange(fd_, -1);
    Live& l = live();
    try {
        const std::lock_guard<std::mutex> lock(l.mutex);
        const quint64 id = ++l.last;
        Running& running = l.threads[id];
        running.job = job;
        try {
            running.thread = std::thread([job, fd, id, &l] {
                job->run(fd);
                const std::lock_guard<std::mutex> done(l.mutex);
                l.threads[id].done = true;
                l.changed.notify_all();
            });
        } catch (...) {
            l.threads.erase(id);
            throw;
        }
    } catch (const std::system_error& e) {
        // No thread: nothing is renamed, and the failure is told like the others.
        ::unlink(job->staged.constData());
        ::close(fd);
        job->reports(e.code().value());
        job->reports = nullptr;
    }
}

void StagedFile::reported(int error) {
    if (!job_) return;  // discarded since
    job_.reset();
    staged_.clear();
    emit committed(error == 0, error == 0 ? QString() : qt_error_string(error));
}

void StagedFile::discard() {
    if (job_) {
        job_->discard();
        job_.reset();
    } else if (fd_ >= 0) {
        ::unlink(QFile::encodeName(staged_).constData());
        ::close(std::exchange(fd_, -1));
    }
    staged_.clear();
}

int StagedFile::threadsAtWork() {
    reap();
    const std::lock_guard<std::mutex> lock(live().mutex);
    return int(live().threads.size());
}

}  // namespace update
