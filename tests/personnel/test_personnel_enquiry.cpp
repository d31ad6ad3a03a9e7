// The personnel enquiries, driven as a user would: the picker panel, Generate and
// Search, the detail frame with its drag, the export, and the main window's commands.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "personnel/OPT_HR_Enquery1.h"
#include "personnel/QY_HR_Enquery.h"
#include "personnel/Register.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using personnel::OPT_HR_Enquery1;
using personnel::QY_HR_Enquery;
using personnel::registerPersonnelScreens;
using shell::FlexGrid;
using shell::frmMain;

namespace {

// Builds a mouse event at a point local to the widget, with its matching global position, and
// delivers it synchronously through sendEvent, so the widget's handler has already run when this
// returns and the test can check positions at once.
void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// Qt Test runs each private slot as one test, with init before it and cleanup after it, so every
// test gets its own database, prompt recorder and screen.
class TestPersonnelEnquiry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // Records the message boxes the screens raise; tests read it through texts() and messages, and
    // queue the answers to confirmations in answers.
    std::unique_ptr<RecordingPrompt> prompt_;

    // Generate in department mode for one choice of cboDept.
    void generateDepartment(QY_HR_Enquery& w, const QString& dept) {
        // If the text is not among the combo's items, the check fails and the helper returns
        // before Generate is pressed.
        QVERIFY(support::pick(w.cboDept, dept));
        support::press(w.cmdGenerate);
    }

private slots:
    // Runs once, before the first test; the main window's commands in commandsOpenTheScreens can
    // only open screens that were registered here.
    void initTestCase() { registerPersonnelScreens(); }

    // Rows go in out of job-number order (R0003 first), so any E01, E02, E03 order seen later
    // comes from the screens, not from insertion. BEN has a photo path with no image and NULL
    // dates; DORA has an empty department code and status Off.
    void init() {
        db_ = std::make_unique<TestDb>();
        db_->exec("INSERT INTO hrt_employee (rno, empno, rname, sex, depno, depname, photo, C14, duty, staus, C13, "
                  "checkdate, native, birthday, C1) VALUES "
                  "('R0003', 'E03', 'CARL', 'M', 'D2', 'Quality', 'photos/R0003.png', 'Staff', 'Engineer', 'On', "
                  "'Q1', '2018-11-01 00:00:00', 'Jiangxi', '1988-11-05 00:00:00', 'Nanshan'), "
                  "('R0001', 'E01', 'ANNA', 'F', 'D1', 'Production', 'photos/R0001.png', 'Worker', 'Operator', "
                  "'On', 'P1', '2019-03-01 00:00:00', 'Guangdong', '1985-03-12 00:00:00', 'Baoan'), "
                  "('R0002', 'E02', 'BEN', 'M', 'D1', 'Production', 'photos/none.png', 'Worker', 'Leader', 'On', "
                  "'P1', NULL, NULL, NULL, NULL), "
                  "('R0004', 'E04', 'DORA', 'F', 'D3', 'Office', '', 'Staff', 'Clerk', 'Off', '', NULL, NULL, "
                  "NULL, NULL)");
        // Every personnel employee is also in employee_all. R0009 below is only there, so the
        // picker accepts E09 but Generate finds no personnel row for it.
        db_->exec("INSERT INTO employee_all (rno, empno, rname) SELECT rno, empno, rname FROM hrt_employee");
        // Registered, but without a personnel record.
        db_->exec("INSERT INTO employee_all (rno, empno, rname) VALUES ('R0009', 'E09', 'GONE')");
        // CHAN in group HR may use the personnel commands; commandsOpenTheScreens shows that a
        // guest may not.
        db_->installAsHRConn("CHAN", "HR", "Chan Tai Man");
        prompt_ = std::make_unique<RecordingPrompt>();
    }
    void cleanup() {
        // Teardown runs in the reverse order of init: the main window is closed first, then the
        // prompt recorder and the database are released.
        support::closeMainWindow();
        prompt_.reset();
        db_.reset();
    }

