/*
 * Starts the desktop program. It prepares the process, names and versions the application,
 * installs the text-box guard, makes sure the settings file exists and prepares the three embedded
 * databases. Then every screen library registers its windows with the shell. Control passes from
 * the splash window to a login window, created on the splash's loginRequested, and from there to
 * the single main window when loggedIn fires. When the event loop ends, both shell connections are
 * released while the application object still stands.
 */
#include <QApplication>

#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/Settings.h"
#include "platform/StartUp.h"
#include "security/Register.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/DayLog.h"
#include "shell/frame/Module.h"
#include "shell/frame/frmLogin.h"
#include "shell/frame/frmMain.h"
#include "shell/frame/frmSplash.h"

// Each screen library registers its windows (and hooks) with the shell.
#include "dormitory/Register.h"
#include "personnel/Register.h"
#include "shopfloor/masterdata/Register.h"
#include "shopfloor/packing/Register.h"
#include "shopfloor/processing/Register.h"
#include "shopfloor/reports/Register.h"
#include "shopfloor/settings/Register.h"
#include "shopfloor/wip/Register.h"
#include "update/Register.h"
#include "worktime/Register.h"

namespace Module = shell::Module;
using shell::frmLogin;
using shell::frmMain;
using shell::frmSplash;
using shell::installTextBoxGuard;

int main(int argc, char** argv) {
    startup::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName("hrms");
    QApplication::setApplicationVersion("1.1.1");
    installTextBoxGuard(&app);
    // True only when the settings file had to be created, and that same flag decides below whether
    // demo data is loaded.
    const bool firstStart = settings::ensureFile();
    shell::NarrowDayLogs();

    // The embedded databases are built with their demo data on the first start only.
    db::prepareEmbeddedDatabases(
        {settings::productionConnection(), settings::testConnection(), settings::shopFloorConnection()}, firstStart);

    // All registration happens before the splash is shown, so every window exists in the shell
    // before the main window can open it.
    security::registerSecurityScreens();
    personnel::registerPersonnelScreens();
    worktime::registerWorktimeScreens();
    dormitory::registerDormitoryScreens();
    update::registerUpdateScreens();
    shopfloor::masterdata::registerMasterdataScreens();
    shopfloor::settings::registerSettingsScreens();
    shopfloor::processing::registerProcessingScreens();
    shopfloor::packing::registerPackingScreens();
    shopfloor::wip::registerWipScreens();
    shopfloor::reports::registerReportsScreens();

    // Start-up window -> login -> main window.
    auto* splash = new frmSplash;
    // Captured by reference in the lambda below; main's frame outlives app.exec(), so the pointer
    // stays valid for the whole event loop.
    frmLogin* login = nullptr;
    QObject::connect(splash, &frmSplash::loginRequested, [&login] {
        login = new frmLogin;
        // Each time the user logs in, the one shared frmMain instance is shown, brought to the
        // front and given Form_Activate.
        QObject::connect(login, &frmLogin::loggedIn, [] {
            frmMain* m = frmMain::instance();
            m->show();
            m->activateWindow();
            m->raise();
            m->Form_Activate();
        });
        login->show();
        login->activateWindow();
    });
    // The splash deletes itself when closed, so nothing here keeps or deletes it afterwards.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    const int rc = app.exec();
    // Released after exec() returns but before app is destroyed, with the production connection
    // first and the shop-floor one second.
    Module::releaseHRConn();
    Module::releaseShopFloorConn();
    return rc;
}
