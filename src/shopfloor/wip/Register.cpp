#include "shopfloor/wip/Register.h"

#include "shell/Shell.h"
#include "shopfloor/wip/QY_PROCWIP_CHART.h"

void registerWipScreens() {
    shell::registerScreen("QY_PROCWIP_CHART", [] { return new QY_PROCWIP_CHART; });
}
