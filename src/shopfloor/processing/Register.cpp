#include "shopfloor/processing/Register.h"

#include "shell/Shell.h"
#include "shopfloor/processing/Set_Hold.h"
#include "shopfloor/processing/Set_Release.h"

void registerProcessingScreens() {
    shell::registerScreen("Set_Hold", [] { return new Set_Hold; });
    shell::registerScreen("Set_Release", [] { return new Set_Release; });
}
