// The dormitory windows in the program: the main window's commands open them after the
// permission check, under their menu, on the demo data.

#include <QAction>
#include <QMenu>
#include <QtTest>

#include "dormitory/Register.h"
#include "shell/frame/frmMain.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

using dormitory::registerDormitoryScreens;
using shell::frmMain;

// Checks, for each dormitory command, that running it from the main window gives a window with the
// expected caption, and that the command's action sits in the expected menu.
class TestDormitoryCommands : public QObject {
    Q_OBJECT

private slots:
    // Registration runs once, before the first row, so every data row finds the dormitory screens
    // already known to the main window.
    void initTestCase() { registerDormitoryScreens(); }
    // Closing the main window after each row keeps one row's windows and menus from carrying over
    // into the next row.
    void cleanup() { support::closeMainWindow(); }

    // Each row gives the action name, the screen it should open, the exact window title and the
    // object name of the menu that must hold the action. Titles with Chinese text are built with
    // fromUtf8 so they compare equal to the window's title.
    void commandsOpenTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menu");
        QTest::newRow("import power") << "OPR_ImportPower"
                                      << "OPT_Import_Power"
                                      << QString::fromUtf8("Operation - 2009-11月宿舍水电抄表记录") << "KTS_OPERATION";
        QTest::newRow("by period name") << "OPT_DMbyPeriodName"
                                        << "OPT_DeductMoney_byPeriodName"
                                        << QString::fromUtf8("Operation - 雇员住宿登记操作按期间") << "KTS_OPERATION";
        QTest::newRow("deduct money room")
            << "OPT_DeductMoneyRoombyOperator"
            << "OPT_DeductMoney_Room" << QString::fromUtf8("Operation - 员工住宿扣钱登记操作") << "KTS_OPERATION";
        QTest::newRow("change room") << "QY_ChangeRoom"
                                     << "QY_Change_Room"
                                     << "Enquiry - Room Changing Information"
                                     << "KTS_ENQUIRY";
        QTest::newRow("deduct money enquiry")
            << "QY_DeductMoney"
            << "QY_Drduct_Money_Room" << QString::fromUtf8("Enquiry - 员工住宿扣钱登记查询") << "KTS_ENQUIRY";
        QTest::newRow("deduct money report") << "QY_DeductMoneyOperators"
                                             << "QY_Deduct_Money"
                                             << "Enquiry - Room Deduct Money by Operators"
                                             << "KTS_ENQUIRY";
    }

    void commandsOpenTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QString, menu);
        // Demo data gives the opened screen rows to load, and the RecordingPrompt records any
        // message box instead of showing it.
        TestDb demo(TestDb::Data::Demo);
        RecordingPrompt prompt;
        QWidget* w = nullptr;
        // openThroughCommand sets w through its reference parameter, so a null w afterwards means
        // the command opened nothing.
        support::openThroughCommand(demo, prompt, action, screen, w);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        // The action is looked up under the same name the command was run by, so a command that
        // opens its window but is missing from the named menu still fails here.
        QVERIFY(frmMain::instance()->menuNamed(menu)->actions().contains(frmMain::instance()->action(action)));
    }
};

QTEST_MAIN(TestDormitoryCommands)
#include "test_dormitory_commands.moc"
