/*
 * Drives the process-output report screen through its widgets against the shared shop-floor
 * fixture, checking the day-by-process grid and its process filter, pop-up, chart, export and
 * drill-down. Each slot builds an Output, which fills a fresh TestDb, installs it, registers the
 * report screens and shows QY_PROC_OUTPUT. Tests tick parts, set the period and press Generate
 * through Output::generate, then read the result grid back as pipe-joined strings. Progress tests
 * set StopProgress's global step hook to stop a run part-way, and must clear it again so later
 * slots run to the end.
 */
#include <time.h>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "WipFixture.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/StopProgress.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ChartWindow.h"
#include "shopfloor/reports/QY_PROC_OUTPUT.h"
#include "shopfloor/reports/Register.h"
#include "shopfloor/reports/ReportLists.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"
#include "support/Workstations.h"

using shell::FlexGrid;
using shopfloor::reports::QY_PROC_OUTPUT;
using shopfloor::reports::registerReportsScreens;

using support::clickCell;
using wipfx::at;

namespace {

// Member order matters: prompt and db are built before the screen is shown, and because members
// are destroyed after the destructor body, they outlive the unloadAllScreens call.
struct Output {
    RecordingPrompt prompt;
    TestDb db;
    QY_PROC_OUTPUT* w = nullptr;

    Output() {
        // The fixture is filled before the screen opens, because the screen loads its part list
        // and markings when shown, as noPartNumber checks.
        wipfx::fill(db);
        db.installAsHRConn();
        registerReportsScreens();
        w = qobject_cast<QY_PROC_OUTPUT*>(shell::showScreen("QY_PROC_OUTPUT"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    ~Output() { shell::unloadAllScreens(); }

    // Row 0 of the part grid is its header, column 1 holds the part number and a click on column 0
    // ticks it. The default period, 03-01 00:00 to 03-03 23:59, takes in every fixture move-out
    // and gives three day columns. Reruns press cmdGenerate directly so the ticks stay as they
    // are.
    void generate(const QStringList& parts, const QDateTime& from = at(1, 0), const QDateTime& to = at(3, 23, 59)) {
        FlexGrid* g = w->msfgPartNo();
        for (int r = 1; r < g->rows(); ++r)
            if (parts.contains(g->textMatrix(r, 1))) clickCell(g, r, 0);
        QY_PROC_OUTPUT::setPicker(w->dtpFr, from);
        QY_PROC_OUTPUT::setPicker(w->dtpTo, to);
        support::press(w->cmdGenerate);
    }
    // Data rows as "process|part|days...|total".
    QStringList rows() const {
        QStringList m;
        FlexGrid* g = w->msfgResult;
        // Rows 0 and 1 are headers and column 1 is skipped, so "P1|A|27|||27" reads as process P1,
        // part A, 27 on the first day, blanks on the other two, total 27.
        for (int r = 2; r < g->rows(); ++r) {
            QStringList cells{g->textMatrix(r, 0), g->textMatrix(r, 2)};
            for (int c = 3; c < g->cols(); ++c) cells << g->textMatrix(r, c);
            m << cells.join('|');
        }
        return m;
    }
    // The pop-up's lines as "process|part|day|lot|move-out|qty".
    QStringList popUp() const {
        QStringList lines;
        // Row 0 is the pop-up's header, so an empty pop-up gives an empty list.
        for (int r = 1; r < w->msfgLotID->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < w->msfgLotID->cols(); ++c) cells << w->msfgLotID->textMatrix(r, c);
            lines << cells.join('|');
        }
        return lines;
    }
    // Returns -1 when the grid has no row for that process and part.
    int rowOf(const QString& process, const QString& part) const {
        for (int r = 2; r < w->msfgResult->rows(); ++r)
            if (w->msfgResult->textMatrix(r, 0) == process && w->msfgResult->textMatrix(r, 2) == part) return r;
        return -1;
    }
};

}  // namespace

class TestProcOutput : public QObject {
    Q_OBJECT

private slots:
    // Worked numbers: INCOMING|A is L1's 10 plus L2's 20. P1|A is L2's 20 plus L5's 7. The seven
    // move-outs are L1's one, L2's four, L5's one and M1's one. L3, M2 and M1's P3 step are still
    // open. M9's marking is not listed, and PT1 needs the packing tick. Route steps with no
    // move-out show blank days and a 0 total.
    void matrixAndTotal() {
        Output t;
        t.generate({"A", "B"});
        FlexGrid* g = t.w->msfgResult;
        // The seven columns are process, its description, part, the three days 03/01 to 03/03, and
        // TOTAL.
        QCOMPARE(g->cols(), 7);
        QCOMPARE(g->textMatrix(0, 3), QString("03/01/2024"));
        QCOMPARE(g->textMatrix(0, 6), QString("TOTAL"));
        QCOMPARE(t.rows(), (QStringList{"INCOMING|A|30|||30", "INCOMING|B|3|||3", "P1|A|27|||27", "P1|B||||0",
                                        "P3|B||||0", "P2|A||20||20", "P4|A|||20|20", "P4|B||||0", "P5|B||||0"}));
        QCOMPARE(t.w->outputTable().moveOuts, qint64(7));
        QStringList procs;
        for (int i = 0; i < t.w->cboProc()->count(); ++i) procs << t.w->cboProc()->itemText(i);
        // The combo lists <ALL> and then each process once, in the grid's row order.
        QCOMPARE(procs, (QStringList{"<ALL>", "INCOMING", "P1", "P3", "P2", "P4", "P5"}));
        // The chart needs a single process picked, so it stays off under <ALL>; export is on as
        // soon as there is a result.
        QVERIFY(!t.w->cmdViewChart->isEnabled());
        QVERIFY(t.w->cmdExport->isEnabled());
    }

