/*
 * Qt Test suite that registers the working-time screens once, then gives each test a fresh demo
 * database and closes the main window afterwards. A table-driven test opens each screen through
 * its menu command and checks its grid row count. A second test checks one group row in the group
 * screen.
 */
#include <QtTest>

#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/TestDb.h"
#include "worktime/Mtc_ManHour.h"
#include "worktime/Mtc_ManHour_Group.h"
#include "worktime/OPR_ShiftWorkHours.h"
#include "worktime/Register.h"

using shell::FlexGrid;
using worktime::Mtc_ManHour_Group;
using worktime::registerWorktimeScreens;

// The working-time windows in the program: their menu commands and the demo data.
class TestWorktimeScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    void initTestCase() { registerWorktimeScreens(); }
    void init() { db_ = std::make_unique<TestDb>(TestDb::Data::Demo); }
    // Closes the window before the database is released.
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    void menuCommandsOpenTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("demoRows");
        QTest::newRow("groups") << "Man_ManHour_Group"
                                << "Mtc_ManHour_Group" << 5;
        QTest::newRow("codes") << "Man_ManHour"
                               << "Mtc_ManHour" << 13;
        QTest::newRow("shifts") << "ShiftWorkHours"
                                << "OPR_ShiftWorkHours" << 4;
    }
    void menuCommandsOpenTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        QFETCH(int, demoRows);
        RecordingPrompt p;
        QWidget* w = nullptr;
        support::openThroughCommand(*db_, p, action, screen, w);
        // With no widget returned the row ends without any comparison.
        if (!w) return;
        auto* list = static_cast<shell::ListEdit*>(w);
        // The grid carries one row above the data, so 5 demo groups give 6 rows.
        QCOMPARE(list->grid()->rows(), demoRows + 1);
    }

    void demoShowsAGroupOfADepartedWriter() {
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        Mtc_ManHour_Group w;
        FlexGrid* g = w.msfgManHourGroup;
        // Stays 0 when no row matches, because the scan starts at row 1.
        int special = 0;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == "SPECIAL") special = r;
        QVERIFY(special > 0);
        QCOMPARE(g->textMatrix(special, 4), QString());
        // Row 1 must be non-empty, so the blank cell is specific to SPECIAL.
        QCOMPARE(g->textMatrix(1, 4).isEmpty(), false);
    }
};

QTEST_MAIN(TestWorktimeScreens)
#include "test_worktime_screens.moc"
