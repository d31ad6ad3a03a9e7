/*
 * Gives tests a second database connection and a way to run an uncommitted write alongside the
 * test's own actions. In whileAnotherSaves, a promise hands control from the writing thread to the
 * caller, and an atomic flag hands it back.
 */
#include "support/Workstations.h"

#include <QtTest>
#include <atomic>
#include <future>
#include <thread>

#include "platform/Transaction.h"
#include "support/TestDb.h"

OtherWorkstation::OtherWorkstation(TestDb& db)
    : conn_(std::make_unique<db::Connection>(db.connectionText(), QString(), QString())) {
    conn_->open();
}

OtherWorkstation::~OtherWorkstation() = default;

void whileAnotherSaves(TestDb& db, const std::function<void(const db::Session&)>& save,
                       const std::function<void()>& act) {
    std::promise<bool> written;
    std::atomic<bool> actDone{false};
    QString failure;  // read once the other has ended
    std::thread other([&] {
        bool signalled = false;
        try {
            db::Connection c(db.connectionText(), QString(), QString());
            c.open();
            const db::Session s(c, db::Side::ShopFloor);
            db::Transaction tx(c);
            save(s);
            written.set_value(true);
            signalled = true;
            while (!actDone.load()) {
                // Every 20 ms the server is asked whether any session is blocked behind this
                // transaction. If one is, committing at once lets act continue instead of both
                // sides waiting on each other.
                if (s.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                            "WHERE pg_backend_pid() = ANY (pg_blocking_pids(pid))"))
                        .toLongLong() > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            tx.commit();
        } catch (const db::DbError& e) {
            failure = e.description();
        }
        // When save or the connection threw before signalling, this still releases the caller's
        // get(). act is then skipped and the failure is reported after join.
        if (!signalled) written.set_value(false);
    });
    if (written.get_future().get()) act();
    actDone = true;
    other.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

std::function<void(const RecordedMessage&)> onceOn(const QString& text, std::function<void()> act) {
    // Held in a shared pointer so that every copy of the returned hook shares one fired flag.
    auto done = std::make_shared<bool>(false);
    return [text, act = std::move(act), done](const RecordedMessage& m) {
        if (*done || !m.text.contains(text)) return;
        *done = true;
        act();
    };
}