    // Generate shows how far it is and stops on Stop or Esc: nothing of the run stays, the
    // window says so and works as before.
    void stopMidRun_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Stop") << false;
        QTest::newRow("Esc") << true;
    }
    void stopMidRun() {
        QFETCH(bool, escape);
        Output t;
        // With readBlock at 1 the hook runs after each move-out, so the third call comes while A's
        // move-outs are still being counted.
        t.w->readBlock = 1;  // a step after every move-out
        // Clears the global hook however the slot ends, including an early return from a failed
        // compare.
        struct Unhook {
            ~Unhook() { shell::StopProgress::stepHook() = nullptr; }
        } unhook;
        int steps = 0, value = -1;
        bool shown = false;
        QString label;
        shell::StopProgress::stepHook() = [&](shell::StopProgress& p) {
            ++steps;
            shown = p.box() && p.box()->isVisible();
            // Steps before the dialog is visible are ignored, and so are the first two, so the
            // stop always lands on the third step.
            if (!shown || steps < 3) return;
            value = p.box()->value();
            label = p.box()->labelText();
            if (escape) QTest::keyClick(p.box(), Qt::Key_Escape);
            else support::press(p.box()->findChild<QPushButton*>());
        };
        t.generate({"A", "B"});
        // Exactly three calls: stopping ends the run with no further step.
        QCOMPARE(steps, 3);
        QVERIFY(shown);
        QCOMPARE(label, QString("A loaded, calculating data... "));
        // The bar runs from 0 to 1000 across the parts, and A is the first of two, so its share
        // stays below 500.
        QVERIFY(value > 0 && value < 500);  // part-way through A, the first of two parts
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(t.w->findChildren<QProgressDialog*>().isEmpty());
        // Only the two header rows remain.
        QCOMPARE(t.w->msfgResult->rows(), 2);
        QVERIFY(t.w->outputTable().rows.isEmpty());
        QVERIFY(!t.w->cmdExport->isEnabled());
        QVERIFY(!t.w->cmdViewChart->isEnabled());
        QCOMPARE(shell::statusText(), QString("Stopped"));
        QVERIFY(t.prompt.messages.isEmpty());

        // Cleared first so that the second Generate runs to the end. The parts are still ticked
        // from the first run.
        shell::StopProgress::stepHook() = nullptr;
        support::press(t.w->cmdGenerate);
        QCOMPARE(t.rows(), (QStringList{"INCOMING|A|30|||30", "INCOMING|B|3|||3", "P1|A|27|||27", "P1|B||||0",
                                        "P3|B||||0", "P2|A||20||20", "P4|A|||20|20", "P4|B||||0", "P5|B||||0"}));
        QCOMPARE(shell::statusText(), QString("Ready"));
    }

