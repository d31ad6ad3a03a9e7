// The route, queue-time and usage-control windows in the program: the main window's
// commands open them after the permission check, once each, on the demo data; and
// the demo data gives them something to show.

#include "SettingsKit.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/settings/Register.h"
#include "shopfloor/settings/Set_DT200.h"
#include "shopfloor/settings/Set_Proc_Remind.h"
#include "shopfloor/settings/Set_Proc_Seq.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"

using shell::frmMain;
using shopfloor::settings::registerSettingsScreens;
using shopfloor::settings::Set_DT200;
using shopfloor::settings::Set_Proc_Remind;
using shopfloor::settings::Set_Proc_Seq;

// Every test function, and every data row of a data-driven one, gets a fresh demo database from
// init(), so the route and usage rows written in demoUserDefinesARoute are gone before the next
// test reads the demo data.
class TestSettingsCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    // Registers the settings screens once for the whole run, before any test builds one or opens
    // one through a main-window command.
    void initTestCase() { registerSettingsScreens(); }
    void init() { db_ = std::make_unique<TestDb>(TestDb::Data::Demo); }
    // The main window is closed before the database is released, so no window opened through a
    // command outlives the connection it was built on.
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    // Each row pairs a main-window command name, the screen name that shell::findScreen looks up,
    // and the caption the opened window must carry.
    void commandsOpenTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("routes") << "CMD_SET_PROC_SEQ"
                                << "Set_Proc_Seq"
                                << "Setting - Process Sequence";
        QTest::newRow("queue times") << "CMD_SET_PROC_REMIND"
                                     << "Set_Proc_Remind"
                                     << "Setting - Process Queue time";
        QTest::newRow("usage control") << "CMD_SET_DT200"
                                       << "Set_DT200"
                                       << "Setting - Usage control";
    }

    void commandsOpenTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        RecordingPrompt p;
        QWidget* w = nullptr;
        // Opens the screen through the named command, which includes the permission check, and
        // hands the opened widget back through w.
        support::openThroughCommand(*db_, p, action, screen, w);
        // A null w ends this row early, and no further checks run for it.
        if (!w) return;
        QCOMPARE(w->windowTitle(), caption);
        // Triggering the same command a second time must not build a second window: findScreen
        // still returns the widget from the first opening.
        frmMain::instance()->action(action)->trigger();
        QCOMPARE(shell::findScreen(screen), w);
        support::press(w, "cmdExit");
        // QTRY_VERIFY re-checks until its timeout, so a close that completes later in the event
        // loop still passes.
        QTRY_VERIFY(!shell::findScreen(screen));
    }

    // The demo routes with their reminders and serial-number step, as the windows show them.
    void demoRoutesAndReminders() {
        // Signs in as the administrator before any window is built, as every window test in this
        // file does.
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        Set_Proc_Seq seq;
        seq.show();
        QVERIFY(support::pick(seq.cboProject, "FILTER"));
        QVERIFY(support::pick(seq.cboItemName, "LF2012-A100"));
        // Each item reads sequence|process id|name, so the lotted part's route has five steps in
        // order.
        QCOMPARE(support::items(seq.lvSelectedProcess),
                 (QStringList{"1|10100|PRINTING", "2|10200|LAMINATION", "3|20100|SINTERING", "4|30100|LASER MARKING",
                              "5|40100|FINAL QA"}));

        Set_Proc_Remind remind;
        remind.show();
        QVERIFY(support::pick(remind.cboProject, "FILTER"));
        QVERIFY(support::pick(remind.cboItemName, "LF2012-A100"));
        // Six rows are the header row plus one per process of the five-step route.
        QCOMPARE(remind.msfgData->rows(), 6);
        // Row 3, the third process, carries the mark in column 0, and its columns 4 and 5 join as
        // 4/30; row 1, the first process, carries no mark.
        QCOMPARE(remind.msfgData->textMatrix(3, 0), QString("P"));
        QCOMPARE(remind.msfgData->textMatrix(3, 4) + "/" + remind.msfgData->textMatrix(3, 5), QString("4/30"));
        QCOMPARE(remind.msfgData->textMatrix(1, 0), QString());
        // Lots of the part, where the demo holds them, lock its route; nothing else shows.
        for (const QString& t : p.texts()) QVERIFY2(t.startsWith("This Part No. cannot be modified, "), qPrintable(t));

        // A reminder never starts before its queue time does.
        QCOMPARE(db_->scalar("SELECT count(*) FROM proc_seq WHERE send_msg = 1 AND remind_time > std_queue_time * 60")
                     .toInt(),
                 0);
        // At least three reminders are switched on, so the zero count above means something rather
        // than holding only because no reminder is active; e.g. a std_queue_time of 4 allows any
        // remind_time up to 240.
        QVERIFY(db_->scalar("SELECT count(*) FROM proc_seq WHERE send_msg = 1").toInt() >= 3);
    }

    // A demo user defines a route for the part without lots, switches on a reminder
    // and gives a process a machine and an operator.
    void demoUserDefinesARoute() {
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        Set_Proc_Seq seq;
        seq.show();
        QVERIFY(support::pick(seq.cboProject, "COUPLER"));
        QVERIFY(support::pick(seq.cboItemName, "LC1608-E500"));
        // Unlike the lotted part, this part raises no lock message on selection, and RouteLocked
        // stays false.
        QCOMPARE(p.texts(), QStringList());
        QVERIFY(!seq.RouteLocked);
        // The result shows that each move takes the item out of lvProcess, so item 0 is a
        // different process on each pass: PRINTING first, then LAMINATION.
        for (int i = 0; i < 2; ++i) {
            support::clickItem(seq.lvProcess, 0);
            support::press(&seq, "cmdRight");
        }
        support::press(&seq, "cmdSave");
        QCOMPARE(p.lastText(), QString("Process Flow Sequence is saved successfully"));
        QCOMPARE(support::items(seq.lvSelectedProcess), (QStringList{"1|10100|PRINTING", "2|10200|LAMINATION"}));

        Set_Proc_Remind remind;
        remind.show();
        // Gives the reminder window focus before the mouse events are sent to its grid.
        remind.activateWindow();
        QVERIFY(support::pick(remind.cboProject, "COUPLER"));
        QVERIFY(support::pick(remind.cboItemName, "LC1608-E500"));
        // The double-click on column 0 of the first process switches its reminder on, as the later
        // send_msg = 1 query shows; the separate release at the same cell centre ends the press
        // sequence on the viewport.
        support::doubleClickCell(remind.msfgData, 1, 0);
        QTest::mouseRelease(remind.msfgData->view()->viewport(), Qt::LeftButton, {},
                            support::cellCentre(remind.msfgData, 1, 0));
        // Column 4 of the same row takes the queue time typed into txtValue; the saved value reads
        // back as 6.
        support::clickCell(remind.msfgData, 1, 4);
        support::type(remind.txtValue, "6");
        support::press(&remind, "cmdSave");
        // Only this part's newly marked row has send_msg = 1, so scalar returns that row's
        // std_queue_time.
        QCOMPARE(db_->scalar("SELECT std_queue_time FROM proc_seq WHERE ltcc_pn = 'LC1608-E500' AND send_msg = 1")
                     .toDouble(),
                 6.0);

        Set_DT200 usage;
        usage.show();
        support::press(&usage, "cmdNew");
        QVERIFY(support::pick(usage.cboProc, "10100"));
        QVERIFY(support::pick(usage.cboMC, "PRN-002"));
        // operatorItem builds the padded id-plus-name text the operator list shows, so the pick
        // matches an existing entry.
        QVERIFY(support::pick(usage.cboOperator, Set_DT200::operatorItem("WONG", "Wong Siu Ling")));
        QVERIFY(support::pick(usage.cboGW21, "192.168.10.21"));
        support::press(&usage, "cmdSave");
        QCOMPARE(db_->scalar("SELECT count(*) FROM equip_list WHERE proc_id = '10100' AND mc_id = 'PRN-002' AND "
                             "operator = 'WONG'")
                     .toInt(),
                 1);
        // Only the two Save presses on the route and usage windows produce a confirm-and-success
        // pair; the reminder save adds no text.
        QCOMPARE(p.texts(), (QStringList{"Confirm to Save?", "Process Flow Sequence is saved successfully",
                                         "Confirm to Save?", "Save successfully"}));
    }

    // Every process of a demo route has a machine and an operator, each row naming
    // known master data.
    void demoUsageCoversEveryRouteProcess() {
        // Any process that appears in any route must have at least one equip_list row.
        QCOMPARE(db_->scalar("SELECT count(DISTINCT proc_id) FROM proc_seq WHERE proc_id NOT IN "
                             "(SELECT proc_id FROM equip_list)")
                     .toInt(),
                 0);
        // Counts equip_list rows whose machine, gateway or operator is missing from its master
        // table; any such orphan fails the test.
        QCOMPARE(db_->scalar("SELECT count(*) FROM equip_list e WHERE NOT EXISTS (SELECT 1 FROM mc_master m WHERE "
                             "m.mc_id = e.mc_id) OR NOT EXISTS (SELECT 1 FROM dt200_info d WHERE d.gw21_ip = "
                             "e.gw21_ip) OR NOT EXISTS (SELECT 1 FROM user_list u WHERE u.user_id = e.operator)")
                     .toInt(),
                 0);
        // The serial-number step of the LTCC part is the route's fourth.
        const db::Session s(db_->conn(), db::Side::ShopFloor);
        // lastRouteProcess returns 40100, the fifth entry of the route listed in
        // demoRoutesAndReminders, while the SN process type sits on step 4.
        QCOMPARE(shopfloor::common::lastRouteProcess(s, "LF2012-A100"), QString("40100"));
        QCOMPARE(db_->scalar("SELECT p.proc_type FROM proc_seq s JOIN proc_list p ON p.proc_id = s.proc_id "
                             "WHERE s.ltcc_pn = 'LF2012-A100' AND s.proc_seq = 4")
                     .toString(),
                 QString("SN"));

        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        Set_DT200 usage;
        usage.show();
        // More than ten rows, header included, shows that the demo data fills the list.
        QVERIFY(usage.msfgData->rows() > 10);
        // mid(1, 4) skips the blank column 0 and takes process, machine, operator name and
        // terminal; column 3 shows the user's name, not the id.
        QCOMPARE(support::gridRow(support::grid(&usage), 1).mid(1, 4),
                 (QStringList{"10100", "PRN-001", "Administrator", "192.168.10.21"}));
        QCOMPARE(p.texts(), QStringList());
    }
};

QTEST_MAIN(TestSettingsCommands)
#include "test_settings_commands.moc"
