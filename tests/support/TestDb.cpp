#include "support/TestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include "platform/Schema.h"
#include "platform/Settings.h"
#include "shell/frame/Module.h"

namespace Module = shell::Module;

TestDb::TestDb(Data data) {
    qputenv("HRMS_CONFIG", (dir_.path() + "/hrms.ini").toUtf8());
    qputenv("HRMS_DATA", dir_.path().toUtf8());
    settings::ensureFile();
    const QString odbc = qEnvironmentVariable("HRMS_TEST_ODBC");
    if (!odbc.isEmpty()) {
        schema_ = QStringLiteral("t_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate() % 1000000);
        {
            db::Connection admin(odbc, QString(), QString());
            admin.open();
            db::Session(admin, db::Side::Personnel).execute("CREATE SCHEMA " + schema_);
        }
        // Every connection of this test, the login's included, sees only its schema.
        // (pqopt is a libpq connection text: its "options" carry the server setting.)
        text_ = odbc + (odbc.endsWith(';') ? "" : ";") + "pqopt={options=-csearch_path=" + schema_ + ",public};";
        owned_ = std::make_unique<db::Connection>(text_, QString(), QString());
        owned_->open();
    } else {
        text_ = "sqlite:" + dir_.path() + "/test.db";
        QFile f(dir_.path() + "/test.db");
        f.open(QIODevice::WriteOnly);
        f.close();
        owned_ = std::make_unique<db::Connection>(text_, QString(), QString());
        owned_->open();
    }
    conn_ = owned_.get();
    db::createSchema(*conn_);
    if (data == Data::Demo) db::loadDemoData(*conn_);
}

TestDb::~TestDb() {
    if (!owned_) Module::releaseHRConn();
    owned_.reset();
    Module::releaseShopFloorConn();
    if (!schema_.isEmpty()) {
        try {
            db::Connection admin(qEnvironmentVariable("HRMS_TEST_ODBC"), QString(), QString());
            admin.open();
            db::Session(admin, db::Side::Personnel).execute("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (...) {
        }
    }
}

bool TestDb::isPostgres() const { return conn_ && conn_->kind() == db::SqlDialect::Kind::PostgreSQL; }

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
