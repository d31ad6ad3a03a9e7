#include "shopfloor/wip/Register.h"

#include "shell/Shell.h"
#include "shopfloor/wip/QY_PROCWIP_CHART.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/QY_WIP_PARTNO.h"

void registerWipScreens() {
    shell::registerScreen("QY_WIP_MAST", [] { return new QY_WIP_MAST; });
    shell::registerScreen("QY_WIP_PARTNO", [] { return new QY_WIP_PARTNO; });
    // No command of its own: the process loading analysis's View Chart shows it.
    shell::registerScreen("QY_PROCWIP_CHART", [] { return new QY_PROCWIP_CHART; });
}
