#include "shopfloor/settings/Register.h"

#include "shell/Shell.h"

void registerSettingsScreens() {}
