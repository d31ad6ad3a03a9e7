#include "platform/Connection.h"

#include "platform/Schema.h"

#include <sqlite3.h>

#include "platform/DbError.h"
#include "platform/ResultStore.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringEncoder>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

bool g_logStatements = false;

// Finalizes the statements kept for a connection (see StatementCache below).
void dropStatements(const QString& connectionName);

DbError toError(const QSqlError& e) {
    bool ok = false;
    int n = e.nativeErrorCode().toInt(&ok);
    if (!ok) {
        // ODBC gives "<SQLSTATE>" or several codes; keep a stable non-zero number.
        n = e.type() == QSqlError::ConnectionError ? -2147467259 : -2147217900;
    }
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return DbError(n, text);
}

}  // namespace

// ---- Connection ----

SqlDialect::Kind dialectForConnectionText(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith("sqlite:", Qt::CaseInsensitive)) return SqlDialect::Kind::SQLite;
    const QString lower = t.toLower();
    if (lower.contains("postgres")) return SqlDialect::Kind::PostgreSQL;
    if (lower.contains("oracle")) return SqlDialect::Kind::Oracle;
    return SqlDialect::Kind::SqlServer;
}

Connection::Connection(const QString& connectionText, const QString& user, const QString& password, int timeoutSeconds)
    : text_(connectionText.trimmed()),
      user_(user),
      password_(password),
      timeout_(timeoutSeconds),
      dialect_(SqlDialect::create(dialectForConnectionText(connectionText))) {
    static QAtomicInt counter;
    name_ = QStringLiteral("hrms_conn_%1").arg(counter.fetchAndAddOrdered(1));
}

Connection::~Connection() { close(); }

void Connection::open() {
    close();
    QSqlDatabase d;
    if (dialect_->kind() == SqlDialect::Kind::SQLite) {
        d = QSqlDatabase::addDatabase("QSQLITE", name_);
        d.setDatabaseName(text_.mid(QStringLiteral("sqlite:").size()));
        d.setConnectOptions("QSQLITE_BUSY_TIMEOUT=3000");
    } else {
        d = QSqlDatabase::addDatabase("QODBC", name_);
        QString conn = text_;
        // The credentials live in their own settings; the driver takes them in the text.
        if (!user_.isEmpty() && !conn.contains("UID=", Qt::CaseInsensitive)) {
            if (!conn.endsWith(';')) conn += ';';
            // A value with ';', '{' or '}' goes in braces, a '}' doubled.
            auto attr = [](const QString& v) {
                if (!v.contains(';') && !v.contains('{') && !v.contains('}') && v.trimmed() == v) return v;
                return "{" + QString(v).replace("}", "}}") + "}";
            };
            conn += "UID=" + attr(user_) + ";PWD=" + attr(password_) + ";";
        }
        // psqlODBC holds a whole result in memory by default; with a cursor it holds a
        // block of rows at a time.
        if (dialect_->kind() == SqlDialect::Kind::PostgreSQL &&
            !conn.contains("UseDeclareFetch", Qt::CaseInsensitive)) {
            if (!conn.endsWith(';')) conn += ';';
            conn += "UseDeclareFetch=1;Fetch=2048;";
        }
        d.setDatabaseName(conn);
        d.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout_));
    }
    if (!d.isValid()) {
        const QString driver = d.driverName();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(-2147467259, "The database driver " + driver + " is not installed");
    }
    if (dialect_->kind() == SqlDialect::Kind::SQLite) {
        // Opening a missing file would silently create an empty database.
        const QString file = text_.mid(QStringLiteral("sqlite:").size());
        if (file != ":memory:" && !QFile::exists(file)) {
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DbError(-2147467259, "The database file " + file + " does not exist");
        }
    }
    if (!d.open()) {
        const DbError err = toError(d.lastError());
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw err;
    }
    if (dialect_->kind() == SqlDialect::Kind::SQLite) {
        QSqlQuery q(d);
        q.exec("PRAGMA foreign_keys = ON");
        q.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kSqliteCacheKb));
    }
}