    // The day columns start at From's time of day.
    void productionDays_data() {
        QTest::addColumn<QDateTime>("out");
        QTest::addColumn<QString>("day");
        QTest::newRow("at the start") << at(1, 7) << "03/01/2024";
        QTest::newRow("a second before the next") << QDateTime(QDate(2024, 3, 2), QTime(6, 59, 59)) << "03/01/2024";
        QTest::newRow("the next day") << at(2, 7) << "03/02/2024";
        QTest::newRow("before the period") << at(1, 6) << "";
        QTest::newRow("after the last day") << at(3, 7) << "";
    }
    // The day columns are 03/01 and 03/02, each running from 07:00 to 06:59:59 the next morning.
    // 03-01 06:00 falls before From and 03-03 07:00 after To, so both give an empty day.
    void productionDays() {
        QFETCH(QDateTime, out);
        QFETCH(QString, day);
        Output t;
        t.generate({"A"}, at(1, 7), QDateTime(QDate(2024, 3, 3), QTime(6, 59, 59)));
        QCOMPARE(t.w->msfgResult->cols(), 6);  // two days and TOTAL
        QCOMPARE(t.w->productionDay(out), day);
    }

    // Without a part number to list the window says so and loads nothing more: no
    // default period, no markings. Packing part numbers alone are listed only with the tick.
    void noPartNumber_data() {
        QTest::addColumn<bool>("packingPart");
        QTest::newRow("no part number") << false;
        QTest::newRow("a packing part number alone") << true;
    }
    void noPartNumber() {
        QFETCH(bool, packingPart);
        RecordingPrompt prompt;
        // This database holds one marking and no part numbers at all.
        TestDb db;
        db.exec("INSERT INTO marking_list (priority, marking_id, marking_desc) VALUES (1, 'HOT', 'Hot lot')");
        if (packingPart) {
            db.exec("INSERT INTO ltcc_master (ltcc_pn, ltcc_desc, pn_type) VALUES ('PKA', 'Packing', 'P')");
            db.exec("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('PKA', 'PRJ')");
        }
        db.installAsHRConn();
        registerReportsScreens();
        struct Unload {
            ~Unload() { shell::unloadAllScreens(); }
        } unload;
        auto* w = qobject_cast<QY_PROC_OUTPUT*>(shell::showScreen("QY_PROC_OUTPUT"));
        QVERIFY(w);
        QCOMPARE(prompt.texts(), QStringList{"No Part No. can be found, this function cannot be used..."});
        QCOMPARE(prompt.messages[0].title, QString());  // the application's
        QCOMPARE(prompt.messages[0].icon, ui::Icon::None);
        QCOMPARE(prompt.messages[0].buttons, ui::Buttons::Ok);
        // One row means the header only.
        QCOMPARE(w->msfgPartNo()->rows(), 1);
        QCOMPARE(w->lstMarking()->topLevelItemCount(), 0);
        const QDateTime now = shopfloor::reports::databaseNow(shell::Module::shopFloor());
        // From keeps its value and is not moved to the default period.
        QVERIFY(w->dtpFr->dateTime() != shopfloor::reports::defaultFrom(now));
        QVERIFY(w->isVisible());

        prompt.messages.clear();
        // Ticking chkPart reloads the list with packing parts included. With PKA present, that
        // also loads the marking and the default From; otherwise the same message comes again.
        support::press(w->chkPart());
        QCOMPARE(w->msfgPartNo()->rows(), packingPart ? 2 : 1);
        QCOMPARE(w->lstMarking()->topLevelItemCount(), packingPart ? 1 : 0);
        QCOMPARE(prompt.texts(), packingPart
                                     ? QStringList{}
                                     : QStringList{"No Part No. can be found, this function cannot be used..."});
        if (packingPart) QCOMPARE(w->dtpFr->dateTime(), shopfloor::reports::defaultFrom(now));
    }

