#pragma once
// Database access: fully fetched read-only results, writes with bound values,
// transactions, and the per-side semantics of the personnel and shop-floor statements.

#include <QByteArrayView>
#include <QDateTime>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>
#include <stdexcept>

#include "platform/DbError.h"
#include "platform/SqlDialect.h"

namespace db {

// A static, read-only result: every row fetched when the statement ran.
// Copies share the rows, so a screen can keep its own result as a value.
//
// The rows are stored compactly (each row's fields in one record: texts as UTF-8,
// numbers and dates typed, NULL as a tag), not as one QVariant per field; value()
// builds the QVariant the driver would have given when it is asked for.
class Recordset {
public:
    Recordset();

    int RecordCount() const;
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent

    // Cursor, as the screens walk results.
    bool EOF_() const { return pos_ >= RecordCount(); }
    bool atEnd() const { return EOF_(); }
    bool isEmpty() const { return RecordCount() == 0; }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() { ++pos_; }
    int position() const { return pos_; }
    void setPosition(int row) { pos_ = row; }

    // Fields of the current row; an unknown name or an index out of range throws DbError.
    QVariant value(int field) const;
    QVariant value(const QString& name) const;
    // Text of a field: NULL reads as "", a date-time as "yyyy-MM-dd hh:mm:ss" on
    // every database.
    QString text(int field) const;
    QString text(const QString& name) const;
    // A date-time field (SQLite keeps them as text); invalid when NULL or not a date.
    QDateTime dateTime(int field) const;
    QDateTime dateTime(const QString& name) const;
    bool isNull(int field) const;
    bool isNull(const QString& name) const;

    // Random access, for grids.
    QVariant at(int row, int field) const;
    QString textAt(int row, int field) const;
    // A row's fields as values (a copy).
    QVector<QVariant> row(int r) const;
    // Text of a field as a grid shows it: NULL as "", anything else as QVariant::toString()
    // would give it; texts and numbers are read without building a QVariant.
    QString stringAt(int row, int field) const;
    // stringAt() as UTF-8 without a QString on the way, where the field's type allows it
    // (texts read in place, valid while the result lives; whole numbers written into
    // buf; NULL empty). False for other types: then stringAt().
    using NumberText = std::array<char, 24>;
    bool utf8At(int row, int field, NumberText& buf, QByteArrayView* out) const;

    // Rows given as values (fixed lists, tests): stored like a fetched result.
    struct Data {
        QStringList names;
        QVector<QVector<QVariant>> rows;
    };
    explicit Recordset(const std::shared_ptr<const Data>& data);

    class Store;
    explicit Recordset(std::shared_ptr<const Store> store);

private:
    const Store& checked(int r, int field) const;
    std::shared_ptr<const Store> d_;
    int pos_ = 0;
};

// Which database's meaning a statement was written for.
enum class Side {
    Personnel,  // SQL Server: '' is a value, text compares case-insensitively (schema collations)
    ShopFloor   // Oracle: an empty text (bound or literal) is NULL, text compares case-sensitively
};

// One open database connection with its dialect.
class Connection {
public:
    // connectionText: "sqlite:<file>" or an ODBC connection string; user and password
    // are passed separately so that they never appear in logs or messages.
    Connection(const QString& connectionText, const QString& user, const QString& password, int timeoutSeconds = 3);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection; throws DbError on failure.
    void open();
    bool isOpen() const;
    void close();

    const SqlDialect& dialect() const { return *dialect_; }
    SqlDialect::Kind kind() const { return dialect_->kind(); }
    QString connectionName() const { return name_; }

    // Nested calls join the outermost transaction. A nested rollback dooms it: the
    // outermost commit then rolls back and throws. On SQLite the transaction takes the
    // write lock at once, so a save that reads before it writes waits (busy timeout)
    // for another workstation's save instead of failing at its first write.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return txDepth_ > 0; }
    // Rows the writes of the current (or last) transaction changed.
    long long changesInTransaction() const { return changes_; }

    // A server that dropped the connection: outside a transaction the connection is
    // opened again once and a query sent again; a write is not sent twice. Inside a
    // transaction every further statement fails until the transaction ends, and the
    // next statement after it opens the connection again. Each case ends in a DbError
    // that says in words what happened and, when opening again fails, to log in again.
    bool connectionLost() const;

    // Runs a script of statements separated by ';' at line ends (schema, demo data).
    void executeScript(const QString& script);

    // Statements run so far (text only, never values): lets tests check statement forms.
    static QStringList& statementLog();
    static void setStatementLogging(bool on);

private:
    // Statements run only through a Session, which names the side.
    friend class Session;
    // Runs a query and fetches every row. Values are bound to the '?' marks in order;
    // a count of values other than the count of marks throws DbError. On the
    // shop-floor side a '' literal in the text is sent as NULL, like a bound ''.
    Recordset query(const QString& sql, const QVariantList& params, Side side) const;
    // Runs a write; returns the number of rows affected.
    int execute(const QString& sql, const QVariantList& params, Side side) const;
    // First field of the first row (e.g. a count); NULL when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params, Side side) const;

    QVariant bindValue(const QVariant& v, Side side) const;
    // The driver's word that the connection is gone (ODBC only).
    bool driverSaysDead() const;
    void reopenIfLost();
    // Runs a statement with the rules for a dropped connection above.
    template <class F>
    auto guarded(bool resendable, F&& run) const -> decltype(run());
    QString name_;
    QString text_;
    QString user_;
    QString password_;
    int timeout_;
    std::unique_ptr<SqlDialect> dialect_;
    int txDepth_ = 0;
    bool txDoomed_ = false;
    bool lost_ = false;
    mutable long long changes_ = 0;
};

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

// Dialect of a connection text.
SqlDialect::Kind dialectForConnectionText(const QString& text);

}  // namespace db