bool Connection::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Connection::close() {
    // Statements go before the database they were prepared on.
    dropStatements(name_);
    if (!QSqlDatabase::contains(name_)) return;
    {
        QSqlDatabase d = QSqlDatabase::database(name_, false);
        if (d.isOpen()) d.close();
    }
    QSqlDatabase::removeDatabase(name_);
    txDepth_ = 0;
    txDoomed_ = false;
}

QVariant Connection::bindValue(const QVariant& v, Side side, Use use) const {
    // Oracle's meaning on the shop-floor side: an empty text is NULL.
    if (side == Side::ShopFloor && v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    // A NULL without a type: the drivers bind a typed NULL only.
    if (!v.isValid()) return QVariant(QMetaType(QMetaType::QString));
    if (v.isNull()) return v;
    // The ODBC drivers end a text at its first NUL: a write refuses it here, on every
    // driver, rather than store it cut. So no stored text holds a NUL, and a look-up of
    // such a text finds nothing: it is sent with each NUL as U+FFFF, a noncharacter no
    // typed text holds, and finds nothing on every driver (never the text before the
    // NUL), so each screen says "not found" in its own words.
    if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0))) {
        if (use == Use::Read) return dialect_->bindable(QVariant(v.toString().replace(QChar(0), QChar(0xFFFF))));
        throw DbError(-2147217887, QStringLiteral("A text holds a NUL character, which cannot be stored: %1")
                                       .arg(v.toString().replace(QChar(0), QStringLiteral("\\0")).left(60)));
    }
    return dialect_->bindable(v);
}

QVariantList Connection::boundValues(const QVariantList& params, Side side, Use use) const {
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params) values.append(bindValue(v, side, use));
    return values;
}

QStringList& Connection::statementLog() {
    static QStringList log;
    return log;
}
void Connection::setStatementLogging(bool on) {
    g_logStatements = on;
    if (!on) statementLog().clear();
}

