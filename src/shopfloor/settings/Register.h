#pragma once

namespace sfsettings {

// Registers the shop-floor settings windows with the main window.
void registerSettingsScreens();

}  // namespace sfsettings
