#include <QApplication>

#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/Settings.h"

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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("hrms");
    QApplication::setApplicationVersion("1.1.1");
    settings::ensureFile();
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
    return 0;
}
