#pragma once
// A save of several statements that lands whole or not at all.

#include "platform/Connection.h"
#include "platform/Session.h"

namespace db {

// Commits on commit(), rolls back when it goes out of scope uncommitted
// (a save of several statements lands whole or not at all).
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.beginTransaction(); }
    explicit Transaction(const Session& s) : Transaction(s.connection()) {}
    ~Transaction() {
        if (!done_) {
            try {
                c_.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        c_.commit();
        done_ = true;
    }

private:
    Connection& c_;
    bool done_ = false;
};

}  // namespace db
