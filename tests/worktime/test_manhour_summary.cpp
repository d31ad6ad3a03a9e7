/*
 * Qt Test cases for the man-hour summary enquiry screen, QY_TURN_OUT_FOR_SUM_WORKTIME. Before each
 * test, init gives the test a fresh TestDb that is installed as the HR connection, and cleanup
 * tears down the screens, the main window and that database. Most tests call seed() to fill the
 * employee, man-hour group and man-hour list tables, then build the window. They tick departments
 * in msfgDepartment and press cmdGenerate, or set the date pickers. They then check the result
 * grids msfgResult and msfgw, the enabled buttons, the status text and the prompts that the
 * RecordingPrompt collected. The window is constructed while the RecordingPrompt is alive, so
 * prompts raised during loading are captured too.
 */
#include <time.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"
#include "worktime/QY_TURN_OUT_FOR_SUM_WORKTIME.h"
#include "worktime/Register.h"

using shell::FlexGrid;
using worktime::QY_TURN_OUT_FOR_SUM_WORKTIME;
using worktime::registerWorktimeScreens;

using namespace support;

namespace {

// The command buttons whose enabled state enabledOf reports. The expected strings list the enabled
// names, so "cmdGenerate" alone means View Chart and Export are off.
const QStringList kButtons = {"cmdGenerate", "cmdViewChart", "cmdExport"};

// Scans the data rows from 1, since row 0 is the heading, and compares column 1, which holds the
// department number, with key. It returns the first matching row, or -1 when no row matches.
int rowOf(FlexGrid* g, const QString& key) {
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 1) == key) return r;
    return -1;
}

// Builds a time on the current date, so that rows can be placed relative to the day the test runs.
// For example, today(0, 0, 0).addDays(30) is midnight 30 days ahead.
QDateTime today(int h, int m, int s) { return QDateTime(QDate::currentDate(), QTime(h, m, s)); }

}  // namespace

class TestManHourSummary : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    // Departments D01..D03 as in the demo; man-hour ids named after two of them.
    void seed() {
        // Four employees in three departments: D01 has two, D02 has one, and D03 has one with a
        // NULL name. The department grid therefore gets three data rows under its heading, and D03
        // shows an empty description.
        db_->exec("INSERT INTO hrt_employee (rno, empno, depno, depname) VALUES "
                  "('R1', '1', 'D01', 'Production'), ('R2', '2', 'D01', 'Production'), "
                  "('R3', '3', 'D02', 'Quality'), ('R4', '4', 'D03', NULL)");
        // The groups are inserted as INDIRECT then DIRECT, yet the combo box is expected as
        // DIRECT, INDIRECT, so its order comes from the screen's own query and not from insertion.
        // D03 gets no man-hour id, which the "no man-hour id" refusal relies on.
        db_->exec("INSERT INTO MANHOUR_GROUP (MANHOUR_GROUP) VALUES ('INDIRECT'), ('DIRECT')");
        db_->exec("INSERT INTO MANHOUR_LIST (MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP) VALUES "
                  "('D01', 'Production hours', 'DIRECT'), ('D02', 'Quality hours', 'INDIRECT'), "
                  "('10100', 'Printing', 'DIRECT')");
    }

