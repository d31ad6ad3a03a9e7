/*
 * Registers each master-data window with the shell under its class name. Each registration gets a
 * factory lambda that creates a new instance with no parent. The names given here for Mtc_Process,
 * Mtc_Status and Mtc_Project are the same strings those constructors pass as their window names.
 */
#include "shopfloor/masterdata/Register.h"

#include "shell/frame/Shell.h"
#include "shopfloor/masterdata/Mtc_DT200.h"
#include "shopfloor/masterdata/Mtc_Defect.h"
#include "shopfloor/masterdata/Mtc_Line.h"
#include "shopfloor/masterdata/Mtc_Machine.h"
#include "shopfloor/masterdata/Mtc_Marking.h"
#include "shopfloor/masterdata/Mtc_PGRP.h"
#include "shopfloor/masterdata/Mtc_Part.h"
#include "shopfloor/masterdata/Mtc_Process.h"
#include "shopfloor/masterdata/Mtc_Project.h"
#include "shopfloor/masterdata/Mtc_Status.h"

namespace shopfloor::masterdata {

// Each lambda calls new with the default parent, so the created window has no owner until the
// shell places it.
void registerMasterdataScreens() {
    shell::registerScreen("Mtc_Line", [] { return new Mtc_Line; });
    shell::registerScreen("Mtc_Machine", [] { return new Mtc_Machine; });
    shell::registerScreen("Mtc_DT200", [] { return new Mtc_DT200; });
    shell::registerScreen("Mtc_Process", [] { return new Mtc_Process; });
    shell::registerScreen("Mtc_PGRP", [] { return new Mtc_PGRP; });
    shell::registerScreen("Mtc_Status", [] { return new Mtc_Status; });
    shell::registerScreen("Mtc_Defect", [] { return new Mtc_Defect; });
    shell::registerScreen("Mtc_Project", [] { return new Mtc_Project; });
    shell::registerScreen("Mtc_Marking", [] { return new Mtc_Marking; });
    shell::registerScreen("Mtc_Part", [] { return new Mtc_Part; });
}

}  // namespace shopfloor::masterdata
