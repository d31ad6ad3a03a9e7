#pragma once
// The few constructs that differ between the databases the client speaks to.
// Statements are written in standard SQL (LEFT JOIN, CASE, COALESCE, no optimizer
// hints) and ask the connection's dialect for everything else. Arguments are SQL
// expressions (column names or '?' marks), never values; the marks of the arguments
// come out in argument order and once each, so values bind in that order.
// Oracle divides exactly where SQLite, PostgreSQL and SQL Server cut whole numbers:
// the shop-floor statements write a decimal divisor (remind_time / 60.0).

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

    // Current date and time of the database, to the second (SYSDATE, GETDATE()).
    virtual QString now() const = 0;
    // Current date, time of day 00:00:00.
    virtual QString today() const = 0;
    // What a SELECT without a table needs after its select list (" FROM DUAL" on Oracle).
    virtual QString fromDual() const { return {}; }

    // Date-time formatting and parsing with Oracle-style masks. Fields: YYYY, MM, DD,
    // HH24, MI, SS, in any case; anything else but letters and quotes is a literal
    // separator. Parsing reads fixed widths (zero-padded fields, as the client writes
    // them). A mask with another field throws DbError.
    virtual QString toChar(const QString& expr, const QString& mask) const = 0;
    virtual QString toDate(const QString& expr, const QString& mask) const = 0;

    // The first n rows of a complete SELECT statement (ROWNUM, TOP, LIMIT), in the
    // statement's own order. The result can stand as a derived table.
    virtual QString limit(const QString& select, int n) const = 0;

    // A SELECT of one table ("SELECT ... FROM <table> [WHERE ...]") that locks the rows
    // it reads until the transaction ends, so that a save can re-check what its user
    // confirmed before it writes. SQLite has no row locks: its transactions take the
    // write lock when they begin, which serializes writers as well.
    virtual QString lockRows(const QString& select) const;

    // Text concatenation. A NULL part gives NULL, except on Oracle, where NULL is ''.
    virtual QString concat(const QStringList& parts) const = 0;

    // to - from, as a (fractional) number of days and of minutes, to the second.
    virtual QString daysBetween(const QString& from, const QString& to) const = 0;
    virtual QString minutesBetween(const QString& from, const QString& to) const = 0;
    // A date-time moved by a number of days (an expression; may be fractional or negative).
    virtual QString addDays(const QString& expr, const QString& days) const = 0;
    // The date part of a date-time, as a date-time at 00:00:00 (TRUNC).
    virtual QString truncDate(const QString& expr) const = 0;

    // Text functions whose names differ (start is 1-based).
    virtual QString substr(const QString& expr, const QString& start, const QString& len) const = 0;
    virtual QString length(const QString& expr) const = 0;
    // A number or date as text; text as a number.
    virtual QString toText(const QString& expr) const = 0;
    virtual QString toNumber(const QString& expr) const = 0;

    // The dialect's DDL for the portable schema script of db/ (VARCHAR, DATETIME,
    // TEXT, BLOB, DOUBLE; "/*CI*/" after a VARCHAR marks a case-insensitive column;
    // "/*EXACT*/" after a case-insensitive column in an index indexes it as compared
    // case-sensitively, and is empty where the database has no such index).
    virtual QString renderDdl(const QString& portable) const = 0;

    // A value as the driver should bind it: date-times to the second (SQLite stores
    // them as text "yyyy-MM-dd hh:mm:ss").
    virtual QVariant bindable(const QVariant& v) const;

    static std::unique_ptr<SqlDialect> create(Kind kind);
};

}  // namespace db
