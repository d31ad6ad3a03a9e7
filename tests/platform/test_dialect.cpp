/*
 * Checks how the SQL dialect layer renders each construct and how those renderings behave on a
 * live database. The kRenderings table holds the expected text of each construct for SQLite, SQL
 * Server, Oracle and PostgreSQL, and render compares it word for word with renderConstruct's
 * output for dialects made by SqlDialect::create. refusedMask expects a DbError from every dialect
 * for date masks it cannot express. run and limit use the dialect of the TestDb connection. They
 * query a dialect_probe table that initTestCase creates and seeds first, so the expected counts
 * and values depend on its five rows.
 */
#include <QtTest>
#include <cmath>
#include <memory>

#include "platform/Db.h"
#include "platform/SqlDialect.h"
#include "support/TestDb.h"

using db::SqlDialect;
using Kind = SqlDialect::Kind;

namespace {

// One construct with fixed arguments, as a statement would ask for it.
QString renderConstruct(const SqlDialect& d, const QString& construct) {
    // Each key must match a construct name in kRenderings, and these fixed arguments are the ones
    // its expected strings were written for. Masks are passed in mixed case on purpose: "toChar
    // mark" asks for "yyyymmdd", and Oracle is expected to emit 'YYYYMMDD' while SQL Server emits
    // 'yyyyMMdd'.
    if (construct == "now") return d.now();
    if (construct == "today") return d.today();
    if (construct == "fromDual") return "SELECT 1" + d.fromDual();
    if (construct == "toChar") return d.toChar("t", "MM/DD/YYYY HH24:MI:SS");
    if (construct == "toChar mark") return d.toChar("?", "yyyymmdd");
    if (construct == "toDate mark") return d.toDate("?", "MM/dd/yyyy HH24:MI:SS");
    if (construct == "toDate column") return d.toDate("s", "YYYYMMDD");
    if (construct == "limit") return d.limit("SELECT id FROM t ORDER BY id DESC", 20);
    // The trailing semicolon must disappear in every dialect, and SQL Server must put TOP after
    // DISTINCT rather than straight after SELECT.
    if (construct == "limit distinct") return d.limit("select distinct a from t;", 1);
    // The trailing semicolon is expected to be dropped even by SQLite, whose rendering otherwise
    // leaves the statement unchanged.
    if (construct == "lockRows") return d.lockRows("SELECT lot_no FROM lot WHERE lot_no = ?;");
    if (construct == "concat") return d.concat({"a", "'-'", "?"});
    if (construct == "daysBetween") return d.daysBetween("a", "b");
    if (construct == "minutesBetween") return d.minutesBetween("a", "b");
    if (construct == "addDays") return d.addDays("t", "?");
    if (construct == "truncDate") return d.truncDate("t");
    if (construct == "substr") return d.substr("s", "2", "3");
    if (construct == "length") return d.length("s");
    if (construct == "toText") return d.toText("n");
    if (construct == "toNumber") return d.toNumber("?");
    if (construct == "ddl")
        return d.renderDdl("CREATE TABLE x (a VARCHAR(8) /*CI*/ NOT NULL, b VARCHAR(4), t DATETIME, "
                           "c TEXT, d BLOB, e DOUBLE)");
    if (construct == "unique index")
        return d.renderDdl("CREATE UNIQUE INDEX ix ON x (b) WHERE b IS NOT NULL;\nCREATE INDEX iy ON x (t);");
    // SQL Server and Oracle are expected to render this statement as an empty string.
    if (construct == "exact index") return d.renderDdl("CREATE INDEX ix ON x (a /*EXACT*/)");
    // An unknown name aborts the run, so a misspelt key fails loudly instead of being compared
    // against some text.
    qFatal("unknown construct");
}

// One construct and its expected text per dialect, in the order render_data pairs them with the
// Kind values.
struct Rendering {
    const char* construct;
    const char* sqlite;
    const char* sqlServer;
    const char* oracle;
    const char* postgres;
};

// Every entry must have a matching branch in renderConstruct, or qFatal stops the test.
const Rendering kRenderings[] = {
    {"now", "datetime('now','localtime')", "CAST(CONVERT(VARCHAR(19), GETDATE(), 120) AS DATETIME)", "SYSDATE",
     "date_trunc('second', LOCALTIMESTAMP)"},
    {"today", "datetime(date('now','localtime'))", "CAST(CAST(GETDATE() AS DATE) AS DATETIME)", "TRUNC(SYSDATE)",
     "CAST(CURRENT_DATE AS TIMESTAMP)"},
    {"fromDual", "SELECT 1", "SELECT 1", "SELECT 1 FROM DUAL", "SELECT 1"},
    {"toChar", "strftime('%m/%d/%Y %H:%M:%S', t)",
     R"(FORMAT(CAST(t AS DATETIME), 'MM\/dd\/yyyy\ HH\:mm\:ss', 'en-US'))", "TO_CHAR(t, 'MM/DD/YYYY HH24:MI:SS')",
     "to_char(CAST(t AS TIMESTAMP), 'MM/DD/YYYY HH24:MI:SS')"},
    {"toChar mark", "strftime('%Y%m%d', ?)", "FORMAT(CAST(? AS DATETIME), 'yyyyMMdd', 'en-US')",
     "TO_CHAR(?, 'YYYYMMDD')", "to_char(CAST(? AS TIMESTAMP), 'YYYYMMDD')"},
    // Reading by position refers to the text six times: the mark is read once, in a subquery.
    {"toDate mark",
     "(SELECT datetime(substr(t_,7,4)||'-'||substr(t_,1,2)||'-'||substr(t_,4,2)||' '||"
     "substr(t_,12,2)||':'||substr(t_,15,2)||':'||substr(t_,18,2)) FROM (SELECT ? AS t_))",
     "(SELECT CONVERT(DATETIME, SUBSTRING(t_,7,4)+'-'+SUBSTRING(t_,1,2)+'-'+SUBSTRING(t_,4,2)+' '+"
     "SUBSTRING(t_,12,2)+':'+SUBSTRING(t_,15,2)+':'+SUBSTRING(t_,18,2), 120) FROM (SELECT ? AS t_) p_)",
     "TO_DATE(?, 'MM/DD/YYYY HH24:MI:SS')",
     "CAST(to_timestamp(CAST(? AS VARCHAR), 'MM/DD/YYYY HH24:MI:SS') AS TIMESTAMP)"},
    {"toDate column",
     "datetime(substr((s),1,4)||'-'||substr((s),5,2)||'-'||substr((s),7,2)||' '||'00'||':'||'00'||':'||'00')",
     "CONVERT(DATETIME, SUBSTRING((s),1,4)+'-'+SUBSTRING((s),5,2)+'-'+SUBSTRING((s),7,2)+' '+'00'+':'+"
     "'00'+':'+'00', 120)",
     "TO_DATE(s, 'YYYYMMDD')", "CAST(to_timestamp(s, 'YYYYMMDD') AS TIMESTAMP)"},
    {"limit", "SELECT id FROM t ORDER BY id DESC LIMIT 20", "SELECT TOP 20 id FROM t ORDER BY id DESC",
     "SELECT * FROM (SELECT id FROM t ORDER BY id DESC) WHERE ROWNUM <= 20",
     "SELECT id FROM t ORDER BY id DESC LIMIT 20"},
    {"limit distinct", "select distinct a from t LIMIT 1", "select distinct TOP 1 a from t",
     "SELECT * FROM (select distinct a from t) WHERE ROWNUM <= 1", "select distinct a from t LIMIT 1"},
    {"lockRows", "SELECT lot_no FROM lot WHERE lot_no = ?",
     "SELECT lot_no FROM lot WITH (UPDLOCK, ROWLOCK) WHERE lot_no = ?",
     "SELECT lot_no FROM lot WHERE lot_no = ? FOR UPDATE", "SELECT lot_no FROM lot WHERE lot_no = ? FOR UPDATE"},
    {"concat", "(a || '-' || ?)", "(a + '-' + ?)", "(a || '-' || ?)", "(a || '-' || CAST(? AS VARCHAR))"},
    // The marks of the arguments stay in argument order, so "from" comes first.
    {"daysBetween", "((0 - strftime('%s', a) + strftime('%s', b)) / 86400.0)", "(DATEDIFF(second, a, b) / 86400.0)",
     "(0 - (a - b))",
     "((0 - EXTRACT(EPOCH FROM CAST(a AS TIMESTAMP)) + EXTRACT(EPOCH FROM CAST(b AS TIMESTAMP))) / 86400.0)"},
    {"minutesBetween", "((0 - strftime('%s', a) + strftime('%s', b)) / 60.0)", "(DATEDIFF(second, a, b) / 60.0)",
     "((0 - (a - b)) * 1440)",
     "((0 - EXTRACT(EPOCH FROM CAST(a AS TIMESTAMP)) + EXTRACT(EPOCH FROM CAST(b AS TIMESTAMP))) / 60.0)"},
    {"addDays", "datetime(julianday(t) + (?))", "(CAST(t AS DATETIME) + (?))", "(t + (?))",
     "(CAST(t AS TIMESTAMP) + CAST(? AS DOUBLE PRECISION) * INTERVAL '1 day')"},
    {"truncDate", "datetime(date(t))", "CAST(CAST(t AS DATE) AS DATETIME)", "TRUNC(t)",
     "date_trunc('day', CAST(t AS TIMESTAMP))"},
    {"substr", "substr(s, 2, 3)", "SUBSTRING(s, 2, 3)", "SUBSTR(s, 2, 3)", "substr(s, 2, 3)"},
    {"length", "length(s)", "LEN(s)", "LENGTH(s)", "length(CAST(s AS VARCHAR))"},
    {"toText", "CAST(n AS TEXT)", "CAST(n AS VARCHAR(50))", "TO_CHAR(n)", "CAST(n AS VARCHAR)"},
    {"toNumber", "CAST(? AS NUMERIC)", "CAST(? AS FLOAT)", "TO_NUMBER(?)", "CAST(? AS NUMERIC)"},
    {"ddl", "CREATE TABLE x (a VARCHAR(8) COLLATE NOCASE NOT NULL, b VARCHAR(4), t DATETIME, c TEXT, d BLOB, e DOUBLE)",
     "CREATE TABLE x (a VARCHAR(8) COLLATE Latin1_General_CI_AS NOT NULL, b VARCHAR(4) COLLATE "
     "Latin1_General_CS_AS, t DATETIME, c VARCHAR(MAX), d VARBINARY(MAX), e FLOAT)",
     "CREATE TABLE x (a VARCHAR2(8)  NOT NULL, b VARCHAR2(4), t DATE, c CLOB, d BLOB, e BINARY_DOUBLE)",
     "CREATE TABLE x (a CITEXT CHECK (length(a) <= 8) NOT NULL, b VARCHAR(4), t TIMESTAMP, c TEXT, "
     "d BYTEA, e DOUBLE PRECISION)"},
    // Oracle leaves rows with an all-NULL key out of every index without being told.
    {"unique index", "CREATE UNIQUE INDEX ix ON x (b) WHERE b IS NOT NULL;\nCREATE INDEX iy ON x (t);",
     "CREATE UNIQUE INDEX ix ON x (b) WHERE b IS NOT NULL;\nCREATE INDEX iy ON x (t);",
     "CREATE UNIQUE INDEX ix ON x (b);\nCREATE INDEX iy ON x (t);",
     "CREATE UNIQUE INDEX ix ON x (b) WHERE b IS NOT NULL;\nCREATE INDEX iy ON x (t);"},
    // A case-insensitive key indexed as the case-sensitive columns compare with it.
    {"exact index", "CREATE INDEX ix ON x (a COLLATE BINARY)", "", "", "CREATE INDEX ix ON x ((a::text))"},
};

// A leap day with non-zero seconds, bound as a parameter in run_data and stored as row 1 of the
// probe table.
const QDateTime kT(QDate(2024, 2, 29), QTime(13, 45, 7));

}  // namespace

