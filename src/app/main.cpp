#include <QApplication>

#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/Settings.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Module.h"
#include "shell/frame/frmLogin.h"
#include "shell/frame/frmMain.h"
#include "shell/frame/frmSplash.h"
#ifdef HAVE_HRMS_SECURITY
#include "security/Register.h"
#endif

// Each screen library registers its windows (and hooks) with the shell.
#ifdef HAVE_HRMS_PERSONNEL
#include "personnel/Register.h"
#endif
#ifdef HAVE_HRMS_WORKTIME
#include "worktime/Register.h"
#endif
#ifdef HAVE_HRMS_DORMITORY
#include "dormitory/Register.h"
#endif
#ifdef HAVE_HRMS_UPDATE
#include "update/Register.h"
#endif
#ifdef HAVE_HRMS_MASTERDATA
#include "shopfloor/masterdata/Register.h"
#endif
#ifdef HAVE_HRMS_SETTINGS
#include "shopfloor/settings/Register.h"
#endif
#ifdef HAVE_HRMS_PROCESSING
#include "shopfloor/processing/Register.h"
#endif
#ifdef HAVE_HRMS_PACKING
#include "shopfloor/packing/Register.h"
#endif
#ifdef HAVE_HRMS_WIP
#include "shopfloor/wip/Register.h"
#endif
#ifdef HAVE_HRMS_REPORTS
#include "shopfloor/reports/Register.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("hrms");
    QApplication::setApplicationVersion("1.1.1");
    installTextBoxGuard(&app);
    const bool firstStart = settings::ensureFile();

    // The embedded databases are built with their demo data on the first start only.
    db::prepareEmbeddedDatabases({settings::productionConnection(), settings::testConnection(),
                                  settings::shopFloorConnection()},
                                 firstStart);

#ifdef HAVE_HRMS_SECURITY
    registerSecurityScreens();
#endif
#ifdef HAVE_HRMS_PERSONNEL
    registerPersonnelScreens();
#endif
#ifdef HAVE_HRMS_WORKTIME
    registerWorktimeScreens();
#endif
#ifdef HAVE_HRMS_DORMITORY
    registerDormitoryScreens();
#endif
#ifdef HAVE_HRMS_UPDATE
    registerUpdateScreens();
#endif
#ifdef HAVE_HRMS_MASTERDATA
    registerMasterdataScreens();
#endif
#ifdef HAVE_HRMS_SETTINGS
    registerSettingsScreens();
#endif
#ifdef HAVE_HRMS_PROCESSING
    registerProcessingScreens();
#endif
#ifdef HAVE_HRMS_PACKING
    registerPackingScreens();
#endif
#ifdef HAVE_HRMS_WIP
    registerWipScreens();
#endif
#ifdef HAVE_HRMS_REPORTS
    registerReportsScreens();
#endif

    // Start-up window -> login -> main window.
    auto* splash = new frmSplash;
    frmLogin* login = nullptr;
    QObject::connect(splash, &frmSplash::loginRequested, [&login] {
        login = new frmLogin;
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
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    const int rc = app.exec();
    Module::releaseHRConn();
    Module::releaseShopFloorConn();
    return rc;
}
