#pragma once
// Every screen of the program in the main window, on the demo data, as a new user
// meets them: the commands registered, a demo database installed, prompts recorded.

#include <QtTest>
#include <memory>

#include "dormitory/Register.h"
#include "personnel/Register.h"
#include "security/Register.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/masterdata/Register.h"
#include "shopfloor/packing/Register.h"
#include "shopfloor/processing/Register.h"
#include "shopfloor/reports/Register.h"
#include "shopfloor/settings/Register.h"
#include "shopfloor/wip/Register.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"
#include "worktime/Register.h"

namespace screens {

inline void registerAll() {
    security::registerSecurityScreens();
    personnel::registerPersonnelScreens();
    worktime::registerWorktimeScreens();
    dormitory::registerDormitoryScreens();
    shopfloor::masterdata::registerMasterdataScreens();
    shopfloor::settings::registerSettingsScreens();
    shopfloor::processing::registerProcessingScreens();
    shopfloor::packing::registerPackingScreens();
    shopfloor::wip::registerWipScreens();
    shopfloor::reports::registerReportsScreens();
}

// Every working screen (the windows that live in the main window).
inline QStringList allScreens() { return shell::registeredScreens(); }

struct Fixture {
    TestDb db{TestDb::Data::Demo};
    RecordingPrompt prompt;
    Fixture() {
        db.useForLogin();
        db.installAsHRConn("SYSADMIN", "SYSADMIN", "System Administrator");
        shell::frmMain::instance()->show();
    }
    ~Fixture() { support::closeMainWindow(); }
};

}  // namespace screens
