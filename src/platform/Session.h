#pragma once
// A connection bound to one side's meaning.

#include <QString>
#include <QVariant>

#include "platform/Connection.h"
#include "platform/Recordset.h"

namespace db {

// A connection bound to one side's meaning: every statement run through it carries
// that side's rules, so a screen cannot run a statement with the wrong meaning.
class Session {
public:
    Session(Connection& c, Side side) : c_(&c), side_(side) {}

    Recordset query(const QString& sql, const QVariantList& params = {}) const { return c_->query(sql, params, side_); }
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
