/*
 * Checks the database schema, its demo data and the preparation of embedded database files, as
 * QtTest slots run in declaration order, each `_data` slot feeding rows to the slot of the same
 * name. The first group shares one demo-data database built in initTestCase: it checks that tables
 * exist, how each side compares text, which keys refuse duplicates, and that the demo logins and
 * grants resolve. The second group works on throwaway folders from QTemporaryDir. There it checks
 * the settings file, missing, empty and older database files, and the file modes that preparation
 * sets. RecordingPrompt takes queued answers and records every message shown, so a test can say
 * whether a question was asked and what it said.
 */
#include <QtTest>

#include <sys/stat.h>

#include "platform/Db.h"
#include "platform/Schema.h"
#include "platform/Settings.h"
#include "shell/frame/Module.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace Module = shell::Module;

namespace {
// The file's or folder's modes as ls shows them, e.g. 0600.
int modeOf(const QString& path) {
    struct stat st {};
    // Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the
    // file type, so a folder whose st_mode is 040755 gives 0755. A failed stat, such as on a
    // missing path, gives -1, which matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
}  // namespace

// The schema and core demo data: every table exists on the target database, the two
// sides compare text as their statements expect, the keys the screens lean on refuse
// duplicates, and the demo logins work.
class TestSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    // A single demo database serves every test in the class, so any test that adds rows either
    // deletes them again or writes them inside a transaction it never commits.
    void initTestCase() { db_ = std::make_unique<TestDb>(TestDb::Data::Demo); }
    void cleanupTestCase() { db_.reset(); }