namespace {

// A statement as sent: its '?' marks counted outside literals, quoted names and
// comments, and, for the shop-floor side, each '' literal written as NULL (Oracle
// knows no empty text, in a literal or in a bound value).
struct Prepared {
    QString text;
    int marks = 0;
};

Prepared scanStatement(const QString& sql, bool emptyLiteralAsNull) {
    Prepared out;
    out.text.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == '\'') {
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == '\'') {
                    if (j + 1 < n && sql.at(j + 1) == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = qMin(j, n - 1);
            if (emptyLiteralAsNull && j == i + 1 && j < n) out.text += QStringLiteral("NULL");
            else out.text += QStringView(sql).mid(i, end - i + 1);
            i = end + 1;
        } else if (c == '"') {
            const int j = sql.indexOf('"', i + 1);
            const int end = j < 0 ? n - 1 : j;
            out.text += QStringView(sql).mid(i, end - i + 1);
            i = end + 1;
        } else if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
            const int j = sql.indexOf('\n', i);
            const int end = j < 0 ? n - 1 : j;
            out.text += QStringView(sql).mid(i, end - i + 1);
            i = end + 1;
        } else if (c == '/' && i + 1 < n && sql.at(i + 1) == '*') {
            const int j = sql.indexOf("*/", i + 2);
            const int end = j < 0 ? n - 1 : j + 1;
            out.text += QStringView(sql).mid(i, end - i + 1);
            i = end + 1;
        } else {
            if (c == '?') ++out.marks;
            out.text += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

// The scan of a statement: the screens send a few shapes again and again (a save, one
// statement per chip), so each shape is scanned once per thread.
static Prepared scannedStatement(const QString& sql, bool emptyLiteralAsNull) {
    struct Memo {
        QHash<QString, Prepared> seen;
        QString lastSql;
        Prepared last;
        bool any = false;
    };
    thread_local Memo memos[2];
    Memo& m = memos[emptyLiteralAsNull ? 1 : 0];
    if (m.any && sql == m.lastSql) return m.last;
    auto it = m.seen.constFind(sql);
    if (it == m.seen.cend()) {
        if (m.seen.size() >= 512) m.seen.clear();  // shapes built with varying text stay bounded
        it = m.seen.insert(sql, scanStatement(sql, emptyLiteralAsNull));
    }
    m.lastSql = sql;
    m.last = it.value();
    m.any = true;
    return m.last;
}

// The connection's database, open; "not open" when it is not.
static QSqlDatabase openDatabase(const QString& name) {
    if (!QSqlDatabase::contains(name)) throw DbError(3709, "The connection is not open.");
    QSqlDatabase d = QSqlDatabase::database(name, false);
    if (!d.isOpen()) throw DbError(3709, "The connection is not open.");
    return d;
}

// The checks every statement passes before it is sent, and the statement as sent.
static Prepared checkedStatement(const QString& sql, const QVariantList& params, Side side) {
    if (g_logStatements) Connection::statementLog().append(sql);
    Prepared p = scannedStatement(sql, side == Side::ShopFloor);
    // A value without its mark (or a mark without a value) would bind out of place.
    if (p.marks != params.size())
        throw DbError(3001, QStringLiteral("The statement has %1 parameter marks but %2 values were given.")
                                .arg(p.marks)
                                .arg(params.size()));
    return p;
}

// Both checks; the database the statement goes to.
static QSqlDatabase checkStatement(const QString& name, const QString& sql, const QVariantList& params, Side side,
                                   Prepared* p) {
    QSqlDatabase d = openDatabase(name);
    *p = checkedStatement(sql, params, side);
    return d;
}

static QSqlQuery prepareAndRun(const QString& name, const QString& sql, const QVariantList& params, Side side,
                               const std::function<QVariant(const QVariant&)>& bind) {
    Prepared p;
    QSqlDatabase d = checkStatement(name, sql, params, side, &p);
    QSqlQuery q(d);
    q.setForwardOnly(true);
    if (!q.prepare(p.text)) throw toError(q.lastError());
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, bind(params[i]));
    if (!q.exec()) throw toError(q.lastError());
    return q;
}

namespace {

constexpr int kConnectionLostNumber = -2147467259;

DbError lostInTransaction() {
    return DbError(kConnectionLostNumber,
                   QStringLiteral("The connection to the database server was lost, so nothing of this save was "
                                  "written. Please try again; if this message comes back, log in again (F9)."));
}

// SQLite through its own interface on the driver's handle: the rows go straight into
// the compact store, without a QVariant per field. Values are bound and read back as
// Qt's SQLite driver does, so a result reads the same either way.
sqlite3* sqliteHandle(const QSqlDatabase& d) {
    const QVariant h = d.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

DbError sqliteError(sqlite3* h, int rc) { return DbError(rc, QString::fromUtf8(sqlite3_errmsg(h)).trimmed()); }

// NULL as the driver counts it: a null variant, or a null text, bytes, date or time.
bool nullValue(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    default: return false;
    }
}

void bindSqlite(sqlite3* h, sqlite3_stmt* s, int i, const QVariant& v) {
    int rc;
    if (nullValue(v)) {
        rc = sqlite3_bind_null(s, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
            rc = sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Int:
        case QMetaType::Bool: rc = sqlite3_bind_int(s, i, v.toInt()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(s, i, v.toDouble()); break;
        case QMetaType::UInt:
        case QMetaType::LongLong: rc = sqlite3_bind_int64(s, i, v.toLongLong()); break;
        case QMetaType::QDateTime: {
            const QString t = v.toDateTime().toString(Qt::ISODateWithMs);
            rc = sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QTime: {
            const QString t = v.toTime().toString(u"hh:mm:ss.zzz");
            rc = sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString t = v.toString();
            rc = sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) throw sqliteError(h, rc);
}

// The statements of the last few shapes a connection ran, prepared once: a history sends
// the same few shapes for every step. Each is reset (its read ended) as soon as its rows
// are in.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }
    void clear() {
        for (Entry& e : entries_) sqlite3_finalize(e.stmt);
        entries_.clear();
        handle_ = nullptr;
    }
    // A statement for the text, ready to bind; throws DbError when it does not prepare.
    sqlite3_stmt* take(sqlite3* h, const QByteArray& sql) {
        if (h != handle_) {
            clear();
            handle_ = h;
        }
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].sql != sql) continue;
            Entry e = std::move(entries_[i]);
            entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            entries_.push_back(std::move(e));
            return entries_.back().stmt;
        }
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(h, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throw sqliteError(h, rc);
        }
        if (!st) throw DbError(SQLITE_MISUSE, QStringLiteral("No statement to run"));
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(st);
            throw DbError(SQLITE_MISUSE, QStringLiteral("Unable to execute multiple statements at a time"));
        }
        if (entries_.size() >= kKept) {
            sqlite3_finalize(entries_.front().stmt);
            entries_.erase(entries_.begin());
        }
        entries_.push_back({sql, st});
        return st;
    }

private:
    static constexpr size_t kKept = 32;
    struct Entry {
        QByteArray sql;
        sqlite3_stmt* stmt;
    };
    sqlite3* handle_ = nullptr;
    std::vector<Entry> entries_;
};

// The cache of each open connection, by its name; it goes when the connection closes.
std::unordered_map<QString, StatementCache>& statementCaches() {
    static std::unordered_map<QString, StatementCache> caches;
    return caches;
}

void dropStatements(const QString& connectionName) { statementCaches().erase(connectionName); }

// Ends a cached statement's run however the reading ends.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

}  // namespace

