#pragma once
// The few constructs that differ between the databases the client speaks to.
// Statements are written in standard SQL (LEFT JOIN, CASE, COALESCE) and ask the
// connection's dialect for everything else. Arguments are SQL expressions
// (column names or '?' marks), never values.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

class SqlDialect {
public:
    enum class Kind { SQLite, SqlServer, Oracle, PostgreSQL };

    virtual ~SqlDialect() = default;
    virtual Kind kind() const = 0;
    QString name() const;

    // Current date and time of the database (SYSDATE, GETDATE()).
    virtual QString now() const = 0;
    // Current date, time of day 00:00:00.
    virtual QString today() const = 0;

    // Date/time formatting and parsing with Oracle-style masks:
    // YYYY, YY, MM, DD, HH24, HH, MI, SS and literal separators ("-", "/", ":", " ", ".").
    virtual QString toChar(const QString& expr, const QString& mask) const = 0;
    virtual QString toDate(const QString& expr, const QString& mask) const = 0;

    // The first n rows of a complete SELECT statement (ROWNUM, TOP, LIMIT).
    virtual QString limit(const QString& select, int n) const = 0;

    // String concatenation of expressions.
    virtual QString concat(const QStringList& parts) const = 0;

    // to - from, as a (fractional) number of days and of minutes.
    virtual QString daysBetween(const QString& from, const QString& to) const = 0;
    virtual QString minutesBetween(const QString& from, const QString& to) const = 0;
    // A date-time moved by a number of days (expression, may be fractional).
    virtual QString addDays(const QString& expr, const QString& days) const = 0;
    // The date part of a date-time (TRUNC).
    virtual QString truncDate(const QString& expr) const = 0;

    // Text functions whose names differ.
    virtual QString substr(const QString& expr, const QString& start, const QString& len) const = 0;
    virtual QString length(const QString& expr) const = 0;
    // A number or date as text; text to a number.
    virtual QString toText(const QString& expr) const = 0;
    virtual QString toNumber(const QString& expr) const = 0;

    // The dialect's name of a column type in portable DDL (VARCHAR, DATETIME, ...).
    // Turns the portable schema script of db/ into this dialect's DDL.
    virtual QString renderDdl(const QString& portable) const = 0;

    // A value as the driver should bind it (dates in SQLite are stored as text).
    virtual QVariant bindable(const QVariant& v) const { return v; }

    static std::unique_ptr<SqlDialect> create(Kind kind);
};

}  // namespace db
