// Lot history by part number: parts, lots and packing lots, the layouts of the two part
// types, the history, the pop-ups and the export.
#include <QtTest>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include "WipFixture.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/HistoryPopup.h"
#include "shopfloor/wip/QY_WIP_PARTNO.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::wip::QY_WIP_PARTNO;
using shopfloor::wip::registerWipScreens;

namespace {

// Collects column c from the rows below the title row, skipping rows whose height is 0. The pop-up
// lists hide rows that way, so this returns only the entries the user can see.
QStringList shownRows(FlexGrid* g, int c) {
    QStringList texts;
    for (int r = 1; r < g->rows(); ++r)
        if (g->rowHeight(r) != 0) texts << g->textMatrix(r, c);
    return texts;
}

}  // namespace

// Each test gets a fresh database loaded with the WIP fixture and installed as the HR connection
// before a window is built. Each window reads its part list while it is being constructed, so the
// data must be in place first.
class TestWipPartNo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

private slots:
    // Screens are registered once for the whole run, before the first test slot.
    void initTestCase() { registerWipScreens(); }
    // The fixture is loaded before the database is installed. A window created by the test
    // therefore sees the full data from its first query.
    void init() {
        db_ = std::make_unique<TestDb>();
        wipfix::load(*db_);
        db_->installAsHRConn();
    }
    // Screens and module state are cleared before the database is dropped. Without this, a screen
    // opened by one test, such as a drill-down, would still be open in the next test.
    void cleanup() {
        shell::unloadAllScreens();
        Module::resetState();
        db_.reset();
    }

    // A fresh window lists both parts with none chosen and shows the LTCC captions. Merging is
    // limited to columns 0, 7, 10, 12, 14 and 18 of 19.
    void partsAndLots() {
        RecordingPrompt p;
        QY_WIP_PARTNO w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - WIP Information by Part no"));
        QCOMPARE(support::items(w.cboPartNo), (QStringList{"PK-A", "PN-A"}));
        QCOMPARE(w.cboPartNo->currentIndex(), -1);
        QCOMPARE(w.lblPartNo->text(), QString("LTCC Part No"));
        QCOMPARE(w.lblLotNo->text(), QString("LTCC Lot No"));
        QCOMPARE(w.Msfginfo->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        for (int c = 0; c < 19; ++c)
            QCOMPARE(w.Msfginfo->mergeCol(c), c == 0 || c == 7 || c == 10 || c == 12 || c == 14 || c == 18);
        support::press(w.cmdSearch);
        // With no part chosen, Search reports that no data was found rather than asking for a
        // part.
        QCOMPARE(p.texts(), QStringList{"No data can be found"});

        // Several lots: none chosen.
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        QCOMPARE(support::items(w.cboLot), (QStringList{"L1", "L2", "L3"}));
        QCOMPARE(w.cboLot->currentIndex(), -1);
        p.clear();
        support::press(w.cmdSearch);
        // When a part has several lots and none is chosen, Search asks for a lot and does not run.
        QCOMPARE(p.texts(), QStringList{"Please choose Lot No. first"});

        // A packing part without lots of its own: its packing lots, the only one chosen.
        QVERIFY(support::pick(w.cboPartNo, "PK-A"));
        // A packing part's only packing lot is chosen automatically. The captions, the grid title
        // and the two-column panel list all switch to the packing layout.
        QCOMPARE(support::items(w.cboLot), QStringList{"PT1"});
        QCOMPARE(w.cboLot->currentText(), QString("PT1"));
        QCOMPARE(w.lblPartNo->text(), QString("Packing Part No"));
        QCOMPARE(w.lblLotNo->text(), QString("Packing Lot No"));
        QCOMPARE(w.Msfginfo->textMatrix(0, 0), QString("Packing Lot No"));
        QCOMPARE(w.lvPanel->columnCount(), 2);
    }

    // Choosing entries by setting the index in code, with no user pick, still fills the lot list
    // and lets Search run. Lot L2 has two history rows, and each row repeats the lot number.
    void listsWrittenByCode() {
        RecordingPrompt p;
        QY_WIP_PARTNO w;
        w.cboPartNo->setCurrentIndex(w.cboPartNo->findText("PN-A"));
        QCOMPARE(support::items(w.cboLot), (QStringList{"L1", "L2", "L3"}));
        w.cboLot->setCurrentIndex(1);
        support::press(w.cmdSearch);
        QCOMPARE(support::gridColumn(w.Msfginfo, 0), (QStringList{"L2", "L2"}));
        QCOMPARE(p.texts(), QStringList());
    }

    // Searching lot L1 fills five history steps, the panel list, and the defect and remark pop-up
    // lists in a single pass.
    void historyOfAnLtccLot() {
        RecordingPrompt p;
        QY_WIP_PARTNO w;
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        QVERIFY(support::pick(w.cboLot, "L1"));
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList());
        FlexGrid* g = w.Msfginfo;
        QCOMPARE(g->textMatrix(0, 0), QString("LTCC Lot No"));
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColProcess),
                 (QStringList{"#INCOMING", "#10100", "HOLD", "#10100", "20100"}));
        // The Out quantity of one step is the In quantity of the next: 40, 40, 38, 38. The last
        // step has no Out quantity yet.
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColInQty), (QStringList{"40", "40", "38", "38", "38"}));
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColOutQty), (QStringList{"40", "38", "38", "38", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColDefectQty), (QStringList{"1", "3", "", "3", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColStatus),
                 (QStringList{"In Process", "In Process", "On Hold", "In Process", "In Process"}));
        // The HOLD row has no machine, terminal, comp code or link id.
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColMachine), (QStringList{"MC0", "MC1", "", "MC1", "MC2"}));
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColTerminal),
                 (QStringList{"10.0.0.1", "10.0.0.2", "", "10.0.0.2", "10.0.0.3"}));
        // Yield matches Out divided by In, for example 38/40 shows as "95.%". It is empty where
        // the step has no Out quantity.
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColYield), (QStringList{"100%", "95.%", "100%", "100%", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColCompCode), (QStringList{"TAPE3", "CODE1", "", "CODE2", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_PARTNO::ColLinkId), (QStringList{"C3", "C1", "", "C2", ""}));
        QCOMPARE(w.lvPanel->topLevelItemCount(), 2);
        QCOMPARE(w.lvPanel->topLevelItem(0)->text(2), QString("Hot lot"));
        QCOMPARE(w.msfgDefect->rows(), 4);
        // Free selection: two cells of a row are two cells, not the row.
        g->setCurrentCell(2, 3);
        g->setColSel(4);
        // With current cell (2,3) and the selection extended to column 4, exactly two cells are
        // selected.
        QCOMPARE(g->view()->selectionModel()->selectedIndexes().size(), 2);
        QCOMPARE(w.msfgRemark->rows(), 3);

        // Pop-ups, the part box still usable.
        w.show();
        // Double-clicking the defect quantity of row 2 opens the defect frame. The frame shows
        // only that step's panels, L1-1 and L1-2; the third defect row is hidden.
        support::doubleClickCell(g, 2, QY_WIP_PARTNO::ColDefectQty);
        QVERIFY(w.frameDefect->isVisible());
        QCOMPARE(shownRows(w.msfgDefect, 2), (QStringList{"L1-1", "L1-2"}));
        // While a pop-up is open, the lot box and Exit are disabled, but the part box stays
        // enabled.
        QVERIFY(!w.cboLot->isEnabled() && !w.cmdExit->isEnabled());
        QVERIFY(w.cboPartNo->isEnabled());
        support::press(w.cmdOk);
        // Double-clicking the process cell of row 1 shows only that step's remark.
        support::doubleClickCell(g, 1, QY_WIP_PARTNO::ColProcess);
        QVERIFY(w.frmRemark->isVisible());
        QCOMPARE(shownRows(w.msfgRemark, 4), QStringList{"New tape batch"});
        support::press(w.cmdRemarkOk);
        QVERIFY(w.cboLot->isEnabled());
        // Choosing another lot empties the history; the pop-up lists wait for Search.
        QVERIFY(support::pick(w.cboLot, "L2"));
        QCOMPARE(g->rows(), 1);
        QCOMPARE(w.msfgDefect->rows(), 4);
    }

    // The sheet layout is counted from H, the grid's row count with its title (6), N panels (2)
    // and D defect-list rows (4). The history title is on row 4 and the data starts on row 5. The
    // panel block starts at H+5 = 11, the defect block at H+N+8 = 16, and the remark block at
    // H+N+D+10 = 22.
    void exportOfAnLtccLot() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_PARTNO w;
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        QVERIFY(support::pick(w.cboLot, "L1"));
        support::press(w.cmdSearch);
        support::press(w.cmdExport);
        QVERIFY(xl.shown());
        const int H = 6, N = 2, D = 4;
        QCOMPARE(xl.cell(1, 1), QString("WIP info"));
        QCOMPARE(xl.cell(1, 4), QString("LTCC Lot No: L1"));
        QCOMPARE(xl.cell(2, 1), QString("Part No: PN-A"));
        QCOMPARE(xl.cell(2, 4), QString("Marking: Hot lot"));
        QCOMPARE(xl.frozenRow(), 4);
        QCOMPARE(xl.cell(4, 19), QString("Data Terminal"));
        QCOMPARE(xl.cell(5, 1), QString("L1"));
        QCOMPARE(xl.cell(H + 5, 1), QString("Panel info"));
        QCOMPARE(xl.rowTexts(H + 6), (QStringList{"Panel No", "Chips Qty", "Marking"}));
        QCOMPARE(xl.rowTexts(H + 7), (QStringList{"L1-1", "20", "Hot lot"}));
        QCOMPARE(xl.cell(H + N + 8, 1), QString("Defect info"));
        QCOMPARE(xl.cell(H + N + D + 10, 1), QString("Remark info"));
        QCOMPARE(xl.cell(H + N + D + 11, 1), QString("Lot no"));
        // The first autofit covers the history block from row 4, column 3 to row H+3 = 9, column
        // 19. The second covers everything down to row 25, the remark block's last row.
        QCOMPARE(xl.autofits(), (QList<spreadsheet::Range>{spreadsheet::Range(4, 3, H + 3, 19),
                                                           spreadsheet::Range(4, 1, H + N + D + 10 + 3, 19)}));
    }

    // A packing lot exports a lot caption with no marking cell. After the history comes only a
    // packing block of LTCC lots and packed quantities. With H = 3 and a single packed row on row
    // 10, nothing follows on row 12.
    void exportOfAPackingLot() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_PARTNO w;
        QVERIFY(support::pick(w.cboPartNo, "PK-A"));
        support::press(w.cmdSearch);
        QCOMPARE(support::gridColumn(w.Msfginfo, 2), (QStringList{"INCOMING", "40100"}));
        support::press(w.cmdExport);
        const int H = 3;
        QCOMPARE(xl.cell(1, 4), QString("Packing Lot No: PT1"));
        QVERIFY(!xl.hasCell(2, 4));
        QCOMPARE(xl.cell(H + 5, 1), QString("Packing info"));
        QCOMPARE(xl.rowTexts(H + 6), (QStringList{"LTCC Lot No", "Packed Qty"}));
        QCOMPARE(xl.rowTexts(H + 7), (QStringList{"L9", "30"}));
        QVERIFY(!xl.hasCell(H + 9, 1));
    }

    // An LTCC lot without panels is exported with an empty marking and no panel block.
    void exportOfAnLtccLotWithoutPanels() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_PARTNO w;
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        QVERIFY(support::pick(w.cboLot, "L3"));
        support::press(w.cmdSearch);
        // Lot L3 has one history row and no panels.
        QCOMPARE(w.Msfginfo->rows(), 2);
        support::press(w.cmdExport);
        // Export asks for confirmation first. With no answer queued, the export goes ahead.
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QVERIFY(xl.shown());
        QCOMPARE(xl.cell(1, 4), QString("LTCC Lot No: L3"));
        QCOMPARE(xl.cell(2, 4), QString("Marking: "));
        QCOMPARE(xl.cell(5, 1), QString("L3"));
        // Only one history row exists, so row 7 (2+5) would be the panel block, and it is empty.
        QVERIFY(!xl.hasCell(2 + 5, 1));
        QVERIFY(!shell::progressVisible());
    }

    // Reset lists the parts again with none chosen and empties the lot box, the history
    // and the panel list; the pop-up lists keep the last search's rows.
    void reset() {
        RecordingPrompt p;
        QY_WIP_PARTNO w;
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        QVERIFY(support::pick(w.cboLot, "L1"));
        support::press(w.cmdSearch);
        QCOMPARE(w.Msfginfo->rows(), 6);
        QCOMPARE(w.msfgRemark->rows(), 3);
        // A part added after the window was built shows up only because Reset reads the part list
        // again.
        db_->exec("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('PN-B', 'PJ')");
        db_->exec("INSERT INTO ltcc_master (ltcc_pn, max_chips, pn_type) VALUES ('PN-B', 20, NULL)");
        support::press(w.cmdReset);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(support::items(w.cboPartNo), (QStringList{"PK-A", "PN-A", "PN-B"}));
        QCOMPARE(w.cboPartNo->currentIndex(), -1);
        QCOMPARE(w.cboLot->count(), 0);
        QCOMPARE(w.Msfginfo->rows(), 1);
        QCOMPARE(w.lvPanel->topLevelItemCount(), 0);
        QCOMPARE(w.lblPartNo->text(), QString("LTCC Part No"));
        QCOMPARE(w.msfgRemark->rows(), 3);
        support::press(w.cmdSearch);
        // Reset leaves no part chosen, so Search again reports no data.
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
    }

    // Without parts the window says so at opening and at Reset, and keeps what it had.
    void noParts() {
        RecordingPrompt p;
        QY_WIP_PARTNO w;
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        // Every part is removed after the window has loaded its list. Reset then warns and keeps
        // the entries it already had.
        db_->exec("DELETE FROM part_info");
        support::press(w.cmdReset);
        QCOMPARE(p.texts(), QStringList{"No Part No. can be found, this function cannot be used..."});
        QCOMPARE(support::items(w.cboPartNo), (QStringList{"PK-A", "PN-A"}));
        p.clear();
        // A window built with no parts warns during construction, leaves its part box empty and
        // shows the generic "Part No" caption.
        QY_WIP_PARTNO fresh;
        QCOMPARE(p.texts(), QStringList{"No Part No. can be found, this function cannot be used..."});
        QCOMPARE(fresh.cboPartNo->count(), 0);
        QCOMPARE(fresh.lblPartNo->text(), QString("Part No"));
    }
};

// Builds the application and runs the slots. init and cleanup wrap each test.
QTEST_MAIN(TestWipPartNo)
#include "test_wip_partno.moc"
