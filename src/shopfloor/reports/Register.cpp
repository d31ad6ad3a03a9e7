/*
 * Maps each report screen name to a factory the shell calls to build that window, so the shell can
 * open any of these windows by name once this has run.
 */
#include "shopfloor/reports/Register.h"

#include "shell/frame/Shell.h"
#include "shopfloor/reports/QY_PROCOUTPUT_CHART.h"
#include "shopfloor/reports/QY_PROCYIELD_CHART.h"
#include "shopfloor/reports/QY_PROC_OUTPUT.h"
#include "shopfloor/reports/QY_PROC_YIELD.h"
#include "shopfloor/reports/QY_WIP_QUEUE.h"

namespace shopfloor::reports {

void registerReportsScreens() {
    // Each lambda makes a new window every time the shell calls it.
    shell::registerScreen("QY_WIP_QUEUE", [] { return new QY_WIP_QUEUE; });
    shell::registerScreen("QY_PROC_OUTPUT", [] { return new QY_PROC_OUTPUT; });
    shell::registerScreen("QY_PROC_YIELD", [] { return new QY_PROC_YIELD; });
    shell::registerScreen("QY_PROCYIELD_CHART", [] { return new QY_PROCYIELD_CHART; });
    // Also the man-hour summary's chart window.
    shell::registerScreen("QY_PROCOUTPUT_CHART", [] { return new QY_PROCOUTPUT_CHART; });
}

}  // namespace shopfloor::reports
