/*
 * Registers the six working-time windows with the shell by name. Each name is spelled exactly as
 * its class.
 */
#include "worktime/Register.h"

#include "shell/frame/Shell.h"
#include "worktime/Mtc_ManHour.h"
#include "worktime/Mtc_ManHour_Group.h"
#include "worktime/OPR_ShiftWorkHours.h"
#include "worktime/QY_AnnualLeave_Summary.h"
#include "worktime/QY_LEAVE_BYYEAR.h"
#include "worktime/QY_TURN_OUT_FOR_SUM_WORKTIME.h"

namespace worktime {

void registerWorktimeScreens() {
    // Each factory builds a new window with no parent every time it runs.
    shell::registerScreen(QStringLiteral("Mtc_ManHour_Group"), [] { return new Mtc_ManHour_Group; });
    shell::registerScreen(QStringLiteral("Mtc_ManHour"), [] { return new Mtc_ManHour; });
    shell::registerScreen(QStringLiteral("OPR_ShiftWorkHours"), [] { return new OPR_ShiftWorkHours; });
    shell::registerScreen(QStringLiteral("QY_TURN_OUT_FOR_SUM_WORKTIME"),
                          [] { return new QY_TURN_OUT_FOR_SUM_WORKTIME; });
    shell::registerScreen(QStringLiteral("QY_AnnualLeave_Summary"), [] { return new QY_AnnualLeave_Summary; });
    shell::registerScreen(QStringLiteral("QY_LEAVE_BYYEAR"), [] { return new QY_LEAVE_BYYEAR; });
}

}  // namespace worktime
