#pragma once
// A connection bound to one side's meaning.

#include <QString>
#include <QVariant>
#include <functional>

#include "platform/Connection.h"
#include "platform/Recordset.h"

namespace db {

// A connection bound to one side's meaning: every statement run through it carries
// that side's rules, so a screen cannot run a statement with the wrong meaning.
class Session {
public:
    Session(Connection& c, Side side) : c_(&c), side_(side) {}

    Recordset query(const QString& sql, const QVariantList& params = {}) const { return c_->query(sql, params, side_); }
    // A query read a block at a time (at most blockRows rows each), for a reader that
    // keeps what it needs of each and not the rows; `each` returns false to stop.
    void queryBlocks(const QString& sql, const QVariantList& params, int blockRows,
                     const std::function<bool(const Recordset&)>& each) const {
        c_->queryBlocks(sql, params, side_, blockRows, each);
    }
    int execute(const QString& sql, const QVariantList& params = {}) const { return c_->execute(sql, params, side_); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const {
        return c_->scalar(sql, params, side_);
    }

    Side side() const { return side_; }
    Connection& connection() const { return *c_; }
    const SqlDialect& dialect() const { return c_->dialect(); }

private:
    Connection* c_;
    Side side_;
};

}  // namespace db
