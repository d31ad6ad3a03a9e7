#pragma once

// Registers the shop-floor settings windows with the main window.
void registerSettingsScreens();
