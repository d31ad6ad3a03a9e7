#pragma once

namespace shopfloor::reports {

// Registers the shop-floor reports windows with the main window.
void registerReportsScreens();

}  // namespace shopfloor::reports
