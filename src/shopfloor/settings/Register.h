#pragma once

namespace shopfloor::settings {

// Registers the shop-floor settings windows with the main window.
void registerSettingsScreens();

}  // namespace shopfloor::settings
