/*
 * Checks a menu command's permission gate twice on the same action. As a user whose group has no
 * grant, it expects exactly the refusal text and no screen. As ADMIN, it expects no message and a
 * screen found under its name. closeMainWindow deletes the main window if one exists and resets
 * the module's state.
 */
#include "support/MenuCommand.h"

#include <QAction>
#include <QtTest>

#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using shell::frmMain;

namespace support {

void openThroughCommand(TestDb& db, RecordingPrompt& prompt, const QString& action, const QString& screen,
                        QWidget*& opened) {
    // Set first so that a failing QVERIFY or QCOMPARE, which returns early, leaves it null.
    opened = nullptr;
    QVERIFY(shell::hasScreen(screen));

    db.installAsHRConn("LEE", "PROD", "Lee Wai Man");
    QAction* a = frmMain::instance()->action(action);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(prompt.texts(), QStringList{"You are not allowed to access this function"});
    QVERIFY(!shell::findScreen(screen));

    Module::CurrentUserID = "ADMIN";
    Module::CurrentUserGroup = "ADMIN";
    // Without this, the check on messages below would still see the refusal from the first
    // trigger.
    prompt.clear();
    a->trigger();
    QVERIFY(prompt.messages.isEmpty());
    QWidget* w = shell::findScreen(screen);
    QVERIFY(w);
    QCOMPARE(w->objectName(), screen);
    opened = w;
}

void closeMainWindow() {
    if (frmMain::exists()) delete frmMain::instance();
    Module::resetState();
}

}  // namespace support
