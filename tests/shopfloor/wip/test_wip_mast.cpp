// Lot history by master lot: its lists and period, the history rows of a lot with a hold
// and rework, the mended heading, lookups and Reset, the pop-ups and the export blocks.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include "WipFixture.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/HistoryPopup.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::twipsToPixels;
using shopfloor::wip::QY_WIP_MAST;
using shopfloor::wip::registerWipScreens;

namespace {

QStringList shownRows(FlexGrid* g, int c) {
    QStringList texts;
    for (int r = 1; r < g->rows(); ++r)
        if (g->rowHeight(r) != 0) texts << g->textMatrix(r, c);
    return texts;
}

}  // namespace

class TestWipMast : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

    // The window searched on one lot of M1, as a user gets there.
    void searchLot(QY_WIP_MAST& w, const QString& master, const QString& lot) {
        QVERIFY(support::pick(w.cboMast, master));
        QVERIFY(support::pick(w.cboLot, lot));
        support::press(w.cmdSearch);
    }

private slots:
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

    void opens() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - WIP Information by Master Lot"));
        QCOMPARE(support::items(w.cboMast), (QStringList{"", "M1", "M3"}));
        QCOMPARE(w.cboMast->currentText(), QString());
        QVERIFY(!w.chkInDate->isChecked());
        QVERIFY(!w.dtpFr->isEnabled());
        QVERIFY(!w.dtpTo->isEnabled());
        QVERIFY(!w.frameDefect->isVisibleTo(&w));
        QVERIFY(!w.frmRemark->isVisibleTo(&w));
        // Seven production days that end at 06:59:59 of the database's date.
        const QDate today = db_->personnel().query("SELECT " + db_->conn().dialect().now()).dateTime(0).date();
        QCOMPARE(w.dtpTo->dateTime(), QDateTime(today, QTime(6, 59, 59)));
        QCOMPARE(w.dtpFr->dateTime(), QDateTime(today.addDays(-7), QTime(7, 0, 0)));
        QCOMPARE(w.Msfginfo->cols(), 19);
        QCOMPARE(w.Msfginfo->textMatrix(0, 0), QString("Lot No"));
        QCOMPARE(w.Msfginfo->textMatrix(0, 7), QString("Material Change Code"));
        QCOMPARE(w.Msfginfo->colWidth(17), 0);
        QCOMPARE(w.Msfginfo->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        for (int c = 0; c < 19; ++c) QCOMPARE(w.Msfginfo->mergeCol(c), c == 0 || c == 14 || c == 15 || c == 16);
        QVERIFY(w.msfgDefect->mergeCol(2) && !w.msfgDefect->mergeCol(3));
        QCOMPARE(w.msfgRemark->colWidth(9), 0);
        QCOMPARE(p.texts(), QStringList());
    }

    void lotLists() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        QVERIFY(support::pick(w.cboMast, "M1"));
        QCOMPARE(support::items(w.cboLot), (QStringList{"<ALL>", "L1", "L2"}));
        QCOMPARE(w.cboLot->currentText(), QString("<ALL>"));
        // The blank entry: every lot with an incoming row that names a master lot, in
        // incoming order, without "<ALL>".
        QVERIFY(support::pick(w.cboMast, ""));
        QCOMPARE(support::items(w.cboLot), (QStringList{"", "L1", "L2", "L3"}));
        QCOMPARE(w.cboLot->currentIndex(), -1);
        // A master lot that lot_master does not know keeps the lot list.
        QVERIFY(support::pick(w.cboMast, "M3"));
        QCOMPARE(p.texts(), QStringList{"Lot No cannot be found in this Master Lot"});
        QCOMPARE(support::items(w.cboLot), (QStringList{"", "L1", "L2", "L3"}));
    }

    // Callers that write a list's text by selecting its entry run the lists' Clicks too.
    void listsWrittenByCode() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        w.cboMast->setCurrentIndex(w.cboMast->findText("M1"));
        QCOMPARE(support::items(w.cboLot), (QStringList{"<ALL>", "L1", "L2"}));
        w.cboLot->setCurrentIndex(w.cboLot->findText("L2"));
        support::press(w.cmdSearch);
        QCOMPARE(support::gridColumn(w.Msfginfo, 0), (QStringList{"L2", "L2"}));
        // Choosing the lot again clears the result, as a user's choice does.
        QCoreApplication::processEvents();
        QVERIFY(support::pick(w.cboLot, "L2"));
        QCOMPARE(w.Msfginfo->rows(), 1);
        QCOMPARE(p.texts(), QStringList());
    }

    void searchMessages() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList{"WIP information cannot be found"});
        QVERIFY(support::pick(w.cboMast, ""));
        p.clear();
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList{"Please choose a Master Lot or Lot No."});
        QCOMPARE(w.Msfginfo->rows(), 1);
    }

    // A lot with a hold and rework: every step in step order with its yield, defect
    // total, material change (by process id, so the incoming step finds its own) and
    // remark marks (the incoming step's too).
    void historyOfOneLot() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        searchLot(w, "M1", "L1");
        QCOMPARE(p.texts(), QStringList());
        FlexGrid* g = w.Msfginfo;
        QCOMPARE(g->textMatrix(0, 0), QString("LTCC Lot"));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColLot), QStringList(5, "L1"));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColSeq), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColProcess),
                 (QStringList{"#INCOMING", "#10100", "HOLD", "#10100", "20100"}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColNgQty), (QStringList{"1", "3", "", "3", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColYield), (QStringList{"100%", "95.%", "100%", "100%", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColStatus),
                 (QStringList{"In Process", "In Process", "On Hold", "In Process", "In Process"}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColOperator),
                 (QStringList{"Operator One", "Operator One", "Quality One", "", "Operator One"}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColCompCode), (QStringList{"TAPE3", "CODE1", "", "CODE2", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColChgUser),
                 (QStringList{"Operator One", "Operator One", "", "", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColVendor), (QStringList{"V3", "V1", "", "V2", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColCompId), (QStringList{"C3", "C1", "", "C2", ""}));
        QCOMPARE(support::gridColumn(g, QY_WIP_MAST::ColOutQty), (QStringList{"40", "38", "38", "38", ""}));
        QVERIFY(!g->textMatrix(2, QY_WIP_MAST::ColInTime).isEmpty());
        QVERIFY(g->textMatrix(5, QY_WIP_MAST::ColOutTime).isEmpty());
        QCOMPARE(w.lvPanel->topLevelItemCount(), 2);
        QCOMPARE(w.lvPanel->topLevelItem(0)->text(0), QString("L1-1"));
        QCOMPARE(w.lvPanel->topLevelItem(0)->text(4), QString("Hot lot"));
        QCOMPARE(w.txtPN->text(), QString("PN-A"));
        QCOMPARE(w.txtMarking->text(), QString("Hot lot"));
        QCOMPARE(support::gridColumn(w.msfgDefect, 1), (QStringList{"INCOMING", "10100", "10100"}));
        QCOMPARE(support::gridColumn(w.msfgRemark, 2), (QStringList{"INCOMING", "10100"}));
        QCOMPARE(support::gridColumn(w.msfgRemark, 3), (QStringList{"", "QA process"}));
        QCOMPARE(support::gridColumn(w.msfgRemark, 10), (QStringList{"Operator One", "Quality One"}));
        QVERIFY(!shell::progressVisible());
    }

    void historyOfAllLots() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        searchLot(w, "M1", "<ALL>");
        QCOMPARE(support::gridColumn(w.Msfginfo, 0), (QStringList{"L1", "L1", "L1", "L1", "L1", "L2", "L2"}));
        QCOMPARE(w.lvPanel->topLevelItemCount(), 3);
        // Free selection: two cells of a row are two cells, not the row.
        w.Msfginfo->setCurrentCell(2, 3);
        w.Msfginfo->setColSel(4);
        QCOMPARE(w.Msfginfo->view()->selectionModel()->selectedIndexes().size(), 2);
        QCOMPARE(w.msfgDefect->rows(), 4);
        QCOMPARE(support::gridColumn(w.msfgRemark, 1), (QStringList{"L1", "L1", "L2"}));
        QCOMPARE(w.txtMarking->text(), QString());
    }

    // The heading follows the part's type: an LTCC lot whose first panel has no marking
    // is still an LTCC lot; a packing lot gets the packing layout.
    void headingByPartType() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        searchLot(w, "M1", "L2");
        QCOMPARE(w.lvPanel->topLevelItem(0)->text(4), QString());
        QCOMPARE(w.Msfginfo->textMatrix(0, 0), QString("LTCC Lot"));

        w.ClearResult();
        w.sRetrydata("PT1");
        QCOMPARE(w.Msfginfo->textMatrix(0, 0), QString("Packing Lot"));
        QCOMPARE(w.lvPanel->headerItem()->text(0), QString("Packing Lot"));
        QCOMPARE(w.lvPanel->topLevelItem(0)->text(1), QString("L9"));
        QCOMPARE(w.lvPanel->topLevelItem(0)->text(2), QString("30"));
        QCOMPARE(w.lvPanel->topLevelItem(0)->text(3), QString("PK-A"));
        QCOMPARE(support::gridColumn(w.Msfginfo, 2), (QStringList{"INCOMING", "40100"}));
        QCOMPARE(p.texts(), QStringList());

        // The export names the lot as the heading does.
        RecordingSpreadsheet xl;
        support::press(w.cmdExport);
        QVERIFY(xl.shown());
        QVERIFY2(xl.cell(1, 4).startsWith("Packing Lot: "), qPrintable(xl.cell(1, 4)));
    }

    // A lot with neither panels nor a packing record shows its steps.
    void lotWithoutPanels() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        QVERIFY(support::pick(w.cboMast, ""));
        QVERIFY(support::pick(w.cboLot, "L3"));
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(w.lvPanel->topLevelItemCount(), 0);
        QCOMPARE(support::gridColumn(w.Msfginfo, 2), QStringList{"INCOMING"});
        QCOMPARE(w.Msfginfo->textMatrix(0, 0), QString("LTCC Lot"));
        QCOMPARE(w.txtPN->text(), QString("PN-A"));
    }

    // Reset rebuilds the master-lot list and keeps the lot list with its selection; "<ALL>"
    // still means the lots of the master lot that list was made for, defects and remarks
    // included.
    void resetKeepsTheLotList() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        QVERIFY(support::pick(w.cboMast, "M1"));
        support::press(w.cmdReset);
        QCOMPARE(w.cboMast->currentText(), QString());
        QCOMPARE(support::items(w.cboLot), (QStringList{"<ALL>", "L1", "L2"}));
        QCOMPARE(w.cboLot->currentText(), QString("<ALL>"));
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(support::gridColumn(w.Msfginfo, 0), (QStringList{"L1", "L1", "L1", "L1", "L1", "L2", "L2"}));
        QCOMPARE(w.msfgDefect->rows(), 4);
        QCOMPARE(support::gridColumn(w.msfgRemark, 1), (QStringList{"L1", "L1", "L2"}));

        // A single lot chosen before Reset is searched alone.
        QVERIFY(support::pick(w.cboLot, "L2"));
        support::press(w.cmdReset);
        QCOMPARE(w.cboLot->currentText(), QString("L2"));
        support::press(w.cmdSearch);
        QCOMPARE(support::gridColumn(w.Msfginfo, 0), (QStringList{"L2", "L2"}));
    }

    // In an "<ALL>" search a lot without panels finds the material changes of its own
    // part, not of the part of the lot loaded before it.
    void allLotsLotWithoutPanelsUsesItsOwnPart() {
        db_->exec("INSERT INTO ltcc_master (ltcc_pn, max_chips, pn_type) VALUES ('PN-B', 20, NULL)");
        db_->exec("INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status) VALUES "
                  "('L4', 'L4-1', 'M1', 'S', 'LP')");
        db_->exec("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, operator_id, "
                  "mc_id, ltcc_pn, status, master_lot) VALUES "
                  "('L4', 1, '10100', '2024-01-02 12:00:00', 10, '2024-01-02 13:00:00', 10, 'OP1', 'MC1', 'PN-B', "
                  "'LP', 'M1')");
        db_->exec("INSERT INTO component_list (comp_id, comp_code, vendor_lot_no, vendor_id) VALUES "
                  "('C4', 'CODE4', 'VL4', 'V4')");
        db_->exec("INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user) VALUES "
                  "('C4', '10100', 'PN-B', 'MC1', '2024-01-01 08:00:00', 'OP1')");
        RecordingPrompt p;
        QY_WIP_MAST w;
        searchLot(w, "M1", "<ALL>");
        FlexGrid* g = w.Msfginfo;
        const int last = g->rows() - 1;
        QCOMPARE(g->textMatrix(last, QY_WIP_MAST::ColLot), QString("L4"));
        QCOMPARE(g->textMatrix(last, QY_WIP_MAST::ColCompCode), QString("CODE4"));
        QCOMPARE(g->textMatrix(last, QY_WIP_MAST::ColCompId), QString("C4"));
        // The lot before it keeps its own part's change.
        QCOMPARE(g->textMatrix(last - 1, QY_WIP_MAST::ColCompCode), QString("CODE2"));
    }

    void period() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        // Ticking alone reloads nothing.
        support::press(w.chkInDate);
        QVERIFY(w.dtpFr->isEnabled() && w.dtpTo->isEnabled());
        QCOMPARE(support::items(w.cboMast), (QStringList{"", "M1", "M3"}));
        w.dtpFr->setDateTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        QCOMPARE(support::items(w.cboMast), (QStringList{"", "M1", "M3"}));
        w.dtpTo->setDateTime(QDateTime(QDate(2024, 1, 2), QTime(7, 10)));
        QCOMPARE(support::items(w.cboMast), (QStringList{"", "M1"}));
        // To before From moves to From; From after To moves To along.
        w.dtpTo->setDateTime(QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
        QCOMPARE(w.dtpTo->dateTime(), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        w.dtpFr->setDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
        QCOMPARE(w.dtpTo->dateTime(), QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
        // Nothing later than now.
        w.dtpFr->setDateTime(QDateTime::currentDateTime().addDays(3));
        QVERIFY(w.dtpFr->dateTime() <= QDateTime::currentDateTime());
        QCOMPARE(p.texts(), QStringList());
    }

    void popUpsShowTheRowsOfTheirLotAndProcess() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        w.show();
        searchLot(w, "M1", "<ALL>");
        FlexGrid* g = w.Msfginfo;
        // "#10100" of L1: its remark only, though L2 has one at 10100 too.
        support::doubleClickCell(g, 2, QY_WIP_MAST::ColProcess);
        QVERIFY(w.frmRemark->isVisible());
        QCOMPARE(shownRows(w.msfgRemark, 4), QStringList{"Print checked"});
        for (QWidget* c : std::initializer_list<QWidget*>{w.cmdSearch, w.cmdReset, w.cmdExport, w.cmdExit, w.cboMast,
                                                          w.cboLot, w.lvPanel, g})
            QVERIFY(!c->isEnabled());
        QVERIFY(w.chkInDate->isEnabled());
        QCOMPARE(w.frmRemark->pos(), QPoint(twipsToPixels(1400), twipsToPixels(2500)));
        support::press(w.cmdRemarkOk);
        QVERIFY(!w.frmRemark->isVisible());
        QVERIFY(g->isEnabled() && w.cmdExit->isEnabled() && w.cboMast->isEnabled());

        // NG Qty of a marked process: the "#" is dropped before matching.
        support::doubleClickCell(g, 2, QY_WIP_MAST::ColNgQty);
        QVERIFY(w.frameDefect->isVisible());
        QCOMPARE(shownRows(w.msfgDefect, 2), (QStringList{"L1-1", "L1-2"}));
        support::press(w.cmdOk);
        // The incoming step's defect, found by its displayed process.
        support::doubleClickCell(g, 1, QY_WIP_MAST::ColNgQty);
        QCOMPARE(shownRows(w.msfgDefect, 1), QStringList{"INCOMING"});
        support::press(w.cmdOk);

        // Nothing for a process without "#", an empty NG Qty or another column.
        support::doubleClickCell(g, 3, QY_WIP_MAST::ColProcess);
        support::doubleClickCell(g, 5, QY_WIP_MAST::ColNgQty);
        support::doubleClickCell(g, 2, QY_WIP_MAST::ColMachine);
        QVERIFY(!w.frmRemark->isVisible() && !w.frameDefect->isVisible());
        QVERIFY(g->isEnabled());
        QCOMPARE(p.texts(), QStringList());
    }

    void popUpDragStaysInsideOnRelease() {
        RecordingPrompt p;
        QY_WIP_MAST w;
        w.show();
        shopfloor::wip::HistoryPopup* f = w.frameDefect;
        f->open(3000, 2500);
        f->pressAt(QPointF(10, 10));
        f->moveTo(QPointF(-400, -300), Qt::LeftButton);
        QVERIFY(f->x() < 0 && f->y() < 0);
        f->release();
        QCOMPARE(f->pos(), QPoint(0, 0));
        // Only exactly the left button drags.
        f->moveTo(QPointF(300, 300), Qt::LeftButton | Qt::RightButton);
        QCOMPARE(f->pos(), QPoint(0, 0));
        f->moveTo(QPointF(5000, 5000), Qt::LeftButton);
        f->release();
        QCOMPARE(f->x(), w.Msfginfo->width() - f->width());
        QCOMPARE(f->y(), w.height() - f->height() - w.cmdOk->height());
        // Reopening puts it back at its place.
        f->open(3000, 2500);
        QCOMPARE(f->pos(), QPoint(twipsToPixels(3000), twipsToPixels(2500)));
    }

    void exportBlocks() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_MAST w;
        searchLot(w, "M1", "L1");
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QVERIFY(xl.shown());
        const int H = 6, P = 2, D = 4;
        QCOMPARE(xl.cell(1, 1), QString("WIP info"));
        QCOMPARE(xl.cell(1, 2), QString("Master Lot: M1"));
        QCOMPARE(xl.cell(1, 4), QString("LTCC Lot: L1"));
        QCOMPARE(xl.cell(2, 2), QString("LTCC Part No: PN-A"));
        QCOMPARE(xl.cell(2, 4), QString("Marking: Hot lot"));
        QVERIFY(!xl.hasCell(3, 1));
        QCOMPARE(xl.frozenRow(), 4);
        QCOMPARE(xl.cell(4, 1), QString("LTCC Lot"));
        QCOMPARE(xl.cell(4, 17), QString("Status"));
        QCOMPARE(xl.cell(5, 3), QString("#INCOMING"));
        QCOMPARE(xl.cell(6, 6), QString("95.%"));
        QVERIFY(!xl.hasCell(5, 18) && !xl.hasCell(6, 19));
        QCOMPARE(xl.cell(H + 5, 1), QString("Panel info"));
        QCOMPARE(xl.rowTexts(H + 6),
                 (QStringList{"Panel No", "Incoming Qty", "LTCC Lot No", "LTCC Part No", "Marking"}));
        QCOMPARE(xl.rowTexts(H + 7), (QStringList{"L1-1", "20", "L1", "PN-A", "Hot lot"}));
        QCOMPARE(xl.cell(H + P + 8, 1), QString("Defect info"));
        QCOMPARE(xl.rowTexts(H + P + 9), (QStringList{"Lot No.", "Process", "Panel", "Defect", "Qty"}));
        QCOMPARE(xl.rowTexts(H + P + 10), (QStringList{"L1", "INCOMING", "L1-1", "D1", "1"}));
        QCOMPARE(xl.cell(H + P + D + 10, 1), QString("Remark info"));
        // Grid column c goes to sheet column c: the empty column 0 is left out, the hidden
        // user id lands in I.
        QCOMPARE(xl.cell(H + P + D + 11, 1), QString("Lot no"));
        QCOMPARE(xl.cell(H + P + D + 11, 9), QString("User ID"));
        QCOMPARE(xl.cell(H + P + D + 13, 4), QString("Print checked"));
        QCOMPARE(xl.cell(H + P + D + 13, 9), QString("QA1"));
        QCOMPARE(xl.autofits(), (QList<spreadsheet::Range>{spreadsheet::Range(4, 3, H + 3, 17),
                                                           spreadsheet::Range(4, 1, H + P + D + 10 + 3, 19)}));
        QVERIFY(!xl.wrapText(5, 3));
    }

    // Without defects the remark block still counts the defect list's heading row.
    void exportWithoutDefects() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_MAST w;
        searchLot(w, "M1", "L2");
        support::press(w.cmdExport);
        const int H = 3, P = 1;
        QCOMPARE(xl.cell(H + P + 11, 1), QString("Remark info"));
        for (int r = H + P + 7; r <= H + P + 10; ++r) QVERIFY(xl.rowTexts(r).isEmpty());
        QCOMPARE(xl.cell(H + 7, 5), QString());
    }

    void exportOfNothing() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_MAST w;
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(p.messages.first().icon, ui::Icon::Information);
        QCOMPARE(xl.workbookCount(), 0);
    }
};

QTEST_MAIN(TestWipMast)
#include "test_wip_mast.moc"
