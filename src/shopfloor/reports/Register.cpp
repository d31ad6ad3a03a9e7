#include "shopfloor/reports/Register.h"

#include "shell/Shell.h"
#include "shopfloor/reports/QY_PROCYIELD_CHART.h"
#include "shopfloor/reports/QY_PROC_OUTPUT.h"
#include "shopfloor/reports/QY_PROC_YIELD.h"
#include "shopfloor/reports/QY_WIP_QUEUE.h"

void registerReportsScreens() {
    shell::registerScreen("QY_WIP_QUEUE", [] { return new QY_WIP_QUEUE; });
    shell::registerScreen("QY_PROC_OUTPUT", [] { return new QY_PROC_OUTPUT; });
    shell::registerScreen("QY_PROC_YIELD", [] { return new QY_PROC_YIELD; });
    shell::registerScreen("QY_PROCYIELD_CHART", [] { return new QY_PROCYIELD_CHART; });
}