    // ---- QY_HR_Enquery: picker and Generate ----

    void loadsInEmployeeListModeWithNumberInput() {
        QY_HR_Enquery w;
        QVERIFY(w.optEmpno->isChecked());
        QVERIFY(w.optNumber->isChecked());
        QVERIFY(!w.txtEmpno->isHidden());
        QVERIFY(w.txtName1->isHidden());
        QVERIFY(!w.cboDept->isEnabled());
        QCOMPARE(w.cboDept->count(), 0);
        QCOMPARE(w.msfgResult->rows(), 1);
        QCOMPARE(w.msfgResult->cols(), 14);
        // Column 13 holds the photo path under its header at width 0. It is hidden from view, yet
        // it still holds data (row 3 reads CARL's path) and it is exported.
        QCOMPARE(w.msfgResult->textMatrix(0, 13), QString("像片"));
        QCOMPARE(w.msfgResult->colWidth(13), 0);
        QVERIFY(w.frameInfo->isHidden());
    }

    // Switching to department mode fills cboDept and empties lstSN, so the E01 typed in list mode
    // does not carry over. Each Generate appends rows rather than replacing them.
    void departmentGeneratesAccumulateUntilReset() {
        QY_HR_Enquery w;
        support::press(w.optEmpno);
        support::typeEnter(w.txtEmpno, "E01");
        support::press(w.optDept);
        // Codes descending; the empty code is left out; the list is emptied.
        QCOMPARE(support::items(w.cboDept), (QStringList{"<ALL>", "Q1", "P1"}));
        QCOMPARE(w.cboDept->currentText(), QString("<ALL>"));
        QCOMPARE(w.lstSN->count(), 0);
        QVERIFY(w.txtEmpno->isHidden());
        QVERIFY(!w.txtName1->isHidden());

        generateDepartment(w, "P1");
        generateDepartment(w, "Q1");
        QCOMPARE(support::gridColumn(w.msfgResult, 1), (QStringList{"E01", "E02", "E03"}));
        // The sequence column is renumbered over the whole grid: the P1 run gives rows 1 and 2,
        // and the Q1 run that follows gives row 3.
        QCOMPARE(support::gridColumn(w.msfgResult, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(w.msfgResult->textMatrix(1, 9), QString("2019-03-01 00:00:00"));
        QCOMPARE(w.msfgResult->textMatrix(2, 9), QString());  // Null as empty text
        QCOMPARE(w.msfgResult->textMatrix(3, 13), QString("photos/R0003.png"));

        // Reset cuts the grid back to its header row, but it keeps department mode and the last
        // department chosen.
        support::press(w.cmdReset);
        QCOMPARE(w.msfgResult->rows(), 1);
        QCOMPARE(w.cboDept->currentText(), QString("Q1"));
        QVERIFY(w.optDept->isChecked());

        // <ALL> also returns DORA, whose empty code was left out of the combo: E04 comes fourth.
        generateDepartment(w, "<ALL>");
        QCOMPARE(support::gridColumn(w.msfgResult, 1), (QStringList{"E01", "E02", "E03", "E04"}));
        QVERIFY(prompt_->messages.isEmpty());
    }

    // An employee listed twice in a row shows one job-number, name and sex cell; equal
    // sexes of two employees stay apart.
    void repeatedEmployeeMerges() {
        QY_HR_Enquery w;
        QCOMPARE(w.msfgResult->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        QCOMPARE(w.msfgPhoto->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        for (int c = 0; c < 4; ++c) QCOMPARE(w.msfgPhoto->mergeCol(c), c <= 2);
        support::press(w.optDept);
        generateDepartment(w, "P1");
        generateDepartment(w, "Q1");
        generateDepartment(w, "Q1");
        FlexGrid* g = w.msfgResult;
        QCOMPARE(support::gridColumn(g, 1), (QStringList{"E01", "E02", "E03", "E03"}));
        const QRect twice(QPoint(1, 3), QPoint(1, 4));
        // A merged range is a QRect with x as the column and y as the row. E03 on rows 3 and 4
        // joins job number, name and sex (columns 1 to 3), while column 4 stays single.
        QCOMPARE(g->mergedRange(4, 1), twice);
        QCOMPARE(g->mergedRange(4, 2), twice.translated(1, 0));
        QCOMPARE(g->mergedRange(4, 3), twice.translated(2, 0));
        QCOMPARE(g->mergedRange(4, 4), QRect(QPoint(4, 4), QPoint(4, 4)));
        QCOMPARE(g->textMatrix(2, 3), g->textMatrix(3, 3));
        // BEN and CARL are both M, but their job numbers differ. Under RestrictColumns the sex
        // cells stay apart, because the columns to their left are not merged.
        QCOMPARE(g->mergedRange(2, 3), QRect(QPoint(3, 2), QPoint(3, 2)));
        QCOMPARE(g->mergedRange(4, 0), QRect(QPoint(0, 4), QPoint(0, 4)));
    }

    void departmentWithoutRowsKeepsTheGrid() {
        QY_HR_Enquery w;
        support::press(w.optDept);
        generateDepartment(w, "P1");
        // cboDept was filled when department mode was chosen, so Q1 can still be picked after its
        // rows are deleted.
        db_->exec("DELETE FROM hrt_employee WHERE C13 = 'Q1'");
        generateDepartment(w, "Q1");
        QCOMPARE(prompt_->texts(), QStringList{"No data found."});
        QCOMPARE(prompt_->messages.last().title, QString());
        // A header row plus the two P1 rows: an empty result leaves what is already in the grid.
        QCOMPARE(w.msfgResult->rows(), 3);
    }

    void employeeListChecksEntries_data() {
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("job numbers, a repeat moves to the end")
            << false << QStringList{"E01", "E03", "e01"} << QStringList{"E03", "E01"} << QStringList{};
        QTest::newRow("record number gives the job number")
            << false << QStringList{"r0002"} << QStringList{"E02"} << QStringList{};
        QTest::newRow("blanks only") << false << QStringList{"   "} << QStringList{} << QStringList{"请输入员工工号!"};
        QTest::newRow("unknown") << false << QStringList{"X1"} << QStringList{}
                                 << QStringList{"The operator X1 not exist..."};
        QTest::newRow("names, upper-cased as typed")
            << true << QStringList{"ben", "Anna"} << QStringList{"BEN", "ANNA"} << QStringList{};
        QTest::newRow("quotes never reach the statement")
            << true << QStringList{"B'E\"N"} << QStringList{"BEN"} << QStringList{};
    }
    // Each typed text is confirmed with Enter into txtEmpno; the accepted list is read from
    // picker->entries().
    void employeeListChecksEntries() {
        QFETCH(bool, byName);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, list);
        QFETCH(QStringList, messages);
        QY_HR_Enquery w;
        w.show();
        if (byName) support::press(w.optName);
        for (const QString& t : typed) support::typeEnter(w.txtEmpno, t);
        QCOMPARE(w.picker->entries(), list);
        QCOMPARE(prompt_->texts(), messages);
        // The field is cleared after an accepted entry and after an unknown one (a message
        // starting "The"), but it keeps the text after the blank-entry message. For the
        // blanks-only row, it keeps "   ".
        QCOMPARE(w.txtEmpno->text(),
                 messages.isEmpty() || messages.first().startsWith("The") ? QString() : typed.last());
    }

    // An empty list makes Generate prompt and return. Rows then come in list order (E03 before
    // E01), not job-number order.
    void employeeListGeneratesInListOrder() {
        QY_HR_Enquery w;
        support::press(w.cmdGenerate);
        QCOMPARE(prompt_->texts(), QStringList{"Please input the rname/empno."});
        prompt_->clear();

        for (const char* t : {"E03", "E09", "E01"}) support::typeEnter(w.txtEmpno, t);
        support::press(w.cmdGenerate);
        QCOMPARE(support::gridColumn(w.msfgResult, 1), (QStringList{"E03", "E01"}));
        // Only one "No data found." comes out, for E09, and E01 is still looked up after it.
        QCOMPARE(prompt_->texts(), QStringList{"No data found."});  // E09 has no record; the walk goes on

        // Names added under name input and searched by job number find nothing.
        prompt_->clear();
        // Clearing lstSN by hand leaves the grid's E03 and E01 rows in place, so the later
        // Generate appends after them.
        w.lstSN->clear();
        support::press(w.optName);
        support::typeEnter(w.txtEmpno, "DORA");
        support::press(w.optNumber);
        // The list holds "DORA", but number input searches it as a job number, so nothing is found
        // and the grid is left as it was.
        support::press(w.cmdGenerate);
        QCOMPARE(prompt_->texts(), QStringList{"No data found."});
        support::press(w.optName);
        support::press(w.cmdGenerate);
        QCOMPARE(support::gridColumn(w.msfgResult, 1), (QStringList{"E03", "E01", "E04"}));
        // After appending, the sequence column runs 1 to 3 again, over the whole grid.
        QCOMPARE(support::gridColumn(w.msfgResult, 0), (QStringList{"1", "2", "3"}));
    }

    // ---- detail frame ----

    void detailShowsForJobNumberOrNameCells_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("shown");
        // Only a job-number cell (column 1) or a name cell (column 2) opens the detail frame. Row
        // 3 under <ALL> is CARL.
        QTest::newRow("job number") << 1 << 1 << true;
        QTest::newRow("name") << 3 << 2 << true;
        QTest::newRow("seq") << 1 << 0 << false;
        QTest::newRow("sex") << 1 << 3 << false;
        QTest::newRow("address") << 1 << 12 << false;
    }
    void detailShowsForJobNumberOrNameCells() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(bool, shown);
        QY_HR_Enquery w;
        w.show();
        support::press(w.optDept);
        generateDepartment(w, "<ALL>");
        support::clickCell(w.msfgResult, row, col);
        QCOMPARE(w.frameInfo->isVisible(), shown);
        // While the frame is shown, Generate is disabled; on a cell that opens nothing, it stays
        // enabled.
        QCOMPARE(w.cmdGenerate->isEnabled(), !shown);
        if (!shown) return;
        QCOMPARE(w.frameInfo->pos(), QPoint(424, 8));
        QCOMPARE(w.txtRNo->text(), w.msfgResult->textMatrix(row, 1));
        // The detail fields copy grid columns: title from 6, department from 8, address from 12.
        QCOMPARE(w.txtTitle->text(), w.msfgResult->textMatrix(row, 6));
        QCOMPARE(w.txtName->text(), w.msfgResult->textMatrix(row, 2));
        QCOMPARE(w.txtDept->text(), w.msfgResult->textMatrix(row, 8));
        QCOMPARE(w.txtAddress->text(), w.msfgResult->textMatrix(row, 12));
        QVERIFY(!w.Image1->pixmap().isNull());  // the built-in demo photo
        QVERIFY(w.msfgPhoto->rowHidden(1));
        QVERIFY(prompt_->messages.isEmpty());
        const QList<QWidget*> locked = {w.cmdGenerate, w.cmdExport, w.cmdExit,   w.cmdReset, w.optDept,
                                        w.optEmpno,    w.txtName1,  w.txtEmpno,  w.frmFood,  w.lstSN,
                                        w.optNumber,   w.optName,   w.msfgResult};
        for (QWidget* c : locked) QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));

