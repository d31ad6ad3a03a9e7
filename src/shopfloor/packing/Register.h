#pragma once

// Registers the shop-floor packing windows with the main window.
void registerPackingScreens();