// Where a result's rows go as they are read: into one store (a query), or a block at a
// time to a reader that does not hold them all (queryBlocks).
class RowSink {
public:
    // each: the reader of the blocks, null for one store; blockRows: rows a block.
    RowSink(const std::function<bool(const Recordset&)>* each, int blockRows) : each_(each), blockRows_(blockRows) {}
    void start(const QStringList& names) {
        names_ = names;
        store_ = std::make_shared<Recordset::Store>(names_);
    }
    Recordset::Store& store() { return *store_; }
    // After each row: a full block goes to the reader; false once the reader wants no more.
    bool rowDone() { return !each_ || store_->rows() < blockRows_ || handOn(); }
    // The rows left: the whole result of a query, or the last block handed on.
    Recordset finish() {
        if (!store_) start({});
        if (!each_) return Recordset(std::shared_ptr<const Recordset::Store>(std::move(store_)));
        if (!stopped_ && store_->rows() > 0) handOn();
        return {};
    }
    bool handed() const { return handed_; }
    bool stopped() const { return stopped_; }

private:
    bool handOn() {
        auto full = std::exchange(store_, std::make_shared<Recordset::Store>(names_));
        handed_ = true;
        stopped_ = !(*each_)(Recordset(std::shared_ptr<const Recordset::Store>(std::move(full))));
        return !stopped_;
    }
    const std::function<bool(const Recordset&)>* each_;
    int blockRows_;
    QStringList names_;
    std::shared_ptr<Recordset::Store> store_;
    bool handed_ = false, stopped_ = false;
};

namespace {

// Steps a bound statement to its end (or until the reader stops), its rows into the sink.
void readSqlite(sqlite3* h, sqlite3_stmt* s, RowSink& sink) {
    // The columns are named after the first step: a statement kept from before a change
    // of the schema is prepared again there, and may then have other columns.
    int rc = sqlite3_step(s);
    const int n = sqlite3_column_count(s);
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) names.append(QString::fromUtf8(sqlite3_column_name(s, i)).remove(QLatin1Char('"')));
    sink.start(names);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(s)) {
        Recordset::Store& store = sink.store();
        store.beginRow();
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: store.addInt64(sqlite3_column_int64(s, i)); break;
            case SQLITE_FLOAT: store.addReal(sqlite3_column_double(s, i)); break;
            case SQLITE_NULL: store.addNull(); break;
            case SQLITE_BLOB: {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
                store.addBytes(p, size_t(sqlite3_column_bytes(s, i)));
                break;
            }
            default: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                store.addText(p ? p : "", size_t(sqlite3_column_bytes(s, i)));
                break;
            }
            }
        }
        store.endRow();
        if (!sink.rowDone()) return;
    }
    if (rc != SQLITE_DONE) throw sqliteError(h, rc);
}

void querySqlite(sqlite3* h, StatementCache& cache, const QString& text, const QVariantList& values, RowSink& sink) {
    sqlite3_stmt* s = cache.take(h, text.toUtf8());
    const Reset reset{s};
    for (int i = 0; i < values.size(); ++i) bindSqlite(h, s, i + 1, values[i]);
    readSqlite(h, s, sink);
}