private slots:
    // Runs once before the first test function, so the worktime screens are registered for the
    // whole run, including the menu-command test.
    void initTestCase() { registerWorktimeScreens(); }
    // Each test starts from a new, empty database logged in as ADMIN, so rows seeded by one test
    // never reach another.
    void init() {
        db_ = std::make_unique<TestDb>();
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    // Runs after every test. The screens and the main window are closed before the database is
    // released.
    void cleanup() {
        shell::unloadAllScreens();
        support::closeMainWindow();
        db_.reset();
    }

    void afterLoad() {
        seed();
        RecordingPrompt p;
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        QVERIFY(p.messages.isEmpty());
        // The heading and lists below are those filled while the window is constructed; no prompt
        // may have been raised by then.
        QCOMPARE(w.windowTitle(), QString("Enquiry - Man-Hour Summary by Time"));
        FlexGrid* d = w.msfgDepartment();
        QCOMPARE(gridRow(d, 0), (QStringList{"A", "Department", "Description"}));
        QCOMPARE(d->rows(), 4);
        // The department rows come out in descending order: D03 in row 1, D01 in row 3.
        QCOMPARE(gridRow(d, 1), (QStringList{"", "D03", ""}));
        QCOMPARE(gridRow(d, 3), (QStringList{"", "D01", "Production"}));
        QCOMPARE(support::items(w.cboGroup()), (QStringList{"DIRECT", "INDIRECT"}));
        // -1 means no group is chosen after loading, even though the list is filled.
        QCOMPARE(w.cboGroup()->currentIndex(), -1);
        QVERIFY(w.lstGroup()->isHidden());
        QCOMPARE(w.lstGroup()->columnCount(), 2);
        QCOMPARE(w.lstGroup()->topLevelItemCount(), 0);
        QCOMPARE(gridRow(w.msfgResult, 0), (QStringList{"Man-Hour", "Man-Hour", "by Data"}));
        QCOMPARE(gridRow(w.msfgResult, 1), (QStringList{"Man-Hour Type", "Description", "by Department"}));
        QCOMPARE(w.msfgResult->colWidth(2), 1650);
        // With no result yet, only Generate may be pressed.
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate"));
        // The default period: 7 days back at 00:00:01 up to now.
        QCOMPARE(w.dtpFr->dateTime(), QDateTime(QDate::currentDate().addDays(-7), QTime(0, 0, 1)));
        // To is set to "now" during construction. before is taken one second early so that a clock
        // tick between the two reads still passes.
        QVERIFY(w.dtpTo->dateTime() >= before && w.dtpTo->dateTime() <= QDateTime::currentDateTime());
        QCOMPARE(w.dtpFr->displayFormat(), QString("MM/dd/yyyy HH:mm:ss"));
    }

    // Without seed() the employee table is empty. Loading warns once with no icon, the department
    // grid keeps only its heading, and the group combo holds only "<ALL>".
    void noDepartment() {
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        QCOMPARE(p.texts(), QStringList{"No Department No. can be found, this function cannot be used..."});
        QCOMPARE(p.messages[0].icon, ui::Icon::None);
        QCOMPARE(w.msfgDepartment()->rows(), 1);
        QCOMPARE(support::items(w.cboGroup()), QStringList{"<ALL>"});
    }

    // The default period runs from 7 days back to today, both included, which gives 8 day columns
    // after the 3 key columns. Column 3 is today minus 7 and column 10 is today. Ticking one
    // department narrows the group combo to "<ALL>".
    void defaultPeriodLaysOutEightDays() {
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(w.msfgDepartment(), rowOf(w.msfgDepartment(), "D01"), 0);
        QCOMPARE(support::items(w.cboGroup()), QStringList{"<ALL>"});
        // The status text is set beforehand so the check below proves that Generate itself leaves
        // "Ready".
        shell::setStatusText("before");
        press(w.cmdGenerate);
        QVERIFY(p.messages.isEmpty());
        FlexGrid* g = w.msfgResult;
        QCOMPARE(g->rows(), 2);
        QCOMPARE(g->cols(), 3 + 8);
        QCOMPARE(g->textMatrix(0, 3), QDate::currentDate().addDays(-7).toString("MM/dd/yyyy"));
        QCOMPARE(g->textMatrix(0, 10), QDate::currentDate().toString("MM/dd/yyyy"));
        QCOMPARE(g->colWidth(10), 900);
        QCOMPARE(shell::statusText(), QString("Ready"));
        QCOMPARE(support::items(w.cboGroup()), QStringList{"<ALL>"});
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate"));
        // 0 means every busy indicator raised by Generate was also lowered.
        QCOMPARE(p.busyDepth, 0);
        QCOMPARE(gridRow(w.msfgw, 2), (QStringList{"1:1", "1:1 Man-Hour", ""}));
        // The man-hour row whose id equals the ticked department appears with its description from
        // MANHOUR_LIST.
        QCOMPARE(gridRow(w.msfgw, 3), (QStringList{"D01", "Production hours", ""}));
    }

    // The two "Man-Hour" headings show as one over the key columns, which stay in view.
    void headingsMergeAndStay() {
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(w.msfgDepartment(), rowOf(w.msfgDepartment(), "D01"), 0);
        press(w.cmdGenerate);
        FlexGrid* g = w.msfgResult;
        QCOMPARE(g->mergedRange(0, 1), QRect(QPoint(0, 0), QPoint(1, 0)));
        QCOMPARE(g->mergedRange(0, 2), QRect(QPoint(2, 0), QPoint(2, 0)));
        QCOMPARE(g->mergedRange(1, 0), QRect(QPoint(0, 1), QPoint(0, 1)));
        const QRect manHour = g->cellRect(0, 0);
        QCOMPARE(manHour, g->cellRect(0, 1));
        QCOMPARE(manHour.width(), g->cellRect(1, 0).width() + g->cellRect(1, 1).width());
        QCOMPARE(g->cellRect(1, 0).top(), manHour.bottom() + 1);
        const QRect byDepartment = g->cellRect(1, 2);
        QScrollBar* bar = g->view()->horizontalScrollBar();
        // 3 + 8 columns are wider than the view, so a horizontal scroll range must exist for the
        // frozen check to mean anything.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // Lets the grid repaint after the scroll before the cell rectangles are measured again.
        QCoreApplication::processEvents();
        QCOMPARE(g->cellRect(0, 0), manHour);
        QCOMPARE(g->cellRect(1, 2), byDepartment);
    }

    void twoDepartmentsMerge() {
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Tick-grid order is descending: D02 comes before D01.
        clickCell(w.msfgDepartment(), rowOf(w.msfgDepartment(), "D02"), 0);
        clickCell(w.msfgDepartment(), rowOf(w.msfgDepartment(), "D01"), 0);
        // txtChoose counts the ticked departments.
        QCOMPARE(w.txtChoose->text(), QString("2"));
        press(w.cmdGenerate);
        QVERIFY(p.messages.isEmpty());
        FlexGrid* g = w.msfgw;
        // msfgw lists the ticked departments from column 2 in tick-grid order, so column 2 is D02
        // and column 3 is D01.
        QCOMPARE(gridRow(g, 0).mid(2), (QStringList{"D02", "D01"}));
        QCOMPARE(g->rows(), 5);
        // Each man-hour row shows "--" under the other department's column and stays empty under
        // its own. D01 hours have "--" in the D02 column, and D02 hours have it in the D01 column.
        QCOMPARE(gridRow(g, 3), (QStringList{"D01", "Production hours", "--", ""}));
        QCOMPARE(gridRow(g, 4), (QStringList{"D02", "Quality hours", "", "--"}));
    }

    // An empty department means nothing is ticked. D03 is ticked but has no man-hour id of its
    // own, so it is refused with "Process cannot be found".
    void generateRefusals_data() {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing ticked") << ""
                                        << "No EmpNo has been selected to calculate...";
        QTest::newRow("no man-hour id") << "D03"
                                        << "Process cannot be found";
    }
    // A refused Generate raises exactly one message and leaves everything else as it was. The
    // status keeps "before", the busy depth returns to 0, and the result stays at its 2-row,
    // 3-column heading with only Generate enabled.
    void generateRefusals() {
        QFETCH(QString, department);
        QFETCH(QString, message);
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (!department.isEmpty()) clickCell(w.msfgDepartment(), rowOf(w.msfgDepartment(), department), 0);
        shell::setStatusText("before");
        press(w.cmdGenerate);
        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(p.busyDepth, 0);
        QCOMPARE(shell::statusText(), QString("before"));
        QCOMPARE(w.msfgResult->rows(), 2);
        QCOMPARE(w.msfgResult->cols(), 3);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate"));
        // With nothing ticked, focus moves to the department grid. Either the grid or its inner
        // view may hold it.
        if (department.isEmpty()) QVERIFY(w.msfgDepartment()->view()->hasFocus() || w.msfgDepartment()->hasFocus());
    }

    // A department number with an apostrophe is a value like any other.
    void departmentNumberIsBound() {
        // The SQL literal 'D''9' stores the value D'9. It is the only department, so it sits in
        // row 1 and is ticked by position.
        db_->exec("INSERT INTO hrt_employee (rno, empno, depno, depname) VALUES ('R9', '9', 'D''9', 'Quote')");
        db_->exec("INSERT INTO MANHOUR_LIST (MANHOUR_ID, MANHOUR_DESC) VALUES ('D''9', 'Quoted')");
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(w.msfgDepartment(), 1, 0);
        press(w.cmdGenerate);
        QVERIFY(p.messages.isEmpty());
        // The man-hour row for D'9 is only found if the department number reaches the query as the
        // value D'9.
        QCOMPARE(w.msfgw->textMatrix(3, 1), QString("Quoted"));
    }

    // The user sets one picker; what both hold afterwards.
    void periodClamp_data() {
        QTest::addColumn<bool>("withChecks");
        QTest::addColumn<bool>("fromPicker");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QDateTime>("typed");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime first(QDate(2024, 1, 2), QTime(7, 58, 12));
        const QDateTime last(QDate(2024, 1, 5), QTime(18, 2, 19));
        const QDateTime d3(QDate(2024, 1, 3), QTime(9, 0));
        const QDateTime d4(QDate(2024, 1, 4), QTime(9, 0));
        QTest::newRow("From before the first check")
            << true << true << d3 << d4 << QDateTime(QDate(2023, 12, 1), QTime(0, 0)) << first;
        QTest::newRow("From after To") << true << true << d3 << d4 << last << d4;
        QTest::newRow("To after the last check")
            << true << false << d3 << d4 << QDateTime(QDate(2024, 2, 1), QTime(0, 0)) << last;
        QTest::newRow("To before From") << true << false << d3 << d4 << first << d3;
        // From here lies before the first check, yet a To typed before it becomes From
        // (2023-01-01) and not the first check.
        QTest::newRow("To before From before the first check")
            << true << false << QDateTime(QDate(2023, 1, 1), QTime(0, 0)) << d4
            << QDateTime(QDate(2022, 1, 1), QTime(0, 0)) << QDateTime(QDate(2023, 1, 1), QTime(0, 0));
        // With no checks at all, the From typed in 2020 is kept as it is.
        QTest::newRow("empty table: From kept")
            << false << true << d3 << d4 << QDateTime(QDate(2020, 1, 1), QTime(0, 0))
            << QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        // With no checks, a To typed 40 days ahead is cut back to now.
        QTest::newRow("empty table: To beyond now")
            << false << false << d3 << today(0, 0, 0).addDays(30) << today(0, 0, 0).addDays(40) << QDateTime();
        // A check 500 days ahead is added for this row. The To typed 400 days ahead is still cut
        // to now and not to that later check.
        QTest::newRow("latest check in the future: To ends at now")
            << true << false << d3 << d4 << today(0, 0, 0).addDays(400) << QDateTime();
    }
    void periodClamp() {
        QFETCH(bool, withChecks);
        QFETCH(bool, fromPicker);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QDateTime, typed);
        QFETCH(QDateTime, expected);
        seed();
        if (withChecks) {
            db_->exec("INSERT INTO fpc_check_deal (empno, check_date) VALUES ('1', ?), ('2', ?), ('3', ?)",
                      {QDateTime(QDate(2024, 1, 2), QTime(7, 58, 12)), QDateTime(QDate(2024, 1, 5), QTime(18, 2, 19)),
                       QDateTime(QDate(2024, 1, 3), QTime(12, 0))});
            // The far-future check is added only for rows that expect "now" and have checks. The
            // empty-table row has withChecks false and gets none.
            if (!expected.isValid())
                db_->exec("INSERT INTO fpc_check_deal (empno, check_date) VALUES ('4', ?)",
                          {today(0, 0, 0).addDays(500)});
        }
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        shell::ReportWindow::setPicker(w.dtpFr, from);
        shell::ReportWindow::setPicker(w.dtpTo, to);
        // Taken after both pickers are set, so a clamp to "now" must fall between this moment and
        // the read that follows.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        (fromPicker ? w.dtpFr : w.dtpTo)->setDateTime(typed);
        const QDateTime got = (fromPicker ? w.dtpFr : w.dtpTo)->dateTime();
        if (expected.isValid()) QCOMPARE(got, expected);
        else QVERIFY(got >= before && got <= QDateTime::currentDateTime());
        QCOMPARE((fromPicker ? w.dtpTo : w.dtpFr)->dateTime(), fromPicker ? to : from);
        QVERIFY(p.messages.isEmpty());
    }

    // A clamp whose statement fails shows the error box and leaves both pickers as they
    // are; the result is reset all the same.
    void failingClampKeepsThePickers() {
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        const QDateTime from(QDate(2024, 1, 3), QTime(9, 0)), to(QDate(2024, 1, 4), QTime(9, 0));
        shell::ReportWindow::setPicker(w.dtpFr, from);
        shell::ReportWindow::setPicker(w.dtpTo, to);
        db_->exec("DROP TABLE fpc_check_deal");
        const QDateTime typed(QDate(2024, 2, 1), QTime(0, 0));  // after To
        w.dtpFr->setDateTime(typed);
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages[0].title, QString("Information"));
        QCOMPARE(p.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(w.dtpFr->dateTime(), typed);
        QCOMPARE(w.dtpTo->dateTime(), to);
        // The result grid is back at its 2-row heading.
        QCOMPARE(w.msfgResult->rows(), 2);
    }

    void toBeforeFromGivesOneDayColumn() {
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(w.msfgDepartment(), rowOf(w.msfgDepartment(), "D01"), 0);
        // Three days before From is clamped up to From itself.
        w.dtpTo->setDateTime(w.dtpFr->dateTime().addDays(-3));
        QCOMPARE(w.dtpTo->dateTime(), w.dtpFr->dateTime());
        press(w.cmdGenerate);
        // Equal From and To give one day column after the three key columns: 3 + 1 = 4.
        QCOMPARE(w.msfgResult->cols(), 4);
    }

    // Day columns follow the calendar: a day made shorter or longer by a change of the
    // clocks is one column, no more and no less.
    void dayColumnsAcrossClockChanges_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("lastDay");
        QTest::newRow("into summer time")
            << QDateTime(QDate(2024, 3, 30), QTime(7, 0)) << QDateTime(QDate(2024, 4, 1), QTime(7, 0)) << "04/01/2024";
        QTest::newRow("out of summer time") << QDateTime(QDate(2024, 10, 26), QTime(7, 0))
                                            << QDateTime(QDate(2024, 10, 28), QTime(6, 59, 59)) << "10/27/2024";
    }
    void dayColumnsAcrossClockChanges() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, lastDay);
        // The zone is switched through TZ, and tzset makes the C runtime read it again. Restore's
        // destructor puts the old value back, or unsets TZ if it was not set, even when a failing
        // QCOMPARE returns early.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        struct Restore {
            QByteArray zone;
            ~Restore() {
                if (zone.isNull()) qunsetenv("TZ");
                else qputenv("TZ", zone);
                tzset();
            }
        } restore{zone};
        // Proves the zone switch took effect. In a zone without clock changes both offsets would
        // be equal and the case would test nothing.
        QVERIFY(from.offsetFromUtc() != to.offsetFromUtc());  // the clocks do change here
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(w.msfgDepartment(), rowOf(w.msfgDepartment(), "D01"), 0);
        shell::ReportWindow::setPicker(w.dtpFr, from);
        shell::ReportWindow::setPicker(w.dtpTo, to);
        press(w.cmdGenerate);
        FlexGrid* g = w.msfgResult;
        QCOMPARE(g->textMatrix(0, 3), from.toString("MM/dd/yyyy"));
        QCOMPARE(g->textMatrix(0, g->cols() - 1), lastDay);
        // Key columns plus every calendar day from From's date to lastDay inclusive. For 03/30 to
        // 04/01 that is 3 + 2 + 1 = 6.
        QCOMPARE(g->cols(), 3 + int(from.date().daysTo(QDate::fromString(lastDay, "MM/dd/yyyy"))) + 1);
    }

    // With no result rows, choosing INDIRECT falls back to entry 0 and View Chart stays off. After
    // one department is ticked, chkALL leaves no department ticked, txtChoose reads "0" and the
    // full group list returns, while the grid keeps its four rows.
    void filterComboAcrossResets() {
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // On a result without rows any choice ends at entry 0.
        pick(w.cboGroup(), "INDIRECT");
        QCOMPARE(w.cboGroup()->currentIndex(), 0);
        QVERIFY(!w.cmdViewChart->isEnabled());

        clickCell(w.msfgDepartment(), 1, 0);
        QCOMPARE(support::items(w.cboGroup()), QStringList{"<ALL>"});
        press(w.chkALL());
        QCOMPARE(support::items(w.cboGroup()), (QStringList{"DIRECT", "INDIRECT"}));
        QCOMPARE(w.txtChoose->text(), QString("0"));
        QCOMPARE(tickedKeys(w.msfgDepartment()), QStringList{});
        QCOMPARE(w.msfgDepartment()->rows(), 4);
        QVERIFY(p.messages.isEmpty());
    }

    // Both actions are called directly on a window that has never generated. Chart refuses with a
    // message ending in dots and opens no chart screen; Export refuses with an Information message
    // without the dots.
    void viewChartAndExportOnAnEmptyResult() {
        seed();
        RecordingPrompt p;
        QY_TURN_OUT_FOR_SUM_WORKTIME w;
        w.ShowChartWindow();
        QCOMPARE(p.texts(), QStringList{"No data can be found..."});
        QVERIFY(!shell::findScreen("QY_PROCOUTPUT_CHART"));
        // Empties the recorded prompts so that the check below sees only the export message.
        p.clear();
        w.ExportOutputReport();
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(p.messages[0].icon, ui::Icon::Information);
    }

    void menuCommandOpensTheSummary() {
        db_.reset();
        // Replaces the empty database with the demo data for this test only.
        db_ = std::make_unique<TestDb>(TestDb::Data::Demo);
        RecordingPrompt p;
        QWidget* w = nullptr;
        support::openThroughCommand(*db_, p, "QY_Man_Hour_Summary", "QY_TURN_OUT_FOR_SUM_WORKTIME", w);
        // There is nothing more to check when no widget came back.
        if (!w) return;
        auto* s = static_cast<QY_TURN_OUT_FOR_SUM_WORKTIME*>(w);
        // One tick row per demo department under the header row, one entry per group.
        const int departments =
            db_->personnel().query("SELECT DISTINCT depno, depname FROM hrt_employee").RecordCount();
        QVERIFY(departments > 0);
        QCOMPARE(s->msfgDepartment()->rows(), departments + 1);
        QCOMPARE(s->cboGroup()->count(),
                 db_->personnel().query("SELECT DISTINCT MANHOUR_GROUP FROM MANHOUR_GROUP").RecordCount());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT test class is
// declared in this .cpp file.
QTEST_MAIN(TestManHourSummary)
#include "test_manhour_summary.moc"
