#include "support/TestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdlib>

#include "platform/Recordset.h"
#include "platform/Schema.h"
#include "platform/Settings.h"
#include "shell/frame/Module.h"

namespace Module = shell::Module;

// Building the schema (and the demo data) costs far more than copying a database that
// has it, on a server most of all. Each test program builds one database of each kind
// once, its template, and every fixture gets a copy of it.
namespace {

const char* const kKinds[] = {"schema", "demo"};

int kindOf(TestDb::Data data) { return data == TestDb::Data::Demo ? 1 : 0; }

QString serverKeysScript() {
    QFile f(QStringLiteral(HRMS_DB_KEYS "/postgresql.sql"));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// A PostgreSQL database also gets the keys script a factory's database is given, so
// that the script is known to run on the program's tables and data.
void applyServerKeys(db::Connection& c) { c.executeScript(serverKeysScript()); }

bool noKeysAsked() { return qEnvironmentVariable("HRMS_TEST_NO_KEYS") == QLatin1String("1"); }

// A factory database before its keys script: every table the script keys has no
// primary key, unique constraint or unique index.
void dropServerKeys(db::Connection& c) {
    const db::Session s(c, db::Side::ShopFloor);
    static const QRegularExpression on(QStringLiteral("\\bON\\s+(\\w+)\\s*\\("));
    QStringList tables;
    for (auto it = on.globalMatch(serverKeysScript()); it.hasNext();) {
        const QString table = it.next().captured(1);
        if (!tables.contains(table)) tables << table;
    }
    for (const QString& table : tables) {
        const db::Recordset constraints =
            s.query(QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid = to_regclass(?) "
                                   "AND contype IN ('p', 'u')"),
                    {table});
        for (int i = 0; i < constraints.RecordCount(); ++i)
            s.execute("ALTER TABLE " + table + " DROP CONSTRAINT " + constraints.textAt(i, 0));
        const db::Recordset indexes = s.query(QStringLiteral("SELECT i.relname FROM pg_index x "
                                                             "JOIN pg_class i ON i.oid = x.indexrelid "
                                                             "WHERE x.indrelid = to_regclass(?) AND x.indisunique"),
                                              {table});
        for (int i = 0; i < indexes.RecordCount(); ++i) s.execute("DROP INDEX " + indexes.textAt(i, 0));
    }
}

void fill(db::Connection& c, TestDb::Data data) {
    db::createSchema(c);
    if (c.kind() == db::SqlDialect::Kind::PostgreSQL) {
        if (noKeysAsked()) dropServerKeys(c);
        else applyServerKeys(c);
    }
    if (data == TestDb::Data::Demo) db::loadDemoData(c);
}

// SQLite: a template file in a folder that lives as long as the program.
QString sqliteTemplate(TestDb::Data data) {
    static QTemporaryDir dir;
    static QString files[2];
    QString& file = files[kindOf(data)];
    if (file.isEmpty()) {
        const QString path = dir.path() + "/" + kKinds[kindOf(data)] + ".db";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        {
            db::Connection c("sqlite:" + path, QString(), QString());
            c.open();
            fill(c, data);
        }
        file = path;
    }
    return file;
}

// PostgreSQL: the same connection text on another database of the server.
QString onDatabase(const QString& odbc, const QString& name) {
    static const QRegularExpression database("(^|;)\\s*database\\s*=[^;]*", QRegularExpression::CaseInsensitiveOption);
    QString text = odbc;
    text.remove(database);
    return text + (text.endsWith(';') || text.isEmpty() ? "" : ";") + "Database=" + name + ";";
}

void execute(const QString& odbc, const QString& sql) {
    db::Connection admin(odbc, QString(), QString());
    admin.open();
    db::Session(admin, db::Side::Personnel).execute(sql);
}

QString databaseName(const char* what) {
    return QStringLiteral("hrms_t_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(what)
        .arg(QRandomGenerator::global()->generate() % 1000000);
}

// The copy of a template is a file copy (the only kind before version 15).
QString fileCopy(const QString& odbc) {
    static const QString clause = [&] {
        db::Connection admin(odbc, QString(), QString());
        admin.open();
        const int version = db::Session(admin, db::Side::Personnel).scalar("SHOW server_version_num").toInt();
        return version >= 150000 ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
    }();
    return clause;
}

// FORCE ends connections a test left open; it refuses when an autovacuum worker is on
// the database, which a plain drop cancels.
void dropDatabase(const QString& odbc, const QString& name) {
    try {
        execute(odbc, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (const db::DbError&) {
        execute(odbc, "DROP DATABASE IF EXISTS " + name);
    }
}

QStringList& serverTemplates() {
    static QStringList names;
    return names;
}

void dropServerTemplates() {
    for (const QString& name : serverTemplates()) {
        try {
            dropDatabase(qEnvironmentVariable("HRMS_TEST_ODBC"), name);
        } catch (...) {
        }
    }
    serverTemplates().clear();
}

// The template database of a kind, or empty when the server's user may not create
// databases (the fixtures then build a schema each).
QString serverTemplate(const QString& odbc, TestDb::Data data) {
    static QString names[2];
    static bool refused = false;
    QString& name = names[kindOf(data)];
    if (name.isEmpty() && !refused) {
        const QString made = databaseName(kKinds[kindOf(data)]);
        try {
            execute(odbc, "CREATE DATABASE " + made + " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'");
        } catch (const db::DbError&) {
            refused = true;
            return {};
        }
        if (serverTemplates().isEmpty()) {
            // Dropped when the program ends; a program without an application object
            // drops them on its way out.
            if (QCoreApplication::instance()) qAddPostRoutine(dropServerTemplates);
            else std::atexit(dropServerTemplates);
        }
        serverTemplates() << made;
        {
            db::Connection c(onDatabase(odbc, made), QString(), QString());
            c.open();
            db::Session(c, db::Side::Personnel).execute("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public");
            fill(c, data);
        }
        name = made;
    }
    return name;
}

}  // namespace

TestDb::TestDb(Data data) {
    qputenv("HRMS_CONFIG", (dir_.path() + "/hrms.ini").toUtf8());
    qputenv("HRMS_DATA", dir_.path().toUtf8());
    settings::ensureFile();
    const QString odbc = qEnvironmentVariable("HRMS_TEST_ODBC");
    if (odbc.isEmpty()) {
        const QString file = dir_.path() + "/test.db";
        if (!QFile::copy(sqliteTemplate(data), file))
            qFatal("cannot copy the template database to %s", qPrintable(file));
        text_ = "sqlite:" + file;
        owned_ = std::make_unique<db::Connection>(text_, QString(), QString());
        owned_->open();
    } else if (const QString from = serverTemplate(odbc, data); !from.isEmpty()) {
        database_ = databaseName("db");
        execute(odbc, "CREATE DATABASE " + database_ + " TEMPLATE " + from + fileCopy(odbc));
        text_ = onDatabase(odbc, database_);
        owned_ = std::make_unique<db::Connection>(text_, QString(), QString());
        owned_->open();
    } else {
        schema_ = QStringLiteral("t_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate() % 1000000);
        execute(odbc, "CREATE SCHEMA " + schema_);
        // Every connection of this test, the login's included, sees only its schema.
        // (pqopt is a libpq connection text: its "options" carry the server setting.)
        text_ = odbc + (odbc.endsWith(';') ? "" : ";") + "pqopt={options=-csearch_path=" + schema_ + ",public};";
        owned_ = std::make_unique<db::Connection>(text_, QString(), QString());
        owned_->open();
        fill(*owned_, data);
    }
    conn_ = owned_.get();
}

TestDb::~TestDb() {
    if (!owned_) Module::releaseHRConn();
    owned_.reset();
    Module::releaseShopFloorConn();
    const QString odbc = qEnvironmentVariable("HRMS_TEST_ODBC");
    try {
        if (!database_.isEmpty()) dropDatabase(odbc, database_);
        if (!schema_.isEmpty()) execute(odbc, "DROP SCHEMA " + schema_ + " CASCADE");
    } catch (...) {
    }
}

bool TestDb::isPostgres() const { return conn_ && conn_->kind() == db::SqlDialect::Kind::PostgreSQL; }

bool TestDb::withoutKeys() const { return isPostgres() && noKeysAsked(); }

void TestDb::runKeysScript() { applyServerKeys(*conn_); }

QString TestDb::settingsFile() const { return dir_.path() + "/hrms.ini"; }

void TestDb::installAsHRConn(const QString& userId, const QString& group, const QString& name) {
    if (owned_) Module::setHRConn(std::move(owned_));
    Module::CurrentUserID = userId;
    Module::CurrentUserGroup = group;
    Module::CurrentUserName = name;
}

void TestDb::useForLogin() {
    settings::setValue("Database/Production", text_);
    settings::setValue("Database/Test", text_);
    settings::setValue("Database/ShopFloor", text_);
}

int TestDb::exec(const QString& sql, const QVariantList& params) { return personnel().execute(sql, params); }
QVariant TestDb::scalar(const QString& sql, const QVariantList& params) { return personnel().scalar(sql, params); }

void TestDb::insert(const QString& table, const QString& columns, const QList<QVariantList>& rows) {
    QStringList marks;
    for (int i = 0, n = int(columns.count(',')) + 1; i < n; ++i) marks << QStringLiteral("?");
    const QString sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks.join(", ") + ")";
    for (const QVariantList& values : rows) exec(sql, values);
}

QStringList TestDb::column(const QString& sql, const QVariantList& params) {
    const db::Recordset rs = personnel().query(sql, params);
    QStringList out;
    for (int i = 0; i < rs.RecordCount(); ++i) out << rs.textAt(i, 0);
    return out;
}

namespace {
QString triggerName(const QString& table, const QString& event) { return "fail_" + table + "_" + event.toLower(); }
}  // namespace

void TestDb::failOn(const QString& table, const QString& event, const QString& column, const QString& value,
                    Refusal refusal) {
    const QString when = "ROW." + column + " = '" + value + "'";
    if (refusal == Refusal::Failure) refuse(table, event, when, QStringLiteral("forced failure"), QString());
    else if (isPostgres())
        refuse(table, event, when, "duplicate key value violates unique constraint \"" + table + "_pkey\"",
               QStringLiteral("unique_violation"));
    else refuse(table, event, when, "UNIQUE constraint failed: " + table + "." + column, QString());
}

void TestDb::failWhen(const QString& table, const QString& event, const QString& when) {
    refuse(table, event, when, QStringLiteral("forced failure"), QString());
}

// The words go into the trigger as a literal; the tests' own texts hold no quote.
void TestDb::refuse(const QString& table, const QString& event, const QString& when, const QString& words,
                    const QString& serverCode) {
    const QString name = triggerName(table, event);
    QString condition = when;
    condition.replace(QLatin1String("ROW."),
                      event == QLatin1String("DELETE") ? QLatin1String("OLD.") : QLatin1String("NEW."));
    if (isPostgres()) {
        exec("CREATE FUNCTION " + name + "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '" + words + "'" +
             (serverCode.isEmpty() ? QString() : " USING ERRCODE = '" + serverCode + "'") +
             "; END $$ LANGUAGE plpgsql");
        exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN (" + condition +
             ") EXECUTE FUNCTION " + name + "()");
    } else {
        exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN " + condition +
             " BEGIN SELECT RAISE(ABORT, '" + words + "'); END");
    }
}

void TestDb::stopFailing(const QString& table, const QString& event) {
    const QString name = triggerName(table, event);
    if (isPostgres()) {
        exec("DROP TRIGGER " + name + " ON " + table);
        exec("DROP FUNCTION " + name + "()");
    } else {
        exec("DROP TRIGGER " + name);
    }
}
