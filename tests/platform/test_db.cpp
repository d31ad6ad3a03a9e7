#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <limits>
#include <memory>

#include "platform/Db.h"
#include "platform/Settings.h"
#include "shell/frame/Module.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using db::DbError;
using db::Recordset;
using db::Side;

namespace {
const QVariant kNoText{QMetaType(QMetaType::QString)};
const QString kInsertUser =
    "INSERT INTO user_list (user_id, user_name, user_group, password, active, update_user, update_time) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";
const QString kInsertGroup =
    "INSERT INTO user_group (user_group, group_desc, update_user, update_time) VALUES (?, ?, ?, ?)";
const QString kInsertFunction =
    "INSERT INTO function_list (func_id, func_desc, update_user, update_time) VALUES (?, ?, ?, ?)";
const QString kStamp = "2024-02-29 13:45:07";
}  // namespace

class TestDbAccess : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;
    db::Connection& c() { return db_->conn(); }
    // The two sides' sessions on the test's connection.
    db::Session hr() { return db::Session(c(), Side::Personnel); }
    db::Session sf() { return db::Session(c(), Side::ShopFloor); }
    qlonglong count(const QString& sql, const QVariantList& params = {}, Side side = Side::Personnel) {
        return db::Session(c(), side).scalar(sql, params).toLongLong();
    }

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        hr().execute(kInsertUser, {"ADMIN", "Administrator", "ADMIN", "38676312", "1", "SYSADMIN", kStamp});
        hr().execute(kInsertUser, {"LEE", "Lee Wai Man", "PROD", "33448758", kNoText, "ADMIN", kStamp});
        hr().execute(kInsertUser, {"CHAN", "Chan Tai Man", "PROD", "12345678", "1", "ADMIN", kStamp});
        hr().execute("INSERT INTO function_grant (func_id, user_group, update_user, update_time) "
                     "VALUES (?, ?, ?, ?)",
                     {"MTC_PROCESS", "PROD", "ADMIN", kStamp});
    }
    void cleanup() {
        Connection_setLogging(false);
        Module::resetState();
        db_.reset();
    }

    void recordset() {
        Recordset rs = hr().query("SELECT user_id, user_name AS UserName, active FROM user_list ORDER BY user_id");
        QCOMPARE(rs.RecordCount(), 3);
        // Field names in any case (PostgreSQL folds the alias, SQLite keeps it).
        QCOMPARE(rs.fieldIndex("USERNAME"), 1);
        QCOMPARE(rs.fieldIndex("User_ID"), 0);
        QCOMPARE(rs.fieldIndex("nope"), -1);
        QStringList ids, names, active;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            ids << rs.text("USER_ID");
            names << rs.text("username");
            active << rs.text(2);
        }
        QCOMPARE(ids, QStringList({"ADMIN", "CHAN", "LEE"}));
        QCOMPARE(names.last(), "Lee Wai Man");
        // NULL reads as "".
        QCOMPARE(active, QStringList({"1", "1", ""}));
        rs.setPosition(2);
        QVERIFY(rs.isNull("active"));
        QVERIFY(!rs.isNull("user_id"));
        // Past the end and unknown fields raise the recordset's errors.
        rs.MoveNext();
        QVERIFY(rs.EOF_());
        try {
            rs.text(0);
            QFAIL("read past the end");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), 3021);
        }
        rs.MoveFirst();
        try {
            rs.value("no_such_field");
            QFAIL("unknown field");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), 3265);
        }
        // A copy keeps its own cursor over the same rows.
        Recordset copy = rs;
        copy.MoveNext();
        QCOMPARE(copy.text(0), "CHAN");
        QCOMPARE(rs.text(0), "ADMIN");
        // An empty result is at its end at once.
        QVERIFY(hr().query("SELECT user_id FROM user_list WHERE user_id = ?", {"NOBODY"}).EOF_());
    }

    void boundValues_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes and a statement") << "O'Hara \"x\" '; DROP TABLE function_list;--";
        QTest::newRow("question mark and percent") << "? 100% ?";
        QTest::newRow("backslash") << R"(C:\temp\ 'a')";
        QTest::newRow("Chinese") << "退房 换房";
        QTest::newRow("leading and trailing blanks") << "  x  ";
    }
    // Values go in as parameters and come back verbatim; nothing is run from them.
    void boundValues() {
        QFETCH(QString, value);
        QCOMPARE(hr().execute(kInsertFunction, {"F1", value, "ADMIN", kStamp}), 1);
        QCOMPARE(hr().scalar("SELECT func_desc FROM function_list WHERE func_id = ?", {"F1"}).toString(), value);
        QCOMPARE(count("SELECT count(*) FROM function_list WHERE func_desc = ?", {value}), 1);
        QCOMPARE(count("SELECT count(*) FROM user_list"), 3);
    }

    void executeAndScalar() {
        QCOMPARE(hr().execute("UPDATE user_list SET user_name = ? WHERE user_group = ?", {"X", "PROD"}), 2);
        QCOMPARE(hr().execute("UPDATE user_list SET user_name = ? WHERE user_id = ?", {"X", "NOBODY"}), 0);
        QCOMPARE(hr().scalar("SELECT count(*) FROM user_list WHERE user_name = ?", {"X"}).toInt(), 2);
        // No row: a null value.
        QVERIFY(hr().scalar("SELECT user_name FROM user_list WHERE user_id = ?", {"NOBODY"}).isNull());
        // Typed and untyped NULLs are stored as NULL.
        hr().execute(kInsertFunction, {"F1", kNoText, "ADMIN", kStamp});
        hr().execute(kInsertFunction, {"F2", QVariant(), "ADMIN", kStamp});
        QCOMPARE(count("SELECT count(*) FROM function_list WHERE func_desc IS NULL"), 2);
        QCOMPARE(hr().execute("DELETE FROM function_list WHERE func_id IN (?, ?)", {"F1", "F2"}), 2);
    }

    void scriptsRenderOnlyDefinitions() {
        // Data rows reach the database as written, even where a value reads like a type.
        c().executeScript("CREATE TABLE script_probe (\n  note VARCHAR(40) /*CI*/,\n  at DATETIME\n);\n"
                          "INSERT INTO script_probe (note) VALUES ('DATETIME TEXT BLOB /*CI*/');\n");
        QCOMPARE(hr().scalar("SELECT note FROM script_probe").toString(), QString("DATETIME TEXT BLOB /*CI*/"));
        // The definition was rendered: the note compares without regard to case.
        QCOMPARE(count("SELECT count(*) FROM script_probe WHERE note = ?", {"datetime text blob /*ci*/"}), 1);
    }

    void errors() {
        try {
            hr().query("SELECT no_such_column FROM user_list");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.number() != 0);
            QVERIFY2(e.description().contains("no_such_column"), qPrintable(e.description()));
        }
        try {
            hr().execute(kInsertUser, {"ADMIN", "Again", "ADMIN", "1", "1", "ADMIN", kStamp});
            QFAIL("duplicate key accepted");
        } catch (const DbError& e) {
            QVERIFY(e.number() != 0);
            QVERIFY(!e.description().isEmpty());
        }
        // The failed insert left nothing behind; the connection still works.
        QCOMPARE(count("SELECT count(*) FROM user_list"), 3);
        db::Connection closed(db_->connectionText(), {}, {});
        try {
            db::Session(closed, Side::Personnel).query("SELECT 1");
            QFAIL("closed connection ran a statement");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), 3709);
        }
    }

    // A text with a NUL is refused, never stored cut at it (the ODBC drivers would).
    void textWithNulIsRefused() {
        const QString withNul = QStringLiteral("Ab") + QChar(0) + QStringLiteral("cd");
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 hr().execute(kInsertUser, {"NUL1", withNul, "PROD", "1", "1", "ADMIN", kStamp}));
        QVERIFY_THROWS_EXCEPTION(
            DbError, hr().execute("UPDATE user_list SET user_name = ? WHERE user_id = ?", {withNul, "LEE"}));
        QCOMPARE(count("SELECT count(*) FROM user_list WHERE user_id = ?", {"NUL1"}), 0);
        QCOMPARE(count("SELECT count(*) FROM user_list WHERE user_name = ?", {"Lee Wai Man"}), 1);
    }

    // So no stored text holds a NUL, and a look-up of a text with one finds nothing,
    // on either side: never the row of the text before the NUL, and no storage error.
    void lookUpOfTextWithNulFindsNothing_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        const QChar nul(0);
        QTest::newRow("after the key") << "user_id = ?" << QString("LEE") + nul << 0;
        QTest::newRow("inside the key") << "user_id = ?" << QString("LE") + nul + "E" << 0;
        QTest::newRow("alone") << "user_id = ?" << QString(nul) << 0;
        QTest::newRow("in a pattern") << "user_id LIKE ?" << QString("L") + nul + "%" << 0;
        QTest::newRow("unequal to every key") << "user_id <> ?" << QString("LEE") + nul << 3;
    }
    void lookUpOfTextWithNulFindsNothing() {
        QFETCH(QString, where);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QString sql = "SELECT user_id FROM user_list WHERE " + where;
        QCOMPARE(hr().query(sql, {text}).RecordCount(), found);
        QCOMPARE(sf().query(sql, {text}).RecordCount(), found);
        QCOMPARE(count("SELECT count(*) FROM user_list WHERE " + where, {text}), found);
    }

    // Values and marks must pair up; marks inside literals, quoted names and comments are text.
    void parameterMarks() {
        QVERIFY_THROWS_EXCEPTION(DbError, hr().query("SELECT count(*) FROM user_list WHERE user_id = ?"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 hr().execute("UPDATE user_list SET user_name = ? WHERE user_id = 'LEE'", {"a", "b"}));
        QCOMPARE(
            count("SELECT count(*) FROM user_list /* who? */ WHERE user_id <> 'who?' AND user_id = ? -- ?\n", {"LEE"}),
            1);
        QCOMPARE(hr().query("SELECT user_id AS \"id?\" FROM user_list WHERE user_id = ?", {"LEE"}).text(0), "LEE");
    }

    void transactions() {
        const QString groups = "SELECT count(*) FROM user_group";
        {  // Rolled back when it goes out of scope uncommitted.
            db::Transaction t(c());
            hr().execute(kInsertGroup, {"G1", "one", "ADMIN", kStamp});
            QCOMPARE(count(groups), 1);
        }
        QCOMPARE(count(groups), 0);
        QVERIFY(!c().inTransaction());
        {  // A failing statement in the middle: nothing of the save stays.
            db::Transaction t(c());
            hr().execute(kInsertGroup, {"G1", "one", "ADMIN", kStamp});
            QVERIFY_THROWS_EXCEPTION(DbError, hr().execute(kInsertGroup, {"G1", "dup", "ADMIN", kStamp}));
        }
        QCOMPARE(count(groups), 0);
        {  // Committed.
            db::Transaction t(c());
            hr().execute(kInsertGroup, {"G1", "one", "ADMIN", kStamp});
            hr().execute(kInsertGroup, {"G2", "two", "ADMIN", kStamp});
            t.commit();
        }
        QCOMPARE(count(groups), 2);
        {  // A nested helper joins the outer transaction: its commit is not final.
            db::Transaction outer(c());
            hr().execute(kInsertGroup, {"G3", "three", "ADMIN", kStamp});
            {
                db::Transaction inner(c());
                hr().execute(kInsertGroup, {"G4", "four", "ADMIN", kStamp});
                inner.commit();
            }
            QVERIFY(c().inTransaction());
        }
        QCOMPARE(count(groups), 2);
        {  // A nested rollback dooms the whole save.
            db::Transaction outer(c());
            hr().execute(kInsertGroup, {"G3", "three", "ADMIN", kStamp});
            { db::Transaction inner(c()); }
            QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        }
        QCOMPARE(count(groups), 2);
        QVERIFY(!c().inTransaction());
        {  // Nested, both committed.
            db::Transaction outer(c());
            {
                db::Transaction inner(c());
                hr().execute(kInsertGroup, {"G5", "five", "ADMIN", kStamp});
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(count(groups), 3);
    }

    // A save counts the rows its writes changed, so that one that changed none is known.
    void changesOfATransaction() {
        const db::Session s(c(), Side::Personnel);
        {
            db::Transaction t(c());
            s.execute("UPDATE user_list SET user_name = ? WHERE user_group = ?", {"x", "PROD"});
            s.execute("DELETE FROM user_list WHERE user_id = ?", {"NOBODY"});
            QCOMPARE(c().changesInTransaction(), 2LL);
        }
        db::Transaction t(c());
        QCOMPARE(c().changesInTransaction(), 0LL);
        s.execute("UPDATE user_list SET user_name = ? WHERE user_id = ?", {"x", "NOBODY"});
        QCOMPARE(c().changesInTransaction(), 0LL);
    }

    // A transaction holds the write lock from its start: another workstation's save
    // waits for it rather than reading first and then failing at its first write.
    void transactionsStartAsWriters() {
        if (db_->isPostgres()) QSKIP("SQLite's locks");
        db::Transaction t(c());
        // A second connection to the same file that does not wait at all.
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", "writer_probe");
        probe.setDatabaseName(db_->connectionText().mid(QStringLiteral("sqlite:").size()));
        probe.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY(probe.open());
        {
            QSqlQuery q(probe);
            const bool began = q.exec("BEGIN IMMEDIATE");
            QVERIFY2(!began, "the transaction did not hold the write lock");
            QVERIFY2(q.lastError().text().contains("locked"), qPrintable(q.lastError().text()));
        }
        t.commit();
        {
            QSqlQuery q(probe);
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            QVERIFY(q.exec("ROLLBACK"));
        }
        probe.close();
        probe = QSqlDatabase();
        QSqlDatabase::removeDatabase("writer_probe");
    }

    // The server drops the connection (another session ends it): a query opens it again
    // and is answered; a save in a transaction is lost whole, and the user is told so
    // in words; the next statement works on a new connection.
    void droppedConnection() {
        if (!db_->isPostgres()) QSKIP("a server connection");
        db::Connection admin(db_->connectionText(), {}, {});
        admin.open();
        const db::Session s(c(), Side::Personnel);
        // The backend of c() ended from the other connection; its pid when it ended.
        auto drop = [&]() -> QVariant {
            const QVariant pid = s.scalar("SELECT pg_backend_pid()");
            const db::Session other(admin, Side::Personnel);
            return other.scalar("SELECT pg_terminate_backend(?, 5000)", {pid}).toBool() ? pid : QVariant();
        };
        const QVariant first = drop();
        QVERIFY(first.isValid());
        QCOMPARE(count("SELECT count(*) FROM user_list"), 3);
        QVERIFY(s.scalar("SELECT pg_backend_pid()") != first);
        QVERIFY(!c().connectionLost());

        QVERIFY(drop().isValid());
        {
            db::Transaction t(c());
            try {
                s.execute(kInsertGroup, {"G1", "one", "ADMIN", kStamp});
                QFAIL("a statement on a dropped connection succeeded");
            } catch (const DbError& e) {
                QVERIFY2(e.description().contains("connection to the database server was lost"),
                         qPrintable(e.description()));
                QVERIFY2(e.description().contains("log in again (F9)"), qPrintable(e.description()));
            }
            // The rest of the save fails as well: nothing of it lands on a new connection.
            QVERIFY_THROWS_EXCEPTION(DbError, s.execute(kInsertGroup, {"G2", "two", "ADMIN", kStamp}));
            QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
        }
        QCOMPARE(count("SELECT count(*) FROM user_group"), 0);

        // A write outside a transaction is not sent twice; the connection is open again.
        QVERIFY(drop().isValid());
        try {
            s.execute(kInsertGroup, {"G3", "three", "ADMIN", kStamp});
            QFAIL("a write on a dropped connection was reported as done");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains("may not have been saved"), qPrintable(e.description()));
        }
        QCOMPARE(count("SELECT count(*) FROM user_group"), 0);
        s.execute(kInsertGroup, {"G3", "three", "ADMIN", kStamp});
        QCOMPARE(count("SELECT count(*) FROM user_group"), 1);
    }

    void recordChecks() {
        db_->installAsHRConn();
        db::Connection::setStatementLogging(true);
        db::Connection::statementLog().clear();
        QVERIFY(Module::RecordExists(Module::personnel(), "LEE", "user_list", "user_id"));
        QCOMPARE(db::Connection::statementLog().last(), "SELECT count(*)  FROM user_list WHERE user_id = ?");
        QVERIFY(!Module::RecordExists(Module::personnel(), "NOBODY", "user_list", "user_id"));
        // Several rows with the value, none with the other.
        QVERIFY(Module::DistinctValueExists(Module::personnel(), "PROD", "user_list", "user_group"));
        QCOMPARE(db::Connection::statementLog().last(),
                 "SELECT DISTINCT user_group FROM user_list WHERE user_group = ?");
        QVERIFY(!Module::DistinctValueExists(Module::personnel(), "SALES", "user_list", "user_group"));
        // A value that looks like SQL is only a value.
        QVERIFY(!Module::RecordExists(Module::personnel(), "x' OR '1'='1", "user_list", "user_id"));
        // Names outside the schema are refused before anything is sent.
        const int sent = db::Connection::statementLog().size();
        QVERIFY_THROWS_EXCEPTION(
            DbError, Module::RecordExists(Module::personnel(), "x", "user_list; DROP TABLE user_list", "user_id"));
        QVERIFY_THROWS_EXCEPTION(DbError, Module::RecordExists(Module::personnel(), "x", "no_such_table", "user_id"));
        QVERIFY_THROWS_EXCEPTION(
            DbError, Module::DistinctValueExists(Module::personnel(), "x", "user_list", "user_id = user_id OR 1"));
        QCOMPARE(db::Connection::statementLog().size(), sent);
        // Table and column names in another case are the same names.
        QVERIFY(Module::RecordExists(Module::personnel(), "lee", "USER_LIST", "User_ID"));
    }

    // The personnel side keeps SQL Server's meaning: text compares without regard to
    // case, and '' is a value.
    void personnelSide() {
        QCOMPARE(count("SELECT count(*) FROM function_grant WHERE func_id = ?", {"MTC_Process"}), 1);
        QCOMPARE(
            count("SELECT count(*) FROM function_grant WHERE func_id = ? AND user_group = ?", {"mtc_process", "Prod"}),
            1);
        QCOMPARE(count("SELECT count(*) FROM function_grant WHERE func_id IN (?, ?)", {"x", "Mtc_Process"}), 1);
        QCOMPARE(count("SELECT count(*) FROM function_grant WHERE func_id <> ?", {"mtc_PROCESS"}), 0);
        QCOMPARE(count("SELECT count(*) FROM function_grant WHERE func_id = 'MTC_Process'"), 1);
        // A join between two such columns in different cases.
        hr().execute(kInsertGroup, {"prod", "Production", "ADMIN", kStamp});
        QCOMPARE(count("SELECT count(*) FROM user_list a, user_group b WHERE a.user_group = b.user_group"), 2);
        // Case-insensitive keys: the same id in another case is a duplicate.
        QVERIFY_THROWS_EXCEPTION(DbError, hr().execute(kInsertGroup, {"PROD", "Again", "ADMIN", kStamp}));
        db_->installAsHRConn();
        QVERIFY(Module::RecordExists(Module::personnel(), "mtc_process", "function_grant", "func_id"));
        // '' is stored and found as a value.
        hr().execute(kInsertGroup, {"EMPTY", "", "ADMIN", kStamp});
        QCOMPARE(count("SELECT count(*) FROM user_group WHERE group_desc = ?", {""}), 1);
        QCOMPARE(count("SELECT count(*) FROM user_group WHERE group_desc IS NULL"), 0);
        QVERIFY(Module::RecordExists(Module::personnel(), "", "user_group", "group_desc"));
    }

    // The shop-floor side keeps Oracle's meaning: '' is NULL and text compares as stored.
    void shopFloorSide() {
        hr().execute(c().dialect().renderDdl(
            "CREATE TABLE sf_probe (lot_no VARCHAR(20) NOT NULL, master_lot VARCHAR(20), in_time DATETIME)"));
        const QString ins = "INSERT INTO sf_probe (lot_no, master_lot, in_time) VALUES (?, ?, ?)";
        const QDateTime t(QDate(2024, 2, 29), QTime(13, 45, 7, 250));
        sf().execute(ins, {"L1", "", t});
        sf().execute(ins, {"L2", "M1", t});
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE master_lot IS NULL", {}, Side::ShopFloor), 1);
        // Comparing with '' finds nothing, not even the row written with ''.
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE master_lot = ?", {""}, Side::ShopFloor), 0);
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE master_lot <> ?", {""}, Side::ShopFloor), 0);
        // A '' literal in the text is NULL too; on the personnel side it stays a value.
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE master_lot <> ''", {}, Side::ShopFloor), 0);
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE master_lot <> ''", {}, Side::Personnel), 1);
        const Recordset decoded = sf().query(
            "SELECT CASE WHEN lot_no = 'L1' THEN '' ELSE 'it''s' END AS pn FROM sf_probe ORDER BY lot_no", {});
        QVERIFY(decoded.at(0, 0).isNull());
        QCOMPARE(decoded.textAt(1, 0), "it's");
        // Case counts.
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE lot_no = ?", {"l1"}, Side::ShopFloor), 0);
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE lot_no = ?", {"L1"}, Side::ShopFloor), 1);
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE master_lot = 'm1'", {}, Side::ShopFloor), 0);
        // An update with '' clears the value.
        QCOMPARE(sf().execute("UPDATE sf_probe SET master_lot = ? WHERE lot_no = ?", {"", "L2"}), 1);
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE master_lot IS NULL", {}, Side::ShopFloor), 2);
        // A '' key is refused as NULL, as Oracle would.
        QVERIFY_THROWS_EXCEPTION(DbError, sf().execute(ins, {"", "M2", t}));
        // Date-times are stored to the second and read alike on every database.
        const Recordset rs = sf().query("SELECT in_time FROM sf_probe WHERE lot_no = ?", {"L1"});
        QCOMPARE(rs.text("in_time"), "2024-02-29 13:45:07");
        QCOMPARE(rs.dateTime("in_time"), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7)));
        QCOMPARE(count("SELECT count(*) FROM sf_probe WHERE in_time = ?", {t}, Side::ShopFloor), 2);
        // The shop-floor schema tables keep it too: '' never matches.
        db_->installAsHRConn();
        QVERIFY(!Module::RecordExists(Module::shopFloor(), "", "user_list", "user_id"));
    }

    // The same statement sent again: each run reads its own values, and a column added
    // to the table since the last run is in the next one's rows.
    void repeatedStatements() {
        const QString byId = "SELECT user_name FROM user_list WHERE user_id = ?";
        QCOMPARE(hr().query(byId, {"LEE"}).textAt(0, 0), "Lee Wai Man");
        QCOMPARE(hr().query(byId, {"CHAN"}).textAt(0, 0), "Chan Tai Man");
        QVERIFY(hr().query(byId, {"NOBODY"}).isEmpty());
        hr().execute("CREATE TABLE repeat_probe (k VARCHAR(8), v VARCHAR(8))");
        hr().execute("INSERT INTO repeat_probe (k, v) VALUES ('a', 'b')");
        const QString all = "SELECT * FROM repeat_probe";
        QCOMPARE(hr().query(all).fieldCount(), 2);
        hr().execute("ALTER TABLE repeat_probe ADD w VARCHAR(8)");
        hr().execute("UPDATE repeat_probe SET w = 'c'");
        const Recordset rs = hr().query(all);
        QCOMPARE(rs.fieldCount(), 3);
        QCOMPARE(rs.fieldName(2).toLower(), "w");
        QCOMPARE(rs.textAt(0, 2), "c");
        // A run that fails on the way leaves the next run of its shape sound.
        const QString absolute = "SELECT abs(CAST(? AS BIGINT)) AS a";
        QVERIFY_THROWS_EXCEPTION(DbError, hr().query(absolute, {std::numeric_limits<qlonglong>::min()}));
        QCOMPARE(hr().query(absolute, {qlonglong(-5)}).at(0, 0).toLongLong(), 5);
        // Writes of one shape: each counts its own rows; a refused one leaves the next sound.
        const QString activate = "UPDATE user_list SET active = ? WHERE user_group = ?";
        QCOMPARE(hr().execute(activate, {"0", "PROD"}), 2);
        QCOMPARE(hr().execute(activate, {"1", "ADMIN"}), 1);
        QCOMPARE(hr().execute(activate, {"1", "NOBODY"}), 0);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 hr().execute(kInsertUser, {"LEE", "Again", "PROD", "1", "1", "ADMIN", kStamp}));
        QCOMPARE(hr().execute(kInsertUser, {"WONG", "Wong", "QA", "1", "1", "ADMIN", kStamp}), 1);
        QCOMPARE(count("SELECT count(*) FROM user_list WHERE active = ?", {"0"}), 2);
        // The connection closes and opens again with its statements kept before.
        c().close();
        c().open();
        QCOMPARE(hr().query(byId, {"LEE"}).textAt(0, 0), "Lee Wai Man");
    }

    // A result read a block at a time: its rows in order, in blocks of the size asked. The
    // reader may run statements meanwhile (the same one too) and may stop reading.
    void blocks() {
        const QString sql = "SELECT user_id, user_name FROM user_list WHERE user_id <> ? ORDER BY user_id";
        QList<QStringList> blocks;
        int during = -1;
        hr().queryBlocks(sql, {"NOBODY"}, 2, [&](const Recordset& b) {
            QStringList ids;
            for (int r = 0; r < b.RecordCount(); ++r) ids << b.textAt(r, 0);
            blocks << ids;
            during = hr().query(sql, {"ADMIN"}).RecordCount();
            return true;
        });
        QCOMPARE(blocks, (QList<QStringList>{{"ADMIN", "CHAN"}, {"LEE"}}));
        QCOMPARE(during, 2);

        blocks.clear();
        hr().queryBlocks(sql, {"NOBODY"}, 1, [&](const Recordset& b) {
            blocks << QStringList{b.textAt(0, 1)};
            return false;
        });
        QCOMPARE(blocks, (QList<QStringList>{{"Administrator"}}));

        int calls = 0;
        hr().queryBlocks(sql, {"%"}, 2, [&](const Recordset&) { return ++calls > 0; });
        QCOMPARE(calls, 2);  // three rows, again whole after the stop
        calls = 0;
        hr().queryBlocks("SELECT user_id FROM user_list WHERE user_id = ?", {"NOBODY"}, 2,
                         [&](const Recordset&) { return ++calls > 0; });
        QCOMPARE(calls, 0);
        QVERIFY_THROWS_EXCEPTION(DbError, hr().queryBlocks("SELECT no_such_column FROM user_list", {}, 2,
                                                           [](const Recordset&) { return true; }));
        QVERIFY_THROWS_EXCEPTION(DbError, hr().queryBlocks(sql, {}, 2, [](const Recordset&) { return true; }));
    }

    // Dates stored as text read as the same local date-times, however they are written.
    void datesFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime t(QDate(2024, 2, 29), QTime(13, 45, 7));
        QTest::newRow("stored") << "2024-02-29 13:45:07" << t;
        QTest::newRow("spaces") << " 2024-02-29 13:45:07 " << t;
        QTest::newRow("ISO") << "2024-02-29T13:45:07" << t;
        QTest::newRow("with ms") << "2024-02-29T13:45:07.000" << t;
        QTest::newRow("date alone") << "2024-02-29" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        QTest::newRow("no such day") << "2023-02-29 13:45:07" << QDateTime();
        QTest::newRow("no such hour") << "2024-02-29 25:45:07" << QDateTime();
        QTest::newRow("letters") << "2024-0a-29 13:45:07" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void datesFromText() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const Recordset rs = hr().query("SELECT CAST(? AS VARCHAR(30)) AS t", {text});
        QCOMPARE(rs.dateTime("t"), expected);
    }

    void openConnection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("production");
        QTest::newRow("missing SQLite file, test") << "sqlite:/nonexistent/hrms/none.db" << false;
        QTest::newRow("missing SQLite file, production") << "sqlite:/nonexistent/hrms/none.db" << true;
        // SQLite would create the file in a folder that exists.
        QTest::newRow("missing SQLite file, existing folder")
            << "sqlite:" + QDir::tempPath() + "/hrms-missing-" + QString::number(QCoreApplication::applicationPid()) +
                   ".db"
            << true;
        QTest::newRow("unreachable server")
            << "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=hrms;" << true;
        QTest::newRow("unknown driver") << "Driver={No Such Driver};Server=127.0.0.1;" << false;
    }
    // A connection that cannot open returns the driver's error, which the login window
    // shows as "<number>, <description>".
    void openConnection() {
        QFETCH(QString, text);
        QFETCH(bool, production);
        RecordingPrompt prompt;
        settings::setValue(production ? "Database/Production" : "Database/Test", text);
        const Module::Opened opened = Module::OpenHRConnection(production);
        QVERIFY(!opened.ok);
        QVERIFY(opened.error);
        QCOMPARE(Module::IsProductionServer, production);
        QVERIFY(!Module::hasHRConn());
        QVERIFY(prompt.messages.isEmpty());  // the data function speaks through its result
        ui::ShowError(*opened.error, ui::ErrorForm::Plain);
        QCOMPARE(prompt.messages.size(), 1);
        const RecordedMessage& m = prompt.messages.first();
        static const QRegularExpression form("^-?\\d+, \\S");
        QVERIFY2(form.match(m.text).hasMatch(), qPrintable(m.text));
        QCOMPARE(m.icon, ui::Icon::None);
        QCOMPARE(m.buttons, ui::Buttons::Ok);
        if (text.startsWith("sqlite:")) QVERIFY(!QFile::exists(text.mid(7)));
    }

    void openConnectionSucceeds() {
        RecordingPrompt prompt;
        db_->useForLogin();
        QVERIFY(Module::OpenHRConnection(false).ok);
        QVERIFY(Module::OpenHRConnection(true).ok);
        QVERIFY(Module::IsProductionServer);
        QVERIFY(Module::hasHRConn());
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(Module::personnel().query("SELECT user_name FROM user_list WHERE user_id = ?", {"lee"}).text(0),
                 "Lee Wai Man");
    }

    // A year's output reads pages from all over the history table; SQLite's own 2 MB
    // cache would read most of them from the file again.
    void sqlitePageCacheFitsTheReports() {
        if (db_->isPostgres()) QSKIP("SQLite only");
        const qlonglong size = count("PRAGMA cache_size");
        // Negative: KB; positive: pages.
        const qlonglong kb = size < 0 ? -size : size * count("PRAGMA page_size") / 1024;
        QVERIFY2(kb >= 64LL * 1024, qPrintable(QStringLiteral("%1 KB").arg(kb)));
    }

    // The factory form: user and password come from their own settings.
    void credentialsApart() {
        if (!db_->isPostgres()) QSKIP("an ODBC server only");
        QString text = db_->connectionText();
        static const QRegularExpression uid("(?:^|;)\\s*uid\\s*=\\s*([^;]*)",
                                            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression pwd("(?:^|;)\\s*pwd\\s*=\\s*([^;]*)",
                                            QRegularExpression::CaseInsensitiveOption);
        const QString user = uid.match(text).captured(1);
        const QString password = pwd.match(text).captured(1);
        QVERIFY(!user.isEmpty());
        text.remove(uid).remove(pwd);
        db::Connection apart(text, user, password);
        apart.open();
        QCOMPARE(db::Session(apart, Side::Personnel).scalar("SELECT count(*) FROM user_list").toInt(), 3);
        db::Connection wrong(text, user, password + ";x}");
        QVERIFY_THROWS_EXCEPTION(DbError, wrong.open());
    }

private:
    static void Connection_setLogging(bool on) { db::Connection::setStatementLogging(on); }
};

QTEST_GUILESS_MAIN(TestDbAccess)
#include "test_db.moc"