    void filterAndChart() {
        Output t;
        t.generate({"A", "B"});
        QVERIFY(support::pick(t.w->cboProc(), "P1"));
        for (int r = 2; r < t.w->msfgResult->rows(); ++r)
            QCOMPARE(t.w->msfgResult->rowHidden(r), t.w->msfgResult->textMatrix(r, 0) != "P1");
        QVERIFY(t.w->cmdViewChart->isEnabled());
        support::press(t.w->cmdViewChart);
        auto* chart = qobject_cast<shell::ChartWindow*>(shell::findScreen("QY_PROCOUTPUT_CHART"));
        QVERIFY(chart);
        // Only A is charted, because B's P1 row holds 0.
        QCOMPARE(chart->ChartLabels, QStringList{"A"});
        QVERIFY(support::pick(t.w->cboProc(), "<ALL>"));
        QVERIFY(!t.w->cmdViewChart->isEnabled());
    }

    void popUp() {
        Output t;
        t.generate({"A", "B"});
        // P1|A on 03/01 lists L5 (09:00, 7) before L2 (12:00, 20). With the header that makes 3
        // rows. P2|A has only L2, and the 0 total of P1|B hides the pop-up.
        clickCell(t.w->msfgResult, t.rowOf("P1", "A"), 3);
        QVERIFY(t.w->frameInfo->isVisible());
        QCOMPARE(t.w->msfgLotID->rows(), 3);
        QCOMPARE(t.w->msfgLotID->textMatrix(1, 3), QString("L5"));
        QCOMPARE(t.w->msfgLotID->textMatrix(2, 4), QString("03/01/2024 12:00:00"));
        clickCell(t.w->msfgResult, t.rowOf("P2", "A"), 6);  // TOTAL
        QCOMPARE(t.w->msfgLotID->rows(), 2);
        clickCell(t.w->msfgResult, t.rowOf("P1", "B"), 6);  // 0
        QVERIFY(t.w->frameInfo->isHidden());
    }

    // The pop-up and the export list what Generate counted: a move-out another workstation
    // records afterwards shows in neither until the next Generate.
    void listsWhatWasCounted() {
        RecordingSpreadsheet book;
        Output t;
        t.generate({"A", "B"});
        const int p1 = t.rowOf("P1", "A");
        QCOMPARE(t.w->msfgResult->textMatrix(p1, 3), QString("27"));
        // The update moves L1's P1 step out at 03-01 11:00 with 10 pieces, inside the period;
        // execute reports one row changed.
        OtherWorkstation other(t.db);
        QCOMPARE(other.shopFloor().execute("UPDATE wip_info SET out_time = ?, out_qty = ? "
                                           "WHERE lot_no = 'L1' AND proc_id = 'P1'",
                                           {at(1, 11), 10}),
                 1);
        const QStringList counted{"P1|A|03/01/2024|L5|03/01/2024 09:00:00|7",
                                  "P1|A|03/01/2024|L2|03/01/2024 12:00:00|20"};
        clickCell(t.w->msfgResult, p1, 3);
        QCOMPARE(t.popUp(), counted);
        clickCell(t.w->msfgResult, p1, 6);  // TOTAL
        QCOMPARE(t.popUp(), counted);

        support::press(t.w->cmdExport);
        QVERIFY(book.shown());
        // With every process shown, the header sits in row 5 and the five non-zero rows fill rows
        // 6 to 10 (INCOMING A, INCOMING B, P1 A, P2 A, P4 A). That makes row 8 P1 of A, with the
        // detail lines from row 14 on.
        QCOMPARE(book.rowTexts(8), (QStringList{"P1", "Step 1", "A", "27", "", "", "27"}));
        QStringList detail;
        for (int r = 14; book.hasCell(r, 1); ++r)
            if (book.cell(r, 1) == "P1") detail << book.rowTexts(r).join('|');
        QCOMPARE(detail, counted);

        support::press(t.w->cmdGenerate);
        // 27 plus L1's 10 gives 37, and the pop-up now holds L5, L1 and L2.
        QCOMPARE(t.w->msfgResult->textMatrix(p1, 3), QString("37"));
        clickCell(t.w->msfgResult, p1, 3);
        QCOMPARE(t.popUp().size(), 3);
    }

