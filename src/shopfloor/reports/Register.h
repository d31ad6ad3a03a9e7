#pragma once

// Registers the shop-floor reports windows with the main window.
void registerReportsScreens();
