#include "shopfloor/settings/Register.h"

#include "shell/Shell.h"
#include "shopfloor/settings/OPT_CHG_Materiel.h"
#include "shopfloor/settings/Set_Comp_Link.h"

void registerSettingsScreens() {
    shell::registerScreen("Set_Comp_Link", [] { return new Set_Comp_Link; });
    shell::registerScreen("OPT_CHG_Materiel", [] { return new OPT_CHG_Materiel; });
}