class TestDialect : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;
    // Queries go through the personnel session of the test database, while d() comes from its
    // connection. run_data therefore builds SQL for whichever backend TestDb opens, not for all
    // four.
    db::Session conn() { return db_->personnel(); }
    const SqlDialect& d() { return db_->conn().dialect(); }

private slots:
    void initTestCase() {
        db_ = std::make_unique<TestDb>();
        // The table DDL is itself passed through renderDdl, so DATETIME and NUMERIC become the
        // backend's own types before execution.
        conn().execute(d().renderDdl("CREATE TABLE dialect_probe (id INTEGER NOT NULL PRIMARY KEY, "
                                     "t DATETIME, s VARCHAR(40), n NUMERIC(10,2))"));
        const QString ins = "INSERT INTO dialect_probe (id, t, s, n) VALUES (?, ?, ?, ?)";
        // NULLs are bound as typed QVariants rather than as empty ones, so each parameter keeps
        // its column's type.
        const QVariant noText{QMetaType(QMetaType::QString)};
        const QVariant noTime{QMetaType(QMetaType::QDateTime)};
        const QVariant noNumber{QMetaType(QMetaType::Double)};
        // Row 1 holds kT and "abcdef". Row 2 is midnight on 2024-03-01 with its date as YYYYMMDD
        // text. Row 3 is the last second of 2023 with a NULL number. Row 4 is NULL in every
        // column. Row 5 is 2024-01-15 08:00.
        conn().execute(ins, {1, kT, "abcdef", 12.5});
        conn().execute(ins, {2, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), "20240301", 3});
        conn().execute(ins, {3, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), "Mixed", noNumber});
        conn().execute(ins, {4, noTime, noText, noNumber});
        conn().execute(ins, {5, QDateTime(QDate(2024, 1, 15), QTime(8, 0)), "x", 1});
    }
    // Releasing the TestDb here ends its connection after the last test function.
    void cleanupTestCase() { db_.reset(); }

    // Every construct in every dialect.
    void render_data() {
        QTest::addColumn<QString>("construct");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        for (const auto& r : kRenderings) {
            // Pairs each Kind with the matching column of the row, so one table row yields four
            // data rows.
            const std::pair<Kind, const char*> per[] = {{Kind::SQLite, r.sqlite},
                                                        {Kind::SqlServer, r.sqlServer},
                                                        {Kind::Oracle, r.oracle},
                                                        {Kind::PostgreSQL, r.postgres}};
            for (const auto& [kind, text] : per) {
                // The row tag combines the construct and the dialect's own name, so a failure
                // names both.
                const QString dialectName = SqlDialect::create(kind)->name();
                // The kind is stored as an int, matching the column type declared above. render
                // converts it back with Kind(kind).
                QTest::addRow("%s/%s", r.construct, qPrintable(dialectName))
                    << QString(r.construct) << int(kind) << QString(text);
            }
        }
    }
    void render() {
        QFETCH(QString, construct);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        const auto dialect = SqlDialect::create(Kind(kind));
        QCOMPARE(renderConstruct(*dialect, construct), expected);
    }

    // Masks with fields no dialect can honour everywhere are refused, not guessed at.
    void refusedMask_data() {
        QTest::addColumn<QString>("mask");
        // Each mask holds a field that render cannot map to all four dialects, such as a two-digit
        // year, a 12-hour clock, a month name, or quoted or apostrophe text.
        QTest::newRow("two-digit year") << "YY-MM-DD";
        QTest::newRow("12-hour clock") << "HH:MI";
        QTest::newRow("month name") << "DD-MON-YYYY";
        QTest::newRow("quoted literal") << "YYYY\"x\"";
        QTest::newRow("apostrophe") << "YYYY'MM";
    }
    void refusedMask() {
        QFETCH(QString, mask);
        // All four kinds must refuse, both when formatting a value with toChar and when parsing
        // text with toDate.
        for (Kind k : {Kind::SQLite, Kind::SqlServer, Kind::Oracle, Kind::PostgreSQL}) {
            const auto dialect = SqlDialect::create(k);
            QVERIFY_THROWS_EXCEPTION(db::DbError, dialect->toChar("t", mask));
            QVERIFY_THROWS_EXCEPTION(db::DbError, dialect->toDate("?", mask));
        }
    }

    // Each construct run on the live database against known values.
    void run_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("expected");
        const QString iso = "YYYY-MM-DD HH24:MI:SS";
        const QString us = "MM/DD/YYYY HH24:MI:SS";
        // The suffix lets a table-less SELECT run everywhere, for example "SELECT 1 FROM DUAL" on
        // Oracle and plain "SELECT 1" elsewhere.
        const QString one = d().fromDual();
        // Callers append a row id to this, picking one seeded row of the probe table.
        const QString probe = " FROM dialect_probe WHERE id = ";

        QTest::newRow("toChar bound, iso")
            << "SELECT " + d().toChar("?", iso) + one << QVariantList{kT} << "2024-02-29 13:45:07";
        QTest::newRow("toChar bound, compact")
            << "SELECT " + d().toChar("?", "YYYYMMDD") + one << QVariantList{kT} << "20240229";
        QTest::newRow("toChar bound, client form")
            << "SELECT " + d().toChar("?", us) + one << QVariantList{kT} << "02/29/2024 13:45:07";
        QTest::newRow("toChar column") << "SELECT " + d().toChar("t", us) + probe + "3" << QVariantList{}
                                       << "12/31/2023 23:59:59";
        // Row 4 has a NULL t, and the result's text is expected to be empty rather than an error.
        QTest::newRow("toChar NULL") << "SELECT " + d().toChar("t", iso) + probe + "4" << QVariantList{} << "";

        // Parsing and then formatting must give back the same instant, checked here in ISO form.
        QTest::newRow("toDate round trip") << "SELECT " + d().toChar(d().toDate("?", us), iso) + one
                                           << QVariantList{"02/29/2024 13:45:07"} << "2024-02-29 13:45:07";
        QTest::newRow("toDate mixed-case mask")
            << "SELECT " + d().toChar(d().toDate("?", "MM/dd/yyyy HH24:MI:SS"), iso) + one
            << QVariantList{"12/31/2023 23:59:59"} << "2023-12-31 23:59:59";
        QTest::newRow("toDate date only") << "SELECT " + d().toChar(d().toDate("?", "YYYYMMDD"), iso) + one
                                          << QVariantList{"20240301"} << "2024-03-01 00:00:00";
        QTest::newRow("toDate column") << "SELECT " + d().toChar(d().toDate("s", "YYYYMMDD"), iso) + probe + "2"
                                       << QVariantList{} << "2024-03-01 00:00:00";
        QTest::newRow("toDate equals a stored date-time")
            << "SELECT count(*) FROM dialect_probe WHERE t = " + d().toDate("?", us)
            << QVariantList{"02/29/2024 13:45:07"} << "1";
        // BETWEEN includes both ends: rows 5 (01-15 08:00) and 1 (02-29 13:45:07) sit exactly on
        // them, while rows 3 and 2 fall just outside, giving 2.
        QTest::newRow("period, both ends included")
            << "SELECT count(*) FROM dialect_probe WHERE t BETWEEN " + d().toDate("?", us) + " AND " +
                   d().toDate("?", us)
            << QVariantList{"01/15/2024 08:00:00", "02/29/2024 13:45:07"} << "2";
        // The bound value carries 123 ms but must still equal row 1, which was stored from kT
        // without milliseconds.
        QTest::newRow("bound date-time to the second")
            << "SELECT count(*) FROM dialect_probe WHERE t = ?" << QVariantList{kT.addMSecs(123)} << "1";

        const QDateTime from(QDate(2024, 2, 28), QTime(12, 0));
        const QDateTime to(QDate(2024, 3, 1), QTime(18, 30));
        // 2024 is a leap year, so 02-28 12:00 to 03-01 12:00 is 2 days, and 6.5 more hours add
        // 0.2708333, giving 2.2708333.
        QTest::newRow("daysBetween bound")
            << "SELECT " + d().daysBetween("?", "?") + one << QVariantList{from, to} << "2.2708333333";
        // The same span in minutes is 2 × 1440 + 390 = 3270.
        QTest::newRow("minutesBetween bound")
            << "SELECT " + d().minutesBetween("?", "?") + one << QVariantList{from, to} << "3270";
        QTest::newRow("minutesBetween backwards")
            << "SELECT " + d().minutesBetween("?", "?") + one << QVariantList{to, from} << "-3270";
        // Equal instants must give 0, and run also rejects a "-0" result.
        QTest::newRow("minutesBetween, no time")
            << "SELECT " + d().minutesBetween("?", "?") + one << QVariantList{kT, kT} << "0";
        // Row 3 (2023-12-31 23:59:59) to row 1 (2024-02-29 13:45:07) is 60 days less 10:14:52.
        // That is 86400 − 614.8667 = 85785.1333 minutes.
        QTest::newRow("minutesBetween columns")
            << "SELECT " + d().minutesBetween("a.t", "b.t") +
                   " FROM dialect_probe a, dialect_probe b WHERE a.id = 3 AND b.id = 1"
            << QVariantList{} << "85785.1333333333";
        // Row 5 at 01-15 08:00 to the bound 01-16 09:30 is 1.0625 days, and times 24 gives 25.5
        // hours.
        QTest::newRow("hours since a column, as the queue time")
            << "SELECT " + d().daysBetween("t", "?") + " * 24" + probe + "5"
            << QVariantList{QDateTime(QDate(2024, 1, 16), QTime(9, 30))} << "25.5";

        // Adding 1.5 days to kT moves 36 hours past 02-29 13:45:07, landing on 03-02 01:45:07.
        QTest::newRow("addDays fraction")
            << "SELECT " + d().toChar(d().addDays("?", "1.5"), iso) + one << QVariantList{kT} << "2024-03-02 01:45:07";
        // Subtracting one day from row 2's midnight on 03-01 must land on the leap day, not on
        // 02-28.
        QTest::newRow("addDays bound, back over February 29th")
            << "SELECT " + d().toChar(d().addDays("t", "?"), iso) + probe + "2" << QVariantList{-1}
            << "2024-02-29 00:00:00";
        QTest::newRow("truncDate") << "SELECT " + d().toChar(d().truncDate("?"), iso) + one << QVariantList{kT}
                                   << "2024-02-29 00:00:00";

        QTest::newRow("concat column and mark")
            << "SELECT " + d().concat({"s", "'-'", "?"}) + probe + "1" << QVariantList{"x"} << "abcdef-x";
        QTest::newRow("concat marks") << "SELECT " + d().concat({"?", "?"}) + one << QVariantList{"a", "b"} << "ab";
        QTest::newRow("substr column") << "SELECT " + d().substr("s", "2", "3") + probe + "1" << QVariantList{}
                                       << "bcd";
        QTest::newRow("substr mark") << "SELECT " + d().substr("?", "2", "3") + one << QVariantList{"abcdef"} << "bcd";
        QTest::newRow("length column") << "SELECT " + d().length("s") + probe + "1" << QVariantList{} << "6";
        QTest::newRow("length mark") << "SELECT " + d().length("?") + one << QVariantList{"abc"} << "3";
        // toText turns the integer id into text so it can be concatenated with the literal '#'.
        QTest::newRow("toText") << "SELECT " + d().concat({d().toText("id"), "'#'"}) + probe + "5" << QVariantList{}
                                << "5#";
        // 12.5 × 2 = 25; run compares this numerically, so "25" and "25.00" both pass.
        QTest::newRow("toNumber") << "SELECT " + d().toNumber("?") + " * 2" + one << QVariantList{"12.5"} << "25";
        QTest::newRow("fromDual") << "SELECT 1" + one << QVariantList{} << "1";
    }
    void run() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, expected);
        // Each query must return exactly one row, and only its first column is checked.
        const db::Recordset rs = conn().query(sql, params);
        QCOMPARE(rs.RecordCount(), 1);
        const QString got = rs.text(0);
        bool numeric = false;
        // Any expected value that parses as a number, including "20240229", is compared within
        // 1e-6 instead of as text. Backends may format the same decimal differently.
        const double want = expected.toDouble(&numeric);
        if (numeric) {
            bool ok = false;
            const double value = got.toDouble(&ok);
            QVERIFY2(ok, qPrintable(got));
            QVERIFY2(std::abs(value - want) < 1e-6, qPrintable(got + " != " + expected));
            // The sign must also agree, so a zero rendered as "-0" fails even though it is
            // numerically equal.
            QCOMPARE(got.startsWith('-'), expected.startsWith('-'));  // no "-0"
        } else {
            QCOMPARE(got, expected);
        }
    }

    // Rows with a time, newest first, are 2 (03-01), 1 (02-29), 5 and 3, so a limit of 2 must give
    // ids 2 and 1.
    void limit() {
        const QString newest = "SELECT id FROM dialect_probe WHERE t IS NOT NULL ORDER BY t DESC";
        const db::Recordset rs = conn().query(d().limit(newest, 2));
        QCOMPARE(rs.RecordCount(), 2);
        QCOMPARE(rs.textAt(0, 0), "2");
        QCOMPARE(rs.textAt(1, 0), "1");
        // As a derived table inside a join, keeping the inner order.
        const QString oldest = d().limit("SELECT id FROM dialect_probe WHERE t IS NOT NULL ORDER BY t", 1);
        // The oldest dated row is row 3. Its s value "Mixed" is found only if the limited subquery
        // kept ORDER BY t inside the join.
        const db::Recordset first =
            conn().query("SELECT p.s FROM dialect_probe p, (" + oldest + ") f WHERE p.id = f.id");
        QCOMPARE(first.RecordCount(), 1);
        QCOMPARE(first.text("s"), "Mixed");
        // A limit larger than the four dated rows returns just those four.
        QCOMPARE(conn().query(d().limit(newest, 10)).RecordCount(), 4);
    }

    // now() must have no milliseconds and be within 300 seconds of the client clock. today() must
    // be midnight of now's date, both as a value and as the text "yyyy-MM-dd 00:00:00".
    void clock() {
        const db::Recordset rs =
            conn().query("SELECT " + d().now() + " AS n, " + d().today() + " AS d" + d().fromDual());
        const QDateTime now = rs.dateTime("n");
        QVERIFY2(now.isValid(), qPrintable(rs.text("n")));
        QCOMPARE(now.time().msec(), 0);
        QVERIFY2(std::abs(now.secsTo(QDateTime::currentDateTime())) < 300, qPrintable(rs.text("n")));
        QCOMPARE(rs.dateTime("d"), QDateTime(now.date(), QTime(0, 0)));
        QCOMPARE(rs.text("d"), now.date().toString("yyyy-MM-dd") + " 00:00:00");
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDialect)
#include "test_dialect.moc"
