// Lot history by serial number: the chip's lot history up to its defect, the marking,
// the drill-down into the master-lot history and the export.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>

#include "WipFixture.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/QY_WIP_Serial.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::wip::QY_WIP_MAST;
using shopfloor::wip::QY_WIP_Serial;
using shopfloor::wip::registerWipScreens;

// Uses the same per-test database setup and teardown as the part-number tests.
class TestWipSerial : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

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

    // Each row pairs a serial with the process and defect columns it should show. A chip's history
    // stops at the step where its defect was recorded. A good chip shows all five lot steps with
    // empty defect codes.
    void search_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QStringList>("processes");
        QTest::addColumn<QStringList>("defects");
        QTest::newRow("ends at the defect's step")
            << "SNAA00001" << QStringList{"INCOMING", "10100"} << QStringList{"", "D1"};
        QTest::newRow("a defect at the incoming step") << "SNAA00002" << QStringList{"INCOMING"} << QStringList{"D1"};
        QTest::newRow("a good chip: the whole history")
            << "SNAA00003" << QStringList{"INCOMING", "10100", "HOLD", "10100", "20100"} << QStringList(5, "");
    }
    // For every serial, the part box cannot be edited, the serial is limited to 9 characters, and
    // each row repeats master lot M1 and lot L1. The rows are numbered from 1.
    void search() {
        QFETCH(QString, serial);
        QFETCH(QStringList, processes);
        QFETCH(QStringList, defects);
        RecordingPrompt p;
        QY_WIP_Serial w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - WIP by Serial"));
        QVERIFY(!w.txtPN->isEnabled());
        QCOMPARE(w.txtSerial->maxLength(), 9);
        support::retype(w.txtSerial, serial);
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(w.txtPN->text(), QString("PN-A"));
        QCOMPARE(w.txtMarking->text(), QString("Hot lot"));
        QCOMPARE(support::gridColumn(w.msfginfo, 4), processes);
        QCOMPARE(support::gridColumn(w.msfginfo, 10), defects);
        QCOMPARE(support::gridColumn(w.msfginfo, 1), QStringList(processes.size(), "M1"));
        QCOMPARE(support::gridColumn(w.msfginfo, 2), QStringList(processes.size(), "L1"));
        QCOMPARE(w.msfginfo->textMatrix(1, 0), QString("1"));
        QCOMPARE(w.msfginfo->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        // Column 3 may merge; column 4, the process column, does not.
        QVERIFY(w.msfginfo->mergeCol(3) && !w.msfginfo->mergeCol(4));
        QVERIFY(!shell::progressVisible());
    }

    // Typed lower-case text comes out in upper case. The 9-character limit drops the trailing x,
    // and Enter runs the search. The result is three rows: the title plus the two steps up to the
    // defect.
    void notFoundAndTyping() {
        RecordingPrompt p;
        QY_WIP_Serial w;
        w.show();
        support::type(w.txtSerial, "snaa00001x");
        QCOMPARE(w.txtSerial->text(), QString("SNAA00001"));
        QTest::keyClick(w.txtSerial, Qt::Key_Return);
        QCOMPARE(w.msfginfo->rows(), 3);
        // Typing empties the result at once.
        QTest::keyClick(w.txtSerial, Qt::Key_Backspace);
        // A single Backspace clears the grid down to its title row and clears the part and marking
        // boxes.
        QCOMPARE(w.msfginfo->rows(), 1);
        QCOMPARE(w.txtPN->text(), QString());
        QCOMPARE(w.txtMarking->text(), QString());
        support::retype(w.txtSerial, "NOSERIAL");
        support::press(w.cmdSearch);
        // An unknown serial reports that no data was found and leaves only the title row.
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(w.msfginfo->rows(), 1);
    }

    // Only the Lot No column drills down, into the master-lot history.
    void drillDown() {
        RecordingPrompt p;
        QY_WIP_Serial w;
        w.show();
        support::retype(w.txtSerial, "SNAA00001");
        support::press(w.cmdSearch);
        // Double-clicking column 3 does nothing and shows no prompt.
        support::doubleClickCell(w.msfginfo, 1, 3);
        QCOMPARE(p.texts(), QStringList());
        // Answering No to the confirmation leaves the master-lot screen unopened.
        p.answers.enqueue(ui::Answer::No);
        support::doubleClickCell(w.msfginfo, 2, 2);
        QCOMPARE(p.texts(), QStringList{"Confirm to retrieve the Lot WIP history? "});
        QVERIFY(!shell::findScreen("QY_WIP_MAST"));
        p.clear();
        // With no answer queued, the drill-down opens the master-lot screen on M1 and L1. That
        // screen shows the lot's whole history: a title row and five steps, not just the chip's
        // two steps.
        support::doubleClickCell(w.msfginfo, 2, 2);
        QCOMPARE(p.texts(), QStringList{"Confirm to retrieve the Lot WIP history? "});
        auto* mast = qobject_cast<QY_WIP_MAST*>(shell::findScreen("QY_WIP_MAST"));
        QVERIFY(mast && mast->isVisible());
        QCOMPARE(mast->cboMast->currentText(), QString("M1"));
        QCOMPARE(mast->cboLot->currentText(), QString("L1"));
        QCOMPARE(mast->Msfginfo->rows(), 6);
    }

    // The serial, part and marking captions sit in columns 2, 5 and 8 of row 1. The grid title is
    // on row 3, which is frozen. Each grid column lands one sheet column to its right, so process
    // column 4 lands in column 5 and defect column 10 in column 11. Row 5 holds the defect step.
    void exportCells() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_WIP_Serial w;
        support::retype(w.txtSerial, "SNAA00001");
        support::press(w.cmdSearch);
        support::press(w.cmdExport);
        QCOMPARE(xl.cell(1, 1), QString("WIP info"));
        QCOMPARE(xl.cell(1, 2), QString("Serial No: SNAA00001"));
        QCOMPARE(xl.cell(1, 5), QString("Part No: PN-A"));
        QCOMPARE(xl.cell(1, 8), QString("Marking: Hot lot"));
        QCOMPARE(xl.cell(3, 1), QString("Seq"));
        QCOMPARE(xl.cell(3, 11), QString("Defect Code"));
        QCOMPARE(xl.cell(5, 5), QString("10100"));
        QCOMPARE(xl.cell(5, 11), QString("D1"));
        QCOMPARE(xl.frozenRow(), 3);
        QCOMPARE(xl.autofits(), QList<spreadsheet::Range>{spreadsheet::Range(3, 3, 5, 12)});
    }
};

// Builds the application and runs the serial tests, including each row of the search data.
QTEST_MAIN(TestWipSerial)
#include "test_wip_serial.moc"