// A statement read a block at a time runs apart from the kept ones: while its reader
// works, other statements may run on the connection, and the same shape again.
void querySqliteApart(sqlite3* h, const QString& text, const QVariantList& values, RowSink& sink) {
    const QByteArray sql = text.toUtf8();
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &s, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(s, &sqlite3_finalize);
    if (rc != SQLITE_OK) throw sqliteError(h, rc);
    if (!s) throw DbError(SQLITE_MISUSE, QStringLiteral("No statement to run"));
    for (int i = 0; i < values.size(); ++i) bindSqlite(h, s, i + 1, values[i]);
    readSqlite(h, s, sink);
}

// A write through a kept statement; the rows it changed, as the driver counts them. A
// statement that gives rows is stepped once, as the driver does.
int executeSqlite(sqlite3* h, StatementCache& cache, const QString& text, const QVariantList& values) {
    sqlite3_stmt* s = cache.take(h, text.toUtf8());
    const Reset reset{s};
    for (int i = 0; i < values.size(); ++i) bindSqlite(h, s, i + 1, values[i]);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw sqliteError(h, rc);
    return sqlite3_changes(h);
}

}  // namespace

namespace {

// An ODBC result read a block of rows at a time into one array a column, straight into
// the store: no call and QVariant a value, and a date-time taken as its parts rather than
// through local time. The values come out as the driver's own reading gives them (the
// same types, NULLs of the same type), for the column types below with a bounded width;
// a result with any other column is read value by value as before.
constexpr int kWidestText = 4000;        // characters
constexpr size_t kBlockBytes = 1 << 20;  // one block's arrays

struct OdbcColumn {
    int type = 0;
    SQLSMALLINT cType = 0;
    SQLLEN width = 0;
    std::vector<char> data;
    std::vector<SQLLEN> ind;
};

DbError odbcError(SQLHSTMT st) {
    SQLWCHAR state[6] = {};
    SQLWCHAR text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, st, 1, state, &native, text, 511, &len)))
        return DbError(-2147217900, QStringLiteral("The rows could not be read."));
    return DbError(
        native ? int(native) : -2147217900,
        QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qMax<SQLSMALLINT>(0, qMin<SQLSMALLINT>(len, 511)))
            .trimmed());
}

// UTF-16 from the driver as UTF-8 into the store.
void addUtf16(Recordset::Store& store, const SQLWCHAR* p, qsizetype units, std::string& buf) {
    buf.resize(size_t(units) * 3);
    char* out = buf.data();
    qsizetype i = 0;
    for (; i < units && p[i] < 0x80; ++i) *out++ = char(p[i]);
    if (i < units) {
        QStringEncoder toUtf8(QStringConverter::Utf8);
        out = toUtf8.appendToBuffer(out, QStringView(reinterpret_cast<const char16_t*>(p + i), units - i));
    }
    store.addText(buf.data(), size_t(out - buf.data()));
}

// ODBC takes an integer attribute in its pointer argument.
SQLRETURN setStmtNumber(SQLHSTMT st, SQLINTEGER attribute, SQLULEN value) {
    return SQLSetStmtAttr(st, attribute, reinterpret_cast<SQLPOINTER>(value), 0);  // NOLINT(performance-no-int-to-ptr)
}

