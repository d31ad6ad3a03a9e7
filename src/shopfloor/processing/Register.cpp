/*
 * Makes the five processing screens openable by name. Each call pairs a name with a lambda that
 * builds a fresh widget of that class with new, so the shell can create one when that name is
 * asked for.
 */
#include "shopfloor/processing/Register.h"

#include "shell/frame/Shell.h"
#include "shopfloor/processing/OPT_Defect.h"
#include "shopfloor/processing/OPT_DefectImport.h"
#include "shopfloor/processing/OPT_Process.h"
#include "shopfloor/processing/Set_Hold.h"
#include "shopfloor/processing/Set_Release.h"

namespace shopfloor::processing {

// The names match the .name values that Set_Hold and Set_Release pass to LotHoldScreen.
void registerProcessingScreens() {
    shell::registerScreen("OPT_Process", [] { return new OPT_Process; });
    shell::registerScreen("OPT_Defect", [] { return new OPT_Defect; });
    shell::registerScreen("OPT_DefectImport", [] { return new OPT_DefectImport; });
    shell::registerScreen("Set_Hold", [] { return new Set_Hold; });
    shell::registerScreen("Set_Release", [] { return new Set_Release; });
}

}  // namespace shopfloor::processing
