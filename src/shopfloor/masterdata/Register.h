#pragma once

namespace shopfloor::masterdata {

// Registers the shop-floor master-data windows with the main window.
void registerMasterdataScreens();

}  // namespace shopfloor::masterdata
