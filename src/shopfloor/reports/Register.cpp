#include "shopfloor/reports/Register.h"

#include "shell/Shell.h"
#include "shopfloor/reports/QY_WIP_QUEUE.h"

void registerReportsScreens() {
    shell::registerScreen("QY_WIP_QUEUE", [] { return new QY_WIP_QUEUE; });
}
