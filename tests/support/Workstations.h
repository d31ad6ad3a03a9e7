#pragma once
// Two workstations on one database. The test's own screens run on the first (Module's
// connection); OtherWorkstation is a second one with a connection of its own, so its
// transactions and locks are its own, as on another machine. To let it act between a
// screen's check and its write, run it from the prompt's confirmation:
//
//     OtherWorkstation other(fx.db);
//     prompt.onMessage = onceOn("Confirm", [&] { lots::moveOut(other.shopFloor(), ...); });
//     drive::click(window, "cmdMoveOut");

#include <QString>
#include <functional>
#include <memory>

#include "platform/Db.h"
#include "support/RecordingPrompt.h"

class TestDb;

class OtherWorkstation {
public:
    explicit OtherWorkstation(TestDb& db);
    ~OtherWorkstation();
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    db::Connection& conn() { return *conn_; }
    db::Session shopFloor() { return db::Session(*conn_, db::Side::ShopFloor); }
    db::Session personnel() { return db::Session(*conn_, db::Side::Personnel); }

private:
    std::unique_ptr<db::Connection> conn_;
};

// At the same moment, on a server: the other workstation runs `save` on a connection of
// its own inside a transaction that it keeps open while `act` runs here, until this
// workstation waits for one of its locks (or `act` ends without waiting), and then
// commits. So this workstation's checks run while the other's rows are written but not
// yet committed, which no statement of this one can see. `save` runs on another
// thread: it records what it needs; the test compares afterwards.
void whileAnotherSaves(TestDb& db, const std::function<void(const db::Session&)>& save,
                       const std::function<void()>& act);

// A prompt hook that runs `act` once, at the first message whose text contains `text`,
// before that message is answered.
std::function<void(const RecordedMessage&)> onceOn(const QString& text, std::function<void()> act);
