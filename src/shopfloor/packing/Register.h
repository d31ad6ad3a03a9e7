#pragma once

namespace shopfloor::packing {

// Registers the shop-floor packing windows with the main window.
void registerPackingScreens();

}  // namespace shopfloor::packing