    void tableExists_data() {
        QTest::addColumn<QString>("table");
        // Each table becomes a row named after itself, so a failure report names the missing
        // table.
        for (const char* t :
             {// personnel and security
              "employee_all", "FINGER_VERIFY", "FINGER_VERIFY_DETAILS", "FINGER_VERIFY_DETAILS_N", "FINGER_VERIFY_N",
              "fpc_check_deal", "fpc_runclass", "function_grant", "function_list", "hrt_employee", "IDCard_Code",
              "MANHOUR_GROUP", "MANHOUR_LIST", "proc_grant", "rom_hostel_dbf", "rom_rent_dbf", "rom_rent_detail_dbf",
              "room_deduct_money", "room_period", "sal_period", "shift", "shift_1", "user_group", "user_list",
              "v_rom_changeout_dbf", "xj_empinit",
              // shop floor
              "component_chg_hist", "component_list", "defect_code", "dt200_info", "equip_list", "line_master",
              "lot_info", "lot_master", "ltcc_master", "marking_list", "mc_master", "panel_info", "part_info",
              "proc_group", "proc_list", "proc_seq", "prod_master", "proj_info", "pt_detail", "pt_handover", "pt_list",
              "pt_unit", "remark_detail", "remark_list", "status_list", "tb_trbq_preprocess_info", "vendor_list",
              "wip_info"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void tableExists() {
        QFETCH(QString, table);
        // The name is checked against the schema's identifiers before it is joined into SQL text,
        // so every listed table must also be known to that check.
        QVERIFY(Module::isSchemaIdentifier(table));
        try {
            // The count itself is ignored; the query only forces the database to resolve the table
            // name.
            db_->scalar("SELECT count(*) FROM " + table);
            // Statements spell names in any case.
            db_->scalar("SELECT count(*) FROM " + table.toUpper());
        } catch (const db::DbError& e) {
            // A DbError becomes a failure that carries the database's own description rather than
            // an uncaught exception.
            QFAIL(qPrintable(e.description()));
        }
    }

    void demoLogin_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("group");
        // Each row holds a user id, the password as typed and the user group its account must
        // belong to.
        QTest::newRow("SYSADMIN") << "SYSADMIN"
                                  << "KUV"
                                  << "SYSADMIN";
        QTest::newRow("SYSADMIN, built-in shortcut") << "SYSADMIN"
                                                     << "kuv"
                                                     << "SYSADMIN";
        QTest::newRow("ADMIN") << "ADMIN"
                               << "ADMIN"
                               << "ADMIN";
        QTest::newRow("LEE") << "LEE"
                             << "LEE123"
                             << "PROD";
        QTest::newRow("TAM") << "TAM"
                             << "TAM"
                             << "ENG";
    }

    void engineerMayOpenMasterDataAndWorkingTime_data() {
        QTest::addColumn<QString>("functionId");
        // Ids as the commands pass them; the grants are stored upper-cased.
        for (const char* id :
             {"MTC_LINE", "MTC_Process", "MTC_PART", "Mtc_ManHour_Group", "MTC_ManHour", "OPR_ShiftWorkHours"})
            QTest::newRow(id) << id;
    }
    void engineerMayOpenMasterDataAndWorkingTime() {
        QFETCH(QString, functionId);
        // The subquery resolves the user's group first, so the count covers only that group's
        // grants for the id. Expecting exactly 1 also rules out a duplicate grant row.
        const QString sql = "SELECT count(*) FROM function_grant WHERE user_group IN "
                            "(SELECT user_group FROM user_list WHERE user_id = ?) AND func_id = ?";
        QCOMPARE(db_->scalar(sql, {"TAM", functionId}).toInt(), 1);
    }
    void demoLogin() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, group);
        // A digest is computed from user, password and 4127. An empty optional fails here, before
        // any query runs.
        const auto digest = Module::HashPasswordChecked(user, password, 4127);
        QVERIFY(digest.has_value());
        // The lookup compares against the stored digest, never the typed password, and the one row
        // it finds must carry the expected group.
        const auto rs = db_->personnel().query("SELECT user_group FROM user_list WHERE user_id = ? AND password = ?",
                                               {user, *digest});
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.text(0), group);
    }

    void demoReferenceData() {
        // Every command's function id, mixed case kept as the commands pass it.
        // with the output report's and the deduction report by operators'
        QCOMPARE(db_->scalar("SELECT count(*) FROM function_list").toInt(), 59);
        QCOMPARE(db_->scalar("SELECT count(*) FROM function_list WHERE func_id = 'QY_PROC_OUTPUT'").toInt(), 1);
        // Looking up the upper-case id returns the stored spelling MTC_Process, so matching
        // ignores case while the stored text keeps its case.
        QCOMPARE(db_->personnel().query("SELECT func_id FROM function_list WHERE func_id = ?", {"MTC_PROCESS"}).text(0),
                 QString("MTC_Process"));
        QCOMPARE(db_->scalar("SELECT user_name FROM user_list WHERE user_id = 'SYSADMIN'").toString(),
                 QString("System Administrator"));
        QCOMPARE(db_->scalar("SELECT proc_desc FROM proc_list WHERE proc_id = '00000'").toString(),
                 QString("INCOMING"));
        // A count of 5 for five listed codes expects each code to be present exactly once.
        QCOMPARE(db_->scalar("SELECT count(*) FROM status_list WHERE status IN ('LP','LH','LZ','PP','PZ')").toInt(), 5);
        QVERIFY(db_->scalar("SELECT count(*) FROM proc_list WHERE proc_type = 'SN'").toInt() > 0);
        QVERIFY(db_->scalar("SELECT count(*) FROM hrt_employee").toInt() > 0);
        // Both employee tables must hold the same number of rows.
        QCOMPARE(db_->scalar("SELECT count(*) FROM employee_all").toInt(),
                 db_->scalar("SELECT count(*) FROM hrt_employee").toInt());
    }

    // Personnel statements compare without regard to case: a mixed-case function id
    // finds an upper-case grant, a lower-case user id its user.
    void personnelIgnoresCase() {
        // The grant is stored in upper case so that the following queries can reach it only
        // through case-insensitive matching.
        db_->exec("INSERT INTO function_grant (func_id, user_group, update_user, update_time) "
                  "VALUES ('MTC_PROCESS', 'PROD', 'SYSADMIN', '2024-02-01 10:00:00')");
        QCOMPARE(db_->scalar("SELECT count(*) FROM function_grant WHERE func_id = ? AND user_group = 'PROD'",
                             {"MTC_Process"})
                     .toInt(),
                 1);
        // Both parameters are lower case, yet they must match the upper-case func_id and PROD
        // group.
        QCOMPARE(db_->scalar("SELECT count(*) FROM function_grant WHERE func_id = ? AND user_group = ?",
                             {"mtc_process", "prod"})
                     .toInt(),
                 1);
        QCOMPARE(db_->scalar("SELECT count(*) FROM user_list WHERE user_id = ?", {"lee"}).toInt(), 1);
        // A lower-case department code must still find the employee.
        QCOMPARE(
            db_->scalar("SELECT count(*) FROM hrt_employee WHERE empno = ? AND depno = ?", {"10003", "d02"}).toInt(),
            1);
        // Removing the grant returns the shared database to its demo state for later tests.
        db_->exec("DELETE FROM function_grant WHERE func_id = 'MTC_PROCESS' AND user_group = 'PROD'");
    }

    // Shop-floor statements compare texts as stored.
    void shopFloorKeepsCase_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("count");
        // Each row holds a statement, the value bound to it and the count expected on the
        // shop-floor side.
        QTest::newRow("status as stored") << "SELECT count(*) FROM status_list WHERE status = ?"
                                          << "LP" << 1;
        QTest::newRow("status lower case") << "SELECT count(*) FROM status_list WHERE status = ?"
                                           << "lp" << 0;
        // Process 00000 is stored as INCOMING, as demoReferenceData checks, so the mixed-case
        // spelling must find no row here.
        QTest::newRow("process name") << "SELECT count(*) FROM proc_list WHERE proc_desc = ?"
                                      << "Incoming" << 0;
        QTest::newRow("part lower case") << "SELECT count(*) FROM ltcc_master WHERE ltcc_pn = ?"
                                         << "pk-a100" << 0;
    }
    void shopFloorKeepsCase() {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(int, count);
        // The statement runs explicitly on the shop-floor session rather than through db_->scalar.
        QCOMPARE(db_->shopFloor().scalar(sql, {value}).toInt(), count);
    }

    // Keys that screens rely on the database to enforce, and the implied unique keys.
    void keyRefusesDuplicate_data() {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("cleanup");
        // Each row pairs an insert that must succeed once and fail when repeated with a delete
        // that removes what it added.
        QTest::newRow("man-hour group") << "INSERT INTO MANHOUR_GROUP (MANHOUR_GROUP, GROUP_DESC) VALUES ('G1', 'x')"
                                        << "DELETE FROM MANHOUR_GROUP WHERE MANHOUR_GROUP = 'G1'";
        QTest::newRow("man-hour code") << "INSERT INTO MANHOUR_LIST (MANHOUR_ID, MANHOUR_DESC) VALUES ('00001', 'x')"
                                       << "DELETE FROM MANHOUR_LIST WHERE MANHOUR_ID = '00001'";
        QTest::newRow("shift") << "INSERT INTO shift (shift_id, shift_name) VALUES ('S1', 'x')"
                               << "DELETE FROM shift WHERE shift_id = 'S1'";
        QTest::newRow("dormitory charge")
            << "INSERT INTO room_deduct_money (periodname, rno, Deduct_Money) VALUES ('2024-01', 'R0001', 80)"
            << "DELETE FROM room_deduct_money WHERE periodname = '2024-01'";
        QTest::newRow("line") << "INSERT INTO line_master (line_id, line_desc) VALUES ('L1', 'x')"
                              << "DELETE FROM line_master WHERE line_id = 'L1'";
        QTest::newRow("process group") << "INSERT INTO proc_group (proc_group, group_desc) VALUES ('G1', 'x')"
                                       << "DELETE FROM proc_group WHERE proc_group = 'G1'";
        QTest::newRow("project") << "INSERT INTO proj_info (proj_id, proj_desc) VALUES ('P1', 'x')"
                                 << "DELETE FROM proj_info WHERE proj_id = 'P1'";
        QTest::newRow("function grant")
            << "INSERT INTO function_grant (func_id, user_group) VALUES ('MTC_LINE', 'PROD')"
            << "DELETE FROM function_grant WHERE func_id = 'MTC_LINE' AND user_group = 'PROD'";
        QTest::newRow("usage control")
            << "INSERT INTO equip_list (proc_id, mc_id, operator) VALUES ('10100', 'M1', 'LEE')"
            << "DELETE FROM equip_list WHERE mc_id = 'M1'";
        QTest::newRow("step row") << "INSERT INTO wip_info (lot_no, proc_seq, proc_id) VALUES ('X1', 1, '00000')"
                                  << "DELETE FROM wip_info WHERE lot_no = 'X1'";
    }
    void keyRefusesDuplicate() {
        QFETCH(QString, insert);
        QFETCH(QString, cleanup);
        // No transaction around the two: PostgreSQL would refuse the second for the
        // aborted transaction, not for the key.
        db_->exec(insert);
        bool refused = false;
        try {
            // Only a DbError counts as a refusal; any other exception propagates out of the test.
            db_->exec(insert);
        } catch (const db::DbError&) {
            refused = true;
        }
        // The cleanup runs before the verdict, so the shared database loses the row whether or not
        // the duplicate was refused.
        db_->exec(cleanup);
        QVERIFY2(refused, qPrintable(insert));
    }

    // The view joins the change records with the personnel master and filters on
    // date-time values on every target.
    void roomChangeView() {
        // The change record is written inside t's scope, and t is never committed in this test.
        db::Transaction t(db_->conn());
        db_->exec("INSERT INTO rom_changeout_dbf (rno, oldhostel_code, oldroom_code, oldbed_code, newhostel_code, "
                  "newroom_code, newbed_code, go_date, rdate, Memo, Operator, operdate) "
                  "VALUES ('R0002', 'H1', '101', 'A', 'H2', '205', 'B', '2024-03-05 08:00:00', '2024-03-05 00:00:00', "
                  "'换房', 'ADMIN', '2024-03-05 09:30:00')");
        // The bound QDateTime values span the whole month, from its first second to its last, and
        // the inserted go_date falls inside. The filter names the column memo while the insert
        // wrote Memo.
        const auto rs = db_->personnel().query(
            "SELECT empno, rname, depname, oldroom_code, newroom_code, Memo FROM v_rom_changeout_dbf "
            "WHERE go_date BETWEEN ? AND ? AND memo = ?",
            {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)),
             QString::fromUtf8("换房")});
        QCOMPARE(rs.RecordCount(), 1);
        // Record R0002 must come back with employee number 10002 and a name taken from the
        // personnel master through the view's join. The field is fetched as RNAME although the
        // query selects rname.
        QCOMPARE(rs.text("empno"), QString("10002"));
        QCOMPARE(rs.text("RNAME"), QString::fromUtf8("李小红"));
        QCOMPARE(rs.text("newroom_code"), QString("205"));
    }

    void schemaIdentifier_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // The rows that must be accepted are table, view and column names in any case.
        QTest::newRow("table") << "wip_info" << true;
        QTest::newRow("table, other case") << "User_List" << true;
        QTest::newRow("upper-case table") << "FINGER_VERIFY" << true;
        QTest::newRow("view") << "v_rom_changeout_dbf" << true;
        QTest::newRow("column") << "ltcc_pn" << true;
        QTest::newRow("column, other case") << "User_ID" << true;
        QTest::newRow("mixed-case column") << "FINGER_TMPLATE" << true;
        QTest::newRow("unknown") << "no_such_table" << false;
        QTest::newRow("empty") << "" << false;
        // The rows that must be refused are a qualified name, a statement fragment, and key words
        // and a type that appear in schema text without being names.
        QTest::newRow("qualified") << "user_list.user_id" << false;
        QTest::newRow("injection") << "user_list; DROP TABLE user_list" << false;
        QTest::newRow("key word of a key line") << "PRIMARY" << false;
        QTest::newRow("key word of the view") << "SELECT" << false;
        QTest::newRow("type") << "VARCHAR" << false;
    }
    void schemaIdentifier() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(Module::isSchemaIdentifier(name), accepted);
    }

    // The first start is the one that creates the settings file; every later start,
    // the file there, is not, whatever the databases' files look like.
    void firstStartIsTheOneThatCreatesTheSettings() {
        QTemporaryDir dir;
        const QByteArray before = qgetenv("HRMS_CONFIG");
        // HRMS_CONFIG points into a subfolder that does not exist yet, so the first call must also
        // create the folder.
        qputenv("HRMS_CONFIG", QFile::encodeName(dir.filePath("new/hrms.ini")));
        const bool first = settings::ensureFile();
        const bool second = settings::ensureFile();
        // The variable is restored before any verification, so a failure cannot leave it pointing
        // into a temporary folder that is about to be deleted.
        qputenv("HRMS_CONFIG", before);
        QVERIFY(first);
        QVERIFY(!second);
        // The file exists afterwards, which shows that the first call created both the folder and
        // the file.
        QVERIFY(QFile::exists(dir.filePath("new/hrms.ini")));
    }

    // A missing embedded database is built on the first start only; later it is
    // named, and built only when the user says so.
    void missingEmbeddedDatabase_data() {
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");  // ui::Answer of the question, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("built");
        // Only the later starts ask. The first start builds without a question even with Yes
        // queued, and an existing file is never asked about.
        QTest::newRow("first start") << true << false << int(ui::Answer::Yes) << false << true;
        QTest::newRow("later, user declines") << false << false << int(ui::Answer::No) << true << false;
        QTest::newRow("later, user agrees") << false << false << int(ui::Answer::Yes) << true << true;
        QTest::newRow("file present") << false << true << int(ui::Answer::Yes) << false << false;
    }
    void missingEmbeddedDatabase() {
        QFETCH(bool, firstStart);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, built);
        QTemporaryDir dir;
        const QString file = dir.filePath("prod/hrms.db");
        if (exists) {
            // The existing file gets known, non-empty content, so the test can later tell whether
            // preparation touched it.
            QDir().mkpath(dir.filePath("prod"));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        RecordingPrompt prompt;
        // The queued answer is consumed only if a question is shown; whether one was shown is read
        // back from prompt.messages.
        prompt.answers << ui::Answer(answer);
        // The same sqlite file is listed twice beside a non-sqlite string. At most one message is
        // expected, so duplicates must be prepared once and the third entry must raise no
        // question.
        db::prepareEmbeddedDatabases({"sqlite:" + file, "sqlite:" + file, "Driver={SQL Server};Server=x"}, firstStart);
        QCOMPARE(prompt.messages.size(), asked ? 1 : 0);
        if (asked) {
            // The question must name the file in the platform's native separators and say that it
            // is missing.
            QVERIFY2(prompt.lastText().contains(QDir::toNativeSeparators(file)), qPrintable(prompt.lastText()));
            QVERIFY(prompt.lastText().contains("missing"));
        }
        if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The existing file keeps its exact bytes whatever answer was queued.
            QCOMPARE(f.readAll(), QByteArray("kept"));
        } else {
            QCOMPARE(QFile::exists(file), built);
        }
        if (built) {
            // Opening the new file and finding the ADMIN user shows that the built database is
            // seeded with users.
            db::Connection c("sqlite:" + file, {}, {});
            c.open();
            QVERIFY(db::Session(c, db::Side::Personnel)
                        .query("SELECT user_id FROM user_list WHERE user_id = 'ADMIN'")
                        .RecordCount() == 1);
        }
    }

    // An empty database file is named as empty and, when the user agrees, replaced by
    // a new database; at the first start it is replaced without a question.
    void emptyEmbeddedDatabase_data() {
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("built");
        QTest::newRow("first start") << true << int(ui::Answer::Yes) << false << true;
        QTest::newRow("later, user agrees") << false << int(ui::Answer::Yes) << true << true;
        QTest::newRow("later, user declines") << false << int(ui::Answer::No) << true << false;
    }
    void emptyEmbeddedDatabase() {
        QFETCH(bool, firstStart);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, built);
        QTemporaryDir dir;
        const QString file = dir.filePath("hrms.db");
        {
            // A zero-byte file is created and closed at the end of this block, before preparation
            // reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        RecordingPrompt prompt;
        prompt.answers << ui::Answer(answer);
        db::prepareEmbeddedDatabases({"sqlite:" + file}, firstStart);
        QCOMPARE(prompt.messages.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY2(prompt.lastText().contains(QDir::toNativeSeparators(file)), qPrintable(prompt.lastText()));
            QVERIFY(prompt.lastText().contains("is empty"));
        }
        // A size above zero is the sign that the file was rebuilt; a refusal leaves it at zero
        // bytes.
        QCOMPARE(QFileInfo(file).size() > 0, built);
        if (built) {
            db::Connection c("sqlite:" + file, {}, {});
            c.open();
            QCOMPARE(db::Session(c, db::Side::Personnel)
                         .query("SELECT user_id FROM user_list WHERE user_id = 'ADMIN'")
                         .RecordCount(),
                     1);
        }
    }

    // A database made by an earlier version lacks what the schema added since: it gets
    // it at the next start, and keeps its data.
    void earlierDatabaseGetsWhatTheSchemaAdded() {
        QTemporaryDir dir;
        const QString file = dir.filePath("hrms.db");
        // A complete, current database is built first so that parts of it can be removed.
        QVERIFY(db::ensureEmbeddedDatabase(file));
        {
            // The connection lives only in this block, so it is closed before preparation reopens
            // the file.
            db::Connection c("sqlite:" + file, {}, {});
            c.open();
            const db::Session s(c, db::Side::Personnel);
            // Dropping one table and one index makes the file look like one written by an earlier
            // schema.
            s.execute("DROP TABLE pt_handover");
            s.execute("DROP INDEX ix_lot_info_priority");
        }
        RecordingPrompt prompt;
        db::prepareEmbeddedDatabases({"sqlite:" + file}, false);
        // A non-empty file at a later start must be brought up to date without any question.
        QCOMPARE(prompt.messages.size(), 0);
        db::Connection c("sqlite:" + file, {}, {});
        c.open();
        const db::Session s(c, db::Side::Personnel);
        // sqlite_master lists both tables and indexes, so both dropped names must be back.
        QCOMPARE(s.query("SELECT name FROM sqlite_master WHERE name IN ('pt_handover', 'ix_lot_info_priority')")
                     .RecordCount(),
                 2);
        QCOMPARE(s.query("SELECT user_id FROM user_list WHERE user_id = 'ADMIN'").RecordCount(), 1);
    }

    // The databases hold every user's password digest and the personnel records: made
    // for their owner alone, and narrowed to them (with the journal beside them) when
    // an earlier start left them readable by every local user.
    void databasesAreForTheirOwnerAlone_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("made now") << false;
        QTest::newRow("left readable by all") << true;
    }
    void databasesAreForTheirOwnerAlone() {
        QFETCH(bool, existing);
        // With umask 022, plain creation gives files 0644 and folders 0755, so 0600 or 0700
        // afterwards can only come from preparation.
        const mode_t umaskBefore = ::umask(022);
        QTemporaryDir dir;
        const QString folder = dir.filePath("data/prod");
        const QString file = folder + "/hrms.db";
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            for (const QString& f : {file, file + "-journal"}) {
                QFile out(f);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write("kept");
            }
            // This confirms the readable starting mode that preparation has to narrow.
            QCOMPARE(modeOf(file), 0644);
        }
        RecordingPrompt prompt;
        db::prepareEmbeddedDatabases({"sqlite:" + file}, true);
        ::umask(umaskBefore);
        // No message is expected; on failure every recorded text is printed.
        QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.texts().join('\n')));
        QCOMPARE(modeOf(file), 0600);
        if (existing) {
            QCOMPARE(modeOf(file + "-journal"), 0600);
        } else {
            // Both new folder levels, not just the one holding the file, must be owner-only.
            QCOMPARE(modeOf(dir.filePath("data")), 0700);
            QCOMPARE(modeOf(folder), 0700);
        }
    }

    // Only files are narrowed: a folder standing where a database or its journal should
    // be keeps its search right, so the login names the real fault.
    void folderInADatabasePlaceKeepsItsModes() {
        QTemporaryDir dir;
        const QString file = dir.filePath("hrms.db");
        for (const QString& f : {file, file + "-journal"}) {
            QVERIFY(QDir().mkdir(f));
            // The folders get mode 0755, readable and searchable by everyone.
            QVERIFY(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther));
        }
        RecordingPrompt prompt;
        db::prepareEmbeddedDatabases({"sqlite:" + file}, false);
        // The folders keep 0755: preparation must leave anything that is not a file unchanged.
        QCOMPARE(modeOf(file), 0755);
        QCOMPARE(modeOf(file + "-journal"), 0755);
    }

    // A database (and journal) reached through a symbolic link is used where it lies, with
    // the modes it has there: a file that several accounts share by group stays shared.
    void linkedDatabaseKeepsItsTargetsModes() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("shared")));
        const QString target = dir.filePath("shared/hrms.db");
        const QString file = dir.filePath("hrms.db");
        for (const QString& side : {QString(), QStringLiteral("-journal")}) {
            QFile out(target + side);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("kept");
            out.close();
            // The targets are made readable and writable by owner and group, mode 0660.
            QVERIFY(QFile::setPermissions(target + side, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ReadGroup | QFileDevice::WriteGroup));
            // The database and journal paths become links to the shared targets.
            QVERIFY(QFile::link(target + side, file + side));
        }
        RecordingPrompt prompt;
        db::prepareEmbeddedDatabases({"sqlite:" + file}, true);
        // The targets keep 0660 rather than being narrowed to 0600 through the link.
        QCOMPARE(modeOf(target), 0660);
        QCOMPARE(modeOf(target + "-journal"), 0660);
        // The database path must still be a link, not replaced by a file of its own.
        QVERIFY(QFileInfo(file).isSymLink());
    }

    // Databases in a folder that cannot be made: one message naming the folder and what
    // to do, not one per database file.
    void unwritableFolderIsNamedOnce() {
        QTemporaryDir dir;
        // A regular file named data stands where the folder belongs, so the folder cannot be made.
        QFile blocker(dir.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
        blocker.close();
        const QString folder = dir.filePath("data");
        RecordingPrompt prompt;
        // Both database files lie in the same blocked folder, which is what allows a single
        // message to cover them.
        db::prepareEmbeddedDatabases({"sqlite:" + folder + "/hrms.db", "sqlite:" + folder + "/hrms_test.db"}, true);
        QCOMPARE(prompt.messages.size(), 1);
        // The message must name the folder in native separators, with "cannot be written" on the
        // line after it.
        QVERIFY2(prompt.lastText().contains(QDir::toNativeSeparators(folder) + "\ncannot be written"),
                 qPrintable(prompt.lastText()));
        // The single message must be shown as critical.
        QCOMPARE(prompt.messages[0].icon, ui::Icon::Critical);
    }
};

// QTEST_MAIN supplies main for this class. The moc include is needed because a class with Q_OBJECT
// is declared in this .cpp file.
QTEST_MAIN(TestSchema)
#include "test_schema.moc"
