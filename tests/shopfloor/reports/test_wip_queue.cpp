/*
 * Tests the process-loading enquiry window QY_WIP_QUEUE against a small, filled shop floor or
 * against the demo data. Each slot builds a Wip fixture. The fixture fills the database, registers
 * the report and chart screens and shows the window. Its helpers tick parts, set the cut-off and
 * press Generate, then read back the result grid, the lot pop-up and the enabled buttons as plain
 * text. The slots check the starting state, the matrix at several cut-offs, the lot records,
 * refusals and failures, the pop-up and drill-down, the chart, and the spreadsheet export.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <utility>

#include "WipFixture.h"
#include "platform/Db.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ChartWindow.h"
#include "shopfloor/reports/QY_WIP_QUEUE.h"
#include "shopfloor/reports/Register.h"
#include "shopfloor/wip/QY_PROCWIP_CHART.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"

using shell::FlexGrid;
using shell::twipsToPixels;
using shopfloor::reports::QY_WIP_QUEUE;
using shopfloor::reports::registerReportsScreens;
using shopfloor::wip::QY_PROCWIP_CHART;

using support::clickCell;
using support::doubleClickCell;
using wipfx::at;

namespace {

// The lot-history windows a drill-down has shown, each as "window:first key/lot".
QStringList shownHistories() {
    // Checks the master-lot history window and then the part history window. A window that is not
    // registered, not loaded or hidden adds nothing, so an empty list means no drill-down opened a
    // history.
    QStringList shown;
    for (const auto& [window, first] : {std::pair{"QY_WIP_MAST", "cboMast"}, std::pair{"QY_WIP_PARTNO", "cboPartNo"}}) {
        QWidget* w = shell::findScreen(window);
        if (!w || !w->isVisible()) continue;
        // Reads the window's first combo (master lot or part) and its lot combo, giving for
        // example "QY_WIP_MAST:MA/L5".
        shown << QString(window) + ":" + w->findChild<QComboBox*>(first)->currentText() + "/" +
                     w->findChild<QComboBox*>("cboLot")->currentText();
    }
    return shown;
}

// Per-slot fixture. The prompt records every message and answer, and the test database is
// installed as the connection the windows use.
struct Wip {
    RecordingPrompt prompt;
    TestDb db;
    QY_WIP_QUEUE* w = nullptr;

    // The schema-only database gets the small fixture's rows from wipfx::fill; the demo database
    // already holds its own rows.
    explicit Wip(bool demo = false) : db(demo ? TestDb::Data::Demo : TestDb::Data::SchemaOnly) {
        if (!demo) wipfx::fill(db);
        db.installAsHRConn();
        // Registered so that View Chart can open the chart window by name through the shell.
        shell::registerScreen("QY_PROCWIP_CHART", [] { return new QY_PROCWIP_CHART; });
        registerReportsScreens();
        // Opened through the shell registry, so findScreen and unloadAllScreens see the window
        // like any other screen.
        w = qobject_cast<QY_WIP_QUEUE*>(shell::showScreen("QY_WIP_QUEUE"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Unloads the report window, and any chart or history window a slot opened, so the next slot
    // starts with no screens loaded.
    ~Wip() { shell::unloadAllScreens(); }

    // Clicks column 0 of every part row whose key in column 1 is listed. A part that is already
    // ticked would be clicked again, so each part should appear only once per generation.
    void tick(const QStringList& parts) {
        FlexGrid* g = w->msfgPartNo();
        for (int r = 1; r < g->rows(); ++r)
            if (parts.contains(g->textMatrix(r, 1))) clickCell(g, r, 0);
    }
    // Ticks first and then sets the cut-off. An invalid cut-off keeps the picker's current value,
    // which is today at midnight unless changed.
    void generate(const QStringList& parts, const QDateTime& cutOff = {}) {
        tick(parts);
        if (cutOff.isValid()) QY_WIP_QUEUE::setPicker(w->dtpTo, cutOff);
        support::press(w->cmdGenerate);
    }
    // Rows as "column 0|column 1|part columns...".
    QStringList matrix() const {
        QStringList m;
        FlexGrid* g = w->msfgResult;
        for (int r = 0; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->cols(); ++c) cells << g->textMatrix(r, c);
            m << cells.join('|');
        }
        return m;
    }
    // Starts at row 2 so that the header rows never match a process id. Returns -1 when the
    // process has no row.
    int rowOf(const QString& process) const {
        for (int r = 2; r < w->msfgResult->rows(); ++r)
            if (w->msfgResult->textMatrix(r, 0) == process) return r;
        return -1;
    }
    // Skips the lot grid's header row 0; an empty list means the pop-up holds no lots.
    QStringList lotLines() const {
        QStringList l;
        FlexGrid* g = w->msfgLotID;
        for (int r = 1; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->cols(); ++c) cells << g->textMatrix(r, c);
            l << cells.join('|');
        }
        return l;
    }
    // Strips the three-letter "cmd" prefix, so the buttons read as, for example, "Generate
    // ViewChart Export".
    QString buttons() const {
        QStringList on;
        for (QPushButton* b : {w->cmdGenerate, w->cmdViewChart, w->cmdExport})
            if (b->isEnabled()) on << b->objectName().mid(3);
        return on.join(' ');
    }
};

}  // namespace

class TestWipQueue : public QObject {
    Q_OBJECT

private slots:

    // The window as it opens, and what the packing box changes in the part list and the cut-off.
    void startingState() {
        Wip t;
        QY_WIP_QUEUE* w = t.w;
        QCOMPARE(w->windowTitle(), QString("Enquiry - Process Loading Analysis"));
        FlexGrid* g = w->msfgPartNo();
        QCOMPARE(g->cols(), 4);
        QCOMPARE(g->textMatrix(0, 1), QString("Part No"));
        QCOMPARE(g->textMatrix(0, 2), QString("Description"));
        // Widths of the key and description columns. Column 3 has width 0; it holds the "P" that
        // marks a packing part, as row 3 shows after the box is pressed.
        QCOMPARE(g->colWidth(1), 1800);
        QCOMPARE(g->colWidth(2), 3600);
        QCOMPARE(g->colWidth(3), 0);
        // A header row and the two parts A and B; PKA only appears once the box is pressed.
        QCOMPARE(g->rows(), 3);  // LTCC parts only
        QCOMPARE(g->textMatrix(1, 1), QString("A"));
        QCOMPARE(g->textMatrix(2, 2), QString());  // no description
        QCOMPARE(w->dtpTo->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        QVERIFY(!w->dtpFr->isVisible());
        QCOMPARE(w->lstMarking()->topLevelItemCount(), 2);
        QCOMPARE(w->lstMarking()->topLevelItem(0)->text(1), QString("1 - Hot lot"));
        // The second marking's caption keeps a trailing space. The export writes it as "5".
        QCOMPARE(w->lstMarking()->topLevelItem(1)->text(1), QString("5 "));
        QCOMPARE(w->tickedPriorities(), (QStringList{"1", "5"}));
        QCOMPARE(t.buttons(), QString("Generate"));
        QVERIFY(w->frameInfo->isHidden());
        QCOMPARE(w->msfgResult->textMatrix(1, 1), QString("Process Desc"));

        // Packing parts come in with the box; the cut-off returns to today.
        QY_WIP_QUEUE::setPicker(w->dtpTo, at(2, 12));
        // The cut-off is moved away from today first, so the reset back to today that follows is
        // observable.
        support::press(w->chkPart());
        QCOMPARE(g->rows(), 4);
        QCOMPARE(g->textMatrix(3, 1), QString("PKA"));
        QCOMPARE(g->textMatrix(3, 3), QString("P"));
        QCOMPARE(w->dtpTo->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        QCOMPARE(w->lstMarking()->columnCount(), 2);
    }

    // The cut-off, and the matrix it gives for the ticked parts A and B (PKA with the box).
    void matrix_data() {
        // Each row holds the cut-off (invalid means today), whether the packing box is pressed,
        // and every grid row as joined cells.
        QTest::addColumn<QDateTime>("cutOff");
        QTest::addColumn<bool>("packing");
        QTest::addColumn<QStringList>("rows");
        // Header row 0 names the parts; header row 1 leaves their columns empty.
        const QString head0 = "|Part No|A|B";
        const QString head1 = "Process ID|Process Desc||";
        // Today, A's TOTAL of 22 is INCOMING 5 plus P1 17. B's TOTAL of 3 comes from P3 alone.
        // "--", empty and "0" are all different cell texts.
        QTest::newRow("today")
            << QDateTime() << false
            << QStringList{head0,           head1,         "INCOMING|Lot Incoming|5|", "P1|Step 1|17|", "P3||--|3",
                           "P2|Step 2||--", "P4|Step 4||", "P5|Step 5|--|0",           "TOTAL||22|3"};
        // L2 was at P2 then and has finished since: it still counts at that time.
        QTest::newRow("past cut-off") << at(2, 12) << false
                                      << QStringList{head0,
                                                     head1,
                                                     "INCOMING|Lot Incoming|5|",
                                                     "P1|Step 1|17|",
                                                     "P3||--|3",
                                                     "P2|Step 2|20|--",
                                                     "P4|Step 4||",
                                                     "P5|Step 5|--|0",
                                                     "TOTAL||42|3"};
        // A move-in at the cut-off counts; later ones do not.
        QTest::newRow("early cut-off") << at(1, 9) << false
                                       << QStringList{head0,
                                                      head1,
                                                      "INCOMING|Lot Incoming|10|",
                                                      "P1|Step 1|27|",
                                                      "P3||--|3",
                                                      "P2|Step 2||--",
                                                      "P4|Step 4||",
                                                      "P5|Step 5|--|0",
                                                      "TOTAL||37|3"};
        // PKA's column gets 4 at P5, and its TOTAL is also 4. A and B are the same as at the past
        // cut-off.
        QTest::newRow("packing part") << at(2, 12) << true
                                      << QStringList{"|Part No|A|B|PKA",
                                                     "Process ID|Process Desc|||",
                                                     "INCOMING|Lot Incoming|5||",
                                                     "P1|Step 1|17||--",
                                                     "P3||--|3|--",
                                                     "P2|Step 2|20|--|--",
                                                     "P4|Step 4|||--",
                                                     "P5|Step 5|--|0|4",
                                                     "TOTAL||42|3|4"};
    }
    // Besides the matrix: every button is enabled, the TOTAL row is bold, the status bar reads
    // Ready and no message was shown.
    void matrix() {
        QFETCH(QDateTime, cutOff);
        QFETCH(bool, packing);
        QFETCH(QStringList, rows);
        Wip t;
        if (packing) support::press(t.w->chkPart());
        t.generate(packing ? QStringList{"A", "B", "PKA"} : QStringList{"A", "B"}, cutOff);
        QCOMPARE(t.matrix(), rows);
        QCOMPARE(t.buttons(), QString("Generate ViewChart Export"));
        QVERIFY(t.w->msfgResult->cellFontBold(t.w->msfgResult->rows() - 1, 2));
        QCOMPARE(shell::statusText(), QString("Ready"));
        QCOMPARE(t.prompt.messages.size(), 0);
    }

    // The records behind the matrix, one per lot, in the order INCOMING, P1, P2. Within P1, L5
    // (08:00) comes before L1 (10:00). The P1 quantities 7 + 10 give the 17 in the matrix.
    void lotRecords() {
        Wip t;
        t.generate({"A"}, at(2, 12));
        QStringList recs;
        for (const auto& r : t.w->WipLotRecords)
            recs << QStringList{r.part, r.process, r.lot, r.inTime, QString::number(r.inQty)}.join('|');
        QCOMPARE(recs, (QStringList{"A|INCOMING|L3|03/02/2024 08:00:00|5", "A|P1|L5|03/01/2024 08:00:00|7",
                                    "A|P1|L1|03/01/2024 10:00:00|10", "A|P2|L2|03/02/2024 08:00:00|20"}));
    }

    // Unticking marking 0 leaves only priority 5. A then counts L2's 20 plus L3's 5, which is 25,
    // and B's M2 adds 0.
    void markingFilters() {
        Wip t;
        // Only priority 5: L2 (at P2 then), L3; M2 for B.
        t.w->lstMarking()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        t.generate({"A", "B"}, at(2, 12));
        QCOMPARE(t.matrix().last(), QString("TOTAL||25|0"));
    }

    // A lot counts for the part its steps were made for, whatever part its lot or
    // packing row names.
    void lotFollowsItsSteps_data() {
        // named is the part bound into the lot's or packing row's part column. none is a null
        // string variant, so that column gets NULL.
        QTest::addColumn<QVariant>("named");
        QTest::addColumn<bool>("packing");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("cell");
        const QVariant none{QMetaType(QMetaType::QString)};
        // A's P2 cell was 20 at this cut-off; L7's 9 brings it to 29.
        QTest::newRow("lot named for another part") << QVariant("B") << false << "A|P2|L7|03/02/2024 09:00:00|9"
                                                    << "29";
        QTest::newRow("lot named for no part") << none << false << "A|P2|L7|03/02/2024 09:00:00|9"
                                               << "29";
        // PKA's P5 cell was 4; PT2's 6 brings it to 10. This holds whether the packing row names A
        // or nothing.
        QTest::newRow("packing lot named for another part")
            << QVariant("A") << true << "PKA|P5|PT2|03/02/2024 09:00:00|6"
            << "10";
        QTest::newRow("packing lot named for no part") << none << true << "PKA|P5|PT2|03/02/2024 09:00:00|6"
                                                       << "10";
    }
    // Adds one lot whose history step names a part other than the one on its own row, or whose row
    // names none. The test then checks the record and the matrix cell both follow the step's part.
    void lotFollowsItsSteps() {
        QFETCH(QVariant, named);
        QFETCH(bool, packing);
        QFETCH(QString, record);
        QFETCH(QString, cell);
        Wip t;
        const QString lot = packing ? "PT2" : "L7";
        if (packing) {
            // The packing lot's history step names PKA, and the box is pressed so that PKA is
            // listed and can be ticked.
            t.db.exec("INSERT INTO pt_list (pt_no, ltcc_pn, status) VALUES ('PT2', ?, NULL)", {named});
            wipfx::history(t.db, "PT2", 1, "P5", "PKA", at(2, 9), 6, {}, "");
            support::press(t.w->chkPart());
        } else {
            // An ordinary lot needs a lot_info row and a lot_master row alongside its history step
            // at P2 for part A.
            t.db.exec("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, priority) VALUES ('L7', 'MA', ?, 1)",
                      {named});
            t.db.exec(
                "INSERT INTO lot_master (lot_no, panel_no, master_lot, status) VALUES ('L7', 'L7-01', 'MA', 'LP')");
            wipfx::history(t.db, "L7", 1, "P2", "A", at(2, 9), 9);
        }
        t.generate(packing ? QStringList{"A", "B", "PKA"} : QStringList{"A", "B"}, at(2, 12));
        QStringList recs;
        for (const auto& r : t.w->WipLotRecords)
            if (r.lot == lot)
                recs << QStringList{r.part, r.process, r.lot, r.inTime, QString::number(r.inQty)}.join('|');
        QCOMPARE(recs, QStringList{record});
        // Column 2 is A's column and column 4 is PKA's, following the order A, B, PKA in the
        // result header.
        QCOMPARE(t.w->msfgResult->textMatrix(t.rowOf(packing ? "P5" : "P2"), packing ? 4 : 2), cell);
    }

    // Each refusal comes with its message. Both refusals leave only the header rows and only
    // Generate enabled.
    void refusals_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("noMarking");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing ticked") << QStringList{} << false << "No Part No has been selected to calculate...";
        QTest::newRow("no marking") << QStringList{"A"} << true
                                    << "Please select at least 1 marking type for searching...";
    }
    void refusals() {
        QFETCH(QStringList, parts);
        QFETCH(bool, noMarking);
        QFETCH(QString, message);
        Wip t;
        if (noMarking)
            for (int i = 0; i < 2; ++i) t.w->lstMarking()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        t.generate(parts);
        QCOMPARE(t.prompt.lastText(), message);
        QCOMPARE(t.w->msfgResult->rows(), 2);
        QCOMPARE(t.buttons(), QString("Generate"));
    }

    // With the route rows gone, Generate stops with a message, but the result grid stays shown.
    void partWithoutRoute() {
        Wip t;
        t.db.exec("DELETE FROM proc_seq");
        t.generate({"A"});
        QCOMPARE(t.prompt.lastText(), QString("Process cannot be found"));
        QCOMPARE(t.buttons(), QString("Generate"));
        QVERIFY(t.w->msfgResult->isVisible());
    }

    // A layout that fails leaves nothing behind to chart or export.
    void layoutErrorStopsGenerate() {
        Wip t;
        t.db.exec("DROP TABLE proc_seq");
        t.generate({"A", "B"});
        QCOMPARE(t.prompt.messages.size(), 1);
        QCOMPARE(t.prompt.messages[0].title, QString("Information"));
        QCOMPARE(t.w->msfgResult->rows(), 2);
        QVERIFY(t.w->WipLotRecords.isEmpty());
        QCOMPARE(t.buttons(), QString("Generate"));
    }

    // Ticking a part keeps the result; a marking or cut-off change clears it.
    void followUps() {
        Wip t;
        t.generate({"A"});
        const QStringList before = t.matrix();
        // A was ticked by generate, so clicking row 2 (B) makes the count 2.
        clickCell(t.w->msfgPartNo(), 2, 0);
        QCOMPARE(t.w->txtChoose->text(), QString("2"));
        QCOMPARE(t.matrix(), before);
        QCOMPARE(t.buttons(), QString("Generate ViewChart Export"));

        t.w->lstMarking()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(t.w->msfgResult->rows(), 2);
        // The part header in row 0 is cleared as well as the data rows.
        QCOMPARE(t.w->msfgResult->textMatrix(0, 2), QString());
        QCOMPARE(t.buttons(), QString("Generate"));

        // Ticks nothing new: A and B are still ticked, so this generates afresh with them.
        t.generate({});
        QVERIFY(t.w->msfgResult->rows() > 2);
        t.w->dtpTo->setDateTime(at(2, 12));  // as the user changes it
        QCOMPARE(t.w->msfgResult->rows(), 2);
    }

    // The cut-off cannot go past the present time. When set earlier than the history, it moves up
    // to the first move-in at 03/01 08:00.
    void cutOffClamp() {
        Wip t;
        t.w->dtpTo->setDateTime(QDateTime::currentDateTime().addDays(3));
        QVERIFY(t.w->dtpTo->dateTime() <= QDateTime::currentDateTime());
        t.w->dtpTo->setDateTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
        QCOMPARE(t.w->dtpTo->dateTime(), at(1, 8));  // the earliest move-in
    }

    // Cells and the lots they list.
    void popUp_data() {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("a process cell") << "P1" << 2
                                        << QStringList{"A|P1|L5|03/01/2024 08:00:00|7",
                                                       "A|P1|L1|03/01/2024 10:00:00|10"};
        QTest::newRow("TOTAL in matrix order")
            << "TOTAL" << 2
            << QStringList{"A|INCOMING|L3|03/02/2024 08:00:00|5", "A|P1|L5|03/01/2024 08:00:00|7",
                           "A|P1|L1|03/01/2024 10:00:00|10", "A|P2|L2|03/02/2024 08:00:00|20"};
        QTest::newRow("a dash") << "P3" << 2 << QStringList{};
        QTest::newRow("an empty cell") << "P4" << 2 << QStringList{};
        QTest::newRow("a zero") << "P5" << 3 << QStringList{};
        QTest::newRow("the process id") << "P1" << 0 << QStringList{};
    }
    // With nothing listed the frame stays hidden and the lot grid keeps only its header row.
    // Otherwise the frame opens at a fixed place, 2080 twips from both edges, with no progress bar
    // left showing.
    void popUp() {
        QFETCH(QString, process);
        QFETCH(int, col);
        QFETCH(QStringList, lines);
        Wip t;
        t.generate({"A", "B"}, at(2, 12));
        clickCell(t.w->msfgResult, t.rowOf(process), col);
        QCOMPARE(t.w->frameInfo->isVisible(), !lines.isEmpty());
        if (lines.isEmpty()) {
            QCOMPARE(t.w->msfgLotID->rows(), 1);
            return;
        }
        QCOMPARE(t.lotLines(), lines);
        QCOMPARE(t.w->frameInfo->pos(), QPoint(twipsToPixels(2080), twipsToPixels(2080)));
        QVERIFY(!shell::progressVisible());
    }

    // Dragging the pop-up frame, the limits it is held to, and each way it gets hidden.
    void popUpHidesAndDrags() {
        Wip t;
        t.generate({"A", "B"}, at(2, 12));
        clickCell(t.w->msfgResult, t.rowOf("P1"), 2);
        QFrame* f = t.w->frameInfo;
        QVERIFY(f->isVisible());
        const QPoint start = f->pos();

        // A drag moves it by the pointer's travel; past the left and top edges it returns to 0.
        QTest::mousePress(f, Qt::LeftButton, {}, QPoint(5, 5));
        // The pointer moves 400 pixels left and up from the press point with the left button held,
        // and the frame follows by the same amount while dragging.
        QMouseEvent move(QEvent::MouseMove, QPointF(5 - 400, 5 - 400), QPointF(), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(f, &move);
        QCOMPARE(f->pos(), start - QPoint(400, 400));
        QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(5, 5));
        // Only on release is the position brought back within the grid; the negative x and y both
        // become 0.
        QCOMPARE(f->pos(), QPoint(0, 0));

        // Too far right: the grid's width less the frame's.
        QTest::mousePress(f, Qt::LeftButton, {}, QPoint(5, 5));
        QMouseEvent right(QEvent::MouseMove, QPointF(5 + 2000, 5), QPointF(), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(f, &right);
        QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(5, 5));
        // A drag 2000 pixels to the right ends with the frame's right edge at the grid's right
        // edge.
        QCOMPARE(f->x(), t.w->msfgResult->width() - f->width());

        // A move without the left button does nothing.
        const QPoint here = f->pos();
        QMouseEvent hover(QEvent::MouseMove, QPointF(50, 50), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f, &hover);
        QCOMPARE(f->pos(), here);

        // The next showing puts it back at its place; OK keeps the first lot line.
        clickCell(t.w->msfgResult, t.rowOf("P1"), 2);
        // Each new showing puts the frame back where it first opened, regardless of where it was
        // dragged.
        QCOMPARE(f->pos(), start);
        support::press(t.w->cmdClose);
        QVERIFY(f->isHidden());
        // After Close the lot grid holds its header and one lot line, although P1 listed two lots.
        QCOMPARE(t.w->msfgLotID->rows(), 2);

        // A scroll of the result hides it.
        clickCell(t.w->msfgResult, t.rowOf("P1"), 2);
        QVERIFY(f->isVisible());
        // The handler run when the result scrolls.
        t.w->HideInfoOnScroll();
        QVERIFY(f->isHidden());
        clickCell(t.w->msfgResult, t.rowOf("P1"), 2);
        QVERIFY(f->isVisible());
        // Clearing the result also hides the pop-up.
        t.w->ClearResult();
        QVERIFY(f->isHidden());
    }

    // Where the double click lands, the answer, the lot, and what opens.
    void drillDown_data() {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("lotCol");
        QTest::addColumn<int>("partCol");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("masterListed");
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QString>("error");
        // L5 belongs to master lot MA, so the master-lot history opens for MA/L5.
        QTest::newRow("lot of a master lot")
            << "P1" << 2 << 2 << true << true << QStringList{"QY_WIP_MAST:MA/L5"} << "";
        QTest::newRow("answered No") << "P1" << 2 << 2 << false << true << QStringList{} << "";
        QTest::newRow("the In Time column") << "P1" << 3 << 2 << true << true << QStringList{} << "";
        // With MA's incoming row gone, no history opens and an error is shown with the Exclamation
        // icon.
        QTest::newRow("master lot not listed")
            << "P1" << 2 << 2 << true << false << QStringList{} << "383, 'Text' property is read-only ...";
        // The packing lot PT1 opens the part history for PKA/PT1 instead.
        QTest::newRow("packing lot") << "P5" << 2 << 4 << true << true << QStringList{"QY_WIP_PARTNO:PKA/PT1"} << "";
    }
    void drillDown() {
        QFETCH(QString, process);
        QFETCH(int, lotCol);
        QFETCH(int, partCol);
        QFETCH(bool, yes);
        QFETCH(bool, masterListed);
        QFETCH(QStringList, searches);
        QFETCH(QString, error);
        Wip t;
        // Registers the history windows so that a drill-down can open them by name.
        shopfloor::wip::registerWipScreens();
        support::press(t.w->chkPart());
        t.generate({"A", "B", "PKA"}, at(2, 12));
        clickCell(t.w->msfgResult, t.rowOf(process), partCol);
        QVERIFY(t.w->frameInfo->isVisible());
        // A master lot without an incoming row is no entry of the history's list.
        if (!masterListed)
            t.db.exec("UPDATE wip_info SET master_lot = NULL WHERE proc_id = '00000' AND master_lot = 'MA'");
        t.prompt.messages.clear();
        t.prompt.answers.enqueue(yes ? ui::Answer::Yes : ui::Answer::No);
        doubleClickCell(t.w->msfgLotID, 1, lotCol);
        QCOMPARE(shownHistories(), searches);
        // Only a double click on the lot column (2) asks for confirmation; the In Time column (3)
        // asks nothing and opens nothing.
        const bool asked = lotCol == 2;
        QCOMPARE(t.prompt.messages.isEmpty(), !asked);
        if (asked) QCOMPARE(t.prompt.messages[0].text, QString("Confirm to retrieve the Lot WIP history? "));
        if (!error.isEmpty()) {
            QCOMPARE(t.prompt.lastText(), error);
            QCOMPARE(t.prompt.messages.last().icon, ui::Icon::Exclamation);
        }
        if (!searches.isEmpty()) {
            const QString target = searches[0].section(':', 0, 0);
            QVERIFY(shell::findScreen(target));
            QVERIFY(shell::findScreen(target)->isVisible());
        }
    }

    // The chart shows one label per ticked part, and ChartDataState is 2 after it opens. With
    // every quantity at 0, View Chart shows a single message and opens no window.
    void viewChart() {
        Wip t;
        t.generate({"A", "B"}, at(2, 12));
        support::press(t.w->cmdViewChart);
        auto* chart = qobject_cast<QY_PROCWIP_CHART*>(shell::findScreen("QY_PROCWIP_CHART"));
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), QString("Enquiry - Process WIP Chart"));
        QCOMPARE(chart->ChartLabels, (QStringList{"A", "B"}));
        QCOMPARE(t.w->ChartDataState, qint16(2));

        // Nothing to chart: one message, no window.
        shell::unloadScreen("QY_PROCWIP_CHART");
        // With every in_qty at 0, no part cell has a number left to chart.
        t.db.exec("UPDATE wip_info SET in_qty = 0");
        t.generate({});
        t.prompt.messages.clear();
        support::press(t.w->cmdViewChart);
        QCOMPARE(t.prompt.texts(), QStringList{"No data can be found..."});
        QVERIFY(!shell::findScreen("QY_PROCWIP_CHART"));
    }

    // The sheet layout: the title in row 1, the cut-off in row 2, the ticked markings in row 3 and
    // the header in row 5, with Process Desc placed before Process ID. Data rows start at 6, and
    // row 5 is frozen.
    void exportCellsAndChart() {
        RecordingSpreadsheet book;
        Wip t;
        // Unticking and reticking marking 0 leaves both markings ticked before the generation.
        t.w->lstMarking()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        t.w->lstMarking()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        t.generate({"A", "B"}, at(2, 12));
        t.prompt.messages.clear();
        support::press(t.w->cmdExport);
        QCOMPARE(t.prompt.texts(), QStringList{"Confirm to export?"});
        QCOMPARE(book.workbookCount(), 1);
        QCOMPARE(book.cell(1, 1), QString("Process WIP"));
        QCOMPARE(book.cell(2, 1), QString("Cut off: 03/02/2024 12:00:00"));
        QCOMPARE(book.rowTexts(3), (QStringList{"1 - Hot lot", "5"}));
        QCOMPARE(book.rowTexts(5), (QStringList{"Process Desc", "Process ID", "A", "B"}));
        QCOMPARE(book.rowTexts(6), (QStringList{"Lot Incoming", "INCOMING", "5"}));
        QCOMPARE(book.rowTexts(7), (QStringList{"Step 1", "P1", "17"}));
        QVERIFY(book.isNumber(7, 3));
        QVERIFY(!book.hasCell(8, 3));  // "--" becomes an empty cell
        QCOMPARE(book.cell(8, 4), QString("3"));
        // The grid's seven data rows fill sheet rows 6 to 12, so TOTAL lands on row 12 (R + 3).
        QCOMPARE(book.rowTexts(12), (QStringList{"", "TOTAL", "42", "3"}));
        QCOMPARE(book.frozenRow(), 5);
        // R = 9 grid rows: the detail from R + 5.
        QCOMPARE(book.cell(14, 1), QString("Detail"));
        QCOMPARE(book.rowTexts(15), (QStringList{"Part No", "Process", "Lot No", "In Time", "In QTY"}));
        // The detail lists A's four records followed by B's two, in rows 16 to 21, and nothing
        // follows them.
        QCOMPARE(book.rowTexts(16), (QStringList{"A", "INCOMING", "L3", "03/02/2024 08:00:00", "5"}));
        QCOMPARE(book.rowTexts(21), (QStringList{"B", "P5", "M2", "03/01/2024 09:00:00", "0"}));
        QVERIFY(!book.hasCell(22, 1));

        QCOMPARE(book.charts().size(), 1);
        const spreadsheet::Chart c = book.charts()[0];
        QCOMPARE(c.type, spreadsheet::ChartType::ColumnClustered);
        QCOMPARE(c.title, QString("Process WIP Chart (Cut off: 03/02/2024 12:00:00)"));
        QCOMPARE(c.legend, spreadsheet::LegendPosition::Bottom);
        QCOMPARE(c.categoryAxis.fontSize, 10.0);
        // One series per part column, named from row 5; categories the process ids to R + 2.
        QCOMPARE(c.series.size(), 2);
        QCOMPARE(c.series[0].name, spreadsheet::Range::cell(5, 3));
        // Categories run from row 6 to row 11 (R + 2), so the TOTAL row is left out of the chart.
        QCOMPARE(c.series[0].categories, spreadsheet::Range(6, 2, 11, 2));
        QCOMPARE(c.series[1].values, spreadsheet::Range(6, 4, 11, 4));
        QVERIFY(book.shown());
    }

    // A single lot behind the matrix is listed too.
    void exportSingleLot() {
        RecordingSpreadsheet book;
        Wip t;
        t.generate({"B"}, at(1, 8, 30));
        QCOMPARE(t.w->WipLotRecords.size(), 1);
        support::press(t.w->cmdExport);
        const int R = t.w->msfgResult->rows();
        QCOMPARE(book.cell(R + 5, 1), QString("Detail"));
        QCOMPARE(book.rowTexts(R + 7), (QStringList{"B", "INCOMING", "M1", "03/01/2024 08:00:00", "3"}));
    }

    // The chart's range needs a name for the last part column: IT (sheet column 254) at
    // most, so 252 part columns at most.
    void exportColumnGuard_data() {
        // cols counts every result column: the two label columns plus the part columns.
        QTest::addColumn<int>("cols");
        QTest::addColumn<bool>("written");
        QTest::newRow("252 part columns") << 254 << true;
        QTest::newRow("253 part columns") << 255 << false;
    }
    void exportColumnGuard() {
        QFETCH(int, cols);
        QFETCH(bool, written);
        RecordingSpreadsheet book;
        Wip t;
        t.generate({"A", "B"}, at(2, 12));
        // More part columns, empty, in the result the window shows.
        shopfloor::common::LoadingTable table = t.w->loadingTable();
        // Starting from the two real parts, c runs from 4 up to cols - 1. For 254 columns that
        // adds 250 empty parts, giving 252.
        for (int c = int(table.parts.size()) + 2; c < cols; ++c) {
            table.parts << QString("X%1").arg(c);
            for (auto& row : table.cells) row.append(shopfloor::common::LoadingTable::Cell{});
            table.totals << 0;
        }
        // Shows the widened table as if it had been generated, without going through the database.
        t.w->showResult(table);
        QCOMPARE(t.w->msfgResult->cols(), cols);
        t.prompt.messages.clear();
        support::press(t.w->cmdExport);
        QCOMPARE(book.workbookCount(), written ? 1 : 0);
        if (!written) {
            QCOMPARE(t.prompt.texts(), QStringList{"Excel cannot receive more than 252 Part No datas..."});
            return;
        }
        QCOMPARE(book.charts().size(), 1);
        QCOMPARE(book.charts()[0].series.size(), 252);
        // The 252nd part sits in sheet column 254, the last column the chart range can name.
        QCOMPARE(book.charts()[0].series.last().values, spreadsheet::Range(6, 254, 11, 254));
    }

    void exportRefusals() {
        RecordingSpreadsheet book;
        Wip t;
        // Does nothing, since Export is disabled before any result exists.
        support::press(t.w->cmdExport);  // disabled: nothing
        t.generate({"A"});
        t.prompt.messages.clear();
        // Answering No to the confirmation writes no workbook.
        t.prompt.answers.enqueue(ui::Answer::No);
        support::press(t.w->cmdExport);
        QCOMPARE(t.prompt.texts(), QStringList{"Confirm to export?"});
        QCOMPARE(book.workbookCount(), 0);
    }

    // The demo lots show WIP at today's cut-off, and at a past one the lots finished since.
    void demoData() {
        Wip t(true);
        auto demoLots = [&t] {
            QMap<QString, qint64> sum;
            for (const auto& r : t.w->WipLotRecords)
                if (r.lot.startsWith("R2403")) sum[r.part] += r.inQty;
            return sum;
        };
        t.generate({"LF2012-A100", "LF1608-B200", "LB1005-C300", "LD2520-D400"});
        QCOMPARE(t.prompt.messages.size(), 0);
        QMap<QString, qint64> today{
            {"LF2012-A100", 77}, {"LF1608-B200", 396}, {"LB1005-C300", 117}, {"LD2520-D400", 47}};
        QCOMPARE(demoLots(), today);
        // At 03/06 the lots that have finished since still count: LF2012-A100 rises from 77 to 115
        // and LD2520-D400 from 47 to 48.
        QY_WIP_QUEUE::setPicker(t.w->dtpTo, QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
        support::press(t.w->cmdGenerate);
        QMap<QString, qint64> past{
            {"LF2012-A100", 115}, {"LF1608-B200", 396}, {"LB1005-C300", 117}, {"LD2520-D400", 48}};
        QCOMPARE(demoLots(), past);
    }
};

// Creates the application the window tests need and runs every private slot of TestWipQueue.
QTEST_MAIN(TestWipQueue)
#include "test_wip_queue.moc"
