// The annual-leave enquiries: their lists, both searches, the export's key cell and the
// menu commands that open them.
#include <QtTest>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"
#include "worktime/QY_AnnualLeave_Summary.h"
#include "worktime/QY_LEAVE_BYYEAR.h"
#include "worktime/Register.h"

using shell::FlexGrid;
using worktime::QY_AnnualLeave_Summary;
using worktime::QY_LEAVE_BYYEAR;
using worktime::registerWorktimeScreens;

namespace {

// Column c of every data row.
}  // namespace

// Test fixture for the two leave enquiry windows. Each test, and each data row of a data-driven
// test, gets a fresh TestDb from init, which cleanup drops again.
class TestLeaveEnquiries : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    // Runs once, before any test, so the worktime screens are registered before exitUnloads and
    // the menu tests open them through the shell by name.
    void initTestCase() { registerWorktimeScreens(); }

    // A new database for every test, so rows written or deleted by one test never reach the next.
    void init() {
        db_ = std::make_unique<TestDb>();
        // Two ALICEs in different departments; TESTING and PAINTING have no leave records; O'NEIL's
        // name carries an apostrophe.
        db_->exec("INSERT INTO hrt_employee (rno, empno, rname, depno, depname, C13, duty) VALUES "
                  "('R1', 'E001', 'ALICE', 'D01', 'ASSEMBLY', 'P01', 'Operator'), "
                  "('R2', 'E002', 'BOB', 'D01', 'ASSEMBLY', 'P01', 'Leader'), "
                  "('R3', 'E003', 'CAROL', 'D02', 'TESTING', 'T01', 'Engineer'), "
                  "('R6', 'E006', 'DAN', 'D05', 'PAINTING', 'P01', 'Painter'), "
                  "('R4', 'E004', 'ALICE', 'D03', 'OFFICE', 'H01', 'Clerk'), "
                  "('R5', 'E005', 'O''NEIL', 'D04', 'QUALITY', 'Q01', NULL)");
        // Leave records: E001 has three periods (2023, 2024, 2025), and its 2024 c1 is NULL. E002
        // has 2024, E004 has 2024 and 2025, and E005 has 2025. E009 (GHOST) has a 2025 record but
        // no hrt_employee row. CAROL (E003) and DAN (E006) have no leave records at all.
        db_->exec("INSERT INTO xj_empinit (period, empno, rno, rname, comedate, c1, checkdate, c2, enddate, c3, "
                  "sdate, nj_year) VALUES "
                  "('2023', 'E001', 'R1', 'ALICE', '2019-03-01 00:00:00', 1, '2023-12-31 08:00:00', 5, "
                  "'2024-03-31 00:00:00', 4, '2023-01-01~2023-12-31', 2023), "
                  "('2024', 'E001', 'R1', 'ALICE', '2019-03-01 00:00:00', NULL, '2024-12-31 08:00:00', 7, "
                  "'2025-03-31 00:00:00', 7, '2024-01-01~2024-12-31', 2024), "
                  "('2025', 'E001', 'R1', 'ALICE', '2019-03-01 00:00:00', 2, '2025-06-30 08:00:00', 7, "
                  "'2026-03-31 00:00:00', 5, '2025-01-01~2025-12-31', 2025), "
                  "('2024', 'E002', 'R2', 'BOB', '2020-07-15 00:00:00', 1, '2024-12-31 08:00:00', 5, "
                  "'2025-03-31 00:00:00', 4, '2024-01-01~2024-12-31', 2024), "
                  "('2024', 'E004', 'R4', 'ALICE', '2017-02-20 00:00:00', 0, '2024-12-31 08:00:00', 10, "
                  "'2025-03-31 00:00:00', 10, '2024-01-01~2024-12-31', 2024), "
                  "('2025', 'E004', 'R4', 'ALICE', '2017-02-20 00:00:00', 3, '2025-06-30 08:00:00', 10, "
                  "'2026-03-31 00:00:00', 7, '2025-01-01~2025-12-31', 2025), "
                  "('2025', 'E005', 'R5', 'O''NEIL', '2022-05-01 00:00:00', 1, '2025-06-30 08:00:00', 5, "
                  "'2026-03-31 00:00:00', 4, '2025-01-01~2025-12-31', 2025), "
                  "('2025', 'E009', 'R9', 'GHOST', '2021-01-01 00:00:00', 1, '2025-06-30 08:00:00', 5, "
                  "'2026-03-31 00:00:00', 4, '2025-01-01~2025-12-31', 2025)");
        // The connection is installed only after both tables are filled. Every window in these
        // tests is built after init returns, signed in as ADMIN.
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    // Windows opened through the shell are closed first, while the database they read from still
    // exists. The database is dropped only after that.
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    // Checks the summary window's state right after it is built, before any choice is made.
    void summaryOpens() {
        RecordingPrompt p;
        QY_AnnualLeave_Summary w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - Annual  Leave by Summary"));
        // The department combo shows "<ALL>" and then the distinct C13 codes, in descending order.
        // P01 belongs to three employees but is listed once.
        QCOMPARE(support::items(w.cboDeptNo), (QStringList{"<ALL>", "T01", "Q01", "P01", "H01"}));
        QCOMPARE(w.cboDeptNo->currentText(), QString("<ALL>"));
        // The group combo holds only "<ALL>" until a code is picked.
        QCOMPARE(support::items(w.cboGroupNo), QStringList{"<ALL>"});
        QCOMPARE(w.cboGroupNo->currentIndex(), 0);
        QCOMPARE(w.txtEmployeeNo->maxLength(), 9);
        QCOMPARE(w.msfginfo->rows(), 1);
        QCOMPARE(w.msfginfo->textMatrix(0, 8), QString("Join Date"));
        // Column 9 exists but is hidden at zero width. summaryRowShowsTheMasterRecord finds it
        // empty.
        QCOMPARE(w.msfginfo->colWidth(9), 0);
        QCOMPARE(w.msfginfo->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        // Only columns 1 to 3 merge. This is the same rule the by-year grid keeps.
        for (int c = 0; c < w.msfginfo->cols(); ++c) QCOMPARE(w.msfginfo->mergeCol(c), c >= 1 && c <= 3);
        // Both pickers start at this fixed moment, whatever the leave records hold.
        const QDateTime preset(QDate(2004, 11, 12), QTime(19, 59, 59));
        QCOMPARE(w.dtpFrom->dateTime(), preset);
        QCOMPARE(w.dtpTo->dateTime(), preset);
        // Opening the window shows no message.
        QCOMPARE(p.texts(), QStringList());

        // A code's department names, descending, "<ALL>" chosen.
        QVERIFY(support::pick(w.cboDeptNo, "P01"));
        // P01's groups come from the employee master, not the leave records: PAINTING is listed
        // although DAN has no leave record.
        QCOMPARE(support::items(w.cboGroupNo), (QStringList{"<ALL>", "PAINTING", "ASSEMBLY"}));
        QCOMPARE(w.cboGroupNo->currentText(), QString("<ALL>"));
        QVERIFY(support::pick(w.cboDeptNo, "H01"));
        QCOMPARE(support::items(w.cboGroupNo), (QStringList{"<ALL>", "OFFICE"}));
    }

    // Each row gives the code and group to pick, the employee text to type, the expected prompt
    // texts, and the employee numbers expected in grid column 1.
    void summarySearch_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("empnos");
        // E001 has three leave periods but appears once. E006 shares code P01 but is in PAINTING,
        // so it is left out.
        QTest::newRow("a group: one row per employee, none without a master record")
            << "P01"
            << "ASSEMBLY"
            << "" << QStringList() << QStringList{"E001", "E002"};
        QTest::newRow("the code alone matches, with the group's check passed")
            << "H01"
            << "OFFICE"
            << "" << QStringList() << QStringList{"E004"};
        // The employee number widens the match: E005 (QUALITY, Q01) joins the group's two
        // employees once the blanks around it are trimmed.
        QTest::newRow("or the employee's number, trimmed")
            << "P01"
            << "ASSEMBLY"
            << " E005 " << QStringList() << QStringList{"E001", "E002", "E005"};
        // ALICE matches both E004 in OFFICE and E001 in ASSEMBLY, because the name is tested in
        // addition to the group.
        QTest::newRow("or the employee's name") << "H01"
                                                << "OFFICE"
                                                << "ALICE" << QStringList() << QStringList{"E001", "E004"};
        // CAROL is TESTING's only employee and has no leave record. The empty grid comes with a
        // plain message.
        QTest::newRow("a group without leave records") << "T01"
                                                       << "TESTING"
                                                       << "" << QStringList{"No data found."} << QStringList();
        // "<ALL>" sets no condition on the department.
        QTest::newRow("<ALL>: the employee alone") << "<ALL>"
                                                   << "<ALL>"
                                                   << "E001" << QStringList() << QStringList{"E001"};
        // With the group at "<ALL>", P01 still leaves out E006, who has no leave records.
        QTest::newRow("<ALL> group: the code's employees") << "P01"
                                                           << "<ALL>"
                                                           << "" << QStringList() << QStringList{"E001", "E002"};
        // E003 and E006 are missing because they have no leave records. E009 is missing because it
        // has no master row.
        QTest::newRow("<ALL> everywhere: every employee")
            << "<ALL>"
            << "<ALL>"
            << "" << QStringList() << QStringList{"E001", "E002", "E004", "E005"};
    }
    // Also checks that every message is plain, with no icon and no title. A busyDepth of 0 after
    // the search means each busy state opened during the search was closed again.
    void summarySearch() {
        QFETCH(QString, code);
        QFETCH(QString, group);
        QFETCH(QString, employee);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, empnos);
        RecordingPrompt p;
        QY_AnnualLeave_Summary w;
        QVERIFY(support::pick(w.cboDeptNo, code));
        QVERIFY(support::pick(w.cboGroupNo, group));
        support::retype(w.txtEmployeeNo, employee);
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), messages);
        for (const RecordedMessage& m : p.messages) {
            QCOMPARE(m.icon, ui::Icon::None);
            QCOMPARE(m.title, QString());
        }
        // Column 1 of each data row holds the employee number.
        QCOMPARE(support::gridColumn(w.msfginfo, 1), empnos);
        QCOMPARE(p.busyDepth, 0);
    }

    // Only the first row is checked: E001 comes first in the P01/ASSEMBLY search.
    void summaryRowShowsTheMasterRecord() {
        QY_AnnualLeave_Summary w;
        QVERIFY(support::pick(w.cboDeptNo, "P01"));
        QVERIFY(support::pick(w.cboGroupNo, "ASSEMBLY"));
        support::press(w.cmdSearch);
        FlexGrid* g = w.msfginfo;
        QStringList row;
        // Columns 0 to 8: sequence, employee number, IC number, name, code, department number,
        // department name, duty and join date.
        for (int c = 0; c <= 8; ++c) row << g->textMatrix(1, c);
        QCOMPARE(row, (QStringList{"1", "E001", "R1", "ALICE", "P01", "D01", "ASSEMBLY", "Operator",
                                   "2019-03-01 00:00:00"}));
        QCOMPARE(g->textMatrix(1, 9), QString());
    }

    // Each row gives the text typed, the expected prompt texts, the employee numbers in grid
    // column 2, and the periods of column 1 in the same order as those numbers.
    void byYearSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("empnos");
        QTest::addColumn<QStringList>("periods");
        QTest::newRow("by number, blanks around it")
            << "  E002 " << QStringList() << QStringList{"E002"} << QStringList{"2024"};
        // A name search lists every period of every employee with that name: three for E001 and
        // two for E004.
        QTest::newRow("a shared name lists both employees")
            << "ALICE" << QStringList() << QStringList{"E001", "E001", "E001", "E004", "E004"}
            << QStringList{"2023", "2024", "2025", "2024", "2025"};
        QTest::newRow("a name with an apostrophe")
            << "O'NEIL" << QStringList() << QStringList{"E005"} << QStringList{"2025"};
        // The message depends on the master record, not on the leave rows. E003 exists, so its
        // empty grid comes without a word. E009 has leave rows but no master, so it gets the
        // message.
        QTest::newRow("in the master, without leave records: no message")
            << "E003" << QStringList() << QStringList() << QStringList();
        QTest::newRow("not in the master")
            << "E999" << QStringList{"No data can be found"} << QStringList() << QStringList();
        QTest::newRow("leave records without a master record")
            << "E009" << QStringList{"No data can be found"} << QStringList() << QStringList();
    }
    // The window is shown and Search is given focus, so the focus check at the end can tell that
    // focus moved back to the employee box after a message.
    void byYearSearch() {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, empnos);
        QFETCH(QStringList, periods);
        RecordingPrompt p;
        QY_LEAVE_BYYEAR w;
        w.show();
        support::retype(w.txtEmployeeNo, typed);
        w.cmdSearch->setFocus();
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), messages);
        QCOMPARE(support::gridColumn(w.msfginfo, 2), empnos);
        QStringList sorted = support::gridColumn(w.msfginfo, 1);
        // Ordered by employee number only: an employee's periods may come in any order.
        for (int i = 0; i < sorted.size(); ++i) sorted[i] = empnos[i] + sorted[i];
        std::sort(sorted.begin(), sorted.end());
        QStringList expected;
        for (int i = 0; i < periods.size(); ++i) expected << empnos[i] + periods[i];
        QCOMPARE(sorted, expected);
        // After a "not found" message, focus goes back to the employee box for retyping.
        if (!messages.isEmpty()) QCOMPARE(w.focusWidget(), w.txtEmployeeNo);
    }

    // Periods, employee numbers and IC numbers merge down the grid, each within the runs
    // of the column before it: one employee's rows of different periods stay apart.
    void byYearMergesWithinPeriods() {
        // The ALICE search gives five data rows below the header, which is why rows() is 6.
        RecordingPrompt p;
        QY_LEAVE_BYYEAR w;
        FlexGrid* g = w.msfginfo;
        QCOMPARE(g->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        for (int c = 0; c < g->cols(); ++c) QCOMPARE(g->mergeCol(c), c >= 1 && c <= 3);
        support::retype(w.txtEmployeeNo, "ALICE");
        support::press(w.cmdSearch);
        QCOMPARE(g->rows(), 6);
        // Row 0 is the header, so data rows start at 1. The period run is measured from the grid
        // itself, because the period order within an employee is not fixed.
        for (int r = 1; r < g->rows(); ++r) {
            // The period cell reaches over the neighbours with the same period.
            int top = r, bottom = r;
            while (top > 1 && g->textMatrix(top - 1, 1) == g->textMatrix(r, 1)) --top;
            while (bottom + 1 < g->rows() && g->textMatrix(bottom + 1, 1) == g->textMatrix(r, 1)) ++bottom;
            // For example, if the rows read 2023, 2024, 2025, 2024, 2025, then row 2 merges only
            // with itself. Two neighbouring 2024 rows would form one range.
            QCOMPARE(g->mergedRange(r, 1), QRect(QPoint(1, top), QPoint(1, bottom)));
            // E001 has three rows in a row, but each of another period.
            QCOMPARE(g->mergedRange(r, 2), QRect(QPoint(2, r), QPoint(2, r)));
        }
    }

    // Reads one known row and then checks how the export maps the grid onto the sheet.
    void byYearRowAndExport() {
        RecordingPrompt p;
        RecordingSpreadsheet sheets;
        QY_LEAVE_BYYEAR w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - Annual  Leave by Year"));
        support::retype(w.txtEmployeeNo, " E001 ");
        support::press(w.cmdSearch);
        FlexGrid* g = w.msfginfo;
        // The 2024 row is found by searching, since an employee's periods may come in any order.
        int r2024 = 0;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == "2024") r2024 = r;
        QVERIFY(r2024 > 0);
        QCOMPARE(g->textMatrix(r2024, 4), QString("ALICE"));
        QCOMPARE(g->textMatrix(r2024, 6), QString());  // c1 is Null
        QCOMPARE(g->textMatrix(r2024, 7), QString("2024-12-31 08:00:00"));
        // The total is compared as a number, so the test does not depend on how 7 is formatted.
        QCOMPARE(g->textMatrix(r2024, 8).toDouble(), 7.0);
        QCOMPARE(g->textMatrix(r2024, 11), QString("2024-01-01~2024-12-31"));

        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QCOMPARE(sheets.cell(1, 1), QString("WIP info"));
        // The heading keeps the employee text exactly as typed, blanks included, even though the
        // search itself trims it.
        QCOMPARE(sheets.cell(1, 2), QString("EmployeeNo No:  E001 "));
        QCOMPARE(sheets.rowTexts(3), (QStringList{"Seq", "Period", "Employee No", "IC No", "Employee Name", "Join Date",
                                                  "Annual Leave This month", "UpdateTime", "Total Annual Leave",
                                                  "Valid Time", "Annual Leave Balances", "Valid Period This Year"}));
        // The grid header lands on sheet row 3, so grid row r is sheet row 3 + r. Data starts at
        // sheet row 4.
        QCOMPARE(sheets.cell(4, 1), QString("1"));
        QCOMPARE(sheets.cell(3 + r2024, 2), QString("2024"));
        // The NULL c1 seen at grid column 6 becomes an absent cell in sheet column 7, not an empty
        // string.
        QVERIFY(!sheets.hasCell(3 + r2024, 7));  // the Null as an empty cell
        // Freezing at row 3 keeps the column titles in view.
        QCOMPARE(sheets.frozenRow(), 3);
    }

    // The pickers are held to the range of checkdate in xj_empinit. 2030 is pulled back to the
    // latest value (2025-06-30 08:00), and 2001 is raised to the earliest (2023-12-31 08:00).
    void pickersKeepToTheLeaveRecords() {
        QY_LEAVE_BYYEAR w;
        w.dtpTo->setDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        QCOMPARE(w.dtpTo->dateTime(), QDateTime(QDate(2025, 6, 30), QTime(8, 0)));
        w.dtpFrom->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        QCOMPARE(w.dtpFrom->dateTime(), QDateTime(QDate(2023, 12, 31), QTime(8, 0)));
    }

    void exitUnloads() {
        // This test signs in as SYSADMIN, unlike the others, before opening the window through the
        // shell by name.
        db_->installAsHRConn("SYSADMIN", "SYSADMIN", "System Administrator");
        auto* w = qobject_cast<QY_LEAVE_BYYEAR*>(shell::showScreen("QY_LEAVE_BYYEAR"));
        QVERIFY(w);
        support::press(w->cmdExit);
        // QTRY_VERIFY waits, because the screen may leave the shell's list only after queued
        // events have run.
        QTRY_VERIFY(!shell::findScreen("QY_LEAVE_BYYEAR"));
    }

    // Each row pairs a menu action name with the screen name expected to open.
    void menuCommandsOpenTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::newRow("summary") << "QY_AL_Summary"
                                 << "QY_AnnualLeave_Summary";
        QTest::newRow("by year") << "QY_LEAVE_BY_YEAR"
                                 << "QY_LEAVE_BYYEAR";
    }
    void menuCommandsOpenTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        // These rows use the demo data set, not the rows inserted by init.
        TestDb demo(TestDb::Data::Demo);
        RecordingPrompt p;
        QWidget* w = nullptr;
        support::openThroughCommand(demo, p, action, screen, w);
        // Without a window there is nothing more to drive.
        if (!w) return;
        auto* byYear = qobject_cast<QY_LEAVE_BYYEAR*>(w);
        auto* summary = qobject_cast<QY_AnnualLeave_Summary*>(w);
        // The demo's leave records: employee 10001's periods, the production department's people.
        if (byYear) {
            support::retype(byYear->txtEmployeeNo, "10001");
            support::press(byYear->cmdSearch);
            QVERIFY(byYear->msfginfo->rows() > 2);
        } else {
            QVERIFY(support::pick(summary->cboDeptNo, "P01"));
            // In the demo data, the group is picked by its department name.
            QVERIFY(support::pick(summary->cboGroupNo, QStringLiteral("生产部")));
            support::press(summary->cmdSearch);
            QCOMPARE(support::gridColumn(summary->msfginfo, 1), (QStringList{"10001", "10002"}));
        }
        QCOMPARE(p.texts(), QStringList());
        // The window is closed here, inside the row, while the local demo database is still alive.
        support::closeMainWindow();
    }
};

// Builds the test runner's main for this fixture.
QTEST_MAIN(TestLeaveEnquiries)
#include "test_leave_enquiries.moc"
