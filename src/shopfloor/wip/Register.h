#pragma once

namespace shopfloor::wip {

// Registers the shop-floor wip windows with the main window, and the lot-history
// drill-down the other shop-floor screens reach them by.
void registerWipScreens();

}  // namespace shopfloor::wip
