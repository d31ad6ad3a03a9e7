#pragma once

namespace masterdata {

// Registers the shop-floor master-data windows with the main window.
void registerMasterdataScreens();

}  // namespace masterdata