bool readOdbcBlocks(QSqlQuery& q, const QSqlRecord& rec, RowSink& sink) {
    const QVariant h = q.result()->handle();
    if (!h.isValid() || !h.constData()) return false;
    const auto st = *static_cast<const SQLHSTMT*>(h.constData());
    if (!st) return false;
    const int n = rec.count();
    std::vector<OdbcColumn> cols(static_cast<size_t>(n));
    size_t rowBytes = 0;
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        OdbcColumn& c = cols[size_t(i)];
        c.type = f.metaType().id();
        switch (c.type) {
        case QMetaType::Int: c.cType = SQL_C_SLONG, c.width = sizeof(SQLINTEGER); break;
        case QMetaType::LongLong: c.cType = SQL_C_SBIGINT, c.width = sizeof(SQLBIGINT); break;
        case QMetaType::Double: c.cType = SQL_C_DOUBLE, c.width = sizeof(SQLDOUBLE); break;
        case QMetaType::QDate: c.cType = SQL_C_TYPE_DATE, c.width = sizeof(SQL_DATE_STRUCT); break;
        case QMetaType::QTime: c.cType = SQL_C_TYPE_TIME, c.width = sizeof(SQL_TIME_STRUCT); break;
        case QMetaType::QDateTime: c.cType = SQL_C_TYPE_TIMESTAMP, c.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
        case QMetaType::QString: {
            // A character may take two UTF-16 units.
            const int chars = f.length();
            if (chars <= 0 || chars > kWidestText) return false;
            c.cType = SQL_C_WCHAR;
            c.width = SQLLEN(2 * chars + 1) * SQLLEN(sizeof(SQLWCHAR));
            break;
        }
        default: return false;
        }
        rowBytes += size_t(c.width) + sizeof(SQLLEN);
    }
    const SQLULEN rows = qBound<SQLULEN>(1, kBlockBytes / qMax<size_t>(rowBytes, 1), 1024);
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(rows);
    auto unbind = [&] {
        SQLFreeStmt(st, SQL_UNBIND);
        setStmtNumber(st, SQL_ATTR_ROW_ARRAY_SIZE, 1);
        SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    };
    bool bound = SQL_SUCCEEDED(setStmtNumber(st, SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN)) &&
                 SQL_SUCCEEDED(setStmtNumber(st, SQL_ATTR_ROW_ARRAY_SIZE, rows)) &&
                 SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) &&
                 SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0));
    for (int i = 0; bound && i < n; ++i) {
        OdbcColumn& c = cols[size_t(i)];
        c.data.resize(size_t(c.width) * rows);
        c.ind.resize(rows);
        bound = SQL_SUCCEEDED(SQLBindCol(st, SQLUSMALLINT(i + 1), c.cType, c.data.data(), c.width, c.ind.data()));
    }
    if (!bound) {
        unbind();
        return false;  // nothing fetched yet: read value by value
    }
    std::string text;
    SQLRETURN r;
    while (SQL_SUCCEEDED(r = SQLFetch(st))) {
        for (SQLULEN row = 0; row < fetched; ++row) {
            if (status[row] == SQL_ROW_ERROR) {
                const DbError e = odbcError(st);
                unbind();
                throw e;
            }
            Recordset::Store& store = sink.store();
            store.beginRow();
            for (const OdbcColumn& c : cols) {
                const SQLLEN ind = c.ind[row];
                const char* p = c.data.data() + size_t(c.width) * row;
                if (ind == SQL_NULL_DATA) {
                    store.addVariant(QVariant(QMetaType(c.type)));
                    continue;
                }
                switch (c.type) {
                case QMetaType::Int: {
                    SQLINTEGER v;
                    std::memcpy(&v, p, sizeof v);
                    store.addInt32(v);
                    break;
                }
                case QMetaType::LongLong: {
                    SQLBIGINT v;
                    std::memcpy(&v, p, sizeof v);
                    store.addInt64(v);
                    break;
                }
                case QMetaType::Double: {
                    SQLDOUBLE v;
                    std::memcpy(&v, p, sizeof v);
                    store.addReal(v);
                    break;
                }
                case QMetaType::QDate: {
                    SQL_DATE_STRUCT d;
                    std::memcpy(&d, p, sizeof d);
                    const QDate date(d.year, d.month, d.day);
                    if (date.isValid()) store.addDate(date.toJulianDay());
                    else store.addVariant(QVariant(date));
                    break;
                }
                case QMetaType::QTime: {
                    SQL_TIME_STRUCT t;
                    std::memcpy(&t, p, sizeof t);
                    const QTime time(t.hour, t.minute, t.second);
                    if (time.isValid()) store.addTime(time.msecsSinceStartOfDay());
                    else store.addVariant(QVariant(time));
                    break;
                }
                case QMetaType::QDateTime: {
                    SQL_TIMESTAMP_STRUCT t;
                    std::memcpy(&t, p, sizeof t);
                    const QDate date(t.year, t.month, t.day);
                    const QTime time(t.hour, t.minute, t.second, int(t.fraction / 1000000));
                    if (date.isValid() && time.isValid())
                        store.addDateTime(date.toJulianDay(), time.msecsSinceStartOfDay());
                    else store.addVariant(QVariant(QDateTime(date, time)));
                    break;
                }
                default: {
                    if (ind < 0 || ind >= c.width) {
                        unbind();
                        throw DbError(-2147217900, QStringLiteral("A text value is longer than its column."));
                    }
                    addUtf16(store, reinterpret_cast<const SQLWCHAR*>(p), qsizetype(ind / SQLLEN(sizeof(SQLWCHAR))),
                             text);
                    break;
                }
                }
            }
            store.endRow();
            if (!sink.rowDone()) {
                unbind();
                return true;
            }
        }
    }
    if (r != SQL_NO_DATA) {
        const DbError e = odbcError(st);
        unbind();
        throw e;
    }
    unbind();
    return true;
}

}  // namespace

