// The lot priority list: its lists, the range, the bands, the filters, the drill-down
// and the export with its bands.
#include <QtTest>

#include <QComboBox>
#include <QPushButton>

#include "WipFixture.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/QY_WIP_LOTPRIO.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::wip::QY_WIP_LOTPRIO;
using shopfloor::wip::QY_WIP_MAST;
using shopfloor::wip::registerWipScreens;

// Each test gets a new database. Cleanup unloads every shell screen first, because the drill-down
// tests open QY_WIP_MAST through the shell.
class TestWipLotPrio : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

private slots:
    // The screens are registered once for the whole run, which lets shell::findScreen find
    // "QY_WIP_MAST" by name after a drill-down.
    void initTestCase() { registerWipScreens(); }
    void init() {
        db_ = std::make_unique<TestDb>();
        wipfix::load(*db_);
        db_->installAsHRConn();
    }
    void cleanup() {
        shell::unloadAllScreens();
        Module::resetState();
        db_.reset();
    }

    // Both priority lists offer the same items and start with nothing chosen. The process list
    // follows the part: picking PN-A drops "40100 - FINAL QA" and sets the list back to "<ALL>".
    // Opening the window shows no prompt.
    void lists() {
        RecordingPrompt p;
        QY_WIP_LOTPRIO w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - Lot traveler Priority List"));
        QCOMPARE(support::items(w.cboPrio), (QStringList{"1  - HOT", "5  - NORMAL"}));
        QCOMPARE(support::items(w.cboToPrio), support::items(w.cboPrio));
        QCOMPARE(w.cboPrio->currentIndex(), -1);
        QCOMPARE(support::items(w.cboPartNo), (QStringList{"<ALL>", "PN-A"}));
        QCOMPARE(support::items(w.cboProc), (QStringList{"<ALL>", "10100 - PRINTING", "20100 - SINTERING",
                                                         "30100 - MARKING", "40100 - FINAL QA"}));
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        QCOMPARE(support::items(w.cboProc),
                 (QStringList{"<ALL>", "10100 - PRINTING", "20100 - SINTERING", "30100 - MARKING"}));
        QCOMPARE(w.cboProc->currentText(), QString("<ALL>"));
        // The grid has one fixed column and merges freely, so a band row can span its cells.
        QCOMPARE(w.MsfgData->fixedCols(), 1);
        QCOMPARE(w.MsfgData->mergeCells(), FlexGrid::MergeMode::Free);
        QCOMPARE(p.texts(), QStringList());
    }

    // Show without a From priority only prompts. Picking a From copies it into To. A To below From
    // ("1  - HOT" after "5  - NORMAL") is undone, so To stays "5  - NORMAL".
    void range() {
        RecordingPrompt p;
        QY_WIP_LOTPRIO w;
        support::press(w.cmdShow);
        QCOMPARE(p.texts(), QStringList{"Please enter the Priority"});
        QVERIFY(support::pick(w.cboPrio, "5  - NORMAL"));
        QCOMPARE(w.cboToPrio->currentText(), QString("5  - NORMAL"));
        support::pick(w.cboToPrio, "1  - HOT");
        QCOMPARE(w.cboToPrio->currentText(), QString("5  - NORMAL"));
        // From alone lists that one priority.
        support::press(w.cmdShow);
        // Column 1 of the grid gives the band text first, then the lots under it.
        QCOMPARE(support::gridColumn(w.MsfgData, 1), (QStringList{"Priority: 5 - NORMAL", "L2"}));
    }

    // A priority of three digits is chosen by its value, not by its item's first characters.
    void threeDigitPriority() {
        // Priority 5 becomes 100 in both tables, so the list item reads "100 - NORMAL" and L2
        // still carries it. Note that one-digit items are padded with two spaces ("1  - HOT"),
        // while the band text uses one space.
        db_->exec("UPDATE marking_list SET priority = 100 WHERE priority = 5");
        db_->exec("UPDATE lot_info SET priority = 100 WHERE priority = 5");
        RecordingPrompt p;
        QY_WIP_LOTPRIO w;
        QVERIFY(support::pick(w.cboPrio, "1  - HOT"));
        QVERIFY(support::pick(w.cboToPrio, "100 - NORMAL"));
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(w.MsfgData, 1),
                 (QStringList{"Priority: 1 - HOT", "L1", "Priority: 100 - NORMAL", "L2"}));
    }

    // Two priorities: a blue band before each, its lots in lot order; a lot without
    // lot_master rows is left out.
    void bands() {
        RecordingPrompt p;
        QY_WIP_LOTPRIO w;
        QVERIFY(support::pick(w.cboPrio, "1  - HOT"));
        QVERIFY(support::pick(w.cboToPrio, "5  - NORMAL"));
        support::press(w.cmdShow);
        FlexGrid* g = w.MsfgData;
        QCOMPARE(support::gridColumn(g, 1), (QStringList{"Priority: 1 - HOT", "L1", "Priority: 5 - NORMAL", "L2"}));
        // Rows 1 and 3 are bands and are merged; row 2, the L1 lot row, is not.
        QVERIFY(g->mergeRow(1) && !g->mergeRow(2) && g->mergeRow(3));
        // The band text repeats out to column 8, but column 0 stays empty.
        QCOMPARE(g->textMatrix(1, 8), QString("Priority: 1 - HOT"));
        // A band cell has a blue background, white bold text and an 11-point font.
        QCOMPARE(g->cellBackColor(1, 5), QColor(0, 0, 255));
        QCOMPARE(g->cellForeColor(1, 5), QColor(Qt::white));
        QVERIFY(g->cellFontBold(1, 5));
        QCOMPARE(g->cellFontSize(1, 5), 11.0);
        QCOMPARE(g->textMatrix(1, 0), QString());
        // Row 2 is L1 at 20100. Row 4 is L2 with out quantity 20, status "In Process" and master
        // lot M1 in column 8.
        QCOMPARE(g->textMatrix(2, 3), QString("20100"));
        QCOMPARE(g->textMatrix(4, 4), QString("20"));
        QCOMPARE(g->textMatrix(4, 5), QString("In Process"));
        QCOMPARE(g->textMatrix(4, 8), QString("M1"));
        // A process narrows the list.
        QVERIFY(support::pick(w.cboProc, "10100 - PRINTING"));
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(g, 1), (QStringList{"Priority: 5 - NORMAL", "L2"}));
        QVERIFY(!g->mergeRow(3));
    }

    void drillDown() {
        RecordingPrompt p;
        QY_WIP_LOTPRIO w;
        w.show();
        QVERIFY(support::pick(w.cboPrio, "1  - HOT"));
        QVERIFY(support::pick(w.cboToPrio, "5  - NORMAL"));
        support::press(w.cmdShow);
        // A band, or another column: nothing.
        support::clickCell(w.MsfgData, 1, 1);
        support::clickCell(w.MsfgData, 4, 2);
        QCOMPARE(p.texts(), QStringList());
        support::clickCell(w.MsfgData, 4, 1);
        // After the confirm, the history screen is found by name and shown with L2 chosen. It
        // holds 3 rows: the heading and L2's two steps.
        QCOMPARE(p.texts(), QStringList{"Confirm to retrieve the Lot WIP history? "});
        auto* mast = qobject_cast<QY_WIP_MAST*>(shell::findScreen("QY_WIP_MAST"));
        QVERIFY(mast && mast->isVisible());
        QCOMPARE(mast->cboLot->currentText(), QString("L2"));
        QCOMPARE(mast->Msfginfo->rows(), 3);
    }

    // A master lot the history window does not list: the error box, no search.
    void drillDownToAMissingMasterLot() {
        // L2 is moved to master lot MX, which the history window does not list.
        db_->exec("UPDATE lot_info SET master_lot = 'MX' WHERE lot_no = 'L2'");
        RecordingPrompt p;
        QY_WIP_LOTPRIO w;
        w.show();
        QVERIFY(support::pick(w.cboPrio, "5  - NORMAL"));
        support::press(w.cmdShow);
        support::clickCell(w.MsfgData, 2, 1);
        // The second prompt is the error text, and the history screen then stays hidden or
        // unloaded.
        QCOMPARE(p.texts(),
                 (QStringList{"Confirm to retrieve the Lot WIP history? ", "383, 'Text' property is read-only ..."}));
        QWidget* mast = shell::findScreen("QY_WIP_MAST");
        QVERIFY(!mast || !mast->isVisible());
    }

    void exportBands() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_LOTPRIO w;
        // Export before any Show creates no workbook and shows no prompt.
        support::press(w.cmdExport);
        QCOMPARE(xl.workbookCount(), 0);
        QCOMPARE(p.texts(), QStringList());
        QVERIFY(support::pick(w.cboPrio, "1  - HOT"));
        QVERIFY(support::pick(w.cboToPrio, "5  - NORMAL"));
        support::press(w.cmdShow);
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        // The title goes to B1 in bold blue, and the time in D1 must parse as MM/dd/yyyy HH:mm:ss.
        QCOMPARE(xl.cell(1, 2), QString("Lot traveler Priority List"));
        QVERIFY(xl.bold(1, 2));
        QCOMPARE(xl.fontColor(1, 2), QColor(0, 0, 255));
        QVERIFY(QDateTime::fromString(xl.cell(1, 4), "MM/dd/yyyy HH:mm:ss").isValid());
        // The sheet is frozen below row 3 and after column 1. Row 3 holds the seven bold headings.
        QCOMPARE(xl.frozenRow(), 3);
        QCOMPARE(xl.frozenColumn(), 1);
        QCOMPARE(xl.rowTexts(3),
                 (QStringList{"Lot No", "Part No", "Proc ID", "Out Qty", "Status", "Move in", "Move out"}));
        QVERIFY(xl.bold(3, 7));
        // Each band becomes a single bold blue cell (rows 4 and 6). The lot row between them is
        // not bold, and its part cell is centred.
        QCOMPARE(xl.rowTexts(4), QStringList{"Priority: 1 - HOT"});
        QVERIFY(xl.bold(4, 1));
        QCOMPARE(xl.fontColor(4, 1), QColor(0, 0, 255));
        QCOMPARE(xl.rowTexts(5).mid(0, 3), (QStringList{"L1", "PN-A", "20100"}));
        QVERIFY(!xl.bold(5, 1));
        QCOMPARE(xl.alignment(5, 2), spreadsheet::HAlign::Center);
        QCOMPARE(xl.rowTexts(6), QStringList{"Priority: 5 - NORMAL"});
        // The sheet uses Tahoma at 9 points, and the workbook is left visible at the end.
        QCOMPARE(xl.fontName(7, 1), QString("Tahoma"));
        QCOMPARE(xl.fontSize(1, 2), 9.0);
        QVERIFY(xl.shown());
    }
};

// QTEST_MAIN runs every private slot, with initTestCase first and init and cleanup around each
// test.
QTEST_MAIN(TestWipLotPrio)
#include "test_wip_lotprio.moc"
