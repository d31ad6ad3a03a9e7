#pragma once

// Registers the shop-floor master-data windows with the main window.
void registerMasterdataScreens();