bool Connection::driverSaysDead() const {
    if (dialect_->kind() == SqlDialect::Kind::SQLite || !QSqlDatabase::contains(name_)) return false;
    const QSqlDatabase d = QSqlDatabase::database(name_, false);
    if (!d.isOpen() || !d.driver()) return false;
    const QVariant h = d.driver()->handle();
    if (!h.isValid() || !h.data()) return false;
    SQLHANDLE dbc = *static_cast<const SQLHANDLE*>(h.constData());
    if (!dbc) return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN r = SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return SQL_SUCCEEDED(r) && dead == SQL_CD_TRUE;
}

bool Connection::connectionLost() const { return lost_ || driverSaysDead(); }

void Connection::reopenIfLost() {
    if (!lost_ || txDepth_ > 0) return;
    try {
        open();
    } catch (const DbError&) {
        throw DbError(kConnectionLostNumber,
                      QStringLiteral("The connection to the database server was lost and could not be opened "
                                     "again. Please log in again (F9)."));
    }
    lost_ = false;
}

template <class F>
auto Connection::guarded(bool resendable, F&& run) const -> decltype(run()) {
    auto* self = const_cast<Connection*>(this);
    if (lost_) {
        if (txDepth_ > 0) throw lostInTransaction();
        self->reopenIfLost();
    }
    try {
        return run();
    } catch (const DbError&) {
        if (!driverSaysDead()) throw;
        self->lost_ = true;
        if (txDepth_ > 0) throw lostInTransaction();
        self->reopenIfLost();
        if (!resendable)
            throw DbError(kConnectionLostNumber,
                          QStringLiteral("The connection to the database server was lost and has been opened "
                                         "again; the change may not have been saved. Please check it and try "
                                         "again."));
        return run();
    }
}

void Connection::read(const QString& sql, const QVariantList& params, Side side, RowSink& sink, bool apart) const {
    sqlite3* h = nullptr;
    if (dialect_->kind() == SqlDialect::Kind::SQLite) h = sqliteHandle(openDatabase(name_));
    if (h) {
        const Prepared p = checkedStatement(sql, params, side);
        const QVariantList values = boundValues(params, side, Use::Read);
        if (apart) querySqliteApart(h, p.text, values, sink);
        else querySqlite(h, statementCaches()[name_], p.text, values, sink);
        return;
    }
    QSqlQuery q =
        prepareAndRun(name_, sql, params, side, [&](const QVariant& v) { return bindValue(v, side, Use::Read); });
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) names.append(rec.fieldName(i));
    sink.start(names);
    if (!readOdbcBlocks(q, rec, sink)) {
        while (q.next()) {
            Recordset::Store& store = sink.store();
            store.beginRow();
            for (int i = 0; i < n; ++i) store.addVariant(q.value(i));
            store.endRow();
            if (!sink.rowDone()) return;
        }
    }
    if (q.lastError().isValid()) throw toError(q.lastError());
}

Recordset Connection::query(const QString& sql, const QVariantList& params, Side side) const {
    return guarded(true, [&] {
        RowSink sink(nullptr, 0);
        read(sql, params, side, sink, false);
        return sink.finish();
    });
}

