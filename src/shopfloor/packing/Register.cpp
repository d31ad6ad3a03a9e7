/*
 * Registers a factory for each packing window under its name, so the main window can create
 * OPT_Load_SN, OPT_PACK or OPT_PACK_PROC when one is opened.
 */
#include "shopfloor/packing/Register.h"

#include "shell/frame/Shell.h"
#include "shopfloor/packing/OPT_Load_SN.h"
#include "shopfloor/packing/OPT_PACK.h"
#include "shopfloor/packing/OPT_PACK_PROC.h"

namespace shopfloor::packing {

void registerPackingScreens() {
    shell::registerScreen("OPT_Load_SN", [] { return new OPT_Load_SN; });
    shell::registerScreen("OPT_PACK", [] { return new OPT_PACK; });
    shell::registerScreen("OPT_PACK_PROC", [] { return new OPT_PACK_PROC; });
}

}  // namespace shopfloor::packing
