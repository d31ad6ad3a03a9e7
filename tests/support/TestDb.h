#pragma once
// A fresh database with the full schema (and optionally the demo data) for one test.
// SQLite in a temporary file by default; with HRMS_TEST_ODBC set (an ODBC connection
// string to PostgreSQL), a fresh database on that server (a fresh schema where its user
// may not create databases), dropped afterwards. With HRMS_TEST_NO_KEYS=1 as well, the
// server database has none of the keys of db/keys/postgresql.sql, as a factory database
// before its administrator runs that script.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "platform/Db.h"

class TestDb {
public:
    enum class Data { SchemaOnly, Demo };
    explicit TestDb(Data data = Data::SchemaOnly);
    ~TestDb();

    db::Connection& conn() { return *conn_; }
    // Sessions of each side on this database.
    db::Session personnel() { return db::Session(*conn_, db::Side::Personnel); }
    db::Session shopFloor() { return db::Session(*conn_, db::Side::ShopFloor); }
    // Installs this database as Module's HRConn (owned by Module from then on;
    // conn() stays valid while the test runs) and sets the login state.
    void installAsHRConn(const QString& userId = "SYSADMIN", const QString& group = "SYSADMIN",
                         const QString& name = "System Administrator");
    // Points the settings' production and test connection texts at this database
    // (SQLite only), so that the login window can open it.
    void useForLogin();
    bool isPostgres() const;
    // A server database without the keys of its keys script (HRMS_TEST_NO_KEYS): only
    // the program's own checks keep two workstations from writing one row twice.
    bool withoutKeys() const;
    // Runs the PostgreSQL keys script (db/keys/postgresql.sql) on this database.
    void runKeysScript();
    QString connectionText() const { return text_; }
    // Settings file of this test (HRMS_CONFIG).
    QString settingsFile() const;

    // Short forms for fixtures: the statement is sent as written (the personnel
    // meaning, '' stays a value).
    int exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Rows of a table: its columns, and one list of values per row.
    void insert(const QString& table, const QString& columns, const QList<QVariantList>& rows);
    // The first column of the statement's rows, as texts.
    QStringList column(const QString& sql, const QVariantList& params = {});

    // How the database words a refused write: a plain failure, or the engine's own
    // words of a key taken, as when another workstation's row got there first.
    enum class Refusal { Failure, KeyTaken };
    // Makes the database refuse a write, as a failing server would: a trigger that
    // raises on the event (INSERT, UPDATE or DELETE) of the table's rows whose column
    // holds the value (the new row; the old one on DELETE).
    void failOn(const QString& table, const QString& event, const QString& column, const QString& value,
                Refusal refusal = Refusal::Failure);
    // The same for the rows the condition holds for, written with ROW. for the row,
    // e.g. "ROW.lot_no = 'L1'".
    void failWhen(const QString& table, const QString& event, const QString& when);
    // Lifts a failOn or failWhen.
    void stopFailing(const QString& table, const QString& event);

private:
    void refuse(const QString& table, const QString& event, const QString& when, const QString& words,
                const QString& serverCode);

    QTemporaryDir dir_;
    QString text_;
    QString database_;
    QString schema_;
    std::unique_ptr<db::Connection> owned_;
    db::Connection* conn_ = nullptr;
};
