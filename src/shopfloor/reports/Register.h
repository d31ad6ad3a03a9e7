#pragma once

namespace reports {

// Registers the shop-floor reports windows with the main window.
void registerReportsScreens();

}  // namespace reports
