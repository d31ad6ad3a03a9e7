// Results of real statements: every field reads as the database driver gives it, the
// grid shows the same texts and the export writes them.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

#include "platform/Db.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/shapes/Enquiry.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"
#include "support/XlsxReadBack.h"

using db::Recordset;
using db::Side;
using shell::FlexGrid;

namespace {

const QVariant kNull{QMetaType(QMetaType::QString)};
const QString kStamp = QStringLiteral("2024-02-29 13:45:07");
const QString kLong = QString(70000, QLatin1Char('x')) + QStringLiteral("末");  // over 64 KB in one row

QString shown(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

class TestResults : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;
    db::Connection& c() { return db_->conn(); }

    // Compares every field of the statement's rows with a plain driver query of it, and
    // with a grid loaded from the result.
    void compareWithDriver(const QString& sql, int expectedRows) {
        const Recordset rs = db_->personnel().query(sql);
        QSqlQuery q(QSqlDatabase::database(c().connectionName()));
        q.setForwardOnly(true);
        QVERIFY(q.exec(sql));
        FlexGrid grid;
        grid.setData(rs, 1);
        QCOMPARE(rs.fieldCount(), q.record().count());
        int r = 0;
        for (; q.next(); ++r) {
            QVERIFY(r < rs.RecordCount());
            Recordset at = rs;
            at.setPosition(r);
            for (int f = 0; f < rs.fieldCount(); ++f) {
                // Reading through a cursor, the driver leaves some NULLs without a type, and
                // the result may keep them so or read them as NULL texts: to the program both
                // are NULL texts.
                const QVariant driver = q.value(f);
                const QVariant want = driver.isValid() ? driver : kNull;
                const QVariant stored = rs.at(r, f);
                const QVariant got = stored.isValid() ? stored : kNull;
                const QByteArray where = QStringLiteral("row %1 field %2").arg(r).arg(f).toUtf8();
                QVERIFY2(got.typeId() == want.typeId(), where.constData());
                QVERIFY2(got.isNull() == want.isNull(), where.constData());
                QVERIFY2(got == want, where.constData());
                QVERIFY2(at.isNull(f) == want.isNull(), where.constData());
                QVERIFY2(rs.stringAt(r, f) == shown(want), where.constData());
                QVERIFY2(grid.textMatrix(r + 1, f + 1) == shown(want), where.constData());
                // Texts, whole numbers and NULL read as UTF-8 too, the same text.
                const int type = want.typeId();
                const bool direct = want.isNull() || type == QMetaType::QString || type == QMetaType::Int ||
                                    type == QMetaType::LongLong;
                Recordset::NumberText buf;
                QByteArrayView utf8;
                QVERIFY2(rs.utf8At(r, f, buf, &utf8) == direct, where.constData());
                if (direct) QVERIFY2(QString::fromUtf8(utf8) == shown(want), where.constData());
                QVERIFY2(grid.textMatrixUtf8(r + 1, f + 1, buf, &utf8) == direct, where.constData());
                if (direct) QVERIFY2(QString::fromUtf8(utf8) == shown(want), where.constData());
                // Whole numbers read as numbers too, the same value.
                const bool whole = !want.isNull() && (type == QMetaType::Int || type == QMetaType::LongLong);
                qint64 n = -1;
                QVERIFY2(rs.int64At(r, f, &n) == whole, where.constData());
                if (whole) QVERIFY2(n == want.toLongLong(), where.constData());
            }
        }
        QCOMPARE(r, expectedRows);
        QCOMPARE(rs.RecordCount(), expectedRows);
        QCOMPARE(grid.rows(), expectedRows + 1);
    }

    struct Case {
        QString key;
        QVariant name, amount, year, when;
        Side side;
        QString nameText;  // what the name reads as
        bool nameNull;
    };
    // One row per case in xj_empinit: texts, numbers, NULL, empty texts on each side.
    QList<Case> insertCases() {
        const QList<Case> cases = {
            {"01 text", "Lee Wai Man", 12.5, 2024, kStamp, Side::Personnel, "Lee Wai Man", false},
            {"02 empty, personnel", "", kNull, 0, kNull, Side::Personnel, "", false},
            {"03 empty, shop floor", "", -0.25, -7, kNull, Side::ShopFloor, "", true},
            {"04 null", kNull, 0, 2147483647, kStamp, Side::Personnel, "", true},
            {"05 non-Latin", QStringLiteral("退房 换房 ✓ 𝄞"), 999999.99, -2147483647, kStamp, Side::Personnel,
             QStringLiteral("退房 换房 ✓ 𝄞"), false},
            {"06 blanks", "  x  ", kNull, kNull, kNull, Side::ShopFloor, "  x  ", false},
        };
        for (const Case& k : cases)
            db::Session(c(), k.side)
                .execute("INSERT INTO xj_empinit (period, rname, c1, nj_year, comedate) VALUES (?, ?, ?, ?, ?)",
                         {k.key, k.name, k.amount, k.year, k.when});
        return cases;
    }

private slots:
    void init() { db_ = std::make_unique<TestDb>(); }
    void cleanup() { db_.reset(); }

    void valuesReadAsTheDriverGivesThem() {
        const QList<Case> cases = insertCases();
        compareWithDriver("SELECT period, rname, c1, nj_year, comedate, empno FROM xj_empinit ORDER BY period",
                          int(cases.size()));

        Recordset rs = db_->personnel().query("SELECT rname, nj_year FROM xj_empinit ORDER BY period");
        for (const Case& k : cases) {
            QCOMPARE(rs.text(0), k.nameText);
            QCOMPARE(rs.isNull(0), k.nameNull);
            QCOMPARE(rs.text(1), shown(k.year));
            rs.MoveNext();
        }
    }

    // A grid loaded from a result exports what it shows, cells written over included:
    // every cell reads back from the workbook (written row by row) as the grid's text.
    void exportedAsTheGridShowsThem_data() {
        QTest::addColumn<bool>("enquiry");
        QTest::newRow("grid export") << false;
        QTest::newRow("enquiry export") << true;
    }
    void exportedAsTheGridShowsThem() {
        QFETCH(bool, enquiry);
        insertCases();
        FlexGrid g("msfgResult");
        g.setRows(1);
        g.setCols(7);
        g.setTextMatrix(0, 1, "Period");
        g.setData(db_->personnel().query(
                      "SELECT period, rname, c1, nj_year, comedate, empno FROM xj_empinit ORDER BY period"),
                  1);
        g.setTextMatrix(1, 2, QStringLiteral("written over 写"));
        g.setTextMatrix(2, 4, "17");
        g.setTextMatrix(5, 2, "");  // hides the field
        RecordingPrompt prompt;
        if (enquiry)
            shell::ExportEnquiryGrid(
                &g, shell::EnquiryExport{{{1, QStringLiteral("WIP info")}, {2, QStringLiteral("key")}}});
        else
            shell::ExportGridToExcel(
                &g, shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::GoOn, "Confirm to export?", 14, false));
        QCOMPARE(prompt.openedDocuments.size(), 1);
        XlsxReadBack x(prompt.openedDocuments[0]);
        QVERIFY(x.ok());
        // Grid export: grid row r in sheet row r + 1, column 0 left out; enquiry export:
        // in row r + 3, column c in c + 1.
        const int rowShift = enquiry ? 3 : 1, colShift = enquiry ? 1 : 0;
        QCOMPARE(x.cell(rowShift, 1 + colShift), QString("Period"));
        QCOMPARE(x.cell(1 + rowShift, 2 + colShift), QStringLiteral("written over 写"));
        QCOMPARE(x.cell(2 + rowShift, 4 + colShift), QString("17"));
        QVERIFY(!x.cells.contains({5 + rowShift, 2 + colShift}));
        int filled = 0;
        for (int r = 1; r < g.rows(); ++r)
            for (int col = 1; col < g.cols(); ++col) {
                const QString text = g.textMatrix(r, col);
                const ReadCell cell = x.cells.value({r + rowShift, col + colShift});
                const QByteArray where = QStringLiteral("%1:%2 %3").arg(r).arg(col).arg(text).toUtf8();
                if (text.isEmpty()) {
                    QVERIFY2(!x.cells.contains({r + rowShift, col + colShift}), where.constData());
                    continue;
                }
                ++filled;
                if (cell.isNumber) QVERIFY2(cell.text.toDouble() == text.toDouble(), where.constData());
                else QVERIFY2(cell.text == text, where.constData());
            }
        QVERIFY(filled >= 20);
        QFile::remove(prompt.openedDocuments[0]);
    }

