/*
 * Maps each settings window name to a factory, so the shell can create these windows by name.
 */
#include "shopfloor/settings/Register.h"

#include "shell/frame/Shell.h"
#include "shopfloor/settings/OPT_CHG_Materiel.h"
#include "shopfloor/settings/Set_Comp_Link.h"
#include "shopfloor/settings/Set_DT200.h"
#include "shopfloor/settings/Set_Proc_Remind.h"
#include "shopfloor/settings/Set_Proc_Seq.h"

namespace shopfloor::settings {

// Each lambda builds a fresh parentless window every time the shell calls it. Nothing is created
// during registration itself.
void registerSettingsScreens() {
    shell::registerScreen("Set_Proc_Seq", [] { return new Set_Proc_Seq; });
    shell::registerScreen("Set_Proc_Remind", [] { return new Set_Proc_Remind; });
    shell::registerScreen("Set_DT200", [] { return new Set_DT200; });
    shell::registerScreen("Set_Comp_Link", [] { return new Set_Comp_Link; });
    shell::registerScreen("OPT_CHG_Materiel", [] { return new OPT_CHG_Materiel; });
}

}  // namespace shopfloor::settings
