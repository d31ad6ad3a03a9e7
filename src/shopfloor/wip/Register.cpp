#include "shopfloor/wip/Register.h"

#include "shell/Shell.h"

void registerWipScreens() {}