    // The export's detail shows how far it is and stops on Stop or Esc: the workbook is
    // given up unseen, the window says so and exports as before.
    void exportStopsInTheDetail_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Stop") << false;
        QTest::newRow("Esc") << true;
    }
    void exportStopsInTheDetail() {
        QFETCH(bool, escape);
        RecordingSpreadsheet book;
        Output t;
        t.generate({"A", "B"});
        struct Unhook {
            ~Unhook() { shell::StopProgress::stepHook() = nullptr; }
        } unhook;
        int steps = 0, value = -1;
        QString label;
        shell::StopProgress::stepHook() = [&](shell::StopProgress& p) {
            ++steps;
            // Returns until the dialog is visible and the third step has come.
            if (!p.box() || !p.box()->isVisible() || steps < 3) return;
            value = p.box()->value();
            label = p.box()->labelText();
            if (escape) QTest::keyClick(p.box(), Qt::Key_Escape);
            else support::press(p.box()->findChild<QPushButton*>());
        };
        t.prompt.messages.clear();
        support::press(t.w->cmdExport);
        QCOMPARE(steps, 3);
        QCOMPARE(label, QString("Writing Output Detail..."));
        // 3 × 1000 / 7 in integers is 428.
        QCOMPARE(value, 1000 * 3 / 7);  // 3 of the 7 move-outs written
        // The workbook was opened once and never shown.
        QCOMPARE(book.workbookCount(), 1);
        QVERIFY(!book.shown());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(t.w->findChildren<QProgressDialog*>().isEmpty());
        QCOMPARE(shell::statusText(), QString("Stopped"));
        // Only the confirmation appears; the stop raises no message.
        QCOMPARE(t.prompt.texts(), QStringList{"Confirm to export?"});
        QVERIFY(t.w->cmdExport->isEnabled());

        shell::StopProgress::stepHook() = nullptr;
        support::press(t.w->cmdExport);
        QCOMPARE(book.workbookCount(), 2);
        QVERIFY(book.shown());
        // The seven detail lines fill rows 14 to 20. The last is L2's P4 move-out, and nothing
        // follows it.
        QCOMPARE(book.rowTexts(20), (QStringList{"P4", "A", "03/03/2024", "L2", "03/03/2024 12:00:00", "20"}));
        QVERIFY(!book.hasCell(21, 1));
    }

    // A move-out at a step the part's route no longer holds is counted in a row of its own,
    // at the end of the part's rows.
    void moveOutOffTheRoute() {
        Output t;
        // A's route is P1 P2 P4, so L1's P3 move-out (03-02 09:00, 6 pieces) gets its own row
        // after P4|A, in the 03/02 column.
        wipfx::history(t.db, "L1", 3, "P3", "A", at(2, 8), 6, at(2, 9));
        t.generate({"A"});
        QCOMPARE(t.rows().last(), QString("P3|A||6||6"));
        QVERIFY(t.w->cboProc()->findText("P3") > 0);
    }
    void moveOutOffTheRouteAmongParts() {
        Output t;
        // P5 lies on B's route but not on A's, so P5|A follows P4|A and comes before B's P4 row.
        wipfx::history(t.db, "L1", 3, "P5", "A", at(2, 8), 6, at(2, 9));
        t.generate({"A", "B"});
        QCOMPARE(t.rows(),
                 (QStringList{"INCOMING|A|30|||30", "INCOMING|B|3|||3", "P1|A|27|||27", "P1|B||||0", "P3|B||||0",
                              "P2|A||20||20", "P4|A|||20|20", "P5|A||6||6", "P4|B||||0", "P5|B||||0"}));
    }