void Connection::queryBlocks(const QString& sql, const QVariantList& params, Side side, int blockRows,
                             const std::function<bool(const Recordset&)>& each) const {
    bool handed = false;
    guarded(true, [&] {
        // Rows the reader has had are not handed on twice: a statement sent again after a
        // lost connection was opened again would repeat them.
        if (handed)
            throw DbError(kConnectionLostNumber,
                          QStringLiteral("The connection to the database server was lost while the rows were "
                                         "read and has been opened again. Please try again."));
        RowSink sink(&each, qMax(1, blockRows));
        try {
            read(sql, params, side, sink, true);
            sink.finish();
        } catch (const DbError&) {
            handed = sink.handed();
            throw;
        }
    });
}

int Connection::execute(const QString& sql, const QVariantList& params, Side side) const {
    return guarded(false, [&] {
        sqlite3* h = nullptr;
        if (dialect_->kind() == SqlDialect::Kind::SQLite) h = sqliteHandle(openDatabase(name_));
        if (h) {
            const Prepared p = checkedStatement(sql, params, side);
            const QVariantList values = boundValues(params, side, Use::Write);
            const int n = executeSqlite(h, statementCaches()[name_], p.text, values);
            if (txDepth_ > 0 && n > 0) changes_ += n;
            return n;
        }
        QSqlQuery q =
            prepareAndRun(name_, sql, params, side, [&](const QVariant& v) { return bindValue(v, side, Use::Write); });
        const int n = q.numRowsAffected();
        if (txDepth_ > 0 && n > 0) changes_ += n;
        return n;
    });
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params, Side side) const {
    const Recordset rs = query(sql, params, side);
    if (rs.isEmpty() || rs.fieldCount() == 0) return {};
    return rs.at(0, 0);
}

void Connection::beginTransaction() {
    if (txDepth_ > 0) {  // nested helpers join the outer transaction
        ++txDepth_;
        return;
    }
    reopenIfLost();
    if (!QSqlDatabase::contains(name_)) throw DbError(3709, "The connection is not open.");
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    if (!d.isOpen()) throw DbError(3709, "The connection is not open.");
    if (dialect_->kind() == SqlDialect::Kind::SQLite) {
        // A deferred transaction that has read cannot wait for the write lock: SQLite
        // refuses its first write at once rather than risk a deadlock.
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw toError(q.lastError());
    } else if (!d.transaction()) {
        throw toError(d.lastError());
    }
    txDepth_ = 1;
    txDoomed_ = false;
    changes_ = 0;
}

void Connection::commit() {
    if (txDepth_ <= 0) throw DbError(3704, "No transaction is active.");
    if (--txDepth_ > 0) return;
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    if (lost_) {
        txDoomed_ = false;
        d.rollback();
        throw lostInTransaction();
    }
    if (txDoomed_) {
        txDoomed_ = false;
        d.rollback();
        throw DbError(3704, "The transaction was rolled back by a nested step and cannot be committed.");
    }
    if (!d.commit()) {
        const DbError e = toError(d.lastError());
        if (driverSaysDead()) {
            lost_ = true;
            throw DbError(kConnectionLostNumber,
                          QStringLiteral("The connection to the database server was lost while the save was "
                                         "being written; it may not have been saved. Please check it and try "
                                         "again; if this message comes back, log in again (F9)."));
        }
        d.rollback();
        throw e;
    }
}

void Connection::rollback() {
    if (txDepth_ <= 0) return;
    if (--txDepth_ > 0) {
        txDoomed_ = true;
        return;
    }
    txDoomed_ = false;
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    d.rollback();
}

void Connection::executeScript(const QString& script) {
    // Only definitions are rendered in the dialect: data rows are sent as written,
    // so a value that happens to read like a type name stays as it is.
    static const QRegularExpression ddl("^\\s*(CREATE|ALTER|DROP)\\b", QRegularExpression::CaseInsensitiveOption);
    for (const QString& stmt : db::scriptStatements(script)) {
        // Scripts are sent as written ('' stays a value); a definition this database does
        // without renders empty.
        const QString sent = ddl.match(stmt).hasMatch() ? dialect_->renderDdl(stmt) : stmt;
        if (!sent.trimmed().isEmpty()) execute(sent, {}, Side::Personnel);
    }
}

}  // namespace db
