#pragma once

namespace packing {

// Registers the shop-floor packing windows with the main window.
void registerPackingScreens();

}  // namespace packing