    // The completion mark is no process: no row and no quantity.
    void completionCountsNowhere() {
        Output t;
        // L2's completion at 03-03 12:00 for 20 pieces leaves every row and total as in the plain
        // A result.
        wipfx::history(t.db, "L2", 5, "ZZZZZ", "A", at(3, 12), 20, at(3, 12));
        t.generate({"A"});
        QCOMPARE(t.rows(), (QStringList{"INCOMING|A|30|||30", "P1|A|27|||27", "P2|A||20||20", "P4|A|||20|20"}));
        QCOMPARE(t.w->cboProc()->findText("ZZZZZ"), -1);
    }

    // A packing part's move-outs are those of its packing lots, whatever the markings; an
    // LTCC part's those of its lots with a ticked marking.
    void packingPartAndMarkings() {
        Output t;
        support::press(t.w->chkPart());
        // Dropping priority 1 removes L1 and L5. A keeps only L2 at priority 5, with 20 pieces at
        // each of INCOMING, P1, P2 and P4. PT1 still counts its INCOMING move-out (03-02 07:30, 4
        // pieces), giving 4 + 1 = 5 move-outs.
        t.w->lstMarking()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);  // priority 1
        t.generate({"A", "PKA"});
        QCOMPARE(t.rows(), (QStringList{"INCOMING|A|20|||20", "INCOMING|PKA||4||4", "P5|PKA||||0", "P1|A|20|||20",
                                        "P2|A||20||20", "P4|A|||20|20"}));
        QCOMPARE(t.w->outputTable().moveOuts, qint64(5));
        QStringList lots;
        for (int r = 2; r < t.w->msfgResult->rows(); ++r)
            t.w->moveOutsOf(r, -1, [&](const shell::ReportDetail& d) { lots << d.part + "/" + d.lot; });
        lots.sort();
        QCOMPARE(lots, (QStringList{"A/L2", "A/L2", "A/L2", "A/L2", "PKA/PT1"}));
    }

    // A lot in the pop-up opens its history: by master lot when lot_master holds it, by
    // part number otherwise (a packing lot).
    void drillDown_data() {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstValue");
        QTest::newRow("a lot of a master lot") << "P1"
                                               << "A" << 3 << "QY_WIP_MAST"
                                               << "cboMast"
                                               << "MA";
        QTest::newRow("a packing lot") << "INCOMING"
                                       << "PKA" << 4 << "QY_WIP_PARTNO"
                                       << "cboPartNo"
                                       << "PKA";
    }
    void drillDown() {
        QFETCH(QString, process);
        QFETCH(QString, part);
        QFETCH(int, day);
        QFETCH(QString, window);
        QFETCH(QString, first);
        QFETCH(QString, firstValue);
        Output t;
        shopfloor::wip::registerWipScreens();
        support::press(t.w->chkPart());
        t.generate({"A", "PKA"});
        // The history screen is opened first; the QPointer going null shows that instance was
        // deleted when the lot was opened.
        const QPointer<QWidget> before = shell::showScreen(window);
        clickCell(t.w->msfgResult, t.rowOf(process, part), day);
        QVERIFY(t.w->frameInfo->isVisible());
        // The first lot is L5 for P1|A on 03/01, and PT1 for INCOMING|PKA on 03/02.
        const QString lot = t.w->msfgLotID->textMatrix(1, 3);
        t.prompt.messages.clear();
        // Answers the confirmation prompt, which comes before the history opens.
        t.prompt.answers.enqueue(ui::Answer::Yes);
        support::doubleClickCell(t.w->msfgLotID, 1, 3);
        QCOMPARE(t.prompt.texts(), QStringList{"Confirm to retrieve the Lot WIP history? "});
        QVERIFY(before.isNull());  // loaded afresh
        QWidget* history = shell::findScreen(window);
        QVERIFY(history && history->isVisible());
        QCOMPARE(history->findChild<QComboBox*>(first)->currentText(), firstValue);
        QCOMPARE(history->findChild<QComboBox*>("cboLot")->currentText(), lot);
    }

    // Days are counted by calendar date: across the change to summer time a period keeps
    // every day column, and a move-out in its last day counts there and in TOTAL.
    void summerTimeKeepsItsDays() {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library reread TZ, and local times are taken from it.
        tzset();
        // Restores the zone however the slot ends. A null saved value means TZ was unset, which is
        // not the same as set to empty.
        struct Restore {
            QByteArray zone;
            ~Restore() {
                if (zone.isNull()) qunsetenv("TZ");
                else qputenv("TZ", zone);
                tzset();
            }
        } restore{zone};
        Output t;
        const QDateTime from(QDate(2024, 3, 30), QTime(7, 0));
        const QDateTime to(QDate(2024, 4, 1), QTime(7, 0));
        // Berlin moves its clocks forward on 03-31, so this span is 47 hours.
        QVERIFY(from.secsTo(to) < 2 * 86400);  // the zone does change its clocks here
        wipfx::history(t.db, "L1", 3, "P2", "A", QDateTime(QDate(2024, 3, 31), QTime(9, 0)), 8,
                       QDateTime(QDate(2024, 4, 1), QTime(7, 0)));
        t.generate({"A"}, from, to);
        FlexGrid* g = t.w->msfgResult;
        // To at 04-01 07:00 opens the production day 04/01, so the columns are 03/30, 03/31 and
        // 04/01. The move-out at exactly To counts there. It is rows()[2] after the empty INCOMING
        // and P1 rows of A, because the fixture's move-outs lie in early March.
        QCOMPARE(g->cols(), 7);
        QCOMPARE(g->textMatrix(0, 3), QString("03/30/2024"));
        QCOMPARE(g->textMatrix(0, 5), QString("04/01/2024"));
        QCOMPARE(t.rows()[2], QString("P2|A|||8|8"));
    }

    void exportCellsAndChart() {
        RecordingSpreadsheet book;
        Output t;
        t.generate({"A", "B"});
        QVERIFY(support::pick(t.w->cboProc(), "P1"));
        support::press(t.w->cmdExport);
        QCOMPARE(book.cell(1, 1), QString("Process Output"));
        QCOMPARE(book.cell(2, 1), QString("Move Out From 03/01/2024 00:00:00"));
        // HOT shows its priority and description. NORMAL has no description, so only 5 is shown.
        QCOMPARE(book.rowTexts(3), (QStringList{"1 - Hot lot", "5"}));
        QCOMPARE(book.rowTexts(5),
                 (QStringList{"Process", "Process", "Move Out on", "03/01/2024", "03/02/2024", "03/03/2024", "TOTAL"}));
        QCOMPARE(book.rowTexts(6), (QStringList{"P1", "Step 1", "A", "27", "", "", "27"}));
        QVERIFY(!book.hasCell(7, 1));  // P1 of B has no output
        // Only the P1 summary row is written, so the detail title falls in row 8 and the first
        // detail line in row 10.
        QCOMPARE(book.cell(8, 1), QString("Output Detail"));
        QCOMPARE(book.rowTexts(10), (QStringList{"P1", "A", "03/01/2024", "L5", "03/01/2024 09:00:00", "7"}));
        QCOMPARE(book.charts().size(), 1);
        QCOMPARE(book.charts()[0].title,
                 QString("P1 Process Output Chart (03/01/2024 00:00:00 - 03/03/2024 23:59:00)"));
        QCOMPARE(book.charts()[0].series.size(), 1);
    }

    // A single move-out behind the result is listed too.
    void exportSingleRecord() {
        RecordingSpreadsheet book;
        Output t;
        t.generate({"B"});
        // B's only move-out is M1's INCOMING at 03-01 08:30, with 3 pieces.
        QCOMPARE(t.w->outputTable().moveOuts, qint64(1));
        support::press(t.w->cmdExport);
        QCOMPARE(book.cell(8, 1), QString("Output Detail"));
        QCOMPARE(book.rowTexts(10), (QStringList{"INCOMING", "B", "03/01/2024", "M1", "03/01/2024 08:30:00", "3"}));
    }
};

// Builds the application object the widgets need and runs every slot.
QTEST_MAIN(TestProcOutput)
#include "test_proc_output.moc"
