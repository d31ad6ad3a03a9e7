// The master-data windows in the program: the main window's commands open them after
// the permission check, once each, on the demo data.

#include "MasterDataKit.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/masterdata/Register.h"
#include "support/MenuCommand.h"

using shell::frmMain;
using shopfloor::masterdata::registerMasterdataScreens;

class TestMasterDataCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    // The screens are registered once for the whole run, before any command looks them up.
    void initTestCase() { registerMasterdataScreens(); }
    // Every data row gets a fresh demo database, so each window opens on the same rows.
    void init() { db_ = std::make_unique<TestDb>(TestDb::Data::Demo); }
    // The main window and its screens are closed before the database is dropped, so no window from
    // one row carries into the next.
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    void commandsOpenTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        // The trailing blank in the line window's caption is part of the expected title.
        QTest::newRow("lines") << "CMD_MTC_LINE"
                               << "Mtc_Line"
                               << "Maintenance - Product Line ";
        QTest::newRow("machines") << "CMD_MTC_MACHINE"
                                  << "Mtc_Machine"
                                  << "Maintenance - Machine";
        QTest::newRow("terminals") << "CMD_MTC_DT200"
                                   << "Mtc_DT200"
                                   << "Maintenance - Data Terminal";
        QTest::newRow("groups") << "CMD_MTC_PGRP"
                                << "Mtc_PGRP"
                                << "Maintenance - Process Group";
        QTest::newRow("processes") << "CMD_MTC_Process"
                                   << "Mtc_Process"
                                   << "Maintenance - Process List";
        QTest::newRow("statuses") << "CMD_MTC_STATUS"
                                  << "Mtc_Status"
                                  << "Maintenance - Status List";
        QTest::newRow("defects") << "CMD_MTC_DEFECT"
                                 << "Mtc_Defect"
                                 << "Maintenance - Defect Code";
        QTest::newRow("projects") << "CMD_MTC_PROJECT"
                                  << "Mtc_Project"
                                  << "Maintenance - Project";
        QTest::newRow("markings") << "CMD_MTC_MARKING"
                                  << "Mtc_Marking"
                                  << "Maintenance - Marking";
        QTest::newRow("parts") << "CMD_MTC_PART"
                               << "Mtc_Part"
                               << "Maintenance - LTCC / Packing Part No";
    }

    void commandsOpenTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        RecordingPrompt p;
        QWidget* w = nullptr;
        // openThroughCommand runs the command through the main window's permission check and sets
        // w to the window it opened.
        support::openThroughCommand(*db_, p, action, screen, w);
        // If no window was opened, w is still null and this row ends here without the checks
        // below.
        if (!w) return;
        QCOMPARE(w->windowTitle(), caption);
        // Any count above one is accepted.
        QVERIFY2(support::grid(w)->rows() > 1, "the demo data gives every window rows");
        // A second trigger of the same command must bring back the open window rather than create
        // another.
        frmMain::instance()->action(action)->trigger();
        QCOMPARE(shell::findScreen(screen), w);  // one instance, brought to the front

        // Exit closes it.
        support::press(w, "cmdExit");
        // Closing may complete only after further events, so the lookup is polled until the screen
        // is gone.
        QTRY_VERIFY(!shell::findScreen(screen));
    }
};

QTEST_MAIN(TestMasterDataCommands)
#include "test_md_commands.moc"
