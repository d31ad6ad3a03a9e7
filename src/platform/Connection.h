#pragma once
// One open database connection: statements with bound values, transactions, and the
// per-side semantics of the personnel and shop-floor statements.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/Recordset.h"
#include "platform/SqlDialect.h"

namespace db {

class RowSink;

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

    // SQLite's page cache, in KB (its default is 2 MB): a year's output of one part
    // reads its move-outs through the index on part and time, from pages all over the
    // history table, and with 2 MB reads most of them from the file again and again. The
    // cache fills only with the pages a connection reads.
    static constexpr int kSqliteCacheKb = 64 * 1024;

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
    // Runs a query and hands its rows on a block at a time (at most blockRows rows each,
    // in order) without holding the whole result; `each` returns false to read no more.
    // The statement runs apart from the kept ones, so `each` may run others meanwhile.
    void queryBlocks(const QString& sql, const QVariantList& params, Side side, int blockRows,
                     const std::function<bool(const Recordset&)>& each) const;
    // A query's rows into the sink (apart: not through the kept statements).
    void read(const QString& sql, const QVariantList& params, Side side, RowSink& sink, bool apart) const;
    // Runs a write; returns the number of rows affected.
    int execute(const QString& sql, const QVariantList& params, Side side) const;
    // First field of the first row (e.g. a count); NULL when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params, Side side) const;

    // A value as sent; a read (query) and a write (execute) differ only for a text
    // holding a NUL.
    enum class Use { Read, Write };
    QVariant bindValue(const QVariant& v, Side side, Use use) const;
    QVariantList boundValues(const QVariantList& params, Side side, Use use) const;  // each as sent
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

// Dialect of a connection text.
SqlDialect::Kind dialectForConnectionText(const QString& text);

}  // namespace db