        // Close hides the frame and enables the locked controls again. The detail fields keep
        // their text.
        support::press(w.cmdClose);
        QVERIFY(!w.frameInfo->isVisible());
        QVERIFY(w.txtName1->isEnabled());
        QVERIFY(w.msfgResult->isEnabled());
        QCOMPARE(w.txtRNo->text(), w.msfgResult->textMatrix(row, 1));  // kept until the next display
    }

    void missingPhotoShowsTheFrameThenTheErrorBox() {
        QY_HR_Enquery w;
        w.show();
        support::press(w.optDept);
        // ANNA's image is shown first, so the missing photo of E02 can be checked against it.
        generateDepartment(w, "P1");  // E01 with a photo, E02 with a missing one
        support::clickCell(w.msfgResult, 1, 1);
        const QImage before = w.Image1->pixmap().toImage();
        QVERIFY(!before.isNull());
        support::press(w.cmdClose);
        support::clickCell(w.msfgResult, 2, 1);
        QVERIFY(w.frameInfo->isVisible());
        QCOMPARE(w.txtRNo->text(), QString("E02"));
        // With E02's photo missing, the frame still opens with E02's fields, but Image1 keeps
        // ANNA's picture and a single exclamation box is raised.
        QCOMPARE(w.Image1->pixmap().toImage(), before);
        QCOMPARE(prompt_->messages.size(), 1);
        QCOMPARE(prompt_->messages[0].title, QString("Information"));
        QCOMPARE(prompt_->messages[0].icon, ui::Icon::Exclamation);
        QVERIFY(prompt_->messages[0].text.endsWith(" ..."));
    }

    void scrollHidesTheFrameWithoutEnabling() {
        QY_HR_Enquery w;
        w.show();
        // Forty extra P1 rows make the grid scroll. Job numbers are padded to two digits (F00 to
        // F39), so text order matches number order.
        for (int i = 0; i < 40; ++i)
            db_->exec("INSERT INTO hrt_employee (rno, empno, rname, C13) VALUES (?, ?, 'X', 'P1')",
                      {QString("S%1").arg(i), QString("F%1").arg(i, 2, 10, QChar('0'))});
        support::press(w.optDept);
        generateDepartment(w, "P1");
        support::clickCell(w.msfgResult, 1, 1);
        QVERIFY(w.frameInfo->isVisible());
        // Scrolling hides the frame but does not enable the controls again; Generate stays
        // disabled, since only Close enables them.
        w.msfgResult->view()->verticalScrollBar()->setValue(5);
        QVERIFY(!w.frameInfo->isVisible());
        QVERIFY(!w.cmdGenerate->isEnabled());
    }

    void frameDragsAndIsKeptInside_data() {
        QTest::addColumn<QPoint>("travel");  // pixels; (0,0): a release without a drag
        QTest::addColumn<QPoint>("after");
        // Worked from the frame's start at (424, 8). A release with no drag ends 5 px left, at
        // (419, 8). A move of (-100, 50) ends at (324, 58). A move of (-600, -50) would reach
        // (-176, -42) and is held at (0, 0). A move of (-200, 500) keeps x at 224 and holds y at
        // 346.
        QTest::newRow("release only") << QPoint(0, 0) << QPoint(419, 8);
        QTest::newRow("inside") << QPoint(-100, 50) << QPoint(324, 58);
        QTest::newRow("past left and top") << QPoint(-600, -50) << QPoint(0, 0);
        QTest::newRow("below the limit") << QPoint(-200, 500) << QPoint(224, 346);
    }
    void frameDragsAndIsKeptInside() {
        QFETCH(QPoint, travel);
        QFETCH(QPoint, after);
        QY_HR_Enquery w;
        w.show();
        support::press(w.optDept);
        generateDepartment(w, "<ALL>");
        support::clickCell(w.msfgResult, 1, 1);
        QWidget* f = w.frameInfo;
        const QPoint grip(3, 3);
        mouse(f, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(w.DragStartX, 45.0);
        if (!travel.isNull()) {
            // The frame follows the pointer: relative to the frame, it stays near the grip.
            mouse(f, QEvent::MouseMove, grip + travel, Qt::NoButton, Qt::LeftButton);
            QCOMPARE(f->pos(), QPoint(424, 8) + travel);
            // The move carries only the right button, so the frame must not follow it.
            mouse(f, QEvent::MouseMove, grip + QPoint(7, 7), Qt::NoButton, Qt::RightButton);  // not a left drag
            QCOMPARE(f->pos(), QPoint(424, 8) + travel);
        }
        mouse(f, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(f->pos(), after);
    }

    // ---- export ----

    void exportWritesThirteenColumnsUnderTheTitles() {
        // Declared before the screen, so the recorder exists when Export runs and outlives the
        // screen.
        RecordingSpreadsheet sheet;
        QY_HR_Enquery w;
        support::press(w.optDept);
        generateDepartment(w, "P1");
        prompt_->answers.enqueue(ui::Answer::Yes);
        support::press(w.cmdExport);
        QCOMPARE(prompt_->texts(), QStringList{"Confirm to Export?"});
        // The busy state was entered at least once and ended as often as it was entered.
        QCOMPARE(prompt_->busyDepth, 0);
        QVERIFY(prompt_->busyCount > 0);
        QCOMPARE(sheet.workbookCount(), 1);
        QVERIFY(sheet.shown());
        QCOMPARE(sheet.cell(1, 1), QString("工号"));
        QCOMPARE(sheet.cell(1, 13), QString("像片"));
        // The sheet is 1-based: its row 2, column 1 is grid row 1, column 1, with the job number
        // written between asterisks. The sequence column is not exported, which leaves 13 columns.
        QCOMPARE(sheet.cell(2, 1), QString("*E01*"));
        QCOMPARE(sheet.cell(3, 1), QString("*E02*"));
        QCOMPARE(sheet.cell(2, 2), QString("ANNA"));
        QCOMPARE(sheet.cell(2, 13), QString("photos/R0001.png"));
        QVERIFY(!sheet.hasCell(1, 14));
        QCOMPARE(sheet.fontSize(1, 1), 14.0);
        QCOMPARE(sheet.frozenRow(), 1);
        QCOMPARE(sheet.alignment(2, 1), spreadsheet::HAlign::Left);
    }

    void exportOfAnEmptyGridOpensAnEmptySheet() {
        RecordingSpreadsheet sheet;
        QY_HR_Enquery w;
        // The first confirmation is answered No, so no workbook opens.
        prompt_->answers.enqueue(ui::Answer::No);
        support::press(w.cmdExport);
        QCOMPARE(sheet.workbookCount(), 0);
        support::press(w.cmdExport);  // Yes
        QCOMPARE(prompt_->texts(), (QStringList{"Confirm to Export?", "Confirm to Export?"}));
        QCOMPARE(sheet.workbookCount(), 1);
        QVERIFY(sheet.shown());
        // With no data rows, the opened sheet has no used range at all, not even the titles.
        QVERIFY(!sheet.usedRange().isValid());
    }

    // ---- OPT_HR_Enquery1 ----

    void firstFormSearchesByDepartmentName() {
        // Unlike QY_HR_Enquery, this screen lists department names ordered by department number
        // (D1, D2, D3), and each Search replaces the rows instead of adding to them.
        OPT_HR_Enquery1 w;
        QCOMPARE(w.windowTitle(), QString("Operation - Lot Incoming"));
        QCOMPARE(w.MsfgInfo->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        const QList<int> merged{1, 2, 3, 4, 5, 8, 9};
        for (int c = 0; c < w.MsfgInfo->cols(); ++c) QCOMPARE(w.MsfgInfo->mergeCol(c), merged.contains(c));
        QCOMPARE(w.cmdGenerate->text(), QString("Search"));
        QVERIFY(w.optEmpno->isChecked());
        support::press(w.optDept);
        // Names in order of department number.
        QCOMPARE(support::items(w.cboDept), (QStringList{"<ALL>", "Production", "Quality", "Office"}));

        QVERIFY(support::pick(w.cboDept, "Quality"));
        support::press(w.cmdGenerate);
        QCOMPARE(support::gridColumn(w.MsfgInfo, 1), QStringList{"E03"});
        // In this grid, column 0 holds the record number, not a sequence number.
        QCOMPARE(w.MsfgInfo->textMatrix(1, 0), QString("R0003"));
        QCOMPARE(w.MsfgInfo->textMatrix(1, 2), QString("CARL"));

        QVERIFY(support::pick(w.cboDept, "<ALL>"));
        support::press(w.cmdGenerate);  // replaces the rows
        // The header row plus all four employees.
        QCOMPARE(w.MsfgInfo->rows(), 5);

        db_->exec("DELETE FROM hrt_employee WHERE depname = 'Production'");
        QVERIFY(support::pick(w.cboDept, "Production"));
        support::press(w.cmdGenerate);
        QCOMPARE(prompt_->texts(), QStringList{"No data found."});
        // No data leaves the earlier five rows in place.
        QCOMPARE(w.MsfgInfo->rows(), 5);
    }

    void firstFormSearchesTheEmployeeList() {
        OPT_HR_Enquery1 w;
        support::typeEnter(w.txtEmpno, "E04");
        support::typeEnter(w.txtEmpno, "E01");
        support::press(w.cmdGenerate);
        // List order is kept here too: E04 before E01.
        QCOMPARE(support::gridColumn(w.MsfgInfo, 1), (QStringList{"E04", "E01"}));
        support::press(w.cmdExit);  // closes without a word
        QVERIFY(prompt_->messages.isEmpty());
    }

    // ---- the main window's commands ----

    void commandsOpenTheScreens_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        // Each row names a main-window action and the object name of the screen it should open.
        QTest::newRow("enquiry") << "QY_HREnquery"
                                 << "QY_HR_Enquery";
        QTest::newRow("by department") << "OPT_HREnquery"
                                       << "OPT_HR_Enquery1";
        QTest::newRow("card") << "OPR_IDCardRegister"
                              << "OPR_IDCard_Register";
        QTest::newRow("input") << "OPR_HRInput"
                               << "OPR_HR_Input";
    }
    void commandsOpenTheScreens() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        // The per-test database is released before the demo one is made; the guest login that
        // follows is in group GUEST.
        db_.reset();
        db_ = std::make_unique<TestDb>(TestDb::Data::Demo);
        db_->installAsHRConn("GUESTY", "GUEST", "Visitor");
        QAction* a = frmMain::instance()->action(action);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(prompt_->texts(), QStringList{"You are not allowed to access this function"});
        QVERIFY(!shell::findScreen(screen));
        prompt_->clear();
        // The current user is set directly in Module, not through a login, and the same action is
        // triggered again.
        Module::CurrentUserID = "CHAN";
        Module::CurrentUserGroup = "HR";
        a->trigger();
        QVERIFY(prompt_->messages.isEmpty());
        QWidget* w = shell::findScreen(screen);
        QVERIFY(w);
        QCOMPARE(w->objectName(), screen);
    }

    void demoEmployeesAcrossDepartments() {
        db_.reset();
        db_ = std::make_unique<TestDb>(TestDb::Data::Demo);
        db_->installAsHRConn("CHAN", "HR", "Chan Tai Man");
        QY_HR_Enquery w;
        support::press(w.optDept);
        // <ALL> plus at least four department codes from the demo data.
        QVERIFY(w.cboDept->count() >= 5);
        // Generate is pressed without picking, so it uses the default <ALL>.
        support::press(w.cmdGenerate);
        // The header row plus at least eight employees.
        QVERIFY(w.msfgResult->rows() >= 9);
        QVERIFY(prompt_->messages.isEmpty());
    }
};

// QTEST_MAIN builds the application the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPersonnelEnquiry)
#include "test_personnel_enquiry.moc"
