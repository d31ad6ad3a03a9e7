#include "shopfloor/reports/Register.h"

#include "shell/Shell.h"

void registerReportsScreens() {}
