/*
 * Checks the charge enquiry window against five room_deduct_money rows from init(): one P2 charge
 * and four P1 charges, all of 80 and written by CHAN, with R4's charge carrying the staff type.
 * Each test sets the frmHeader picker to department, employee number or name mode, presses
 * Generate and reads msfgResult. In that FlexGrid, column 0 numbers the rows, column 1 holds the
 * period and column 3 the employee number. Further Generate presses append rows until Reset
 * empties the grid. Prompts go to RecordingPrompt and workbooks to RecordingSpreadsheet.
 */
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "Fixture.h"
#include "dormitory/QY_Drduct_Money_Room.h"
#include "dormitory/Register.h"
#include "platform/Transaction.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/Workstations.h"

using dormitory::QY_Drduct_Money_Room;
using shell::FlexGrid;

// The charge enquiry: what each choice lists, appending, Reset and the export.
class TestDeductMoneyEnquiry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    // Inserts one charge of 80 by CHAN. c13 goes to C13, whose values fill the department picker,
    // and type goes to C14.
    void charge(const QString& period, const QString& rno, const QString& empno, const QString& name,
                const QString& c13, const QString& type) {
        db_->exec("INSERT INTO room_deduct_money (periodname, rno, empno, rname, C13, C14, Deduct_Money, "
                  "UPDATE_USER) VALUES (?,?,?,?,?,?,80,'CHAN')",
                  {period, rno, empno, name, c13, type});
    }
    // "seq:period:empno" of every data row.
    static QStringList rows(FlexGrid* g) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r)
            out << g->textMatrix(r, 0) + ":" + g->textMatrix(r, 1) + ":" + g->textMatrix(r, 3);
        return out;
    }

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        dormfix::fill(*db_);
        const QString worker = QString::fromUtf8("员工"), staff = QString::fromUtf8("职员");
        // BOB's P2 charge is inserted before his P1 charge, so insertion order does not match
        // period order for E2.
        charge("P2", "R2", "E2", "BOB", "P1", worker);
        charge("P1", "R1", "E1", "ANN", "P1", worker);
        charge("P1", "R2", "E2", "BOB", "P1", worker);
        charge("P1", "R3", "E3", "CAT", "P2", worker);
        charge("P1", "R4", "E4", "DON", "P2", staff);
        db_->installAsHRConn("CHAN", "HR", "Chan");
    }
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    // With <ALL>, DON's staff charge is not listed, which leaves four rows. Choosing P2 then
    // leaves only E3.
    void departmentChoice_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << "<ALL>" << QStringList{"1:P1:E1", "2:P2:E2", "3:P1:E2", "4:P1:E3"};
        QTest::newRow("one") << "P2" << QStringList{"1:P1:E3"};
    }
    void departmentChoice() {
        QFETCH(QString, dept);
        QFETCH(QStringList, expected);
        RecordingPrompt prompt;
        QY_Drduct_Money_Room w;
        QCOMPARE(support::sortedItems(w.frmHeader->cboPeriod), (QStringList{"P1", "P2"}));
        support::press(w.frmHeader->optDept);
        // The department list shows <ALL> first and then the C13 values in descending order.
        QCOMPARE(support::items(w.frmHeader->cboDept), (QStringList{"<ALL>", "P2", "P1"}));
        QVERIFY(support::pick(w.frmHeader->cboDept, dept));
        support::press(w.cmdGenerate);
        QVERIFY(prompt.messages.isEmpty());
        // The period sorting of rows with one employee number is the database's own.
        QStringList got = rows(w.msfgResult);
        QCOMPARE(got.size(), expected.size());
        // Only the employee number of each row is compared, because the order of E2's two periods
        // is left to the database.
        for (int i = 0; i < got.size(); ++i) QCOMPARE(got[i].section(':', 2), expected[i].section(':', 2));
        // Column 16 carries the charge amount.
        QCOMPARE(w.msfgResult->textMatrix(1, 16).toDouble(), 80.0);

        // Appends, numbering on; Reset starts again.
        support::press(w.cmdGenerate);
        // A second Generate appends the same rows and keeps numbering. For example, four rows
        // become eight plus the header, and the last one is numbered 8.
        QCOMPARE(w.msfgResult->rows(), 2 * expected.size() + 1);
        QCOMPARE(w.msfgResult->textMatrix(w.msfgResult->rows() - 1, 0), QString::number(2 * expected.size()));
        support::press(w.cmdReset);
        QCOMPARE(w.msfgResult->rows(), 1);
        support::press(w.cmdGenerate);
        // After Reset, numbering starts again at 1.
        QCOMPARE(w.msfgResult->textMatrix(1, 0), QString("1"));
    }

    // Consecutive rows of one period show one period cell; a record number repeated over
    // two periods keeps a cell per period.
    void periodsMerge() {
        RecordingPrompt prompt;
        QY_Drduct_Money_Room w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        support::press(w.frmHeader->optDept);
        support::press(w.cmdGenerate);
        FlexGrid* g = w.msfgResult;
        // The grid holds the header plus the four worker charges.
        QCOMPARE(g->rows(), 5);
        for (int r = 1; r < g->rows(); ++r) {
            // For each row, the span is widened up and down while neighbouring rows share its
            // period. The result is the span expected in the merged period cell.
            int top = r, bottom = r;
            while (top > 1 && g->textMatrix(top - 1, 1) == g->textMatrix(r, 1)) --top;
            while (bottom + 1 < g->rows() && g->textMatrix(bottom + 1, 1) == g->textMatrix(r, 1)) ++bottom;
            QCOMPARE(g->mergedRange(r, 1), QRect(QPoint(1, top), QPoint(1, bottom)));
            // A merged cell is drawn as a single rectangle anchored at its top row.
            QCOMPARE(g->cellRect(r, 1), g->cellRect(top, 1));
        }
        // E2's two charges, one above the other, are of different periods (the database
        // orders them): one record number, two cells.
        QCOMPARE(g->textMatrix(2, 3), QString("E2"));
        QCOMPARE(g->textMatrix(3, 3), QString("E2"));
        // Column 2 of row 2 stays a single cell.
        QCOMPARE(g->mergedRange(2, 2), QRect(QPoint(2, 2), QPoint(2, 2)));
        // Column 3 of row 3 stays single even though rows 2 and 3 both hold E2, because their
        // period cells differ.
        QCOMPARE(g->mergedRange(3, 3), QRect(QPoint(3, 3), QPoint(3, 3)));
        // Reset keeps the settings.
        support::press(w.cmdReset);
        // Reset keeps RestrictColumns merging, with only columns 1 to 3 mergeable.
        QCOMPARE(g->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        for (int c = 0; c < g->cols(); ++c) QCOMPARE(g->mergeCol(c), c >= 1 && c <= 3);
    }

    void departmentWithoutCharges() {
        RecordingPrompt prompt;
        QY_Drduct_Money_Room w;
        // This removes P2's worker charge and leaves only the staff charge, which department mode
        // does not list.
        db_->exec("DELETE FROM room_deduct_money WHERE C13 = 'P2' AND C14 <> ?", {QString::fromUtf8("职员")});
        support::press(w.frmHeader->optDept);
        QVERIFY(support::pick(w.frmHeader->cboDept, "P2"));
        support::press(w.cmdGenerate);
        QCOMPARE(prompt.texts(), QStringList{"No data found."});
        // The grid keeps only its header row.
        QCOMPARE(w.msfgResult->rows(), 1);
    }

    void employeeList() {
        RecordingPrompt prompt;
        QY_Drduct_Money_Room w;
        // With employee mode and an empty list, Generate asks for an entry instead of searching.
        support::press(w.cmdGenerate);
        QCOMPARE(prompt.texts(), QStringList{"Please input the rname/empno."});
        prompt.clear();
        // The second has no worker charge: the search stops there.
        support::typeEnter(w.frmHeader->txtEmpno, "E3");
        support::typeEnter(w.frmHeader->txtEmpno, "E4");
        support::typeEnter(w.frmHeader->txtEmpno, "E1");
        support::press(w.cmdGenerate);
        QCOMPARE(prompt.texts(), QStringList{"No data found."});
        // The rows found for E3, before the entry that stopped the search, stay in the grid.
        QCOMPARE(rows(w.msfgResult), QStringList{"1:P1:E3"});
    }

    // A failing search is told as what it is, with the database's number and text;
    // "already exist" is for a key taken twice, which a search never meets. The rows
    // of the entries before stay.
    void failingSearchSaysWhatFailed_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing table") << "missing table";
        QTest::newRow("locked database") << "locked database";
    }
    void failingSearchSaysWhatFailed() {
        QFETCH(QString, failure);
        RecordingPrompt prompt;
        QY_Drduct_Money_Room w;
        support::typeEnter(w.frmHeader->txtEmpno, " E3 ");
        support::typeEnter(w.frmHeader->txtEmpno, "E1");
        std::unique_ptr<OtherWorkstation> other;
        std::unique_ptr<db::Transaction> holding;
        if (failure == "missing table") {
            db_->exec("DROP TABLE room_deduct_money");
        } else {
            // Another workstation holds the table locked for writing.
            other = std::make_unique<OtherWorkstation>(*db_);
            if (db_->isPostgres()) {
                // On PostgreSQL this connection gets a 300 ms lock wait, so the blocked search
                // fails quickly instead of waiting.
                shell::Module::personnel().execute("SET lock_timeout = '300ms'");
                // The transaction on the other connection keeps the table lock until holding is
                // reset.
                holding = std::make_unique<db::Transaction>(other->conn());
                other->personnel().execute("LOCK TABLE room_deduct_money IN ACCESS EXCLUSIVE MODE");
            } else {
                // BEGIN EXCLUSIVE on the other connection locks the database against this one
                // until its ROLLBACK.
                other->personnel().execute("BEGIN EXCLUSIVE");
            }
        }
        support::press(w.cmdGenerate);
        // The lock is released before the checks, so a failing check does not leave it held into
        // cleanup.
        holding.reset();
        if (other && !db_->isPostgres()) other->personnel().execute("ROLLBACK");
        QCOMPARE(prompt.messages.size(), 1);
        const RecordedMessage& m = prompt.messages[0];
        QVERIFY2(!m.text.contains("already exist"), qPrintable(m.text));
        // The message starts with the database's error number, then two blanks, then its text.
        QVERIFY2(QRegularExpression("^-?\\d+  \\S").match(m.text).hasMatch(), qPrintable(m.text));
        QVERIFY2(m.text.contains(failure == "missing table" ? "room_deduct_money" : "lock", Qt::CaseInsensitive),
                 qPrintable(m.text));
        // The box has no icon and no title.
        QCOMPARE(m.icon, ui::Icon::None);
        QCOMPARE(m.title, QString());
        QCOMPARE(w.msfgResult->rows(), 1);
    }

    // In name mode, DON's staff charge is listed, which department mode leaves out.
    void byNameListsEveryType() {
        RecordingPrompt prompt;
        QY_Drduct_Money_Room w;
        support::press(w.frmHeader->optName);
        support::typeEnter(w.frmHeader->txtEmpno, "DON");
        support::press(w.cmdGenerate);
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(rows(w.msfgResult), QStringList{"1:P1:E4"});
    }

    void exportLeavesOutTheSequence() {
        RecordingPrompt prompt;
        RecordingSpreadsheet sheets;
        QY_Drduct_Money_Room w;
        // Exporting an empty grid still asks for confirmation and opens a workbook that is shown
        // but empty.
        support::press(w.cmdExport);
        QCOMPARE(prompt.texts(), QStringList{"Confirm to Export?"});
        QCOMPARE(sheets.workbookCount(), 1);
        QVERIFY(sheets.workbook(0).shown);
        QVERIFY(sheets.workbook(0).cells.isEmpty());

        support::typeEnter(w.frmHeader->txtEmpno, "E3");
        support::press(w.cmdGenerate);
        support::press(w.cmdExport);
        const RecordedWorkbook& b = sheets.workbook(1);
        // Grid column 1, the period, lands in sheet column 1, so the sequence in column 0 is not
        // exported and the 18 headers fill row 1.
        QCOMPARE(b.cell(1, 1), QString::fromUtf8("期间"));
        QCOMPARE(b.cell(1, 18), QString::fromUtf8("操作日期"));
        QCOMPARE(b.cell(2, 1), QString("P1"));
        QCOMPARE(b.cell(2, 3), QString("E3"));
        // The header row uses size 14 and is the frozen row.
        QCOMPARE(b.fontSize(1, 1), 14.0);
        QCOMPARE(b.frozenRow(), 1);
        QVERIFY(b.shown);
    }
};

QTEST_MAIN(TestDeductMoneyEnquiry)
#include "test_deduct_money_enquiry.moc"