    // Rows over 64 KB, and more of them than one block of the store holds.
    void longTextsAndManyRows() {
        {
            db::Transaction t(c());
            for (int i = 1; i <= 300; ++i) {
                const QString text = i <= 70   ? QString::number(i) + kLong
                                     : i == 71 ? QString(300, QChar(0x6728))
                                               : QStringLiteral("T%1").arg(i);
                db_->personnel().execute(
                    "INSERT INTO FINGER_VERIFY_N (ID, FINGER_TMPLATE, UPDATE_USER) VALUES (?, ?, ?)",
                    {i, text, i % 7 == 0 ? kNull : QVariant(QStringLiteral("U%1").arg(i))});
            }
            t.commit();
        }
        compareWithDriver("SELECT ID, FINGER_TMPLATE, UPDATE_USER FROM FINGER_VERIFY_N ORDER BY ID", 300);
        const Recordset rs =
            db_->personnel().query("SELECT FINGER_TMPLATE, UPDATE_USER FROM FINGER_VERIFY_N ORDER BY ID");
        QCOMPARE(rs.textAt(0, 0), "1" + kLong);
        QCOMPARE(rs.textAt(69, 0), "70" + kLong);
        QCOMPARE(rs.textAt(68, 1), QString("U69"));
        QCOMPARE(rs.textAt(70, 0), QString(300, QChar(0x6728)));
        QCOMPARE(rs.textAt(299, 0), QString("T300"));
        QCOMPARE(rs.textAt(6, 1), QString());
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
